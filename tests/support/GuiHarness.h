#pragma once
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class Window;

// Helpers for tests of windows and dialogs on the offscreen platform.
namespace TestSupport {

// What AnswerNextDialog saw and did.
struct DialogAnswer {
    bool Answered = false; // the button was found and clicked
    QString DialogName;    // objectName of the dialog or window
    QString Title;         // its window title
    QStringList Texts;     // the texts of its labels, in order
    QString Pressed;       // objectName (or caption) of the clicked button
    bool Sheet = false;    // window-modal (a sheet) rather than application-modal
    QString ParentName;    // objectName of the window a sheet belongs to
    bool TimedOut = false; // nothing matching came in time; the dialog was dismissed
};

// Arms a watcher that waits for the next modal dialog or window (an
// application-modal one or a sheet) and clicks its button whose objectName
// or caption (mnemonic marks ignored, case ignored) is button. Call it just
// before the code that shows the dialog. When no such button appears within
// timeoutMs, a modal dialog still showing is dismissed so that the test
// cannot hang, and TimedOut is set. Several watchers armed in a row answer
// the coming dialogs in that order, each timing out from its own turn.
std::shared_ptr<DialogAnswer> AnswerNextDialog(const QString &button, int timeoutMs = 5000);

// Waits for the next file dialog (QFileDialog) and answers it with path:
// the file or folder is selected and the dialog accepted; an empty path
// cancels it. Answered tells whether a file dialog came and took the path
// (a missing item is refused, the dialog then cancelled). A save dialog's
// question about replacing a file is a dialog of its own: arm
// AnswerNextDialog for it too.
std::shared_ptr<DialogAnswer> AnswerNextFileDialog(const QString &path, int timeoutMs = 5000);

// What ChooseNextMenuItem saw and did.
struct MenuChoice {
    bool Chosen = false;
    QStringList Items;     // objectNames of the menu's actions, in order
    bool TimedOut = false; // no such item came in time; the menu was closed
    QPoint At;             // where the menu showed: its top-left on the screen
};

// Waits for the next pop-up menu (a contextual menu) and chooses its item
// whose objectName or text is item, as the user's click does.
std::shared_ptr<MenuChoice> ChooseNextMenuItem(const QString &item, int timeoutMs = 5000);

// The keyboard's ways to the focused widget's contextual menu, each as the
// desktop delivers it: the Menu key as a contextual-menu event of the
// keyboard (the platform's, sent to the focused widget), Shift+F10 as the
// key itself.
struct MenuKey {
    const char *Name;
    std::function<void(QWidget *focused)> Press;
};
const std::vector<MenuKey> &MenuKeys();

// Closes every open window as the quitting program does (Close(true)),
// again while closing opened more, and lets them go; true when none is
// left. For a fixture's TearDown: the next case starts with no window. A
// window that would ask a question first (a modified document) asks it, so
// clear what it would ask about or arm an answer.
bool CloseAllWindows();

// Processes events until condition holds or the calling thread has spent
// timeoutMs of its own time (on a quiet machine, as long on the clock);
// answers the condition's last value.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);
// Processes pending events, for ms milliseconds at least.
void ProcessEvents(int ms = 0);

// Presses the left button at the widget's middle, moves the mouse through
// the given offsets from the press point (each delivered relative to where
// the widget is by then, as the desktop does, so a widget that follows the
// mouse sees it move) and releases it unless release is false.
void DragMouse(QWidget *widget, const std::vector<QPoint> &offsets, bool release = true);
// Releases the button a DragMouse left held, where the mouse is.
void ReleaseMouse(QWidget *widget);

// What the screen shows where the widget lies: its window as last drawn
// (the platform's own copy of it), not a drawing made anew, so that what a
// widget left behind when it went shows too.
QImage ScreenPixels(QWidget *widget);

// Saves a picture of the widget (or the window) as
// $VIGNORA_BINARY_DIR/screenshots/<name>.png for people to look at (the
// name may hold folders, which are made); returns
// the file's path, empty when it could not be written.
QString SaveScreenshot(QWidget *widget, const QString &name);
QString SaveScreenshot(const Window &window, const QString &name);

} // namespace TestSupport
