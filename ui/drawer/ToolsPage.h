#pragma once
#include "ui/drawer/DrawerRules.h"

#include <vector>

class DragItem;
class FloatSettingsWindow;

// The Tools page: the batch commands on every picture of the open folder
// (rename in series, creator codes, custom icons, resize, restore) and
// their inputs. The base name and the creator code live in their fields
// only; the size, its measure and the quality are settings of the set.
// While a command's field has the focus, its button is the default button.
class ToolsPage {
  public:
    explicit ToolsPage(FloatSettingsWindow &window) : w_(window) {}

    // The largest size a resize may ask for, in pixels or percent: a typed
    // number beyond it is kept at it before any worker sees it.
    static constexpr int LargestResize = 16384;

    // None of the page's settings shows in the preview; the size is bounded.
    static std::vector<ChangeRule> ChangeRules();

    // The page's part of the refill: the folder's name as the base name, the
    // folder's shared creator code.
    void Refill();

    void EditNomImages_Open();
    void EditNomImages_GotFocus();
    void EditNomImages_LostFocus();
    void EditNomImages_DropObject(DragItem &item, int action);
    void PushRenommer_Action();

    void EditCreator_Open();
    void EditCreator_GotFocus();
    void EditCreator_LostFocus();
    void EditCreator_DropObject(DragItem &item, int action);
    void EditCreator_TextChange();
    void PopupMenuCreator_Change();
    void PushCreatorType_Action();

    void PushRemoveIcons_Action();
    void PushAddIcons_Action();

    void EditTailleAll_GotFocus();
    void EditTailleAll_LostFocus();
    void DimensionArrowsAll_Up();
    void DimensionArrowsAll_Down();
    void PushResizeAll_Action();

    void PushRestoreAllImages_Action();

  private:
    FloatSettingsWindow &w_;
};
