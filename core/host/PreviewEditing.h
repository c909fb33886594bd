#pragma once

// What the picture edit dialogs, the magnifier and the full-screen viewer
// need of the browser window, whose picture ZuvuroStrings::PicPreview they
// edit or magnify, and whose picture list the viewer hands its place back to. The
// program installs the browser window's at start-up; tests install their own.
// The dialogs reach it only through BrowserPreview(), so they never include
// the browser window's header.
class PreviewEditing {
  public:
    virtual ~PreviewEditing() = default;

    // DialogPrev.ResizeThenRefreshPicture: the preview refitted to
    // ZuvuroStrings::PicPreview and redrawn (the magnifier cleared, when
    // shown: Magnifier::Clear).
    virtual void ResizeThenRefreshPicture() = 0;
    // DialogPrev.SavePreviewImage for the edit the dialog's OK just made:
    // ZuvuroStrings::PicPreview taken as an edit and written over the shown
    // item's file (its original backed up first). True only when the file
    // now holds the picture.
    virtual bool SavePreviewImage() = 0;
    // DialogPrev.MakeDirty: the shown picture has unsaved edits, or has none.
    virtual void MakeDirty(bool dirty) = 0;
    // The preview canvas "CvPreview" shows the arrow again (the magnifier
    // has closed).
    virtual void ResetPreviewCursor() = 0;
    // The picture list "ListPreview" selects the row of image-list position
    // index, as a click does: the preview shows that picture (once the
    // question about an edited one is answered).
    virtual void SelectPicture(int index) = 0;
};

// Installs the browser window's side (nullptr removes it); the caller keeps
// it alive.
void InstallPreviewEditing(PreviewEditing *editing);
// The installed side. With none installed, by the rule of the ways up
// (HostServices.h), the commands do nothing and SavePreviewImage, which
// must answer, throws NilObjectException as reaching a missing browser
// window does.
PreviewEditing &BrowserPreview();
