#include "app/WindowHelpers.h"

#include "batch/BatchWorker.h"
#include "core/host/AppInfo.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/Window.h"
#include "ui/browser/DialogPrev.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>

namespace ZuvuroInterface {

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
    Cursors::Obscure();
}

void BringAllWindowsToFront() {
    // The program comes to the front with every window it shows, not with
    // the active one alone.
    Window::BringAllToFront();
}

} // namespace ZuvuroInterface
