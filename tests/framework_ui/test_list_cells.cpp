// How a list of several columns reads: a column's room for a file name,
// which columns give way when the list is narrow, the width the list needs,
// the help tag of a cut text and the mark of the cell the keyboard is on.
#include "framework/graphics/Picture.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/Window.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/ListCellChecks.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMainWindow>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class ListWindow : public Window {
  protected:
    void Layout() override {
        SetName(QStringLiteral("ListWindow"));
        SetSize(700, 400);
    }
};

// Names of twelve characters as cameras and people give them.
const char *const kNames[] = {"IMG_0001.JPG", "DSCN0417.JPG", "DSC_9999.JPG", "P1010001.JPG",
                              "_MG_2048.CR2", "shot-001.jpg", "holiday1.png", "0000WXYZ.JPG"};

// The picture list's shape: a publish check with the row's picture, the
// name, the description.
struct PictureRows {
    Ref<ListWindow> window = MakeRef<ListWindow>();
    ListBox *list = nullptr;
    QTreeWidget *tree = nullptr;

    explicit PictureRows(int rows, int width) {
        window->Create();
        list = window->NewControl<ListBox>(QStringLiteral("ListPreview"));
        list->SetPlace(10, 10, width, 300);
        list->SetColumnCount(3);
        list->SetColumnWidths(QStringLiteral("2*,5*,3*"));
        list->SetHasHeading(true);
        list->SetColumnType(0, ListBox::TypeCheckbox);
        list->SetColumnType(2, ListBox::TypeEditable);
        list->SetHeading(0, QStringLiteral(" "));
        list->SetHeading(1, QStringLiteral("Image"));
        list->SetHeading(2, QStringLiteral("Description"));
        list->SetColumnRoom(1, 12);
        window->Show();
        const Ref<Picture> icon = NewPicture(16, 16);
        for (int r = 0; r < rows; ++r) {
            list->AddRow(QString());
            list->SetCell(r, 1, QString::fromLatin1(kNames[r % std::size(kNames)]));
            list->SetCell(r, 2, QStringLiteral("a description %1").arg(r));
            list->SetCellCheck(r, 0, true);
            list->SetRowPicture(r, icon);
        }
        tree = list->Tree();
        // Qt lays the rows out at a later turn of the loop and shows or hides
        // the scroll bar at the turn after that one, and a busy machine may
        // give those turns late: lay them out now and wait for the bar to
        // follow what they need.
        tree->doItemsLayout();
        QScrollBar *bar = tree->verticalScrollBar();
        EXPECT_TRUE(TestSupport::WaitUntil(
            [bar] { return bar->isVisible() == (bar->maximum() > bar->minimum()); }));
        TestSupport::ProcessEvents(50);
    }
    ~PictureRows() { window->Close(); }

    QTreeWidgetItem *Row(int r) const { return tree->topLevelItem(r); }
    bool NameWhole(int r) const { return TestSupport::CellShowsWhole(tree, Row(r), 1); }
    void SetWidth(int width) {
        list->SetWidth(width);
        TestSupport::WaitUntil([&] { return tree->viewport()->width() <= width; });
        TestSupport::ProcessEvents(20);
    }
};

} // namespace

// At every width the names of twelve characters read whole while the list
// can hold them; the description takes the rest, and a scroll bar takes its
// width from the description, never from the names.
TEST(ListColumns, TwelveCharacterNamesReadWholeBeforeTheDescription) {
    for (const int rows : {8, 200}) {
        PictureRows p(rows, 400);
        SCOPED_TRACE(rows);
        ASSERT_EQ(p.tree->verticalScrollBar()->isVisible(), rows > 8);
        for (const int width : {171, 200, 236, 300, 500, 800}) {
            SCOPED_TRACE(width);
            p.SetWidth(width);
            for (int r = 0; r < int(std::size(kNames)); ++r)
                EXPECT_TRUE(p.NameWhole(r)) << kNames[r];
            EXPECT_EQ(p.tree->columnWidth(0) + p.tree->columnWidth(1) + p.tree->columnWidth(2),
                      p.tree->viewport()->width())
                << "the columns fill the list";
        }
    }
    // The name column is as wide with a scroll bar as without, at every
    // width; the description alone is narrower by the bar.
    PictureRows few(8, 400), many(200, 400);
    for (const int width : {171, 236, 500}) {
        few.SetWidth(width);
        many.SetWidth(width);
        const int bar = many.tree->verticalScrollBar()->width();
        EXPECT_EQ(many.tree->columnWidth(1), few.tree->columnWidth(1)) << width;
        EXPECT_EQ(many.tree->columnWidth(0), few.tree->columnWidth(0)) << width;
        EXPECT_EQ(many.tree->columnWidth(2), few.tree->columnWidth(2) - bar) << width;
    }
}

// The list's least width holds every column whole, headings included, with
// a scroll bar; it is the same before and after the rows and their pictures
// come, so a window can make room for the list before it is filled. Where
// it has the room, the name and the description share it five to three.
TEST(ListColumns, TheLeastWidthHoldsEveryColumnWhole) {
    PictureRows empty(0, 400);
    PictureRows p(200, 400);
    EXPECT_EQ(empty.list->LeastWidth(), p.list->LeastWidth());
    p.SetWidth(p.list->LeastWidth());
    ASSERT_TRUE(p.tree->verticalScrollBar()->isVisible());
    QHeaderView *header = p.tree->header();
    for (int c = 1; c < 3; ++c)
        EXPECT_GE(p.tree->columnWidth(c), header->sectionSizeHint(c)) << "heading " << c;
    EXPECT_GE(p.tree->columnWidth(0),
              p.tree->sizeHintForIndex(p.tree->model()->index(0, 0)).width())
        << "box and picture";
    for (int r = 0; r < int(std::size(kNames)); ++r)
        EXPECT_TRUE(p.NameWhole(r)) << kNames[r];
    // One pixel less and the description gives way, the name does not.
    p.SetWidth(p.list->LeastWidth() - 1);
    EXPECT_LT(p.tree->columnWidth(2), header->sectionSizeHint(2));
    EXPECT_TRUE(p.NameWhole(0));

    p.SetWidth(800);
    const int shared = p.tree->viewport()->width() - p.tree->columnWidth(0);
    EXPECT_NEAR(p.tree->columnWidth(1), shared * 5 / 8.0, 1.0);
}

