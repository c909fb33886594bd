// Opening folders in the built program: folders that the folder tree does not
// list on their way, paths that cannot be opened, and a folder among
// thousands of siblings that another program keeps changing.
#include "E2ESession.h"
#include "tests/app/PrivateBus.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct OpeningCase {
    const char *name;
    const char *start; // the folder above the start folder
    const char *open;  // the folder above the folder handed over the bus
};

void PrintTo(const OpeningCase &c, std::ostream *os) {
    *os << c.name;
}

const OpeningCase kOpeningCases[] = {
    {"Hidden", ".hidden", "html"},
    {"PagesFolder", "html", "files"},
    {"FilesFolder", "files", ".hidden"},
};

class EndToEndOpening : public ::testing::TestWithParam<OpeningCase> {};

// Started on a folder that lies in a hidden folder or one named like the
// program's own, the program reads it; handed another such folder over the
// bus, it answers true and reads that one; handed paths it cannot open, it
// answers false and names each in one alert, and so does a second launch.
TEST_P(EndToEndOpening, OpensWhatTheTreeDoesNotListAndNamesWhatCannotOpen) {
    SKIP_WITHOUT_BUS();
    const OpeningCase &c = GetParam();
    E2E::Session s;
    const QString start = s.Folder(QString("Album/") + c.start + "/Start");
    const QString open = s.Folder(QString("Album/") + c.open + "/Other");
    TestSupport::MakePicture(start + "/one.jpg");
    TestSupport::MakePicture(open + "/two.jpg");
    const QString gone = s.Root() + "/Album/gone";
    QString tooLong = s.Root();
    while (QFile::encodeName(tooLong).size() <= 4200)
        tooLong += "/" + QString(200, 'd');

    const E2E::Session::Result r =
        s.Run("opening.sh", {{"START", start}, {"OPEN", open}, {"GONE", gone}, {"LONG", tooLong}});
    ASSERT_EQ(r.exitCode, 0) << r.trace.toStdString();
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace.toStdString();
    EXPECT_FALSE(r.trace.contains("Sanitizer")) << r.trace.toStdString();
    EXPECT_TRUE(r.out.contains("OPEN: (true,)")) << r.trace.toStdString();
    EXPECT_TRUE(r.out.contains("GONE: (false,)")) << r.trace.toStdString();
    EXPECT_TRUE(r.out.contains("LONG: (false,)")) << r.trace.toStdString();
    EXPECT_TRUE(r.out.contains("SECOND: 1")) << r.trace.toStdString();
    EXPECT_TRUE(r.out.contains("ALIVE: (false,)")) << r.trace.toStdString();
    EXPECT_EQ(s.Notifications().count("Folder read"), 2) << r.trace.toStdString();

    const QStringList alerts = s.Alerts();
    ASSERT_EQ(alerts.size(), 3) << alerts.join('\n').toStdString();
    EXPECT_TRUE(alerts[0].contains("\"" + gone + "\" was not opened: it does not exist."))
        << alerts[0].toStdString();
    EXPECT_TRUE(alerts[1].contains(" was not opened: the path is too long: it has "))
        << alerts[1].toStdString();
    EXPECT_TRUE(alerts[1].contains(s.Root() + "/ddd")) << "it names the path's beginning";
    EXPECT_LT(alerts[1].size(), 400) << "shortened for display";
    // The running program names it again for the second launch: the log
    // says a repeated alert once more with its count, however long after.
    EXPECT_EQ(alerts[2], alerts[0] + " (× 2)")
        << "the running program names it for the second launch: " << alerts[2].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Folders, EndToEndOpening, ::testing::ValuesIn(kOpeningCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Waits for the bus name of the program; false when it never comes.
bool WaitForName(const QDBusConnection &bus, const QString &name) {
    return TestSupport::RunUntil([&] { return bus.interface()->isServiceRegistered(name); }, 60000);
}

// The time the program's main thread has spent running, in microseconds (the
// kernel's count of the task whose id is the process's). A loaded machine
// hands that time out more slowly, but a step of the program costs as much
// of it as on a quiet one. -1 when the kernel does not say.
qint64 MainThreadTimeUs(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 ns = file.readAll().split(' ').value(0).toLongLong(&ok);
    return ok ? ns / 1000 : -1;
}

qint64 MonotonicNs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The longest turn of the main loop of the program pid that ended between
// from and to (CLOCK_MONOTONIC), in microseconds of the main thread's time,
// as the loop stand-in logged it; 0 when none was logged.
qint64 LongestTurnUs(const QString &log, qint64 pid, qint64 from, qint64 to) {
    QFile file(log);
    qint64 longest = 0;
    if (!file.open(QIODevice::ReadOnly))
        return longest;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 3 || fields[0].toLongLong() != pid)
            continue;
        const qint64 at = fields[1].toLongLong();
        if (from <= at && at <= to)
            longest = std::max(longest, fields[2].toLongLong());
    }
    return longest;
}

