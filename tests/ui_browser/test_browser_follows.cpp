// The image list decides which picture is shown: after a drag, a delete, a
// Trash of the shown picture, an edit made by the model itself or another
// folder opened, the picture list's selection, the preview and the viewer
// all show the list's current picture.
#include "BrowserTestSupport.h"
#include "core/images/FolderLoader.h"
#include "core/images/ImageList.h"
#include "core/images/PictureEdits.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "persistence/SourceFolder.h"
#include "platform/toolbar/HIToolbar.h"
#include "platform/toolbar/HIToolbarModule.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/ListGestures.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/viewer/ModalSteps.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/viewer/DialogFullPreview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <functional>
#include <map>

namespace {

// Each picture of the folders has a width of its own: the preview and the
// viewer show which file they read by the width of their picture.
const std::map<QString, int> kWidths = {{"a.jpg", 60}, {"b.jpg", 62}, {"c.png", 64}, {"d.jpg", 66},
                                        {"e.jpg", 68}, {"x.jpg", 70}, {"y.jpg", 72}};

// FollowCase names the fixture in the signature of its edit, and the fixture takes FollowCase as
// its parameter, so one of the two must be declared ahead.
class ShownPicture;

// One edit and what must be shown after it. With start 2 and a drag to the end, c.png moves from
// row 2 to row 4 and shown stays c.png.
struct FollowCase {
    std::string name;
    int start; // the row shown before the edit
    std::function<void(ShownPicture &)> edit;
    QString shown; // the picture shown afterwards
    bool viewer;   // the edit comes while the viewer is open on the shown picture
};

// GoogleTest finds this by the type of its argument and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const FollowCase &c, std::ostream *os) {
    *os << c.name;
}

// The edits are free functions that receive the fixture by reference, so what they use of it has
// to be public.
class ShownPicture : public BrowserTest::Fixture, public ::testing::WithParamInterface<FollowCase> {
  protected:
    void SetUp() override {
        BrowserTest::Fixture::SetUp();
        // The widths must be on disk before the window opens the folder, since ExpectShown
        // compares the preview's width with kWidths.
        for (const char *name : {"a.jpg", "b.jpg", "c.png", "d.jpg", "e.jpg"})
            TestSupport::MakePicture(Photo(name), kWidths.at(name), 40);
        ASSERT_TRUE(QDir().mkpath(Other()));
        for (const char *name : {"x.jpg", "y.jpg"})
            TestSupport::MakePicture(Other() + name, kWidths.at(name), 40);
        w = OpenPhotos();
        list = w->ListPreview;
        ZuvuroStrings::DirtyDoc = false;
        // The lambda captures nothing, so it holds no pointer to a fixture that is gone if it is
        // called later.
        BrowserHooks::WindowTargets().ShowFullPreview = [](int index) {
            DialogFullPreview()->ShowPreview(index);
        };
    }

