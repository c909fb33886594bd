#include "framework/forms/FormBuilder.h"

#include "framework/core/AccessKeys.h"
#include "framework/core/LocalizedText.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditField.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/Slider.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/TabPanel.h"
#include "framework/ui/UpDownArrows.h"

#include <QLabel>
#include <QSet>
#include <QWidget>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <optional>

namespace Forms {

namespace detail {

QString DemangledName(const std::type_info &type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : type.name());
}

void WrongKind(const ::Control &control, const QString &wanted) {
    throw NilObjectException(QStringLiteral("control %1 is a %2, not a %3")
                                 .arg(control.Name(), DemangledName(typeid(control)), wanted));
}

} // namespace detail

std::vector<FormRow> Run(const FormRunDefaults &defaults, std::vector<FormRow> rows) {
    std::optional<int> nextTab = defaults.FirstTab;
    for (FormRow &row : rows) {
        if (row.Parent.isEmpty())
            row.Parent = defaults.Parent;
        if (!row.Page)
            row.Page = defaults.Page;
        const bool showsText = row.Kind.SetText || row.Kind.SetRows;
        if (row.Font.Family.isEmpty() && showsText)
            row.Font = defaults.Font;
        if (!nextTab)
            continue;
        if (!row.TabIndex)
            row.TabIndex = nextTab;
        nextTab = *row.TabIndex + 1;
    }
    return rows;
}

void Append(std::vector<FormRow> &rows, std::vector<FormRow> more) {
    rows.insert(rows.end(), std::make_move_iterator(more.begin()),
                std::make_move_iterator(more.end()));
}

QString Resolve(const FormText &text, const FormOptions &options) {
    if (text.Key.isEmpty())
        return text.Literal;
    if (options.TextLookup)
        return options.TextLookup(text.Key, text.Literal);
    return Localization::GetLocalizedString(text.Key, text.Literal);
}

namespace {

// A catalogue text with its access key; nullopt where the text is a
// literal or the builder's options look texts up their own way.
std::optional<QString> Marked(const FormText &text, const FormOptions &options) {
    if (text.Key.isEmpty() || options.TextLookup)
        return std::nullopt;
    return Localization::GetMarkedString(text.Key, text.Literal);
}

std::optional<QStringList> Marked(const std::vector<FormText> &texts, const FormOptions &options) {
    QStringList out;
    for (const FormText &t : texts) {
        const std::optional<QString> marked = Marked(t, options);
        out << (marked ? *marked : AccessKeys::Unmarked(Resolve(t, options)));
    }
    return options.TextLookup ? std::nullopt : std::optional<QStringList>(out);
}

} // namespace

QStringList Resolve(const std::vector<FormText> &texts, const FormOptions &options) {
    QStringList out;
    for (const FormText &t : texts)
        out << Resolve(t, options);
    return out;
}

void ApplyLayout(Window &window, const FormLayout &layout, const FormOptions &options) {
    window.SetName(layout.Name);
    window.SetTitle(Resolve(layout.Title, options));
    window.SetFrame(layout.Frame);
    window.SetResizeable(layout.Resizeable);
    window.SetMinSize(layout.MinWidth, layout.MinHeight);
    window.SetMaxSize(layout.MaxWidth, layout.MaxHeight);
    window.SetSize(layout.Width, layout.Height);
    window.SetCloseBox(layout.CloseBox);
    window.SetMinimizeBox(layout.MinimizeBox);
    window.SetMaximizeBox(layout.MaximizeBox);
    window.SetPlacement(layout.Placement);
    if (!layout.Visible)
        window.SetVisible(false);
}

