// The browser window's own life: opening at its stored place, keeping its
// frame, drops, the background drag, the questions before it closes, and the
// menu items it serves.
#include "core/host/EditedPicture.h"
#include "core/host/HostServices.h"
#include "core/host/Questions.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Screen.h"
#include "framework/ui/DragItem.h"
#include "framework/ui/Menu.h"
#include "persistence/DocumentCommands.h"
#include "persistence/ProjectDocument.h"
#include "persistence/SourceFolder.h"
#include "platform/toolbar/HIToolbar.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/browser/DialogPrev.h"

#include <QCursor>
#include <QMainWindow>
#include <QMargins>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

Ref<MenuItem> MenuItemNamed(const char *name) {
    Ref<MenuBar> bar = MenuBar::Installed();
    return bar ? bar->FindItem(QString::fromLatin1(name)) : Ref<MenuItem>();
}

void EnableItem(const char *name) {
    if (Ref<MenuItem> item = MenuItemNamed(name))
        item->Enabled = true;
}

// The lowest value of a range of size span that starts at start when the
// window of size size is to lie on it: the whole window where it fits, its
// top or left edge at least.
int Clamped(int value, int start, int span, int size) {
    return std::clamp(value, start, start + std::max(0, span - size));
}

int AskAboutDocument() {
    const QString name =
        ZuvuroFichiers::Doc ? ZuvuroFichiers::Doc->Name() : ZuvuroStrings::TextUntitledDoc();
    return ZuvuroInterface::AskUserWithin(ZuvuroInterface::savemessage(),
                                          ZuvuroStrings::StaticSaveThisDoc() + name +
                                              ZuvuroStrings::QuestionMark(),
                                          ZuvuroInterface::Oui(), ZuvuroInterface::Non(),
                                          ZuvuroInterface::cancel(), DialogPrev().raw());
}

} // namespace

QMargins DialogPrevWindow::FrameAroundContent() const {
    if (!NativeWindow())
        return {};
    const QRect frame = FrameRect();
    return QMargins(std::max(0, Left() - frame.left()), std::max(0, Top() - frame.top()),
                    std::max(0, frame.right() - (Left() + Width() - 1)),
                    std::max(0, frame.bottom() - (Top() + Height() - 1)));
}

ScreenInfo DialogPrevWindow::StoredScreen() {
    // The screen the stored frame was on, when it is still there.
    const int left = std::abs(ZuvuroInterface::DialogPrevLeft);
    const int top = std::abs(ZuvuroInterface::DialogPrevTop);
    return ScreenHolding(left + std::abs(ZuvuroInterface::DialogPrevWidth) / 2, top);
}

void DialogPrevWindow::PlaceFromPreferences() {
    // The preferences may hold a frame from a larger screen, or one written
    // by hand: the whole frame stays on the screen, so that it can always be
    // reached and moved, and the least size gives way to a screen too small
    // for it.
    const ScreenInfo screen = StoredScreen();
    // Made now, the window learns from the window manager the frame it will
    // have.
    if (QMainWindow *native = NativeWindow())
        native->winId();
    const QMargins frame = FrameAroundContent();
    // A width below the least one was never the window's own: the defaults'
    // of a first start, or a previous version's smaller window. The window
    // then opens as it was designed (as its form built it), where the
    // preview has room beside the whole list.
    const int stored = std::abs(ZuvuroInterface::DialogPrevWidth);
    int width = stored >= MinWidth() ? stored : std::max(MinWidth(), Width());
    const int room = screen.AvailableWidth - frame.left() - frame.right();
    if (screen.AvailableWidth > 0)
        width = std::min(width, std::max(1, room));
    SetWidth(width);
    int left = std::abs(ZuvuroInterface::DialogPrevLeft);
    if (screen.AvailableWidth > 0)
        left = Clamped(left, screen.AvailableLeft + frame.left(), room, width);
    SetLeft(left);
    PlaceTopFromPreferences();
}

void DialogPrevWindow::PlaceTopFromPreferences() {
    // Also after the toolbar came above the content: the content keeps its
    // stored place, and the toolbar and title bar stay on the screen. The
    // layout's height holds unless the screen is lower.
    const ScreenInfo screen = StoredScreen();
    const QMargins frame = FrameAroundContent();
    const int room = screen.AvailableHeight - frame.top() - frame.bottom();
    if (screen.AvailableHeight > 0 && Height() > room)
        SetHeight(std::max(1, room));
    int top = std::abs(ZuvuroInterface::DialogPrevTop);
    if (screen.AvailableHeight > 0)
        top = Clamped(top, screen.AvailableTop + frame.top(), room, Height());
    SetTop(top);
}

