// Moving a splitter: limit zones, proportions, and how the attached controls
// follow, on the browser and preview windows' layouts.

#include "framework/graphics/Graphics.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditField.h"
#include "framework/ui/HTMLViewer.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/TabPanel.h"
#include "tests/support/GuiHarness.h"
#include "tests/widgets/SplitterReplicas.h"
#include "widgets/SmartSplitter.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

using namespace SplitterTests;

namespace {

// Opens replica windows, moves their splitters by simulated drags or direct calls, and compares
// the bar's place, the rectangles of the attached controls and the recorded Moved events with
// figures worked out by hand. A drag goes through the bar's limit zones first, and the controls
// are then placed from where the bar really ended. Within a test the bar keeps its place and
// limits from one step to the next, so the order of steps matters; separate tests share no window.
// The enum below tells the zone test whether a bar should go along when its limit is moved
// afterwards.
enum Snapped { Free, AtLow, AtHigh };

struct ZoneCase {
    const char *what;
    // Width in pixels of the zone inside each limit. The middle of the zone divides snapping from
    // stopping: with limit 100 and offset 20, places below 110 go to 100 and the rest of the zone
    // goes to 120.
    int minOffset, maxOffset;
    // Turns the snap off at that end: the bar then halts at the inner edge of the zone, even for a
    // target beyond the limit.
    bool stopAtMin, stopAtMax;
    int target, expected;
    // Kept apart from the expected place because the place alone does not tell: with no offsets a
    // bar can stand at 100 either free or snapped.
    Snapped snapped;
};

// The folder bar: MinLimit 100, MaxLimit 280, starting at 186.
const ZoneCase kZones[] = {
    {"into the lower half of the low zone snaps", 20, 20, false, false, 109, 100, AtLow},
    {"below the low limit snaps", 20, 20, false, false, 90, 100, AtLow},
    {"into the upper half of the low zone stops at its end", 20, 20, false, false, 112, 120, Free},
    {"beyond the low zone is free", 20, 20, false, false, 125, 125, Free},
    {"StopAtMinOffset stops short of the limit", 20, 20, true, false, 90, 120, Free},
    {"StopAtMinOffset in the zone", 20, 20, true, false, 109, 120, Free},
    {"into the upper half of the high zone snaps", 20, 20, false, false, 271, 280, AtHigh},
    {"into the lower half of the high zone stops", 20, 20, false, false, 268, 260, Free},
    {"before the high zone is free", 20, 20, false, false, 255, 255, Free},
    {"StopAtMaxOffset stops short of the limit", 20, 20, false, true, 290, 260, Free},
    {"odd offset: half a pixel decides", 21, 0, false, false, 110, 100, AtLow},
    {"odd offset: just past the half", 21, 0, false, false, 111, 121, Free},
    {"no offsets: exactly at the low limit is not snapped", 0, 0, false, false, 100, 100, Free},
    {"no offsets: below it is", 0, 0, false, false, 99, 100, AtLow},
    {"no offsets: exactly at the high limit is not snapped", 0, 0, false, false, 280, 280, Free},
    {"no offsets: above it is", 0, 0, false, false, 281, 280, AtHigh},
};

} // namespace

TEST(SplitterMoves, SnapStopAndClampZones) {
    for (const ZoneCase &c : kZones) {
        SCOPED_TRACE(c.what);
        // A new window for each row, since the row changes offsets, limits and the snapped state,
        // which the next row would otherwise inherit.
        auto w = OpenBrowserReplica();
        SmartSplitter *bar = w->CanvasSplitterFolders;
        bar->setMinLimitOffset(c.minOffset);
        bar->setMaxLimitOffset(c.maxOffset);
        bar->StopAtMinOffset = c.stopAtMin;
        bar->StopAtMaxOffset = c.stopAtMax;
        // Drag offsets count from the press, and the bar starts at 186: target 109 is an offset of
        // -77.
        Drag(bar, {QPoint(c.target - 186, 0)});
        EXPECT_EQ(bar->Left(), c.expected);

        // A snapped bar sticks to its limit when the window moves the limit;
        // any other stays where it is.
        bar->MinLimit -= 10;
        // Both limits move outwards, so a free bar stays clear of the shifted zones. One stopped
        // at 120 lies beyond the new low zone of 90 to 110, and behave() has no cause to move it.
        bar->MaxLimit += 10;
        bar->behave();
        EXPECT_EQ(bar->Left(),
                  c.expected + (c.snapped == AtLow ? -10 : 0) + (c.snapped == AtHigh ? 10 : 0));
        w->Close();
    }
}

