#pragma once
#include "framework/ui/Canvas.h"

#include <functional>

// The preview canvas of the browser window: a canvas that tells a double
// click by the time between two releases, in ticks (sixtieths of a second),
// whatever the desktop's own double-click interval. Only the release of a
// press that MouseDown answered true counts, so a press that starts no drag
// is never half of a double click; where the clicks fall is not compared.
class CvDblClk : public Canvas {
  public:
    using Canvas::Canvas;

    // A release at most this many ticks after the one before makes a double
    // click.
    static constexpr int kDoubleClickTicks = 30;
    // The tick count of the last counted release; at first one that no
    // release can follow closely enough, since the ticks may start at 0.
    int toc = -kDoubleClickTicks - 1;

    // Where the ticks come from (Ticks by default); tests set a clock of
    // their own to place the releases exactly. Empty restores Ticks.
    static void SetClock(std::function<int()> clock);

  protected:
    void Event_MouseUp(int x, int y) override;
    // The desktop's double click is not ours: the second press still comes
    // as MouseDown and its release decides.
    void Event_DoubleClick(int, int) override {}
};
