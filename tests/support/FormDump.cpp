/*
 * Writes a window out as lines of text, reading what the live controls report and no form table.
 * FormDump puts the window first, has ControlLine join the small formatters into one line per
 * control, and ends with the order that KeyboardOrder reads from the focus chain. Texts, rows and
 * values are reached through a list of known kinds. Parts such as a missing help tag or the
 * visible state are left out, so a line names them just when they are out of the ordinary.
 */
#include "tests/support/FormDump.h"

#include "framework/forms/Form.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditField.h"
#include "framework/ui/GroupBox.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/PagePanel.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/Slider.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/TabPanel.h"
#include "framework/ui/Window.h"

#include <QWidget>
#include <algorithm>
#include <map>
#include <set>
#include <typeinfo>
#include <vector>

namespace TestSupport {

namespace {

// The kinds whose texts, rows and values the dump reads, most derived first
// where one derives from another.
struct KnownKind {
    ControlKind kind;
    // Goes by dynamic_cast and is therefore also true for derived classes; where two entries fit a
    // control, their order in the list decides.
    bool (*Is)(const ::Control &c);
};

// The lambda captures nothing, which is what lets it become the plain function pointer that
// KnownKind holds.
template <class C> KnownKind Known() {
    return {Forms::Kind<C>(),
            [](const ::Control &c) { return dynamic_cast<const C *>(&c) != nullptr; }};
}

// Built at the first call and kept until the program ends, so the pointers KindOf hands out stay
// valid. A new kind derived from a listed one has to stand before it.
const std::vector<KnownKind> &KnownKinds() {
    static const std::vector<KnownKind> kinds = {
        Known<BevelButton>(), Known<PushButton>(), Known<CheckBox>(),  Known<RadioButton>(),
        Known<GroupBox>(),    Known<StaticText>(), Known<EditField>(), Known<PopupMenu>(),
        Known<ListBox>(),     Known<TabPanel>(),   Known<PagePanel>(), Known<Slider>(),
        Known<ProgressBar>(),
    };
    return kinds;
}

// The first match wins. A control of an unlisted kind gives nullptr: Texts then adds nothing, and
// the control's line still shows its class name.
const ControlKind *KindOf(const ::Control &c) {
    for (const KnownKind &k : KnownKinds())
        if (k.Is(c))
            return &k.kind;
    return nullptr;
}

QString Quoted(const QString &s) {
    QString out = s;
    // The backslash has to go first; later it would double the ones the next steps put in. Line
    // breaks become visible escapes, so that a text of two lines does not split the dump's line.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    out.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    out.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Members of a control array share one name, so the index is needed to tell them apart.
QString NameOf(const ::Control &c) {
    return c.IsArrayMember() ? QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index()) : c.Name();
}

QString Focus(const ::Control &c) {
    if (!c.Widget())
        return QStringLiteral("none");
    // Tab and click are separate bits of the policy. Qt::StrongFocus has both and gives
    // "tab+click"; Qt::WheelFocus reads the same, as the wheel is not shown.
    const Qt::FocusPolicy p = c.Widget()->focusPolicy();
    QStringList how;
    if (p & Qt::TabFocus)
        how << QStringLiteral("tab");
    if (p & Qt::ClickFocus)
        how << QStringLiteral("click");
    return how.isEmpty() ? QStringLiteral("none") : how.join(QLatin1Char('+'));
}

// Each edge has its fixed place, with a dash where it is not locked: left and top alone give
// "LT--".
QString Locks(const ::Control &c) {
    QString s;
    s += c.LockLeft() ? QLatin1Char('L') : QLatin1Char('-');
    s += c.LockTop() ? QLatin1Char('T') : QLatin1Char('-');
    s += c.LockRight() ? QLatin1Char('R') : QLatin1Char('-');
    s += c.LockBottom() ? QLatin1Char('B') : QLatin1Char('-');
    return s;
}

QString Font(const ::Control &c) {
    QString s = QStringLiteral("%1 %2").arg(c.TextFont()).arg(c.TextSize());
    if (c.Bold())
        s += QStringLiteral(" bold");
    if (c.Italic())
        s += QStringLiteral(" italic");
    if (c.Underline())
        s += QStringLiteral(" underline");
    return s;
}

QString Texts(const ::Control &c) {
    const ControlKind *kind = KindOf(c);
    if (!kind)
        return {};
    QString s;
    if (kind->GetText)
        s += QStringLiteral(" text=") + Quoted(kind->GetText(c));
    // Rows come before the page count, so a kind that offers both shows its rows and no count.
    if (kind->GetRows) {
        QStringList rows;
        for (const QString &r : kind->GetRows(c))
            rows << Quoted(r);
        s += QStringLiteral(" rows=[") + rows.join(QLatin1Char(',')) + QLatin1Char(']');
    } else if (kind->PageCount) {
        s += QStringLiteral(" pages=%1").arg(kind->PageCount(c));
    }
    if (kind->GetValue)
        s += QStringLiteral(" value=%1").arg(kind->GetValue(c));
    return s;
}

QString ControlLine(const ::Control &c) {
    QString line = QStringLiteral("%1 %2 at %3,%4 %5x%6")
                       .arg(NameOf(c), Forms::detail::DemangledName(typeid(c)))
                       .arg(c.Left())
                       .arg(c.Top())
                       .arg(c.Width())
                       .arg(c.Height());
    // Written when either side has room, and then with both numbers: "room=0+4" is none on the
    // left and 4 on the right.
    if (c.RoomLeft() || c.RoomRight())
        line += QStringLiteral(" room=%1+%2").arg(c.RoomLeft()).arg(c.RoomRight());
    // The number after the colon is the page of the parent: "in Tabs:1" is a control on page 1 of
    // Tabs.
    if (c.Parent())
        line += QStringLiteral(" in %1:%2").arg(NameOf(*c.Parent())).arg(c.TabPanelIndex());
    line += QStringLiteral(" locks=") + Locks(c);
    line += QStringLiteral(" font=") + Quoted(Font(c));
    line += Texts(c);
    if (!c.HelpTag().isEmpty())
        line += QStringLiteral(" help=") + Quoted(c.HelpTag());
    line += QStringLiteral(" tab=%1 focus=%2").arg(c.TabIndex()).arg(Focus(c));
    if (c.Widget() && !c.Widget()->accessibleName().isEmpty())
        line += QStringLiteral(" spoken=") + Quoted(c.Widget()->accessibleName());
    if (!c.Visible())
        line += QStringLiteral(" hidden");
    if (!c.Enabled())
        line += QStringLiteral(" disabled");
    return line;
}

} // namespace

QStringList KeyboardOrder(const Window &window) {
    // Tells the widgets of the window's controls from the others that the focus chain also runs
    // through.
    std::set<QWidget *> ours;
    std::vector<const ::Control *> focusable;
    for (int i = 0; i < window.ControlCount(); ++i) {
        const ::Control *c = window.Control(i);
        if (c->Widget() && (c->Widget()->focusPolicy() & Qt::TabFocus)) {
            ours.insert(c->Widget());
            focusable.push_back(c);
        }
    }
    QStringList order;
    // Without a focusable control there is no place to start from. The dump then ends with the
    // word "keyboard" and no names.
    if (focusable.empty())
        return order;
    // The chain is a ring: it is read from the first of them in creation
    // order.
    QWidget *start = focusable.front()->Widget();
    // Leads from a widget met in the chain back to its control, whose name and index are wanted.
    std::map<QWidget *, const ::Control *> byWidget;
    for (const ::Control *c : focusable)
        byWidget[c->Widget()] = c;
    order << NameOf(*byWidget[start]);
    // Runs once round the ring. Controls created as A, B, C but chained as A, C, B give A, C, B.
    for (QWidget *w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain())
        if (ours.count(w))
            order << NameOf(*byWidget[w]);
    return order;
}

QStringList FormDump(const Window &window) {
    QStringList lines;
    lines << QStringLiteral("window %1 title=%2 %3x%4 frame=%5 min %6x%7 resizeable=%8")
                 .arg(window.Name(), Quoted(window.Title()))
                 .arg(window.Width())
                 .arg(window.Height())
                 .arg(window.Frame())
                 .arg(window.MinWidth())
                 .arg(window.MinHeight())
                 .arg(window.Resizeable() ? 1 : 0);
    for (int i = 0; i < window.ControlCount(); ++i)
        lines << ControlLine(*window.Control(i));
    // The whole order stands on one line, so a change in it shows as one changed line when two
    // dumps are compared.
    lines << QStringLiteral("keyboard ") + KeyboardOrder(window).join(QLatin1Char(' '));
    return lines;
}

} // namespace TestSupport
