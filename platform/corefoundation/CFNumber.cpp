/*
 * Makes number, Boolean and date objects in the runtime and reads them back as program values. New
 * numbers pass through CreateNumberOfType, which fits the value to the type and swaps the result
 * in. Assigning to a number or Boolean wrapper exchanges its reference and leaves the old runtime
 * object unchanged for others that hold it.
 */
#include "platform/corefoundation/CFNumber.h"

#include "framework/core/Strings.h"

#include <cstring>

namespace {

const QString kNumber = QStringLiteral("CFNumber");
const QString kBoolean = QStringLiteral("CFBoolean");
const QString kDate = QStringLiteral("CFDate");

// 1 January 2001, 00:00:00 on the program's calendar.
Date Reference() {
    return Date(2001, 1, 1, 0, 0, 0);
}

} // namespace

// --- CFNumber

void CFNumber::CreateNumberOfType(double value, int32_t type, const QString &methodName) {
    // The stored form by the type's width; any type not in the table is a
    // 64-bit float.
    const int32_t integer = Text::ToInt32(value);
    CFTypeRef made = 0;
    switch (type) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType: {
        // 300 keeps its low byte and becomes 44; 200 becomes -56. 3000000000 is first held at
        // 2147483647, whose low byte 255 reads as -1.
        const int8_t v = int8_t(integer & 0xFF);
        made = CFNumberCreate(CFNumberType(type), &v);
        break;
    }
    case kCFNumberSInt16Type:
    case kCFNumberShortType: {
        // 70000 becomes 4464 and 40000 becomes -25536.
        const int16_t v = int16_t(integer & 0xFFFF);
        made = CFNumberCreate(CFNumberType(type), &v);
        break;
    }
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
    case kCFNumberLongType:
    case kCFNumberCFIndexType:
        made = CFNumberCreate(CFNumberType(type), &integer);
        break;
    case kCFNumberFloat32Type: {
        // Large whole numbers may lose precision: 16777217 is stored as 16777216.
        const float v = float(value);
        made = CFNumberCreate(kCFNumberFloat32Type, &v);
        break;
    }
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
        made = CFNumberCreate(CFNumberType(type), &value);
        break;
    default:
        // The unknown code is not passed on: the type given must match the eight bytes that the
        // pointer leads to.
        made = CFNumberCreate(kCFNumberFloat64Type, &value);
        break;
    }
    // Adopt's own check would report "Constructor", so it is turned off and the next line names
    // the calling method. By then the old number is gone, and a failure leaves the wrapper without
    // an object.
    Adopt(made, kNumber, false);
    AssertValidObject(methodName, kNumber);
}

int32_t CFNumber::Type() const {
    AssertValidObject(QStringLiteral("Type"), kNumber);
    return CFNumberGetType(pCFObjectRef);
}

bool CFNumber::IsFloatType() const {
    AssertValidObject(QStringLiteral("IsFloat"), kNumber);
    return CFNumberIsFloatType(pCFObjectRef);
}

CFIndex CFNumber::ByteSize() const {
    AssertValidObject(QStringLiteral("ByteSize"), kNumber);
    return CFNumberGetByteSize(pCFObjectRef);
}

int CFNumber::Compare(const Ref<CFNumber> &other) const {
    AssertValidObject(QStringLiteral("Compare"), kNumber);
    return CFNumberCompare(pCFObjectRef, other->GetReference(), nullptr);
}

double CFNumber::Value() const {
    AssertValidObject(QStringLiteral("Value"), kNumber);
    double value = 0;
    CFNumberGetValue(pCFObjectRef, kCFNumberFloat64Type, &value); // exact or not
    return value;
}

void CFNumber::SetValue(double value) {
    CreateNumberOfType(value, kCFNumberFloat64Type, QStringLiteral("Value"));
}

void CFNumber::Operator_Convert(double value) {
    CreateNumberOfType(value, kCFNumberFloat64Type, QStringLiteral("Operator_Convert"));
}

void CFNumber::SetValue(double value, int32_t type) {
    CreateNumberOfType(value, type, QStringLiteral("SetValue"));
}

// --- CFBoolean

// The constants live in the runtime itself: no library is looked up by
// name for them.
CFBoolean::CFBoolean(bool value) {
    // The constant is shared, so a count is taken for Adopt to own and the destructor to give
    // back.
    Adopt(CFRetain(CFRuntimeBoolean(value)), kBoolean);
}

bool CFBoolean::Value() const {
    AssertValidObject(QStringLiteral("Value"), kBoolean);
    return CFBooleanGetValue(pCFObjectRef);
}

void CFBoolean::Operator_Convert(bool value) {
    // The retain runs before Adopt releases the old constant, so setting the same value again is
    // harmless.
    Adopt(CFRetain(CFRuntimeBoolean(value)), kBoolean);
}

// --- CFDate

CFDate::CFDate(const Date &date) {
    // 2 January 2001, 00:00:00 gives 86400; 31 December 2000 gives -86400.
    Adopt(CFDateCreate(date.TotalSeconds() - Reference().TotalSeconds()), kDate);
}

double CFDate::AbsoluteTime() const {
    AssertValidObject(QStringLiteral("AbsoluteTime"), kDate);
    return CFDateGetAbsoluteTime(pCFObjectRef);
}

Date CFDate::Operator_Convert() const {
    Date result = Reference();
    // The inverse of the constructor: 90061 seconds lead to 2 January 2001, 01:01:01.
    result.SetTotalSeconds(result.TotalSeconds() + CFDateGetAbsoluteTime(pCFObjectRef));
    return result;
}
