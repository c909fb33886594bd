#include "app/CommandBusService.h"

#include "app/AppleEvent.h"
#include "app/VignoraApp.h"
#include "app/ZuvuroSysteme.h"
#include "core/host/AppInfo.h"
#include "framework/files/FolderItem.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDebug>
#include <QTimer>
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

CommandBusService::PublishResult CommandBusService::Publish() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qInfo().noquote() << "Vignora: no session bus; the command bus is not offered to scripts";
        return NoBus;
    }
    if (!bus.registerObject(CommandBus::ObjectPath(), this,
                            QDBusConnection::ExportScriptableSlots)) {
        qInfo().noquote() << "Vignora: could not register" << CommandBus::ObjectPath();
        return NoBus;
    }
    if (!bus.registerService(CommandBus::ServiceName())) {
        qInfo().noquote() << "Vignora: the name" << CommandBus::ServiceName() << "is taken";
        bus.unregisterObject(CommandBus::ObjectPath());
        return NameTaken;
    }
    return Published;
}

CommandBusService::ForwardResult
CommandBusService::ForwardToRunningProgram(const QStringList &items) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return NotReached;
    QDBusMessage call =
        QDBusMessage::createMethodCall(CommandBus::ServiceName(), CommandBus::ObjectPath(),
                                       AppInfo::Identifier(), QStringLiteral("Open"));
    call << items;
    QDBusReply<bool> reply = bus.call(call, QDBus::Block, 10000);
    if (!reply.isValid())
        return NotReached;
    return reply.value() ? Forwarded : Refused;
}

bool CommandBusService::CallerIsOurUser() const {
    if (!calledFromDBus())
        return true;
    QDBusConnectionInterface *iface = connection().interface();
    if (!iface)
        return false;
    QDBusReply<uint> uid = iface->serviceUid(message().service());
    return uid.isValid() && uid.value() == uint(::getuid());
}

bool CommandBusService::Send(const QString &eventClass, const QString &eventID,
                             const QMap<QString, QString> &params) {
    // Only the user the program runs for may start work on its pictures.
    if (!CallerIsOurUser()) {
        qInfo().noquote() << "Vignora: command" << eventID << "refused: sent by another user";
        return false;
    }
    // A script that calls while the program is still starting would find
    // the preferences not read yet: it is answered once the start is done.
    if (calledFromDBus() && VignoraApp::Exists() && !App()->Started()) {
        setDelayedReply(true);
        App()->WhenStarted([call = message(), bus = connection(), eventClass, eventID,
                            params](bool started) mutable {
            bus.send(call.createReply(started && Accept(eventClass, eventID, params, true)));
        });
        return false; // the reply goes later
    }
    if (calledFromDBus() && !VignoraApp::Exists())
        return false;
    return Accept(eventClass, eventID, params, calledFromDBus());
}

bool CommandBusService::Accept(const QString &eventClass, const QString &eventID,
                               const QMap<QString, QString> &params, bool fromScript) {
    AppleEvent event(eventClass, eventID);
    event.SentByScript = fromScript;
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
    if (!event.Send()) {
        qInfo().noquote() << "Vignora: command" << eventID
                          << "refused: too many commands wait for that folder";
        return false;
    }
    return true;
}

bool CommandBusService::Open(const QStringList &paths) {
    if (!CallerIsOurUser()) {
        qInfo().noquote() << "Vignora: open refused: sent by another user";
        return false;
    }
    // As for a command: a call during the start is answered once it is done.
    if (calledFromDBus() && VignoraApp::Exists() && !App()->Started()) {
        setDelayedReply(true);
        App()->WhenStarted([call = message(), bus = connection(), paths](bool started) mutable {
            bus.send(call.createReply(started && OpenItems(paths)));
        });
        return false; // the reply goes later
    }
    if (!VignoraApp::Exists() || !App()->Opened())
        return false;
    return OpenItems(paths);
}

bool CommandBusService::OpenItems(const QStringList &paths) {
    // Every path must be absolute: a relative one would be read against the
    // program's own working folder, not the caller's.
    for (const QString &path : paths) {
        if (!GetFolderItem(path)) {
            qInfo().noquote() << "Vignora: open refused:" << path << "is not an absolute path";
            return false;
        }
    }
    // The answer says whether each item opens; those that do not are named,
    // each in its alert with its cause, as the items are opened.
    bool all = true;
    for (const QString &path : paths) {
        if (!VignoraApp::CanOpen(path)) {
            qInfo().noquote() << "Vignora: open refused:" << path << "cannot be opened";
            all = false;
        }
    }
    // Answered first; the items are opened by the event loop afterwards.
    QTimer::singleShot(0, QCoreApplication::instance(), [paths] {
        ZuvuroSysteme::BringVgNatoFront();
        if (!VignoraApp::Exists())
            return;
        for (const QString &path : paths)
            App()->OpenDocument(path);
    });
    return all;
}
