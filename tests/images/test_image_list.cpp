/*
 * Checks the list of pictures: its edits, the notices it sends, the current picture it tracks and
 * the rebuild tokens. An edit first changes the list and the current index and then tells the
 * listeners; if the current picture was affected, a second notice follows the first. Listeners
 * hear notices as long as their Subscription object lives, so tests use scopes to decide what is
 * recorded. Tests that touch the program's own list copy it first and assign it back, since that
 * list is shared by the whole process.
 */
#include "core/images/ImageList.h"
#include "framework/core/Exceptions.h"
#include "framework/files/FolderItem.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The description serves as a label, so the order of a list can be read as a word such as "abcd".
// No file is set, which keeps these items from becoming current by themselves.
Ref<MyImageItemType> Item(const QString &description) {
    auto item = MakeRef<MyImageItemType>();
    item->Description = description;
    return item;
}
} // namespace

TEST(ImageList, StartsWithOneEmptySlotAndFreshItemsAreBlank) {
    // The program starts with one empty slot, n at 0, and shows no picture:
    // the slot is none.
    EXPECT_EQ(ZuvuroFichiers::MyImageFiles.Count(), 1);
    EXPECT_TRUE(ZuvuroFichiers::MyImageFiles(0).IsNil());
    EXPECT_EQ(ZuvuroFichiers::n, 0);
    // -1 means that no picture is shown, which is different from n at 0, the last index of a list
    // with one slot.
    EXPECT_EQ(ZuvuroStrings::LastIndex, -1);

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
    // An empty list has -1 as its last index, so even index 0 is out of bounds.
    EXPECT_EQ(list.Ubound(), -1);
    EXPECT_THROW(list(0), OutOfBoundsException);
    for (const char *d : {"a", "b", "c", "d"})
        list.Append(Item(d));
    ASSERT_EQ(list.Count(), 4);
    // Captures the list by reference, so each call reads the order as it is at that moment.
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
    // The target must be an existing index; one past the end is refused, even though it might be
    // taken to mean "append".
    EXPECT_THROW(list.Move(0, 4), OutOfBoundsException);
    EXPECT_THROW(list.Move(-1, 0), OutOfBoundsException);
    EXPECT_THROW(list.Changed(4), OutOfBoundsException);
    // The refused calls above must leave the order untouched, so bounds are checked before
    // anything is moved.
    EXPECT_EQ(order(), "dbca");

    // An item is shared: the worker's own list sees the same record.
    ImageItemList workerList;
    // Appends the reference, not a copy of the item, so the width set through one list shows in
    // the other.
    workerList.Append(list(1));
    workerList(0)->Width = 640;
    EXPECT_EQ(list(1)->Width, 640);
}

namespace {

// Turns a notice into text so that whole sequences can be compared. The field "to" has two
// meanings: the destination for Moved, but the former index for Current.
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
    case Notice::Current:
        return QStringLiteral("current %1 from %2").arg(notice.index).arg(notice.to);
    case Notice::Folder:
        return QStringLiteral("folder");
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
    // The rows share one list and run in order, each starting from what the previous row left, so
    // a row cannot be moved or removed without adjusting those after it.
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
             // Assignment keeps the listeners of the list assigned to and is told as a clear
             // followed by one append for each item.
             list = other;
         },
         {"cleared", "appended 0"},
         "y"},
        {"clear", [&] { list.Clear(); }, {"cleared"}, ""},
    };
    for (const auto &c : cases) {
        QStringList told;
        QString seen;
        // Lives for one pass of the loop, so each row records only the notices of its own edit.
        const Notices::Subscription subscription =
            list.Listen([&](const ImageItemList::Notice &notice) {
                told << Told(notice);
                // Starts afresh for each notice, so after a replacement, which sends two, it holds
                // the list as seen at the last one.
                seen.clear();
                for (const auto &item : list)
                    seen += item->Description;
            });
        c.make();
        EXPECT_EQ(told, c.told) << c.edit;
        // Without a notice the listener never ran and "seen" is empty, so there is nothing to
        // compare.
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
        // The condition also ends the chain: the edit made here sends a Changed notice, which does
        // not match and triggers no further edit.
        if (notice.kind == ImageItemList::Notice::Appended && notice.index == 0)
            list.Changed(0);
    });
    const Notices::Subscription b =
        list.Listen([&](const ImageItemList::Notice &notice) { second << Told(notice); });
    list.Append(Item("a"));
    EXPECT_EQ(first, (QStringList{"appended 0", "changed 0"}));
    // If the inner edit were told at once, the second listener would hear "changed 0" before
    // "appended 0".
    EXPECT_EQ(second, first);
}

