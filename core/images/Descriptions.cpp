#include "core/images/Descriptions.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/images/DescriptionRecord.h"
#include "core/images/Filters.h"
#include "core/images/FolderRules.h"
#include "core/images/ImageList.h"
#include "core/images/OutputFolders.h"
#include "core/images/PictureExport.h"
#include "core/images/RenameJournal.h"
#include "core/images/SiteOwnFiles.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"
#include "framework/files/TextStreams.h"
#include "framework/threads/Thread.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace ZuvuroFichiers {

namespace {

QString Catalogue(const char *key, const char *text) {
    return Localization::GetLocalizedString(QString::fromLatin1(key), QString::fromUtf8(text));
}

} // namespace

QString WhyUnreadable(const QString &path, int error) {
    if (error == EFBIG)
        return Catalogue("ZuvuroFichiers.CauseTooLarge",
                         "it holds far more than the descriptions of this folder's pictures "
                         "could");
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (::stat(native.constData(), &st) != 0)
            return errno == ELOOP
                       ? ZuvuroErreurs::ErreurCauseLinkLoop().arg(
                             QString::fromLocal8Bit(std::strerror(ELOOP)))
                       : Catalogue("ZuvuroFichiers.CauseLinkToNothing", "it is a link to nothing");
    }
    if (S_ISFIFO(st.st_mode))
        return Catalogue("ZuvuroFichiers.CauseFifo", "it is a FIFO (a named pipe), not a file");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return Catalogue("ZuvuroFichiers.CauseDevice", "it is a device, not a file");
    if (S_ISSOCK(st.st_mode))
        return Catalogue("ZuvuroFichiers.CauseSocket", "it is a socket, not a file");
    if (S_ISDIR(st.st_mode))
        return Catalogue("ZuvuroFichiers.CauseFolder", "it is a folder, not a file");
    return QString::fromLocal8Bit(std::strerror(error ? error : EIO));
}

QString DescriptionsUnreadableText(const Ref<FolderItem> &file, const QString &why) {
    return Localization::GetLocalizedString(
               QStringLiteral("ZuvuroFichiers.DescriptionsUnreadable"),
               QStringLiteral("The descriptions file of this folder could not be read: %1. The "
                              "pictures are listed without descriptions, and the file is left "
                              "as it is."))
               .arg(why) +
           QStringLiteral("\n") + file->NativePath();
}

bool FirstTimeUnreadable(const Ref<FolderItem> &file, const QString &why) {
    static QSet<QString> named;
    const QString key = file->NativePath() + QLatin1Char('\n') + why;
    if (named.contains(key))
        return false;
    named.insert(key);
    return true;
}

QString DescriptionsNotWrittenText(const Ref<FolderItem> &file) {
    return Localization::GetLocalizedString(
               QStringLiteral("ZuvuroFichiers.DescriptionsNotWritten"),
               QStringLiteral("The descriptions could not be written into the descriptions "
                              "file of this folder. The former file is left as it is.")) +
           QStringLiteral("\n") + file->NativePath();
}

QString DescriptionsOutsideText(const Ref<FolderItem> &file) {
    return Localization::GetLocalizedString(
               QStringLiteral("ZuvuroFichiers.DescriptionsOutside"),
               QStringLiteral("The descriptions file of this folder is a link to \"%1\", outside "
                              "the picture folder. Its lines are not read, and the descriptions "
                              "given here are kept in a file of the folder in its place."))
               .arg(ResolvedPlace(file->NativePath())) +
           QStringLiteral("\n") + file->NativePath();
}

DescriptionsRead ReadDescriptionLines(const Ref<FolderItem> &folder, QStringList &lines) {
    FolderDescriptions descriptions(folder);
    lines = descriptions.Lines();
    return descriptions.Outcome();
}

DescriptionsRead ReadDescriptionsFile(const Ref<FolderItem> &folder, QStringList &lines,
                                      QString *why) {
    lines.clear();
    Ref<FolderItem> file = folder->Child(kDescriptionsFileName);
    if (!file || !file->Exists())
        return DescriptionsRead::Missing;
    if (!PlaceConfirmed(file->NativePath(), folder))
        return DescriptionsRead::Outside;
    const QString path = file->NativePath();
    const auto unreadable = [&](int error) {
        lines.clear();
        if (why)
            *why = WhyUnreadable(path, error);
        return DescriptionsRead::Unreadable;
    };
    // Opened without waiting (a FIFO, a device, a link loop is refused at
    // once) and read only as far as this folder's descriptions could go: a
    // small file without counting the folder.
    DescriptionLimits limits = DescriptionLimits::Always();
    bool counted = false;
    const auto count = [&] {
        limits = DescriptionLimits::Of(folder);
        counted = true;
    };
    QByteArray data;
    if (!Files::ReadRegularFile(path, data, limits.FileBytes)) {
        if (errno != EFBIG)
            return unreadable(errno);
        count();
        if (!Files::ReadRegularFile(path, data, limits.FileBytes))
            return unreadable(errno);
    }
    TextInputStream in(std::move(data));
    while (!in.EndOfFile()) {
        if (lines.size() >= limits.Lines) {
            if (counted)
                return unreadable(EFBIG);
            count();
            continue;
        }
        lines << in.ReadLine();
    }
    return DescriptionsRead::Read;
}

