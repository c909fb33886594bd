/*
 * Plays the user in GUI tests: it presses dialog buttons, picks menu items, drags the mouse, waits
 * for conditions and takes pictures. The dialog and menu helpers are called before the code that
 * opens the dialog or menu, as that code may block in an event loop of its own. Each arms a 10 ms
 * timer, returns a shared result at once, and fills it in when the timer finds its target or gives
 * up. The mouse helpers send events straight to a widget and share the place of the drag. All of
 * this belongs on the GUI thread, and the shared state has no lock.
 */
#include "tests/support/GuiHarness.h"

#include "framework/ui/Window.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <deque>

namespace TestSupport {

namespace {

QWidget *modalWidget() {
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    // A window-modal sheet need not be the active modal widget on the
    // offscreen platform; take the newest visible modal top-level.
    QWidget *found = nullptr;
    // The loop does not stop at a match, so the last one in Qt's list is kept.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal())
            found = w;
    return found;
}

bool sameCaption(const QString &caption, const QString &wanted) {
    QString c = caption;
    // A doubled ampersand is a literal one, a single one marks the shortcut key. The doubled ones
    // are parked as \x01 while the single ones are removed: "&Save && Close" becomes "Save &
    // Close".
    c.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    c.remove(QLatin1Char('&'));
    c.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return c.compare(wanted, Qt::CaseInsensitive) == 0;
}

// Object names are tried on all buttons before captions, so a button named as wanted wins over
// another that merely reads so. Hidden or disabled buttons do not count; the caller looks again at
// its next tick, which gives a button time to become enabled.
QAbstractButton *findButton(QWidget *dialog, const QString &wanted) {
    const auto buttons = dialog->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons)
        if (b->isVisible() && b->isEnabled() &&
            b->objectName().compare(wanted, Qt::CaseInsensitive) == 0)
            return b;
    for (QAbstractButton *b : buttons)
        if (b->isVisible() && b->isEnabled() && sameCaption(b->text(), wanted))
            return b;
    return nullptr;
}

// done() ends a running exec() with Rejected. A modal widget that is not a QDialog has no result
// to give and is just hidden.
void dismiss(QWidget *w) {
    if (auto *d = qobject_cast<QDialog *>(w))
        d->done(QDialog::Rejected);
    else
        w->hide();
}

} // namespace

namespace {
// Watchers armed one after the other answer the dialogs in that order: only
// the oldest waiting one acts.
std::deque<std::shared_ptr<DialogAnswer>> &waiting() {
    // Shared by the calls of AnswerNextDialog; the file dialog and menu helpers do not take a
    // place in it.
    static std::deque<std::shared_ptr<DialogAnswer>> queue;
    return queue;
}
// Needed on both ways out, answered and timed out: an entry left at the front would keep all later
// ones waiting.
void done(const std::shared_ptr<DialogAnswer> &a) {
    auto &q = waiting();
    q.erase(std::remove(q.begin(), q.end(), a), q.end());
}
} // namespace

std::shared_ptr<DialogAnswer> AnswerNextDialog(const QString &button, int timeoutMs) {
    auto answer = std::make_shared<DialogAnswer>();
    waiting().push_back(answer);
    auto *timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    // The answer, the clock and the button's name are captured by value, as the timer fires after
    // this function has returned.
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        if (waiting().empty() || waiting().front() != answer) {
            clock->restart(); // its time starts when its turn comes
            return;
        }
        QWidget *dialog = modalWidget();
        if (dialog) {
            // A dialog without the wanted button is not given up yet; it is searched again at each
            // tick until the time is over.
            if (QAbstractButton *b = findButton(dialog, button)) {
                // Everything is read before the click, which may close and delete the dialog.
                answer->DialogName = dialog->objectName();
                answer->Title = dialog->windowTitle();
                answer->Sheet = dialog->windowModality() == Qt::WindowModal;
                if (QWidget *parent = dialog->parentWidget())
                    answer->ParentName = parent->window()->objectName();
                for (QLabel *l : dialog->findChildren<QLabel *>())
                    if (l->isVisible() && !l->text().isEmpty())
                        answer->Texts << l->text();
                answer->Pressed = b->objectName().isEmpty() ? b->text() : b->objectName();
                answer->Answered = true;
                // The watcher is finished before the click, since the click may open the next
                // dialog in a nested event loop: the next answer must be at the front by then, and
                // this timer must not fire again. The timer is running this very lambda, hence
                // deleteLater and not delete.
                done(answer);
                timer->stop();
                timer->deleteLater();
                b->click();
                return;
            }
        }
        // Also reached while a dialog without the wanted button is open. That dialog is dismissed,
        // so the code waiting for it goes on, and TimedOut tells the test.
        if (clock->elapsed() > timeoutMs) {
            answer->TimedOut = true;
            done(answer);
            timer->stop();
            timer->deleteLater();
            if (dialog) {
                answer->DialogName = dialog->objectName();
                dismiss(dialog);
            }
        }
    });
    timer->start();
    return answer;
}

