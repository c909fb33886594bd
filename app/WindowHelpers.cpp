#include "app/WindowHelpers.h"

#include "app/ZuvuroSysteme.h"
#include "batch/BatchWorker.h"
#include "core/host/AppInfo.h"
#include "framework/ui/Window.h"
#include "ui/browser/DialogPrev.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>

namespace ZuvuroInterface {

namespace {

// Gives the pointer back at the first movement of the mouse.
class CursorRestorer : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove) {
            QGuiApplication::restoreOverrideCursor();
            deleteLater();
            qApp->removeEventFilter(this);
        }
        return QObject::eventFilter(watched, event);
    }
};

CursorRestorer *restorer = nullptr;

} // namespace

QAction *ToolbarItemAction(const QString &name) {
    if (!DialogPrevShown())
        return nullptr;
    QMainWindow *native = DialogPrev()->NativeWindow();
    if (!native)
        return nullptr;
    const QString id = AppInfo::Identifier() + QStringLiteral(".maintoolbar.") + name;
    return native->findChild<QAction *>(id);
}

void SelectToolbarItem(const QString &name, bool selected) {
    if (QAction *action = ToolbarItemAction(name)) {
        action->setCheckable(true);
        action->setChecked(selected);
    }
}

void RefreshDialogPrev(const Ref<FolderItem> &folder, bool refresh, bool reload) {
    // One rule for every caller: the batch workers' own.
    BatchTools::RefreshDialogPrev(folder, refresh, reload);
}

void SetWindowProxyCreatorAndType(Window *window, const QString &creator, const QString &type) {
    SetWindowProxyCreatorAndType(window, creator, type, Ref<FolderItem>());
}

void SetWindowProxyCreatorAndType(Window *window, const QString &creator, const QString &type,
                                  const Ref<FolderItem> &folder) {
    (void)creator;
    (void)type;
    (void)folder;
    if (window && window->NativeWindow())
        window->NativeWindow()->setWindowIcon(QApplication::windowIcon());
}

void ObscureCursor() {
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || restorer)
        return;
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    restorer = new CursorRestorer(qApp);
    QObject::connect(restorer, &QObject::destroyed, [] { restorer = nullptr; });
    qApp->installEventFilter(restorer);
}

void BringAllWindowsToFront() {
    ZuvuroSysteme::BringVgNatoFront();
}

} // namespace ZuvuroInterface