namespace {

// What begins the line of a picture in the skipped folder.
QString SkippedPrefix() {
    return FolderRules::DescriptionLine(SkippedFolderName);
}

// Records that lines were read or written for pictures (and, after them,
// for the pictures of keptFor, gone from the folder), once the file is seen
// to hold them as they are: a line that the reader would give back otherwise
// (a lone carriage return inside it) makes every later line another's, and
// then nothing is recorded.
void Remember(const Ref<FolderItem> &folder, const QStringList &lines,
              std::vector<RecordedPicture> pictures, const QByteArray &told,
              const std::vector<RecordedPicture> &keptFor = {}) {
    QStringList onDisk;
    if (ReadDescriptionsFile(folder, onDisk) != DescriptionsRead::Read || onDisk != lines) {
        DescriptionRecord::Forget(folder);
        return;
    }
    // The kept lines follow the pictures' own, one each: where the pictures
    // have fewer lines, there are none kept.
    if (!keptFor.empty() && pictures.size() <= size_t(lines.size()))
        for (RecordedPicture gone : keptFor) {
            gone.Gone = true;
            pictures.push_back(gone);
        }
    DescriptionRecord record{DescriptionRecord::DigestOf(lines), std::move(pictures), told};
    record.Save(folder, lines);
}

// What the stored record says the user was last told, to carry over to a
// record made anew for the same pictures.
QByteArray ToldBefore(const Ref<FolderItem> &folder) {
    const std::optional<DescriptionRecord> stored = DescriptionRecord::Load(folder);
    return stored ? stored->Told : QByteArray();
}

bool SamePictures(const std::vector<RecordedPicture> &a, const std::vector<RecordedPicture> &b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const RecordedPicture &x, const RecordedPicture &y) { return x.SamePlace(y); });
}

bool SameFiles(const std::vector<RecordedPicture> &a, const std::vector<RecordedPicture> &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const RecordedPicture &x, const RecordedPicture &y) {
                          return !x.Gone && x.Identity == y.Identity;
                      });
}

bool SameRecord(const std::vector<RecordedPicture> &a, const std::vector<RecordedPicture> &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const RecordedPicture &x, const RecordedPicture &y) {
                          return x.SamePlace(y) && x.Gone == y.Gone && x.Identity == y.Identity &&
                                 x.Content == y.Content && x.Identity.Known == y.Identity.Known;
                      });
}

// The pictures a file read by position was written for, when some of them
// have since been renamed: the pictures of now under their former names, in
// the order those names had.
std::vector<RecordedPicture> BeforeRenames(std::vector<RecordedPicture> now,
                                           const QList<QPair<QString, QString>> &renamed) {
    QHash<QString, QString> formerName;
    for (const auto &[from, to] : renamed)
        formerName.insert(to, from);
    for (RecordedPicture &p : now)
        if (!p.Skipped) {
            p.Name = formerName.value(p.Name, p.Name);
            p.Identity = {};
        }
    // The folder's own pictures come first, in the order of their names.
    std::stable_sort(now.begin(), now.end(),
                     [](const RecordedPicture &a, const RecordedPicture &b) {
                         if (a.Skipped != b.Skipped)
                             return !a.Skipped;
                         return !a.Skipped && Files::CompareNames(a.Name, b.Name) < 0;
                     });
    return now;
}

// The recorded pictures that are still there under their names, known by
// their files as they are now: the program's own rewrites (a resize, a
// mark, a saved edit) make new files. True when any changed.
bool RefreshFiles(std::vector<RecordedPicture> &recorded, const std::vector<RecordedPicture> &now) {
    QHash<QString, const RecordedPicture *> files;
    for (const RecordedPicture &p : now)
        files.insert(PictureKey(p.Skipped, p.Name), &p);
    bool changed = false;
    for (RecordedPicture &p : recorded) {
        const auto found = files.constFind(PictureKey(p.Skipped, p.Name));
        if (found == files.constEnd())
            continue;
        p.Path = (*found)->Path;
        if (!((*found)->Identity == p.Identity) || p.Gone) {
            p.Identity = (*found)->Identity;
            p.Content.clear(); // of the former file
            p.Gone = false;
            changed = true;
        }
    }
    return changed;
}