namespace {

[[noreturn]] void FormFault(const FormRow &row, const QString &what) {
    const QString name =
        row.Index >= 0 ? QStringLiteral("%1(%2)").arg(row.Name).arg(row.Index) : row.Name;
    throw NilObjectException(QStringLiteral("form row %1: %2").arg(name, what));
}

void ApplyTexts(::Control &c, const FormRow &row, const FormOptions &options) {
    const ControlKind &kind = row.Kind;
    if (!row.HelpTag.IsEmpty())
        c.SetHelpTag(Resolve(row.HelpTag, options));
    if (!row.Spoken.IsEmpty() && c.Widget())
        c.Widget()->setAccessibleName(Resolve(row.Spoken, options));
    if (!row.Text.IsEmpty()) {
        if (!kind.SetText)
            FormFault(row, QStringLiteral("a %1 takes no text").arg(kind.Name));
        const std::optional<QString> marked = Marked(row.Text, options);
        if (marked && kind.SetMarkedText)
            kind.SetMarkedText(c, *marked);
        else
            kind.SetText(c, Resolve(row.Text, options));
    }
    if (!row.Rows.empty()) {
        if (!kind.SetRows)
            FormFault(row, QStringLiteral("a %1 takes no rows").arg(kind.Name));
        const std::optional<QStringList> marked = Marked(row.Rows, options);
        if (marked && kind.SetMarkedRows)
            kind.SetMarkedRows(c, *marked);
        else
            kind.SetRows(c, Resolve(row.Rows, options));
    }
    if (!row.Icon.isEmpty()) {
        if (!kind.SetIcon)
            FormFault(row, QStringLiteral("a %1 takes no icon").arg(kind.Name));
        if (options.PictureLookup)
            if (Ref<Picture> icon = options.PictureLookup(row.Icon))
                kind.SetIcon(c, icon);
    }
}

void ApplyProperties(Window &window, ::Control &c, const FormRow &row) {
    if (!row.Parent.isEmpty()) {
        ::Control *parent = window.Control(row.Parent);
        if (!parent)
            FormFault(row, QStringLiteral("its parent %1 is not built yet").arg(row.Parent));
        c.SetParent(parent, row.Page.value_or(0));
    }
    c.SetPlace(row.Place.Left, row.Place.Top, row.Place.Width, row.Place.Height);
    c.SetLocks(row.Locks.Left, row.Locks.Top, row.Locks.Right, row.Locks.Bottom);
    if (!row.Font.Family.isEmpty()) {
        c.SetTextFont(row.Font.Family);
        c.SetTextSize(row.Font.Size);
        c.SetBold(row.Font.Bold);
        c.SetItalic(row.Font.Italic);
        c.SetUnderline(row.Font.Underline);
    }
    c.SetTabIndex(row.TabIndex.value_or(0));
    c.SetEnabled(row.Enabled);
    c.SetVisible(row.Visible);
    if (row.Value) {
        if (!row.Kind.SetValue)
            FormFault(row, QStringLiteral("a %1 has no value").arg(row.Kind.Name));
        row.Kind.SetValue(c, *row.Value);
    }
    if (row.Setup)
        row.Setup(c);
}

} // namespace

::Control *BuildControl(Window &window, const FormRow &row, const FormOptions &options) {
    if (!row.Kind.Make)
        FormFault(row, QStringLiteral("no kind"));
    ::Control *c = row.Kind.Make(window, row.Name, row.Index);
    ApplyTexts(*c, row, options);
    ApplyProperties(window, *c, row);
    if (row.Member)
        row.Member(window, *c);
    for (const FormHandler &h : row.Handlers)
        h.Bind(window, *c);
    if (!row.Setting.Name.isEmpty() && options.Bind)
        options.Bind(window, *c, row);
    return c;
}

