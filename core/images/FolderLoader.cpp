/*
 * Starts the reading of the source folder, passes the preview refresh on to the host, and asks for
 * a folder. Both dialog calls end in the two-argument one: a chooser, when set, answers in place
 * of the dialog and is not told of the window; otherwise a Qt dialog runs on the main context and
 * the chosen path comes back as an item.
 */
#include "core/images/FolderLoader.h"

#include "core/host/HostServices.h"
#include "core/images/ReadOrigin.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "framework/ui/Window.h"

#include <QFileDialog>
#include <QMainWindow>

namespace ZuvuroInterface {

namespace {
FolderChooser chooser = nullptr;
} // namespace

void SetFolderChooser(FolderChooser c) {
    chooser = c;
}

void LoadOrigin() {
    if (ZuvuroFichiers::SelectedFolder)
        MakeRef<ReadOrigin>()->Run();
    else
        SettingsRegistry::AnnounceReload();
}

void RefreshHTMLPreview() {
    Host().RefreshHTMLPreview();
}

Ref<FolderItem> MySelectFolderMethod(const QString &prompt) {
    return MySelectFolderMethod(prompt, nullptr);
}

Ref<FolderItem> MySelectFolderMethod(const QString &prompt, Window *window) {
    if (chooser)
        return chooser(prompt);
    QString path;
    // Qt widgets belong to the main thread. path is captured by reference, so this has to finish
    // before path is tested below.
    RunOnMainContext([&] {
        QWidget *parent = window ? static_cast<QWidget *>(window->NativeWindow())
                                 : static_cast<QWidget *>(Host().MainWindow()->NativeWindow());
        QFileDialog dialog(parent, prompt);
        dialog.setObjectName(QStringLiteral("MySelectFolderMethod"));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        dialog.setLabelText(QFileDialog::Accept, TextSelect());
        dialog.setWindowModality(Qt::WindowModal);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().constFirst();
    });
    // Also the way out when the dialog was accepted with nothing selected.
    if (path.isEmpty())
        return {};
    return GetFolderItem(path);
}

} // namespace ZuvuroInterface
