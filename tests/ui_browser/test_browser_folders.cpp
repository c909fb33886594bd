// The folder pane: the folder browser's tree, the ways a folder is opened,
// folder renames, the favourites and what the preferences keep of them.
#include "BrowserTestSupport.h"
#include "app/AppFileTypes.h"
#include "app/CommandBusService.h"
#include "app/RecentMenus.h"
#include "app/VignoraApp.h"
#include "core/images/FolderLoader.h"
#include "core/images/FolderOpening.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/AccessKeys.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/Menu.h"
#include "persistence/Preferences.h"
#include "persistence/ProjectDocument.h"
#include "persistence/RecentLists.h"
#include "persistence/SourceFolder.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/ListCellChecks.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QMainWindow>
#include <QMimeData>
#include <QProcess>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest/QTest>
#include <iterator>
#include <sys/stat.h>

namespace {

class FolderPane : public BrowserTest::Fixture {
  protected:
    // The row of the folder browser that stands for path, -1 for none.
    int RowOf(const QString &path) const {
        const FilesBox *box = DialogPrev()->ListBoxFolder;
        for (int r = 0; r < box->ListCount(); ++r)
            if (box->paths.at(size_t(r))->AbsolutePath() == path)
                return r;
        return -1;
    }
    QStringList ChildTexts(int row) const {
        const FilesBox *box = DialogPrev()->ListBoxFolder;
        QStringList texts;
        const int depth = box->RowDepth(row);
        for (int r = row + 1; r < box->ListCount() && box->RowDepth(r) > depth; ++r)
            if (box->RowDepth(r) == depth + 1)
                texts << box->Cell(r, 0);
        return texts;
    }
    // The three arrays have an entry for every row, each its row's folder.
    void ExpectArraysInStep() const {
        FilesBox *box = DialogPrev()->ListBoxFolder;
        ListBox debug(DialogPrev().raw(), "debug");
        debug.SetColumnCount(3);
        box->Debug(&debug);
        ASSERT_EQ(debug.ListCount(), box->ListCount());
        for (int r = 0; r < box->ListCount(); ++r) {
            EXPECT_EQ(debug.Cell(r, 1), "L: " + QString::number(box->RowDepth(r))) << r;
            const QString name = box->paths.at(size_t(r))->Name();
            EXPECT_EQ(box->Cell(r, 0), name.isEmpty() ? "/" : name) << r;
        }
    }
    bool Opened() const {
        return ZuvuroFichiers::SelectedFolder &&
               ZuvuroFichiers::SelectedFolder->AbsolutePath() == Photos();
    }
};

bool DropOn(QWidget *target, const QString &path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(300, 300);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

QString chosenFolder;

// The ways a folder is opened from outside the folder pane, each handed the
// folder's path; the bus answers true or false, the others true.
struct Way {
    const char *name;
    std::function<bool(const QString &folder)> open;
    bool takesMissingFolders = true; // a drop carries only what exists
};

const Way kWays[] = {
    {"menu",
     [](const QString &folder) {
         chosenFolder = folder;
         ZuvuroInterface::SetFolderChooser(
             [](const QString &) { return GetFolderItem(chosenFolder); });
         ZuvuroFichiers::SelectOrigin();
         ZuvuroInterface::SetFolderChooser(nullptr);
         return true;
     }},
    {"drop",
     [](const QString &folder) {
         EXPECT_TRUE(DropOn(DialogPrev()->ContentWidget(),
                            folder.endsWith('/') ? folder.chopped(1) : folder));
         return true;
     },
     false},
    {"argument",
     [](const QString &folder) {
         App()->OpenDocument(folder);
         return true;
     }},
    {"recent list",
     [](const QString &folder) {
         ZuvuroFichiers::PutFirstInRecentFolders(GetFolderItem(folder));
         AppMenus::LastDirItem_Action(0);
         return true;
     }},
    {"favourite",
     [](const QString &folder) {
         Ref<DialogPrevWindow> w = DialogPrev();
         ZuvuroInterface::Favorites = {GetFolderItem(folder), nullptr};
         w->FillFavorites();
         w->ListBoxFavorites->SetListIndex(0);
         w->ListBoxFavorites->DoubleClick();
         return true;
     }},
    {"command bus",
     [](const QString &folder) {
         CommandBusService bus;
         const bool answer = bus.Open({folder});
         TestSupport::ProcessEvents(20);
         return answer;
     }},
};

} // namespace

// Volumes first, then one level at a time; what the tree never lists.
TEST_F(FolderPane, ListsVolumesAndVisibleFoldersOnly) {
    for (const char *name :
         {"Visible", ".hidden", "<odd", "originals", "skipped", "html", "Photos/mini"})
        ASSERT_TRUE(QDir().mkpath(Home() + "/" + name));
    ASSERT_TRUE(QFile::link(Home() + "/Visible", Home() + "/Link"));
    ASSERT_TRUE(QFile::link(Home(), Home() + "/Visible/Loop"));
    TestSupport::WriteFile(Home() + "/notes.txt", "a file");

    Ref<DialogPrevWindow> w = DialogPrev();
    FilesBox *box = w->ListBoxFolder;
    ASSERT_GE(box->ListCount(), 2);
    EXPECT_EQ(box->Cell(0, 0), "/");
    EXPECT_EQ(box->paths.at(1)->AbsolutePath(), Home() + "/") << "the home folder after \"/\"";
    for (int r = 0; r < box->ListCount(); ++r)
        EXPECT_EQ(box->RowDepth(r), 0) << r;
    ExpectArraysInStep();

    const int home = 1;
    box->SetExpanded(home, true);
    EXPECT_EQ(ChildTexts(home), (QStringList{"Photos", "Visible"}));
    ExpectArraysInStep();
    const int visible = RowOf(Home() + "/Visible/");
    ASSERT_GT(visible, home);
    box->SetExpanded(visible, true);
    EXPECT_TRUE(ChildTexts(visible).isEmpty()) << "a link is never listed, so none can loop";
    EXPECT_TRUE(box->RowIsFolder(visible));
    const int photos = RowOf(Photos());
    box->SetExpanded(photos, true);
    EXPECT_TRUE(ChildTexts(photos).isEmpty()) << "the thumbnails are the program's own";

    // Collapsing the home row takes every entry below it, at any depth,
    // and nothing of the rows after it.
    const int after = box->ListCount() - (RowOf(Home() + "/Visible/") + 1);
    box->SetExpanded(home, false);
    EXPECT_TRUE(ChildTexts(home).isEmpty());
    EXPECT_EQ(box->ListCount() - (home + 1), after);
    ExpectArraysInStep();
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}

// A folder handed to the program at start is listed before any settings
// are read: the program's own folders stay out of the tree all the same.
TEST_F(FolderPane, TheProgramsFoldersStayOutBeforeTheSettingsAreRead) {
    for (const char *name : {"mini", "html", "originals", "files", "skipped", "Trips"})
        ASSERT_TRUE(QDir().mkpath(Photo(name)));
    for (QString *name :
         {&ZuvuroStrings::minidir, &ZuvuroStrings::htmldir, &ZuvuroFichiers::OriginalsFolderName,
          &ZuvuroFichiers::FilesFolderName, &ZuvuroFichiers::SkippedFolderName})
        name->clear();
    Ref<DialogPrevWindow> w = DialogPrev();
    w->ListBoxFolder->Go2Folder(Photos(), false);
    EXPECT_EQ(ChildTexts(RowOf(Photos())), QStringList{"Trips"});
}

// Go2Folder rebuilds the tree along the path, resolving links; where the
// tree does not list the way, the nearest folder above that it lists is
// selected, and the folder itself is opened all the same.
TEST_F(FolderPane, GoesToAFolderByItsPath) {
    ASSERT_TRUE(QDir().mkpath(Home() + "/.secret/Inside"));
    ASSERT_TRUE(QFile::link(Photos().chopped(1), Root() + "/shortcut"));
    Ref<DialogPrevWindow> w = DialogPrev();
    FilesBox *box = w->ListBoxFolder;

    box->Go2Folder(Photos(), false);
    ASSERT_GE(box->ListIndex(), 0);
    EXPECT_EQ(box->paths.at(size_t(box->ListIndex()))->AbsolutePath(), Photos());
    EXPECT_TRUE(box->Expanded(box->ListIndex()));
    EXPECT_FALSE(ZuvuroFichiers::SelectedFolder) << "raise false opens nothing";
    ExpectArraysInStep();

    box->Go2Folder(Root() + "/shortcut/", false);
    ASSERT_GE(box->ListIndex(), 0);
    EXPECT_EQ(box->paths.at(size_t(box->ListIndex()))->AbsolutePath(), Photos())
        << "the link's folder itself";

    box->Go2Folder(Home() + "/.secret/Inside/", true);
    ASSERT_GE(box->ListIndex(), 0);
    EXPECT_EQ(box->paths.at(size_t(box->ListIndex()))->AbsolutePath(), Home() + "/");
    ASSERT_TRUE(ZuvuroFichiers::SelectedFolder);
    EXPECT_EQ(ZuvuroFichiers::SelectedFolder->AbsolutePath(), Home() + "/.secret/Inside/");
    EXPECT_TRUE(WaitForList(0));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    ExpectArraysInStep();

    // A folder that is gone: the tree shows where it was, and the alert
    // names it.
    box->Go2Folder(Home() + "/Gone/", true);
    ASSERT_GE(box->ListIndex(), 0);
    EXPECT_EQ(box->paths.at(size_t(box->ListIndex()))->AbsolutePath(), Home() + "/");
    EXPECT_TRUE(box->Visible());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].contains("(OPNFLD)")) << alerts[0].toStdString();
    EXPECT_TRUE(alerts[0].contains("\"" + Home() + "/Gone\" was not opened: it does not exist."))
        << alerts[0].toStdString();
    EXPECT_EQ(ZuvuroFichiers::SelectedFolder->AbsolutePath(), Home() + "/.secret/Inside/")
        << "the folder open before stays open";
}

