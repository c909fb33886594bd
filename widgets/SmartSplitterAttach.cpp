// Which controls follow a splitter, and how each of them follows it.

#include "framework/core/Exceptions.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditField.h"
#include "framework/ui/GroupBox.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/PagePanel.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/Separator.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/TabPanel.h"
#include "framework/ui/Window.h"
#include "widgets/SmartSplitter.h"

#include <cstdlib>

namespace {

// A control touches the bar within this many pixels.
constexpr int kNear = 5;

// Matches derived classes as well, since dynamic_cast does. A null pointer matches nothing, so
// callers need no null test of their own.
template <class... C> bool isA(const ::Control *c) {
    return ((dynamic_cast<const C *>(c) != nullptr) || ...);
}

// One row of a class-default table: the first row whose test holds gives
// the answer. vertical is the splitter's orientation.
template <class R> struct ClassRule {
    // A plain function pointer, so a row's lambda can capture nothing. That is why the orientation
    // is passed in with each call.
    bool (*holds)(const ::Control *c, bool vertical);
    R result;
};

// Specific rows must stand above general ones. In kOffsetSize an EditField with a vertical scroll
// bar beside a vertical splitter gets 80 only because its row precedes the plain EditField row,
// which gives 60.
template <class R, size_t N>
R firstMatch(const ClassRule<R> (&rules)[N], const ::Control *c, bool vertical, R otherwise) {
    for (const ClassRule<R> &rule : rules)
        if (rule.holds(c, vertical))
            return rule.result;
    return otherwise;
}

bool multiLine(const ::Control *c) {
    if (auto *e = dynamic_cast<const EditField *>(c))
        return e->MultiLine();
    if (auto *t = dynamic_cast<const StaticText *>(c))
        return t->MultiLine();
    return false;
}

// Smallest size along the bar's motion at which a control stays shown.
const ClassRule<int> kMinSizeVisible[] = {
    {[](const ::Control *c, bool) { return isA<ListBox>(c); }, 20},
    {[](const ::Control *c, bool v) { return v && isA<CheckBox, RadioButton>(c); }, 18},
    {[](const ::Control *c, bool v) { return v && isA<EditField>(c); }, 20},
    {[](const ::Control *c, bool v) { return v && isA<PopupMenu>(c); }, 18},
    {[](const ::Control *c, bool) { return isA<GroupBox, PagePanel, TabPanel>(c); }, 28},
};

// Whether a control's size follows the bar. The first row is filled in per
// splitter (a parallel splitter is never resized); a perpendicular one falls
// through to the Canvas row.
const ClassRule<bool> kShouldResize[] = {
    {[](const ::Control *c, bool v) { return v && c->LockLeft() && c->LockRight(); }, true},
    {[](const ::Control *c, bool v) { return !v && c->LockTop() && c->LockBottom(); }, true},
    {[](const ::Control *c, bool) { return isA<Separator>(c); }, true},
    {[](const ::Control *c, bool) { return isA<Canvas, ListBox>(c); }, true},
    {[](const ::Control *c, bool v) { return isA<EditField>(c) && (v || multiLine(c)); }, true},
    {[](const ::Control *c, bool v) { return isA<StaticText>(c) && !v && multiLine(c); }, true},
    {[](const ::Control *c, bool v) { return v && isA<PopupMenu>(c); }, true},
    {[](const ::Control *c, bool) { return isA<GroupBox, PagePanel, TabPanel>(c); }, true},
};

bool listScrollsSideways(const ::Control *c) {
    auto *l = dynamic_cast<const ListBox *>(c);
    return l && l->ScrollBarHorizontal();
}

// Null for other classes, so each row tests field(c) before reading a property through it.
const EditField *field(const ::Control *c) {
    return dynamic_cast<const EditField *>(c);
}

// The least width of a control's limit zone.
const ClassRule<int> kOffsetSize[] = {
    {[](const ::Control *c, bool) { return isA<TabPanel>(c); }, 140},
    {[](const ::Control *c, bool) { return isA<GroupBox, PagePanel>(c); }, 100},
    {[](const ::Control *c, bool v) { return v && isA<ListBox>(c); }, 86},
    {[](const ::Control *c, bool v) { return !v && listScrollsSideways(c); }, 66},
    {[](const ::Control *c, bool v) { return v && field(c) && field(c)->ScrollBarVertical(); }, 80},
    {[](const ::Control *c, bool v) { return v && field(c); }, 60},
    {[](const ::Control *c, bool v) {
         return !v && field(c) && field(c)->MultiLine() && field(c)->ScrollBarHorizontal();
     },
     46},
    {[](const ::Control *c, bool v) { return v && isA<CheckBox, RadioButton>(c); }, 60},
    {[](const ::Control *c, bool v) { return v && isA<PopupMenu, StaticText>(c); }, 40},
};

} // namespace

