/*
 * Runs the bar's start-up, limits, mouse handling and debug marks. Start-up fixes the orientation,
 * records which limits were given, raises Open, attaches the neighbours if Open attached none, and
 * then derives the missing limits. After that, drag steps and behave both end in moveDistance,
 * with assignLimits run at the press or in behave so that the range fits the window's present
 * size. The small geometry methods read isVertical, so the same arithmetic serves both directions.
 */
#include "widgets/SmartSplitter.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"
#include "framework/ui/MessageDialog.h"
#include "framework/ui/TabPanel.h"
#include "framework/ui/Window.h"
#include "widgets/CanvasSmartSplitterDebugger.h"

#include <algorithm>

namespace {

// Greys of the grip: on a normal window, and on the darker metal one.
struct GripGrey {
    // A pointer to member lets one loop fill all six colour fields from a table.
    Color SmartSplitter::*normal;
    double light, dark;
};

// Dimple shading, row by row, in percent; -1 leaves the pixel out.
constexpr int kDimple[5][5] = {
    {-1, 49, 9, 48, -1},    {48, 2, 22, 29, 56},  {11, 37, 64, 75, 65},
    {57, 64, 100, 100, 83}, {-1, 75, 96, 84, -1},
};
constexpr int kDimpleDisabled[5][5] = {
    {-1, 62, 42, 62, -1}, {61, 38, 48, 51, 65}, {44, 57, 71, 76, 72},
    {67, 70, 88, 89, 80}, {-1, 77, 87, 81, -1},
};

} // namespace

SmartSplitter::SmartSplitter(Window *window, const QString &name, int index)
    : Canvas(window, name, index) {}

SmartSplitter::~SmartSplitter() = default;

// Window sizes are read through here, so a bar without a window fails with its name in the message
// instead of using a null pointer.
Window *SmartSplitter::window() const {
    Window *w = ParentWindow();
    if (!w)
        throw NilObjectException(QStringLiteral("SmartSplitter '%1' is on no window").arg(Name()));
    return w;
}

// Like the other geometry methods, depends on isVertical, which start-up sets; until then it reads
// as horizontal.
int SmartSplitter::pos() const {
    return isVertical ? Left() : Top();
}

int SmartSplitter::thickness() const {
    return isVertical ? Width() : Height();
}

int SmartSplitter::windowSize() const {
    return isVertical ? window()->Width() : window()->Height();
}

int SmartSplitter::startOf(const ::Control *c) const {
    return isVertical ? c->Left() : c->Top();
}

int SmartSplitter::sizeOf(const ::Control *c) const {
    return isVertical ? c->Width() : c->Height();
}

bool SmartSplitter::onMetal() const {
    // A tab panel brings its own light background.
    return window()->Frame() == Window::MetalWindow && !dynamic_cast<const TabPanel *>(Parent());
}

// Before start-up has finished the answer comes from the present size: 14 wide and 615 tall is
// vertical, or horizontal with SwapOrientation. Afterwards the recorded orientation holds, even if
// the bar's shape changes.
bool SmartSplitter::isVerticalNow() const {
    if (initializedSmartSplitter)
        return isVertical;
    return (Width() < Height()) != SwapOrientation;
}

void SmartSplitter::initializeSmartSplitter() {
    // Methods that call this may themselves be called from the Open handler below; the second flag
    // makes such a nested call return at once instead of starting again.
    if (initializedSmartSplitter || initializingSmartSplitter)
        return;
    initializingSmartSplitter = true;
    // A failure anywhere in here (the window's Open handler included) must
    // not leave the bar believing that start-up is still running: the next
    // call that needs it tries again.
    struct Guard {
        bool &flag;
        ~Guard() { flag = false; }
    } guard{initializingSmartSplitter};

    isVertical = Width() < Height();
    // Recorded before the code below overwrites these fields with derived values. A 0 counts as
    // not given, so a limit of exactly 0 cannot be told from an unset one here.
    maxLimitPropSet = MaxLimit != 0;
    minLimitPropSet = MinLimit != 0;
    maxLimitOffsetPropSet = MaxLimitOffset != 0;
    minLimitOffsetPropSet = MinLimitOffset != 0;
    if (Debug)
        setDebug(true);
    if (SwapOrientation)
        isVertical = !isVertical;
    positionAtOpen = pos();
    windowSizeAtOpen = windowSize();
    windowSizeLast = windowSizeAtOpen;
    SetAcceptFocus(false);
    // Overwrites what the window set before the bar opened; a window that wants the warnings turns
    // them on in its Open handler or later.
    showWarningsDialogs = false;
    MaxLimitOffset = std::max(0, MaxLimitOffset);
    MinLimitOffset = std::max(0, MinLimitOffset);
    atMaxLimit = false;
    atMinLimit = false;
    doNotAttachEmbeddedControls = false;
    if (!minLimitPropSet)
        MinLimit = 9999; // "not given" until the first limit computation
    // Must come before the grip colours and the dimple tables, which both read it.
    backgroundDark = onMetal();
    setGripColours();
    assignCursor();
    // The last place where the bar is wholly inside: a window of 800 with a bar of 14 gives 786.
    if (!maxLimitPropSet)
        MaxLimit = windowSize() - thickness();
    setHandleType(HandleType);
    fillDimpleTables();
    // Starts from an empty list, so a retry after a failed start-up does not keep old attachments,
    // and the test after Open sees only what the handler attached.
    unAttachAllControls();
    Open();
    if (attachedControl.empty())
        attachNearbyControls();
    // Needs the attachments in place, and sets the ends of the range before the first proportion
    // is taken.
    assignLimits();
    updateProportion(pos());
    proportionAtOpen = proportionValue;
    // Set last, so that an exception anywhere above leaves start-up to be run again.
    initializedSmartSplitter = true;
}

