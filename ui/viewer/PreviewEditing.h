#pragma once
#include "core/host/PreviewEditing.h"
#include "framework/core/Ref.h"

#include <QString>

class FolderItem;
class Picture;
class Window;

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