// With a horizontal bar, check boxes, radio buttons, edit fields and popup menus match no row and
// get 2. adjustOne hides a control whose new size falls below this value.
int SmartSplitter::suggestMinSizeControlShouldBeVisible(const ::Control *control) const {
    return firstMatch(kMinSizeVisible, control, isVertical, 2);
}

bool SmartSplitter::suggestWhetherControlShouldResize(const ::Control *control) const {
    // The other splitter's direction is read from its shape, so a square one counts as horizontal.
    // A parallel one must be caught here, before the lock rows of the table could answer true.
    if (auto *other = dynamic_cast<const SmartSplitter *>(control))
        if (isVertical == (other->Width() < other->Height()))
            return false;
    return firstMatch(kShouldResize, control, isVertical, false);
}

// The result widens the zone in which moveDistance stops or snaps the bar. With MinLimit 0, an
// offset of 100 and StopAtMinOffset off, a target of 40 snaps to 0, while a target of 70 stops at
// 100.
int SmartSplitter::suggestOffsetSizeForControl(const ::Control *control) const {
    return firstMatch(kOffsetSize, control, isVertical, 30);
}

bool SmartSplitter::controlCommonlyHasEmbeddedControls(const ::Control *control) {
    return isA<TabPanel, PagePanel, GroupBox, Canvas, EditField, ListBox>(control);
}

void SmartSplitter::attachNearbyControls() {
    initializeSmartSplitter();
    Window *w = window();
    // Controls on different pages of one panel share a parent and may lie at the same coordinates,
    // so the page index has to tell them apart.
    const bool paged = isA<TabPanel, PagePanel>(Parent());
    // Cross axis (s: the bar, c: the control) and axis of motion (a, b).
    const int s0 = isVertical ? Top() : Left();
    const int s1 = s0 + (isVertical ? Height() : Width());
    const int a0 = pos();
    const int a1 = a0 + thickness();
    // The count is read on every pass: attaching never adds controls, but
    // nothing here relies on that.
    for (int i = 0; i < w->ControlCount(); ++i) {
        ::Control *c = w->Control(i);
        // Only siblings of the bar are tested for nearness. Controls inside a sibling come in
        // through attach, which descends into containers.
        if (c->Parent() != Parent())
            continue;
        if (paged && c->TabPanelIndex() != TabPanelIndex())
            continue; // another page
        const int c0 = isVertical ? c->Top() : c->Left();
        const int c1 = c0 + (isVertical ? c->Height() : c->Width());
        // The first two tests ask whether one end of the control lies along the bar, the third
        // whether the control spans it. For a bar from 100 to 300, a control from 303 to 400
        // passes the first, one from 50 to 400 passes only the third, and one from 306 to 400
        // fails all three.
        const bool overlaps = (s0 - kNear < c0 && c0 < s1 + kNear) ||
                              (s0 - kNear < c1 && c1 < s1 + kNear) ||
                              (c0 - kNear < s0 && s1 < c1 + kNear);
        const int b0 = startOf(c);
        const int b1 = endOf(c);
        // Only facing edges are compared. For a bar from 200 to 208, a control ending at 196 is
        // adjacent and one ending at 195 is not. A thin bar can pass this test against itself, and
        // attach then ignores it.
        const bool adjacent = std::abs(a0 - b1) < kNear || std::abs(a1 - b0) < kNear;
        if (overlaps && adjacent)
            attach(c);
    }
}

