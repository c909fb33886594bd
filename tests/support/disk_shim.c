/* A disk that fills up, for the tests: it stands between the program and the
 * C library's write and close and lets only so many bytes reach the files
 * under one folder; then writes are cut short and fail with ENOSPC, as on a
 * full disk. Everything else passes through untouched.
 *
 * Preloaded into a program (LD_PRELOAD) it is set through the environment:
 *   VG_DISK_UNDER  the folder whose files the full disk holds
 *   VG_DISK_BYTES  how many bytes still fit (shared by all those files)
 *   VG_DISK_CLOSE  when set, closing such a file fails with ENOSPC as well
 *                  (the data was kept; the report comes late, as on NFS)
 *   VG_CUT_AFTER_RENAMES  the power goes (SIGKILL) when the program is about
 *                  to rename a file under the folder for the time after this
 *                  many renames
 *   VG_DISK_READONLY  when set, the folder takes nothing, as a folder the
 *                  user may not write (EACCES): asked, it is not writable;
 *                  files under it do not open for writing, nothing is made,
 *                  renamed or removed in it. Root is held to it too.
 *   VG_HOLD_AFTER_RENAMES  the renames under the folder after this many
 *                  wait until the file VG_HOLD_FILE exists; the first one to
 *                  wait makes VG_HOLD_FILE.held (the world may then change
 *                  under a program caught mid-run)
 * Linked into a test it is set through vg_disk_fill() and vg_disk_clear(),
 * vg_disk_on_rename() lets the test change the world just as the program
 * puts a file in place under a folder (every replaced or new file of the
 * program arrives by a rename), and vg_disk_on_close() just as the program
 * closes a file it wrote there (a new file complete, not yet in place). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
/* Set while this thread holds the lock for a write or a close. A signal
 * handler that writes (the program wakes its loop from one) may interrupt it
 * there; its write must not wait for a lock its own thread holds. */
static __thread int busy;

/* Takes the lock, unless this thread already holds it: 0 then, and the
 * caller passes the call through untouched. */
static int enter(void) {
    if (busy)
        return 0;
    busy = 1;
    pthread_mutex_lock(&lock);
    return 1;
}

static void leave(void) {
    pthread_mutex_unlock(&lock);
    busy = 0;
}
static int configured;
static char under[4096];
static long long budget = -1; /* -1: no limit */
static int failClose;
static long long renamesLeft = -1; /* -1: the power stays */
static int readOnly;
static long long holdAfter = -1; /* -1: no rename waits */
static char holdFile[4096];

static void from_environment(void) {
    if (configured)
        return;
    configured = 1;
    const char *u = getenv("VG_DISK_UNDER");
    if (!u || !*u)
        return;
    snprintf(under, sizeof under, "%s", u);
    const char *b = getenv("VG_DISK_BYTES");
    budget = b ? atoll(b) : -1;
    failClose = getenv("VG_DISK_CLOSE") != NULL;
    const char *cut = getenv("VG_CUT_AFTER_RENAMES");
    if (cut)
        renamesLeft = atoll(cut);
    readOnly = getenv("VG_DISK_READONLY") != NULL;
    const char *hold = getenv("VG_HOLD_AFTER_RENAMES");
    const char *file = getenv("VG_HOLD_FILE");
    if (hold && file && *file) {
        holdAfter = atoll(hold);
        snprintf(holdFile, sizeof holdFile, "%s", file);
    }
}

void vg_disk_fill(const char *folder, long long bytes, int closeFails) {
    pthread_mutex_lock(&lock);
    configured = 1;
    snprintf(under, sizeof under, "%s", folder);
    budget = bytes;
    failClose = closeFails;
    pthread_mutex_unlock(&lock);
}

void vg_disk_clear(void) {
    pthread_mutex_lock(&lock);
    configured = 1;
    under[0] = 0;
    budget = -1;
    failClose = 0;
    pthread_mutex_unlock(&lock);
}

/* The descriptor is a regular file under the folder, open for writing. */
static int on_full_disk(int fd) {
    if (!under[0])
        return 0;
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        return 0;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n < 0)
        return 0;
    target[n] = 0;
    size_t len = strlen(under);
    return strncmp(target, under, len) == 0 && (target[len] == '/' || target[len] == 0);
}

