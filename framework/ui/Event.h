#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// An event a control or window raises. The window binds its own handler by
// assignment (`PushSave->Action = [this] { PushSave_Action(); };`), and
// further listeners (a settings binding, a test) join with Add and leave with
// Remove, so that several parties can follow one control.
//
// Listeners and their order:
//   - The handler is the one listener that assignment sets: assigning again
//     replaces it and assigning nullptr removes it; listeners added with Add
//     stay either way. This is the meaning assignment has always had for the
//     window's code.
//   - Add(f, BeforeHandler) listeners run first, then the handler, then the
//     Add(f) (AfterHandler) listeners; within each group in the order they
//     were added. A binding that writes a control's setting joins before the
//     handler, so that the window's handler already sees the new value.
//
// Results:
//   - Raising an event without listeners does nothing and answers the result
//     type's default (false for the Boolean events, meaning "not handled").
//   - Boolean events (a key, a mouse press, a contextual menu) mean "handled"
//     by true: the listeners run in order until one answers true, which is
//     the event's answer; the listeners after it do not run. When none
//     answers true the answer is false.
//   - Events of another result type answer the result of the last listener.
//
// Changes while the event is raised: a listener may add, remove or replace
// listeners (itself included), or end the object that owns the event. A
// listener added during a raise first runs at the next raise; one removed
// during a raise does not run in it if it has not run yet; when the event
// itself goes away, the listeners that have not run yet do not run.
enum class ListenerOrder { BeforeHandler, AfterHandler };

// Removes its listener when it goes away (a window that follows an event of
// an object that outlives it). Harmless once the event has gone.
class ScopedListener {
  public:
    ScopedListener() = default;
    explicit ScopedListener(std::function<void()> remove) : remove_(std::move(remove)) {}
    ScopedListener(ScopedListener &&other) noexcept : remove_(std::exchange(other.remove_, {})) {}
    ScopedListener &operator=(ScopedListener &&other) noexcept {
        if (this != &other) {
            Reset();
            remove_ = std::exchange(other.remove_, {});
        }
        return *this;
    }
    ScopedListener(const ScopedListener &) = delete;
    ScopedListener &operator=(const ScopedListener &) = delete;
    ~ScopedListener() { Reset(); }

    // Removes the listener now.
    void Reset() {
        if (auto remove = std::exchange(remove_, {}))
            remove();
    }

  private:
    std::function<void()> remove_;
};

template <class Signature> class Event;

