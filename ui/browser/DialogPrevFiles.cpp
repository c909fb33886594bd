// What the picture list does to the pictures on disk: publishing and
// skipping (the file moves between the source folder and the skipped
// folder), renaming with the thumbnail, and moving to the Trash. Every move
// is checked: a refused one leaves the file, the item and the row as they
// were, and says so.
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Descriptions.h"
#include "core/images/ImageList.h"
#include "core/images/Thumbnails.h"
#include "core/images/Trash.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "ui/browser/DialogPrev.h"

namespace {

QString Text(const char *key, const char *builtIn) {
    return Localization::GetLocalizedString(QString::fromLatin1(key), QString::fromUtf8(builtIn));
}

QString NotSkipped() {
    return Text("DialogPrev.TextNotSkipped",
                "The picture stays published: it could not be moved into the skipped folder, "
                "which may already hold a file of its name.");
}

QString NotPublished() {
    return Text("DialogPrev.TextNotPublished",
                "The picture stays unpublished: it could not be moved back into the source "
                "folder, which may already hold a file of its name.");
}

QString PictureNotRenamed() {
    return Text("DialogPrev.TextPictureNotRenamed",
                "The picture keeps its name: the new name is taken by another file of its "
                "folder, or it is no file name (at most 255 bytes, without \"/\").");
}

const QString kPlace = QStringLiteral("SVDSCK");

// A second reference to the same item, which an operation may move while
// the first still names the item where it was.
Ref<FolderItem> Copy(const Ref<FolderItem> &item) {
    return GetFolderItem(item.get().NativePath());
}

bool SameFolder(const FolderItem &a, const FolderItem &b) {
    return a.AbsolutePath() == b.AbsolutePath() || (a.Exists() && a.SameItem(b));
}

// True when file is the picture or movie of some item of the image list: a
// thumbnail of that name (thumbnails kept beside the pictures, without an
// affix) is that picture and must not be touched as a thumbnail.
bool IsSomePicture(const FolderItem &file) {
    for (const ImageItemList::Item &item : ZuvuroFichiers::MyImageFiles)
        if (item && item->Chemin && item->Chemin->AbsolutePath() == file.AbsolutePath())
            return true;
    return false;
}

bool IsThumbnailToTouch(const Ref<FolderItem> &mini) {
    return mini && mini->Exists() && !mini->Directory() && !IsSomePicture(*mini);
}

void MakeThumbnail(const Ref<FolderItem> &mini, const Ref<FolderItem> &picture) {
    ZuvuroFichiers::CreateOneMini(mini, picture, ZuvuroFichiers::ImageQuality,
                                  ZuvuroStrings::Taille, ZuvuroStrings::Size4Thumbs);
}

} // namespace

bool DialogPrevWindow::MovePicture(int row, const Ref<FolderItem> &folder, const QString &refusal) {
    const ImageItemList::Item item = ZuvuroFichiers::MyImageFiles(row);
    const Ref<FolderItem> file = Copy(item->Chemin);
    const Ref<FolderItem> parent = file->Parent();
    // A skipped folder set to the source folder itself: nothing moves.
    if (parent && SameFolder(*parent, folder.get()))
        return true;
    const bool ready = folder->Exists() ? folder->Directory() : folder->CreateAsFolder();
    if (ready && file->MoveFileTo(folder)) {
        item->Chemin = file;
        return true;
    }
    ListPreview->SetCellCheck(row, 0, item->Checked);
    ZuvuroErreurs::Message(AlertLevel::Stop, refusal, kPlace);
    return false;
}

bool DialogPrevWindow::UnpublishMove(int row) {
    const ImageItemList::Item item = ZuvuroFichiers::MyImageFiles(row);
    if (!MovePicture(row, ZuvuroFichiers::SkippedFolderItem, NotSkipped()))
        return false;
    item->Checked = false;
    return true;
}

bool DialogPrevWindow::PublishMove(int row) {
    using namespace ZuvuroFichiers;
    const ImageItemList::Item item = MyImageFiles(row);
    if (!MovePicture(row, SelectedFolder, NotPublished()))
        return false;
    item->Checked = true;
    item->Mini = TheMini(item->Chemin);
    if (ZuvuroStrings::ThumbsAvailable && item->Mini && !item->Mini->Exists())
        MakeThumbnail(item->Mini, item->Chemin);
    // An empty skipped folder goes; the system keeps one that holds
    // anything, hidden items included.
    const Ref<FolderItem> skipped = SkippedFolderItem;
    if (skipped && skipped->Exists() && skipped->Directory() && skipped->Count() == 0 &&
        !SameFolder(*skipped, SelectedFolder.get()))
        skipped->Delete();
    return true;
}

