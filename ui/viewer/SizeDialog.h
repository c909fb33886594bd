#pragma once
#include "framework/forms/FormWindow.h"
#include "ui/viewer/PictureSheets.h"

class BevelButton;
class EditFieldChiifres;

// The resize dialog: a new width and height for the browser window's picture,
// the two fields coupled so that the picture keeps its proportions while the
// proportion toggle is pressed. OK hands the reduced picture back through the
// finishing steps. The picture's size is in the fields when it opens.
class SizeDialogWindow : public PictureSheet {
  public:
    static FormTable Table();
    FormTable Form() const override { return Table(); }
    // The largest side a new picture may have.
    static constexpr int kMaxSide = 16384;

    EditFieldChiifres *EditWidth = nullptr;
    EditFieldChiifres *EditHeight = nullptr;
    BevelButton *BevelProportionnel = nullptr;

  protected:
    void Event_Open() override;
    void Fill(const Picture &picture) override;

  private:
    void EditWidth_TextChange();
    void EditHeight_TextChange();
    void BevelProportionnel_Open();
    void PushOk_Action();
    // Writes into to the size that from's number gives at the picture's
    // proportion (fromSide : toSide).
    void Couple(EditFieldChiifres &from, EditFieldChiifres &to, int fromSide, int toSide);

    int PicWidth = 0;
    int PicHeight = 0;
    bool Warmingup = false;
};

Ref<SizeDialogWindow> SizeDialog();
