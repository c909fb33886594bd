// The two pane splitters of the browser window: how far each can be dragged,
// how they keep apart once moved, and what the preferences keep of them.
#include "BrowserTestSupport.h"
#include "app/VignoraApp.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QMainWindow>
#include <QRect>

namespace {

class PaneSplitters : public BrowserTest::Fixture {};

QRect Place(const Control *c) {
    return QRect(c->Left(), c->Top(), c->Width(), c->Height());
}

// Drags the bar by dx in steps of at most 20 pixels, as a hand does, or in
// one jump.
void DragBy(SmartSplitter *bar, int dx, bool jump = false) {
    std::vector<QPoint> steps;
    const int n = jump ? 1 : std::max(1, std::abs(dx) / 20);
    for (int i = 1; i <= n; ++i)
        steps.push_back(QPoint(dx * i / n, 0));
    TestSupport::DragMouse(bar->Widget(), steps);
    TestSupport::ProcessEvents();
}

struct Limits {
    int foldersMin, foldersMax, paneMin, paneMax;
    bool operator==(const Limits &) const = default;
};

Limits LimitsOf(const DialogPrevWindow &w) {
    return {w.CanvasSplitterFolders->MinLimit, w.CanvasSplitterFolders->MaxLimit,
            w.CanvasSplitter->MinLimit, w.CanvasSplitter->MaxLimit};
}

std::ostream &operator<<(std::ostream &out, const Limits &l) {
    return out << l.foldersMin << "/" << l.foldersMax << " " << l.paneMin << "/" << l.paneMax;
}

} // namespace

// One drag on a new window: where the bar ends, the limits it leaves for
// both bars, and the columns beside it.
TEST_F(PaneSplitters, ADragMovesTheColumnsAndKeepsTheBarsApart) {
    struct Case {
        const char *what;
        bool pane; // the bar between the list and the preview; else the folder bar
        int dx;
        bool jump;
        int foldersLeft, paneLeft;
        Limits limits;
        QRect list, canvas;
    } cases[] = {
        // clang-format off
        // The pane bar to 400: the folder bar may go up to 300, the pane bar
        // down to 300 and up to 100 pixels short of the canvas's right edge.
        {"pane to 400",        true, -129, false, 186, 400, {100, 300, 300, 807},
         QRect(201, 9, 201, 615), QRect(417, 9, 490, 615)},
        // The folder bar to 250: it may go up to 429, the pane bar down to 364.
        {"folders to 250",     false,  64, false, 250, 529, {100, 429, 364, 807},
         QRect(265, 9, 266, 615), QRect(546, 9, 361, 615)},
        // Before either moved, the layout's limits hold, whatever the
        // distance between the bars: the folder bar stops at 280, the pane
        // bar at 300 and 595. (A drag's first step is its first move: the
        // steps after it meet the limits that step wrote.)
        {"folders beyond 280", false, 200, true,  280, 529, {100, 429, 394, 807},
         QRect(295, 9, 236, 615), QRect(546, 9, 361, 615)},
        {"pane below 300",     true, -300, true,  186, 300, {100, 200, 300, 807},
         QRect(201, 9, 101, 615), QRect(317, 9, 590, 615)},
        {"pane beyond 595",    true,  200, true,  186, 595, {100, 495, 300, 807},
         QRect(201, 9, 396, 615), QRect(612, 9, 295, 615)},
        // clang-format on
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DialogPrevWindow> w = DialogPrev();
        ASSERT_EQ(LimitsOf(*w), (Limits{100, 280, 300, 595})) << "the layout's limits at first";
        DragBy(c.pane ? w->CanvasSplitter : w->CanvasSplitterFolders, c.dx, c.jump);
        EXPECT_EQ(w->CanvasSplitterFolders->Left(), c.foldersLeft);
        EXPECT_EQ(w->CanvasSplitter->Left(), c.paneLeft);
        EXPECT_EQ(LimitsOf(*w), c.limits);
        EXPECT_EQ(Place(w->ListPreview), c.list);
        EXPECT_EQ(Place(w->CvPreview), c.canvas);
        EXPECT_EQ(ZuvuroInterface::DialogPrevFoldersSlider, c.foldersLeft);
        EXPECT_EQ(ZuvuroInterface::DialogPrevFilesSlider, c.paneLeft);
        w->Close();
    }
}

