/*
 * Drives the controls in a bare window, partly through their own methods and partly through Qt
 * events sent to their widgets, and checks state, drawing and raised events. A typical test has
 * Shown() create the window, adds a control with NewControl, hangs on a handler that writes to a
 * local list or counter, and compares the whole record, so that an extra event fails as surely as
 * a missing one. Where row rectangles or visible results matter, the event loop runs first.
 * Handlers capture locals by reference, and each test closes its window at its end.
 */
#include "framework/graphics/Picture.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditField.h"
#include "framework/ui/GroupBox.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/Menu.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/TabPanel.h"
#include "framework/ui/Window.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A bare window that tests fill with the controls they need.
class TestWindow : public Window {
  protected:
    void Layout() override {
        SetName(QStringLiteral("TestWindow"));
        SetSize(400, 300);
    }
};

// The caller must hold the returned reference for as long as it uses the plain control pointers
// that NewControl gives out.
Ref<TestWindow> Shown() {
    auto w = MakeRef<TestWindow>();
    w->Create();
    return w;
}

struct Log {
    QStringList events;
    void operator()(const QString &e) { events << e; }
};

// The cell's check box as the user clicks it: the indicator at the cell's
// left edge.
QPoint CheckPoint(QTreeWidget *tree, int row, int column) {
    // The rectangle is in viewport coordinates and reflects the present layout, so rows must be
    // laid out and scrolled into view before this is called.
    QRect r = tree->visualItemRect(tree->topLevelItem(row));
    const int left = tree->header()->sectionViewportPosition(column);
    // The style sets the indicator in from the cell's edge by the focus frame's margin plus one.
    // With a margin of 2 and an indicator 16 wide, the click lands at left + 3 + 8, the middle of
    // the box.
    const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
    const int w = tree->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, tree);
    return QPoint(left + margin + w / 2, r.center().y());
}

} // namespace

TEST(ListBox, ChangeFromCodeButCellActionOnlyFromTheUser) {
    auto w = Shown();
    auto *list = w->NewControl<ListBox>(QStringLiteral("ListPreview"));
    list->SetPlace(10, 10, 300, 200);
    list->SetColumnCount(3);
    list->SetColumnType(0, ListBox::TypeCheckbox);
    list->SetColumnType(2, ListBox::TypeEditable);
    list->SetColumnWidths(QStringLiteral("40,*,100"));
    Log log;
    // Records the index as the handler sees it, which shows that the list has already taken the
    // new selection when it raises the event.
    list->Change = [&] { log(QStringLiteral("Change %1").arg(list->ListIndex())); };
    list->CellAction = [&](int r, int c) {
        log(QStringLiteral("CellAction %1,%2 %3").arg(r).arg(c).arg(list->CellCheck(r, c)));
    };
    // Only row 2 ends up checked. Handlers are in place before the loop, so anything raised by
    // filling the list would be caught.
    for (int i = 0; i < 4; ++i) {
        list->AddRow(QString());
        EXPECT_EQ(list->LastIndex(), i);
        list->SetCell(i, 1, QStringLiteral("IMG_%1.jpg").arg(i));
        list->SetCellCheck(i, 0, i == 2);
        list->SetCell(i, 2, QStringLiteral("description"));
    }
    EXPECT_EQ(list->ListCount(), 4);
    EXPECT_TRUE(log.events.isEmpty())
        << "cells and checks set from code raise nothing: " << log.events.join(", ").toStdString();
    EXPECT_TRUE(list->CellCheck(2, 0));
    EXPECT_FALSE(list->CellCheck(1, 0));

    // Three calls, two events: the second repeats the index already set, and -1 takes the
    // selection away, which counts as a change.
    list->SetListIndex(1);
    list->SetListIndex(1); // no change, no event
    list->SetListIndex(-1);
    EXPECT_EQ(log.events, QStringList({QStringLiteral("Change 1"), QStringLiteral("Change -1")}));
    log.events.clear();

    // The user's click on row 3's check box.
    TestSupport::ProcessEvents();
    QTreeWidget *tree = list->Tree();
    // Row 3 was added unchecked, so a click that hits the box must turn it on. The rows have been
    // laid out by the event loop run just before.
    const QPoint p = CheckPoint(tree, 3, 0);
    // Sent to the viewport, since that is the widget the point is measured in and the one that
    // receives a tree's mouse events.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_TRUE(list->CellCheck(3, 0));
    EXPECT_TRUE(log.events.contains(QStringLiteral("CellAction 3,0 1")))
        << log.events.join(", ").toStdString();
    EXPECT_EQ(list->ListIndex(), -1) << "a click on a check box leaves the selection";

    // Removing the selected row changes the selection.
    list->SetListIndex(3);
    // Selecting row 3 raised a change of its own; clearing the log leaves only what the removal
    // causes.
    log.events.clear();
    list->RemoveRow(3);
    EXPECT_EQ(log.events, QStringList({QStringLiteral("Change -1")}));
    EXPECT_EQ(list->ListCount(), 3);
    w->Close();
}

