/*
 * Turns calls on string objects into calls on the runtime's string functions, with checks in front
 * that raise exceptions where the runtime itself would only return 0 or false. Constructors and
 * conversions from text create a new runtime string and hand it to Adopt; the other methods work
 * on the reference held in pCFObjectRef. Value copies the whole text out, and the encodings,
 * Characters and Operator_Compare work on that copy, while Compare leaves the work to the runtime.
 * The mutable class edits its runtime string in place, except that converting from text puts a new
 * one in its place.
 */
#include "platform/corefoundation/CFString.h"

#include "framework/core/Strings.h"
#include "framework/files/TextEncoding.h"

namespace {

const QString kString = QStringLiteral("CFString");
const QString kMutable = QStringLiteral("CFMutableString");

// The runtime makes its own copy of the units, so text only has to live as long as the call.
CFTypeRef NewString(const QString &text) {
    return CFStringCreateWithCharacters(reinterpret_cast<const char16_t *>(text.utf16()),
                                        CFIndex(text.size()));
}

const CFString &Present(const Ref<CFString> &other) {
    return *other; // NilObjectException for a missing one
}

// The sum is widened to 64 bits so that it cannot wrap around. A start equal to size is accepted
// with length 0, which Insert needs to add at the end.
void CheckRange(CFIndex start, CFIndex length, CFIndex size) {
    if (start < 0 || length < 0 || qint64(start) + length > size)
        throw OutOfBoundsException(
            QStringLiteral("range %1+%2 outside a string of %3").arg(start).arg(length).arg(size));
}

} // namespace

// --- CFString

CFString::CFString() {
    // Inside this constructor the virtual call reaches CFString's own version, so the string is
    // immutable. That is why CFMutableString uses the Mutable constructor and makes its string
    // itself.
    MakeEmpty();
}

CFString::CFString(const QString &text) {
    if (text.isEmpty())
        MakeEmpty();
    else
        Adopt(NewString(text), kString);
}

CFString::CFString(const Ref<CFString> &other) {
    Adopt(CFStringCreateCopy(Present(other).GetReference()), kString);
}

CFString::CFString(const Ref<CFString> &other, CFIndex start, CFIndex length) {
    const CFString &source = Present(other);
    // Checked here so that the caller gets an exception and not a reference of 0. For a source
    // that is no runtime string the length is -1, and then even the range 0+0 is refused.
    CheckRange(start, length, CFStringGetLength(source.GetReference()));
    Adopt(CFStringCreateWithSubstring(source.GetReference(), CFRange{start, length}), kString);
}

void CFString::MakeEmpty() {
    // The runtime accepts a null pointer as long as the count is 0.
    Adopt(CFStringCreateWithCharacters(nullptr, 0), kString);
}

void CFString::Operator_Convert(const QString &text) {
    if (text.isEmpty())
        MakeEmpty();
    else
        Adopt(NewString(text), kString);
}

CFIndex CFString::Length() const {
    AssertValidObject(QStringLiteral("Length"), kString);
    return CFStringGetLength(pCFObjectRef);
}

QString CFString::Value() const {
    AssertValidObject(QStringLiteral("Value"), kString);
    const CFIndex n = CFStringGetLength(pCFObjectRef);
    // Covers both the empty string and the -1 that the runtime gives for a reference that is no
    // string.
    if (n <= 0)
        return {};
    // Left unfilled because the call below writes all n units; if it fails, this buffer is dropped
    // and an empty text returned.
    QString text(n, Qt::Uninitialized);
    if (!CFStringGetCharacters(pCFObjectRef, CFRange{0, n},
                               reinterpret_cast<char16_t *>(text.data())))
        return {};
    return text;
}

QByteArray CFString::Value(CFStringEncoding encoding) const {
    const QString text = Value();
    switch (encoding) {
    case CFStringEncoding::UTF8:
        return text.toUtf8();
    case CFStringEncoding::ASCII: {
        QByteArray ascii = text.toLatin1();
        // Latin-1 still has characters above 127, so these are replaced in a second pass: "é"
        // becomes the byte 0xE9 and then "?".
        for (char &c : ascii)
            if (uchar(c) > 127)
                c = '?';
        return ascii;
    }
    case CFStringEncoding::MacRoman:
        return TextEncoding::ToMacRoman(text);
    case CFStringEncoding::UTF16:
    case CFStringEncoding::None:
        break;
    }
    // Two bytes for each code unit, with no byte-order mark or terminator added.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QString CFString::Characters(int start, int length) const {
    return Text::Mid(Value(), start, length);
}

int CFString::Operator_Compare(const QString &text) const {
    const int c = Value().compare(text);
    // QString::compare promises only the sign, so the result is reduced to -1, 0 or 1.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CFString::Operator_Compare(const Ref<CFString> &other) const {
    if (!other)
        return -1;
    return Operator_Compare(other->Value());
}

int CFString::Compare(const Ref<CFString> &other, CFOptionFlags options) const {
    AssertValidObject(QStringLiteral("Compare"), kString);
    Present(other).AssertValidObject(QStringLiteral("Compare"), kString);
    return CFStringCompare(pCFObjectRef, other->GetReference(), options);
}

