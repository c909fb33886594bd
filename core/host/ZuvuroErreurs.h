#pragma once
#include "framework/core/Ref.h"

#include <QString>
#include <QStringList>
#include <functional>

class DiskFullException;
namespace Files {
class FolderIdentity;
}

// How grave an alert is: a failure stops what it was doing, a note is only
// told. The heading says which (AlertHeading); the alert looks the same.
enum class AlertLevel : int { Note = 0, Stop = 1 };

// The program's one alert, its end-of-task notice and the attention request.
namespace ZuvuroErreurs {

// Shows the alert: heading AlertHeading(code, level); explanation the
// message; one "Ok" button. Modal; returns when dismissed. From a worker
// thread the alert is shown by the main context while the worker waits.
// Alerts take their turns (MessageDialog): one is shown at a time, and the
// same alert again is counted on the one shown or waiting. The main context
// waits for its alert only when no other dialog is shown or waiting and
// somebody is there to answer (no ZuvuroInterface::NobodyToAsk lives);
// otherwise the alert waits for its turn and Message returns at once.
// Asks for the user's attention first when the program is not in front.
// A worker's alert, which comes while the user does something else, waits
// to be read (MessageDialog): it takes no key typed in its first second nor
// those of a sheet or a cell editor the user types in.
void Message(AlertLevel level, const QString &message, const QString &code);

// The same alert, shown without waiting for it: for the report at the end
// of a run, which nothing depends on. The run ends, and the commands that
// wait for its folder go on, while the alert waits for the user.
void MessageWithoutWaiting(AlertLevel level, const QString &message, const QString &code);

// The one handler that ends the program's routines: runs work; a missing
// object is reported with nilText (ErreurNil when empty) and an index out of
// range with ErreurOutOfBounds, both under code; any other failure ends work
// silently. True when work ran to its end.
// A full disk (DiskFullException) is reported with DiskFullMessage.
bool Guard(const QString &code, const std::function<void()> &work, const QString &nilText = {});

// What a routine's handler does besides reporting under its code.
struct GuardRules {
    // The text of a missing object; ErreurNil when empty.
    QString NilText;
    // A full disk is not reported here but goes on to the caller: a page or
    // a step of a run that stops at the full disk, which the run reports
    // once. So does a place the run may not use (PlaceRefusedException),
    // which any other handler reports with its message (but a helper's that
    // ends quietly: its command's main worker reports it).
    bool PassDiskFull = false;
    // When given, any other failure of the framework (a file that could not
    // be written or read) is reported too: this text, then the failure's own
    // message on a line of its own.
    QString OtherFailureText;
    // What becomes of a folder that went away under a run (FolderGoneException),
    // and of a place of the run that a link took (LinkInTheWayException).
    // Inside a run it is passed on to the run's handler, which stops the run;
    // the handler of a whole run reports it; a helper worker of a command
    // whose main worker reports it ends without a word.
    enum class FolderGone { PassOn, Report, EndQuietly };
    FolderGone OnFolderGone = FolderGone::PassOn;
    // The name of the command the routine works for (CommandName): the
    // folder-gone alert names it first.
    QString Command;
    // The folder the routine's run works in, as the run found it: a failure
    // while it is no longer there is its going (a page that could not be
    // made in a folder that went is no fault of its own), whatever the
    // failure itself was.
    const Files::FolderIdentity *Folder = nullptr;
    // Runs after any failure, reported or not, before Guard answers (the
    // progress bar put back, the routine's own state undone); not for a
    // killed thread, which goes on unwinding past Guard.
    std::function<void()> AfterFailure;
};
bool Guard(const QString &code, const std::function<void()> &work, const GuardRules &rules);

// The alert of work stopped by a full disk: it names the disk and the file
// that could not be written. The workers of one command that all run into
// the same full disk show it once: while it is shown for a disk, it is not
// shown again for that disk.
void DiskFullMessage(const DiskFullException &failure, const QString &code);

// The heading Message shows for a place code: the error heading text (the
// note heading text for a note) and " (code)" when code has six characters,
// code itself otherwise.
QString AlertHeading(const QString &code, AlertLevel level = AlertLevel::Stop);

// The name the user knows a command by ("Make thumbnails"): the catalogue's
// "<worker>.CommandName" of the worker the command starts (its WorkerName).
QString CommandName(const QString &workerName);
// An alert's explanation that names the command it is about first
// ("Make thumbnails: ..."); explanation as it is without a command.
QString NamingCommand(const QString &command, const QString &explanation);

// The alert of a command that found no picture to work on in the folder at
// folderPath, and so wrote nothing: shown without waiting, since nothing
// depends on it (the commands behind it on the folder go on).
void NothingToDoMessage(const QString &command, const QString &folderPath, const QString &code);

// While one lives, the alerts shown from the main context name the command
// first (NamingCommand): the starters' refusals say which command they
// refuse, whichever check refuses it. Workers, which run beside other
// commands, name their command themselves. Scopes nest.
class CommandScope {
  public:
    explicit CommandScope(const QString &command);
    ~CommandScope();
    CommandScope(const CommandScope &) = delete;
    CommandScope &operator=(const CommandScope &) = delete;

  private:
    QString former_;
};

// The desktop's notification service (freedesktop notifications on the
// session bus), as the end-of-task notices use it.
class NotificationService {
  public:
    // A session bus to reach the service on.
    bool IsInstalled() const;
    // The service is on the bus (or can be started by it).
    bool IsRunning() const;

    QString ApplicationName;
    QStringList DefaultNotifications;
    QStringList AllNotifications;
    // Notification services keep no list of names; the names are kept here
    // so that a notice under a name never registered is caught.
    void Register() { registered_ = true; }
    bool Registered() const { return registered_; }

    // Posts summary title and body description, with name in the hint
    // "x-vignora-name"; does not wait for the reply.
    void PostNotification(const QString &name, const QString &title, const QString &description);

  private:
    bool registered_ = false;
};

// Made by the application's Open event; made on first use otherwise.
extern Ref<NotificationService> MyGrowl;

// Posts the desktop notification name (title, description) when the
// notification service is there; first asks for the user's attention when
// the program is not in front.
void StartNotify(const QString &name, const QString &title, const QString &description);

// The attention request: asks the desktop once per run to draw the user's
// attention to the program (Message and StartNotify make it first when the
// program is not in front). text is not shown by this desktop.
void NotifyStart(const QString &text);
// Whether the attention request of this run has been made.
bool AttentionRequested();

// The name of the program in front: the program's own name while one of its
// windows is active, else empty (other programs' names are not known here).
QString GetFrontProcessName();

// While false, Message shows its alert and returns at once: the alert waits
// for the user, nothing else waits for the alert. The program's start-up
// runs so, for no alert of its own to hold the command bus until someone
// answers it. True (waiting) by default.
void SetAlertsWait(bool wait);

// Where alerts go instead of a dialog while set (runs without a screen, and
// tests that check what was reported); nullptr restores the dialog.
using AlertSink = std::function<void(const QString &heading, const QString &explanation)>;
void SetAlertSink(AlertSink sink);

// Where notifications go instead of the session bus while set.
using NotificationSink =
    std::function<void(const QString &name, const QString &title, const QString &description)>;
void SetNotificationSink(NotificationSink sink);

} // namespace ZuvuroErreurs
