/*
 * Checks how the viewer moves through the image list and stays in step with it: by keys and
 * clicks, past unreadable files and movies, while the list is edited or read anew, and on closing.
 * The tests fill the list with MakeList and act inside a body that InViewer runs on the open
 * viewer. Pictures often get different widths, so that the shown width tells which file was read.
 * The image list, the installed menu bar and the PreviewEditing object are shared by the program,
 * so the last two are taken out again by the test that installs them.
 */
#include "GuiHarness.h"
#include "TestHost.h"
#include "TestSupport.h"
#include "ViewerTestSupport.h"
#include "core/images/ImageList.h"
#include "core/settings/SettingsRegistry.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/Menu.h"
#include "framework/ui/MoviePlayer.h"
#include "framework/ui/Window.h"
#include "ui/viewer/DialogFullPreview.h"
#include "ui/viewer/PreviewEditing.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <functional>

using namespace ViewerTest;

namespace {

class ViewerStepping : public Fixture {};

void Click(QWidget *target, QPoint at, Qt::MouseButton button) {
    // The events go straight to the given widget, so the point is in that widget's own coordinates
    // and the global position is worked out from it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), target->mapToGlobal(QPointF(at)),
                      button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // Unlike the press, the release reports no button as held, because the one that caused it is
    // already up.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), target->mapToGlobal(QPointF(at)),
                        button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

TEST_F(ViewerStepping, CoversTheScreenInBlackWithTheItemItWasOpenedOn) {
    MakeList({Pic(200, 100), Pic(300, 150), Pic(400, 200)});
    ASSERT_TRUE(InViewer(1, [&](DialogFullPreviewWindow &v) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(v.Width(), screen.width());
        EXPECT_EQ(v.Height(), screen.height());
        EXPECT_EQ(v.IndexPreview(), 1);
        ASSERT_TRUE(v.ShownPicture());
        EXPECT_EQ(v.ShownPicture()->Width(), 300);
        // The picture is smaller than the 800 x 600 screen and is centred: (800 - 300) / 2 = 250
        // and (600 - 150) / 2 = 225.
        EXPECT_EQ(CanvasPlace(v), QRect(250, 225, 300, 150)) << "centred at its own size";
        const QImage shot = v.NativeWindow()->grab().toImage();
        // Five pixels from the left edge is well outside the picture, which starts at 250. The
        // next point, (260, 235), lies ten pixels inside its top left corner.
        EXPECT_EQ(QColor(shot.pixel(5, screen.height() / 2)), QColor(Qt::black));
        EXPECT_EQ(QColor(shot.pixel(260, 235)), QColor(Qt::red)) << "the picture's red corner";
    }));
}

TEST_F(ViewerStepping, StepsThroughEveryItemAndWrapsAtBothEnds) {
    // The unreadable file at row 1 takes part like the others: stepping must stop on it, not skip
    // it.
    MakeList({Pic(200, 100), Broken(), Pic(120, 80), Pic(60, 40)});
    // Each expected row follows from the one before, beginning at row 3 of 4: Space wraps to 0,
    // Backspace wraps back to 3, Return goes to 0 and Enter to 1. Changing one step shifts all
    // that follow.
    struct Step {
        int key;
        QString text;
        int expected;
    } steps[] = {
        {Qt::Key_Space, " ", 0},    {Qt::Key_Backspace, {}, 3}, {Qt::Key_Return, {}, 0},
        {Qt::Key_Enter, {}, 1},     {Qt::Key_Space, " ", 2},    {Qt::Key_Backspace, {}, 1},
        {Qt::Key_Backspace, {}, 0}, {Qt::Key_Backspace, {}, 3},
    };
    ASSERT_TRUE(InViewer(3, [&](DialogFullPreviewWindow &v) {
        for (const Step &s : steps) {
            Type(v, s.key, s.text);
            EXPECT_EQ(v.IndexPreview(), s.expected) << "key " << s.key;
        }
        // Letters the viewer does not know do nothing.
        Type(v, QStringLiteral("aAzZ"));
        EXPECT_EQ(v.IndexPreview(), 3);
        EXPECT_EQ(v.ZoomRatio(), 1.0);
    }));
}

TEST_F(ViewerStepping, AListOfOneItemOpensItAgainAtEachStep) {
    MakeList({Pic(200, 100)});
    ASSERT_TRUE(InViewer(0, [&](DialogFullPreviewWindow &v) {
        // With a single item the index stays 0 at each step, so only a different picture object
        // can show that a step took place.
        const Picture *first = v.ShownPicture().raw();
        Type(v, Qt::Key_Space, QStringLiteral(" "));
        EXPECT_EQ(v.IndexPreview(), 0);
        EXPECT_NE(v.ShownPicture().raw(), first) << "read again from its file";
        Type(v, Qt::Key_Backspace);
        EXPECT_EQ(v.IndexPreview(), 0);
    }));
}

TEST_F(ViewerStepping, AnUnreadableFileFillsTheWindowWithItsMarkAndTheNextStepGoesOn) {
    // The first picture is fitted at 0.5, a zoom that differs from 1, so that a reset by the
    // unreadable file would be noticed.
    MakeList({Pic(1600, 1200), Broken(), Pic(200, 100)});
    ASSERT_TRUE(InViewer(0, [&](DialogFullPreviewWindow &v) {
        EXPECT_DOUBLE_EQ(v.ZoomRatio(), 0.5);
        Type(v, Qt::Key_Space, QStringLiteral(" "));
        EXPECT_TRUE(v.ShownPicture().IsNil());
        EXPECT_TRUE(v.ShownMovie().IsNil());
        // With no picture to centre, the canvas covers the whole window, which gives the message
        // its place.
        EXPECT_EQ(CanvasPlace(v), QRect(0, 0, 800, 600));
        EXPECT_EQ(v.MoviePlayerFullPreview->Width(), 0);
        EXPECT_DOUBLE_EQ(v.ZoomRatio(), 0.5) << "the zoom stays as it was";
        EXPECT_TRUE(v.LabelText().endsWith(QStringLiteral(" [ This file is corrupted ]")))
            << v.LabelText();
        // The text in white, in the middle of the window, on its baseline.
        const QImage shot = v.CVPreview->Render();
        // One pure white pixel is enough. The area searched is the 15 rows just above the middle
        // line at y = 300, and the point checked afterwards is ten rows below that line.
        bool white = false;
        for (int x = 300; x < 500; ++x)
            for (int y = 285; y < 300; ++y)
                white = white || QColor(shot.pixel(x, y)) == QColor(Qt::white);
        EXPECT_TRUE(white);
        EXPECT_EQ(QColor(shot.pixel(400, 310)), QColor(Qt::black)) << "nothing below it";
        Type(v, Qt::Key_Space, QStringLiteral(" "));
        ASSERT_TRUE(v.ShownPicture());
        // The canvas shrinks back from the whole window to the picture: (800 - 200) / 2 = 300 and
        // (600 - 100) / 2 = 250.
        EXPECT_EQ(CanvasPlace(v), QRect(300, 250, 200, 100));
    }));
}

TEST_F(ViewerStepping, ClicksOnTheBlackGoBackAndClicksOnThePictureGoOn) {
    MakeList({Pic(200, 100), Pic(200, 100), Pic(200, 100)});
    ASSERT_TRUE(InViewer(1, [&](DialogFullPreviewWindow &v) {
        // The picture covers x from 300 to 499, so x = 10 is on the black. The click on the
        // picture further down is given in the canvas's own coordinates.
        Click(v.ContentWidget(), QPoint(10, 300), Qt::LeftButton);
        EXPECT_EQ(v.IndexPreview(), 1) << "a plain click on the black does nothing";
        Click(v.ContentWidget(), QPoint(10, 300), Qt::RightButton);
        EXPECT_EQ(v.IndexPreview(), 0) << "a contextual click shows the previous item";
        Click(v.CVPreview->Widget(), QPoint(50, 50), Qt::LeftButton);
        EXPECT_EQ(v.IndexPreview(), 1) << "a click on the picture shows the next";
    }));
}

// The browser window's side as the viewer reaches it: the rows it was asked
// to select, and whether the viewer was still up then.
class HandBack : public PreviewEditing {
  public:
    // Every call is recorded in order, so a row selected twice would show as well as a wrong one.
    std::vector<int> Selected;
    bool WhileOpen = false;
    // Set by the test while the viewer is open. A null Ref leaves WhileOpen as it is.
    Ref<DialogFullPreviewWindow> Viewer;
    void ResizeThenRefreshPicture() override {}
    bool SavePreviewImage() override { return false; }
    void MakeDirty(bool) override {}
    void ResetPreviewCursor() override {}
    void SelectPicture(int index) override {
        Selected.push_back(index);
        // Once true it stays true, so a later call made after closing cannot hide an early one.
        WhileOpen = WhileOpen || (Viewer && Viewer->IsModal());
    }
};

TEST_F(ViewerStepping, EscapeHandsThePositionBackOnceClosedAndTheMenuCommandDoesNot) {
    MakeList({Pic(200, 100), Pic(200, 100), Pic(200, 100), Pic(200, 100)});
    HandBack browser;
    InstallPreviewEditing(&browser);
    // The installed object is a local variable, and a failed ASSERT leaves the test early. This
    // guard is declared after it and so is destroyed first, which takes the pointer out while the
    // object still exists.
    struct Uninstall {
        ~Uninstall() { InstallPreviewEditing(nullptr); }
    } uninstall;
    ASSERT_TRUE(InViewer(1, [&](DialogFullPreviewWindow &v) {
        // Keeps a reference to the window, so that SelectPicture can still ask it whether it is
        // modal when Escape hands the row back.
        browser.Viewer = DialogFullPreview();
        Type(v, Qt::Key_Space, QStringLiteral(" "));
        Type(v, Qt::Key_Space, QStringLiteral(" "));
        Type(v, Qt::Key_Escape);
        EXPECT_TRUE(v.IsClosed());
    }));
    // Opened on row 1 and stepped twice, the viewer hands back row 3, and does so exactly once.
    EXPECT_EQ(browser.Selected, std::vector<int>{3});
    EXPECT_FALSE(browser.WhileOpen) << "the row is selected after the viewer has gone";
    // Lets go of the first viewer before another one is opened.
    browser.Viewer = nullptr;

    auto bar = MakeRef<MenuBar>();
    auto file = MakeRef<MenuItem>(QStringLiteral("FileMenu"), QStringLiteral("File"));
    // A small menu bar of our own: one command that stays enabled while the viewer is up, and two
    // that must be disabled.
    for (const char *name : {"FileClose", "FileQuit", "EditHelpReload"})
        file->Append(MakeRef<MenuItem>(QString::fromLatin1(name), QString::fromLatin1(name)));
    bar->Append(file);
    MenuBar::Install(bar);
    ASSERT_TRUE(InViewer(0, [&](DialogFullPreviewWindow &v) {
        Type(v, Qt::Key_Space, QStringLiteral(" "));
        // The enabled states are worked out by this call, so it has to come before they are read
        // and before the command is chosen.
        bar->UpdateCycle();
        EXPECT_TRUE(bar->FindItem(QStringLiteral("FileClose"))->Enabled);
        EXPECT_FALSE(bar->FindItem(QStringLiteral("FileQuit"))->Enabled);
        EXPECT_FALSE(bar->FindItem(QStringLiteral("EditHelpReload"))->Enabled);
        EXPECT_TRUE(bar->Choose(QStringLiteral("FileClose")));
        EXPECT_TRUE(v.IsClosed());
    }));
    // The bar was installed for the whole program and is taken out before the test ends.
    MenuBar::Install(nullptr);
    // The second viewer had moved to row 1, so handing back its position would have added a 1
    // here.
    EXPECT_EQ(browser.Selected, std::vector<int>{3}) << "the menu command selects nothing";
}

TEST_F(ViewerStepping, AnIndexOutsideTheListShowsNothing) {
    MakeList({Pic(200, 100), Pic(200, 100)});
    // One below the range, the first row past a list of two, and one far outside.
    for (int index : {-1, 2, 40}) {
        Ref<DialogFullPreviewWindow> v = DialogFullPreview();
        v->ShowPreview(index); // returns at once
        EXPECT_FALSE(v->Visible()) << index;
        v->showAutomaticDiaporama(index);
        EXPECT_FALSE(v->Visible()) << index;
        // A refused start must not leave the slideshow flag set either.
        EXPECT_FALSE(v->IsAutoDiaporama()) << index;
        v->Close();
    }
}

TEST_F(ViewerStepping, APositionTheShrunkListNoLongerHoldsIsBroughtInside) {
    MakeList({Pic(200, 100), Pic(300, 100), Pic(400, 100), Pic(500, 100)});
    ASSERT_TRUE(InViewer(3, [&](DialogFullPreviewWindow &v) {
        // A worker reads the folder again under the open viewer.
        ZuvuroFichiers::MyImageFiles.Remove(3);
        // The higher row goes first, since removing row 2 would move the last item down and leave
        // no row 3.
        ZuvuroFichiers::MyImageFiles.Remove(2);
        // n holds the last row, not the number of items: 1 for the two that are left, and -1 below
        // for the empty list.
        ZuvuroFichiers::n = 1;
        Type(v, Qt::Key_Backspace);
        // The viewer stood on row 3, which is gone. Brought to the last row left, 1, one step back
        // gives 0, the picture 200 wide.
        EXPECT_EQ(v.IndexPreview(), 0);
        EXPECT_EQ(v.ShownPicture()->Width(), 200);
        ZuvuroFichiers::MyImageFiles.Clear();
        ZuvuroFichiers::n = -1;
        Type(v, Qt::Key_Space, QStringLiteral(" "));
        EXPECT_TRUE(v.IsClosed()) << "nothing left to show";
    }));
}

// The list changes under the open viewer (the browser window's edits, a
// worker's): the viewer stays on the item it shows, shows that item's file
// as it is now, and closes once nothing is left.
TEST_F(ViewerStepping, FollowsTheItemItShowsThroughTheListsChanges) {
    MakeList({Pic(200, 100), Pic(300, 100), Pic(400, 100), Pic(500, 100)});
    auto &list = ZuvuroFichiers::MyImageFiles;
    // Holds the item itself, so it can be recognised at whatever row the edits put it.
    const Ref<MyImageItemType> shown = list(2);
    auto showsItsItem = [&](DialogFullPreviewWindow &v) {
        return list(v.IndexPreview()).raw() == shown.raw();
    };
    ASSERT_TRUE(InViewer(2, [&](DialogFullPreviewWindow &v) {
        // The edits build on each other, so their order matters. With the shown item as 2, the
        // list goes from 0 1 2 3 to 2 0 1 3, 2 0 1, 2 1 0, 2 0, 0 2 and at last 2 alone. The shown
        // row is 0 until the move before it makes it 1, and the last removal makes it 0 again.
        const struct {
            const char *edit;
            std::function<void()> make;
        } edits[] = {
            {"dragged to the top", [&] { list.Move(2, 0); }},
            {"one after it trashed", [&] { list.Remove(3); }},
            {"two after it swapped", [&] { list.Move(1, 2); }},
            {"one after it removed", [&] { list.Remove(1); }},
            {"one moved before it", [&] { list.Move(1, 0); }},
            {"the one before it removed", [&] { list.Remove(0); }},
        };
        const Picture *read = v.ShownPicture().raw();
        ASSERT_TRUE(read);
        for (const auto &e : edits) {
            e.make();
            // Checked right after the edit, before any events are processed: the index has to
            // follow at once.
            EXPECT_TRUE(showsItsItem(v)) << e.edit;
        }
        // Gives a reading put off until later its chance to happen, so that the unchanged picture
        // below means something.
        TestSupport::ProcessEvents();
        EXPECT_EQ(v.ShownPicture().raw(), read) << "the same file is not read again";

        // Its file is another now (a JPEG made in place of the picture).
        shown->Chemin = TestSupport::Item(Path(3));
        // The item is the only one left, hence row 0. Its path was replaced directly in the item,
        // so the list has to be told; the new file is the one 500 wide.
        list.Changed(0);
        EXPECT_TRUE(TestSupport::WaitUntil(
            [&] { return v.ShownPicture() && v.ShownPicture()->Width() == 500; }));
        EXPECT_TRUE(v.LabelText().contains(QStringLiteral("item3"))) << v.LabelText().toStdString();

        list.Clear();
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return v.IsClosed(); })) << "nothing to show";
    }));
}

