// The splitter's grip: a few short bars or embossed dimples in its middle.

#include "framework/core/Strings.h"
#include "framework/graphics/Graphics.h"
#include "widgets/SmartSplitter.h"

namespace {

// The grips a window may choose, types 1 to 4.
struct Grip {
    bool dimple, large;
    int count;
};
constexpr Grip kGrips[] = {
    {false, false, 3}, // three small bars
    {false, true, 2},  // two large bars
    {true, false, 3},  // three small dimples
    {true, true, 1},   // one large dimple
};

} // namespace

void SmartSplitter::setHandleType(int type) {
    initializeSmartSplitter();
    if (type == 0) {
        const int length = isVertical ? Height() : Width();
        const int across = isVertical ? Width() : Height();
        // Metal windows get dimples, others bars, larger where there is room.
        handleDimple = onMetal();
        handleLarge = false;
        handleCount = 3;
        if (handleDimple) {
            if (across > 5 && length > 20) {
                handleLarge = true;
                handleCount = 1;
            }
        } else if (across > 12 && length > 120) {
            handleLarge = true;
            handleCount = 2;
        } else if (across < 10) {
            handleCount = 2;
        }
    } else if (type >= 1 && type <= 4) {
        const Grip &g = kGrips[type - 1];
        handleDimple = g.dimple;
        handleLarge = g.large;
        handleCount = g.count;
    } else {
        handleCount = 0; // no grip; the rest stays as it was
    }
    Refresh();
}

bool SmartSplitter::normalColours() const {
    // Before start-up nothing is known to be inactive.
    return (Active() && Enabled()) || !initializedSmartSplitter;
}

void SmartSplitter::drawHandle(Graphics &g) {
    if (conceal)
        return;
    const int cx = Text::ToInt32(Width() / 2.0);
    const int cy = Text::ToInt32(Height() / 2.0);
    // A bar reaching above the window keeps its outline's top edge out of
    // sight.
    const int d = Top() < 0 ? Top() : 0;
    if (DisableLiveDrag && mouseDownTriggered) {
        g.ForeColor = colorMedium;
        g.ClearRect(1, d + 1, Width() - 2, Height() - d - 2);
        g.DrawRect(0, d, Width(), Height() - d);
    }
    const int n = handleCount;
    const double h = handleDimple ? (handleLarge ? 5 : 3) : (handleLarge ? 1.5 : 1);
    for (int l = Text::ToInt32(h - n * h); l <= n * h; l = Text::ToInt32(l + 2 * h)) {
        if (handleDimple)
            drawDimple(g, isVertical ? cx : cx - l, isVertical ? cy - l : cy);
        else
            drawBar(g, isVertical ? cx + l : cx, isVertical ? cy : cy + l);
    }
}

void SmartSplitter::drawBar(Graphics &g, int x, int y) {
    const int half = handleLarge ? 9 : 5;
    const bool normal = normalColours();
    const Color light = normal ? colorLight : colorLightDisabled;
    const Color medium = normal ? colorMedium : colorMediumDisabled;
    const Color dark = normal ? colorDark : colorDarkDisabled;
    if (!handleLarge) {
        g.ForeColor = dark;
        if (isVertical)
            g.DrawLine(x, y - half, x, y + half);
        else
            g.DrawLine(x - half, y, x + half, y);
        return;
    }
    // A light line with a medium one beside it, joined at both ends.
    if (isVertical) {
        g.ForeColor = light;
        g.DrawLine(x, y - half, x, y + half);
        g.ForeColor = medium;
        g.DrawLine(x - 1, y - half, x - 1, y + half);
        g.DrawLine(x - 1, y - half, x, y - half);
        g.DrawLine(x - 1, y + half, x, y + half);
    } else {
        g.ForeColor = light;
        g.DrawLine(x - half, y, x + half, y);
        g.ForeColor = medium;
        g.DrawLine(x - half, y - 1, x + half, y - 1);
        g.DrawLine(x - half, y - 1, x - half, y);
        g.DrawLine(x + half, y - 1, x + half, y);
    }
}

void SmartSplitter::drawDimple(Graphics &g, int x, int y) {
    if (handleLarge) {
        const auto &table = normalColours() ? dimplePixelValue : dimplePixelValueDisabled;
        for (int r = 1; r <= 5; ++r)
            for (int k = 1; k <= 5; ++k) {
                const double v = table[k][r];
                if (v < 0)
                    continue; // no pixel there
                g.ForeColor = Color::HSV(0, 0, v);
                g.DrawLine(x - 3 + k, y - 3 + r, x - 3 + k, y - 3 + r);
            }
        return;
    }
    // An enabled bar at the back, and any bar before start-up, is lighter.
    const double a = ((!Active() && Enabled()) || !initializedSmartSplitter) ? 0.2 : 0;
    g.ForeColor = Color::HSV(0, 0, (backgroundDark ? 0.68 : 0.8) + a);
    g.FillRect(x - 1, y - 1, 3, 3);
    g.ForeColor = Color::HSV(0, 0, 0.44 + a);
    g.DrawLine(x - 1, y, x, y - 1);
    g.ForeColor = Color::HSV(0, 0, 0.6 + a);
    g.DrawLine(x, y + 1, x + 1, y);
    g.ForeColor = Color::HSV(0, 0, 0.3 + a);
    g.DrawLine(x, y, x, y);
}
