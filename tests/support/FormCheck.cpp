/*
 * Compares a built window with the table it was built from and gathers the mismatches as lines of
 * text, so that one run can report many of them at once. FormDifferences drives the work: first
 * the window's own properties, then the table's rows one by one, then the controls that no row
 * claimed, and last the Tab order. The helpers append to one shared Differences object and return
 * nothing. CheckBuiltForm adds the screenshots and turns both results into a gtest answer.
 */
#include "tests/support/FormCheck.h"

#include "framework/ui/Window.h"
#include "tests/support/GuiHarness.h"

#include <QWidget>
#include <algorithm>
#include <set>
#include <typeindex>

namespace TestSupport {

namespace {

// An index below zero marks a control outside an array, which goes by its bare name; "Tab" with
// index 0 gives "Tab(0)". FormDifferences also compares the result with the widget's objectName,
// so the two formats must stay alike.
QString RowName(const FormRow &row) {
    return row.Index >= 0 ? QStringLiteral("%1(%2)").arg(row.Name).arg(row.Index) : row.Name;
}

// Collects "<row>: <what> is <actual>, the form says <wanted>" lines.
class Differences {
  public:
    // In the order of the checks; empty means that nothing differed.
    QStringList lines;
    // Both values must have exactly the same type, as T is deduced from each of them, and a new
    // type needs its own Show below. A left edge of 20 against 24 gives "OK: left is 20, the form
    // says 24".
    template <class T>
    void Compare(const QString &where, const QString &what, const T &actual, const T &wanted) {
        // All four places are filled by a single arg call, so a "%1" inside a caption is shown as
        // it is and not replaced.
        if (!(actual == wanted))
            lines << QStringLiteral("%1: %2 is %3, the form says %4")
                         .arg(where, what, Show(actual), Show(wanted));
    }
    void Note(const QString &where, const QString &what) {
        lines << where + QStringLiteral(": ") + what;
    }

