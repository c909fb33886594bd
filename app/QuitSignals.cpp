/*
 * Turns termination signals into an ordinary quit on the event loop: the handler writes one byte
 * to a socket pair, and the notifier on the other end reads it and calls the application. The
 * descriptors are file-wide because a signal handler receives no object.
 */
#include "app/QuitSignals.h"

#include "app/VignoraApp.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int wakeFds[2] = {-1, -1}; // [0] written by the handler, [1] read by the loop
const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void OnQuitSignal(int) {
    // write may change errno, which the interrupted code might be about to read, so it is put back
    // afterwards.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFds[0], &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(VignoraApp &app) {
    // Without the socket pair no handler is installed, and the signals keep the effect they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeFds) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(wakeFds[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [&app] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(wakeFds[1], &byte, 1);
        app.QuitWithoutQuestions();
    });
    // Installed last, once the socket and its notifier are ready to take a byte.
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

// Default actions return first so that no later signal writes to a closed descriptor; the notifier
// goes before the socket it watches.
QuitSignals::~QuitSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
    notifier_.reset();
    for (int &fd : wakeFds)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
}
