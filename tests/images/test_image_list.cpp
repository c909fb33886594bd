#include "core/images/ImageList.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {
Ref<MyImageItemType> Item(const QString &description) {
    auto item = MakeRef<MyImageItemType>();
    item->Description = description;
    return item;
}
} // namespace

TEST(ImageList, StartsWithOneEmptySlotAndFreshItemsAreBlank) {
    // The program starts with one empty slot, n and LastIndex at 0.
    EXPECT_EQ(ZuvuroFichiers::MyImageFiles.Count(), 1);
    EXPECT_TRUE(ZuvuroFichiers::MyImageFiles(0).IsNil());
    EXPECT_EQ(ZuvuroFichiers::n, 0);
    EXPECT_EQ(ZuvuroStrings::LastIndex, 0);

    MyImageItemType item;
    EXPECT_TRUE(item.Chemin.IsNil());
    EXPECT_TRUE(item.CheminHTML.IsNil());
    EXPECT_TRUE(item.Mini.IsNil());
    EXPECT_TRUE(item.icon.IsNil());
    EXPECT_TRUE(item.Description.isEmpty());
    EXPECT_TRUE(item.Size.isEmpty());
    EXPECT_EQ(item.Width + item.Height + item.WidthMini + item.HeightMini, 0);
    EXPECT_FALSE(item.Checked);
}

TEST(ImageList, MoveRemoveAndBounds) {
    ImageItemList list;
    EXPECT_EQ(list.Ubound(), -1);
    EXPECT_THROW(list(0), OutOfBoundsException);
    for (const char *d : {"a", "b", "c", "d"})
        list.Append(Item(d));
    ASSERT_EQ(list.Count(), 4);
    auto order = [&] {
        QString text;
        for (const auto &item : list)
            text += item->Description;
        return text;
    };
    EXPECT_EQ(order(), "abcd");

    // Dragging a row: the item leaves its place and goes where it is dropped.
    list.Move(0, 2);
    EXPECT_EQ(order(), "bcad");
    list.Move(3, 0);
    EXPECT_EQ(order(), "dbca");

    EXPECT_THROW(list(4), OutOfBoundsException);
    EXPECT_THROW(list(-1), OutOfBoundsException);
    EXPECT_THROW(list.Remove(4), OutOfBoundsException);
    EXPECT_THROW(list.Move(4, 0), OutOfBoundsException);
    EXPECT_THROW(list.Move(0, 4), OutOfBoundsException);
    EXPECT_THROW(list.Move(-1, 0), OutOfBoundsException);
    EXPECT_THROW(list.Changed(4), OutOfBoundsException);
    EXPECT_EQ(order(), "dbca");

    // An item is shared: the worker's own list sees the same record.
    ImageItemList workerList;
    workerList.Append(list(1));
    workerList(0)->Width = 640;
    EXPECT_EQ(list(1)->Width, 640);
}

namespace {

QString Told(const ImageItemList::Notice &notice) {
    using Notice = ImageItemList::Notice;
    switch (notice.kind) {
    case Notice::Cleared:
        return QStringLiteral("cleared");
    case Notice::Appended:
        return QStringLiteral("appended %1").arg(notice.index);
    case Notice::Changed:
        return QStringLiteral("changed %1").arg(notice.index);
    case Notice::Moved:
        return QStringLiteral("moved %1 to %2").arg(notice.index).arg(notice.to);
    case Notice::Removed:
        return QStringLiteral("removed %1").arg(notice.index);
    }
    return {};
}

} // namespace

