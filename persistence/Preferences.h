#pragma once
#include "framework/core/Ref.h"

#include <QString>
#include <vector>

class plist;
namespace SettingsRegistry {
struct Row;
}

// The preferences file "Vignora preferences 4.0.plist" in the user's
// configuration folder: an XML property list whose root dictionary holds 55
// scalar entries and three arrays of paths ("Last documents", "Last
// directories", "Favorites").
namespace ZuvuroFichiers {

// The property list loaded from pref, one object for the whole run.
extern Ref<plist> prefs;

// What the application's Open event does first: pref and OldPrefs become the
// current and the previous version's files of the user's configuration
// folder, and prefs is loaded from pref (neither file need exist).
void OpenPreferences();

// Reads the preferences into the settings model: from the current file when
// it exists (a missing entry reads as its If-missing value and is added to
// the tree), else from the previous version's file, else the defaults. A
// current file that cannot be read whole is reported; it is kept (moved
// aside under its name + ".unreadable" by the next write) and what could be
// read is used.
void PrefsRead();

// Writes the preferences: every entry from the settings model, the lists as
// arrays of the paths of their non-empty entries; entries the program does
// not know stay as they are. The file is replaced only by a complete new one.
// A write that fails is reported.
void PrefsWrite();

// The root dictionary's keys in the writer's order (58): the registry's
// preferences, then the three lists.
struct PreferenceKey {
    const char *Key;
    const SettingsRegistry::Row *Setting; // nullptr for the lists
    char Type; // 'i' integer, 'b' boolean, 's' string, 'a' array of strings
};
const std::vector<PreferenceKey> &PreferenceKeys();

} // namespace ZuvuroFichiers
