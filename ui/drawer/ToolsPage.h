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
namespace ToolsPage {

// The largest size a resize may ask for, in pixels or percent: a typed
// number beyond it is kept at it before any worker sees it.
constexpr int LargestResize = 16384;

// None of the page's settings shows in the preview; the size is bounded.
std::vector<ChangeRule> ChangeRules();

// The page's part of the refill: the folder's name as the base name, the
// folder's shared creator code.
void Refill(FloatSettingsWindow &w);

void EditNomImages_Open(FloatSettingsWindow &w);
void EditNomImages_GotFocus(FloatSettingsWindow &w);
void EditNomImages_LostFocus(FloatSettingsWindow &w);
void EditNomImages_DropObject(FloatSettingsWindow &w, DragItem &item, int action);
void PushRenommer_Action(FloatSettingsWindow &w);

void EditCreator_Open(FloatSettingsWindow &w);
void EditCreator_GotFocus(FloatSettingsWindow &w);
void EditCreator_LostFocus(FloatSettingsWindow &w);
void EditCreator_DropObject(FloatSettingsWindow &w, DragItem &item, int action);
void EditCreator_TextChange(FloatSettingsWindow &w);
void PopupMenuCreator_Change(FloatSettingsWindow &w);
void PushCreatorType_Action(FloatSettingsWindow &w);

void PushRemoveIcons_Action(FloatSettingsWindow &w);
void PushAddIcons_Action(FloatSettingsWindow &w);

void EditTailleAll_GotFocus(FloatSettingsWindow &w);
void EditTailleAll_LostFocus(FloatSettingsWindow &w);
void DimensionArrowsAll_Up(FloatSettingsWindow &w);
void DimensionArrowsAll_Down(FloatSettingsWindow &w);
void PushResizeAll_Action(FloatSettingsWindow &w);

void PushRestoreAllImages_Action(FloatSettingsWindow &w);

} // namespace ToolsPage
