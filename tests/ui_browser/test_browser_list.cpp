// The picture list and what it does on disk: publish checks, descriptions,
// renames, the Trash, reordering, the selection and the edited picture.
#include "BrowserTestSupport.h"
#include "core/images/ImageList.h"
#include "core/images/SpecialFolders.h"
#include "core/images/Thumbnails.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/EventHook.h"
#include "framework/ui/Menu.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/ListCellChecks.h"
#include "tests/support/ListGestures.h"
#include "tests/support/TestFiles.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/preview/PreviewPage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest/QTest>
#include <memory>
#include <unistd.h>

namespace {

class PictureList : public BrowserTest::Fixture {
  protected:
    void SetUp() override {
        BrowserTest::Fixture::SetUp();
        w = OpenPhotos();
        list = w->ListPreview;
        ZuvuroStrings::DirtyDoc = false;
    }
    // The open cell editor; a closed one is hidden until it is deleted.
    QLineEdit *OpenEditor() const {
        for (QLineEdit *e : list->Tree()->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    void ClickCheck(int row) { TestSupport::ClickCheck(*list, row); }
    void Type(int row, int column, const QString &text) {
        TestSupport::TypeInCell(*list, row, column, text);
    }
    QString Skipped(const QString &name = {}) const { return Photos() + "skipped/" + name; }
    QString TrashFiles(const QString &name) const { return DataHome() + "/Trash/files/" + name; }
    QString TrashInfo(const QString &name) const {
        return DataHome() + "/Trash/info/" + name + ".trashinfo";
    }
    void DragSelectedRowTo(int position) { TestSupport::DragSelectedRowTo(*list, position); }
    Ref<DialogPrevWindow> w;
    ListBox *list = nullptr;
};

} // namespace

TEST_F(PictureList, RowsShowTheImageListAndFilesGoneAreDropped) {
    EXPECT_EQ(ListNames(), ItemNames());
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_EQ(ZuvuroStrings::LastIndex, 0) << "the first picture is shown";
    EXPECT_EQ(list->Cell(2, 2), "three");
    ASSERT_TRUE(QFile::remove(Photo("b.jpg")));
    w->RefreshPreview();
    EXPECT_EQ(ListNames(), (QStringList{"a.jpg", "c.png", "d.jpg", "e.jpg"}));
    EXPECT_EQ(ItemNames(), ListNames()) << "row r is item r";
    EXPECT_EQ(ZuvuroFichiers::n, 3);
    EXPECT_EQ(list->Cell(1, 2), "three");
    // Sorting by a heading is refused: the order is the gallery's.
    EXPECT_TRUE(list->SortColumn(1));
}

// The check column shows its box and the row's picture whole; the name
// keeps room for a camera's twelve characters and, in the layout's list, the
// description for twenty beside it. Where the list has more room, the name
// and the description share it five to three, laid out as if a scroll bar
// showed (its width goes to the description meanwhile).
TEST_F(PictureList, TheCheckColumnHoldsItsBoxAndPicture) {
    QTreeWidget *tree = list->Tree();
    ASSERT_FALSE(list->RowPicture(0).IsNil());
    const int box = tree->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, tree);
    EXPECT_GE(tree->columnWidth(0), box + tree->iconSize().width() + 4);
    EXPECT_EQ(tree->columnWidth(0) + tree->columnWidth(1) + tree->columnWidth(2),
              tree->viewport()->width());
    const QString name = list->Cell(0, 1), description = list->Cell(0, 2);
    list->SetCell(0, 1, QStringLiteral("DSCN0417.JPG"));
    list->SetCell(0, 2, QStringLiteral("Summer in Paris 1998"));
    EXPECT_TRUE(TestSupport::CellShowsWhole(tree, tree->topLevelItem(0), 1));
    EXPECT_TRUE(TestSupport::CellShowsWhole(tree, tree->topLevelItem(0), 2));
    list->SetCell(0, 1, name);
    list->SetCell(0, 2, description);
    EXPECT_GE(tree->columnWidth(2), tree->header()->sectionSizeHint(2))
        << "the description's heading is whole beside the name";
    list->SetWidth(600);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return tree->viewport()->width() > 500; }));
    ASSERT_FALSE(tree->verticalScrollBar()->isVisible());
    const int room = tree->viewport()->width() - tree->verticalScrollBar()->sizeHint().width();
    EXPECT_NEAR(tree->columnWidth(1), (room - tree->columnWidth(0)) * 5 / 8.0, 1.0);
    EXPECT_EQ(tree->columnWidth(0) + tree->columnWidth(1) + tree->columnWidth(2),
              tree->viewport()->width());
}

