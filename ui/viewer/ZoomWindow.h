#pragma once
#include "framework/forms/FormWindow.h"
#include "framework/ui/Window.h"

class Canvas;
class Graphics;

// The magnifier: a small floating window that shows, enlarged, the part of
// the browser window's picture around the point under the mouse. The browser
// window drives it through the Magnifier functions below; the window keeps
// its place on the screen in the preferences and shows its factor in its
// title.
class ZoomWindowWindow : public FormWindow {
  public:
    static FormTable Table();
    FormTable Form() const override { return Table(); }

    Canvas *ZoomCanvas = nullptr;
    // The picture point shown at the centre, in pixels of
    // ZuvuroStrings::PicPreview.
    int XatThatMoment = 0;
    int YatThatMoment = 0;

    // The source rectangle a canvas of width x height shows around the
    // point (x, y) at a factor (held within 1 and Magnifier::kMaxFactor);
    // never narrower or lower than one pixel.
    static QRect SourceRect(int x, int y, int factor, int width, int height);

  protected:
    void Event_Open() override;
    void Event_Close() override;
    void Event_Paint(Graphics &g) override;

  private:
    void ZoomCanvas_Paint(Graphics &g);
};

// The magnifier, made (and shown) when none is open.
Ref<ZoomWindowWindow> ZoomWindow();

// What the browser window does with the magnifier.
namespace Magnifier {

// The factor never goes beyond this: a source of a few pixels.
constexpr int kMaxFactor = 64;

// The toolbar item "zoom" with a picture shown: factor 2, the window shown,
// ZuvuroInterface::ZoomWindowVisible set. Close clears the flag and closes
// the window.
void Open();
void Close();
// While the magnifier is fed (ZoomWindowVisible): the picture point under
// the mouse, shown at the canvas's centre.
void ShowPoint(int x, int y);
// A plain click on the preview doubles the factor, an Option-click or a
// contextual click halves it; within 1 and kMaxFactor.
void ZoomIn();
void ZoomOut();
// The browser window refitted or replaced its picture: the magnifier shows
// the new one.
void Clear();

} // namespace Magnifier
