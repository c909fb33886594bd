#pragma once
#include "framework/core/Ref.h"

#include <QString>
#include <QStringList>
#include <vector>

class FolderItem;

namespace ZuvuroFichiers {

// The item called name in the program's resource folder (share/vignora beside
// the executable's bin folder). It need not exist and is not created.
Ref<FolderItem> GetResourceInside(const QString &name);

// The item called name in the program's folder of private libraries
// (lib/vignora beside bin). Nothing is shipped there; callers test that the
// item exists.
Ref<FolderItem> GetFrameworkInside(const QString &name);

// Name of the decoration library in the resource folder.
inline const QString kPluginsFolderName = QStringLiteral("VignoraPlugins");

// The user's writable decoration library, $XDG_DATA_HOME/vignora/VignoraPlugins
// (it may not exist); new settings sets are saved there.
Ref<FolderItem> PluginsOverlayFolder();

// The decoration libraries in the order they are searched: the user's
// overlay first, then the one shipped with the program.
std::vector<Ref<FolderItem>> PluginsFolders();

// The item at the relative path steps (each one name) inside the decoration
// library: the overlay's when it exists there, else the shipped one's (which
// need not exist either). Nil when a step is not one name.
Ref<FolderItem> GetPluginsItem(const QStringList &steps);

// A diagnostic hook that writes nowhere.
void WriteToConsole(const QString &text);

} // namespace ZuvuroFichiers
