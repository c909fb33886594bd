/*
 * Collects splitter diagnostics in an off-screen picture and copies them onto an overlay canvas
 * when it paints. markControl and markSplitter draw through small helpers that put each shape into
 * the picture and its cover into the mask. Only clearP gets the buffer made, and only while debug
 * is true, so a clearing must come before the first marks; until then marking does nothing.
 * Marking does not ask for a repaint, which is left to the caller.
 */
#include "widgets/CanvasSmartSplitterDebugger.h"

#include "framework/core/Strings.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/threads/Screen.h"
#include "framework/ui/MessageDialog.h"
#include "framework/ui/Window.h"
#include "widgets/SmartSplitter.h"

#include <QWidget>
#include <algorithm>

namespace {

// How strongly the marks cover the window: lines and boxes, and the label
// backgrounds (black would hide the window altogether).
constexpr Color kLineCover = Color(0x44, 0x44, 0x44);
constexpr Color kLabelCover = Color(0x22, 0x22, 0x22);

} // namespace

CanvasSmartSplitterDebugger::CanvasSmartSplitterDebugger(Window *window, const QString &name,
                                                         int index)
    : Canvas(window, name, index) {
    // Laid over the whole window, it must neither hide nor catch anything.
    SetEraseBackground(false);
    SetMouseTransparent(true);
}

// Defined here, where Picture is a complete type, because the header only declares it and the
// class holds a Ref to one.
CanvasSmartSplitterDebugger::~CanvasSmartSplitterDebugger() = default;

void CanvasSmartSplitterDebugger::Event_Open() {
    SetLocks(true, true, true, true);
    // Starting at the window's origin makes the overlay's coordinates equal the window's, so the
    // marks can use the Left and Top of controls unchanged.
    SetPlace(0, 0, ParentWindow()->Width(), ParentWindow()->Height());
    boxHeight = 11;
    if (Widget())
        Widget()->raise();
    // Called last, so that handlers find the canvas already placed and raised.
    Open();
}

// The buffer is copied before the size check, so the paint that meets a new size still shows the
// old marks and then clears them for the next one. The remembered size starts at 0 x 0, so the
// first paint of a canvas with any extent also clears, which makes the buffer in debug mode.
void CanvasSmartSplitterDebugger::Event_Paint(Graphics &g) {
    const int w = maxXdrawn - minXdrawn;
    const int h = maxYdrawn - minYdrawn;
    if (debug && !p.IsNil() && w > 0 && h > 0)
        g.DrawPicture(*p, minXdrawn, minYdrawn, w, h, minXdrawn, minYdrawn, w, h);
    if (Width() != lastWidth || Height() != lastHeight)
        clearP();
    lastWidth = Width();
    lastHeight = Height();
    Paint(g);
}

bool CanvasSmartSplitterDebugger::createP() {
    if (debug && p.IsNil()) {
        const ScreenInfo screen = Screen(0);
        // As large as the screen, so resizing the window within it needs no new buffer.
        p = NewPicture(screen.Width, screen.Height, screen.Depth);
        if (!p.IsNil()) {
            // Picture and mask get the same pen; with a thinner one in the mask, part of each line
            // would stay see-through.
            for (Graphics *g : {&p->Graphics(), &p->Mask()->Graphics()}) {
                g->PenWidth = 2;
                g->PenHeight = 2;
            }
            Graphics &g = p->Graphics();
            g.TextFont = QStringLiteral("Geneva");
            g.TextSize = 9;
            g.Bold = true;
            p->Transparent = 1;
        } else if (!alreadyWarned) {
            // Each clearing tries again while there is no buffer, so the flag keeps the message
            // from coming back every time.
            alreadyWarned = true;
            MsgBox(QStringLiteral("CanvasSmartSplitterDebugger can not be initialized.   Not "
                                  "enough available memory."));
        }
    }
    return p.IsNil();
}

// Wipes the overlay's area and empties the region to copy. At 800 x 600 the minimum becomes (800,
// 600) and the maximum (0, 0), so Event_Paint gets a negative width and copies nothing until
// drawRect widens the region. An existing buffer is cleared even with debug off.
void CanvasSmartSplitterDebugger::clearP() {
    if (createP())
        return;
    p->Graphics().ClearRect(0, 0, Width(), Height());
    Graphics &mask = p->Mask()->Graphics();
    mask.ForeColor = Color(255, 255, 255);
    mask.FillRect(0, 0, Width(), Height());
    // An empty region: its minimum lies beyond its maximum.
    minXdrawn = Width();
    minYdrawn = Height();
    maxXdrawn = 0;
    maxYdrawn = 0;
}

// Takes its colour from the picture's current ForeColor and needs a buffer, which the public mark
// methods check. It leaves the copied region alone, so a line shows only where some box has
// widened that region.
void CanvasSmartSplitterDebugger::drawLine(int x1, int y1, int x2, int y2) {
    p->Graphics().DrawLine(x1, y1, x2, y2);
    Graphics &mask = p->Mask()->Graphics();
    mask.ForeColor = kLineCover;
    mask.DrawLine(x1, y1, x2, y2);
}

