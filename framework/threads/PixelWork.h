#pragma once
#include "framework/threads/Thread.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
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
