/*
 * Checks the core value types against worked values: a byte block with switchable byte order, a
 * dictionary that keeps insertion order, and a date that counts seconds from 1904, along with the
 * tick counters. Each test builds its own objects and shares no state with the others. Within a
 * test the steps build on each other, since later expectations read what earlier writes, resizes
 * or removals left behind. Failure cases check the exception type or the returned flag, and in
 * places also that the target kept its old contents.
 */
#include "framework/core/Date.h"
#include "framework/core/Dictionary.h"
#include "framework/core/Exceptions.h"
#include "framework/core/MemoryBlock.h"
#include "tests/support/TestSupport.h"

#include <QThread>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

TEST(MemoryBlock, ValuesInBothByteOrders) {
    MemoryBlock m(16);
    EXPECT_EQ(m.Size(), 16);
    EXPECT_EQ(m.ToByteArray(), QByteArray(16, '\0')) << "a new block is zero-filled";

    m.SetLittleEndian(false);
    // The long fills bytes 0 to 3, the short 4 and 5, and the double 8 to 15, so bytes 6 and 7
    // stay unused. As 16 bits, -2 is 0xfffe, which UShort reads back unsigned and Short signed.
    m.SetLong(0, 0x01020304);
    m.SetShort(4, -2);
    m.SetDoubleValue(8, 1.5);
    EXPECT_EQ(m.ToByteArray().left(6).toHex(), "01020304fffe");
    EXPECT_EQ(m.ToByteArray().mid(8).toHex(), "3ff8000000000000");
    EXPECT_EQ(m.Long(0), 0x01020304);
    EXPECT_EQ(m.UShort(4), 0xfffe);
    EXPECT_EQ(m.Short(4), -2);
    EXPECT_EQ(m.DoubleValue(8), 1.5);

    m.SetLittleEndian(true);
    EXPECT_EQ(m.Long(0), 0x04030201) << "the same bytes read the other way round";
    m.SetUInt32Value(0, 0xA1B2C3D4u);
    EXPECT_EQ(m.ToByteArray().left(4).toHex(), "d4c3b2a1");
    m.SetInt64Value(8, -1);
    EXPECT_EQ(m.UInt64Value(8), ~uint64_t(0));
    m.SetSingleValue(0, -0.25f);
    EXPECT_EQ(m.SingleValue(0), -0.25f);
}

TEST(MemoryBlock, AccessOutsideTheBlockThrows) {
    MemoryBlock m(8);
    struct Case {
        const char *what;
        std::function<void()> access;
    };
    // Valid offsets are 0 to 7, and an access must fit whole: a long at 5 needs byte 8, and so
    // does a double at 1. "abcd" at 4 fits by itself, but its NUL would land on byte 8. The huge
    // offset plus 8 bytes exceeds a 32-bit int, so a bounds check that adds the two in int would
    // overflow.
    const std::vector<Case> cases = {
        {"byte past end", [&] { m.Byte(8); }},
        {"negative offset", [&] { m.SetByte(-1, 0); }},
        {"long straddling end", [&] { m.Long(5); }},
        {"double past end", [&] { m.SetDoubleValue(1, 0); }},
        {"huge offset", [&] { m.UInt64Value(0x7fffffff); }},
        {"string too long", [&] { m.StringValue(4, 5); }},
        {"cstring without room for NUL", [&] { m.SetCString(4, "abcd"); }},
        {"pascal string length byte beyond",
         [&] {
             MemoryBlock p(2);
             // The length byte itself is in range, but it promises 9 characters where only one
             // byte follows.
             p.SetByte(0, 9);
             p.PString(0);
         }},
        {"mid beyond", [&] { m.Mid(6, 3); }},
        {"negative size", [] { MemoryBlock bad(-1); }},
    };
    for (const Case &c : cases)
        EXPECT_THROW(c.access(), OutOfBoundsException) << c.what;
    EXPECT_EQ(m.ToByteArray(), QByteArray(8, '\0')) << "failed writes leave the block alone";
}

