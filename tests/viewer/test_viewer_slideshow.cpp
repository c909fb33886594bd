/*
 * Drives the viewer's slideshow by hand-made ticks instead of real time, and checks after how many
 * of them the shown item changes. TicksToStep is the measure that the tests share: it ticks until
 * the index moves and returns the count. DiaporamaPeriod is set before each viewer is opened, and
 * the last argument of InViewer decides whether the slideshow runs from the start. The movie tests
 * mix ticks with real waiting, because a movie plays in its own time.
 */
#include "GuiHarness.h"
#include "TestSupport.h"
#include "ViewerTestSupport.h"
#include "core/settings/ZuvuroInterface.h"
#include "framework/ui/MoviePlayer.h"
#include "ui/viewer/DialogFullPreview.h"

using namespace ViewerTest;

namespace {

class ViewerSlideshow : public Fixture {};

// Ticks until the viewer steps, at most limit; 0 when it never does.
int TicksToStep(DialogFullPreviewWindow &v, int limit = 40) {
    // Any change of index counts as a step, so the list needs at least two items. The default
    // limit of 40 is twice the longest period, 20 seconds.
    const int from = v.IndexPreview();
    for (int tick = 1; tick <= limit; ++tick) {
        Tick(v);
        if (v.IndexPreview() != from)
            return tick;
    }
    return 0;
}

TEST_F(ViewerSlideshow, EachPeriodStepsWhatItsRowSays) {
    MakeList({Pic(200, 100), Pic(200, 100), Pic(200, 100)});
    // The stored value is the row plus one: "1 sec" ... "5 sec", "10 sec", "20 sec".
    const int seconds[] = {1, 2, 3, 4, 5, 10, 20};
    for (int stored = 1; stored <= 7; ++stored) {
        SCOPED_TRACE(stored);
        // For example, the stored value 6 reads seconds[5], which is 10.
        EXPECT_EQ(DialogFullPreviewWindow::SlideshowSeconds(stored), seconds[stored - 1]);
        ZuvuroInterface::DiaporamaPeriod = stored;
        // Opened on the last of three items, so that the first step also has to wrap round to item
        // 0.
        ASSERT_TRUE(InViewer(
            2,
            [&](DialogFullPreviewWindow &v) {
                EXPECT_EQ(TicksToStep(v), seconds[stored - 1]);
                EXPECT_EQ(v.IndexPreview(), 0) << "after the last comes the first";
                EXPECT_EQ(TicksToStep(v), seconds[stored - 1]) << "and the next after as long";
            },
            true));
    }
    // A period below 1 never steps; a viewer opened by hand neither, until
    // "p" starts its slideshow.
    ZuvuroInterface::DiaporamaPeriod = 0;
    // The slideshow is on here, so only the period of 0 keeps it still; 30 ticks would be enough
    // for even the longest period.
    ASSERT_TRUE(InViewer(
        0, [&](DialogFullPreviewWindow &v) { EXPECT_EQ(TicksToStep(v, 30), 0); }, true));
    ZuvuroInterface::DiaporamaPeriod = 2;
    ASSERT_TRUE(InViewer(0, [&](DialogFullPreviewWindow &v) {
        EXPECT_EQ(TicksToStep(v, 10), 0);
        Type(v, QStringLiteral("p"));
        EXPECT_TRUE(v.IsAutoDiaporama());
        // The ten ticks before the key do not count: the first step still takes the full two.
        EXPECT_EQ(TicksToStep(v), 2);
    }));
}

TEST_F(ViewerSlideshow, APauseHoldsTheCountWhereItStood) {
    MakeList({Pic(200, 100), Pic(200, 100)});
    ZuvuroInterface::DiaporamaPeriod = 5;
    ASSERT_TRUE(InViewer(
        0,
        [&](DialogFullPreviewWindow &v) {
            Tick(v, 2);
            EXPECT_EQ(v.Seconds(), 2);
            Type(v, QStringLiteral("p"));
            EXPECT_TRUE(v.Paused());
            // Twelve ticks are more than two whole periods, so a pause that let the count run on
            // would show in the index.
            Tick(v, 12);
            EXPECT_EQ(v.IndexPreview(), 0);
            EXPECT_EQ(v.Seconds(), 2);
            Type(v, QStringLiteral("P"));
            // Two of the five seconds had passed before the pause, which leaves 5 - 2 = 3.
            EXPECT_EQ(TicksToStep(v), 3) << "the five seconds complete";
        },
        true));
}

TEST_F(ViewerSlideshow, APlayingMovieHoldsTheSlideshowUntilItEnds) {
    if (!TestSupport::HasTool(QStringLiteral("ffmpeg")))
        GTEST_SKIP() << "ffmpeg is missing";
    MakeList({Pic(200, 100), Mov(160, 120), Pic(200, 100)});
    ZuvuroInterface::DiaporamaPeriod = 1;
    ASSERT_TRUE(InViewer(
        0,
        [&](DialogFullPreviewWindow &v) {
            EXPECT_EQ(TicksToStep(v), 1);
            ASSERT_TRUE(v.ShownMovie());
            // Playback starts some time after the item is shown. Ticking before it holds the
            // slideshow would step past the movie at once.
            ASSERT_TRUE(TestSupport::WaitUntil([&] { return v.MovieHoldsSlideshow(); }, 15000));
            Tick(v, 5);
            EXPECT_EQ(v.IndexPreview(), 1) << "held while it plays";
            // The half-second movie ends; the next tick steps at once.
            ASSERT_TRUE(TestSupport::WaitUntil([&] { return !v.MovieHoldsSlideshow(); }, 15000));
            // The limit of 1 demands the step on the very first tick after the movie ends.
            EXPECT_EQ(TicksToStep(v, 1), 1);
            EXPECT_EQ(v.IndexPreview(), 2);
            EXPECT_FALSE(v.MoviePlayerFullPreview->IsPlaying());
            EXPECT_EQ(TicksToStep(v), 1) << "the picture after it keeps its whole period";
        },
        true));
}

TEST_F(ViewerSlideshow, AMovieThatCannotBeOpenedStopsThePlayer) {
    if (!TestSupport::HasTool(QStringLiteral("ffmpeg")))
        GTEST_SKIP() << "ffmpeg is missing";
    MakeList({Mov(160, 120), BrokenMovie(), Pic(200, 100)});
    ZuvuroInterface::DiaporamaPeriod = 1;
    ASSERT_TRUE(InViewer(
        0,
        [&](DialogFullPreviewWindow &v) {
            ASSERT_TRUE(TestSupport::WaitUntil([&] { return v.MovieHoldsSlideshow(); }, 15000));
            // Steps on by hand while the first movie still plays, so that its player is busy when
            // the broken one is met.
            Type(v, Qt::Key_Space, QStringLiteral(" "));
            EXPECT_TRUE(v.ShownMovie().IsNil());
            EXPECT_TRUE(v.LabelText().contains(QStringLiteral("[ This file is corrupted ]")));
            EXPECT_FALSE(v.MoviePlayerFullPreview->IsPlaying());
            EXPECT_FALSE(v.MovieHoldsSlideshow()) << "nothing plays on behind it";
            // An item that cannot be opened does not stall the slideshow; it gets its ordinary
            // period of one second.
            EXPECT_EQ(TicksToStep(v), 1);
        },
        true));
}

} // namespace
