/*
 * Gives the files of the work list one creator code. The code is brought to its stored form once,
 * before the walk, so that each file gets the same value; the run then ends with a reload and the
 * creators-changed notice.
 */
#include "batch/ModifyCreator.h"

#include "core/host/NotificationNames.h"
#include "core/host/ProgressHelpers.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"

QString ModifyCreator::EventTitle() {
    return Localization::GetLocalizedString(QStringLiteral("ModifyCreator.EventTitle"));
}
QString ModifyCreator::EventDescription() {
    return Localization::GetLocalizedString(QStringLiteral("ModifyCreator.EventDescription"));
}

QString ModifyCreator::StoredCode(const QString &code) {
    // Tested before the padding, so that an empty code stays empty instead of becoming four
    // blanks. "AB" gains two blanks and "ABCDEF" is cut to "ABCD".
    if (code.isEmpty())
        return QString();
    QString c = code.left(4);
    while (c.size() < 4)
        c += QLatin1Char(' ');
    return c;
}

void ModifyCreator::Event_Run() {
    RunGuarded(WorkerName, QStringLiteral("MODCRE"), [this] {
        const std::vector<Ref<FolderItem>> work = GatherWorkList();
        if (NothingToDo(work.size()))
            return;
        ZuvuroInterface::FixMaxProgress(WalkedPositions());
        const QString code = StoredCode(MyCreator);
        // Where the file system keeps no extended attributes the code is
        // simply not kept.
        TheRun().EachPicture(
            work, [&](size_t, const Ref<FolderItem> &file) { file->SetMacCreator(code); });
        EndOfRun({.Refresh = false, .Reload = true}, Notifications::CreatorsChanged, EventTitle(),
                 EventDescription());
    });
}
