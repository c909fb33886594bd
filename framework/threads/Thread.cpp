#include "framework/threads/Thread.h"

#include "framework/core/RunContext.h"
#include "framework/threads/Application.h"
#include "framework/threads/PixelWork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>
#include <chrono>
#include <deque>
#include <unordered_set>
#include <vector>

// Stack switches must be announced to AddressSanitizer, or it takes the
// fiber's frames for the main stack's and reports false overflows.
#if defined(__SANITIZE_ADDRESS__)
#define VG_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VG_FIBER_ASAN 1
#endif
#endif
#if !defined(VG_FIBER_ASAN) && defined(VIGNORA_SANITIZE) && VIGNORA_SANITIZE
#define VG_FIBER_ASAN 1
#endif
#ifdef VG_FIBER_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace ctx = boost::context;

#ifdef VG_FIBER_ASAN
static constexpr std::size_t kDefaultStack = 4u << 20;
#else
static constexpr std::size_t kDefaultStack = 2u << 20;
#endif
using Clock = std::chrono::steady_clock;

namespace detail {

// Thrown at a killed thread's waiting point to unwind its stack. It does not
// derive from std::exception so that handlers of ordinary failures let it
// pass; only catch (...) sees it.
struct ThreadKilled {};

struct MainCall {
    std::function<void()> fn;
    bool started = false;
    bool cancelled = false;
    bool done = false;
    std::exception_ptr error;
};

} // namespace detail

using detail::MainCall;
using detail::ThreadKilled;

struct Thread::Impl {
    enum Phase { New, Started, Active, Ended };

    Thread *self = nullptr;
    std::size_t stackSize = kDefaultStack;
    Phase phase = New;
    ThreadStates state = NotRunning;
    bool suspended = false;
    bool killRequested = false;
    Clock::time_point wakeAt{};
    // While Waiting: whether the awaited thing is there, and whether the wait
    // may be abandoned now (false while the work refers to the fiber's stack).
    std::function<bool()> waitDone;
    std::function<bool()> tryCancel;
    bool waitAbandoned = false;

    ctx::fiber fiber;    // the fiber, while it is not running
    ctx::fiber mainCont; // the main context, while the fiber runs
    std::exception_ptr failure;
    // The fiber's own run context while the main context runs.
    std::shared_ptr<RunContext> context;
    std::shared_ptr<Thread> keepAlive;
    std::vector<std::function<void()>> whenEnded;

    void *stackBottom = nullptr;
    std::size_t stackBytes = 0;
    const void *mainBottom = nullptr;
    std::size_t mainBytes = 0;
};

namespace detail {

// Allocates a protected stack and notes where it lies, for the sanitizer.
struct RecordingStack {
    ctx::protected_fixedsize_stack inner;
    Thread::Impl *owner;
    ctx::stack_context allocate() {
        ctx::stack_context s = inner.allocate();
        owner->stackBottom = static_cast<char *>(s.sp) - s.size;
        owner->stackBytes = s.size;
        return s;
    }
    void deallocate(ctx::stack_context &s) noexcept {
#ifdef VG_FIBER_ASAN
        // The frames that never return (the fiber's first ones, which hand
        // it back to the main context at its end) leave their guards marked
        // in the sanitizer's shadow, and unmapping the pages does not clear
        // it: whatever the system maps here next would pass for a stack, and
        // a library writing over its own fresh pages for an overflow.
        __asan_unpoison_memory_region(static_cast<char *>(s.sp) - s.size, s.size);
#endif
        inner.deallocate(s);
    }
};

class Scheduler : public QObject {
  public:
    static Scheduler &Get();
    static Scheduler *IfAny() { return instance_; }

    Scheduler() { Attach(); }

    // Binds the scheduler to the event loop once there is one.
    void Attach() {
        QCoreApplication *app = QCoreApplication::instance();
        if (pump_ || !app)
            return;
        // Owned by the application object; and the threads still running are
        // ended as it goes, while windows and Qt are still whole (the post
        // routines run before the application object takes its parts down).
        setParent(app);
        qAddPostRoutine([] {
            if (instance_)
                instance_->KillAll();
        });
        pump_ = new QTimer(this);
        pump_->setSingleShot(true);
        connect(pump_, &QTimer::timeout, this, [this] { RunRound(false); });
    }
    ~Scheduler() override {
        KillAll();
        instance_ = nullptr;
    }

