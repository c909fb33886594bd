#pragma once
#include "framework/core/Ref.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class FolderItem;

namespace ZuvuroFichiers {

// Name of the file of a source folder that holds the descriptions, one line
// per picture, matched to the pictures by position.
inline const QString kDescriptionsFileName = QStringLiteral("descriptions");

// Outcome of reading a folder's descriptions file. Outside: the file is a
// link that leads out of the folder to a place nobody accepted in this run
// (OutputFolders.h); nothing of it is read.
enum class DescriptionsRead { Read, Missing, Unreadable, Outside };

// The explanations of the alerts about a descriptions file, with its path.
QString DescriptionsUnreadableText(const Ref<FolderItem> &file);
QString DescriptionsNotWrittenText(const Ref<FolderItem> &file);
QString DescriptionsOutsideText(const Ref<FolderItem> &file);

// The lines of folder's descriptions file, line endings removed, for the
// pictures as they now stand: while (or after) a rename run, through its
// record (RenameJournal.h).
DescriptionsRead ReadDescriptionLines(const Ref<FolderItem> &folder, QStringList &lines);
// The file's lines as they are, and the file written whole (false, the
// former file untouched, when it cannot be); for the rename record itself.
// A link that leads outside unaccepted is neither read nor written
// through: the new file takes the link's place, and its target stays.
DescriptionsRead ReadDescriptionsFile(const Ref<FolderItem> &folder, QStringList &lines);
bool WriteDescriptionsFile(const Ref<FolderItem> &folder, const QStringList &lines);

// Writes the descriptions file of SelectedFolder from the image list, in the
// order in which the folder reader meets the files (the source folder's
// accepted entries, then the skipped folder's), so that each description
// comes back to its own picture. Entries that the list does not hold (yet)
// keep the line the file gave them. The former file is replaced only once the
// new one is complete; it is left alone when it cannot be read. A file that
// cannot be written is reported. Raises NilObjectException without a source
// folder.
void SaveDescriptionsToFile();

// Pictures of folder that a run has given new names (from, to), and nothing
// else changed: where the new names moved them in the folder's order, the
// lines of the descriptions file are moved with them, so that each stays
// with its picture. The file is left as it is when the order holds, and is
// replaced only once the new one is complete. False when it could not be
// written.
bool KeepDescriptionsWithRenamed(const Ref<FolderItem> &folder,
                                 const QList<QPair<QString, QString>> &renames);

// The sound file that may accompany picture: the picture's name up to its
// first "." and ".wav", in SelectedFolder. It need not exist.
Ref<FolderItem> GiveMeWav(const Ref<FolderItem> &picture);

} // namespace ZuvuroFichiers
