#include "core/settings/ZuvuroInterface.h"

// The zero state: nothing here is a default; see Defaults.cpp.
namespace ZuvuroInterface {

int SelectedPrefTab = 0;
// Created with the one empty slot that ends the list.
std::vector<Ref<FolderItem>> Favorites(1);
bool ZoomWindowVisible = false;
bool DoNotShowAssistantAtStartup = false;
bool DoNotShowFullscreenHelp = false;
bool ShowDiaporamaFitToScreen = false;
bool FitIfBigger = false;
bool FitIfSmaller = false;
int DiaporamaPeriod = 0;
int DialogPrevTop = 0;
int DialogPrevLeft = 0;
int DialogPrevWidth = 0;
int DialogPrevHeight = 0;
int DialogPrevFoldersSlider = 0;
int DialogPrevFilesSlider = 0;
int ZoomWindowTop = 0;
int ZoomWindowLeft = 0;

} // namespace ZuvuroInterface