  private:
    static QString Show(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }
    static QString Show(const QStringList &s) {
        return QLatin1Char('[') + s.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    // Without this overload a flag would turn into an int and print as 1 or 0.
    static QString Show(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString Show(int i) { return QString::number(i); }
};

// The title in the table has to be resolved with the same options the window was built with; the
// other properties are compared as they stand.
void CheckLayout(Differences &d, const Window &window, const FormLayout &layout,
                 const FormOptions &options) {
    const QString where = QStringLiteral("window");
    d.Compare(where, QStringLiteral("name"), window.Name(), layout.Name);
    d.Compare(where, QStringLiteral("title"), window.Title(),
              Forms::Resolve(layout.Title, options));
    d.Compare(where, QStringLiteral("frame"), window.Frame(), layout.Frame);
    d.Compare(where, QStringLiteral("width"), window.Width(), layout.Width);
    d.Compare(where, QStringLiteral("height"), window.Height(), layout.Height);
    d.Compare(where, QStringLiteral("resizeable"), window.Resizeable(), layout.Resizeable);
    d.Compare(where, QStringLiteral("minimum width"), window.MinWidth(), layout.MinWidth);
    d.Compare(where, QStringLiteral("minimum height"), window.MinHeight(), layout.MinHeight);
    d.Compare(where, QStringLiteral("close box"), window.CloseBox(), layout.CloseBox);
    d.Compare(where, QStringLiteral("minimize box"), window.MinimizeBox(), layout.MinimizeBox);
    d.Compare(where, QStringLiteral("maximize box"), window.MaximizeBox(), layout.MaximizeBox);
}

void CheckPlaceAndParent(Differences &d, const QString &where, const ::Control &c,
                         const FormRow &row) {
    d.Compare(where, QStringLiteral("left"), c.Left(), row.Place.Left);
    d.Compare(where, QStringLiteral("top"), c.Top(), row.Place.Top);
    d.Compare(where, QStringLiteral("width"), c.Width(), row.Place.Width);
    d.Compare(where, QStringLiteral("height"), c.Height(), row.Place.Height);
    // A control that lies straight on the window gives an empty name here, which equals the empty
    // Parent of its row.
    const QString parent = c.Parent() ? c.Parent()->Name() : QString();
    d.Compare(where, QStringLiteral("parent"), parent, row.Parent);
    // The page has a meaning just for a control inside another one. A row with a parent but no
    // page stands for page 0.
    if (!row.Parent.isEmpty())
        d.Compare(where, QStringLiteral("page"), c.TabPanelIndex(), row.Page.value_or(0));
    d.Compare(where, QStringLiteral("left lock"), c.LockLeft(), row.Locks.Left);
    d.Compare(where, QStringLiteral("top lock"), c.LockTop(), row.Locks.Top);
    d.Compare(where, QStringLiteral("right lock"), c.LockRight(), row.Locks.Right);
    d.Compare(where, QStringLiteral("bottom lock"), c.LockBottom(), row.Locks.Bottom);
}

// What a row leaves open is treated in two ways. A missing tab index counts as 0 and is compared,
// as is the help tag even when empty; value, text, spoken name, rows and font are skipped when the
// row does not give them. A kind may lack an accessor, so each one is tested before it is called.
void CheckState(Differences &d, const QString &where, const ::Control &c, const FormRow &row,
                const FormOptions &options) {
    const ControlKind &kind = row.Kind;
    d.Compare(where, QStringLiteral("tab index"), c.TabIndex(), row.TabIndex.value_or(0));
    d.Compare(where, QStringLiteral("visible"), c.Visible(), row.Visible);
    d.Compare(where, QStringLiteral("enabled"), c.Enabled(), row.Enabled);
    if (row.Value && kind.GetValue)
        d.Compare(where, QStringLiteral("value"), kind.GetValue(c), *row.Value);
    if (!row.Text.IsEmpty() && kind.GetText)
        d.Compare(where, QStringLiteral("text"), kind.GetText(c),
                  Forms::Resolve(row.Text, options));
    d.Compare(where, QStringLiteral("help tag"), c.HelpTag(), Forms::Resolve(row.HelpTag, options));
    if (!row.Spoken.IsEmpty() && c.Widget())
        d.Compare(where, QStringLiteral("spoken name"), c.Widget()->accessibleName(),
                  Forms::Resolve(row.Spoken, options));
    // A kind with readable rows is compared text by text. One that has just a page count is
    // compared by number: three rows in the table call for three pages.
    if (!row.Rows.empty() && kind.GetRows)
        d.Compare(where, QStringLiteral("rows"), kind.GetRows(c),
                  Forms::Resolve(row.Rows, options));
    else if (!row.Rows.empty() && kind.PageCount)
        d.Compare(where, QStringLiteral("pages"), kind.PageCount(c), int(row.Rows.size()));
    // An empty family means that the row sets no font, so size and styles are not looked at
    // either.
    if (!row.Font.Family.isEmpty()) {
        d.Compare(where, QStringLiteral("font"), c.TextFont(), row.Font.Family);
        d.Compare(where, QStringLiteral("font size"), c.TextSize(), row.Font.Size);
        d.Compare(where, QStringLiteral("bold"), c.Bold(), row.Font.Bold);
        d.Compare(where, QStringLiteral("italic"), c.Italic(), row.Font.Italic);
        d.Compare(where, QStringLiteral("underline"), c.Underline(), row.Font.Underline);
    }
    // A handler has no text to show, so it is named by its place in the row, counted from 1.
    for (size_t i = 0; i < row.Handlers.size(); ++i)
        if (!row.Handlers[i].IsBound(c))
            d.Note(where, QStringLiteral("handler %1 is not bound").arg(i + 1));
}

// The window's keyboard order runs through the controls that take the focus
// by Tab: the window's own by tab index and then creation order, each
// container's controls right after it, by their own tab indexes.
void AddInTabOrder(std::vector<const ::Control *> &out, const Window &window,
                   const ::Control *parent) {
    // A null parent picks the controls that lie on the window itself; each deeper call gathers the
    // direct children of one control.
    std::vector<const ::Control *> children;
    for (int i = 0; i < window.ControlCount(); ++i)
        if (window.Control(i)->Parent() == parent)
            children.push_back(window.Control(i));
    // A plain sort could swap controls with equal tab indexes and lose the creation order among
    // them.
    std::stable_sort(children.begin(), children.end(), [](const ::Control *a, const ::Control *b) {
        return a->TabIndex() < b->TabIndex();
    });
    for (const ::Control *c : children) {
        // A control that does not take the focus by Tab is left out, but its children are still
        // visited, since a group box or a panel can hold fields that do. A (0), a box (1) holding
        // F and G, and B (2) give A, F, G, B.
        if (c->Widget() && (c->Widget()->focusPolicy() & Qt::TabFocus))
            out.push_back(c);
        AddInTabOrder(out, window, c);
    }
}

void CheckTabOrder(Differences &d, const Window &window) {
    std::vector<const ::Control *> expected;
    AddInTabOrder(expected, window, nullptr);
    // A single control has no order to compare, and front() below needs a list that is not empty.
    if (expected.size() < 2)
        return;
    QStringList wanted, seen;
    std::set<QWidget *> ours;
    for (const ::Control *c : expected) {
        wanted << c->Widget()->objectName();
        ours.insert(c->Widget());
    }
    // The focus chain is a ring without a beginning, so both lists start at the first expected
    // control.
    QWidget *start = expected.front()->Widget();
    seen << start->objectName();
    QWidget *w = start->nextInFocusChain();
    // The walk ends when it comes back to the start; the limit on the steps keeps a chain that
    // does not return there from hanging the test. Widgets that are not in the expected list are
    // passed over.
    for (int steps = 0; w && w != start && steps < 100000; ++steps, w = w->nextInFocusChain())
        if (ours.count(w))
            seen << w->objectName();
    d.Compare(QStringLiteral("window"), QStringLiteral("keyboard order"), seen, wanted);
}

} // namespace

QStringList FormDifferences(const Window &window, const FormTable &form,
                            const FormOptions &options) {
    Differences d;
    CheckLayout(d, window, form.Properties, options);
    // The controls claimed by a row so far. It shows up a second row for the same control, and
    // after the loop the controls that no row named.
    std::set<const ::Control *> inForm;
    for (const FormRow &row : form.Rows) {
        const QString where = RowName(row);
        const ::Control *c = window.Control(row.Name, row.Index);
        if (!c) {
            d.Note(where, QStringLiteral("missing"));
            continue;
        }
        if (!inForm.insert(c).second) {
            d.Note(where, QStringLiteral("the form has it twice"));
            continue;
        }
        // The exact class is asked for: a control of a class derived from the row's kind counts as
        // different.
        if (std::type_index(typeid(*c)) != row.Kind.Type) {
            // The rest of the row speaks of another kind.
            d.Compare(where, QStringLiteral("kind"), Forms::detail::DemangledName(typeid(*c)),
                      row.Kind.Name);
            continue;
        }
        if (c->Widget())
            d.Compare(where, QStringLiteral("objectName"), c->Widget()->objectName(), where);
        CheckPlaceAndParent(d, where, *c, row);
        CheckState(d, where, *c, row, options);
    }
    // A control of the wrong kind was put into the set before its kind was compared, so it is not
    // reported here a second time.
    for (int i = 0; i < window.ControlCount(); ++i)
        if (!inForm.count(window.Control(i)))
            d.Note(window.Control(i)->Widget() ? window.Control(i)->Widget()->objectName()
                                               : window.Control(i)->Name(),
                   QStringLiteral("not in the form"));
    CheckTabOrder(d, window);
    return d.lines;
}

QStringList SaveFormScreenshots(Window &window, const FormTable &form, const QString &name) {
    QStringList paths;
    paths << SaveScreenshot(window, name);
    for (const FormRow &row : form.Rows) {
        ::Control *c = window.Control(row.Name, row.Index);
        const ControlKind &kind = row.Kind;
        // Pages are turned by setting the control's value, so a panel needs all three accessors.
        // Other rows add no picture.
        if (!c || !kind.PageCount || !kind.SetValue || !kind.GetValue)
            continue;
        const int shown = kind.GetValue(*c);
        // A panel "Tabs" with two pages, saved under "Prefs", gives Prefs-Tabs-0 and Prefs-Tabs-1.
        for (int page = 0; page < kind.PageCount(*c); ++page) {
            kind.SetValue(*c, page);
            paths << SaveScreenshot(window,
                                    QStringLiteral("%1-%2-%3").arg(name, RowName(row)).arg(page));
        }
        kind.SetValue(*c, shown);
    }
    return paths;
}

::testing::AssertionResult CheckBuiltForm(Window &window, const FormTable &form,
                                          const QString &screenshotName,
                                          const FormOptions &options) {
    // Must come before the screenshots: those set panel values and let the event loop run, so the
    // window would no longer be fresh from its build.
    const QStringList differences = FormDifferences(window, form, options);
    const QStringList shots = SaveFormScreenshots(window, form, screenshotName);
    // SaveScreenshot answers a null string when it fails, and QString() finds it in the list. This
    // failure is reported first, without the differences.
    if (shots.contains(QString()))
        return ::testing::AssertionFailure()
               << "a screenshot of " << screenshotName.toStdString() << " could not be saved";
    if (!differences.isEmpty())
        return ::testing::AssertionFailure() << "the window differs from its form:\n"
                                             << differences.join(QLatin1Char('\n')).toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace TestSupport
