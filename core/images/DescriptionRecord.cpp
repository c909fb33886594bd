#include "core/images/DescriptionRecord.h"

#include "core/images/PictureExport.h"
#include "core/images/StateRecords.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <sys/stat.h>

namespace ZuvuroFichiers {

namespace {

// A record holds a few lines per picture: anything larger is no record of
// ours.
constexpr qint64 kLargestRecord = 64LL << 20;

QString KeyOf(const Ref<FolderItem> &folder) {
    return RecordKeyOf(folder);
}

QString RecordPath(const QString &key) {
    return StateRecordPath(QStringLiteral("descriptions"), key);
}

QJsonObject ToJson(const RecordedPicture &p) {
    return QJsonObject{{"name", p.Name},
                       {"skipped", p.Skipped},
                       {"dev", QString::number(p.Identity.Device)},
                       {"ino", QString::number(p.Identity.Inode)},
                       {"size", QString::number(p.Identity.Size)},
                       {"mtime", QString::number(p.Identity.ModifiedNs)}};
}

RecordedPicture FromJson(const QJsonObject &o) {
    RecordedPicture p;
    p.Name = o.value("name").toString();
    p.Skipped = o.value("skipped").toBool();
    bool dev = false, ino = false, size = false, time = false;
    p.Identity.Device = o.value("dev").toString().toULongLong(&dev);
    p.Identity.Inode = o.value("ino").toString().toULongLong(&ino);
    p.Identity.Size = o.value("size").toString().toLongLong(&size);
    p.Identity.ModifiedNs = o.value("mtime").toString().toLongLong(&time);
    p.Identity.Known = dev && ino && size && time && p.Identity.Size >= 0;
    return p;
}

} // namespace

QString PictureKey(bool skipped, const QString &name) {
    return (skipped ? QStringLiteral("s") : QStringLiteral("c")) + name;
}

FileIdentity IdentityOf(const QString &path) {
    FileIdentity id;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return id;
    id.Device = quint64(st.st_dev);
    id.Inode = quint64(st.st_ino);
    id.Size = qint64(st.st_size);
    id.ModifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000LL + qint64(st.st_mtim.tv_nsec);
    id.Known = true;
    return id;
}

bool InSkippedFolder(const Ref<FolderItem> &picture, const Ref<FolderItem> &folder) {
    const Ref<FolderItem> parent = picture->Parent();
    return !parent || parent->NativePath() != folder->NativePath();
}

std::vector<RecordedPicture> RecordedPicturesOf(const Ref<FolderItem> &folder,
                                                const std::vector<Ref<FolderItem>> &pictures) {
    std::vector<RecordedPicture> recorded;
    recorded.reserve(pictures.size());
    for (const Ref<FolderItem> &p : pictures) {
        RecordedPicture r;
        r.Name = p->Name();
        r.Skipped = InSkippedFolder(p, folder);
        r.Identity = IdentityOf(p->NativePath());
        recorded.push_back(r);
    }
    return recorded;
}

QByteArray DescriptionRecord::DigestOf(const QStringList &lines) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &line : lines) {
        hash.addData(line.toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    return hash.result().toHex();
}

QByteArray DescriptionRecord::DigestOf(const std::vector<RecordedPicture> &pictures) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const RecordedPicture &p : pictures) {
        hash.addData(PictureKey(p.Skipped, p.Name).toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    return hash.result().toHex();
}

std::optional<DescriptionRecord> DescriptionRecord::Load(const Ref<FolderItem> &folder) {
    if (!folder)
        return std::nullopt;
    const QString key = KeyOf(folder);
    QByteArray bytes;
    if (!Files::ReadRegularFile(RecordPath(key), bytes, kLargestRecord))
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    // The name of the record is a digest of the folder's path: the path
    // inside says it is this folder's, and the folder's inode that the
    // folder at that path is still the one it was made for, not another
    // put in its place.
    if (o.value("folder").toString() != key || !o.value("digest").isString())
        return std::nullopt;
    const FileIdentity here = IdentityOf(key);
    if (!here.Known || o.value("folderDev").toString() != QString::number(here.Device) ||
        o.value("folderIno").toString() != QString::number(here.Inode))
        return std::nullopt;
    DescriptionRecord record;
    record.Digest = o.value("digest").toString().toLatin1();
    record.Told = o.value("told").toString().toLatin1();
    for (const QJsonValue &v : o.value("pictures").toArray())
        record.Pictures.push_back(FromJson(v.toObject()));
    return record;
}

bool DescriptionRecord::Save(const Ref<FolderItem> &folder) const {
    const QString key = KeyOf(folder);
    QJsonArray pictures;
    for (const RecordedPicture &p : Pictures)
        pictures.append(ToJson(p));
    const FileIdentity here = IdentityOf(key);
    const QJsonObject o{{"folder", key},
                        {"folderDev", QString::number(here.Device)},
                        {"folderIno", QString::number(here.Inode)},
                        {"digest", QString::fromLatin1(Digest)},
                        {"told", QString::fromLatin1(Told)},
                        {"pictures", pictures}};
    if (SaveStateRecord(RecordPath(key), QJsonDocument(o).toJson(QJsonDocument::Compact)))
        return true;
    Forget(folder);
    return false;
}

void DescriptionRecord::Forget(const Ref<FolderItem> &folder) {
    if (folder)
        QFile::remove(RecordPath(KeyOf(folder)));
}

namespace {

// The steps of MatchPictures, each giving the pictures still without a line
// the lines it can tell are theirs.
class Matcher {
  public:
    Matcher(const std::vector<RecordedPicture> &recorded, const std::vector<RecordedPicture> &now,
            int lineCount)
        : recorded_(recorded), now_(now), lineCount_(lineCount), taken_(recorded.size(), false) {
        match_.Recorded.assign(now.size(), -1);
        for (int i = 0; i < int(recorded.size()); ++i)
            recordedAt_.insert(Key(recorded[size_t(i)]), i);
        for (const RecordedPicture &p : now)
            present_.insert(Key(p));
    }

    // Its own name in its own place.
    void ByOwnName() {
        for (size_t j = 0; j < now_.size(); ++j)
            if (const int i = Untaken(Key(now_[j])); i >= 0)
                Give(j, i, match_.ByName);
    }

    // Its name in the other place, which no picture holds now: moved between
    // the folder and its skipped folder.
    void ByOtherPlace() {
        for (size_t j = 0; j < now_.size(); ++j) {
            const QString other = PictureKey(!now_[j].Skipped, now_[j].Name);
            if (Open(j) && !present_.contains(other))
                if (const int i = Untaken(other); i >= 0)
                    Give(j, i, match_.ByName);
        }
    }

    // The JPEG written of a picture of another kind (photo.jpg of
    // photo.png, as the program's exports name it), which took its place.
    void ByExportedName() {
        QHash<QString, QList<int>> exported;
        for (int i = 0; i < int(recorded_.size()); ++i) {
            const RecordedPicture &r = recorded_[size_t(i)];
            const QString jpeg = ExportFinalName(r.Name);
            if (!taken_[size_t(i)] && !r.Skipped && jpeg != r.Name &&
                !present_.contains(PictureKey(false, r.Name)))
                exported[jpeg] << i;
        }
        for (size_t j = 0; j < now_.size(); ++j) {
            const QList<int> from = exported.value(now_[j].Name);
            if (Open(j) && !now_[j].Skipped && from.size() == 1 &&
                !recordedAt_.contains(Key(now_[j])))
                Give(j, from.first(), match_.ByName);
        }
    }

    // The same file under a new name. Two pictures of one file (hard links)
    // or two recorded ones leave it open which is which: neither is taken.
    void ByFile() {
        using Inode = QPair<quint64, quint64>;
        QHash<Inode, QList<int>> recordedFiles, nowFiles;
        for (int i = 0; i < int(recorded_.size()); ++i) {
            const FileIdentity &id = recorded_[size_t(i)].Identity;
            if (!taken_[size_t(i)] && id.Known)
                recordedFiles[{id.Device, id.Inode}] << i;
        }
        for (int j = 0; j < int(now_.size()); ++j) {
            const FileIdentity &id = now_[size_t(j)].Identity;
            if (Open(size_t(j)) && id.Known)
                nowFiles[{id.Device, id.Inode}] << j;
        }
        for (auto it = nowFiles.cbegin(); it != nowFiles.cend(); ++it) {
            const QList<int> same = recordedFiles.value(it.key());
            if (it.value().size() != 1 || same.size() != 1)
                continue;
            const size_t j = size_t(it.value().first());
            if (recorded_[size_t(same.first())].Identity == now_[j].Identity)
                Give(j, same.first(), match_.ByFile);
        }
    }

    const LineMatch &Result() const { return match_; }

  private:
    static QString Key(const RecordedPicture &p) { return PictureKey(p.Skipped, p.Name); }
    bool Open(size_t j) const { return match_.Recorded[j] < 0; }
    int Untaken(const QString &key) const {
        const auto it = recordedAt_.constFind(key);
        return it != recordedAt_.constEnd() && !taken_[size_t(*it)] ? *it : -1;
    }
    void Give(size_t j, int i, int &count) {
        match_.Recorded[j] = i;
        taken_[size_t(i)] = true;
        if (i < lineCount_)
            ++count;
    }

    const std::vector<RecordedPicture> &recorded_;
    const std::vector<RecordedPicture> &now_;
    const int lineCount_;
    std::vector<bool> taken_;
    QHash<QString, int> recordedAt_;
    QSet<QString> present_;
    LineMatch match_;
};

} // namespace

LineMatch MatchPictures(const std::vector<RecordedPicture> &recorded,
                        const std::vector<RecordedPicture> &now, int lineCount) {
    Matcher matcher(recorded, now, lineCount);
    matcher.ByOwnName();
    matcher.ByOtherPlace();
    matcher.ByExportedName();
    matcher.ByFile();
    return matcher.Result();
}

} // namespace ZuvuroFichiers