TEST(SplitterMoves, TheBrowserPaneBarReachesEveryPlaceBetweenItsLimits) {
    struct Case {
        int target, expected;
    };
    // There is no zone at either end here: 301 and 499, one pixel inside the limits, are kept as
    // they are, and only places outside 300 to 500 are brought back.
    const Case cases[] = {{290, 300}, {300, 300}, {301, 301}, {499, 499}, {500, 500}, {510, 500}};
    auto w = OpenBrowserReplica();
    SmartSplitter *bar = w->CanvasSplitter;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        // Measured from where the previous row left the bar, so the row for 301 is a drag of a
        // single pixel from 300.
        Drag(bar, {QPoint(c.target - bar->Left(), 0)});
        EXPECT_EQ(bar->Left(), c.expected);
        EXPECT_EQ(w->CvPreview->Left() - bar->Left(), 17) << "the preview follows";
    }
    // A low limit above the high one leaves the bar at the high one.
    bar->setMinLimit(520);
    // The wish for 400 is under the low limit of 520, which itself lies over 500: the high limit
    // has the last word.
    bar->setPosition(400);
    EXPECT_EQ(bar->Left(), 500);
    w->Close();
}

TEST(SplitterMoves, DraggingTheFolderBarResizesEveryAttachedControl) {
    auto w = OpenBrowserReplica();
    SmartSplitter *bar = w->CanvasSplitterFolders;
    Drag(bar, {QPoint(10, 0), QPoint(30, 0), QPoint(64, 0)});
    // The drag points count from the press, but the event reports the distance since the previous
    // step: 30 - 10 = 20, then 64 - 30 = 34. The bar ends at 186 + 64 = 250.
    EXPECT_EQ(w->moves, QStringList({QStringLiteral("CanvasSplitterFolders 10"),
                                     QStringLiteral("CanvasSplitterFolders 20"),
                                     QStringLiteral("CanvasSplitterFolders 34")}))
        << "Moved at every step of a live drag";

    struct Row {
        ::Control *control;
        QRect at250, at100;
    };
    // Controls before the bar keep their left and change width by the bar's travel, 150 pixels
    // between the two columns: 243 becomes 93. The list beyond it keeps its right edge at 372, as
    // 265 + 107 and 115 + 257 both give. The second bar and the preview are not attached to this
    // bar and stay put.
    const Row rows[] = {
        {bar, QRect(250, 9, 14, 615), QRect(100, 9, 14, 615)},
        {w->TabPanelFilesFavorites, QRect(5, 2, 243, 630), QRect(5, 2, 93, 630)},
        {w->ListBoxFolder, QRect(13, 38, 231, 585), QRect(13, 38, 81, 585)},
        {w->ListBoxFavorites, QRect(13, 38, 231, 585), QRect(13, 38, 81, 585)},
        {w->ListPreview, QRect(265, 9, 107, 615), QRect(115, 9, 257, 615)},
        {w->CanvasSplitter, QRect(370, 9, 14, 615), QRect(370, 9, 14, 615)},
        {w->CvPreview, QRect(387, 9, 520, 615), QRect(387, 9, 520, 615)},
    };
    for (const Row &r : rows)
        EXPECT_EQ(Place(r.control), r.at250) << r.control->Name().toStdString();
    // Towards 90: snapped to the low limit, 100.
    Drag(bar, {QPoint(-160, 0)});
    for (const Row &r : rows) {
        EXPECT_EQ(Place(r.control), r.at100) << r.control->Name().toStdString();
        EXPECT_TRUE(r.control == w->CvPreview || r.control->Visible());
    }
    w->Close();
}

TEST(SplitterMoves, ControlsHideBelowTheirMinimumSizeAndComeBack) {
    auto w = OpenBrowserReplica();
    SmartSplitter *bar = w->CanvasSplitterFolders;
    // The usual limit of 280 would stop the bar long before the list, whose right edge is at 372,
    // becomes too narrow to show.
    bar->setMaxLimit(400);
    struct Step {
        int position;
        int listWidth;
        bool shown;
    };
    // The width is 372 - (position + 15): 340 gives 17, and 386 gives -29. The negative width has
    // to be kept, not cut to 0, or the list would come back from hiding with a wrong size.
    const Step steps[] = {
        {340, 17, false}, // below the list's 20
        {330, 27, true},
        {386, -29, false}, // keeps its arithmetic while hidden
        {186, 171, true},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.position);
        Drag(bar, {QPoint(s.position - bar->Left(), 0)});
        // The figures below are derived from the wished position, so they mean nothing if a limit
        // or zone changed it.
        ASSERT_EQ(bar->Left(), s.position);
        EXPECT_EQ(w->ListPreview->Width(), s.listWidth);
        EXPECT_EQ(w->ListPreview->Left(), s.position + 15);
        EXPECT_EQ(w->ListPreview->Visible(), s.shown);
    }
    w->Close();
}

