#pragma once
#include "ui/drawer/DrawerRules.h"

#include <vector>

class FloatSettingsWindow;

// The Quicktime page: how long each picture shows in the slideshow movie,
// how many frames each cross-fade takes, and the button that sends the
// movie command. Both settings belong to the settings set; the button marks
// nothing.
class MoviePage {
  public:
    explicit MoviePage(FloatSettingsWindow &window) : w_(window) {}

    // The most frames a cross-fade may take: a typed number beyond it is kept
    // at it before any movie is made.
    static constexpr int MostFramesPerEffect = 240;

    // Neither setting shows in the preview; the frame count is bounded.
    static std::vector<ChangeRule> ChangeRules();
    void PushButtonQuicktime1_Action();

  private:
    FloatSettingsWindow &w_;
};
