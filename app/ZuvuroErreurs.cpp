/*
 * Shows alerts as modal dialogs and sends notices to the desktop's notification service over the
 * session bus. A sink installed beforehand receives the texts in place of the dialog or the bus
 * call. Both routes can also ask for the user's attention, at most once per process, through a
 * flag they share.
 */
#include "app/ZuvuroErreurs.h"

#include "app/AppInfo.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "framework/ui/MessageDialog.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>
#include <QWidget>

namespace ZuvuroErreurs {

namespace {
AlertSink alertSink;
NotificationSink notificationSink;
bool attentionAsked = false;

const QString kNotifyService = QStringLiteral("org.freedesktop.Notifications");
} // namespace

void SetAlertSink(AlertSink sink) {
    alertSink = std::move(sink);
}

void SetNotificationSink(NotificationSink sink) {
    notificationSink = std::move(sink);
}

// A six-character code such as APOPDO goes in brackets after the error type text; a code of
// another length is the heading unchanged.
QString AlertHeading(const QString &code) {
    if (code.length() == 6)
        return ErreurType() + QStringLiteral(" (") + code + QStringLiteral(")");
    return code;
}

void RequestAttentionOnce() {
    if (attentionAsked || !qApp)
        return;
    // Returning before the flag is set keeps the single request for a time when the application is
    // in the background.
    if (QApplication::applicationState() == Qt::ApplicationActive)
        return;
    attentionAsked = true;
    QWidget *window = QApplication::activeWindow();
    if (!window) {
        const auto tops = QApplication::topLevelWidgets();
        for (QWidget *w : tops)
            if (w->isVisible()) {
                window = w;
                break;
            }
    }
    if (window)
        QApplication::alert(window);
}

void Message(int level, const QString &message, const QString &code) {
    (void)level;
    const QString heading = AlertHeading(code);
    // With a sink, no attention is requested here, whereas StartNotify requests it before trying
    // its sink.
    if (alertSink) {
        alertSink(heading, message);
        return;
    }
    RequestAttentionOnce();
    MessageDialog dialog;
    dialog.Icon = MessageDialog::GraphicCaution;
    dialog.Message = heading;
    dialog.Explanation = message;
    dialog.ActionButton.Caption = QStringLiteral("Ok");
    dialog.ShowModal();
}

void StartNotify(const QString &name, const QString &title, const QString &description) {
    RequestAttentionOnce();
    if (notificationSink) {
        notificationSink(name, title, description);
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus or a registered notification service the notice is dropped silently.
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(kNotifyService))
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kNotifyService, QStringLiteral("/org/freedesktop/Notifications"), kNotifyService,
        QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("x-vignora-name"), name);
    // The argument types must match the Notify signature: 0 replaces no earlier notice, -1 leaves
    // the display time to the service.
    call << AppInfo::Name() << uint(0) << QString() << title << description << QStringList()
         << hints << int(-1);
    // The reply is not awaited: a notice must never hold up the work.
    bus.call(call, QDBus::NoBlock);
}

} // namespace ZuvuroErreurs