void ApplyRenames(std::vector<RecordedPicture> &recorded,
                  const QList<QPair<QString, QString>> &renamed) {
    QHash<QString, QString> newName;
    for (const auto &[from, to] : renamed)
        newName.insert(from, to);
    for (RecordedPicture &p : recorded)
        if (!p.Skipped)
            p.Name = newName.value(p.Name, p.Name);
}

// The record made anew after a reading that matched the pictures: each line
// recorded for the picture of now that took it, known by its name and file
// as they are now; the line of a picture that none took kept for it, gone.
DescriptionRecord Renewed(const DescriptionRecord &was, const LineMatch &match,
                          const std::vector<RecordedPicture> &now, int lineCount) {
    DescriptionRecord renewed = was;
    for (RecordedPicture &p : renewed.Pictures)
        p.Gone = true;
    for (size_t j = 0; j < now.size(); ++j) {
        const int i = match.Recorded[j];
        if (i < 0)
            continue;
        const RecordedPicture &before = was.Pictures[size_t(i)];
        RecordedPicture p = now[j];
        p.Content = !match.Content[j].isEmpty()     ? match.Content[j]
                    : p.Identity == before.Identity ? before.Content
                                                    : QByteArray();
        renewed.Pictures[size_t(i)] = p;
    }
    // A gone picture without a line leaves nothing to keep.
    while (renewed.Pictures.size() > size_t(std::max(lineCount, 0)) && renewed.Pictures.back().Gone)
        renewed.Pictures.pop_back();
    return renewed;
}

QString Quoted(const QString &line) {
    constexpr int kLongest = 80;
    const QString shown = line.size() > kLongest ? line.left(kLongest) + QStringLiteral("…") : line;
    return QStringLiteral("\u201C") + shown + QStringLiteral("\u201D");
}

} // namespace

FolderDescriptions::FolderDescriptions(const Ref<FolderItem> &folder, const DescriptionReading &how)
    : folder_(folder), how_(how) {
    // While pictures of the folder are renamed, or after a rename run that
    // did not end, the rename record gives each picture its line.
    bool described = false;
    if (how.ThroughRenameRecord &&
        RenameJournal::ThroughRecord(folder, described, lines_, &renameRecordTrouble_)) {
        outcome_ = described ? DescriptionsRead::Read : DescriptionsRead::Missing;
        settled_ = fromRenameRecord_ = true;
        return;
    }
    outcome_ = ReadDescriptionsFile(folder, lines_, &why_);
    if (outcome_ != DescriptionsRead::Read) {
        settled_ = true;
        return;
    }
    record_ = DescriptionRecord::Load(folder, &recordUnusable_);
    // A file changed since the record was made (by hand, by another
    // program) is read as it now stands, by position.
    if (record_ && record_->Digest != DescriptionRecord::DigestOf(lines_))
        record_.reset();
    if (!record_ && !how.Renamed.isEmpty())
        record_ = DescriptionRecord{
            {},
            BeforeRenames(RecordedPicturesOf(folder, PicturesInReaderOrder(folder)), how.Renamed),
            {}};
    if (record_) {
        ApplyRenames(record_->Pictures, how.Renamed);
        for (int i = 0; i < int(record_->Pictures.size()); ++i)
            recordedAt_.insert(
                PictureKey(record_->Pictures[size_t(i)].Skipped, record_->Pictures[size_t(i)].Name),
                i);
    }
    // The reader settles once it has met every picture; a reading that
    // remembers settles now.
    if (how.Remember && !how.ReaderWalks)
        SettleByListing();
}

void FolderDescriptions::SettleByListing() {
    if (!settled_)
        Settle(PicturesInReaderOrder(folder_));
}

void FolderDescriptions::NoteLinesBeyond(int pictures) {
    for (int i = pictures; i < lines_.size(); ++i)
        if (!lines_.at(i).isEmpty())
            orphans_.push_back({i, QString(), false});
}

