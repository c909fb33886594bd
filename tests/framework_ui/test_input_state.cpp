/*
 * Sends mouse and key events to small windows and checks the input state they leave behind, which
 * is read through static calls and outlasts the event that set it. Further tests cover cursors
 * loaded from picture files, nested hiding and showing of floating windows, and a modal window
 * shown again from inside its own loop. Since the state is shared, the order of steps within a
 * test matters.
 */
#include "framework/ui/Canvas.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/InputState.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Window.h"
#include "tests/support/GuiHarness.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class PlainWindow : public Window {
  public:
    // Layout reads this, so it has to be set before Create, as MakeWindow does.
    int Frame = DocumentWindow;
    Canvas *Surface = nullptr;
    // Run by the PushOk button if set. It lets a test execute code while a modal loop is under
    // way.
    std::function<void()> OnPush;

  protected:
    void Layout() override {
        SetName(QStringLiteral("PlainWindow"));
        SetFrame(Frame);
        SetSize(300, 200);
    }
    void CreateControls() override {
        Surface = NewControl<Canvas>(QStringLiteral("Surface"));
        // The canvas's corner is the offset between canvas and window coordinates in the mouse
        // tests: add 50 to x and 40 to y.
        Surface->SetPlace(50, 40, 100, 80);
        auto *push = NewControl<PushButton>(QStringLiteral("PushOk"));
        push->SetPlace(200, 160, 60, 20);
        push->Action = [this] {
            if (OnPush)
                OnPush();
        };
    }
};

Ref<PlainWindow> MakeWindow(int frame = Window::DocumentWindow) {
    auto w = MakeRef<PlainWindow>();
    w->Frame = frame;
    w->Create();
    return w;
}

void SendMouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    // Qt reports the buttons held after the event, so a release of the single button leaves none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held,
                  Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

} // namespace

TEST(InputState, TheKeysAnswerAsOverriddenUntilCleared) {
    struct Case {
        Qt::KeyboardModifiers held;
        // Control answers as the command key and Alt as the option key; Shift with Alt gives
        // false, true, true.
        bool command, option, shift;
    } cases[] = {
        {Qt::NoModifier, false, false, false},
        {Qt::ControlModifier, true, false, false},
        {Qt::AltModifier, false, true, false},
        {Qt::ShiftModifier | Qt::AltModifier, false, true, true},
        {Qt::ControlModifier | Qt::AltModifier, true, true, false},
    };
    for (const Case &c : cases) {
        Keyboard::OverrideModifiers(c.held);
        EXPECT_EQ(Keyboard::AsyncCommandKey(), c.command) << int(c.held);
        EXPECT_EQ(Keyboard::AsyncOptionKey(), c.option) << int(c.held);
        EXPECT_EQ(Keyboard::AsyncShiftKey(), c.shift) << int(c.held);
    }
    // Ends the override. Left in place, the last row's Control and Alt would still count as held
    // in later tests. That row also had the command key down, so the false below shows that the
    // override is gone.
    Keyboard::OverrideModifiers(std::nullopt);
    EXPECT_FALSE(Keyboard::AsyncCommandKey()) << "no key is held on the test screen";
}

TEST(InputState, TheMousePositionIsTheLastEventsInEachWindowsCoordinates) {
    auto one = MakeWindow();
    auto two = MakeWindow();
    // Gives the windows different origins, so that one screen point has different coordinates in
    // each.
    two->SetLeft(one->Left() + 40);
    two->SetTop(one->Top() + 30);
    TestSupport::ProcessEvents();
    QWidget *surface = one->Surface->Widget();
    // A press on the canvas at (10, 5) is (60, 45) in the window.
    SendMouse(surface, QEvent::MouseButtonPress, QPoint(10, 5), Qt::LeftButton);
    EXPECT_EQ(one->MouseX(), 60);
    EXPECT_EQ(one->MouseY(), 45);
    EXPECT_FALSE(Mouse::IsContextualClick());
    // The distance between the windows is measured rather than taken as 40, since the platform may
    // place them elsewhere. At exactly 40 the expected x would be 20.
    EXPECT_EQ(two->MouseX(), 60 - (two->ContentWidget()->mapToGlobal(QPoint()).x() -
                                   one->ContentWidget()->mapToGlobal(QPoint()).x()));
    SendMouse(surface, QEvent::MouseMove, QPoint(30, 25), Qt::LeftButton);
    EXPECT_EQ(one->MouseX(), 80);
    EXPECT_EQ(one->MouseY(), 65);
    SendMouse(surface, QEvent::MouseButtonRelease, QPoint(31, 26), Qt::LeftButton);
    EXPECT_EQ(one->MouseX(), 81);
    // Sent straight to the content widget, so no canvas offset applies and x stays 5.
    SendMouse(one->ContentWidget(), QEvent::MouseButtonPress, QPoint(5, 6), Qt::RightButton);
    EXPECT_TRUE(Mouse::IsContextualClick());
    EXPECT_EQ(one->MouseX(), 5);
    SendMouse(one->ContentWidget(), QEvent::MouseButtonRelease, QPoint(5, 6), Qt::RightButton);
    EXPECT_TRUE(Mouse::IsContextualClick()) << "a release leaves the press's kind";
    one->Close();
    two->Close();
}

