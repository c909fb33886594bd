#pragma once
#include "core/images/DescriptionRecord.h"
#include "core/images/RenameJournal.h"
#include "framework/core/Ref.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class FolderItem;

namespace ZuvuroFichiers {

// Name of the file of a source folder that holds the descriptions, one line
// per picture in the folder reader's order.
inline const QString kDescriptionsFileName = QStringLiteral("descriptions");

// Outcome of reading a folder's descriptions file. Outside: the file is a
// link that leads out of the folder to a place nobody accepted in this run
// (OutputFolders.h); nothing of it is read.
enum class DescriptionsRead { Read, Missing, Unreadable, Outside };

// Why the entry at path cannot be read as a descriptions file, in the user's
// words (a FIFO, a device, a link loop...), error being the errno of the
// attempt (EFBIG: far larger than the folder's descriptions could be).
QString WhyUnreadable(const QString &path, int error);

// The explanations of the alerts about a descriptions file, with its path.
QString DescriptionsUnreadableText(const Ref<FolderItem> &file, const QString &why);
// True the first time in this run that file is found unreadable for why: it
// is named once, not at every reading of its folder.
bool FirstTimeUnreadable(const Ref<FolderItem> &file, const QString &why);
QString DescriptionsNotWrittenText(const Ref<FolderItem> &file);
QString DescriptionsOutsideText(const Ref<FolderItem> &file);

// The lines of folder's descriptions file, line endings removed, for the
// pictures as they now stand (FolderDescriptions::Lines).
DescriptionsRead ReadDescriptionLines(const Ref<FolderItem> &folder, QStringList &lines);
// The file's lines as they are, by position: for the records that say whose
// they are. A link that leads outside unaccepted is neither read nor
// written through: the new file takes the link's place, and its target
// stays. Anything but a regular file (a FIFO, a device, a link loop) is
// Unreadable without being waited on, and so is a file far larger than the
// folder's descriptions could be (DescriptionLimits), which is not read
// whole; why then says what it is (WhyUnreadable).
DescriptionsRead ReadDescriptionsFile(const Ref<FolderItem> &folder, QStringList &lines,
                                      QString *why = nullptr);
// Writes the file whole (false, the former file untouched, when it cannot
// be), and remembers that line i was written for pictures[i], the lines
// after theirs for the gone pictures of keptFor, and any further lines for
// none (DescriptionRecord.h). Every writer of the descriptions file writes
// through this.
bool WriteDescriptionsFile(const Ref<FolderItem> &folder, const QStringList &lines,
                           const std::vector<Ref<FolderItem>> &pictures,
                           const std::vector<RecordedPicture> &keptFor = {});

// How a folder's descriptions file is read.
struct DescriptionReading {
    // A file read by position, for want of a record that fits it, is
    // remembered as read for the pictures as they stand now (and the files
    // of a record that fits are brought up to date): a picture that another
    // program adds, removes or renames before the next reading then moves no
    // line.
    bool Remember = false;
    // The folder reader, which lists the pictures itself: it asks each its
    // line as it meets it, and calls Finish once it has met them all. The
    // folder is then not listed once more for the lines, unless a picture
    // turns up that the record does not name.
    bool ReaderWalks = false;
    // A rename run's record (RenameJournal.h) answers first; the run itself
    // reads the file as it is.
    bool ThroughRenameRecord = true;
    // Pictures of the folder itself given new names since the file was
    // written, (former name, new name).
    QList<QPair<QString, QString>> Renamed;
};

// The lines of a folder's descriptions file with the pictures they belong
// to. The file gives its lines by position; when its record
// (DescriptionRecord.h) fits the file and the folder's pictures differ from
// those it names, each line goes to its own picture by name instead, and a
// picture the record does not know has none. Without a record that fits, or
// when nothing changed, the lines go by position.
class FolderDescriptions {
  public:
    explicit FolderDescriptions(const Ref<FolderItem> &folder, const DescriptionReading &how = {});

    DescriptionsRead Outcome() const { return outcome_; }
    // Why the file could not be read (WhyUnreadable), when it could not.
    const QString &Why() const { return why_; }
    // The lines went by name.
    bool ByName();