// The folder tree's menu gives every item an access key of its own, in
// either language.
TEST_F(FolderPane, TheTreesMenuHasAnAccessKeyForEachItem) {
    Ref<DialogPrevWindow> w = DialogPrev();
    FilesBox *box = w->ListBoxFolder;
    box->Go2Folder(Photos(), false);
    for (const char *language : {"en", "fr"}) {
        Localization::SetLanguage(language);
        Ref<MenuItem> menu = MakeRef<MenuItem>();
        ASSERT_TRUE(box->ConstructContextualMenu(menu, 5, 5));
        QSet<QChar> keys;
        for (int i = 0; i < menu->Count(); ++i) {
            const QChar key = AccessKeys::Key(menu->Item(i)->ShownText());
            EXPECT_TRUE(key.isLetter()) << language << ": " << menu->Item(i)->Text.toStdString();
            keys.insert(key);
        }
        EXPECT_EQ(keys.size(), menu->Count()) << language << ": two items share a key";
    }
    Localization::SetLanguage("en");
}

// The tree frames its current folder while the keyboard is on it, and only
// then: Tab between the tree and the picture list shows where the keys go.
TEST_F(FolderPane, FramesItsFolderWhileTheKeyboardIsOnIt) {
    Ref<DialogPrevWindow> w = DialogPrev();
    w->Show();
    w->NativeWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->NativeWindow()));
    FilesBox *box = w->ListBoxFolder;
    box->Go2Folder(Photos(), false);
    QTreeWidget *tree = box->Tree();
    QTreeWidgetItem *current = tree->currentItem();
    ASSERT_TRUE(current);
    tree->setFocus();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return tree->hasFocus(); }));
    TestSupport::ProcessEvents(20);
    EXPECT_TRUE(TestSupport::CellMarked(tree, current, 0)) << "no mark with the keyboard on it";
    w->ListPreview->Tree()->setFocus();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !tree->hasFocus(); }));
    TestSupport::ProcessEvents(20);
    EXPECT_FALSE(TestSupport::CellMarked(tree, current, 0)) << "a mark with the keyboard elsewhere";
}

