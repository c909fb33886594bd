#pragma once
#include "framework/forms/FormWindow.h"
#include "ui/viewer/PictureSheets.h"

class BevelButton;
class EditFieldChiifres;
class StaticText;

// The canvas-size dialog: cuts the browser window's picture down to a new
// width and height no larger than its own, keeping the part at one of nine
// anchors (a corner, the middle of an edge, or the centre), chosen on a 3 x 3
// grid of toggles whose neighbours of the anchor show arrows.
class DialogCropWindow : public PictureSheet {
  public:
    static FormTable Table();
    FormTable Form() const override { return Table(); }

    EditFieldChiifres *EditWidth = nullptr;
    EditFieldChiifres *EditHeight = nullptr;
    StaticText *StaticWidth = nullptr;
    StaticText *StaticHeight = nullptr;

    // The anchor: the index 0-8 of its toggle, row by row from the top left.
    int Anchor() const { return SelectedBevel; }
    // The icon id each toggle shows for an anchor (0 for none).
    static int ArrowIcon(int anchor, int member);
    // Where the cut of a width x height part begins in a picture of
    // pictureWidth x pictureHeight, for an anchor.
    static QPoint CutOrigin(int anchor, int pictureWidth, int pictureHeight, int width, int height);

  protected:
    void Event_Open() override;

  private:
    void BevelPosition_Open(int index);
    void BevelPosition_Action(int index);
    void PushOk_Action();
    void PutArrows();

    int SelectedBevel = 4;
    int PicWidth = 0;
    int PicHeight = 0;
};

Ref<DialogCropWindow> DialogCrop();
