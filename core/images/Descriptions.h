#pragma once
#include "framework/core/Ref.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

class FolderItem;

namespace ZuvuroFichiers {

// Name of the file of a source folder that holds the descriptions, one line
// per picture in the folder reader's order.
inline const QString kDescriptionsFileName = QStringLiteral("descriptions");

// Outcome of reading a folder's descriptions file.
enum class DescriptionsRead { Read, Missing, Unreadable };

// The explanations of the alerts about a descriptions file, with its path.
QString DescriptionsUnreadableText(const Ref<FolderItem> &file);
QString DescriptionsNotWrittenText(const Ref<FolderItem> &file);

// The lines of folder's descriptions file, line endings removed, for the
// pictures as they now stand (FolderDescriptions::Lines).
DescriptionsRead ReadDescriptionLines(const Ref<FolderItem> &folder, QStringList &lines);
// The file's lines as they are, for the rename record itself.
DescriptionsRead ReadDescriptionsFile(const Ref<FolderItem> &folder, QStringList &lines);
// Writes the file whole (false, the former file untouched, when it cannot
// be), and remembers that line i was written for pictures[i] (lines after
// the last picture for none; DescriptionRecord.h). Every writer of the
// descriptions file writes through this.
bool WriteDescriptionsFile(const Ref<FolderItem> &folder, const QStringList &lines,
                           const std::vector<Ref<FolderItem>> &pictures);

// How a folder's descriptions file is read.
struct DescriptionReading {
    // A file read by position, for want of a record that fits it, is
    // remembered as read for the pictures as they stand now: a picture that
    // another program adds, removes or renames before the next reading then
    // moves no line.
    bool Remember = false;
    // A rename run's record (RenameJournal.h) answers first; the run itself
    // reads the file as it is.
    bool ThroughRenameRecord = true;
    // Pictures of the folder itself given new names since the file was
    // written, (former name, new name).
    QList<QPair<QString, QString>> Renamed;
};

// The lines of a folder's descriptions file with the pictures they belong
// to. The file gives its lines by position; when its record (DescriptionRecord.h)
// fits the file and the folder's pictures differ from those it names, each
// line goes to its own picture by name instead, and a picture the record does
// not know has none. Without a record that fits, or when nothing changed,
// the lines go by position.
class FolderDescriptions {
  public:
    explicit FolderDescriptions(const Ref<FolderItem> &folder, const DescriptionReading &how = {});

    DescriptionsRead Outcome() const { return outcome_; }
    // The lines went by name.
    bool ByName() const { return byName_; }

    // The line of entry, a picture of the folder (or of its skipped folder
    // when skipped), as the file holds it for that place (a skipped picture's
    // starting with the skipped folder's name). position is the entry's place
    // among the pictures in the folder reader's order, which a file read by
    // position goes by. False when the picture has no line.
    bool LineFor(const Ref<FolderItem> &entry, bool skipped, int position, QString &line) const;
    // The lines after those of the first listed pictures (by position), or
    // after those of every recorded picture (by name): lines for no picture.
    QStringList Unowned(int listed) const;
    // The lines for the pictures as they stand now, in the folder reader's
    // order, then the lines for no picture; by position, the file's lines.
    QStringList Lines() const;

    // What the user is told when the lines went by name: once for the same
    // pictures of the folder, empty otherwise (and after the first time).
    QString TakeNote();

  private:
    Ref<FolderItem> folder_;
    DescriptionsRead outcome_ = DescriptionsRead::Missing;
    QStringList lines_;
    bool byName_ = false;
    std::vector<Ref<FolderItem>> pictures_;
    QHash<QString, QString> matched_; // picture key (DescriptionRecord.h) -> its line
    int recordedPictures_ = 0;
    int givenByName_ = 0, givenByFile_ = 0;
    QByteArray told_;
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
