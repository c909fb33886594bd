#pragma once
#include "framework/threads/Application.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class AppleEvent;

// The application object: the one object through which the framework
// delivers the program's own events (start, documents, menu updates,
// command events, quitting, uncaught failures) and the menu commands that no
// window serves. Exactly one exists while the program runs; everyone reaches
// it through App().
class VignoraApp : public Application {
  public:
    VignoraApp();
    ~VignoraApp() override;

    static bool Exists();
    // The Open event has run to its end: preferences read, menus up to date.
    // Outside scripts are answered only from then on.
    bool Opened() const { return opened_; }
    // The whole start is done: the Open event and the documents the program
    // was launched with (Event_Started has been raised).
    bool Started() const { return started_; }
    // fn(true) once the start is done, at once when it is; fn(false) when the
    // program ends before that. A script's command that comes during the
    // start is answered so, when the start is done.
    void WhenStarted(std::function<void(bool started)> fn);

    // Ends the program as its Quit does -- the windows close, the Close event
    // writes the preferences -- but asks nothing: alerts that are up end
    // unanswered, an unsaved edit of the shown picture is given up (its file
    // stays as it was) and the document is not saved. For the system's requests to end (SIGTERM at
    // a logout, SIGINT, SIGHUP), which nobody is there to answer.
    void QuitWithoutQuestions();

    // Whether the OpenDocument event opens the item at absolutePath (a
    // folder that can be opened, or a document of the program) rather than
    // name it in an alert; asked before anything is opened, so that a
    // script learns it in its answer.
    static bool CanOpen(const QString &absolutePath);

    // A command event (AppleEvent.h), delivered by the event loop. True when
    // it was one of the program's commands and has been acted on.
    bool HandleAppleEvent(const AppleEvent &event);

    // Menu handlers; true stops the framework from going on with the command.
    bool FileQuit_Action();
    bool EditMakeAllHTML_Action();
    bool EditMakeAllHTM_Action();

    // The event handlers, public so that the start-up and tests can raise
    // them in the framework's place.
    void Event_Open() override;
    void Event_NewDocument() override;
    void Event_OpenDocument(const QString &absolutePath) override;
    void Event_Started() override;
    void Event_Close() override;
    bool Event_UnhandledException(std::exception_ptr error) override;
    virtual bool Event_HandleAppleEvent(const AppleEvent &event, const QString &eventClass,
                                        const QString &eventID);

  private:
    bool preferencesRead_ = false;
    bool opened_ = false;
    bool started_ = false;
    std::vector<std::function<void(bool)>> whenStarted_;
};

// The application object; raises NilObjectException before it exists.
VignoraApp *App();

// The names of the fifteen end-of-task notices, in their registered order
// (core/host/NotificationNames.h); every StartNotify names one of them.
const QStringList &NotificationNames();

// Registers the application object's menu handlers by item name.
void ApplicationAddMenuHandlers();
