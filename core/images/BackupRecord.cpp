#include "core/images/BackupRecord.h"

#include "core/images/BackupFiles.h"
#include "core/images/StateRecords.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/PixelWork.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace ZuvuroFichiers {

namespace {

const QString kKind = QStringLiteral("backups");

// A few entries per backup: anything larger is no record of ours.
constexpr qint64 kLargestRecord = 16LL << 20;

// The states kept per picture: the newest, and a few before it for a write
// that did not happen (a run stopped between the record and the file).
constexpr std::size_t kStatesKept = 4;

// How long a run's changes may wait before they go into the record.
constexpr qint64 kSaveEveryMs = 2000;

class Reader {
  public:
    // A backup is read as the file it is (BackupFiles.h): followLink false.
    explicit Reader(const QString &path, bool followLink = true)
        : fd_(followLink ? Files::OpenRegularFile(path) : Files::OpenRegularFileNoLink(path)) {}
    ~Reader() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;
    bool IsOpen() const { return fd_ >= 0; }
    // Fills buffer up to size bytes, fewer only at the end of the file;
    // -1 on a failure.
    qint64 Read(char *buffer, std::size_t size) {
        std::size_t filled = 0;
        while (filled < size) {
            const ssize_t n = ::read(fd_, buffer + filled, size - filled);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            filled += std::size_t(n);
        }
        return qint64(filled);
    }

  private:
    int fd_;
};

QByteArray Sha256OfFile(const QString &path) {
    Reader in(path);
    if (!in.IsOpen())
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const qint64 got = in.Read(buffer.data(), buffer.size());
        if (got < 0)
            return {};
        if (got == 0)
            break;
        hash.addData(QByteArrayView(buffer.data(), got));
    }
    return hash.result().toHex();
}

// The picture at a holds the bytes of the backup at b.
bool SameBytes(const QString &a, const QString &b) {
    const QFileInfo ia(a), ib(b);
    if (!ia.isFile() || !ib.isFile() || ia.size() != ib.size())
        return false;
    Reader ra(a), rb(b, false);
    if (!ra.IsOpen() || !rb.IsOpen())
        return false;
    std::vector<char> ba(1 << 16), bb(1 << 16);
    for (;;) {
        const qint64 na = ra.Read(ba.data(), ba.size());
        const qint64 nb = rb.Read(bb.data(), bb.size());
        if (na < 0 || na != nb || std::memcmp(ba.data(), bb.data(), std::size_t(na)) != 0)
            return false;
        if (na == 0)
            return true;
    }
}

QJsonObject ToJson(const WrittenState &s) {
    QJsonObject o{{"size", QString::number(s.Size)}, {"sha256", QString::fromLatin1(s.Sha256)}};
    if (s.Identity.Known) {
        o.insert("dev", QString::number(s.Identity.Device));
        o.insert("ino", QString::number(s.Identity.Inode));
        o.insert("fsize", QString::number(s.Identity.Size));
        o.insert("mtime", QString::number(s.Identity.ModifiedNs));
    }
    return o;
}

WrittenState StateFromJson(const QJsonObject &o) {
    WrittenState s;
    bool size = false;
    s.Size = o.value("size").toString().toLongLong(&size);
    s.Sha256 = o.value("sha256").toString().toLatin1();
    if (!size || s.Sha256.size() != 64)
        return {};
    bool dev = false, ino = false, fsize = false, time = false;
    s.Identity.Device = o.value("dev").toString().toULongLong(&dev);
    s.Identity.Inode = o.value("ino").toString().toULongLong(&ino);
    s.Identity.Size = o.value("fsize").toString().toLongLong(&fsize);
    s.Identity.ModifiedNs = o.value("mtime").toString().toLongLong(&time);
    s.Identity.Known = dev && ino && fsize && time;
    return s;
}

} // namespace