// An empty path presses Cancel. There is no queue here as there is for AnswerNextDialog, so arm
// one of these at a time.
std::shared_ptr<DialogAnswer> AnswerNextFileDialog(const QString &path, int timeoutMs) {
    auto answer = std::make_shared<DialogAnswer>();
    auto *timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QFileDialog *dialog = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<QFileDialog *>(w); f && f->isVisible())
                dialog = f;
        if (dialog) {
            answer->DialogName = dialog->objectName();
            answer->Title = dialog->windowTitle();
            answer->Sheet = dialog->windowModality() == Qt::WindowModal;
            answer->Answered = true;
            // Stopped first, because accepting or rejecting may let events run and the timer could
            // otherwise fire a second time.
            timer->stop();
            timer->deleteLater();
            if (path.isEmpty()) {
                answer->Pressed = QStringLiteral("Cancel");
                dialog->reject();
            } else {
                // The edit is looked up by the object name it has in Qt's own file dialog, with
                // selectFile as the way for a dialog without it. accept() is protected in
                // QFileDialog and is therefore invoked by its name.
                answer->Pressed = path;
                // The typed name, as an absolute path, is what the dialog takes.
                if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    edit->setText(path);
                else
                    dialog->selectFile(path);
                // A missing item would bring up the dialog's own warning.
                if (QFileInfo::exists(path) || dialog->fileMode() == QFileDialog::AnyFile)
                    QMetaObject::invokeMethod(dialog, "accept");
                // Also the way out for a missing file, where accept() was not called at all.
                if (dialog->isVisible()) {
                    // The dialog refused the path; never leave a test hanging.
                    answer->Answered = false;
                    dialog->reject();
                }
            }
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            answer->TimedOut = true;
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return answer;
}

std::shared_ptr<MenuChoice> ChooseNextMenuItem(const QString &item, int timeoutMs) {
    auto choice = std::make_shared<MenuChoice>();
    auto *timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu) {
            QAction *found = nullptr;
            // Filled anew at each tick, so that a menu looked at several times does not list its
            // items several times.
            choice->Items.clear();
            for (QAction *a : menu->actions()) {
                choice->Items << a->objectName();
                // The first enabled match is taken, by object name or by caption, but the loop
                // goes on so that Items names all of the menu's actions.
                if (!found && a->isEnabled() &&
                    (a->objectName().compare(item, Qt::CaseInsensitive) == 0 ||
                     sameCaption(a->text(), item)))
                    found = a;
            }
            if (found) {
                choice->Chosen = true;
                choice->At = menu->pos();
                timer->stop();
                timer->deleteLater();
                // Return on the active action chooses it as a user at the keyboard would, so the
                // menu closes itself and a blocked exec() returns that action.
                menu->setActiveAction(found);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(menu, &press);
                return;
            }
        }
        // Reached when no menu came up or when it lacks an enabled item of that name. An open menu
        // is closed so that the code waiting in it can go on.
        if (clock->elapsed() > timeoutMs) {
            choice->TimedOut = true;
            timer->stop();
            timer->deleteLater();
            if (menu)
                menu->close();
        }
    });
    timer->start();
    return choice;
}

