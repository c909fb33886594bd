// The picture list's names and descriptions read whole: its share of the
// window as the window grows, the user's own share, the help tag of a name
// too long for it, the cell the keyboard's F2 edits and a description typed
// there.
#include "BrowserTestSupport.h"
#include "core/images/ImageList.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "framework/core/LocalizedText.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/ListCellChecks.h"
#include "tests/support/TestFiles.h"
#include "ui/drawer/FloatSettings.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

namespace {

// A camera's folder: more pictures than the list shows at once, named as
// cameras name them, and one named by hand at length.
constexpr int kPictures = 64;
const QString kLongName = QStringLiteral("Holidays in Brittany, the beach at dawn.jpg");
// What a photographer writes of a picture: twenty characters.
const QString kDescription = QStringLiteral("Summer in Paris 1998");

QString CameraName(int i) {
    static const char *const patterns[] = {"IMG_%1.JPG", "DSCN%1.JPG", "DSC_%1.JPG",
                                           "P101%1.JPG", "_MG_%1.CR2", "WXYZ%1.JPG"};
    return QString::fromLatin1(patterns[i % std::size(patterns)])
        .arg(i + 1, 4, 10, QLatin1Char('0'));
}

class ListNames : public BrowserTest::Fixture {
  protected:
    void SetUp() override {
        BrowserTest::Fixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(Camera()));
        for (int i = 0; i < kPictures - 1; ++i)
            TestSupport::MakePicture(Camera() + CameraName(i));
        TestSupport::MakePicture(Camera() + kLongName);
        QByteArray descriptions;
        for (int i = 0; i < kPictures; ++i)
            descriptions += kDescription.toUtf8() + '\n';
        TestSupport::WriteFile(Camera() + "descriptions", descriptions);
        OpenIn("en");
    }
    void TearDown() override {
        Localization::SetLanguage("en");
        BrowserTest::Fixture::TearDown();
    }
    QString Camera() const { return Home() + "/Camera/"; }

    // The window opened anew on the camera's folder, its words in language;
    // at a first start nothing of its frame is stored.
    void OpenIn(const char *language, bool firstStart = false) {
        if (w)
            ASSERT_TRUE(w->Close()) << questions.join("\n").toStdString();
        if (firstStart)
            for (const char *frame : {"Top", "Left", "Width", "Height"}) {
                const auto &stored = SettingsRegistry::Named(
                    QStringLiteral("ZuvuroInterface.DialogPrev%1").arg(frame));
                SettingsRegistry::AssignQuietly(stored, SettingsRegistry::DefaultOf(stored));
            }
        Localization::SetLanguage(QString::fromLatin1(language));
        w = DialogPrev();
        w->ListBoxFolder->Go2Folder(Camera(), true);
        ASSERT_TRUE(WaitForList(kPictures));
        list = w->ListPreview;
        tree = list->Tree();
        chrome = w->NativeWindow()->size() - QSize(w->Width() + Reserved(), w->Height());
    }

    // The user's resize: the window's frame around the content. The drawer
    // shown beside the window lies over its edge where the screen has no
    // room for it, and the content gives that strip up.
    int Reserved() const {
        const QMargins strip = w->NativeWindow()->contentsMargins();
        return strip.left() + strip.right();
    }
    void ResizeTo(QSize content) {
        w->NativeWindow()->resize(content + chrome);
        ASSERT_TRUE(TestSupport::WaitUntil([&] {
            return w->NativeWindow()->size() == content + chrome &&
                   w->Width() == content.width() - Reserved();
        })) << w->Width()
            << " wide for " << content.width() << ", " << Reserved() << " reserved";
        TestSupport::ProcessEvents(20);
    }

    int RowOf(const QString &name) const {
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->Cell(r, 1) == name)
                return r;
        return -1;
    }
    bool Whole(int row, int column) const {
        return TestSupport::CellShowsWhole(tree, tree->topLevelItem(row), column);
    }
    // Every camera's name reads whole, in its own row.
    QStringList NamesCut() const {
        QStringList cut;
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->Cell(r, 1) != kLongName && !Whole(r, 1))
                cut << list->Cell(r, 1);
        return cut;
    }
    // Every row says the same of its picture: a few rows tell for all.
    QStringList DescriptionsCut() const {
        QStringList cut;
        for (int r : {0, kPictures / 2, kPictures - 1})
            if (list->Cell(r, 2) != kDescription || !Whole(r, 2))
                cut << QStringLiteral("row %1 \"%2\"").arg(r).arg(list->Cell(r, 2));
        return cut;
    }

    Ref<DialogPrevWindow> w;
    ListBox *list = nullptr;
    QTreeWidget *tree = nullptr;
    QSize chrome;
};

