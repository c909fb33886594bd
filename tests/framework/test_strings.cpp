/*
 * Pins down number parsing and printing, one-based text positions, field splitting, four-character
 * codes and the nil check of Ref, on literal inputs. Tables of cases feed the two parsers and name
 * the failing input on a mismatch, while single expectations cover the rest. The tests share no
 * state but the process locale, which the last one changes and puts back.
 */
#include "framework/core/Ref.h"
#include "framework/core/Strings.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

// The C function strtod would take "inf", "nan" and "0x10" as numbers; here they give 0, and
// hexadecimal needs the &h prefix.
TEST(Strings, ValReadsTheLeadingNumber) {
    struct Case {
        const char *in;
        double out;
    } cases[] = {{"12abc", 12}, {"  3.5", 3.5}, {"-7", -7}, {"", 0},     {"abc", 0},
                 {"&hFF", 255}, {"1e3", 1000},  {"inf", 0}, {"0x10", 0}, {"nan", 0},
                 {"+4", 4},     {".5", 0.5},    {"-", 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Text::Val(QString::fromUtf8(c.in)), c.out) << c.in;
}

TEST(Strings, IntValDropsTheFractionAndStopsAtTheLimits) {
    struct Case {
        const char *in;
        int out;
    } cases[] = {{"12.9", 12},
                 {"-12.9", -12},
                 {"1e30", 2147483647},
                 {"-1e30", std::numeric_limits<int>::min()},
                 {"2147483647.5", 2147483647},
                 {"abc", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(Text::IntVal(QString::fromUtf8(c.in)), c.out) << c.in;
    // NaN has no int value and a plain cast of it is undefined, so the result is pinned to 0.
    EXPECT_EQ(Text::ToInt32(std::nan("")), 0);
}

TEST(Strings, StrHasNoLocaleAndNoPointForWholeNumbers) {
    EXPECT_EQ(Text::Str(3.0), "3");
    EXPECT_EQ(Text::Str(-2.5), "-2.5");
    EXPECT_EQ(Text::Str(1024), "1024");
    EXPECT_EQ(Text::Hex(255), "FF");
    EXPECT_EQ(Text::Hex(-1), "FFFFFFFF");
}

TEST(Strings, PositionsCountFromOneAndIgnoreCase) {
    EXPECT_EQ(Text::InStr("Photo.JPG", ".jpg"), 6);
    // The search starts at position 3, but the answer still counts from the start of the text.
    EXPECT_EQ(Text::InStr("abcabc", "b", 3), 5);
    EXPECT_EQ(Text::InStr("abc", "x"), 0);
    EXPECT_EQ(Text::InStr("abc", ""), 0);
    EXPECT_EQ(Text::Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Text::Mid("abcdef", 5), "ef");
    EXPECT_EQ(Text::Mid("abc", 9, 2), "");
    // Position 0 lies before the text and uses up one of the two characters asked for.
    EXPECT_EQ(Text::Mid("abc", 0, 2), "a");
    EXPECT_EQ(Text::Left("abc", 5), "abc");
    EXPECT_EQ(Text::Right("abc", 2), "bc");
}

TEST(Strings, FieldsAndReplacement) {
    EXPECT_EQ(Text::CountFields("", ","), 0);
    EXPECT_EQ(Text::CountFields("a,,b", ","), 3);
    EXPECT_EQ(Text::NthField("aXbxc", "x", 3), "c");
    EXPECT_EQ(Text::NthField("a,b", ",", 3), "");
    EXPECT_EQ(Text::ReplaceAll("a.JPG b.jpg", ".jpg", ".png"), "a.png b.png");
    EXPECT_TRUE(Text::Equals("Éte", "éTE"));
}

TEST(Strings, FourCharacterCodes) {
    EXPECT_EQ(Text::CodeFromText("VgNa"), 0x56674E61u);
    EXPECT_EQ(Text::TextFromCode(0x56674E61u), "VgNa");
}

TEST(Ref, NilRaisesNilObject) {
    Ref<QString> r;
    EXPECT_THROW(r->size(), NilObjectException);
    Ref<QString> s = MakeRef<QString>("x");
    EXPECT_EQ(s->size(), 1);
}

TEST(Strings, ValIgnoresTheUserLocale) {
    // QApplication sets LC_NUMERIC from the environment; a German locale must
    // not turn "1.5" into 1.
    const char *old = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the returned string, so it is copied first.
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    EXPECT_DOUBLE_EQ(Text::Val("1.5"), 1.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}
