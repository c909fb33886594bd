#pragma once
#include "framework/core/Ref.h"
#include "framework/ui/Control.h"

class Picture;
class QAbstractButton;

// A bevel button: a caption, an icon or both, drawn with the style numbers
// the forms store. A push button (ButtonType 0) raises Action at each click;
// a toggle (1) changes its pressed state (Value) at each click; a sticky
// button (2) stays pressed once clicked until code releases it. Setting
// Value from code raises nothing.
class BevelButton : public Control {
  public:
    enum ButtonTypes { TypePush = 0, TypeToggle = 1, TypeSticky = 2 };
    enum Bevels { SmallBevel = 0, NormalBevel = 1, LargeBevel = 2, NoBevel = 4 };
    enum CaptionAligns { AlignFlushLeft = 0, AlignFlushRight = 1, AlignCentre = 3 };
    enum CaptionPlacements {
        PlacementNormal = 1,
        PlacementRight = 2,
        PlacementLeft = 3,
        PlacementBelow = 4,
        PlacementAbove = 5
    };

    BevelButton(Window *window, const QString &name, int index = -1);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &caption);
    Ref<Picture> Icon() const { return icon_; }
    void SetIcon(const Ref<Picture> &picture);

    int ButtonType() const { return buttonType_; }
    void SetButtonType(int type);
    int Bevel() const { return bevel_; }
    void SetBevel(int bevel);
    int CaptionAlign() const { return captionAlign_; }
    void SetCaptionAlign(int align);
    int CaptionPlacement() const { return captionPlacement_; }
    void SetCaptionPlacement(int placement);
    int IconAlign() const { return iconAlign_; }
    void SetIconAlign(int align);

    bool Value() const { return value_; }
    void SetValue(bool pressed);

    bool AcceptFocus() const { return acceptFocus_; }
    void SetAcceptFocus(bool v);

    Event<void()> Action;

  private:
    friend class BevelWidget;
    QAbstractButton *button() const;
    void clicked();
    QString caption_;
    Ref<Picture> icon_;
    int buttonType_ = TypePush;
    int bevel_ = SmallBevel;
    int captionAlign_ = AlignCentre;
    int captionPlacement_ = PlacementNormal;
    int iconAlign_ = 0;
    bool value_ = false;
    bool acceptFocus_ = false;
};
