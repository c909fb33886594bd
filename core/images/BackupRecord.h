#pragma once
#include "core/images/DescriptionRecord.h"
#include "framework/core/Ref.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class FolderItem;

// A backup in the originals folder is found by the name of its picture, but
// a name is no picture: a camera whose counter starts again puts another
// photo under the name of one backed up long ago, and that photo must not be
// taken for the one the backup holds the first state of (changed with no
// copy of its own, then replaced by the other photo's backup on restore).
// So the program remembers what it wrote into each picture from its backup,
// and a picture is the backup's own only when it still holds that.
namespace ZuvuroFichiers {

// One content the program wrote under a picture's name: its size and digest
// (a copy of the file is still that content), and the file's identity right
// after the write, which answers without reading the file while nobody has
// touched it.
struct WrittenState {
    qint64 Size = -1;
    QByteArray Sha256; // hex
    FileIdentity Identity;
    bool IsSet() const { return Size >= 0 && !Sha256.isEmpty(); }
};

// What the program wrote under one picture's name, and which backup (its
// name in the originals folder) it was made from; newest first.
struct MadeFromBackup {
    QString Backup;
    std::vector<WrittenState> States;
};

// What the backup of a picture is to the picture that has its name now.
enum class BackupBond {
    None,     // there is no backup: one is to be made
    Own,      // the picture holds what the program made of that backup
    Copy,     // the picture holds the backup's very bytes
    Stranger, // another picture: the backup is no copy of it, nor its source
};

// The bond of the picture at picturePath with the file at backupPath (empty
// for none), known being what the record holds of the picture's name. Reads
// only files (the picture's digest when its identity changed, both whole
// when they are of one size): pure work, for the pixel pool.
BackupBond BondOf(const QString &picturePath, const QString &backupPath,
                  const std::optional<MadeFromBackup> &known);

// The state of data, just written as the file at path.
WrittenState StateOfWritten(const QByteArray &data, const QString &path);
// The state of the file at path as it is now (read whole); unset when it
// cannot be read.
WrittenState StateOfFile(const QString &path);

// A write handed to the pool, whose state the job fills in once the file
// holds it (only then is Done set).
struct PendingState {
    std::atomic<bool> Done{false};
    WrittenState State; // unset when the write failed
    QString Why;        // why it failed
    // It failed because the file was found changed since it was read: the
    // picture there now is not the one the write was made of.
    bool Changed = false;
    // On the pool, once the file at path holds data.
    void Written(const QByteArray &data, const QString &path) {
        State = StateOfWritten(data, path);
        Done.store(true, std::memory_order_release);
    }
    void Failed(const QString &why, bool changed = false) {
        Why = why;
        Changed = changed;
        Done.store(true, std::memory_order_release);
    }
    bool Succeeded() const { return Done.load(std::memory_order_acquire) && State.IsSet(); }
};

// The pictures of one folder that the program wrote from their backups. It
// lives beside the description record ($XDG_STATE_HOME/vignora/backups),
// keyed by the folder's path; since it recognises a picture by its content,
// a folder put back from a copy of it is still known.
class BackupRecord {
  public:
    // The record of folder; empty when there is none or it cannot be read.
    static BackupRecord Load(const Ref<FolderItem> &folder);
    // False when it could not be written; the former record then stays.
    bool Save(const Ref<FolderItem> &folder) const;

    std::optional<MadeFromBackup> Find(const QString &name) const;
    // name now holds state, made from backup (the former states of the same
    // backup are kept a while: a write that did not happen leaves the
    // picture in one of them). A backup just made (fresh) starts anew: what
    // was made of another picture's backup of that name is not this one's.
    void Note(const QString &name, const QString &backup, const WrittenState &state,
              bool fresh = false);
    // The backup of name went back into the folder: what was made of it is
    // gone.
    void Forget(const QString &name);

  private:
    QHash<QString, MadeFromBackup> pictures_;
};

// What one run writes from backups, put into the folder's record now and
// then, when told, and when the run ends in any way (a failure, a killed
// fiber): a run stopped part-way leaves its pictures known. Edits made
// meanwhile by others (the browser window's save) are kept: each save reads
// the record again and adds the run's own changes. The keeper is made
// before the run's writes behind it (so it outlives them) and used on the
// run's own fiber.
class BackupKeeper {
  public:
    explicit BackupKeeper(const Ref<FolderItem> &folder);
    ~BackupKeeper();
    BackupKeeper(const BackupKeeper &) = delete;
    BackupKeeper &operator=(const BackupKeeper &) = delete;

    // What is known of name: the record as the run found it, with the run's
    // own changes.
    std::optional<MadeFromBackup> Known(const QString &name) const;
    // The bond of picture with backup (nil: none); the files are read on
    // the pool while a fiber gives way.
    BackupBond Bond(const Ref<FolderItem> &picture, const Ref<FolderItem> &backup) const;
    // Why a picture whose backup at backupPath is a Stranger to it is left
    // alone: the link, when the backup is one (BackupFiles.h); the record
    // that could not be kept up to date, when it could not (what the
    // program last wrote into the picture is then not known); else
    // otherwise.
    QString NotOwnText(const QString &backupPath, const QString &otherwise) const;

    // name is about to be written from backup (fresh: made just now); the
    // writer's job fills the state in once the file holds it.
    std::shared_ptr<PendingState> Expect(const QString &name, const QString &backup,
                                         bool fresh = false);
    void Note(const QString &name, const QString &backup, const WrittenState &state,
              bool fresh = false);
    void Forget(const QString &name);

    // Puts the changes into the record when a while has passed since the
    // last time (a run calls it once per picture).
    void SaveNowAndThen();
    // Puts every change whose write is done into the record.
    void Save();

  private:
    struct Change {
        QString Name;
        QString Backup;
        std::shared_ptr<PendingState> State; // nullptr: forgotten
        bool Fresh = false;
    };
    Ref<FolderItem> folder_;
    BackupRecord known_;
    std::vector<Change> changes_;
    QElapsedTimer sinceSave_;
};

} // namespace ZuvuroFichiers
