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
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"
#include "framework/files/TextStreams.h"
#include "framework/threads/Thread.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace ZuvuroFichiers {

QString DescriptionsUnreadableText(const Ref<FolderItem> &file) {
    return Localization::GetLocalizedString(
               QStringLiteral("ZuvuroFichiers.DescriptionsUnreadable"),
               QStringLiteral("The descriptions file of this folder could not be read. The "
                              "pictures are listed without descriptions, and the file is left "
                              "as it is.")) +
           QStringLiteral("\n") + file->NativePath();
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

DescriptionsRead ReadDescriptionsFile(const Ref<FolderItem> &folder, QStringList &lines) {
    lines.clear();
    Ref<FolderItem> file = folder->Child(kDescriptionsFileName);
    if (!file || !file->Exists())
        return DescriptionsRead::Missing;
    if (!PlaceConfirmed(file->NativePath(), folder))
        return DescriptionsRead::Outside;
    if (file->Directory())
        return DescriptionsRead::Unreadable;
    Ref<TextInputStream> in = file->OpenAsTextFile();
    if (!in)
        return DescriptionsRead::Unreadable;
    while (!in->EndOfFile())
        lines << in->ReadLine();
    in->Close();
    return DescriptionsRead::Read;
}

namespace {

// What begins the line of a picture in the skipped folder.
QString SkippedPrefix() {
    return FolderRules::DescriptionLine(SkippedFolderName);
}

// Records that lines were read or written for pictures, once the file is
// seen to hold them as they are: a line that the reader would give back
// otherwise (a lone carriage return inside it) makes every later line
// another's, and then nothing is recorded.
void Remember(const Ref<FolderItem> &folder, const QStringList &lines,
              const std::vector<RecordedPicture> &pictures, const QByteArray &told = {}) {
    QStringList onDisk;
    if (ReadDescriptionsFile(folder, onDisk) != DescriptionsRead::Read || onDisk != lines) {
        DescriptionRecord::Forget(folder);
        return;
    }
    DescriptionRecord record{DescriptionRecord::DigestOf(lines), pictures, told};
    record.Save(folder);
}

bool SamePictures(const std::vector<RecordedPicture> &a, const std::vector<RecordedPicture> &b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const RecordedPicture &x, const RecordedPicture &y) { return x.SamePlace(y); });
}

