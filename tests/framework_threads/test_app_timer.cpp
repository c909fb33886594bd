/*
 * Tests the application's run, quit and menu handling, the timers and the screen list against a
 * live Qt event loop. Application tests use a subclass that writes each event it receives into a
 * list, which is then compared with the expected order. Timer tests turn the loop by hand with the
 * pump helpers and judge by counters and flags that the timer actions set. Waits for something to
 * happen carry a time limit, while fixed pumps give an unwanted event the chance to show itself.
 */
#include "Pump.h"
#include "framework/core/Exceptions.h"
#include "framework/threads/Application.h"
#include "framework/threads/Screen.h"
#include "framework/threads/Thread.h"
#include "framework/threads/Timer.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class EventsApp : public Application {
  public:
    QStringList events;
    // Called from within Event_Open after "Open" is recorded, so an exception thrown here still
    // leaves "Open" as the first entry.
    std::function<void()> onOpen;

  protected:
    void Event_Open() override {
        events << "Open";
        if (onOpen)
            onOpen();
    }
    void Event_NewDocument() override { events << "NewDocument"; }
    void Event_OpenDocument(const QString &path) override { events << "OpenDocument " + path; }
    void Event_Close() override { events << "Close"; }
    void Event_EnableMenuItems() override { events << "EnableMenuItems"; }
    // Returning true is what lets the run or the timer go on after the failure; the entry holds
    // the exception's description, so tests can match its beginning.
    bool Event_UnhandledException(std::exception_ptr error) override {
        events << "Unhandled " + DescribeException(error);
        return true;
    }
};

TEST(Application, RunRaisesTheEventsInOrderAndQuitEndsTheLoop) {
    struct Row {
        QStringList items;
        QStringList expected;
    };
    // Without items the run makes one new document; with items it opens each in the order given
    // and makes none.
    const std::vector<Row> rows = {
        {{}, {"Open", "NewDocument", "Close"}},
        {{"/tmp/a/", "/tmp/b.vgd"},
         {"Open", "OpenDocument /tmp/a/", "OpenDocument /tmp/b.vgd", "Close"}},
    };
    for (const Row &row : rows) {
        EventsApp app;
        app.onOpen = [&app] { app.Quit(); };                         // quits once the loop runs
        QTimer::singleShot(2000, [] { QCoreApplication::exit(1); }); // safety
        EXPECT_EQ(app.Run(row.items), 0);
        EXPECT_EQ(app.events, row.expected);
    }
}

TEST(Application, AFailureInAnEventIsReportedAndTheRunGoesOn) {
    EventsApp app;
    // Quit comes before the throw because nothing after it would run; the request has to outlive
    // the failure for Run to end with 0.
    app.onOpen = [&app] {
        app.Quit();
        throw NilObjectException();
    };
    QTimer::singleShot(2000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(app.Run(), 0);
    // Asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(app.events.size(), 4);
    EXPECT_TRUE(app.events[1].startsWith("Unhandled NilObjectException"));
    EXPECT_EQ(app.events[2], "NewDocument");
}

TEST(Application, AWindowThatRefusesToCloseStopsTheQuit) {
    struct Stubborn : QWidget {
        bool refuse = true;
        void closeEvent(QCloseEvent *e) override {
            if (refuse)
                e->ignore();
            else
                e->accept();
        }
    };
    EventsApp app;
    Stubborn window;
    window.show();
    app.Quit();
    // Run is never called here, so the loop is turned by hand to give a quit that went through
    // despite the refusal time to show. The refusal must also withdraw the request.
    PumpFor(30);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(app.QuitRequested());
}

TEST(Application, MenuHandlersAreFoundByItemName) {
    EventsApp app;
    QStringList calls;
    app.AddMenuHandler("FileNew", [&](int) {
        calls << "FileNew";
        return true;
    });
    app.AddMenuHandler("LastItem", [&](int index) {
        calls << QString("LastItem %1").arg(index);
        return true;
    });
    app.AddMenuHandler("FileQuit", [&](int) {
        calls << "FileQuit";
        return false; // lets the framework go on
    });
    // The return type is spelled out because a body that only throws would be deduced as void.
    app.AddMenuHandler("EditUndo", [](int) -> bool { throw OutOfBoundsException("no undo"); });

    EXPECT_TRUE(app.HandleMenuItem("FileNew"));
    EXPECT_TRUE(app.HandleMenuItem("LastItem", 3));
    EXPECT_FALSE(app.HandleMenuItem("FileQuit"));
    EXPECT_FALSE(app.HandleMenuItem("NoSuchItem"));
    EXPECT_FALSE(app.HandleMenuItem("filenew")) << "item names are exact";
    EXPECT_TRUE(app.HandleMenuItem("EditUndo")) << "a failing handler still handled the command";
    EXPECT_EQ(calls, QStringList({"FileNew", "LastItem 3", "FileQuit"}));
    // Only the throwing handler is reported; a declined command and an unknown name leave no
    // event.
    ASSERT_EQ(app.events.size(), 1);
    EXPECT_TRUE(app.events[0].contains("no undo"));

    // The front window's handlers come first; what it declines goes on.
    Application::SetFrontWindowMenuLookup(
        [&](const QString &name, int) { return name == "FileNew" && (calls << "window", true); });
    EXPECT_TRUE(app.HandleMenuItem("FileNew"));
    EXPECT_TRUE(app.HandleMenuItem("LastItem", 0));
    // The lookup is static and captures calls by reference, so it must be cleared before this
    // test's locals go away.
    Application::SetFrontWindowMenuLookup(nullptr);
    // The first three entries are from before the lookup. "FileNew" is absent after them, since
    // the window took that command and the application's own handler did not run.
    EXPECT_EQ(calls.mid(3), QStringList({"window", "LastItem 0"}));
}

TEST(Timer, ModesPeriodAndReset) {
    Timer repeating;
    int ticks = 0;
    repeating.Action = [&] { ++ticks; };
    EXPECT_EQ(repeating.Mode(), Timer::ModeOff);
    PumpFor(40);
    EXPECT_EQ(ticks, 0) << "a new timer is off";
    repeating.SetPeriod(10);
    repeating.SetMode(Timer::ModeMultiple);
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 3; }, 2000));
    repeating.SetMode(Timer::ModeOff);
    const int stopped = ticks;
    // Four periods of 10 ms, enough for a timer still running to tick again.
    PumpFor(40);
    EXPECT_EQ(ticks, stopped);

    Timer single;
    int fired = 0;
    single.Action = [&] { ++fired; };
    single.SetPeriod(10);
    single.SetMode(Timer::ModeSingle);
    ASSERT_TRUE(PumpUntil([&] { return fired == 1; }, 2000));
    PumpFor(40);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(single.Mode(), Timer::ModeOff) << "a single timer is off once fired";

    // Reset pushes the tick back by a full period.
    Timer late;
    bool done = false;
    late.Action = [&] { done = true; };
    late.SetPeriod(400);
    late.SetMode(Timer::ModeSingle);
    QElapsedTimer clock;
    clock.start();
    PumpFor(100);
    if (done || clock.elapsed() >= 400)
        GTEST_SKIP() << "the machine stalled past the period; Reset cannot be measured";
    // With a reset at 100 ms the tick is due near 500 ms, and the check accepts 470 or later. Had
    // Reset done nothing, the tick would come near 400 ms and fail.
    const qint64 resetAt = clock.elapsed();
    late.Reset();
    ASSERT_TRUE(PumpUntil([&] { return done; }, 3000));
    // Qt's coarse timers may fire up to 5% early.
    EXPECT_GE(clock.elapsed(), resetAt + 370);
}

