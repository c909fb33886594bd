/*
 * Lists pictures of chosen sizes in the full preview window and checks the scale, the canvas
 * rectangle, the shown item and the pointer after preference changes, keys, clicks and drags.
 * Where a test runs a table, each row goes through InViewer, whose callback drives the window and
 * reads the result back through ZoomRatio and CanvasPlace. The expected numbers are worked out for
 * an 800 by 600 screen. Preferences and overridden modifier keys live outside the window object,
 * so they carry over from one step to the next until they are set again.
 */
#include "GuiHarness.h"
#include "ViewerTestSupport.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroInterface.h"
#include "framework/graphics/Picture.h"
#include "framework/threads/Screen.h"
#include "framework/threads/Timer.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/InputState.h"
#include "ui/viewer/DialogFullPreview.h"

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>

using namespace ViewerTest;

namespace {

// The empty body adds nothing to Fixture; it gives these tests a suite name of their own.
class ViewerZoom : public Fixture {};

// The tables fill this by position, so the field order matters: {true, false, true} means fitting
// on, larger items kept at scale 1 and smaller ones enlarged. An empty {} shrinks larger items and
// leaves smaller ones alone.
struct Prefs {
    bool fit = true, bigger = true, smaller = false;
    // Writes all three settings on each call, so a row using {} gets the defaults back instead of
    // the values of the row before it.
    void Apply() const {
        ZuvuroInterface::ShowDiaporamaFitToScreen = fit;
        ZuvuroInterface::FitIfBigger = bigger;
        ZuvuroInterface::FitIfSmaller = smaller;
    }
};

TEST_F(ViewerZoom, ItemsFitTheScreenAsThePreferencesSay) {
    const ScreenInfo screen = Screen(0);
    // The rectangles below are fixed numbers for this size, so on another screen the test stops
    // here instead of failing row by row.
    ASSERT_EQ(QSize(screen.Width, screen.Height), QSize(800, 600)) << "the tests' screen";
    MakeList({Pic(1600, 1200), Pic(1600, 300), Pic(800, 600), Pic(200, 100), Pic(400, 1200)});
    // The fitted scale is the smaller of the two side ratios, and the result is centred. For
    // 1600x300 that is min(800/1600, 600/300) = 0.5, which gives 800x150 at top (600 - 150) / 2 =
    // 225. An item left at scale 1 is centred too, and its corner can be negative: (800 - 1600) /
    // 2 = -400.
    struct Case {
        const char *name;
        int item;
        Prefs prefs;
        double ratio;
        QRect place;
    } cases[] = {
        {"larger both ways", 0, {}, 0.5, {0, 0, 800, 600}},
        {"wider only counts as larger", 1, {}, 0.5, {0, 225, 800, 150}},
        {"taller only", 4, {}, 0.5, {300, 0, 200, 600}},
        {"the screen's own size is not larger", 2, {true, true, true}, 1, {0, 0, 800, 600}},
        {"smaller, enlarged", 3, {true, true, true}, 4, {0, 100, 800, 400}},
        {"smaller, kept", 3, {}, 1, {300, 250, 200, 100}},
        {"larger, kept", 0, {true, false, true}, 1, {-400, -300, 1600, 1200}},
        {"no fitting at all", 0, {false, true, true}, 1, {-400, -300, 1600, 1200}},
        {"no fitting, small", 3, {false, true, true}, 1, {300, 250, 200, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.prefs.Apply();
        ASSERT_TRUE(InViewer(c.item, [&](DialogFullPreviewWindow &v) {
            EXPECT_DOUBLE_EQ(v.ZoomRatio(), c.ratio);
            EXPECT_EQ(CanvasPlace(v), c.place);
            // "f" fits the window whatever the preferences say.
            Type(v, Qt::Key_F, QStringLiteral("f"));
            // This is the size of the picture itself, not of the canvas. The 200x100 rows that
            // opened at scale 1 therefore expect min(4, 6) = 4 after the key.
            const QSize size = v.ShownPicture()->Image().size();
            EXPECT_DOUBLE_EQ(v.ZoomRatio(), std::min(800.0 / size.width(), 600.0 / size.height()));
        }));
    }
}

// Changes the settings through the registry while the window is open and expects the new scale at
// once. No Prefs are applied here, so the first checks rely on the test starting with fitting on
// and FitIfSmaller off.
TEST_F(ViewerZoom, APreferenceChangedWhileItIsOpenFitsTheItemAgain) {
    MakeList({Pic(200, 100)});
    ASSERT_TRUE(InViewer(0, [&](DialogFullPreviewWindow &v) {
        EXPECT_DOUBLE_EQ(v.ZoomRatio(), 1);
        SettingsRegistry::Assign(*SettingsRegistry::Find("ZuvuroInterface.FitIfSmaller"), true);
        EXPECT_DOUBLE_EQ(v.ZoomRatio(), 4);
        EXPECT_EQ(CanvasPlace(v), QRect(0, 100, 800, 400));
        EXPECT_TRUE(v.LabelText().endsWith(QStringLiteral("[x4]")));
        // This switch overrides the other two: FitIfSmaller is still on, yet the item goes back to
        // scale 1.
        SettingsRegistry::Assign(
            *SettingsRegistry::Find("ZuvuroInterface.ShowDiaporamaFitToScreen"), false);
        EXPECT_DOUBLE_EQ(v.ZoomRatio(), 1);
    }));
}

// A step doubles or halves the current scale, then holds it between 0.0625 and 16. The 20x10 item
// fits at min(40, 60) = 40, so even a plus brings it down to 16. The 16000x10 item fits at 0.05,
// so a minus brings it up to 0.0625. The 2000x1500 item starts at 0.4 and steps to 0.8.
TEST_F(ViewerZoom, ZoomStepsDoubleAndHalveWithinTheirBounds) {
    MakeList({Pic(200, 100), Pic(20, 10), Pic(16000, 10), Pic(2000, 1500)});
    // Each row needs one ratio per character of keys, because the loop indexes ratios by key
    // position without a bounds check.
    struct Case {
        const char *name;
        int item;
        Prefs prefs;
        QString keys;
        std::vector<double> ratios; // after each key
    } cases[] = {
        {"up to 16", 0, {}, "++++++", {2, 4, 8, 16, 16, 16}},
        {"down to a sixteenth", 0, {}, "------", {0.5, 0.25, 0.125, 0.0625, 0.0625, 0.0625}},
        {"5 is actual size", 0, {}, "++5-5", {2, 4, 1, 0.5, 1}},
        {"a fit above 16 comes down to it", 1, {true, true, true}, "+", {16}},
        {"a fit below a sixteenth comes up to it", 2, {}, "-", {0.0625}},
        {"steps multiply the fitted scale", 3, {}, "++-", {0.8, 1.6, 0.8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.prefs.Apply();
        ASSERT_TRUE(InViewer(c.item, [&](DialogFullPreviewWindow &v) {
            for (int i = 0; i < c.keys.size(); ++i) {
                Type(v, c.keys.mid(i, 1));
                EXPECT_DOUBLE_EQ(v.ZoomRatio(), c.ratios[size_t(i)]) << "key " << i;
            }
        }));
    }
}

// At scale 1 an arrow shifts the picture by 40 pixels across or 30 down, against the key's
// direction, and the edge keys and digits go straight to a limit. For 1600x1200 the left edge
// stays between 800 - 1600 = -800 and 0, the top between 600 - 1200 = -600 and 0. A side shorter
// than the window stays centred, as with the 300 high item, whose top remains at 150.
TEST_F(ViewerZoom, ArrowsAndEdgeJumpsPanALargerPictureAndCentreASmallerOne) {
    Prefs{false, true, true}.Apply(); // everything at scale 1
    MakeList({Pic(1600, 1200), Pic(200, 100), Pic(1600, 300)});
    // The steps of a case run in order in one open window, so each position builds on the one
    // before; adding or removing a step shifts the expected values after it.
    struct Step {
        int key;
        QString text;
        QPoint topLeft; // of the canvas, after the key
    };
    struct Case {
        const char *name;
        int item;
        std::vector<Step> steps;
    } cases[] = {
        {"larger both ways",
         0,
         {{Qt::Key_Left, {}, {-360, -300}},
          {Qt::Key_Up, {}, {-360, -270}},
          {Qt::Key_Right, {}, {-400, -270}},
          {Qt::Key_Down, {}, {-400, -300}},
          {Qt::Key_Home, {}, {0, -300}},
          {Qt::Key_Left, {}, {0, -300}},
          {Qt::Key_End, {}, {-800, -300}},
          {Qt::Key_Right, {}, {-800, -300}},
          {Qt::Key_PageUp, {}, {-800, 0}},
          {Qt::Key_Up, {}, {-800, 0}},
          {Qt::Key_PageDown, {}, {-800, -600}},
          {Qt::Key_Down, {}, {-800, -600}},
          {Qt::Key_4, "4", {0, -600}},
          {Qt::Key_8, "8", {0, 0}},
          {Qt::Key_6, "6", {-800, 0}},
          {Qt::Key_2, "2", {-800, -600}},
          {Qt::Key_Plus, "+", {-1200, -900}}}}, // a zoom centres again
        {"smaller",
         1,
         {{Qt::Key_Left, {}, {300, 250}},
          {Qt::Key_Down, {}, {300, 250}},
          {Qt::Key_Home, {}, {300, 250}},
          {Qt::Key_End, {}, {300, 250}},
          {Qt::Key_PageUp, {}, {300, 250}},
          {Qt::Key_PageDown, {}, {300, 250}}}},
        {"wider only",
         2,
         {{Qt::Key_Up, {}, {-400, 150}},
          {Qt::Key_Right, {}, {-440, 150}},
          {Qt::Key_PageDown, {}, {-440, 150}},
          {Qt::Key_End, {}, {-800, 150}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(InViewer(c.item, [&](DialogFullPreviewWindow &v) {
            for (size_t i = 0; i < c.steps.size(); ++i) {
                Type(v, c.steps[i].key, c.steps[i].text);
                EXPECT_EQ(CanvasPlace(v).topLeft(), c.steps[i].topLeft) << "step " << i;
            }
        }));
    }
    // Ten presses bring the edge to the window's edge and no further.
    ASSERT_TRUE(InViewer(0, [&](DialogFullPreviewWindow &v) {
        // From the centred -400, nine presses of 40 give -40, the tenth reaches 0 and the eleventh
        // has to leave it there.
        for (int i = 0; i < 9; ++i)
            Type(v, Qt::Key_Left);
        EXPECT_EQ(CanvasPlace(v).left(), -40);
        Type(v, Qt::Key_Left);
        Type(v, Qt::Key_Left);
        EXPECT_EQ(CanvasPlace(v).left(), 0);
    }));
}

// Sends a mouse event to target at a point given in window coordinates. A pan moves the canvas
// under the pointer, so the local position is worked out anew for each event. For a move, button
// is the one being held, which Qt reports only in the mask of held buttons; a release reports none
// held.
void Mouse(QWidget *target, QEvent::Type type, QPoint inWindow, QWidget *window,
           Qt::MouseButton button = Qt::LeftButton) {
    const QPointF global = window->mapToGlobal(QPointF(inWindow));
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent e(type, target->mapFromGlobal(global), global,
                  type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    // sendEvent handles the event before it returns, so checks can follow directly and the event
    // can live on the stack.
    QApplication::sendEvent(target, &e);
}

// Tells the custom pointers apart by their hot spots; (-1, -1) means the pointer is no bitmap,
// such as the arrow.
QPoint HotSpot(const QWidget *w) {
    return w->cursor().shape() == Qt::BitmapCursor ? w->cursor().hotSpot() : QPoint(-1, -1);
}

TEST_F(ViewerZoom, DraggingPansWithinTheClampsAndAClickStepsOn) {
    Prefs{false, true, true}.Apply();
    MakeList({Pic(1600, 1200), Pic(200, 100), Pic(1600, 1200)});
    ASSERT_TRUE(InViewer(0, [&](DialogFullPreviewWindow &v) {
        QWidget *canvas = v.CVPreview->Widget();
        QWidget *content = v.ContentWidget();
        // Starts the timer in a mode other than off, so that both the switch-off at the press and
        // the return at the release can be seen.
        v.TimerMouse->SetMode(::Timer::ModeMultiple);
        Mouse(canvas, QEvent::MouseButtonPress, {400, 300}, content);
        EXPECT_EQ(HotSpot(canvas), QPoint(15, 17)) << "the closed hand while dragging";
        EXPECT_EQ(v.TimerMouse->Mode(), ::Timer::ModeOff);
        // Positions are measured from the press at (400, 300) and the corner at that time, (-400,
        // -300), not from the previous move: (350, 260) is 50 left and 40 up, hence (-450, -340).
        // So (420, 310) gives (-380, -290) even after two moves that hit the limits.
        struct Drag {
            QPoint to;
            QPoint topLeft;
        } drags[] = {
            {{350, 260}, {-450, -340}},
            {{330, 300}, {-450, -340}},   // the same y as the press's: no move
            {{400, 220}, {-450, -340}},   // the same x: no move
            {{-900, -900}, {-800, -600}}, // the far edges stay on the window's
            {{1700, 1000}, {0, 0}},
            {{420, 310}, {-380, -290}},
        };
        for (const Drag &d : drags) {
            Mouse(canvas, QEvent::MouseMove, d.to, content, Qt::LeftButton);
            EXPECT_EQ(CanvasPlace(v).topLeft(), d.topLeft) << d.to.x() << "," << d.to.y();
        }
        Mouse(canvas, QEvent::MouseButtonRelease, {420, 310}, content);
        EXPECT_EQ(v.IndexPreview(), 0) << "the end of a pan is no click";
        EXPECT_EQ(HotSpot(canvas), QPoint(15, 15)) << "the open hand again";
        EXPECT_EQ(v.TimerMouse->Mode(), ::Timer::ModeMultiple);
        // A press and release in place shows the next item, also on a large
        // picture; and one sharing its x with the press counts as in place.
        Mouse(canvas, QEvent::MouseButtonPress, {100, 100}, content);
        Mouse(canvas, QEvent::MouseButtonRelease, {100, 140}, content);
        EXPECT_EQ(v.IndexPreview(), 1);
        EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
        // Command and Option clicks zoom, whatever the picture's size.
        Keyboard::OverrideModifiers(Qt::ControlModifier);
        // Qt on macOS reports Command as ControlModifier. The scale goes from 1 to 2 here, through
        // 1 to 0.5 with the two Alt clicks, and back to 1 with both held.
        Mouse(canvas, QEvent::MouseButtonPress, {400, 300}, content);
        Mouse(canvas, QEvent::MouseButtonRelease, {400, 300}, content);
        EXPECT_DOUBLE_EQ(v.ZoomRatio(), 2);
        EXPECT_EQ(v.IndexPreview(), 1);
        Keyboard::OverrideModifiers(Qt::AltModifier);
        Mouse(canvas, QEvent::MouseButtonPress, {400, 300}, content);
        Mouse(canvas, QEvent::MouseButtonRelease, {400, 300}, content);
        Mouse(canvas, QEvent::MouseButtonPress, {400, 300}, content);
        Mouse(canvas, QEvent::MouseButtonRelease, {400, 300}, content);
        EXPECT_DOUBLE_EQ(v.ZoomRatio(), 0.5);
        Keyboard::OverrideModifiers(Qt::ControlModifier | Qt::AltModifier);
        Mouse(canvas, QEvent::MouseButtonPress, {400, 300}, content);
        Mouse(canvas, QEvent::MouseButtonRelease, {400, 300}, content);
        EXPECT_DOUBLE_EQ(v.ZoomRatio(), 1) << "with both keys the click zooms in";
        // The pointer follows the keys at each tick of the mouse timer.
        struct Shape {
            Qt::KeyboardModifiers held;
            QPoint hotSpot;
        } shapes[] = {{Qt::ControlModifier, {12, 12}},
                      {Qt::AltModifier, {12, 12}},
                      {Qt::NoModifier, {-1, -1}}};
        for (const Shape &s : shapes) {
            Keyboard::OverrideModifiers(s.held);
            // Runs the timer's action directly, so no real tick has to be awaited. Item 1 is
            // smaller than the window, so with no key held the pointer is a plain shape.
            v.TimerMouse->Action();
            EXPECT_EQ(HotSpot(canvas), s.hotSpot) << int(s.held);
        }
        Keyboard::OverrideModifiers(Qt::KeyboardModifiers());
        Type(v, Qt::Key_Space, QStringLiteral(" "));
        v.TimerMouse->Action();
        EXPECT_EQ(HotSpot(canvas), QPoint(15, 15)) << "over a picture larger than the window";
    }));
}

TEST_F(ViewerZoom, QuarterTurnsTurnOnlyTheViewersCopyAndFitIt) {
    MakeList({Pic(1600, 300), Pic(200, 100)});
    const QImage before(Path(0));
    // The red pixel in the top left corner shows which way the picture was turned: clockwise it
    // lands at (299, 0), counter-clockwise at (0, 1599).
    auto isRed = [](const Ref<Picture> &p, int x, int y) {
        return p->Pixel(x, y) == Color(255, 0, 0);
    };
    ASSERT_TRUE(InViewer(0, [&](DialogFullPreviewWindow &v) {
        EXPECT_EQ(CanvasPlace(v), QRect(0, 225, 800, 150));
        Type(v, Qt::Key_R, QStringLiteral("r"));
        // A failed ASSERT here leaves only the callback; the file comparison at the end still runs
        // if InViewer returns true.
        ASSERT_EQ(v.ShownPicture()->Width(), 300);
        EXPECT_TRUE(isRed(v.ShownPicture(), 299, 0)) << "clockwise: the red corner goes right";
        EXPECT_FALSE(isRed(v.ShownPicture(), 0, 0));
        // The turned picture is 300x1600, so the scale is min(800/300, 600/1600) = 0.375. The
        // exact width is 112.5 and the exact left 343.75; the rectangle expects both without their
        // fractions.
        EXPECT_DOUBLE_EQ(v.ZoomRatio(), 0.375);
        EXPECT_EQ(CanvasPlace(v), QRect(343, 0, 112, 600));
        // Option-R, typed as Alt and the letter, turns it back.
        Keyboard::OverrideModifiers(Qt::AltModifier);
        // Alt is given twice, as the overridden keyboard state and in the event's own modifiers.
        Type(v, Qt::Key_R, QStringLiteral("r"), Qt::AltModifier);
        Keyboard::OverrideModifiers(Qt::KeyboardModifiers());
        ASSERT_EQ(v.ShownPicture()->Width(), 1600);
        EXPECT_TRUE(isRed(v.ShownPicture(), 0, 0));
        // The registered sign turns counter-clockwise too.
        Type(v, QStringLiteral("\u00ae"));
        ASSERT_EQ(v.ShownPicture()->Height(), 1600);
        EXPECT_TRUE(isRed(v.ShownPicture(), 0, 1599)) << "the red corner goes down";
        // Stepping away and back loses the turn.
        Type(v, Qt::Key_Space, QStringLiteral(" "));
        Type(v, Qt::Key_Backspace);
        EXPECT_EQ(v.ShownPicture()->Width(), 1600);
    }));
    EXPECT_EQ(QImage(Path(0)), before) << "the file is not touched";
}

} // namespace