/* How much of count may be written now; 0 sets ENOSPC. -1: no limit here. */
static long long allowance(int fd, size_t count) {
    long long allowed = -1;
    if (!enter())
        return allowed;
    from_environment();
    if (budget >= 0 && on_full_disk(fd)) {
        allowed = (long long)count < budget ? (long long)count : budget;
        budget -= allowed;
    }
    leave();
    return allowed;
}

ssize_t write(int fd, const void *buf, size_t count) {
    static ssize_t (*real)(int, const void *, size_t);
    if (!real)
        real = (ssize_t(*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
    long long allowed = allowance(fd, count);
    if (allowed == 0 && count > 0) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buf, allowed < 0 ? count : (size_t)allowed);
}

ssize_t pwrite64(int fd, const void *buf, size_t count, off_t offset) {
    static ssize_t (*real)(int, const void *, size_t, off_t);
    if (!real)
        real = (ssize_t(*)(int, const void *, size_t, off_t))dlsym(RTLD_NEXT, "pwrite64");
    long long allowed = allowance(fd, count);
    if (allowed == 0 && count > 0) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buf, allowed < 0 ? count : (size_t)allowed, offset);
}

ssize_t pwrite(int fd, const void *buf, size_t count, off_t offset) {
    return pwrite64(fd, buf, count, offset);
}

ssize_t writev(int fd, const struct iovec *iov, int iovcnt) {
    static ssize_t (*real)(int, const struct iovec *, int);
    if (!real)
        real = (ssize_t(*)(int, const struct iovec *, int))dlsym(RTLD_NEXT, "writev");
    if (!enter())
        return real(fd, iov, iovcnt);
    from_environment();
    int limited = budget >= 0 && on_full_disk(fd);
    leave();
    if (!limited)
        return real(fd, iov, iovcnt);
    /* One piece at a time, each through write above. */
    ssize_t done = 0;
    for (int i = 0; i < iovcnt; ++i) {
        ssize_t n = write(fd, iov[i].iov_base, iov[i].iov_len);
        if (n < 0)
            return done > 0 ? done : -1;
        done += n;
        if ((size_t)n < iov[i].iov_len)
            break;
    }
    return done;
}

static void before_close_hook(int fd);

int close(int fd) {
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "close");
    before_close_hook(fd);
    if (!enter())
        return real(fd);
    from_environment();
    int fails = failClose && on_full_disk(fd);
    leave();
    int rc = real(fd);
    if (rc == 0 && fails) {
        errno = ENOSPC;
        return -1;
    }
    return rc;
}

/* The path that from names, relative to the folder dir (a descriptor, or
 * AT_FDCWD), as an absolute path in buf; empty when it cannot be told. */
static void absolute(int dir, const char *from, char *buf, size_t size) {
    buf[0] = 0;
    if (!from)
        return;
    if (from[0] == '/') {
        snprintf(buf, size, "%s", from);
        return;
    }
    char link[64], base[4096];
    if (dir == AT_FDCWD)
        snprintf(link, sizeof link, "/proc/self/cwd");
    else
        snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
    ssize_t n = readlink(link, base, sizeof base - 1);
    if (n < 0)
        return;
    base[n] = 0;
    snprintf(buf, size, "%s/%s", base, from);
}

