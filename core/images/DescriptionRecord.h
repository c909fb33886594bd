#pragma once
#include "framework/core/Ref.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class FolderItem;

namespace ZuvuroFichiers {

// What tells a file apart when its name does not: a file renamed within its
// disk keeps all four; a file written anew (a copy, an edit saved by another
// program) keeps neither its size and time together nor, mostly, its inode.
struct FileIdentity {
    quint64 Device = 0;
    quint64 Inode = 0;
    qint64 Size = -1;
    qint64 ModifiedNs = 0;
    bool Known = false;

    bool SameInode(const FileIdentity &other) const {
        return Known && other.Known && Device == other.Device && Inode == other.Inode;
    }
    bool operator==(const FileIdentity &other) const {
        return SameInode(other) && Size == other.Size && ModifiedNs == other.ModifiedNs;
    }
};

// The file at path itself (a link is not followed); not Known when nothing is
// there.
FileIdentity IdentityOf(const QString &path);

// A picture of a source folder as the record of its descriptions knows it:
// by its name and its place, with its file's identity.
struct RecordedPicture {
    QString Name;
    bool Skipped = false; // in the skipped folder: its line starts with that folder's name
    FileIdentity Identity;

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

    // The record of folder; none when there is none, it cannot be read, or
    // it was made for another folder at the same path.
    static std::optional<DescriptionRecord> Load(const Ref<FolderItem> &folder);
    // False when it could not be written; the former record is then gone, so
    // that nothing stale stands for the new file.
    bool Save(const Ref<FolderItem> &folder) const;
    static void Forget(const Ref<FolderItem> &folder);
};

// How the pictures a folder holds now find the recorded ones whose lines are
// theirs. A picture takes the line recorded for its own name and place; one
// that another program moved between the folder and its skipped folder takes
// the line of its name in the other place; the JPEG that took the place of
// a picture of another kind (photo.jpg of photo.png) takes that picture's
// line; one renamed by another program is
// recognised by its file's identity, when the recorded name is gone and no
// other picture shares that identity. Anything else starts without a line:
// a description goes to no picture rather than to the wrong one.
struct LineMatch {
    // Per picture of now, the index of the recorded picture it is, or -1.
    std::vector<int> Recorded;
    int ByName = 0; // pictures that got a line by their name
    int ByFile = 0; // renamed pictures that got a line by their file
};
LineMatch MatchPictures(const std::vector<RecordedPicture> &recorded,
                        const std::vector<RecordedPicture> &now, int lineCount);

} // namespace ZuvuroFichiers