void SmartSplitter::setGripColours() {
    static const GripGrey greys[] = {
        {&SmartSplitter::colorLight, 0.75, 0.58}, {&SmartSplitter::colorLightDisabled, 0.87, 0.63},
        {&SmartSplitter::colorMedium, 0.62, 0.5}, {&SmartSplitter::colorMediumDisabled, 0.82, 0.55},
        {&SmartSplitter::colorDark, 0.55, 0.42},  {&SmartSplitter::colorDarkDisabled, 0.7, 0.5},
    };
    for (const GripGrey &g : greys)
        this->*g.normal = Color::HSV(0, 0, backgroundDark ? g.dark : g.light);
}

void SmartSplitter::fillDimpleTables() {
    // Stored by column, then row, as the drawing reads them.
    const double factor = backgroundDark ? 1.0 : 1.1;
    for (int r = 0; r < 5; ++r)
        for (int f = 0; f < 5; ++f) {
            // Indices are swapped and start at 1. Row 0, column 1 holds 49 and lands in [2][1] as
            // 0.539, or 0.49 on metal. A -1 stays negative after scaling, so it still marks a
            // pixel to leave out.
            dimplePixelValue[f + 1][r + 1] = kDimple[r][f] / 100.0 * factor;
            dimplePixelValueDisabled[f + 1][r + 1] = kDimpleDisabled[r][f] / 100.0 * factor;
        }
}

void SmartSplitter::assignLimits() {
    if (MinLimit == 9999)
        MinLimit = 0;
    if (minAttachedControl) {
        // Here the bar ends exactly where the control starts: a control at 20 and a bar of 14 give
        // 6. A limit the window gave stays, but proportionMin follows the control regardless.
        proportionMin = startOf(minAttachedControl) - thickness();
        if (!minLimitPropSet)
            MinLimit = proportionMin;
    }
    // Without a control on this side, a derived limit shifts by the window's growth: 786 becomes
    // 886 when the window goes from 800 to 900. The sum is made in double, so it cannot overflow
    // an int.
    if (maxAttachedControl) {
        proportionMax = endOf(maxAttachedControl);
    } else {
        // A limit not given follows the window's far edge.
        proportionMax = Text::ToInt32(double(windowSize()) + MaxLimit - windowSizeLast);
    }
    if (!maxLimitPropSet)
        MaxLimit = proportionMax;
    // Updated only after the growth was used, so a second call at the same window size adds
    // nothing.
    windowSizeLast = windowSize();
}

void SmartSplitter::behave() {
    // Lets the window call behave from its own Open event, even if the bar has not opened yet.
    initializeSmartSplitter();
    assignLimits();
    moveDistance(0, true);
    refreshDebugCanvas(false);
}

void SmartSplitter::assignCursor() {
    if (conceal || !Enabled())
        ResetMouseCursor();
    else
        SetMouseCursor(QCursor(isVertical ? Qt::SplitHCursor : Qt::SplitVCursor));
}

// Only the drawing changes at once; the cursor follows when the mouse next enters and assignCursor
// runs.
void SmartSplitter::setConceal(bool value) {
    initializeSmartSplitter();
    conceal = value;
    Refresh();
}

// Does not raise Open itself: start-up does, and if an earlier call already completed it, nothing
// happens here.
void SmartSplitter::Event_Open() {
    initializeSmartSplitter();
}

void SmartSplitter::Event_Close() {
    unAttachAllControls();
    debugCanvas = nullptr;
    Close();
}

