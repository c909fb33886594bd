// The wrapper object model on our own runtime: exact counts, the type
// factory, strings in UTF-16 code units, and the names the failures carry.
#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFObject.h"
#include "platform/corefoundation/CFString.h"
#include "platform/toolbar/HIToolbarItem.h"
#include "platform/toolbar/HIToolbox.h"
#include "tests/support/TestFiles.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The exception's names, or a note that none came.
QString Raised(const std::function<void()> &operation) {
    // Only CFNilObjectException becomes text. An exception of another type passes through and
    // fails the test that called this.
    try {
        operation();
    } catch (const CFNilObjectException &e) {
        // The suffix makes a plain expected string such as "Append/CFMutableString" check two
        // things at once: the names match, and the exception carries no message.
        return e.MethodName + "/" + e.ClassName + (e.Message().isEmpty() ? "" : " with a message");
    }
    return "nothing";
}

// A wrapper that has given its count back.
template <class T, class... Args> Ref<T> Ended(Args &&...args) {
    // Destructor() is called as an ordinary method, so the C++ object stays valid while its handle
    // is dead. Callers can then use any method on it and see how that method treats an ended
    // object.
    auto wrapper = MakeRef<T>(std::forward<Args>(args)...);
    wrapper->Destructor();
    return wrapper;
}

} // namespace

TEST(CFObjects, CountsAreExactAndAnObjectEndsOnce) {
    // The counters belong to the runtime and not to this test, so the checks compare against these
    // starting values instead of fixed numbers.
    const int64_t made = CFRuntime::ObjectsMade();
    const int64_t ended = CFRuntime::ObjectsEnded();
    // This is a bare handle that holds no count. It is declared outside the block so that it can
    // be tried again after its object has ended.
    CFTypeRef ref;
    {
        CFString adopted("abc"); // a Create result: adopted with its one count
        // Reading the handle takes no count, which is why the next line still finds 1.
        ref = adopted.Handle();
        EXPECT_EQ(adopted.GetRetainCount(), 1);
        {
            // With true the wrapper adds a count, 1 + 1 = 2, and leaving the inner block gives
            // back just that one.
            CFString held(ref, true); // a Get result: a count of its own
            EXPECT_EQ(adopted.GetRetainCount(), 2);
        }
        EXPECT_EQ(adopted.GetRetainCount(), 1);
        adopted.Destructor();
        adopted.Destructor(); // a second call gives back nothing more
        EXPECT_FALSE(CFIsLive(ref));
        // The object ends at the explicit call, while the wrapper is still in scope. The same
        // figure is checked again after the block, to show that the C++ destructor does not
        // release a second time.
        EXPECT_EQ(CFRuntime::ObjectsEnded(), ended + 1);
    }
    EXPECT_EQ(CFRuntime::ObjectsMade(), made + 1);
    EXPECT_EQ(CFRuntime::ObjectsEnded(), ended + 1);
    // The handle of the ended object stays dead, also once its slot is used
    // again, and so does a handle that was never given out.
    CFString next("next");
    EXPECT_FALSE(CFIsLive(ref));
    // One handle was live once; the others are small or negative numbers that were not handed out
    // here. All four must behave alike: retain gives 0, release does nothing, and count and type
    // read as 0.
    for (CFTypeRef bogus : {ref, CFTypeRef(1), CFTypeRef(12345), CFTypeRef(-7)}) {
        EXPECT_EQ(CFRetain(bogus), 0) << bogus;
        CFRelease(bogus);
        EXPECT_EQ(CFGetRetainCount(bogus), 0);
        EXPECT_EQ(CFGetTypeID(bogus), 0);
        // The refusal comes from the base class, so the names are those of CFObject although a
        // CFString is being built.
        EXPECT_EQ(Raised([&] { CFString s(bogus, true); }), "Constructor/CFObject");
    }
    // The releases on dead handles must not have touched this string, even if it now occupies the
    // slot that ref once named.
    EXPECT_EQ(next.Value(), "next");
}

TEST(CFObjects, ACollectionHoldsItsOwnCountAndGivesItBackOnce) {
    const int64_t ended = CFRuntime::ObjectsEnded();
    CFMutableArray array;
    CFTypeRef ref;
    {
        auto s = MakeRef<CFString>("kept");
        ref = s->Handle();
        array.Append(s);
        // One count belongs to the wrapper s and one to the array. When s leaves the block the
        // array's count alone keeps the string alive.
        EXPECT_EQ(s->GetRetainCount(), 2);
    }
    EXPECT_EQ(CFGetRetainCount(ref), 1);
    // Value returns a wrapper with a count of its own, so the count goes from 1 to 2 and the
    // element can outlive its place in the array.
    const Ref<CFObject> element = array.Value(0);
    EXPECT_EQ(CFGetRetainCount(ref), 2);
    array.RemoveAll();
    // RemoveAll gave back the array's count, 2 - 1 = 1, so no object may have ended yet.
    EXPECT_EQ(CFRuntime::ObjectsEnded(), ended);
    EXPECT_EQ(RefCast<CFString>(element)->Value(), "kept"); // still usable
    EXPECT_EQ(element->GetRetainCount(), 1);
}