void DialogPrevWindow::StoreFrame() {
    ZuvuroInterface::DialogPrevTop = Top();
    ZuvuroInterface::DialogPrevLeft = Left();
    ZuvuroInterface::DialogPrevWidth = Width();
    ZuvuroInterface::DialogPrevHeight = Height();
}

void DialogPrevWindow::Event_Open() {
    PlaceFromPreferences();
    Pictures.FollowImageList();
    Folders.FollowSourceFolder();
    BehaveSplitters();
    GiveTheListItsShare();
    panesWidth_ = Width();
    AcceptFileDrop(QStringLiteral("special/folder"));
    BrowserHooks::Call(BrowserHooks::WindowTargets().SetWindowProxy, this, QStringLiteral("VgNa"),
                       QStringLiteral("VgNd"));
    ListBoxFolder->SetFocus();
    AddMenuHandlers();
    // The editor's saver: the document commands ask about the edited picture
    // through it.
    ZuvuroInterface::SetPreviewImageSaver([] { DialogPrev()->SavePreviewImage(); });
    Tools.Create();
}

void DialogPrevWindow::BehaveSplitters() {
    CanvasSplitter->behave();
    CanvasSplitterFolders->behave();
}

void DialogPrevWindow::StoreSplitters() {
    ZuvuroInterface::DialogPrevFoldersSlider = CanvasSplitterFolders->Left();
    ZuvuroInterface::DialogPrevFilesSlider = CanvasSplitter->Left();
}

void DialogPrevWindow::CanvasSplitter_Open() {
    CanvasSplitter->setHandleType(4);
}

void DialogPrevWindow::CanvasSplitterFolders_Open() {
    CanvasSplitterFolders->setHandleType(4);
}

void DialogPrevWindow::CanvasSplitter_Moved(int distance) {
    Refresh();
    ZuvuroInterface::DialogPrevFilesSlider = CanvasSplitter->Left();
    // The canvas changed size: the picture and the movie are fitted to it
    // again.
    Preview.FitPreviewToCanvas();
    splitterMoved_ |= distance != 0;
    if (distance != 0 && !placingPane_)
        NoteUsersPane(true);
    LimitSplitters();
}

void DialogPrevWindow::CanvasSplitterFolders_Moved(int distance) {
    Refresh();
    ZuvuroInterface::DialogPrevFoldersSlider = CanvasSplitterFolders->Left();
    splitterMoved_ |= distance != 0;
    if (distance != 0 && !placingPane_)
        NoteUsersPane(false);
    LimitSplitters();
}

void DialogPrevWindow::NotePaneLayout() {
    layoutPanePlace_ = CanvasSplitter->Left();
    layoutPreviewWidth_ = CvPreview->Width();
    foldersPlace_ = CanvasSplitterFolders->Left();
    listShare_ = PaneShare();
}

void DialogPrevWindow::NoteUsersPane(bool paneBar) {
    // The folder bar moves where the room starts: the list keeps the share
    // it now has.
    listShare_ = PaneShare();
    // Either drag takes the folder pane as it now is, the place it gave the
    // preview included.
    if (paneBar)
        usersPanePlace_ = CanvasSplitter->Left();
    foldersPlace_ = CanvasSplitterFolders->Left();
}

double DialogPrevWindow::PaneShare() const {
    const int start = ListPreview->Left() - CanvasSplitter->Width();
    const int end = CvPreview->Left() + CvPreview->Width();
    return end > start ? double(CanvasSplitter->Left() - start) / (end - start) : 0.0;
}

int DialogPrevWindow::PanePlaceFor(double share, int foldersPlace) const {
    const int start = ListPreview->Left() - CanvasSplitter->Width() + foldersPlace -
                      CanvasSplitterFolders->Left();
    const int end = CvPreview->Left() + CvPreview->Width();
    return start + int(std::lround(share * (end - start)));
}

