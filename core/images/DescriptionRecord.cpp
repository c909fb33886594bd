#include "core/images/DescriptionRecord.h"

#include "core/images/PictureExport.h"
#include "core/images/SpecialFolders.h"
#include "core/images/StateRecords.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace ZuvuroFichiers {

namespace {

// The record of the folder whose key is key.
QString RecordPath(const QString &key) {
    return StateRecordPath(QStringLiteral("descriptions"), key);
}

// A file as a key of a table: the same file unchanged.
QByteArray FileKey(const FileIdentity &id) {
    return QByteArray::number(id.Device) + ':' + QByteArray::number(id.Inode) + ':' +
           QByteArray::number(id.Size) + ':' + QByteArray::number(id.ModifiedNs);
}

QJsonObject ToJson(const RecordedPicture &p) {
    QJsonObject o{{"name", p.Name},
                  {"skipped", p.Skipped},
                  {"dev", QString::number(p.Identity.Device)},
                  {"ino", QString::number(p.Identity.Inode)},
                  {"size", QString::number(p.Identity.Size)},
                  {"mtime", QString::number(p.Identity.ModifiedNs)}};
    if (!p.Content.isEmpty())
        o.insert("content", QString::fromLatin1(p.Content));
    if (p.Gone)
        o.insert("gone", true);
    return o;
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
    p.Content = o.value("content").toString().toLatin1();
    p.Gone = o.value("gone").toBool();
    return p;
}

// Room for a folder's lines even when most of its pictures went elsewhere
// (sorted into other folders, their lines kept), and a few lines more for
// each entry it holds.
DescriptionLimits ForEntries(qint64 entries) {
    DescriptionLimits limits;
    limits.Lines = int(std::min<qint64>(10000 + 8 * entries, 1 << 28));
    limits.FileBytes = (4LL << 20) + (16LL << 10) * entries;
    limits.RecordPictures = int(std::min<qint64>(qint64(limits.Lines) + entries, 1 << 28));
    // A picture's entry takes a few hundred bytes, its name escaped at most
    // some 1.7 KB.
    limits.RecordBytes = (2LL << 10) * limits.RecordPictures;
    return limits;
}

// At least as many as the values of the JSON text bytes (every value but
// the first follows a ',', a ':' or a '['): what parsing it would make, told
// before it is parsed.
qint64 JsonValuesAtMost(const QByteArray &bytes) {
    return bytes.count(',') + bytes.count(':') + bytes.count('[') + 1;
}

// A picture's entry holds some ten values.
constexpr qint64 kValuesPerPicture = 24;

// The description that needs its picture's content kept: a line with text.
bool Described(const QStringList &lines, size_t i, const RecordedPicture &p) {
    return i < size_t(lines.size()) && !DescriptionIn(lines.at(int(i)), p.Skipped).isEmpty();
}

} // namespace

DescriptionLimits DescriptionLimits::Always() {
    return ForEntries(0);
}

DescriptionLimits DescriptionLimits::Of(const Ref<FolderItem> &folder, qint64 more) {
    qint64 entries = (folder ? folder->Count() : 0) + std::max<qint64>(more, 0);
    const Ref<FolderItem> skipped =
        folder ? CalculerDossierSpecial(SkippedFolderName, folder) : Ref<FolderItem>();
    if (skipped && skipped->Directory() && skipped->AbsolutePath() != folder->AbsolutePath())
        entries += skipped->Count();
    return ForEntries(entries);
}

QString DescriptionIn(const QString &line, bool skipped) {
    return skipped ? line.mid(SkippedFolderName.length()) : line;
}

