#pragma once
#include "core/images/DescriptionRecord.h"
#include "framework/core/Ref.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class FolderItem;

namespace ZuvuroFichiers {

// The pictures of a source folder in the order in which the folder reader
// meets them: the folder's listed pictures, then its skipped folder's.
std::vector<Ref<FolderItem>> PicturesInReaderOrder(const Ref<FolderItem> &folder);

// The record that a rename run keeps in its folder, so that every
// description stays with its picture at every moment of the run, however it
// ends.
//
// The descriptions file gives its lines to the pictures by their places in
// the folder's order, and new names change those places. Before the first
// rename the run writes, into the hidden folder ".vignora-renaming" of the
// picture folder, each picture (by its device and inode, which a rename
// keeps) with its line, and the renames it is about to make. Each picture
// goes through that hidden folder on its way to its new name (so two
// pictures may swap names), and once all are in place the descriptions file
// is rewritten for the new order and the record removed.
//
// Whoever reads the descriptions of the folder meanwhile gets them through
// the record, each picture's line where the picture is now. A record that a
// run left behind (the program was killed) is completed by the next reading
// of the folder: pictures still on their way take their new names (or their
// former ones when those are taken), the descriptions are rewritten and the
// record removed.
//
// The folder may have been copied, or moved to another disk and back, before
// that reading: its files then have new inodes, and a new inode may be one
// that another picture of the record had. So the record also keeps each
// picture's names (before, after, and on the way) and a digest of its
// content, and a record left behind is completed by those alone
// (RecordedPlaces.h). Where they cannot tell which picture is which (a
// described picture changed or gone since), nothing is moved, the
// descriptions file stays as it is, and the reading says so. Records of the
// earlier kind, which knew the pictures by their inodes only, are still
// completed, though never so as to write the descriptions with fewer lines
// than they had.
class RenameJournal {
  public:
    struct Move {
        QString From; // absolute paths, in the picture folder
        QString To;
        // The picture's file as the run took it; when not Known, the file at
        // From when the record is made.
        FileIdentity Identity = {};
    };

    // Writes the record for the renames of folder and makes the hidden
    // folder; nil when either cannot be made (nothing may be renamed then).
    // Move i of the record is moves[i], also for a picture that is no longer
    // at its From (that one stays where it went). A full disk raises
    // DiskFullException.
    static std::unique_ptr<RenameJournal> Begin(const Ref<FolderItem> &folder,
                                                const std::vector<Move> &moves);
    // A record that was not concluded stays, as after a kill: the next
    // reading of the folder completes it.
    ~RenameJournal();

    // The picture of move i to its place on the way; false (nothing moves)
    // when the file at From is no longer the picture of the move, or when
    // the system refuses.
    bool Leave(size_t i);
    // The picture of move i from the way to its new name, or back to its
    // former one when the new one is taken meanwhile; false when it did not
    // reach its new name.
    bool Arrive(size_t i);
    // Rewrites the descriptions for the names as they are now and removes
    // the record. False when the descriptions could not be written: the
    // record stays, and the next reading of the folder completes it.
    bool Finish();
    // The end of every run, however it went: each picture still on its way
    // arrives (Arrive), then Finish. Once done, it does nothing more and
    // answers true.
    bool Conclude();

    // The user's descriptions while a run of this program renames the
    // pictures of folder: (path, line) for each picture of the image list,
    // the line as the descriptions file holds it. The run's record takes
    // them, by the picture's file, or for a picture on its way by the name
    // it left (the list names it so), and writes them with the new names at
    // its end. False when no run is at work on folder: the caller writes the
    // file itself.
    static bool TakeLines(const Ref<FolderItem> &folder,
                          const std::vector<std::pair<QString, QString>> &lines);

    // Why a record that lies in a folder was not used.
    enum class Trouble {
        None,
        TooLarge,  // far larger than the folder could need (ReadRecordWithin)
        Unmatched, // the pictures it names are not all found as it knew them
    };
    // The descriptions of folder as its pictures now stand, when a record
    // lies in it: a run at work in this program answers from its record; a
    // record an earlier program left is completed first. described tells
    // whether the folder had a descriptions file. False when there is none,
    // and when the record cannot be used (trouble says why): it is then left
    // as it is, and so are the pictures and the descriptions file.
    static bool ThroughRecord(const Ref<FolderItem> &folder, bool &described, QStringList &lines,
                              Trouble *trouble = nullptr);
    // Completes a record that a run of an earlier program left in folder.
    static void CompleteUnfinished(const Ref<FolderItem> &folder);

    struct Picture; // a picture of the folder with its line

  private:
    RenameJournal() = default;
    // A record that an earlier program left in folder, as it was written.
    static std::unique_ptr<RenameJournal> Read(const Ref<FolderItem> &folder,
                                               const QJsonObject &record);
    // Where the pictures of a record read from the disk are now: by their
    // names and contents (placed_), or, for a record of the earlier kind, by
    // their inodes. False when that cannot be told.
    bool PlaceByNames();
    bool PlaceByInodes() const;
    // The picture of the record that the file p is now.
    std::shared_ptr<Picture> Whose(const Ref<FolderItem> &p) const;
    // Every picture with a description is one of order (the folder's
    // pictures): the descriptions written for them lose no line.
    bool KeepsEveryLine(const std::vector<Ref<FolderItem>> &order) const;
    // The lines for the pictures as they stand now, and those pictures.
    QStringList CurrentLines(std::vector<Ref<FolderItem>> *pictures = nullptr) const;
    bool Write() const;

    Ref<FolderItem> folder_;
    QString key_;
    QString way_; // the hidden folder
    bool hadDescriptions_ = false;
    std::vector<std::shared_ptr<Picture>> pictures_;
    QStringList tail_; // lines beyond the pictures
    struct Planned {
        Move move;
        QString via;
        std::shared_ptr<Picture> picture;
        bool recorded = true; // false: the picture had left its From already
    };
    std::vector<Planned> moves_;
    bool concluded_ = false;
    int format_ = 2; // of a record read from the disk
    // For a record read from the disk and placed by names: the picture at
    // each path, kept up as the pictures arrive.
    std::optional<QHash<QString, std::shared_ptr<Picture>>> placed_;
};

} // namespace ZuvuroFichiers