void DialogPrevWindow::ActionCell(int row) {
    const ImageItemList::Item item = ZuvuroFichiers::MyImageFiles(row);
    const bool wanted = ListPreview->CellCheck(row, 0);
    if (!wanted && item->Checked)
        UnpublishMove(row);
    else if (wanted && !item->Checked)
        PublishMove(row);
}

void DialogPrevWindow::CheckAll(bool checked) {
    if (!ZuvuroFichiers::SelectedFolder)
        return;
    // The descriptions are matched to the pictures by their order in the
    // folders, which every move changes: the file follows the moves made,
    // also those before a failure that stops the loop.
    auto keepDescriptions = [] { ZuvuroFichiers::SaveDescriptionsToFile(); };
    try {
        // A worker may change the image list while the loop gives way, so
        // its end is read again at every pass; item i is row i.
        for (int i = 0; i <= ZuvuroFichiers::n; ++i) {
            ListPreview->SetCellCheck(i, 0, checked);
            ActionCell(i);
            Yield();
        }
    } catch (...) {
        keepDescriptions();
        throw;
    }
    keepDescriptions();
}

void DialogPrevWindow::RenamePicture(int row) {
    const ImageItemList::Item item = ZuvuroFichiers::MyImageFiles(row);
    const Ref<FolderItem> file = Copy(item->Chemin);
    const QString oldName = file->Name();
    const QString newName = ListPreview->Cell(row, 1);
    if (newName == oldName)
        return;
    // One file name, never over another file (the rename refuses an
    // existing name).
    if (!Files::IsOneComponent(newName) || !file->SetName(newName)) {
        ListPreview->SetCell(row, 1, oldName);
        ZuvuroErreurs::Message(AlertLevel::Stop, PictureNotRenamed(), kPlace);
        return;
    }
    const Ref<FolderItem> mini = item->Mini;
    item->Chemin = file;
    if (!IsThumbnailToTouch(mini))
        return;
    const QString miniName = ZuvuroFichiers::TheMiniName(file);
    const Ref<FolderItem> thumb = Copy(mini);
    // A thumbnail whose new name is taken stays as it was; the next build
    // of the pages makes the renamed picture's own.
    if (miniName.isEmpty() || !thumb->SetName(miniName))
        return;
    item->Mini = thumb;
    MakeThumbnail(thumb, file);
}

void DialogPrevWindow::DeleteThisPicture() {
    using namespace ZuvuroFichiers;
    const int k = ListPreview->ListIndex();
    if (k < 0)
        return;
    const ImageItemList::Item item = MyImageFiles(k);
    if (!item->Chemin || !item->Chemin->Exists())
        return;
    // The edits of a picture that leaves the list must not be saved over the
    // picture that takes its place.
    if (k == ZuvuroStrings::LastIndex && ZuvuroStrings::Dirty)
        MakeDirty(false);
    const Ref<FolderItem> file = Copy(item->Chemin);
    if (!MoveFileToTrash(file)) {
        // The move may have given the file a free name before the Trash
        // refused it: the item and its row follow the file.
        if (file->Exists()) {
            item->Chemin = file;
            ListPreview->SetCell(k, 1, file->Name());
        }
        ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroStrings::TextUnableDelete(),
                               QStringLiteral("BVLRMV"));
        return;
    }
    if (IsThumbnailToTouch(item->Mini))
        item->Mini->Delete();
    MyImageFiles.Remove(k);
    n = MyImageFiles.Count() - 1;
    int &shown = ZuvuroStrings::LastIndex;
    if (shown == k)
        shown = -1;
    else if (shown > k)
        --shown;
    ListPreview->RemoveRow(k);
    const int count = ListPreview->ListCount();
    const int next = k < count ? k : k - 1;
    if (next >= 0)
        ListPreview->SetListIndex(next);
    SaveDescriptionsToFile();
    ResizeThenRefreshPicture();
    ZuvuroStrings::DirtyDoc = true;
    SetModified(true);
}
