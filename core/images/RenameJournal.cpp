#include "core/images/RenameJournal.h"

#include "core/images/DescriptionRecord.h"
#include "core/images/Descriptions.h"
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
#include <sys/stat.h>
#include <unistd.h>

namespace ZuvuroFichiers {

namespace {

const QString kWayName = QStringLiteral(".vignora-renaming");
const QString kRecordName = QStringLiteral("record");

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
        picture->described =
            descriptions.LineFor(p, InSkippedFolder(p, folder), position, picture->line);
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
            if (!taken.Known && !IdentityOf(moves[i].From, planned.picture->id))
                planned.recorded = false; // gone before the record: it never moves
        }
        j->moves_.push_back(planned);
    }
    // The pictures go through it: a link there would lead them anywhere.
    FolderItem way(j->way_);
    if (way.IsLink() || (!way.Directory() && !way.CreateAsFolder()))
        return nullptr;
    if (!j->Write())
        return nullptr;
    AtWork().insert(j->key_, j.get());
    return j;
}

bool RenameJournal::Write() const {
    QJsonArray pictures;
    for (const auto &p : pictures_)
        pictures.append(QJsonObject{{"dev", QString::number(p->id.Device)},
                                    {"ino", QString::number(p->id.Inode)},
                                    {"line", p->described ? QJsonValue(p->line) : QJsonValue()}});
    QJsonArray moves;
    for (const Planned &m : moves_)
        if (m.recorded)
            moves.append(QJsonObject{{"dev", QString::number(m.picture->id.Device)},
                                     {"ino", QString::number(m.picture->id.Inode)},
                                     {"from", m.move.From},
                                     {"via", m.via},
                                     {"to", m.move.To}});
    const QJsonObject record{{"descriptions", hadDescriptions_},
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
    if (MoveTo(m.via, m.move.To))
        return true;
    MoveTo(m.via, m.move.From);
    return false;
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
        FileIdentity id;
        std::shared_ptr<Picture> found;
        if (IdentityOf(p->NativePath(), id))
            for (const auto &picture : pictures_)
                if (picture->id.SameInode(id)) {
                    found = picture;
                    break;
                }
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

bool RenameJournal::ThroughRecord(const Ref<FolderItem> &folder, bool &described,
                                  QStringList &lines) {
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
    QByteArray bytes;
    if (FolderItem(way).IsLink() ||
        !Files::ReadRegularFile(way + QLatin1Char('/') + kRecordName, bytes, 64LL << 20))
        return false;
    const QJsonObject record = QJsonDocument::fromJson(bytes).object();
    if (record.isEmpty())
        return false;
    RenameJournal j;
    j.folder_ = folder;
    j.key_ = KeyOf(folder);
    j.way_ = way;
    j.hadDescriptions_ = record.value("descriptions").toBool();
    for (const QJsonValue &v : record.value("pictures").toArray()) {
        const QJsonObject o = v.toObject();
        auto p = std::make_shared<Picture>();
        p->id.Device = o.value("dev").toString().toULongLong();
        p->id.Inode = o.value("ino").toString().toULongLong();
        p->id.Known = true;
        p->described = o.value("line").isString();
        p->line = o.value("line").toString();
        j.pictures_.push_back(p);
    }
    for (const QJsonValue &v : record.value("tail").toArray())
        j.tail_ << v.toString();
    // Each picture still on its way goes on to its new name.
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
        m.via = way + QLatin1Char('/') + via;
        j.moves_.push_back(m);
    }
    for (size_t i = 0; i < j.moves_.size(); ++i)
        j.Arrive(i);
    described = j.hadDescriptions_;
    lines = j.CurrentLines();
    // When the descriptions cannot be written now, the record stays for the
    // next reading; the lines above are right all the same.
    j.Finish();
    return true;
}

void RenameJournal::CompleteUnfinished(const Ref<FolderItem> &folder) {
    bool described = false;
    QStringList lines;
    ThroughRecord(folder, described, lines);
}

} // namespace ZuvuroFichiers
