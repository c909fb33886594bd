// Which controls a splitter takes along, and how: the automatic attachment
// on the browser window's layout, the defaults by class, start-up and the
// usage warnings.

#include "framework/core/Exceptions.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditField.h"
#include "framework/ui/GroupBox.h"
#include "framework/ui/HTMLViewer.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/PagePanel.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/Separator.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/TabPanel.h"
#include "tests/support/GuiHarness.h"
#include "tests/widgets/SplitterReplicas.h"
#include "widgets/SmartSplitter.h"

#include <QApplication>
#include <QEnterEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace SplitterTests;

namespace {

// A probe list beside the pane splitter (370..384, rows 9..624) of the
// browser replica: after the bar moves 10 to the right, an attached list
// before the bar is 10 wider, one beyond it 10 further right and 10 narrower.
struct NearnessCase {
    const char *what;
    // Place given to the probe before start-up. Distances count from x + width and y + height: 306
    // + 60 = 366 lies 4 before 370, and -15 + 20 = 5 lies 4 above row 9. An overlap of up to 4, as
    // 384 - 380, still counts as touching the edge.
    QRect probe;
    bool attached;
};

// Pairs straddle the reach, 4 attaches and 5 does not. The last row shows that a probe sticking
// out past both ends of the bar, 0..640 against 9..624, still qualifies.
const NearnessCase kNearness[] = {
    {"4 px before the bar", QRect(306, 300, 60, 20), true},
    {"5 px before the bar", QRect(305, 300, 60, 20), false},
    {"4 px beyond the bar", QRect(388, 300, 60, 20), true},
    {"5 px beyond the bar", QRect(389, 300, 60, 20), false},
    {"overlapping the bar by 4 px", QRect(380, 300, 60, 20), true},
    {"overlapping the bar by 5 px", QRect(379, 300, 60, 20), false},
    {"bottom 4 px above the bar's top", QRect(386, -15, 60, 20), true},
    {"bottom 5 px above the bar's top", QRect(386, -16, 60, 20), false},
    {"top 4 px below the bar's bottom", QRect(386, 628, 60, 20), true},
    {"top 5 px below the bar's bottom", QRect(386, 629, 60, 20), false},
    {"taller than the bar at both ends", QRect(386, 0, 60, 640), true},
};

} // namespace

// Proves the reach by its effect: nothing asks the bar what it holds, the bar is moved and the
// probe's place tells whether it followed.
TEST(SplitterAttach, ControlsWithin4PixelsAttachAnd5PixelsAway_DoNot) {
    for (const NearnessCase &c : kNearness) {
        SCOPED_TRACE(c.what);
        ListBox *probe = nullptr;
        // The callback runs inside the window's creation, before the bar starts up, so a probe
        // made here is there to be found. Made afterwards, it would need an explicit attach.
        auto w = OpenBrowserReplica([&](BrowserReplica &r) {
            probe = r.NewControl<ListBox>(QStringLiteral("Probe"));
            probe->SetPlace(c.probe.x(), c.probe.y(), c.probe.width(), c.probe.height());
        });
        w->CanvasSplitter->setPosition(380);
        ASSERT_EQ(w->CanvasSplitter->Left(), 380);
        // Before the bar the right edge follows: (306, width 60) becomes (306, width 70). Beyond
        // it the left edge follows and the right one stays: adjust(10, 0, 0, 0) turns (388, width
        // 60) into (398, width 50). The overlapping probe at 380 counts as beyond, since it begins
        // after 370.
        QRect expected = c.probe;
        if (c.attached && c.probe.x() < 370)
            expected.setWidth(expected.width() + 10);
        else if (c.attached)
            expected.adjust(10, 0, 0, 0);
        EXPECT_EQ(Place(probe), expected);
        w->Close();
    }
}