template <class R, class... Args> class Event<R(Args...)> {
    // Each listener gets the same arguments in turn, so none may be moved
    // from.
    static_assert(!(std::is_rvalue_reference_v<Args> || ...),
                  "event arguments are passed to every listener; use values or references");

    template <class F>
    static constexpr bool isListener =
        !std::is_same_v<std::decay_t<F>, Event> && std::is_invocable_r_v<R, F, Args...>;

  public:
    // Names a listener for Remove; 0 is never a listener.
    using ListenerId = std::uint64_t;

    Event() = default;
    template <class F, class = std::enable_if_t<isListener<F>>> Event(F f) {
        SetHandler(std::move(f));
    }
    // A copy has its own listeners, calling the same functions.
    Event(const Event &other) { copyFrom(other); }
    Event &operator=(const Event &other) {
        if (this != &other) {
            Clear();
            copyFrom(other);
        }
        return *this;
    }
    Event(Event &&other) noexcept : state_(std::move(other.state_)) {}
    Event &operator=(Event &&other) noexcept {
        if (this != &other) {
            Clear();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~Event() { Clear(); }

    // Sets the handler (the window's own listener), replacing the former one.
    template <class F, class = std::enable_if_t<isListener<F>>> Event &operator=(F f) {
        SetHandler(std::move(f));
        return *this;
    }
    // Removes the handler; added listeners stay.
    Event &operator=(std::nullptr_t) {
        if (state_)
            state_->erase([](const Entry &e) { return e.group == Group::Handler; });
        return *this;
    }

    // Adds a listener besides the handler; answers its id for Remove.
    template <class F, class = std::enable_if_t<isListener<F>>>
    ListenerId Add(F f, ListenerOrder order = ListenerOrder::AfterHandler) {
        return insert(std::function<R(Args...)>(std::move(f)),
                      order == ListenerOrder::BeforeHandler ? Group::Before : Group::After);
    }
    // Adds a listener that is removed when the answered object goes.
    template <class F, class = std::enable_if_t<isListener<F>>>
    [[nodiscard]] ScopedListener AddScoped(F f, ListenerOrder order = ListenerOrder::AfterHandler) {
        const ListenerId id = Add(std::move(f), order);
        return ScopedListener([weak = std::weak_ptr<State>(state_), id] {
            if (auto state = weak.lock())
                state->erase([id](const Entry &e) { return e.id == id; });
        });
    }
    // Removes an added listener (or the handler, by the id HandlerId
    // answers); false when there is no such listener.
    bool Remove(ListenerId id) {
        return id != 0 && state_ && state_->erase([id](const Entry &e) { return e.id == id; });
    }
    // The handler's id, 0 when there is none.
    ListenerId HandlerId() const {
        if (state_)
            for (const auto &e : state_->entries)
                if (e->group == Group::Handler)
                    return e->id;
        return 0;
    }
    // Removes the handler and every listener.
    void Clear() {
        if (state_)
            state_->erase([](const Entry &) { return true; });
    }

    // True when anyone listens (the handler or an added listener).
    bool IsHandled() const { return ListenerCount() > 0; }
    explicit operator bool() const { return IsHandled(); }
    int ListenerCount() const { return state_ ? int(state_->entries.size()) : 0; }

    R operator()(Args... args) const {
        if (!state_ || state_->entries.empty())
            return R();
        // The listeners run from a snapshot: changes made while they run
        // touch the list, not this raise, and the entries stay alive even if
        // the event itself goes away meanwhile.
        if (state_->entries.size() == 1) {
            std::shared_ptr<Entry> only = state_->entries.front();
            return only->fn(args...);
        }
        const std::vector<std::shared_ptr<Entry>> snapshot = state_->entries;
        if constexpr (std::is_void_v<R>) {
            for (const auto &e : snapshot)
                if (e->live)
                    e->fn(args...);
        } else if constexpr (std::is_same_v<R, bool>) {
            for (const auto &e : snapshot)
                if (e->live && e->fn(args...))
                    return true;
            return false;
        } else {
            R result{};
            for (const auto &e : snapshot)
                if (e->live)
                    result = e->fn(args...);
            return result;
        }
    }

  private:
    enum class Group { Before, Handler, After };
    struct Entry {
        ListenerId id;
        Group group;
        std::function<R(Args...)> fn;
        bool live = true;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries; // by group, then by age
        ListenerId lastId = 0;

        template <class Pred> bool erase(Pred pred) {
            bool any = false;
            for (auto it = entries.begin(); it != entries.end();) {
                if (pred(**it)) {
                    (*it)->live = false; // a raise under way skips it
                    it = entries.erase(it);
                    any = true;
                } else {
                    ++it;
                }
            }
            return any;
        }
    };

    template <class F> void SetHandler(F f) {
        *this = nullptr;
        std::function<R(Args...)> fn(std::move(f));
        if (fn)
            insert(std::move(fn), Group::Handler);
    }

    ListenerId insert(std::function<R(Args...)> fn, Group group) {
        if (!fn)
            return 0;
        if (!state_)
            state_ = std::make_shared<State>();
        auto entry = std::make_shared<Entry>(Entry{++state_->lastId, group, std::move(fn)});
        auto &list = state_->entries;
        auto at = list.begin();
        while (at != list.end() && (*at)->group <= group)
            ++at;
        list.insert(at, std::move(entry));
        return state_->lastId;
    }

    void copyFrom(const Event &other) {
        if (!other.state_)
            return;
        state_ = std::make_shared<State>();
        state_->lastId = other.state_->lastId;
        for (const auto &e : other.state_->entries)
            state_->entries.push_back(std::make_shared<Entry>(Entry{e->id, e->group, e->fn}));
    }

    std::shared_ptr<State> state_;
};
