#include "app/FolderLoader.h"

#include "core/images/ReadOrigin.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "ui/browser/DialogPrev.h"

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
    RefreshSettingsWindow();
    RefreshHTMLPreview();
}

void RefreshSettingsWindow() {
    // The settings drawer is not part of the program yet; it fills itself
    // from the model when it is built.
}

void RefreshHTMLPreview() {
    // The HTML preview window is not part of the program yet.
}

Ref<FolderItem> MySelectFolderMethod(const QString &prompt) {
    return MySelectFolderMethod(prompt, nullptr);
}

Ref<FolderItem> MySelectFolderMethod(const QString &prompt, Window *window) {
    if (chooser)
        return chooser(prompt);
    QString path;
    RunOnMainContext([&] {
        QWidget *parent = window ? static_cast<QWidget *>(window->NativeWindow())
                                 : static_cast<QWidget *>(DialogPrev()->NativeWindow());
        QFileDialog dialog(parent, prompt);
        dialog.setObjectName(QStringLiteral("MySelectFolderMethod"));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        dialog.setLabelText(QFileDialog::Accept, TextSelect());
        dialog.setWindowModality(Qt::WindowModal);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().constFirst();
    });
    if (path.isEmpty())
        return {};
    return GetFolderItem(path);
}

} // namespace ZuvuroInterface
