#pragma once
#include <QMap>
#include <QString>

// The inner half of a test run by this same test program on a session bus
// of its own (dbus-run-session), once the stand-in services of the test bus
// answer under service; HOME and the XDG folders lie in root when it is
// given. extra goes into the inner run's environment.
namespace PrivateBus {

struct Result {
    int exitCode = -1;
    QString trace; // what the run printed, for failures
};

Result RunInner(const QString &gtestFilter, const QString &service,
                const QMap<QString, QString> &extra, const QString &root = {},
                int timeoutMs = 150000);

} // namespace PrivateBus
