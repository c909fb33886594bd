// Dictionaries and their walks, numbers at the limits of their types,
// Booleans and dates, on our own runtime.
#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/CFString.h"
#include "tests/support/TestFiles.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A nil object and an object that is no string both give "<nil>", so a wrong kind shows as a
// mismatch in a check and not as a crash.
QString Text(const Ref<CFObject> &object) {
    const Ref<CFString> s = RefCast<CFString>(object);
    return s ? s->Value() : QStringLiteral("<nil>");
}

// Each call makes a new object, so a lookup with S("b") succeeds only when keys are matched by
// their text and not by their handle.
Ref<CFString> S(const QString &text) {
    return MakeRef<CFString>(text);
}

// An applier that writes what it is given and may run something inside.
class Recorder : public iCFDictionaryApplier {
  public:
    QStringList seen;
    std::function<void(const QString &key)> inside;
    void ApplyToPair(const Ref<CFObject> &key, const Ref<CFObject> &value,
                     CFIndex context) override {
        // The pair is noted before the inner function runs, so an entry whose function throws is
        // still counted.
        seen << QStringLiteral("%1=%2@%3").arg(Text(key), Text(value)).arg(context);
        if (inside)
            inside(Text(key));
    }
};

// The dictionary {a: 1, b: 2, c: 3} with string values.
Ref<CFMutableDictionary> Abc() {
    auto d = MakeRef<CFMutableDictionary>();
    // The wrappers made here go away at the end of the statement, and the entries live on through
    // the counts the dictionary takes.
    d->SetValue(S("a"), S("1"));
    d->SetValue(S("b"), S("2"));
    d->SetValue(S("c"), S("3"));
    return d;
}

} // namespace

TEST(CFDictionaries, EntriesAndTheirKeys) {
    const CFDictionary empty(std::vector<Ref<CFObject>>{}, std::vector<Ref<CFObject>>{});
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_TRUE(empty.GetKeys().empty());
    EXPECT_TRUE(empty.GetValues().empty());

    // Surplus values are ignored; an equal key finds the entry.
    const CFDictionary two({S("x"), S("y")}, {S("1"), S("2"), S("3")});
    // The keys set the number of entries: two keys with three values make two.
    EXPECT_EQ(two.Count(), 2);
    EXPECT_EQ(Text(two.Value(S("y"))), "2");
    EXPECT_FALSE(two.Value(S("z")));
    // For a missing key the raw form answers 0 and the wrapped form an empty Ref.
    EXPECT_EQ(two.RawValue(CFString("z").Handle()), 0);
    // Asking about a zero or nil key is simply answered with false, while storing under a zero key
    // raises, as tried further down.
    EXPECT_FALSE(two.HasKey(CFTypeRef(0)));
    EXPECT_FALSE(two.HasKey(Ref<CFObject>()));
    EXPECT_TRUE(two.HasKey(S("x")));
    EXPECT_THROW(CFDictionary(Ref<MemoryBlock>(), MakeRef<MemoryBlock>(0), 0),
                 CFNilObjectException);

    const Ref<CFMutableDictionary> d = Abc();
    d->SetValue(S("b"), S("two")); // another string of the same text
    EXPECT_EQ(d->Count(), 3);
    EXPECT_EQ(Text(d->Value(S("b"))), "two");
    // A null value removes the entry, and so does a raw value of 0 below. With a and c gone, one
    // of the three entries is left.
    d->SetValue(S("a"), nullptr);
    // The wrapper is a named variable because a raw handle keeps nothing alive by itself.
    const CFString c("c");
    d->SetRawValue(c.Handle(), 0);
    EXPECT_EQ(d->Count(), 1);
    // The exception is caught by hand so that its names can be read. The method named is RawValue,
    // although the call was SetRawValue.
    try {
        d->SetRawValue(0, c.Handle());
        ADD_FAILURE() << "a key of 0 was taken";
    } catch (const CFNilObjectException &e) {
        EXPECT_EQ(e.MethodName, "RawValue");
        EXPECT_EQ(e.ClassName, "CFMutableDictionary");
    }
    // A reference that is not live is refused, not stored.
    EXPECT_THROW(d->SetRawValue(c.Handle(), 424242), CFNilObjectException);

    // Keys and values pair up, and outlive the entries.
    const Ref<CFMutableDictionary> all = Abc();
    std::vector<Ref<CFObject>> keys, values;
    all->GetKeysAndValues(keys, values);
    // The sizes have to hold before going on, since the loop below indexes both lists by the
    // length of the first.
    ASSERT_EQ(keys.size(), 3u);
    ASSERT_EQ(values.size(), 3u);
    // The dictionary is emptied before the texts are read, so they can come only from the counts
    // held by the two lists.
    all->RemoveAll();
    EXPECT_EQ(all->Count(), 0);
    QStringList pairs;
    for (size_t i = 0; i < keys.size(); ++i)
        pairs << Text(keys[i]) + Text(values[i]);
    // The i-th key belongs to the i-th value. The check also relies on the runtime listing these
    // entries in the order a, b, c.
    EXPECT_EQ(pairs, (QStringList{"a1", "b2", "c3"}));

    // A copy is independent of its source.
    const Ref<CFMutableDictionary> source = Abc();
    const Ref<CFMutableDictionary> copy = source->GetMutableCopy();
    copy->RemoveAll();
    EXPECT_EQ(source->Count(), 3);
}