// Rows that show one picture share one icon, however many rows there are;
// a picture drawn on since a row took it is shown as it now is, and the rows
// that took it before keep what they showed.
TEST(ListBox, RowsOfOnePictureShareItsIconUntilItIsDrawnOn) {
    auto w = Shown();
    auto *list = w->NewControl<ListBox>(QStringLiteral("List"));
    const Ref<Picture> sheet = NewPicture(16, 16);
    const Ref<Picture> red = NewPicture(16, 16);
    red->Graphics().ForeColor = Color(200, 40, 40);
    red->Graphics().FillRect(0, 0, 16, 16);
    // Row 2 stands out with its own picture, so sharing and not sharing are both checked in one
    // list.
    for (int r = 0; r < 5; ++r) {
        list->AddRow(QStringLiteral("row %1").arg(r));
        list->SetRowPicture(r, r == 2 ? red : sheet);
    }
    QTreeWidget *tree = list->Tree();
    // Two QIcon objects with the same cache key share their contents, which is how the test tells
    // one icon from several that look alike.
    auto icon = [&](int r) { return tree->topLevelItem(r)->icon(0); };
    // Reads the middle pixel of the 16 by 16 icon, as any fill of the whole picture reaches it.
    auto shown = [&](int r) { return icon(r).pixmap(16, 16).toImage().pixelColor(8, 8); };
    for (int r : {1, 3, 4})
        EXPECT_EQ(icon(r).cacheKey(), icon(0).cacheKey()) << r;
    EXPECT_NE(icon(2).cacheKey(), icon(0).cacheKey());
    EXPECT_EQ(shown(0), QColor(Qt::white));
    EXPECT_EQ(shown(2), QColor(200, 40, 40));

    sheet->Graphics().ForeColor = Color(40, 40, 200);
    sheet->Graphics().FillRect(0, 0, 16, 16);
    // Only row 4 takes the picture again after the drawing, so it turns blue while row 0 keeps the
    // white it took earlier.
    list->SetRowPicture(4, sheet);
    EXPECT_EQ(shown(4), QColor(40, 40, 200));
    EXPECT_EQ(shown(0), QColor(Qt::white));
    // Its mask drawn on: the row shows the picture's new edge.
    sheet->Mask()->Graphics().ForeColor = Color(255, 255, 255);
    // White in the mask means see-through: with the whole mask white, the row that takes the
    // picture now gets an icon of alpha 0. Row 4 took it before and stays blue.
    sheet->Mask()->Graphics().FillRect(0, 0, 16, 16);
    list->SetRowPicture(3, sheet);
    EXPECT_EQ(icon(3).pixmap(16, 16).toImage().pixelColor(8, 8).alpha(), 0);
    EXPECT_EQ(shown(4), QColor(40, 40, 200));
    w->Close();
}

