// Byte buffers, numbers, Booleans and dates of the runtime.
#include "platform/corefoundation/CFRuntime.h"
#include "platform/corefoundation/CFRuntimeTable.h"

#include <QHash>
#include <cmath>
#include <cstring>
#include <limits>

using namespace CFRuntime;

namespace {

// The largest buffer the runtime makes, so that a length from outside
// cannot ask for all the memory there is.
constexpr qint64 MaxDataLength = qint64(256) << 20;

class Data : public Object {
  public:
    Data(QByteArray bytes, bool isMutable)
        : Object(DataKind), bytes(std::move(bytes)), isMutable(isMutable) {}
    // Only the bytes count, so a mutable and an immutable buffer with the same contents are equal.
    bool Equal(const Object &other) const override {
        return bytes == static_cast<const Data &>(other).bytes;
    }
    uint32_t Hash() const override { return uint32_t(qHash(bytes)); }
    QString Description() const override {
        return QStringLiteral("<data of %1 bytes>").arg(bytes.size());
    }

    QByteArray bytes;
    bool isMutable;
};

Data *AnyData(CFTypeRef ref) {
    return Get<Data>(ref, DataKind);
}

Data *MutableData(CFTypeRef ref) {
    Data *d = AnyData(ref);
    return d && d->isMutable ? d : nullptr;
}

// The sum is made in 64 bits so it cannot wrap. In a buffer of 10 bytes, location 8 with length 2
// passes and with length 3 fails, and an empty range at location 10 is still inside.
bool InData(const Data &d, CFRange range) {
    return range.location >= 0 && range.length >= 0 &&
           qint64(range.location) + range.length <= d.bytes.size();
}

// --- numbers: integers are kept as 64 bits, reals as doubles.

struct Width {
    // Several type names share one canonical type, so later switches need to handle only six
    // cases.
    CFNumberType canonical;
    int bytes;
    bool real;
};

// A type that matches no case leaves width unset, so callers must not read it after false.
bool WidthOf(CFNumberType type, Width &width) {
    switch (type) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType:
        width = {kCFNumberSInt8Type, 1, false};
        return true;
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
        width = {kCFNumberSInt16Type, 2, false};
        return true;
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
    case kCFNumberLongType: // 32 bits, as on the system the program was made for
    case kCFNumberCFIndexType:
        width = {kCFNumberSInt32Type, 4, false};
        return true;
    case kCFNumberSInt64Type:
    case kCFNumberLongLongType:
        width = {kCFNumberSInt64Type, 8, false};
        return true;
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
        width = {kCFNumberFloat32Type, 4, true};
        return true;
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
        width = {kCFNumberFloat64Type, 8, true};
        return true;
    }
    return false;
}

