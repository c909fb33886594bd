#include "core/images/ImageList.h"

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

TEST(ImageList, InsertRemoveAndBounds) {
    ImageItemList list;
    EXPECT_EQ(list.Ubound(), -1);
    EXPECT_THROW(list(0), OutOfBoundsException);
    list.Append(Item("a"));
    list.Append(Item("c"));
    list.Insert(1, Item("b"));
    list.Insert(3, Item("d"));
    ASSERT_EQ(list.Count(), 4);
    QString order;
    for (const auto &item : list)
        order += item->Description;
    EXPECT_EQ(order, "abcd");

    // Dragging a row: the item leaves its place and goes where it is dropped.
    auto moved = list(0);
    list.Remove(0);
    list.Insert(2, moved);
    order.clear();
    for (const auto &item : list)
        order += item->Description;
    EXPECT_EQ(order, "bcad");

    EXPECT_THROW(list(4), OutOfBoundsException);
    EXPECT_THROW(list(-1), OutOfBoundsException);
    EXPECT_THROW(list.Remove(4), OutOfBoundsException);
    EXPECT_THROW(list.Insert(5, Item("x")), OutOfBoundsException);
    EXPECT_THROW(list.Insert(-1, Item("x")), OutOfBoundsException);
    EXPECT_EQ(list.Count(), 4);

    // An item is shared: the worker's own list sees the same record.
    ImageItemList workerList;
    workerList.Append(list(1));
    workerList(0)->Width = 640;
    EXPECT_EQ(list(1)->Width, 640);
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
