#pragma once
#include <functional>
#include <utility>

// An event a control or window raises: the program binds its handler once
// (`PushSave->Action = [this] { PushSave_Action(); };`) and the framework
// raises it by calling it. Raising an event nobody handles does nothing and
// answers the result type's default (false for the Boolean events, which
// means "not handled").
template <class Signature> class Event;

template <class R, class... Args> class Event<R(Args...)> {
  public:
    Event() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F, Args...>>>
    Event(F f) : handler_(std::move(f)) {}
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F, Args...>>>
    Event &operator=(F f) {
        handler_ = std::move(f);
        return *this;
    }
    Event &operator=(std::nullptr_t) {
        handler_ = nullptr;
        return *this;
    }

    bool IsHandled() const { return bool(handler_); }
    explicit operator bool() const { return bool(handler_); }

    R operator()(Args... args) const {
        if (!handler_) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        // A handler may rebind or clear the event while it runs; work on a copy.
        auto h = handler_;
        return h(std::forward<Args>(args)...);
    }

  private:
    std::function<R(Args...)> handler_;
};