// A cell whose text shows cut gives it whole as its help tag; a whole one
// gives none.
TEST(ListCells, ACutTextGivesItsHelpTag) {
    PictureRows p(8, 400);
    p.list->SetCell(1, 1, QStringLiteral("Holidays in Brittany, the beach at dawn.jpg"));
    auto tipAt = [&](int r, int c) {
        QToolTip::hideText();
        TestSupport::WaitUntil([] { return !QToolTip::isVisible(); });
        const QRect cell = TestSupport::CellRect(p.tree, p.Row(r), c);
        QHelpEvent tip(QEvent::ToolTip, cell.center(),
                       p.tree->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(p.tree->viewport(), &tip);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(1, 1), "Holidays in Brittany, the beach at dawn.jpg");
    EXPECT_EQ(tipAt(0, 1), "") << "IMG_0001.JPG reads whole";
    EXPECT_EQ(tipAt(2, 2), "");
    p.SetWidth(171);
    EXPECT_EQ(tipAt(2, 2), "a description 2") << "the description gave way";
    QToolTip::hideText();
}

// The keyboard's cell: Left and Right move it over the name and the
// description, never onto the check box, which Space toggles from any cell
// of the row. The cell is framed in a colour that stands out from the row's
// own, in an active and an inactive window alike, and it is the cell a
// screen reader is told has the focus.
TEST(ListCells, TheKeyboardCellIsMarkedAndHasTheFocus) {
    PictureRows p(8, 400);
    int cellActions = 0;
    p.list->CellAction = [&](int, int column) { cellActions += column == 0; };
    p.window->NativeWindow()->activateWindow();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return p.window->NativeWindow()->isActiveWindow(); }));
    p.tree->setFocus();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return p.tree->hasFocus(); }));
    p.list->SetListIndex(1);
    ASSERT_EQ(p.tree->currentIndex().column(), 1) << "a row chosen from code puts it on the name";

    auto marked = [&](int column) { return TestSupport::CellMarked(p.tree, p.Row(1), column); };
    auto keyAndSee = [&](Qt::Key key) {
        QTest::keyClick(p.tree, key);
        TestSupport::ProcessEvents(10);
        return p.tree->currentIndex().column();
    };
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(marked(2));
    EXPECT_EQ(keyAndSee(Qt::Key_Right), 2);
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(1));
    EXPECT_EQ(keyAndSee(Qt::Key_Right), 2) << "the last cell";
    EXPECT_EQ(keyAndSee(Qt::Key_Left), 1);
    EXPECT_EQ(keyAndSee(Qt::Key_Left), 1) << "the check box is passed over";
    EXPECT_EQ(p.list->ListIndex(), 1) << "the row stays selected";
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(p.tree);
    ASSERT_TRUE(table && table->tableInterface());
    auto focused = [&](int column) {
        return table->tableInterface()->cellAt(1, column)->state().focused;
    };
    EXPECT_TRUE(focused(1));
    EXPECT_FALSE(focused(2));
    EXPECT_EQ(keyAndSee(Qt::Key_Right), 2);
    EXPECT_TRUE(focused(2));
    EXPECT_FALSE(focused(1));
    EXPECT_EQ(keyAndSee(Qt::Key_Left), 1);

    // Space toggles the selected row's box as a click does, and no box
    // with no row selected; a click on the row's picture, beside its box,
    // puts the keyboard on the row's name.
    QTest::keyClick(p.tree, Qt::Key_Space);
    EXPECT_FALSE(p.list->CellCheck(1, 0));
    EXPECT_EQ(cellActions, 1);
    p.list->SetListIndex(-1);
    QTest::keyClick(p.tree, Qt::Key_Space);
    EXPECT_FALSE(p.list->CellCheck(1, 0));
    EXPECT_EQ(cellActions, 1);
    const QRect box = TestSupport::CellRect(p.tree, p.Row(2), 0);
    QTest::mouseClick(p.tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(box.right() - 8, box.center().y()));
    EXPECT_EQ(p.list->ListIndex(), 2);
    EXPECT_EQ(p.tree->currentIndex().row(), 2);
    EXPECT_EQ(p.tree->currentIndex().column(), 1);

    // Inactive: a palette whose inactive selection is pale, as many
    // desktops draw it, still shows the frame.
    QPalette pale = p.tree->palette();
    pale.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xd8, 0xd8, 0xd8));
    pale.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    p.tree->setPalette(pale);
    p.list->SetListIndex(1);
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active);
        if (active) {
            p.window->NativeWindow()->activateWindow();
            QApplication::setActiveWindow(p.window->NativeWindow());
        } else {
            QApplication::setActiveWindow(nullptr);
        }
        TestSupport::ProcessEvents(20);
        ASSERT_EQ(p.window->NativeWindow()->isActiveWindow(), active);
        EXPECT_TRUE(marked(1));
        EXPECT_FALSE(marked(2));
    }
    TestSupport::SaveScreenshot(p.tree, "ListCells-keyboard-cell-inactive");
}
