// Arrays, data, property lists and Quartz images on our own runtime: the
// clamps of the reads and edits, and what is refused.
#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/CGImage.h"
#include "platform/toolbar/HIToolbarItem.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// An array of the strings "a", "b", "c"...
class Letters : public CFMutableArray {
  public:
    explicit Letters(int n) {
        for (int i = 0; i < n; ++i)
            Append(MakeRef<CFString>(QString(QChar('a' + i))));
    }
};

// An object that is no string, or a null one, gives a marker text, so a wrong element shows up in
// the failure message and does not crash the test.
QString Text(const Ref<CFObject> &object) {
    const Ref<CFString> s = RefCast<CFString>(object);
    return s ? s->Value() : QStringLiteral("<not a string>");
}

QString Joined(const CFArray &array) {
    QString all;
    for (CFIndex i = 0; i < array.Count(); ++i)
        all += Text(array.Value(i));
    return all;
}

// Reads the references through the runtime without wrapping them, so that raw reads are checked
// apart from the wrappers.
QString Joined(const std::vector<CFTypeRef> &refs) {
    QString all;
    for (CFTypeRef ref : refs)
        all += CFRuntimeStringValue(ref);
    return all;
}

QByteArray Bytes(const Ref<MemoryBlock> &block) {
    return block->ToByteArray();
}

} // namespace

TEST(CFArrays, RangeReadsAreCutToTheArray) {
    Letters abc(3);
    // A negative start moves to 0 and the length is kept: (-5, 2) gives "ab", not an empty range.
    // A length past the end is cut, so (2, 3) gives "c", and a length of zero or less gives
    // nothing.
    const struct {
        CFIndex start, length;
        const char *expected;
    } cases[] = {
        {-5, 2, "ab"}, {0, 100, "abc"}, {0, 0, ""}, {2, 3, "c"},
        {1, 2, "bc"},  {3, 1, ""},      {5, 2, ""}, {1, -4, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Joined(abc.RawValues(c.start, c.length)), c.expected)
            << c.start << "," << c.length;
        QString wrapped;
        for (const Ref<CFObject> &o : abc.Values(c.start, c.length))
            wrapped += Text(o);
        EXPECT_EQ(wrapped, c.expected);
    }
    // Reads of a single element are not clamped: in an array of three, index 3 raises just as -1
    // does.
    EXPECT_THROW(abc.RawValue(3), OutOfBoundsException);
    EXPECT_THROW(abc.Value(-1), OutOfBoundsException);
}

TEST(CFArrays, EditsClampTheirIndexes) {
    Letters a(3);
    a.Insert(-1, MakeRef<CFString>("<"));
    a.Insert(a.Count() + 5, MakeRef<CFString>(">"));
    EXPECT_EQ(Joined(a), "<abc>");
    // Past the end SetValue replaces the last element and does not append, so ">" becomes "]" and
    // the count stays at 5.
    a.SetValue(a.Count() + 3, MakeRef<CFString>("]"));
    a.SetValue(-2, MakeRef<CFString>("["));
    EXPECT_EQ(Joined(a), "[abc]");
    // Unlike Insert and SetValue, Remove does not move a bad index to the nearest element. It does
    // nothing, or the brackets would be gone.
    a.Remove(-1);
    a.Remove(a.Count());
    EXPECT_EQ(a.Count(), 5);
    a.Remove(0);
    // Removing the first element left "abc]". Swapping positions 0 and 3 gives "]bca", and index 4
    // is then already out of bounds.
    a.Exchange(0, 3);
    EXPECT_EQ(Joined(a), "]bca");
    EXPECT_THROW(a.Exchange(0, 4), OutOfBoundsException);

    // Raw forms: a bare reference, or the one a block holds at its start.
    CFString d("d");
    auto cell = MakeRef<MemoryBlock>(4);
    // References are 32-bit numbers here, so a block of four bytes holds exactly one.
    cell->SetLong(0, d.Handle());
    a.RawAppend(cell);
    a.RawInsert(0, d.Handle());
    EXPECT_EQ(Joined(a), "d]bcad");
    // One count belongs to d itself and one to each of its two places in the array.
    EXPECT_EQ(d.GetRetainCount(), 3);

    // Nothing to replace in an empty array.
    CFMutableArray empty;
    EXPECT_THROW(empty.SetValue(0, MakeRef<CFString>("x")), OutOfBoundsException);
    EXPECT_THROW(empty.SetRawValue(0, d.Handle()), OutOfBoundsException);
    EXPECT_EQ(empty.Count(), 0);

    // A copy is independent of its source.
    const Ref<CFMutableArray> copy = a.GetMutableCopy();
    copy->RemoveAll();
    // The six elements of "d]bcad" are still there after the copy was emptied.
    EXPECT_EQ(a.Count(), 6);
}

