#include "framework/forms/SettingEncoding.h"

namespace Forms {

int SettingFromRow(SettingEncoding encoding, int row) {
    switch (encoding) {
    case SettingEncoding::RowPlusOne:
        return row + 1;
    case SettingEncoding::RowTimes256:
        return row * 256;
    case SettingEncoding::RowTimes10:
        return row * 10;
    default:
        return row;
    }
}

std::optional<int> RowFromSetting(SettingEncoding encoding, int value, int rowCount) {
    switch (encoding) {
    case SettingEncoding::RowPlusOne:
        return value - 1;
    // Integer division drops the fraction toward zero, as the stored values
    // were made.
    case SettingEncoding::RowTimes256:
        return value / 256;
    case SettingEncoding::RowTimes10:
        return value / 10;
    case SettingEncoding::BoundedRow:
        return value >= 0 && value < rowCount ? value : 0;
    case SettingEncoding::RowWord:
    case SettingEncoding::NamedRow:
    case SettingEncoding::Custom:
        return std::nullopt;
    default:
        return value;
    }
}

QString WordFromRow(const QStringList &words, int row) {
    return row >= 0 && row < words.size() ? words.at(row) : QString();
}

std::optional<int> RowFromWord(const QStringList &words, const QString &word) {
    const qsizetype row = words.indexOf(word);
    if (row < 0)
        return std::nullopt;
    return int(row);
}

} // namespace Forms