// Every way in ends in the folder browser's choice, which opens the folder.
TEST_F(FolderPane, OpensAFolderByEachWayIn) {
    VignoraApp app;
    app.Event_Open();
    ASSERT_TRUE(app.Opened());
    for (const Way &way : kWays) {
        ZuvuroFichiers::SelectedFolder = nullptr;
        ZuvuroFichiers::MyImageFiles.Clear();
        DialogPrev()->ListPreview->DeleteAllRows();
        ZuvuroStrings::DirtyDoc = false;
        EXPECT_TRUE(way.open(Photos())) << way.name;
        EXPECT_TRUE(WaitForList(5)) << way.name;
        EXPECT_TRUE(Opened()) << way.name;
        EXPECT_EQ(ListNames(), (QStringList{"a.jpg", "b.jpg", "c.png", "d.jpg", "e.jpg"}))
            << way.name;
    }
    // A file dropped on the window is no folder to open.
    ZuvuroFichiers::SelectedFolder = nullptr;
    EXPECT_FALSE(DropOn(DialogPrev()->ContentWidget(), Photo("a.jpg")));
    EXPECT_FALSE(ZuvuroFichiers::SelectedFolder);
    EXPECT_TRUE(questions.isEmpty()) << questions.join("\n").toStdString();
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    ZuvuroInterface::SetFolderChooser(nullptr);
}

