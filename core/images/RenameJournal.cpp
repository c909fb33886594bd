#include "core/images/RenameJournal.h"

#include "core/images/DescriptionRecord.h"
#include "core/images/Descriptions.h"
#include "core/images/RecordedPlaces.h"
#include "core/images/SiteOwnFiles.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/core/Exceptions.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cerrno>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace ZuvuroFichiers {

namespace {

const QString kWayName = QStringLiteral(".vignora-renaming");
const QString kRecordName = QStringLiteral("record");
constexpr int kFormat = 2;

// The runs at work in this program, by folder.
QHash<QString, RenameJournal *> &AtWork() {
    static QHash<QString, RenameJournal *> runs;
    return runs;
}

QString KeyOf(const Ref<FolderItem> &folder) {
    const QString canonical = QFileInfo(folder->NativePath()).canonicalFilePath();
    return canonical.isEmpty() ? folder->NativePath() : canonical;
}

// The picture at path, by its device and inode, which a rename keeps.
bool IdentityOf(const QString &path, FileIdentity &id) {
    id = ZuvuroFichiers::IdentityOf(path);
    return id.Known;
}

bool Exists(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Moves the file at from to the free path to; never replaces anything.
bool MoveTo(const QString &from, const QString &to) {
    FolderItem item(from);
    return item.MoveFileTo(MakeRef<FolderItem>(to));
}

} // namespace

struct RenameJournal::Picture {
    FileIdentity id;
    QString line;
    bool described = false; // the descriptions file had a line for it
    // Its name and place when the record was made, and ContentDigestOf its
    // file then (taken of the pictures that move or have a description):
    // what still tells it once its inode no longer does.
    QString name;
    bool skipped = false;
    QByteArray digest;