// Every edit tells the listeners what happened, once, after it happened: the
// list they look at is already the new one.
TEST(ImageList, TellsItsListenersOfEveryEdit) {
    ImageItemList list;
    for (const char *d : {"a", "b", "c"})
        list.Append(Item(d));
    const Ref<MyImageItemType> elsewhere = Item("x");
    const struct {
        const char *edit;
        std::function<void()> make;
        QStringList told;
        QString after;
    } cases[] = {
        {"append", [&] { list.Append(Item("d")); }, {"appended 3"}, "abcd"},
        {"change by place", [&] { list.Changed(1); }, {"changed 1"}, "abcd"},
        {"change by item", [&] { list.Changed(*list(2)); }, {"changed 2"}, "abcd"},
        {"change of an item not listed", [&] { list.Changed(*elsewhere); }, {}, "abcd"},
        {"move down", [&] { list.Move(0, 3); }, {"moved 0 to 3"}, "bcda"},
        {"move onto itself", [&] { list.Move(1, 1); }, {}, "bcda"},
        {"remove", [&] { list.Remove(1); }, {"removed 1"}, "bda"},
        {"replace",
         [&] {
             ImageItemList other;
             other.Append(Item("y"));
             list = other;
         },
         {"cleared", "appended 0"},
         "y"},
        {"clear", [&] { list.Clear(); }, {"cleared"}, ""},
    };
    for (const auto &c : cases) {
        QStringList told;
        QString seen;
        const Notices::Subscription subscription =
            list.Listen([&](const ImageItemList::Notice &notice) {
                told << Told(notice);
                seen.clear();
                for (const auto &item : list)
                    seen += item->Description;
            });
        c.make();
        EXPECT_EQ(told, c.told) << c.edit;
        if (!c.told.isEmpty()) {
            EXPECT_EQ(seen, c.after) << c.edit << ": the listener sees the list as it is after";
        }
    }
}

// A listener that edits the list itself: its edit is told once the one under
// way has reached every listener, so all hear the edits in their order.
TEST(ImageList, AnEditMadeByAListenerIsToldAfterTheOneUnderWay) {
    ImageItemList list;
    QStringList first, second;
    const Notices::Subscription a = list.Listen([&](const ImageItemList::Notice &notice) {
        first << Told(notice);
        if (notice.kind == ImageItemList::Notice::Appended && notice.index == 0)
            list.Changed(0);
    });
    const Notices::Subscription b =
        list.Listen([&](const ImageItemList::Notice &notice) { second << Told(notice); });
    list.Append(Item("a"));
    EXPECT_EQ(first, (QStringList{"appended 0", "changed 0"}));
    EXPECT_EQ(second, first);
}

// The program's list keeps ZuvuroFichiers::n on its last index, already
// when its listeners hear of an edit.
TEST(ImageList, TheProgramsListKeepsItsLastIndex) {
    auto &list = ZuvuroFichiers::MyImageFiles;
    const ImageItemList kept = list;
    std::vector<int> seen;
    {
        const Notices::Subscription subscription =
            list.Listen([&](const ImageItemList::Notice &) { seen.push_back(ZuvuroFichiers::n); });
        list.Clear();
        list.Append(Item("a"));
        list.Append(Item("b"));
        list.Move(1, 0);
        list.Remove(0);
    }
    EXPECT_EQ(seen, (std::vector<int>{-1, 0, 1, 1, 0}));
    list = kept;
    EXPECT_EQ(ZuvuroFichiers::n, kept.Ubound());
}

TEST(ImageList, OnlyTheLatestRebuildIsCurrent) {
    const int first = ZuvuroFichiers::BeginListRebuild();
    EXPECT_TRUE(ZuvuroFichiers::IsCurrentRebuild(first));
    EXPECT_TRUE(ZuvuroFichiers::ListRebuildRunning());
    const int second = ZuvuroFichiers::BeginListRebuild();
    EXPECT_FALSE(ZuvuroFichiers::IsCurrentRebuild(first));
    EXPECT_TRUE(ZuvuroFichiers::IsCurrentRebuild(second));
    ZuvuroFichiers::EndListRebuild(first); // a stopped reader does not end the new one
    EXPECT_TRUE(ZuvuroFichiers::ListRebuildRunning());
    ZuvuroFichiers::EndListRebuild(second);
    EXPECT_FALSE(ZuvuroFichiers::ListRebuildRunning());
}
