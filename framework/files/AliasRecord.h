#pragma once
#include "framework/core/Ref.h"

#include <QByteArray>
#include <QString>

class FolderItem;

// The record a document or the preferences keep of a file or folder, so
// that it can be found again later: the absolute path and the file's device
// and inode at the time the record was made.
//
// Resolving gives the same item, or nothing when it is gone:
//  1. the path still names the recorded file (same device and inode);
//  2. else an entry of the recorded folder that is the recorded file under
//     another name (a picture renamed in place);
//  3. else the item the path names now, when it is of the same kind (a file
//     written anew through a temporary file and a rename has a new inode);
//  4. else nothing.
//
// Records of the previous version's preferences, made by the original
// system's alias service, are read too: their POSIX path (extended fields 18
// and 19) resolves as in step 3; a record that carries only a colon path
// resolves to nothing. Any other data, the empty record included, resolves
// to nothing; nothing here raises for bad input.
namespace AliasRecord {

// The record of item. NilObjectException for a nil item.
QByteArray Create(const Ref<FolderItem> &item);

// The item the record leads to, nil when none.
Ref<FolderItem> Resolve(const QByteArray &record);

// The absolute path a record carries ("" when it carries none).
QString RecordedPath(const QByteArray &record);

} // namespace AliasRecord
