#include "core/images/DescriptionRecord.h"

#include "core/images/PictureExport.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sys/stat.h>

namespace ZuvuroFichiers {

namespace {

// A record holds a few lines per picture: anything larger is no record of
// ours.
constexpr qint64 kLargestRecord = 64LL << 20;

// The folder as the record knows it: the same folder reached through another
// path (a link, "..") has the same record.
QString KeyOf(const Ref<FolderItem> &folder) {
    const QString canonical = QFileInfo(folder->NativePath()).canonicalFilePath();
    return canonical.isEmpty() ? folder->NativePath() : canonical;
}

QString RecordsFolder() {
    return SpecialFolder::ApplicationState()->NativePath() +
           QStringLiteral("/vignora/descriptions");
}

QString RecordPath(const QString &key) {
    const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
    return RecordsFolder() + QLatin1Char('/') + QString::fromLatin1(name.toHex()) +
           QStringLiteral(".json");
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
    // The names of the user's pictures are the user's own business.
    const QString where = RecordsFolder();
    if (!QFileInfo(where).isDir()) {
        QDir().mkpath(where);
        QFile::setPermissions(where, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner);
    }
    if (Files::ReplaceFileContent(RecordPath(key), QJsonDocument(o).toJson(QJsonDocument::Compact)))
        return true;
    Forget(folder);
    return false;
}

void DescriptionRecord::Forget(const Ref<FolderItem> &folder) {
    if (folder)
        QFile::remove(RecordPath(KeyOf(folder)));
}

LineMatch MatchPictures(const std::vector<RecordedPicture> &recorded,
                        const std::vector<RecordedPicture> &now, int lineCount) {
    LineMatch match;
    match.Recorded.assign(now.size(), -1);
    std::vector<bool> taken(recorded.size(), false);
    QHash<QString, int> recordedAt;
    for (int i = 0; i < int(recorded.size()); ++i)
        recordedAt.insert(PictureKey(recorded[size_t(i)].Skipped, recorded[size_t(i)].Name), i);
    QHash<QString, int> present;
    for (int j = 0; j < int(now.size()); ++j)
        present.insert(PictureKey(now[size_t(j)].Skipped, now[size_t(j)].Name), j);

    auto give = [&](size_t j, int i, int &count) {
        match.Recorded[j] = i;
        taken[size_t(i)] = true;
        if (i < lineCount)
            ++count;
    };
    auto untaken = [&](const QString &key) {
        const auto it = recordedAt.constFind(key);
        return it != recordedAt.constEnd() && !taken[size_t(*it)] ? *it : -1;
    };

    // Its own name in its own place.
    for (size_t j = 0; j < now.size(); ++j)
        if (const int i = untaken(PictureKey(now[j].Skipped, now[j].Name)); i >= 0)
            give(j, i, match.ByName);
    // Its name in the other place, which no picture holds now: moved between
    // the folder and its skipped folder.
    for (size_t j = 0; j < now.size(); ++j) {
        const QString other = PictureKey(!now[j].Skipped, now[j].Name);
        if (match.Recorded[j] < 0 && !present.contains(other))
            if (const int i = untaken(other); i >= 0)
                give(j, i, match.ByName);
    }
    // The JPEG written of a picture of another kind (photo.png as photo.jpg,
    // as the program's own exports name it), which took its place.
    QHash<QString, QList<int>> exported;
    for (int i = 0; i < int(recorded.size()); ++i) {
        const RecordedPicture &r = recorded[size_t(i)];
        const QString jpeg = ExportFinalName(r.Name);
        if (!taken[size_t(i)] && !r.Skipped && jpeg != r.Name &&
            !present.contains(PictureKey(false, r.Name)))
            exported[jpeg] << i;
    }
    for (size_t j = 0; j < now.size(); ++j) {
        const QList<int> from = exported.value(now[j].Name);
        if (match.Recorded[j] < 0 && !now[j].Skipped && from.size() == 1 &&
            !recordedAt.contains(PictureKey(false, now[j].Name)))
            give(j, from.first(), match.ByName);
    }
    // The same file under a new name. Two pictures of one file (hard links)
    // or two recorded ones leave it open which is which: neither is taken.
    QHash<QPair<quint64, quint64>, QList<int>> recordedFiles, nowFiles;
    for (int i = 0; i < int(recorded.size()); ++i)
        if (!taken[size_t(i)] && recorded[size_t(i)].Identity.Known)
            recordedFiles[{recorded[size_t(i)].Identity.Device, recorded[size_t(i)].Identity.Inode}]
                << i;
    for (int j = 0; j < int(now.size()); ++j)
        if (match.Recorded[size_t(j)] < 0 && now[size_t(j)].Identity.Known)
            nowFiles[{now[size_t(j)].Identity.Device, now[size_t(j)].Identity.Inode}] << j;
    for (auto it = nowFiles.cbegin(); it != nowFiles.cend(); ++it) {
        const QList<int> same = recordedFiles.value(it.key());
        if (it.value().size() != 1 || same.size() != 1)
            continue;
        const size_t j = size_t(it.value().first());
        if (recorded[size_t(same.first())].Identity == now[j].Identity)
            give(j, same.first(), match.ByFile);
    }
    return match;
}

} // namespace ZuvuroFichiers
