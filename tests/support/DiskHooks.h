#pragma once
// For tests that link the disk stand-in (vg_disk_shim): the world changed
// at a chosen point of the program's work. Every file the program writes
// arrives by a rename (a new file put in place), so "just as the program
// puts this file in place" names any step of a run.
#include <QFile>
#include <QString>
#include <atomic>
#include <functional>

// The disk under folder takes bytes more (shared by all its files), then
// fails writes with ENOSPC; closeFails fails every close of a file written
// there too. vg_disk_clear gives the disk its room back.
extern "C" void vg_disk_fill(const char *folder, long long bytes, int closeFails);
extern "C" void vg_disk_clear(void);
extern "C" void vg_disk_on_rename(const char *folder,
                                  void (*hook)(const char *from, const char *to, void *data),
                                  void *data);
extern "C" void vg_disk_on_close(const char *folder, void (*hook)(const char *path, void *data),
                                 void *data);

namespace TestSupport {

// What the hooks below share: the first path that passes when has act run
// just before the program goes on, on whichever thread it comes (the
// program's own or the pixel pool's); once.
class FirstPathHook {
  public:
    FirstPathHook(const FirstPathHook &) = delete;
    FirstPathHook &operator=(const FirstPathHook &) = delete;

    bool Fired() const { return fired_; }

  protected:
    FirstPathHook(std::function<bool(const QString &)> when, std::function<void()> act)
        : when_(std::move(when)), act_(std::move(act)) {}

    void Offer(const char *path) {
        bool first = false;
        if (fired_ || !when_(QFile::decodeName(path)) ||
            !fired_.compare_exchange_strong(first, true))
            return;
        act_();
    }

  private:
    std::function<bool(const QString &)> when_;
    std::function<void()> act_;
    std::atomic<bool> fired_{false};
};

// The first time the program puts a file in place under folder whose path
// (the rename's target) passes when, act runs just before. Nothing more is
// watched once the object goes.
class OnFirstRename : public FirstPathHook {
  public:
    OnFirstRename(const QString &folder, std::function<bool(const QString &to)> when,
                  std::function<void()> act)
        : FirstPathHook(std::move(when), std::move(act)) {
        vg_disk_on_rename(QFile::encodeName(folder).constData(), &OnFirstRename::Hook, this);
    }
    ~OnFirstRename() { vg_disk_on_rename(nullptr, nullptr, nullptr); }

  private:
    static void Hook(const char *, const char *to, void *data) {
        static_cast<OnFirstRename *>(data)->Offer(to);
    }
};

// The first time the program closes a file it wrote under folder whose
// path passes when (a new file complete, before it is put in place under
// its name), act runs just before.
class OnFirstClose : public FirstPathHook {
  public:
    OnFirstClose(const QString &folder, std::function<bool(const QString &path)> when,
                 std::function<void()> act)
        : FirstPathHook(std::move(when), std::move(act)) {
        vg_disk_on_close(QFile::encodeName(folder).constData(), &OnFirstClose::Hook, this);
    }
    ~OnFirstClose() { vg_disk_on_close(nullptr, nullptr, nullptr); }

  private:
    static void Hook(const char *path, void *data) {
        static_cast<OnFirstClose *>(data)->Offer(path);
    }
};

} // namespace TestSupport