  public:
    QString Other() const { return Home() + "/Other/"; }
    void Click(const QString &item) {
        const QString id = QStringLiteral("org.vignora.Vignora.maintoolbar.") + item;
        // An item that has a QAction in the window is triggered through it; one without is clicked
        // through the toolbar itself.
        if (QAction *action = w->NativeWindow()->findChild<QAction *>(id))
            action->trigger();
        else
            HIToolbarModule::ToolbarOf(w.raw())->ClickItem(id);
    }
    // Waits for a folder being read and for the windows' deferred steps.
    void Settle() {
        // Both must be at rest, the rebuild of the list and the walk of the folder tree. An edit
        // that reads no folder passes here at once.
        EXPECT_TRUE(TestSupport::RunUntil(
            [&] { return !ZuvuroFichiers::ListRebuildRunning() && !w->ListBoxFolder->Walking(); }));
        TestSupport::ProcessEvents(20);
    }
    // The list's current picture is the one named shown, and the picture
    // list and the preview show it.
    void ExpectShown(const QString &shown) {
        const int current = ZuvuroFichiers::MyImageFiles.Current();
        // A failed ASSERT leaves only this helper, not the test that called it. It keeps an index
        // of -1 from being used below.
        ASSERT_GE(current, 0);
        EXPECT_EQ(ZuvuroStrings::LastIndex, current);
        EXPECT_EQ(ZuvuroFichiers::MyImageFiles(current)->Chemin->Name(), shown);
        EXPECT_EQ(list->ListIndex(), current) << "the row selected is the current picture's";
        EXPECT_EQ(list->Cell(current, 1), shown);
        ASSERT_TRUE(ZuvuroStrings::PicPreview);
        EXPECT_EQ(ZuvuroStrings::PicPreview->Width(), kWidths.at(shown))
            << "the preview reads the current picture";
        // With c.png dragged to the end of five, current is 4 and the place reads "c.png (5/5)".
        // The name goes in first, so a name holding %2 or %3 would be filled in by the later
        // calls.
        const QString place = QStringLiteral("%1 (%2/%3)")
                                  .arg(shown)
                                  .arg(current + 1)
                                  .arg(ZuvuroFichiers::MyImageFiles.Count());
        EXPECT_TRUE(w->CvPreview->HelpTag().startsWith(place))
            << w->CvPreview->HelpTag().toStdString() << " is not about " << place.toStdString();
    }
    void ExpectViewerShows(const DialogFullPreviewWindow &v, const QString &shown) {
        const int at = v.IndexPreview();
        ASSERT_GE(at, 0);
        // A trashed picture shortens the list, so an index the viewer had kept from before could
        // lie past its end.
        ASSERT_LT(at, ZuvuroFichiers::MyImageFiles.Count());
        EXPECT_EQ(ZuvuroFichiers::MyImageFiles(at)->Chemin->Name(), shown);
        EXPECT_EQ(at, ZuvuroFichiers::MyImageFiles.Current())
            << "the viewer stays on the picture the browser window shows";
        ASSERT_TRUE(v.ShownPicture());
        EXPECT_EQ(v.ShownPicture()->Width(), kWidths.at(shown));
    }

    Ref<DialogPrevWindow> w;
    ListBox *list = nullptr;
};

TEST_P(ShownPicture, IsTheImageListsCurrentPicture) {
    const FollowCase c = GetParam();
    list->SetListIndex(c.start);
    // The selection must have moved the list's current picture, or the edit would start from
    // another picture than the case says.
    ASSERT_EQ(ZuvuroFichiers::MyImageFiles.Current(), c.start);
    if (!c.viewer) {
        c.edit(*this);
        Settle();
        ExpectShown(c.shown);
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
        EXPECT_TRUE(questions.isEmpty()) << questions.join("\n").toStdString();
        return;
    }
    QObject context;
    bool stepped = false;
    // The first function finds the open viewer, the second works on it and the last opens it. The
    // edit therefore runs while the slide show action has not yet returned.
    ASSERT_TRUE(ModalSteps::Run(
        &context, [] { return Ref<Window>(ExistingSingleWindow<DialogFullPreviewWindow>()); },
        [&](Window &shown) {
            // The cast holds because the function above looks for no other kind of window.
            auto &v = static_cast<DialogFullPreviewWindow &>(shown);
            c.edit(*this);
            Settle();
            ExpectShown(c.shown);
            // The viewer may take its new picture later than the browser window does, so its
            // picture is waited for before its width is read.
            EXPECT_TRUE(TestSupport::WaitUntil([&] { return v.ShownPicture() && !v.IsClosed(); }));
            ExpectViewerShows(v, c.shown);
            // Escape hands the viewer's place back to the picture list.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(v.NativeWindow(), &escape);
            stepped = true;
        },
        [&] { w->_FileDiaporama_Action(); }));
    // Without this the test could pass with the viewer's checks never reached.
    ASSERT_TRUE(stepped);
    TestSupport::ProcessEvents(20);
    // Closing the viewer must leave the same picture selected, so the browser window is checked a
    // second time.
    ExpectShown(c.shown);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    EXPECT_TRUE(questions.isEmpty()) << questions.join("\n").toStdString();
}