TEST(CFDictionaries, AWalkKeepsItsOwnApplier) {
    const Ref<CFMutableDictionary> outer = Abc();
    const Ref<CFMutableDictionary> inner = MakeRef<CFMutableDictionary>();
    inner->SetValue(S("x"), S("9"));
    auto first = std::make_shared<Recorder>();
    auto nested = std::make_shared<Recorder>();
    // A walk started from inside the first entry of the outer walk.
    first->inside = [&](const QString &key) {
        // The inner walk starts at the first key only, with b and c still to come. If it left its
        // own applier behind, those two entries would reach nested instead of first.
        if (key == "a")
            inner->ApplyFunction(Ref<iCFDictionaryApplier>(nested), 7);
    };
    // The two contexts differ, 42 and 7, so a context that leaked from one walk into the other
    // would show in the recorded text.
    outer->ApplyFunction(Ref<iCFDictionaryApplier>(first), 42);
    EXPECT_EQ(first->seen, (QStringList{"a=1@42", "b=2@42", "c=3@42"}));
    EXPECT_EQ(nested->seen, (QStringList{"x=9@7"}));
    // The current applier is empty again once the outer walk is over. The same is checked below
    // after a walk that ended in an exception.
    EXPECT_FALSE(CoreFoundation::CustomDictionaryApplier());

    // A missing applier raises before any entry; a failing one ends the walk.
    EXPECT_THROW(outer->ApplyFunction(nullptr, 0), CFNilObjectException);
    auto failing = std::make_shared<Recorder>();
    failing->inside = [](const QString &) { throw OutOfBoundsException(); };
    EXPECT_THROW(outer->ApplyFunction(Ref<iCFDictionaryApplier>(failing), 0), OutOfBoundsException);
    // The function throws at the first entry, which was already noted; the other two must not be
    // visited.
    EXPECT_EQ(failing->seen.size(), 1);
    EXPECT_FALSE(CoreFoundation::CustomDictionaryApplier());
    // The trampoline with no applier does nothing.
    CoreFoundation::DictionaryApplierFunction(CFString("k").Handle(), CFString("v").Handle(), 0);
}

TEST(CFDictionaries, APropertyListWithADictionaryAtItsRoot) {
    // The text starts out filled, so finding it empty afterwards shows that success clears it.
    QString why = "left over";
    const Ref<CFObject> root =
        CFData(QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                          "<key>name</key><string>Vignora</string>"
                          "<key>count</key><integer>3</integer>"
                          "<key>on</key><true/>"
                          "<key>when</key><date>2001-01-02T00:00:00Z</date>"
                          "<key>list</key><array><real>1.5</real></array></dict></plist>"))
            .CreateObjectFromPropertyList(why);
    EXPECT_TRUE(why.isEmpty());
    const Ref<CFDictionary> d = RefCast<CFDictionary>(root);
    ASSERT_TRUE(d);
    // Only the immutable class may come back for the root of a parsed list.
    EXPECT_FALSE(RefCast<CFMutableDictionary>(root));
    EXPECT_EQ(Text(d->Value(S("name"))), "Vignora");
    EXPECT_EQ(RefCast<CFNumber>(d->Value(S("count")))->Value(), 3);
    EXPECT_TRUE(RefCast<CFBoolean>(d->Value(S("on")))->Value());
    // Absolute time counts seconds from the start of 2001, so one day later is 24 * 3600 = 86400.
    EXPECT_EQ(RefCast<CFDate>(d->Value(S("when")))->AbsoluteTime(), 86400);
    const Ref<CFArray> list = RefCast<CFArray>(d->Value(S("list")));
    ASSERT_TRUE(list);
    EXPECT_EQ(RefCast<CFNumber>(list->Value(0))->Value(), 1.5);
}