// Every way in opens the folder through the model: the image list tells of
// the source folder once, the folder tree chooses nothing on the way (it
// only walks to the folder afterwards), and the pictures are listed. A
// document shows its folder the same way, without reading it again.
TEST_F(FolderPane, EveryWayInOpensTheFolderThroughTheModel) {
    VignoraApp app;
    app.Event_Open();
    ASSERT_TRUE(app.Opened());
    Ref<DialogPrevWindow> w = OpenPhotos();
    FileTypes::Initialize();
    const QString album = Root() + "/Album";
    ZuvuroFichiers::Doc = GetFolderItem(album);
    ASSERT_TRUE(ZuvuroFichiers::EcrireDoc()) << alerts.join("\n").toStdString();
    ZuvuroFichiers::Doc = nullptr;
    FilesBox *box = w->ListBoxFolder;
    // The tree's own ways start from the folder's row, as the user's do.
    auto fromTheRow = [box](const QString &folder) {
        box->Go2Folder(folder, false);
        return box->ListIndex() >= 0 &&
               box->paths.at(size_t(box->ListIndex()))->AbsolutePath() == folder;
    };
    std::vector<Way> ways(std::begin(kWays), std::end(kWays));
    ways.push_back({"the tree's Return", [&](const QString &folder) {
                        if (!fromTheRow(folder))
                            return false;
                        box->SetFocus();
                        QTest::keyClick(box->Tree(), Qt::Key_Return);
                        return true;
                    }});
    ways.push_back({"the tree's menu", [&](const QString &folder) {
                        if (!fromTheRow(folder))
                            return false;
                        Ref<MenuItem> menu = MakeRef<MenuItem>();
                        if (!box->ConstructContextualMenu(menu, 5, 5))
                            return false;
                        box->ContextualMenuAction(menu->Item(0)); // "Select this folder"
                        return true;
                    }});
    ways.push_back({"a document", [&](const QString &) {
                        App()->OpenDocument(album);
                        return true;
                    }});
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        ZuvuroFichiers::SelectedFolder = nullptr;
        ZuvuroFichiers::MyImageFiles.Clear();
        ZuvuroStrings::DirtyDoc = false;
        box->ListVolumes();
        QStringList told;
        const Notices::Subscription folders =
            ZuvuroFichiers::MyImageFiles.Listen([&](const ImageItemList::Notice &notice) {
                if (notice.kind == ImageItemList::Notice::Folder)
                    told << ZuvuroFichiers::SelectedFolder->AbsolutePath();
            });
        int chosen = 0;
        const ScopedListener choices =
            box->FileChosen.AddScoped([&](const Ref<FolderItem> &, bool) { ++chosen; });
        ASSERT_TRUE(way.open(Photos()));
        EXPECT_TRUE(WaitForList(5));
        EXPECT_EQ(told, QStringList{Photos()}) << "the model tells of the folder, once";
        EXPECT_EQ(chosen, 0) << "the folder tree is no step on the way";
        EXPECT_TRUE(Opened());
        EXPECT_EQ(ListNames(), (QStringList{"a.jpg", "b.jpg", "c.png", "d.jpg", "e.jpg"}));
        ASSERT_GE(box->ListIndex(), 0);
        EXPECT_EQ(box->paths.at(size_t(box->ListIndex()))->AbsolutePath(), Photos())
            << "the tree shows where the folder lies";
        EXPECT_TRUE(box->Visible());
    }
    EXPECT_TRUE(questions.isEmpty()) << questions.join("\n").toStdString();
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    ZuvuroFichiers::Doc = nullptr;
}

// A folder opened before the browser window is made (the start argument
// opens it as the program starts): the new window's tree shows it.
TEST_F(FolderPane, ANewWindowsTreeShowsTheFolderOpenedBefore) {
    ASSERT_FALSE(DialogPrevShown());
    ZuvuroFichiers::ShowSourceFolder(GetFolderItem(Photos()));
    FilesBox *box = DialogPrev()->ListBoxFolder;
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !box->Walking(); }));
    ASSERT_GE(box->ListIndex(), 0);
    EXPECT_EQ(box->paths.at(size_t(box->ListIndex()))->AbsolutePath(), Photos());
    EXPECT_TRUE(box->Visible());
}