// The two bars share ListPreview: the folder bar moves its left edge and the pane bar its right
// one, so its final place proves both attachments together.
TEST(SplitterAttach, BrowserLayoutAttachesItsColumnsAndTheListsOnTheTabPages) {
    auto w = OpenBrowserReplica();
    // Moving each bar 10 to the right shows what follows it and how.
    w->CanvasSplitterFolders->setPosition(196);
    // ListPreview began at 201, 171 wide. The folder bar made it 211 and 161; this move gives back
    // the 10, so it ends at 211 and 171 wide.
    w->CanvasSplitter->setPosition(380);
    struct Row {
        ::Control *control;
        QRect place;
        bool visible;
    };
    const Row rows[] = {
        {w->TabPanelFilesFavorites, QRect(5, 2, 189, 630), true},
        // Embedded lists reaching within 4 px of the panel's edge grow with it.
        {w->ListBoxFolder, QRect(13, 38, 177, 585), true},
        {w->ListBoxFavorites, QRect(13, 38, 177, 585), true},
        // Beyond the folder bar and before the pane bar.
        {w->ListPreview, QRect(211, 9, 171, 615), true},
        // Hidden when attached, so it stays hidden.
        {w->CvPreview, QRect(397, 9, 510, 615), false},
        {w->Control(QStringLiteral("WavePlayerPreview")), QRect(416, 627, 470, 16), false},
        {w->Control(QStringLiteral("ProgressAvanc")), QRect(6, 627, 901, 5), false},
        {w->Control(QStringLiteral("MoviePlayerPreview")), QRect(624, 2, 37, 36), false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.control->Name().toStdString());
        EXPECT_EQ(Place(r.control), r.place);
        EXPECT_EQ(r.control->Visible(), r.visible);
    }
    // The layout gave both offsets, so attaching the tab panel (140) and the
    // lists (86) left them alone.
    EXPECT_EQ(w->CanvasSplitterFolders->MinLimitOffset, 1);
    EXPECT_EQ(w->CanvasSplitterFolders->MaxLimitOffset, 1);
    EXPECT_EQ(w->CanvasSplitter->MinLimit, 300);
    EXPECT_EQ(w->CanvasSplitter->MaxLimit, 500);
    w->Close();
}

// Distance alone does not decide: ListOnPage1 and ListInFar are both 2 px from a bar, yet stay put
// because they sit on another page or in another container.
TEST(SplitterAttach, NotAcrossTabPagesNorIntoAnotherContainer) {
    SmartSplitter *inTab = nullptr;
    ListBox *page0 = nullptr, *page1 = nullptr, *inFarGroup = nullptr;
    GroupBox *nearGroup = nullptr, *farGroup = nullptr;
    CheckBox *inNearGroup = nullptr;
    auto w = OpenBrowserReplica([&](BrowserReplica &r) {
        // Spans 60..70, so ListOnPage0, ending at 58, and ListOnPage1, beginning at 72, are both 2
        // px away. The page number passed to SetParent is what tells them apart.
        inTab = r.NewControl<SmartSplitter>(QStringLiteral("SplitterInTab"));
        inTab->SetParent(r.TabPanelFilesFavorites, 0);
        inTab->SetPlace(60, 300, 10, 100);
        // Offsets given here are kept by start-up. Left out, attaching ListOnPage0 would bring in
        // a list's default of 86.
        inTab->MinLimitOffset = 1;
        inTab->MaxLimitOffset = 1;
        page0 = r.NewControl<ListBox>(QStringLiteral("ListOnPage0"));
        page0->SetParent(r.TabPanelFilesFavorites, 0);
        page0->SetPlace(20, 300, 38, 100);
        page1 = r.NewControl<ListBox>(QStringLiteral("ListOnPage1"));
        page1->SetParent(r.TabPanelFilesFavorites, 1);
        page1->SetPlace(72, 300, 40, 100);

        nearGroup = r.NewControl<GroupBox>(QStringLiteral("GroupNear"));
        nearGroup->SetPlace(386, 300, 100, 60);
        inNearGroup = r.NewControl<CheckBox>(QStringLiteral("CheckInside"));
        inNearGroup->SetParent(nearGroup);
        // Ends at 390 + 96 = 486, flush with its group, which keeps that right edge while its left
        // one moves to 396. The check box then begins 6 px outside.
        inNearGroup->SetPlace(390, 320, 96, 18);
        farGroup = r.NewControl<GroupBox>(QStringLiteral("GroupFar"));
        farGroup->SetPlace(394, 400, 100, 60);
        // Reaches out to the bar, but lies inside a container the bar does
        // not touch.
        inFarGroup = r.NewControl<ListBox>(QStringLiteral("ListInFar"));
        // The parent is what rules this list out, since it begins at 386, 2 from the bar, and
        // would qualify by its place.
        inFarGroup->SetParent(farGroup);
        inFarGroup->SetPlace(386, 420, 60, 20);
    });
    inTab->setPosition(70);
    EXPECT_EQ(Place(page0), QRect(20, 300, 48, 100)) << "same page: attached";
    EXPECT_EQ(Place(page1), QRect(72, 300, 40, 100)) << "other page: left alone";

    w->CanvasSplitter->setPosition(380);
    EXPECT_EQ(Place(nearGroup), QRect(396, 300, 90, 60));
    // Inside a container beyond the bar a control neither moves nor resizes;
    // now sticking out of its group, it is hidden.
    EXPECT_EQ(Place(inNearGroup), QRect(390, 320, 96, 18));
    EXPECT_FALSE(inNearGroup->Visible());
    EXPECT_EQ(Place(farGroup), QRect(394, 400, 100, 60));
    EXPECT_EQ(Place(inFarGroup), QRect(386, 420, 60, 20));
    // Sticking out of its group by 8 px is no reason to hide here, because the group is not
    // attached and was not laid out.
    EXPECT_TRUE(inFarGroup->Visible());
    w->Close();
}

