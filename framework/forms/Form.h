#pragma once
#include "framework/core/Exceptions.h"
#include "framework/core/Ref.h"
#include "framework/forms/SettingEncoding.h"
#include "framework/ui/Control.h"
#include "framework/ui/Event.h"
#include "framework/ui/Window.h"

#include <QString>
#include <QStringList>
#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

class Picture;

// A window's form: its properties and its controls as a table of rows, one
// row per control in creation order. A FormWindow (FormWindow.h) applies the
// properties in Layout and builds the rows in CreateControls:
//
//     class DialogPrevWindow : public FormWindow {
//       public:
//         static FormTable Table();
//         FormTable Form() const override { return Table(); }
//     };
//     FormTable DialogPrevWindow::Table() {
//         FormTable form;
//         form.Properties = {.Name = "DialogPrev", .Title = "Vignora", .Width = 800,
//                            .Height = 600};
//         form.Rows = {
//             {.Name = "ListPreview",
//              .Kind = Forms::Kind<ListBox>(),
//              .Place = {240, 0, 560, 576},
//              .Locks = {.Left = true, .Top = true, .Right = true, .Bottom = true},
//              .Handlers = {Forms::On(&ListBox::Change, &PicturesWindow::List_Change)},
//              .Member = Forms::Member(&PicturesWindow::List)},
//         };
//         return form;
//     }
//
// Rows that share a parent, a page, a font or a run of tab indexes are
// written as a run: Forms::Run({.Parent = "TabPanel", .Font = {"System", 10},
// .FirstTab = 0}, {...rows...}) gives each row what it leaves out.
//
// Rows are aggregates written with designated initialisers, so their fields
// must be given in the order they are declared below; a field left out keeps
// its default.

// A text of the form: a literal ("OK") or a catalogue key with the text shown
// when the catalogue has none (Forms::Key("ZuvuroInterface.cancel",
// "Cancel")). Catalogue texts are looked up when the control is built.
struct FormText {
    QString Key;     // "Module.Constant"; empty for a literal
    QString Literal; // the literal, or the key's default text
    FormText() = default;
    FormText(const char *literal) : Literal(QString::fromUtf8(literal)) {}
    FormText(const QString &literal) : Literal(literal) {}
    bool IsEmpty() const { return Key.isEmpty() && Literal.isEmpty(); }
};

