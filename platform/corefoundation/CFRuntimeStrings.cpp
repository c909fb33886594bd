// Strings of the runtime: UTF-16 code units, as the system counts them.
#include "platform/corefoundation/CFRuntime.h"
#include "platform/corefoundation/CFRuntimeTable.h"

#include <QHash>

using namespace CFRuntime;

namespace {

// Equality and hash depend on the text alone, so a mutable and an immutable string with the same
// text are equal, and editing a mutable string changes its hash.
class String : public Object {
  public:
    String(QString text, bool isMutable)
        : Object(StringKind), text(std::move(text)), isMutable(isMutable) {}
    // The cast is unchecked: the caller must already know that other is a String too.
    bool Equal(const Object &other) const override {
        return text == static_cast<const String &>(other).text;
    }
    uint32_t Hash() const override { return uint32_t(qHash(text)); }
    QString Description() const override { return text; }

    QString text;
    bool isMutable;
};

// Gives a borrowed pointer, or nullptr when the reference is dead or belongs to another kind.
// Every function below relies on this test in place of one of its own.
String *AnyString(CFTypeRef ref) {
    return Get<String>(ref, StringKind);
}

// An immutable string gives nullptr just as a non-string does, so editing functions refuse both in
// the same way.
String *MutableString(CFTypeRef ref) {
    String *s = AnyString(ref);
    return s && s->isMutable ? s : nullptr;
}

// The sum is taken in 64 bits so that a large location and length cannot wrap around. An empty
// range at the very end is inside: for size 5, 5+0 and 3+2 pass, 3+3 does not.
bool InString(const String &s, CFRange range) {
    return range.location >= 0 && range.length >= 0 &&
           qint64(range.location) + range.length <= s.text.size();
}

CFTypeRef NewString(QString text, bool isMutable) {
    return Add(std::make_unique<String>(std::move(text), isMutable));
}

// Runs of digits compare by their value ("file9" before "file10").
int CompareNumerically(const QString &a, const QString &b, Qt::CaseSensitivity cs) {
    // Each text has its own position, because equal numbers can differ in length. For "a007b" and
    // "a7c" the runs both reduce to "7", the positions move to 4 and 2, and "b" against "c"
    // decides.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Leading zeros aside, the longer run is the larger number.
            QStringView x = QStringView(a).mid(i, ei - i), y = QStringView(b).mid(j, ej - j);
            // The last digit stays even when it is a zero, so "000" and "0" both become "0" and
            // compare as equal.
            while (x.size() > 1 && x.front() == u'0')
                x = x.mid(1);
            while (y.size() > 1 && y.front() == u'0')
                y = y.mid(1);
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            // With equal lengths the first differing digit decides, so for digits of one script
            // text order is also number order.
            if (const int c = x.compare(y))
                return c;
            i = ei;
            j = ej;
            continue;
        }
        if (const int c = QStringView(a).mid(i, 1).compare(QStringView(b).mid(j, 1), cs))
            return c;
        ++i;
        ++j;
    }
    // One text has run out, and the one with less left is the smaller: "a" before "ab". Two
    // different texts can still give 0, such as "007" and "7".
    return (a.size() - i) < (b.size() - j) ? -1 : (a.size() - i) > (b.size() - j) ? 1 : 0;
}

// Changes a mutable string in place; false when it is not one.
template <class F> bool Edit(CFTypeRef ref, F change) {
    String *s = MutableString(ref);
    if (!s)
        return false;
    // The change can refuse as well, so false also stands for an argument it did not accept.
    return change(s->text);
}

} // namespace

CFTypeRef CFStringCreateWithCharacters(const char16_t *chars, CFIndex count) {
    // A null pointer is fine for an empty string. A negative count has to be stopped here, since
    // QString would take it as a request to read up to a terminating zero.
    if (count < 0 || (count > 0 && !chars))
        return 0;
    return NewString(QString(reinterpret_cast<const QChar *>(chars), count), false);
}

CFTypeRef CFStringCreateCopy(CFTypeRef string) {
    String *s = AnyString(string);
    // The copy is a separate object, so later edits of a mutable source do not reach it.
    return s ? NewString(s->text, false) : 0;
}

CFTypeRef CFStringCreateWithSubstring(CFTypeRef string, CFRange range) {
    String *s = AnyString(string);
    // Checked first because QString::mid would quietly clip a range that sticks out.
    if (!s || !InString(*s, range))
        return 0;
    return NewString(s->text.mid(range.location, range.length), false);
}

CFTypeRef CFStringCreateMutable(CFIndex maxLength) {
    // maxLength only has to be non-negative; it is not stored with the string.
    return maxLength < 0 ? 0 : NewString(QString(), true);
}

CFTypeRef CFStringCreateMutableCopy(CFIndex maxLength, CFTypeRef string) {
    String *s = AnyString(string);
    return s && maxLength >= 0 ? NewString(s->text, true) : 0;
}

