// Moving a splitter within its limits, and its attached controls with it.

#include "framework/core/Strings.h"
#include "framework/ui/MessageDialog.h"
#include "framework/ui/Window.h"
#include "widgets/CanvasSmartSplitterDebugger.h"
#include "widgets/SmartSplitter.h"

#include <QMetaType>

namespace {

// Positions are added up in 64 bits and held at the limits of an Integer,
// so limits far out of any window never wrap around.
int held(long long v) {
    return Text::ToInt32(double(v));
}

} // namespace

void SmartSplitter::updateProportion(long long position) {
    // An empty range places nothing; the bar keeps the proportion it had.
    if (proportionMax != proportionMin)
        proportionValue =
            double(position - proportionMin) / (double(proportionMax) - double(proportionMin));
}

void SmartSplitter::moveDistance(int distance, bool force) {
    initializeSmartSplitter();
    if (MinLimit == 9999)
        MinLimit = 0;
    const long long c = pos();
    long long d = distance;
    if (force && StayProportional && proportionMax != proportionMin)
        d = Text::ToInt32(proportionMin +
                          (double(proportionMax) - proportionMin) * proportionValue - double(c));

    // Low limit: snap to it within the lower half of its zone, else stop at
    // the zone's end.
    const long long lowStop = (long long)MinLimit + MinLimitOffset;
    const bool snapLow = !StopAtMinOffset &&
                         (double(c + d) < MinLimit + MinLimitOffset / 2.0 || (atMinLimit && force));
    atMinLimit = snapLow;
    if (snapLow)
        d = MinLimit - c;
    else if (c + d < lowStop)
        d = lowStop - c;

    const long long highStop = (long long)MaxLimit - MaxLimitOffset;
    const bool snapHigh = !StopAtMaxOffset && (MaxLimit - MaxLimitOffset / 2.0 < double(c + d) ||
                                               (atMaxLimit && force));
    atMaxLimit = snapHigh;
    if (snapHigh)
        d = MaxLimit - c;
    else if (highStop < c + d)
        d = highStop - c;

    // MinLimit above MaxLimit leaves the bar at MaxLimit.
    if (c + d < MinLimit)
        d = MinLimit - c;
    if (MaxLimit < c + d)
        d = MaxLimit - c;

    updateProportion(c + d);
    if (!(proportionValue >= 0)) // NaN included
        proportionValue = 0;
    else if (proportionValue > 1)
        proportionValue = 1;

    if (d == 0 && !force)
        return;
    const int moved = held(d);
    if (isVertical)
        SetLeft(held(c + d));
    else
        SetTop(held(c + d));
    if (mouseDownTriggered && Debug && debugCanvas)
        debugCanvas->clearP();
    if (!DisableLiveDrag) {
        adjustAttachedControls(moved, force);
        Moved(moved);
    } else if (force) {
        adjustAttachedControls(moved, true);
    }
}

void SmartSplitter::adjustOne(const Attachment &a, int d) {
    ::Control *ctl = a.control;
    int newStart = startOf(ctl);
    int newSize = sizeOf(ctl);
    if (a.shouldCenter) {
        const double centre =
            a.behind ? MinLimit + thickness() / 2.0 + (pos() - MinLimit) / 2.0
                     : double(pos()) + thickness() + (double(MaxLimit) - pos() - thickness()) / 2.0;
        newStart = Text::ToInt32(centre - sizeOf(ctl) / 2.0);
    } else {
        if (a.shouldMove)
            newStart = held((long long)newStart + d);
        if (a.shouldResize)
            newSize = held(a.behind ? (long long)newSize + d : (long long)newSize - d);
    }

    if (newSize < 1 && ctl->Visible())
        ctl->SetVisible(false);
    // Size and place are two separate questions: a control that only moves
    // still moves. The control keeps a size of 0 or less while hidden, so
    // moving back gives the same sizes.
    if (newSize != sizeOf(ctl) || newStart != startOf(ctl)) {
        if (isVertical)
            ctl->SetPlace(newStart, ctl->Top(), newSize, ctl->Height());
        else
            ctl->SetPlace(ctl->Left(), newStart, ctl->Width(), newSize);
    }

    bool show = newSize >= 1 && newSize >= a.minSizeVisible;
    if (!a.shouldMove && !a.shouldResize) {
        // A fixed control is hidden while the bar covers it (by more than 1
        // pixel across a vertical bar, 2 across a horizontal one).
        if (isVertical)
            show = show && (a.behind ? !(Left() + 1 < ctl->Left() + ctl->Width())
                                     : !(ctl->Left() < Left() + Width() - 1));
        else
            show = show && (a.behind ? !(Top() + 2 < ctl->Top() + ctl->Height())
                                     : !(ctl->Top() < Top() + Height() - 2));
    }
    const ::Control *box = ctl->Parent();
    if (box && !dynamic_cast<const SmartSplitter *>(ctl)) {
        // Pushed partly out of its container.
        if (ctl->Left() < box->Left() || box->Left() + box->Width() < ctl->Left() + ctl->Width() ||
            ctl->Top() < box->Top() || box->Top() + box->Height() < ctl->Top() + ctl->Height())
            show = false;
    }
    if (show) {
        if (!ctl->Visible() && a.normallyVisible)
            ctl->SetVisible(true);
    } else if (ctl->Visible()) {
        ctl->SetVisible(false);
    }
    if (debugCanvas)
        debugCanvas->markControl(ctl);
}

