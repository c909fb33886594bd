#pragma once
#include "framework/core/Ref.h"
#include "framework/ui/Canvas.h"

class Picture;
class SmartSplitter;

// A development aid for laying out splitters: a see-through canvas over the
// whole window that lets the mouse through and, while a splitter is in
// debug mode (SmartSplitter::setDebug), shows the splitter's outline, its
// limits and limit offsets with their values, and a red box around every
// attached control (crossed while the control is hidden).
//
// Marks are drawn into a screen-sized buffer with a mask (white: see-through)
// and pile up until the buffer is cleared: by the splitter's refreshes, by
// each step of a drag in debug mode, or when the overlay's size changes.
class CanvasSmartSplitterDebugger : public Canvas {
  public:
    CanvasSmartSplitterDebugger(Window *window, const QString &name, int index = -1);
    ~CanvasSmartSplitterDebugger() override;

    // Set by the splitter's setDebug; the buffer is made and painted only
    // while it is true.
    bool debug = false;

    void clearP();
    void markControl(const ::Control *control);
    void markSplitter(const SmartSplitter *splitter, int lowLimit, int highLimit, bool vertical);

    // The region that a paint copies from the buffer: everything boxed since
    // the last clearing (labels outside the boxes stay out of it).
    int minXdrawn = 0, minYdrawn = 0, maxXdrawn = 0, maxYdrawn = 0;
    // The drawing buffer, nil until first needed.
    Ref<Picture> Buffer() const { return p; }

  protected:
    void Event_Open() override;
    void Event_Paint(Graphics &g) override;

  private:
    enum Alignment { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };
    void drawBoxedString(const QString &text, int x, int y, int alignment);
    void drawX(const ::Control *control);
    void drawBox(const ::Control *control);
    void drawLine(int x1, int y1, int x2, int y2);
    void drawRect(int x, int y, int width, int height);
    // True when, afterwards, there is still no buffer.
    bool createP();

    Ref<Picture> p;
    int lastWidth = 0, lastHeight = 0;
    int boxHeight = 11;
    bool alreadyWarned = false;
};