TEST(CFArrays, ConstructorsAndWhatTheyRefuse) {
    CFString x("x"), y("y");
    const CFArray fromValues({MakeRef<CFString>("p"), MakeRef<CFString>("q")});
    EXPECT_EQ(Joined(fromValues), "pq");
    EXPECT_EQ(CFArray(std::vector<Ref<CFObject>>{}).Count(), 0);
    EXPECT_THROW(CFArray({MakeRef<CFString>("p"), nullptr}), NilObjectException);
    auto block = MakeRef<MemoryBlock>(8);
    // Two references of four bytes each fill the block. A third would start at byte 8, which is
    // why a count of 3 is refused below.
    block->SetLong(0, x.Handle());
    block->SetLong(4, y.Handle());
    EXPECT_EQ(Joined(CFArray(block, 2)), "xy");
    EXPECT_THROW(CFArray(block, 3), OutOfBoundsException);
    EXPECT_THROW(CFArray(Ref<MemoryBlock>(), 0), NilObjectException);
    // A block of bogus references makes no array.
    auto bogus = MakeRef<MemoryBlock>(4);
    // The block is large enough for one entry, so the error comes from the failed creation and not
    // from the bounds check.
    bogus->SetLong(0, 4242);
    EXPECT_THROW(CFArray(bogus, 1), CFNilObjectException);
    // The mutable forms of these constructors give a changeable array.
    CFMutableArray changeable(block, 2);
    changeable.Append(MakeRef<CFString>("z"));
    EXPECT_EQ(Joined(changeable), "xyz");
    CFMutableArray fromNone(std::vector<Ref<CFObject>>{});
    fromNone.Append(MakeRef<CFString>("z"));
    EXPECT_EQ(fromNone.Count(), 1);
    // The parameterless immutable array cannot change.
    CFMutableArray frozen(CFArrayCreate(nullptr, 0, nullptr), false);
    EXPECT_THROW(frozen.Append(MakeRef<CFString>("z")), CFNilObjectException);
}

TEST(CFArrays, AnElementOfAnUnknownKind) {
    HIToolbarItem item(QStringLiteral("org.vignora.Test.item"));
    CFMutableArray a;
    a.RawAppend(item.Handle());
    // The raw reference can be stored and read whatever its kind. Only wrapping it needs a known
    // type, so Value and Values raise while RawValue works.
    EXPECT_EQ(a.RawValue(0), item.Handle());
    EXPECT_THROW(a.Value(0), KeyNotFoundException);
    EXPECT_THROW(a.Values(0, 1), KeyNotFoundException);
    a.RemoveAll();
    CFRelease(item.Handle());
}