TEST(ListBox, RowsAndCellsOutOfRangeFail) {
    auto w = Shown();
    auto *list = w->NewControl<ListBox>(QStringLiteral("List"));
    list->SetColumnCount(2);
    list->AddRow(QStringList{QStringLiteral("a"), QStringLiteral("1")});
    list->AddRow(QStringLiteral("c"));
    // LastIndex names the row added last, not the bottom one: after this insertion it is 1,
    // although the list ends at 2.
    list->InsertRow(1, QStringLiteral("b"));
    EXPECT_EQ(list->LastIndex(), 1);
    EXPECT_EQ(list->List(0), QStringLiteral("a"));
    EXPECT_EQ(list->Cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(list->List(1), QStringLiteral("b"));
    EXPECT_EQ(list->List(2), QStringLiteral("c"));
    struct Bad {
        int row, column;
    };
    // With three rows and two columns the valid cells run from 0,0 to 2,1. Each pair steps over
    // one border: row too high, row negative, column too high, column negative.
    for (Bad b : {Bad{3, 0}, Bad{-1, 0}, Bad{0, 2}, Bad{0, -1}}) {
        SCOPED_TRACE(testing::Message() << b.row << "," << b.column);
        EXPECT_THROW(list->Cell(b.row, b.column), OutOfBoundsException);
        EXPECT_THROW(list->SetCellCheck(b.row, b.column, true), OutOfBoundsException);
    }
    EXPECT_THROW(list->SetListIndex(3), OutOfBoundsException);
    EXPECT_THROW(list->RemoveRow(3), OutOfBoundsException);
    EXPECT_THROW(list->RowPicture(5), OutOfBoundsException);
    // With three rows, position 4 would leave a gap below the last one and fails. Position 3,
    // right behind the last row, is not tried here.
    EXPECT_THROW(list->InsertRow(4, QString()), OutOfBoundsException);

    auto pic = NewPicture(16, 16);
    list->SetRowPicture(0, pic);
    EXPECT_EQ(list->RowPicture(0), pic);
    // A row without a picture gives a nil reference; only a row that does not exist throws.
    EXPECT_TRUE(list->RowPicture(1).IsNil());
    list->SetRowTag(2, 42);
    EXPECT_EQ(list->RowTag(2).toInt(), 42);
    list->DeleteAllRows();
    EXPECT_EQ(list->ListCount(), 0);
    w->Close();
}

TEST(ListBox, ExpandingAFolderAddsItsChildrenAfterIt) {
    auto w = Shown();
    auto *list = w->NewControl<ListBox>(QStringLiteral("ListBoxFolder"));
    list->SetHierarchical(true);
    list->AddFolder(QStringLiteral("A"));
    list->AddFolder(QStringLiteral("B"));
    // The handler adds rows in the plain way and names no parent. While it runs, the list itself
    // puts them below the expanding row and one level deeper.
    list->ExpandRow = [&](int row) {
        const QString parent = list->List(row);
        list->AddFolder(parent + QStringLiteral("1"));
        list->AddRow(parent + QStringLiteral("2"));
    };
    // From A, B the list becomes A, A1, A2, B: the children go between the folder and its next
    // sibling.
    list->SetExpanded(0, true);
    ASSERT_EQ(list->ListCount(), 4);
    EXPECT_EQ(list->List(1), QStringLiteral("A1"));
    EXPECT_EQ(list->List(2), QStringLiteral("A2"));
    EXPECT_EQ(list->List(3), QStringLiteral("B"));
    EXPECT_EQ(list->RowDepth(1), 1);
    // A1 sits at row 1, so its children take rows 2 and 3 and push A2 and B down. The list is then
    // A, A1, A11, A12, A2, B.
    list->SetExpanded(1, true); // a child folder
    EXPECT_EQ(list->List(2), QStringLiteral("A11"));
    EXPECT_EQ(list->RowDepth(2), 2);
    list->AddRow(QStringLiteral("top"));
    EXPECT_EQ(list->RowDepth(list->LastIndex()), 0) << "outside ExpandRow rows go to the top";
    // Row 2 is A11, a grandchild of A, so collapsing A has to reach below its direct children to
    // remove the selected row.
    list->SetListIndex(2);
    int changes = 0;
    list->Change = [&] { ++changes; };
    // Takes away A1, A11, A12 and A2 together and leaves A, B and "top". One change is raised for
    // the lost selection, not one for each removed row.
    list->SetExpanded(0, false);
    EXPECT_EQ(list->ListCount(), 3) << "collapsing removes the children";
    EXPECT_EQ(changes, 1) << "the selected child went away";
    w->Close();
}

// A row expanded while another expands: each row added lands right after
// the rows its parent has so far, LastIndex names it, and the outer
// expansion goes on after the inner one's rows.
TEST(ListBox, AnExpansionInsideAnExpansionKeepsTheRowsInOrder) {
    auto w = Shown();
    auto *list = w->NewControl<ListBox>(QStringLiteral("ListBoxFolder"));
    list->SetHierarchical(true);
    list->AddFolder(QStringLiteral("A"));
    list->AddFolder(QStringLiteral("B"));
    QStringList added;
    // Reads the text back through LastIndex at once, so a wrong index shows up as a wrong name in
    // the list of added rows.
    const auto add = [&](const QString &text) {
        list->AddFolder(text);
        added << list->List(list->LastIndex());
    };
    // Called again from within itself through SetExpanded. The recursion ends at the second level,
    // because only the parent "A" expands its first child.
    list->ExpandRow = [&](int row) {
        const QString parent = list->List(row);
        add(parent + QStringLiteral("1"));
        if (parent == QStringLiteral("A"))
            list->SetExpanded(list->LastIndex(), true);
        add(parent + QStringLiteral("2"));
    };
    list->SetExpanded(0, true);
    // A1 is added and expanded at once, so A11 and A12 come before the outer handler goes on to
    // A2.
    EXPECT_EQ(added, (QStringList{"A1", "A11", "A12", "A2"}));
    QStringList rows;
    // Each entry is the row's text with its depth behind it: "A11" is row A1 at depth 1, and
    // "A112" is row A11 at depth 2.
    for (int r = 0; r < list->ListCount(); ++r)
        rows << list->List(r) + QString::number(list->RowDepth(r));
    EXPECT_EQ(rows, (QStringList{"A0", "A11", "A112", "A122", "A21", "B0"}));
    // B has moved down to row 5. Expanding it shows that the nested expansion before it left no
    // wrong place behind for later rows.
    list->SetExpanded(5, true);
    EXPECT_EQ(list->List(6), QStringLiteral("B1"));
    EXPECT_EQ(list->List(7), QStringLiteral("B2"));
    EXPECT_EQ(list->ListCount(), 8);
    w->Close();
}

TEST(PopupMenu, ListIndexFromCodeRaisesChange) {
    auto w = Shown();
    auto *pop = w->NewControl<PopupMenu>(QStringLiteral("PopupMenuBrowser"));
    pop->SetPlace(67, 89, 157, 19);
    QStringList changes;
    // Notes the text at the moment of the event, so taking the choice away shows up as an empty
    // string.
    pop->Change = [&] { changes << pop->Text(); };
    pop->AddRows({QStringLiteral("Safari (sfri)"), QStringLiteral("Firefox (MOZB)")});
    EXPECT_EQ(pop->ListIndex(), -1) << "adding rows chooses none";
    EXPECT_TRUE(changes.isEmpty());
    pop->SetListIndex(1);
    pop->SetListIndex(1);
    pop->SetListIndex(-1);
    EXPECT_EQ(changes, QStringList({QStringLiteral("Firefox (MOZB)"), QString()}));
    EXPECT_THROW(pop->SetListIndex(2), OutOfBoundsException);
    EXPECT_THROW(pop->List(2), OutOfBoundsException);
    pop->SetListIndex(0);
    // The new row goes in front of the chosen row 0, so the index must move to 1 for the same text
    // to stay chosen.
    pop->InsertRow(0, QStringLiteral("Omniweb (OWEB)"));
    EXPECT_EQ(pop->ListIndex(), 1) << "the chosen row stays chosen";
    EXPECT_EQ(pop->Text(), QStringLiteral("Safari (sfri)"));
    pop->SetRowTag(1, QStringLiteral("sfri"));
    EXPECT_EQ(pop->RowTag(1).toString(), QStringLiteral("sfri"));
    // Drops the entry left by choosing row 0, so the next comparison sees only what emptying the
    // menu raises: one change, with no text left.
    changes.clear();
    pop->DeleteAllRows();
    EXPECT_EQ(changes, QStringList({QString()}));
    EXPECT_EQ(pop->ListCount(), 0);
    w->Close();
}

TEST(EditField, TextFromCodeAndTypingRaiseTextChange) {
    auto w = Shown();
    auto *edit = w->NewControl<EditField>(QStringLiteral("edit"), 2);
    edit->SetPlace(267, 88, 45, 20);
    // Holds for typing alone: further down, a far longer text set from code is taken whole.
    edit->SetLimitText(4);
    QStringList seen;
    edit->TextChange = [&] { seen << edit->Text(); };
    edit->SetText(QStringLiteral("MOZB"));
    edit->SetText(QStringLiteral("MOZB")); // the same text: no change
    EXPECT_EQ(seen, QStringList({QStringLiteral("MOZB")}));
    edit->SetText(QString());
    edit->SetFocus();
    QTest::keyClicks(edit->Widget(), QStringLiteral("abcdef"));
    EXPECT_EQ(edit->Text(), QStringLiteral("abcd")) << "the user is held to the limit";
    EXPECT_EQ(seen.last(), QStringLiteral("abcd"));
    // The six are "MOZB", the empty text, "a", "ab", "abc" and "abcd". The keys e and f hit the
    // limit, change nothing and raise nothing.
    EXPECT_EQ(seen.size(), 6);
    edit->SetText(QStringLiteral("a longer text from code"));
    EXPECT_EQ(edit->Text(), QStringLiteral("a longer text from code"));
    edit->SetMultiLine(true);
    EXPECT_EQ(edit->Text(), QStringLiteral("a longer text from code"));
    // The widget's object name is made of the control's name and index. Finding it after the
    // switch to many lines shows that the widget now in use carries that name.
    EXPECT_EQ(w->NativeWindow()->findChild<QWidget *>(QStringLiteral("edit(2)")), edit->Widget());
    edit->SetText(QStringLiteral("two\nlines"));
    EXPECT_EQ(seen.last(), QStringLiteral("two\nlines"));

    auto *typed = w->NewControl<EditField>(QStringLiteral("edit"), 0);
    typed->SetPlace(324, 101, 45, 20);
    // Without this setting Tab would move the focus on, as it does between controls, and no
    // character would reach the text.
    typed->SetAcceptTabs(true);
    typed->SetFocus();
    QTest::keyClicks(typed->Widget(), QStringLiteral("a"));
    QTest::keyClick(typed->Widget(), Qt::Key_Tab);
    EXPECT_EQ(typed->Text(), QStringLiteral("a\t")) << "the Tab key is typed into the field";
    w->Close();
}

// A multi-line field gives back the text it was given, whatever its line
// ends; once the user changes it, what it shows.
TEST(EditField, AMultiLineFieldGivesBackItsTextExactly) {
    auto w = Shown();
    auto *edit = w->NewControl<EditField>(QStringLiteral("EditFieldHTML"));
    edit->SetPlace(20, 20, 200, 80);
    edit->SetMultiLine(true);
    // Covers lone carriage returns, pairs, a mixture, nothing but breaks, and no text. Qt's text
    // widget gives back plain line feeds, so reading the text from it would lose the difference.
    const QString cases[] = {QStringLiteral("<HTML>\r<HEAD>\r</HTML>\r"),
                             QStringLiteral("dos\r\nlines\r\n"), QStringLiteral("mixed\rcr\nlf"),
                             QStringLiteral("\r\r\r"), QString()};
    for (const QString &text : cases) {
        edit->SetText(text);
        EXPECT_EQ(edit->Text(), text) << text.toStdString();
    }
    edit->SetText(QStringLiteral("one\rtwo"));
    edit->SetFocus();
    // Moves to the end of the whole text, past the last line, so the typed mark is appended. From
    // this edit on the carriage return is gone and a line feed stands in its place.
    QTest::keyClick(edit->Widget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(edit->Widget(), QStringLiteral("!"));
    EXPECT_EQ(edit->Text(), QStringLiteral("one\ntwo!")) << "typed: the text shown";
    // Copying takes what the widget shows, so the clipboard has the line feed too.
    edit->SelectAll();
    edit->Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("one\ntwo!"));
    w->Close();
}

// A one-line field that keeps line breaks shows each as a mark and gives
// the text back with its breaks, also after the user typed in it; without
// the setting the breaks become blanks.
TEST(EditField, AOneLineFieldCanKeepTheLineBreaksItWasGiven) {
    auto w = Shown();
    auto *plain = w->NewControl<EditField>(QStringLiteral("EditFieldPlain"));
    plain->SetText(QStringLiteral("one\ntwo"));
    EXPECT_EQ(plain->Text(), QStringLiteral("one two"));

    auto *edit = w->NewControl<EditField>(QStringLiteral("EditFieldEntete"));
    edit->SetPlace(20, 20, 200, 20);
    edit->SetKeepsLineBreaks(true);
    QStringList seen;
    edit->TextChange = [&] { seen << edit->Text(); };
    for (const QString &text :
         {QStringLiteral("<p>one</p>\n<p>two</p>"), QStringLiteral("dos\r\nend\r\n"),
          QStringLiteral("mac\rcr"), QString()}) {
        edit->SetText(text);
        EXPECT_EQ(edit->Text(), text) << text.toStdString();
        // Checks the widget apart from the control: the control must answer with its breaks while
        // the text inside the line edit holds no line feed.
        EXPECT_FALSE(qobject_cast<QLineEdit *>(edit->Widget())->text().contains('\n'));
    }
    edit->SetText(QStringLiteral("a\nb"));
    edit->SetFocus();
    QTest::keyClick(edit->Widget(), Qt::Key_End);
    // The edit goes through the widget's marked text, so the marks have to be turned back into
    // breaks when the control is read or raises its change.
    QTest::keyClicks(edit->Widget(), QStringLiteral("!"));
    EXPECT_EQ(edit->Text(), QStringLiteral("a\nb!")) << "typing keeps the break";
    EXPECT_EQ(seen.last(), QStringLiteral("a\nb!"));
    // Sets the option back while a text with a break is in the field; what it held must not be
    // flattened to a blank by that.
    edit->SetKeepsLineBreaks(false);
    EXPECT_EQ(edit->Text(), QStringLiteral("a\nb!")) << "switching keeps the text";
    w->Close();
}

TEST(CheckBox, ValueFromCodeAndClickRaiseAction) {
    auto w = Shown();
    auto *box = w->NewControl<CheckBox>(QStringLiteral("CheckSupport"));
    box->SetPlace(26, 235, 370, 18);
    // In a Qt caption a single ampersand marks the shortcut letter, so the control has to protect
    // it and give it back unchanged.
    box->SetCaption(QStringLiteral("Put an icon & more"));
    EXPECT_EQ(box->Caption(), QStringLiteral("Put an icon & more"));
    QList<bool> seen;
    box->Action = [&] { seen << box->Value(); };
    // The first call raises an event, the repeat does not, and the click then turns the box off,
    // which makes the record true, false.
    box->SetValue(true);
    box->SetValue(true);
    // The point is near the left edge and halfway down the box's height of 18, where the indicator
    // is.
    QTest::mouseClick(box->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 9));
    EXPECT_EQ(seen, QList<bool>({true, false}));
    w->Close();
}

