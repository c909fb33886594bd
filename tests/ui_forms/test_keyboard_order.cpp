// The keyboard's conventions of every window.
//
// Tab follows the layout, on every page of the drawer, every tab of the
// preferences window and in the sheets: pressing Tab from the first control
// reaches every control that takes the focus by Tab, once each, and each
// control it reaches lies after the one before in reading order.
//
// The reading order, from the places where the controls show:
// - two controls stand on one row when they overlap from top to bottom by at
//   least half the height of the lower one; along a row the next control
//   starts at the right of the one before (its left edge is not left of the
//   other's right edge, give or take two pixels);
// - off that row, the next control lies lower: its top is below the other's
//   top. So the frame above a page (the drawer's reveal bar and page buttons)
//   comes before the page, and the buttons below it after;
// - where a window is laid out in columns (the canvas sheet's grid of anchors
//   beside its width and height), each column is read whole, top to bottom,
//   before the column to its right: against the controls outside it, a
//   column counts as one block where its controls lie together.
#include "framework/core/AccessKeys.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/Control.h"
#include "framework/ui/PagePanel.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/Window.h"
#include "tests/support/FormDump.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestSupport.h"
#include "tests/ui_forms/FormWindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMap>
#include <QMenuBar>
#include <QRect>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <map>
#include <optional>

namespace {

// What the test needs to know of a window's layout.
struct Layout {
    const char *name;  // the case of FormWindows::All()
    const char *pages; // the control whose pages are each read on their own; none: nullptr
    std::vector<QStringList> columns;
};

QStringList Anchors() {
    QStringList names;
    for (int i = 0; i < 9; ++i)
        names << QStringLiteral("BevelPosition(%1)").arg(i);
    return names;
}

const std::vector<Layout> &Layouts() {
    static const std::vector<Layout> layouts = {
        {"Drawer", "TabPanelSection", {}},
        {"Preferences", "TabPanelSection", {}},
        {"SizeSheet", nullptr, {}},
        {"CanvasSheet", nullptr, {Anchors(), {"EditWidth", "EditHeight"}}},
        {"ContrastSheet", nullptr, {}},
        {"Editor", nullptr, {}},
        {"EditorLine", nullptr, {}},
        {"CompressionDialog", nullptr, {}},
    };
    return layouts;
}

const Layout &LayoutOf(const FormWindows::Case &c) {
    for (const Layout &l : Layouts())
        if (QLatin1String(l.name) == QLatin1String(c.name))
            return l;
    throw std::logic_error("no layout for this window");
}

std::vector<FormWindows::Case> Windows() {
    std::vector<FormWindows::Case> windows;
    for (const FormWindows::Case &c : FormWindows::All())
        for (const Layout &l : Layouts())
            if (QLatin1String(l.name) == QLatin1String(c.name))
                windows.push_back(c);
    return windows;
}

QString NameOf(const ::Control &c) {
    return c.IsArrayMember() ? QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index()) : c.Name();
}

// A control as Tab reaches it: where its focused part shows in the window
// (a tab panel's tabs, not the whole panel).
struct Reached {
    QString name;
    QRect place;
};