// The program's list keeps ZuvuroFichiers::n on its last index, already
// when its listeners hear of an edit.
TEST(ImageList, TheProgramsListKeepsItsLastIndex) {
    auto &list = ZuvuroFichiers::MyImageFiles;
    const ImageItemList kept = list;
    std::vector<int> seen;
    {
        // The inner scope ends the subscription before the list is put back, so the restoring
        // edits are not recorded.
        const Notices::Subscription subscription =
            list.Listen([&](const ImageItemList::Notice &notice) {
                // Notices about the current picture are left out so that there is one entry for
                // each edit.
                if (notice.kind != ImageItemList::Notice::Current)
                    seen.push_back(ZuvuroFichiers::n);
            });
        list.Clear();
        list.Append(Item("a"));
        list.Append(Item("b"));
        list.Move(1, 0);
        list.Remove(0);
    }
    // Clear gives -1, the two appends 0 and 1, the move leaves 1, and the removal brings it back
    // to 0.
    EXPECT_EQ(seen, (std::vector<int>{-1, 0, 1, 1, 0}));
    list = kept;
    EXPECT_EQ(ZuvuroFichiers::n, kept.Ubound());
}

TEST(ImageList, OnlyTheLatestRebuildIsCurrent) {
    const int first = ZuvuroFichiers::BeginListRebuild();
    EXPECT_TRUE(ZuvuroFichiers::IsCurrentRebuild(first));
    EXPECT_TRUE(ZuvuroFichiers::ListRebuildRunning());
    const int second = ZuvuroFichiers::BeginListRebuild();
    // Starting a new rebuild makes the earlier number stale, which is how an older reader can find
    // out that it should stop.
    EXPECT_FALSE(ZuvuroFichiers::IsCurrentRebuild(first));
    EXPECT_TRUE(ZuvuroFichiers::IsCurrentRebuild(second));
    // Ending with a stale number has no effect; only the latest number can clear the running
    // state.
    ZuvuroFichiers::EndListRebuild(first); // a stopped reader does not end the new one
    EXPECT_TRUE(ZuvuroFichiers::ListRebuildRunning());
    ZuvuroFichiers::EndListRebuild(second);
    EXPECT_FALSE(ZuvuroFichiers::ListRebuildRunning());
}

// The list keeps its current picture on its item through every edit, and
// tells of every change of it after the edit that made it: a table of edits
// on "abcde" with "c" current.
TEST(ImageList, KeepsTheCurrentPictureOnItsItem) {
    // Each row gets a new list. Moving index 0 to 4 turns "abcde" into "bcdea", so "c" goes from 2
    // to 1. When "c" itself is removed, "d" takes index 2: the number is the same but the picture
    // is not, so "current 2 from 2" is still told. No such notice is sent when both stay the same.
    const struct {
        const char *edit;
        std::function<void(ImageItemList &)> make;
        int current;      // after the edit, -1 for none
        QString item;     // its description
        QStringList told; // in order
    } cases[] = {
        {"it is dragged down",
         [](auto &l) { l.Move(2, 4); },
         4,
         "c",
         {"moved 2 to 4", "current 4 from 2"}},
        {"one before it goes after it",
         [](auto &l) { l.Move(0, 4); },
         1,
         "c",
         {"moved 0 to 4", "current 1 from 2"}},
        {"one after it comes before it",
         [](auto &l) { l.Move(4, 0); },
         3,
         "c",
         {"moved 4 to 0", "current 3 from 2"}},
        {"two before it swap", [](auto &l) { l.Move(0, 1); }, 2, "c", {"moved 0 to 1"}},
        {"it leaves: the next takes its place",
         [](auto &l) { l.Remove(2); },
         2,
         "d",
         {"removed 2", "current 2 from 2"}},
        {"one before it leaves",
         [](auto &l) { l.Remove(0); },
         1,
         "c",
         {"removed 0", "current 1 from 2"}},
        {"one after it leaves", [](auto &l) { l.Remove(3); }, 2, "c", {"removed 3"}},
        {"an item is appended", [](auto &l) { l.Append(Item("f")); }, 2, "c", {"appended 5"}},
        {"its fields change", [](auto &l) { l.Changed(2); }, 2, "c", {"changed 2"}},
        {"the list is cleared",
         [](auto &l) { l.Clear(); },
         -1,
         "",
         {"cleared", "current -1 from 2"}},
        {"another is chosen", [](auto &l) { l.SetCurrent(3); }, 3, "d", {"current 3 from 2"}},
        {"it is chosen again", [](auto &l) { l.SetCurrent(2); }, 2, "c", {}},
        {"none is chosen", [](auto &l) { l.SetCurrent(-1); }, -1, "", {"current -1 from 2"}},
    };
    for (const auto &c : cases) {
        ImageItemList list;
        for (const char *d : {"a", "b", "c", "d", "e"})
            list.Append(Item(d));
        // Done before listening, so the notice for this choice does not appear in the row's
        // record.
        list.SetCurrent(2);
        QStringList told;
        const Notices::Subscription subscription =
            list.Listen([&](const ImageItemList::Notice &notice) { told << Told(notice); });
        c.make(list);
        EXPECT_EQ(list.Current(), c.current) << c.edit;
        // -1 is a valid answer for "none" but not a valid index, so it must not be used to read
        // the list.
        EXPECT_EQ(list.Current() >= 0 ? list(list.Current())->Description : QString(), c.item)
            << c.edit;
        EXPECT_EQ(told, c.told) << c.edit;
    }
}