static void wait_for_release(void) {
    char held[4200];
    snprintf(held, sizeof held, "%s.held", holdFile);
    int fd = open(held, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        close(fd);
    while (access(holdFile, F_OK) != 0)
        usleep(10000);
}

/* A rename of a path under the folder, counted; the one past the count is
 * never made: the process ends first, as when the power goes. Past the
 * count of holds it waits for the release. */
static void before_rename(int dir, const char *from) {
    char path[4200];
    absolute(dir, from, path, sizeof path);
    pthread_mutex_lock(&lock);
    from_environment();
    size_t len = strlen(under);
    int inside = under[0] && path[0] == '/' && strncmp(path, under, len) == 0 &&
                 (path[len] == '/' || path[len] == 0);
    int cut = inside && renamesLeft >= 0 && renamesLeft-- == 0;
    int hold = inside && holdAfter >= 0 && holdAfter-- <= 0;
    if (holdAfter < 0 && hold)
        holdAfter = 0;
    pthread_mutex_unlock(&lock);
    if (cut)
        raise(SIGKILL);
    if (hold)
        wait_for_release();
}

/* The test's hook on renames under hookFolder (see vg_disk_on_rename). */
static char hookFolder[4096];
static void (*renameHook)(const char *from, const char *to, void *data);
static void *hookData;
static __thread int inHook;

void vg_disk_on_rename(const char *folder, void (*hook)(const char *from, const char *to, void *),
                       void *data) {
    pthread_mutex_lock(&lock);
    snprintf(hookFolder, sizeof hookFolder, "%s", hook && folder ? folder : "");
    renameHook = hook;
    hookData = data;
    pthread_mutex_unlock(&lock);
}

static int under_folder(const char *path, const char *folder) {
    size_t len = strlen(folder);
    return folder[0] && path[0] == '/' && strncmp(path, folder, len) == 0 &&
           (path[len] == '/' || path[len] == 0);
}

/* Calls the hook, outside the lock and never from within itself, before a
 * rename whose source or target lies under its folder. */
static void before_rename_hook(int fromDir, const char *from, int toDir, const char *to) {
    if (inHook)
        return;
    char a[4200], b[4200];
    absolute(fromDir, from, a, sizeof a);
    absolute(toDir, to, b, sizeof b);
    pthread_mutex_lock(&lock);
    void (*hook)(const char *, const char *, void *) = renameHook;
    void *data = hookData;
    int inside = hook && (under_folder(a, hookFolder) || under_folder(b, hookFolder));
    pthread_mutex_unlock(&lock);
    if (!inside)
        return;
    inHook = 1;
    hook(a, b, data);
    inHook = 0;
}

/* The test's hook on closes of files written under closeFolder (see
 * vg_disk_on_close). */
static char closeFolder[4096];
static void (*closeHook)(const char *path, void *data);
static void *closeData;

void vg_disk_on_close(const char *folder, void (*hook)(const char *path, void *), void *data) {
    pthread_mutex_lock(&lock);
    snprintf(closeFolder, sizeof closeFolder, "%s", hook && folder ? folder : "");
    closeHook = hook;
    closeData = data;
    pthread_mutex_unlock(&lock);
}

/* Calls the hook, outside the lock and never from within itself (nor from a
 * signal handler that interrupted the shim), before a regular file open for
 * writing under its folder is closed. */
static void before_close_hook(int fd) {
    if (inHook || busy)
        return;
    char folder[4096];
    pthread_mutex_lock(&lock);
    void (*hook)(const char *, void *) = closeHook;
    void *data = closeData;
    snprintf(folder, sizeof folder, "%s", closeFolder);
    pthread_mutex_unlock(&lock);
    if (!hook)
        return;
    int flags = fcntl(fd, F_GETFL);
    struct stat st;
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 0)
        return;
    path[n] = 0;
    if (!under_folder(path, folder))
        return;
    inHook = 1;
    hook(path, data);
    inHook = 0;
}

static int read_only_at(int dir, const char *path);
static int refused(void);