TEST(CFObjects, TheFactoryWrapsByKind) {
    // The factory may already have been built by an earlier test in the same process, so its state
    // is remembered rather than assumed to be false.
    const bool built = CoreFoundation::FactoryBuilt();
    EXPECT_FALSE(CoreFoundation::CreateObjectFromReference(0, true));
    EXPECT_EQ(CoreFoundation::FactoryBuilt(), built); // 0 builds nothing

    // Mutable objects come back as the immutable class of their kind.
    CFMutableString text("x");
    CFMutableArray array;
    CFMutableData data(QByteArray("y"));
    // Passing true makes the new wrapper take a count beside the one text holds, hence the 2
    // checked below.
    const Ref<CFObject> s = CoreFoundation::CreateObjectFromReference(text.Handle(), true);
    const Ref<CFObject> a = CoreFoundation::CreateObjectFromReference(array.Handle(), true);
    const Ref<CFObject> d = CoreFoundation::CreateObjectFromReference(data.Handle(), true);
    EXPECT_TRUE(CoreFoundation::FactoryBuilt());
    // Both halves are needed: the first cast shows the right kind, the second that the result is
    // not the mutable subclass.
    EXPECT_TRUE(RefCast<CFString>(s) && !RefCast<CFMutableString>(s));
    EXPECT_TRUE(RefCast<CFArray>(a) && !RefCast<CFMutableArray>(a));
    EXPECT_TRUE(RefCast<CFData>(d) && !RefCast<CFMutableData>(d));
    EXPECT_EQ(text.GetRetainCount(), 2);

    // A kind without a wrapper: KeyNotFoundException, no count taken.
    HIToolbarItem item(QStringLiteral("org.vignora.Test.item"));
    // The count is compared with its value before the failed call, so a count taken and then lost
    // on the way to the exception would show.
    const CFIndex before = CFGetRetainCount(item.Handle());
    EXPECT_THROW(CoreFoundation::CreateObjectFromReference(item.Handle(), true),
                 KeyNotFoundException);
    EXPECT_EQ(CFGetRetainCount(item.Handle()), before);
    CFRelease(item.Handle());
}

TEST(CFObjects, TheCallbacksAndTheirRecords) {
    // The addresses are compared, so each call has to return the same record and not a fresh copy.
    EXPECT_EQ(&CoreFoundation::ArrayCallbacks(), &CoreFoundation::ArrayCallbacks());
    EXPECT_EQ(CoreFoundation::ArrayCallbacks().version, 0);
    EXPECT_EQ(CoreFoundation::DictionaryKeyCallbacks().hash, &CoreFoundation::HashCallback);
    // A zero reference passes quietly through retain, release, description and hash: each returns
    // 0 or does nothing, and none raises.
    EXPECT_EQ(CoreFoundation::RetainCallback(0, 0), 0);
    CoreFoundation::ReleaseCallback(0, 0);
    EXPECT_EQ(CoreFoundation::CopyDescriptionCallback(0), 0);
    EXPECT_EQ(CoreFoundation::HashCallback(0), 0u);
    // A reference that is not live is refused rather than counted.
    EXPECT_EQ(CoreFoundation::RetainCallback(0, 424242), 0);
    CFString a("same"), b("same");
    // These are two objects with equal text. Whatever compares equal must also hash equal, or a
    // lookup with a second string of the same text would miss its entry.
    EXPECT_TRUE(CoreFoundation::EqualCallback(a.Handle(), b.Handle()));
    EXPECT_EQ(CoreFoundation::HashCallback(a.Handle()), CoreFoundation::HashCallback(b.Handle()));
    EXPECT_TRUE(a.Equals(MakeRef<CFString>("same")));
    EXPECT_THROW(a.Equals(nullptr), NilObjectException);
}