void DialogPrevWindow::GiveTheListItsShare() {
    // The places are worked out with the folder bar where it belongs (the
    // layout's place or the user's); it gives way below only for the
    // preview.
    const int place = CanvasSplitter->Left();
    const int listShift = foldersPlace_ - CanvasSplitterFolders->Left();
    const int shared = PanePlaceFor(listShare_, foldersPlace_);
    // Where the list holds its columns whole, and how far the bar may go
    // before the preview is narrower than designed.
    const int whole = place + listShift + ListPreview->LeastWidth() - ListPreview->Width();
    const int previewKept = place + CvPreview->Width() - layoutPreviewWidth_;
    int target = std::max({shared, std::min({whole, previewKept, usersPanePlace_}),
                           std::min(layoutPanePlace_, usersPanePlace_)});
    int folders = foldersPlace_;
    // Narrower than designed (a small screen, the drawer's strip over the
    // window), the preview keeps a width a photo can be judged at while the
    // list can give it what it has beyond its columns and the folder pane
    // what it has beyond its least, so that names and descriptions still
    // read whole. A user who placed the pane bar has chosen the preview's
    // width.
    const int usable = place + CvPreview->Width() - kUsablePreviewWidth;
    if (target > usable && usersPanePlace_ == std::numeric_limits<int>::max()) {
        target = std::max(usable, std::min(target, whole));
        const int fromFolders =
            std::min(target - usable, std::max(0, folders - CanvasSplitterFolders->MinLimit));
        folders -= fromFolders;
        target -= fromFolders;
    }
    const int foldersNow = CanvasSplitterFolders->Left();
    if (target == place && folders == foldersNow)
        return;
    // The bars move: from here the limits keep them apart, and they follow
    // the window's new size before a bar is placed.
    splitterMoved_ = true;
    // The window's own moves are no drags of the user's.
    placingPane_ = true;
    struct Placed {
        bool &flag;
        ~Placed() { flag = false; }
    } placed{placingPane_};
    // The bar that moves away from the other goes first, so that they never
    // meet on the way.
    const auto placeFolders = [&] {
        LimitSplitters();
        CanvasSplitterFolders->setPosition(folders);
    };
    const auto placePane = [&] {
        LimitSplitters();
        CanvasSplitter->setPosition(target);
    };
    if (folders < foldersNow) {
        placeFolders();
        placePane();
    } else {
        placePane();
        placeFolders();
    }
    LimitSplitters();
}

void DialogPrevWindow::LimitSplitters() {
    // behave re-applies a bar and reports it as a move of 0, the window's
    // Open included; the layout's limits (the folder bar up to 280 whatever
    // the pane bar's place) hold until a bar has really moved.
    if (!splitterMoved_)
        return;
    CanvasSplitterFolders->MaxLimit = CanvasSplitter->Left() - 100;
    CanvasSplitter->MinLimit = CanvasSplitterFolders->Left() + CanvasSplitterFolders->Width() + 100;
    CanvasSplitter->MaxLimit = CvPreview->Left() + CvPreview->Width() - 100;
}

void DialogPrevWindow::Event_Moved() {
    StoreFrame();
}

void DialogPrevWindow::Event_Resizing() {
    if (!ZuvuroStrings::Quitting)
        Preview.FitPreviewToCanvas();
    BehaveSplitters();
    if (!ZuvuroStrings::Quitting)
        GiveTheListItsShare();
    panesWidth_ = Width();
}

void DialogPrevWindow::Event_Resized() {
    ZuvuroInterface::DialogPrevWidth = Width();
    ZuvuroInterface::DialogPrevHeight = Height();
    // A size the program set itself raises no Resizing: the panes share the
    // new width all the same.
    if (panesWidth_ != Width() && !ZuvuroStrings::Quitting)
        Event_Resizing();
}

void DialogPrevWindow::Event_Maximize() {}

bool DialogPrevWindow::Event_MouseDown(int, int) {
    const QPoint mouse = QCursor::pos();
    offsetX = mouse.x() - Left();
    offsetY = mouse.y() - Top();
    return true;
}

void DialogPrevWindow::Event_MouseDrag(int, int) {
    const QPoint mouse = QCursor::pos();
    SetLeft(mouse.x() - offsetX);
    SetTop(mouse.y() - offsetY);
}

bool DialogPrevWindow::Event_ConstructContextualMenu(const Ref<MenuItem> &, int, int) {
    return true;
}

void DialogPrevWindow::Event_DropObject(DragItem &item, int) {
    BrowserHooks::Call(BrowserHooks::WindowTargets().BringProgramToFront);
    const Ref<FolderItem> folder = item.FolderItem();
    if (!folder || !folder->Directory())
        return;
    ZuvuroFichiers::OpenSourceFolder(folder);
}

