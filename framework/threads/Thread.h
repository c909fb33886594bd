#pragma once
#include <QString>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QEventLoop;

// Cooperative threads.
//
// A Thread is a stackful fiber that runs on the GUI thread. Fibers switch only
// where the running code gives way (Yield, Sleep, Suspend, RunOnMainContext,
// AwaitPixelWork), and they are resumed only from the main context, by the
// event loop: each round of the scheduler resumes every ready fiber once, in
// the order they were started, and the event loop handles its events between
// rounds. So a worker may touch windows and the shared model directly, and
// nothing interleaves between two of its yields.
//
// Starting a worker:
//     auto worker = MakeRef<MakeAllHTML>();   // or std::make_shared
//     worker->MyImagesFolder = folder;
//     worker->Run();                          // returns at once
// A thread owned by a shared_ptr (Ref) is kept alive by the scheduler until
// its Event_Run has returned, so the starter may drop its reference. A thread
// made any other way must be kept alive by its owner until it has ended.
//
// A failure escaping Event_Run is handed to the application's
// unhandled-exception hook (see Application.h) and the program goes on.

namespace detail {
class Scheduler;
struct ThreadAccess;
} // namespace detail

class Thread : public std::enable_shared_from_this<Thread> {
  public:
    // Numbered as the program's code compares them.
    enum ThreadStates { Running = 0, Waiting = 1, Suspended = 2, Sleeping = 3, NotRunning = 4 };

    // The default stack is 2 MiB (4 MiB in the sanitizer build, whose frames
    // are larger), guarded by a protected page; a smaller request is raised
    // to that.
    explicit Thread(std::size_t stackSize = 0);
    virtual ~Thread();
    Thread(const Thread &) = delete;
    Thread &operator=(const Thread &) = delete;

    // Starts the thread: Event_Run begins at the scheduler's next round,
    // with the run context of the code that calls Run (RunContext.h).
    // Calling Run on a thread that is running or has run does nothing.
    void Run();

    // Called on the running thread itself these give way at once; called on
    // another thread they take effect when it next would be resumed.
    void Suspend();
    void Resume();
    void Sleep(int milliseconds);
    // Ends the thread. Its stack is unwound (destructors run) at the point
    // where it waits; from the main context that happens before Kill returns,
    // except while the thread waits for work that cannot be abandoned (a
    // dialog on the main context or a pixel job), which it finishes first.
    // Killing a thread that never started just marks it ended.
    void Kill();

    ThreadStates State() const;
    bool IsRunning() const { return State() != NotRunning; }
    bool HasEnded() const;
    // fn runs on the main context once the thread has ended (its run over,
    // or killed); at once when it has ended already. What fn raises is
    // reported as an uncaught failure.
    void WhenEnded(std::function<void()> fn);

    // The thread whose fiber is running now, or nullptr on the main context.
    static Thread *Current();
    // Number of threads started and not yet ended.
    static int ActiveCount();

    struct Impl; // the scheduler's record of the thread

  protected:
    // The thread's work; runs on its own fiber.
    virtual void Event_Run() {}

  private:
    friend class detail::Scheduler;
    friend struct detail::ThreadAccess;
    std::unique_ptr<Impl> d;
};

// Gives way: inside a fiber it lets the event loop and the other fibers run
// once; on the main context it runs one round of the ready fibers.
void Yield();

// The background-task yield of a worker's loops: gives way when called on a
// fiber, does nothing on the main context. Code that both workers and the
// main context call (the page helpers, which the HTML preview uses too) must
// not run the workers in the middle of the caller's work.
void GiveWay();

// Runs fn on the main context. Called from a fiber it queues fn and waits,
// letting the other fibers run, until fn has returned; an exception from fn is
// rethrown in the fiber. Modal dialogs and alerts go through here, so no
// nested event loop ever runs on a fiber's stack. On the main context it
// just calls fn.
void RunOnMainContext(const std::function<void()> &fn);

// Something a caller waits for that the main context finishes later, on
// its own time (a dialog's answer, which comes from the event loop). Unlike
// RunOnMainContext, nothing runs on the caller's behalf meanwhile: a fiber
// gives way until Finish, and may be killed while it waits (nothing of its
// stack is needed to finish); the main context processes events in a loop
// of its own until then. Several callers may wait for one completion.
class Completion {
  public:
    Completion() = default;
    Completion(const Completion &) = delete;
    Completion &operator=(const Completion &) = delete;

    // Returns once Finish has been called (at once when it has been).
    void Wait();
    // The waiting callers go on. Called on the main context; harmless when
    // called again.
    void Finish();
    bool Finished() const { return finished_; }

  private:
    bool finished_ = false;
    std::vector<QEventLoop *> loops_; // the main context's waits, innermost last
};

// True when the caller runs on a fiber (not on the main context).
inline bool OnFiber() {
    return Thread::Current() != nullptr;
}

// Ends every thread that is still running, unwinding their stacks; used when
// the program shuts down (and by tests to leave nothing behind).
void KillAllThreads();

// Whether a failure caught by a catch-all is a killed thread unwinding its
// stack; such a handler must throw it on.
bool IsThreadKill(const std::exception_ptr &error);
