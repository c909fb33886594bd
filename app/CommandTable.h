#pragma once
#include "framework/core/Ref.h"

#include <QString>
#include <QStringList>
#include <vector>

class FolderItem;

// Every command of the command bus, once: its code, the text parameter it
// takes and how that is checked, its starter and workers, the notification
// that tells its end, and the menu item that sends it. The bus checks
// (CheckCommandEvent), the handler (VignoraApp::Event_HandleAppleEvent), the
// starters' list of workers and the menu senders all read it; a test checks
// the README's list of commands against it.
namespace CommandTable {

// How a command's one text parameter is checked before anything starts.
enum class TextCheck {
    None,        // any text (the watermark's)
    OneFileName, // empty, or one file name: the new names stay in the folder
    UserCode,    // a creator code of at most four characters
};

struct Command {
    QString Class;
    QString ID;
    // The one text parameter besides "----" ("NAME", "CREA"), or empty.
    QString TextKey;
    TextCheck Check = TextCheck::None;
    // The starter's name in ZuvuroInterface, and the call: the folder the
    // event names (nullptr for a command on no folder) and its text.
    QString Starter;
    void (*Start)(const Ref<FolderItem> &folder, const QString &text) = nullptr;
    // The workers the starter may start, the command's own first; none for
    // a command the shell serves itself.
    QStringList Workers;
    // The desktop notification at the end of the run, or empty.
    QString Notification;
    // The menu item of the shell that sends the command, or empty.
    QString MenuItem;

    // Whether "----" names the folder to work on (the commands of class
    // "VgNa").
    bool TakesFolder() const;
};

// The commands in the order the handler tests them.
const std::vector<Command> &All();
// The row of a class and ID (compared exactly, as the codes on disk are),
// or nullptr.
const Command *Find(const QString &eventClass, const QString &eventID);
// The row whose command a menu item sends, or nullptr.
const Command *ForMenuItem(const QString &menuItem);
// The name the user knows the command by, from its own worker
// (ZuvuroErreurs::CommandName); empty for a command the shell serves itself.
QString NameOf(const Command &command);

// Checks the text parameter of a command by its row; on refusal why (when
// given) says what was wrong.
bool CheckText(const Command &command, const QString &text, QString *why);

} // namespace CommandTable