// The handler's choice replaces the search: once it has attached something, start-up does not look
// for neighbours. A handler that attaches nothing leaves the search on, as the failed start-up
// test shows.
TEST(SplitterAttach, AnOpenHandlerThatAttachesStopsTheAutomaticAttachment) {
    auto w = OpenBrowserReplica([](BrowserReplica &r) {
        r.CanvasSplitter->Open = [&r] { r.CanvasSplitter->attach(r.ListPreview); };
    });
    w->CanvasSplitter->setPosition(380);
    // ListPreview widens from 171 to 181, while CvPreview keeps 387. It is 3 px from the bar's old
    // edge at 384, so the automatic search would have moved it to 397.
    EXPECT_EQ(Place(w->ListPreview), QRect(201, 9, 181, 615));
    EXPECT_EQ(Place(w->CvPreview), QRect(387, 9, 520, 615)) << "touches the bar, not attached";
    w->Close();
}

namespace {

// A bare window for the class defaults: a bar 10 thick at 100 and one probe
// beyond it.
class ProbeWindow : public Window {
  public:
    SmartSplitter *bar = nullptr;
    // Must be chosen before Create, which reads it while placing the bar; a later change has no
    // effect.
    bool vertical = true;

  protected:
    void Layout() override { SetSize(600, 600); }
    void CreateControls() override {
        bar = NewControl<SmartSplitter>(QStringLiteral("ProbeSplitter"));
        if (vertical)
            bar->SetPlace(100, 0, 10, 300);
        else
            bar->SetPlace(0, 100, 300, 10);
        bar->MaxLimit = 500; // neither offset nor far limit depends on the probe
        bar->Open = [] {};   // the probe comes later, by hand
    }
};

struct ClassCase {
    const char *what;
    bool vertical;
    std::function<::Control *(Window &)> make;
    // Smallest length along the bar's motion at which the control still shows: with 20, a length
    // of 20 is visible and 19 is hidden.
    int minSizeVisible;
    bool resize;
    // Expected MaxLimitOffset after the attach. It depends on the bar's direction too: a list box
    // gives 86 beside a vertical bar and 30 beside a horizontal one.
    int offset;
    // A probe splitter attaches the bar in turn once it starts up, which
    // would make its own moves part of the picture.
    bool checkMinSize = true;
};

// A probe of class C, set up further by setup.
template <class C> std::function<::Control *(Window &)> probe(void (*setup)(C &) = nullptr) {
    // The table outlives this call, so setup is captured by value; it is a plain function pointer,
    // and null leaves the control as its class made it.
    return [setup](Window &w) {
        auto *c = w.NewControl<C>(QStringLiteral("Probe"));
        if (setup)
            setup(*c);
        return c;
    };
}

void sideways(ListBox &l) {
    l.SetScrollBarHorizontal(true);
}
void multiLine(EditField &e) {
    e.SetMultiLine(true);
}
void multiLineSideways(EditField &e) {
    e.SetMultiLine(true);
    e.SetScrollBarHorizontal(true);
}
void noVerticalScrollBar(EditField &e) {
    e.SetScrollBarVertical(false);
}
void multiLineText(StaticText &t) {
    t.SetMultiLine(true);
}
// The arguments run left, top, right, bottom. Locks at both ends of the motion make the button
// resize beside a vertical bar.
void lockedLeftAndRight(PushButton &b) {
    b.SetLocks(true, false, true, false);
}
void lockedTopAndBottom(HTMLViewer &v) {
    v.SetLocks(false, true, false, true);
}
void noAutomaticAttachment(SmartSplitter &s) {
    s.Open = [] {};
}

// Vertical bar unless said otherwise.
const ClassCase kClasses[] = {
    {"list box", true, probe<ListBox>(), 20, true, 86},
    {"list box, horizontal bar", false, probe<ListBox>(), 20, true, 30},
    {"list box scrolling sideways, horizontal", false, probe<ListBox>(sideways), 20, true, 66},
    {"check box", true, probe<CheckBox>(), 18, false, 60},
    {"radio button, horizontal", false, probe<RadioButton>(), 2, false, 30},
    {"edit field", true, probe<EditField>(), 20, true, 80},
    {"edit field without a vertical scroll bar", true, probe<EditField>(noVerticalScrollBar), 20,
     true, 60},
    {"one-line edit field, horizontal", false, probe<EditField>(), 2, false, 30},
    {"multi-line edit field, horizontal", false, probe<EditField>(multiLine), 2, true, 30},
    {"multi-line field scrolling sideways, horizontal", false, probe<EditField>(multiLineSideways),
     2, true, 46},
    {"pop-up menu", true, probe<PopupMenu>(), 18, true, 40},
    {"static text", true, probe<StaticText>(), 2, false, 40},
    {"multi-line static text, horizontal", false, probe<StaticText>(multiLineText), 2, true, 30},
    {"group box", true, probe<GroupBox>(), 28, true, 100},
    {"page panel", true, probe<PagePanel>(), 28, true, 100},
    {"tab panel", true, probe<TabPanel>(), 28, true, 140},
    {"separator", true, probe<Separator>(), 2, true, 30},
    {"canvas", true, probe<Canvas>(), 2, true, 30},
    {"parallel splitter", true, probe<SmartSplitter>(noAutomaticAttachment), 2, false, 30, false},
    {"button locked left and right", true, probe<PushButton>(lockedLeftAndRight), 2, true, 30},
    {"viewer locked top and bottom, horizontal", false, probe<HTMLViewer>(lockedTopAndBottom), 2,
     true, 30},
    {"progress bar", true, probe<ProgressBar>(), 2, false, 30},
};

} // namespace

