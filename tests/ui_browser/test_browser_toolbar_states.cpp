// What the browser window's toolbar items show enabled and selected: the
// state of the document and of the shown picture, also once the toolbar is
// made anew (its defaults put back, another arrangement chosen, the saved
// one read when the window is made), and a Save with nothing edited, from
// wherever it comes, writes nothing.
#include "BrowserTestSupport.h"
#include "app/CommandStarters.h"
#include "app/InitWindow.h"
#include "core/host/Questions.h"
#include "core/images/FolderLoader.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "framework/ui/Menu.h"
#include "persistence/FileTypeSetup.h"
#include "platform/toolbar/HIToolbar.h"
#include "platform/toolbar/HIToolbarModule.h"
#include "tests/support/BrowserToolbar.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <map>
#include <ostream>

using TestSupport::ToolbarItemId;

namespace {

struct Shown {
    bool enabled = false;
    bool selected = false;
    bool operator==(const Shown &) const = default;
};
using States = std::map<QString, Shown>;

std::ostream &operator<<(std::ostream &os, const States &states) {
    for (const auto &[name, s] : states)
        os << name.toStdString() << (s.enabled ? "" : " disabled")
           << (s.selected ? " selected" : "") << "; ";
    return os;
}

Ref<HIToolbar> Toolbar() {
    return HIToolbarModule::ToolbarOf(DialogPrev().raw());
}

QAction *Action(const QString &name) {
    return DialogPrev()->NativeWindow()->findChild<QAction *>(ToolbarItemId(name));
}

// What the toolbar shows of each of the window's own items it holds.
States ShownStates() {
    States states;
    for (const QString &name : TestSupport::BrowserItemNames())
        if (QAction *action = Action(name))
            states[name] = {action->isEnabled(), action->isChecked()};
    return states;
}

// Every own item on the toolbar (the default set leaves seven out); the
// toolbar saves the arrangement.
void ShowEveryItem() {
    for (const QString &name : TestSupport::BrowserItemNames())
        if (!Action(name))
            Toolbar()->AppendItem(ToolbarItemId(name));
}

// The customisation sheet, open on the browser window.
QDialog *OpenSheet() {
    EXPECT_TRUE(DialogPrev()->_ViewCustomize_Action());
    QDialog *sheet = nullptr;
    EXPECT_TRUE(TestSupport::WaitUntil([&] {
        sheet = DialogPrev()->NativeWindow()->findChild<QDialog *>("ToolbarCustomization");
        return sheet && sheet->isVisible();
    }));
    return sheet;
}

void Press(QDialog *sheet, const char *button) {
    auto *b = sheet->findChild<QPushButton *>(button);
    ASSERT_TRUE(b) << button;
    b->click();
    TestSupport::ProcessEvents();
}

void Choose(QDialog *sheet, const char *list, const QString &identifier) {
    auto *widget = sheet->findChild<QListWidget *>(list);
    ASSERT_TRUE(widget) << list;
    for (int i = 0; i < widget->count(); ++i)
        if (widget->item(i)->data(Qt::UserRole).toString() == identifier)
            widget->setCurrentRow(i);
}

// View > Customize Toolbar > Defaults, then Done.
void PutTheDefaultsBack() {
    QDialog *sheet = OpenSheet();
    ASSERT_TRUE(sheet);
    Press(sheet, "PushDefaults");
    Press(sheet, "PushDone");
}

// In the sheet, every own item taken off the toolbar and put back, one by
// one: each made anew.
void ArrangeAnew() {
    QDialog *sheet = OpenSheet();
    ASSERT_TRUE(sheet);
    const QStringList names = TestSupport::BrowserItemNames();
    for (const QString &name : names) {
        Choose(sheet, "CurrentItems", ToolbarItemId(name));
        Press(sheet, "PushRemove");
    }
    for (const QString &name : names) {
        Choose(sheet, "AllowedItems", ToolbarItemId(name));
        Press(sheet, "PushAdd");
    }
    Press(sheet, "PushDone");
}

enum class State { NoFolder, FolderOpen, PagesMade, Edited, EditSetAside, CropMode, BackedUp };
enum class Rebuild { Defaults, Arrangement, AtStart };

struct Case {
    const char *name;
    State state;
    Rebuild rebuild;
};

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

class ToolbarFixture : public BrowserTest::Fixture {
  protected:
    // The program brought into the state, the shown picture a.jpg (a JPEG,
    // whose save keeps its name and so its backup).
    void Reach(State state) {
        ZuvuroInterface::InitWindow(false);
        ShowEveryItem();
        if (state == State::NoFolder)
            return;
        Ref<DialogPrevWindow> w = OpenPhotos();
        w->ListPreview->SetListIndex(0);
        ASSERT_TRUE(ZuvuroStrings::PicPreview);
        switch (state) {
        case State::PagesMade:
            ZuvuroInterface::MakePages(ZuvuroFichiers::SelectedFolder, false);
            ASSERT_TRUE(TestSupport::RunUntil(
                [] { return Thread::ActiveCount() == 0 && !ZuvuroFichiers::ListRebuildRunning(); },
                60000));
            ASSERT_TRUE(ZuvuroFichiers::index) << alerts.join("\n").toStdString();
            // The pages may have written the pictures anew: shown again.
            w->ListPreview->SetListIndex(-1);
            w->ListPreview->SetListIndex(0);
            break;
        case State::Edited:
            ASSERT_TRUE(w->RunEditItem("rotate90"));
            break;
        case State::EditSetAside:
            ASSERT_TRUE(w->RunEditItem("rotate90"));
            ASSERT_TRUE(w->RunEditItem("cancel"));
            break;
        case State::CropMode:
            ASSERT_TRUE(w->RunEditItem("crop"));
            break;
        case State::BackedUp:
            ASSERT_TRUE(w->RunEditItem("rotate90"));
            ASSERT_TRUE(w->RunEditItem("save"));
            ASSERT_TRUE(QFile::exists(Photo("originals/a.jpg")));
            break;
        default:
            break;
        }
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    }