    // The line of entry, a picture of the folder (or of its skipped folder
    // when skipped), as the file holds it for that place (a skipped picture's
    // starting with the skipped folder's name). position is the entry's place
    // among the pictures in the folder reader's order, which a file read by
    // position goes by. False when the picture has no line.
    bool LineFor(const Ref<FolderItem> &entry, bool skipped, int position, QString &line);
    // The lines no picture of now takes, kept: by position those after the
    // first listed pictures'; by name the lines of the recorded pictures
    // that none took (each with its picture, in Owners; only those already
    // gone when the record was made when toldOnly), then those after every
    // recorded picture's, for none.
    struct KeptLines {
        QStringList Lines;
        std::vector<RecordedPicture> Owners; // of the first Owners.size() lines
    };
    KeptLines Kept(int listed, bool toldOnly);
    QStringList Unowned(int listed);
    // The lines for the pictures as they stand now, in the folder reader's
    // order, then the lines kept (Kept), whose gone pictures go into keptFor;
    // by position, the file's lines.
    QStringList Lines(std::vector<RecordedPicture> *keptFor = nullptr);
    // The picture of key as the record that fits the file knows it.
    std::optional<RecordedPicture> RecordedAs(const QString &key) const;

    // What the user is told when the lines went by name, when lines found no
    // picture (which, and that the file keeps them), or when the record was
    // far too large to be used: once for the same pictures and lines of the
    // folder, empty otherwise (and after the first time).
    QString TakeNote();
    // For the folder reader (ReaderWalks), once every picture has asked for
    // its line: remembers what was read for the pictures it met, and answers
    // what TakeNote would.
    QString Finish();

  private:
    // A line with text that no picture took, and whose it was (none when
    // Name is empty).
    struct Orphan {
        int Line = 0;
        QString Name;
        bool Skipped = false;
    };

    void Settle(const std::vector<Ref<FolderItem>> &pictures);
    void SettleByListing();
    void NoteLinesBeyond(int pictures);
    bool RecordedLine(const QString &key, QString &line) const;
    QString NoteFor(const std::vector<RecordedPicture> &now);
    // The words for the records that could not be used (far larger than the
    // folder, a rename's that does not match the pictures), once.
    QStringList TooLargeWords();
    QString OrphansText() const;

    Ref<FolderItem> folder_;
    DescriptionReading how_;
    DescriptionsRead outcome_ = DescriptionsRead::Missing;
    QString why_;
    QStringList lines_;
    DescriptionRecord::Unusable recordUnusable_ = DescriptionRecord::Unusable::None;
    RenameJournal::Trouble renameRecordTrouble_ = RenameJournal::Trouble::None;
    std::vector<Orphan> orphans_;
    std::vector<bool> owned_; // per recorded picture: a picture of now took it
    // The record that fits the file, the renames applied; none by position.
    std::optional<DescriptionRecord> record_;
    QHash<QString, int> recordedAt_; // picture key -> its recorded place
    bool fromRenameRecord_ = false;
    bool settled_ = false; // the pictures of now were compared with the record
    bool byName_ = false;
    std::vector<Ref<FolderItem>> pictures_; // of now, once settled
    std::vector<Ref<FolderItem>> met_;      // what the walking reader asked for
    QHash<QString, QString> matched_;       // picture key -> its line, by name
    int givenByName_ = 0, givenByFile_ = 0;
};

// Writes the descriptions file of SelectedFolder from the image list, in the
// order in which the folder reader meets the files (the source folder's
// accepted entries, then the skipped folder's), so that each description
// comes back to its own picture. Entries that the list does not hold (yet)
// keep the line the file gave them. The former file is replaced only once the
// new one is complete; it is left alone when it cannot be read. A file that
// cannot be written is reported. Raises NilObjectException without a source
// folder.
void SaveDescriptionsToFile();
// A SaveDescriptionsToFile is under way (its walk of the folder gives way):
// a rename run begins its record once it has ended, so that the lines it
// writes reach the record rather than a file the record is about to replace.
bool DescriptionsBeingSaved();

// Pictures of folder that a run has given new names (from, to), and nothing
// else changed: where the new names moved them in the folder's order, the
// lines of the descriptions file are moved with them, so that each stays
// with its picture. The file is left as it is when the order holds, and is
// replaced only once the new one is complete. False when it could not be
// written.
bool KeepDescriptionsWithRenamed(const Ref<FolderItem> &folder,
                                 const QList<QPair<QString, QString>> &renames);

// After the program itself wrote pictures of folder anew (resized, marked,
// edited, restored): each is known by its new file from now on, and a JPEG
// written in the place of a picture of another kind, or beside it (photo.jpg
// of photo.png), takes that picture's line, the file being written again
// when the lines must move. Left to the next reading when anything else
// changed too. False when the descriptions file could not be written.
bool KeepDescriptionsWithRewritten(const Ref<FolderItem> &folder);

// The sound file that may accompany picture: the picture's name up to its
// first "." and ".wav", in SelectedFolder. It need not exist.
Ref<FolderItem> GiveMeWav(const Ref<FolderItem> &picture);

} // namespace ZuvuroFichiers
