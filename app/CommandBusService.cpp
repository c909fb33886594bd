#include "app/CommandBusService.h"

#include "app/AppInfo.h"
#include "app/AppleEvent.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDebug>
#include <unistd.h>

namespace CommandBus {
QString ServiceName() {
    return AppInfo::Identifier();
}
QString ObjectPath() {
    return QStringLiteral("/org/vignora/Vignora");
}
} // namespace CommandBus

CommandBusService::CommandBusService(QObject *parent) : QObject(parent) {
    qDBusRegisterMetaType<QMap<QString, QString>>();
}

bool CommandBusService::Publish() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qInfo().noquote() << "Vignora: no session bus; the command bus is not offered to scripts";
        return false;
    }
    if (!bus.registerObject(CommandBus::ObjectPath(), this,
                            QDBusConnection::ExportScriptableSlots)) {
        qInfo().noquote() << "Vignora: could not register" << CommandBus::ObjectPath();
        return false;
    }
    if (!bus.registerService(CommandBus::ServiceName())) {
        qInfo().noquote() << "Vignora: the name" << CommandBus::ServiceName()
                          << "is taken; the command bus is not offered to scripts";
        bus.unregisterObject(CommandBus::ObjectPath());
        return false;
    }
    return true;
}

bool CommandBusService::Send(const QString &eventClass, const QString &eventID,
                             const QMap<QString, QString> &params) {
    if (calledFromDBus()) {
        // Only the user the program runs for may start work on its pictures.
        QDBusConnectionInterface *iface = connection().interface();
        if (!iface)
            return false;
        QDBusReply<uint> uid = iface->serviceUid(message().service());
        if (!uid.isValid() || uid.value() != uint(::getuid())) {
            qInfo().noquote() << "Vignora: command" << eventID << "refused: sent by another user";
            return false;
        }
    }
    AppleEvent event(eventClass, eventID);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        event.SetStringParam(it.key(), it.value());
    QString why;
    if (!CheckCommandEvent(event, &why)) {
        qInfo().noquote() << "Vignora: command" << eventClass + QLatin1Char('/') + eventID
                          << "refused:" << why;
        return false;
    }
    if (!CommandAvailable(eventClass, eventID)) {
        qInfo().noquote() << "Vignora: command" << eventID
                          << "refused: not part of this program yet";
        return false;
    }
    return event.Send();
}
