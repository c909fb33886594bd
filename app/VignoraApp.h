#pragma once
#include "framework/threads/Application.h"

#include <QString>
#include <QStringList>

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
    void Event_Close() override;
    bool Event_UnhandledException(std::exception_ptr error) override;
    virtual bool Event_HandleAppleEvent(const AppleEvent &event, const QString &eventClass,
                                        const QString &eventID);

  private:
    bool preferencesRead_ = false;
    bool opened_ = false;
};

// The application object; raises NilObjectException before it exists.
VignoraApp *App();

// The names of the fifteen end-of-task notices, in their registered order.
// Every StartNotify names one of them.
const QStringList &NotificationNames();

// Registers the application object's menu handlers by item name.
void ApplicationAddMenuHandlers();