// A folder that lies inside one the tree does not list (a hidden folder, one
// named like the program's own) opens by every way all the same, and the
// tree shows the nearest folder above it that it lists, selected.
TEST_F(FolderPane, OpensAFolderTheTreeDoesNotListByEachWayIn) {
    VignoraApp app;
    app.Event_Open();
    ASSERT_TRUE(app.Opened());
    for (const char *parent : {".hidden", "html", "files"}) {
        const QString folder = Home() + "/" + parent + "/Pics/";
        ASSERT_TRUE(QDir().mkpath(folder));
        TestSupport::MakePicture(folder + "p.jpg");
        for (const Way &way : kWays) {
            SCOPED_TRACE(std::string(parent) + " by " + way.name);
            ZuvuroFichiers::SelectedFolder = nullptr;
            ZuvuroFichiers::MyImageFiles.Clear();
            DialogPrev()->ListPreview->DeleteAllRows();
            ZuvuroStrings::DirtyDoc = false;
            EXPECT_TRUE(way.open(folder));
            EXPECT_TRUE(WaitForList(1));
            ASSERT_TRUE(ZuvuroFichiers::SelectedFolder);
            EXPECT_EQ(ZuvuroFichiers::SelectedFolder->AbsolutePath(), folder);
            EXPECT_EQ(ListNames(), QStringList{"p.jpg"});
            const FilesBox *box = DialogPrev()->ListBoxFolder;
            ASSERT_GE(box->ListIndex(), 0);
            EXPECT_EQ(box->paths.at(size_t(box->ListIndex()))->AbsolutePath(), Home() + "/");
            EXPECT_TRUE(box->Visible());
        }
    }
    EXPECT_TRUE(questions.isEmpty()) << questions.join("\n").toStdString();
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}

// A path that cannot be opened is named once, with its cause, whichever way
// it comes; the bus answers false, and the folder open before stays open
// with its list.
TEST_F(FolderPane, NamesAPathThatCannotBeOpenedByEachWayIn) {
    if (TestSupport::RanAsOrdinaryUser())
        return;
    VignoraApp app;
    app.Event_Open();
    ASSERT_TRUE(app.Opened());
    OpenPhotos();
    ASSERT_TRUE(QDir().mkpath(Home() + "/Closed"));
    ASSERT_EQ(::chmod(QFile::encodeName(Home() + "/Closed").constData(), 0300), 0);
    QString deep = Home();
    while (QFile::encodeName(deep).size() <= 4200)
        deep += "/" + QString(200, 'd');
    const struct Case {
        const char *name;
        QString path;
        QString cause;
    } cases[] = {
        {"missing", Home() + "/Gone/", "it does not exist"},
        {"unreadable", Home() + "/Closed/", "its contents cannot be read"},
        {"too long", deep + "/", "the path is too long"},
    };
    for (const Case &c : cases) {
        for (const Way &way : kWays) {
            if (!way.takesMissingFolders && !QFileInfo(c.path).isDir())
                continue;
            SCOPED_TRACE(std::string(c.name) + " by " + way.name);
            alerts.clear();
            const bool answer = way.open(c.path);
            EXPECT_EQ(answer, QString(way.name) != "command bus");
            EXPECT_TRUE(TestSupport::WaitUntil([&] { return !alerts.isEmpty(); }, 2000));
            TestSupport::ProcessEvents(20);
            ASSERT_EQ(alerts.size(), 1) << alerts.join("\n").toStdString();
            const QString shown = ZuvuroFichiers::PathForDisplay(c.path.chopped(1));
            EXPECT_TRUE(alerts[0].contains("\"" + shown + "\" was not opened: " + c.cause))
                << alerts[0].toStdString();
            EXPECT_TRUE(Opened());
            EXPECT_EQ(ListNames(), (QStringList{"a.jpg", "b.jpg", "c.png", "d.jpg", "e.jpg"}));
        }
    }
    // A file that is no document of the program: the bus says so too.
    alerts.clear();
    CommandBusService bus;
    EXPECT_FALSE(bus.Open({Photo("a.jpg")}));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !alerts.isEmpty(); }, 2000));
    ASSERT_EQ(alerts.size(), 1) << alerts.join("\n").toStdString();
    EXPECT_TRUE(alerts[0].contains("a.jpg")) << alerts[0].toStdString();
    EXPECT_TRUE(questions.isEmpty()) << questions.join("\n").toStdString();
    ::chmod(QFile::encodeName(Home() + "/Closed").constData(), 0700);
}