void CanvasSmartSplitterDebugger::drawRect(int x, int y, int width, int height) {
    p->Graphics().DrawRect(x, y, width, height);
    Graphics &mask = p->Mask()->Graphics();
    mask.ForeColor = kLineCover;
    mask.DrawRect(x, y, width, height);
    minXdrawn = std::min(minXdrawn, x);
    minYdrawn = std::min(minYdrawn, y);
    maxXdrawn = std::max(maxXdrawn, x + width);
    maxYdrawn = std::max(maxYdrawn, y + height);
}

void CanvasSmartSplitterDebugger::drawBox(const ::Control *c) {
    drawRect(c->Left(), c->Top(), c->Width(), c->Height());
    if (!c->Visible())
        drawX(c);
}

void CanvasSmartSplitterDebugger::drawX(const ::Control *c) {
    // The 2 leaves room for the pen's thickness: a control at 10 with width 100 gives 108, so the
    // stroke ends within the box.
    const int right = c->Left() + c->Width() - 2;
    const int bottom = c->Top() + c->Height() - 2;
    drawLine(c->Left(), c->Top(), right, bottom);
    drawLine(c->Left(), bottom, right, c->Top());
}

// Here x is the label's left edge, centre or right edge, depending on the alignment. With text 58
// wide the box is 60, so x = 100 puts its left edge at 100, 70 or 40. The background takes the
// caller's current colour.
void CanvasSmartSplitterDebugger::drawBoxedString(const QString &text, int x, int y,
                                                  int alignment) {
    Graphics &g = p->Graphics();
    const int w = Text::ToInt32(g.StringWidth(text) + 2);
    if (alignment == AlignCentre)
        x -= Text::ToInt32(w / 2.0);
    else if (alignment == AlignRight)
        x -= w;
    g.FillRect(x, y, w, boxHeight);
    Graphics &mask = p->Mask()->Graphics();
    mask.ForeColor = kLabelCover;
    mask.FillRect(x, y, w, boxHeight);
    const Color keep = g.ForeColor;
    g.ForeColor = Color::HSV(0, 0, 0.94);
    g.DrawString(text, x + 1, y + 9);
    // Put back because markSplitter goes on drawing lines and label backgrounds in the colour it
    // set before.
    g.ForeColor = keep;
}

void CanvasSmartSplitterDebugger::markControl(const ::Control *control) {
    if (p.IsNil())
        return;
    p->Graphics().ForeColor = Color::RGB(200, 0, 0);
    drawBox(control);
}

// The limits are x positions when vertical is true and y positions otherwise. Blue marks the
// limits moved inward by their offsets, green the splitter and the limits themselves.
void CanvasSmartSplitterDebugger::markSplitter(const SmartSplitter *s, int low, int high,
                                               bool vertical) {
    if (p.IsNil())
        return;
    Graphics &g = p->Graphics();
    const Color green = Color::RGB(0, 150, 0);
    const Color blue = Color::RGB(0, 0, 150);
    const int t = s->Top(), hs = s->Height(), x = s->Left(), ws = s->Width();
    const QString minOffset = QStringLiteral("minLOffset=") + Text::Str(s->MinLimitOffset);
    const QString maxOffset = QStringLiteral("maxLOffset=") + Text::Str(s->MaxLimitOffset);
    const QString minLimit = QStringLiteral("minLimit=") + Text::Str(low);
    const QString maxLimit = QStringLiteral("maxLimit=") + Text::Str(high);
    // With limits 100 and 500 and offsets 50 and 80, the blue lines fall at 150 and 420.
    const int a = low + s->MinLimitOffset;
    const int b = high - s->MaxLimitOffset;

    g.ForeColor = green;
    drawBox(s);
    g.ForeColor = blue;
    if (vertical) {
        drawLine(a, t, a, t + hs - 2);
        // This label ends at the splitter's half height and the maximum's starts there, so the two
        // do not overlap even when the lines are close.
        drawBoxedString(minOffset, a, Text::ToInt32(t + hs / 2.0 - boxHeight), AlignLeft);
        drawLine(b, t, b, t + hs - 2);
        drawBoxedString(maxOffset, b, Text::ToInt32(t + hs / 2.0), AlignRight);
        g.ForeColor = green;
        // Besides showing the limits, this box widens the copied region to the whole span between
        // them, without which the offset lines inside it would not be painted.
        drawRect(low, t, high - low, hs);
        drawLine(low + 20, t, high - 22, t + hs - 2);
        drawBoxedString(minLimit, low, t, AlignLeft);
        drawBoxedString(maxLimit, high, t + hs - boxHeight, AlignRight);
    } else {
        // Labels are centred across the splitter here. The minimum's hangs down from its line and
        // the maximum's sits over its own, both towards the space between the limits.
        const int middle = Text::ToInt32(x + ws / 2.0);
        drawLine(x, a, x + ws - 2, a);
        drawBoxedString(minOffset, middle, a, AlignCentre);
        drawLine(x, b, x + ws - 2, b);
        drawBoxedString(maxOffset, middle, b - boxHeight + 2, AlignCentre);
        g.ForeColor = green;
        drawRect(x, low, ws, high - low);
        drawLine(x + 20, low, x + ws - 22, high - 2);
        drawBoxedString(minLimit, x, low, AlignLeft);
        drawBoxedString(maxLimit, x + ws, high - boxHeight, AlignRight);
    }
}