    Thread *Current() const { return current_ ? current_->self : nullptr; }
    Thread::Impl *CurrentImpl() const { return current_; }
    int ActiveCount() const { return int(order_.size()); }

    void Register(Thread::Impl *d) {
        order_.push_back(d);
        alive_.insert(d);
        Arm();
    }
    void Unregister(Thread::Impl *d) {
        if (alive_.erase(d))
            order_.erase(std::find(order_.begin(), order_.end(), d));
    }
    bool IsRegistered(Thread::Impl *d) const { return alive_.count(d) != 0; }

    void Post(std::shared_ptr<MainCall> call) {
        calls_.push_back(std::move(call));
        // Each call comes as its own posted event rather than from the pump:
        // Qt does not fire a timer again while its own handler runs, so a
        // dialog opened from the pump's handler would stop every fiber.
        if (pump_)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    RunMainCalls();
                    Arm();
                },
                Qt::QueuedConnection);
    }
    void CancelCall(const std::shared_ptr<MainCall> &call) {
        call->cancelled = true;
        calls_.erase(std::remove(calls_.begin(), calls_.end(), call), calls_.end());
    }

    // One round: every ready fiber once. A round asked for by code on the
    // main context first runs the calls queued for it.
    void RunRound(bool withMainCalls = true) {
        // Only reachable from a fiber if it ran an event loop of its own,
        // which it must not; fibers are never resumed from another fiber.
        if (current_)
            return;
        if (withMainCalls)
            RunMainCalls();
        std::vector<Thread::Impl *> snapshot = order_;
        for (Thread::Impl *d : snapshot) {
            if (!IsRegistered(d))
                continue;
            if (Resumable(*d, Clock::now()))
                Switch(*d);
        }
        Arm();
    }

    void RunMainCalls() {
        while (!calls_.empty()) {
            std::shared_ptr<MainCall> call = calls_.front();
            calls_.pop_front();
            call->started = true;
            try {
                call->fn();
            } catch (...) {
                // Carried back to the fiber that asked, which throws it on.
                call->error = std::current_exception();
            }
            call->done = true;
        }
    }

    bool Resumable(Thread::Impl &d, Clock::time_point now) {
        if (d.killRequested) {
            if (d.state != Thread::Waiting)
                return true;
            if (d.waitDone && d.waitDone())
                return true;
            if (d.tryCancel && d.tryCancel()) {
                d.waitAbandoned = true;
                return true;
            }
            return false;
        }
        if (d.suspended)
            return false;
        switch (d.state) {
        case Thread::Running:
            return true;
        case Thread::Sleeping:
            return now >= d.wakeAt;
        case Thread::Waiting:
            return !d.waitDone || d.waitDone();
        default:
            return false;
        }
    }

    // Resumes d from the main context until it gives way or ends.
    void Switch(Thread::Impl &d) {
        Q_ASSERT(!current_);
        std::shared_ptr<Thread> hold = d.keepAlive; // d may be released below
        if (d.phase == Thread::Impl::Started) {
            if (d.killRequested) {
                Finish(d);
                return;
            }
            d.phase = Thread::Impl::Active;
            Thread::Impl *impl = &d;
            d.fiber =
                ctx::fiber(std::allocator_arg,
                           RecordingStack{ctx::protected_fixedsize_stack(d.stackSize), impl},
                           [impl](ctx::fiber &&main) { return Entry(impl, std::move(main)); });
        }
        d.state = Thread::Running;
        d.suspended = false;
        current_ = &d;
        std::shared_ptr<RunContext> mainContext = RunContext::Exchange(std::move(d.context));
#ifdef VG_FIBER_ASAN
        void *fake = nullptr;
        __sanitizer_start_switch_fiber(&fake, d.stackBottom, d.stackBytes);
#endif
        d.fiber = std::move(d.fiber).resume();
#ifdef VG_FIBER_ASAN
        __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#endif
        d.context = RunContext::Exchange(std::move(mainContext));
        current_ = nullptr;
        if (!d.fiber)
            Finish(d);
    }

    static ctx::fiber Entry(Thread::Impl *d, ctx::fiber &&main) {
#ifdef VG_FIBER_ASAN
        __sanitizer_finish_switch_fiber(nullptr, &d->mainBottom, &d->mainBytes);
#endif
        d->mainCont = std::move(main);
        if (!d->killRequested) {
            try {
                d->self->Event_Run();
            } catch (const ThreadKilled &) {
            } catch (...) {
                // Carried out of the fiber's stack to the application's
                // handler of uncaught failures.
                d->failure = std::current_exception();
            }
        }
#ifdef VG_FIBER_ASAN
        // nullptr: this stack is about to be thrown away.
        __sanitizer_start_switch_fiber(nullptr, d->mainBottom, d->mainBytes);
#endif
        return std::move(d->mainCont);
    }

    // Gives way from the running fiber to the main context.
    void SwitchToMain(Thread::Impl &d) {
        Q_ASSERT(current_ == &d);
#ifdef VG_FIBER_ASAN
        void *fake = nullptr;
        __sanitizer_start_switch_fiber(&fake, d.mainBottom, d.mainBytes);
#endif
        d.mainCont = std::move(d.mainCont).resume();
#ifdef VG_FIBER_ASAN
        __sanitizer_finish_switch_fiber(fake, &d.mainBottom, &d.mainBytes);
#endif
    }

    void Finish(Thread::Impl &d) {
        std::shared_ptr<Thread> hold = std::move(d.keepAlive);
        Unregister(&d);
        d.phase = Thread::Impl::Ended;
        d.state = Thread::NotRunning;
        d.waitDone = nullptr;
        d.tryCancel = nullptr;
        d.context = nullptr;
        for (auto &fn : std::exchange(d.whenEnded, {}))
            CallGuarded(fn);
        if (std::exception_ptr failure = std::exchange(d.failure, nullptr)) {
            // Reported from its own event: the report shows an alert, and an
            // alert opened from the pump's handler would hold every fiber.
            if (pump_)
                QMetaObject::invokeMethod(
                    this, [failure] { ReportUnhandledException(failure); }, Qt::QueuedConnection);
            else
                ReportUnhandledException(failure);
        }
        // hold goes last: the thread object may end here.
    }

    void Arm() {
        if (!pump_)
            return;
        const auto now = Clock::now();
        bool sleeping = false;
        Clock::time_point nearest = Clock::time_point::max();
        for (Thread::Impl *d : order_) {
            if (d->state == Thread::Sleeping && !d->suspended && !d->killRequested) {
                sleeping = true;
                nearest = std::min(nearest, d->wakeAt);
                continue;
            }
            if (d->state == Thread::Waiting && !d->killRequested && d->waitDone && !d->waitDone())
                continue; // woken by whoever completes the wait
            if (Resumable(*d, now)) {
                pump_->start(0);
                return;
            }
        }
        if (sleeping) {
            auto ms = std::chrono::ceil<std::chrono::milliseconds>(nearest - now).count();
            pump_->start(int(std::clamp<long long>(ms, 0, 1 << 30)));
        } else {
            pump_->stop();
        }
    }

    void KillAll() {
        if (current_) {
            // From a fiber: the others end at the next rounds, this one now.
            for (Thread::Impl *d : order_)
                d->killRequested = true;
            throw ThreadKilled{};
        }
        for (Thread::Impl *d : std::vector<Thread::Impl *>(order_))
            if (IsRegistered(d))
                d->self->Kill();
        // What is left waits for work that must finish first.
        auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!order_.empty() && Clock::now() < deadline) {
            RunMainCalls();
            RunRound();
            if (!order_.empty())
                QThread::msleep(1);
        }
    }

  private:
    static inline Scheduler *instance_ = nullptr;
    QTimer *pump_ = nullptr;
    Thread::Impl *current_ = nullptr;
    std::vector<Thread::Impl *> order_;
    std::unordered_set<Thread::Impl *> alive_;
    std::deque<std::shared_ptr<MainCall>> calls_;
};

