#include "MenusTestSupport.h"
#include "app/MenuBar.h"
#include "app/RecentDocumentItems.h"
#include "app/RecentMenus.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/AccessKeys.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "tests/support/GuiHarness.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <map>

using namespace MenusTest;

namespace {

struct Row {
    const char *menu; // title item of the menu, or the submenu
    const char *name;
    const char *text;
    const char *shortcut;
    bool autoEnable;
    MenuItem::Kind kind;
};

constexpr MenuItem::Kind P = MenuItem::Plain;

// Every menu and item of the bar, in order, with the English texts.
const Row kBar[] = {
    {"", "UntitledMenu10", "File", "", false, P},
    {"UntitledMenu10", "FileNew", "New", "Cmd+N", false, P},
    {"UntitledMenu10", "FileOpen", "Open", "Cmd+O", false, P},
    {"UntitledMenu10", "FileHistory", "Open recent", "", false, P},
    {"FileHistory", "LastItem", "No History", "", false, P},
    {"FileHistory", "UntitledMenu15", "-", "", false, P},
    {"FileHistory", "LastDirItem", "No History", "", false, P},
    {"FileHistory", "UntitledMenu14", "-", "", false, P},
    {"FileHistory", "OpenRecentClearHistory", "Clear history", "", false, P},
    {"UntitledMenu10", "UntitledMenu13", "-", "", false, P},
    {"UntitledMenu10", "FileClose", "Close", "Cmd+W", false, P},
    {"UntitledMenu10", "FileSave", "Save", "Cmd+S", false, P},
    {"UntitledMenu10", "FileSaveAs", "Save As…", "Cmd+Shift+S", false, P},
    {"UntitledMenu10", "UntitledMenu12", "-", "", false, P},
    {"UntitledMenu10", "FileDiaporama", "Slideshow", "Cmd+D", false, P},
    {"UntitledMenu10", "FileTimedSlideshow", "Automatic Slideshow", "Cmd+Shift+D", false, P},
    {"UntitledMenu10", "UntitledMenu11", "-", "", false, P},
    {"UntitledMenu10", "FileQuit", "Quit", "Cmd+Q", true, MenuItem::QuitItem},
    {"", "EditMenu", "Edit", "", false, P},
    {"EditMenu", "EditUndo", "Cancel", "Cmd+Z", false, P},
    {"EditMenu", "EditCut", "Cut", "Cmd+X", false, P},
    {"EditMenu", "EditCopy", "Copy", "Cmd+C", false, P},
    {"EditMenu", "EditPaste", "Paste", "Cmd+V", false, P},
    {"EditMenu", "UntitledMenu9", "-", "", false, P},
    {"EditMenu", "EditHelpSelectOrigin", "Select a folder that contains images", "Cmd+1", false, P},
    {"EditMenu", "EditHelpReload", "Reload the current folder", "Cmd+R", false, P},
    {"EditMenu", "UntitledMenu8", "-", "", false, P},
    // No built-in text: the English catalogue's.
    {"EditMenu", "EditMakeAllHTML", "Make the web pages", "Cmd+2", false, P},
    {"EditMenu", "EditMakeAllHTM", "Generate the thumbs only", "Cmd+Shift+2", false, P},
    {"EditMenu", "UntitledMenu7", "-", "", false, P},
    {"EditMenu", "EditHelpShowPages", "Show the web pages in the browser", "Cmd+3", false, P},
    {"EditMenu", "UntitledMenu6", "-", "", false, P},
    {"EditMenu", "Edittitreprefs", "Preferences", "Cmd+,", false, MenuItem::PrefsItem},
    {"EditMenu", "MenuAbout", "About Vignora Pro", "", false, MenuItem::AboutItem},
    {"", "ViewMenu", "View", "", true, P},
    {"ViewMenu", "WindowFloatSettings", "Document parameters", "Cmd+L", true, P},
    {"ViewMenu", "WindowPreview", "HTML preview", "Cmd+P", false, P},
    {"ViewMenu", "UntitledSeparator0", "-", "", true, P},
    {"ViewMenu", "ViewCustomize", "Customize Toolbar…", "", true, P},
    {"", "MenuWindowMenu", "Window", "", false, P},
    {"MenuWindowMenu", "MenuWindowMenuMinimize", "Minimize", "Cmd+M", true, P},
    {"MenuWindowMenu", "UntitledMenu2", "-", "", true, P},
    {"MenuWindowMenu", "MenuWindowMenuBringAllToFront", "Bring all to front", "", false, P},
    {"MenuWindowMenu", "UntitledMenu1", "-", "", true, P},
    {"MenuWindowMenu", "MenuWindowMenuNoneOpen", "None", "", false, P},
};

void Flatten(const MenuItem &menu, const QString &menuName,
             std::vector<std::pair<QString, Ref<MenuItem>>> &out) {
    for (int i = 0; i < menu.Count(); ++i) {
        Ref<MenuItem> item = menu.Item(i);
        out.emplace_back(menuName, item);
        if (item->Count() > 0)
            Flatten(*item, item->Name, out);
    }
}

class MenuBarTest : public Fixture {};

TEST_F(MenuBarTest, MenusItemByItem) {
    std::vector<std::pair<QString, Ref<MenuItem>>> items;
    Flatten(*Menu(), "", items);
    ASSERT_EQ(items.size(), std::size(kBar));
    for (size_t i = 0; i < items.size(); ++i) {
        const Row &row = kBar[i];
        const auto &[menu, item] = items[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(menu, row.menu);
        EXPECT_EQ(item->Name, row.name);
        EXPECT_EQ(item->Text, QString::fromUtf8(row.text));
        EXPECT_EQ(item->KeyboardShortcut, row.shortcut);
        EXPECT_EQ(item->AutoEnable, row.autoEnable);
        EXPECT_EQ(item->ItemKind, row.kind);
        const bool array = item->Name == "LastItem" || item->Name == "LastDirItem";
        EXPECT_EQ(item->Index, array ? 0 : -1);
    }
    // The accessors find their items anywhere in the bar; nil for what is not.
    EXPECT_EQ(OpenRecentClearHistory()->Parent(), FileHistory().raw());
    EXPECT_EQ(LastItem(0), Menu()->FindItem("LastItem", 0).raw());
    EXPECT_EQ(LastDirItem(1), nullptr);
    EXPECT_TRUE(Menu()->FindItem("NoSuchItem").IsNil());
}

// The shortcuts the desktop writes with Cmd are Ctrl keys here.
TEST_F(MenuBarTest, ShortcutsAreCtrlKeys) {
    const struct {
        const char *item;
        QKeySequence keys;
    } cases[] = {
        {"EditMakeAllHTML", QKeySequence(Qt::CTRL | Qt::Key_2)},
        {"EditMakeAllHTM", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_2)},
        {"FileDiaporama", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"FileTimedSlideshow", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
        {"FileSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"FileSaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"Edittitreprefs", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {"MenuAbout", QKeySequence()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Menu()->FindItem(c.item)->Shortcut(), c.keys) << c.item;
}

// Every document window carries a Qt menu bar built from the model: the same
// items in the same order, each action named after its item; the content
// area keeps the size the window's layout gave it.
TEST_F(MenuBarTest, WindowsCarryTheBar) {
    auto window = MakeRef<ServingWindow>();
    window->Create();
    EXPECT_EQ(window->Width(), 480);
    EXPECT_EQ(window->Height(), 260);
    QMainWindow *native = window->NativeWindow();
    QMenuBar *bar = native->findChild<QMenuBar *>("MenuBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(native->menuBar(), bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->isNativeMenuBar());

    QStringList titles;
    for (QAction *a : bar->actions())
        titles << a->objectName() + "=" + a->text();
    EXPECT_EQ(titles, (QStringList{"UntitledMenu10=&File", "EditMenu=&Edit", "ViewMenu=&View",
                                   "MenuWindowMenu=&Window"}));

    QMenu *file = bar->findChild<QMenu *>("UntitledMenu10");
    ASSERT_NE(file, nullptr);
    QStringList names;
    for (QAction *a : file->actions())
        names << a->objectName();
    EXPECT_EQ(names,
              (QStringList{"FileNew", "FileOpen", "FileHistory", "UntitledMenu13", "FileClose",
                           "FileSave", "FileSaveAs", "UntitledMenu12", "FileDiaporama",
                           "FileTimedSlideshow", "UntitledMenu11", "FileQuit"}));
    QAction *saveAs = file->findChild<QAction *>("FileSaveAs");
    ASSERT_NE(saveAs, nullptr);
    EXPECT_EQ(saveAs->shortcut(), QKeySequence("Ctrl+Shift+S"));
    EXPECT_EQ(saveAs->text(), "Save &As…");

    // A second window gets a bar of its own from the same model.
    auto second = MakeRef<ServingWindow>();
    second->Create();
    QMenuBar *otherBar = second->NativeWindow()->findChild<QMenuBar *>("MenuBar");
    ASSERT_NE(otherBar, nullptr);
    EXPECT_NE(otherBar, bar);
    EXPECT_EQ(otherBar->actions().size(), 4);
}

// Recent entries join the submenu between its separators, each with an
// access key on its name, and a path with "&" shows as it is rather than as
// a keyboard mnemonic.
TEST_F(MenuBarTest, RecentEntriesShowInTheSubmenu) {
    auto window = MakeRef<ServingWindow>();
    window->Create();
    ZuvuroFichiers::LastFile = {MakeFile("b & c.vnp"), MakeFile("a.vnp")};
    ZuvuroFichiers::LastFolder = {MakeFolder("pictures")};
    AppMenus::Event_EnableMenuItems();
    Menu()->Refresh();
    QMenu *history =
        window->NativeWindow()->findChild<QMenuBar *>("MenuBar")->findChild<QMenu *>("FileHistory");
    ASSERT_NE(history, nullptr);
    QStringList shown;
    for (QAction *a : history->actions())
        shown << a->objectName() + ":" + (a->isSeparator() ? QString("-") : a->text());
    EXPECT_EQ(shown, (QStringList{"LastItem:" + Path("&b && c.vnp"), "LastItem:" + Path("&a.vnp"),
                                  "UntitledMenu15:-", "LastDirItem:" + Path("&pictures/"),
                                  "UntitledMenu14:-", "OpenRecentClearHistory:&Clear history"}));
}

// Each entry of the recent lists has an access key of its own, on a letter
// of its name where one is free, none that Clear history or another entry
// has, in either language, names alike or not.
TEST_F(MenuBarTest, TheRecentEntriesHaveAccessKeysThatDoNotClash) {
    auto window = MakeRef<ServingWindow>();
    window->Create();
    QMenu *history =
        window->NativeWindow()->findChild<QMenuBar *>("MenuBar")->findChild<QMenu *>("FileHistory");
    ASSERT_NE(history, nullptr);
    for (const char *language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        Localization::SetLanguage(language);
        OpenRecentClearHistory()->SetMarkedText(ZuvuroStrings::Marked::ClearHistory());
        ZuvuroFichiers::LastFile.clear();
        ZuvuroFichiers::LastFolder.clear();
        for (const char *name : {"Photos", "Paris", "Party", "Clear", "Effacer", "Pets", "Piano",
                                 "b & c", "Photos 2", "Vacances"})
            ZuvuroFichiers::LastFile.push_back(MakeFile(QString::fromUtf8(name) + ".vnp"));
        for (const char *name : {"Photos", "Plage", "Printemps", "Noël", "Été", "Famille", "Fête",
                                 "Jardin", "Week-end", "Ski"})
            ZuvuroFichiers::LastFolder.push_back(MakeFolder(QString::fromUtf8(name)));
        AppMenus::Event_EnableMenuItems();
        Menu()->Refresh();
        std::map<QChar, QString> taken;
        int entries = 0;
        for (QAction *a : history->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            entries += a->objectName().startsWith("Last");
            const QChar key = AccessKeys::Key(a->text());
            EXPECT_TRUE(key.isLetterOrNumber()) << a->text().toStdString() << " has no key";
            const auto [at, fresh] = taken.emplace(key, a->text());
            EXPECT_TRUE(fresh) << a->text().toStdString() << " and " << at->second.toStdString()
                               << " share the key " << QString(key).toStdString();
        }
        EXPECT_EQ(entries, 20);
    }
    Localization::SetLanguage("en");
    OpenRecentClearHistory()->SetMarkedText(ZuvuroStrings::Marked::ClearHistory());
}

// "No History" stands for an empty submenu, never beside real entries:
// with one list empty and the other not, the empty one's entry and the
// separator between the lists are hidden.
TEST_F(MenuBarTest, NoHistoryShowsOnlyInAnEmptySubmenu) {
    struct Case {
        int documents, folders;
        QStringList shown;
    } cases[] = {
        {0, 0, {"LastItem:No History", "-", "LastDirItem:No History", "-", "&Clear history"}},
        {1, 0, {"LastItem:" + Path("&d0.vnp"), "-", "&Clear history"}},
        {0, 1, {"LastDirItem:" + Path("&f0/"), "-", "&Clear history"}},
        {1,
         1,
         {"LastItem:" + Path("&d0.vnp"), "-", "LastDirItem:" + Path("&f0/"), "-",
          "&Clear history"}},
    };
    auto window = MakeRef<ServingWindow>();
    window->Create();
    QMenu *history =
        window->NativeWindow()->findChild<QMenuBar *>("MenuBar")->findChild<QMenu *>("FileHistory");
    ASSERT_NE(history, nullptr);
    for (const Case &c : cases) {
        ZuvuroFichiers::LastFile = {c.documents ? MakeFile("d0.vnp") : nullptr};
        ZuvuroFichiers::LastFolder = {c.folders ? MakeFolder("f0") : nullptr};
        AppMenus::Event_EnableMenuItems();
        Menu()->Refresh();
        QStringList shown;
        for (QAction *a : history->actions())
            if (a->isVisible())
                shown << (a->isSeparator()                     ? QString("-")
                          : a->objectName().startsWith("Last") ? a->objectName() + ":" + a->text()
                                                               : a->text());
        EXPECT_EQ(shown, c.shown) << c.documents << " document(s), " << c.folders << " folder(s)";
    }
}

// A picture of a window with its bar and of the open File menu, for people
// to look at.
TEST_F(MenuBarTest, Screenshot) {
    MenusApp app;
    ZuvuroFichiers::LastFile = {MakeFile("Summer.vnp")};
    auto window = MakeRef<ServingWindow>();
    window->Create();
    window->Show();
    TestSupport::ProcessEvents(50);
    const QString shot = TestSupport::SaveScreenshot(*window, "app_menus_window");
    ASSERT_FALSE(shot.isEmpty());
    QImage image(shot);
    EXPECT_GE(image.height(), 260);

    QMenuBar *bar = window->NativeWindow()->findChild<QMenuBar *>("MenuBar");
    QMenu *file = bar->findChild<QMenu *>("UntitledMenu10");
    file->popup(window->NativeWindow()->mapToGlobal(QPoint(0, bar->height())));
    TestSupport::ProcessEvents(50);
    // Opening the menu ran the update cycle.
    EXPECT_TRUE(file->findChild<QAction *>("FileSave")->isEnabled());
    EXPECT_FALSE(file->findChild<QAction *>("FileClose")->isEnabled());
    EXPECT_FALSE(TestSupport::SaveScreenshot(file, "app_menus_file_menu").isEmpty());
    QMenu *history = file->findChild<QMenu *>("FileHistory");
    ASSERT_NE(history, nullptr);
    history->popup(file->mapToGlobal(QPoint(file->width(), 0)));
    TestSupport::ProcessEvents(50);
    EXPECT_TRUE(history->findChild<QAction *>("LastItem")->isEnabled());
    EXPECT_FALSE(history->findChild<QAction *>("LastDirItem")->isEnabled());
    EXPECT_TRUE(history->findChild<QAction *>("OpenRecentClearHistory")->isEnabled());
    EXPECT_FALSE(TestSupport::SaveScreenshot(history, "app_menus_open_recent").isEmpty());
    history->hide();
    file->hide();
}

// Items whose text the program fills in (recent entries, windows) carry no
// access key of their own.
bool FilledIn(const MenuItem &item) {
    return item.Name == "LastItem" || item.Name == "LastDirItem" ||
           item.Name == "MenuWindowMenuNoneOpen";
}

// The access keys of one menu, in either language: every item the
// catalogue names has one, and no two of one menu share a letter.
void CheckAccessKeys(const MenuItem &menu, const QString &where) {
    std::map<QChar, QString> taken;
    for (int i = 0; i < menu.Count(); ++i) {
        Ref<MenuItem> item = menu.Item(i);
        if (item->IsSeparator() || FilledIn(*item))
            continue;
        const QChar key = AccessKeys::Key(item->ShownText());
        EXPECT_TRUE(key.isLetterOrNumber())
            << where.toStdString() << ": " << item->ShownText().toStdString() << " has no key";
        if (key.isNull())
            continue;
        const auto [at, fresh] = taken.emplace(key, item->Text);
        EXPECT_TRUE(fresh) << where.toStdString() << ": " << item->Text.toStdString() << " and "
                           << at->second.toStdString() << " share the key "
                           << QString(key).toStdString();
        if (item->Count() > 0)
            CheckAccessKeys(*item, where + " > " + item->Text);
    }
}

TEST_F(MenuBarTest, EveryMenuHasAccessKeysThatDoNotClash) {
    for (const char *language : {"en", "fr"}) {
        Localization::SetLanguage(language);
        auto bar = MakeRef<VignoraMenuBar>();
        CheckAccessKeys(*bar, QString::fromLatin1(language));
    }
    Localization::SetLanguage("en");
}

// In a window, Alt and a title's key open that menu, F10 opens the first
// one, and the key of an item in the open menu chooses it.
TEST_F(MenuBarTest, AltAndAKeyOpenTheMenuAndF10TheFirst) {
    MenusApp app;
    auto window = MakeRef<ServingWindow>();
    window->Create();
    window->Show();
    QMainWindow *native = window->NativeWindow();
    native->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(native));
    QMenuBar *bar = native->findChild<QMenuBar *>("MenuBar");
    ASSERT_NE(bar, nullptr);
    auto openMenu = [&]() -> QMenu * {
        QMenu *open = nullptr;
        TestSupport::WaitUntil([&] {
            open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return open != nullptr;
        });
        return open;
    };
    auto closeMenus = [&] {
        while (QWidget *popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        // The bar keeps its title highlighted for the arrows until a second
        // Escape, as a person would press it.
        QTest::keyClick(bar, Qt::Key_Escape);
        native->activateWindow();
        EXPECT_TRUE(TestSupport::WaitUntil([&] {
            return QApplication::activeWindow() == native && !QApplication::activePopupWidget();
        }));
    };
    for (QAction *title : bar->actions()) {
        SCOPED_TRACE(title->text().toStdString());
        const QChar key = AccessKeys::Key(title->text());
        ASSERT_TRUE(key.isLetter());
        QTest::keyClick(native, key.toLatin1(), Qt::AltModifier);
        QMenu *open = openMenu();
        ASSERT_NE(open, nullptr) << "Alt+" << QString(key).toStdString() << " opened no menu";
        EXPECT_EQ(open, title->menu());
        closeMenus();
    }
    QTest::keyClick(native, Qt::Key_F10);
    QMenu *first = openMenu();
    ASSERT_NE(first, nullptr) << "F10 opened no menu";
    EXPECT_EQ(first, bar->actions().front()->menu());
    // S in the File menu is Save, which the window serves.
    QTest::keyClick(first, 's');
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return window->calls.contains("FileSave"); }))
        << window->calls.join(' ').toStdString();
    closeMenus();
    window->Close();
}

} // namespace
