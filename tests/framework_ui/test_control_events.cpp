/*
 * Sends Qt mouse and key events to controls in shown windows and checks which handlers run, in
 * what order and with which coordinates. A canvas subclass logs its own work and then calls the
 * handler the window hung on it; both write into the window's one log, so comparing a single list
 * proves the order. The same window serves the tests of mouse transparency, repainting and scroll
 * bars, and a second one serves the Tab order. Logs and counters are emptied before a measured
 * step, because creating a window already raises events.
 */
#include "framework/graphics/Graphics.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/EditField.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/Window.h"
#include "tests/support/GuiHarness.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A canvas that does its own work on each event before the window hears it.
class OwnWorkCanvas : public Canvas {
  public:
    using Canvas::Canvas;
    // Borrowed from the window that creates the canvas. It must be set before the first event
    // arrives, since the logging overrides write straight through it.
    QStringList *log = nullptr;

  protected:
    // Nothing but the call of Open() here passes the event on; an override that left it out would
    // keep the window from hearing it. The other overrides work the same way.
    void Event_Open() override {
        *log << QStringLiteral("own open");
        Open();
    }
    void Event_Close() override {
        *log << QStringLiteral("own close");
        Close();
    }
    // The order decides what shows: the canvas fills pixels 0 to 3 on both axes, and whatever the
    // window's handler draws afterwards lies on top.
    void Event_Paint(Graphics &g) override {
        g.ForeColor = Color(0, 0, 255);
        g.FillRect(0, 0, 4, 4);
        Paint(g);
    }
    // The handler's answer is dropped and true returned, so the drag and the release still come to
    // this canvas when the window answers false.
    bool Event_MouseDown(int x, int y) override {
        *log << QStringLiteral("own down %1,%2").arg(x).arg(y);
        MouseDown(x, y); // the canvas keeps the press whatever the window says
        return true;
    }
    void Event_MouseDrag(int x, int y) override {
        *log << QStringLiteral("own drag %1,%2").arg(x).arg(y);
        MouseDrag(x, y);
    }
    void Event_MouseUp(int x, int y) override {
        *log << QStringLiteral("own up");
        MouseUp(x, y);
    }
    void Event_MouseEnter() override {
        *log << QStringLiteral("own enter");
        MouseEnter();
    }
};

class EventsWindow : public Window {
  public:
    QStringList log;
    OwnWorkCanvas *own = nullptr;
    Canvas *under = nullptr;
    Canvas *cover = nullptr;

  protected:
    void Layout() override {
        SetName(QStringLiteral("EventsWindow"));
        SetSize(300, 200);
    }
    void CreateControls() override {
        own = NewControl<OwnWorkCanvas>(QStringLiteral("Own"));
        // Has to happen while the controls are being created, as the open event follows right
        // after and already logs.
        own->log = &log;
        own->SetPlace(10, 10, 40, 30);
        own->Open = [this] { log << QStringLiteral("window open"); };
        own->Close = [this] { log << QStringLiteral("window close"); };
        // Answers false on purpose: only then does a following drag show that the canvas's own
        // answer counts.
        own->MouseDown = [this](int, int) {
            log << QStringLiteral("window down");
            return false;
        };
        own->MouseDrag = [this](int, int) { log << QStringLiteral("window drag"); };
        own->MouseUp = [this](int, int) { log << QStringLiteral("window up"); };
        own->MouseEnter = [this] { log << QStringLiteral("window enter"); };
        // Covers pixels 2 to 5 on both axes, so it overlaps the canvas's own square in pixels 2
        // and 3 and leaves pixel 0 alone.
        own->Paint = [](Graphics &g) {
            g.ForeColor = Color(255, 0, 0);
            g.FillRect(2, 2, 4, 4);
        };
        under = NewControl<Canvas>(QStringLiteral("Under"));
        under->SetPlace(100, 10, 80, 80);
        under->MouseDown = [this](int x, int y) {
            log << QStringLiteral("under down %1,%2").arg(x).arg(y);
            return false;
        };
        // Created after the canvas below it and so stacked above it. It spans x 90 to 289 and y 0
        // to 199, which takes in the whole of the other one.
        cover = NewControl<Canvas>(QStringLiteral("Cover"));
        cover->SetPlace(90, 0, 200, 200);
        cover->SetEraseBackground(false);
        cover->MouseDown = [this](int, int) {
            log << QStringLiteral("cover down");
            return false;
        };
    }
    // Logs without touching the controls, so the log can show that the window hears of the close
    // before its controls do.
    void Event_Close() override { log << QStringLiteral("window's own close"); }
};

