#pragma once

// A screen's geometry in device-independent pixels. The available area is the
// screen without the desktop's panels (menu bar, dock, task bars).
struct ScreenInfo {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int AvailableLeft = 0;
    int AvailableTop = 0;
    int AvailableWidth = 0;
    int AvailableHeight = 0;
    int Depth = 32;
};

// Screen(0) is the main screen. An index outside 0 to ScreenCount() - 1
// raises OutOfBoundsException.
ScreenInfo Screen(int index);
int ScreenCount();
// The screen that holds the point (x, y), the main screen when none does: a
// place stored on one screen of several is kept on that screen.
ScreenInfo ScreenHolding(int x, int y);
