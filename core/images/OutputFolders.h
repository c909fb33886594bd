#pragma once
#include "framework/core/Ref.h"

#include <QString>
#include <QStringList>

class FolderItem;

// Where the program may write. Project documents and settings sets are
// traded between users, and their folder settings may name any absolute
// path: what a command writes must land where the user chose.
namespace ZuvuroFichiers {

// A plain file name with a page extension (.html, .htm, .php, .asp): the
// only names the index page may take.
bool IsPageName(const QString &name);

// The folder at path lies in a hidden folder of the home folder (~/.ssh,
// ~/.config...), links followed, or is that hidden folder itself.
bool InHiddenHomeFolder(const QString &path);

// path, or within, once links and "." and ".." are resolved.
bool IsWithin(const QString &path, const QString &folder);

// The folders the folder settings name for base that lie outside it, or
// are reached through "..": each "SettingName: path".
QStringList FoldersOutside(const Ref<FolderItem> &base, bool onlyFromFiles);

// Whether a command on base may write where the settings say, asked before
// it starts: the index page name must be a page name; no folder may lie in
// a hidden folder of the home; a folder outside base that a file brought
// (a document, a settings set) is shown with its path and used only once
// the user accepts it; an index page outside base that the program did not
// write is never replaced; the picture folder and the folders inside it
// that the settings name must take new files. Every refusal is one alert under code. True when
// the command may go on. The index page's rules hold for a command that
// writes pages.
bool OutputFoldersAllowed(const Ref<FolderItem> &base, const QString &code,
                          bool writesPages = true);

// The same rules for the originals folder alone, where a save of an edited
// picture puts the original it replaces.
bool BackupFolderAllowed(const Ref<FolderItem> &base, const QString &code);

} // namespace ZuvuroFichiers
