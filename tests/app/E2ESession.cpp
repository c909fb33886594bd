#include "E2ESession.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

namespace E2E {

bool ToolsPresent() {
    return TestSupport::HasTool(QStringLiteral("dbus-run-session")) &&
           TestSupport::HasTool(QStringLiteral("gdbus"));
}

Session::Session() : root_(tmp_.path()) {
    for (const char *sub : {"home", "config", "data", "cache", "runtime"})
        QDir().mkpath(root_ + QLatin1Char('/') + QLatin1String(sub));
    QFile::setPermissions(root_ + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString Session::Folder(const QString &name) const {
    const QString path = root_ + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

Session::Result Session::Run(const QString &script, const QMap<QString, QString> &extra,
                             int timeoutMs) const {
    const QString bin = TestSupport::BinaryDir();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ROOT"), root_);
    env.insert(QStringLiteral("FAKE"), bin + QStringLiteral("/tests/vg_fake_notifications"));
    env.insert(QStringLiteral("LOG"), root_ + QStringLiteral("/notifications.log"));
    env.insert(QStringLiteral("VIGNORA"), bin + QStringLiteral("/bin/vignora"));
    env.insert(QStringLiteral("SHIM"), bin + QStringLiteral("/tests/libvg_disk_shim.so"));
    env.insert(QStringLiteral("CALLS"), bin + QStringLiteral("/tests/vg_bus_calls"));
#ifdef __SANITIZE_ADDRESS__
    // Under the sanitizers the program's HTML preview draws with its plain
    // fallback in these runs of whole sessions. The browser engine, which
    // Debian builds without the sanitizers, runs its code on stacks that the
    // program's instrumented fibers have left marked, and the disk stand-in is
    // preloaded into its helper processes too: its reports and stalls there
    // are not the program's. The engine is tested in both builds by the
    // preview's own tests, and in the plain build by these sessions as well.
    env.insert(QStringLiteral("VIGNORA_PREVIEW_ENGINE"), QStringLiteral("text"));
#endif
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        env.insert(it.key(), it.value());
    QProcess session;
    session.setProcessEnvironment(env);
    session.start(QStringLiteral("dbus-run-session"),
                  {QStringLiteral("--"), QStringLiteral("sh"),
                   TestSupport::SourceDir() + QStringLiteral("/tests/app/e2e/") + script});
    Result r;
    if (!session.waitForStarted())
        return r;
    const bool ended = session.waitForFinished(timeoutMs);
    if (!ended) {
        session.kill();
        session.waitForFinished();
    }
    r.exitCode = ended ? session.exitCode() : -1;
    r.out = QString::fromUtf8(session.readAllStandardOutput());
    r.trace = r.out + QStringLiteral("\n--- stderr\n") +
              QString::fromUtf8(session.readAllStandardError()) +
              QStringLiteral("\n--- vignora\n") + ProgramLog();
    return r;
}

QStringList Session::Notifications() const {
    QFile log(root_ + QStringLiteral("/notifications.log"));
    QStringList names;
    if (!log.open(QIODevice::ReadOnly))
        return names;
    for (const QString &line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() == 4)
            names << f[3];
    }
    return names;
}

QString Session::ProgramLog() const {
    QFile out(root_ + QStringLiteral("/vignora.out"));
    return out.open(QIODevice::ReadOnly) ? QString::fromUtf8(out.readAll()) : QString();
}

QStringList Session::Alerts() const {
    QStringList alerts;
    for (const QString &line : ProgramLog().split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Vignora: alert: ")))
            alerts << line.mid(16);
    return alerts;
}

QStringList FilesUnder(const QString &folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace E2E
