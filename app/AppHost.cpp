#include "app/AppHost.h"

#include "app/AppleEvent.h"
#include "app/CommandTable.h"
#include "app/InitWindow.h"
#include "app/MenuCommands.h"
#include "app/RecentDocumentItems.h"
#include "app/RecentMenus.h"
#include "app/WindowHelpers.h"
#include "app/ZuvuroSysteme.h"
#include "core/host/HostServices.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroStrings.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/browser/DialogPrev.h"
#include "ui/drawer/FloatSettings.h"
#include "ui/prefs/About.h"
#include "ui/prefs/WindowPrefs.h"
#include "ui/preview/PreviewHTML.h"
#include "ui/viewer/DialogFullPreview.h"
#include "ui/viewer/PictureSheets.h"
#include "ui/viewer/PreviewEditing.h"

namespace {

class AppHost : public HostServices {
  public:
    void FixMaxProgress(int maximum) override {
        auto window = DialogPrev();
        window->ProgressAvanc->SetMaximum(maximum);
        window->ProgressAvanc->SetVisible(true);
    }

    void FixValueProgress(int value) override { DialogPrev()->ProgressAvanc->SetValue(value); }

    void FixNullProgress() override {
        auto window = DialogPrev();
        window->ProgressAvanc->SetValue(0);
        window->ProgressAvanc->SetWork(QString());
        window->ProgressAvanc->SetVisible(false);
    }

    void FixProgressWork(const QString &work) override {
        DialogPrev()->ProgressAvanc->SetWork(work);
    }

    void FixWindowName(const QString &title) override { DialogPrev()->SetTitle(title); }

    void SetTheDocWindowModified(bool modified) override { DialogPrev()->SetModified(modified); }

    Ref<Window> MainWindow() override { return DialogPrev(); }

    void FocusPictureList() override { DialogPrev()->ListPreview->SetFocus(); }

    void ResizeThenRefreshPicture() override { DialogPrev()->ResizeThenRefreshPicture(); }

    void RefreshSettingsWindow() override {
        // Only a drawer meant to be shown is filled; a hidden one refills
        // when its toggle shows it.
        if (!ZuvuroStrings::ShowSettingsWindow)
            return;
        // The preference keeps the drawer's state from the last run: the
        // first refresh after start-up shows it again.
        if (!FloatSettingsShown())
            AppMenus::ShowSettingsDrawer();
        else
            FloatSettings()->ShowSettings();
    }

    void RefreshHTMLPreview() override { ZuvuroInterface::RefreshHTMLPreviewWindow(); }

    void InitWindow(bool keep) override { ZuvuroInterface::InitWindow(keep); }

    void ShowRecentDocuments() override { ShowRecentDocumentEntries(); }

    void ShowRecentFolders() override { ShowRecentFolderEntries(); }

    bool SendCommand(const QString &eventClass, const QString &eventID,
                     const QHash<QString, QString> &params, QString *why) override {
        AppleEvent event(eventClass, eventID);
        event.Params = params;
        return event.Send(why);
    }

    QString CommandName(const QString &eventID) override {
        const CommandTable::Command *command = CommandTable::Find(CommandClass(), eventID);
        return command ? CommandTable::NameOf(*command) : eventID;
    }
};

// What the picture edit dialogs, the magnifier and the viewer need of the
// browser window.
class BrowserPreviewEditing : public PreviewEditing {
  public:
    void ResizeThenRefreshPicture() override { DialogPrev()->ResizeThenRefreshPicture(); }
    // A dialog saves only the edit its OK made.
    bool SavePreviewImage() override { return DialogPrev()->Preview.Edits.SaveEdit(); }
    void MakeDirty(bool dirty) override { DialogPrev()->MakeDirty(dirty); }
    void ResetPreviewCursor() override {
        if (DialogPrevShown())
            DialogPrev()->CvPreview->SetMouseCursor(QCursor(Qt::ArrowCursor));
    }
    void SelectPicture(int index) override { DialogPrev()->ListPreview->SetListIndex(index); }
};

// A window that exists follows a reload itself; one the preferences say is
// shown but that is not there yet (the first reload after start-up, the
// preview closed by the program) is brought up here, filled. Not before the
// browser window is there: the preferences read at start-up shows nothing.
void ShowWindowsMeantToBeShown(const QString &name) {
    if (name != QLatin1String(SettingsRegistry::Reloaded) ||
        ExistingSingleWindow<DialogPrevWindow>().IsNil())
        return;
    if (ZuvuroStrings::ShowSettingsWindow && !FloatSettingsShown())
        AppMenus::ShowSettingsDrawer();
    if (ZuvuroStrings::ShowPreviewWindow && PreviewHTMLIfAny().IsNil())
        ZuvuroInterface::RefreshHTMLPreviewWindow();
}

} // namespace

void InstallAppHost() {
    static AppHost host;
    InstallHostServices(&host);
    static const SettingsRegistry::Subscription reloads =
        SettingsRegistry::Listen(ShowWindowsMeantToBeShown);
    static BrowserPreviewEditing editing;
    InstallPreviewEditing(&editing);
    // The shell's services that the browser window's menus use.
    auto &hooks = BrowserHooks::WindowTargets();
    hooks.RevealItem = [](const Ref<FolderItem> &item) {
        ZuvuroSysteme::RevealItemInFinder(item);
        ZuvuroSysteme::BringFindertoFront();
    };
    hooks.BringProgramToFront = [] { ZuvuroSysteme::BringVgNatoFront(); };
    hooks.SetWindowProxy = [](Window *window, const QString &creator, const QString &type) {
        ZuvuroInterface::SetWindowProxyCreatorAndType(window, creator, type);
    };
    hooks.ShowPreferencesSheet = [] { ShowPreferencesWithin(DialogPrev().raw()); };
    // The browser window's drawer item (Ctrl+L there) shows and hides the
    // drawer as the menu's own command does.
    hooks.ShowSettingsDrawer = [] { AppMenus::ShowSettingsDrawer(); };
    hooks.HideSettingsDrawer = [] {
        if (Ref<FloatSettingsWindow> drawer = ExistingSingleWindow<FloatSettingsWindow>())
            drawer->Hide();
    };
    // The full-screen viewer, from the browser window's slideshow commands.
    hooks.ShowFullPreview = [](int index) { DialogFullPreview()->ShowPreview(index); };
    hooks.ShowTimedSlideshow = [](int index) {
        DialogFullPreview()->showAutomaticDiaporama(index);
    };
    // The picture edit dialogs, as sheets of the browser window.
    hooks.ShowSizeDialog = [] { PictureSheets::OpenSizeDialog(*DialogPrev()); };
    hooks.ShowCanvasDialog = [] { PictureSheets::OpenCanvasDialog(*DialogPrev()); };
    hooks.ShowContrastDialog = [] { PictureSheets::OpenContrastDialog(*DialogPrev()); };
    // The windows the menu commands and the command bus open.
    AppMenus::WindowTargets().ShowPreferencesModal = [] { ShowPreferencesModal(); };
    AppMenus::WindowTargets().ShowAbout = [] { about()->Show(); };
    AppMenus::WindowTargets().ShowPreview = [] { PreviewHTML()->Show(); };
    AppMenus::WindowTargets().HidePreview = [] { PreviewHTML()->Hide(); };
}