TEST(MemoryBlock, StringsResizeAndSlices) {
    MemoryBlock m(12);
    m.SetCString(0, "abc");
    // The length byte 3 goes to offset 4 and the characters to 5 to 7, which is why StringValue(5,
    // 3) finds the same text.
    m.SetPString(4, "xyz");
    EXPECT_EQ(m.CString(0), "abc");
    EXPECT_EQ(m.PString(4), "xyz");
    EXPECT_EQ(m.StringValue(5, 3), "xyz");
    m.SetSize(20);
    EXPECT_EQ(m.Size(), 20);
    EXPECT_EQ(m.CString(0), "abc") << "growing keeps the bytes";
    EXPECT_EQ(m.Byte(19), 0);
    // Shrinking cuts off the "c" for good, so growing again must show zeros and not the old bytes.
    m.SetSize(2);
    EXPECT_EQ(m.ToByteArray(), "ab");
    m.SetSize(4);
    EXPECT_EQ(m.ToByteArray(), QByteArray("ab\0\0", 4)) << "regrown bytes are zero";
    EXPECT_EQ(MemoryBlock::FromByteArray("hello").RightB(3).ToByteArray(), "llo");
    EXPECT_EQ(MemoryBlock::FromByteArray("hello").LeftB(2).ToByteArray(), "he");
    MemoryBlock copy = m;
    copy.SetByte(0, 'z');
    EXPECT_EQ(m.Byte(0), 'a') << "copies are independent";
}

TEST(Dictionary, KeysOrderAndCase) {
    Dictionary<QVariant> exact;
    exact.SetValue("Alpha", 1);
    exact.SetValue("beta", 2);
    exact.SetValue("alpha", 3);
    EXPECT_EQ(exact.Count(), 3);
    EXPECT_EQ(exact.Value("Alpha").toInt(), 1);
    EXPECT_FALSE(exact.HasKey("ALPHA"));

    // Passing false makes keys match regardless of case; the default above keeps "Alpha" and
    // "alpha" apart.
    Dictionary<QVariant> folded(false);
    folded.SetValue("extJPG", "jpg");
    folded.SetValue("Title", "t");
    folded.SetValue("EXTjpg", "JPEG"); // the same key: replaces, keeps its first spelling
    EXPECT_EQ(folded.Count(), 2);
    EXPECT_TRUE(folded.HasKey("extjpg"));
    EXPECT_EQ(folded.Value("ExtJpg").toString(), "JPEG");
    EXPECT_EQ(folded.Key(0), "extJPG");
    EXPECT_EQ(folded.Key(1), "Title");
    EXPECT_EQ(folded.ValueAt(1).toString(), "t");

    // "Title" moves from position 1 to 0, so both lookup by key and access by position must
    // follow.
    folded.Remove("EXTJPG");
    EXPECT_EQ(folded.Count(), 1);
    EXPECT_EQ(folded.Key(0), "Title");
    EXPECT_EQ(folded.Value("title").toString(), "t") << "the index follows the removal";
    EXPECT_THROW(folded.Value("gone"), KeyNotFoundException);
    EXPECT_THROW(folded.Remove("gone"), KeyNotFoundException);
    EXPECT_THROW(folded.Key(1), OutOfBoundsException);
    EXPECT_THROW(folded.ValueAt(-1), OutOfBoundsException);
    // Lookup answers the given default for a missing key, where Value throws.
    EXPECT_EQ(folded.Lookup("gone", 7).toInt(), 7);

    // The value type comes first and the key type second.
    Dictionary<QString, int> byId;
    byId.SetValue(42, "forty-two");
    EXPECT_EQ(byId.Value(42), "forty-two");
    EXPECT_FALSE(byId.HasKey(41));
}