QByteArray ContentDigestOf(const QString &path) {
    const int fd = Files::OpenRegularFile(path);
    if (fd < 0)
        return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return {};
    }
    constexpr qint64 kHead = 16 << 10;
    const qint64 size = qint64(st.st_size);
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    hash.addData(QByteArray::number(size) + '\n');
    char buffer[kHead];
    qint64 got = 0;
    const qint64 wanted = std::min(size, kHead);
    while (got < wanted) {
        const ssize_t n = ::pread(fd, buffer + got, size_t(wanted - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    if (got < wanted)
        return {};
    hash.addData(QByteArrayView(buffer, qsizetype(got)));
    return hash.result().toHex();
}

QString PictureKey(bool skipped, const QString &name) {
    return (skipped ? QStringLiteral("s") : QStringLiteral("c")) + name;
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
        r.Path = p->NativePath();
        r.Identity = IdentityOf(r.Path);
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

std::optional<QJsonObject>
ReadRecordWithin(const std::function<bool(QByteArray &bytes, qint64 maxBytes)> &read,
                 const Ref<FolderItem> &folder, qint64 more, bool *tooLarge) {
    if (tooLarge)
        *tooLarge = false;
    // A record of a small folder is read without counting the folder; a
    // larger one only as far as the folder's own could be, never whole.
    std::optional<DescriptionLimits> limits;
    const auto limitsOfFolder = [&] {
        if (!limits)
            limits = DescriptionLimits::Of(folder, more);
        return *limits;
    };
    const auto refuse = [&] {
        if (tooLarge)
            *tooLarge = true;
        return std::nullopt;
    };
    QByteArray bytes;
    bool fits = read(bytes, DescriptionLimits::Always().RecordBytes);
    if (!fits && errno == EFBIG) {
        fits = read(bytes, limitsOfFolder().RecordBytes);
        if (!fits && errno == EFBIG)
            return refuse();
    }
    if (!fits)
        return std::nullopt;
    // Nor is it parsed into more values than the folder's own could hold:
    // few bytes can spell a great many of them.
    const qint64 values = JsonValuesAtMost(bytes);
    const auto tooMany = [values](const DescriptionLimits &l) {
        return values > kValuesPerPicture * l.RecordPictures + 64;
    };
    if (tooMany(DescriptionLimits::Always()) && tooMany(limitsOfFolder()))
        return refuse();
    return QJsonDocument::fromJson(bytes).object();
}

QString DescriptionRecord::PathOf(const Ref<FolderItem> &folder) {
    return RecordPath(RecordKeyOf(folder));
}

std::optional<DescriptionRecord> DescriptionRecord::Load(const Ref<FolderItem> &folder,
                                                         Unusable *why) {
    Unusable unused = Unusable::None;
    if (!why)
        why = &unused;
    *why = Unusable::None;
    if (!folder)
        return std::nullopt;
    const QString key = RecordKeyOf(folder);
    const QString path = RecordPath(key);
    bool largeRecord = false;
    const std::optional<QJsonObject> read = ReadRecordWithin(
        [&path](QByteArray &bytes, qint64 maxBytes) {
            return ReadStateRecord(path, bytes, maxBytes);
        },
        folder, 0, &largeRecord);
    if (largeRecord)
        *why = Unusable::TooLarge;
    else if (!read && errno != ENOENT)
        *why = Unusable::Damaged;
    if (!read)
        return std::nullopt;
    const QJsonObject &o = *read;
    std::optional<DescriptionLimits> limits;
    const auto limitsOfFolder = [&] {
        if (!limits)
            limits = DescriptionLimits::Of(folder);
        return *limits;
    };
    const auto refuse = [&](Unusable because) {
        *why = because;
        return std::nullopt;
    };
    // The name of the record is a digest of the folder's path: the path
    // inside says it is this folder's, and the folder's inode that the
    // folder at that path is still the one it was made for, not another
    // put in its place.
    if (!o.value("folder").isString() || !o.value("digest").isString())
        return refuse(Unusable::Damaged);
    if (o.value("folder").toString() != key)
        return refuse(Unusable::Foreign);
    const FileIdentity here = IdentityOf(key);
    if (!here.Known || o.value("folderDev").toString() != QString::number(here.Device) ||
        o.value("folderIno").toString() != QString::number(here.Inode))
        return refuse(Unusable::Foreign);
    const QJsonArray pictures = o.value("pictures").toArray();
    if (pictures.size() > DescriptionLimits::Always().RecordPictures &&
        pictures.size() > limitsOfFolder().RecordPictures)
        return refuse(Unusable::TooLarge);
    DescriptionRecord record;
    record.Digest = o.value("digest").toString().toLatin1();
    record.Told = o.value("told").toString().toLatin1();
    record.Pictures.reserve(size_t(pictures.size()));
    for (const QJsonValue &v : pictures)
        record.Pictures.push_back(FromJson(v.toObject()));
    return record;
}

void DescriptionRecord::FillContents(const Ref<FolderItem> &folder, const QStringList &lines) {
    const auto needs = [&](size_t i) {
        const RecordedPicture &p = Pictures[i];
        return !p.Gone && p.Identity.Known && !p.Path.isEmpty() && Described(lines, i, p);
    };
    // What is known of the same files unchanged, here or in the stored
    // record, is not read again.
    QHash<QByteArray, QByteArray> known;
    const auto learn = [&known](const std::vector<RecordedPicture> &from) {
        for (const RecordedPicture &p : from)
            if (!p.Content.isEmpty() && p.Identity.Known)
                known.insert(FileKey(p.Identity), p.Content);
    };
    learn(Pictures);
    bool missing = false;
    for (size_t i = 0; i < Pictures.size() && !missing; ++i)
        missing = needs(i) && !known.contains(FileKey(Pictures[i].Identity));
    if (missing)
        if (const std::optional<DescriptionRecord> stored = Load(folder))
            learn(stored->Pictures);
    for (size_t i = 0; i < Pictures.size(); ++i) {
        RecordedPicture &p = Pictures[i];
        // A gone picture's is kept, to know it should it come back, and so
        // is one of a picture not looked at now.
        if (p.Gone || p.Path.isEmpty())
            continue;
        if (!needs(i)) {
            p.Content.clear(); // nothing of it to lose
            continue;
        }
        p.Content = known.value(FileKey(p.Identity));
        if (p.Content.isEmpty()) {
            p.Content = ContentDigestOf(p.Path);
            known.insert(FileKey(p.Identity), p.Content); // a hard link of it
        }
    }
}

bool DescriptionRecord::Save(const Ref<FolderItem> &folder, const QStringList &lines) {
    FillContents(folder, lines);
    const QString key = RecordKeyOf(folder);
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
    // The names of the user's pictures are the user's own business: the
    // folder is private, and a link in the record's place is replaced, not
    // written through.
    if (SaveStateRecord(RecordPath(key), QJsonDocument(o).toJson(QJsonDocument::Compact)))
        return true;
    Forget(folder);
    return false;
}

void DescriptionRecord::Forget(const Ref<FolderItem> &folder) {
    if (!folder)
        return;
    RemoveStateRecord(RecordPath(RecordKeyOf(folder)));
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
        match_.Content.assign(now.size(), QByteArray());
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

    // A copy under a new name, the original removed (what a sync tool's
    // rename leaves): a new file whose bytes are a lost picture's. Only a
    // picture that no step above knew by its name or its file is read, and
    // only when a lost picture with a line has its size; the content must
    // be one lost picture's and one picture's of now alone.
    void ByContent(const ContentOf &contentOf) {
        if (!contentOf)
            return;
        QHash<qint64, QList<int>> lostBySize;
        for (int i = 0; i < int(recorded_.size()); ++i) {
            const RecordedPicture &r = recorded_[size_t(i)];
            if (!taken_[size_t(i)] && i < lineCount_ && !r.Content.isEmpty() && r.Identity.Known)
                lostBySize[r.Identity.Size] << i;
        }
        if (lostBySize.isEmpty())
            return;
        QHash<QByteArray, QList<size_t>> nowByContent;
        for (size_t j = 0; j < now_.size(); ++j) {
            const FileIdentity &id = now_[j].Identity;
            if (!Open(j) || !id.Known || recordedAt_.contains(Key(now_[j])) ||
                !lostBySize.contains(id.Size))
                continue;
            match_.Content[j] = contentOf(j);
            if (!match_.Content[j].isEmpty())
                nowByContent[match_.Content[j]] << j;
        }
        QHash<QByteArray, QList<int>> lostByContent;
        for (const QList<int> &same : lostBySize)
            for (int i : same)
                lostByContent[recorded_[size_t(i)].Content] << i;
        for (auto it = nowByContent.cbegin(); it != nowByContent.cend(); ++it) {
            const QList<int> lost = lostByContent.value(it.key());
            if (it.value().size() == 1 && lost.size() == 1)
                Give(it.value().first(), lost.first(), match_.ByFile);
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
                        const std::vector<RecordedPicture> &now, int lineCount,
                        const ContentOf &contentOf) {
    Matcher matcher(recorded, now, lineCount);
    matcher.ByOwnName();
    matcher.ByOtherPlace();
    matcher.ByExportedName();
    matcher.ByFile();
    matcher.ByContent(contentOf);
    return matcher.Result();
}

} // namespace ZuvuroFichiers