void FolderDescriptions::Settle(const std::vector<Ref<FolderItem>> &pictures) {
    settled_ = true;
    pictures_ = pictures;
    orphans_.clear();
    owned_.clear();
    const std::vector<RecordedPicture> now = RecordedPicturesOf(folder_, pictures_);
    if (!record_ || SamePictures(record_->Pictures, now)) {
        // By position. What was read is remembered for the pictures as they
        // stand, their files too, which edits of the pictures change.
        NoteLinesBeyond(int(now.size()));
        if (how_.Remember && (!record_ || !SameFiles(record_->Pictures, now)))
            Remember(folder_, lines_, now, record_ ? record_->Told : QByteArray());
        return;
    }
    const LineMatch match =
        MatchPictures(record_->Pictures, now, int(lines_.size()),
                      [&now](size_t j) { return ContentDigestOf(now[j].Path); });
    if (std::all_of(match.Recorded.begin(), match.Recorded.end(), [](int i) { return i < 0; })) {
        // Not one picture the record knows: it tells nothing of where the
        // lines go.
        record_.reset();
        NoteLinesBeyond(int(now.size()));
        if (how_.Remember)
            Remember(folder_, lines_, now, {});
        return;
    }
    byName_ = true;
    givenByName_ = match.ByName;
    givenByFile_ = match.ByFile;
    owned_.assign(record_->Pictures.size(), false);
    for (size_t j = 0; j < now.size(); ++j) {
        const int i = match.Recorded[j];
        if (i < 0)
            continue;
        owned_[size_t(i)] = true;
        if (i >= lines_.size())
            continue;
        const RecordedPicture &was = record_->Pictures[size_t(i)];
        const QString description = DescriptionIn(lines_.at(i), was.Skipped);
        matched_.insert(PictureKey(now[j].Skipped, now[j].Name),
                        now[j].Skipped ? SkippedPrefix() + description : description);
    }
    // Whoever's line none of the pictures took is told of, and the line is
    // kept for its picture.
    for (int i = 0; i < int(record_->Pictures.size()) && i < lines_.size(); ++i) {
        const RecordedPicture &was = record_->Pictures[size_t(i)];
        if (!owned_[size_t(i)] && !DescriptionIn(lines_.at(i), was.Skipped).isEmpty())
            orphans_.push_back({i, was.Name, was.Skipped});
    }
    NoteLinesBeyond(int(record_->Pictures.size()));
    // The record follows the pictures from now on: a renamed picture is known
    // by its new name and file, which the program's own writes then follow.
    if (how_.Remember) {
        DescriptionRecord renewed = Renewed(*record_, match, now, int(lines_.size()));
        if (!SameRecord(renewed.Pictures, record_->Pictures))
            renewed.Save(folder_, lines_);
    }
}

// The line the record gives the picture of key by its own name and place,
// which every way of matching gives it too.
bool FolderDescriptions::RecordedLine(const QString &key, QString &line) const {
    const auto found = recordedAt_.constFind(key);
    if (found == recordedAt_.constEnd() || *found >= lines_.size())
        return false;
    line = lines_.at(*found);
    return true;
}

bool FolderDescriptions::ByName() {
    SettleByListing();
    return byName_;
}

bool FolderDescriptions::LineFor(const Ref<FolderItem> &entry, bool skipped, int position,
                                 QString &line) {
    if (how_.ReaderWalks)
        met_.push_back(entry);
    const QString key = PictureKey(skipped, entry->Name());
    if (record_ && !settled_) {
        // Still unsettled: a picture the record names by its own name and
        // place takes that line whatever else changed.
        if (recordedAt_.contains(key))
            return RecordedLine(key, line);
        SettleByListing();
    }
    if (!byName_) {
        if (position < 0 || position >= lines_.size())
            return false;
        line = lines_.at(position);
        return true;
    }
    const auto found = matched_.constFind(key);
    if (found == matched_.constEnd())
        return false;
    line = *found;
    return true;
}

FolderDescriptions::KeptLines FolderDescriptions::Kept(int listed, bool toldOnly) {
    SettleByListing();
    KeptLines kept;
    if (!byName_) {
        kept.Lines = lines_.mid(listed);
        return kept;
    }
    // The lines of the recorded pictures that none of now took, each with
    // its picture, then those for no picture.
    for (size_t i = 0; i < record_->Pictures.size() && i < size_t(lines_.size()); ++i) {
        const RecordedPicture &was = record_->Pictures[i];
        if (owned_[i] || (toldOnly && !was.Gone) ||
            DescriptionIn(lines_.at(int(i)), was.Skipped).isEmpty())
            continue;
        kept.Lines << lines_.at(int(i));
        kept.Owners.push_back(was);
    }
    kept.Lines += lines_.mid(int(record_->Pictures.size()));
    return kept;
}

QStringList FolderDescriptions::Unowned(int listed) {
    return Kept(listed, false).Lines;
}

std::optional<RecordedPicture> FolderDescriptions::RecordedAs(const QString &key) const {
    const auto found = recordedAt_.constFind(key);
    if (!record_ || found == recordedAt_.constEnd())
        return std::nullopt;
    return record_->Pictures[size_t(*found)];
}

