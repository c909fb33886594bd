#include "ui/browser/DialogPrev.h"

#include "core/images/ImageList.h"
#include "framework/files/FolderItem.h"
#include "framework/forms/FormBuilder.h"
#include "persistence/SourceFolder.h"

void FilesBox::Go2Folder(const QString &absolutePath, bool raise) {
    Ref<FolderItem> folder = GetFolderItem(absolutePath);
    if (raise && folder)
        ChosenFolder(folder);
}

FormTable DialogPrevWindow::Table() {
    using Forms::Kind;
    using Forms::Member;
    using Forms::On;
    FormTable form;
    form.Properties = {.Name = "DialogPrev", .Title = "Vignora", .Width = 800, .Height = 600};
    form.Rows = {
        {.Name = "ListBoxFolder",
         .Kind = Kind<FilesBox>(),
         .Place = {0, 0, 240, 576},
         .Locks = {.Left = true, .Top = true, .Bottom = true},
         .Handlers = {On(&FilesBox::ChosenFolder, &DialogPrevWindow::ListBoxFolder_ChosenFolder)},
         .Member = Member(&DialogPrevWindow::ListBoxFolder)},
        {.Name = "ListPreview",
         .Kind = Kind<ListBox>(),
         .Place = {240, 0, 560, 576},
         .Locks = {.Left = true, .Top = true, .Right = true, .Bottom = true},
         .Handlers = {On(&ListBox::Change, &DialogPrevWindow::ListPreview_Change)},
         .Member = Member(&DialogPrevWindow::ListPreview),
         // The publish check, the file name and the description.
         .Setup = Forms::Setup<ListBox>([](ListBox &list) {
             list.SetColumnCount(3);
             list.SetColumnWidths(QStringLiteral("24,40%,*"));
             list.SetColumnType(0, ListBox::TypeCheckbox);
             list.SetColumnType(2, ListBox::TypeEditable);
         })},
        {.Name = "ProgressAvanc",
         .Kind = Kind<ProgressBar>(),
         .Place = {0, 580, 800, 16},
         .Locks = {.Left = true, .Right = true, .Bottom = true},
         .Visible = false,
         .Member = Member(&DialogPrevWindow::ProgressAvanc)},
    };
    return form;
}

void DialogPrevWindow::Layout() {
    Forms::ApplyLayout(*this, Table().Properties);
}

void DialogPrevWindow::CreateControls() {
    Forms::BuildControls(*this, Table().Rows);
}

void DialogPrevWindow::Event_Open() {
    // No picture is shown in a new window.
    ZuvuroStrings::LastIndex = -1;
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
    return SingleWindow<DialogPrevWindow>();
}

bool DialogPrevShown() {
    return SingleWindowShown<DialogPrevWindow>();
}
