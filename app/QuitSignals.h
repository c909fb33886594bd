#pragma once
#include <memory>

class QSocketNotifier;
class VignoraApp;

// The system's requests to end the program -- SIGTERM when the desktop
// session ends, SIGINT, SIGHUP -- end it as its Quit does, without
// questions: the windows close and the preferences are written. Without
// this they would end the process on the spot, the preferences unsaved.
// The signal only wakes the event loop; the quit itself runs there.
class QuitSignals {
  public:
    explicit QuitSignals(VignoraApp &app);
    ~QuitSignals();
    QuitSignals(const QuitSignals &) = delete;
    QuitSignals &operator=(const QuitSignals &) = delete;

  private:
    std::unique_ptr<QSocketNotifier> notifier_;
};
