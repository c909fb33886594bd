#pragma once
#include "platform/corefoundation/CFObject.h"

#include <QByteArray>
#include <QString>

class CFMutableString;

// The encodings that Value(encoding) gives text in; None gives the UTF-16
// code units as they are, in the machine's byte order.
enum class CFStringEncoding { None, UTF16, UTF8, ASCII, MacRoman };

// An immutable runtime string. Lengths and positions count UTF-16 code
// units from 0, as the system does; only Characters counts characters
// from 1, as the program's own text functions do. A range outside the
// string raises OutOfBoundsException.
class CFString : public CFObject, public CFPropertyList {
  public:
    // An empty string.
    CFString();
    explicit CFString(const QString &text);
    // A copy of other; a missing other raises NilObjectException.
    explicit CFString(const Ref<CFString> &other);
    CFString(const Ref<CFString> &other, CFIndex start, CFIndex length);
    CFString(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}

    // Replaces the string the wrapper holds with a new one of the text.
    virtual void Operator_Convert(const QString &text);

    CFIndex Length() const;
    // The whole string; empty when the runtime gives nothing.
    QString Value() const;
    QByteArray Value(CFStringEncoding encoding) const;
    QByteArray ASCIIString() const { return Value(CFStringEncoding::ASCII); }
    QByteArray UTF8String() const { return Value(CFStringEncoding::UTF8); }
    QByteArray NativeString(CFStringEncoding encoding) const { return Value(encoding); }
    QString NativeString() const { return Value(); }
    QString Operator_Convert() const { return Value(); }
    // length characters from start (from 1), as the program's Mid does.
    QString Characters(int start, int length) const;
    QString Operator_Add(const QString &text) const { return Value() + text; }
    QString Operator_AddRight(const QString &text) const { return text + Value(); }
    // The program's own text order: -1, 0 or 1; -1 for a missing other.
    int Operator_Compare(const QString &text) const;
    int Operator_Compare(const Ref<CFString> &other) const;
    // The runtime's comparison with its flags (kCFCompareCaseInsensitive...).
    int Compare(const Ref<CFString> &other, CFOptionFlags options) const;
    // Independent copies: an immutable one, and a mutable one (nil when the
    // runtime makes none).
    Ref<CFString> Copy() const;
    Ref<CFMutableString> GetMutableCopy() const;

  protected:
    struct Mutable {};
    explicit CFString(Mutable) {}
    // Makes the wrapper's own empty string (an immutable one here).
    virtual void MakeEmpty();
};

// A mutable runtime string, changed in place.
class CFMutableString : public CFString {
  public:
    CFMutableString();
    // A mutable string holding the text.
    explicit CFMutableString(const QString &text);
    CFMutableString(CFTypeRef reference, bool retain) : CFString(reference, retain) {}

    using CFString::Operator_Convert;
    void Operator_Convert(const QString &text) override;

    // A missing other raises NilObjectException.
    void Append(const Ref<CFString> &other);
    void Insert(CFIndex index, const Ref<CFString> &other);
    void Delete(CFIndex start, CFIndex length);
    // Keeps the first length code units.
    void Truncate(CFIndex length);
    void Capitalize();
    void ToLowercase();
    void ToUppercase();
    void Pad(CFIndex length, const Ref<CFString> &padString, CFIndex padIndex);
    void Trim(const Ref<CFString> &trimString);
    void Trim();

  protected:
    void MakeEmpty() override;
};