QRect PlaceInWindow(const QWidget *w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

bool TakesTab(const ::Control &c) {
    const QWidget *w = c.Widget();
    return w && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled();
}

// The controls Tab visits from the first of the keyboard's order that can
// take the focus now, once round.
std::vector<Reached> TabRound(Window &w) {
    std::vector<Reached> round;
    ::Control *first = nullptr;
    for (const QString &name : TestSupport::KeyboardOrder(w))
        for (int i = 0; i < w.ControlCount() && !first; ++i)
            if (NameOf(*w.Control(i)) == name && TakesTab(*w.Control(i)))
                first = w.Control(i);
    if (!first)
        return round;
    first->SetFocus();
    if (!TestSupport::WaitUntil([&] { return w.Focus() == first; }))
        return round;
    for (int i = 0; i < 400; ++i) {
        QWidget *focus = QApplication::focusWidget();
        ::Control *now = w.Focus();
        if (!focus || !now || (i > 0 && now == first))
            break;
        round.push_back({NameOf(*now), PlaceInWindow(focus)});
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return round;
}

bool SameRow(const QRect &a, const QRect &b) {
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    return overlap * 2 >= std::min(a.height(), b.height());
}

// Whether b comes after a in reading order; why not, when it does not.
std::optional<QString> OutOfOrder(const QRect &a, const QRect &b) {
    if (SameRow(a, b)) {
        if (b.left() >= a.left() + a.width() - 2)
            return std::nullopt;
        return QStringLiteral("on the same row but not to the right");
    }
    if (b.top() > a.top())
        return std::nullopt;
    return QStringLiteral("above");
}

class KeyboardOrder : public FormWindows::Fixture {
  protected:
    const std::vector<QStringList> &Columns() const { return LayoutOf(GetParam()).columns; }

    // The round checked against the layout, where: which page of which window.
    void Check(const std::vector<Reached> &round, Window &w, const QString &where) {
        SCOPED_TRACE(where.toStdString());
        QStringList names;
        for (const Reached &r : round)
            names << r.name;
        const std::string seen = names.join(QLatin1Char(' ')).toStdString();
        // Every control a click would reach, once.
        for (int i = 0; i < w.ControlCount(); ++i) {
            if (TakesTab(*w.Control(i))) {
                EXPECT_EQ(names.count(NameOf(*w.Control(i))), 1)
                    << NameOf(*w.Control(i)).toStdString() << " in: " << seen;
            }
        }
        // The columns made blocks: each read whole, where its controls lie.
        struct Item {
            QString name;
            QRect place;
            int column;
        };
        std::vector<Item> items;
        for (const Reached &r : round) {
            int column = -1;
            for (size_t k = 0; k < Columns().size(); ++k)
                if (Columns()[k].contains(r.name))
                    column = int(k);
            if (column >= 0 && !items.empty() && items.back().column == column) {
                items.back().place |= r.place;
                items.back().name += QLatin1Char(' ') + r.name;
                continue;
            }
            for (const Item &before : items)
                EXPECT_TRUE(column < 0 || before.column != column)
                    << r.name.toStdString() << ": its column is not read whole in: " << seen;
            items.push_back({r.name, r.place, column});
        }
        auto expectInOrder = [&](const QString &a, const QRect &pa, const QString &b,
                                 const QRect &pb) {
            if (const auto why = OutOfOrder(pa, pb))
                ADD_FAILURE() << b.toStdString() << " comes after " << a.toStdString()
                              << " but lies " << why->toStdString() << " in: " << seen;
        };
        for (size_t i = 1; i < items.size(); ++i)
            expectInOrder(items[i - 1].name, items[i - 1].place, items[i].name, items[i].place);
        for (size_t i = 1; i < round.size(); ++i) {
            const bool oneColumn =
                std::any_of(Columns().begin(), Columns().end(), [&](const QStringList &c) {
                    return c.contains(round[i - 1].name) && c.contains(round[i].name);
                });
            if (oneColumn)
                expectInOrder(round[i - 1].name, round[i - 1].place, round[i].name, round[i].place);
        }
    }
};

TEST_P(KeyboardOrder, TabGoesTopToBottomAndLeftToRight) {
    const FormWindows::Case &c = GetParam();
    const Layout &layout = LayoutOf(c);
    Ref<Window> w = Open(c, QStringLiteral("en"));
    ASSERT_TRUE(w);
    w->Show();
    w->NativeWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->NativeWindow()));
    const FormTable table = c.table();
    const FormRow *pages = nullptr;
    for (const FormRow &row : table.Rows)
        if (layout.pages && row.Name == QLatin1String(layout.pages))
            pages = &row;
    if (!pages) {
        Check(TabRound(*w), *w, QString::fromLatin1(c.name));
    } else {
        ::Control *panel = w->Control(pages->Name);
        ASSERT_TRUE(panel && pages->Kind.PageCount && pages->Kind.SetValue);
        for (int page = 0; page < pages->Kind.PageCount(*panel); ++page) {
            pages->Kind.SetValue(*panel, page);
            QApplication::processEvents();
            Check(TabRound(*w), *w, QStringLiteral("%1, page %2").arg(c.name).arg(page));
        }
    }
    w->Close(true);
}

