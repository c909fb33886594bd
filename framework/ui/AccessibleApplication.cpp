#include "framework/ui/AccessibleApplication.h"

#include <QAbstractItemView>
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

// Qt's tree views say that the focus came to their current row whenever the
// row changes, also when they do not have the keyboard: a reader would then
// speak of a row the keys do not reach, and take it for where they are.
bool FocusNotThere(const QAccessibleEvent *event) {
    if (event->type() != QAccessible::Focus)
        return false;
    const auto *view = qobject_cast<const QAbstractItemView *>(event->object());
    return view && !view->hasFocus();
}

void TellReader(QAccessibleEvent *event) {
    if (FocusNotThere(event))
        return;
    // Qt's own way to the reader is the one taken with no handler.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&TellReader);
}

} // namespace

namespace AccessibleApplication {

void Install() {
    static const bool installed = [] {
        QAccessible::installFactory(&ApplicationFactory);
        QAccessible::installUpdateHandler(&TellReader);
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
