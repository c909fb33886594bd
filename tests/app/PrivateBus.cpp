#include "tests/app/PrivateBus.h"

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace PrivateBus {

Result RunInner(const QString &gtestFilter, const QString &service,
                const QMap<QString, QString> &extra, const QString &root, int timeoutMs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!root.isEmpty()) {
        const std::pair<const char *, const char *> folders[] = {{"HOME", "home"},
                                                                 {"XDG_CONFIG_HOME", "config"},
                                                                 {"XDG_DATA_HOME", "data"},
                                                                 {"XDG_CACHE_HOME", "cache"}};
        for (const auto &[variable, folder] : folders) {
            QDir().mkpath(root + "/" + folder);
            env.insert(variable, root + "/" + folder);
        }
    }
    // Applied after the folders, so extra may replace HOME, but before the four below, which it
    // cannot change.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        env.insert(it.key(), it.value());
    env.insert("FAKE", TestSupport::BinaryDir() + "/tests/vg_fake_notifications");
    env.insert("SELF", QCoreApplication::applicationFilePath());
    env.insert("SERVICE", service);
    env.insert("FILTER", gtestFilter);
    QProcess session;
    session.setProcessEnvironment(env);
    // The object path comes from the name: org.freedesktop.Notifications becomes
    // /org/freedesktop/Notifications. After about 100 tries, some ten seconds, the test runs
    // regardless. r keeps the test's exit code, which kill would otherwise replace.
    session.start(
        QStringLiteral("dbus-run-session"),
        {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
         QStringLiteral("\"$FAKE\" \"$LOG\" & F=$!; n=0; "
                        "until gdbus introspect --session --dest \"$SERVICE\" "
                        "--object-path \"/$(echo \"$SERVICE\" | tr . /)\" >/dev/null 2>&1; do "
                        "n=$((n+1)); [ $n -gt 100 ] && break; sleep 0.1; done; "
                        "\"$SELF\" --gtest_also_run_disabled_tests --gtest_filter=\"$FILTER\"; "
                        "r=$?; kill $F; exit $r")});
    Result result;
    // On this path exitCode stays -1, so a timeout cannot pass for success.
    if (!session.waitForStarted() || !session.waitForFinished(timeoutMs)) {
        session.kill();
        session.waitForFinished();
        result.trace = QStringLiteral("the session did not end in time\n");
    } else {
        result.exitCode = session.exitCode();
    }
    result.trace +=
        QString::fromUtf8(session.readAllStandardOutput() + session.readAllStandardError());
    return result;
}

} // namespace PrivateBus
