#pragma once
#include "framework/graphics/Color.h"
#include "framework/ui/Canvas.h"

#include <QString>
#include <QVariant>
#include <vector>

class CanvasSmartSplitterDebugger;

// A draggable divider bar between the controls of a window. A bar taller
// than wide is vertical and moves left and right; otherwise it moves up and
// down. Its position is its Left (vertical) or Top (horizontal), in window
// coordinates like every place it compares.
//
// At its Open the bar records its orientation and grip, raises Open (where
// the window may attach controls itself) and, when the window attached none
// there, attaches every control of its own container that touches it (a
// gap or overlap of at most 4 pixels). Dragging it, or behave after the
// window changed size, moves it within MinLimit..MaxLimit (snapping to a
// limit, or stopping short of it, within the limit offsets) and moves,
// resizes, centres, hides and shows the attached controls; Moved follows.
//
// The window gives the public settings before the bar opens; a limit of 0
// means "not given" and is then derived from the attached controls or the
// window's size. The window may write MinLimit and MaxLimit at any time:
// the next move (a drag step or behave) applies them.
//
//     CanvasSplitter = NewControl<SmartSplitter>(QStringLiteral("CanvasSplitter"));
//     CanvasSplitter->SetPlace(370, 9, 14, 615);
//     CanvasSplitter->MinLimit = 300;
//     CanvasSplitter->MaxLimit = 500;
//     CanvasSplitter->Open = [this] { CanvasSplitter->setHandleType(4); };
//     CanvasSplitter->Moved = [this](int) { ... };
//     // in the window's Open and Resizing events:
//     CanvasSplitter->behave();
class SmartSplitter : public Canvas {
  public:
    SmartSplitter(Window *window, const QString &name, int index = -1);
    ~SmartSplitter() override;

    // Layout settings, given before the bar opens.
    bool DisableLiveDrag = false;     // a drag moves the bar alone; the rest follows at the release
    bool showWarningsDialogs = false; // usage warnings as message boxes (off at start-up)
    bool StopAtMaxOffset = false;     // stop at MaxLimit - MaxLimitOffset instead of snapping
    bool StopAtMinOffset = false;     // stop at MinLimit + MinLimitOffset instead of snapping
    bool doNotAttachEmbeddedControls = false; // attach a container alone (off at start-up)
    bool handleDimple = false;
    bool StayProportional = false; // limits that change keep the bar's proportion of the range
    int MinLimitOffset = 0;
    int MaxLimitOffset = 0;
    int MinLimit = 0;
    int MaxLimit = 0;
    bool handleLarge = false;
    int handleCount = 0;

    // Open comes once, at start-up, before the automatic attachment; Close
    // after the attachments are cleared. Moved comes after the bar and its
    // controls moved by distance pixels: at every step of a drag and every
    // behave, also by 0 (with DisableLiveDrag once, at the release).
    Event<void(int distance)> Moved;

    void attachNearbyControls();
    void attach(::Control *control);
    // With quiet true a control that is not attached is no misuse.
    void unAttach(::Control *control, bool quiet = false);
    void unAttachAllControls();

    // With onlyIfFurther true the control replaces the current one only when
    // it reaches further from the bar.
    void setMinAttachedControl(::Control *control, bool onlyIfFurther);
    void setMaxAttachedControl(::Control *control, bool onlyIfFurther);
    void setAttachedControlMinSizeVisible(::Control *control, int size);
    void setAttachedControlShouldResize(::Control *control, bool value);
    void setAttachedControlShouldMove(::Control *control, bool value);
    void setAttachedControlShouldCenter(::Control *control, bool value);
    void setAttachedControlNormallyVisible(::Control *control, bool value);

    void setMaxLimit(int value);
    void setMinLimit(int value);
    void setMaxLimitOffset(int value);
    void setMinLimitOffset(int value);
    // Offsets that make the limit zone end at a control's near edge.
    void setMinLimitOffset(::Control *control);
    void setMaxLimitOffset(::Control *control);

    // Moves the bar by distance; every move (drag steps, behave,
    // setPosition) comes through here. force re-applies the bar where it is: it moves even by
    // 0, keeps a snapped bar at its limit, follows the proportion with
    // StayProportional and leaves attached splitters alone.
    void moveDistance(int distance, bool force);
    // Brings the bar up to date after the window changed size or limits
    // changed.
    void behave();
    void setPosition(int position);
    // Back to where the bar was at start-up.
    void resetPosition();
    void setProportion(double value);
    // The loosely typed form: a value that is not a real number is refused
    // (with a message while warnings are on) unless it is 0 or 1.
    void setProportion(const QVariant &value);
    int position();
    double proportion();

