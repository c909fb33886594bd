/* The program's main loop as the tests see it. Preloaded into the program
 * (LD_PRELOAD), it times each turn of the main thread's event loop: the work
 * between two of its waits (poll and ppoll, which every turn of Qt's and
 * GLib's loops passes), in the thread's own processor time. A loaded machine
 * stretches a turn on the clock, not in that time, so a test can bound the
 * longest turn whatever the load.
 *   VG_LOOP_LOG          the file that gets one line for each turn that took
 *                        at least VG_LOOP_AT_LEAST_US microseconds (1000 when
 *                        unset): "<process id> <CLOCK_MONOTONIC at its end, in
 *                        ns> <its length, in microseconds of the thread's
 *                        time>"; a program the first one starts inherits the
 *                        setting and writes lines of its own
 * Other threads, and a program without VG_LOOP_LOG, pass through untouched. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static int logFd = -2; /* -2: not yet opened, -1: no log */
static long long atLeastNs = 1000000;
/* The thread's time when the turn under way began; -1 before the first wait. */
static long long turnStart = -1;

static long long now_ns(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

/* Only the main thread's loop is timed; its id is the process's. */
static int on_main_thread(void) {
    static __thread int known = -1;
    if (known < 0)
        known = syscall(SYS_gettid) == getpid();
    return known;
}

static int log_fd(void) {
    if (logFd != -2)
        return logFd;
    logFd = -1;
    const char *path = getenv("VG_LOOP_LOG");
    if (!path || !*path)
        return logFd;
    const char *least = getenv("VG_LOOP_AT_LEAST_US");
    if (least && *least)
        atLeastNs = atoll(least) * 1000LL;
    logFd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return logFd;
}

/* The loop is about to wait: the turn that ran since the last wait ends. */
static void turn_ends(void) {
    if (!on_main_thread() || log_fd() < 0 || turnStart < 0)
        return;
    const long long spent = now_ns(CLOCK_THREAD_CPUTIME_ID) - turnStart;
    if (spent < atLeastNs)
        return;
    char line[96];
    const int n = snprintf(line, sizeof line, "%d %lld %lld\n", (int)getpid(),
                           now_ns(CLOCK_MONOTONIC), spent / 1000);
    if (n > 0 && write(logFd, line, (size_t)n) < 0) {
        /* A lost line only makes the log shorter. */
    }
}

static void turn_starts(void) {
    if (on_main_thread() && log_fd() >= 0)
        turnStart = now_ns(CLOCK_THREAD_CPUTIME_ID);
}

int poll(struct pollfd *fds, nfds_t count, int timeout) {
    static int (*real)(struct pollfd *, nfds_t, int);
    if (!real)
        real = (int (*)(struct pollfd *, nfds_t, int))dlsym(RTLD_NEXT, "poll");
    turn_ends();
    const int r = real(fds, count, timeout);
    turn_starts();
    return r;
}

int ppoll(struct pollfd *fds, nfds_t count, const struct timespec *timeout, const sigset_t *mask) {
    static int (*real)(struct pollfd *, nfds_t, const struct timespec *, const sigset_t *);
    if (!real)
        real = (int (*)(struct pollfd *, nfds_t, const struct timespec *, const sigset_t *))dlsym(
            RTLD_NEXT, "ppoll");
    turn_ends();
    const int r = real(fds, count, timeout, mask);
    turn_starts();
    return r;
}

/* The fortified forms, for callers built with _FORTIFY_SOURCE. */
int __poll_chk(struct pollfd *fds, nfds_t count, int timeout, size_t size) {
    static int (*real)(struct pollfd *, nfds_t, int, size_t);
    if (!real)
        real = (int (*)(struct pollfd *, nfds_t, int, size_t))dlsym(RTLD_NEXT, "__poll_chk");
    turn_ends();
    const int r = real(fds, count, timeout, size);
    turn_starts();
    return r;
}

int __ppoll_chk(struct pollfd *fds, nfds_t count, const struct timespec *timeout,
                const sigset_t *mask, size_t size) {
    static int (*real)(struct pollfd *, nfds_t, const struct timespec *, const sigset_t *, size_t);
    if (!real)
        real = (int (*)(struct pollfd *, nfds_t, const struct timespec *, const sigset_t *,
                        size_t))dlsym(RTLD_NEXT, "__ppoll_chk");
    turn_ends();
    const int r = real(fds, count, timeout, mask, size);
    turn_starts();
    return r;
}
