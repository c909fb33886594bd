#include "core/images/SpecialFolders.h"

#include "core/images/BackupFiles.h"
#include "core/images/FolderRules.h"
#include "core/images/PictureExport.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/core/Exceptions.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"

#include <QFileInfo>

namespace ZuvuroFichiers {

Ref<FolderItem> CalculerDossierSpecial(const QString &setting, const Ref<FolderItem> &base) {
    switch (FolderRules::ClassifySetting(setting)) {
    case FolderRules::SettingForm::Base:
        return base;
    case FolderRules::SettingForm::Child:
        return base->Child(setting);
    case FolderRules::SettingForm::Absolute:
        return GetFolderItem(setting);
    case FolderRules::SettingForm::Nothing:
        break;
    }
    return {};
}

bool IsThereOriginal(const Ref<FolderItem> &picture) {
    try {
        Ref<FolderItem> originals = CalculerDossierSpecial(OriginalsFolderName, SelectedFolder);
        if (!originals || !originals->Exists())
            return false;
        Ref<FolderItem> copy = originals->Child(picture->Name());
        return copy && copy->Exists();
    } catch (...) {
        // A probe: no readable backup is no backup; the caller says so.
        return false;
    }
}

BackupState BackUpPicture(const Ref<FolderItem> &picture, const Ref<FolderItem> &originals) {
    if (!originals || !originals->Directory())
        return BackupState::Failed;
    Ref<FolderItem> parent = picture->Parent();
    if (parent && (parent->AbsolutePath() == originals->AbsolutePath() ||
                   (parent->Exists() && parent->SameItem(*originals))))
        return BackupState::Itself;
    Ref<FolderItem> copy = originals->Child(picture->Name());
    if (!copy)
        return BackupState::Failed;
    if (copy->Exists()) {
        // A link there is no backup, nor room for one (BackupFiles.h).
        const bool holdsPicture = !IsLinkEntry(copy->NativePath()) &&
                                  Files::IsRegularFile(copy->NativePath()) &&
                                  (copy->Length() > 0 || picture->Length() == 0);
        return holdsPicture ? BackupState::Kept : BackupState::Failed;
    }
    // photo.jpg that took the place of photo.png has that original as its
    // backup: a copy of the JPEG would be restored instead of it.
    if (BackupOf(picture, originals))
        return BackupState::Kept;
    // The content, not the link: a backup must still be the picture when
    // the link's target changes or goes.
    const QString source = picture->IsLink() ? QFileInfo(picture->NativePath()).canonicalFilePath()
                                             : picture->NativePath();
    if (source.isEmpty() || !Files::IsRegularFile(source))
        return BackupState::Failed;
    FolderItem from(source);
    if (!from.CopyFileTo(copy)) {
        if (from.LastErrorCode == FileError::DiskFull)
            throw DiskFullException(copy->NativePath());
        return BackupState::Failed;
    }
    return copy->Exists() && copy->Length() == from.Length() ? BackupState::Made
                                                             : BackupState::Failed;
}

void ResolveSourceSpecialFolders() {
    OriginalsFolderItem = CalculerDossierSpecial(OriginalsFolderName, SelectedFolder);
    SkippedFolderItem = CalculerDossierSpecial(SkippedFolderName, SelectedFolder);
    FilesFolderItem = CalculerDossierSpecial(FilesFolderName, SelectedFolder);
}

} // namespace ZuvuroFichiers
