#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// A model's listeners and how they hear of its changes, shared by the models
// that windows follow (the settings registry, the image list). Everything
// runs on the GUI thread (the program's threads are fibers on it), so
// nothing is locked.
//
//   Notices::Board<QString> board;
//   subscription_ = board.Listen([this](const QString &name) {...});
//   board.Tell(name);
namespace Notices {

struct Slot {
    bool active = true;
};

// Keeps a listener subscribed while it lives: destroying it or calling
// Cancel ends the subscription. Either may happen while listeners are being
// told, from inside a listener too; a cancelled listener is not called
// again, not even later in the notice under way.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::weak_ptr<Slot> slot) : slot_(std::move(slot)) {}
    Subscription(Subscription &&other) noexcept = default;
    Subscription &operator=(Subscription &&other) noexcept {
        if (this != &other) {
            Cancel();
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription() { Cancel(); }

    void Cancel() {
        if (auto slot = slot_.lock())
            slot->active = false;
        slot_.reset();
    }
    bool Active() const {
        const auto slot = slot_.lock();
        return slot && slot->active;
    }

  private:
    std::weak_ptr<Slot> slot_;
};

// Listeners are called in the order they subscribed; one subscribed during
// a notice hears the next one, not the one under way. A listener may cause
// notices itself: those are told once the one under way has reached every
// listener, so that all hear the notices in the order they were made. A
// listener that throws ends the telling (the notices still waiting are
// dropped), and the exception reaches the code that caused the notice.
template <class Notice> class Board {
  public:
    using Listener = std::function<void(const Notice &)>;

    [[nodiscard]] Subscription Listen(Listener listener) {
        DropCancelled();
        auto entry = std::make_shared<Entry>();
        entry->listener = std::move(listener);
        entries_.push_back(entry);
        return Subscription(entry);
    }

    void Tell(Notice notice) {
        pending_.push_back(std::move(notice));
        if (delivering_)
            return; // the loop below reaches it once the notice under way is told
        struct Guard {
            Board &board;
            ~Guard() {
                board.delivering_ = false;
                board.pending_.clear();
            }
        } guard{*this};
        delivering_ = true;
        while (!pending_.empty()) {
            const Notice told = std::move(pending_.front());
            pending_.pop_front();
            DropCancelled();
            const auto snapshot = entries_; // holds each listener alive while it runs
            for (const auto &entry : snapshot)
                if (entry->active)
                    entry->listener(told);
        }
    }

  private:
    struct Entry : Slot {
        Listener listener;
    };
    // Cancelled listeners are dropped lazily, so that cancelling never
    // touches the list while it is walked.
    void DropCancelled() {
        std::erase_if(entries_, [](const auto &entry) { return !entry->active; });
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    std::deque<Notice> pending_;
    bool delivering_ = false;
};

} // namespace Notices
