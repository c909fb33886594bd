#pragma once
#include <QString>
#include <functional>

// The program's one alert and its end-of-task notice.
namespace ZuvuroErreurs {

// Shows the alert: heading the error heading text and " (code)" when code has
// six characters, code itself otherwise; explanation the message; one "Ok"
// button. Modal; returns when dismissed. From a worker thread the alert is
// shown by the main context while the worker waits. level is not used.
void Message(int level, const QString &message, const QString &code);

// The heading Message shows for a place code.
QString AlertHeading(const QString &code);

// Posts the desktop notification name (title, description) when the
// notification service is on the session bus; first asks for the user's
// attention when the program is not the active one.
void StartNotify(const QString &name, const QString &title, const QString &description);

// Asks once per run for the user's attention when the program is not the
// active one.
void RequestAttentionOnce();

// Where alerts go instead of a dialog while set (runs without a screen, and
// tests that check what was reported); nullptr restores the dialog.
using AlertSink = std::function<void(const QString &heading, const QString &explanation)>;
void SetAlertSink(AlertSink sink);

// Where notifications go instead of the session bus while set.
using NotificationSink =
    std::function<void(const QString &name, const QString &title, const QString &description)>;
void SetNotificationSink(NotificationSink sink);

} // namespace ZuvuroErreurs
