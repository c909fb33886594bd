#include "core/images/OpenFolder.h"

#include "core/images/ImageList.h"
#include "core/images/SiteOwnFiles.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"

namespace ZuvuroFichiers {

bool IsOpenFolder(const Ref<FolderItem> &folder) {
    const Ref<FolderItem> open = SelectedFolder;
    if (!open || !folder)
        return false;
    if (open->AbsolutePath() == folder->AbsolutePath())
        return true;
    return Text::Equals(open->AbsolutePath(), folder->AbsolutePath()) && open->Exists() &&
           folder->Exists() && open->SameItem(*folder);
}

bool ListStandsFor(const Ref<FolderItem> &folder, const std::function<void()> &giveWay) {
    while (ListRebuildRunning() && IsOpenFolder(folder))
        giveWay();
    return IsOpenFolder(folder);
}

bool IsGalleryItem(const Ref<MyImageItemType> &item, const Ref<FolderItem> &folder) {
    return item && item->Chemin && item->Checked && !IsSiteOwnFile(item->Chemin, folder);
}

bool HasGalleryItem(const Ref<FolderItem> &folder) {
    if (IsOpenFolder(folder) && !ListRebuildRunning()) {
        for (int i = 0; i <= n; ++i)
            if (IsGalleryItem(MyImageFiles(i), folder))
                return true;
        return false;
    }
    const QString base = folder->NativePath() + QLatin1Char('/');
    for (const QString &name : folder->EntryNames())
        if (IsListedPicture(MakeRef<FolderItem>(base + name), folder))
            return true;
    return false;
}

} // namespace ZuvuroFichiers