    // Its line holds a description, which must not be lost.
    bool Matters() const { return described && !DescriptionIn(line, skipped).isEmpty(); }
};

std::vector<Ref<FolderItem>> PicturesInReaderOrder(const Ref<FolderItem> &folder) {
    std::vector<Ref<FolderItem>> order;
    auto walk = [&](const Ref<FolderItem> &in) {
        for (const QString &name : in->EntryNames()) {
            Ref<FolderItem> entry = MakeRef<FolderItem>(in->NativePath() + QLatin1Char('/') + name);
            if (IsListedPicture(entry, folder))
                order.push_back(entry);
        }
    };
    walk(folder);
    Ref<FolderItem> skipped = CalculerDossierSpecial(SkippedFolderName, folder);
    if (skipped && skipped->Exists() && skipped->Directory() &&
        skipped->AbsolutePath() != folder->AbsolutePath())
        walk(skipped);
    return order;
}

RenameJournal::~RenameJournal() {
    auto it = AtWork().find(key_);
    if (it != AtWork().end() && it.value() == this)
        AtWork().erase(it);
}

std::unique_ptr<RenameJournal> RenameJournal::Begin(const Ref<FolderItem> &folder,
                                                    const std::vector<Move> &moves) {
    std::unique_ptr<RenameJournal> j(new RenameJournal);
    j->folder_ = folder;
    j->key_ = KeyOf(folder);
    j->way_ = folder->NativePath() + QLatin1Char('/') + kWayName;
    // Each picture's own line, also when other programs changed the folder
    // since the file was written.
    FolderDescriptions descriptions(folder, {.ThroughRenameRecord = false});
    j->hadDescriptions_ = descriptions.Outcome() == DescriptionsRead::Read;
    QHash<QString, std::shared_ptr<Picture>> byPath;
    int position = 0;
    for (const Ref<FolderItem> &p : PicturesInReaderOrder(folder)) {
        auto picture = std::make_shared<Picture>();
        if (!IdentityOf(p->NativePath(), picture->id))
            continue;
        picture->name = p->Name();
        picture->skipped = InSkippedFolder(p, folder);
        picture->described = descriptions.LineFor(p, picture->skipped, position, picture->line);
        if (picture->Matters())
            picture->digest = ContentDigestOf(p->NativePath());
        ++position;
        j->pictures_.push_back(picture);
        byPath.insert(p->NativePath(), picture);
    }
    j->tail_ = descriptions.Unowned(position);
    for (size_t i = 0; i < moves.size(); ++i) {
        Planned planned;
        planned.move = moves[i];
        planned.via = j->way_ + QLatin1Char('/') + QString::number(i);
        planned.picture = byPath.value(QFileInfo(moves[i].From).absoluteFilePath());
        const FileIdentity &taken = moves[i].Identity;
        // Another file under the name the run took the picture by is not the
        // picture: the move is of the picture the run took.
        if (planned.picture && taken.Known && !planned.picture->id.SameInode(taken))
            planned.picture = nullptr;
        if (!planned.picture) { // not among the listed pictures: recorded all the same
            planned.picture = std::make_shared<Picture>();
            planned.picture->id = taken;
            planned.picture->name = QFileInfo(moves[i].From).fileName();
            if (!taken.Known && !IdentityOf(moves[i].From, planned.picture->id))
                planned.recorded = false; // gone before the record: it never moves
        }
        j->moves_.push_back(planned);
    }
    for (const Planned &m : j->moves_)
        if (m.recorded && m.picture->digest.isEmpty())
            m.picture->digest = ContentDigestOf(m.move.From);
    // The pictures go through it: a link there would lead them anywhere. A
    // record already there is one that could not be used (the reading said
    // so): it is not written over.
    FolderItem way(j->way_);
    if (way.IsLink() || (!way.Directory() && !way.CreateAsFolder()) ||
        Exists(j->way_ + QLatin1Char('/') + kRecordName))
        return nullptr;
    if (!j->Write())
        return nullptr;
    AtWork().insert(j->key_, j.get());
    return j;
}

bool RenameJournal::Write() const {
    QJsonArray pictures;
    QHash<const Picture *, int> listedAt;
    for (const auto &p : pictures_) {
        listedAt.insert(p.get(), int(pictures.size()));
        QJsonObject o{{"name", p->name},
                      {"skipped", p->skipped},
                      {"line", p->described ? QJsonValue(p->line) : QJsonValue()}};
        if (!p->digest.isEmpty())
            o.insert("digest", QString::fromLatin1(p->digest));
        pictures.append(o);
    }
    QJsonArray moves;
    for (const Planned &m : moves_)
        if (m.recorded) {
            QJsonObject o{{"from", m.move.From},
                          {"via", m.via},
                          {"to", m.move.To},
                          {"digest", QString::fromLatin1(m.picture->digest)}};
            if (const auto at = listedAt.constFind(m.picture.get()); at != listedAt.constEnd())
                o.insert("picture", *at);
            moves.append(o);
        }
    // Format 2 knows the pictures by their names and contents; the records
    // of format 1 (no "format") knew them by their device and inode.
    const QJsonObject record{{"format", kFormat},
                             {"descriptions", hadDescriptions_},
                             {"pictures", pictures},
                             {"tail", QJsonArray::fromStringList(tail_)},
                             {"moves", moves}};
    const QString path = way_ + QLatin1Char('/') + kRecordName;
    if (Files::ReplaceFileContent(path, QJsonDocument(record).toJson()))
        return true;
    if (Files::IsDiskFullError(errno))
        throw DiskFullException(path);
    return false;
}

bool RenameJournal::Leave(size_t i) {
    const Planned &m = moves_.at(i);
    // Only the picture itself goes: a file that took its name meanwhile
    // stays where it is.
    FileIdentity now;
    if (!m.recorded || !IdentityOf(m.move.From, now) || !now.SameInode(m.picture->id))
        return false;
    return MoveTo(m.move.From, m.via);
}

bool RenameJournal::Arrive(size_t i) {
    const Planned &m = moves_.at(i);
    if (!m.recorded || !Exists(m.via))
        return false;
    const auto placeAt = [&](const QString &path) {
        if (placed_ && placed_->value(m.via) == m.picture) {
            placed_->remove(m.via);
            placed_->insert(path, m.picture);
        }
    };
    if (MoveTo(m.via, m.move.To)) {
        placeAt(m.move.To);
        return true;
    }
    if (MoveTo(m.via, m.move.From))
        placeAt(m.move.From);
    return false;
}

std::shared_ptr<RenameJournal::Picture> RenameJournal::Whose(const Ref<FolderItem> &p) const {
    if (placed_)
        return placed_->value(p->NativePath());
    FileIdentity id;
    if (IdentityOf(p->NativePath(), id))
        for (const auto &picture : pictures_)
            if (picture->id.SameInode(id))
                return picture;
    return nullptr;
}

QStringList RenameJournal::CurrentLines(std::vector<Ref<FolderItem>> *pictures) const {
    QStringList lines;
    int kept = 0; // lines up to the last one that came from the file
    Ref<FolderItem> skipped = CalculerDossierSpecial(SkippedFolderName, folder_);
    const QString skippedPath = skipped ? skipped->NativePath() : QString();
    const std::vector<Ref<FolderItem>> order = PicturesInReaderOrder(folder_);
    if (pictures)
        *pictures = order;
    for (const Ref<FolderItem> &p : order) {
        const std::shared_ptr<Picture> found = Whose(p);
        if (found && found->described) {
            lines << found->line;
            kept = int(lines.size());
        } else { // a picture without a line, or one that came meanwhile
            const bool inSkipped = p->Parent() && p->Parent()->NativePath() == skippedPath;
            lines << (inSkipped ? SkippedFolderName : QString());
        }
    }
    // No line is made up after the last picture that had one.
    if (tail_.isEmpty())
        lines = lines.mid(0, kept);
    return lines + tail_;
}

bool RenameJournal::Finish() {
    std::vector<Ref<FolderItem>> pictures;
    const QStringList lines = CurrentLines(&pictures);
    if (hadDescriptions_ && !WriteDescriptionsFile(folder_, lines, pictures))
        return false;
    Files::RemoveFile(way_ + QLatin1Char('/') + kRecordName);
    // Asked of the disk, not of a listing the run keeps: the folder goes
    // once empty, and one that still holds a picture on its way stays.
    Files::RemoveEmptyFolder(way_);
    AtWork().remove(key_);
    return true;
}

bool RenameJournal::Conclude() {
    if (concluded_)
        return true;
    for (size_t i = 0; i < moves_.size(); ++i)
        Arrive(i);
    if (!Finish())
        return false;
    concluded_ = true;
    return true;
}

bool RenameJournal::TakeLines(const Ref<FolderItem> &folder,
                              const std::vector<std::pair<QString, QString>> &lines) {
    if (!folder)
        return false;
    auto it = AtWork().constFind(KeyOf(folder));
    if (it == AtWork().constEnd())
        return false;
    RenameJournal &j = *it.value();
    for (const auto &[path, line] : lines) {
        std::shared_ptr<Picture> picture;
        FileIdentity id;
        if (IdentityOf(path, id)) {
            for (const auto &p : j.pictures_)
                if (p->id.SameInode(id))
                    picture = p;
            for (const Planned &m : j.moves_)
                if (!picture && m.picture->id.SameInode(id))
                    picture = m.picture;
        } else {
            // On its way: the list still names it by the name it left.
            for (const Planned &m : j.moves_)
                if (m.recorded && m.move.From == path && Exists(m.via))
                    picture = m.picture;
        }
        if (!picture)
            continue;
        picture->line = line;
        picture->described = true;
        j.hadDescriptions_ = true;
    }
    // Kept on the disk too: a run cut short here still ends with them.
    j.Write();
    return true;
}

std::unique_ptr<RenameJournal> RenameJournal::Read(const Ref<FolderItem> &folder,
                                                   const QJsonObject &record) {
    std::unique_ptr<RenameJournal> j(new RenameJournal);
    j->folder_ = folder;
    j->key_ = KeyOf(folder);
    j->way_ = folder->NativePath() + QLatin1Char('/') + kWayName;
    j->format_ = record.value("format").toInt(1);
    j->hadDescriptions_ = record.value("descriptions").toBool();
    const auto inodeOf = [](const QJsonObject &o) {
        FileIdentity id;
        id.Device = o.value("dev").toString().toULongLong();
        id.Inode = o.value("ino").toString().toULongLong();
        id.Known = true;
        return id;
    };
    for (const QJsonValue &v : record.value("pictures").toArray()) {
        const QJsonObject o = v.toObject();
        auto p = std::make_shared<Picture>();
        if (j->format_ < 2)
            p->id = inodeOf(o);
        // A name that is no name of the folder's finds no file.
        p->name = o.value("name").toString();
        if (!Files::IsOneComponent(p->name))
            p->name.clear();
        p->skipped = o.value("skipped").toBool();
        p->digest = o.value("digest").toString().toLatin1();
        p->described = o.value("line").isString();
        p->line = o.value("line").toString();
        j->pictures_.push_back(p);
    }
    for (const QJsonValue &v : record.value("tail").toArray())
        j->tail_ << v.toString();
    for (const QJsonValue &v : record.value("moves").toArray()) {
        const QJsonObject o = v.toObject();
        // Only names inside this folder and its record's own folder are
        // followed, wherever the folder was when the record was written: a
        // folder moved while a run renamed its pictures takes them along.
        const QString from = QFileInfo(o.value("from").toString()).fileName();
        const QString to = QFileInfo(o.value("to").toString()).fileName();
        const QString via = QFileInfo(o.value("via").toString()).fileName();
        if (!Files::IsOneComponent(from) || !Files::IsOneComponent(to) ||
            !Files::IsOneComponent(via) || via == kRecordName)
            continue;
        Planned m;
        m.move = {folder->NativePath() + QLatin1Char('/') + from,
                  folder->NativePath() + QLatin1Char('/') + to};
        m.via = j->way_ + QLatin1Char('/') + via;
        const int listed = o.value("picture").toInt(-1);
        if (j->format_ >= 2 && listed >= 0 && listed < int(j->pictures_.size())) {
            m.picture = j->pictures_[size_t(listed)];
        } else {
            m.picture = std::make_shared<Picture>();
            m.picture->id = inodeOf(o);
            m.picture->name = from;
            m.picture->digest = o.value("digest").toString().toLatin1();
        }
        j->moves_.push_back(m);
    }
    return j;
}

bool RenameJournal::PlaceByNames() {
    std::vector<std::shared_ptr<Picture>> whose;
    std::vector<RecordedPlace> places;
    const auto add = [&](const std::shared_ptr<Picture> &p, const QStringList &at) {
        whose.push_back(p);
        places.push_back({at, p->digest, p->line, p->Matters()});
    };
    QHash<const Picture *, const Planned *> moveOf;
    for (const Planned &m : moves_)
        moveOf.insert(m.picture.get(), &m);
    const Ref<FolderItem> skipped = CalculerDossierSpecial(SkippedFolderName, folder_);
    for (const auto &p : pictures_) {
        if (const Planned *m = moveOf.value(p.get()))
            add(p, {m->via, m->move.To, m->move.From});
        else if (p->name.isEmpty() || (p->skipped && !skipped))
            add(p, {});
        else
            add(p, {(p->skipped ? skipped->NativePath() : folder_->NativePath()) +
                    QLatin1Char('/') + p->name});
        moveOf.remove(p.get());
    }
    for (const Planned &m : moves_)
        if (moveOf.contains(m.picture.get()))
            add(m.picture, {m.via, m.move.To, m.move.From});
    // Only a regular file of the folder's own is a picture there: a link is
    // not followed to see what it holds.
    const auto digestAt = [](const QString &path) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            return QByteArray();
        return ContentDigestOf(path);
    };
    const std::optional<std::vector<QString>> found = FindRecordedPictures(places, digestAt);
    if (!found)
        return false;
    placed_.emplace();
    for (size_t k = 0; k < whose.size(); ++k)
        if (!(*found)[k].isEmpty())
            placed_->insert((*found)[k], whose[k]);
    return true;
}