    void setConceal(bool value);
    // 0 automatic, 1 three small bars, 2 two large bars, 3 three small
    // dimples, 4 one large dimple, anything else no grip.
    void setHandleType(int type);
    // Needs a CanvasSmartSplitterDebugger on the window.
    void setDebug(bool on);

  protected:
    // Inverts the orientation decided at start-up; a subclass sets it
    // before the bar opens.
    bool SwapOrientation = false;

    int mouseDownX = 0;
    int mouseDownY = 0;
    int positionAtOpen = 0;
    int windowSizeAtOpen = 0;
    int windowSizeLast = 0;
    double proportionValue = 0;
    double proportionAtOpen = 0;
    int positionAtMouseDown = 0;
    bool mouseDownTriggered = false;
    bool minLimitOffsetPropSet = false;
    bool minLimitPropSet = false;

    void Event_Open() override;
    void Event_Close() override;
    void Event_Paint(Graphics &g) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_MouseEnter() override;

  private:
    friend class CanvasSmartSplitterDebugger;

    // One attached control and how it follows the bar.
    struct Attachment {
        ::Control *control = nullptr;
        bool behind = false;          // it lies before the bar
        bool shouldMove = false;      // its position follows the bar
        bool shouldResize = false;    // its size follows the bar
        bool shouldCenter = false;    // centred in the space on its side
        int minSizeVisible = 0;       // hidden while smaller than this
        bool normallyVisible = false; // visible when attached: only then shown again
    };

    void initializeSmartSplitter();
    void assignLimits();
    void assignCursor();
    void setGripColours();
    void fillDimpleTables();

    int suggestMinSizeControlShouldBeVisible(const ::Control *control) const;
    bool suggestWhetherControlShouldResize(const ::Control *control) const;
    int suggestOffsetSizeForControl(const ::Control *control) const;
    static bool controlCommonlyHasEmbeddedControls(const ::Control *control);
    void warningForControlNotAttached(const ::Control *control, const QString &method);
    bool warningIfNonAttached(const QString &method);
    void warn(const QString &text);
    // The control before (or beyond) the bar that reaches furthest from it.
    void setReferenceControl(::Control *&reference, ::Control *control, bool onlyIfFurther,
                             bool before);
    int indexOf(const ::Control *control) const;
    Attachment *attachmentOf(::Control *control, const QString &method);

    void adjustAttachedControls(int distance, bool force);
    void adjustOne(const Attachment &a, int distance);
    void updateProportion(long long position);
    void refreshDebugCanvas(bool clear);

    void drawHandle(Graphics &g);
    void drawBar(Graphics &g, int x, int y);
    void drawDimple(Graphics &g, int x, int y);
    bool normalColours() const;

    // Geometry along the axis of motion (Left and Width of a vertical bar,
    // Top and Height of a horizontal one) and the window's size along it.
    int pos() const;
    int thickness() const;
    int windowSize() const;
    int startOf(const ::Control *c) const;
    int sizeOf(const ::Control *c) const;
    int endOf(const ::Control *c) const { return startOf(c) + sizeOf(c); }
    bool isVerticalNow() const;
    // On a metal window's dark background, not inside a tab panel.
    bool onMetal() const;
    Window *window() const;

    bool isVertical = false;
    Color colorLight, colorDark, colorMedium;
    Color colorLightDisabled, colorMediumDisabled, colorDarkDisabled;
    std::vector<Attachment> attachedControl;
    ::Control *maxAttachedControl = nullptr;
    ::Control *minAttachedControl = nullptr;
    bool atMinLimit = false;
    bool atMaxLimit = false;
    double dimplePixelValue[6][6] = {};
    double dimplePixelValueDisabled[6][6] = {};
    bool conceal = false;
    bool Debug = false;
    bool maxLimitOffsetPropSet = false;
    bool maxLimitPropSet = false;
    int HandleType = 0;
    bool backgroundDark = false;
    bool initializedSmartSplitter = false;
    CanvasSmartSplitterDebugger *debugCanvas = nullptr;
    int proportionMin = 0;
    int proportionMax = 0;
    bool initializingSmartSplitter = false;
};