TEST(ImageList, TheLastCurrentPictureLeavingLeavesThePreviousOneOrNone) {
    ImageItemList list;
    for (const char *d : {"a", "b"})
        list.Append(Item(d));
    list.SetCurrent(1);
    list.Remove(1);
    // Nothing follows the removed item, so the place falls back from 1 to 0, the new last index.
    EXPECT_EQ(list.Current(), 0) << "the one before it";
    list.Remove(0);
    EXPECT_EQ(list.Current(), -1) << "none is left";
    EXPECT_THROW(list.SetCurrent(0), OutOfBoundsException);
    list.Append(Item("c"));
    EXPECT_THROW(list.SetCurrent(1), OutOfBoundsException);
    // -1 is the only negative value accepted, as it means "none"; -2 is an error.
    EXPECT_THROW(list.SetCurrent(-2), OutOfBoundsException);
}

// The first picture listed becomes current once its file is there; an item
// whose file is gone, and those after the first, do not.
TEST(ImageList, TheFirstPictureListedBecomesCurrent) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString there = dir.filePath("there.jpg");
    QFile file(there);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file stays empty: it only has to exist for its item to become current.
    file.close();
    auto picture = [](const QString &path) {
        auto item = MakeRef<MyImageItemType>();
        item->Chemin = GetFolderItem(path);
        return item;
    };
    ImageItemList list;
    list.Append(picture(dir.filePath("gone.jpg")));
    EXPECT_EQ(list.Current(), -1);
    // This file exists, but its item is second in the list, so it does not make up for the missing
    // first one.
    list.Append(picture(there));
    EXPECT_EQ(list.Current(), -1) << "only the first item of a list is shown by itself";
    // Emptying the list makes the next append a first one again, so the same picture now becomes
    // current.
    list.Clear();
    list.Append(picture(there));
    EXPECT_EQ(list.Current(), 0);
}

// Any place kept on the list follows an edit by the same rule.
TEST(ImageList, FollowKeepsAPlaceByTheRuleOfTheCurrentPicture) {
    using Notice = ImageItemList::Notice;
    // The last argument is the number of items after the edit: 5 for a move within five, 4 once
    // one of them is removed.
    EXPECT_EQ(ImageItemList::Follow(2, {Notice::Moved, 2, 0}, 5), 0);
    // The item comes from behind to index 1 and pushes place 2 up to 3; in the next line one
    // leaves from before it, and the place drops to 1.
    EXPECT_EQ(ImageItemList::Follow(2, {Notice::Moved, 3, 1}, 5), 3);
    EXPECT_EQ(ImageItemList::Follow(2, {Notice::Moved, 1, 3}, 5), 1);
    EXPECT_EQ(ImageItemList::Follow(2, {Notice::Removed, 2}, 4), 2);
    // Place 4 no longer exists among four items, so it becomes 3; with no items left, the same
    // step gives -1.
    EXPECT_EQ(ImageItemList::Follow(4, {Notice::Removed, 4}, 4), 3);
    EXPECT_EQ(ImageItemList::Follow(0, {Notice::Removed, 0}, 0), -1);
    EXPECT_EQ(ImageItemList::Follow(2, {Notice::Cleared}, 0), -1);
    // A place of -1 stands for none and stays so; an append does not turn it into index 0.
    EXPECT_EQ(ImageItemList::Follow(-1, {Notice::Appended, 0}, 1), -1);
}

// The program's list keeps ZuvuroStrings::LastIndex on its current picture,
// already when its listeners hear of an edit.
TEST(ImageList, TheProgramsListKeepsTheShownPicturesIndex) {
    auto &list = ZuvuroFichiers::MyImageFiles;
    const ImageItemList kept = list;
    list.Clear();
    for (const char *d : {"a", "b", "c"})
        list.Append(Item(d));
    list.SetCurrent(1);
    std::vector<int> seen;
    {
        const Notices::Subscription subscription = list.Listen(
            [&](const ImageItemList::Notice &) { seen.push_back(ZuvuroStrings::LastIndex); });
        list.Move(1, 2);
        list.Remove(0);
        list.Clear();
    }
    // Each edit gives two equal entries, one for the edit's notice and one for the Current notice
    // after it. The first already holds the new index, so a listener never reads an outdated one:
    // the move gives 2, the removal 1 and the clear -1.
    EXPECT_EQ(seen, (std::vector<int>{2, 2, 1, 1, -1, -1}));
    list = kept;
}
