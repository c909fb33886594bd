#pragma once
#include "framework/core/Ref.h"

#include <QString>

class FolderItem;

// The command bus as the windows send to it: the drawer's batch buttons, the
// browser window's toolbar and the shell's menus all start their work by
// sending the program a command of class "VgNa" on the open folder, through
// the installed host services (so no window includes the shell). The command
// is checked as any other and runs later, from the event loop.
namespace ZuvuroInterface {

// Sends the command eventID ("MKPG", "RIMG", ...) with the folder's absolute
// path as "----" and, when textKey is given, the one text parameter it
// takes ("NAME" or "CREA"). True when the command was taken; false when it
// was refused or there is no folder; why, when given, then says why the
// command was refused (empty for no folder). Each sender shows its own
// message on false; a sender with no folder open sends nothing and says
// nothing.
bool SendFolderCommand(const QString &eventID, const Ref<FolderItem> &folder,
                       const QString &textKey = QString(), const QString &text = QString(),
                       QString *why = nullptr);

// Whether the window's command eventID has a folder to work on: an open
// folder that is still there. When not, one alert says so, naming the
// command and the cause (no folder is open; the folder was moved or
// removed), and the window sends nothing.
bool FolderReadyFor(const QString &eventID, const Ref<FolderItem> &folder);

// What a sender says when its command was not taken, with why when known.
QString CommandNotSent(const QString &why = QString());

} // namespace ZuvuroInterface