TEST(Date, TotalSecondsCountFrom1904) {
    // From 1904 to the end of 2000 there are 97 years with 25 leap days: 35430 days of 86400
    // seconds, or 3061152000.
    struct Row {
        int y, mo, d, h, mi, s;
        double total;
    };
    // 3061152000 is the classic gap between 1904 and 2001 (the CFDate origin).
    const std::vector<Row> rows = {
        {1904, 1, 1, 0, 0, 0, 0},
        {1904, 1, 2, 0, 0, 1, 86401},
        {2001, 1, 1, 0, 0, 0, 3061152000.0},
        {2000, 12, 31, 23, 59, 0, 3061152000.0 - 60},
        {2008, 3, 14, 9, 5, 0, -1}, // checked against Python below
    };
    for (const Row &r : rows) {
        Date d(r.y, r.mo, r.d, r.h, r.mi, r.s);
        // A negative total marks a row with no expected sum; it still goes through the round trip
        // below.
        if (r.total >= 0) {
            EXPECT_EQ(d.TotalSeconds(), r.total) << r.y;
        }
        Date back = Date::FromTotalSeconds(d.TotalSeconds());
        EXPECT_EQ(back.Year(), r.y);
        EXPECT_EQ(back.Month(), r.mo);
        EXPECT_EQ(back.Day(), r.d);
        EXPECT_EQ(back.Hour(), r.h);
        EXPECT_EQ(back.Minute(), r.mi);
        EXPECT_EQ(back.Second(), r.s);
    }
    if (TestSupport::HasTool("python3")) {
        QByteArray out;
        ASSERT_EQ(
            TestSupport::Run("python3",
                             {"-c", "import datetime as d;print(int((d.datetime(2008,3,14,9,5)"
                                    "-d.datetime(1904,1,1)).total_seconds()))"},
                             &out),
            0);
        EXPECT_EQ(qint64(Date(2008, 3, 14, 9, 5, 0).TotalSeconds()), out.trimmed().toLongLong());
    }
}

TEST(Date, FieldsCarryLikeTheProgramExpects) {
    Date d(2008, 3, 14, 9, 5, 0);
    // The setters change one date in sequence, so each expectation starts from the previous
    // result. Day 0 of March 2008 gives February 29, and month 13 then gives January 2009 with the
    // day kept.
    d.SetDay(0);
    EXPECT_EQ(d.SQLDate(), "2008-02-29") << "day 0 is the last day of the month before";
    d.SetMonth(13);
    EXPECT_EQ(d.SQLDate(), "2009-01-29");
    // 3600 seconds carry through the minutes into the hour: 09:05:00 becomes 10:05:00.
    d.SetSecond(3600);
    EXPECT_EQ(d.SQLDateTime(), "2009-01-29 10:05:00");
    d.SetMonth(0);
    EXPECT_EQ(d.SQLDate(), "2008-12-29");
    Date a(2001, 1, 1), b(2001, 1, 1);
    b.SetDay(2);
    EXPECT_EQ(b.TotalSeconds() - a.TotalSeconds(), 86400);
    EXPECT_EQ(Date(2008, 3, 14).DayOfWeek(), 6) << "a Friday";
    // 31 days of January, 29 of February in a leap year, and 1 make 61.
    EXPECT_EQ(Date(2008, 3, 1).DayOfYear(), 61);

    Date now;
    EXPECT_GT(now.Year(), 2020);
    EXPECT_FALSE(now.ShortDate().isEmpty());
    EXPECT_FALSE(now.LongDate().isEmpty());
    EXPECT_FALSE(now.ShortTime().isEmpty());
}

TEST(Date, ParseMonthDayYear) {
    Date d;
    // Without a time part the result is midnight.
    ASSERT_TRUE(ParseDate("03/14/2008", d));
    EXPECT_EQ(d.SQLDateTime(), "2008-03-14 00:00:00");
    ASSERT_TRUE(ParseDate("3/14/2008 09:05:07", d));
    EXPECT_EQ(d.SQLDateTime(), "2008-03-14 09:05:07");
    for (const char *bad :
         {"", "2008-03-14", "13/1/2008", "2/30/2008", "1/1/2008 25:00", "x/y/z"}) {
        // A date unlike any of the inputs shows that a failed parse leaves its output argument
        // alone.
        Date untouched(1999, 1, 1);
        EXPECT_FALSE(ParseDate(bad, untouched)) << bad;
        EXPECT_EQ(untouched.Year(), 1999);
    }
}

TEST(Date, TicksGrow) {
    const int t0 = Ticks();
    const double us0 = Microseconds();
    QThread::msleep(50);
    // Only lower bounds are checked, because a loaded machine may sleep longer than asked. 50 ms
    // are 50000 microseconds, so 45000 leaves some slack.
    EXPECT_GE(Ticks() - t0, 2);
    EXPECT_GE(Microseconds() - us0, 45000);
}

} // namespace