Scheduler &Scheduler::Get() {
    if (!instance_)
        instance_ = new Scheduler;
    else if (!instance_->pump_)
        instance_->Attach();
    return *instance_;
}

// Waits in the running fiber until the scheduler finds it resumable; a
// killed fiber unwinds from here, unless it waits where nothing may be
// thrown (a destructor).
static void WaitHere(Thread::Impl &d, bool unwindIfKilled = true) {
    Scheduler::Get().SwitchToMain(d);
    d.waitDone = nullptr;
    d.tryCancel = nullptr;
    if (unwindIfKilled && d.killRequested && std::uncaught_exceptions() == 0)
        throw ThreadKilled{};
}

struct ThreadAccess {
    static Thread::Impl &Of(Thread *t) { return *t->d; }
};

} // namespace detail

using detail::Scheduler;

Thread::Thread(std::size_t stackSize) : d(std::make_unique<Impl>()) {
    d->self = this;
    d->stackSize = std::max(stackSize, kDefaultStack);
}

Thread::~Thread() {
    Scheduler *s = Scheduler::IfAny();
    if (!s || !s->IsRegistered(d.get()))
        return;
    // Only a thread that its owner destroys before it ended gets here (one
    // held by the scheduler is released after its end). Unwind what is left
    // so that its stack frees what it holds.
    d->killRequested = true;
    auto deadline = Clock::now() + std::chrono::seconds(30);
    if (Impl *caller = s->CurrentImpl()) {
        // Destroyed from another fiber, which must not switch to this one
        // itself (that switch would be hidden from the sanitizer, and the
        // unwinding would run inside the caller's turn): the scheduler
        // unwinds it from the main context while the caller gives way.
        while (s->IsRegistered(d.get()) && Clock::now() < deadline) {
            caller->state = Running;
            detail::WaitHere(*caller, false);
        }
    } else {
        while (s->IsRegistered(d.get()) && Clock::now() < deadline) {
            if (d->phase != Impl::Active || s->Resumable(*d, Clock::now()))
                s->Switch(*d);
            else {
                s->RunMainCalls();
                QThread::msleep(1);
            }
        }
    }
    if (s->IsRegistered(d.get()))
        qWarning("Thread destroyed while it still waited; its stack is unwound unannounced");
    s->Unregister(d.get());
}