WrittenState StateOfWritten(const QByteArray &data, const QString &path) {
    WrittenState s;
    s.Size = data.size();
    s.Sha256 = QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
    s.Identity = IdentityOf(path);
    // Someone else's file took its place at once: known by its content only.
    if (s.Identity.Size != s.Size)
        s.Identity = {};
    return s;
}

WrittenState StateOfFile(const QString &path) {
    WrittenState s;
    const FileIdentity before = IdentityOf(path);
    const QByteArray sha = Sha256OfFile(path);
    if (sha.isEmpty() || !before.Known)
        return s;
    s.Size = QFileInfo(path).size();
    s.Sha256 = sha;
    s.Identity = IdentityOf(path) == before ? before : FileIdentity{};
    return s;
}

BackupBond BondOf(const QString &picturePath, const QString &backupPath,
                  const std::optional<MadeFromBackup> &known) {
    if (backupPath.isEmpty())
        return BackupBond::None;
    // A link in the backup's place is no backup of the picture's, and what
    // it leads to is not read: the picture is left as it is, and no backup
    // is made over the link.
    if (IsLinkEntry(backupPath))
        return BackupBond::Stranger;
    if (!Files::IsRegularFile(backupPath))
        return BackupBond::None;
    // Nothing recorded against the name (a backup of an older version, or
    // put there by hand): the name tells, as it always did.
    if (!known)
        return BackupBond::Own;
    const FileIdentity now = IdentityOf(picturePath);
    if (known->Backup == QFileInfo(backupPath).fileName() && now.Known) {
        bool sameSize = false;
        for (const WrittenState &s : known->States) {
            if (s.Identity.Known && s.Identity == now)
                return BackupBond::Own;
            sameSize = sameSize || s.Size == now.Size;
        }
        // Copied, touched or put back by another program: still the content.
        if (sameSize) {
            const QByteArray sha = Sha256OfFile(picturePath);
            for (const WrittenState &s : known->States)
                if (!sha.isEmpty() && s.Sha256 == sha)
                    return BackupBond::Own;
        }
    }
    return SameBytes(picturePath, backupPath) ? BackupBond::Copy : BackupBond::Stranger;
}

BackupRecord BackupRecord::Load(const Ref<FolderItem> &folder) {
    BackupRecord record;
    if (!folder)
        return record;
    const QString key = RecordKeyOf(folder);
    QByteArray bytes;
    if (!ReadStateRecord(StateRecordPath(kKind, key), bytes, kLargestRecord))
        return record;
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    // The name of the record is a digest of the folder's path: the path
    // inside says it is this folder's.
    if (o.value("folder").toString() != key)
        return record;
    for (const QJsonValue &v : o.value("pictures").toArray()) {
        const QJsonObject p = v.toObject();
        MadeFromBackup made;
        made.Backup = p.value("backup").toString();
        for (const QJsonValue &s : p.value("states").toArray())
            if (const WrittenState state = StateFromJson(s.toObject()); state.IsSet())
                made.States.push_back(state);
        const QString name = p.value("name").toString();
        if (!name.isEmpty() && !made.Backup.isEmpty() && !made.States.empty())
            record.pictures_.insert(name, made);
    }
    return record;
}

