/*
 * Hands synthetic Qt drag events to a window and to a text field and checks what their drop
 * handlers get, then checks DragItem alone, as a cursor over paths or text. The window's handler
 * appends each item to a list, which the test compares and empties between drops. A refused drop
 * shows up twice: as a false result from the helper and as a list left empty.
 */
#include "framework/files/FolderItem.h"
#include "framework/ui/DragItem.h"
#include "framework/ui/EditField.h"
#include "framework/ui/Window.h"
#include "tests/support/GuiHarness.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class DropWindow : public Window {
  public:
    QStringList dropped;
    EditField *field = nullptr;

  protected:
    void Layout() override {
        SetName(QStringLiteral("DialogPrev"));
        SetSize(300, 200);
        AcceptFileDrop(QStringLiteral("special/folder"));
    }
    void CreateControls() override {
        field = NewControl<EditField>(QStringLiteral("EditTitle"));
        field->SetPlace(10, 10, 200, 22);
    }
    // The item arrives already standing on its first entry, so the body runs before NextItem is
    // asked; testing NextItem first would skip that entry. Text gets a prefix so that it cannot
    // pass for a path in the list.
    void Event_DropObject(DragItem &item, int) override {
        do {
            dropped << (item.FolderItemAvailable() ? item.FolderItem()->AbsolutePath()
                                                   : QStringLiteral("text:") + item.Text());
        } while (item.NextItem());
    }
};

// Delivers a drop the way Qt does: enter, move, drop at one point.
bool Drop(QWidget *target, QPoint at, QMimeData *data) {
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A target that refuses the enter gets neither move nor drop, so false means refused at the
    // door or not accepted at the end.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

TEST(Drops, WindowTakesFoldersAndFieldsTakeWhatTheyAccept) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/Photos");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = dir.path() + QStringLiteral("/a.jpg");
    QFile(file).open(QIODevice::WriteOnly);

    auto w = MakeRef<DropWindow>();
    w->Create();
    TestSupport::ProcessEvents();

    QMimeData folders;
    folders.setUrls({QUrl::fromLocalFile(folder), QUrl::fromLocalFile(file)});
    // The point is clear of the field, which covers x from 10 to 209 and y from 10 to 31. One
    // folder among the URLs is enough for the file beside it to come along.
    EXPECT_TRUE(Drop(w->ContentWidget(), QPoint(250, 150), &folders));
    // The folder's path gains a closing slash that its URL lacked; the file's path is unchanged,
    // and the order is that of the URLs.
    EXPECT_EQ(w->dropped, QStringList({folder + QStringLiteral("/"), file}))
        << "one drop, every item reachable with NextItem";

    QMimeData onlyFile;
    onlyFile.setUrls({QUrl::fromLocalFile(file)});
    w->dropped.clear();
    EXPECT_FALSE(Drop(w->ContentWidget(), QPoint(250, 150), &onlyFile))
        << "a window that takes folders refuses a file";
    EXPECT_TRUE(w->dropped.isEmpty());

    // A field that takes text: its handler decides, Qt inserts nothing.
    QStringList fieldDrops;
    w->field->AcceptTextDrop();
    w->field->DropObject = [&](DragItem &item, int) {
        fieldDrops << item.Text();
        w->field->SetText(item.Text());
    };
    // With old text in place, an insertion by Qt besides the handler's SetText would leave
    // something other than exactly the new title.
    w->field->SetText(QStringLiteral("old"));
    QMimeData text;
    text.setText(QStringLiteral("New title"));
    EXPECT_TRUE(Drop(w->field->Widget(), QPoint(5, 5), &text));
    EXPECT_EQ(fieldDrops, QStringList({QStringLiteral("New title")}));
    EXPECT_EQ(w->field->Text(), QStringLiteral("New title"));
    w->Close();
}

TEST(Drops, DragItemFromPathsAndText) {
    DragItem none;
    EXPECT_FALSE(none.FolderItemAvailable());
    EXPECT_FALSE(none.TextAvailable());
    EXPECT_FALSE(none.NextItem());
    EXPECT_TRUE(none.FolderItem().IsNil());
    DragItem text = DragItem::FromText(QStringLiteral("abc"));
    EXPECT_TRUE(text.TextAvailable());
    EXPECT_TRUE(text.FolderItem().IsNil());
    // Two paths allow one successful NextItem: the first is current from the start, and the call
    // after the second answers false.
    DragItem paths = DragItem::FromPaths({QStringLiteral("/tmp/"), QStringLiteral("/etc/hosts")});
    EXPECT_EQ(paths.Count(), 2);
    EXPECT_EQ(paths.FolderItem()->AbsolutePath(), QStringLiteral("/tmp/"));
    EXPECT_TRUE(paths.NextItem());
    EXPECT_EQ(paths.FolderItem()->Name(), QStringLiteral("hosts"));
    EXPECT_FALSE(paths.NextItem());
}