QStringList FolderDescriptions::Lines(std::vector<RecordedPicture> *keptFor) {
    SettleByListing();
    if (!byName_)
        return lines_;
    QStringList lines;
    int kept = 0; // up to the last picture that had a line
    for (int i = 0; i < int(pictures_.size()); ++i) {
        const Ref<FolderItem> &picture = pictures_[size_t(i)];
        const bool skipped = InSkippedFolder(picture, folder_);
        QString line;
        if (LineFor(picture, skipped, i, line))
            kept = i + 1;
        else
            line = skipped ? SkippedPrefix() : QString();
        lines << line;
    }
    const KeptLines unowned = Kept(0, false);
    // No line is made up after the last one that is somebody's.
    if (unowned.Lines.isEmpty())
        lines = lines.mid(0, kept);
    else if (keptFor)
        *keptFor = unowned.Owners;
    return lines + unowned.Lines;
}

QString FolderDescriptions::TakeNote() {
    SettleByListing();
    return NoteFor(RecordedPicturesOf(folder_, pictures_));
}

QString FolderDescriptions::Finish() {
    if (!how_.ReaderWalks)
        return TakeNote();
    if (outcome_ != DescriptionsRead::Read || fromRenameRecord_) {
        const QStringList words = TooLargeWords();
        return words.isEmpty()
                   ? QString()
                   : words.join(QLatin1Char('\n')) + QStringLiteral("\n") + folder_->NativePath();
    }
    // What the reader met is what the folder holds now, also when a picture
    // the record did not name made it look at the folder meanwhile.
    matched_.clear();
    byName_ = false;
    givenByName_ = givenByFile_ = 0;
    Settle(met_);
    return NoteFor(RecordedPicturesOf(folder_, pictures_));
}

QStringList FolderDescriptions::TooLargeWords() {
    QStringList words;
    if (renameRecordTrouble_ == RenameJournal::Trouble::TooLarge)
        words << Localization::GetLocalizedString(
            QStringLiteral("ZuvuroFichiers.RenameRecordTooLarge"),
            QStringLiteral("The record of a renaming of this folder's pictures that did not end "
                           "(.vignora-renaming/record) is far larger than the folder could need, "
                           "and is not used: what lies in .vignora-renaming stays there as it "
                           "is."));
    if (renameRecordTrouble_ == RenameJournal::Trouble::Unmatched &&
        FirstTimeUnreadable(folder_->Child(QStringLiteral(".vignora-renaming")),
                            QStringLiteral("unmatched")))
        words << Localization::GetLocalizedString(
            QStringLiteral("ZuvuroFichiers.RenameRecordUnmatched"),
            QStringLiteral("A renaming of this folder's pictures did not end, and its record "
                           "(.vignora-renaming/record) names pictures that are not found here as "
                           "it knew them: the folder was copied or changed since. Nothing was "
                           "moved and the descriptions file is left as it is; any picture that "
                           "was on its way is still in .vignora-renaming. Move such pictures "
                           "back into the folder and remove .vignora-renaming to rename "
                           "again."));
    renameRecordTrouble_ = RenameJournal::Trouble::None;
    using Unusable = DescriptionRecord::Unusable;
    if (recordUnusable_ == Unusable::TooLarge)
        words << Localization::GetLocalizedString(
            QStringLiteral("ZuvuroFichiers.DescriptionRecordTooLarge"),
            QStringLiteral("The record this program keeps of which line of the descriptions file "
                           "belongs to which picture of this folder is far larger than the folder "
                           "could need, and is not used: the lines go by their place in the "
                           "file, and a new record is made."));
    // A record that could not be used sends the lines by their place: said
    // once, for a picture another program renamed since may have taken its
    // neighbour's line.
    const bool byPlace = !record_ && outcome_ == DescriptionsRead::Read;
    const QString record = DescriptionRecord::PathOf(folder_);
    struct Note {
        Unusable kind;
        const char *tag, *key, *text;
    };
    static const Note notes[] = {
        {Unusable::Damaged, "damaged", "ZuvuroFichiers.DescriptionRecordDamaged",
         "The record this program keeps of which line of the descriptions file belongs to which "
         "picture of this folder is damaged, and is not used: the lines go by their place in the "
         "file, so a picture that another program added, removed or renamed since may have taken "
         "its neighbour's line. A new record is made (%1)."},
        {Unusable::Foreign, "foreign", "ZuvuroFichiers.DescriptionRecordForeign",
         "The record this program keeps of which line of the descriptions file belongs to which "
         "picture of this folder was made for another folder at this place (this one was moved "
         "or copied here), and is not used: the lines go by their place in the file, so a "
         "picture that another program added, removed or renamed since may have taken its "
         "neighbour's line. A new record is made (%1)."},
    };
    for (const Note &note : notes)
        if (byPlace && recordUnusable_ == note.kind &&
            FirstTimeUnreadable(MakeRef<FolderItem>(record), QString::fromLatin1(note.tag)))
            words << Localization::GetLocalizedString(QString::fromLatin1(note.key),
                                                      QString::fromUtf8(note.text))
                         .arg(record);
    recordUnusable_ = Unusable::None;
    return words;
}