bool RenameJournal::PlaceByInodes() const {
    QList<FileIdentity> present;
    for (const Ref<FolderItem> &p : PicturesInReaderOrder(folder_))
        present << IdentityOf(p->NativePath());
    for (const Planned &m : moves_)
        present << IdentityOf(m.via);
    for (const auto &p : pictures_)
        if (p->Matters() &&
            std::none_of(present.cbegin(), present.cend(),
                         [&](const FileIdentity &id) { return p->id.SameInode(id); }))
            return false;
    return true;
}

bool RenameJournal::KeepsEveryLine(const std::vector<Ref<FolderItem>> &order) const {
    std::set<const Picture *> found;
    for (const Ref<FolderItem> &p : order)
        if (const std::shared_ptr<Picture> picture = Whose(p))
            found.insert(picture.get());
    return std::all_of(pictures_.cbegin(), pictures_.cend(), [&](const auto &picture) {
        return !picture->Matters() || found.count(picture.get()) > 0;
    });
}

bool RenameJournal::ThroughRecord(const Ref<FolderItem> &folder, bool &described,
                                  QStringList &lines, Trouble *trouble) {
    if (trouble)
        *trouble = Trouble::None;
    if (!folder)
        return false;
    auto it = AtWork().constFind(KeyOf(folder));
    if (it != AtWork().constEnd()) {
        described = it.value()->hadDescriptions_;
        lines = it.value()->CurrentLines();
        return true;
    }
    const QString way = folder->NativePath() + QLatin1Char('/') + kWayName;
    // A record is only ever the folder's own, never one a link leads to.
    FolderItem wayFolder(way);
    if (wayFolder.IsLink() || !wayFolder.Directory())
        return false;
    // It names the folder's pictures, some of them on their way in its own
    // folder: one far larger than they could need is none.
    const QString recordPath = way + QLatin1Char('/') + kRecordName;
    bool tooLarge = false;
    const std::optional<QJsonObject> read = ReadRecordWithin(
        [&recordPath](QByteArray &bytes, qint64 maxBytes) {
            return Files::ReadRegularFile(recordPath, bytes, maxBytes);
        },
        folder, wayFolder.Count(), &tooLarge);
    if (tooLarge && trouble)
        *trouble = Trouble::TooLarge;
    if (!read || read->isEmpty())
        return false;
    const std::unique_ptr<RenameJournal> j = Read(folder, *read);
    // Told before anything moves: where the record cannot tell which
    // picture is which, everything stays as it is.
    if (!(j->format_ >= 2 ? j->PlaceByNames() : j->PlaceByInodes())) {
        if (trouble)
            *trouble = Trouble::Unmatched;
        return false;
    }
    // Each picture still on its way goes on to its new name.
    for (size_t i = 0; i < j->moves_.size(); ++i)
        j->Arrive(i);
    // One that could reach neither name, or that the folder does not list,
    // keeps the record and the descriptions file as they are.
    if (!j->KeepsEveryLine(PicturesInReaderOrder(folder))) {
        if (trouble)
            *trouble = Trouble::Unmatched;
        return false;
    }
    described = j->hadDescriptions_;
    lines = j->CurrentLines();
    // When the descriptions cannot be written now, the record stays for the
    // next reading; the lines above are right all the same.
    j->Finish();
    return true;
}

void RenameJournal::CompleteUnfinished(const Ref<FolderItem> &folder) {
    bool described = false;
    QStringList lines;
    ThroughRecord(folder, described, lines);
}

} // namespace ZuvuroFichiers
