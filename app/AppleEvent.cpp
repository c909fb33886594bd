#include "app/AppleEvent.h"

#include "app/CommandQueue.h"
#include "app/CommandTable.h"
#include "app/VignoraApp.h"
#include "core/images/FolderOpening.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "framework/files/FolderItem.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

bool Refuse(QString *why, const QString &text) {
    if (why)
        *why = text;
    return false;
}

} // namespace

bool CheckCommandEvent(const AppleEvent &event, QString *why) {
    const CommandTable::Command *row = CommandTable::Find(event.Class, event.ID);
    if (!row)
        return Refuse(why, QStringLiteral("unknown command %1/%2").arg(event.Class, event.ID));
    const QString direct = QStringLiteral("----");
    for (auto it = event.Params.cbegin(); it != event.Params.cend(); ++it) {
        if (!row->TextKey.isEmpty() && it.key() == row->TextKey)
            continue;
        if (it.key() == direct && row->TakesFolder())
            continue;
        return Refuse(
            why, QStringLiteral("parameter \"%1\" is not taken by %2").arg(it.key(), event.ID));
    }
    if (!row->TakesFolder())
        return true;

    const QString path = event.StringParam(direct);
    Ref<FolderItem> folder = GetFolderItem(path);
    if (!folder)
        return Refuse(why,
                      QStringLiteral("\"----\" must be the absolute path of an existing folder"));
    // Why the folder cannot be worked on, in the words every opening of a
    // folder uses (a path too long, a link loop, nothing there).
    const ZuvuroFichiers::FolderCheck check =
        ZuvuroFichiers::CheckSourceFolder(folder->NativePath());
    if (check.Problem != ZuvuroFichiers::FolderProblem::None &&
        check.Problem != ZuvuroFichiers::FolderProblem::Unreadable)
        return Refuse(why, ZuvuroErreurs::ErreurCommandFolder().arg(
                               ZuvuroFichiers::PathForDisplay(folder->NativePath()),
                               ZuvuroFichiers::FolderProblemCause(folder->NativePath(), check)));
    return row->TextKey.isEmpty() ||
           CommandTable::CheckText(*row, event.StringParam(row->TextKey), why);
}

bool AppleEvent::Send(QString *why) const {
    if (!CheckCommandEvent(*this, why))
        return false;
    if (!CommandAvailable(Class, ID))
        return Refuse(why, QStringLiteral("%1 is not part of this program").arg(ID));
    if (!QCoreApplication::instance() || !VignoraApp::Exists())
        return Refuse(why, QStringLiteral("the program is not running"));
    AppleEvent copy = *this;
    copy.Taken = true;
    // Delivered by the event loop: the sender goes on first, as it would
    // with an event sent to the program itself. What a starter does not
    // catch goes to the unhandled-exception event, as for any other event of
    // the loop.
    auto deliver = [copy] {
        CallGuarded([&copy] {
            if (VignoraApp::Exists())
                App()->HandleAppleEvent(copy);
        });
    };
    // A command on a folder waits for the one at work there (or is refused
    // when too many wait already); it is never taken and then lost.
    if (Class == CommandClass()) {
        if (CommandQueue::Take(StringParam(QStringLiteral("----")), deliver))
            return true;
        return Refuse(why, QStringLiteral("too many commands wait for this folder"));
    }
    QTimer::singleShot(0, QCoreApplication::instance(), deliver);
    return true;
}