// The list read anew under the open viewer (the folder read again after a
// command, another folder opened): the viewer goes back to the file it
// showed when the new list holds it, wherever it is listed now, and else to
// the picture the browser window shows of the new list.
TEST_F(ViewerStepping, AListReadAnewTakesItBackToItsFileOrToTheShownPicture) {
    MakeList({Pic(200, 100), Pic(300, 100), Pic(400, 100), Pic(500, 100)});
    auto &list = ZuvuroFichiers::MyImageFiles;
    // A reader's turn: the list cleared and filled with the files given, in
    // that order, then the reload that ends every read.
    auto readAnew = [&](const std::vector<int> &files) {
        // The ticket from the start of the rebuild is passed to its end, after the list has been
        // filled.
        const int ticket = ZuvuroFichiers::BeginListRebuild();
        list.Clear();
        for (int i : files) {
            // New item objects are made even for files listed before, so the viewer can find its
            // place only by the file, not by the object.
            auto item = MakeRef<MyImageItemType>();
            item->Chemin = TestSupport::Item(Path(i));
            list.Append(item);
        }
        ZuvuroFichiers::EndListRebuild(ticket);
        // Announced only when the list is complete; the events processed next let the viewer act
        // on it before the checks.
        SettingsRegistry::AnnounceReload();
        TestSupport::ProcessEvents();
    };
    ASSERT_TRUE(InViewer(2, [&](DialogFullPreviewWindow &v) {
        // The viewer was opened on file 2, 400 wide, which this order puts at row 1.
        readAnew({3, 2, 1, 0});
        EXPECT_EQ(v.IndexPreview(), 1) << "its file, listed second now";
        ASSERT_TRUE(v.ShownPicture());
        EXPECT_EQ(v.ShownPicture()->Width(), 400);

        // File 2 is missing now, so the viewer falls back to the list's current row, 0. That is
        // file 3, 500 wide.
        readAnew({3, 0, 1});
        EXPECT_EQ(list.Current(), 0) << "the first picture listed";
        EXPECT_EQ(v.IndexPreview(), 0) << "the list's current picture, its own file gone";
        ASSERT_TRUE(v.ShownPicture());
        EXPECT_EQ(v.ShownPicture()->Width(), 500);
    }));
}