TEST(Canvas, PaintsBackdropThenPaintAndTracksTheMouse) {
    auto w = Shown();
    auto *cv = w->NewControl<Canvas>(QStringLiteral("CvPreview"));
    cv->SetPlace(50, 40, 64, 48);
    auto backdrop = NewPicture(64, 48);
    backdrop->Graphics().ForeColor = Color(0, 0, 255);
    backdrop->Graphics().FillRect(0, 0, 64, 48);
    cv->SetBackdrop(backdrop);
    cv->Paint = [](Graphics &g) {
        g.ForeColor = Color(255, 0, 0);
        g.FillRect(10, 10, 4, 4);
    };
    QImage shown = cv->Render();
    ASSERT_EQ(shown.size(), QSize(64, 48));
    // The red square covers pixels 10 to 13, so 2,2 shows the backdrop and 11,11 shows what Paint
    // drew over it.
    EXPECT_EQ(QColor(shown.pixel(2, 2)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shown.pixel(11, 11)), QColor(255, 0, 0));

    QStringList mouse;
    cv->MouseDown = [&](int x, int y) {
        mouse << QStringLiteral("down %1,%2").arg(x).arg(y);
        return true;
    };
    cv->MouseDrag = [&](int x, int y) { mouse << QStringLiteral("drag %1,%2").arg(x).arg(y); };
    cv->MouseUp = [&](int x, int y) { mouse << QStringLiteral("up %1,%2").arg(x).arg(y); };
    QTest::mousePress(cv->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    // Built by hand with the left button listed as held; that is what lets the canvas report the
    // move as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 21), cv->Widget()->mapToGlobal(QPointF(20, 21)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cv->Widget(), &move);
    QTest::mouseRelease(cv->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 21));
    EXPECT_EQ(mouse, QStringList({QStringLiteral("down 5,6"), QStringLiteral("drag 20,21"),
                                  QStringLiteral("up 20,21")}));
    w->Close();
}

