#include "core/host/ZuvuroErreurs.h"

#include "core/host/AppInfo.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/Questions.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FileAccess.h"
#include "framework/threads/Thread.h"
#include "framework/ui/MessageDialog.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDebug>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QVariantMap>
#include <QWidget>

namespace ZuvuroErreurs {

Ref<NotificationService> MyGrowl;

namespace {
AlertSink alertSink;
bool alertsWait = true;
NotificationSink notificationSink;
bool notificationFlag = false; // the attention request of this run was made
QString scopedCommand;         // of the innermost CommandScope

const QString kNotifyService = QStringLiteral("org.freedesktop.Notifications");
const QString kNotifyPath = QStringLiteral("/org/freedesktop/Notifications");

QWidget *WindowForAttention() {
    if (QWidget *w = QApplication::activeWindow())
        return w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow())
            return w;
    return nullptr;
}

// The front test of the alert and the notice.
void AttentionIfNotInFront() {
    const QString name = AppInfo::Name();
    if (GetFrontProcessName().left(name.size()).compare(name, Qt::CaseInsensitive) != 0)
        NotifyStart(QString());
}
} // namespace

void SetAlertSink(AlertSink sink) {
    alertSink = std::move(sink);
}

void SetNotificationSink(NotificationSink sink) {
    notificationSink = std::move(sink);
}

QString CommandName(const QString &workerName) {
    return Localization::GetLocalizedString(workerName + QStringLiteral(".CommandName"));
}

QString NamingCommand(const QString &command, const QString &explanation) {
    if (command.isEmpty())
        return explanation;
    return ErreurCommandSays().arg(command, explanation);
}

void NothingToDoMessage(const QString &command, const QString &folderPath, const QString &code) {
    MessageWithoutWaiting(AlertLevel::Stop,
                          NamingCommand(command, ErreurNothingToDo().arg(folderPath)), code);
}

CommandScope::CommandScope(const QString &command) : former_(scopedCommand) {
    scopedCommand = command;
}

CommandScope::~CommandScope() {
    scopedCommand = former_;
}

QString AlertHeading(const QString &code, AlertLevel level) {
    if (code.length() == 6)
        return (level == AlertLevel::Note ? NoteType() : ErreurType()) + QStringLiteral(" (") +
               code + QStringLiteral(")");
    return code;
}

QString GetFrontProcessName() {
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return {};
    return QApplication::applicationState() == Qt::ApplicationActive ? AppInfo::Name() : QString();
}

void NotifyStart(const QString &text) {
    (void)text;
    if (notificationFlag)
        return;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    notificationFlag = true;
    // QApplication::alert marks the window until the user activates the
    // program; made once per run, as the desktop would otherwise keep
    // flashing for every later alert.
    if (QWidget *window = WindowForAttention())
        QApplication::alert(window);
    else
        QApplication::alert(nullptr);
}

bool AttentionRequested() {
    return notificationFlag;
}

namespace {
QSet<QString> shown; // disks whose full-disk alert is up or waits now
void Show(AlertLevel level, const QString &text, const QString &code, bool wait,
          const std::function<void()> &whenEnded = {});
} // namespace

void DiskFullMessage(const DiskFullException &failure, const QString &code) {
    const QStorageInfo volume(QFileInfo(failure.Path()).absolutePath());
    const QString disk = volume.isValid() ? volume.rootPath() : QFileInfo(failure.Path()).path();
    if (shown.contains(disk))
        return;
    shown.insert(disk);
    try {
        // Up until answered, also when the caller does not wait for it.
        Show(AlertLevel::Stop, ErreurDiskFull().arg(disk, failure.Path()), code, true,
             [disk] { shown.remove(disk); });
    } catch (...) {
        shown.remove(disk);
        throw;
    }
}

bool Guard(const QString &code, const std::function<void()> &work, const QString &nilText) {
    return Guard(code, work, GuardRules{.NilText = nilText});
}

namespace {
// work, where any failure while the watched folder is gone is its going:
// the page that could not be made, the file that could not be put in place
// there are no faults of their own.
void WatchingFolder(const std::function<void()> &work, const Files::FolderIdentity *folder) {
    if (!folder) {
        work();
        return;
    }
    try {
        work();
    } catch (FolderGoneException &) {
        throw;
    } catch (...) {
        // The run's own word on what went: its folder, a place of it, or a
        // link put at a place.
        if (!IsThreadKill(std::current_exception()) && folder->IsSet())
            folder->ThrowIfGone();
        throw;
    }
}
} // namespace

