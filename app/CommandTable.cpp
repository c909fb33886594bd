/*
 * Holds the bus commands as one constant table and answers questions about it. MakeTable builds
 * the rows the first time All is called, and Find and ForMenuItem search them from the top,
 * returning pointers into that table. With a row in hand, CheckText judges the event's text by the
 * row's Check, and the row's Start calls the starter with the folder and the text. The order of a
 * row's Workers matters, since NameOf reads the first one.
 */
#include "app/CommandTable.h"

#include "app/AppleEvent.h"
#include "app/CommandStarters.h"
#include "app/MenuCommands.h"
#include "batch/BatchWorkers.h"
#include "core/host/NotificationNames.h"
#include "core/host/ZuvuroErreurs.h"
#include "framework/core/Strings.h"
#include "framework/files/FileNames.h"
#include "gallery/CopyBckPlane.h"
#include "gallery/CopyCdre.h"
#include "gallery/CopyHome.h"
#include "gallery/CopyNextPrevious.h"
#include "gallery/MakeAllHTML.h"

#include <type_traits>

namespace CommandTable {

namespace {

using Folder = const Ref<FolderItem> &;
using TextArg = const QString &;

// The call of a starter, whether it takes the command's text or the folder
// alone.
template <auto Starter> void Starting(Folder folder, TextArg text) {
    // The branch that does not fit is not compiled, because the condition depends on the template
    // argument; a plain if would not build for a starter such as MakeThumbs, which takes the
    // folder alone. For such a starter the text is dropped.
    if constexpr (std::is_invocable_v<decltype(Starter), Folder, TextArg>)
        Starter(folder, text);
    else
        Starter(folder);
}

// The starter's name, as the names page gives it, and its call, from the one
// spelling of the starter.
#define VG_STARTER(starter) .Starter = #starter, .Start = Starting<&starter>

std::vector<Command> MakeTable() {
    using namespace ZuvuroInterface;
    // The pages row is written out because MakePages takes a bool as its second argument, which
    // fits neither call in Starting; its lambda passes false for isMetaFolder. Fields must come in
    // the order Command declares them, and those left out keep their defaults, such as
    // TextCheck::None.
    return {
        {.Class = "aevt",
         .ID = "pref",
         .Starter = "ShowPreferencesModal",
         .Start = [](Folder, TextArg) { AppMenus::WindowTargets().ShowPreferencesModal(); }},
        {.Class = "VgNa",
         .ID = "MKPG",
         .Starter = "MakePages",
         .Start = [](Folder folder, TextArg) { MakePages(folder, false); },
         .Workers = {MakeAllHTML::WorkerName, CopyCdre::WorkerName, CopyBckPlane::WorkerName,
                     CopyNextPrevious::WorkerName, CopyHome::WorkerName},
         .Notification = Notifications::MakeAllCompleted,
         .MenuItem = "EditMakeAllHTML"},
        {.Class = "VgNa",
         .ID = "RIMG",
         .TextKey = "NAME",
         .Check = TextCheck::OneFileName,
         VG_STARTER(MakeNames),
         .Workers = {ChangeNameImages::WorkerName},
         .Notification = Notifications::ImagesRenamed},
        {.Class = "VgNa",
         .ID = "MKIC",
         VG_STARTER(MakeAddIcons),
         .Workers = {MakeIconsNew::WorkerName},
         .Notification = Notifications::AllIconsCreated},
        {.Class = "VgNa",
         .ID = "ERIC",
         VG_STARTER(MakeRemoveIcons),
         .Workers = {EraseIcons::WorkerName},
         .Notification = Notifications::AllIconsCleared},
        {.Class = "VgNa",
         .ID = "MKTS",
         VG_STARTER(MakeThumbs),
         .Workers = {MakeMini::WorkerName},
         .Notification = Notifications::ThumbsCreated,
         .MenuItem = "EditMakeAllHTM"},
        {.Class = "VgNa",
         .ID = "MKCP",
         .TextKey = "NAME",
         VG_STARTER(MakeAddCopyright),
         .Workers = {MakeCopyright::WorkerName},
         .Notification = Notifications::CopyrightsInserted},
        {.Class = "VgNa",
         .ID = "RSZI",
         VG_STARTER(MakeResize),
         .Workers = {ResizeImages::WorkerName},
         .Notification = Notifications::AllImagesResized},
        {.Class = "VgNa",
         .ID = "MKQT",
         VG_STARTER(MakeQuicktime),
         .Workers = {MakeMovie::WorkerName},
         .Notification = Notifications::QuicktimeMovieCreated},
        {.Class = "VgNa",
         .ID = "CCRE",
         .TextKey = "CREA",
         .Check = TextCheck::UserCode,
         VG_STARTER(MakeChangeCreator),
         .Workers = {ModifyCreator::WorkerName},
         .Notification = Notifications::CreatorsChanged},
        {.Class = "VgNa",
         .ID = "RORG",
         VG_STARTER(MakeRestoreAll),
         .Workers = {RestoreAllImages::WorkerName},
         .Notification = Notifications::OriginalsRestored},
    };
}
#undef VG_STARTER

// Returns false in every case, so that CheckText can store the reason and refuse in one return; a
// caller that wants no reason passes nullptr.
bool Refuse(QString *why, const QString &text) {
    if (why)
        *why = text;
    return false;
}

} // namespace

bool Command::TakesFolder() const {
    return Class == CommandClass();
}

const std::vector<Command> &All() {
    // Built once, on the first call, and constant from then on, so the row pointers given out stay
    // valid until the program exits.
    static const std::vector<Command> table = MakeTable();
    return table;
}

const Command *Find(const QString &eventClass, const QString &eventID) {
    for (const Command &command : All())
        if (command.Class == eventClass && command.ID == eventID)
            return &command;
    return nullptr;
}

const Command *ForMenuItem(const QString &menuItem) {
    // Without the isEmpty test an empty name would match the preferences row, the first one that
    // has no menu item.
    for (const Command &command : All())
        if (!command.MenuItem.isEmpty() && command.MenuItem == menuItem)
            return &command;
    return nullptr;
}

QString NameOf(const Command &command) {
    // first() needs a list that is not empty, and the preferences row has no workers.
    if (command.Workers.isEmpty())
        return {};
    return ZuvuroErreurs::CommandName(command.Workers.first());
}

bool CheckText(const Command &command, const QString &text, QString *why) {
    const QString key = QLatin1Char('"') + command.TextKey + QLatin1Char('"');
    switch (command.Check) {
    case TextCheck::None:
        return true;
    case TextCheck::OneFileName:
        // An empty base is fine: the pictures are then named by number.
        if (!text.isEmpty() && !Files::IsOneComponent(text))
            return Refuse(why, key + QStringLiteral(" must be one file name"));
        if (Files::HasControlCharacter(text))
            return Refuse(why, key + QStringLiteral(" holds a line break or another control "
                                                    "character, which no file name may hold"));
        return true;
    case TextCheck::UserCode:
        // The length is tested first so that a text such as "ABCDE" is refused for its size and
        // not with the more general message below.
        if (text.size() > 4)
            return Refuse(why, key + QStringLiteral(" must have at most four characters"));
        if (!Text::IsUserCode(text))
            return Refuse(why, key + QStringLiteral(" must be a four-character code"));
        return true;
    }
    // Each enumerator returns above, so only a value outside TextCheck gets here, and it passes.
    return true;
}

} // namespace CommandTable