// A move event names no button as its cause but lists the left one as held, which is what makes it
// a drag.
void sendMove(QWidget *w, QPoint local) {
    QMouseEvent move(QEvent::MouseMove, QPointF(local), w->mapToGlobal(QPointF(local)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

} // namespace

TEST(ControlEvents, ASubclassDoesItsOwnWorkAndStillRaisesEachEventToTheWindow) {
    auto w = MakeRef<EventsWindow>();
    w->Create();
    EXPECT_EQ(w->log, QStringList({QStringLiteral("own open"), QStringLiteral("window open")}));
    w->log.clear();

    // Pixel 0,0 lies in the canvas's square alone, pixel 3,3 in both squares, so the second one
    // tells which was drawn last.
    QImage shown = w->own->Render();
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(0, 0, 255)) << "the subclass's own drawing";
    EXPECT_EQ(QColor(shown.pixel(3, 3)), QColor(255, 0, 0)) << "the window's, over it";

    QWidget *cv = w->own->Widget();
    // The enter event is built by hand, since no real pointer moves onto the widget in the test.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), cv->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(cv, &enter);
    QTest::mousePress(cv, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    sendMove(cv, QPoint(7, 8));
    QTest::mouseRelease(cv, Qt::LeftButton, Qt::NoModifier, QPoint(7, 8));
    EXPECT_EQ(w->log, QStringList({QStringLiteral("own enter"), QStringLiteral("window enter"),
                                   QStringLiteral("own down 5,6"), QStringLiteral("window down"),
                                   QStringLiteral("own drag 7,8"), QStringLiteral("window drag"),
                                   QStringLiteral("own up"), QStringLiteral("window up")}))
        << "the press is kept although the window's handler declined it";

    w->log.clear();
    w->Close();
    EXPECT_EQ(w->log, QStringList({QStringLiteral("window's own close"),
                                   QStringLiteral("own close"), QStringLiteral("window close")}));
}

TEST(ControlEvents, ACanvasTransparentToTheMouseLetsPressesThrough) {
    auto w = MakeRef<EventsWindow>();
    w->Create();
    QWidget *content = w->ContentWidget();
    // In content coordinates. For the lower canvas, placed at 100,10, this is the local point
    // 10,10 that the log later names.
    const QPoint at(110, 20); // inside both the cover and the canvas under it
    // Looks up the topmost child anew on each call, so a change of transparency between two calls
    // changes the target. A failed ASSERT leaves only this lambda, not the test.
    auto pressAt = [&] {
        QWidget *target = content->childAt(at);
        ASSERT_NE(target, nullptr);
        const QPoint local = target->mapFrom(content, at);
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, local);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, local);
    };
    w->log.clear();
    pressAt();
    EXPECT_EQ(w->log, QStringList({QStringLiteral("cover down")}));
    w->log.clear();
    w->cover->SetMouseTransparent(true);
    EXPECT_TRUE(w->cover->MouseTransparent());
    pressAt();
    EXPECT_EQ(w->log, QStringList({QStringLiteral("under down 10,10")}));
    w->Close();
}

TEST(ControlEvents, WindowRefreshAndActivationRepaintEveryControl) {
    auto w = MakeRef<EventsWindow>();
    w->Create();
    int paints = 0;
    w->under->Paint = [&](Graphics &) { ++paints; };
    // The first paints must be over before counting starts, or a late one would pass for the
    // effect of Refresh.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->NativeWindow()));
    TestSupport::ProcessEvents(); // the first paints
    paints = 0;
    w->Refresh();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return paints > 0; }));

    w->NativeWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->NativeWindow()));
    EXPECT_TRUE(w->under->Active());

    paints = 0;
    // Activating a second window takes the activation from the first; the counter was zeroed
    // before, so any paint from here on comes from that change.
    auto other = MakeRef<EventsWindow>();
    other->Create(); // shown in front
    other->NativeWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other->NativeWindow()));
    EXPECT_FALSE(w->under->Active()) << "the window went to the back";
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return paints > 0; }))
        << "repainted to show itself at the back";

    paints = 0;
    w->NativeWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->NativeWindow()));
    EXPECT_TRUE(w->under->Active());
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return paints > 0; }));
    other->Close();
    w->Close();
}

