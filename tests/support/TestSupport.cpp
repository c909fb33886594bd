/*
 * Gives the tests their paths, their outside programs and a way to repeat a test without root's
 * rights. Tree removal and picture turning go through Run, which waits for the program to end and
 * folds a failed start, a timeout or a crash into -1. RanAsOrdinaryUser handles its own process
 * instead, because it must change the user between fork and exec; the helpers in the unnamed
 * namespace pick that user, check that the test binary can be reached and build the environment.
 * The inner run enters the same function, finds itself no longer root and carries on with the test
 * body.
 */
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace TestSupport {

QString SourceDir() {
    // The fallback applies only when the variable is unset; it makes paths relative to the working
    // directory.
    return qEnvironmentVariable("VIGNORA_SOURCE_DIR", QStringLiteral("."));
}
QString BinaryDir() {
    return qEnvironmentVariable("VIGNORA_BINARY_DIR", QStringLiteral("."));
}

QString Fixture(const QString &relative) {
    return SourceDir() + QStringLiteral("/tests/fixtures/") + relative;
}

bool RemoveTreeWhileWritten(const QString &path) {
    // A path that is already gone runs nothing and counts as success. The bound of 100 tries keeps
    // a writer that never stops from hanging the test.
    for (int tries = 0; tries < 100 && QFileInfo::exists(path); ++tries)
        Run(QStringLiteral("rm"), {QStringLiteral("-rf"), path});
    return !QFileInfo::exists(path);
}

int Run(const QString &program, const QStringList &args, QByteArray *out, QByteArray *err,
        const QByteArray &input) {
    QProcess p;
    p.start(program, args);
    // On the early returns out and err keep what the caller had in them, so they mean something
    // only when the result is not -1.
    if (!p.waitForStarted(10000))
        return -1;
    if (!input.isEmpty())
        p.write(input);
    // Closing stdin, even with no input, gives a program that reads to end of file its end;
    // otherwise it would wait until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        return -1;
    }
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    // After a crash exitCode() means nothing, so it is reported as -1 too.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool WriteUpright(const QString &tagged, int orientation, const QString &upright) {
    // The turn of each EXIF orientation, 1 to 8.
    static const QStringList turns[] = {{},
                                        {},
                                        {"-flop"},
                                        {"-rotate", "180"},
                                        {"-flip"},
                                        {"-transpose"},
                                        {"-rotate", "90"},
                                        {"-transverse"},
                                        {"-rotate", "270"}};
    // The table is indexed by the orientation itself, so slot 0 is only a filler. Orientation 6
    // gives "convert tagged -rotate 90 -orient TopLeft -strip -quality 95 upright".
    if (orientation < 1 || orientation > 8)
        return false;
    return Run("convert",
               QStringList{tagged} + turns[orientation] +
                   QStringList{"-orient", "TopLeft", "-strip", "-quality", "95", upright}) == 0;
}

QString Chromium() {
    for (const char *name : {"chromium", "chromium-browser"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QStringList HeadlessChromiumArgs(const QString &profileDir) {
    QStringList args = {QStringLiteral("--headless"),
                        QStringLiteral("--disable-gpu"),
                        QStringLiteral("--no-first-run"),
                        QStringLiteral("--disable-background-networking"),
                        QStringLiteral("--disable-component-update"),
                        QStringLiteral("--disable-sync"),
                        QStringLiteral("--user-data-dir=") + profileDir};
    if (geteuid() == 0)
        args << QStringLiteral("--no-sandbox");
    return args;
}

bool HasTool(const QString &program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

namespace {

// "nobody" owns nothing of the tree and exists on every Debian machine; its
// ids are taken without it needing a home or a shell.
struct UserIds {
    uid_t uid;
    gid_t gid;
};
UserIds OrdinaryUser() {
    if (const passwd *pw = getpwnam("nobody"))
        return {pw->pw_uid, pw->pw_gid};
    return {65534, 65534};
}

// A checkout under a private folder (root's home, say) cannot be reached by
// another user even though its files are readable.
bool OthersMayRun(const QString &program) {
    if (!(QFileInfo(program).permissions() & QFileDevice::ExeOther))
        return false;
    // Each folder up to and including the root needs the search bit for others: /root/build/test
    // with /root at 0700 gives false, even if the binary itself is 0755.
    for (QDir d = QFileInfo(program).absoluteDir();; d.cdUp()) {
        if (!(QFileInfo(d.absolutePath()).permissions() & QFileDevice::ExeOther))
            return false;
        if (d.isRoot())
            return true;
    }
}

// The environment of the test run, with everything that points at root's
// own files (home, runtime folder, session bus) moved into the private folder.
QProcessEnvironment PrivateEnvironment(const QString &home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the XDG folders unset, programs fall back to their defaults below HOME, which is set
    // next.
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("TMPDIR"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    return env;
}

} // namespace

bool RanAsOrdinaryUser() {
    if (geteuid() != 0)
        return false;
    // Must be called from inside a running test: outside one there is no current test info to
    // name.
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromLatin1(test->test_suite_name()) + '.' + QString::fromLatin1(test->name());
    const UserIds user = OrdinaryUser();
    QTemporaryDir home; // 0700, so nobody else sees into it once it is the user's
    EXPECT_TRUE(home.isValid());
    EXPECT_EQ(chown(QFile::encodeName(home.path()).constData(), user.uid, user.gid), 0);
    QString program = QCoreApplication::applicationFilePath();
    if (!OthersMayRun(program)) {
        const QString copy = home.filePath(QFileInfo(program).fileName());
        EXPECT_TRUE(QFile::copy(program, copy)) << program.toStdString();
        // The copy still belongs to root, so the other user reaches it through the bits for
        // others.
        QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::ExeOther |
                                        QFileDevice::ReadOther);
        program = copy;
    }

    QProcess run;
    run.setProcessEnvironment(PrivateEnvironment(home.path()));
    run.setWorkingDirectory(home.path());
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.setChildProcessModifier([user] {
        // The order matters: once setuid has given up root, the groups could no longer be changed.
        // _exit skips the exit handlers inherited from the parent, and 125 is the mark checked
        // after the run.
        if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)
            _exit(125);
    });
    run.start(program, {QStringLiteral("--gtest_filter=") + name});
    EXPECT_TRUE(run.waitForStarted(10000)) << program.toStdString();
    EXPECT_TRUE(run.waitForFinished(100000)) << name.toStdString();
    QByteArray out = run.readAll();
    // ctest would take the inner run's skip marker for this test's own.
    out.replace("[  SKIPPED ]", "[  skipped ]");
    EXPECT_NE(run.exitCode(), 125) << "could not become user " << user.uid;
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
    // Exit code 0 is not enough, since googletest also returns it when the test was skipped or the
    // filter matched nothing; only the OK line proves a pass.
    EXPECT_TRUE(out.contains("[       OK ] " + name.toLatin1()))
        << "the run as user " << user.uid << " did not pass:\n"
        << out.toStdString();
    return true;
}

} // namespace TestSupport
