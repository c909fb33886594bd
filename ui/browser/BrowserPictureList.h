#pragma once
#include "core/images/ImageList.h"
#include "framework/core/Notices.h"
#include "framework/core/Ref.h"

#include <QString>

class DialogPrevWindow;
class FolderItem;
class MenuItem;

// The browser window's picture list "ListPreview": one row per item of the
// open folder (publish check, file name, description), in the gallery's
// order, and what the rows do to the pictures on disk. Publishing and
// skipping move the file between the source folder and the skipped folder,
// a rename takes the thumbnail along, a deletion goes to the Trash; every
// move is checked, and a refused one leaves the file, the item and the row
// as they were, and says so.
//
// Row r always shows item r of ZuvuroFichiers::MyImageFiles; the list keeps
// no link of its own from a row to its item. The rows follow the image
// list's notices, whoever changed it (a reader, a worker, this list): they
// are the first items of the list, all of them but while a refill or a
// window made during a read catches up, and every notice of an item beyond
// them is left to that catching up.
class BrowserPictureList {
  public:
    // The columns of "ListPreview".
    enum Column : int { PublishColumn = 0, NameColumn = 1, DescriptionColumn = 2 };

    explicit BrowserPictureList(DialogPrevWindow &window) : w_(window) {}

    // The rows follow the image list from now on, until StopFollowing;
    // while a reader fills the list, they start with what it has read.
    void FollowImageList();
    void StopFollowing() { list_.Cancel(); }

    // Rebuilds the list from the image list: an unsaved edit is dropped,
    // items whose file has gone leave the image list, the first picture is
    // selected and shown, the title follows the document.
    void RefreshPreview();
    // Publishes or skips the picture of row as its check box says. A move
    // that fails leaves the file and the item where they were, puts the
    // check back and alerts.
    void ActionCell(int row);
    // With a source folder open: sets every row's check box to checked and
    // moves the pictures to match, giving way after each row, then rewrites
    // the descriptions file. A failure stops it; what moved stays moved.
    void CheckAll(bool checked);
    // Moves the picture of the selected row to the Trash, its thumbnail
    // deleted; the next picture is shown.
    void DeleteThisPicture();

    // The control's events.
    void ListPreview_Open();
    void ListPreview_Change();
    void ListPreview_CellAction(int row, int column);
    void ListPreview_DoubleClick();
    bool ListPreview_SortColumn(int column);
    bool ListPreview_DragReorderRows(int position, int parentRow);
    bool ListPreview_KeyDown(const QString &key);
    bool ListPreview_ConstructContextualMenu(const Ref<MenuItem> &base, int x, int y);
    bool ListPreview_ContextualMenuAction(const Ref<MenuItem> &item);

  private:
    void ImageListChanged(const ImageItemList::Notice &notice);
    // The row of the first item that has none yet; row 0 is selected.
    void ListNextItem();
    // Row row shows its item again: check, name, icon, description.
    void ShowItem(int row);
    // Publishes or skips the picture of row, as wanted, moving its file; its
    // row shows the outcome.
    void Publish(int row, bool wanted);
    bool UnpublishMove(int row);
    bool PublishMove(int row);
    void RenamePicture(int row);
    // Moves the picture of row into folder; false, with an alert, when the
    // move failed.
    bool MovePicture(int row, const Ref<FolderItem> &folder, const QString &refusal);

    DialogPrevWindow &w_;
    // Set while the selection goes back to the edited picture after the
    // question about it was cancelled.
    bool puttingSelectionBack_ = false;
    Notices::Subscription list_;
};
