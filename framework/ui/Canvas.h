#pragma once
#include "framework/core/Ref.h"
#include "framework/ui/Control.h"

#include <functional>
#include <memory>

class Graphics;
class Picture;
class QImage;

// A surface the program draws on. Each paint draws, in order, the window's
// background (when EraseBackground is on), the backdrop picture at the
// top-left corner, then raises Paint with a Graphics for the canvas's area.
//
// Mouse: MouseDown(x, y) comes with every press, also the second of a double
// click; answering true follows the press with MouseDrag for each move while
// the button is down and MouseUp at the release. MouseMove comes for moves
// without a button; DoubleClick after the second press of a double click.
// Coordinates are relative to the canvas.
class Canvas : public Control {
  public:
    Canvas(Window *window, const QString &name, int index = -1);
    ~Canvas() override;

    Ref<Picture> Backdrop() const { return backdrop_; }
    void SetBackdrop(const Ref<Picture> &picture);

    bool EraseBackground() const { return erase_; }
    void SetEraseBackground(bool v) { erase_ = v; }
    bool AcceptFocus() const { return acceptFocus_; }
    void SetAcceptFocus(bool v);

    // A canvas that stands for a button (a colour well) is heard by screen
    // readers as a push button; their press action clicks it as Space does.
    bool HeardAsButton() const { return heardAsButton_; }
    void SetHeardAsButton(bool v) { heardAsButton_ = v; }
    // Clicks the middle of a canvas that takes clicks but not the focus, as
    // Space does; false for any other.
    bool PressByKey();
    // A canvas that takes clicks is a Tab stop, so that Space can click it;
    // one whose click the keyboard has another way to do (a slider's own
    // keys) stays out of Tab's way.
    void SetKeyboardStop(bool v) { keyboardStop_ = v; }

    // A canvas transparent to the mouse lets every press, move and click
    // through to what lies beneath it (a drawing laid over other controls);
    // it raises no mouse events of its own.
    bool MouseTransparent() const { return mouseTransparent_; }
    void SetMouseTransparent(bool v);

    // Refresh also wipes what DrawOver left on the canvas.
    void Refresh() override;
    void RefreshRect(int x, int y, int width, int height);

    // Draws straight onto the canvas as it shows now, outside Paint (a
    // rubber band following the mouse): the drawing stays on screen until
    // the next Refresh or resize, which paints the canvas without it. Each
    // call starts from a clear sheet over the painted canvas.
    void DrawOver(const std::function<void(Graphics &g)> &draw);
    bool HasDrawingOver() const;

    // Draws the canvas as it shows now into an image of its size (for the
    // program's own snapshots and for tests).
    QImage Render();

    Event<void(Graphics &g)> Paint;
    Event<bool(int x, int y)> MouseDown;
    Event<void(int x, int y)> MouseDrag;
    Event<void(int x, int y)> MouseUp;
    Event<void(int x, int y)> MouseMove;
    Event<void()> MouseEnter;
    Event<void()> MouseExit;
    Event<void(int x, int y)> DoubleClick;
    Event<bool(const QString &key)> KeyDown;

  protected:
    // Controls may be put on a canvas; they keep their window places.
    QWidget *ChildHost(int page) override;

    // The framework raises the canvas's events through these (see
    // Control::Event_Open).
    virtual void Event_Paint(Graphics &g) { Paint(g); }
    virtual bool Event_MouseDown(int x, int y) { return MouseDown(x, y); }
    // A canvas that takes clicks but not the focus (a colour well) is still
    // reached by Tab, and Space or Return clicks its middle.
    void ControlsBuilt() override;
    virtual void Event_MouseDrag(int x, int y) { MouseDrag(x, y); }
    virtual void Event_MouseUp(int x, int y) { MouseUp(x, y); }
    virtual void Event_MouseMove(int x, int y) { MouseMove(x, y); }
    virtual void Event_MouseEnter() { MouseEnter(); }
    virtual void Event_MouseExit() { MouseExit(); }
    virtual void Event_DoubleClick(int x, int y) { DoubleClick(x, y); }

  private:
    bool pressedByKey(const QString &key);
    friend class CanvasWidget;
    Ref<Picture> backdrop_;
    bool erase_ = true;
    bool acceptFocus_ = false;
    bool mouseTransparent_ = false;
    bool heardAsButton_ = false;
    bool keyboardStop_ = true;
    std::unique_ptr<QImage> over_;
};
