#pragma once
#include "framework/core/Ref.h"

#include <QString>
#include <vector>

class Picture;

// The pictures of the program's own windows (toolbar items and their masks,
// the settings drawer's page buttons, the assistant and about box
// backgrounds, the site badge). Each accessor reads its file from the
// resource folder on its first successful call and keeps the picture for the
// rest of the run, so every caller gets the same object: show it, draw it,
// export it, never draw into it. Where InterfacePictures.inc names a mask
// accessor, that picture is drawn into the picture's mask once, at loading.
// A missing or unreadable file gives nil, and the next call tries again.
namespace InterfacePictures {

#define VG_PICTURE(name, file, mask) Ref<Picture> name();
#include "core/settings/InterfacePictures.inc"
#undef VG_PICTURE

// Every accessor's file name, for checking the shipped pictures.
std::vector<QString> FileNames();

// Lets every accessor read its file again on its next call, for a check that
// points the resource folder elsewhere; whoever holds a picture keeps it.
void ForgetLoaded();

} // namespace InterfacePictures