void SmartSplitter::attach(::Control *control) {
    initializeSmartSplitter();
    if (!control || control == this)
        return;
    bool embedded = false;
    // A control counts as embedded only if its parent is already in the list, so a container has
    // to be attached before its contents. Attached the other way round, the contents are treated
    // as independent and the container's later descent warns about them as duplicates.
    for (const Attachment &a : attachedControl) {
        if (a.control == control->Parent())
            embedded = true;
        if (a.control == control) {
            warn(QStringLiteral("The control '") + control->Name() +
                 QStringLiteral("' is already attached to smartSplitter '") + Name() +
                 QStringLiteral("'.   This attach request will be ignored."));
            return;
        }
    }
    Attachment a;
    a.control = control;
    // Remembered because the bar itself hides and shows controls. adjustOne shows a hidden control
    // again only if this is true, so one that was hidden when attached stays hidden as the bar
    // moves.
    a.normallyVisible = control->Visible();
    a.minSizeVisible = suggestMinSizeControlShouldBeVisible(control);
    // Level with the bar counts as beyond it.
    a.behind = startOf(control) < pos();
    if (a.behind) {
        // When the bar moves by 10, a resizing control behind it keeps its start and grows by 10.
        // Inside a container ending at 200, a control ending at 197 may still resize, but one
        // ending at 195 may not.
        a.shouldResize = suggestWhetherControlShouldResize(control);
        // Inside a container only what reaches the container's edge facing
        // the bar grows with it.
        if (embedded && std::abs(endOf(control->Parent()) - endOf(control)) >= kNear)
            a.shouldResize = false;
        setMinAttachedControl(control, true);
    } else {
        // Moving and resizing together keep the far edge in place. If the bar moves by 10, a
        // control at 208 with size 300 goes to 218 with size 290 and still ends at 508.
        if (!embedded) {
            a.shouldResize = suggestWhetherControlShouldResize(control);
            a.shouldMove = true;
        }
        setMaxAttachedControl(control, true);
    }
    // This must precede the descent below, because each child looks for its parent in the list.
    // The local copy stays usable even if the vector reallocates during that descent.
    attachedControl.push_back(a);

    // The largest suggestion on each side wins, so attaching a smaller control later does not
    // shrink the zone. An offset marked as set by property is left alone.
    const int offset = suggestOffsetSizeForControl(control);
    if (a.behind && !minLimitOffsetPropSet)
        MinLimitOffset = std::max(MinLimitOffset, offset);
    else if (!a.behind && !maxLimitOffsetPropSet)
        MaxLimitOffset = std::max(MaxLimitOffset, offset);

    if (doNotAttachEmbeddedControls || !controlCommonlyHasEmbeddedControls(control))
        return;
    Window *w = window();
    for (int i = 0; i < w->ControlCount(); ++i)
        if (w->Control(i)->Parent() == control)
            attach(w->Control(i));
}

int SmartSplitter::indexOf(const ::Control *control) const {
    for (size_t i = 0; i < attachedControl.size(); ++i)
        if (attachedControl[i].control == control)
            return int(i);
    return -1;
}

// Detaching a container detaches its contents too, including those attached separately. The inner
// calls are quiet because some of the contents may not be in the list.
void SmartSplitter::unAttach(::Control *control, bool quiet) {
    const int i = control ? indexOf(control) : -1;
    if (i < 0) {
        if (!quiet)
            warningForControlNotAttached(control, QStringLiteral("unAttach"));
        return;
    }
    attachedControl.erase(attachedControl.begin() + i);
    // The limits must not go on being derived from a control that no longer
    // follows the bar.
    if (minAttachedControl == control)
        minAttachedControl = nullptr;
    if (maxAttachedControl == control)
        maxAttachedControl = nullptr;
    if (!controlCommonlyHasEmbeddedControls(control))
        return;
    Window *w = window();
    for (int k = 0; k < w->ControlCount(); ++k)
        if (w->Control(k)->Parent() == control)
            unAttach(w->Control(k), true);
}

// The limits and offsets keep their current values; only the controls they could be derived from
// are forgotten.
void SmartSplitter::unAttachAllControls() {
    attachedControl.clear();
    minAttachedControl = nullptr;
    maxAttachedControl = nullptr;
}

void SmartSplitter::setMinAttachedControl(::Control *control, bool onlyIfFurther) {
    setReferenceControl(minAttachedControl, control, onlyIfFurther, true);
}

void SmartSplitter::setMaxAttachedControl(::Control *control, bool onlyIfFurther) {
    setReferenceControl(maxAttachedControl, control, onlyIfFurther, false);
}

