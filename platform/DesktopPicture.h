#pragma once
#include "framework/core/Ref.h"

class FolderItem;

// Makes a picture the desktop's background through the desktop portal
// (org.freedesktop.portal.Wallpaper). The file goes over as a file
// descriptor opened here, so its name never passes through a shell or a
// command line. Answers whether the portal took the request; the portal may
// still ask the user to confirm.
bool SetDesktopPictureMBS(const Ref<FolderItem> &picture);
