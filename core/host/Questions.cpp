#include "core/host/Questions.h"

#include "core/host/HostServices.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "framework/ui/MessageDialog.h"
#include "framework/ui/Window.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <utility>

namespace ZuvuroInterface {

namespace {
int nobodyScopes = 0; // NobodyToAsk alive
QuestionAnswerer questionHook;
OpenChooser openHook;
SaveChooser saveHook;

QString RunFileDialog(bool save, const QString &prompt, const QString &suggested) {
    QString path;
    RunOnMainContext([&] {
        QFileDialog dialog(Host().MainWindow()->NativeWindow(), prompt);
        dialog.setObjectName(save ? QStringLiteral("MySaveFolderitemMethod")
                                  : QStringLiteral("MyOpenFolderItemMethod"));
        dialog.setWindowModality(Qt::WindowModal);
        if (save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.selectFile(suggested);
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().constFirst();
    });
    return path;
}
} // namespace

NobodyToAsk::NobodyToAsk() {
    ++nobodyScopes;
}

NobodyToAsk::~NobodyToAsk() {
    --nobodyScopes;
}

bool SomebodyToAsk() {
    return nobodyScopes == 0;
}

void SetQuestionAnswerer(QuestionAnswerer answerer) {
    questionHook = std::move(answerer);
}
void SetOpenChooser(OpenChooser chooser) {
    openHook = std::move(chooser);
}
void SetSaveChooser(SaveChooser chooser) {
    saveHook = std::move(chooser);
}

int AskUserWithin(const QString &message, const QString &explanation, const QString &action,
                  const QString &alternate, const QString &cancel, Window *window) {
    if (questionHook)
        return questionHook({message, explanation, action, alternate, cancel});
    // While the dialog waits, the event loop goes on with other work (the
    // user's own commands), which a script's NobodyToAsk does not concern.
    const int unattended = std::exchange(nobodyScopes, 0);
    struct Restore {
        int scopes;
        ~Restore() { nobodyScopes = scopes; }
    } restore{unattended};
    MessageDialog d;
    d.Icon = MessageDialog::GraphicCaution;
    d.Message = message;
    d.Explanation = explanation;
    d.ActionButton = {action, true};
    d.AlternateActionButton = {alternate, !alternate.isEmpty()};
    d.CancelButton = {cancel, !cancel.isEmpty()};
    MessageDialogButton *pressed = d.ShowModalWithin(window);
    if (pressed == &d.ActionButton)
        return 1;
    if (pressed == &d.CancelButton)
        return -1;
    return 0;
}

int AskUser(const QString &message, const QString &explanation, const QString &action,
            const QString &alternate, const QString &cancel) {
    return AskUserWithin(message, explanation, action, alternate, cancel, nullptr);
}

QString GetCrea(const Ref<FolderItem> &item) {
    if (!item)
        return {};
    try {
        QString result = item->MacCreator();
        Ref<FolderItem> contents = item->Child(QStringLiteral("Contents"));
        if (contents && contents->Exists() && contents->Directory()) {
            // PkgInfo is eight bytes, the type and the creator; a bundle is
            // anybody's folder, so nothing but a plain file is opened and
            // no more than that is read (a pipe or a device would wait or
            // never end).
            const QString info = contents->AbsolutePath() + QStringLiteral("PkgInfo");
            const QFileInfo fi(info);
            if (fi.isSymLink() || !fi.isFile())
                return {};
            QFile file(info);
            if (!file.open(QIODevice::ReadOnly))
                return {};
            const QByteArray bytes = file.read(8);
            const qsizetype eol = bytes.indexOf('\n');
            const QByteArray line = eol < 0 ? bytes : bytes.left(eol);
            result = QString::fromLatin1(line.mid(4));
        }
        return result;
    } catch (...) {
        // A probe: a code that cannot be read is no code, which the caller
        // handles; an alert would say nothing the user can act on.
        return {};
    }
}

Ref<FolderItem> MyOpenFolderItemMethod(const QString &fileTypeName, const QString &prompt) {
    if (openHook)
        return openHook(fileTypeName, prompt);
    const QString path = RunFileDialog(false, prompt, {});
    return path.isEmpty() ? Ref<FolderItem>() : GetFolderItem(path);
}

Ref<FolderItem> MySaveFolderitemMethod(const QString &fileTypeName, const QString &suggestedName,
                                       const QString &prompt) {
    if (saveHook)
        return saveHook(fileTypeName, suggestedName, prompt);
    const QString path = RunFileDialog(true, prompt, suggestedName);
    return path.isEmpty() ? Ref<FolderItem>() : GetFolderItem(path);
}

} // namespace ZuvuroInterface
