/*
 * Turns a folder and at most one text into a parameter table for the host's command bus, and words
 * the alerts for a command that cannot run or was not taken.
 */
#include "core/host/CommandSender.h"

#include "core/host/HostServices.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"

#include <QHash>

namespace ZuvuroInterface {

bool SendFolderCommand(const QString &eventID, const Ref<FolderItem> &folder,
                       const QString &textKey, const QString &text, QString *why) {
    // Cleared before the folder test, so that false with an empty reason can mean "no folder" and
    // no old text is left in the caller's string.
    if (why)
        why->clear();
    if (!folder)
        return false;
    QHash<QString, QString> params;
    params.insert(QStringLiteral("----"), folder->AbsolutePath());
    // Without a key the text is dropped, even when it is not empty.
    if (!textKey.isEmpty())
        params.insert(textKey, text);
    return Host().SendCommand(QStringLiteral("VgNa"), eventID, params, why);
}

bool FolderReadyFor(const QString &eventID, const Ref<FolderItem> &folder) {
    if (folder && folder->Exists() && folder->Directory())
        return true;
    // A path that now leads to a plain file also gets the missing-folder text.
    const QString cause = folder ? ZuvuroErreurs::ErreurFolderMissing().arg(folder->NativePath())
                                 : ZuvuroErreurs::ErreurNoFolderOpen();
    ZuvuroErreurs::Message(AlertLevel::Stop,
                           ZuvuroErreurs::NamingCommand(Host().CommandName(eventID), cause),
                           QStringLiteral("SNDCMD"));
    return false;
}

QString CommandNotSent(const QString &why) {
    const QString text = Localization::GetLocalizedString(
        QStringLiteral("VignoraApp.CommandNotSent"),
        QStringLiteral("The command could not be sent to the program."));
    return why.isEmpty() ? text : text + QLatin1Char('\n') + why;
}

} // namespace ZuvuroInterface
