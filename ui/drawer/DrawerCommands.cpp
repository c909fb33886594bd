/*
 * Sends a drawer button's command on the selected folder and shows a message only when the sending
 * is refused; a folder that is not ready ends it silently, before anything is marked.
 */
#include "ui/drawer/DrawerCommands.h"

#include "core/host/CommandSender.h"
#include "core/host/HostServices.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/MessageDialog.h"

namespace DrawerCommands {

void Send(FloatSettingsWindow &, const QString &id, Marks marks, const QString &key,
          const QString &text) {
    const Ref<FolderItem> folder = ZuvuroFichiers::SelectedFolder;
    if (!ZuvuroInterface::FolderReadyFor(id, folder))
        return;
    // Marked ahead of the sending and not taken back when that is refused.
    if (marks == Marks::Document) {
        ZuvuroStrings::DirtyDoc = true;
        Host().SetTheDocWindowModified(true);
    }
    QString why;
    if (ZuvuroInterface::SendFolderCommand(id, folder, key, text, &why))
        return;
    MsgBox(ZuvuroInterface::CommandNotSent(why));
}

} // namespace DrawerCommands
