#include "MenusTestSupport.h"

#include "app/MenuBar.h"
#include "app/MenuCommands.h"
#include "app/RecentDocumentItems.h"
#include "app/RecentMenus.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "tests/support/GuiHarness.h"

#include <QDir>
#include <QFile>

namespace MenusTest {

MenusApp::MenusApp() {
    AppMenus::AddMenuCommandHandlers(*this);
    AddMenuHandler("FileQuit", [this](int) {
        calls << "FileQuit";
        return true; // the tests never quit
    });
}

void ServingWindow::Layout() {
    SetTitle("Serving");
    SetFrame(DocumentWindow);
    SetSize(480, 260);
}

void ServingWindow::Event_Open() {
    AddMenuHandler("FileSave", [this](int) {
        calls << "FileSave";
        return true;
    });
    AddMenuHandler("FileNew", [this](int) {
        calls << "FileNew";
        return !declineFileNew;
    });
    AddMenuHandler("WindowFloatSettings", [this](int) {
        calls << "WindowFloatSettings";
        return true;
    });
}

void ServingWindow::Event_EnableMenuItems() {
    FileSave()->Enabled = true;
    WindowFloatSettings()->Checked = floatChecked;
    if (disableQuit)
        FileQuit()->Enabled = false;
}

void Fixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    Localization::SetLanguage("en");
    Menu(); // installed before any window, so that every window carries it
    // The bar lives for the whole run; a browser window of an earlier case
    // left its title on this item.
    MenuWindowMenuNoneOpen()->Text = ZuvuroInterface::MenuNoneOpen();
    KillAllThreads();
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    // An unmodified untitled document, as after start-up: opening a folder
    // asks nothing.
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroStrings::Dirty = false;
    ZuvuroFichiers::Doc = nullptr;
    ZuvuroFichiers::SelectedFolder = nullptr;
    ZuvuroFichiers::index = nullptr;
    ZuvuroFichiers::LastFile.assign(1, nullptr);
    ZuvuroFichiers::LastFolder.assign(1, nullptr);
    ClearLastItems();
    ClearLastDirItems();
    ZuvuroErreurs::SetAlertSink([this](const QString &heading, const QString &explanation) {
        alerts.push_back({heading, explanation});
    });
    ZuvuroErreurs::SetNotificationSink([](const QString &, const QString &, const QString &) {});
}

void Fixture::TearDown() {
    KillAllThreads();
    // Nothing is left to ask about when the windows close, and they close
    // as at a quit: otherwise the drawer only hides, and the browser window
    // starts an untitled document that shows the drawer and the preview
    // again, all of which the next case would find open.
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroStrings::Dirty = false;
    ZuvuroStrings::Quitting = true;
    EXPECT_TRUE(TestSupport::CloseAllWindows());
    ZuvuroStrings::Quitting = false;
    ZuvuroErreurs::SetAlertSink(nullptr);
    ZuvuroErreurs::SetNotificationSink(nullptr);
}

Ref<FolderItem> Fixture::MakeFile(const QString &name) {
    QFile f(Path(name));
    if (f.open(QIODevice::WriteOnly))
        f.write("not a document\n");
    return GetFolderItem(Path(name));
}

Ref<FolderItem> Fixture::MakeFolder(const QString &name) {
    QDir().mkpath(Path(name));
    return GetFolderItem(Path(name));
}

QStringList Fixture::EntryTexts(const QString &arrayName) const {
    QStringList texts;
    for (const Ref<MenuItem> &entry : Menu()->FindAll(arrayName))
        texts << entry->Text;
    return texts;
}

} // namespace MenusTest