// Waits until the program's main thread has been quiet for a while (less
// than a millisecond of its time in each of three tenths of a second on the
// clock); answers its time then, -1 when it never was within a minute. A
// loaded machine may only make the program look quiet early, never late.
qint64 TimeWhenQuiet(qint64 pid) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = MainThreadTimeUs(pid);
    for (int quiet = 0; quiet < 3 && clock.elapsed() < 60000;) {
        // A look at the program's time now and then, not a wait for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const qint64 now = MainThreadTimeUs(pid);
        quiet = now - last < 1000 ? quiet + 1 : 0;
        last = now;
    }
    return clock.elapsed() < 60000 ? last : -1;
}

bool LogHas(const QString &log, const QByteArray &line) {
    QFile file(log);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(line);
}

} // namespace

// The times hold for the program as it is shipped; the sanitizers' checks
// make every step some times slower.
#if defined(VIGNORA_SANITIZE) && VIGNORA_SANITIZE
constexpr int kSlower = 3;
// They slow the longest turn of the main loop more than the rest of the
// work; five times its bound is still well below a walk of the siblings in
// one turn.
constexpr int kSlowerTurn = 5;
#else
constexpr int kSlower = 1;
constexpr int kSlowerTurn = 1;
#endif

// The inner half of the test below, on the private bus where the stand-in
// notification service runs.
TEST(EndToEnd, DISABLED_OpensAmongChangingSiblingsInsideTheSession) {
    const QString parent = qEnvironmentVariable("VG_PARENT");
    const QString folder = qEnvironmentVariable("VG_FOLDER");
    const QString log = qEnvironmentVariable("LOG");
    const QString turns = qEnvironmentVariable("VG_TURNS");
    if (parent.isEmpty())
        GTEST_SKIP() << "run by EndToEnd.OpensAmongThousandsOfChangingSiblings";
    // Another program keeps removing and making the siblings again.
    std::atomic<bool> stop{false};
    std::thread changer([&] {
        for (int i = 0; !stop; i = (i + 1) % 3000) {
            const QByteArray sibling =
                QFile::encodeName(parent + QStringLiteral("/s%1").arg(i, 4, 10, QChar('0')));
            ::rmdir(sibling.constData());
            ::mkdir(sibling.constData(), 0755);
            // The pace of the other program's changes, not a wait for
            // anything: the folder changes all the time the program reads it.
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
    });
    struct Stop {
        std::atomic<bool> &stop;
        std::thread &changer;
        ~Stop() {
            stop = true;
            changer.join();
        }
    } stopChanger{stop, changer};

    QProcess vignora;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Every turn of the main loop that takes a millisecond or more of its
    // thread's time is logged.
    env.insert("LD_PRELOAD", qEnvironmentVariable("VG_LOOP_SHIM"));
    env.insert("VG_LOOP_LOG", turns);
    env.insert("ASAN_OPTIONS",
               (env.contains("ASAN_OPTIONS") ? env.value("ASAN_OPTIONS") + ":" : QString()) +
                   "verify_asan_link_order=0");
    vignora.setProcessEnvironment(env);
    vignora.setProcessChannelMode(QProcess::ForwardedChannels);
    vignora.start(qEnvironmentVariable("VIGNORA"), {});
    ASSERT_TRUE(vignora.waitForStarted());
    qDBusRegisterMetaType<QMap<QString, QString>>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(WaitForName(bus, "org.vignora.Vignora"));
    QDBusInterface program("org.vignora.Vignora", "/org/vignora/Vignora", "org.vignora.Vignora",
                           bus);
    program.setTimeout(60000);
    const auto ping = [&program] {
        QDBusReply<bool> reply = program.call("Send", QString("VgNa"), QString("ZZZZ"),
                                              QVariant::fromValue(QMap<QString, QString>()));
        return reply.isValid();
    };
    ASSERT_TRUE(ping()) << "answered once the start is done";

    // Measured in the program's own time, which a loaded machine does not
    // stretch: the folder is read and the tree walked down to it at the
    // cost of its two pictures and one look at each of the 3,000 siblings,
    // and no turn of the main loop meanwhile holds the bus for a walk
    // through them (the tree walks them a slice a turn).
    const qint64 pid = vignora.processId();
    const qint64 before = MainThreadTimeUs(pid);
    ASSERT_GE(before, 0) << "the kernel tells the program's time";
    const qint64 from = MonotonicNs();
    QElapsedTimer clock;
    clock.start();
    QDBusReply<bool> opened = program.call("Open", QStringList{folder});
    ASSERT_TRUE(opened.isValid()) << opened.error().message().toStdString();
    EXPECT_TRUE(opened.value());
    // Only a read that never ends is told by the clock.
    while (!LogHas(log, "\tFolder read\n") && clock.elapsed() < 60000)
        ASSERT_TRUE(ping());
    ASSERT_TRUE(LogHas(log, "\tFolder read\n"));
    const qint64 read = MainThreadTimeUs(pid) - before;
    const qint64 readAt = clock.elapsed();
    const qint64 quiet = TimeWhenQuiet(pid);
    ASSERT_GE(quiet, 0) << "the program was still at work a minute after the folder was read";
    const qint64 spent = quiet - before;
    const qint64 longest = LongestTurnUs(turns, pid, from, MonotonicNs());
    std::printf("folder read after %lld ms on the clock and %lld ms of the program's time, "
                "quiet after %lld ms of its time; the longest turn of its loop took %lld ms\n",
                static_cast<long long>(readAt), static_cast<long long>(read / 1000),
                static_cast<long long>(spent / 1000), static_cast<long long>(longest / 1000));
    EXPECT_LT(spent, 3000000 * kSlower) << "read and walked in " << spent << " us";
    EXPECT_LT(longest, 40000 * kSlowerTurn) << "a turn of the main loop took " << longest << " us";
    vignora.terminate();
    vignora.waitForFinished(30000);
}

// A folder whose parent holds 3,000 siblings that another program keeps
// changing is read and shown in the tree within seconds of the program's
// own time, and its main loop keeps turning meanwhile.
TEST(EndToEnd, OpensAmongThousandsOfChangingSiblings) {
    SKIP_WITHOUT_BUS();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::unique_ptr<QTemporaryDir> scratch = TestSupport::ManyFoldersScratch();
    const QString parent = scratch->path() + "/Parent";
    const QString folder = parent + "/t Pics";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(TestSupport::MakeSiblingFolders(parent, 3000));
    for (const char *name : {"a.jpg", "b.jpg"})
        TestSupport::MakePicture(folder + "/" + name);
    const QString log = tmp.path() + "/notifications.log";
    const PrivateBus::Result run = PrivateBus::RunInner(
        "EndToEnd.DISABLED_OpensAmongChangingSiblingsInsideTheSession",
        "org.freedesktop.Notifications",
        {{"VG_PARENT", parent},
         {"VG_FOLDER", folder},
         {"LOG", log},
         {"VG_TURNS", tmp.path() + "/turns.log"},
         {"VG_LOOP_SHIM", TestSupport::BinaryDir() + "/tests/libvg_loop_shim.so"},
         {"VIGNORA", TestSupport::BinaryDir() + "/bin/vignora"}},
        tmp.path() + "/root", 120000);
    EXPECT_EQ(run.exitCode, 0) << run.trace.toStdString();
    // The figures of the inner half, for the log of a run that passes.
    for (const QString &line : run.trace.split('\n'))
        if (line.startsWith("folder read after "))
            std::printf("%s\n", qPrintable(line));
    EXPECT_TRUE(run.trace.contains("[       OK ] EndToEnd.DISABLED_OpensAmongChanging"))
        << run.trace.toStdString();
    EXPECT_FALSE(run.trace.contains("Sanitizer")) << run.trace.toStdString();
}