// A picture unchecked moves into the skipped folder and back; the empty
// skipped folder goes; the descriptions follow every move, also by Space.
TEST_F(PictureList, ChecksMoveThePicturesAndKeepTheirDescriptions) {
    ClickCheck(1);
    EXPECT_TRUE(QFile::exists(Skipped("b.jpg")));
    EXPECT_FALSE(QFile::exists(Photo("b.jpg")));
    EXPECT_FALSE(ZuvuroFichiers::MyImageFiles(1)->Checked);
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);
    EXPECT_EQ(DescriptionLines(), (QStringList{"one", "three", "four", "five", "skippedtwo"}));

    ClickCheck(1);
    EXPECT_TRUE(QFile::exists(Photo("b.jpg")));
    EXPECT_FALSE(QDir(Skipped()).exists()) << "the empty skipped folder is removed";
    EXPECT_EQ(DescriptionLines(), (QStringList{"one", "two", "three", "four", "five"}));

    // Space does the same, and the list does not toggle the box a second
    // time.
    list->SetListIndex(3);
    ZuvuroStrings::DirtyDoc = false;
    QTest::keyClick(list->Tree(), Qt::Key_Space);
    EXPECT_TRUE(QFile::exists(Skipped("d.jpg")));
    EXPECT_FALSE(list->CellCheck(3, 0));
    EXPECT_FALSE(ZuvuroFichiers::MyImageFiles(3)->Checked);
    EXPECT_EQ(DescriptionLines(), (QStringList{"one", "two", "three", "five", "skippedfour"}));
    QTest::keyClick(list->Tree(), Qt::Key_Space);
    EXPECT_TRUE(QFile::exists(Photo("d.jpg")));
    EXPECT_TRUE(list->CellCheck(3, 0));

    // Uncheck all and check all.
    w->CheckAll(false);
    EXPECT_EQ(TestSupport::Entries(Skipped()),
              (QStringList{"a.jpg", "b.jpg", "c.png", "d.jpg", "e.jpg"}));
    w->CheckAll(true);
    EXPECT_FALSE(QDir(Skipped()).exists());
    EXPECT_EQ(DescriptionLines(), (QStringList{"one", "two", "three", "four", "five"}));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}

// A move that the disk refuses keeps the picture, the item and the box.
TEST_F(PictureList, ARefusedMoveKeepsEverythingWhereItWas) {
    ASSERT_TRUE(QDir().mkpath(Skipped()));
    TestSupport::WriteFile(Skipped("c.png"), "another file of that name");
    ClickCheck(2);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.at(0).contains("(SVDSCK)|The picture stays published"))
        << alerts.at(0).toStdString();
    EXPECT_TRUE(QFile::exists(Photo("c.png")));
    EXPECT_EQ(TestSupport::ReadFile(Skipped("c.png")), "another file of that name");
    EXPECT_TRUE(list->CellCheck(2, 0));
    EXPECT_TRUE(ZuvuroFichiers::MyImageFiles(2)->Checked);
    EXPECT_EQ(ZuvuroFichiers::MyImageFiles(2)->Chemin->AbsolutePath(), Photo("c.png"));
}

TEST_F(PictureList, DescriptionsAreOneLineEach) {
    Type(1, 2, "A walk\nby the sea\r\nat dawn");
    EXPECT_EQ(ZuvuroFichiers::MyImageFiles(1)->Description, "A walk by the sea at dawn");
    EXPECT_EQ(list->Cell(1, 2), "A walk by the sea at dawn");
    EXPECT_EQ(DescriptionLines(),
              (QStringList{"one", "A walk by the sea at dawn", "three", "four", "five"}));
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);
    EXPECT_TRUE(w->Modified());
}

