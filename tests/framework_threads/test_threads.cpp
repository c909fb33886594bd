#include "Pump.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Ref.h"
#include "framework/core/RunContext.h"
#include "framework/threads/Application.h"
#include "framework/threads/PixelWork.h"
#include "framework/threads/Thread.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VG_TEST_ASAN 1
#endif

namespace {

class FnThread : public Thread {
  public:
    explicit FnThread(std::function<void()> body) : body_(std::move(body)) {}

  protected:
    void Event_Run() override { body_(); }

  private:
    std::function<void()> body_;
};

std::shared_ptr<FnThread> Start(std::function<void()> body) {
    auto t = std::make_shared<FnThread>(std::move(body));
    t->Run();
    return t;
}

// Records the failures that reach the application's hook.
class RecordingApp : public Application {
  public:
    QStringList failures;
    int nilObjects = 0;
    // When set, each report holds a modal loop, as an alert a person reads
    // would: at most alertMs, or until alertDone holds.
    int alertMs = 0;
    std::function<bool()> alertDone;
    bool alertOpen = false;

  protected:
    bool Event_UnhandledException(std::exception_ptr error) override {
        failures << DescribeException(error);
        if (alertMs > 0) {
            QEventLoop alert;
            QTimer::singleShot(alertMs, &alert, &QEventLoop::quit);
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &alert, [&] {
                if (alertDone && alertDone())
                    alert.quit();
            });
            poll.start(5);
            alertOpen = true;
            alert.exec();
            alertOpen = false;
        }
        try {
            std::rethrow_exception(error);
        } catch (NilObjectException &) {
            ++nilObjects;
        } catch (...) {
        }
        return true;
    }
};

// Counts live instances, to see that unwinding ran every destructor.
struct Tracked {
    static inline std::atomic<int> live{0};
    QString payload = QStringLiteral("some heap text that must be freed").repeated(4);
    std::vector<int> more = std::vector<int>(64, 1);
    Tracked() { ++live; }
    ~Tracked() { --live; }
};

class ThreadsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        KillAllThreads();
        EXPECT_EQ(Thread::ActiveCount(), 0);
    }
};

TEST_F(ThreadsTest, FibersAndTheEventLoopInterleaveOnlyAtYields) {
    QStringList log;
    auto worker = [&log](const QString &name) {
        return [&log, name] {
            for (int step = 1; step <= 3; ++step) {
                // Two appends with no yield between them must stay together.
                log << name + QString::number(step) + "a";
                log << name + QString::number(step) + "b";
                Yield();
            }
        };
    };
    QTimer mainLoop;
    QObject::connect(&mainLoop, &QTimer::timeout, [&log] { log << "m"; });
    mainLoop.start(0);

    auto a = Start(worker("A"));
    auto b = Start(worker("B"));
    ASSERT_TRUE(PumpUntil([&] { return a->HasEnded() && b->HasEnded(); }));
    mainLoop.stop();

    QStringList fibers = log.filter(QRegularExpression("^[AB]"));
    EXPECT_EQ(fibers, QStringList({"A1a", "A1b", "B1a", "B1b", "A2a", "A2b", "B2a", "B2b", "A3a",
                                   "A3b", "B3a", "B3b"}));
    // The main loop ran, and never between the two appends of one step.
    EXPECT_GT(log.count("m"), 0);
    for (int i = 0; i < log.size(); ++i) {
        if (log[i].endsWith('a')) {
            ASSERT_TRUE(i + 1 < log.size() && log[i + 1].endsWith('b'))
                << log.join(' ').toStdString();
        }
    }
    // Between two steps of one fiber the event loop had its turn at least once.
    const int a1 = int(log.indexOf("A1b")), a2 = int(log.indexOf("A2a"));
    EXPECT_GT(log.mid(a1, a2 - a1).count("m"), 0) << log.join(' ').toStdString();
}

TEST_F(ThreadsTest, YieldOnTheMainContextRunsOneRound) {
    int steps = 0;
    auto t = Start([&] {
        for (int i = 0; i < 5; ++i) {
            ++steps;
            Yield();
        }
    });
    EXPECT_EQ(steps, 0); // Run only schedules
    Yield();
    EXPECT_EQ(steps, 1);
    Yield();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(Thread::Current(), nullptr);
}

