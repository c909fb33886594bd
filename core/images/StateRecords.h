#pragma once
#include "framework/core/Ref.h"

#include <QByteArray>
#include <QString>

class FolderItem;

// What the program remembers of a folder of pictures between runs, kept in
// the user's state folder ($XDG_STATE_HOME/vignora/<kind>), one small file
// per folder named after the folder's path, never in the folder itself:
// nothing new appears among the user's pictures, nothing of it is published
// with a site that the folder is, and read-only folders are remembered too.
namespace ZuvuroFichiers {

// The folder as the records know it: the same folder reached through
// another path (a link, "..") has the same records.
QString RecordKeyOf(const Ref<FolderItem> &folder);

// The file of the record of kind (one folder name: "descriptions",
// "backups") for the folder whose key is key.
QString StateRecordPath(const QString &kind, const QString &key);

// Writes the record at path (made by StateRecordPath) through a new file
// that takes its place whole. The records' folders are made private when
// missing; a link found in place of one of them, or of the record itself,
// is never written through (a link at the record is replaced). False when
// nothing could be written; the former record is then as it was.
bool SaveStateRecord(const QString &path, const QByteArray &bytes);

} // namespace ZuvuroFichiers