// Another program removes the 1,500 folders that sort before the one being
// opened, one every half millisecond, while the tree lists their parent:
// each of twenty openings reads the folder, and the tree shows the folder
// itself, none of the entries stepped over.
TEST_F(FolderPane, OpensAFolderWhoseSiblingsGoMeanwhile) {
    if (!TestSupport::HasTool("python3"))
        GTEST_SKIP() << "python3 is not installed";
    VignoraApp app;
    app.Event_Open();
    ASSERT_TRUE(app.Opened());
    const std::unique_ptr<QTemporaryDir> scratch = TestSupport::ManyFoldersScratch();
    const QString parent = scratch->path() + "/Parent";
    const QString folder = parent + "/zz Pics/";
    ASSERT_TRUE(QDir().mkpath(folder));
    TestSupport::MakePicture(folder + "p.jpg");
    // On "go" it removes what sorts before the folder until "stop".
    QProcess remover;
    remover.start("python3", {"-c",
                              "import os, select, sys, time\n"
                              "parent = sys.argv[1]\n"
                              "while sys.stdin.readline().strip() == 'go':\n"
                              "    names = sorted(n for n in os.listdir(parent) if n[0] == 's')\n"
                              "    print('removing', flush=True)\n"
                              "    for n in names:\n"
                              "        if select.select([sys.stdin], [], [], 0)[0]:\n"
                              "            break\n"
                              "        os.rmdir(os.path.join(parent, n))\n"
                              "        time.sleep(0.0005)\n"
                              "    sys.stdin.readline()\n"
                              "    print('stopped', flush=True)\n",
                              parent});
    ASSERT_TRUE(remover.waitForStarted());
    const auto say = [&remover](const char *line, const char *answer) {
        remover.write(QByteArray(line) + "\n");
        while (!remover.canReadLine())
            if (!remover.waitForReadyRead(10000))
                return false;
        return remover.readLine().trimmed() == answer;
    };
    int opened = 0;
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(TestSupport::MakeSiblingFolders(parent, 1500));
        ZuvuroFichiers::SelectedFolder = nullptr;
        ZuvuroFichiers::MyImageFiles.Clear();
        DialogPrev()->ListPreview->DeleteAllRows();
        ASSERT_TRUE(say("go", "removing"));
        App()->OpenDocument(folder);
        const bool read = WaitForList(1);
        ASSERT_TRUE(say("stop", "stopped"));
        const FilesBox *box = DialogPrev()->ListBoxFolder;
        const bool shown = box->ListIndex() >= 0 &&
                           box->paths.at(size_t(box->ListIndex()))->AbsolutePath() == folder;
        EXPECT_TRUE(read);
        EXPECT_TRUE(shown);
        opened += read && shown && ZuvuroFichiers::SelectedFolder &&
                  ZuvuroFichiers::SelectedFolder->AbsolutePath() == folder;
    }
    remover.closeWriteChannel();
    remover.waitForFinished(10000);
    EXPECT_EQ(opened, 20);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}

// The walk of Go2FolderSoon gives way to the event loop as it lists; a
// rebuild meanwhile ends it, and the folder it was walking to is then not
// opened. Left to itself, it ends in its folder, shown and opened.
TEST_F(FolderPane, AWalkThatGivesWayEndsWhenAnotherBegins) {
    const std::unique_ptr<QTemporaryDir> scratch = TestSupport::ManyFoldersScratch();
    const QString parent = scratch->path() + "/Parent";
    const QString folder = parent + "/zz Pics/";
    ASSERT_TRUE(QDir().mkpath(folder));
    TestSupport::MakePicture(folder + "p.jpg");
    ASSERT_TRUE(TestSupport::MakeSiblingFolders(parent, 2000));
    Ref<DialogPrevWindow> w = DialogPrev();
    FilesBox *box = w->ListBoxFolder;

    // The event loop runs while it walks, and what it delivers meanwhile
    // (a menu command, say) may begin another walk.
    int ticks = 0;
    bool interrupted = false;
    QTimer clock;
    clock.setInterval(0);
    QObject::connect(&clock, &QTimer::timeout, [&] {
        if (interrupted || !box->Walking())
            return;
        if (++ticks < 3 || box->ListCount() <= 100)
            return;
        interrupted = true;
        EXPECT_FALSE(box->Visible()) << "hidden while it walks";
        box->Go2Folder(Photos(), true);
    });
    clock.start();
    box->Go2FolderSoon(folder, true);
    EXPECT_TRUE(box->Walking());
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return interrupted || !box->Walking(); }, 20000));
    clock.stop();
    ASSERT_TRUE(interrupted) << "the walk ended before the event loop ran three times";
    EXPECT_FALSE(box->Walking());
    EXPECT_TRUE(box->Visible());
    ASSERT_TRUE(WaitForList(5));
    EXPECT_TRUE(Opened());
    ASSERT_GE(box->ListIndex(), 0);
    EXPECT_EQ(box->paths.at(size_t(box->ListIndex()))->AbsolutePath(), Photos());
    ExpectArraysInStep();

    box->Go2FolderSoon(folder, true);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !box->Walking(); }, 20000));
    ASSERT_TRUE(WaitForList(1));
    EXPECT_EQ(ZuvuroFichiers::SelectedFolder->AbsolutePath(), folder);
    ASSERT_GE(box->ListIndex(), 0);
    EXPECT_EQ(box->paths.at(size_t(box->ListIndex()))->AbsolutePath(), folder);
    EXPECT_TRUE(box->Visible());
    ExpectArraysInStep();
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}

