// A command's own list: what became of a picture it took, told from the
// disk and from what the program did itself, and the pictures a running
// command holds against the user's edits.
#include "core/images/ImageList.h"
#include "core/images/Trash.h"
#include "core/images/WorkList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/files/FolderItem.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using ZuvuroFichiers::Whereabouts;

struct Departure {
    const char *name;
    // Done to the folder after the picture p.jpg was taken.
    std::function<void(const QString &folder)> make;
    Whereabouts expected;
    QString now;  // the name it went to, when it went somewhere
    QString text; // what the run's alert says of it
};

void Picture(const QString &path, int width) {
    TestSupport::MakePicture(path, width, 6);
}

const Departure kDepartures[] = {
    {"untouched", [](const QString &) {}, Whereabouts::InPlace, {}, {}},
    // An edit saved by another program: a new file under its name.
    {"written anew in its place",
     [](const QString &f) {
         Picture(f + "/new.jpg", 12);
         ASSERT_TRUE(::rename(QFile::encodeName(f + "/new.jpg").constData(),
                              QFile::encodeName(f + "/p.jpg").constData()) == 0);
     },
     Whereabouts::InPlace,
     {},
     {}},
    {"moved to the Trash by the program",
     [](const QString &f) {
         ASSERT_TRUE(ZuvuroFichiers::MoveFileToTrash(GetFolderItem(f + "/p.jpg")));
     },
     Whereabouts::Trashed,
     {},
     "moved to the Trash"},
    {"renamed by another program",
     [](const QString &f) { ASSERT_TRUE(QFile::rename(f + "/p.jpg", f + "/q.jpg")); },
     Whereabouts::Renamed, "q.jpg", "renamed \"q.jpg\""},
    // The picture went to another name and another file took its own: the
    // file at its name is not the picture.
    {"renamed, and its name taken by another file",
     [](const QString &f) {
         ASSERT_TRUE(QFile::rename(f + "/p.jpg", f + "/q.jpg"));
         Picture(f + "/p.jpg", 14);
     },
     Whereabouts::Renamed, "q.jpg", "renamed \"q.jpg\""},
    {"unchecked into the skipped folder",
     [](const QString &f) {
         ASSERT_TRUE(QDir().mkpath(f + "/" + ZuvuroFichiers::SkippedFolderName));
         ASSERT_TRUE(
             QFile::rename(f + "/p.jpg", f + "/" + ZuvuroFichiers::SkippedFolderName + "/p.jpg"));
     },
     Whereabouts::Skipped, "p.jpg", "unchecked, moved to the skipped folder"},
    {"removed by another program",
     [](const QString &f) { ASSERT_TRUE(QFile::remove(f + "/p.jpg")); },
     Whereabouts::Gone,
     {},
     "no longer in the folder"},
    // Moved out of the folder by another program (its own Trash, say): the
    // program cannot tell where to.
    {"moved out of the folder by another program",
     [](const QString &f) { ASSERT_TRUE(QFile::rename(f + "/p.jpg", f + "/../out.jpg")); },
     Whereabouts::Gone,
     {},
     "no longer in the folder"},
};

class WorkList : public ::testing::TestWithParam<Departure> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8());
        folder = dir.path() + "/Photos";
        ASSERT_TRUE(QDir().mkpath(folder));
        ZuvuroFichiers::SkippedFolderName = QStringLiteral("skipped");
    }
    QTemporaryDir dir;
    QString folder;
};

TEST_P(WorkList, WhatBecameOfATakenPictureIsToldFromTheDisk) {
    const Departure &d = GetParam();
    Picture(folder + "/p.jpg", 10);
    Picture(folder + "/other.jpg", 10);
    const ZuvuroFichiers::TakenPicture taken =
        ZuvuroFichiers::TakePicture(GetFolderItem(folder + "/p.jpg"));
    ASSERT_TRUE(taken.Identity.Known);
    d.make(folder);
    Ref<FolderItem> now;
    const Whereabouts where = ZuvuroFichiers::WhereIs(taken, GetFolderItem(folder), &now);
    EXPECT_EQ(int(where), int(d.expected));
    if (!d.now.isEmpty()) {
        ASSERT_TRUE(now);
        EXPECT_EQ(now->Name(), d.now);
    }
    EXPECT_EQ(ZuvuroFichiers::WhereaboutsText(where, now), d.text);
}

INSTANTIATE_TEST_SUITE_P(Departures, WorkList, ::testing::ValuesIn(kDepartures),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             for (char &c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The list is taken as it is, in its order, with each file's identity; a
// file missing already is taken as gone.
TEST(WorkListTaking, TheListIsTakenInItsOrderWithEachIdentity) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ZuvuroFichiers::MyImageFiles.Clear();
    for (const char *name : {"b.jpg", "a.jpg", "gone.jpg", "c.jpg"}) {
        auto item = MakeRef<MyImageItemType>();
        item->Chemin = GetFolderItem(dir.path() + "/" + name);
        item->Checked = QByteArray(name) != "c.jpg";
        if (QByteArray(name) != "gone.jpg")
            TestSupport::MakePicture(item->Chemin->NativePath());
        ZuvuroFichiers::MyImageFiles.Append(item);
    }
    const auto taken = ZuvuroFichiers::TakeListedPictures(
        [](const Ref<MyImageItemType> &item) { return item->Checked; });
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].File->Name(), "b.jpg");
    EXPECT_EQ(taken[1].File->Name(), "a.jpg");
    EXPECT_EQ(taken[2].File->Name(), "gone.jpg");
    EXPECT_TRUE(taken[0].Identity.Known && taken[1].Identity.Known);
    EXPECT_FALSE(taken[0].Identity.SameInode(taken[1].Identity));
    EXPECT_EQ(taken[1].Item, ZuvuroFichiers::MyImageFiles(1));
    EXPECT_EQ(int(ZuvuroFichiers::WhereIs(taken[2], GetFolderItem(dir.path()))),
              int(Whereabouts::Gone));
    ZuvuroFichiers::MyImageFiles.Clear();
}

// A picture a running command holds is refused to the user's edits with a
// word naming it and the command, as long as the command holds it, and
// where the command moves it to.
TEST(WorkListHold, APictureARunningCommandHoldsIsRefusedWithAWord) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Ref<FolderItem> a = GetFolderItem(dir.path() + "/a.jpg");
    const Ref<FolderItem> b = GetFolderItem(dir.path() + "/b.jpg");
    TestSupport::MakePicture(a->NativePath());
    TestSupport::MakePicture(b->NativePath());
    EXPECT_TRUE(ZuvuroFichiers::WhyPictureIsHeld(a).isEmpty());
    {
        ZuvuroFichiers::PictureHold hold(QStringLiteral("Rename images"),
                                         {ZuvuroFichiers::TakePicture(a)});
        const QString why = ZuvuroFichiers::WhyPictureIsHeld(a);
        EXPECT_TRUE(why.contains("\"a.jpg\"")) << why.toStdString();
        EXPECT_TRUE(why.contains("\"Rename images\"")) << why.toStdString();
        EXPECT_TRUE(ZuvuroFichiers::WhyPictureIsHeld(b).isEmpty());
        hold.Follow(dir.path() + "/Trip01.jpg");
        EXPECT_FALSE(
            ZuvuroFichiers::WhyPictureIsHeld(GetFolderItem(dir.path() + "/Trip01.jpg")).isEmpty());
    }
    EXPECT_TRUE(ZuvuroFichiers::WhyPictureIsHeld(a).isEmpty());
}

} // namespace
