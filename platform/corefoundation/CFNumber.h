#pragma once
#include "framework/core/Date.h"
#include "platform/corefoundation/CFObject.h"

#include <type_traits>

// A runtime number of a chosen number type (the system's codes, see
// CFNumberType). Made from a Double: the value goes into the type's width
// the way the program's Integer conversion takes it (held at the 32-bit
// limits, then cut to 8 or 16 bits), and always reads back as a Double.
// Types the table does not know are made 64-bit floats.
class CFNumber : public CFObject, public CFPropertyList {
  public:
    // Any number of the program (a template, so that CFNumber(1, type) is
    // never taken for the wrapping of reference 1).
    template <class T,
              std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int> = 0>
    CFNumber(T value, int32_t type) {
        CreateNumberOfType(double(value), type, QStringLiteral("Constructor"));
    }
    CFNumber(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}

    int32_t Type() const;
    int32_t GetType() const { return Type(); }
    bool IsFloatType() const;
    CFIndex ByteSize() const;
    // -1, 0 or 1; a missing other raises NilObjectException.
    int Compare(const Ref<CFNumber> &other) const;
    bool GreaterThan(const Ref<CFNumber> &other) const { return Compare(other) == 1; }
    bool LessThan(const Ref<CFNumber> &other) const { return Compare(other) == -1; }
    double Value() const;
    double GetValue() const { return Value(); }
    double Operator_Convert() const { return Value(); }
    // Each replaces the number with a new one (given back once, as the old
    // one was): a 64-bit float, or one of the type.
    void SetValue(double value);
    void Operator_Convert(double value);
    void SetValue(double value, int32_t type);

  private:
    void CreateNumberOfType(double value, int32_t type, const QString &methodName);
};

// One of the runtime's two Boolean constants.
class CFBoolean : public CFObject, public CFPropertyList {
  public:
    explicit CFBoolean(bool value);
    CFBoolean(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}

    bool Value() const;
    bool Operator_Convert() const { return Value(); }
    void Operator_Convert(bool value);
};

// A point in time: seconds from 1 January 2001, 00:00:00, counted on the
// same local calendar as the program's dates (no time zone enters).
class CFDate : public CFObject {
  public:
    explicit CFDate(const Date &date);
    CFDate(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}

    double AbsoluteTime() const;
    Date Operator_Convert() const;
};