INSTANTIATE_TEST_SUITE_P(Windows, KeyboardOrder, ::testing::ValuesIn(Windows()),
                         TestSupport::NameOfCase());

// Alt and a letter: every button, check box, radio button and tab that shows
// a caption of the catalogue carries an access key (the default and cancel
// buttons may do without: Return and Escape press them; a type code or an
// extension is a name, not a word), and no two of what shows at once (a
// page of the drawer or of the preferences with what lies around it) share
// one, in either language. The drawer's pages hold more captions than there
// are letters: there only the clashes count.
class AccessKeysOfWindows : public FormWindows::Fixture {
  protected:
    struct Caption {
        QString control, text;
        bool needsKey; // Return and Escape already reach a default or cancel button
    };

    static std::vector<Caption> ShownCaptions(Window &w) {
        std::vector<Caption> shown;
        // A document window's menu titles answer Alt too.
        if (QMenuBar *bar = w.NativeWindow()->findChild<QMenuBar *>(QStringLiteral("MenuBar")))
            if (bar->isVisible())
                for (QAction *title : bar->actions())
                    shown.push_back(
                        {QStringLiteral("menu ") + title->objectName(), title->text(), false});
        for (int i = 0; i < w.ControlCount(); ++i) {
            ::Control *c = w.Control(i);
            QWidget *widget = c->Widget();
            if (!widget || !widget->isVisible())
                continue;
            if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
                for (int t = 0; t < tabs->count(); ++t)
                    shown.push_back({NameOf(*c), tabs->tabText(t), true});
                continue;
            }
            const bool captioned = dynamic_cast<PushButton *>(c) || dynamic_cast<CheckBox *>(c) ||
                                   dynamic_cast<RadioButton *>(c);
            auto *button = qobject_cast<QAbstractButton *>(widget);
            auto *push = dynamic_cast<PushButton *>(c);
            const bool pressedByKey = push && (push->Default() || push->Cancel());
            if (captioned && button && !AccessKeys::Plain(button->text()).trimmed().isEmpty())
                shown.push_back({NameOf(*c), button->text(), !pressedByKey});
        }
        return shown;
    }

    // The catalogue key of each control's caption, for the messages.
    static QMap<QString, QString> KeysOf(const FormTable &table) {
        QMap<QString, QString> keys;
        for (const FormRow &row : table.Rows) {
            const QString name =
                row.Index >= 0 ? QStringLiteral("%1(%2)").arg(row.Name).arg(row.Index) : row.Name;
            QStringList texts{row.Text.Key};
            for (const FormText &t : row.Rows)
                texts << t.Key;
            keys[name] = texts.join(QLatin1Char(' ')).trimmed();
        }
        return keys;
    }

    void Check(Window &w, bool everyCaption, const QString &where,
               const QMap<QString, QString> &keys) {
        SCOPED_TRACE(where.toStdString());
        std::map<QChar, QString> taken;
        for (const Caption &caption : ShownCaptions(w)) {
            const QChar key = AccessKeys::Key(caption.text);
            const bool fromCatalogue = !keys.value(caption.control).isEmpty();
            if (everyCaption && caption.needsKey && fromCatalogue)
                EXPECT_TRUE(key.isLetterOrNumber())
                    << caption.control.toStdString() << " \"" << caption.text.toStdString()
                    << "\" has no access key (" << keys.value(caption.control).toStdString() << ")";
            if (key.isNull())
                continue;
            const auto [at, fresh] = taken.emplace(key, caption.control);
            EXPECT_TRUE(fresh) << caption.control.toStdString() << " and "
                               << at->second.toStdString() << " share the key "
                               << QString(key).toStdString() << " ("
                               << keys.value(caption.control).toStdString() << ", "
                               << keys.value(at->second).toStdString() << ")";
        }
    }
};

