/*
 * Passes a save on to the one registered function, which then has to clear the edited state
 * itself.
 */
#include "core/host/EditedPicture.h"

#include "core/settings/ZuvuroStrings.h"

namespace ZuvuroInterface {

namespace {
PreviewImageSaver saver;
} // namespace

void SetPreviewImageSaver(PreviewImageSaver s) {
    saver = std::move(s);
}

void SavePreviewImage() {
    if (saver)
        saver();
    else
        ZuvuroStrings::Dirty = false;
}

} // namespace ZuvuroInterface