TEST_F(ViewerStepping, TheFloatingWindowsHideWhileItIsShown) {
    MakeList({Pic(200, 100)});
    // A minimal window whose frame kind makes it a floating one, the kind the viewer is expected
    // to hide.
    class Floating : public Window {
      protected:
        void Layout() override {
            SetFrame(FloatingWindow);
            SetSize(100, 100);
        }
    };
    auto floating = MakeRef<Floating>();
    floating->Create();
    ASSERT_TRUE(floating->Visible());
    // Starts as false, so the check fails unless the body really ran and found the window hidden.
    // Its return after the viewer is checked separately.
    bool hiddenInside = false;
    ASSERT_TRUE(
        InViewer(0, [&](DialogFullPreviewWindow &) { hiddenInside = !floating->Visible(); }));
    EXPECT_TRUE(hiddenInside);
    EXPECT_TRUE(floating->Visible());
    floating->Close();
}

TEST_F(ViewerStepping, AMovieIsPlayedInItsPlayerAndAPictureAfterItStopsIt) {
    if (!TestSupport::HasTool(QStringLiteral("ffmpeg")))
        GTEST_SKIP() << "ffmpeg is missing";
    MakeList({Pic(200, 100), Mov(320, 240), Pic(200, 100)});
    ASSERT_TRUE(InViewer(0, [&](DialogFullPreviewWindow &v) {
        Type(v, Qt::Key_Space, QStringLiteral(" "));
        ASSERT_TRUE(v.ShownMovie());
        MoviePlayer *player = v.MoviePlayerFullPreview;
        EXPECT_TRUE(player->Visible());
        // The player is centred at the movie's own size: (800 - 320) / 2 = 240 and (600 - 240) / 2
        // = 180. The canvas gives way to it by shrinking to nothing.
        EXPECT_EQ(QRect(player->Left(), player->Top(), player->Width(), player->Height()),
                  QRect(240, 180, 320, 240));
        EXPECT_EQ(CanvasPlace(v).size(), QSize(0, 0));
        // The movie must really be playing before the next step, or the check that the step stops
        // it would pass without testing anything.
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return player->IsPlaying(); }, 15000));
        Type(v, Qt::Key_Space, QStringLiteral(" "));
        EXPECT_FALSE(player->Visible());
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_TRUE(v.ShownMovie().IsNil());
    }));
}

} // namespace