void Thread::Run() {
    if (d->phase != Impl::New)
        return;
    d->phase = Impl::Started;
    d->state = Running;
    // The work is the run's that starts it (a command's workers share the
    // places their command took).
    d->context = RunContext::Current();
    // A thread owned by a shared_ptr lives until its run ends.
    d->keepAlive = weak_from_this().lock();
    Scheduler::Get().Register(d.get());
}

void Thread::Suspend() {
    if (d->phase == Impl::New || d->phase == Impl::Ended)
        return;
    Scheduler &s = Scheduler::Get();
    if (s.CurrentImpl() == d.get()) {
        d->state = Suspended;
        detail::WaitHere(*d);
    } else {
        d->suspended = true;
    }
}

void Thread::Resume() {
    if (d->phase == Impl::New || d->phase == Impl::Ended)
        return;
    d->suspended = false;
    if (d->state == Suspended || d->state == Sleeping)
        d->state = Running;
    Scheduler::Get().Arm();
}

void Thread::Sleep(int milliseconds) {
    if (d->phase == Impl::New || d->phase == Impl::Ended)
        return;
    Scheduler &s = Scheduler::Get();
    d->wakeAt = Clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
    if (s.CurrentImpl() == d.get()) {
        d->state = Sleeping;
        detail::WaitHere(*d);
    } else if (d->state == Running) {
        d->state = Sleeping;
        s.Arm();
    }
}

void Thread::Kill() {
    if (d->phase == Impl::New) {
        d->phase = Impl::Ended;
        for (auto &fn : std::exchange(d->whenEnded, {}))
            CallGuarded(fn);
        return;
    }
    if (d->phase == Impl::Ended)
        return;
    Scheduler &s = Scheduler::Get();
    d->killRequested = true;
    if (s.CurrentImpl() == d.get()) {
        if (std::uncaught_exceptions() == 0)
            throw ThreadKilled{};
        return;
    }
    if (!s.CurrentImpl() && s.Resumable(*d, Clock::now())) {
        // From the main context the unwinding happens now.
        s.Switch(*d);
        return;
    }
    s.Arm();
}

Thread::ThreadStates Thread::State() const {
    if (d->phase == Impl::New || d->phase == Impl::Ended)
        return NotRunning;
    if (d->suspended)
        return Suspended;
    return d->state;
}

bool Thread::HasEnded() const {
    return d->phase == Impl::Ended;
}

