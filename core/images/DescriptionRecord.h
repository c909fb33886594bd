#pragma once
#include "framework/core/Ref.h"
#include "framework/files/FileAccess.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class FolderItem;

namespace ZuvuroFichiers {

// A file's identity (framework/files/FileAccess.h), which the records keep.
using Files::FileIdentity;
using Files::IdentityOf;

// What tells a file apart when neither its name nor its inode does: a sync
// tool that "renames" a picture writes a copy under the new name and removes
// the old one, and the copy holds the same bytes. A digest of the file's
// size and its first 16 KiB (where a photograph keeps its capture data and
// the start of its own pixels): what a copy keeps whole, read in a time that
// does not grow with the picture, and mostly from what the folder reader's
// look at the file's type has just brought in. Empty when the file cannot
// be read.
QByteArray ContentDigestOf(const QString &path);

// A picture of a source folder as the record of its descriptions knows it:
// by its name and its place, with its file's identity.
struct RecordedPicture {
    QString Name;
    bool Skipped = false; // in the skipped folder: its line starts with that folder's name
    FileIdentity Identity;
    // ContentDigestOf its file, kept for the pictures with a description
    // (those a copy must not lose); empty for the others.
    QByteArray Content;
    // Not in the folder when the record was made: its line is kept for it,
    // should it come back, and the user was told.
    bool Gone = false;
    // Where the file was found; not stored.
    QString Path;

    bool SamePlace(const RecordedPicture &other) const {
        return Skipped == other.Skipped && Name == other.Name;
    }
};

// One text per picture of a folder, whatever its place: its name and whether
// it lies in the skipped folder.
QString PictureKey(bool skipped, const QString &name);

// A picture of folder's (PicturesInReaderOrder) that lies in its skipped
// folder rather than in the folder itself.
bool InSkippedFolder(const Ref<FolderItem> &picture, const Ref<FolderItem> &folder);

// How much of a folder's descriptions, its file and its record, is believed:
// a few lines for each entry of the folder and of its skipped folder, and
// room for a small folder's. What lies beyond was written by something else
// than the program for this folder, and reading it would cost in proportion
// to what someone wrote rather than to the folder.
struct DescriptionLimits {
    int Lines = 0;
    qint64 FileBytes = 0;
    qint64 RecordBytes = 0;
    int RecordPictures = 0;

    // What every folder is allowed, without counting its entries.
    static DescriptionLimits Always();
    // more: entries held elsewhere for the folder (the pictures that a
    // rename has on their way through a folder of its own).
    static DescriptionLimits Of(const Ref<FolderItem> &folder, qint64 more = 0);
};

// A record of folder's pictures as JSON, trusted only as far as it fits the
// folder: read (read(bytes, maxBytes), false with errno EFBIG for a file of
// more than maxBytes, which are then not read) within what every folder is
// allowed, and only when larger within what folder's entries allow (more as
// for DescriptionLimits::Of); nor parsed into more values than those
// pictures could need. None when it cannot be read; none with tooLarge set
// when it is far larger than the folder.
std::optional<QJsonObject>
ReadRecordWithin(const std::function<bool(QByteArray &bytes, qint64 maxBytes)> &read,
                 const Ref<FolderItem> &folder, qint64 more, bool *tooLarge);

// pictures (in the folder reader's order) as the record knows them.
std::vector<RecordedPicture> RecordedPicturesOf(const Ref<FolderItem> &folder,
                                                const std::vector<Ref<FolderItem>> &pictures);

// Which picture each line of a folder's descriptions file was read or written
// for. The file itself holds its lines by position only, and another program
// that adds, removes or renames pictures moves them all; this record lets
// the next reading give each line back to its picture.
//
// It lives in the user's state folder ($XDG_STATE_HOME/vignora/descriptions),
// one file per source folder named after the folder's path, not in the
// folder: nothing new appears among the user's pictures, nothing of it is
// published with a site that the folder is, and it holds any number of
// pictures on any disk, read-only ones included. A folder moved or copied
// elsewhere leaves its record behind, and a folder put in its place does
// not take it over; such a folder is read by position, as one that has
// none.
struct DescriptionRecord {
    // The lines the record was made for: a file edited since (by hand, by
    // another program) no longer matches it, and the record is not used.
    QByteArray Digest;
    // Line i of the file was for picture i; lines after the last picture
    // were for none.
    std::vector<RecordedPicture> Pictures;
    // The pictures the folder held when the user was last told that its
    // lines went by name, so that the same change is told once.
    QByteArray Told;

    static QByteArray DigestOf(const QStringList &lines);
    static QByteArray DigestOf(const std::vector<RecordedPicture> &pictures);

    // Why a record that is there is not used.
    enum class Unusable {
        None,
        TooLarge, // far larger than the folder (DescriptionLimits): not read whole
        Damaged,  // it cannot be read, or is no record
        Foreign,  // made for another folder at the same path
    };
    // The record of folder; none when there is none, and when it cannot be
    // used, which sets why.
    static std::optional<DescriptionRecord> Load(const Ref<FolderItem> &folder,
                                                 Unusable *why = nullptr);
    // Where the record of folder is kept.
    static QString PathOf(const Ref<FolderItem> &folder);
    // Writes it for the file's lines, the digests of the described pictures'
    // contents made where the record had none for their files. False when it
    // could not be written; the former record is then gone, so that nothing
    // stale stands for the new file.
    bool Save(const Ref<FolderItem> &folder, const QStringList &lines);
    static void Forget(const Ref<FolderItem> &folder);

  private:
    void FillContents(const Ref<FolderItem> &folder, const QStringList &lines);
};

// The description that line gives the picture it is recorded for: a skipped
// picture's less the skipped folder's name it starts with.
QString DescriptionIn(const QString &line, bool skipped);

// How the pictures a folder holds now find the recorded ones whose lines are
// theirs. A picture takes the line recorded for its own name and place; one
// that another program moved between the folder and its skipped folder takes
// the line of its name in the other place; the JPEG that took the place of
// a picture of another kind (photo.jpg of photo.png) takes that picture's
// line; one renamed by another program is
// recognised by its file's identity, when the recorded name is gone and no
// other picture shares that identity; one copied under a new name and the
// original removed, by its content (contentOf, asked only of a picture that
// no name or file matched and whose size is a lost picture's). Anything
// else starts without a line: a description goes to no picture rather than
// to the wrong one.
struct LineMatch {
    // Per picture of now, the index of the recorded picture it is, or -1.
    std::vector<int> Recorded;
    // Per picture of now, its ContentDigestOf where the match made it.
    std::vector<QByteArray> Content;
    int ByName = 0; // pictures that got a line by their name
    int ByFile = 0; // renamed or copied pictures that got a line by their file
};
using ContentOf = std::function<QByteArray(size_t now)>;
LineMatch MatchPictures(const std::vector<RecordedPicture> &recorded,
                        const std::vector<RecordedPicture> &now, int lineCount,
                        const ContentOf &contentOf = {});

} // namespace ZuvuroFichiers
