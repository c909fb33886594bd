#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// How a control's value stands for the setting it shows. A pop-up stores the
// position of its chosen row, counted from 0, unless its row says otherwise;
// the row order is then part of the setting's meaning.
enum class SettingEncoding {
    // A check box: the Boolean. A text field: the text, or an Integer as its
    // decimal text (read back as the whole number the text begins with). A
    // pop-up: the row, without a range check.
    Direct,
    // A check box that shows the negation of its Boolean.
    Inverse,
    // A pop-up whose setting is the row plus 1, 256 times the row or 10 times
    // the row; the row shown is the setting turned back, the fraction dropped.
    RowPlusOne,
    RowTimes256,
    RowTimes10,
    // A pop-up that stores the row; a stored value that is not a row shows
    // row 0.
    BoundedRow,
    // A pop-up that stores a word per row (FormSetting::Words); a word that no
    // row has leaves the pop-up on the row it shows.
    RowWord,
    // A pop-up of library entries: the entry's name and its row are stored,
    // and the row is shown again only while it still shows that name.
    NamedRow,
    // The window's own code fills and stores it.
    Custom,
};

namespace Forms {

// The Integer a pop-up's row stores (Direct, BoundedRow, RowPlusOne,
// RowTimes256, RowTimes10; any other encoding stores the row itself).
int SettingFromRow(SettingEncoding encoding, int row);
// The row that shows a stored Integer; nothing when the pop-up's row should
// stay as it is. rowCount matters to BoundedRow only.
std::optional<int> RowFromSetting(SettingEncoding encoding, int value, int rowCount);

// RowWord: the word of a row (empty beyond the words) and the row of a word
// (nothing for an unknown word; words compare exactly).
QString WordFromRow(const QStringList &words, int row);
std::optional<int> RowFromWord(const QStringList &words, const QString &word);

} // namespace Forms