bool Guard(const QString &code, const std::function<void()> &work, const GuardRules &rules) {
    // What the run counts on the progress bar is its command's.
    const ZuvuroInterface::CountedCommand counting(rules.Command);
    const auto failed = [&rules] {
        if (rules.AfterFailure)
            rules.AfterFailure();
        return false;
    };
    try {
        WatchingFolder(work, rules.Folder);
        return true;
    } catch (DiskFullException &e) {
        if (rules.PassDiskFull) {
            failed();
            throw;
        }
        DiskFullMessage(e, code);
    } catch (FolderGoneException &e) {
        switch (rules.OnFolderGone) {
        case GuardRules::FolderGone::PassOn:
            failed();
            throw;
        case GuardRules::FolderGone::Report:
            Message(AlertLevel::Stop,
                    NamingCommand(rules.Command, ErreurFolderGone().arg(e.Path())), code);
            break;
        case GuardRules::FolderGone::EndQuietly:
            break;
        }
    } catch (LinkInTheWayException &e) {
        // A place of the run put out of its reach goes the way of its folder.
        switch (rules.OnFolderGone) {
        case GuardRules::FolderGone::PassOn:
            failed();
            throw;
        case GuardRules::FolderGone::Report:
            // A link that went again before it could be read leaves no
            // target to name: it is told as such, not as a link to "".
            Message(
                AlertLevel::Stop,
                NamingCommand(rules.Command, e.Target().isEmpty()
                                                 ? ErreurLinkSwappedInUnread().arg(e.Path())
                                                 : ErreurLinkSwappedIn().arg(e.Path(), e.Target())),
                code);
            break;
        case GuardRules::FolderGone::EndQuietly:
            break;
        }
    } catch (PlaceRefusedException &e) {
        // Like a full disk, it stops the whole run, which says it once; a
        // helper's command says it.
        if (rules.PassDiskFull) {
            failed();
            throw;
        }
        if (rules.OnFolderGone == GuardRules::FolderGone::EndQuietly)
            return failed();
        Message(AlertLevel::Stop, NamingCommand(rules.Command, e.Message()), code);
    } catch (NilObjectException &) {
        Message(AlertLevel::Stop, rules.NilText.isEmpty() ? ErreurNil() : rules.NilText, code);
    } catch (OutOfBoundsException &) {
        Message(AlertLevel::Stop, ErreurOutOfBounds(), code);
    } catch (RuntimeException &e) {
        if (!rules.OtherFailureText.isEmpty())
            Message(AlertLevel::Stop, rules.OtherFailureText + QStringLiteral("\n") + e.Message(),
                    code);
    } catch (...) {
        // A killed thread goes on unwinding. Any other failure ends the
        // routine without a word: the framework's failures that a user can
        // act on (a file that will not open, a damaged format) are told by
        // the routines that expect them (or through OtherFailureText), and
        // what is left to undo is the routine's AfterFailure.
        if (IsThreadKill(std::current_exception()))
            throw; // nothing of the routine may run on a killed thread
    }
    return failed();
}

void SetAlertsWait(bool wait) {
    alertsWait = wait;
}

namespace {
// whenEnded runs once the alert is answered (or ended without an answer),
// whether Show waited for it or not.
void Show(AlertLevel level, const QString &text, const QString &code, bool wait,
          const std::function<void()> &whenEnded) {
    const QString heading = AlertHeading(code, level);
    // A fiber's alert is its own run's, whatever command the main context
    // is starting meanwhile.
    const QString message = OnFiber() ? text : NamingCommand(scopedCommand, text);
    AttentionIfNotInFront();
    if (alertSink) {
        alertSink(heading, message);
        if (whenEnded)
            whenEnded();
        return;
    }
    // Also in the log, one line each, for runs with nobody at the screen.
    qInfo().noquote() << "Vignora: alert:"
                      << heading + QStringLiteral(": ") +
                             QString(message).replace(QLatin1Char('\n'), QStringLiteral(" / "));
    // The main context waits for its alert only when it is the one shown
    // and somebody is there to answer it: inside the wait for another
    // dialog, or for a script's command, it would be a wait inside a wait,
    // and a script's calls would pile them up without end.
    const bool waits = wait && alertsWait &&
                       (OnFiber() || (ZuvuroInterface::SomebodyToAsk() && !MessageDialog::Busy()));
    if (!waits) {
        MessageDialog d;
        d.Icon = MessageDialog::GraphicCaution;
        d.Message = heading;
        d.Explanation = message;
        d.ActionButton = {QStringLiteral("Ok"), true};
        d.ShowWithoutWaiting(whenEnded);
        return;
    }
    ZuvuroInterface::AskUser(heading, message, QStringLiteral("Ok"), QString(), QString());
    if (whenEnded)
        whenEnded();
}
} // namespace

void Message(AlertLevel level, const QString &message, const QString &code) {
    Show(level, message, code, true);
}

void MessageWithoutWaiting(AlertLevel level, const QString &message, const QString &code) {
    Show(level, message, code, false);
}

bool NotificationService::IsInstalled() const {
    return QDBusConnection::sessionBus().isConnected();
}

bool NotificationService::IsRunning() const {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(kNotifyService))
        return true;
    QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kNotifyService);
}

void NotificationService::PostNotification(const QString &name, const QString &title,
                                           const QString &description) {
    QDBusMessage call = QDBusMessage::createMethodCall(kNotifyService, kNotifyPath, kNotifyService,
                                                       QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("x-vignora-name"), name);
    hints.insert(QStringLiteral("desktop-entry"), AppInfo::Identifier());
    const QString appName = ApplicationName.isEmpty() ? AppInfo::Name() : ApplicationName;
    call << appName << uint(0) << AppInfo::Identifier() << title << description << QStringList()
         << hints << int(-1);
    // The reply is not awaited: a notice must never hold up the work.
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}

void StartNotify(const QString &name, const QString &title, const QString &description) {
    AttentionIfNotInFront();
    if (notificationSink) {
        notificationSink(name, title, description);
        return;
    }
    if (!MyGrowl)
        MyGrowl = MakeRef<NotificationService>();
    if (MyGrowl->IsInstalled() && MyGrowl->IsRunning())
        MyGrowl->PostNotification(name, title, description);
}

} // namespace ZuvuroErreurs