namespace {

// The text a control shows as the label of the controls beside it.
QString LabelText(const ::Control &c) {
    if (auto *t = dynamic_cast<const StaticText *>(&c))
        return t->Text();
    if (auto *b = dynamic_cast<const CheckBox *>(&c))
        return b->Caption();
    if (auto *r = dynamic_cast<const RadioButton *>(&c))
        return r->Caption();
    // A button that acts on the field beside it ("Change creator").
    if (auto *p = dynamic_cast<const PushButton *>(&c))
        return p->Caption().count(QLatin1Char('.')) == p->Caption().size() ? QString()
                                                                           : p->Caption();
    return {};
}

// A caption that says nothing to a listener: none, or dots alone.
bool SaysNothing(const QString &caption) {
    for (const QChar ch : caption)
        if (ch.isLetterOrNumber())
            return false;
    return true;
}

// Whether the control shows no words of its own that name it: a field, a
// pop-up, a list, a slider, a canvas, a pair of step arrows, a button with
// an icon or "..." alone.
bool NeedsAName(const ::Control &c, bool *beside) {
    *beside = false;
    if (auto *b = dynamic_cast<const BevelButton *>(&c)) {
        *beside = !b->Caption().isEmpty();
        return SaysNothing(b->Caption());
    }
    if (auto *p = dynamic_cast<const PushButton *>(&c)) {
        *beside = !p->Caption().isEmpty();
        return SaysNothing(p->Caption());
    }
    return dynamic_cast<const EditField *>(&c) || dynamic_cast<const PopupMenu *>(&c) ||
           dynamic_cast<const ListBox *>(&c) || dynamic_cast<const Slider *>(&c) ||
           dynamic_cast<const Canvas *>(&c) || dynamic_cast<const UpDownArrows *>(&c);
}

bool SameRow(const ::Control &a, const ::Control &b) {
    return a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
}

// The label a sighted user reads the control by: the nearest one on its
// left on the same row, else the nearest one just above it.
const ::Control *LabelControlBeside(const Window &window, const ::Control &c) {
    const ::Control *left = nullptr, *above = nullptr;
    for (int i = 0; i < window.ControlCount(); ++i) {
        const ::Control *o = window.Control(i);
        if (o == &c || o->Parent() != c.Parent() || o->TabPanelIndex() != c.TabPanelIndex() ||
            LabelText(*o).isEmpty())
            continue;
        if (SameRow(*o, c) && o->Left() < c.Left()) {
            if (!left || o->Left() > left->Left())
                left = o;
        } else if (o->Top() + o->Height() <= c.Top() && c.Top() - (o->Top() + o->Height()) <= 24 &&
                   o->Left() < c.Left() + c.Width() && c.Left() < o->Left() + o->Width()) {
            if (!above || o->Top() > above->Top())
                above = o;
        }
    }
    return left ? left : above;
}

QString LabelBeside(const Window &window, const ::Control &c) {
    if (const ::Control *label = LabelControlBeside(window, c)) {
        // Linux readers also follow a label to what it labels (a pop-up
        // says its chosen row as its name there).
        // The first control beside it is the one it names (a "..." button
        // after its field only shares the label).
        if (auto *text = qobject_cast<QLabel *>(label->Widget()); text && !text->buddy())
            text->setBuddy(c.Widget());
        return LabelText(*label);
    }
    // Alone on a page of a tab panel: the page's tab names it.
    if (auto *tabs = dynamic_cast<const TabPanel *>(c.Parent()))
        if (c.TabPanelIndex() < tabs->PanelCount())
            return tabs->Caption(c.TabPanelIndex());
    return {};
}

// Screen readers name a control by its accessible name; a control without
// words of its own takes its help tag, else the label beside it. The
// controls whose rows said what to speak keep that.
void NameForListeners(const Window &window, const QSet<const ::Control *> &spoken) {
    for (int i = 0; i < window.ControlCount(); ++i) {
        ::Control *c = window.Control(i);
        bool dots = false;
        if (!c->Widget() || spoken.contains(c) || !NeedsAName(*c, &dots))
            continue;
        QString name = c->HelpTag();
        if (name.isEmpty()) {
            name = LabelBeside(window, *c);
            // The small button that edits the field beside it.
            if (dots && !name.isEmpty())
                name += QStringLiteral(" …");
        }
        if (!name.isEmpty())
            c->Widget()->setAccessibleName(name);
    }
}

} // namespace

void BuildControls(Window &window, const std::vector<FormRow> &rows, const FormOptions &options) {
    QSet<const ::Control *> spoken;
    for (const FormRow &row : rows) {
        const ::Control *c = BuildControl(window, row, options);
        if (!row.Spoken.IsEmpty())
            spoken.insert(c);
    }
    NameForListeners(window, spoken);
}

} // namespace Forms