Ref<CFString> CFString::Copy() const {
    AssertValidObject(QStringLiteral("Copy"), kString);
    // The created string already comes with one count, which the new object takes over; retaining
    // it again would leave one too many.
    return MakeRef<CFString>(CFStringCreateCopy(pCFObjectRef), false);
}

Ref<CFMutableString> CFString::GetMutableCopy() const {
    AssertValidObject(QStringLiteral("GetMutableCopy"), kString);
    const CFTypeRef copy = CFStringCreateMutableCopy(0, pCFObjectRef);
    // Without this check the caller would get an object around the reference 0, where nil is
    // expected.
    if (!copy)
        return nullptr;
    return MakeRef<CFMutableString>(copy, false);
}

// --- CFMutableString

CFMutableString::CFMutableString() : CFString(Mutable{}) {
    MakeEmpty();
}

CFMutableString::CFMutableString(const QString &text) : CFString(Mutable{}) {
    Operator_Convert(text);
}

void CFMutableString::MakeEmpty() {
    Adopt(CFStringCreateMutable(0), kMutable);
}

void CFMutableString::Operator_Convert(const QString &text) {
    // A new mutable string comes first, because Append adds to what is there. The former runtime
    // string is not edited, so other holders of it do not see the new text.
    MakeEmpty();
    Append(MakeRef<CFString>(text));
}

void CFMutableString::Append(const Ref<CFString> &other) {
    AssertValidObject(QStringLiteral("Append"), kMutable);
    Require(CFStringAppend(pCFObjectRef, Present(other).GetReference()), QStringLiteral("Append"),
            kMutable);
}

void CFMutableString::Insert(CFIndex index, const Ref<CFString> &other) {
    AssertValidObject(QStringLiteral("Insert"), kMutable);
    Present(other).AssertValidObject(QStringLiteral("Insert"), kMutable);
    // A length of 0 turns the range check into a position check: any index from 0 up to and
    // including the length passes.
    CheckRange(index, 0, CFStringGetLength(pCFObjectRef));
    Require(CFStringInsert(pCFObjectRef, index, other->GetReference()), QStringLiteral("Insert"),
            kMutable);
}

void CFMutableString::Delete(CFIndex start, CFIndex length) {
    AssertValidObject(QStringLiteral("Delete"), kMutable);
    CheckRange(start, length, CFStringGetLength(pCFObjectRef));
    Require(CFStringDelete(pCFObjectRef, CFRange{start, length}), QStringLiteral("Delete"),
            kMutable);
}

void CFMutableString::Truncate(CFIndex length) {
    // Length also checks the object, so n comes from a valid one.
    const CFIndex n = Length();
    if (length < 0 || length > n)
        throw OutOfBoundsException(QStringLiteral("cannot truncate to %1").arg(length));
    // Removes the tail: cutting 5 units to 2 deletes 3 from position 2. When length equals n the
    // range is empty and the text stays as it is.
    Delete(length, n - length);
}

void CFMutableString::Capitalize() {
    AssertValidObject(QStringLiteral("Capitalize"), kMutable);
    Require(CFStringCapitalize(pCFObjectRef), QStringLiteral("Capitalize"), kMutable);
}

void CFMutableString::ToLowercase() {
    AssertValidObject(QStringLiteral("ToLowercase"), kMutable);
    Require(CFStringLowercase(pCFObjectRef), QStringLiteral("ToLowercase"), kMutable);
}

void CFMutableString::ToUppercase() {
    AssertValidObject(QStringLiteral("ToUppercase"), kMutable);
    Require(CFStringUppercase(pCFObjectRef), QStringLiteral("ToUppercase"), kMutable);
}

void CFMutableString::Pad(CFIndex length, const Ref<CFString> &padString, CFIndex padIndex) {
    AssertValidObject(QStringLiteral("Pad"), kMutable);
    // The pad string must be there even when the call only shortens the text and the runtime would
    // not look at it.
    Present(padString).AssertValidObject(QStringLiteral("Pad"), kMutable);
    if (length < 0)
        throw OutOfBoundsException(QStringLiteral("cannot pad to %1").arg(length));
    // A length below the present one cuts the text. padIndex is left to the runtime, which tests
    // it only when there is something to add.
    Require(CFStringPad(pCFObjectRef, padString->GetReference(), length, padIndex),
            QStringLiteral("Pad"), kMutable);
}

void CFMutableString::Trim(const Ref<CFString> &trimString) {
    AssertValidObject(QStringLiteral("Trim(CFString)"), kMutable);
    Present(trimString).AssertValidObject(QStringLiteral("Trim(CFString)"), kMutable);
    // Removes every repetition at both ends, not just one; an empty trimString leaves the text
    // unchanged.
    Require(CFStringTrim(pCFObjectRef, trimString->GetReference()),
            QStringLiteral("Trim(CFString)"), kMutable);
}

void CFMutableString::Trim() {
    AssertValidObject(QStringLiteral("Trim"), kMutable);
    Require(CFStringTrimWhitespace(pCFObjectRef), QStringLiteral("Trim"), kMutable);
}
