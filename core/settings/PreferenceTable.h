#pragma once
#include <QString>
#include <variant>
#include <vector>

// Every preference of the settings model with its default and the value it
// takes when an existing preferences file lacks its entry. The preferences
// reader and writer walk this table; PrefsParDefaut assigns its defaults.
namespace PreferenceTable {

using Value = std::variant<bool, int, QString>;
using Target = std::variant<bool *, int *, QString *>;

enum class DefaultKind {
    Assigned,    // PrefsParDefaut assigns defaultValue
    NotAssigned, // PrefsParDefaut leaves the property as it is
    Screen,      // PrefsParDefaut computes it from the main screen's available area
};

struct Entry {
    QString name; // "ZuvuroStrings.TypeGif"
    Target target;
    DefaultKind kind;
    Value defaultValue; // meaningful for Assigned only
    Value ifMissing;
};

const std::vector<Entry> &Entries();

// The entry of a property name; nullptr when there is none.
const Entry *Find(const QString &name);

// Stores value into the entry's property. A value of another type than the
// property's is converted as the stored forms are: numbers and Booleans by
// their value, texts by the number at their start or "1" for true.
void Assign(const Entry &entry, const Value &value);
// The property's current value.
Value Current(const Entry &entry);

} // namespace PreferenceTable