// A rename takes one file name and never replaces a file; the thumbnail
// follows the picture.
TEST_F(PictureList, RenamesPicturesWithTheirThumbnails) {
    const Ref<MyImageItemType> item = ZuvuroFichiers::MyImageFiles(0);
    item->Mini = ZuvuroFichiers::TheMini(item->Chemin);
    ASSERT_TRUE(item->Mini);
    ASSERT_TRUE(QDir().mkpath(item->Mini->Parent()->NativePath()));
    TestSupport::MakePicture(item->Mini->NativePath(), 10, 8);

    struct Case {
        const char *name;
        QString typed;
        bool renamed;
    } cases[] = {
        {"taken", "b.jpg", false},
        {"a path", "../a.jpg", false},
        {"too long", QString(252, 'x') + ".jpg", false},
        {"a line break", "se\na.jpg", false},
        {"a tab", "sea\t.jpg", false},
        {"accepted", "sea.jpg", true},
    };
    for (const Case &c : cases) {
        alerts.clear();
        Type(0, 1, c.typed);
        EXPECT_EQ(alerts.size(), c.renamed ? 0 : 1) << c.name;
        EXPECT_EQ(list->Cell(0, 1), c.renamed ? "sea.jpg" : "a.jpg") << c.name;
        EXPECT_EQ(list->CellType(0, 1), ListBox::TypeDefault) << c.name;
        EXPECT_EQ(QFile::exists(Photo("a.jpg")), !c.renamed) << c.name;
    }
    EXPECT_TRUE(QFile::exists(Photo("sea.jpg")));
    EXPECT_TRUE(QFile::exists(Photo("b.jpg"))) << "the other picture is untouched";
    EXPECT_EQ(item->Chemin->AbsolutePath(), Photo("sea.jpg"));
    const Ref<FolderItem> thumb = ZuvuroFichiers::TheMini(item->Chemin);
    EXPECT_EQ(item->Mini->AbsolutePath(), thumb->AbsolutePath());
    EXPECT_TRUE(thumb->Exists());
    EXPECT_EQ(TestSupport::Identify(thumb->NativePath()),
              QSize(64, 48).scaled(100, 100, Qt::KeepAspectRatio).boundedTo(QSize(64, 48)))
        << "written again from the renamed picture";
    EXPECT_EQ(DescriptionLines(), (QStringList{"two", "three", "four", "five", "one"}))
        << "the descriptions follow the folder's order of names";
}

// Delete sends the picture to the Trash with its .trashinfo, deletes its
// thumbnail and shows the next picture.
TEST_F(PictureList, DeletesToTheTrash) {
    const Ref<MyImageItemType> item = ZuvuroFichiers::MyImageFiles(1);
    item->Mini = ZuvuroFichiers::TheMini(item->Chemin);
    ASSERT_TRUE(QDir().mkpath(item->Mini->Parent()->NativePath()));
    TestSupport::MakePicture(item->Mini->NativePath(), 10, 8);
    list->SetListIndex(1);
    ASSERT_EQ(ZuvuroStrings::LastIndex, 1);
    ZuvuroStrings::Dirty = true; // an edit that must not land on c.png
    QTest::keyClick(list->Tree(), Qt::Key_Backspace);
    EXPECT_TRUE(questions.isEmpty()) << "the edit of a deleted picture is dropped unasked";
    EXPECT_FALSE(QFile::exists(Photo("b.jpg")));
    EXPECT_TRUE(QFile::exists(TrashFiles("b.jpg")));
    const QString info = QString::fromUtf8(TestSupport::ReadFile(TrashInfo("b.jpg")));
    EXPECT_TRUE(info.startsWith("[Trash Info]")) << info.toStdString();
    EXPECT_TRUE(info.contains("Path=" + Photo("b.jpg"))) << info.toStdString();
    EXPECT_FALSE(item->Mini->Exists());
    EXPECT_EQ(ListNames(), (QStringList{"a.jpg", "c.png", "d.jpg", "e.jpg"}));
    EXPECT_EQ(ItemNames(), ListNames());
    EXPECT_EQ(list->ListIndex(), 1) << "the next picture takes the place";
    EXPECT_EQ(ZuvuroStrings::LastIndex, 1);
    EXPECT_EQ(ZuvuroFichiers::n, 3);
    EXPECT_EQ(DescriptionLines(), (QStringList{"one", "three", "four", "five"}));
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);

    // The last one selects the one before it; the only one leaves none.
    list->SetListIndex(3);
    w->DeleteThisPicture();
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(ZuvuroStrings::LastIndex, 2);
    for (int i = 0; i < 3; ++i)
        w->DeleteThisPicture();
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(ZuvuroStrings::LastIndex, -1);
    EXPECT_FALSE(ZuvuroStrings::PicPreview);
    EXPECT_EQ(TestSupport::Entries(DataHome() + "/Trash/files"),
              (QStringList{"a.jpg", "b.jpg", "c.png", "d.jpg", "e.jpg"}));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}