// Takes a class through steps that build on one another: the offset set by attach, the effect of a
// 10 px move, then the size at which the control disappears.
TEST(SplitterAttach, DefaultsByClass) {
    for (const ClassCase &c : kClasses) {
        SCOPED_TRACE(c.what);
        auto w = MakeRef<ProbeWindow>();
        w->vertical = c.vertical;
        w->Create();
        ::Control *probe = c.make(*w);
        // Beyond the bar, 100 long along its motion; a probe splitter is
        // long across it, so that it runs parallel.
        if (c.vertical)
            probe->SetPlace(110, 50, 100, dynamic_cast<SmartSplitter *>(probe) ? 200 : 30);
        else
            probe->SetPlace(50, 110, 30, 100);
        SmartSplitter *bar = w->bar;
        bar->attach(probe);
        EXPECT_EQ(bar->MaxLimitOffset, c.offset);

        bar->setMaxLimitOffset(0);
        bar->setPosition(110);
        const int along = c.vertical ? probe->Width() : probe->Height();
        const int start = c.vertical ? probe->Left() : probe->Top();
        EXPECT_EQ(start, 120) << "beyond the bar a control moves with it";
        EXPECT_EQ(along, c.resize ? 90 : 100);

        if (!c.checkMinSize) {
            w->Close();
            continue;
        }
        // Shrunk to its minimum visible size it shows; a pixel less hides it.
        bar->setAttachedControlShouldResize(probe, true);
        // A list 90 long with minimum 20: 110 + 90 - 20 = 180, a move of 70 that leaves 20. A
        // check box, still 100 long with minimum 18, needs 192, a move of 82. Forcing resize above
        // makes this work for controls that would otherwise shift at full length.
        bar->setPosition(110 + along - c.minSizeVisible);
        EXPECT_TRUE(probe->Visible());
        bar->setPosition(110 + along - c.minSizeVisible + 1);
        EXPECT_FALSE(probe->Visible());
        w->Close();
    }
}