TEST(CFStrings, LengthsCountUTF16CodeUnits) {
    // "été" takes five bytes in UTF-8 but three UTF-16 units. A character outside the BMP is a
    // surrogate pair and counts 2, so with a letter on each side the length is 1 + 2 + 1 = 4.
    const struct {
        QString text;
        CFIndex length;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {QString::fromUtf8("été"), 3},
        {QString::fromUtf8("\xF0\x9F\x93\xB7"), 2}, // one character outside the BMP
        {QString::fromUtf8("a\xF0\x9F\x93\xB7"
                           "b"),
         4},
    };
    for (const auto &c : cases) {
        const CFString s(c.text);
        EXPECT_EQ(s.Length(), c.length) << c.text;
        EXPECT_EQ(s.Value(), c.text);
        CFMutableString m(c.text);
        EXPECT_EQ(m.Length(), c.length);
        m.Append(MakeRef<CFString>("!"));
        EXPECT_EQ(m.Value(), c.text + "!");
    }
}

TEST(CFStrings, ReadingEditingAndCopying) {
    const CFString abc("abc");
    // Without an encoding the bytes are the UTF-16 units themselves, 3 units of 2 bytes each.
    EXPECT_EQ(abc.Value(CFStringEncoding::None).size(), 6);
    EXPECT_EQ(abc.UTF8String(), "abc");
    EXPECT_EQ(abc.ASCIIString(), "abc");
    // A character that ASCII lacks is replaced by a question mark and does not raise.
    EXPECT_EQ(CFString(QString::fromUtf8("é")).ASCIIString(), "?");
    // Positions start at 1 here, so 1 and 2 give "ab". The range constructor on the next line
    // counts from 0, and the same numbers give "bc".
    EXPECT_EQ(abc.Characters(1, 2), "ab");
    EXPECT_EQ(CFString(MakeRef<CFString>("abc"), 1, 2).Value(), "bc");
    // The range would end at 2 + 5 = 7, past the length of 3.
    EXPECT_THROW(CFString(MakeRef<CFString>("abc"), 2, 5), OutOfBoundsException);
    EXPECT_THROW(CFString(Ref<CFString>()), NilObjectException);
    EXPECT_EQ(abc.Operator_Add("d"), "abcd");
    EXPECT_EQ(abc.Operator_AddRight("_"), "_abc");
    // A nil operand is answered with -1 and does not raise.
    EXPECT_EQ(abc.Operator_Compare(Ref<CFString>()), -1);
    EXPECT_EQ(abc.Operator_Compare(MakeRef<CFString>("abc")), 0);
    EXPECT_EQ(abc.Operator_Compare("abd"), -1);
    EXPECT_EQ(abc.Compare(MakeRef<CFString>("ABC"), kCFCompareCaseInsensitive), 0);
    // The digits are compared as numbers, 10 after 9. Character by character, "1" would sort
    // before "9" and the sign would be reversed.
    EXPECT_EQ(CFString("file10").Compare(MakeRef<CFString>("file9"), kCFCompareNumerically), 1);

    CFMutableString m("abcd");
    // Truncating to the present length is allowed and changes nothing, but truncating to 3 when
    // only 2 units are left raises: the call cannot lengthen a string.
    m.Truncate(4);
    EXPECT_EQ(m.Value(), "abcd");
    m.Truncate(2);
    EXPECT_EQ(m.Value(), "ab");
    EXPECT_THROW(m.Truncate(3), OutOfBoundsException);
    m.Insert(1, MakeRef<CFString>("XY"));
    EXPECT_EQ(m.Value(), "aXYb");
    m.Delete(0, 1);
    m.ToLowercase();
    EXPECT_EQ(m.Value(), "xyb");
    m.Operator_Convert("  hello world  ");
    m.Trim();
    m.Capitalize();
    EXPECT_EQ(m.Value(), "Hello World");
    // The width is the final length: "Hello World" has 11 units, so two dots are added to reach
    // 13.
    m.Pad(13, MakeRef<CFString>("."), 0);
    EXPECT_EQ(m.Value(), "Hello World..");
    m.Trim(MakeRef<CFString>("."));
    EXPECT_EQ(m.Value(), "Hello World");
    EXPECT_THROW(m.Delete(5, 20), OutOfBoundsException);

    // Copies are independent; a copy of a mutable string is immutable.
    const Ref<CFString> copy = m.Copy();
    const Ref<CFMutableString> mutableCopy = m.GetMutableCopy();
    EXPECT_FALSE(RefCast<CFMutableString>(copy));
    // The original is edited after both copies were taken, so a copy that shared its storage would
    // turn to capitals too.
    m.ToUppercase();
    EXPECT_EQ(copy->Value(), "Hello World");
    EXPECT_EQ(mutableCopy->Value(), "Hello World");
    mutableCopy->Append(copy);
    EXPECT_EQ(m.Value(), "HELLO WORLD");

    // The empty mutable string is mutable; an immutable one refuses edits.
    CFMutableString empty("");
    empty.Append(MakeRef<CFString>("x"));
    EXPECT_EQ(empty.Value(), "x");
    // The second argument false adopts the created string. Wrapping it in the mutable class does
    // not make it mutable, so the edit is refused when it is tried.
    CFMutableString immutable(CFStringCreateWithCharacters(u"no", 2), false);
    EXPECT_EQ(Raised([&] { immutable.Append(MakeRef<CFString>("x")); }), "Append/CFMutableString");
}