TEST(ControlEvents, ScrollBarsOfListsAndFields) {
    auto w = MakeRef<EventsWindow>();
    w->Create();
    auto *list = w->NewControl<ListBox>(QStringLiteral("ListPreview"));
    EXPECT_TRUE(list->ScrollBarVertical());
    EXPECT_FALSE(list->ScrollBarHorizontal());
    // A bar switched on means "as needed" in Qt's terms, not always visible; switched off means
    // never.
    EXPECT_EQ(list->Tree()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    list->SetScrollBarHorizontal(true);
    list->SetScrollBarVertical(false);
    EXPECT_EQ(list->Tree()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(list->Tree()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    auto *field = w->NewControl<EditField>(QStringLiteral("EditSource"));
    // Set while the field still has its one-line widget, so the checks below prove that the switch
    // to many lines applies them again.
    field->SetScrollBarVertical(false);
    field->SetScrollBarHorizontal(true);
    field->SetMultiLine(true); // the settings carry over to the new widget
    auto *area = qobject_cast<QPlainTextEdit *>(field->Widget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // Wrapped lines would never be wider than the field, so a horizontal bar makes sense only with
    // wrapping off.
    EXPECT_EQ(area->lineWrapMode(), QPlainTextEdit::NoWrap);
    w->Close();
}

namespace {

// Two colour wells (canvases that take clicks, not the focus) between two
// buttons, and a picture that takes no clicks at all.
class WellsWindow : public Window {
  public:
    Canvas *well = nullptr, *other = nullptr, *picture = nullptr;
    std::vector<QPoint> clicks;

  protected:
    void CreateControls() override {
        auto *before = NewControl<BevelButton>("Before");
        before->SetPlace(10, 10, 60, 20);
        well = NewControl<Canvas>("Well");
        well->SetPlace(80, 10, 40, 20);
        well->MouseDown = [this](int x, int y) {
            clicks.emplace_back(x, y);
            return true;
        };
        picture = NewControl<Canvas>("Picture");
        picture->SetPlace(130, 10, 40, 20);
        other = NewControl<Canvas>("OtherWell");
        other->SetPlace(180, 10, 40, 20);
        // This handler declines the press, yet the canvas is still a Tab stop: having a handler
        // counts, not what it answers.
        other->MouseDown = [](int, int) { return false; };
        auto *after = NewControl<BevelButton>("After");
        after->SetPlace(230, 10, 60, 20);
    }
};

} // namespace

TEST(ControlEvents, TabReachesColourWellsAndSpaceOrReturnClicksThem) {
    auto w = MakeRef<WellsWindow>();
    w->Create();
    w->NativeWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->NativeWindow()));
    w->Control("Before")->SetFocus();
    // The Tab key below goes to whatever widget has the focus, so the focus must have arrived
    // first.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return w->Focus() == w->Control("Before"); }));
    QStringList round;
    // Four steps make one full round: two wells, the last button, and back to the first.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        round << (w->Focus() ? w->Focus()->Name() : QStringLiteral("(none)"));
    }
    EXPECT_EQ(round, QStringList({"Well", "OtherWell", "After", "Before"}))
        << "the picture takes no clicks and is passed over";

    w->well->SetFocus();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return w->well->HasFocus(); }));
    QTest::keyClick(w->well->Widget(), Qt::Key_Space);
    QTest::keyClick(w->well->Widget(), Qt::Key_Return);
    // The well is 40 by 20, so its middle is 20,10 in its own coordinates.
    EXPECT_EQ(w->clicks, std::vector<QPoint>({QPoint(20, 10), QPoint(20, 10)}))
        << "each key clicks the well's middle";
    w->Close();
}