TEST(Timer, AFailingActionIsReportedAndTheTimerGoesOn) {
    // The application is never run; its existence is enough for the timer's failure to reach
    // Event_UnhandledException.
    EventsApp app;
    Timer t;
    int ticks = 0;
    t.Action = [&] {
        ++ticks;
        throw NilObjectException();
    };
    t.SetPeriod(5);
    t.SetMode(Timer::ModeMultiple);
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 2; }, 2000));
    t.SetMode(Timer::ModeOff);
    EXPECT_GE(app.events.count(), 2);
    EXPECT_TRUE(app.events[0].startsWith("Unhandled NilObjectException"));
}

TEST(Timer, ActionRunsOnTheMainContextEvenWhileFibersRun) {
    Timer t;
    bool onMain = false;
    // A null current thread means the code is not running inside a fiber.
    t.Action = [&] { onMain = Thread::Current() == nullptr; };
    t.SetPeriod(1);
    t.SetMode(Timer::ModeSingle);
    // Yields without end until told to stop, so a fiber is still running when the timer falls due.
    struct Busy : Thread {
        bool stop = false;
        void Event_Run() override {
            while (!stop)
                Yield();
        }
    };
    auto busy = std::make_shared<Busy>();
    busy->Run();
    // A single timer turns itself off on firing, so the mode tells that the action's turn has
    // come; onMain starts false and would expose an action that never ran.
    ASSERT_TRUE(PumpUntil([&] { return t.Mode() == Timer::ModeOff; }, 2000));
    EXPECT_TRUE(onMain);
    // Without this the fiber's loop would never finish.
    busy->stop = true;
    ASSERT_TRUE(PumpUntil([&] { return busy->HasEnded(); }));
}

TEST(Screen, MainScreenMatchesThePrimaryScreen) {
    ASSERT_GE(ScreenCount(), 1);
    ScreenInfo s = Screen(0);
    QScreen *primary = QGuiApplication::primaryScreen();
    EXPECT_EQ(s.Width, primary->geometry().width());
    EXPECT_EQ(s.Height, primary->geometry().height());
    EXPECT_EQ(s.AvailableWidth, primary->availableGeometry().width());
    EXPECT_EQ(s.AvailableHeight, primary->availableGeometry().height());
    EXPECT_EQ(s.AvailableTop, primary->availableGeometry().top());
    EXPECT_GT(s.Width, 0);
    // Valid indexes run from 0 to the count less one, so the count itself is the first one
    // refused.
    EXPECT_THROW(Screen(ScreenCount()), OutOfBoundsException);
    EXPECT_THROW(Screen(-1), OutOfBoundsException);
}

} // namespace
