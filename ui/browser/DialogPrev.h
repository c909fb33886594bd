#pragma once
#include "framework/core/Ref.h"
#include "framework/forms/Form.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/Window.h"

class FolderItem;

// The folder browser of the browser window. Go2Folder goes to a folder by its
// absolute path and, with raise true, reports it as chosen.
class FilesBox : public ListBox {
  public:
    using ListBox::ListBox;

    void Go2Folder(const QString &absolutePath, bool raise);

    // A folder or file was chosen.
    Event<void(const Ref<FolderItem> &item)> ChosenFolder;
};

// The browser window, so far with the controls that the folder tools fill and
// drive: the picture list, the folder browser and the progress bar.
class DialogPrevWindow : public Window {
  public:
    ListBox *ListPreview = nullptr; // 0 publish check, 1 file name, 2 description
    FilesBox *ListBoxFolder = nullptr;
    ProgressBar *ProgressAvanc = nullptr;

    // Refits the shown picture to the preview and redraws it.
    void ResizeThenRefreshPicture();

    // The window's form: its properties and controls.
    static FormTable Table();

  protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;

  private:
    void ListPreview_Change();
    void ListBoxFolder_ChosenFolder(const Ref<FolderItem> &item);
};

// The single browser window, made when none exists.
Ref<DialogPrevWindow> DialogPrev();
// True when the browser window exists and is shown (tests this before code
// that must not open the window).
bool DialogPrevShown();