QString FolderDescriptions::NoteFor(const std::vector<RecordedPicture> &now) {
    QStringList parts = TooLargeWords();
    // The same pictures with the same lines for none are told once.
    QByteArray these = DescriptionRecord::DigestOf(now);
    if (!orphans_.empty()) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(these);
        // By whose and what they are: a line that an edit moved in the file
        // is the same news.
        for (const Orphan &o : orphans_)
            hash.addData(PictureKey(o.Skipped, o.Name).toUtf8() + '/' + lines_.at(o.Line).toUtf8() +
                         '\n');
        these = hash.result().toHex();
    }
    const bool due = (byName_ || !orphans_.empty()) && (!record_ || record_->Told != these);
    if (due) {
        if (record_)
            record_->Told = these;
        if (std::optional<DescriptionRecord> stored = DescriptionRecord::Load(folder_)) {
            stored->Told = these;
            stored->Save(folder_, lines_);
        }
        if (byName_)
            parts << Localization::GetLocalizedString(
                         QStringLiteral("ZuvuroFichiers.DescriptionsMatchedByName"),
                         QStringLiteral(
                             "Pictures of this folder were added, removed or renamed by another "
                             "program since its descriptions file was written. Each description "
                             "was given to its picture by the picture's name rather than by its "
                             "place in the file; new pictures start without one. Descriptions "
                             "matched by name: %1. Renamed pictures recognised by their file: "
                             "%2."))
                         .arg(givenByName_)
                         .arg(givenByFile_);
        if (!orphans_.empty())
            parts << OrphansText();
    }
    if (parts.isEmpty())
        return {};
    return parts.join(QLatin1Char('\n')) + QStringLiteral("\n") + folder_->NativePath();
}

QString FolderDescriptions::OrphansText() const {
    constexpr size_t kShown = 20;
    QStringList text;
    text << Localization::GetLocalizedString(
        QStringLiteral("ZuvuroFichiers.DescriptionsWithoutPicture"),
        QStringLiteral("These lines of the descriptions file found no picture in the folder; the "
                       "file keeps them, should their pictures come back:"));
    for (size_t k = 0; k < orphans_.size() && k < kShown; ++k) {
        const Orphan &o = orphans_[k];
        const QString line = QString::number(o.Line + 1);
        const QString description = DescriptionIn(lines_.at(o.Line), o.Skipped);
        text << (o.Name.isEmpty()
                     ? Localization::GetLocalizedString(
                           QStringLiteral("ZuvuroFichiers.DescriptionLineForNone"),
                           QStringLiteral("line %1: %2"))
                           .arg(line, Quoted(lines_.at(o.Line)))
                     : Localization::GetLocalizedString(
                           QStringLiteral("ZuvuroFichiers.DescriptionLineOfPicture"),
                           QStringLiteral("line %1, of %2: %3"))
                           .arg(line, Files::PrintableName(o.Name), Quoted(description)));
    }
    if (orphans_.size() > kShown)
        text << Localization::GetLocalizedString(QStringLiteral("ZuvuroFichiers.AndMoreLines"),
                                                 QStringLiteral("and %1 more"))
                    .arg(orphans_.size() - kShown);
    return text.join(QLatin1Char('\n'));
}

namespace {

// Walks the accepted entries of folder as the reader does, giving each its
// line: the description of the list's item for that file; for a file that a
// reader at work has not listed yet, the line the file gives it; for a file
// the list does not know, an empty description.
void AddLinesOf(const Ref<FolderItem> &folder, const Ref<FolderItem> &pictureFolder, bool skipped,
                bool readerAtWork, const QHash<QString, Ref<MyImageItemType>> &byPath,
                FolderDescriptions &former, int &position, QStringList &lines,
                std::vector<Ref<FolderItem>> &pictures) {
    // The entries as they are now, whatever changes while this gives way.
    const QStringList names = folder->EntryNames();
    for (const QString &name : names) {
        Ref<FolderItem> entry = MakeRef<FolderItem>(folder->NativePath() + QLatin1Char('/') + name);
        if (IsListedPicture(entry, pictureFolder)) {
            const auto found = byPath.constFind(entry->AbsolutePath());
            QString line;
            if (found != byPath.constEnd()) {
                const QString text = FolderRules::DescriptionLine((*found)->Description);
                lines << (skipped ? SkippedPrefix() + text : text);
            } else if (readerAtWork && former.LineFor(entry, skipped, position, line)) {
                lines << line;
            } else {
                lines << (skipped ? SkippedPrefix() : QString());
            }
            pictures.push_back(entry);
            ++position;
        }
        Yield();
    }
}

} // namespace