TEST_F(PictureList, ATrashThatRefusesChangesNothing) {
    // A file where the Trash folder should be: nobody, root included, can
    // make the Trash there.
    TestSupport::WriteFile(DataHome() + "/Trash", "not a folder");
    list->SetListIndex(2);
    w->DeleteThisPicture();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.at(0).contains("(BVLRMV)|It was impossible")) << alerts.at(0).toStdString();
    EXPECT_EQ(ListNames(), (QStringList{"a.jpg", "b.jpg", "c.png", "d.jpg", "e.jpg"}));
    EXPECT_EQ(ItemNames(), ListNames());
    EXPECT_TRUE(QFile::exists(Photo("c.png")));
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);
}

// Thumbnails kept beside the pictures without an affix bear the names of
// pictures: a thumbnail that is some picture's own file is never deleted as
// a thumbnail.
TEST_F(PictureList, AThumbnailThatIsAPictureIsNeverDeleted) {
    ZuvuroStrings::minidir = ":";
    ZuvuroStrings::small = "";
    const Ref<MyImageItemType> d = ZuvuroFichiers::MyImageFiles(3);
    ASSERT_EQ(ZuvuroFichiers::TheMini(d->Chemin)->AbsolutePath(), Photo("d.jpg"))
        << "the picture is its own thumbnail";
    d->Mini = ZuvuroFichiers::TheMini(d->Chemin);
    // A document may name another picture as a thumbnail.
    ZuvuroFichiers::MyImageFiles(2)->Mini = GetFolderItem(Photo("d.jpg"));
    list->SetListIndex(2);
    w->DeleteThisPicture();
    EXPECT_FALSE(QFile::exists(Photo("c.png")));
    EXPECT_TRUE(QFile::exists(Photo("d.jpg")));
    list->SetListIndex(2);
    ASSERT_EQ(list->Cell(2, 1), "d.jpg");
    w->DeleteThisPicture();
    EXPECT_TRUE(QFile::exists(TrashFiles("d.jpg"))) << "in the Trash, not deleted outright";
    EXPECT_EQ(ListNames(), (QStringList{"a.jpg", "b.jpg", "e.jpg"}));
}

// Dragging the third of five rows to the end moves its item from 2 to 4;
// the shown picture keeps its number.
TEST_F(PictureList, ReorderMovesTheItemWithItsRow) {
    list->SetListIndex(2);
    ASSERT_EQ(ZuvuroStrings::LastIndex, 2);
    DragSelectedRowTo(5);
    EXPECT_EQ(ListNames(), (QStringList{"a.jpg", "b.jpg", "d.jpg", "e.jpg", "c.png"}));
    EXPECT_EQ(ItemNames(), ListNames());
    EXPECT_EQ(list->ListIndex(), 4);
    EXPECT_EQ(ZuvuroStrings::LastIndex, 4) << "the shown picture moved with its row";
    EXPECT_EQ(list->Cell(4, 2), "three");
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc) << "the order is the gallery's, kept by documents";

    DragSelectedRowTo(0);
    EXPECT_EQ(ListNames(), (QStringList{"c.png", "a.jpg", "b.jpg", "d.jpg", "e.jpg"}));
    EXPECT_EQ(ItemNames(), ListNames());
    EXPECT_EQ(ZuvuroStrings::LastIndex, 0);
}

// The preview shows the pictures in the order the rows were dragged into,
// the order make pages writes, and each keeps its own description.
TEST_F(PictureList, ThePreviewFollowsTheReorderedRows) {
    ZuvuroStrings::ThumbsInTable = true;
    list->SetListIndex(2);
    DragSelectedRowTo(0);
    ASSERT_EQ(ItemNames(), (QStringList{"c.png", "a.jpg", "b.jpg", "d.jpg", "e.jpg"}));
    const std::optional<QString> page = PreviewPage().Build(MakeRef<FolderItem>(Photos()));
    ASSERT_TRUE(page.has_value());
    int last = -1;
    for (const QString &name : ItemNames()) {
        const int at = page->indexOf("/" + name + "\"");
        EXPECT_GT(at, last) << name.toStdString() << " is out of the list's order";
        last = std::max(last, at);
    }
}

