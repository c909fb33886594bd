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
#include <atomic>
#include <chrono>
#include <cstdio>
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

bool LogHas(const QString &log, const QByteArray &line) {
    QFile file(log);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(line);
}

} // namespace

// The times hold for the program as it is shipped; the sanitizers' checks
// make every step some times slower.
#if defined(VIGNORA_SANITIZE) && VIGNORA_SANITIZE
constexpr int kSlower = 3;
#else
constexpr int kSlower = 1;
#endif

// The inner half of the test below, on the private bus where the stand-in
// notification service runs.
TEST(EndToEnd, DISABLED_OpensAmongChangingSiblingsInsideTheSession) {
    const QString parent = qEnvironmentVariable("VG_PARENT");
    const QString folder = qEnvironmentVariable("VG_FOLDER");
    const QString log = qEnvironmentVariable("LOG");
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

    QElapsedTimer clock;
    clock.start();
    QDBusReply<bool> opened = program.call("Open", QStringList{folder});
    ASSERT_TRUE(opened.isValid()) << opened.error().message().toStdString();
    EXPECT_TRUE(opened.value());
    qint64 slowest = 0;
    while (!LogHas(log, "\tFolder read\n") && clock.elapsed() < 30000) {
        QElapsedTimer call;
        call.start();
        ASSERT_TRUE(ping());
        slowest = std::max(slowest, call.elapsed());
    }
    const qint64 read = clock.elapsed();
    std::printf("folder read after %lld ms; the slowest answer took %lld ms\n",
                static_cast<long long>(read), static_cast<long long>(slowest));
    EXPECT_TRUE(LogHas(log, "\tFolder read\n"));
    EXPECT_LT(read, 3000 * kSlower) << "the folder was read after " << read << " ms";
    EXPECT_LT(slowest, 100 * kSlower) << "a call waited " << slowest << " ms for its answer";
    vignora.terminate();
    vignora.waitForFinished(30000);
}

// A folder whose parent holds 3,000 siblings that another program keeps
// changing is read within seconds, and the bus answers at once meanwhile.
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
    const PrivateBus::Result run =
        PrivateBus::RunInner("EndToEnd.DISABLED_OpensAmongChangingSiblingsInsideTheSession",
                             "org.freedesktop.Notifications",
                             {{"VG_PARENT", parent},
                              {"VG_FOLDER", folder},
                              {"LOG", log},
                              {"VIGNORA", TestSupport::BinaryDir() + "/bin/vignora"}},
                             tmp.path() + "/root", 120000);
    EXPECT_EQ(run.exitCode, 0) << run.trace.toStdString();
    EXPECT_TRUE(run.trace.contains("[       OK ] EndToEnd.DISABLED_OpensAmongChanging"))
        << run.trace.toStdString();
    EXPECT_FALSE(run.trace.contains("Sanitizer")) << run.trace.toStdString();
}