    // What the state must show, whatever the toolbar's history.
    void ExpectStateShown(State state, const States &states) {
        const bool folder = state != State::NoFolder;
        const bool pending = state == State::Edited;
        const bool backup =
            folder && ZuvuroStrings::LastIndex == 0 && QFile::exists(Photo("originals/a.jpg"));
        const std::map<QString, Shown> expected = {
            {"preferences", {true, false}},
            {"step1", {true, false}},
            {"step2", {folder, false}},
            {"step3", {state == State::PagesMade, false}},
            {"slideshow", {folder, false}},
            {"rotate90", {folder, false}},
            {"crop", {folder, state == State::CropMode}},
            {"save", {pending, false}},
            {"cancel", {pending || state == State::EditSetAside, false}},
            {"restore", {backup, false}},
        };
        // The default set leaves "crop" out.
        for (const auto &[name, shown] : expected) {
            if (!states.count(name)) {
                EXPECT_EQ(name, "crop") << states;
                continue;
            }
            EXPECT_EQ(states.at(name), shown) << name.toStdString() << ": " << states;
        }
    }
};

class ToolbarStates : public ToolbarFixture, public ::testing::WithParamInterface<Case> {};

// The states before and after the toolbar is made anew are the same, and
// they are those of the state the program is in.
TEST_P(ToolbarStates, AreThoseOfTheProgramAfterTheToolbarIsMadeAnew) {
    const Case c = GetParam();
    Reach(c.state);
    const States before = ShownStates();
    ASSERT_EQ(before.size(), size_t(25)) << before;
    ExpectStateShown(c.state, before);

    switch (c.rebuild) {
    case Rebuild::Defaults:
        PutTheDefaultsBack();
        break;
    case Rebuild::Arrangement:
        ArrangeAnew();
        break;
    case Rebuild::AtStart:
        // The window goes (its edits and document given up) and a new one
        // is made on the arrangement saved above, before the same state is
        // reached again.
        answers = {0, 0, 0};
        DialogPrev()->Close();
        ASSERT_TRUE(TestSupport::WaitUntil([] { return !DialogPrevShown(); }));
        KillAllThreads();
        ZuvuroStrings::Dirty = false;
        Reach(c.state);
        break;
    }
    const States after = ShownStates();
    for (const auto &[name, shown] : after) {
        ASSERT_TRUE(before.count(name)) << name.toStdString();
        EXPECT_EQ(shown, before.at(name))
            << name.toStdString() << "\nbefore: " << before << "\nafter:  " << after;
    }
    EXPECT_GE(after.size(), size_t(18)) << "the default set at least: " << after;
    ExpectStateShown(c.state, after);
    TestSupport::SaveScreenshot(*DialogPrev(), QString("toolbar-states-") + c.name);
}

const Case kCases[] = {
    {"NoFolderDefaults", State::NoFolder, Rebuild::Defaults},
    {"NoFolderArranged", State::NoFolder, Rebuild::Arrangement},
    {"NoFolderAtStart", State::NoFolder, Rebuild::AtStart},
    {"FolderOpenDefaults", State::FolderOpen, Rebuild::Defaults},
    {"FolderOpenArranged", State::FolderOpen, Rebuild::Arrangement},
    {"FolderOpenAtStart", State::FolderOpen, Rebuild::AtStart},
    {"PagesMadeDefaults", State::PagesMade, Rebuild::Defaults},
    {"PagesMadeArranged", State::PagesMade, Rebuild::Arrangement},
    {"EditedDefaults", State::Edited, Rebuild::Defaults},
    {"EditedArranged", State::Edited, Rebuild::Arrangement},
    {"EditSetAsideDefaults", State::EditSetAside, Rebuild::Defaults},
    {"CropModeDefaults", State::CropMode, Rebuild::Defaults},
    {"CropModeArranged", State::CropMode, Rebuild::Arrangement},
    {"BackedUpDefaults", State::BackedUp, Rebuild::Defaults},
    {"BackedUpAtStart", State::BackedUp, Rebuild::AtStart},
};

INSTANTIATE_TEST_SUITE_P(Toolbar, ToolbarStates, ::testing::ValuesIn(kCases),
                         TestSupport::NameOfCase());

// View pages follows the open folder's pages: a make pages sent for another
// folder (by a script) leaves it as the open folder's pages allow, and a
// folder opened after pages were made has none to show yet, so that neither
// the item nor the Edit menu's command opens the pages of a folder that is
// not the open one.
TEST_F(ToolbarFixture, ViewPagesShowsOnlyTheOpenFoldersPages) {
    Reach(State::FolderOpen);
    const QString trip = Home() + "/Trip/";
    ASSERT_TRUE(QDir().mkpath(trip));
    for (const char *name : {"t1.jpg", "t2.jpg"})
        TestSupport::MakePicture(trip + name, 64, 48);
    const auto makePages = [](const QString &folder) {
        ZuvuroInterface::MakePages(GetFolderItem(folder), false);
        return TestSupport::RunUntil(
            [] { return Thread::ActiveCount() == 0 && !ZuvuroFichiers::ListRebuildRunning(); },
            60000);
    };
    ASSERT_TRUE(makePages(trip));
    ASSERT_TRUE(QFile::exists(trip + "index.html")) << alerts.join("\n").toStdString();
    EXPECT_FALSE(Action("step3")->isEnabled()) << "the pages are another folder's";
    EXPECT_FALSE(ZuvuroFichiers::index);

    ASSERT_TRUE(makePages(Photos()));
    ASSERT_TRUE(ZuvuroFichiers::index);
    EXPECT_TRUE(Action("step3")->isEnabled()) << "the open folder's pages";

    // Make pages marked the document modified: it is not kept.
    answers = {0};
    DialogPrev()->ListBoxFolder->Go2Folder(trip, true);
    ASSERT_TRUE(WaitForList(2)) << questions.join("\n").toStdString();
    EXPECT_FALSE(Action("step3")->isEnabled()) << "the pages made are the former folder's";
    EXPECT_FALSE(ZuvuroFichiers::index);
    EXPECT_TRUE(Action("step2")->isEnabled());
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}

struct Leaving {
    const char *name;
    State state; // of the last picture when it leaves
};

void PrintTo(const Leaving &c, std::ostream *os) {
    *os << c.name;
}

const Leaving kLeavings[] = {
    {"Edited", State::Edited},
    {"EditSetAside", State::EditSetAside},
    {"CropMode", State::CropMode},
    {"BackedUp", State::BackedUp},
};

class LastPictureLeaves : public ToolbarFixture, public ::testing::WithParamInterface<Leaving> {};

// Once the last picture has left the list, no picture is shown: nothing
// can be saved, undone, restored or cropped, whatever the picture that
// left was in the middle of.
TEST_P(LastPictureLeaves, TheToolbarShowsNoPictureShown) {
    const Leaving &c = GetParam();
    Reach(c.state);
    ASSERT_TRUE(ShownStates().count("crop"));
    while (ZuvuroFichiers::MyImageFiles.Count() > 0)
        ZuvuroFichiers::MyImageFiles.Remove(ZuvuroFichiers::MyImageFiles.Ubound());
    ASSERT_TRUE(TestSupport::WaitUntil([] { return DialogPrev()->ListPreview->ListCount() == 0; }));
    TestSupport::ProcessEvents();
    const States states = ShownStates();
    for (const char *name : {"save", "cancel", "restore"})
        EXPECT_EQ(states.at(name), Shown({false, false})) << name << ": " << states;
    EXPECT_FALSE(states.at("crop").selected) << states;
    EXPECT_TRUE(states.at("step2").enabled) << "the folder is still open: " << states;
    TestSupport::SaveScreenshot(*DialogPrev(), QString("toolbar-no-picture-after-") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Toolbar, LastPictureLeaves, ::testing::ValuesIn(kLeavings),
                         TestSupport::NameOfCase());

// A Save with nothing edited writes nothing: not a byte of the folder
// changes and no originals folder is made, whichever way it comes.
class SaveWithNothingEdited : public BrowserTest::Fixture {
  protected:
    void SetUp() override {
        BrowserTest::Fixture::SetUp();
        if (!TestSupport::HasTool("sha256sum"))
            GTEST_SKIP() << "needs sha256sum";
        // A camera's JPEG at quality 90, which a save would write at 50.
        ASSERT_EQ(TestSupport::Run("convert", {"-size", "300x200", "plasma:fractal", "-quality",
                                               "90", Photo("a.jpg")}),
                  0);
        ZuvuroFichiers::ImageQualitySave = 512; // half the codec's scale
        ZuvuroStrings::BackupImages = false;    // false: backups are made
        ZuvuroInterface::InitWindow(false);
        w = OpenPhotos();
        w->ListPreview->SetListIndex(0);
        ASSERT_TRUE(ZuvuroStrings::PicPreview);
        before = TestSupport::DigestsOfTree(Photos());
        ASSERT_EQ(before.size(), 6) << before.join("\n");
    }
    void ExpectNothingWritten(const char *how) {
        TestSupport::ProcessEvents();
        EXPECT_EQ(TestSupport::DigestsOfTree(Photos()).join('\n'), before.join('\n')) << how;
        EXPECT_FALSE(QDir(Photos() + "originals").exists()) << how;
        EXPECT_FALSE(ZuvuroStrings::Dirty) << how;
        EXPECT_TRUE(alerts.isEmpty()) << how << ": " << alerts.join("\n").toStdString();
    }
    // Every way a Save reaches the window: the toolbar's button, the menu of
    // the items that do not fit, the keyboard on the toolbar, the command as
    // the toolbar reports a click (whatever the item shows), the edit item
    // run by name, and the File menu's Save.
    void SaveEveryWay() {
        QToolBar *bar = w->NativeWindow()->findChild<QToolBar *>("HIToolbarMain");
        ASSERT_TRUE(bar);
        QAction *save = Action("save");
        ASSERT_TRUE(save);
        EXPECT_FALSE(save->isEnabled()) << "nothing to save";

        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(save)))
            button->click();
        ExpectNothingWritten("the toolbar's button");

        // Narrow, the window offers Save in the menu of the hidden items.
        const int width = w->Width();
        w->SetWidth(520);
        TestSupport::ProcessEvents();
        auto *more = bar->findChild<QToolButton *>("qt_toolbar_ext_button");
        ASSERT_TRUE(more && more->isVisible());
        bool offered = false;
        QTimer::singleShot(0, more, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            for (QAction *a : menu->actions())
                if (a == save) {
                    offered = true;
                    a->trigger();
                }
            menu->close();
        });
        QTest::mouseClick(more, Qt::LeftButton);
        TestSupport::ProcessEvents();
        EXPECT_TRUE(offered);
        ExpectNothingWritten("the menu of the hidden items");
        w->SetWidth(width);
        TestSupport::ProcessEvents();