TEST_F(ThreadsTest, ModalDialogOnTheMainContextDoesNotBlockOtherFibers) {
    int answer = 0;
    bool ranOnMain = false;
    int otherSteps = 0, stepsAtOpen = -1, stepsAtClose = -1;
    auto asker = Start([&] {
        Yield();
        RunOnMainContext([&] {
            // Stands for a modal alert: a nested event loop on the main stack.
            ranOnMain = Thread::Current() == nullptr;
            stepsAtOpen = otherSteps;
            QEventLoop modal;
            QTimer::singleShot(150, &modal, &QEventLoop::quit);
            modal.exec();
            stepsAtClose = otherSteps;
            answer = 42;
        });
        // The answer is there as soon as the call returns.
        EXPECT_EQ(answer, 42);
    });
    auto other = Start([&] {
        while (!asker->HasEnded()) {
            ++otherSteps;
            Yield();
        }
    });
    ASSERT_TRUE(PumpUntil([&] { return asker->HasEnded() && other->HasEnded(); }));
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(answer, 42);
    EXPECT_GT(stepsAtClose - stepsAtOpen, 3) << "the other fiber stood still during the dialog";
}

TEST_F(ThreadsTest, FailureInAMainContextCallReachesTheFiber) {
    QString caught;
    auto t = Start([&] {
        try {
            RunOnMainContext([] { throw OutOfBoundsException("dialog failed"); });
        } catch (OutOfBoundsException &e) {
            caught = e.Message();
        }
    });
    ASSERT_TRUE(PumpUntil([&] { return t->HasEnded(); }));
    EXPECT_EQ(caught, "dialog failed");
}

TEST_F(ThreadsTest, FailureInAWorkerGoesToTheHookAndTheProgramGoesOn) {
    RecordingApp app;
    int survivorSteps = 0;
    auto failing = Start([] {
        Yield();
        Ref<Tracked> nothing;
        nothing->payload.clear(); // NilObjectException
    });
    auto stdFailing = Start([] { throw std::runtime_error("disk on fire"); });
    auto survivor = Start([&] {
        for (int i = 0; i < 10; ++i) {
            ++survivorSteps;
            Yield();
        }
    });
    ASSERT_TRUE(PumpUntil([&] { return survivor->HasEnded(); }));
    EXPECT_EQ(survivorSteps, 10);
    EXPECT_TRUE(failing->HasEnded());
    ASSERT_EQ(app.failures.size(), 2) << app.failures.join('\n').toStdString();
    EXPECT_EQ(app.nilObjects, 1);
    EXPECT_TRUE(app.failures.join(' ').contains("disk on fire"));

    // And new workers still run afterwards.
    bool ran = false;
    auto later = Start([&] { ran = true; });
    ASSERT_TRUE(PumpUntil([&] { return later->HasEnded(); }));
    EXPECT_TRUE(ran);
}

TEST_F(ThreadsTest, TheAlertForAFailedWorkerDoesNotHoldTheOthers) {
    // The alert stays open until the other fiber has done its work: if that
    // work waited for the alert, it would end only once the alert had been
    // held its whole time. No clock decides: a loaded machine only makes
    // both slower.
    RecordingApp app;
    app.alertMs = 20000;
    bool done = false, doneWhileTheAlertWasOpen = false;
    app.alertDone = [&] { return done; };
    auto failing = Start([] { throw FormatException("bad plist"); });
    auto other = Start([&] {
        while (app.failures.isEmpty())
            Yield();
        for (int i = 0; i < 5; ++i)
            Yield();
        doneWhileTheAlertWasOpen = app.alertOpen;
        done = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return other->HasEnded() && !app.alertOpen; }));
    EXPECT_TRUE(doneWhileTheAlertWasOpen) << "the other fiber waited for the alert";
    EXPECT_EQ(app.failures.size(), 1);
}

