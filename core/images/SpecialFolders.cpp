#include "core/images/SpecialFolders.h"

#include "core/images/FolderRules.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/files/FolderItem.h"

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
        return false;
    }
}

void ResolveSourceSpecialFolders() {
    OriginalsFolderItem = CalculerDossierSpecial(OriginalsFolderName, SelectedFolder);
    SkippedFolderItem = CalculerDossierSpecial(SkippedFolderName, SelectedFolder);
    FilesFolderItem = CalculerDossierSpecial(FilesFolderName, SelectedFolder);
}

} // namespace ZuvuroFichiers
