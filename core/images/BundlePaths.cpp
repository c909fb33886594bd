/*
 * Builds items for names inside the resource folder, the private library folder and the user's
 * data folder. Decoration lookups go through PluginsFolders, so its order alone decides that the
 * overlay wins over the shipped library.
 */
#include "core/images/BundlePaths.h"

#include "framework/core/ResourceFolder.h"
#include "framework/files/FolderItem.h"

#include <QDir>

namespace ZuvuroFichiers {

Ref<FolderItem> GetResourceInside(const QString &name) {
    Ref<FolderItem> resources = GetFolderItem(ResourceFolderPath());
    return resources->Child(name);
}

Ref<FolderItem> GetFrameworkInside(const QString &name) {
    // cleanPath folds the two ".." steps as text: /usr/share/vignora gives /usr/lib/vignora.
    Ref<FolderItem> libs =
        GetFolderItem(QDir::cleanPath(ResourceFolderPath() + "/../../lib/vignora"));
    return libs->Child(name);
}

Ref<FolderItem> PluginsOverlayFolder() {
    Ref<FolderItem> data = SpecialFolder::ApplicationData();
    return data->Child(QStringLiteral("vignora"))->Child(kPluginsFolderName);
}

std::vector<Ref<FolderItem>> PluginsFolders() {
    return {PluginsOverlayFolder(), GetResourceInside(kPluginsFolderName)};
}

Ref<FolderItem> GetPluginsItem(const QStringList &steps) {
    Ref<FolderItem> fallback;
    for (const Ref<FolderItem> &library : PluginsFolders()) {
        Ref<FolderItem> item = library;
        for (const QString &step : steps) {
            item = item ? item->Child(step) : Ref<FolderItem>();
            if (!item)
                return {}; // not one name: never leave the library
        }
        // Existence is tested on the whole path only, so the overlay replaces single files: a set
        // folder holding just one piece still lets the shipped library answer for the others.
        if (item->Exists())
            return item;
        fallback = item; // ends as the shipped library's
    }
    return fallback;
}

void WriteToConsole(const QString &text) {
    (void)text;
}

} // namespace ZuvuroFichiers
