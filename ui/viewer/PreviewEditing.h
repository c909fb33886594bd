#pragma once
#include "framework/core/Ref.h"

#include <QString>

class FolderItem;
class Picture;
class Window;

// What the picture edit dialogs and the magnifier need of the browser
// window, whose picture ZuvuroStrings::PicPreview they edit or magnify. The
// program installs the browser window's at start-up; tests install their own.
// The dialogs reach it only through BrowserPreview(), so this folder never
// includes the browser window's header.
class PreviewEditing {
  public:
    virtual ~PreviewEditing() = default;

    // DialogPrev.ResizeThenRefreshPicture: the preview refitted to
    // ZuvuroStrings::PicPreview and redrawn (the magnifier cleared, when
    // shown: Magnifier::Clear).
    virtual void ResizeThenRefreshPicture() = 0;
    // DialogPrev.SavePreviewImage: ZuvuroStrings::PicPreview written over the
    // shown item's file (its original backed up first). True only when the
    // file now holds the picture.
    virtual bool SavePreviewImage() = 0;
    // DialogPrev.MakeDirty: the shown picture has unsaved edits, or has none.
    virtual void MakeDirty(bool dirty) = 0;
    // The preview canvas "CvPreview" shows the arrow again (the magnifier
    // has closed).
    virtual void ResetPreviewCursor() = 0;
};

// Installs the browser window's side (nullptr removes it); the caller keeps
// it alive.
void InstallPreviewEditing(PreviewEditing *editing);
// The installed side; NilObjectException when none is, as reaching a
// missing browser window does.
PreviewEditing &BrowserPreview();

// The picture the browser window shows, as a dialog found it when it opened:
// the finishing steps touch the preview only while it still shows that
// picture (a worker may read the folder again under an open sheet).
class ShownPicture {
  public:
    // What is shown now.
    ShownPicture();
    // True while the preview shows the same item, with the picture that the
    // dialog saw last.
    bool StillShown() const;
    // The dialog put a picture of its own in the preview.
    void Took(const Ref<Picture> &picture);

  private:
    Ref<Picture> picture_;
    QString path_;
    int index_ = -1;
};
