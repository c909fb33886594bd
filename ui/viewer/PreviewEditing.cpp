/*
 * Recognises the shown picture by three marks together: the picture reference, the item's path and
 * its list position. They are taken at construction and compared with the current globals later.
 */
#include "ui/viewer/PreviewEditing.h"

#include "core/images/ImageList.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/files/FolderItem.h"

namespace {

// The file of the item the browser window shows; empty for none.
QString ShownPath() {
    const int shown = ZuvuroStrings::LastIndex;
    if (shown < 0 || shown >= ZuvuroFichiers::MyImageFiles.Count())
        return {};
    const Ref<MyImageItemType> &item = ZuvuroFichiers::MyImageFiles(shown);
    return item && item->Chemin ? item->Chemin->NativePath() : QString();
}

} // namespace

ShownPicture::ShownPicture()
    : picture_(ZuvuroStrings::PicPreview), path_(ShownPath()), index_(ZuvuroStrings::LastIndex) {}

// A nil picture never counts as still shown, even when the preview is nil too.
bool ShownPicture::StillShown() const {
    return !picture_.IsNil() && ZuvuroStrings::PicPreview == picture_ &&
           ZuvuroStrings::LastIndex == index_ && ShownPath() == path_;
}

// Path and index stay as they were, since only the picture changes, not the item.
void ShownPicture::Took(const Ref<Picture> &picture) {
    picture_ = picture;
}