// A drawing over the canvas shows above what Paint draws until the next
// refresh or resize, which paint the canvas without it.
TEST(Canvas, DrawingOverItLastsUntilTheNextRefresh) {
    auto w = Shown();
    auto *cv = w->NewControl<Canvas>(QStringLiteral("CvPreview"));
    cv->SetPlace(50, 40, 64, 48);
    cv->Paint = [](Graphics &g) {
        g.ForeColor = Color(255, 0, 0);
        g.FillRect(0, 0, 64, 48);
    };
    // An outline only: 10,15 lies on its left edge and 15,15 inside it, so the two pixels show
    // both the drawing and what remains visible through it.
    auto band = [](Graphics &g) {
        g.ForeColor = Color(0, 0, 255);
        g.DrawRect(10, 10, 20, 20);
    };
    // Four ways to wipe the drawing: refresh of the canvas, refresh of the window, a new size, and
    // refresh of a small corner that does not even touch the outline. The third leaves the canvas
    // larger than the area Paint fills, but the pixels read lie within both sizes.
    for (const auto &wipe : std::vector<std::function<void()>>{
             [&] { cv->Refresh(); }, [&] { w->Refresh(); }, [&] { cv->SetPlace(50, 40, 70, 50); },
             [&] { cv->RefreshRect(0, 0, 2, 2); }}) {
        cv->DrawOver(band);
        EXPECT_TRUE(cv->HasDrawingOver());
        QImage shown = cv->Render();
        EXPECT_EQ(QColor(shown.pixel(10, 15)), QColor(0, 0, 255)) << "the outline";
        EXPECT_EQ(QColor(shown.pixel(15, 15)), QColor(255, 0, 0)) << "Paint's, through the sheet";
        wipe();
        // Repaints may be waiting in the event loop, so it runs before the state is looked at.
        TestSupport::ProcessEvents();
        EXPECT_FALSE(cv->HasDrawingOver());
        shown = cv->Render();
        EXPECT_EQ(QColor(shown.pixel(10, 15)), QColor(255, 0, 0));
    }
    w->Close();
}

TEST(Control, FailureInAUserEventDoesNotEscapeIntoQt) {
    auto w = Shown();
    auto *box = w->NewControl<CheckBox>(QStringLiteral("CheckFails"));
    box->SetPlace(10, 10, 100, 20);
    // An exception must not travel up through Qt's event handling, which is not made to be
    // unwound, so the same handler is run once from code and once from a click.
    box->Action = [] { throw OutOfBoundsException(QStringLiteral("index")); };
    // From code the failure reaches the caller...
    EXPECT_THROW(box->SetValue(true), OutOfBoundsException);
    // ...from the user's click it goes to the handler of uncaught failures.
    QTest::mouseClick(box->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 9));
    // The value was set to true before the handler threw and stayed so; the click then turned it
    // to false even though its handler threw as well.
    EXPECT_FALSE(box->Value());
    w->Close();
}

