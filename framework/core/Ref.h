#pragma once
#include "framework/core/Exceptions.h"

#include <memory>

// A shared, reference-counted object that may be nil. Reaching through a nil
// reference raises NilObjectException instead of crashing, because the
// program's routines report a missing object and carry on.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(std::shared_ptr<T> p) : p_(std::move(p)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U *, T *>>>
    Ref(const Ref<U> &other) : p_(other.shared()) {}

    T *operator->() const { return &get(); }
    T &operator*() const { return get(); }
    T &get() const {
        if (!p_)
            throw NilObjectException();
        return *p_;
    }
    T *raw() const { return p_.get(); }
    const std::shared_ptr<T> &shared() const { return p_; }

    bool IsNil() const { return !p_; }
    explicit operator bool() const { return bool(p_); }
    friend bool operator==(const Ref &a, const Ref &b) { return a.p_ == b.p_; }
    friend bool operator==(const Ref &a, std::nullptr_t) { return !a.p_; }

  private:
    std::shared_ptr<T> p_;
};

template <class T, class... Args> Ref<T> MakeRef(Args &&...args) {
    return Ref<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

// Casts between references the way the program tests "x IsA T".
template <class T, class U> Ref<T> RefCast(const Ref<U> &r) {
    return Ref<T>(std::dynamic_pointer_cast<T>(r.shared()));
}