void Thread::WhenEnded(std::function<void()> fn) {
    if (d->phase == Impl::Ended)
        CallGuarded(fn);
    else
        d->whenEnded.push_back(std::move(fn));
}

Thread *Thread::Current() {
    Scheduler *s = Scheduler::IfAny();
    return s ? s->Current() : nullptr;
}

int Thread::ActiveCount() {
    Scheduler *s = Scheduler::IfAny();
    return s ? s->ActiveCount() : 0;
}

void Yield() {
    Scheduler &s = Scheduler::Get();
    if (Thread::Impl *d = s.CurrentImpl()) {
        if (d->killRequested && std::uncaught_exceptions() == 0)
            throw ThreadKilled{};
        d->state = Thread::Running;
        detail::WaitHere(*d);
    } else {
        s.RunRound();
    }
}

void RunOnMainContext(const std::function<void()> &fn) {
    Scheduler &s = Scheduler::Get();
    Thread::Impl *d = s.CurrentImpl();
    if (!d) {
        fn();
        return;
    }
    if (d->killRequested && std::uncaught_exceptions() == 0)
        throw ThreadKilled{};
    auto call = std::make_shared<MainCall>();
    call->fn = fn;
    d->state = Thread::Waiting;
    d->waitDone = [call] { return call->done; };
    d->tryCancel = [call, &s] {
        if (call->started)
            return false;
        s.CancelCall(call);
        return true;
    };
    s.Post(call);
    detail::WaitHere(*d);
    if (call->error)
        std::rethrow_exception(call->error);
}

void Completion::Wait() {
    if (finished_)
        return;
    Scheduler &s = Scheduler::Get();
    if (Thread::Impl *d = s.CurrentImpl()) {
        if (d->killRequested && std::uncaught_exceptions() == 0)
            throw ThreadKilled{};
        d->state = Thread::Waiting;
        d->waitDone = [this] { return finished_; };
        d->tryCancel = [] { return true; };
        detail::WaitHere(*d);
        return;
    }
    QEventLoop loop;
    loops_.push_back(&loop);
    loop.exec();
    loops_.erase(std::find(loops_.begin(), loops_.end(), &loop));
}

void Completion::Finish() {
    if (finished_)
        return;
    finished_ = true;
    for (QEventLoop *loop : loops_)
        loop->quit();
    // The fibers that wait are not looked at until something arms the pump.
    if (Scheduler *s = Scheduler::IfAny())
        s->Arm();
}

namespace detail {
bool IsKillUnwind(const std::exception_ptr &error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const ThreadKilled &) {
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace detail

bool IsThreadKill(const std::exception_ptr &error) {
    return detail::IsKillUnwind(error);
}

void KillAllThreads() {
    if (Scheduler *s = Scheduler::IfAny())
        s->KillAll();
}

// Pixel pool.

QThreadPool *PixelPool() {
    // Never destroyed: jobs may still be finishing as the program exits.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return p;
    }();
    return pool;
}

std::size_t PixelWindow() {
    return std::size_t(PixelPool()->maxThreadCount()) + 2;
}

namespace detail {

void StartPixelJob(std::shared_ptr<PixelJobState> state, std::function<void()> job) {
    Scheduler &s = Scheduler::Get();
    QPointer<Scheduler> wake(&s);
    // The work is the run's that hands it over: it writes into the run's
    // folders as the fiber itself would.
    PixelPool()->start(
        [state, job = std::move(job), wake, context = RunContext::Current()]() mutable {
            {
                const RunContext::Scope scope(std::move(context));
                job();
                job = nullptr; // free what the work captured before waking the fiber
            }
            state->done.store(true, std::memory_order_release);
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [wake] {
                        if (wake)
                            wake->Arm();
                    },
                    Qt::QueuedConnection);
        });
}

void WaitPixelJob(const std::shared_ptr<PixelJobState> &state) {
    Scheduler &s = Scheduler::Get();
    Thread::Impl *d = s.CurrentImpl();
    if (!d) {
        while (!state->done.load(std::memory_order_acquire))
            QThread::usleep(200);
        return;
    }
    d->state = Thread::Waiting;
    d->waitDone = [state] { return state->done.load(std::memory_order_acquire); };
    d->tryCancel = [] { return false; }; // the job may use the fiber's data
    WaitHere(*d);
}

} // namespace detail

void GiveWay() {
    if (OnFiber())
        Yield();
}