TEST(SplitterMoves, PreviewBarSharesTheHeightBetweenViewerAndSource) {
    auto w = MakeRef<PreviewReplica>();
    w->Create();
    SmartSplitter *bar = w->SmartSplitter1;
    EXPECT_EQ(bar->Widget()->cursor().shape(), Qt::SplitVCursor);
    struct Step {
        const char *what;
        int dy;
        int barTop;
        QRect viewer, source;
        bool viewerShown;
    };
    // With the bar's top at t, the viewer is t - 13 high from its fixed top of 14, and the source
    // starts at t + 13 and ends at 280. For t = 217 that is 204 for the viewer, and 230 with a
    // height of 50 for the source. Either height may turn negative, which hides that control.
    const Step steps[] = {
        // Starting inside the high zone (the source's bottom 280 less 30),
        // the first nudge snaps the bar to the source's bottom.
        {"a nudge up snaps down", -1, 280, QRect(20, 14, 260, 267), QRect(20, 293, 261, -13), true},
        {"up out of the zone", -63, 217, QRect(20, 14, 260, 204), QRect(20, 230, 261, 50), true},
        {"to the top: snapped", -212, 1, QRect(20, 14, 260, -12), QRect(20, 14, 261, 266), false},
        {"down again", 99, 100, QRect(20, 14, 260, 87), QRect(20, 113, 261, 167), true},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        // Each step starts where the last one ended: -212 from 217 asks for 5, which snaps to the
        // low limit of 1.
        Drag(bar, {QPoint(0, s.dy)});
        EXPECT_EQ(bar->Top(), s.barTop);
        EXPECT_EQ(Place(w->Viewer), s.viewer);
        EXPECT_EQ(Place(w->EditFieldHTML), s.source);
        EXPECT_EQ(w->Viewer->Visible(), s.viewerShown);
        EXPECT_EQ(w->EditFieldHTML->Visible(), s.source.height() >= 2);
    }
    // Without the snap zone the viewer shows from 2 pixels on.
    bar->setMinLimitOffset(0);
    // The viewer's height is 14 - 13 = 1 here, one pixel short of being shown.
    bar->setPosition(14);
    EXPECT_EQ(w->Viewer->Height(), 1);
    EXPECT_FALSE(w->Viewer->Visible());
    bar->setPosition(15);
    EXPECT_EQ(w->Viewer->Height(), 2);
    EXPECT_TRUE(w->Viewer->Visible());
    w->Close();
}

TEST(SplitterMoves, WithoutLiveDragTheControlsFollowAtTheRelease) {
    Canvas *painted = nullptr;
    int paints = 0;
    auto w = OpenBrowserReplica([&](BrowserReplica &r) {
        r.CanvasSplitterFolders->DisableLiveDrag = true;
        painted = r.NewControl<Canvas>(QStringLiteral("Painted"));
        painted->SetPlace(700, 632, 10, 6);
        // This canvas is not attached by the test and lies away from the bars, so its paints tell
        // of a repaint of the window rather than of a moved control.
        painted->Paint = [&](Graphics &) { ++paints; };
    });
    SmartSplitter *bar = w->CanvasSplitterFolders;
    const QRgb medium = Color::HSV(0, 0, 0.62).ToQColor().rgb();
    // The last argument leaves the button down, so that the state in the middle of the drag can be
    // looked at before Release().
    Drag(bar, {QPoint(10, 0), QPoint(20, 0)}, false);
    EXPECT_EQ(bar->Left(), 206);
    // Still the sizes for a bar at 186, although the bar itself is already at 206.
    EXPECT_EQ(Place(w->TabPanelFilesFavorites), QRect(5, 2, 179, 630));
    EXPECT_EQ(Place(w->ListPreview), QRect(201, 9, 171, 615));
    EXPECT_TRUE(w->moves.isEmpty());
    EXPECT_EQ(bar->Render().pixel(0, 300), medium) << "the drag outline";

    Release(bar);
    EXPECT_EQ(Place(w->TabPanelFilesFavorites), QRect(5, 2, 199, 630));
    EXPECT_EQ(Place(w->ListPreview), QRect(221, 9, 151, 615));
    // One event for the whole drag with the total of 20, not one for each of its two steps.
    EXPECT_EQ(w->moves, QStringList({QStringLiteral("CanvasSplitterFolders 20")}));
    EXPECT_NE(bar->Render().pixel(0, 300), medium);

    // A click without a move still reports a move, of 0, and repaints the
    // window.
    w->moves.clear();
    // Repaints still waiting from the drag are let through before the counter is cleared;
    // otherwise they would pass for the repaint that the click must cause.
    TestSupport::ProcessEvents();
    paints = 0;
    Drag(bar, {});
    EXPECT_EQ(w->moves, QStringList({QStringLiteral("CanvasSplitterFolders 0")}));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return paints > 0; }));

    // Placed from code, bar and controls move together, without an event.
    w->moves.clear();
    bar->setPosition(196);
    EXPECT_EQ(Place(w->TabPanelFilesFavorites), QRect(5, 2, 189, 630));
    EXPECT_EQ(Place(w->ListPreview), QRect(211, 9, 161, 615));
    EXPECT_TRUE(w->moves.isEmpty());
    w->Close();
}

