#pragma once
#include "framework/core/Ref.h"

#include <vector>

class FolderItem;

// Settings model, module ZuvuroInterface: viewer and assistant preferences,
// window geometry and the favourites. The module's interface texts are in
// ZuvuroInterfaceTexts.h; its shell routines belong to the application.
namespace ZuvuroInterface {

// --- Run-time state --------------------------------------------------------
extern int SelectedPrefTab; // page of the preferences window to show
// The favourite folders in list order, always followed by exactly one empty
// (nil) slot: with n favourites the last index is n. Created with that one
// slot when the program loads.
extern std::vector<Ref<FolderItem>> Favorites;
extern bool ZoomWindowVisible; // the magnifier window is shown

// --- Preferences --------------------------------------------------------------
extern bool DoNotShowAssistantAtStartup;
extern bool DoNotShowFullscreenHelp;
extern bool ShowDiaporamaFitToScreen;
extern bool FitIfBigger;
extern bool FitIfSmaller;
extern int DiaporamaPeriod; // row + 1 of the period list: 1 to 7

// --- Window geometry (global screen pixels) ------------------------------------
extern int DialogPrevTop;
extern int DialogPrevLeft;
extern int DialogPrevWidth;
extern int DialogPrevHeight;
extern int DialogPrevFoldersSlider;
extern int DialogPrevFilesSlider;
extern int ZoomWindowTop;
extern int ZoomWindowLeft;

} // namespace ZuvuroInterface
