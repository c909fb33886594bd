#pragma once
#include "framework/core/Ref.h"

#include <QString>
#include <QStringList>

class FolderItem;
namespace Files {
class FolderIdentity;
}

// Where the program may write. Project documents and settings sets are
// traded between users, and their folder settings may name any absolute
// path: what a command writes must land where the user chose. A picture
// folder is traded too (an archive, a shared disk), and a symbolic link in
// it may lead a folder or a file that lies in it by its path anywhere else:
// such a place counts as outside, where it leads.
namespace ZuvuroFichiers {

// A plain file name with a page extension (.html, .htm, .php, .asp), with no
// line break or other control character: the only names the index page may
// take.
bool IsPageName(const QString &name);

// The folder at path lies in a hidden folder of the home folder (~/.ssh,
// ~/.config...), links followed, or is that hidden folder itself.
bool InHiddenHomeFolder(const QString &path);

// path, or within, once links and "." and ".." are resolved.
bool IsWithin(const QString &path, const QString &folder);

// The place a write to path reaches: its links resolved (a link that leads
// to nothing yet, to where it leads), the part that does not exist cleaned
// of "." and "..".
QString ResolvedPlace(const QString &path);

// The item at path lies in folder by its path, but a link on the way leads
// it out of folder.
bool LeadsOutside(const QString &path, const QString &folder);

// The folders the folder settings name for base that lie outside it, are
// reached through "..", or are led outside by a link: each
// "SettingName: path", or "SettingName: path → where it leads".
QStringList FoldersOutside(const Ref<FolderItem> &base, bool onlyFromFiles);

// Whether a command on base may write where the settings say, asked before
// it starts: for a command that writes pages, the index page name must be
// a page name; no name that becomes a file name holds a control character;
// no folder may lie in a hidden folder of the home; a folder outside base
// that a file brought (a document, a settings set), and a folder or the
// descriptions file of base that a link leads outside, are shown with their
// paths and used only once the user accepts them (refused, with the alert,
// while nobody is there to ask: ZuvuroInterface::NobodyToAsk); for a
// command that writes pages, an index page that is a link is never written
// through or replaced, and one that the program did not write is never
// replaced, in base or outside it; a folder that a link loop stands in the
// way of is named with its cause; the picture folder and the folders inside
// it that the settings name must take new files. Every refusal is one alert
// under code.
// True when the command may go on.
// A command that keeps backups in the originals folder, or takes them back
// from it (keepsBackups), also needs that folder to be a place apart
// (BackupPlaceRefusal).
bool OutputFoldersAllowed(const Ref<FolderItem> &base, const QString &code, bool writesPages = true,
                          bool keepsBackups = false);

// The same rules for the originals folder alone, where a save of an edited
// picture puts the original it replaces; it must be a place apart.
bool BackupFolderAllowed(const Ref<FolderItem> &base, const QString &code);

// The same rules for the skipped folder alone, where the browser window
// moves the pictures the user leaves out; it must be a place apart.
bool SkippedFolderAllowed(const Ref<FolderItem> &base, const QString &code);

// Why the originals folder that the settings name for base is no place
// apart, as the alert says it; empty when it is one. A backup lies under
// the name of its picture, so the folder must hold nothing else of the
// folder's: it must name a folder at all, and not be the picture folder
// itself, nor a folder of the picture folder that a link leads it to (whose
// own pictures the backups would land on), nor the skipped folder, where
// the pictures left out lie.
QString BackupPlaceRefusal(const Ref<FolderItem> &base);
// The same for the skipped folder (which must not be the originals folder).
QString SkippedPlaceRefusal(const Ref<FolderItem> &base);

// The originals folder of base for a run that keeps backups in it or takes
// them back (FolderToUse): PlaceRefusedException, with the alert's text,
// when it is no place apart.
Ref<FolderItem> OriginalsFolderToUse(const Ref<FolderItem> &base);

// For the writers, at the moment they use a place of base: false when a
// link leads the item at path out of base and the user did not accept that
// place in this run (a link put there after the command's start asked). A
// folder outside base by its path is the start's to judge.
bool PlaceConfirmed(const QString &path, const Ref<FolderItem> &base);

// The folder that setting names for base (CalculerDossierSpecial), for a
// writer about to use it: raises PlaceRefusedException, naming the link and
// where it leads, when PlaceConfirmed refuses it.
Ref<FolderItem> FolderToUse(const QString &setting, const Ref<FolderItem> &base);

// The places a command's run on base holds, once its start has checked
// them (run took base itself): each folder the settings name and the
// descriptions file, anchored where the check resolved and accepted them;
// under a link nobody accepted nothing is written. While the run is current
// its writes reach them from there (Files::RunPlaces), and its steps see
// them go.
void HoldRunPlaces(const Files::FolderIdentity &run, const Ref<FolderItem> &base);

// The explanation of an alert about the link at path, and where it leads.
QString LinkInTheWayText(const QString &path);

} // namespace ZuvuroFichiers
