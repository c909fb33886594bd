#pragma once
#include "ui/drawer/DrawerRules.h"

class FloatSettingsWindow;

// The Index page: the index pages' captions, the thumbnails (made or not,
// their size, quality and border) and the table that holds them.
namespace IndexPage {

std::vector<ChangeRule> ChangeRules();
std::vector<EnablingRule> EnablingRules();

// The size arrows step the thumbnail size by one, within 0 to 200; a size
// beyond those is brought to the nearer bound first.
void DimensionArrows_Up(FloatSettingsWindow &w);
void DimensionArrows_Down(FloatSettingsWindow &w);

} // namespace IndexPage