TEST(TabPanel, PagesHoldControlsAtTheirWindowPlaces) {
    auto w = MakeRef<TestWindow>();
    // Keeps the window hidden while the panel is filled, so the nesting is finished before Show
    // puts anything on the screen.
    w->SetVisible(false);
    w->Create();
    auto *tabs = w->NewControl<TabPanel>(QStringLiteral("TabPanelSection"));
    tabs->SetPlace(13, 11, 393, 286);
    tabs->SetLocks(true, false, true, false);
    // A carriage return separates the tabs, so this makes two pages, numbered 0 and 1.
    tabs->SetTabDefinition(QStringLiteral("General\rTypes & more"));
    auto *group = w->NewControl<GroupBox>(QStringLiteral("GroupBoxHTMLType"));
    // The second argument is the page. Places given afterwards still count from the window's
    // corner, not from the new parent's.
    group->SetParent(tabs, 0);
    group->SetPlace(24, 49, 369, 76);
    group->SetCaption(QStringLiteral("Select the generated html file's type"));
    auto *radio0 = w->NewControl<RadioButton>(QStringLiteral("RadioBrowser"), 0);
    radio0->SetParent(group);
    radio0->SetPlace(41, 88, 19, 20);
    auto *radio1 = w->NewControl<RadioButton>(QStringLiteral("RadioBrowser"), 1);
    radio1->SetParent(group);
    radio1->SetPlace(241, 88, 19, 20);
    auto *check = w->NewControl<CheckBox>(QStringLiteral("CheckGif"));
    check->SetParent(tabs, 1);
    check->SetPlace(105, 195, 60, 18);

    w->Show();
    TestSupport::ProcessEvents();
    EXPECT_EQ(tabs->Caption(1), QStringLiteral("Types & more"));
    // Maps the widget's corner up to the content area, so the result can be compared with SetPlace
    // however deep the widget is nested.
    auto windowPlace = [&](::Control *c) {
        return QRect(c->Widget()->mapTo(w->ContentWidget(), QPoint(0, 0)), c->Widget()->size());
    };
    EXPECT_EQ(windowPlace(group), QRect(24, 49, 369, 76));
    EXPECT_EQ(windowPlace(radio1), QRect(241, 88, 19, 20));
    EXPECT_EQ(radio1->Widget()->parentWidget(), group->Widget());
    EXPECT_TRUE(group->Widget()->isVisible());
    EXPECT_FALSE(check->Widget()->isVisible()) << "page 1 is not shown";

    QStringList seen;
    tabs->Change = [&] { seen << QStringLiteral("page %1").arg(tabs->Value()); };
    radio0->Action = [&] { seen << QStringLiteral("radio 0"); };
    radio1->Action = [&] { seen << QStringLiteral("radio 1"); };
    // Setting radio 1 turns radio 0 off, but only the button that goes on raises an action; the
    // record below has no entry for the one that goes off.
    radio0->SetValue(true);
    radio1->SetValue(true);
    EXPECT_FALSE(radio0->Value()) << "radio buttons of one parent exclude each other";
    QTest::mouseClick(radio0->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(9, 10));
    EXPECT_TRUE(radio0->Value());
    // Changing the page from code raises Change, with Value already giving the new page, and shows
    // the controls that belong to it.
    tabs->SetValue(1);
    EXPECT_TRUE(check->Widget()->isVisible());
    EXPECT_EQ(windowPlace(check), QRect(105, 195, 60, 18));
    EXPECT_EQ(seen, QStringList({QStringLiteral("radio 0"), QStringLiteral("radio 1"),
                                 QStringLiteral("radio 0"), QStringLiteral("page 1")}));
    EXPECT_THROW(tabs->SetValue(2), OutOfBoundsException);

    // A locked panel grows with the window; the controls on it stay put.
    w->SetWidth(500);
    TestSupport::ProcessEvents();
    // The window went from 400 to 500 wide, and the panel's locks hand it all of the extra 100.
    EXPECT_EQ(tabs->Width(), 393 + 100);
    EXPECT_EQ(windowPlace(check), QRect(105, 195, 60, 18));
    w->Close();
}

TEST(ListBox, DroppedRowMovesAfterDragReorderRows) {
    auto w = Shown();
    auto *list = w->NewControl<ListBox>(QStringLiteral("ListPreview"));
    list->SetPlace(10, 10, 200, 200);
    list->SetEnableDragReorder(true);
    for (const char *name : {"a", "b", "c", "d"})
        list->AddRow(QString::fromLatin1(name));
    QList<int> positions;
    bool refuse = false;
    // Gets the place the row was dropped at; the answer says whether the handler did the move
    // itself. The flag lets one handler play both parts.
    list->DragReorderRows = [&](int position, int) {
        positions << position;
        return refuse;
    };
    int changes = 0;
    list->Change = [&] { ++changes; };
    TestSupport::ProcessEvents();
    // Plays a drag of the selected row, so a row must be selected first. A view takes a drop only
    // after the drag has entered and moved over it, hence the three events in this order.
    auto drop = [&](int beforeRow) {
        QTreeWidget *tree = list->Tree();
        QRect r = tree->visualItemRect(tree->topLevelItem(beforeRow));
        QMimeData *data = tree->model()->mimeData({tree->model()->index(list->ListIndex(), 0)});
        // Two pixels below the row's top edge is close enough to the border to count as in front
        // of the row, not onto it.
        const QPoint at(r.center().x(), r.top() + 2);
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        QDropEvent ev(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &ev);
        // The drop events only borrow the data, so it is freed here after the last of them.
        delete data;
    };
    auto order = [&] {
        QString s;
        for (int i = 0; i < list->ListCount(); ++i)
            s += list->List(i);
        return s;
    };
    list->SetListIndex(0);
    // Selecting the row raised a change; the counter restarts so that the drop alone is measured.
    changes = 0;
    drop(2); // "a" dropped in front of "c"
    // The position counts rows as they stood before the move: in front of "c" is 2. Once "a" is
    // taken out the others close up, so it ends at row 1.
    EXPECT_EQ(positions, QList<int>({2}));
    EXPECT_EQ(order(), QStringLiteral("bacd"));
    EXPECT_EQ(list->ListIndex(), 1) << "the moved row stays selected";
    EXPECT_EQ(changes, 0);
    refuse = true;
    drop(0);
    EXPECT_EQ(order(), QStringLiteral("bacd")) << "a handler that answers true moves it itself";
    w->Close();
}

