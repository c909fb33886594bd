#pragma once
#include "ui/drawer/DrawerRules.h"

class FloatSettingsWindow;

// The Image page: the pages of single pictures (their kind, navigation,
// what a click on the picture opens, its border, title and caption), the
// resizing while the gallery is made, and the slideshow pages.
class ImagePage {
  public:
    explicit ImagePage(FloatSettingsWindow &window) : w_(window) {}

    static std::vector<ChangeRule> ChangeRules();
    static std::vector<EnablingRule> EnablingRules();

    // The custom link in the one-line editor.
    void BevelEditPersonnalizedLink_Action();

  private:
    FloatSettingsWindow &w_;
};