// The splitters' own rules, whatever placed the bars: the list and the
// preview follow the pane bar, the bars 100 pixels apart at least and the
// pane bar 100 pixels short of the canvas's right edge, the preferences
// holding where the bars are.
void ExpectSplitterRules(const DialogPrevWindow &w) {
    const SmartSplitter &pane = *w.CanvasSplitter, &folders = *w.CanvasSplitterFolders;
    EXPECT_EQ(w.ListPreview->Left() + w.ListPreview->Width(), pane.Left() + 2);
    EXPECT_EQ(w.CvPreview->Left(), pane.Left() + pane.Width() + 3);
    EXPECT_EQ(w.CvPreview->Left() + w.CvPreview->Width(), w.Width() - 5);
    EXPECT_GE(pane.Left(), folders.Left() + folders.Width() + 100);
    EXPECT_LE(pane.Left(), w.CvPreview->Left() + w.CvPreview->Width() - 100);
    EXPECT_EQ(ZuvuroInterface::DialogPrevFilesSlider, pane.Left());
    EXPECT_EQ(ZuvuroInterface::DialogPrevFoldersSlider, folders.Left());
}

} // namespace

// From the window's least width, the size a first start opens at, to a
// maximised window, in either language, the list holds every camera's name,
// a description of twenty characters, the headings and a scroll bar; it
// takes a share of the window's growth, and the window at the layout's own
// size has the layout's places again.
TEST_F(ListNames, ReadWholeAsTheWindowGrows) {
    struct Case {
        const char *what;
        QSize size; // empty: maximised
    } cases[] = {
        {"700x640", {700, 640}},     {"1024x700", {1024, 700}}, {"1280x800", {1280, 800}},
        {"1920x1080", {1920, 1080}}, {"maximised", {}},
    };
    for (const char *language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        OpenIn(language);
        const QString shot = QStringLiteral("DialogPrev-names-%1-").arg(language);
        int lastWidth = 0, lastListWidth = 0;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            if (c.size.isEmpty()) {
                ResizeTo(QSize(912, 640));
                w->NativeWindow()->showMaximized();
                ASSERT_TRUE(TestSupport::WaitUntil([&] {
                    const int native = w->NativeWindow()->width();
                    return native > 1280 && w->Width() == native - chrome.width() - Reserved();
                }));
                TestSupport::ProcessEvents(20);
            } else {
                ResizeTo(c.size);
            }
            // A list just filled lays its rows out a moment later.
            ASSERT_TRUE(
                TestSupport::WaitUntil([&] { return tree->verticalScrollBar()->isVisible(); }));
            EXPECT_EQ(NamesCut().join(", ").toStdString(), "");
            EXPECT_EQ(DescriptionsCut().join(", ").toStdString(), "");
            for (int column : {1, 2})
                EXPECT_GE(tree->columnWidth(column), tree->header()->sectionSizeHint(column))
                    << "the heading of column " << column << " is whole";
            EXPECT_GE(list->Width(), list->LeastWidth());
            ExpectSplitterRules(*w);
            if (w->Width() > lastWidth) {
                EXPECT_GE(list->Width(), lastListWidth)
                    << "a wider window, a list as wide at least";
            }
            lastWidth = w->Width();
            lastListWidth = list->Width();
            tree->scrollToTop();
            EXPECT_FALSE(TestSupport::SaveScreenshot(*w, shot + c.what).isEmpty());
        }
        // The drawer lies over the maximised window's edge; hidden, it gives
        // the window its whole width.
        ASSERT_GT(Reserved(), 0) << "the folder's settings show the drawer";
        Ref<FloatSettingsWindow> drawer = ExistingSingleWindow<FloatSettingsWindow>();
        ASSERT_TRUE(drawer);
        drawer->Hide();
        ASSERT_TRUE(TestSupport::WaitUntil([&] {
            return Reserved() == 0 && w->Width() == w->NativeWindow()->width() - chrome.width();
        }));
        TestSupport::ProcessEvents(20);
        EXPECT_GT(list->Width(), list->LeastWidth())
            << "maximised, the list has more than it needs";
        EXPECT_EQ(NamesCut().join(", ").toStdString(), "");
        ExpectSplitterRules(*w);

        w->NativeWindow()->showNormal();
        ResizeTo(QSize(912, 640));
        EXPECT_EQ(w->CanvasSplitter->Left(), 529);
        EXPECT_EQ(w->CvPreview->Width(), 361);
        EXPECT_EQ(list->Width(), 330);
        EXPECT_EQ(NamesCut().join(", ").toStdString(), "");
        EXPECT_EQ(DescriptionsCut().join(", ").toStdString(), "");
        ExpectSplitterRules(*w);
    }
}

