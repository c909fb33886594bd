#pragma once
#include <QDBusContext>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// The command bus as outside scripts reach it: the method
//   org.vignora.Vignora.Send(s class, s id, a{ss} params) -> b
// on the object /org/vignora/Vignora under the session-bus name
// org.vignora.Vignora. A call from another user, an unknown command or a
// parameter that fails CheckCommandEvent is answered false and starts
// nothing, and so is a command on a folder for which too many already wait
// (CommandQueue.h); otherwise the answer is true at once and the command
// runs after the reply, from the event loop, once the commands before it on
// its folder have ended. A call that comes while the program is starting is
// answered when the start is done.
//
// A second launch of the program hands its files and folders to the running
// one through Open(as paths) -> b and ends: the running program raises its
// OpenDocument event for each, as for items dropped on it. The answer is
// false when an item cannot be opened (missing, unreadable, neither a folder
// nor a document of the program, a path too long); the running program names
// each such item in its alert and opens the others.
class CommandBusService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vignora.Vignora")

  public:
    explicit CommandBusService(QObject *parent = nullptr);

    enum PublishResult { Published, NoBus, NameTaken };
    // Registers the object and the name on the session bus (with a log line
    // when that fails).
    PublishResult Publish();

    // From a second launch: asks the program that holds the name to open
    // items (absolute paths) and to come to the front.
    enum ForwardResult { Forwarded, Refused, NotReached };
    static ForwardResult ForwardToRunningProgram(const QStringList &items);

  public Q_SLOTS:
    Q_SCRIPTABLE bool Send(const QString &eventClass, const QString &eventID,
                           const QMap<QString, QString> &params);
    // Every path must be absolute (else nothing is opened); an empty list
    // only brings the program to the front. True when every item opens.
    Q_SCRIPTABLE bool Open(const QStringList &paths);

  private:
    bool CallerIsOurUser() const;
    // The checks of a command and its sending, once the program has started.
    // fromScript: the call came over the bus (AppleEvent::SentByScript).
    static bool Accept(const QString &eventClass, const QString &eventID,
                       const QMap<QString, QString> &params, bool fromScript);
    // The checks of the items to open and their opening, once the program
    // has started.
    static bool OpenItems(const QStringList &paths);
};

// The name, object path and interface of the command bus.
namespace CommandBus {
QString ServiceName();
QString ObjectPath();
} // namespace CommandBus
