#pragma once
#include <QString>

// The user's edits of the open folder's pictures, made in the image list
// (ZuvuroFichiers::MyImageFiles) and on disk together: publishing and
// skipping (the file moves between the source folder and the skipped
// folder), renaming with the thumbnail, describing, reordering and moving to
// the Trash. The windows ask for them and follow the list's notices; nobody
// else removes an item or moves a picture's file for the user, so that a
// rule over these edits (one that refuses or delays them while a command
// works on the picture) has one place to stand.
//
// Positions are those of the image list. A picture that a running command
// holds is not moved, renamed or trashed, and an alert says why; the moves
// made are told to the commands at work (WorkList.h). Every disk operation
// is checked: one that the disk refuses leaves the file, the item and its
// row as they were, and an alert says so. Each edit is told to the list's listeners
// (Changed, Moved, Removed and, when the shown picture changes, Current).
namespace ZuvuroFichiers {

// Publishes (published) or skips the picture at index, moving its file into
// the source folder or the skipped folder; nothing when it already lies
// there. True when the file moved. The item's row is told of the outcome
// either way, so that a check box the user toggled shows where the picture
// lies. Alerts with "SVDSCK" when the move is refused.
bool PublishPicture(int index, bool published);
// Every picture published (or skipped), giving way after each; the list's
// end is read again at each pass, since a worker may change it meanwhile.
// The descriptions file follows the moves made, also when a failure stops
// the loop (the failure then reaches the caller).
void PublishAll(bool published);
// Renames the picture at index to name, one file name that takes the place
// of no other file; its thumbnail follows and is written again. True when
// renamed; otherwise an alert ("SVDSCK") says why and the row shows the
// name it keeps.
bool RenamePicture(int index, const QString &name);
// The picture's description, in one line: a line break typed or pasted
// becomes a blank.
void DescribePicture(int index, const QString &text);
// Takes the picture at from out and puts it at to, as a dragged row goes;
// the order is the gallery's and a document keeps it, so the document is
// modified.
void ReorderPicture(int from, int to);
// Moves the picture at index to the Trash, deletes its thumbnail (never a
// picture's own file) and removes its item; the descriptions file is
// written again and the document is modified. When the Trash refuses, an
// alert ("BVLRMV") says so and the item stays (following its file, should
// the attempt have renamed it). True when the picture went.
bool TrashPicture(int index);
// Items whose file has gone leave the list, so that row r keeps showing
// item r.
void ForgetGonePictures();

} // namespace ZuvuroFichiers