// A row moved by code, as a handler that moves it itself does: the rows that
// were selected stay selected, whichever row moves, and nothing is raised.
TEST(ListBox, ARowMovedByCodeKeepsTheSelection) {
    auto w = Shown();
    auto *list = w->NewControl<ListBox>(QStringLiteral("ListPreview"));
    list->SetPlace(10, 10, 200, 200);
    for (const char *name : {"a", "b", "c", "d"})
        list->AddRow(QString::fromLatin1(name));
    auto order = [&] {
        QString s;
        for (int i = 0; i < list->ListCount(); ++i)
            s += list->List(i);
        return s;
    };
    list->SetListIndex(1); // "b"
    int changes = 0;
    list->Change = [&] { ++changes; };
    // The moves build on one another, each starting from the order the last one left. The target
    // is the row's index after the move: taking "b" out of "abcd" leaves "acd", and putting it in
    // at 3 gives "acdb".
    const struct {
        int from, to;
        const char *order;
        // Where "b" must be after the move, as it is the row that was selected at the start.
        int selected;
    } moves[] = {
        {1, 3, "acdb", 3}, // the selected row itself
        {0, 3, "cdba", 2}, // one from before it to after it
        {3, 0, "acdb", 3}, // and back before it
        {2, 2, "acdb", 3}, // onto itself: nothing
    };
    for (const auto &m : moves) {
        list->MoveRow(m.from, m.to);
        EXPECT_EQ(order(), QString::fromLatin1(m.order)) << m.from << " to " << m.to;
        EXPECT_EQ(list->ListIndex(), m.selected) << m.from << " to " << m.to;
    }
    EXPECT_EQ(changes, 0);
    // Four rows allow 0 to 3 for both arguments, and each call puts one of them just past the end.
    EXPECT_THROW(list->MoveRow(4, 0), OutOfBoundsException);
    EXPECT_THROW(list->MoveRow(0, 4), OutOfBoundsException);
    w->Close();
}

TEST(ListBox, ALongListFillsQuickly) {
    auto w = Shown();
    auto *list = w->NewControl<ListBox>(QStringLiteral("ListPreview"));
    list->SetPlace(10, 10, 200, 200);
    list->SetColumnCount(3);
    list->SetColumnType(0, ListBox::TypeCheckbox);
    QElapsedTimer clock;
    clock.start();
    // The limit below allows one millisecond a row on average, while each row takes an insertion,
    // a cell and a check.
    const int n = 5000;
    for (int i = 0; i < n; ++i) {
        list->AddRow(QString());
        // Goes through LastIndex each time, so finding the newest row and its cell is part of what
        // is timed.
        list->SetCell(list->LastIndex(), 1, QString::number(i));
        list->SetCellCheck(list->LastIndex(), 0, i % 2);
    }
    EXPECT_EQ(list->ListCount(), n);
    EXPECT_EQ(list->Cell(n - 1, 1), QString::number(n - 1));
    EXPECT_LT(clock.elapsed(), 5000)
        << "filling the list must not grow with the square of its rows";
    w->Close();
}

// Rows added while the event loop runs between them (as a reader giving way
// after each picture does) reach the view a batch at a time, each batch one
// layout; the rows are there for the code at once, and the view holds them
// all once it is asked for.
TEST(ListBox, RowsReachTheViewInBatches) {
    auto w = Shown();
    auto *list = w->NewControl<ListBox>(QStringLiteral("ListPreview"));
    list->SetPlace(10, 10, 200, 200);
    list->SetColumnCount(2);
    int insertions = 0;
    // Counts the insertions as the view's own model reports them, where one signal may stand for
    // many rows.
    QObject::connect(list->Tree()->model(), &QAbstractItemModel::rowsInserted, list->Tree(),
                     [&] { ++insertions; });
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        list->AddRow(QString::number(i));
        list->SetCell(i, 1, QStringLiteral("cell %1").arg(i));
        // The count must be right at once, even while the row has not reached the view yet.
        EXPECT_EQ(list->ListCount(), i + 1);
        QCoreApplication::processEvents();
    }
    // For 300 rows fewer than 30 insertions are allowed, so on average more than ten rows must
    // arrive together.
    EXPECT_LT(insertions, n / 10) << "one layout of the view per row";
    // Calling Tree() is itself a way of asking for the view, so the loop above stays clear of it;
    // a call there would bring each row over singly.
    EXPECT_EQ(list->Tree()->topLevelItemCount(), n);
    EXPECT_EQ(list->Tree()->topLevelItem(n - 1)->text(1), QStringLiteral("cell 299"));
    list->SetListIndex(n - 1);
    EXPECT_TRUE(list->Tree()->topLevelItem(n - 1)->isSelected());
    // A folder row just added opens at once, its children under it.
    list->SetHierarchical(true);
    list->AddFolder(QStringLiteral("folder"));
    list->ExpandRow = [&](int) { list->AddRow(QStringLiteral("child")); };
    // The folder is row 300, right behind the rows numbered 0 to 299, and its child becomes row
    // 301.
    list->SetExpanded(n, true);
    EXPECT_TRUE(list->Expanded(n));
    EXPECT_TRUE(list->Tree()->topLevelItem(n)->isExpanded());
    EXPECT_EQ(list->RowDepth(n + 1), 1);
    list->DeleteAllRows();
    EXPECT_EQ(list->ListCount(), 0);
    w->Close();
}