bool SameFiles(const std::vector<RecordedPicture> &a, const std::vector<RecordedPicture> &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const RecordedPicture &x, const RecordedPicture &y) {
                          return x.Identity == y.Identity;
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
    QHash<QString, FileIdentity> files;
    for (const RecordedPicture &p : now)
        files.insert(PictureKey(p.Skipped, p.Name), p.Identity);
    bool changed = false;
    for (RecordedPicture &p : recorded) {
        const auto found = files.constFind(PictureKey(p.Skipped, p.Name));
        if (found != files.constEnd() && !(*found == p.Identity)) {
            p.Identity = *found;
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

} // namespace

FolderDescriptions::FolderDescriptions(const Ref<FolderItem> &folder, const DescriptionReading &how)
    : folder_(folder), how_(how) {
    // While pictures of the folder are renamed, or after a rename run that
    // did not end, the rename record gives each picture its line.
    bool described = false;
    if (how.ThroughRenameRecord && RenameJournal::ThroughRecord(folder, described, lines_)) {
        outcome_ = described ? DescriptionsRead::Read : DescriptionsRead::Missing;
        settled_ = fromRenameRecord_ = true;
        return;
    }
    outcome_ = ReadDescriptionsFile(folder, lines_);
    if (outcome_ != DescriptionsRead::Read) {
        settled_ = true;
        return;
    }
    record_ = DescriptionRecord::Load(folder);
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

void FolderDescriptions::Settle(const std::vector<Ref<FolderItem>> &pictures) {
    settled_ = true;
    pictures_ = pictures;
    const std::vector<RecordedPicture> now = RecordedPicturesOf(folder_, pictures_);
    if (!record_ || SamePictures(record_->Pictures, now)) {
        // By position. What was read is remembered for the pictures as they
        // stand, their files too, which edits of the pictures change.
        if (how_.Remember && (!record_ || !SameFiles(record_->Pictures, now)))
            Remember(folder_, lines_, now, record_ ? record_->Told : QByteArray());
        return;
    }
    const LineMatch match = MatchPictures(record_->Pictures, now, int(lines_.size()));
    if (std::all_of(match.Recorded.begin(), match.Recorded.end(), [](int i) { return i < 0; })) {
        // Not one picture the record knows: it tells nothing of where the
        // lines go.
        record_.reset();
        if (how_.Remember)
            Remember(folder_, lines_, now);
        return;
    }
    if (how_.Remember && RefreshFiles(record_->Pictures, now))
        record_->Save(folder_);
    byName_ = true;
    givenByName_ = match.ByName;
    givenByFile_ = match.ByFile;
    for (size_t j = 0; j < now.size(); ++j) {
        const int i = match.Recorded[j];
        if (i < 0 || i >= lines_.size())
            continue;
        const RecordedPicture &was = record_->Pictures[size_t(i)];
        QString description = lines_.at(i);
        // Less as much as the folder reader takes off a skipped picture's line.
        if (was.Skipped)
            description = description.mid(SkippedFolderName.length());
        matched_.insert(PictureKey(now[j].Skipped, now[j].Name),
                        now[j].Skipped ? SkippedPrefix() + description : description);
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

QStringList FolderDescriptions::Unowned(int listed) {
    SettleByListing();
    return lines_.mid(byName_ ? int(record_->Pictures.size()) : listed);
}

QStringList FolderDescriptions::Lines() {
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
    const QStringList unowned = Unowned(0);
    // No line is made up after the last one that is somebody's.
    if (unowned.isEmpty())
        lines = lines.mid(0, kept);
    return lines + unowned;
}

QString FolderDescriptions::TakeNote() {
    SettleByListing();
    return byName_ ? NoteFor(RecordedPicturesOf(folder_, pictures_)) : QString();
}

QString FolderDescriptions::Finish() {
    if (!how_.ReaderWalks)
        return TakeNote();
    if (outcome_ != DescriptionsRead::Read || fromRenameRecord_)
        return {};
    // What the reader met is what the folder holds now, also when a picture
    // the record did not name made it look at the folder meanwhile.
    matched_.clear();
    byName_ = false;
    givenByName_ = givenByFile_ = 0;
    Settle(met_);
    return byName_ ? NoteFor(RecordedPicturesOf(folder_, pictures_)) : QString();
}

QString FolderDescriptions::NoteFor(const std::vector<RecordedPicture> &now) {
    const QByteArray these = DescriptionRecord::DigestOf(now);
    if (!record_ || record_->Told == these)
        return {};
    record_->Told = these;
    if (std::optional<DescriptionRecord> stored = DescriptionRecord::Load(folder_)) {
        stored->Told = these;
        stored->Save(folder_);
    }
    return Localization::GetLocalizedString(
               QStringLiteral("ZuvuroFichiers.DescriptionsMatchedByName"),
               QStringLiteral("Pictures of this folder were added, removed or renamed by another "
                              "program since its descriptions file was written. Each description "
                              "was given to its picture by the picture's name rather than by its "
                              "place in the file; new pictures start without one. Descriptions "
                              "matched by name: %1. Renamed pictures recognised by their file: "
                              "%2."))
               .arg(givenByName_)
               .arg(givenByFile_) +
           QStringLiteral("\n") + folder_->NativePath();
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

    // The former file is still whole when this fails: the new one replaces
    // it only once complete.
    if (!WriteDescriptionsFile(folder, lines, pictures))
        ZuvuroErreurs::Message(AlertLevel::Stop, DescriptionsNotWrittenText(file),
                               QStringLiteral("SAVDSC"));
}

bool WriteDescriptionsFile(const Ref<FolderItem> &folder, const QStringList &lines,
                           const std::vector<Ref<FolderItem>> &pictures) {
    Ref<FolderItem> file = folder->Child(kDescriptionsFileName);
    if (!file)
        return false;
    const auto links = PlaceConfirmed(file->NativePath(), folder)
                           ? Files::ReplacementFile::Links::Follow
                           : Files::ReplacementFile::Links::Replace;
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
    Remember(folder, lines, RecordedPicturesOf(folder, pictures));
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
    const QStringList lines = descriptions.Lines();
    if (lines == former) {
        // The lines stand where they were: only the names they are for
        // changed.
        Remember(folder, lines, RecordedPicturesOf(folder, pictures));
        return true;
    }
    return WriteDescriptionsFile(folder, lines, pictures);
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
    // change is left to the next reading, which matches and tells it.
    QSet<QString> known(lineOf.keyBegin(), lineOf.keyEnd());
    if (!exported || known != expected) {
        if (RefreshFiles(record->Pictures, now))
            record->Save(folder);
        return true;
    }
    // One line per picture, as every writer writes them, and the lines for
    // no picture after them.
    QStringList written;
    for (const RecordedPicture &p : now)
        written << lineOf.value(PictureKey(p.Skipped, p.Name));
    written += lines.mid(int(record->Pictures.size()));
    if (written == lines) {
        Remember(folder, lines, now);
        return true;
    }
    return WriteDescriptionsFile(folder, written, pictures);
}

Ref<FolderItem> GiveMeWav(const Ref<FolderItem> &picture) {
    return SelectedFolder->Child(ZuvuroStrings::GetBodyFromString(picture->Name()) +
                                 QStringLiteral(".wav"));
}

} // namespace ZuvuroFichiers
