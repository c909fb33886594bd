#pragma once
#include "framework/core/Ref.h"

#include <QString>

class FolderItem;
class ResourceFork;

// Settings sets: the whole of the gallery settings as the resources of one
// type in a resource fork ("#STR" inside documents, "DFLT" in named settings
// files "<name>.vgs" of the folder "Settings" of VignoraPlugins). Named sets
// are saved in the user's overlay of VignoraPlugins and looked for there
// first, then in the program's resource folder.
namespace ZuvuroFichiers {

// Writes the 108 resources of the set, in their order, into fork (which the
// caller opened and closes). Sets the progress value 2n+3 first, then 2n+4
// to 2n+7 on the way. A nil fork raises NilObjectException after the first
// progress value, before anything is written.
void SaveSettingsInResource(const Ref<ResourceFork> &fork, const QString &type);

// Reads a set from fork into the settings model and reloads the decoration
// pictures it names. The default settings are applied first (without
// touching the modified flag, the movie folder or the shown creator code),
// so a setting whose resource the fork lacks takes its default; present
// resources read in their form ("1" alone is true, a text without a leading
// number is 0, an empty folder name takes its fixed name). A nil fork raises
// NilObjectException before anything changes.
void ReadSettingsFromResource(const Ref<ResourceFork> &fork, const QString &type);

// The settings file of a set name: the user's copy when it exists, else the
// shipped one when it exists, else the user's (absent) file, where the set
// would be saved. Nil when name + ".vgs" is not one file name.
Ref<FolderItem> GetSettingsFileFromName(const QString &name);

// Writes the current settings as the set of that name into the user's
// settings folder (made when missing), into the existing file when there is
// one. The new content replaces the former one only once complete. Failures
// (a name that is not one file name, a folder or file that cannot be made, a
// write that fails) pass to the caller; the former file is then untouched.
void SaveSettingsInFile(const QString &name);

// Applies the chosen set: the named set's file when a set other than the
// defaults (row 0) is chosen and its file holds "DFLT" resources, else the
// default settings. A settings file that cannot be read gives the defaults
// and an alert. Ends with the document marked modified.
void ReadSettings();

} // namespace ZuvuroFichiers
