// The program's command line, run as a user or a packaging tool runs it:
// the built program, without a display.
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

struct Outcome {
    bool finished = false;
    int code = -1;
    qint64 cpuMs = 0; // the processor time the program took, whatever the load
    QString out, err;
};

// The processor time of the ended children of this process: a measure of
// the work the program did that a busy machine does not stretch, as it
// stretches the time on the clock.
qint64 ChildrenCpuMs() {
    struct rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &t) { return qint64(t.tv_sec) * 1000 + t.tv_usec / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The program with no display to reach and no platform chosen: starting a
// window would fail.
Outcome RunProgram(const QStringList &args, const QString &language = QStringLiteral("en")) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("VIGNORA_LANGUAGE"), language);
    p.setProcessEnvironment(env);
    const qint64 before = ChildrenCpuMs();
    p.start(TestSupport::BinaryDir() + QStringLiteral("/bin/vignora"), args);
    Outcome o;
    o.finished = p.waitForFinished(20000);
    o.cpuMs = ChildrenCpuMs() - before;
    if (!o.finished)
        p.kill(), p.waitForFinished();
    o.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.out = QString::fromUtf8(p.readAllStandardOutput());
    o.err = QString::fromUtf8(p.readAllStandardError());
    return o;
}

#ifdef VIGNORA_SANITIZE
constexpr qint64 kQuickMs = 5000; // the sanitizers' runtime starts slowly
#else
constexpr qint64 kQuickMs = 1000;
#endif

TEST(CommandLine, HelpAndVersionAnswerAtOnceWithoutADisplay) {
    struct Case {
        QStringList args;
        QString language;
        QStringList expected; // lines or parts of lines of the answer
    } cases[] = {
        {{"--help"},
         "en",
         {"[options] [folder | document]...", "-h, --help", "-v, --version",
          "Folders of pictures and project documents to open."}},
        {{"-h"}, "en", {"-v, --version"}},
        {{"--help"}, "fr", {"[dossier | document]...", "Afficher cette aide et quitter."}},
        // Qt's own options and the items do not stand in the way.
        {{"-platform", "xcb", "/tmp", "--help"}, "en", {"-h, --help"}},
        {{"--version"}, "en", {"Vignora 4.0\n"}},
        {{"-v"}, "en", {"Vignora 4.0\n"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome o = RunProgram(c.args, c.language);
        ASSERT_TRUE(o.finished);
        EXPECT_EQ(o.code, 0) << o.err.toStdString();
        EXPECT_GT(o.cpuMs, 0); // the measure holds
        EXPECT_LT(o.cpuMs, kQuickMs);
        for (const QString &part : c.expected)
            EXPECT_TRUE(o.out.contains(part)) << o.out.toStdString();
        EXPECT_TRUE(o.err.isEmpty()) << o.err.toStdString();
    }
}

TEST(CommandLine, AnUnknownOptionIsRefusedWithAPointerToTheHelp) {
    struct Case {
        const char *what;
        QStringList args;
        bool display; // the offscreen platform, else no display at all
        QString expected;
    } cases[] = {
        {"with a display", {"--fast", "/tmp"}, true, "Unknown option 'fast'."},
        {"without a display", {"--fast", "/tmp"}, false, "Unknown option 'fast'."},
        {"beside Qt's own options",
         {"-platform", "offscreen", "-style=fusion", "--fast"},
         false,
         "Unknown option 'fast'."},
        {"in French", {"--vite"}, false, "vignora --help"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Outcome o;
        if (c.display) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("VIGNORA_LANGUAGE"), QStringLiteral("en"));
            p.setProcessEnvironment(env);
            p.start(TestSupport::BinaryDir() + QStringLiteral("/bin/vignora"), c.args);
            o.finished = p.waitForFinished(20000);
            o.code = p.exitCode();
            o.err = QString::fromUtf8(p.readAllStandardError());
        } else {
            o = RunProgram(c.args, QString::fromLatin1(c.what).contains("French") ? "fr" : "en");
        }
        ASSERT_TRUE(o.finished);
        EXPECT_EQ(o.code, 2) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(c.expected)) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains("vignora --help")) << o.err.toStdString();
    }
}

} // namespace
