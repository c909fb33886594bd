#pragma once
#include <QDBusContext>
#include <QMap>
#include <QObject>
#include <QString>

// The command bus as outside scripts reach it: the method
//   org.vignora.Vignora.Send(s class, s id, a{ss} params) -> b
// on the object /org/vignora/Vignora under the session-bus name
// org.vignora.Vignora. A call from another user, an unknown command or a
// parameter that fails CheckCommandEvent is answered false and starts
// nothing; otherwise the answer is true at once and the command runs after
// the reply, from the event loop.
class CommandBusService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vignora.Vignora")

  public:
    explicit CommandBusService(QObject *parent = nullptr);

    // Registers the object and the name on the session bus; false (with a
    // log line) when the bus is absent or the name is taken.
    bool Publish();

  public Q_SLOTS:
    Q_SCRIPTABLE bool Send(const QString &eventClass, const QString &eventID,
                           const QMap<QString, QString> &params);
};

// The name, object path and interface of the command bus.
namespace CommandBus {
QString ServiceName();
QString ObjectPath();
} // namespace CommandBus