TEST(CFData, RangeReadsAreCutToTheBuffer) {
    const CFData ten(QByteArray("0123456789"));
    // Here a length of 0 means up to the end, unlike in arrays: (5, 0) gives "56789". A negative
    // length still gives nothing, a start past the end gives an empty block, and (-3, 2) starts at
    // 0 and gives "01".
    const struct {
        CFIndex start, length;
        const char *expected;
    } cases[] = {
        {0, 3, "012"},   {0, 20, "0123456789"}, {0, 0, "0123456789"}, {5, 10, "56789"},
        {5, 0, "56789"}, {12, 0, ""},           {-3, 2, "01"},        {4, -1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Bytes(ten.Value(c.start, c.length)), c.expected) << c.start << "," << c.length;
    EXPECT_EQ(ten.Value()->Size(), 10);
    EXPECT_EQ(CFData().Value()->Size(), 0);
    // A null block is accepted as long as no bytes are asked of it. With a length of 3 it raises,
    // as the last check of this group shows.
    EXPECT_EQ(CFData(Ref<MemoryBlock>(), 0).Length(), 0);
    EXPECT_EQ(CFData(MakeRef<MemoryBlock>(0)).Length(), 0);
    EXPECT_THROW(CFData(MakeRef<MemoryBlock>(2), 5), OutOfBoundsException);
    EXPECT_THROW(CFData(Ref<MemoryBlock>(), 3), NilObjectException);

    // Bytes that are no text come back byte for byte.
    const QByteArray odd("\xff\x00\xfe\x80 x", 6);
    CFData data(odd);
    EXPECT_EQ(data.Operator_Convert(), odd);
    // With an argument the same name works the other way and replaces what the wrapper holds.
    data.Operator_Convert(QByteArray("second"));
    EXPECT_EQ(data.GetBytesAsString(), "second");
}

TEST(CFData, EditingAMutableBuffer) {
    CFMutableData d(QByteArray("0123456789"));
    // A null replacement only deletes: bytes 2 to 4, "234", go and the rest closes up.
    d.ReplaceBytes(2, 3, nullptr);
    EXPECT_EQ(d.GetBytesAsString(), "0156789");
    // The replacement may be longer than the range: "567" gives way to five bytes and the buffer
    // grows by two.
    d.ReplaceBytes(2, 3, MakeRef<MemoryBlock>(MemoryBlock::FromByteArray("abcde")));
    EXPECT_EQ(d.GetBytesAsString(), "01abcde89");
    // The second argument takes only the first two bytes of the block. Without it, as in the next
    // line, the whole block is appended.
    d.Append(MakeRef<MemoryBlock>(MemoryBlock::FromByteArray("XYZ")), 2);
    d.Append(MakeRef<MemoryBlock>(MemoryBlock::FromByteArray("!")));
    EXPECT_EQ(d.GetBytesAsString(), "01abcde89XY!");
    // Cuts the buffer to "01a". The two bytes added next must be zero, not the old "bc" that stood
    // there.
    d.SetLength(3);
    d.IncreaseLength(2);
    EXPECT_EQ(d.GetBytesAsString(), QByteArray("01a\0\0", 5));
    d.Delete(1, 2);
    EXPECT_EQ(d.Length(), 3);
    // The buffer holds three bytes now, and a range that runs past its end is refused, not cut as
    // a read would be.
    EXPECT_THROW(d.Delete(2, 5), OutOfBoundsException);
    EXPECT_THROW(d.SetLength(-1), OutOfBoundsException);
    EXPECT_THROW(d.IncreaseLength(-1), OutOfBoundsException);
    EXPECT_THROW(d.ReplaceBytes(9, 1, nullptr), OutOfBoundsException);
    EXPECT_THROW(d.Append(MakeRef<MemoryBlock>(1), 4), OutOfBoundsException);
    const Ref<CFMutableData> copy = d.GetMutableCopy();
    copy->SetLength(0);
    // Neither the refused edits nor the emptied copy changed the source.
    EXPECT_EQ(d.Length(), 3);
    CFMutableData empty;
    empty.Append(MakeRef<MemoryBlock>(MemoryBlock::FromByteArray("x")));
    EXPECT_EQ(empty.Length(), 1);
}

TEST(CFData, PropertyListsBecomeWrappers) {
    // Filled beforehand, so that a failure must write a message of its own and a success, further
    // down, must clear it.
    QString why = "left over";
    EXPECT_FALSE(CFData(QByteArray("this is no property list")).CreateObjectFromPropertyList(why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_NE(why, "left over");

    // The bytes c3 a9 are é in UTF-8, and the base64 text AAEC stands for the three bytes 00 01
    // 02.
    const QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>"
                           "<string>one</string><string>two \xc3\xa9</string>"
                           "<data>AAEC</data></array></plist>";
    const Ref<CFObject> root = CFData(xml).CreateObjectFromPropertyList(why);
    EXPECT_TRUE(why.isEmpty());
    const Ref<CFArray> array = RefCast<CFArray>(root);
    ASSERT_TRUE(array);
    EXPECT_EQ(array->Count(), 3);
    EXPECT_EQ(Text(array->Value(1)), QString::fromUtf8("two é"));
    const Ref<CFData> data = RefCast<CFData>(array->Value(2));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetBytesAsString(), QByteArray("\x00\x01\x02", 3));
    // The wrapper holds the only count on the tree. A higher number would mean that the count from
    // its creation was never given back.
    EXPECT_EQ(root->GetRetainCount(), 1);

    // A tree nested too deep is refused, not built.
    QByteArray deep;
    // Wraps the text from the inside out, giving 1000 arrays one within another.
    for (int i = 0; i < 1000; ++i)
        deep = "<array>" + deep + "</array>";
    EXPECT_FALSE(CFData("<plist>" + deep + "</plist>").CreateObjectFromPropertyList(why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(CGImages, PNGBytesBecomeAnImage) {
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 128));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    // Taken before the block so that what its wrappers create can be compared with it after they
    // have all ended.
    const int64_t live = CFRuntime::LiveObjects();
    {
        auto data = MakeRef<CFData>(png);
        CGDataProvider provider(data);
        ASSERT_NE(provider.Handle(), 0);
        const CGImage image(CGImageCreateWithPNGDataProvider(provider.Handle(), nullptr, false, 0));
        EXPECT_EQ(image.Width(), 32);
        EXPECT_EQ(image.Height(), 32);
        EXPECT_EQ(image.BitsPerComponent(), 8);
        EXPECT_FALSE(image.IsMask());
        {
            // Wraps the same provider once more. When this block ends two counts must remain, that
            // of provider and that of the image.
            const Ref<CGDataProvider> own = image.DataProvider();
            ASSERT_TRUE(own);
            EXPECT_EQ(own->Handle(), provider.Handle());
        }
        // Its end left the image's provider as it was.
        EXPECT_EQ(CFGetRetainCount(provider.Handle()), 2);
        EXPECT_EQ(image.Width(), 32);

        CGDataProvider text(MakeRef<CFData>(QByteArray("no picture")));
        // Data that is no PNG gives 0 and raises nothing, as this is the plain function and not a
        // wrapper's constructor.
        EXPECT_EQ(CGImageCreateWithPNGDataProvider(text.Handle(), nullptr, false, 0), 0);
    }
    // Every object ended once, nothing left over.
    EXPECT_EQ(CFRuntime::LiveObjects(), live);
    EXPECT_THROW(CGDataProvider(Ref<CFData>()), NilObjectException);
}