CFIndex CFStringGetLength(CFTypeRef string) {
    String *s = AnyString(string);
    // -1 tells a reference that is no string from an empty string, which gives 0.
    return s ? CFIndex(s->text.size()) : -1;
}

bool CFStringGetCharacters(CFTypeRef string, CFRange range, char16_t *buffer) {
    String *s = AnyString(string);
    if (!s || !InString(*s, range) || (range.length > 0 && !buffer))
        return false;
    // Copies exactly range.length units and adds no terminator, so the buffer needs room for just
    // those.
    std::copy_n(reinterpret_cast<const char16_t *>(s->text.utf16()) + range.location, range.length,
                buffer);
    return true;
}

QString CFRuntimeStringValue(CFTypeRef string) {
    String *s = AnyString(string);
    return s ? s->text : QString();
}

int CFStringCompare(CFTypeRef a, CFTypeRef b, CFOptionFlags options) {
    String *x = AnyString(a);
    String *y = AnyString(b);
    // A reference that is no string gives 0, the same result as for equal texts.
    if (!x || !y)
        return 0;
    const Qt::CaseSensitivity cs =
        (options & kCFCompareCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const int result = (options & kCFCompareNumerically) ? CompareNumerically(x->text, y->text, cs)
                                                         : x->text.compare(y->text, cs);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

bool CFStringAppend(CFTypeRef string, CFTypeRef appended) {
    String *other = AnyString(appended);
    return other && Edit(string, [&](QString &text) {
               text += other->text;
               return true;
           });
}

bool CFStringInsert(CFTypeRef string, CFIndex index, CFTypeRef inserted) {
    String *other = AnyString(inserted);
    return other && Edit(string, [&](QString &text) {
               // An index equal to the size appends. Beyond that QString::insert would fill the
               // gap with spaces, so it is refused.
               if (index < 0 || index > text.size())
                   return false;
               text.insert(index, other->text);
               return true;
           });
}

bool CFStringDelete(CFTypeRef string, CFRange range) {
    String *s = MutableString(string);
    if (!s || !InString(*s, range))
        return false;
    s->text.remove(range.location, range.length);
    return true;
}

bool CFStringCapitalize(CFTypeRef string) {
    return Edit(string, [](QString &text) {
        bool startOfWord = true;
        for (QChar &c : text) {
            c = startOfWord ? c.toUpper() : c.toLower();
            // Anything but a letter or digit starts a new word, and a digit counts as its first
            // character: "o'neil 2ND" becomes "O'Neil 2nd".
            startOfWord = !c.isLetterOrNumber();
        }
        return true;
    });
}

bool CFStringLowercase(CFTypeRef string) {
    return Edit(string, [](QString &text) {
        text = text.toLower();
        return true;
    });
}

bool CFStringUppercase(CFTypeRef string) {
    return Edit(string, [](QString &text) {
        // Converts the whole text, which can change its length: "straße" has 6 units, "STRASSE" 7.
        // Positions taken before the call may no longer fit.
        text = text.toUpper();
        return true;
    });
}

bool CFStringPad(CFTypeRef string, CFTypeRef pad, CFIndex length, CFIndex padIndex) {
    String *padding = AnyString(pad);
    return Edit(string, [&](QString &text) {
        if (length < 0)
            return false;
        // Shortening comes before the pad string is looked at, so it works without a valid one.
        if (length <= text.size()) {
            text.truncate(length);
            return true;
        }
        // An empty pad string would make the modulo below divide by zero.
        if (!padding || padding->text.isEmpty() || padIndex < 0 || padIndex >= padding->text.size())
            return false;
        // The pad string repeats from padIndex on.
        const QString &p = padding->text;
        // Padding "ab" to 6 with "xyz" from index 1 adds y, z, x, y and gives "abyzxy".
        for (qsizetype i = padIndex; text.size() < length; i = (i + 1) % p.size())
            text += p[i];
        return true;
    });
}

bool CFStringTrim(CFTypeRef string, CFTypeRef trimmed) {
    String *cut = AnyString(trimmed);
    return cut && Edit(string, [&](QString &text) {
               const QString &t = cut->text;
               // Every text starts with the empty string, so the loop below would never end.
               if (t.isEmpty())
                   return true;
               // The front is cut first, which matters when matches overlap: trimming "aba" from
               // "ababa" leaves "ba", and the end no longer matches.
               while (text.startsWith(t))
                   text.remove(0, t.size());
               while (text.endsWith(t))
                   text.chop(t.size());
               return true;
           });
}

bool CFStringTrimWhitespace(CFTypeRef string) {
    return Edit(string, [](QString &text) {
        // Only the two ends are cut; whitespace between words stays.
        text = text.trimmed();
        return true;
    });
}