bool BackupRecord::Save(const Ref<FolderItem> &folder) const {
    const QString key = RecordKeyOf(folder);
    QJsonArray pictures;
    for (auto it = pictures_.cbegin(); it != pictures_.cend(); ++it) {
        QJsonArray states;
        for (const WrittenState &s : it->States)
            states.append(ToJson(s));
        pictures.append(
            QJsonObject{{"name", it.key()}, {"backup", it->Backup}, {"states", states}});
    }
    const QJsonObject o{{"folder", key}, {"pictures", pictures}};
    return SaveStateRecord(StateRecordPath(kKind, key),
                           QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::optional<MadeFromBackup> BackupRecord::Find(const QString &name) const {
    const auto it = pictures_.constFind(name);
    if (it == pictures_.constEnd())
        return std::nullopt;
    return *it;
}

void BackupRecord::Note(const QString &name, const QString &backup, const WrittenState &state,
                        bool fresh) {
    if (!state.IsSet())
        return;
    MadeFromBackup &made = pictures_[name];
    // Made from another backup than before: what was made of that one is
    // no longer under this name.
    if (fresh || made.Backup != backup)
        made = MadeFromBackup{backup, {}};
    std::erase_if(made.States, [&](const WrittenState &s) { return s.Sha256 == state.Sha256; });
    made.States.insert(made.States.begin(), state);
    if (made.States.size() > kStatesKept)
        made.States.resize(kStatesKept);
}

void BackupRecord::Forget(const QString &name) {
    pictures_.remove(name);
}

BackupKeeper::BackupKeeper(const Ref<FolderItem> &folder)
    : folder_(folder), known_(BackupRecord::Load(folder)) {
    sinceSave_.start();
}

BackupKeeper::~BackupKeeper() {
    // Also while a failure unwinds the run: what was written is known.
    try {
        Save();
    } catch (...) {
    }
}

std::optional<MadeFromBackup> BackupKeeper::Known(const QString &name) const {
    return known_.Find(name);
}

BackupBond BackupKeeper::Bond(const Ref<FolderItem> &picture, const Ref<FolderItem> &backup) const {
    if (!backup)
        return BackupBond::None;
    const QString path = picture->NativePath();
    const QString backupPath = backup->NativePath();
    const std::optional<MadeFromBackup> known = Known(picture->Name());
    return AwaitPixelWork([path, backupPath, known] { return BondOf(path, backupPath, known); });
}

QString BackupKeeper::NotOwnText(const QString &backupPath, const QString &otherwise) const {
    if (IsLinkEntry(backupPath))
        return BackupLinkText(backupPath);
    const QString record = StateRecordPath(kKind, RecordKeyOf(folder_));
    if (const QString why = WhyStale(record); !why.isEmpty())
        return ZuvuroErreurs::ErreurBackupRecordStale().arg(backupPath, record, why);
    return otherwise;
}

std::shared_ptr<PendingState> BackupKeeper::Expect(const QString &name, const QString &backup,
                                                   bool fresh) {
    auto state = std::make_shared<PendingState>();
    changes_.push_back({name, backup, state, fresh});
    return state;
}

void BackupKeeper::Note(const QString &name, const QString &backup, const WrittenState &state,
                        bool fresh) {
    auto pending = std::make_shared<PendingState>();
    pending->State = state;
    pending->Done.store(true, std::memory_order_release);
    changes_.push_back({name, backup, pending, fresh});
}

void BackupKeeper::Forget(const QString &name) {
    changes_.push_back({name, QString(), nullptr});
}

void BackupKeeper::SaveNowAndThen() {
    if (sinceSave_.elapsed() >= kSaveEveryMs)
        Save();
}

void BackupKeeper::Save() {
    sinceSave_.restart();
    if (changes_.empty() || !folder_)
        return;
    // Read again: another writer (a save in the browser window) may have
    // changed it since; and no other writes it until this one has landed.
    const RecordTurn turn(StateRecordPath(kKind, RecordKeyOf(folder_)));
    BackupRecord record = BackupRecord::Load(folder_);
    std::vector<Change> waiting;
    bool changed = false;
    for (Change &c : changes_) {
        if (!c.State) {
            record.Forget(c.Name);
            known_.Forget(c.Name);
            changed = true;
        } else if (c.State->Done.load(std::memory_order_acquire)) {
            record.Note(c.Name, c.Backup, c.State->State, c.Fresh);
            known_.Note(c.Name, c.Backup, c.State->State, c.Fresh);
            changed = true;
        } else {
            waiting.push_back(std::move(c));
        }
    }
    changes_ = std::move(waiting);
    if (changed)
        record.Save(folder_);
}

} // namespace ZuvuroFichiers
