#include "core/images/OpenFolder.h"

#include "core/host/HostServices.h"
#include "core/images/ImageList.h"
#include "core/images/SiteOwnFiles.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/ListBox.h"

#include <algorithm>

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

bool IsGalleryItem(const Ref<MyImageItemType> &item, const Ref<FolderItem> &folder) {
    return item && item->Chemin && item->Checked && !IsSiteOwnFile(item->Chemin, folder);
}

bool HasGalleryItem(const Ref<FolderItem> &folder) {
    if (IsOpenFolder(folder)) {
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

void ShowListedNames() {
    ListBox *list = Host().ListPreview();
    if (!list)
        return;
    // Row r shows item r; a list being filled is only as long as it got.
    const int rows = std::min(list->ListCount(), MyImageFiles.Count());
    for (int r = 0; r < rows; ++r) {
        const ImageItemList::Item item = MyImageFiles(r);
        if (item && item->Chemin && list->Cell(r, 1) != item->Chemin->Name())
            list->SetCell(r, 1, item->Chemin->Name());
    }
}

} // namespace ZuvuroFichiers