TEST(CFObjects, FailuresNameTheOperationAndTheClass) {
    // The name reported is that of the method that met the dead handle, not always the one called:
    // UTF8String reports Value, and Truncate reports Length because it asks for the length first.
    const struct {
        const char *expected;
        std::function<void()> operation;
    } cases[] = {
        {"GetRetainCount/CFObject", [] { (void)Ended<CFString>(QString("x"))->GetRetainCount(); }},
        {"Equals/CFObject",
         [] { (void)Ended<CFString>(QString("x"))->Equals(MakeRef<CFString>("x")); }},
        {"Length/CFString", [] { (void)Ended<CFString>(QString("x"))->Length(); }},
        {"Value/CFString", [] { (void)Ended<CFString>(QString("x"))->UTF8String(); }},
        {"Copy/CFString", [] { (void)Ended<CFString>(QString("x"))->Copy(); }},
        {"GetMutableCopy/CFString", [] { (void)Ended<CFString>(QString("x"))->GetMutableCopy(); }},
        {"Compare/CFString",
         [] { (void)Ended<CFString>("x")->Compare(MakeRef<CFString>("y"), 0); }},
        {"Compare/CFString", [] { (void)CFString("x").Compare(Ended<CFString>("y"), 0); }},
        {"Length/CFString", [] { Ended<CFMutableString>(QString("x"))->Truncate(0); }},
        {"Append/CFMutableString",
         [] { Ended<CFMutableString>(QString("x"))->Append(MakeRef<CFString>("y")); }},
        {"Trim(CFString)/CFMutableString",
         [] { Ended<CFMutableString>(QString("x"))->Trim(MakeRef<CFString>("y")); }},
        {"Count/CFArray", [] { (void)Ended<CFArray>()->Count(); }},
        {"Count/CFArray", [] { (void)Ended<CFMutableArray>()->Count(); }},
        {"RawValue/CFArray", [] { (void)Ended<CFArray>()->Value(0); }},
        {"RawValues/CFArray", [] { (void)Ended<CFArray>()->Values(0, 1); }},
        {"Insert/CFMutableArray",
         [] { Ended<CFMutableArray>()->Insert(0, MakeRef<CFString>("x")); }},
        {"RawInsert:Integer/CFMutableArray", [] { Ended<CFMutableArray>()->RawInsert(0, 1); }},
        {"RawAppend:Integer/CFMutableArray", [] { CFMutableArray().RawAppend(CFTypeRef(0)); }},
        {"RawAppend:Integer/CFMutableArray", [] { CFMutableArray().RawAppend(CFTypeRef(98765)); }},
        {"RawAppend:MemoryBlock/CFMutableArray",
         [] { CFMutableArray().RawAppend(Ref<MemoryBlock>()); }},
        {"Append/CFMutableArray", [] { CFMutableArray().Append(nullptr); }},
        {"Value/CFMutableArray",
         [] {
             // The array and its entry are both live in this case; the null replacement alone
             // causes the failure.
             CFMutableArray a;
             a.Append(MakeRef<CFString>("x"));
             a.SetValue(0, nullptr);
         }},
        {"Length/CFData", [] { (void)Ended<CFData>()->Length(); }},
        {"GetBytes/CFData", [] { (void)Ended<CFData>()->Value(); }},
        {"CreateObjectFromPropertyList/CFData",
         [] {
             QString why;
             (void)Ended<CFData>()->CreateObjectFromPropertyList(why);
         }},
        {"Append/CFMutableData", [] { Ended<CFMutableData>()->Append(MakeRef<MemoryBlock>(2)); }},
        {"ReplaceBytes/CFMutableData",
         [] {
             // The data is live but immutable and adopted with its one count, so this failure
             // comes from the edit and not from an ended object.
             CFMutableData(CFDataCreate("ab", 2), false)
                 .ReplaceBytes(0, 1, MakeRef<MemoryBlock>(1));
         }},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Raised(c.operation), c.expected);
}