void DragShownToTheEnd(ShownPicture &t) {
    // The position counts the gaps between rows: 5 is the gap below the last of five rows, and the
    // row lands at index 4.
    TestSupport::DragSelectedRowTo(*t.list, 5);
}
void DragShownToTheTop(ShownPicture &t) {
    TestSupport::DragSelectedRowTo(*t.list, 0);
}
void AltUp(ShownPicture &t) {
    QTest::keyClick(t.list->Tree(), Qt::Key_Up, Qt::AltModifier);
}
// a.jpg leaves row 0 for a place after c.png, so c.png slides from row 2 to row 1 and the current
// index must follow it.
void ModelMovesAnotherAfterIt(ShownPicture &) {
    ZuvuroFichiers::ReorderPicture(0, 4);
}
// From row 2, d.jpg moves up into the place of c.png. From row 4 nothing follows e.jpg, so the row
// before it, d.jpg, is shown.
void Backspace(ShownPicture &t) {
    QTest::keyClick(t.list->Tree(), Qt::Key_Backspace);
}
void ToolbarDelete(ShownPicture &t) {
    t.Click("delete");
}
void ModelTrashesTheFirst(ShownPicture &) {
    ASSERT_TRUE(ZuvuroFichiers::TrashPicture(0));
}
// Started at row 0, the index stays 0 while the picture changes from a.jpg to b.jpg; only the name
// and the width can tell that the views were renewed.
void ModelTrashesTheShown(ShownPicture &) {
    ASSERT_TRUE(ZuvuroFichiers::TrashPicture(ZuvuroFichiers::MyImageFiles.Current()));
}
void EditMenuOpensOther(ShownPicture &t) {
    // The chooser's lambda captures nothing, so the path it returns has to be static.
    static QString chosen;
    chosen = t.Other();
    ZuvuroInterface::SetFolderChooser([](const QString &) { return GetFolderItem(chosen); });
    ZuvuroFichiers::SelectOrigin();
    // The chooser is shared by the whole program and is taken back so that no later test gets this
    // folder.
    ZuvuroInterface::SetFolderChooser(nullptr);
}
void NextItem(ShownPicture &t) {
    t.Click("next");
}

std::vector<FollowCase> Cases() {
    // The edits are plain function pointers here because the loop below compares them, which
    // std::function does not allow.
    const struct {
        const char *name;
        int start;
        void (*edit)(ShownPicture &);
        const char *shown;
    } edits[] = {
        {"DragToTheEnd", 2, DragShownToTheEnd, "c.png"},
        {"DragToTheTop", 2, DragShownToTheTop, "c.png"},
        {"AltUp", 2, AltUp, "c.png"},
        {"AnotherMovedAfterIt", 2, ModelMovesAnotherAfterIt, "c.png"},
        {"BackspaceShowsTheNext", 2, Backspace, "d.jpg"},
        {"BackspaceOnTheLastShowsTheOneBefore", 4, Backspace, "d.jpg"},
        {"ToolbarDeleteShowsTheNext", 1, ToolbarDelete, "c.png"},
        {"TrashOfOneBeforeIt", 2, ModelTrashesTheFirst, "c.png"},
        {"TrashOfTheShownByTheModel", 0, ModelTrashesTheShown, "b.jpg"},
        {"AnotherFolderFromTheEditMenu", 3, EditMenuOpensOther, "x.jpg"},
        {"ToolbarNext", 3, NextItem, "e.jpg"},
    };
    std::vector<FollowCase> cases;
    for (bool viewer : {false, true})
        for (const auto &e : edits) {
            // The toolbar's items are not used while the viewer covers the
            // screen.
            if (viewer && (e.edit == ToolbarDelete || e.edit == NextItem))
                continue;
            // GoogleTest wants a different name for each case, hence the suffix. The 11 edits run
            // without the viewer and 9 of them again under it, 20 cases in all.
            cases.push_back({std::string(e.name) + (viewer ? "UnderTheViewer" : ""), e.start,
                             e.edit, e.shown, viewer});
        }
    return cases;
}

// GoogleTest calls Cases() while it registers the tests, before any SetUp, so it may hold only
// plain data and functions.
INSTANTIATE_TEST_SUITE_P(Edits, ShownPicture, ::testing::ValuesIn(Cases()),
                         TestSupport::NameOfCase());

} // namespace
