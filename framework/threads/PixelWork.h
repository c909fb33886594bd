#pragma once
#include "framework/threads/Thread.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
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

// Runs f() on the pixel pool and returns its result; an exception thrown by f
// is rethrown here. Inside a fiber the other fibers and the event loop run
// while f works. On the main context f simply runs here.
template <class F> auto AwaitPixelWork(F f) -> std::invoke_result_t<F &> {
    using R = std::invoke_result_t<F &>;
    if (!OnFiber())
        return f();
    auto state = std::make_shared<detail::PixelJob<R>>();
    // The job holds the state, so it stays valid even if the fiber is gone.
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
    detail::WaitPixelJob(state);
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<R>)
        return std::move(*state->value);
}
