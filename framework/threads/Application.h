#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

// Menu commands are served by handlers registered under the menu item's name.
// A handler takes the chosen member's index (for indexed items such as the
// recent lists; -1 otherwise) and returns true when it handled the command.
using MenuHandler = std::function<bool(int index)>;

class MenuHandlerTable {
  public:
    // Registering a name again replaces its handler.
    void AddMenuHandler(const QString &itemName, MenuHandler handler);
    void RemoveMenuHandler(const QString &itemName);
    bool HasMenuHandler(const QString &itemName) const;
    // Calls the handler of itemName; false when there is none or it declined.
    // An exception from the handler goes to the unhandled-exception hook and
    // the command counts as handled.
    bool HandleMenuItem(const QString &itemName, int index = -1) const;

  private:
    QHash<QString, MenuHandler> handlers_;
};

// The application object: a thin layer over the QApplication that main()
// creates. The program derives its own application class from it and
// overrides the events it needs. Exactly one exists at a time.
//
// Run() raises, in order: Event_Open; then Event_OpenDocument once per item
// given, or Event_NewDocument when there is none; then Event_Started; then
// runs the event loop until Quit; then Event_Close; then ends the
// cooperative threads still running. An exception escaping Open, NewDocument, Close,
// EnableMenuItems or a menu handler goes to Event_UnhandledException; Event_OpenDocument is
// expected to catch its own.
class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // The registered application object, or nullptr before it exists.
    static Application *Instance();

    int Run(const QStringList &items = {});

    // Asks for the program to end: every top-level window is asked to close
    // (a window that refuses stops the quit), then the event loop ends.
    // Safe to call from a fiber and from inside handlers; it acts once the
    // current event is done.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    // Raises Event_OpenDocument for an item that arrives while running (a
    // file dropped on the program, a second launch).
    void OpenDocument(const QString &absolutePath);

    // Asks for a menu update. With a menu bar installed (SetMenuUpdateCycle)
    // that is the bar's whole update cycle, which raises Event_EnableMenuItems
    // in its turn; without one it raises Event_EnableMenuItems alone.
    void EnableMenuItems();
    // Raises Event_EnableMenuItems alone; the menu bar's update cycle calls it.
    void RaiseEnableMenuItems();
    static void SetMenuUpdateCycle(std::function<void()> cycle);

    // The application's own menu handlers.
    MenuHandlerTable &MenuHandlers() { return menuHandlers_; }
    void AddMenuHandler(const QString &itemName, MenuHandler handler) {
        menuHandlers_.AddMenuHandler(itemName, std::move(handler));
    }
    // Dispatches a chosen menu item: first to the front window's handlers
    // (through the lookup that the window layer installs), then to the
    // application's own. Returns whether some handler took it.
    bool HandleMenuItem(const QString &itemName, int index = -1);
    using FrontWindowMenuLookup = std::function<bool(const QString &itemName, int index)>;
    static void SetFrontWindowMenuLookup(FrontWindowMenuLookup lookup);

    int MajorVersion() const;
    int MinorVersion() const;
    QString ExecutablePath() const;

  protected:
    virtual void Event_Open() {}
    virtual void Event_NewDocument() {}
    // The absolute POSIX path of the item (a folder's ends with "/"); empty
    // when the system asks to open nothing.
    virtual void Event_OpenDocument(const QString &absolutePath) { (void)absolutePath; }
    // The start is done: Open and the launch's documents have been raised.
    virtual void Event_Started() {}
    virtual void Event_Close() {}
    virtual void Event_EnableMenuItems() {}
    // Returns true when the failure counts as handled. The default writes
    // the failure to the log; the program goes on in every case.
    virtual bool Event_UnhandledException(std::exception_ptr error);

  private:
    friend void ReportUnhandledException(std::exception_ptr error);
    void RaiseGuarded(const std::function<void()> &event);

    MenuHandlerTable menuHandlers_;
    bool quitRequested_ = false;
    bool running_ = false;
};

// Hands a failure that no routine caught to the application object's
// Event_UnhandledException (or logs it when there is no application object).
// Never throws. Timers, threads, menu handlers and control events use this.
void ReportUnhandledException(std::exception_ptr error);

// Runs fn, and reports whatever escapes it through ReportUnhandledException.
// Returns false when something escaped.
bool CallGuarded(const std::function<void()> &fn);

// A readable one-line description of a failure, for logs and tests.
QString DescribeException(const std::exception_ptr &error);
