/*
 * Raises DoubleClick when two releases come close together, ahead of the second one's MouseUp.
 */
#include "ui/browser/CvDblClk.h"

#include "framework/core/Date.h"

namespace {

std::function<int()> &Clock() {
    static std::function<int()> clock;
    return clock;
}

int Now() {
    return Clock() ? Clock()() : Ticks();
}

} // namespace

void CvDblClk::SetClock(std::function<int()> clock) {
    Clock() = std::move(clock);
}

void CvDblClk::Event_MouseUp(int x, int y) {
    if (Now() - toc <= kDoubleClickTicks)
        DoubleClick(x, y);
    // Read afresh after DoubleClick returns and never reset, so a third quick release counts as
    // another double click.
    toc = Now();
    MouseUp(x, y);
}