TEST_F(ThreadsTest, ThousandsOfFibersLeaveNothingBehind) {
    // Run under the sanitizer build, LeakSanitizer checks that stacks and
    // everything the fibers held were freed.
    int finished = 0;
    for (int batch = 0; batch < 40; ++batch) {
        std::vector<std::shared_ptr<FnThread>> keep;
        for (int i = 0; i < 50; ++i) {
            auto t = Start([&finished] {
                Tracked local;
                auto heap = std::make_unique<Tracked>();
                Yield();
                Yield();
                ++finished;
            });
            if (i % 5 == 0)
                keep.push_back(t); // some the test holds, the rest only the scheduler
        }
        // Kill a few mid-way too.
        Yield();
        keep[0]->Kill();
        ASSERT_TRUE(PumpUntil([] { return Thread::ActiveCount() == 0; }));
    }
    EXPECT_EQ(finished, 40 * 49);
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(ThreadsTest, KillUnwindsAWaitingFiberAndRunsItsDestructors) {
    struct Case {
        const char *name;
        std::function<void(Thread &)> wait; // what the fiber is doing when killed
        Thread::ThreadStates state;
    };
    const std::vector<Case> cases = {
        {"sleeping", [](Thread &self) { self.Sleep(60000); }, Thread::Sleeping},
        {"suspended", [](Thread &self) { self.Suspend(); }, Thread::Suspended},
        {"yielding",
         [](Thread &) {
             for (;;)
                 Yield();
         },
         Thread::Running},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool reachedEnd = false;
        std::shared_ptr<FnThread> t;
        t = Start([&] {
            Tracked guard;
            auto heap = std::make_unique<Tracked>();
            c.wait(*t);
            reachedEnd = true;
        });
        Yield(); // the fiber starts and waits
        ASSERT_EQ(t->State(), c.state);
        ASSERT_EQ(Tracked::live, 2);
        t->Kill();
        // From the main context the unwinding is done when Kill returns.
        EXPECT_EQ(Tracked::live, 0);
        EXPECT_TRUE(t->HasEnded());
        EXPECT_EQ(t->State(), Thread::NotRunning);
        EXPECT_FALSE(reachedEnd);
    }
}

TEST_F(ThreadsTest, KillIsNotReportedAsAFailureEvenThroughCatchAll) {
    RecordingApp app;
    int handlerRuns = 0;
    auto t = Start([&] {
        try {
            for (;;)
                Yield();
        } catch (...) {
            // The program's routines end with such a handler; the kill must
            // still end the thread.
            ++handlerRuns;
        }
        for (;;)
            Yield();
    });
    Yield();
    t->Kill();
    ASSERT_TRUE(PumpUntil([&] { return t->HasEnded(); }));
    EXPECT_EQ(handlerRuns, 1);
    EXPECT_TRUE(app.failures.isEmpty());
}

TEST_F(ThreadsTest, KillWhileADialogIsOpenWaitsForTheDialog) {
    bool dialogDone = false;
    std::shared_ptr<FnThread> t;
    bool killed = false;
    t = Start([&] {
        Tracked guard;
        QString text = "Question?";
        RunOnMainContext([&] {
            // The dialog uses the fiber's data; it must outlive the kill.
            QEventLoop modal;
            QTimer::singleShot(20, [&] {
                t->Kill();
                killed = true;
            });
            QTimer::singleShot(80, &modal, &QEventLoop::quit);
            modal.exec();
            EXPECT_EQ(text, "Question?");
            EXPECT_EQ(Tracked::live, 1);
            dialogDone = true;
        });
        ADD_FAILURE() << "a killed thread went on after its dialog";
    });
    ASSERT_TRUE(PumpUntil([&] { return t->HasEnded(); }));
    EXPECT_TRUE(killed);
    EXPECT_TRUE(dialogDone);
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(ThreadsTest, KillBeforeTheDialogOpensCancelsIt) {
    bool dialogShown = false;
    auto t = Start([&] { RunOnMainContext([&] { dialogShown = true; }); });
    // First round: the fiber queues its call and waits; the call would run
    // at the next round.
    Yield();
    t->Kill();
    EXPECT_TRUE(t->HasEnded());
    PumpFor(30);
    EXPECT_FALSE(dialogShown);
}

// A wait for what the main context finishes on its own time (a dialog's
// answer): the fiber stands still and the others go on; the main context
// waits in a loop of its own; and a fiber killed while it waits unwinds at
// once, since nothing of its stack is needed to finish.
TEST_F(ThreadsTest, ACompletionIsWaitedForOnAFiberAndOnTheMainContext) {
    auto done = std::make_shared<Completion>();
    int otherSteps = 0;
    bool waiterWent = false;
    auto waiter = Start([&] {
        done->Wait();
        waiterWent = true;
    });
    auto other = Start([&] {
        while (!done->Finished()) {
            ++otherSteps;
            Yield();
        }
    });
    PumpFor(30);
    EXPECT_FALSE(waiterWent);
    EXPECT_GT(otherSteps, 3) << "the other fiber stood still while one waited";
    // The main context waits too, in a loop that a timer's finish ends.
    QTimer::singleShot(10, [&] { done->Finish(); });
    done->Wait();
    EXPECT_TRUE(done->Finished());
    ASSERT_TRUE(PumpUntil([&] { return waiter->HasEnded() && other->HasEnded(); }));
    EXPECT_TRUE(waiterWent);
    done->Wait(); // finished already: at once

    auto never = std::make_shared<Completion>();
    auto killed = Start([&] {
        Tracked guard;
        never->Wait();
        ADD_FAILURE() << "a killed thread went on after its wait";
    });
    PumpFor(10);
    EXPECT_EQ(Tracked::live, 1);
    killed->Kill();
    EXPECT_TRUE(killed->HasEnded()) << "unwound when Kill returned";
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_FALSE(never->Finished());
}

TEST_F(ThreadsTest, KillDuringPixelWorkWaitsForTheWork) {
    std::atomic<bool> jobDone{false};
    auto t = Start([&] {
        Tracked guard;
        std::vector<int> pixels(1000, 1);
        int sum = AwaitPixelWork([&] {
            // The work reads the fiber's data: the stack must stay whole.
            QThread::msleep(150);
            int total = 0;
            for (int p : pixels)
                total += p;
            jobDone = true;
            return total;
        });
        ADD_FAILURE() << "a killed thread went on after its work" << sum;
    });
    Yield();
    t->Kill();
    EXPECT_FALSE(t->HasEnded());
    ASSERT_TRUE(PumpUntil([&] { return t->HasEnded(); }));
    EXPECT_TRUE(jobDone);
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(ThreadsTest, KillFromAnotherFiberAndFromItself) {
    bool victimUnwound = false, selfUnwound = false, afterSelfKill = false;
    struct Flag {
        bool &flag;
        ~Flag() { flag = true; }
    };
    auto victim = Start([&] {
        Flag f{victimUnwound};
        for (;;)
            Yield();
    });
    auto killer = Start([&] {
        Yield();
        victim->Kill(); // takes effect when the scheduler next resumes it
        Flag f{selfUnwound};
        Thread::Current()->Kill();
        afterSelfKill = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return victim->HasEnded() && killer->HasEnded(); }));
    EXPECT_TRUE(victimUnwound);
    EXPECT_TRUE(selfUnwound);
    EXPECT_FALSE(afterSelfKill);
}

TEST_F(ThreadsTest, KillOfAThreadThatNeverRanSkipsItsRun) {
    bool ran = false;
    auto t = Start([&] { ran = true; });
    t->Kill();
    PumpFor(20);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(t->HasEnded());
}

TEST_F(ThreadsTest, SleepSuspendAndResume) {
    QElapsedTimer clock;
    clock.start();
    qint64 wokeAfter = -1;
    int others = 0;
    std::shared_ptr<FnThread> sleeper;
    sleeper = Start([&] {
        sleeper->Sleep(120);
        wokeAfter = clock.elapsed();
    });
    auto busy = Start([&] {
        while (wokeAfter < 0 && clock.elapsed() < 3000) {
            ++others;
            sleeper->State(); // touching another thread between yields is fine
            Yield();
        }
    });
    ASSERT_TRUE(PumpUntil([&] { return sleeper->HasEnded(); }));
    EXPECT_GE(wokeAfter, 115);
    EXPECT_GT(others, 2);

    // Suspended from outside: not resumed until Resume.
    int count = 0;
    auto counter = Start([&] {
        for (;;) {
            ++count;
            Yield();
        }
    });
    Yield();
    counter->Suspend();
    EXPECT_EQ(counter->State(), Thread::Suspended);
    const int frozen = count;
    PumpFor(40);
    EXPECT_EQ(count, frozen);
    counter->Resume();
    ASSERT_TRUE(PumpUntil([&] { return count > frozen + 3; }));
    counter->Kill();
    EXPECT_TRUE(counter->HasEnded());
}

TEST_F(ThreadsTest, SleepingFibersWakeWithoutOtherEvents) {
    // Nothing else runs: the pump itself must come back for the sleeper.
    std::shared_ptr<FnThread> t;
    t = Start([&] { t->Sleep(50); });
    EXPECT_TRUE(PumpUntil([&] { return t->HasEnded(); }, 2000));
}

TEST_F(ThreadsTest, PixelWorkRunsOnThePoolWhileOtherFibersGoOn) {
    int result = 0;
    bool onPool = false;
    int othersDuringWork = 0;
    std::atomic<bool> working{false};
    auto t = Start([&] {
        result = AwaitPixelWork([&] {
            onPool = QThread::currentThread() != qApp->thread();
            working = true;
            QThread::msleep(120);
            working = false;
            return 6 * 7;
        });
    });
    auto other = Start([&] {
        while (!t->HasEnded()) {
            if (working)
                ++othersDuringWork;
            Yield();
        }
    });
    ASSERT_TRUE(PumpUntil([&] { return t->HasEnded() && other->HasEnded(); }));
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(onPool);
    EXPECT_GT(othersDuringWork, 1);

    // A failure of the work comes back to the fiber.
    QString caught;
    auto failing = Start([&] {
        try {
            AwaitPixelWork([] { throw IOException("truncated picture"); });
        } catch (IOException &e) {
            caught = e.Message();
        }
    });
    ASSERT_TRUE(PumpUntil([&] { return failing->HasEnded(); }));
    EXPECT_EQ(caught, "truncated picture");

    // On the main context the work just runs.
    EXPECT_EQ(AwaitPixelWork([] { return QStringLiteral("here"); }), "here");
}

// Two runs alive at once, each on its fiber: each starts with the context
// of the code that started it, sees its own across its yields, and so does
// the pixel work it hands over; the main context keeps its own.
TEST_F(ThreadsTest, EachFiberKeepsItsOwnRunContextAndHandsItToItsPixelWork) {
    struct Named : RunContext {
        explicit Named(int n) : number(n) {}
        int number;
    };
    const auto numberNow = [] {
        const auto current = std::dynamic_pointer_cast<Named>(RunContext::Current());
        return current ? current->number : 0;
    };
    const RunContext::Scope mainScope(std::make_shared<Named>(99));
    std::vector<int> seen[2];
    std::shared_ptr<FnThread> runs[2];
    for (int r = 0; r < 2; ++r)
        runs[r] = Start([&, r] {
            std::vector<int> &mine = seen[r];
            mine.push_back(numberNow()); // the starter's
            const RunContext::Scope scope(std::make_shared<Named>(r + 1));
            for (int i = 0; i < 5; ++i) {
                mine.push_back(numberNow());
                Yield();
                mine.push_back(AwaitPixelWork([&] { return numberNow(); }));
                PixelTask<int> ahead = StartPixelWork([&] { return numberNow(); });
                Yield();
                mine.push_back(ahead.Await());
            }
        });
    while (!runs[0]->HasEnded() || !runs[1]->HasEnded()) {
        EXPECT_EQ(numberNow(), 99);
        Yield();
    }
    for (int r = 0; r < 2; ++r) {
        ASSERT_EQ(seen[r].size(), 16u);
        EXPECT_EQ(seen[r][0], 99);
        for (size_t i = 1; i < seen[r].size(); ++i)
            EXPECT_EQ(seen[r][i], r + 1) << "run " << r << " at " << i;
    }
    EXPECT_EQ(numberNow(), 99);
}

TEST_F(ThreadsTest, PixelWorkStartedAheadIsAwaitedInOrder) {
    QStringList results;
    auto t = Start([&] {
        // Prepare the next pictures while the current one is used.
        std::vector<PixelTask<QString>> ahead;
        for (int i = 0; i < 4; ++i)
            ahead.push_back(StartPixelWork([i] {
                QThread::msleep(40 - i * 10); // later ones finish first
                return QString("picture %1").arg(i);
            }));
        for (auto &task : ahead)
            results << task.Await();
    });
    ASSERT_TRUE(PumpUntil([&] { return t->HasEnded(); }));
    EXPECT_EQ(results, QStringList({"picture 0", "picture 1", "picture 2", "picture 3"}));

    // From the main context too.
    auto task = StartPixelWork([] { return 7; });
    EXPECT_EQ(task.Await(), 7);
    EXPECT_FALSE(task.IsValid());
}

TEST_F(ThreadsTest, DeepRecursionFitsTheStack) {
    // The workers walk folders recursively; a megabyte of stack must hold
    // a few hundred frames of moderate size.
    std::function<int(int)> down = [&](int n) -> int {
        volatile char frame[512];
        frame[0] = char(n);
        return n == 0 ? 0 : 1 + down(n - 1) + frame[0] * 0;
    };
    int depth = 0;
    auto t = Start([&] { depth = down(800); });
    ASSERT_TRUE(PumpUntil([&] { return t->HasEnded(); }));
    EXPECT_EQ(depth, 800);
}

using StackPlace = std::pair<uintptr_t, uintptr_t>; // [begin, end)

// The mapping of the address space that holds address, as /proc/self/maps
// lists it; {0, 0} when none does.
StackPlace MappingOf(const void *address) {
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::FILE *maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return {0, 0};
    char line[512];
    StackPlace found{0, 0};
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long begin = 0, end = 0;
        if (std::sscanf(line, "%lx-%lx", &begin, &end) == 2 && begin <= at && at < end) {
            found = {begin, end};
            break;
        }
    }
    std::fclose(maps);
    return found;
}

// Frames with locals whose addresses escape, as the workers' frames have:
// the sanitizer fences each with poisoned bytes while the frame lives.
[[gnu::noinline]] void FencedFrames(int depth, const std::function<void()> &atBottom) {
    volatile char fenced[300];
    fenced[0] = char(depth);
    std::snprintf(const_cast<char *>(fenced), sizeof fenced, "%d", depth);
    if (depth == 0)
        atBottom();
    else
        FencedFrames(depth - 1, atBottom);
    fenced[1] = fenced[0];
}

// Maps fresh memory where each of the stacks lay and writes over all of it,
// as a library that maps its own pages does; answers how many could be
// mapped again (the others are in use again by now, a later fiber's stack,
// say).
int WriteOverFreedStacks(const std::vector<StackPlace> &stacks) {
    int written = 0;
    for (const auto &[begin, end] : stacks) {
        const std::size_t bytes = end - begin;
        void *fresh = mmap(reinterpret_cast<void *>(begin), bytes, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (fresh == MAP_FAILED)
            continue;
        if (fresh != reinterpret_cast<void *>(begin)) { // a kernel that took it as a hint
            munmap(fresh, bytes);
            continue;
        }
#ifdef VG_TEST_ASAN
        const void *poisoned = __asan_region_is_poisoned(fresh, bytes);
        EXPECT_EQ(poisoned, nullptr)
            << "the byte " << (static_cast<const char *>(poisoned) - static_cast<char *>(fresh))
            << " of a freed stack is still marked as a fiber's frame";
        if (!poisoned)
#endif
            std::memset(fresh, 0xA5, bytes);
        munmap(fresh, bytes);
        ++written;
    }
    return written;
}

// A fiber's stack, once freed, is memory like any other: what the system
// maps there next (a library's own allocator maps its pages directly) may be
// written whole. However the fiber ended, nothing of its frames may still be
// marked as stack, or the sanitizer build takes such a write for a stack
// overflow in someone else's code.
TEST_F(ThreadsTest, AFiberStackFreedLeavesNothingOfItsFramesOnTheMemory) {
    RecordingApp app;
    struct Case {
        const char *name;
        // The fiber's body below the fenced frames; end() is called on the
        // main context once the fiber stands in it.
        std::function<void()> body;
        std::function<void(Thread &)> end;
    };
    auto never = std::make_shared<Completion>();
    const std::vector<Case> cases = {
        {"ran to its end", [] { Yield(); }, [](Thread &) {}},
        {"failed", [] { throw std::runtime_error("a worker's failure"); }, [](Thread &) {}},
        {"killed while yielding",
         [] {
             for (;;)
                 Yield();
         },
         [](Thread &t) { t.Kill(); }},
        {"killed while sleeping", [] { Thread::Current()->Sleep(60000); },
         [](Thread &t) { t.Kill(); }},
        {"killed in a wait for a completion", [never] { never->Wait(); },
         [](Thread &t) { t.Kill(); }},
        {"killed in a call on the main context",
         [] {
             RunOnMainContext([] { PumpFor(5); });
             for (;;)
                 Yield();
         },
         [](Thread &t) { t.Kill(); }},
        {"killed by the end of every thread",
         [] {
             for (;;)
                 Yield();
         },
         [](Thread &) { KillAllThreads(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StackPlace> stacks;
        for (int round = 0; round < 20; ++round) {
            StackPlace stack{0, 0};
            auto t = Start([&] {
                FencedFrames(20, [&] {
                    volatile char here = 0;
                    stack = MappingOf(const_cast<char *>(&here));
                    c.body();
                });
            });
            Yield();
            Yield();
            c.end(*t);
            ASSERT_TRUE(PumpUntil([&] { return t->HasEnded(); }));
            t.reset();
            ASSERT_NE(stack.first, 0u);
            stacks.push_back(stack);
        }
        EXPECT_GT(WriteOverFreedStacks(stacks), 0) << "no freed stack could be mapped again";
    }
    EXPECT_FALSE(never->Finished());
    EXPECT_TRUE(PumpUntil([&] { return app.failures.size() == 20; }))
        << app.failures.size() << " failures reported";
}

// A thread that its owner (not the scheduler) holds, destroyed from another
// fiber before it ended: it is unwound in its turn from the main context, as
// a killed one is, while the fiber that destroys it gives way; its stack is
// freed whole and nothing reaches the failure hook.
TEST_F(ThreadsTest, AThreadDestroyedFromAnotherFiberIsUnwoundInItsTurn) {
    RecordingApp app;
    StackPlace stack{0, 0};
    auto owned = std::make_unique<FnThread>([&] {
        Tracked guard;
        FencedFrames(20, [&] {
            volatile char here = 0;
            stack = MappingOf(const_cast<char *>(&here));
            for (;;)
                Yield();
        });
    });
    owned->Run();
    Yield();
    ASSERT_EQ(Tracked::live, 1);
    bool wentOn = false;
    auto owner = Start([&] {
        owned.reset();
        EXPECT_EQ(Tracked::live, 0) << "the thread was not unwound before its end returned";
        wentOn = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return owner->HasEnded(); }));
    EXPECT_TRUE(wentOn);
    EXPECT_EQ(Thread::ActiveCount(), 0);
    PumpFor(20);
    EXPECT_TRUE(app.failures.isEmpty()) << app.failures.join('\n').toStdString();
    ASSERT_NE(stack.first, 0u);
    EXPECT_EQ(WriteOverFreedStacks({stack}), 1);
}

// Left running on purpose: the program's end must unwind it. LeakSanitizer
// (sanitizer build) reports what its stack holds if that does not happen.
TEST(ThreadsAtExit, FibersStillRunningAtTheEndAreUnwound) {
    auto t = Start([] {
        Tracked guard;
        auto heap = std::make_unique<Tracked>();
        for (;;)
            Yield();
    });
    Yield();
    EXPECT_EQ(Tracked::live, 2);
}

} // namespace