// A list the user narrowed stays the user's: a resize does not widen it to
// its columns, it only keeps the share the drag gave it; a drag back gives
// the window's rule again.
TEST_F(ListNames, TheUsersDragDecides) {
    ResizeTo(QSize(1280, 800));
    const int least = list->LeastWidth();
    ASSERT_GE(list->Width(), least);
    // A hand's drag, in steps, that leaves the list 60 pixels short of its
    // columns.
    const int dx = least - list->Width() - 60;
    std::vector<QPoint> steps;
    for (int x = -20; x > dx; x -= 20)
        steps.emplace_back(x, 0);
    steps.emplace_back(dx, 0);
    TestSupport::DragMouse(w->CanvasSplitter->Widget(), steps);
    TestSupport::ProcessEvents();
    const int narrowed = w->CanvasSplitter->Left();
    ASSERT_LT(list->Width(), least);
    ResizeTo(QSize(1400, 800));
    EXPECT_GE(w->CanvasSplitter->Left(), narrowed) << "the list's share grows with the window";
    EXPECT_LT(list->Width(), least) << "not widened past the user's choice";
    ResizeTo(QSize(1280, 800));
    EXPECT_EQ(w->CanvasSplitter->Left(), narrowed);
    ExpectSplitterRules(*w);
    EXPECT_EQ(NamesCut().join(", ").toStdString(), "")
        << "the names keep their room in a narrowed list";
}

// A name longer than the list shows gives itself whole as its help tag.
TEST_F(ListNames, ALongNameGivesItselfWholeAsItsHelpTag) {
    ResizeTo(QSize(1024, 700));
    const int row = RowOf(kLongName);
    ASSERT_GE(row, 0);
    ASSERT_FALSE(Whole(row, 1));
    tree->scrollToItem(tree->topLevelItem(row));
    const QRect cell = TestSupport::CellRect(tree, tree->topLevelItem(row), 1);
    QHelpEvent tip(QEvent::ToolTip, cell.center(), tree->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(tree->viewport(), &tip);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), kLongName);
    QToolTip::hideText();
}

// F2 edits the framed cell: the name, a rename, until Right takes the frame
// to the description; the framed cell is the one a screen reader is told
// has the focus.
TEST_F(ListNames, F2EditsTheFramedCell) {
    ResizeTo(QSize(1024, 700));
    w->NativeWindow()->activateWindow();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return w->NativeWindow()->isActiveWindow(); }));
    tree->setFocus();
    list->SetListIndex(2);
    TestSupport::ProcessEvents(20);
    QTreeWidgetItem *row = tree->topLevelItem(2);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(tree);
    ASSERT_TRUE(table && table->tableInterface());
    auto editorIn = [&](int column) {
        QTest::keyClick(tree, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        TestSupport::WaitUntil([&] {
            for (QLineEdit *e : tree->viewport()->findChildren<QLineEdit *>())
                if (e->isVisible())
                    editor = e;
            return editor != nullptr;
        });
        const bool inside =
            editor &&
            TestSupport::CellRect(tree, row, column).contains(editor->geometry().center());
        if (editor)
            QTest::keyClick(editor, Qt::Key_Escape);
        TestSupport::ProcessEvents(20);
        return inside;
    };
    struct Step {
        Qt::Key key; // 0: none
        int framed;
    } steps[] = {{Qt::Key(0), 1}, {Qt::Key_Right, 2}, {Qt::Key_Left, 1}, {Qt::Key_Left, 1}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.framed);
        if (s.key)
            QTest::keyClick(tree, s.key);
        TestSupport::ProcessEvents(20);
        const int other = s.framed == 1 ? 2 : 1;
        EXPECT_TRUE(TestSupport::CellMarked(tree, row, s.framed));
        EXPECT_FALSE(TestSupport::CellMarked(tree, row, other));
        EXPECT_FALSE(TestSupport::CellMarked(tree, row, 0));
        EXPECT_TRUE(table->tableInterface()->cellAt(2, s.framed)->state().focused);
        EXPECT_FALSE(table->tableInterface()->cellAt(2, other)->state().focused);
        if (s.key == Qt::Key_Right) {
            const QString shot =
                TestSupport::SaveScreenshot(*w, "DialogPrev-names-description-framed");
            EXPECT_FALSE(shot.isEmpty());
        }
        EXPECT_TRUE(editorIn(s.framed)) << "F2 edits the framed cell";
        EXPECT_EQ(list->ListIndex(), 2);
    }
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}

