#pragma once
#include <QString>

// A backup in the originals folder is a picture's first state only as the
// file it is there (and a picture left out in the skipped folder comes back
// among the pictures only as the file it is, PublishPicture). A link in its place (put there by
// hand, or by a tool that saves room) may lead anywhere: followed, a file outside the picture
// folder would be compared with the picture, resized or stamped in its
// stead, put back into the picture folder in the picture's place (the link
// itself, renamed over it) and then published. So every reader of a backup
// (BondOf, PrepareFromBackup, BackUpPicture, restore) asks these: a link is
// never followed, read, moved nor replaced, and the picture it would stand
// for is left as it is, the link named in the command's alert.
namespace ZuvuroFichiers {

// The entry at path is a symbolic link (not followed to see where).
bool IsLinkEntry(const QString &path);

// Why a picture whose backup is the link at path is left alone: the link
// and where it leads.
QString BackupLinkText(const QString &path);

// Why a picture is left alone whose backup at backupPath is not its own:
// the link named when it is one, else otherwise.
QString BackupNotOwnText(const QString &backupPath, const QString &otherwise);

} // namespace ZuvuroFichiers