namespace {
int savesAtWork = 0;
} // namespace

bool DescriptionsBeingSaved() {
    return savesAtWork > 0;
}

void SaveDescriptionsToFile() {
    const Ref<FolderItem> folder = SelectedFolder;
    Ref<FolderItem> file = folder->Child(kDescriptionsFileName);
    // The walk below gives way; a rename run waits for its end to begin.
    struct AtWork {
        AtWork() { ++savesAtWork; }
        ~AtWork() { --savesAtWork; }
    } atWork;

    // While a rename run moves the pictures, the names and places the file
    // gives lines by are on their way: its record takes the lines, and
    // writes them with the new names once the pictures have arrived.
    std::vector<std::pair<QString, QString>> described;
    for (const auto &item : MyImageFiles)
        if (item && item->Chemin) {
            const QString text = FolderRules::DescriptionLine(item->Description);
            described.emplace_back(item->Chemin->AbsolutePath(),
                                   InSkippedFolder(item->Chemin, folder) ? SkippedPrefix() + text
                                                                         : text);
        }
    if (RenameJournal::TakeLines(folder, described))
        return;

    // The lines of files that the list does not hold yet (a reader still at
    // work) come from the former file, so it must be readable before it is
    // replaced.
    FolderDescriptions former(folder);
    if (former.Outcome() == DescriptionsRead::Unreadable) {
        ZuvuroErreurs::Message(AlertLevel::Stop, DescriptionsNotWrittenText(file),
                               QStringLiteral("SAVDSC"));
        return;
    }

    QHash<QString, Ref<MyImageItemType>> byPath;
    for (const auto &item : MyImageFiles)
        if (item && item->Chemin)
            byPath.insert(item->Chemin->AbsolutePath(), item);

    const bool readerAtWork = ListRebuildRunning();
    QStringList lines;
    std::vector<Ref<FolderItem>> pictures;
    int position = 0;
    AddLinesOf(folder, folder, false, readerAtWork, byPath, former, position, lines, pictures);
    Ref<FolderItem> skipped = CalculerDossierSpecial(SkippedFolderName, folder);
    if (skipped && skipped->Exists() && skipped->Directory())
        AddLinesOf(skipped, folder, true, readerAtWork, byPath, former, position, lines, pictures);

    // Lines no picture of the folder takes are kept after the pictures' own:
    // those of pictures the list still holds whose files went meanwhile
    // (another program moved them), and those the former file kept already
    // for pictures gone when it was read. A picture the user took out of the
    // list takes its line along.
    std::vector<RecordedPicture> keptFor;
    QSet<QString> walked, keptKeys;
    for (const Ref<FolderItem> &p : pictures)
        walked.insert(p->AbsolutePath());
    const QString skippedPath = skipped ? skipped->AbsolutePath() : QString();
    for (const auto &item : MyImageFiles) {
        if (!item || !item->Chemin || walked.contains(item->Chemin->AbsolutePath()))
            continue;
        const Ref<FolderItem> parent = item->Chemin->Parent();
        const bool inSkipped = parent && parent->AbsolutePath() == skippedPath;
        const QString text = FolderRules::DescriptionLine(item->Description);
        if (text.isEmpty() || !parent ||
            (!inSkipped && parent->AbsolutePath() != folder->AbsolutePath()))
            continue;
        const QString key = PictureKey(inSkipped, item->Chemin->Name());
        RecordedPicture gone = former.RecordedAs(key).value_or(RecordedPicture{});
        gone.Name = item->Chemin->Name();
        gone.Skipped = inSkipped;
        lines << (inSkipped ? SkippedPrefix() + text : text);
        keptFor.push_back(gone);
        keptKeys.insert(key);
    }
    const FolderDescriptions::KeptLines kept = former.Kept(position, true);
    QStringList forNone = kept.Lines.mid(int(kept.Owners.size()));
    for (size_t i = 0; i < kept.Owners.size(); ++i) {
        const RecordedPicture &gone = kept.Owners[i];
        if (keptKeys.contains(PictureKey(gone.Skipped, gone.Name)))
            continue;
        lines << kept.Lines.at(int(i));
        keptFor.push_back(gone);
    }
    lines += forNone;

    // The former file is still whole when this fails: the new one replaces
    // it only once complete.
    if (!WriteDescriptionsFile(folder, lines, pictures, keptFor))
        ZuvuroErreurs::Message(AlertLevel::Stop, DescriptionsNotWrittenText(file),
                               QStringLiteral("SAVDSC"));
}