// The contextual menu works on the selected row, whichever way it is asked
// for: a right click on another row (which leaves the selection as it is)
// opens it under the pointer; the keyboard's ways, each as the desktop
// delivers it to the focused list (the Menu key as a contextual-menu event
// of the keyboard, Shift+F10 as the key itself), open it just below the
// selected row, scrolled into view.
TEST(ListBox, ContextualMenuWorksOnTheSelectedRow) {
    struct Way {
        std::string name;
        std::function<void(QTreeWidget *)> press;
        bool atTheRow; // else under the pointer, on row 0
    };
    std::vector<Way> ways{
        {"a right click on row 0",
         [](QTreeWidget *tree) {
             const QPoint p = tree->visualItemRect(tree->topLevelItem(0)).center();
             QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, p);
             QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, p);
             // Press and release sent by the test bring no contextual-menu event with them, so it
             // is sent by hand with the same point.
             QContextMenuEvent click(QContextMenuEvent::Mouse, p, tree->viewport()->mapToGlobal(p));
             QApplication::sendEvent(tree->viewport(), &click);
         },
         false}};
    // The keyboard's ways come from the test support and are appended, so all of them go through
    // the same checks as the mouse.
    for (const TestSupport::MenuKey &key : TestSupport::MenuKeys())
        ways.push_back({key.Name, key.Press, true});
    // Each way gets a window and a list of its own, since opening the menu can scroll the list.
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        auto w = Shown();
        auto *list = w->NewControl<ListBox>(QStringLiteral("ListBoxFolder"));
        list->SetPlace(10, 10, 200, 120);
        for (int i = 0; i < 30; ++i)
            list->AddRow(QStringLiteral("Folder %1").arg(i));
        list->SetListIndex(25);
        // Choosing row 25 may scroll to it. Going back to the top puts it out of sight in a list
        // 120 high, so the keyboard's ways have to bring it into view.
        list->SetScrollPosition(0);
        // The separator counts as an item, which is why three are expected. Answering true lets
        // the menu open.
        list->ConstructContextualMenu = [](const Ref<MenuItem> &base, int, int) {
            base->Append(MakeRef<MenuItem>(QStringLiteral("SelectThisFolder"),
                                           QStringLiteral("Select this folder")));
            base->Append(MakeRef<MenuItem>(QStringLiteral("sep"), QStringLiteral("-")));
            base->Append(
                MakeRef<MenuItem>(QStringLiteral("Reveal"), QStringLiteral("Reveal in finder")));
            return true;
        };
        QString chosenOn;
        list->ContextualMenuAction = [&](const Ref<MenuItem> &item) {
            // The text of the selected row is read while the action runs, which shows what row a
            // handler would work on.
            chosenOn = item->Name + QStringLiteral(" on ") + list->Text();
            return true;
        };
        TestSupport::ProcessEvents();
        QTreeWidget *tree = list->Tree();
        // Taken before the menu opens, because a scroll would move row 0 away from this point.
        const QPoint pointer =
            tree->viewport()->mapToGlobal(tree->visualItemRect(tree->topLevelItem(0)).center());
        // Has to be set up before the press: the menu opens and is answered while the press is
        // still running, so the result is read straight after it.
        auto choice = TestSupport::ChooseNextMenuItem(QStringLiteral("Reveal in finder"));
        way.press(tree);
        EXPECT_TRUE(choice->Chosen) << "no menu";
        EXPECT_EQ(choice->Items.size(), 3);
        EXPECT_EQ(chosenOn, QStringLiteral("Reveal on Folder 25"));
        EXPECT_EQ(list->ListIndex(), 25) << "the menu left the selection";
        if (way.atTheRow) {
            // Measured only now, after the list has scrolled; an earlier rectangle would lie
            // outside the viewport.
            const QRect row = tree->visualItemRect(tree->topLevelItem(25));
            EXPECT_TRUE(tree->viewport()->rect().contains(row)) << "the row is not shown";
            // In Qt the bottom of a rectangle is its last line of pixels, so one more is the first
            // line below the row.
            EXPECT_EQ(choice->At, tree->viewport()->mapToGlobal(row.bottomLeft() + QPoint(0, 1)));
        } else {
            EXPECT_EQ(choice->At, pointer);
        }
        w->Close();
    }
}

TEST(ListBox, EndOfTheUsersCellEditIsTheCellAction) {
    auto w = Shown();
    auto *list = w->NewControl<ListBox>(QStringLiteral("ListPreview"));
    list->SetPlace(10, 10, 300, 200);
    list->SetColumnCount(3);
    list->SetColumnType(2, ListBox::TypeEditable);
    list->AddRow(QStringList{QString(), QStringLiteral("IMG_1.jpg"), QStringLiteral("old")});
    QStringList seen;
    list->CellAction = [&](int r, int c) {
        seen << QStringLiteral("%1,%2 %3").arg(r).arg(c).arg(list->Cell(r, c));
    };
    TestSupport::ProcessEvents();
    auto edit = [&](const QString &text, Qt::Key end) {
        list->EditCell(0, 2);
        TestSupport::ProcessEvents();
        QLineEdit *editor = nullptr;
        // An editor from an earlier edit can still exist, hidden and waiting to be deleted, so
        // only a visible one is taken.
        for (QLineEdit *e : list->Tree()->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        // Typing then replaces the old text instead of adding to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, end);
        TestSupport::ProcessEvents();
    };
    // Three edits give two actions: Return ends an edit and raises one even if the text is the
    // same, while Escape throws the text away and raises none, so the cell keeps "new".
    edit(QStringLiteral("new"), Qt::Key_Return);
    edit(QStringLiteral("new"), Qt::Key_Return); // unchanged, still the end of an edit
    edit(QStringLiteral("dropped"), Qt::Key_Escape);
    EXPECT_EQ(seen, QStringList({QStringLiteral("0,2 new"), QStringLiteral("0,2 new")}));
    EXPECT_EQ(list->Cell(0, 2), QStringLiteral("new"));
    // A cell that is not editable opens no editor.
    list->EditCell(0, 1);
    TestSupport::ProcessEvents();
    bool editing = false;
    for (QLineEdit *e : list->Tree()->viewport()->findChildren<QLineEdit *>())
        editing = editing || e->isVisible();
    EXPECT_FALSE(editing);
    w->Close();
}