// A folder of another document is not opened over unsaved work without a
// question; Cancel keeps the work, No opens the folder.
TEST_F(FolderPane, OpeningAFolderAsksAboutTheModifiedDocument) {
    Ref<DialogPrevWindow> w = OpenPhotos();
    ASSERT_TRUE(QDir().mkpath(Home() + "/Other"));
    TestSupport::MakePicture(Home() + "/Other/x.jpg");
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc) << "a folder read is no change to save";
    EXPECT_FALSE(w->Modified());
    // Nothing changed: the other folder opens without a question.
    w->ListBoxFolder->Go2Folder(Photos(), true);
    EXPECT_TRUE(questions.isEmpty()) << questions.join("\n").toStdString();
    ASSERT_TRUE(WaitForList(5));
    // A description typed is a change.
    w->ListPreview->SetCell(0, 2, "first");
    w->ListPreview->CellAction(0, 2);
    ASSERT_TRUE(ZuvuroStrings::DirtyDoc);
    EXPECT_TRUE(w->Modified());
    w->ListBoxFolder->Go2Folder(Home() + "/Other/", true);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.at(0), "Do you want to save the document Untitled?");
    EXPECT_TRUE(Opened());
    answers = {0};
    w->ListBoxFolder->Go2Folder(Home() + "/Other/", true);
    EXPECT_TRUE(WaitForList(1));
    EXPECT_EQ(ZuvuroFichiers::SelectedFolder->AbsolutePath(), Home() + "/Other/");
}

// Renaming a folder in place: one file name, never over another item; the
// open folder below a renamed one is read again from its new place.
TEST_F(FolderPane, RenamesFoldersAndFollowsTheOpenOne) {
    ASSERT_TRUE(QDir().mkpath(Home() + "/Taken"));
    Ref<DialogPrevWindow> w = OpenPhotos();
    ZuvuroStrings::DirtyDoc = false;
    FilesBox *box = w->ListBoxFolder;
    const int home = RowOf(Home() + "/");
    ASSERT_GE(home, 0);
    box->SetExpanded(home, true);
    int photos = RowOf(Photos());
    ASSERT_GE(photos, 0);
    box->SetListIndex(photos);

    struct Case {
        const char *name;
        QString typed;
        bool renamed;
    } cases[] = {
        {"name taken", "Taken", false},
        {"two components", "a/b", false},
        {"too long", QString(256, 'x'), false},
        {"a line break", "Trips\n", false},
        {"accepted", "Trips", true},
    };
    for (const Case &c : cases) {
        alerts.clear();
        box->SetCellType(photos, 0, ListBox::TypeEditable);
        box->SetCell(photos, 0, c.typed);
        box->CellAction(photos, 0);
        EXPECT_EQ(alerts.size(), c.renamed ? 0 : 1) << c.name;
        EXPECT_EQ(QDir(Home() + "/Trips").exists(), c.renamed) << c.name;
        EXPECT_EQ(QDir(Photos()).exists(), !c.renamed) << c.name;
        EXPECT_EQ(box->Cell(photos, 0), c.renamed ? "Trips" : "Photos") << c.name;
        EXPECT_EQ(box->CellType(photos, 0), ListBox::TypeNormal) << c.name;
    }
    ASSERT_TRUE(WaitForList(5));
    EXPECT_EQ(ZuvuroFichiers::SelectedFolder->AbsolutePath(), Home() + "/Trips/");
    for (const auto &item : ZuvuroFichiers::MyImageFiles)
        EXPECT_TRUE(item->Chemin->Exists()) << item->Chemin->AbsolutePath().toStdString();
    EXPECT_EQ(box->paths.at(size_t(photos))->AbsolutePath(), Home() + "/Trips/");
}

