#include "ui/browser/DialogPrev.h"

#include "core/images/ImageList.h"
#include "framework/files/FolderItem.h"
#include "persistence/SourceFolder.h"

namespace {
std::weak_ptr<DialogPrevWindow> theWindow;
} // namespace

void FilesBox::Go2Folder(const QString &absolutePath, bool raise) {
    Ref<FolderItem> folder = GetFolderItem(absolutePath);
    if (raise && folder)
        ChosenFolder(folder);
}

void DialogPrevWindow::Layout() {
    SetName(QStringLiteral("DialogPrev"));
    SetTitle(QStringLiteral("Vignora"));
    SetSize(800, 600);
}

void DialogPrevWindow::CreateControls() {
    ListBoxFolder = NewControl<FilesBox>(QStringLiteral("ListBoxFolder"));
    ListBoxFolder->SetPlace(0, 0, 240, 576);
    ListBoxFolder->SetLocks(true, true, false, true);
    ListBoxFolder->ChosenFolder = [this](const Ref<FolderItem> &item) {
        ListBoxFolder_ChosenFolder(item);
    };

    ListPreview = NewControl<ListBox>(QStringLiteral("ListPreview"));
    ListPreview->SetPlace(240, 0, 560, 576);
    ListPreview->SetLocks(true, true, true, true);
    ListPreview->SetColumnCount(3);
    ListPreview->SetColumnWidths(QStringLiteral("24,40%,*"));
    ListPreview->SetColumnType(0, ListBox::TypeCheckbox);
    ListPreview->SetColumnType(2, ListBox::TypeEditable);
    ListPreview->Change = [this] { ListPreview_Change(); };

    ProgressAvanc = NewControl<ProgressBar>(QStringLiteral("ProgressAvanc"));
    ProgressAvanc->SetPlace(0, 580, 800, 16);
    ProgressAvanc->SetLocks(true, false, true, true);
    ProgressAvanc->SetVisible(false);
}

void DialogPrevWindow::ListPreview_Change() {
    // The shown picture follows the selected row; no row, no picture.
    const int row = ListPreview->ListIndex();
    ZuvuroStrings::LastIndex = row;
}

void DialogPrevWindow::ListBoxFolder_ChosenFolder(const Ref<FolderItem> &item) {
    if (item && item->Directory())
        ZuvuroFichiers::SaveOrigin(item);
}

void DialogPrevWindow::ResizeThenRefreshPicture() {
    if (ListPreview)
        ListPreview->Refresh();
}

Ref<DialogPrevWindow> DialogPrev() {
    std::shared_ptr<DialogPrevWindow> w = theWindow.lock();
    if (!w || w->IsClosed()) {
        w = std::make_shared<DialogPrevWindow>();
        theWindow = w;
        w->Create();
        // No picture is shown in a new window.
        ZuvuroStrings::LastIndex = -1;
    }
    return Ref<DialogPrevWindow>(w);
}

bool DialogPrevShown() {
    std::shared_ptr<DialogPrevWindow> w = theWindow.lock();
    return w && !w->IsClosed() && w->Visible();
}