// width.real says which of integer and real holds the value, and CFNumberCreate leaves the other
// at 0.
class Number : public Object {
  public:
    Number(Width width, int64_t integer, double real)
        : Object(NumberKind), width(width), integer(integer), real(real) {}
    double AsDouble() const { return width.real ? real : double(integer); }
    bool Equal(const Object &other) const override {
        return CompareTo(static_cast<const Number &>(other)) == 0;
    }
    // Two integers are compared as integers because doubles cannot tell all large ones apart:
    // 9007199254740993 and 9007199254740992 differ here but become the same double. As soon as one
    // side is real, both are compared as doubles.
    int CompareTo(const Number &o) const {
        if (!width.real && !o.width.real)
            return integer < o.integer ? -1 : integer > o.integer ? 1 : 0;
        const double a = AsDouble(), b = o.AsDouble();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    // Integers are hashed as doubles too, because the integer 3 and the real 3.0 compare equal and
    // must hash alike.
    uint32_t Hash() const override { return uint32_t(qHash(AsDouble())); }
    QString Description() const override {
        // 17 significant digits are enough to read the same double back.
        return width.real ? QString::number(real, 'g', 17) : QString::number(integer);
    }

    Width width;
    int64_t integer;
    double real;
};

Number *AnyNumber(CFTypeRef ref) {
    return Get<Number>(ref, NumberKind);
}

// The bytes are copied because the caller's pointer need not be aligned for T.
template <class T> T Read(const void *p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <class T> void Write(void *p, T value) {
    std::memcpy(p, &value, sizeof value);
}

// An integer into a narrower one; false when it does not fit.
template <class T> bool PutInteger(void *p, int64_t value) {
    // The low bits are written even when the value does not fit: 300 into 8 bits stores 44 and
    // returns false.
    Write(p, T(value));
    return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

class Boolean : public Object {
  public:
    explicit Boolean(bool value) : Object(BooleanKind), value(value) {}
    bool Equal(const Object &other) const override {
        return value == static_cast<const Boolean &>(other).value;
    }
    uint32_t Hash() const override { return value ? 1 : 0; }
    QString Description() const override {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    }
    bool value;
};

class DateObject : public Object {
  public:
    explicit DateObject(double seconds) : Object(DateKind), seconds(seconds) {}
    // The comparison is exact, so two dates that print the same three decimals can still differ.
    bool Equal(const Object &other) const override {
        return seconds == static_cast<const DateObject &>(other).seconds;
    }
    uint32_t Hash() const override { return uint32_t(qHash(seconds)); }
    QString Description() const override { return QString::number(seconds, 'f', 3); }
    // This is finite, because CFDateCreate refuses infinities and NaN.
    double seconds;
};

} // namespace

// --- data

CFTypeRef CFDataCreate(const char *bytes, CFIndex length) {
    if (length < 0 || (length > 0 && !bytes) || length > MaxDataLength)
        return 0;
    return Add(std::make_unique<Data>(QByteArray(bytes, length), false));
}

CFTypeRef CFDataCreateMutable(CFIndex capacity) {
    // As with arrays, the capacity is only checked for its sign.
    return capacity < 0 ? 0 : Add(std::make_unique<Data>(QByteArray(), true));
}

CFTypeRef CFDataCreateMutableCopy(CFIndex capacity, CFTypeRef data) {
    Data *d = AnyData(data);
    // QByteArray shares its bytes until one side writes, so the copy costs little at first and
    // later changes do not reach the source.
    return d && capacity >= 0 ? Add(std::make_unique<Data>(d->bytes, true)) : 0;
}

CFIndex CFDataGetLength(CFTypeRef data) {
    Data *d = AnyData(data);
    // -1 tells a value that is no data from an empty buffer, and CFDataIncreaseLength relies on
    // it.
    return d ? CFIndex(d->bytes.size()) : -1;
}

bool CFDataGetBytes(CFTypeRef data, CFRange range, char *buffer) {
    Data *d = AnyData(data);
    if (!d || !InData(*d, range) || (range.length > 0 && !buffer))
        return false;
    std::memcpy(buffer, d->bytes.constData() + range.location, size_t(range.length));
    return true;
}

// An empty result can mean an empty buffer or no data object at all, so callers that care must
// check the type first.
QByteArray CFRuntimeDataValue(CFTypeRef data) {
    Data *d = AnyData(data);
    return d ? d->bytes : QByteArray();
}

bool CFDataAppendBytes(CFTypeRef data, const char *bytes, CFIndex length) {
    Data *d = MutableData(data);
    // An append that would pass the limit of 268435456 bytes is refused whole: a buffer of
    // 268435450 takes 6 more bytes but not 7.
    if (!d || length < 0 || (length > 0 && !bytes) || d->bytes.size() + length > MaxDataLength)
        return false;
    d->bytes.append(bytes, length);
    return true;
}

bool CFDataDeleteBytes(CFTypeRef data, CFRange range) {
    Data *d = MutableData(data);
    if (!d || !InData(*d, range))
        return false;
    d->bytes.remove(range.location, range.length);
    return true;
}

bool CFDataSetLength(CFTypeRef data, CFIndex length) {
    Data *d = MutableData(data);
    if (!d || length < 0 || length > MaxDataLength)
        return false;
    // The old size has to be read before resize, which leaves added bytes uninitialised. The
    // memset then clears just the new tail.
    const qsizetype old = d->bytes.size();
    d->bytes.resize(length);
    if (length > old)
        std::memset(d->bytes.data() + old, 0, size_t(length - old));
    return true;
}

bool CFDataIncreaseLength(CFTypeRef data, CFIndex extra) {
    const CFIndex length = CFDataGetLength(data);
    // A length of -1 stops here before any sum is made. The sum is made in 64 bits, and if it is
    // too large for a 32-bit CFIndex it turns negative, which CFDataSetLength refuses.
    return extra >= 0 && length >= 0 && CFDataSetLength(data, CFIndex(qint64(length) + extra));
}

bool CFDataReplaceBytes(CFTypeRef data, CFRange range, const char *bytes, CFIndex length) {
    Data *d = MutableData(data);
    // The limit applies to the size after the replacement: 10 bytes with 4 replaced by 6 make 12.
    // An empty range inserts, and a length of 0 deletes.
    if (!d || !InData(*d, range) || length < 0 || (length > 0 && !bytes) ||
        d->bytes.size() - range.length + length > MaxDataLength)
        return false;
    // The new bytes are copied first, so they may come from the very buffer that is being changed.
    d->bytes.replace(range.location, range.length, QByteArray(bytes, length));
    return true;
}

// --- numbers

CFTypeRef CFNumberCreate(CFNumberType type, const void *value) {
    Width width;
    // The value must point to as many readable bytes as the type is wide, since only null is
    // checked.
    if (!value || !WidthOf(type, width))
        return 0;
    int64_t integer = 0;
    double real = 0;
    switch (width.canonical) {
    case kCFNumberSInt8Type:
        integer = Read<int8_t>(value);
        break;
    case kCFNumberSInt16Type:
        integer = Read<int16_t>(value);
        break;
    case kCFNumberSInt32Type:
        integer = Read<int32_t>(value);
        break;
    case kCFNumberSInt64Type:
        integer = Read<int64_t>(value);
        break;
    case kCFNumberFloat32Type:
        // Every float has an exact double, so widening loses nothing.
        real = Read<float>(value);
        break;
    default:
        real = Read<double>(value);
        break;
    }
    return Add(std::make_unique<Number>(width, integer, real));
}

CFNumberType CFNumberGetType(CFTypeRef number) {
    Number *n = AnyNumber(number);
    // The canonical type is returned, not the name given at creation: a number made as
    // kCFNumberIntType reports kCFNumberSInt32Type.
    return n ? n->width.canonical : CFNumberType(0);
}

CFIndex CFNumberGetByteSize(CFTypeRef number) {
    Number *n = AnyNumber(number);
    return n ? n->width.bytes : 0;
}

bool CFNumberIsFloatType(CFTypeRef number) {
    Number *n = AnyNumber(number);
    return n && n->width.real;
}

// False has two meanings. With a bad number, type or pointer nothing is written, while a value
// that does not fit exactly is still written in its nearest available form or cut down.
bool CFNumberGetValue(CFTypeRef number, CFNumberType type, void *value) {
    Number *n = AnyNumber(number);
    Width width;
    if (!n || !value || !WidthOf(type, width))
        return false;
    if (width.real) {
        const double v = n->AsDouble();
        if (width.canonical == kCFNumberFloat32Type) {
            Write(value, float(v));
            // Going to float and back shows whether anything was lost: 0.5 survives, but the
            // double 0.1 does not.
            return double(float(v)) == v;
        }
        Write(value, v);
        return n->width.real || double(int64_t(v)) == v;
    }
    int64_t v = n->integer;
    bool exact = true;
    if (n->width.real) {
        const double r = n->real;
        // The bound lies just below 2 to the power 63, so the cast to int64_t is defined for
        // whatever passes. 3.7 is written as 3 and 1e19 as 0, both reported as inexact.
        exact = std::isfinite(r) && std::trunc(r) == r && std::fabs(r) < 9.2e18;
        v = std::isfinite(r) && std::fabs(r) < 9.2e18 ? int64_t(r) : 0;
    }
    switch (width.canonical) {
    case kCFNumberSInt8Type:
        // PutInteger stands before exact because && would otherwise skip the write for an inexact
        // value.
        return PutInteger<int8_t>(value, v) && exact;
    case kCFNumberSInt16Type:
        return PutInteger<int16_t>(value, v) && exact;
    case kCFNumberSInt32Type:
        return PutInteger<int32_t>(value, v) && exact;
    default:
        Write(value, v);
        return exact;
    }
}

int CFNumberCompare(CFTypeRef a, CFTypeRef b, void *context) {
    (void)context;
    Number *x = AnyNumber(a);
    Number *y = AnyNumber(b);
    // 0 means equal, but it is also the answer when either side is not a number.
    return x && y ? x->CompareTo(*y) : 0;
}

// --- Booleans

CFTypeRef CFRuntimeBoolean(bool value) {
    static CFTypeRef constants[2] = {0, 0};
    CFTypeRef &constant = constants[value ? 1 : 0];
    // The handle is checked on each call and the object made again if it is no longer live, so a
    // stale constant is not handed out.
    if (!CFIsLive(constant)) {
        constant = Add(std::make_unique<Boolean>(value));
        MakeImmortal(constant);
    }
    return constant;
}

bool CFBooleanGetValue(CFTypeRef boolean) {
    Boolean *b = Get<Boolean>(boolean, BooleanKind);
    // False is also the answer for a value that is not a Boolean.
    return b && b->value;
}

// --- dates

CFTypeRef CFDateCreate(double absoluteTime) {
    if (!std::isfinite(absoluteTime))
        return 0;
    return Add(std::make_unique<DateObject>(absoluteTime));
}

double CFDateGetAbsoluteTime(CFTypeRef date) {
    DateObject *d = Get<DateObject>(date, DateKind);
    // 0 is a valid time as well as the answer for a value that is not a date.
    return d ? d->seconds : 0;
}