// Alt+Up and Alt+Down move the selected row as a drag does, a row at a
// time, and stop at the ends.
TEST_F(PictureList, AltAndTheArrowsMoveTheRow) {
    QTreeWidget *tree = list->Tree();
    list->SetListIndex(1);
    QTest::keyClick(tree, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(ListNames(), (QStringList{"a.jpg", "c.png", "b.jpg", "d.jpg", "e.jpg"}));
    EXPECT_EQ(ItemNames(), ListNames());
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(ZuvuroStrings::LastIndex, 2) << "the shown picture moved with its row";
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(tree, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(ListNames(), (QStringList{"b.jpg", "a.jpg", "c.png", "d.jpg", "e.jpg"}));
    EXPECT_EQ(ItemNames(), ListNames());
    EXPECT_EQ(list->ListIndex(), 0);
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(list->ListIndex(), 1) << "without Alt the arrows only select";
    EXPECT_EQ(ItemNames(), (QStringList{"b.jpg", "a.jpg", "c.png", "d.jpg", "e.jpg"}));
}

// The arrows take the keyboard to the row's description, which F2 then
// edits; back on the name, F2 renames again.
TEST_F(PictureList, TheKeyboardDescribesAPicture) {
    QTreeWidget *tree = list->Tree();
    list->SetListIndex(1);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(tree, Qt::Key_Right);
    EXPECT_EQ(tree->currentIndex().column(), 2) << "the last cell is as far as Right goes";
    EXPECT_EQ(list->ListIndex(), 1);
    QTest::keyClick(tree, Qt::Key_F2);
    ASSERT_TRUE(OpenEditor());
    EXPECT_EQ(OpenEditor()->geometry().center().x(),
              tree->visualRect(tree->model()->index(1, 2)).center().x());
    QTest::keyClicks(OpenEditor(), "Red sky");
    QTest::keyClick(OpenEditor(), Qt::Key_Return);
    EXPECT_TRUE(TestSupport::RunUntil([&] { return list->Cell(1, 2) == "Red sky"; }));
    EXPECT_EQ(DescriptionLines().value(1), "Red sky");
    QTest::keyClick(tree, Qt::Key_Left);
    QTest::keyClick(tree, Qt::Key_F2);
    ASSERT_TRUE(OpenEditor());
    EXPECT_EQ(OpenEditor()->text(), "b.jpg") << "F2 on the name renames";
    QTest::keyClick(OpenEditor(), Qt::Key_Escape);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}

// Leaving a picture with unsaved edits asks about it by its name; Cancel
// keeps it shown and selected.
TEST_F(PictureList, ChangingTheSelectionAsksAboutTheEditedPicture) {
    ZuvuroStrings::Dirty = true;
    list->SetListIndex(3);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.at(0), "Do you want to save changes to a.jpg?");
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_EQ(ZuvuroStrings::LastIndex, 0);
    EXPECT_TRUE(ZuvuroStrings::Dirty);
    EXPECT_EQ(questions.size(), 1) << "putting the selection back asks nothing";

    answers = {0};
    list->SetListIndex(3);
    EXPECT_EQ(ZuvuroStrings::LastIndex, 3);
    EXPECT_FALSE(ZuvuroStrings::Dirty);
    list->SetListIndex(-1);
    EXPECT_EQ(ZuvuroStrings::LastIndex, -1);
    EXPECT_FALSE(ZuvuroStrings::PicPreview);
}

TEST_F(PictureList, ContextualMenuOnlyWithASelectedRow) {
    list->SetListIndex(-1);
    Ref<MenuItem> base = MakeRef<MenuItem>();
    EXPECT_FALSE(list->ConstructContextualMenu(base, 5, 5));
    EXPECT_EQ(base->Count(), 0);
    list->SetListIndex(0);
    EXPECT_TRUE(list->ConstructContextualMenu(base, 5, 5));
    ASSERT_EQ(base->Count(), 2);
    EXPECT_EQ(base->Item(0)->Text, "Use this picture as a desktop picture");
    EXPECT_EQ(base->Item(1)->Text, "Show in the file manager");
    // Each with its own access key.
    EXPECT_EQ(base->Item(0)->ShownText(), "&Use this picture as a desktop picture");
    EXPECT_EQ(base->Item(1)->ShownText(), "Show in the &file manager");
    QStringList revealed;
    BrowserHooks::WindowTargets().RevealItem = [&](const Ref<FolderItem> &item) {
        revealed << item->AbsolutePath();
    };
    list->ContextualMenuAction(base->Item(1));
    EXPECT_EQ(revealed, QStringList{Photo("a.jpg")});
    BrowserHooks::WindowTargets().RevealItem = nullptr;
}

// The keys open the contextual menus of the picture list and of the folder
// tree, below the selected row, as the desktop delivers each: the Menu key
// as a contextual-menu event of the keyboard to the focused list, Shift+F10
// as the key itself. The menu works on the row: it reveals its picture or
// its folder.
TEST_F(PictureList, TheKeysOpenTheListsMenusAtTheSelectedRow) {
    w->Show();
    list->SetListIndex(2);
    ASSERT_TRUE(WaitForList(5));
    const struct {
        const char *name;
        ListBox *list;
        QString revealed;
    } lists[] = {{"the picture list", list, Photo(ListNames().at(2))},
                 {"the folder tree", w->ListBoxFolder, Photos()}};
    QStringList revealed;
    BrowserHooks::WindowTargets().RevealItem = [&](const Ref<FolderItem> &item) {
        revealed << item->AbsolutePath();
    };
    for (const auto &in : lists)
        for (const TestSupport::MenuKey &way : TestSupport::MenuKeys()) {
            SCOPED_TRACE(std::string(way.Name) + " in " + in.name);
            revealed.clear();
            QTreeWidget *tree = in.list->Tree();
            tree->setFocus();
            auto choice = TestSupport::ChooseNextMenuItem(ZuvuroInterface::TextRevealInFinder());
            way.Press(tree);
            EXPECT_TRUE(choice->Chosen) << "no menu";
            EXPECT_EQ(revealed, QStringList{in.revealed});
            const QRect row = tree->visualItemRect(tree->currentItem());
            EXPECT_EQ(choice->At.y(), tree->viewport()->mapToGlobal(row.bottomLeft()).y() + 1);
        }
    BrowserHooks::WindowTargets().RevealItem = nullptr;
}

// A double click on a name starts its rename in place, as F2 does; the typed
// name ends the edit with the rename.
TEST_F(PictureList, ADoubleClickOrF2StartsTheRename) {
    QTreeWidget *tree = list->Tree();
    const QPoint name = tree->visualRect(tree->model()->index(1, 1)).center();
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler former = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { warnings << text; });
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, name);
    // A click on the selected row's name is no rename, nor a failed one
    // once the wait for a second click is over.
    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(20);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, name);
    // Only the list's own warning tells of a failed edit: the platform may
    // say something of its own meanwhile.
    const auto failed = [] { return warnings.join("\n").contains("editing failed"); };
    EXPECT_FALSE(TestSupport::WaitUntil([&] { return OpenEditor() || failed(); }, 300))
        << warnings.join("\n").toStdString();
    QApplication::setDoubleClickInterval(interval);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, name);
    ASSERT_TRUE(OpenEditor()) << "the name is being edited";
    EXPECT_EQ(OpenEditor()->text(), "b.jpg");
    OpenEditor()->setText("sea.jpg");
    QTest::keyClick(OpenEditor(), Qt::Key_Return);
    EXPECT_TRUE(TestSupport::RunUntil([&] { return QFile::exists(Photo("sea.jpg")); }));
    EXPECT_EQ(list->Cell(1, 1), "sea.jpg");
    EXPECT_EQ(list->CellType(1, 1), ListBox::TypeDefault);

    list->SetListIndex(3);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F2);
    ASSERT_TRUE(OpenEditor()) << "F2 starts the rename";
    EXPECT_EQ(OpenEditor()->text(), "d.jpg");
    QTest::keyClick(OpenEditor(), Qt::Key_Escape);
    EXPECT_TRUE(TestSupport::RunUntil([&] { return !OpenEditor(); }));
    EXPECT_TRUE(QFile::exists(Photo("d.jpg")));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    qInstallMessageHandler(former);
    EXPECT_FALSE(failed()) << warnings.join("\n").toStdString();
}