bool DialogPrevWindow::Event_CancelClose(bool) {
    StoreFrame();
    StoreSplitters();
    // A quit that this window stops is over: later closes ask about the
    // document again.
    auto stay = [] {
        ZuvuroStrings::Quitting = false;
        return true;
    };
    if (ZuvuroStrings::Dirty && Preview.Edits.SettleEditedPicture() < 0)
        return stay();
    bool reset = false;
    if (ZuvuroStrings::DirtyDoc && !ZuvuroStrings::Quitting && !ZuvuroStrings::NeverSaveVNPDocs) {
        switch (AskAboutDocument()) {
        case 1:
            ZuvuroFichiers::SauverDoc();
            // No file chosen, or a write that failed: closing would lose the
            // changes.
            if (!ZuvuroFichiers::Doc || ZuvuroStrings::DirtyDoc)
                return stay();
            reset = true;
            break;
        case 0:
            reset = true;
            break;
        default:
            return stay();
        }
    } else {
        reset = !ZuvuroStrings::Dirty && !ZuvuroStrings::Quitting;
    }
    if (reset) {
        Host().InitWindow(false);
        Hide();
    }
    if (Ref<MenuBar> bar = MenuBar::Installed())
        bar->UpdateCycle();
    return false;
}

void DialogPrevWindow::Event_EnableMenuItems() {
    for (const char *name : {"FileSave", "FileSaveAs", "FileClose", "EditUndo", "FileDiaporama",
                             "FileTimedSlideshow", "MenuWindowMenuNoneOpen"})
        EnableItem(name);
    if (Ref<MenuItem> item = MenuItemNamed("WindowFloatSettings"))
        item->Checked = ZuvuroStrings::ShowSettingsWindow;
    if (NativeWindow() && NativeWindow()->isMinimized())
        EnableItem("MenuWindowMenuBringAllToFront");
}

void DialogPrevWindow::ShowPreview() {
    Pictures.RefreshPreview();
    DialogPrev()->Show();
}

void DialogPrevWindow::Event_Close() {
    Pictures.StopFollowing();
    Folders.StopFollowing();
    Tools.Destroy();
}

void DialogPrevWindow::AddMenuHandlers() {
    auto add = [this](const char *name, bool (DialogPrevWindow::*handler)()) {
        AddMenuHandler(QString::fromLatin1(name),
                       [this, handler](int) { return (this->*handler)(); });
    };
    add("FileClose", &DialogPrevWindow::_FileClose_Action);
    add("FileSave", &DialogPrevWindow::_FileSave_Action);
    add("FileSaveAs", &DialogPrevWindow::_FileSaveAs_Action);
    add("EditUndo", &DialogPrevWindow::_EditUndo_Action);
    add("FileDiaporama", &DialogPrevWindow::_FileDiaporama_Action);
    add("FileTimedSlideshow", &DialogPrevWindow::_FileTimedSlideshow_Action);
    add("ViewCustomize", &DialogPrevWindow::_ViewCustomize_Action);
    add("WindowFloatSettings", &DialogPrevWindow::_WindowFloatSettings_Action);
}

bool DialogPrevWindow::_FileClose_Action() {
    Close();
    return true;
}

bool DialogPrevWindow::_FileSave_Action() {
    ZuvuroFichiers::SauverDoc();
    return true;
}

bool DialogPrevWindow::_FileSaveAs_Action() {
    ZuvuroFichiers::EcrireDocSous();
    return true;
}

bool DialogPrevWindow::_EditUndo_Action() {
    Preview.Edits.UndoToggle(true);
    return true;
}

bool DialogPrevWindow::_FileDiaporama_Action() {
    Preview.ShowInViewer(BrowserHooks::WindowTargets().ShowFullPreview);
    return true;
}

bool DialogPrevWindow::_FileTimedSlideshow_Action() {
    Preview.ShowInViewer(BrowserHooks::WindowTargets().ShowTimedSlideshow);
    return true;
}

bool DialogPrevWindow::_ViewCustomize_Action() {
    Tools.ShowCustomizationSheet();
    return true;
}

bool DialogPrevWindow::_WindowFloatSettings_Action() {
    Ref<MenuItem> item = MenuItemNamed("WindowFloatSettings");
    const bool checked = item ? item->Checked : ZuvuroStrings::ShowSettingsWindow;
    if (checked) {
        BrowserHooks::Call(BrowserHooks::WindowTargets().HideSettingsDrawer);
        ZuvuroStrings::ShowSettingsWindow = false;
    } else {
        BrowserHooks::Call(BrowserHooks::WindowTargets().ShowSettingsDrawer);
        ZuvuroStrings::ShowSettingsWindow = true;
    }
    if (item)
        item->Checked = ZuvuroStrings::ShowSettingsWindow;
    return true;
}
