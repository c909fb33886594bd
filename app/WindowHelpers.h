#pragma once
#include "framework/core/Ref.h"

#include <QString>

class FolderItem;
class Window;

// The refresh of the shown folder after a batch worker, and the small
// window services of the shell.
namespace ZuvuroInterface {

// After a batch worker changed folder's pictures: only when folder is the
// open source folder, reload reads it again, else refresh rebuilds the
// picture list from the image list.
void RefreshDialogPrev(const Ref<FolderItem> &folder, bool refresh, bool reload);

// The proxy icon of a file of that creator and type in the window's title
// bar. The desktops here draw no proxy icons; the window shows the program's
// icon, which stands for its documents.
void SetWindowProxyCreatorAndType(Window *window, const QString &creator, const QString &type);
void SetWindowProxyCreatorAndType(Window *window, const QString &creator, const QString &type,
                                  const Ref<FolderItem> &folder);

// Hides the mouse pointer until the mouse next moves.
void ObscureCursor();

// Makes the program the front one: its shown windows raised, the active one
// on top.
void BringAllWindowsToFront();

} // namespace ZuvuroInterface