TEST(SplitterMoves, ACentredControlKeepsItsSizeInTheMiddleOfItsSide) {
    CheckBox *before = nullptr, *beyond = nullptr;
    auto w = OpenBrowserReplica([&](BrowserReplica &r) {
        before = r.NewControl<CheckBox>(QStringLiteral("CheckBefore"));
        before->SetPlace(200, 640, 50, 18);
        beyond = r.NewControl<CheckBox>(QStringLiteral("CheckBeyond"));
        beyond->SetPlace(420, 640, 50, 18);
    });
    SmartSplitter *bar = w->CanvasSplitter;
    // Lowered from 300 so that the bar can stand at 300 without being at its limit, and so that
    // the space before it, which the centring measures from this limit, has a size.
    bar->setMinLimit(100);
    bar->setPosition(300);
    ASSERT_EQ(bar->Left(), 300);
    bar->attach(before);
    bar->attach(beyond);
    bar->setAttachedControlShouldCenter(before, true);
    bar->setAttachedControlShouldCenter(beyond, true);
    // 100 + 14 / 2 + (300 - 100) / 2 - 50 / 2, and (300 + 14) + (500 - 314) / 2 - 25.
    EXPECT_EQ(Place(before), QRect(182, 640, 50, 18));
    EXPECT_EQ(Place(beyond), QRect(382, 640, 50, 18));
    bar->setPosition(401);
    // An odd travel leaves half pixels, which are dropped: 100 + 7 + 150.5 - 25 gives 232, and 415
    // + 42.5 - 25 gives 432 on the other side.
    EXPECT_EQ(Place(before), QRect(232, 640, 50, 18));
    EXPECT_EQ(Place(beyond), QRect(432, 640, 50, 18));
    w->Close();
}

TEST(SplitterMoves, ProportionsPlaceTheBarWithinItsZones) {
    auto w = OpenBrowserReplica();
    SmartSplitter *bar = w->CanvasSplitter;
    // The range runs from the image list's left less the bar (187) to the
    // preview's right edge (907).
    struct Case {
        double value;
        int position;
        double proportion;
    };
    // A value v asks for 187 + 720 * v, and the limits of 300 and 500 then apply: 0.25 gives 367,
    // while 1.0 asks for 907 and ends at 500. The row with NaN relies on the one before it having
    // left the bar at 300.
    const Case cases[] = {
        {0.25, 367, 0.25},
        {0.0, 300, 113.0 / 720}, // snapped to the low limit
        {1.0, 500, 313.0 / 720},
        {-3.0, 300, 113.0 / 720},
        {std::nan(""), 300, 113.0 / 720}, // nothing to place it by: it stays
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        bar->setProportion(c.value);
        EXPECT_EQ(bar->Left(), c.position);
        // What is read back belongs to the place the bar reached, not to the value asked for: 300
        // gives (300 - 187) / 720.
        EXPECT_DOUBLE_EQ(bar->proportion(), c.proportion);
    }
    bar->setPosition(450);
    // Goes back to the place the bar had when the window opened, whatever was set since.
    bar->resetPosition();
    EXPECT_EQ(bar->Left(), 370);
    w->Close();
}