void SmartSplitter::adjustAttachedControls(int distance, bool force) {
    // Each control is taken by value and the length read again: nothing in
    // here may keep a reference into the list across code that can change
    // it.
    for (size_t i = 0; i < attachedControl.size(); ++i) {
        const Attachment a = attachedControl[i];
        if (a.control)
            adjustOne(a, distance);
    }
    if (force)
        return; // two splitters attached to each other never call each other back
    // A parallel splitter re-applies its own place; its Moved handler may
    // attach or detach controls here, so the list is walked anew each time.
    std::vector<SmartSplitter *> parallel;
    for (const Attachment &a : attachedControl)
        if (auto *other = dynamic_cast<SmartSplitter *>(a.control))
            if (other->isVerticalNow() == isVertical)
                parallel.push_back(other);
    for (SmartSplitter *other : parallel)
        if (indexOf(other) >= 0)
            other->behave();
}

int SmartSplitter::position() {
    initializeSmartSplitter();
    return pos();
}

double SmartSplitter::proportion() {
    initializeSmartSplitter();
    return proportionValue;
}

void SmartSplitter::setPosition(int position) {
    initializeSmartSplitter();
    if (warningIfNonAttached(QStringLiteral("setPosition")))
        return;
    const int before = pos();
    moveDistance(held((long long)position - before), false);
    if (DisableLiveDrag)
        adjustAttachedControls(pos() - before, true);
    refreshDebugCanvas(true);
}

void SmartSplitter::resetPosition() {
    initializeSmartSplitter();
    if (StayProportional) {
        setProportion(proportionAtOpen);
        return;
    }
    // A bar locked to the far edge keeps its distance from that edge.
    const bool lockedFar = isVertical ? LockRight() : LockBottom();
    if (lockedFar)
        setPosition(held((long long)windowSize() + positionAtOpen - windowSizeAtOpen));
    else
        setPosition(positionAtOpen);
}

void SmartSplitter::setProportion(double value) {
    initializeSmartSplitter();
    if (warningIfNonAttached(QStringLiteral("setProportion")))
        return;
    proportionValue = value;
    atMinLimit = false;
    atMaxLimit = false;
    struct Restore {
        bool &flag;
        bool was;
        ~Restore() { flag = was; }
    } restore{StayProportional, StayProportional};
    StayProportional = true;
    behave();
    refreshDebugCanvas(true);
}

void SmartSplitter::setProportion(const QVariant &value) {
    initializeSmartSplitter();
    if (warningIfNonAttached(QStringLiteral("setProportion")))
        return;
    const int type = value.metaType().id();
    const bool real = type == QMetaType::Double || type == QMetaType::Float;
    if (showWarningsDialogs && !real && value.toInt() != 0 && value.toInt() != 1) {
        MsgBox(QStringLiteral("The value type passed to the SmartSplitter '") + Name() +
               QStringLiteral("' method 'setProportion' is not a single or double.\n\n") +
               QStringLiteral("Proportion must be referenced as a single or double - double is "
                              "preferred as that is how it is referenced internally."));
        return;
    }
    setProportion(value.toDouble());
}

void SmartSplitter::setMaxLimit(int value) {
    initializeSmartSplitter();
    MaxLimit = value;
    maxAttachedControl = nullptr; // a limit given in code is not derived again
    refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimit(int value) {
    initializeSmartSplitter();
    MinLimit = value;
    minAttachedControl = nullptr;
    refreshDebugCanvas(true);
}

void SmartSplitter::setMaxLimitOffset(int value) {
    initializeSmartSplitter();
    MaxLimitOffset = std::max(0, value);
    refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimitOffset(int value) {
    initializeSmartSplitter();
    MinLimitOffset = std::max(0, value);
    refreshDebugCanvas(true);
}
