/*
 * Checks small text, number and size conversions by running rows of inputs against exact expected
 * results, with the input added to most failure messages so that the bad row can be found. The
 * functions are called directly, without a fixture. Only the size test changes shared state, the
 * current language, and it clears that again at its end.
 */
#include "core/settings/ZuvuroLogic.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/LocalizedText.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char *input;
    // The number of repeats for StringOf and the number of characters to keep for Gauche; zero and
    // negative values are valid input to both.
    int n;
    const char *expected;
};

TEST(SettingsStringConversions, StringOfRepeatsAndStopsAtZero) {
    const TextCase cases[] = {
        {"0", 3, "000"}, {"ab", 1, "ab"}, {"x", 0, ""}, {"x", -2, ""}, {"", 5, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(ZuvuroStrings::StringOf(c.input, c.n), QString(c.expected))
            << c.input << " x " << c.n;
}

// The length counts characters, not UTF-8 bytes: "été" cut at 2 gives "ét", where two bytes would
// hold only the first letter. A length past the end gives the whole text without padding.
TEST(SettingsStringConversions, GaucheKeepsTheWholeTextForNoLength) {
    const TextCase cases[] = {{"photo.jpg", 5, "photo"},
                              {"photo.jpg", 0, "photo.jpg"},
                              {"photo.jpg", -1, "photo.jpg"},
                              {"ab", 10, "ab"},
                              {"été", 2, "ét"}};
    for (const auto &c : cases)
        EXPECT_EQ(ZuvuroStrings::Gauche(QString::fromUtf8(c.input), c.n),
                  QString::fromUtf8(c.expected))
            << c.input << " " << c.n;
}

// The body ends at the first dot and the extension starts after the last, so the "tar" of
// "archive.tar.gz" is in neither.
TEST(SettingsStringConversions, BodyAndExtensionAreCutAtDifferentDots) {
    struct Case {
        const char *name, *body, *extension;
    } cases[] = {
        {"archive.tar.gz", "archive", "gz"},
        {"README", "README", ""},
        {"a.b.c", "a", "c"},
        {"photo.2010.jpg", "photo", "jpg"},
        {"ends.", "ends", ""},
        {".bashrc", "", "bashrc"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ZuvuroStrings::GetBodyFromString(c.name), QString(c.body)) << c.name;
        EXPECT_EQ(ZuvuroStrings::GetExtensionFromString(c.name), QString(c.extension)) << c.name;
    }
}

// The unit is chosen from the byte count before rounding: 1048575 is below 1048576, so it stays in
// K and rounds up to "1024 K".
TEST(SettingsStringConversions, FormatSizeInBothLanguages) {
    struct Case {
        const char *language;
        qint64 bytes;
        const char *expected;
    } cases[] = {
        {"en", 0, "0 bytes"},
        {"en", 512, "512 bytes"},
        {"en", 1023, "1023 bytes"},
        {"en", -5, "-5 bytes"},
        {"en", 1024, "1 K"},
        {"en", 2048, "2 K"},
        {"en", 1048575, "1024 K"},
        {"en", 1048576, "1 Mb"},
        {"en", 5242880, "5 Mb"},
        {"fr", 512, "512 octets"},
        {"fr", 1048576, "1 Mo"},
        {"fr", 2048, "2 K"},
        // Past 2 GB, where a 32-bit size would turn negative.
        {"en", 3221225472LL, "3072 Mb"},
        {"en", 10737418240LL, "10240 Mb"},
    };
    for (const auto &c : cases) {
        Localization::SetLanguage(c.language);
        EXPECT_EQ(ZuvuroStrings::FormatSize(c.bytes), QString(c.expected))
            << c.language << " " << c.bytes;
    }
    Localization::SetLanguage({});
}

TEST(SettingsLogicConversions, BooleansNumbersAndStoredTexts) {
    EXPECT_EQ(ZuvuroLogic::B2I(true), 1);
    EXPECT_EQ(ZuvuroLogic::B2I(false), 0);
    for (int i : {1, -1, 7, 255})
        EXPECT_TRUE(ZuvuroLogic::I2B(i)) << i;
    EXPECT_FALSE(ZuvuroLogic::I2B(0));

    EXPECT_EQ(ZuvuroLogic::B2Str(true), "1");
    EXPECT_EQ(ZuvuroLogic::B2Str(false), "0");
    for (bool b : {true, false})
        EXPECT_EQ(ZuvuroLogic::Str2B(ZuvuroLogic::B2Str(b)), b);
    // Only the exact text "1" is true: a hand-edited file cannot turn a flag
    // on with anything else.
    for (const char *s : {"", "0", "true", "yes", " 1", "1 ", "01", "2"})
        EXPECT_FALSE(ZuvuroLogic::Str2B(s)) << '"' << s << '"';
}

TEST(SettingsLogicConversions, HexPaddingAndMinimumWithZero) {
    // A single digit gets one zero in front, and so does the empty text, which becomes "0" and not
    // "00".
    struct Case {
        const char *h, *expected;
    } hex[] = {{"0", "00"},  {"A", "0A"},  {"F", "0F"}, {"10", "10"},
               {"1F", "1F"}, {"FF", "FF"}, {"", "0"}};
    for (const auto &c : hex)
        EXPECT_EQ(ZuvuroLogic::B2BB(c.h), QString(c.expected)) << c.h;

    // The result is the smallest of a, b and zero, so two positive numbers such as 4 and 9 give 0.
    struct MinCase {
        int a, b, expected;
    } mins[] = {{-3, 5, -3}, {4, 9, 0}, {0, 0, 0}, {5, -7, -7}, {-2, -9, -9}};
    for (const auto &c : mins)
        EXPECT_EQ(ZuvuroLogic::PMin(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

} // namespace