void SmartSplitter::Event_Paint(Graphics &g) {
    // The grip is drawn first, so whatever the window's Paint handler draws lies over it.
    drawHandle(g);
    Paint(g);
}

void SmartSplitter::Event_MouseEnter() {
    assignCursor();
    MouseEnter();
}

bool SmartSplitter::Event_MouseDown(int x, int y) {
    // A concealed bar declines the press before any drag state is recorded.
    if (conceal)
        return false;
    assignLimits();
    mouseDownTriggered = true;
    mouseDownX = x;
    mouseDownY = y;
    positionAtMouseDown = pos();
    refreshDebugCanvas(true);
    // The bar keeps the press whatever the window answers.
    MouseDown(x, y);
    return true;
}

// Pressed at 5 and now at 12, the bar moves by 7, which brings the mouse back to 5 relative to it.
// mouseDownX and mouseDownY therefore stay unchanged during the drag.
void SmartSplitter::Event_MouseDrag(int x, int y) {
    // The bar moved with the mouse, so the press point relative to it is
    // where the mouse was at the previous step.
    moveDistance(isVertical ? x - mouseDownX : y - mouseDownY, false);
    if (debugCanvas)
        debugCanvas->markSplitter(this, MinLimit, MaxLimit, isVertical);
    MouseDrag(x, y);
}

void SmartSplitter::Event_MouseUp(int x, int y) {
    // The attached controls stayed put during the drag and now catch up in one step: pressed at
    // 370 and released at 420, they follow by 50.
    if (DisableLiveDrag) {
        const int distance = pos() - positionAtMouseDown;
        adjustAttachedControls(distance, false);
        Moved(distance);
    }
    mouseDownTriggered = false;
    if (DisableLiveDrag)
        window()->Refresh(); // the drag outline goes
    refreshDebugCanvas(true);
    MouseUp(x, y);
}

void SmartSplitter::warn(const QString &text) {
    if (showWarningsDialogs)
        MsgBox(text);
}

void SmartSplitter::warningForControlNotAttached(const ::Control *control, const QString &method) {
    const QString twoLines = QStringLiteral("\n\n");
    if (control)
        warn(QStringLiteral("The control '") + control->Name() +
             QStringLiteral("' passed to the SmartSplitter '") + Name() +
             QStringLiteral("' method '") + method + QStringLiteral("' has not been attached.") +
             twoLines + QStringLiteral("Control must be attached BEFORE calling this method."));
    else
        warn(QStringLiteral("The control passed to the SmartSplitter '") + Name() +
             QStringLiteral("' method '") + method + QStringLiteral("' is NIL.") + twoLines +
             QStringLiteral("Don't go calling this method with nonexistent controls!"));
}

// True tells the caller to give up, whether or not the warning was shown.
bool SmartSplitter::warningIfNonAttached(const QString &method) {
    if (!attachedControl.empty())
        return false;
    warn(
        QStringLiteral("SmartSplitter '") + Name() + QStringLiteral("' method '") + method +
        QStringLiteral("' WARNING:\n\n") +
        QStringLiteral(
            "All controls should be attached BEFORE calling this method.   Call will be ignored."));
    return true;
}

void SmartSplitter::setDebug(bool on) {
    initializeSmartSplitter();
    Debug = on;
    if (!on) {
        if (debugCanvas) {
            // Turned off before the last refresh, and the pointer is dropped only after it,
            // because refreshDebugCanvas does nothing without one.
            debugCanvas->debug = false;
            // Marked once more, but no longer painted.
            refreshDebugCanvas(true);
        }
        debugCanvas = nullptr;
    } else {
        Window *w = window();
        // Stops at the first debugger canvas found, and does not search at all when one is already
        // held.
        for (int i = 0; i < w->ControlCount() && !debugCanvas; ++i)
            debugCanvas = dynamic_cast<CanvasSmartSplitterDebugger *>(w->Control(i));
        if (debugCanvas) {
            debugCanvas->debug = true;
        } else {
            // Shown even while usage warnings are off, since it does not go through warn.
            MsgBox(QStringLiteral("SmartSplitter '") + Name() +
                   QStringLiteral("' needs a CanvasSmartSplitterDebugger to be present in the "
                                  "window for debug mode to work."));
            Debug = false;
        }
    }
    refreshDebugCanvas(true);
}

void SmartSplitter::refreshDebugCanvas(bool clear) {
    if (!debugCanvas)
        return;
    if (clear)
        debugCanvas->clearP();
    debugCanvas->markSplitter(this, MinLimit, MaxLimit, isVertical);
    debugCanvas->Refresh();
}