// Left, top, width and height in the window's content area, also for a
// control inside a container.
struct FormPlace {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// Edges that keep their distance to the window's same edge on a resize.
struct FormLocks {
    bool Left = false, Top = false, Right = false, Bottom = false;
};

// An empty family leaves the control's font as it is ("System" at 12).
// Sizes are pixels, the designs' points at 72 dpi.
struct FormFont {
    QString Family;
    int Size = 0;
    bool Bold = false, Italic = false, Underline = false;
};

// The setting a control shows and how its value stands for the setting's
// (SettingEncoding.h). The form only names it; a binding installed with the
// builder's options connects it to the settings.
struct FormSetting {
    QString Name; // the setting's designed name ("ZuvuroStrings.NumberColumns"); empty: none
    SettingEncoding Encoding = SettingEncoding::Direct;
    QStringList Words; // the word of each row, for SettingEncoding::RowWord
};

// What the builder and the form check need to know of one control class.
// Made by Forms::Kind<C>(), which finds out from C's own members where the
// form's text, rows, value and icon go.
struct ControlKind {
    QString Name; // the class's name, for messages
    std::type_index Type = typeid(void);
    ::Control *(*Make)(Window &window, const QString &name, int index) = nullptr;
    // Each of these is null where the kind has no such thing.
    void (*SetText)(::Control &c, const QString &text) = nullptr;
    QString (*GetText)(const ::Control &c) = nullptr;
    // A catalogue text shown with its access key (framework/core/AccessKeys.h):
    // a button's caption, a panel's tabs.
    void (*SetMarkedText)(::Control &c, const QString &marked) = nullptr;
    void (*SetMarkedRows)(::Control &c, const QStringList &marked) = nullptr;
    void (*SetRows)(::Control &c, const QStringList &rows) = nullptr;
    QStringList (*GetRows)(const ::Control &c) = nullptr; // null for page panels
    void (*SetValue)(::Control &c, int value) = nullptr;
    int (*GetValue)(const ::Control &c) = nullptr;
    void (*SetIcon)(::Control &c, const Ref<Picture> &icon) = nullptr;
    // Containers that show their children on pages (tab and page panels).
    int (*PageCount)(const ::Control &c) = nullptr;
};

// An event of the control bound to a handler of the window (Forms::On).
struct FormHandler {
    std::function<void(Window &window, ::Control &control)> Bind;
    std::function<bool(const ::Control &control)> IsBound;
};

// One control of the form.
struct FormRow {
    QString Name;   // designed name; the members of a control array share it
    int Index = -1; // member index in its control array; -1 outside arrays
    ControlKind Kind;
    FormPlace Place;
    QString Parent; // the containing control's name; empty: the window
    // The page of the parent it lies on, from 0, for a parent with pages;
    // unset: the run's (Forms::Run), else 0.
    std::optional<int> Page;
    FormLocks Locks;
    // Caption of a button, check box, radio button or group box; text of a
    // static text or an edit field; tab definition of a tab panel.
    FormText Text;
    FormText HelpTag;
    // What a screen reader says for the control where neither its own words
    // nor the label beside it name it well: a tab panel, a box or a radio
    // button without a caption, a field that a label names only with its
    // neighbours. Empty: the builder's naming (FormBuilder.h).
    FormText Spoken;
    // Rows of a pop-up menu or a list box, tabs of a tab panel, pages of a
    // page panel (one row per page, its text naming the page).
    std::vector<FormText> Rows;
    QString Icon; // interface picture name, looked up through the builder's options
    FormFont Font;
    // Place in the keyboard order among the controls of the same parent;
    // equal numbers keep the creation order. Unset: the run's count
    // (Forms::Run), else 0.
    std::optional<int> TabIndex;
    bool Visible = true;
    bool Enabled = true;
    // Start value where the kind has one: checked (1) or not (0), the chosen
    // row, the shown page, a progress bar's value. Unset: the kind's own.
    std::optional<int> Value;
    FormSetting Setting;
    std::vector<FormHandler> Handlers;
    // Sets the window's member for the control (Forms::Member).
    std::function<void(Window &window, ::Control &control)> Member;
    // Properties of the kind that the row has no field for (Forms::Setup),
    // applied after the others and before the handlers are bound.
    std::function<void(::Control &control)> Setup;
};

// The window's own properties, applied in Layout.
struct FormLayout {
    QString Name; // the window's class name, its objectName
    FormText Title;
    int Frame = Window::DocumentWindow;
    int Width = 400, Height = 300;
    int MinWidth = 64, MinHeight = 64;
    int MaxWidth = 32000, MaxHeight = 32000;
    bool Resizeable = true;
    bool CloseBox = true, MinimizeBox = true, MaximizeBox = true;
    int Placement = Window::DefaultPlacement;
    bool Visible = true; // shown when built
};

struct FormTable {
    FormLayout Properties;
    std::vector<FormRow> Rows;
};

// What a run of rows shares (Forms::Run): a row that leaves a field out
// takes the run's.
struct FormRunDefaults {
    QString Parent;          // for every row without a parent of its own
    std::optional<int> Page; // for every row without a page of its own
    // For every row without a font of its own whose kind shows a text (a
    // canvas or a separator keeps the control's own).
    FormFont Font;
    // Tab order by row order: the first row without a tab index of its own
    // gets this one, and each later row one more than the row before it; a
    // row that gives its own index carries the count on from there.
    std::optional<int> FirstTab;
};

namespace Forms {

// The rows with what they leave out taken from the run's defaults, in the
// same order; append them to a table's rows with Forms::Append.
std::vector<FormRow> Run(const FormRunDefaults &defaults, std::vector<FormRow> rows);
void Append(std::vector<FormRow> &rows, std::vector<FormRow> more);

// A catalogue text with its default.
inline FormText Key(const QString &key, const QString &defaultText = {}) {
    FormText t;
    t.Key = key;
    t.Literal = defaultText;
    return t;
}

namespace detail {

QString DemangledName(const std::type_info &type);
[[noreturn]] void WrongKind(const ::Control &control, const QString &wanted);

template <class C> C &As(::Control &c) {
    if (auto *typed = dynamic_cast<C *>(&c))
        return *typed;
    WrongKind(c, DemangledName(typeid(C)));
}
template <class C> const C &As(const ::Control &c) {
    return As<C>(const_cast<::Control &>(c));
}

template <class W> W &WindowAs(Window &w) {
    if (auto *typed = dynamic_cast<W *>(&w))
        return *typed;
    throw NilObjectException(QStringLiteral("the form's handlers belong to ") +
                             DemangledName(typeid(W)));
}

template <class H> struct MemberOf;
template <class R, class W, class... A> struct MemberOf<R (W::*)(A...)> { using type = W; };
template <class R, class W, class... A> struct MemberOf<R (W::*)(A...) const> { using type = W; };

// The window's listener for one control: the handler gets the window, the
// member's index when it asks for one (control arrays share handlers), then
// the event's arguments.
template <class W, class H, class R, class... Args> struct Listener {
    W *window;
    H handler;
    ::Control *control;
    R operator()(Args... args) const {
        if constexpr (std::is_invocable_v<const H &, W &, int, Args...>)
            return static_cast<R>(std::invoke(handler, *window, control->Index(), args...));
        else
            return static_cast<R>(std::invoke(handler, *window, args...));
    }
};

template <class W, class H, class Sig> struct ListenerFor;
template <class W, class H, class R, class... Args> struct ListenerFor<W, H, R(Args...)> {
    using type = Listener<W, H, R, Args...>;
};

} // namespace detail

// The kind of a control class C (constructible from window, name, index).
template <class C> ControlKind Kind() {
    static_assert(std::is_base_of_v<::Control, C>, "a form's controls derive from Control");
    ControlKind k;
    k.Name = detail::DemangledName(typeid(C));
    k.Type = typeid(C);
    k.Make = [](Window &w, const QString &name, int index) -> ::Control * {
        return w.NewControl<C>(name, index);
    };
    if constexpr (requires(C & c) { c.SetCaption(QString()); }) {
        k.SetText = [](::Control &c, const QString &t) { detail::As<C>(c).SetCaption(t); };
        k.GetText = [](const ::Control &c) { return QString(detail::As<C>(c).Caption()); };
    } else if constexpr (requires(C & c) { c.SetText(QString()); }) {
        k.SetText = [](::Control &c, const QString &t) { detail::As<C>(c).SetText(t); };
        k.GetText = [](const ::Control &c) { return QString(detail::As<C>(c).Text()); };
    } else if constexpr (requires(C & c) { c.SetTabDefinition(QString()); }) {
        k.SetText = [](::Control &c, const QString &t) { detail::As<C>(c).SetTabDefinition(t); };
    }
    if constexpr (requires(C & c) { c.SetMarkedCaption(QString()); })
        k.SetMarkedText = [](::Control &c, const QString &t) {
            detail::As<C>(c).SetMarkedCaption(t);
        };
    if constexpr (requires(C & c) { c.SetMarkedTabs(QStringList()); })
        k.SetMarkedRows = [](::Control &c, const QStringList &rows) {
            detail::As<C>(c).SetMarkedTabs(rows);
        };
    if constexpr (requires(C & c) { c.SetTabs(QStringList()); }) {
        k.SetRows = [](::Control &c, const QStringList &rows) { detail::As<C>(c).SetTabs(rows); };
        k.GetRows = [](const ::Control &c) {
            QStringList rows;
            for (int i = 0; i < detail::As<C>(c).PanelCount(); ++i)
                rows << detail::As<C>(c).Caption(i);
            return rows;
        };
    } else if constexpr (requires(C & c) { c.SetPanelCount(1); }) {
        k.SetRows = [](::Control &c, const QStringList &rows) {
            detail::As<C>(c).SetPanelCount(int(rows.size()));
        };
    } else if constexpr (requires(C & c) { c.AddRow(QString()); }) {
        k.SetRows = [](::Control &c, const QStringList &rows) {
            for (const QString &row : rows)
                detail::As<C>(c).AddRow(row);
        };
        k.GetRows = [](const ::Control &c) {
            QStringList rows;
            for (int i = 0; i < detail::As<C>(c).ListCount(); ++i)
                rows << detail::As<C>(c).List(i);
            return rows;
        };
    }
    if constexpr (
        requires(C & c) { c.SetPanelCount(1); } || requires(C & c) { c.SetTabs(QStringList()); })
        k.PageCount = [](const ::Control &c) { return detail::As<C>(c).PanelCount(); };
    if constexpr (requires(C & c) { c.SetListIndex(0); }) {
        k.SetValue = [](::Control &c, int v) { detail::As<C>(c).SetListIndex(v); };
        k.GetValue = [](const ::Control &c) { return int(detail::As<C>(c).ListIndex()); };
    } else if constexpr (requires(C & c) { c.SetValue(0); }) {
        k.SetValue = [](::Control &c, int v) {
            using Param = std::remove_cvref_t<decltype(detail::As<C>(c).Value())>;
            detail::As<C>(c).SetValue(static_cast<Param>(v));
        };
        k.GetValue = [](const ::Control &c) { return int(detail::As<C>(c).Value()); };
    }
    if constexpr (requires(C & c) { c.SetIcon(Ref<Picture>()); })
        k.SetIcon = [](::Control &c, const Ref<Picture> &p) { detail::As<C>(c).SetIcon(p); };
    return k;
}

// Binds an event of the control to a handler of the window: a member
// function of the window class (`&PicturesWindow::List_Change`) or,
// with the window class given, a function taking the window first. The
// handler may take the control's index before the event's arguments; the
// members of a control array share one handler that way. The handler is the
// event's own (assignment, Event.h), so a settings binding can listen beside
// it.
template <class W, class C, class Sig, class H> FormHandler On(Event<Sig> C::*event, H handler) {
    FormHandler h;
    h.Bind = [event, handler](Window &window, ::Control &control) {
        using L = typename detail::ListenerFor<W, H, Sig>::type;
        detail::As<C>(control).*event = L{&detail::WindowAs<W>(window), handler, &control};
    };
    h.IsBound = [event](const ::Control &control) {
        const C *typed = dynamic_cast<const C *>(&control);
        return typed && (typed->*event).IsHandled();
    };
    return h;
}
template <class C, class Sig, class H>
requires std::is_member_function_pointer_v<H> FormHandler On(Event<Sig> C::*event, H handler) {
    return On<typename detail::MemberOf<H>::type>(event, handler);
}

namespace detail {
template <class W, class C, class F, class Sig> struct ControlListener;
template <class W, class C, class F, class R, class... Args>
struct ControlListener<W, C, F, R(Args...)> {
    W *window;
    C *control;
    F handler;
    R operator()(Args... args) const {
        return static_cast<R>(std::invoke(handler, *window, *control, args...));
    }
};
} // namespace detail

// Binds an event of the control to a function that takes the window, then
// the control itself, then the event's arguments: one function serves
// several controls that differ only by what their names stand for (the
// swatches of the colours, the "..." buttons beside their fields).
template <class W, class C, class Sig, class F>
FormHandler OnControl(Event<Sig> C::*event, F handler) {
    FormHandler h;
    h.Bind = [event, handler](Window &window, ::Control &control) {
        C &typed = detail::As<C>(control);
        typed.*event =
            detail::ControlListener<W, C, F, Sig>{&detail::WindowAs<W>(window), &typed, handler};
    };
    h.IsBound = [event](const ::Control &control) {
        const C *typed = dynamic_cast<const C *>(&control);
        return typed && (typed->*event).IsHandled();
    };
    return h;
}

namespace detail {
template <class M> struct PartOf;
template <class W, class P> struct PartOf<P W::*> {
    using Owner = W;
    using Type = P;
};
// A handler of one of the window's parts, called on the part the window
// owns: the form binds the controls' events to the parts as it binds others
// to the window.
template <auto Part, class H> struct OfPart {
    using W = typename PartOf<decltype(Part)>::Owner;
    using PartType = typename PartOf<decltype(Part)>::Type;
    H handler;
    template <class... A>
    requires std::invocable<const H &, PartType &, A...>
    decltype(auto) operator()(W &w, A &&...args) const {
        return std::invoke(handler, w.*Part, std::forward<A>(args)...);
    }
};
} // namespace detail

// Binds an event of the control to a handler of one of the window's parts:
// a part is an object of a class of its own that the window holds as a
// member and makes with itself (`&DialogPrevWindow::Folders`, a
// `BrowserFolderPane`), the handler a member function of the part's class.
// With OnPartControl the handler takes the control first, as with OnControl.
template <auto Part, class C, class Sig, class H>
FormHandler OnPart(Event<Sig> C::*event, H handler) {
    using W = typename detail::PartOf<decltype(Part)>::Owner;
    return On<W>(event, detail::OfPart<Part, H>{handler});
}
template <auto Part, class C, class Sig, class H>
FormHandler OnPartControl(Event<Sig> C::*event, H handler) {
    using W = typename detail::PartOf<decltype(Part)>::Owner;
    return OnControl<W>(event, detail::OfPart<Part, H>{handler});
}

// Sets a member of the window to the built control.
template <class W, class C> std::function<void(Window &, ::Control &)> Member(C *W::*member) {
    return [member](Window &window, ::Control &control) {
        detail::WindowAs<W>(window).*member = &detail::As<C>(control);
    };
}

// Properties of the kind C that a row has no field for.
template <class C, class F> std::function<void(::Control &)> Setup(F f) {
    return [f](::Control &control) { f(detail::As<C>(control)); };
}

} // namespace Forms
