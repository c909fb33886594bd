#pragma once
#include "framework/core/Ref.h"

#include <QString>
#include <QStringList>
#include <memory>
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
class RenameJournal {
  public:
    struct Move {
        QString From; // absolute paths, in the picture folder
        QString To;
    };

    // Writes the record for the renames of folder and makes the hidden
    // folder; nil when either cannot be made (nothing may be renamed then).
    // A full disk raises DiskFullException.
    static std::unique_ptr<RenameJournal> Begin(const Ref<FolderItem> &folder,
                                                const std::vector<Move> &moves);
    ~RenameJournal();

    // The picture of move i to its place on the way; false (the picture
    // stays where it was) when the system refuses.
    bool Leave(size_t i);
    // The picture of move i from the way to its new name, or back to its
    // former one when the new one is taken meanwhile; false when it did not
    // reach its new name.
    bool Arrive(size_t i);
    // Rewrites the descriptions for the names as they are now and removes
    // the record. False when the descriptions could not be written: the
    // record stays, and the next reading of the folder completes it.
    bool Finish();

    // The descriptions of folder as its pictures now stand, when a record
    // lies in it: a run at work in this program answers from its record; a
    // record an earlier program left is completed first. described tells
    // whether the folder had a descriptions file. False when there is none.
    static bool ThroughRecord(const Ref<FolderItem> &folder, bool &described, QStringList &lines);
    // Completes a record that a run of an earlier program left in folder.
    static void CompleteUnfinished(const Ref<FolderItem> &folder);

    struct Picture; // a picture of the folder with its line

  private:
    RenameJournal() = default;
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
    };
    std::vector<Planned> moves_;
};

} // namespace ZuvuroFichiers