// A double click on a description edits the description: what is typed
// there never becomes the picture's name.
TEST_F(PictureList, ADoubleClickOnADescriptionDescribes) {
    QTreeWidget *tree = list->Tree();
    const QModelIndex description = tree->model()->index(1, 2);
    // A double click is a press, a release and the second press.
    const QPoint at = tree->visualRect(description).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(OpenEditor()) << "the description is being edited";
    EXPECT_EQ(OpenEditor()->geometry().center().x(), tree->visualRect(description).center().x());
    OpenEditor()->setText("Red sky");
    QTest::keyClick(OpenEditor(), Qt::Key_Return);
    EXPECT_TRUE(TestSupport::RunUntil([&] { return list->Cell(1, 2) == "Red sky"; }));
    EXPECT_EQ(list->Cell(1, 1), "b.jpg");
    EXPECT_TRUE(QFile::exists(Photo("b.jpg")));
    EXPECT_EQ(DescriptionLines().value(1), "Red sky");
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}

// A press on a row and a move with the button held drag the row (the drop
// itself is ReorderMovesTheItemWithItsRow): the selection does not follow
// the mouse.
TEST_F(PictureList, APressAndAMoveDragTheRow) {
    QTreeWidget *tree = list->Tree();
    for (int column = 0; column < 3; ++column)
        EXPECT_TRUE(tree->model()->flags(tree->model()->index(0, column)) & Qt::ItemIsDragEnabled);
    QWindow *window = tree->window()->windowHandle();
    ASSERT_TRUE(window);
    auto at = [&](int row) {
        const QRect r = tree->visualRect(tree->model()->index(row, 1));
        return tree->viewport()->mapTo(tree->window(), QPoint(r.center().x(), r.top() + 2));
    };
    QTest::mousePress(window, Qt::LeftButton, {}, at(1));
    ASSERT_EQ(list->ListIndex(), 1);
    QTest::mouseMove(window, at(1) + QPoint(0, 1));
    QTest::mouseMove(window, at(4));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(4));
    EXPECT_EQ(list->ListIndex(), 1) << "the row was dragged, not the selection";
}