// A command tells whether the keys chose it from the last press: a key's,
// whatever its modifiers, until a mouse button's.
TEST(InputState, TheLastPressIsAKeysUntilTheMousePresses) {
    auto w = MakeWindow();
    QWidget *surface = w->Surface->Widget();
    // Starting with a mouse press puts the flag in a known state, whatever an earlier test left in
    // it.
    SendMouse(surface, QEvent::MouseButtonPress, QPoint(10, 5), Qt::LeftButton);
    SendMouse(surface, QEvent::MouseButtonRelease, QPoint(10, 5), Qt::LeftButton);
    EXPECT_FALSE(Keyboard::LastPressWasKey());
    QTest::keyClick(surface, Qt::Key_Return);
    EXPECT_TRUE(Keyboard::LastPressWasKey());
    SendMouse(surface, QEvent::MouseMove, QPoint(12, 6), Qt::NoButton);
    EXPECT_TRUE(Keyboard::LastPressWasKey()) << "a move is no press";
    SendMouse(surface, QEvent::MouseButtonPress, QPoint(12, 6), Qt::RightButton);
    EXPECT_FALSE(Keyboard::LastPressWasKey());
    SendMouse(surface, QEvent::MouseButtonRelease, QPoint(12, 6), Qt::RightButton);
    QTest::keyClick(surface, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_TRUE(Keyboard::LastPressWasKey());
    w->Close();
}

TEST(Cursors, APictureFileGivesItsCursorWithTheHotSpotItNames) {
    QTemporaryDir dir;
    QImage image(20, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The picture is 20 by 16, so 19,15 is its last pixel and still valid, spaces and all. An x of
    // 20 is one past the edge, and the whole field is then dropped for the centre, 10,8, as it is
    // when garbled or absent.
    struct Case {
        const char *name;
        const char *hotSpot; // nullptr: no field
        QPoint expected;
    } cases[] = {
        {"given", "3,4", QPoint(3, 4)},      {"spaced", " 19 , 15 ", QPoint(19, 15)},
        {"outside", "20,2", QPoint(10, 8)},  {"garbled", "x,y", QPoint(10, 8)},
        {"missing", nullptr, QPoint(10, 8)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage copy = image;
        // The text goes into a copy, which save writes into the PNG. Setting it on the shared
        // image would carry one case's hot spot over to the case that must have none.
        if (c.hotSpot)
            copy.setText(QStringLiteral("HotSpot"), QString::fromLatin1(c.hotSpot));
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".png"));
        ASSERT_TRUE(copy.save(path));
        const QCursor cursor = Cursors::FromFile(path);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor.hotSpot(), c.expected);
        EXPECT_EQ(cursor.pixmap().size(), QSize(20, 16));
    }
    EXPECT_EQ(Cursors::FromFile(dir.filePath(QStringLiteral("none.png"))).shape(), Qt::ArrowCursor);
}

TEST(Window, HidingTheFloatingWindowsShowsTheSameOnesAgain) {
    auto document = MakeWindow();
    auto floating = MakeWindow(Window::FloatingWindow);
    auto global = MakeWindow(Window::GlobalFloating);
    auto hidden = MakeWindow(Window::FloatingWindow);
    // Hidden before the first HideAllFloatingWindows, so it is not among the windows to be brought
    // back.
    hidden->Hide();
    auto closing = MakeWindow(Window::FloatingWindow);
    TestSupport::ProcessEvents();

    Window::HideAllFloatingWindows();
    EXPECT_TRUE(document->Visible());
    EXPECT_FALSE(floating->Visible());
    EXPECT_FALSE(global->Visible());
    EXPECT_FALSE(closing->Visible());
    // Closed while hidden by the call above, so the later show must leave it out.
    closing->Close();
    // Nested: only the outermost call shows them again.
    Window::HideAllFloatingWindows();
    // Two hides are outstanding here. This show undoes the inner one only, and the next brings the
    // windows back.
    Window::ShowAllFloatingWindows();
    EXPECT_FALSE(floating->Visible());
    Window::ShowAllFloatingWindows();
    EXPECT_TRUE(floating->Visible());
    EXPECT_TRUE(global->Visible());
    EXPECT_FALSE(hidden->Visible()) << "one hidden before stays hidden";
    EXPECT_FALSE(closing->Visible()) << "one closed meanwhile stays closed";
    EXPECT_FALSE(floating->IsClosed());
    // An unpaired show does nothing.
    hidden->Hide();
    Window::ShowAllFloatingWindows();
    EXPECT_FALSE(hidden->Visible());
    for (auto &w : {document, floating, global, hidden})
        w->Close();
}

TEST(Window, AModalWindowShownAgainComesToTheFrontWithoutASecondLoop) {
    auto w = MakeWindow(Window::MovableModal);
    w->SetVisible(false);
    bool secondReturned = false;
    bool eventsRanInside = false;
    bool stillModal = false;
    // The timer's context ends with the test: the window outlives it, and a
    // timer left pending would run in the next test, on this one's stack.
    QObject scope;
    // Runs inside the first ShowModal's loop, when the button is pressed, so the ShowModal below
    // is a call on a window that is already modal.
    w->OnPush = [&] {
        // A second loop would run this timer before the call returns (and
        // end itself, so that a failing test does not hang).
        QTimer::singleShot(0, &scope, [&] {
            if (!secondReturned) {
                eventsRanInside = true;
                w->Hide();
            }
        });
        w->ShowModal();
        secondReturned = true;
        // Read before Close, which ends the modal state and lets the first ShowModal return.
        stillModal = w->IsModal();
        w->Close();
    };
    // Has to be set up before ShowModal, which does not return until the window is dismissed.
    auto answer = TestSupport::AnswerNextDialog(QStringLiteral("PushOk"));
    w->ShowModal();
    EXPECT_TRUE(answer->Answered);
    EXPECT_TRUE(secondReturned);
    EXPECT_FALSE(eventsRanInside) << "the second call returned without running a loop";
    EXPECT_TRUE(stillModal) << "the first loop was still under way";
    EXPECT_FALSE(w->IsModal());
}