// Attaching one container by hand also takes in its children, by the same 4 px reach, measured
// this time from the container's right edge instead of the bar.
TEST(SplitterAttach, AGroupBeforeTheBarTakesItsInnerControlsAlong) {
    auto w = MakeRef<ProbeWindow>();
    w->Create();
    auto *group = w->NewControl<GroupBox>(QStringLiteral("Group"));
    group->SetPlace(0, 20, 98, 200);
    auto *edge = w->NewControl<ListBox>(QStringLiteral("ReachesTheEdge"));
    edge->SetParent(group);
    edge->SetPlace(10, 40, 84, 50); // 4 px from the group's right edge
    auto *inside = w->NewControl<ListBox>(QStringLiteral("Inside"));
    inside->SetParent(group);
    inside->SetPlace(10, 100, 83, 50); // 5 px from it
    w->bar->attach(group);
    EXPECT_EQ(w->bar->MinLimitOffset, 100) << "the group's own offset";
    w->bar->setMinLimitOffset(0);
    w->bar->setPosition(120);
    EXPECT_EQ(Place(group), QRect(0, 20, 118, 200));
    EXPECT_EQ(Place(edge), QRect(10, 40, 104, 50));
    EXPECT_EQ(Place(inside), QRect(10, 100, 83, 50));
    w->Close();
}

