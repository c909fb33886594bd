#include "core/host/PreviewEditing.h"

#include "framework/core/Exceptions.h"

namespace {

PreviewEditing *installed = nullptr;

// No browser window: the commands have nothing to act on, and nothing can
// say that a picture was saved.
class NoBrowserWindow : public PreviewEditing {
  public:
    void ResizeThenRefreshPicture() override {}
    bool SavePreviewImage() override {
        throw NilObjectException(QStringLiteral("no browser window to save the picture of"));
    }
    void MakeDirty(bool) override {}
    void ResetPreviewCursor() override {}
    void SelectPicture(int) override {}
};

} // namespace

void InstallPreviewEditing(PreviewEditing *editing) {
    installed = editing;
}

PreviewEditing &BrowserPreview() {
    static NoBrowserWindow none;
    return installed ? *installed : none;
}
