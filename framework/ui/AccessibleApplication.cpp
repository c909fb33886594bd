#include "framework/ui/AccessibleApplication.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

namespace {

class ApplicationAccessible : public QAccessibleApplication {
  public:
    int childCount() const override { return int(Windows().size()); }
    QAccessibleInterface *child(int index) const override {
        const QObjectList windows = Windows();
        return index >= 0 && index < windows.size()
                   ? QAccessible::queryAccessibleInterface(windows.at(index))
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return child ? int(Windows().indexOf(child->object())) : -1;
    }

  private:
    // As Qt lists them (no pop-up menus, no desktop), but only those that
    // have, or had, a window of their own on the screen.
    static QObjectList Windows() {
        QObjectList list;
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            if (w->type() == Qt::Popup || w->type() == Qt::Desktop || !w->handle())
                continue;
            if (QAccessibleInterface *root = w->accessibleRoot())
                if (QObject *object = root->object())
                    list.append(object);
        }
        return list;
    }
};

QAccessibleInterface *ApplicationFactory(const QString &, QObject *object) {
    if (object && object == QCoreApplication::instance())
        return new ApplicationAccessible;
    return nullptr;
}

} // namespace

namespace AccessibleApplication {

void Install() {
    static const bool installed = [] {
        QAccessible::installFactory(&ApplicationFactory);
        return true;
    }();
    (void)installed;
}

} // namespace AccessibleApplication

namespace {
// With the application object, before any window or reader.
void InstallAtStart() {
    AccessibleApplication::Install();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(InstallAtStart)