TEST(CFNumbers, ValuesGoIntoTheWidthOfTheirType) {
    // Narrow integers keep their low bits: 300 - 256 = 44 and 70000 - 65536 = 4464. A fraction is
    // cut toward zero, -1.9 to -1, while 5e9 stops at the largest 32-bit value. The last four
    // rows, among them the 64-bit integer type and the numbers 0 and -3, all store a 64-bit float,
    // so 2.5 survives.
    const struct {
        double value;
        int32_t type;
        double expected;
        int32_t storedType;
    } cases[] = {
        {300, kCFNumberSInt8Type, 44, kCFNumberSInt8Type},
        {300, kCFNumberCharType, 44, kCFNumberSInt8Type},
        {70000, kCFNumberSInt16Type, 4464, kCFNumberSInt16Type},
        {-1.9, kCFNumberSInt32Type, -1, kCFNumberSInt32Type},
        {5e9, kCFNumberIntType, 2147483647, kCFNumberSInt32Type},
        {1.7, kCFNumberFloat32Type, 1.7000000476837158, kCFNumberFloat32Type},
        {2.5, kCFNumberSInt64Type, 2.5, kCFNumberFloat64Type},
        {2.5, kCFNumberFloatType, 2.5, kCFNumberFloat64Type},
        {2.5, 0, 2.5, kCFNumberFloat64Type},
        {2.5, -3, 2.5, kCFNumberFloat64Type},
    };
    for (const auto &c : cases) {
        const CFNumber n(c.value, c.type);
        // Exact equality is meant: the expected value for the 32-bit float is the nearest one to
        // 1.7 that the type can hold.
        EXPECT_EQ(n.Value(), c.expected) << c.value << " as " << c.type;
        EXPECT_EQ(n.Type(), c.storedType) << c.value << " as " << c.type;
    }
    EXPECT_TRUE(CFNumber(1, kCFNumberDoubleType).IsFloatType());
    EXPECT_EQ(CFNumber(1, kCFNumberSInt16Type).ByteSize(), 2);
}

TEST(CFNumbers, ReplacingAndComparing) {
    const int64_t ended = CFRuntime::ObjectsEnded();
    {
        CFNumber n(1, kCFNumberSInt32Type);
        // A new value means a new number object. The old one is given back and ends, so the ended
        // count rises by one with each of the three replacements, and the fourth object ends with
        // the block.
        n.SetValue(3.25);
        EXPECT_TRUE(n.IsFloatType());
        EXPECT_EQ(n.Value(), 3.25);
        EXPECT_EQ(CFRuntime::ObjectsEnded(), ended + 1);
        n.SetValue(7, kCFNumberSInt32Type);
        EXPECT_FALSE(n.IsFloatType());
        n.Operator_Convert(0.5);
        EXPECT_EQ(n.Operator_Convert(), 0.5);
        EXPECT_EQ(CFRuntime::ObjectsEnded(), ended + 3);
        // The replacement is held with a single count, just as the first number was.
        EXPECT_EQ(n.GetRetainCount(), 1);
    }
    EXPECT_EQ(CFRuntime::ObjectsEnded(), ended + 4);

    const auto three = MakeRef<CFNumber>(3, kCFNumberSInt32Type);
    const CFNumber threeReal(3.0, kCFNumberFloat64Type);
    // Numbers of different stored types compare by value, so the integer 3 and the real 3.0 are
    // equal and neither is the greater.
    EXPECT_EQ(threeReal.Compare(three), 0);
    EXPECT_FALSE(threeReal.GreaterThan(three));
    EXPECT_FALSE(threeReal.LessThan(three));
    const CFNumber two(2, kCFNumberSInt32Type);
    EXPECT_TRUE(two.LessThan(MakeRef<CFNumber>(5, kCFNumberSInt32Type)));
    EXPECT_EQ(two.Compare(MakeRef<CFNumber>(5, kCFNumberSInt32Type)), -1);
    EXPECT_THROW(two.Compare(nullptr), NilObjectException);

    CFNumber ended2(1, kCFNumberSInt32Type);
    ended2.Destructor();
    try {
        (void)ended2.IsFloatType();
        ADD_FAILURE() << "no exception";
    } catch (const CFNilObjectException &e) {
        // The name reported is IsFloat, although the method called is IsFloatType.
        EXPECT_EQ(e.MethodName, "IsFloat");
        EXPECT_EQ(e.ClassName, "CFNumber");
    }
}

TEST(CFBooleansAndDates, ValuesAndConversions) {
    CFBoolean yes(true);
    EXPECT_TRUE(yes.Value());
    yes.Operator_Convert(false);
    EXPECT_FALSE(yes.Value());
    // The handles are compared, not the values: every wrapper of true has to refer to the same
    // shared object.
    EXPECT_EQ(CFBoolean(true).Handle(), CFBoolean(true).Handle());

    // Dates before the start of 2001 are negative: one minute earlier gives -60.
    const struct {
        Date date;
        double absolute;
    } cases[] = {
        {Date(2001, 1, 1, 0, 0, 0), 0},
        {Date(2001, 1, 2, 0, 0, 0), 86400},
        {Date(2000, 12, 31, 23, 59, 0), -60},
    };
    for (const auto &c : cases) {
        const CFDate date(c.date);
        EXPECT_EQ(date.AbsoluteTime(), c.absolute);
        // The way back from absolute time must give the same moment, also for the negative case.
        EXPECT_EQ(date.Operator_Convert().TotalSeconds(), c.date.TotalSeconds());
    }
}