// Windows whose pages a button steps through (the start-up assistant's
// Next, which says Finish on the last page): each page is checked as it
// shows, and the button keeps an access key whatever it says, also where it
// is the default button.
struct SteppedWindow {
    const char *window, *button, *pages;
};
constexpr SteppedWindow kStepped[] = {{"Assistant", "PushButtonNext", "PagePanelAssistant"}};

TEST_P(AccessKeysOfWindows, MarkEveryCaptionWithoutAClash) {
    const FormWindows::Case &c = GetParam();
    const bool drawer = QLatin1String(c.name) == QLatin1String("Drawer");
    const SteppedWindow *stepped = nullptr;
    for (const SteppedWindow &s : kStepped)
        if (QLatin1String(c.name) == QLatin1String(s.window))
            stepped = &s;
    for (const char *language : {"en", "fr"}) {
        Ref<Window> w = Open(c, QString::fromLatin1(language));
        ASSERT_TRUE(w);
        w->Show();
        QApplication::processEvents();
        const QString where = QStringLiteral("%1 in %2").arg(c.name, language);
        const FormRow *pages = nullptr;
        const FormTable table = c.table();
        for (const FormRow &row : table.Rows)
            if (row.Name == QLatin1String("TabPanelSection") && row.Kind.PageCount)
                pages = &row;
        ::Control *panel = pages ? w->Control(pages->Name) : nullptr;
        if (stepped) {
            auto *button =
                dynamic_cast<PushButton *>(w->Control(QString::fromLatin1(stepped->button)));
            auto *steps =
                dynamic_cast<PagePanel *>(w->Control(QString::fromLatin1(stepped->pages)));
            ASSERT_TRUE(button && steps);
            for (int page = 0; page < steps->PanelCount(); ++page) {
                const QString at = where + QStringLiteral(", step %1").arg(page);
                ASSERT_EQ(steps->Value(), page) << at.toStdString();
                Check(*w, true, at, KeysOf(table));
                const QString caption = qobject_cast<QAbstractButton *>(button->Widget())->text();
                EXPECT_TRUE(AccessKeys::Key(caption).isLetterOrNumber())
                    << at.toStdString() << ": " << stepped->button << " \"" << caption.toStdString()
                    << "\" has no access key";
                if (page + 1 < steps->PanelCount()) {
                    button->Push();
                    QApplication::processEvents();
                }
            }
        } else if (!panel) {
            Check(*w, !drawer, where, KeysOf(table));
        } else {
            for (int page = 0; page < pages->Kind.PageCount(*panel); ++page) {
                pages->Kind.SetValue(*panel, page);
                QApplication::processEvents();
                Check(*w, !drawer, where + QStringLiteral(", page %1").arg(page), KeysOf(table));
            }
        }
        w->Close(true);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, AccessKeysOfWindows, ::testing::ValuesIn(FormWindows::All()),
                         TestSupport::NameOfCase());

// Escape closes every window but the browser window, the way its close box
// or its Cancel button would.
class EscapeOfWindows : public FormWindows::Fixture {};

std::vector<FormWindows::Case> Closable() {
    std::vector<FormWindows::Case> windows;
    for (const FormWindows::Case &c : FormWindows::All())
        if (QLatin1String(c.name) != QLatin1String("Browser"))
            windows.push_back(c);
    return windows;
}

TEST_P(EscapeOfWindows, ClosesTheWindow) {
    const FormWindows::Case &c = GetParam();
    Ref<Window> w = Open(c, QStringLiteral("en"));
    ASSERT_TRUE(w);
    w->Show();
    w->NativeWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->NativeWindow()));
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : w->NativeWindow(), Qt::Key_Escape);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return w->IsClosed() || !w->Visible(); }))
        << c.name << " is still open after Escape";
    if (!w->IsClosed())
        w->Close(true);
}

INSTANTIATE_TEST_SUITE_P(Windows, EscapeOfWindows, ::testing::ValuesIn(Closable()),
                         TestSupport::NameOfCase());

} // namespace
