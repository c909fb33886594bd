#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <unistd.h>

namespace TestSupport {

QString SourceDir() {
    return qEnvironmentVariable("VIGNORA_SOURCE_DIR", QStringLiteral("."));
}
QString BinaryDir() {
    return qEnvironmentVariable("VIGNORA_BINARY_DIR", QStringLiteral("."));
}

QString Fixture(const QString &relative) {
    return SourceDir() + QStringLiteral("/tests/fixtures/") + relative;
}

int Run(const QString &program, const QStringList &args, QByteArray *out, QByteArray *err,
        const QByteArray &input) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return -1;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        return -1;
    }
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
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

} // namespace TestSupport
