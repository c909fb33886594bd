/*
 * Pins down how Event behaves: a callable with one handler, set by assignment, and further
 * listeners, added with Add, that run before or after it. The tests raise events and compare a log
 * or a counter, covering order, boolean answers, copies, scoped listeners and callbacks that
 * change or destroy the event while it runs. The last test does the same through a button in a
 * window.
 */
#include "framework/ui/Event.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Window.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TestWindow : public Window {
  protected:
    void Layout() override {
        SetName(QStringLiteral("TestWindow"));
        SetSize(200, 100);
    }
};

} // namespace

TEST(Event, ListenersRunBeforeTheHandlerThenItThenAfterIt) {
    QStringList log;
    Event<void(int)> e;
    // The calls are mixed on purpose. Listeners are grouped around the handler first and keep
    // their order of adding within a group, so after1 runs fourth although it was added first.
    e.Add([&](int v) { log << QStringLiteral("after1:%1").arg(v); });
    e = [&](int v) { log << QStringLiteral("handler:%1").arg(v); };
    e.Add([&](int) { log << QStringLiteral("before1"); }, ListenerOrder::BeforeHandler);
    e.Add([&](int) { log << QStringLiteral("after2"); });
    e.Add([&](int) { log << QStringLiteral("before2"); }, ListenerOrder::BeforeHandler);
    e(7);
    EXPECT_EQ(log, (QStringList{"before1", "before2", "handler:7", "after1:7", "after2"}));
}

TEST(Event, AssignmentReplacesOnlyTheHandler) {
    QStringList log;
    Event<void()> e;
    e = [&] { log << QStringLiteral("first"); };
    const auto id = e.Add([&] { log << QStringLiteral("binding"); });
    e = [&] { log << QStringLiteral("second"); };
    e();
    EXPECT_EQ(log, (QStringList{"second", "binding"}));

    log.clear();
    e = nullptr; // the handler goes, the binding stays
    EXPECT_TRUE(e.IsHandled());
    e();
    EXPECT_EQ(log, QStringList{"binding"});

    // Remove answers true only if the id was still there. With the handler already gone, taking
    // out this last listener is what turns IsHandled false.
    EXPECT_TRUE(e.Remove(id));
    EXPECT_FALSE(e.Remove(id));
    EXPECT_FALSE(e.IsHandled());
    e(); // nobody listens: nothing happens
    EXPECT_EQ(log, QStringList{"binding"});
}

TEST(Event, BooleanAnswerIsTheFirstTrueAndStopsTheRest) {
    struct Case {
        std::vector<bool> answers; // before, handler, after
        bool expected;
        // Counts the callbacks up to and including the first true: for false, true, false the
        // listener before and the handler run, which makes 2, and the one after is skipped.
        int ran;
    };
    const Case cases[] = {
        {{}, false, 0},
        {{false, false, false}, false, 3},
        {{false, true, false}, true, 2},
        {{true, false, false}, true, 1},
        {{false, false, true}, true, 3},
    };
    for (const Case &c : cases) {
        int ran = 0;
        Event<bool(const QString &)> e;
        // The empty case leaves the event bare, so raising it has to answer false without a call.
        if (!c.answers.empty()) {
            // The comma counts the call and then returns the answer. The answer is captured by
            // value, while the counter is shared by reference.
            e.Add([&, a = bool(c.answers[0])](const QString &) { return ++ran, a; },
                  ListenerOrder::BeforeHandler);
            e = [&, a = bool(c.answers[1])](const QString &) { return ++ran, a; };
            e.Add([&, a = bool(c.answers[2])](const QString &) { return ++ran, a; });
        }
        EXPECT_EQ(e(QStringLiteral("x")), c.expected);
        EXPECT_EQ(ran, c.ran);
    }
}

TEST(Event, ListenersChangingTheListWhileItIsRaised) {
    QStringList log;
    Event<void()> e;
    // Declared ahead of the first listener, which captures it by reference: the id is known only
    // once the second Add returns, but is read only during the raise.
    Event<void()>::ListenerId later = 0;
    // The first listener removes a later one and adds a new one: the removed
    // one does not run in this raise, the added one runs from the next.
    e.Add([&] {
        log << QStringLiteral("a");
        e.Remove(later);
        e.Add([&] { log << QStringLiteral("added"); });
    });
    later = e.Add([&] { log << QStringLiteral("removed"); });
    e = [&] {
        log << QStringLiteral("handler");
        e = [&] { log << QStringLiteral("new handler"); }; // rebinds itself
    };
    e();
    EXPECT_EQ(log, (QStringList{"handler", "a"}));
    log.clear();
    // The first listener runs again and adds another copy of its newcomer, which waits for the
    // next raise, so the log holds just one "added".
    e();
    EXPECT_EQ(log, (QStringList{"new handler", "a", "added"}));
}

TEST(Event, TheOwnerGoingAwayDuringARaiseStopsTheRest) {
    struct Owner {
        Event<void()> Changed;
    };
    auto owner = std::make_unique<Owner>();
    QStringList log;
    owner->Changed = [&] {
        log << QStringLiteral("handler");
        owner.reset(); // the event ends while it is raised
    };
    // This listener's turn would come right after the handler. By then the event that held it is
    // destroyed, so the raise must notice that and stop without touching the event again.
    owner->Changed.Add([&] { log << QStringLiteral("binding"); });
    owner->Changed();
    EXPECT_EQ(log, QStringList{"handler"});
    EXPECT_EQ(owner, nullptr);
}

TEST(Event, ScopedListenerLeavesWithItsHolder) {
    QStringList log;
    auto e = std::make_unique<Event<void()>>();
    {
        // The holder removes the listener when the block ends, so the raise after it adds nothing
        // to the log.
        ScopedListener held = e->AddScoped([&] { log << QStringLiteral("scoped"); });
        (*e)();
        EXPECT_EQ(e->ListenerCount(), 1);
    }
    EXPECT_FALSE(e->IsHandled());
    (*e)();
    EXPECT_EQ(log, QStringList{"scoped"});

    // Outliving the event is harmless.
    ScopedListener outlives = e->AddScoped([] {});
    e.reset();
    outlives.Reset();
}

TEST(Event, ACopyHasItsOwnListeners) {
    int calls = 0;
    Event<void()> a = [&] { ++calls; };
    Event<void()> b = a;
    // Only b gets this listener. Raising a adds 1; raising b runs the copied handler and then this
    // one, adding 1 and 10, for 12 in all. A shared list would make the first count 11.
    b.Add([&] { calls += 10; });
    a();
    EXPECT_EQ(calls, 1);
    b();
    EXPECT_EQ(calls, 12);
}

TEST(Event, AControlEventServesTheWindowAndABinding) {
    auto w = MakeRef<TestWindow>();
    w->Create();
    auto *button = w->NewControl<PushButton>(QStringLiteral("PushSave"));
    QStringList log;
    button->Action = [&] { log << QStringLiteral("window"); };
    // Added after the handler was assigned, yet it runs first because of its order argument.
    button->Action.Add([&] { log << QStringLiteral("binding"); }, ListenerOrder::BeforeHandler);
    button->Push();
    EXPECT_EQ(log, (QStringList{"binding", "window"}));
    w->Close();
}
