#pragma once
#include "ui/drawer/DrawerRules.h"

class FloatSettingsWindow;

// The Index page: the index pages' captions, the thumbnails (made or not,
// their size, quality and border) and the table that holds them.
class IndexPage {
  public:
    explicit IndexPage(FloatSettingsWindow &window) : w_(window) {}

    static std::vector<ChangeRule> ChangeRules();
    static std::vector<EnablingRule> EnablingRules();

    // The size arrows step the thumbnail size by one, within 0 to 200; a size
    // beyond those is brought to the nearer bound first.
    void DimensionArrows_Up();
    void DimensionArrows_Down();

  private:
    FloatSettingsWindow &w_;
};
