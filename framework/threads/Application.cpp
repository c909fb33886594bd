#include "framework/threads/Application.h"

#include "framework/core/Exceptions.h"
#include "framework/threads/PixelWork.h"
#include "framework/threads/Thread.h"

#include <QApplication>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#ifndef VIGNORA_VERSION_MAJOR
#define VIGNORA_VERSION_MAJOR 4
#endif
#ifndef VIGNORA_VERSION_MINOR
#define VIGNORA_VERSION_MINOR 0
#endif

namespace detail {
bool IsKillUnwind(const std::exception_ptr &error);
}

namespace {
Application *g_application = nullptr;
Application::FrontWindowMenuLookup g_frontLookup;
std::function<void()> g_menuUpdateCycle;

QString TypeName(const std::type_info &type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
}
} // namespace

// Menu handlers.

void MenuHandlerTable::AddMenuHandler(const QString &itemName, MenuHandler handler) {
    handlers_.insert(itemName, std::move(handler));
}

void MenuHandlerTable::RemoveMenuHandler(const QString &itemName) {
    handlers_.remove(itemName);
}

bool MenuHandlerTable::HasMenuHandler(const QString &itemName) const {
    return handlers_.contains(itemName);
}

bool MenuHandlerTable::HandleMenuItem(const QString &itemName, int index) const {
    auto it = handlers_.constFind(itemName);
    if (it == handlers_.constEnd() || !*it)
        return false;
    // A copy: the handler may replace or remove itself while it runs.
    MenuHandler handler = *it;
    bool handled = true;
    CallGuarded([&] { handled = handler(index); });
    return handled;
}

// Application object.

Application::Application() {
    if (g_application)
        qWarning("A second application object replaces the first");
    g_application = this;
}

Application::~Application() {
    if (g_application == this)
        g_application = nullptr;
}

Application *Application::Instance() {
    return g_application;
}

void Application::RaiseGuarded(const std::function<void()> &event) {
    CallGuarded(event);
}

int Application::Run(const QStringList &items) {
    running_ = true;
    RaiseGuarded([this] { Event_Open(); });
    if (items.isEmpty()) {
        RaiseGuarded([this] { Event_NewDocument(); });
    } else {
        for (const QString &item : items)
            OpenDocument(item);
    }
    RaiseGuarded([this] { Event_Started(); });
    int code = QCoreApplication::exec();
    RaiseGuarded([this] { Event_Close(); });
    // Workers still running end with the program; unwinding them frees what
    // their stacks hold.
    KillAllThreads();
    // Pixel jobs run on threads of their own, reading and writing pictures
    // through libraries the program's exit takes down: those not started are
    // dropped, those under way end before the program does.
    PixelPool()->clear();
    PixelPool()->waitForDone();
    // A closed window is let go by a call queued on the application object
    // (it may have closed from inside one of its own handlers), and the loop
    // that would run that call is over: run it now, while the window's movie
    // players and web pages can still end, rather than never.
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    running_ = false;
    return code;
}

void Application::Quit() {
    if (quitRequested_)
        return;
    quitRequested_ = true;
    // Looked up again when it runs: the object may be gone by then.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
            QApplication::closeAllWindows();
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->isWindow()) {
                    // A window refused to close: the program keeps running.
                    if (g_application)
                        g_application->quitRequested_ = false;
                    return;
                }
            }
        }
        QCoreApplication::exit(0);
    });
}

void Application::OpenDocument(const QString &absolutePath) {
    RaiseGuarded([this, absolutePath] { Event_OpenDocument(absolutePath); });
}

void Application::EnableMenuItems() {
    if (g_menuUpdateCycle) {
        CallGuarded(g_menuUpdateCycle);
        return;
    }
    RaiseEnableMenuItems();
}

void Application::RaiseEnableMenuItems() {
    RaiseGuarded([this] { Event_EnableMenuItems(); });
}

void Application::SetMenuUpdateCycle(std::function<void()> cycle) {
    g_menuUpdateCycle = std::move(cycle);
}

bool Application::HandleMenuItem(const QString &itemName, int index) {
    if (g_frontLookup) {
        bool handled = false;
        CallGuarded([&] { handled = g_frontLookup(itemName, index); });
        if (handled)
            return true;
    }
    return menuHandlers_.HandleMenuItem(itemName, index);
}

void Application::SetFrontWindowMenuLookup(FrontWindowMenuLookup lookup) {
    g_frontLookup = std::move(lookup);
}

int Application::MajorVersion() const {
    return VIGNORA_VERSION_MAJOR;
}
int Application::MinorVersion() const {
    return VIGNORA_VERSION_MINOR;
}
QString Application::ExecutablePath() const {
    return QCoreApplication::applicationFilePath();
}

bool Application::Event_UnhandledException(std::exception_ptr error) {
    qWarning("Unhandled failure: %s", qPrintable(DescribeException(error)));
    return true;
}

// Failures nobody caught.

void ReportUnhandledException(std::exception_ptr error) {
    if (!error)
        return;
    static int depth = 0;
    // A failure inside the report itself is only logged, never reported
    // again, so that a broken alert cannot loop.
    if (depth > 0 || !g_application) {
        qWarning("Unhandled failure: %s", qPrintable(DescribeException(error)));
        return;
    }
    ++depth;
    try {
        g_application->Event_UnhandledException(error);
    } catch (...) {
        qWarning("Failure while reporting a failure: %s",
                 qPrintable(DescribeException(std::current_exception())));
    }
    --depth;
}

bool CallGuarded(const std::function<void()> &fn) {
    try {
        fn();
        return true;
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        // A killed thread unwinding through here must go on unwinding.
        if (detail::IsKillUnwind(error))
            throw;
        ReportUnhandledException(error);
        return false;
    }
}

QString DescribeException(const std::exception_ptr &error) {
    if (!error)
        return QStringLiteral("no failure");
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeException &e) {
        QString text = TypeName(typeid(e));
        if (!e.Message().isEmpty())
            text += QStringLiteral(": ") + e.Message();
        return text;
    } catch (const std::exception &e) {
        return TypeName(typeid(e)) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}
