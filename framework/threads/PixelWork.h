#pragma once
#include "framework/threads/Thread.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>

class QThreadPool;

// Pure pixel work (decode, scale, encode) may run on a small thread pool
// while the fiber that asked for it gives way. Such work must touch nothing
// but its own data: no widget, no settings, no shared list.

namespace detail {
struct PixelJobState {
    std::atomic<bool> done{false};
    std::exception_ptr error;
    virtual ~PixelJobState() = default;
};
template <class R> struct PixelJob : PixelJobState { std::optional<R> value; };
template <> struct PixelJob<void> : PixelJobState {};

// Runs job on the pool; job sets state.done when it has finished.
void StartPixelJob(std::shared_ptr<PixelJobState> state, std::function<void()> job);
// Waits for state.done: a fiber gives way meanwhile, the main context blocks.
void WaitPixelJob(const std::shared_ptr<PixelJobState> &state);
} // namespace detail

// The pool itself, for code that wants to prepare pictures ahead.
QThreadPool *PixelPool();

// Pixel work started ahead: the pool works on it while the caller goes on,
// and Await gives its result (or rethrows its failure), giving way in a fiber
// until it is there. Work started ahead must own its data (capture by value),
// since the caller may move on or end before it is awaited.
template <class R> class PixelTask {
  public:
    PixelTask() = default;
    bool IsValid() const { return bool(state_); }
    bool IsReady() const { return state_ && state_->done.load(std::memory_order_acquire); }
    R Await() {
        if (!state_)
            throw std::logic_error("awaiting an empty pixel task");
        detail::WaitPixelJob(state_);
        auto state = std::move(state_);
        if (state->error)
            std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<R>)
            return std::move(*state->value);
    }
    // Blocks until the work has ended, giving way to nothing: for a caller
    // that is unwinding, in whose midst no other fiber may run.
    void Settle() const {
        while (state_ && !state_->done.load(std::memory_order_acquire))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

  private:
    template <class F> friend PixelTask<std::invoke_result_t<F &>> StartPixelWork(F f);
    std::shared_ptr<detail::PixelJob<R>> state_;
};

template <class F> PixelTask<std::invoke_result_t<F &>> StartPixelWork(F f) {
    using R = std::invoke_result_t<F &>;
    PixelTask<R> task;
    auto state = std::make_shared<detail::PixelJob<R>>();
    task.state_ = state;
    // The job holds the state, so it stays valid whoever goes first.
    detail::StartPixelJob(state, [state, f = std::move(f)]() mutable {
        try {
            if constexpr (std::is_void_v<R>)
                f();
            else
                state->value.emplace(f());
        } catch (...) {
            // Carried back to the waiting thread, which throws it on.
            state->error = std::current_exception();
        }
    });
    return task;
}

// Runs f() on the pixel pool and returns its result; an exception thrown by f
// is rethrown here. Inside a fiber the other fibers and the event loop run
// while f works (f may refer to the fiber's locals: the fiber waits for it
// even when killed). On the main context f simply runs here.
template <class F> auto AwaitPixelWork(F f) -> std::invoke_result_t<F &> {
    if (!OnFiber())
        return f();
    return StartPixelWork(std::move(f)).Await();
}

// How many pictures a run keeps in flight on the pool: enough to keep every
// core busy while the run uses the results one after another, few enough
// that memory stays bounded whatever the number of pictures.
std::size_t PixelWindow();

// Pixel work over a list, several items in flight on the pool and the
// results used in the list's order. make(i) runs on the caller's side, in
// order (it may read settings and lists), and returns item i's pure work;
// Next() gives way until the next result is there, then starts the work of
// one more item, so that at most `ahead` are prepared or being prepared.
// Work that is dropped unused (the caller failed or was killed) finishes on
// the pool and is thrown away: it owns its data.
template <class R> class OrderedPixelWork {
  public:
    using Work = std::function<R()>;
    using Maker = std::function<Work(std::size_t index)>;

    OrderedPixelWork(std::size_t count, Maker make, std::size_t ahead = PixelWindow())
        : count_(count), ahead_(ahead < 1 ? 1 : ahead), make_(std::move(make)) {}

    bool AtEnd() const { return taken_ >= count_; }
    std::size_t Taken() const { return taken_; }

    R Next() {
        if (AtEnd())
            throw std::logic_error("no more pixel work");
        Fill();
        PixelTask<R> task = std::move(inFlight_.front());
        inFlight_.pop_front();
        ++taken_;
        R result = task.Await();
        Fill();
        return result;
    }

  private:
    void Fill() {
        while (started_ < count_ && inFlight_.size() < ahead_)
            inFlight_.push_back(StartPixelWork(make_(started_++)));
    }

    std::size_t count_;
    std::size_t ahead_;
    Maker make_;
    std::size_t started_ = 0;
    std::size_t taken_ = 0;
    std::deque<PixelTask<R>> inFlight_;
};

// Work handed to the pool whose outcome the caller takes later, in the order
// it was handed over: then(result) runs on the caller's side once the work
// is done, at the latest when the limit of outstanding work is reached or at
// Finish. So a run can write its files on the pool, behind it, and still do
// what follows each write (and its own end) in order.
class PixelWriteBehind {
  public:
    explicit PixelWriteBehind(std::size_t limit = PixelWindow()) : limit_(limit < 1 ? 1 : limit) {}
    // Dropped before Finish (its run failed), the writes under way are let
    // end first, without their follow-ups: the run is over only once nothing
    // of it is written any more (a folder moved meanwhile keeps no new file).
    ~PixelWriteBehind() {
        for (const Pending &p : pending_)
            p.task.Settle();
    }
    PixelWriteBehind(const PixelWriteBehind &) = delete;
    PixelWriteBehind &operator=(const PixelWriteBehind &) = delete;

    template <class F> void Add(F work, std::function<void(bool)> then = {}) {
        while (pending_.size() >= limit_)
            TakeOldest();
        pending_.push_back({StartPixelWork(std::move(work)), std::move(then)});
        // Outcomes already there are taken at once, so that their follow-up
        // does not wait for the limit.
        while (!pending_.empty() && pending_.front().task.IsReady())
            TakeOldest();
    }
    // Takes every outcome, in order.
    void Finish() {
        while (!pending_.empty())
            TakeOldest();
    }
    bool Idle() const { return pending_.empty(); }

  private:
    struct Pending {
        PixelTask<bool> task;
        std::function<void(bool)> then;
    };
    void TakeOldest() {
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        const bool ok = p.task.Await();
        if (p.then)
            p.then(ok);
    }
    std::size_t limit_;
    std::deque<Pending> pending_;
};
