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
//
// The records are reached from the state folder one folder at a time, each
// opened without following a link in its place, and read, replaced and
// removed from the descriptor of their own folder: a link put in place of
// "vignora", of a kind's folder or of a record (to have the names and
// descriptions of the user's pictures written elsewhere, or a record read
// from elsewhere) is never followed, whenever it was put there.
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
// On a fiber the write goes to the pixel pool while the fiber gives way: a
// file synced to a disk busy with a command's pictures may take a while,
// and the window must not wait for it. Saves of one record are made one at
// a time, in the order asked (RecordTurn).
bool SaveStateRecord(const QString &path, const QByteArray &bytes);

// While one lives, the record at path is its holder's: another turn on it
// (a fiber's, by giving way; the main context's, by waiting for the
// holder's write to land) begins only once this one has ended, so that a
// record read, changed and written back in one turn loses nothing another
// writer of it adds. Turns of one holder nest. The only yield inside a turn
// is its write.
class RecordTurn {
  public:
    explicit RecordTurn(const QString &path);
    ~RecordTurn();
    RecordTurn(const RecordTurn &) = delete;
    RecordTurn &operator=(const RecordTurn &) = delete;

  private:
    QString path_;
    quint64 token_ = 0;
};

// The whole record at path, never through a link; false (errno set: EFBIG
// when it holds more than maxBytes, which are then not read) when it cannot
// be read.
bool ReadStateRecord(const QString &path, QByteArray &bytes, qint64 maxBytes);

// Removes the record at path (a link there itself, not what it leads to).
void RemoveStateRecord(const QString &path);

// A record that could not be written (a state folder that takes nothing)
// leaves the program knowing less of the folder than it did: a command
// says so, and a later judgement made from the stale record says why. The
// failures are kept for this run of the program, each until the record is
// written again.
//
// Why the record at path could not be written the last time, in the
// system's words; empty when it was written, or never tried.
QString WhyUnwritten(const QString &path);
// The records of folder (its descriptions', its backups') that could not
// be written, each "path (why)", that no one took since: what the alert of
// the command that ends next names.
QStringList TakeUnwrittenRecords(const Ref<FolderItem> &folder);
// The words of a command's alert for TakeUnwrittenRecords; empty when none.
QString TakeUnwrittenRecordsText(const Ref<FolderItem> &folder);
// Why the record at path, which is there, may be older than what the
// program last did: it could not be written in this run of the program, or
// its folder takes nothing now (a state folder made read-only, where the
// program's earlier runs could not write it either). Empty otherwise.
QString WhyStale(const QString &path);

} // namespace ZuvuroFichiers