// Once moved, the pane bar's highest place follows the canvas as the window
// grows, and the list keeps the share of the room the drag gave it; the
// folder bar keeps its place. A new window opens with the layout's share,
// which gives the list at that width more than its columns need.
TEST_F(PaneSplitters, TheLimitsFollowTheWindowOnceABarMoved) {
    Ref<DialogPrevWindow> w = DialogPrev();
    // The user's resizes: the window's frame is 912 x 640 inside.
    const QSize chrome = w->NativeWindow()->size() - QSize(912, 640);
    w->NativeWindow()->resize(QSize(912, 700) + chrome);
    TestSupport::ProcessEvents(20);
    EXPECT_EQ(LimitsOf(*w), (Limits{100, 280, 300, 595})) << "a resize is no move of a bar";
    EXPECT_EQ(w->CanvasSplitter->Height(), 675);

    DragBy(w->CanvasSplitter, 40);
    ASSERT_EQ(w->CanvasSplitter->Left(), 569);
    w->NativeWindow()->resize(QSize(1012, 700) + chrome);
    TestSupport::ProcessEvents(20);
    // The room from the list's left edge less the bar (187) to the canvas's
    // right edge: 382 of 720 pixels before, 435 of 820 now.
    EXPECT_EQ(w->CanvasSplitter->Left(), 622);
    EXPECT_EQ(Place(w->CvPreview), QRect(639, 9, 368, 675));
    EXPECT_EQ(LimitsOf(*w), (Limits{100, 522, 300, 907}));
    EXPECT_EQ(ZuvuroInterface::DialogPrevFilesSlider, 622);
    w->Close();

    // The layout's share: 342 of 720 pixels, 390 of 820.
    w = DialogPrev();
    ASSERT_EQ(w->Width(), 1012);
    EXPECT_EQ(w->CanvasSplitter->Left(), 577);
    EXPECT_GE(w->ListPreview->Width(), w->ListPreview->LeastWidth());
    EXPECT_EQ(w->CanvasSplitterFolders->Left(), 186);
}

// After the program quits, its preferences file holds where the bars were,
// as Python's plistlib reads it.
TEST_F(PaneSplitters, ThePreferencesKeepTheirPlaces) {
    VignoraApp app;
    app.Event_Open();
    Ref<DialogPrevWindow> w = DialogPrev();
    DragBy(w->CanvasSplitterFolders, 40);
    DragBy(w->CanvasSplitter, 60);
    ZuvuroStrings::Quitting = true;
    ASSERT_TRUE(w->Close(true));
    app.Event_Close();

    QByteArray out, err;
    const int rc =
        TestSupport::Run("python3",
                         {"-c",
                          "import plistlib,sys; p=plistlib.load(open(sys.argv[1],'rb'));"
                          "print(p['DialogPrevFoldersSlider'], p['DialogPrevFilesSlider'])",
                          ConfigHome() + "/Vignora preferences 4.0.plist"},
                         &out, &err);
    ASSERT_EQ(rc, 0) << err.toStdString();
    EXPECT_EQ(QString::fromUtf8(out).trimmed(), "226 589");
}

// At the window's least width the list keeps its columns' room, the preview
// a usable width (the folder pane gives way), and the pane bar still moves
// both ways: up to 100 pixels short of the canvas's right edge, where the
// layout's highest place also lies, and back.
TEST_F(PaneSplitters, AtTheLeastWidthTheBarStillMovesBothWays) {
    ZuvuroInterface::DialogPrevWidth = 700;
    Ref<DialogPrevWindow> w = DialogPrev();
    ASSERT_EQ(w->Width(), w->MinWidth());
    EXPECT_EQ(w->ListPreview->Width(), w->ListPreview->LeastWidth());
    EXPECT_EQ(Place(w->CvPreview), QRect(495, 9, 200, 615));
    struct Step {
        int dx, paneLeft;
        QRect canvas;
    } steps[] = {
        {120, 595, QRect(612, 9, 83, 615)},
        {-200, 395, QRect(412, 9, 283, 615)},
        {134, 529, QRect(546, 9, 149, 615)},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.dx);
        DragBy(w->CanvasSplitter, s.dx);
        EXPECT_EQ(w->CanvasSplitter->Left(), s.paneLeft);
        EXPECT_EQ(w->CanvasSplitter->MaxLimit, 595);
        EXPECT_EQ(w->ListPreview->Left() + w->ListPreview->Width(), s.paneLeft + 2);
        EXPECT_EQ(Place(w->CvPreview), s.canvas);
    }
    w->Close();
}