// Adding, showing, double-clicking and removing favourites; the second
// reading of the preferences refills the list, so that Remove removes the
// favourite that is shown.
TEST_F(FolderPane, FavouritesFollowTheListAndThePreferences) {
    ASSERT_TRUE(QDir().mkpath(Home() + "/Other"));
    VignoraApp app;
    app.Event_Open();
    ZuvuroInterface::Favorites = {GetFolderItem(Photos()), GetFolderItem(Home() + "/Other/"),
                                  nullptr};
    ZuvuroFichiers::PrefsWrite();
    ZuvuroInterface::Favorites = {nullptr};
    ZuvuroFichiers::PrefsRead();
    ASSERT_EQ(ZuvuroInterface::Favorites.size(), 3u);

    Ref<DialogPrevWindow> w = DialogPrev();
    ListBox *favourites = w->ListBoxFavorites;
    ASSERT_EQ(favourites->ListCount(), 2);
    EXPECT_EQ(favourites->Cell(0, 0), "Photos");
    EXPECT_EQ(favourites->Cell(1, 0), "Other");

    // Added through the folder browser's contextual menu.
    w->ListBoxFolder->Go2Folder(Home() + "/", false);
    auto choice = TestSupport::ChooseNextMenuItem("Add this folder to the favorites");
    w->ListBoxFolder->ShowContextualMenu(5, 5);
    EXPECT_TRUE(choice->Chosen);
    ASSERT_EQ(favourites->ListCount(), 3);
    EXPECT_EQ(w->TabPanelFilesFavorites->Value(), 1);
    EXPECT_EQ(ZuvuroInterface::Favorites.size(), 4u);
    EXPECT_FALSE(ZuvuroInterface::Favorites.back());

    // The system hands over a document: the preferences are read again and
    // the list shows what they hold.
    app.Event_OpenDocument(Root() + "/nothing.txt");
    // It is no document: said once, and the preferences are read all the same.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.takeFirst().contains("nothing.txt"));
    ASSERT_EQ(favourites->ListCount(), 2);
    ASSERT_EQ(ZuvuroInterface::Favorites.size(), 3u);
    favourites->SetListIndex(0);
    choice = TestSupport::ChooseNextMenuItem("Remove this folder from the favorites");
    favourites->ShowContextualMenu(5, 5);
    EXPECT_TRUE(choice->Chosen);
    ASSERT_EQ(favourites->ListCount(), 1);
    EXPECT_EQ(favourites->Cell(0, 0), "Other");
    ASSERT_EQ(ZuvuroInterface::Favorites.size(), 2u);
    EXPECT_EQ(ZuvuroInterface::Favorites.at(0)->AbsolutePath(), Home() + "/Other/");

    // A double click opens the favourite, on the Files page.
    favourites->SetListIndex(-1);
    favourites->DoubleClick();
    EXPECT_FALSE(ZuvuroFichiers::SelectedFolder) << "no row, nothing opens";
    favourites->SetListIndex(0);
    favourites->DoubleClick();
    EXPECT_EQ(w->TabPanelFilesFavorites->Value(), 0);
    ASSERT_TRUE(ZuvuroFichiers::SelectedFolder);
    EXPECT_EQ(ZuvuroFichiers::SelectedFolder->AbsolutePath(), Home() + "/Other/");
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}

// After the program quits, its preferences file holds the window's frame and
// the favourites, as Python's plistlib reads it.
TEST_F(FolderPane, ThePreferencesKeepTheFrameAndTheFavourites) {
    VignoraApp app;
    app.Event_Open();
    Ref<DialogPrevWindow> w = DialogPrev();
    w->AddThisFolderToFavorites(GetFolderItem(Photos()));
    w->SetLeft(120);
    w->SetTop(90);
    w->SetSize(1000, 700);
    TestSupport::ProcessEvents(20);
    ZuvuroStrings::Quitting = true;
    ASSERT_TRUE(w->Close(true));
    app.Event_Close();

    const QString prefs = ConfigHome() + "/Vignora preferences 4.0.plist";
    ASSERT_TRUE(QFile::exists(prefs));
    QByteArray out, err;
    const int rc =
        TestSupport::Run("python3",
                         {"-c",
                          "import plistlib,sys; p=plistlib.load(open(sys.argv[1],'rb'));"
                          "print(p['DialogPrevLeft'], p['DialogPrevTop'], p['DialogPrevWidth'],"
                          " p['DialogPrevHeight']); print('|'.join(p['Favorites']))",
                          prefs},
                         &out, &err);
    ASSERT_EQ(rc, 0) << err.toStdString();
    const QStringList lines = QString::fromUtf8(out).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << out.toStdString();
    EXPECT_EQ(lines.at(0), "120 90 1000 700");
    EXPECT_EQ(lines.at(1), Photos());
}
