#include "framework/forms/SettingEncoding.h"

#include <algorithm>
#include <limits>

namespace Forms {

namespace {
// A stored integer may be any integer a file held: the row it stands for
// is worked out in 64 bits and kept to the integers, never wrapped around.
int Saturated(long long value) {
    return int(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max()));
}
} // namespace

int SettingFromRow(SettingEncoding encoding, int row) {
    switch (encoding) {
    case SettingEncoding::RowPlusOne:
        return Saturated(row + 1LL);
    case SettingEncoding::RowTimes256:
        return Saturated(row * 256LL);
    case SettingEncoding::RowTimes10:
        return Saturated(row * 10LL);
    default:
        return row;
    }
}

std::optional<int> RowFromSetting(SettingEncoding encoding, int value, int rowCount) {
    switch (encoding) {
    case SettingEncoding::RowPlusOne:
        return Saturated(value - 1LL);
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
