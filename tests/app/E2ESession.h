#pragma once
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The built program under a session bus of its own (dbus-run-session), with
// HOME and the XDG folders in a temporary folder and the stand-in
// notification service on the bus, driven by one of the scripts of
// tests/app/e2e the way an outside script drives it.
namespace E2E {

// dbus-run-session and gdbus are there.
bool ToolsPresent();

// Skips a test of whole sessions on a machine without their tools.
#define SKIP_WITHOUT_BUS()                                                                         \
    if (!E2E::ToolsPresent())                                                                      \
    GTEST_SKIP() << "dbus-run-session or gdbus is not installed"

// Every file under folder (hidden ones included), by its path relative to
// folder, sorted: what a run left behind, to compare before and after.
QStringList FilesUnder(const QString &folder);

class Session {
  public:
    Session();
    // The temporary root (home, config, data, cache and runtime inside).
    const QString &Root() const { return root_; }
    // A new folder under the root.
    QString Folder(const QString &name) const;

    struct Result {
        int exitCode = -1;
        QString out;   // what the script printed
        QString trace; // all of it with the program's own log, for failures
    };
    // Runs tests/app/e2e/<script> with ROOT, FAKE, LOG, VIGNORA, SHIM (the
    // full-disk stand-in), CALLS (vg_bus_calls, a script's many calls) and
    // extra in its environment.
    Result Run(const QString &script, const QMap<QString, QString> &extra = {},
               int timeoutMs = 120000) const;

    // The names of the notifications posted so far, in order.
    QStringList Notifications() const;
    // The program's log (its alerts among the lines "Vignora: alert: ...").
    QString ProgramLog() const;
    // The alerts of the log, one line each: the heading, ": ", and the
    // explanation with its line breaks shown as " / ".
    QStringList Alerts() const;

  private:
    QTemporaryDir tmp_;
    QString root_;
};

} // namespace E2E