bool WriteDescriptionsFile(const Ref<FolderItem> &folder, const QStringList &lines,
                           const std::vector<Ref<FolderItem>> &pictures,
                           const std::vector<RecordedPicture> &keptFor) {
    Ref<FolderItem> file = folder->Child(kDescriptionsFileName);
    if (!file)
        return false;
    const auto links = PlaceConfirmed(file->NativePath(), folder)
                           ? Files::ReplacementFile::Links::Follow
                           : Files::ReplacementFile::Links::Replace;
    const QByteArray told = ToldBefore(folder);
    Ref<TextOutputStream> out = file->CreateTextFile(links);
    if (!out) {
        // The file stays as it was, and so does the record made for it.
        return false;
    }
    try {
        for (const QString &line : lines)
            out->WriteLine(line);
        out->Close();
    } catch (IOException &) {
        return false; // the former file is whole
    }
    Remember(folder, lines, RecordedPicturesOf(folder, pictures), told, keptFor);
    return true;
}

bool KeepDescriptionsWithRenamed(const Ref<FolderItem> &folder,
                                 const QList<QPair<QString, QString>> &renames) {
    if (renames.isEmpty())
        return true;
    FolderDescriptions descriptions(folder, {.Renamed = renames});
    if (descriptions.Outcome() != DescriptionsRead::Read)
        return true;
    QStringList former;
    ReadDescriptionsFile(folder, former);
    const std::vector<Ref<FolderItem>> pictures = PicturesInReaderOrder(folder);
    std::vector<RecordedPicture> keptFor;
    const QStringList lines = descriptions.Lines(&keptFor);
    if (lines == former) {
        // The lines stand where they were: only the names they are for
        // changed.
        Remember(folder, lines, RecordedPicturesOf(folder, pictures), ToldBefore(folder), keptFor);
        return true;
    }
    return WriteDescriptionsFile(folder, lines, pictures, keptFor);
}

bool KeepDescriptionsWithRewritten(const Ref<FolderItem> &folder) {
    std::optional<DescriptionRecord> record = DescriptionRecord::Load(folder);
    QStringList lines;
    if (!record || ReadDescriptionsFile(folder, lines) != DescriptionsRead::Read ||
        record->Digest != DescriptionRecord::DigestOf(lines))
        return true;
    const std::vector<Ref<FolderItem>> pictures = PicturesInReaderOrder(folder);
    const std::vector<RecordedPicture> now = RecordedPicturesOf(folder, pictures);
    QSet<QString> present;
    for (const RecordedPicture &p : now)
        present.insert(PictureKey(p.Skipped, p.Name));
    QHash<QString, QString> lineOf; // by picture key; the lines the record gives
    for (size_t i = 0; i < record->Pictures.size(); ++i) {
        const RecordedPicture &p = record->Pictures[i];
        const QString madeUp = p.Skipped ? SkippedPrefix() : QString();
        lineOf.insert(PictureKey(p.Skipped, p.Name),
                      i < size_t(lines.size()) ? lines.at(int(i)) : madeUp);
    }

    // A JPEG that an export wrote of a recorded picture of another kind
    // (photo.jpg of photo.png), in its place or beside it, takes its line.
    QSet<QString> expected = present; // the pictures the record and the exports explain
    bool exported = false;
    for (const RecordedPicture &p : record->Pictures) {
        const QString from = PictureKey(p.Skipped, p.Name);
        const QString jpeg = PictureKey(false, ExportFinalName(p.Name));
        if (!p.Skipped && jpeg != from && present.contains(jpeg) && !lineOf.contains(jpeg)) {
            lineOf.insert(jpeg, lineOf.value(from));
            exported = true;
            if (!present.contains(from))
                expected.insert(from); // gone into its JPEG
        }
    }
    // Only when the program's own JPEGs are all that changed: any other
    // change is left to the next reading, which matches and tells it. The
    // pictures written anew are known by their new files meanwhile.
    QSet<QString> known(lineOf.keyBegin(), lineOf.keyEnd());
    if (!exported || known != expected) {
        if (RefreshFiles(record->Pictures, now))
            record->Save(folder, lines);
        return true;
    }
    // One line per picture, as every writer writes them, and the lines for
    // no picture after them.
    QStringList written;
    for (const RecordedPicture &p : now)
        written << lineOf.value(PictureKey(p.Skipped, p.Name));
    written += lines.mid(int(record->Pictures.size()));
    if (written == lines) {
        Remember(folder, lines, now, record->Told);
        return true;
    }
    return WriteDescriptionsFile(folder, written, pictures);
}

Ref<FolderItem> GiveMeWav(const Ref<FolderItem> &picture) {
    return SelectedFolder->Child(ZuvuroStrings::GetBodyFromString(picture->Name()) +
                                 QStringLiteral(".wav"));
}

} // namespace ZuvuroFichiers
