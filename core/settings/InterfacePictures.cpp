#include "core/settings/InterfacePictures.h"

#include "framework/core/ResourceFolder.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"

#include <QDir>

namespace InterfacePictures {
namespace {

using Accessor = Ref<Picture> (*)();

// Runs to its end without giving way, so two callers never load the same
// picture at once and the caches need no lock.
Ref<Picture> &Load(Ref<Picture> &cache, const QString &file, Accessor mask) {
    if (!cache.IsNil())
        return cache;
    const QString folder = ResourceFolderPath();
    if (!QDir(folder).exists())
        return cache;
    cache = OpenAsPicture(GetFolderItem(folder)->Child(file));
    if (!cache.IsNil() && mask) {
        // A mask accessor that finds no file leaves the mask the picture was
        // created with (every pixel shown).
        Ref<Picture> maskPicture = mask();
        Ref<Picture> target = cache->Mask(true);
        if (!maskPicture.IsNil())
            target->Graphics().DrawPicture(*maskPicture, 0, 0);
    }
    return cache;
}

#define VG_PICTURE(name, file, mask) Ref<Picture> name##Cache;
#include "core/settings/InterfacePictures.inc"
#undef VG_PICTURE

} // namespace

#define NOMASK nullptr
#define VG_PICTURE(name, file, mask)                                                               \
    Ref<Picture> name() {                                                                          \
        return Load(name##Cache, QStringLiteral(file), mask);                                      \
    }
#include "core/settings/InterfacePictures.inc"
#undef VG_PICTURE

void ForgetLoaded() {
#define VG_PICTURE(name, file, mask) name##Cache = nullptr;
#include "core/settings/InterfacePictures.inc"
#undef VG_PICTURE
}

std::vector<QString> FileNames() {
    return {
#define VG_PICTURE(name, file, mask) QStringLiteral(file),
#include "core/settings/InterfacePictures.inc"
#undef VG_PICTURE
    };
}

} // namespace InterfacePictures