        Toolbar()->ClickItem(ToolbarItemId("save"));
        ExpectNothingWritten("the toolbar's click");
        EXPECT_TRUE(w->RunEditItem("save"));
        ExpectNothingWritten("the edit item");

        // The document goes outside the folder.
        ZuvuroFichiers::RegisterFileTypes();
        ZuvuroInterface::SetSaveChooser([this](const QString &, const QString &, const QString &) {
            return GetFolderItem(Root() + "/trip.vnp");
        });
        w->MenuHandlers().HandleMenuItem("FileSave");
        EXPECT_TRUE(QFile::exists(Root() + "/trip.vnp"));
        ExpectNothingWritten("File > Save");
    }
    Ref<DialogPrevWindow> w;
    QStringList before;
};

// The road that was measured: Customize > Defaults with a folder open.
TEST_F(SaveWithNothingEdited, AfterTheDefaultsArePutBack) {
    for (bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "automatic saving" : "saving by hand");
        ZuvuroStrings::AutomaticSaving = automatic;
        PutTheDefaultsBack();
        EXPECT_TRUE(Action("step2")->isEnabled()) << "the pages can be made";
        for (const char *name : {"save", "cancel", "restore"})
            EXPECT_FALSE(Action(name)->isEnabled()) << name;
        TestSupport::SaveScreenshot(*w, "toolbar-defaults-with-a-folder");
        SaveEveryWay();
    }
}

// An undo shows the picture as its file holds it: the edit waits, and a
// Save then writes nothing either.
TEST_F(SaveWithNothingEdited, AfterAnUndo) {
    ASSERT_TRUE(w->RunEditItem("rotate90"));
    ASSERT_TRUE(Action("save")->isEnabled());
    ASSERT_TRUE(w->RunEditItem("cancel"));
    EXPECT_TRUE(Action("cancel")->isEnabled()) << "the edit comes back by the same item";
    SaveEveryWay();
    // Brought back, the edit is saved.
    ASSERT_TRUE(w->RunEditItem("cancel"));
    EXPECT_TRUE(Action("save")->isEnabled());
    ASSERT_TRUE(w->RunEditItem("save"));
    EXPECT_TRUE(QFile::exists(Photo("originals/a.jpg")));
    EXPECT_EQ(TestSupport::Identify(Photo("a.jpg")), QSize(200, 300));
}

} // namespace
