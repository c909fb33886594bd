#include "app/WindowHelpers.h"

#include "batch/BatchWorker.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/Window.h"

#include <QApplication>
#include <QMainWindow>

namespace ZuvuroInterface {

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