// The longer side tells the direction, and a square counts as horizontal, so vertical needs a
// height strictly greater than the width.
TEST(SplitterAttach, StartUpOrientationLimitsAndCursor) {
    struct Case {
        const char *what;
        QRect place;
        bool vertical;
    };
    const Case cases[] = {
        {"taller than wide", QRect(100, 0, 10, 300), true},
        {"wider than tall", QRect(0, 100, 300, 10), false},
        {"square", QRect(100, 100, 20, 20), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto w = MakeRef<ProbeWindow>();
        w->Create();
        SmartSplitter *bar = w->NewControl<SmartSplitter>(QStringLiteral("Bar"));
        bar->SetPlace(c.place.x(), c.place.y(), c.place.width(), c.place.height());
        // Copied inside the handler, because start-up goes on changing the limits after Open
        // returns: MinLimit reads 9999 there and 0 afterwards.
        int minInOpen = 0, maxInOpen = 0;
        bar->Open = [&] {
            minInOpen = bar->MinLimit;
            maxInOpen = bar->MaxLimit;
        };
        bar->behave(); // the first call that needs it starts the bar up
        EXPECT_EQ(minInOpen, 9999) << "not given yet";
        // The far limit is already worked out when Open runs: 600 - 10 = 590 for the long bars,
        // 600 - 20 = 580 for the square.
        EXPECT_EQ(maxInOpen, 600 - (c.vertical ? c.place.width() : c.place.height()));
        EXPECT_EQ(bar->MinLimit, 0);
        EXPECT_EQ(bar->Widget()->cursor().shape(),
                  c.vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
        w->Close();
    }
}

// The cursor is settled when the mouse enters, not when the state changes, so the changes below
// are followed by a made-up enter event.
TEST(SplitterAttach, ConcealedOrDisabledBarsShowTheArrowAndAConcealedOneIgnoresPresses) {
    auto w = OpenBrowserReplica();
    SmartSplitter *bar = w->CanvasSplitter;
    QWidget *widget = bar->Widget();
    QStringList presses;
    // Records presses that reach the handler. An empty list after the drag shows that the
    // concealed bar dropped them before calling it, not just that it failed to move.
    bar->MouseDown = [&](int, int) {
        presses << QStringLiteral("down");
        return false;
    };
    auto enter = [&] {
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(widget, &e);
    };
    EXPECT_EQ(widget->cursor().shape(), Qt::SplitHCursor);
    bar->setConceal(true);
    EXPECT_EQ(widget->cursor().shape(), Qt::SplitHCursor) << "until the mouse next enters";
    enter();
    // Clear means that the widget has no cursor of its own and shows the inherited one.
    EXPECT_FALSE(widget->testAttribute(Qt::WA_SetCursor));
    w->moves.clear();
    Drag(bar, {QPoint(20, 0)});
    EXPECT_EQ(bar->Left(), 370);
    EXPECT_TRUE(w->moves.isEmpty());
    EXPECT_TRUE(presses.isEmpty());

    // Brings the split cursor back first, so the cleared cursor after disabling cannot be left
    // over from concealing.
    bar->setConceal(false);
    enter();
    EXPECT_EQ(widget->cursor().shape(), Qt::SplitHCursor);
    bar->SetEnabled(false);
    enter();
    EXPECT_FALSE(widget->testAttribute(Qt::WA_SetCursor));
    w->Close();
}

// An exception from Open passes through Create to the caller, and the bar must not count as
// started, or later moves would find nothing attached.
TEST(SplitterAttach, AFailedStartUpLeavesTheBarUsable) {
    int opens = 0;
    auto w = MakeRef<BrowserReplica>();
    w->extra = [&](BrowserReplica &r) {
        r.CanvasSplitter->Open = [&] {
            // Throws on the first run and does nothing on the second, which leaves the second
            // start-up to attach the neighbours automatically.
            if (++opens == 1)
                throw OutOfBoundsException(QStringLiteral("in the Open handler"));
        };
    };
    EXPECT_THROW(w->Create(), OutOfBoundsException);
    // The next call that needs start-up runs it again, all of it.
    w->CanvasSplitter->setPosition(380);
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(w->CanvasSplitter->Left(), 380);
    EXPECT_EQ(Place(w->ListPreview), QRect(201, 9, 181, 615));
    w->Close();
}

namespace {

// Runs the call with the next message box answered; its text, or "" when
// none came.
QString MessageOf(const std::function<void()> &call, int waitMs = 5000) {
    // Armed before the call, since a message box holds up the call until it is answered.
    auto answer = TestSupport::AnswerNextDialog(QStringLiteral("OK"), waitMs);
    call();
    // Waits for one of the two outcomes, so no pending answer is left to take a later box. The
    // additional second lets the answer's own timeout come first.
    TestSupport::WaitUntil([&] { return answer->Answered || answer->TimedOut; }, waitMs + 1000);
    return answer->Answered ? answer->Texts.join(QStringLiteral("|")) : QString();
}

} // namespace

// The calls share one bar and go from attached to empty, so their order matters: the last one
// needs a bar already without controls.
TEST(SplitterAttach, UsageWarningsWhileWarningDialogsAreOn) {
    auto w = OpenBrowserReplica([](BrowserReplica &r) {
        r.CanvasSplitter->showWarningsDialogs = true; // start-up turns it off
    });
    SmartSplitter *bar = w->CanvasSplitter;
    EXPECT_FALSE(bar->showWarningsDialogs);
    // ListPreview was attached at start-up, so this is the same misuse as the first case below.
    // Silence is awaited for just 300 ms, since the wait runs out in full when no box comes.
    EXPECT_EQ(MessageOf([&] { bar->attach(w->ListPreview); }, 300), QString())
        << "silent while warnings are off";

    bar->showWarningsDialogs = true;
    ::Control *progress = w->Control(QStringLiteral("ProgressAvanc"));
    struct Case {
        std::function<void()> call;
        QString text;
    };
    const Case cases[] = {
        {[&] { bar->attach(w->ListPreview); },
         QStringLiteral("The control 'ListPreview' is already attached to smartSplitter "
                        "'CanvasSplitter'.   This attach request will be ignored.")},
        {[&] { bar->setAttachedControlShouldMove(progress, true); },
         QStringLiteral("The control 'ProgressAvanc' passed to the SmartSplitter "
                        "'CanvasSplitter' method 'setAttachedControlShouldMove' has not been "
                        "attached.\n\nControl must be attached BEFORE calling this method.")},
        {[&] { bar->setAttachedControlMinSizeVisible(nullptr, 4); },
         QStringLiteral("The control passed to the SmartSplitter 'CanvasSplitter' method "
                        "'setAttachedControlMinSizeVisible' is NIL.\n\nDon't go calling this "
                        "method with nonexistent controls!")},
        {[&] { bar->unAttach(progress); },
         QStringLiteral("The control 'ProgressAvanc' passed to the SmartSplitter "
                        "'CanvasSplitter' method 'unAttach' has not been attached.\n\nControl "
                        "must be attached BEFORE calling this method.")},
        {[&] { bar->setProportion(QVariant(2)); },
         QStringLiteral("The value type passed to the SmartSplitter 'CanvasSplitter' method "
                        "'setProportion' is not a single or double.\n\nProportion must be "
                        "referenced as a single or double - double is preferred as that is how "
                        "it is referenced internally.")},
        {[&] {
             // Empties the bar inside the call; the setProportion(0.5) case that follows relies on
             // it. 0.5 is a double, so it passes the type check that QVariant(2), an int, fails,
             // and reaches the check for attached controls.
             bar->unAttachAllControls();
             bar->setPosition(350);
         },
         QStringLiteral("SmartSplitter 'CanvasSplitter' method 'setPosition' WARNING:\n\nAll "
                        "controls should be attached BEFORE calling this method.   Call will be "
                        "ignored.")},
        {[&] { bar->setProportion(0.5); },
         QStringLiteral("SmartSplitter 'CanvasSplitter' method 'setProportion' WARNING:\n\nAll "
                        "controls should be attached BEFORE calling this method.   Call will be "
                        "ignored.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(MessageOf(c.call), c.text);
    }
    EXPECT_EQ(bar->Left(), 370) << "ignored calls moved nothing";
    EXPECT_EQ(MessageOf([&] { bar->unAttach(progress, true); }, 300), QString())
        << "a quiet detach is no misuse";

    // Debug mode needs its overlay; this message comes whatever the setting.
    bar->showWarningsDialogs = false;
    // Twice, to show that the message is repeated rather than given once per bar.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(MessageOf([&] { bar->setDebug(true); }),
                  QStringLiteral("SmartSplitter 'CanvasSplitter' needs a "
                                 "CanvasSmartSplitterDebugger to be present in the window for "
                                 "debug mode to work."));
    w->Close();
}
