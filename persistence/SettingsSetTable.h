#pragma once
#include <vector>

namespace SettingsRegistry {
struct Row;
}

// The settings set as its resources: every gallery setting of the registry
// as one numbered, named text resource (a colour as three), in the order the
// writer adds them (ascending ids, 1111 between 111 and 112). Ids 1-4 and 11
// belong to the document itself.
namespace SettingsSetTable {

enum class Form { Integer, Boolean, Text, Red, Green, Blue };

struct Row {
    int Id;
    const char *Name;
    Form Kind;
    void *Target;         // int*, bool*, QString* or Color* by Kind
    const char *Fallback; // text that an empty text reads as (ids 98-104), or nullptr
    bool HasDefault;      // the default settings assign it (all but 0, 114, 1111)
    const SettingsRegistry::Row *Setting;
};

const std::vector<Row> &Rows(); // 108 rows

} // namespace SettingsSetTable