int rename(const char *from, const char *to) {
    static int (*real)(const char *, const char *);
    if (!real)
        real = (int (*)(const char *, const char *))dlsym(RTLD_NEXT, "rename");
    before_rename_hook(AT_FDCWD, from, AT_FDCWD, to);
    before_rename(AT_FDCWD, from);
    if (read_only_at(AT_FDCWD, from) || read_only_at(AT_FDCWD, to))
        return refused();
    return real(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to) {
    static int (*real)(int, const char *, int, const char *);
    if (!real)
        real = (int (*)(int, const char *, int, const char *))dlsym(RTLD_NEXT, "renameat");
    before_rename_hook(fromDir, from, toDir, to);
    before_rename(fromDir, from);
    if (read_only_at(fromDir, from) || read_only_at(toDir, to))
        return refused();
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags) {
    static int (*real)(int, const char *, int, const char *, unsigned int);
    if (!real)
        real = (int (*)(int, const char *, int, const char *, unsigned int))dlsym(RTLD_NEXT,
                                                                                  "renameat2");
    before_rename_hook(fromDir, from, toDir, to);
    before_rename(fromDir, from);
    if (read_only_at(fromDir, from) || read_only_at(toDir, to))
        return refused();
    return real(fromDir, from, toDir, to, flags);
}

/* The path (relative to dir) lies under the read-only folder. */
static int read_only_at(int dir, const char *path) {
    pthread_mutex_lock(&lock);
    from_environment();
    int on = readOnly && under[0];
    pthread_mutex_unlock(&lock);
    if (!on)
        return 0;
    char full[4200];
    absolute(dir, path, full, sizeof full);
    size_t len = strlen(under);
    return full[0] == '/' && strncmp(full, under, len) == 0 && (full[len] == '/' || full[len] == 0);
}

static int refused(void) {
    errno = EACCES;
    return -1;
}

int faccessat(int dir, const char *path, int mode, int flags) {
    static int (*real)(int, const char *, int, int);
    if (!real)
        real = (int (*)(int, const char *, int, int))dlsym(RTLD_NEXT, "faccessat");
    if ((mode & W_OK) && read_only_at(dir, path))
        return refused();
    return real(dir, path, mode, flags);
}

int access(const char *path, int mode) {
    return faccessat(AT_FDCWD, path, mode, 0);
}

int euidaccess(const char *path, int mode) {
    return faccessat(AT_FDCWD, path, mode, AT_EACCESS);
}

int eaccess(const char *path, int mode) {
    return euidaccess(path, mode);
}

static int writes(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0;
}

/* The mode an open call was given: there only when it may make the file. */
#define MODE_OF_OPEN(mode, flags)                                                                  \
    mode_t mode = 0;                                                                               \
    if ((flags) & (O_CREAT | __O_TMPFILE)) {                                                       \
        va_list args;                                                                              \
        va_start(args, flags);                                                                     \
        mode = va_arg(args, mode_t);                                                               \
        va_end(args);                                                                              \
    }

int openat64(int dir, const char *path, int flags, ...) {
    static int (*real)(int, const char *, int, ...);
    if (!real)
        real = (int (*)(int, const char *, int, ...))dlsym(RTLD_NEXT, "openat64");
    MODE_OF_OPEN(mode, flags);
    if (writes(flags) && read_only_at(dir, path))
        return refused();
    return real(dir, path, flags, mode);
}

int openat(int dir, const char *path, int flags, ...) {
    MODE_OF_OPEN(mode, flags);
    return openat64(dir, path, flags, mode);
}

int open64(const char *path, int flags, ...) {
    MODE_OF_OPEN(mode, flags);
    return openat64(AT_FDCWD, path, flags, mode);
}

int open(const char *path, int flags, ...) {
    MODE_OF_OPEN(mode, flags);
    return openat64(AT_FDCWD, path, flags, mode);
}

int creat(const char *path, mode_t mode) {
    return openat64(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

int creat64(const char *path, mode_t mode) {
    return creat(path, mode);
}

int mkdirat(int dir, const char *path, mode_t mode) {
    static int (*real)(int, const char *, mode_t);
    if (!real)
        real = (int (*)(int, const char *, mode_t))dlsym(RTLD_NEXT, "mkdirat");
    if (read_only_at(dir, path))
        return refused();
    return real(dir, path, mode);
}

int mkdir(const char *path, mode_t mode) {
    return mkdirat(AT_FDCWD, path, mode);
}

int unlinkat(int dir, const char *path, int flags) {
    static int (*real)(int, const char *, int);
    if (!real)
        real = (int (*)(int, const char *, int))dlsym(RTLD_NEXT, "unlinkat");
    if (read_only_at(dir, path))
        return refused();
    return real(dir, path, flags);
}

int unlink(const char *path) {
    return unlinkat(AT_FDCWD, path, 0);
}

int rmdir(const char *path) {
    return unlinkat(AT_FDCWD, path, AT_REMOVEDIR);
}