TEST(SplitterMoves, AnEmptyProportionRangeGivesNoNaN) {
    ListBox *a = nullptr, *b = nullptr;
    auto w = OpenBrowserReplica([&](BrowserReplica &r) {
        a = r.NewControl<ListBox>(QStringLiteral("A"));
        // The near end is this list's left less the bar's width, 400 - 14; the far end is the
        // other list's right edge, 300 + 86. The range is therefore 0 long, and a plain division
        // by it would give infinity or NaN.
        a->SetPlace(400, 700, 10, 10);
        b = r.NewControl<ListBox>(QStringLiteral("B"));
        b->SetPlace(300, 700, 86, 10);
        SmartSplitter *bar = r.CanvasSplitter;
        // Both ends of the range at 386 from the start.
        bar->Open = [=, &r] {
            bar->attach(r.ListPreview);
            bar->setMinAttachedControl(a, false);
            bar->setMaxAttachedControl(b, false);
        };
    });
    SmartSplitter *bar = w->CanvasSplitter;
    EXPECT_TRUE(std::isfinite(bar->proportion())) << "at start-up";
    bar->StayProportional = true;
    // With StayProportional set, behave() places the bar by its proportion, so a bad value from
    // start-up would show here as a jump.
    bar->behave();
    EXPECT_EQ(bar->Left(), 370) << "an empty range places nothing";
    bar->setProportion(0.5);
    EXPECT_EQ(bar->Left(), 370);
    EXPECT_TRUE(std::isfinite(bar->proportion()));
    EXPECT_GE(bar->proportion(), 0.0);
    EXPECT_LE(bar->proportion(), 1.0);
    w->Close();
}

namespace {

// A list before a bar and nothing beyond it, so that the far limit follows
// the window's width.
class PaneWindow : public Window {
  public:
    ListBox *list = nullptr;
    SmartSplitter *bar = nullptr;
    // This flag and the next are read in CreateControls(), so they must be set before Create().
    bool proportional = false;
    bool lockedRight = false;

  protected:
    void Layout() override { SetSize(400, 200); }
    void CreateControls() override {
        list = NewControl<ListBox>(QStringLiteral("List"));
        list->SetPlace(0, 0, 98, 200);
        bar = NewControl<SmartSplitter>(QStringLiteral("Bar"));
        bar->SetPlace(100, 0, 10, 200);
        bar->StayProportional = proportional;
        // The bar is tied to just one of the two sides. Tied to the right, it goes from 100 to 200
        // when the window grows from 400 to 500; tied to the left, it stays at 100.
        bar->SetLocks(!lockedRight, true, lockedRight, true);
    }
};

} // namespace

TEST(SplitterMoves, AWiderWindowMovesTheFarLimitAndAProportionalBar) {
    for (bool proportional : {false, true}) {
        SCOPED_TRACE(proportional);
        auto w = MakeRef<PaneWindow>();
        w->proportional = proportional;
        w->Create();
        // The window's width less the bar's: 400 - 10.
        EXPECT_EQ(w->bar->MaxLimit, 390);
        EXPECT_EQ(w->bar->MinLimit, -10) << "the list's left less the bar";
        // The range runs from -10 to 390, and the bar at 100 is 110 along it, which is 0.275.
        EXPECT_DOUBLE_EQ(w->bar->proportion(), 110.0 / 400);
        w->SetSize(800, 200);
        w->bar->behave();
        EXPECT_EQ(w->bar->MaxLimit, 790);
        // -10 + 800 * 0.275
        EXPECT_EQ(w->bar->Left(), proportional ? 210 : 100);
        // The list takes the bar's travel of 110: 98 + 110 = 208.
        EXPECT_EQ(w->list->Width(), proportional ? 208 : 98);
        w->Close();
    }
}

TEST(SplitterMoves, ABarLockedRightGoesBackToItsDistanceFromTheRightEdge) {
    auto w = MakeRef<PaneWindow>();
    w->lockedRight = true;
    w->Create();
    w->SetSize(500, 200);
    // The bar keeps the 290 pixels between its right edge and the window's: 500 - 290 - 10 = 200.
    // The reset below must come back here and not to the 100 it was created at.
    ASSERT_EQ(w->bar->Left(), 200);
    w->bar->setPosition(150);
    ASSERT_EQ(w->bar->Left(), 150);
    w->bar->resetPosition();
    EXPECT_EQ(w->bar->Left(), 200);
    w->Close();
}

