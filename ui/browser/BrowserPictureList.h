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
// order. The rows ask the image list for every edit of a picture (publish
// or skip, rename, describe, reorder, the Trash: core/images/PictureEdits.h)
// and show what the list then tells; the selected row is the list's current
// picture, which the preview shows.
//
// Row r always shows item r of ZuvuroFichiers::MyImageFiles; the list keeps
// no link of its own from a row to its item. The rows follow the image
// list's notices, whoever changed it (a reader, a worker, these rows): they
// are the first items of the list, all of them but while a refill catches
// up, and every notice of an item beyond them is left to that catching up.
class BrowserPictureList {
  public:
    // The columns of "ListPreview".
    enum Column : int { PublishColumn = 0, NameColumn = 1, DescriptionColumn = 2 };

    explicit BrowserPictureList(DialogPrevWindow &window) : w_(window) {}

    // The rows follow the image list from now on, until StopFollowing;
    // they start with the pictures of the open folder it holds, its current
    // picture selected.
    void FollowImageList();
    void StopFollowing() { list_.Cancel(); }

    // Rebuilds the list from the image list: an unsaved edit is dropped,
    // items whose file has gone leave the image list, the first picture is
    // made current and shown, the title follows the document.
    void RefreshPreview();
    // Publishes or skips the picture of row as its check box says.
    void ActionCell(int row);
    // With a source folder open: every picture published (or skipped).
    void CheckAll(bool checked);
    // Moves the picture of the selected row to the Trash; the next picture
    // is shown.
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
    // The row of the first item that has none yet.
    void ListNextItem();
    // Row row shows its item again: check, name, icon, description.
    void ShowItem(int row);
    // The selection is the current picture's row (none while it has no
    // row yet), and the preview shows that picture.
    void FollowCurrent();

    DialogPrevWindow &w_;
    // Set while the rows follow the image list (or go back to the edited
    // picture after the question about it was cancelled): the selection
    // changes made meanwhile are no choice of the user's.
    bool following_ = false;
    Notices::Subscription list_;
};