// The low side compares near edges and the high side far edges, so the reference is the outermost
// control. Starts of 20 and 0 give the one at 0; ends of 500 and 640 give the one at 640.
void SmartSplitter::setReferenceControl(::Control *&reference, ::Control *control,
                                        bool onlyIfFurther, bool before) {
    initializeSmartSplitter();
    if (!onlyIfFurther) {
        reference = control;
    } else {
        // Null is an error only when positions must be compared. Without onlyIfFurther it simply
        // clears the reference.
        if (!control)
            throw NilObjectException(QStringLiteral("SmartSplitter '%1': no control").arg(Name()));
        // On a tie the earlier control stays.
        const bool further = reference && (before ? startOf(control) < startOf(reference)
                                                  : endOf(control) > endOf(reference));
        if (!reference || further)
            reference = control;
    }
    refreshDebugCanvas(true);
}

SmartSplitter::Attachment *SmartSplitter::attachmentOf(::Control *control, const QString &method) {
    const int i = indexOf(control);
    if (i < 0 || !control) {
        warningForControlNotAttached(control, method);
        return nullptr;
    }
    // This points into the vector, so it is valid only until a control is attached or detached.
    // Use it at once and do not store it.
    return &attachedControl[size_t(i)];
}

void SmartSplitter::setAttachedControlMinSizeVisible(::Control *control, int size) {
    if (Attachment *a = attachmentOf(control, QStringLiteral("setAttachedControlMinSizeVisible")))
        a->minSizeVisible = size;
}

void SmartSplitter::setAttachedControlShouldResize(::Control *control, bool value) {
    if (Attachment *a = attachmentOf(control, QStringLiteral("setAttachedControlShouldResize"))) {
        // Resizing and centring exclude each other, so switching one on switches the other off.
        // Switching one off does not bring the other back.
        a->shouldResize = value;
        if (value)
            a->shouldCenter = false;
    }
}

void SmartSplitter::setAttachedControlShouldMove(::Control *control, bool value) {
    if (Attachment *a = attachmentOf(control, QStringLiteral("setAttachedControlShouldMove")))
        a->shouldMove = value;
}

void SmartSplitter::setAttachedControlShouldCenter(::Control *control, bool value) {
    Attachment *a = attachmentOf(control, QStringLiteral("setAttachedControlShouldCenter"));
    if (!a)
        return;
    // Centring applies at once, and the limits are refreshed first because the centre is computed
    // from them. With MinLimit 0, a bar at 200 and thickness 8, the centre behind the bar is 104,
    // so a control of size 50 starts at 79. The distance of 0 leaves controls that move or resize
    // where they are.
    a->shouldCenter = value;
    if (value)
        a->shouldResize = false;
    assignLimits();
    adjustAttachedControls(0, false);
}

// This changes only whether a later adjustment may show the control again. It neither shows nor
// hides it now.
void SmartSplitter::setAttachedControlNormallyVisible(::Control *control, bool value) {
    if (Attachment *a = attachmentOf(control, QStringLiteral("setAttachedControlNormallyVisible")))
        a->normallyVisible = value;
}

void SmartSplitter::setMinLimitOffset(::Control *control) {
    initializeSmartSplitter();
    if (!control)
        throw NilObjectException(QStringLiteral("setMinLimitOffset: no control"));
    // The offset is measured from MinLimit, so the limit must be current first. With MinLimit 20
    // and a control ending at 150, the offset becomes 130.
    assignLimits();
    // MinLimit + MinLimitOffset is then the control's far edge.
    MinLimitOffset = endOf(control) - MinLimit;
    refreshDebugCanvas(true);
}

void SmartSplitter::setMaxLimitOffset(::Control *control) {
    initializeSmartSplitter();
    if (!control)
        throw NilObjectException(QStringLiteral("setMaxLimitOffset: no control"));
    // The thickness is added because the limit applies to the bar's near edge. With MaxLimit 600,
    // thickness 8 and a control starting at 500, the offset is 108, so the bar stops at 492 and
    // its far edge at 500.
    assignLimits();
    // MaxLimit - MaxLimitOffset is then where the bar's far edge meets the
    // control's near edge.
    MaxLimitOffset = MaxLimit + thickness() - startOf(control);
    refreshDebugCanvas(true);
}