TEST(SplitterMoves, BehaveReportsAMoveOfNothingAndAMoveToTheSamePlaceNothingAtAll) {
    auto w = OpenBrowserReplica();
    w->moves.clear();
    w->CanvasSplitter->setPosition(370);
    EXPECT_TRUE(w->moves.isEmpty());
    w->CanvasSplitter->behave();
    EXPECT_EQ(w->moves, QStringList({QStringLiteral("CanvasSplitter 0")}));
    EXPECT_EQ(Place(w->ListPreview), QRect(201, 9, 171, 615));
    w->Close();
}

TEST(SplitterMoves, ACheckBoxBeyondAVerticalBarMovesWithoutResizing) {
    CheckBox *check = nullptr;
    auto w = OpenBrowserReplica([&](BrowserReplica &r) {
        check = r.NewControl<CheckBox>(QStringLiteral("CheckBeyond"));
        // Two pixels past the bar's right edge, 370 + 14. The test makes no attach call of its own
        // for the box, yet it has to follow the bar.
        check->SetPlace(386, 100, 80, 18);
    });
    w->CanvasSplitter->setPosition(380);
    EXPECT_EQ(Place(check), QRect(396, 100, 80, 18));
    EXPECT_TRUE(check->Visible());
    w->Close();
}

TEST(SplitterMoves, AParallelSplitterReappliesItsPlaceAfterEachStep) {
    auto w = OpenBrowserReplica();
    SmartSplitter *folders = w->CanvasSplitterFolders;
    folders->attach(w->CanvasSplitter);
    w->moves.clear();
    Drag(folders, {QPoint(10, 0)});
    EXPECT_EQ(w->CanvasSplitter->Left(), 380) << "moved like any control beyond the bar";
    EXPECT_EQ(w->CanvasSplitter->Width(), 14) << "but never resized";
    // The attached bar runs its own behave(), which reports 0, while the folder bar is still
    // placing its controls; the folder bar's own event comes after that.
    EXPECT_EQ(w->moves, QStringList({QStringLiteral("CanvasSplitter 0"),
                                     QStringLiteral("CanvasSplitterFolders 10")}));
    w->Close();
}

TEST(SplitterMoves, AMovedHandlerMayAttachAndDetach) {
    ListBox *probe = nullptr;
    auto w = OpenBrowserReplica([&](BrowserReplica &r) {
        probe = r.NewControl<ListBox>(QStringLiteral("Probe"));
        probe->SetPlace(600, 640, 60, 10);
    });
    SmartSplitter *folders = w->CanvasSplitterFolders;
    folders->attach(w->CanvasSplitter);
    // The parallel bar's Moved comes while the folder bar goes through its
    // controls.
    w->CanvasSplitter->Moved = [&](int) {
        // These calls change the very list of controls the folder bar is going through, which has
        // to survive it. The first step still moves the two detached controls by 10, and the probe
        // joins in only from the second, ending at 610 and not 620.
        folders->unAttach(w->CanvasSplitter, true);
        folders->unAttach(w->ListPreview, true);
        folders->attach(probe);
    };
    Drag(folders, {QPoint(10, 0), QPoint(20, 0)});
    EXPECT_EQ(folders->Left(), 206);
    EXPECT_EQ(w->ListPreview->Left(), 211) << "detached after the first step";
    EXPECT_EQ(w->CanvasSplitter->Left(), 380);
    EXPECT_EQ(probe->Left(), 610) << "attached after the first step";
    w->Close();
}

TEST(SplitterMoves, DetachingTheReferenceControlsStopsDerivingLimitsFromThem) {
    auto w = OpenBrowserReplica();
    SmartSplitter *bar = w->CanvasSplitter;
    bar->behave();
    // The far end is the preview's right edge, 387 + 520 = 907, for as long as the preview is
    // attached.
    EXPECT_DOUBLE_EQ(bar->proportion(), (370.0 - 187) / (907 - 187));
    bar->unAttach(w->CvPreview);
    bar->behave();
    // The far end is the high limit again.
    EXPECT_DOUBLE_EQ(bar->proportion(), (370.0 - 187) / (500 - 187));

    auto pane = MakeRef<PaneWindow>();
    pane->Create();
    EXPECT_EQ(pane->bar->MinLimit, -10);
    pane->bar->unAttach(pane->list);
    // Were the limit still taken from the list, it would become 50 - 10 = 40.
    pane->list->SetLeft(50);
    pane->bar->behave();
    EXPECT_EQ(pane->bar->MinLimit, -10) << "not taken from a control that is no longer attached";
    pane->Close();
    w->Close();
}
