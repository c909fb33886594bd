#pragma once
#include "framework/core/Ref.h"

#include <QString>

class FolderItem;
class Window;

namespace ZuvuroInterface {

// Starts a folder reader on SelectedFolder when one is set (without waiting
// for it); the reader announces the reload once the folder is listed. With
// no folder the reload is announced at once.
void LoadOrigin();

// Rebuilds the HTML preview when it is meant to be shown (the window's menu
// item shows it); a change of the settings reaches it through the registry.
void RefreshHTMLPreview();

// Asks for a folder as a sheet on the browser window; nil when cancelled.
Ref<FolderItem> MySelectFolderMethod(const QString &prompt);
// The same as a sheet on window (the settings drawer's folder buttons); on
// the browser window when window is nil.
Ref<FolderItem> MySelectFolderMethod(const QString &prompt, Window *window);

// Where MySelectFolderMethod takes its answer instead of a dialog while set
// (tests, scripted runs); nullptr restores the dialog.
using FolderChooser = Ref<FolderItem> (*)(const QString &prompt);
void SetFolderChooser(FolderChooser chooser);

} // namespace ZuvuroInterface