// At the size a first start opens at (the designed one) and at the window's
// least width, in either language, a description typed into its cell shows
// whole while it is typed: the editor covers the description's column and
// holds the text in its font without scrolling it.
TEST_F(ListNames, ADescriptionTypedAtTheFirstStartsSizeShowsWhole) {
    const QString typed = QStringLiteral("Summer in Paris");
    const QSize designed(DialogPrevWindow::Table().Properties.Width,
                         DialogPrevWindow::Table().Properties.Height);
    for (const char *language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        OpenIn(language, true);
        ASSERT_EQ(QSize(w->Width(), w->Height()), designed) << "a first start opens as designed";
        struct Size {
            const char *name;
            int row;
        } sizes[] = {{"first-start", 2}, {"least-width", 3}};
        for (const Size &size : sizes) {
            SCOPED_TRACE(size.name);
            if (size.row == 3)
                ResizeTo(QSize(w->MinWidth(), w->MinHeight()));
            const int row = size.row;
            w->NativeWindow()->activateWindow();
            ASSERT_TRUE(
                TestSupport::WaitUntil([&] { return w->NativeWindow()->isActiveWindow(); }));
            tree->setFocus();
            list->SetListIndex(row);
            TestSupport::ProcessEvents(20);
            QTest::keyClick(tree, Qt::Key_Right);
            QTest::keyClick(tree, Qt::Key_F2);
            QLineEdit *editor = nullptr;
            ASSERT_TRUE(TestSupport::WaitUntil([&] {
                for (QLineEdit *e : tree->viewport()->findChildren<QLineEdit *>())
                    if (e->isVisible())
                        editor = e;
                return editor != nullptr;
            })) << "F2 edits the description";
            const QRect cell = TestSupport::CellRect(tree, tree->topLevelItem(row), 2);
            const QRect place = editor->geometry();
            EXPECT_TRUE(cell.contains(place)) << "the editor lies on its cell";
            EXPECT_GE(place.width(),
                      cell.width() - 2 * tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin,
                                                                    nullptr, tree))
                << "the editor is as wide as its column: " << place.width() << " of "
                << cell.width();

            QTest::keyClicks(editor, typed);
            ASSERT_EQ(editor->text(), typed);
            const int advance = QFontMetrics(editor->font()).horizontalAdvance(typed);
            EXPECT_GT(editor->width(), advance);
            // A text longer than the editor scrolls, so that its end shows
            // beside the cursor and its start is gone: whole, it starts where
            // it did.
            const auto cursor = [editor] {
                return editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            };
            QTest::keyClick(editor, Qt::Key_Home);
            const int start = cursor().center().x();
            QTest::keyClick(editor, Qt::Key_End);
            const int end = cursor().center().x();
            EXPECT_NEAR(end - start, advance, 1)
                << "the typed text shows from its start to its end";
            EXPECT_LE(cursor().right(), editor->rect().right());
            EXPECT_FALSE(
                TestSupport::SaveScreenshot(
                    *w,
                    QStringLiteral("DialogPrev-description-typed-%1-%2").arg(language, size.name))
                    .isEmpty());

            QTest::keyClick(editor, Qt::Key_Return);
            TestSupport::ProcessEvents(20);
            EXPECT_EQ(ZuvuroFichiers::MyImageFiles(row)->Description, typed);
            EXPECT_TRUE(Whole(row, 2)) << "the cell shows the description whole";
        }
        // The description made the document modified: closing asks, and the
        // document is not kept.
        answers = {0};
    }
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}
