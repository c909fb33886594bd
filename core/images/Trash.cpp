#include "core/images/Trash.h"

#include "core/images/WorkList.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"

#include <QRandomGenerator>

namespace ZuvuroFichiers {

namespace {

bool TrashHolds(const QString &name) {
    Ref<FolderItem> trash = SpecialFolder::Trash();
    if (!trash || !trash->Exists())
        return false;
    Ref<FolderItem> item = trash->Child(name);
    return item && item->Exists() && item->Name() == name;
}

} // namespace

bool MoveFileToTrash(const Ref<FolderItem> &file) {
    file.get();
    // A name change can fail (a file of the new name, a name too long, a
    // locked folder); a bounded number of tries keeps that from looping.
    constexpr int kTries = 64;
    for (int i = 0; i < kTries && TrashHolds(file->Name()); ++i) {
        const QString name = file->Name();
        const QString renamed = ZuvuroStrings::GetBodyFromString(name) +
                                Text::Str(QRandomGenerator::global()->bounded(1001)) +
                                QStringLiteral(".") + ZuvuroStrings::GetExtensionFromString(name);
        file->SetName(renamed);
    }
    // The Trash itself never overwrites what it holds, so the move is safe
    // even when no free name was found. The commands at work learn that the
    // picture went to the Trash from here: there, it may be on another disk.
    const QString from = file->NativePath();
    const FileIdentity identity = IdentityOf(from);
    if (!file->MoveToTrash())
        return false;
    NoteOwnMove(from, QString(), identity);
    return true;
}

} // namespace ZuvuroFichiers
