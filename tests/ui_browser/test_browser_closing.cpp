// Closing the browser window: the questions about the edited picture and
// the modified document, what a stopped quit leaves, and the menu items the
// window serves.
#include "BrowserTestSupport.h"
#include "app/InitWindow.h"
#include "core/host/Questions.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/Menu.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestFiles.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/drawer/FloatSettings.h"

#include <QDir>
#include <QMainWindow>
#include <ostream>

namespace {

struct CloseCase {
    const char *name;
    bool dirty, dirtyDoc, quitting, neverSave;
    std::vector<int> answers;
    int questionsAsked;
    bool closed;
    bool reset; // emptied to an untitled document
};

void PrintTo(const CloseCase &c, std::ostream *os) {
    *os << c.name;
}

class ClosingTheWindow : public BrowserTest::Fixture,
                         public ::testing::WithParamInterface<CloseCase> {};

const CloseCase kCloseCases[] = {
    // Cancel at the picture question asks nothing more.
    {"PictureCancelled", true, true, false, false, {-1}, 1, false, false},
    // Both questions, picture first; "No" gives the edits up.
    {"BothDeclined", true, true, false, false, {0, 0}, 2, true, true},
    {"DocumentCancelled", false, true, false, false, {-1}, 1, false, false},
    // Yes, then the save dialog cancelled: the document must not be lost.
    {"SaveDialogCancelled", false, true, false, false, {1}, 1, false, false},
    // While quitting the quit command has asked about the document.
    {"QuittingAsksOnlyThePicture", true, true, true, false, {0}, 1, true, false},
    {"QuittingStopped", true, false, true, false, {-1}, 1, false, false},
    {"NeverAskAboutDocuments", false, true, false, true, {}, 0, true, true},
    {"NothingToAsk", false, false, false, false, {}, 0, true, true},
};

} // namespace

TEST_P(ClosingTheWindow, AsksThenClosesOrStays) {
    const CloseCase &c = GetParam();
    Ref<DialogPrevWindow> w = OpenPhotos();
    ZuvuroInterface::SetSaveChooser(
        [](const QString &, const QString &, const QString &) { return Ref<FolderItem>(); });
    ZuvuroStrings::Dirty = c.dirty;
    ZuvuroStrings::DirtyDoc = c.dirtyDoc;
    ZuvuroStrings::Quitting = c.quitting;
    ZuvuroStrings::NeverSaveVNPDocs = c.neverSave;
    answers.assign(c.answers.begin(), c.answers.end());

    const bool closed = w->Close(c.quitting);
    EXPECT_EQ(closed, c.closed);
    ASSERT_EQ(questions.size(), c.questionsAsked) << questions.join("\n").toStdString();
    if (c.dirty) {
        EXPECT_EQ(questions.at(0), "Do you want to save changes to a.jpg?");
    }
    if (c.questionsAsked == 2 || (!c.dirty && c.questionsAsked == 1)) {
        EXPECT_EQ(questions.last(), "Do you want to save the document Untitled?");
    }
    EXPECT_EQ(ZuvuroFichiers::SelectedFolder.IsNil(), c.reset);
    if (!closed && c.quitting) {
        EXPECT_FALSE(ZuvuroStrings::Quitting) << "a stopped quit is over";
    }
    if (closed && c.dirty) {
        EXPECT_FALSE(ZuvuroStrings::Dirty) << "the edits were given up";
    }
    ZuvuroStrings::NeverSaveVNPDocs = false;
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingTheWindow, ::testing::ValuesIn(kCloseCases),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

class WindowMenus : public BrowserTest::Fixture {};

} // namespace

TEST_F(WindowMenus, ViewerItemsNeedAShownPicture) {
    QList<int> viewer, slideshow;
    auto &hooks = BrowserHooks::WindowTargets();
    hooks.ShowFullPreview = [&](int i) { viewer << i; };
    hooks.ShowTimedSlideshow = [&](int i) { slideshow << i; };
    Ref<DialogPrevWindow> w = DialogPrev();
    EXPECT_TRUE(w->_FileDiaporama_Action());
    EXPECT_TRUE(viewer.isEmpty()) << "nothing shown, nothing to view";
    w = OpenPhotos();
    w->ListPreview->SetListIndex(2);
    w->_FileDiaporama_Action();
    w->_FileTimedSlideshow_Action();
    EXPECT_EQ(viewer, QList<int>{2});
    EXPECT_EQ(slideshow, QList<int>{2});
}

TEST_F(WindowMenus, TheDrawerItemFollowsItsCheck) {
    Ref<MenuBar> bar = MakeRef<MenuBar>();
    Ref<MenuItem> window = MakeRef<MenuItem>("WindowMenu", "Window");
    Ref<MenuItem> item = MakeRef<MenuItem>("WindowFloatSettings", "Settings");
    window->Append(item);
    bar->Append(window);
    const Ref<MenuBar> former = MenuBar::Installed();
    MenuBar::Install(bar);
    QStringList calls;
    BrowserHooks::WindowTargets().ShowSettingsDrawer = [&] { calls << "show"; };
    BrowserHooks::WindowTargets().HideSettingsDrawer = [&] { calls << "hide"; };
    Ref<DialogPrevWindow> w = DialogPrev();
    ZuvuroStrings::ShowSettingsWindow = false;
    w->EnableMenuItems();
    EXPECT_FALSE(item->Checked);
    w->_WindowFloatSettings_Action();
    EXPECT_TRUE(item->Checked);
    EXPECT_TRUE(ZuvuroStrings::ShowSettingsWindow);
    w->_WindowFloatSettings_Action();
    EXPECT_FALSE(item->Checked);
    EXPECT_FALSE(ZuvuroStrings::ShowSettingsWindow);
    EXPECT_EQ(calls, (QStringList{"show", "hide"}));
    MenuBar::Install(former);
}

namespace {

class ClosingWithTheDrawer : public BrowserTest::Fixture {};

} // namespace

// The drawer is attached to the browser window: closed, the window takes it
// out of sight, and a new document brings it back beside the next window.
TEST_F(ClosingWithTheDrawer, TheNextWindowShowsTheDrawerAgain) {
    ZuvuroStrings::ShowSettingsWindow = true;
    ZuvuroInterface::InitWindow(false);
    Ref<DialogPrevWindow> w = DialogPrev();
    ASSERT_TRUE(FloatSettingsShown());
    ASSERT_TRUE(w->Close());
    w = nullptr;
    TestSupport::ProcessEvents(); // the closed window is let go
    EXPECT_FALSE(FloatSettingsShown());
    EXPECT_TRUE(ZuvuroStrings::ShowSettingsWindow) << "the drawer is still meant to be shown";

    ZuvuroInterface::InitWindow(false);
    w = DialogPrev();
    EXPECT_TRUE(FloatSettingsShown());
    Ref<FloatSettingsWindow> drawer = FloatSettings();
    ASSERT_NE(drawer->NativeWindow(), nullptr);
    EXPECT_EQ(drawer->NativeWindow()->parentWidget(), w->NativeWindow()) << "beside the new window";
    // Closed as the user closes it, the drawer takes its menu item's check
    // with it, which the shell's menu bar would otherwise keep for the next
    // case.
    drawer->Close();
    EXPECT_FALSE(ZuvuroStrings::ShowSettingsWindow);
}
