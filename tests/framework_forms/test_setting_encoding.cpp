/*
 * Checks how a settings form turns a chosen row into the value it stores and back, using tables of
 * cases run through the Forms functions. Integer encodings are first tried in both directions,
 * then with stored values that no row would produce. Encodings without an integer rule yield an
 * empty optional, and word lists have their own pair of lookups. The last test covers one-way
 * readings of stored alignment and panel numbers.
 */
#include "framework/forms/SettingEncoding.h"
#include "framework/forms/StoredNumbers.h"
#include "framework/ui/StaticText.h"

#include <gtest/gtest.h>
#include <limits>

TEST(SettingEncoding, RowsAndStoredIntegersBothWays) {
    struct Case {
        SettingEncoding encoding;
        int row;
        int stored;
    };
    const Case cases[] = {
        {SettingEncoding::Direct, 3, 3},        {SettingEncoding::RowPlusOne, 3, 4},
        {SettingEncoding::RowTimes256, 2, 512}, {SettingEncoding::RowTimes10, 5, 50},
        {SettingEncoding::BoundedRow, 2, 2},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Forms::SettingFromRow(c.encoding, c.row), c.stored) << int(c.encoding);
        // The row count of 10 exceeds every row in the table, so BoundedRow returns 2 here and
        // does not fall back to row 0.
        EXPECT_EQ(Forms::RowFromSetting(c.encoding, c.stored, 10), c.row) << int(c.encoding);
    }
}

TEST(SettingEncoding, StoredIntegersThatAreNoRowOfTheirOwn) {
    struct Case {
        SettingEncoding encoding;
        int stored;
        int rowCount;
        // An empty optional means the encoding gives no row from an integer; it differs from -1,
        // which RowPlusOne returns for a stored 0.
        std::optional<int> row;
    };
    const Case cases[] = {
        {SettingEncoding::RowTimes256, 767, 5, 2}, // the fraction is dropped
        {SettingEncoding::RowTimes10, 59, 11, 5},
        {SettingEncoding::RowTimes10, -5, 11, 0}, // toward zero
        {SettingEncoding::Direct, 12, 5, 12},     // no range check
        {SettingEncoding::RowPlusOne, 0, 5, -1},
        {SettingEncoding::BoundedRow, 5, 5, 0}, // beyond the rows: row 0
        {SettingEncoding::BoundedRow, -1, 5, 0},
        {SettingEncoding::BoundedRow, 4, 5, 4},
        {SettingEncoding::RowWord, 1, 5, std::nullopt},
        {SettingEncoding::Custom, 1, 5, std::nullopt},
        // The ends of the integers stay there: no row, no wrap-around.
        {SettingEncoding::RowPlusOne, std::numeric_limits<int>::min(), 5,
         std::numeric_limits<int>::min()},
        {SettingEncoding::RowTimes256, std::numeric_limits<int>::max(), 5,
         std::numeric_limits<int>::max() / 256},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Forms::RowFromSetting(c.encoding, c.stored, c.rowCount), c.row)
            << int(c.encoding) << " " << c.stored;
}

TEST(SettingEncoding, AWordPerRow) {
    const QStringList words{"top", "middle", "bottom"};
    EXPECT_EQ(Forms::RowFromWord(words, "middle"), 1);
    EXPECT_EQ(Forms::RowFromWord(words, "Middle"), std::nullopt) << "words compare exactly";
    EXPECT_EQ(Forms::RowFromWord(words, "centre"), std::nullopt);
    EXPECT_EQ(Forms::WordFromRow(words, 2), "bottom");
    // Row 3 is one past the last word. A null QString equals an empty one, so this accepts either.
    EXPECT_EQ(Forms::WordFromRow(words, 3), QString());
}

TEST(StoredNumbers, AlignmentsAndPagesAsTheFormsCountThem) {
    const std::pair<int, int> alignments[] = {{0, StaticText::AlignLeft},
                                              {1, StaticText::AlignCenter},
                                              {2, StaticText::AlignRight},
                                              {7, StaticText::AlignDefault}};
    for (const auto &[stored, align] : alignments)
        EXPECT_EQ(Forms::StaticTextAlignment(stored), align) << stored;
    // Stored pages count from 1, so 8 gives page 7. Zero and below all give -1: -3 does not become
    // -4.
    const std::pair<int, int> pages[] = {{0, -1}, {1, 0}, {8, 7}, {-3, -1}};
    for (const auto &[stored, page] : pages)
        EXPECT_EQ(Forms::PageOfPanelIndex(stored), page) << stored;
}
