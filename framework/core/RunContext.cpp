#include "framework/core/RunContext.h"

#include <utility>

namespace {
// Per OS thread: the fibers share the main thread's and the scheduler swaps
// it, each pool thread has one for the job it is doing.
thread_local std::shared_ptr<RunContext> t_current;
} // namespace

std::shared_ptr<RunContext> RunContext::Current() {
    return t_current;
}

std::shared_ptr<RunContext> RunContext::Exchange(std::shared_ptr<RunContext> context) {
    return std::exchange(t_current, std::move(context));
}