// The first entry sends the finished context menu event. The second sends just the key press and
// release and leaves it to the receiver to open a menu.
const std::vector<MenuKey> &MenuKeys() {
    static const std::vector<MenuKey> keys{
        {"the Menu key",
         [](QWidget *focused) {
             // The event carries the same point twice, in the widget's coordinates and in the
             // screen's.
             const QPoint at = focused->rect().center();
             QContextMenuEvent key(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at));
             QApplication::sendEvent(focused, &key);
         }},
        {"Shift+F10",
         [](QWidget *focused) {
             for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                 QKeyEvent key(type, Qt::Key_F10, Qt::ShiftModifier);
                 QApplication::sendEvent(focused, &key);
             }
         }},
    };
    return keys;
}

// The condition is asked before events are handled, so one that already holds returns true without
// running any. The limit counts this thread's own time, and the wait on the clock can be longer.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs) {
    // The loop never sleeps, so it spends its own time as long as it waits on
    // a quiet machine; on a loaded one the clock runs away from what the
    // program was given to do meanwhile, and the thread's time does not.
    const qint64 start = ThreadTimeMs();
    while (!condition()) {
        if (ThreadTimeMs() - start > timeoutMs)
            return condition();
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

bool CloseAllWindows() {
    // Closing one window may open others (a browser window reset to an empty
    // document brings up the windows the preferences show), so a pass over
    // the list as it was is not enough; a window that refuses every pass
    // stays, and the answer says so.
    for (int pass = 0; pass < 5 && Window::WindowCount() > 0; ++pass) {
        // The windows are collected first because closing can change the list that WindowAt counts
        // through, and the Ref keeps each one alive until its Close has returned.
        std::vector<Ref<Window>> open;
        for (int i = 0; i < Window::WindowCount(); ++i)
            open.push_back(Window::WindowAt(i));
        for (const Ref<Window> &w : open)
            w->Close(true);
    }
    // A closed window ends by a call queued on the application object.
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    return Window::WindowCount() == 0;
}

namespace {

// Kept between calls, so ReleaseMouse lets go at the place where the last move of DragMouse ended.
QPoint draggedAt; // global place of the mouse during a drag

// button is the one that changed and held is the state after the event: a press has the left
// button in both, a move has none but the left held, a release has the left with none held.
void SendMouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF local = w->mapFromGlobal(QPointF(draggedAt));
    QMouseEvent e(type, local, QPointF(draggedAt), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

void DragMouse(QWidget *widget, const std::vector<QPoint> &offsets, bool release) {
    const QPoint start = widget->mapToGlobal(QPoint(widget->width() / 2, widget->height() / 2));
    draggedAt = start;
    SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint &o : offsets) {
        // Offsets count from the start and not from the last place: from x = 100, offsets of 10
        // and 30 lead to 110 and 130.
        draggedAt = start + o;
        SendMouse(widget, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    }
    // Without the release the button stays down, so a test can look at the window in mid-drag; it
    // then calls ReleaseMouse itself.
    if (release)
        ReleaseMouse(widget);
}

void ReleaseMouse(QWidget *widget) {
    SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
}

// Goes by the clock on the wall, unlike WaitUntil, and handles events at least once even when ms
// is 0.
void ProcessEvents(int ms) {
    QElapsedTimer clock;
    clock.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (clock.elapsed() < ms);
}

// Reads what the screen shows, while SaveScreenshot has the widget paint itself into a picture.
// The image is null when there is no widget or no screen.
QImage ScreenPixels(QWidget *widget) {
    QWidget *window = widget ? widget->window() : nullptr;
    if (!window || !window->screen())
        return QImage();
    // grabWindow counts from the corner of the native window, so the widget's own corner has to be
    // converted first.
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage();
}

// Answers the path of the written file, or a null string when there is no widget, the folder
// cannot be made, or the picture cannot be taken or saved.
QString SaveScreenshot(QWidget *widget, const QString &name) {
    if (!widget)
        return QString();
    // A name may hold folders ("windows/fr/Drawer").
    const QString path =
        BinaryDir() + QStringLiteral("/screenshots/") + name + QStringLiteral(".png");
    // mkpath makes all missing folders on the way and also succeeds when they exist already.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QString();
    // Let pending layout and paint requests settle first.
    QApplication::processEvents();
    const QPixmap shot = widget->grab();
    if (shot.isNull() || !shot.save(path, "PNG"))
        return QString();
    return path;
}

QString SaveScreenshot(const Window &window, const QString &name) {
    return SaveScreenshot(window.NativeWindow(), name);
}

} // namespace TestSupport