namespace {

using FolderRead = BrowserTest::Fixture;

} // namespace

// A folder of many pictures is read with the window shown: the rows come in
// as the reader lists them and the progress bar counts every picture, yet
// the window is drawn about once a frame, never once per picture, however
// long the read takes.
TEST_F(FolderRead, ManyPicturesDrawTheWindowOnceAFrameNotOncePerPicture) {
    const QString folder = Home() + "/Many/";
    ASSERT_TRUE(QDir().mkpath(folder));
    const int count = 1000;
    TestSupport::MakePicture(folder + "p0000.jpg", 40, 30);
    // Hard links of one picture: as many files to the reader, made at once.
    const QByteArray first = QFile::encodeName(folder + "p0000.jpg");
    for (int k = 1; k < count; ++k) {
        const QString name = folder + QStringLiteral("p%1.jpg").arg(k, 4, 10, QLatin1Char('0'));
        ASSERT_EQ(::link(first.constData(), QFile::encodeName(name).constData()), 0);
    }
    Ref<DialogPrevWindow> w = DialogPrev();
    TestSupport::ProcessEvents(50);
    // Counted for as long as the window lives, which may be past this test.
    auto drawn = std::make_shared<int>(0);
    detail::EventHook::Install(w->NativeWindow(), [drawn](QObject *, QEvent *event) {
        *drawn += event->type() == QEvent::UpdateRequest;
        return false;
    });
    QElapsedTimer clock;
    clock.start();
    w->ListBoxFolder->Go2Folder(folder, true);
    ASSERT_TRUE(WaitForList(count));
    const qint64 took = clock.elapsed();
    EXPECT_LE(*drawn, 3 * took / 30 + 20) << *drawn << " drawings in " << took << " ms";
    EXPECT_EQ(ListNames().constLast(), QStringLiteral("p0999.jpg"));
}
