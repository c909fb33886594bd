// Resizing all pictures with their backups, and restoring the originals.
#include "BatchTestSupport.h"
#include "batch/CustomIcons.h"
#include "batch/ResizeImages.h"
#include "batch/RestoreAllImages.h"
#include "core/images/Descriptions.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

using namespace BatchTest;

namespace {

class ResizeRestore : public BatchFixture {
  protected:
    bool Resize() {
        auto w = std::make_shared<ResizeImages>();
        w->MyImagesFolder = Folder();
        return RunWorker(w);
    }
    bool Restore() {
        auto w = std::make_shared<RestoreAllImages>();
        w->MyImagesFolder = Folder();
        return RunWorker(w);
    }
};

} // namespace

TEST_F(ResizeRestore, SizeRulesOnRealPictures) {
    struct Case {
        int mode;
        int size;
        QSize from;
        QSize to;
    } cases[] = {
        {0, 50, {100, 60}, {50, 30}}, {1, 30, {100, 60}, {50, 30}},    {2, 50, {100, 60}, {50, 30}},
        {2, 50, {60, 100}, {30, 50}}, {2, 200, {100, 60}, {100, 60}},  {2, 40, {80, 80}, {40, 40}},
        {3, 50, {100, 60}, {50, 30}}, {0, 200, {100, 60}, {200, 120}},
    };
    ZuvuroStrings::BackupImages = true; // no backups: only the sizes matter here
    for (const Case &c : cases) {
        const QString p = Path("pic.png");
        QFile::remove(Path("pic.jpg"));
        ASSERT_TRUE(MakeImage(p, c.from.width(), c.from.height()));
        ZuvuroStrings::Size4Pics = SizeMode(c.mode);
        ZuvuroStrings::TailleAll = c.size;
        ASSERT_TRUE(Resize());
        EXPECT_EQ(Identify(Path("pic.jpg")), c.to) << "mode " << c.mode << " size " << c.size;
        EXPECT_EQ(IdentifyFormat(Path("pic.jpg"), "%m"), QStringLiteral("JPEG"));
        QFile::remove(p);
    }
    EXPECT_FALSE(QFile::exists(Path("originals")));
}

TEST_F(ResizeRestore, BackupsAreMadeOnceAndRestoredAtomically) {
    ASSERT_TRUE(MakeImage(Path("a.jpg"), 120, 80));
    ASSERT_TRUE(MakeImage(Path("b.jpg"), 80, 120));
    const QByteArray a = Digest(Path("a.jpg")), b = Digest(Path("b.jpg"));
    ZuvuroStrings::Size4Pics = SizeMode::LongestSide;
    ZuvuroStrings::TailleAll = 60;

    ASSERT_TRUE(Resize());
    EXPECT_EQ(Identify(Path("a.jpg")), QSize(60, 40));
    EXPECT_EQ(Identify(Path("b.jpg")), QSize(40, 60));
    EXPECT_EQ(Digest(Path("originals/a.jpg")), a);
    EXPECT_EQ(Digest(Path("originals/b.jpg")), b);
    EXPECT_EQ(record.notifications, QStringList({"All images resized"}));
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);

    // A second run keeps the first backups.
    ZuvuroStrings::TailleAll = 30;
    ASSERT_TRUE(Resize());
    EXPECT_EQ(Identify(Path("a.jpg")), QSize(30, 20));
    EXPECT_EQ(Digest(Path("originals/a.jpg")), a);

    ASSERT_TRUE(Restore());
    EXPECT_EQ(Digest(Path("a.jpg")), a);
    EXPECT_EQ(Digest(Path("b.jpg")), b);
    EXPECT_FALSE(QFile::exists(Path("originals")));
    EXPECT_EQ(Entries(dir.path()), QStringList({"a.jpg", "b.jpg"}));
    EXPECT_EQ(record.notifications.last(), QStringLiteral("Originals restored"));
    EXPECT_TRUE(record.alerts.isEmpty()) << record.alerts;
}

TEST_F(ResizeRestore, AnotherPicturesNameIsNeverWrittenOver) {
    // photo.jpg is a picture of its own: resizing photo.png must not replace it.
    ASSERT_TRUE(MakeImage(Path("photo.png"), 100, 100));
    ASSERT_TRUE(MakeImage(Path("photo.jpg"), 90, 90, "xc:red"));
    ASSERT_TRUE(MakeImage(Path("other.png"), 100, 100));
    const QByteArray png = Digest(Path("photo.png"));
    ZuvuroStrings::TailleAll = 50;
    ASSERT_TRUE(Resize());
    EXPECT_EQ(Digest(Path("photo.png")), png);
    EXPECT_EQ(Identify(Path("photo.jpg")), QSize(50, 50)); // resized itself, not replaced
    EXPECT_EQ(Identify(Path("other.jpg")), QSize(50, 50)); // written beside other.png
    EXPECT_TRUE(QFile::exists(Path("other.png")));
    EXPECT_FALSE(QFile::exists(Path("originals/photo.png"))); // left alone entirely
    ASSERT_EQ(record.alerts.size(), 1);
    EXPECT_TRUE(record.alerts[0].contains("photo.png")) << record.alerts;

    // Restoring puts other.png back; the JPEG written beside it stays.
    ASSERT_TRUE(Restore());
    EXPECT_TRUE(QFile::exists(Path("other.jpg")));
    EXPECT_FALSE(QFile::exists(Path("originals")));
}

// The JPEG written beside photo.png takes its line, and the pictures
// written anew are known by their new files: the next reading finds nothing
// changed behind the program's back, and one renamed by another program
// afterwards is still recognised.
TEST_F(ResizeRestore, PicturesWrittenAnewKeepTheirLines) {
    ASSERT_TRUE(MakeImage(Path("a.jpg"), 100, 100));
    ASSERT_TRUE(MakeImage(Path("m.png"), 100, 100, "xc:red"));
    ASSERT_TRUE(MakeImage(Path("n.jpg"), 100, 100, "xc:blue"));
    WriteFile(Path("descriptions"), "of a\nof m\nof n\n");
    // Read as opening the folder reads it.
    ZuvuroFichiers::FolderDescriptions(Folder(), {.Remember = true});
    ZuvuroStrings::TailleAll = 50;
    ASSERT_TRUE(Resize());
    ASSERT_EQ(Entries(dir.path()),
              QStringList({"a.jpg", "descriptions", "m.jpg", "m.png", "n.jpg", "originals"}));
    EXPECT_EQ(ReadFile(Path("descriptions")), "of a\nof m\nof m\nof n\n");

    ZuvuroFichiers::FolderDescriptions next(Folder());
    EXPECT_FALSE(next.ByName());
    EXPECT_TRUE(next.TakeNote().isEmpty());

    ASSERT_TRUE(QFile::rename(Path("n.jpg"), Path("b.jpg")));
    QStringList lines;
    ZuvuroFichiers::ReadDescriptionLines(Folder(), lines);
    EXPECT_EQ(lines, QStringList({"of a", "of n", "of m", "of m"}));
    EXPECT_TRUE(record.alerts.isEmpty()) << record.alerts;
}

TEST_F(ResizeRestore, ABrokenPictureIsNamedAndLeftAsItIs) {
    ASSERT_TRUE(MakeImage(Path("good.jpg"), 100, 100));
    WriteFile(Path("broken.jpg"), QByteArray("\xFF\xD8\xFF\xE0 this is not really a JPEG", 30));
    const QByteArray broken = Digest(Path("broken.jpg"));
    ZuvuroStrings::TailleAll = 50;
    ASSERT_TRUE(Resize());
    EXPECT_EQ(Identify(Path("good.jpg")), QSize(50, 50));
    EXPECT_EQ(Digest(Path("broken.jpg")), broken);
    EXPECT_FALSE(QFile::exists(Path("originals/broken.jpg")));
    ASSERT_EQ(record.alerts.size(), 1);
    EXPECT_TRUE(record.alerts[0].contains("(RSZIMG)")) << record.alerts;
    EXPECT_TRUE(record.alerts[0].contains(Path("broken.jpg"))) << record.alerts;
    EXPECT_EQ(record.notifications, QStringList({"All images resized"}));
}

TEST_F(ResizeRestore, NoResizeWhenTheBackupCannotBeMade) {
    ASSERT_TRUE(MakeImage(Path("a.jpg"), 100, 100));
    const QByteArray a = Digest(Path("a.jpg"));
    // A file where the originals folder should be: no backup can be made.
    WriteFile(Path("originals"), "in the way");
    ZuvuroStrings::TailleAll = 50;
    ASSERT_TRUE(Resize());
    EXPECT_EQ(Digest(Path("a.jpg")), a);
    ASSERT_EQ(record.alerts.size(), 1);
    EXPECT_TRUE(record.alerts[0].contains(Path("a.jpg"))) << record.alerts;
}

TEST_F(ResizeRestore, RestoreKeepsWhatMatchesNoPicture) {
    ASSERT_TRUE(MakeImage(Path("a.jpg"), 100, 100));
    ASSERT_TRUE(QDir(dir.path()).mkdir("originals"));
    ASSERT_TRUE(MakeImage(Path("originals/a.jpg"), 30, 30));
    ASSERT_TRUE(MakeImage(Path("originals/lost.jpg"), 20, 20));
    const QByteArray backup = Digest(Path("originals/a.jpg"));
    ASSERT_TRUE(Restore());
    EXPECT_EQ(Digest(Path("a.jpg")), backup);
    EXPECT_EQ(Entries(Path("originals")), QStringList({"lost.jpg"}));

    // ":" names the picture folder itself: nothing is its own backup.
    ZuvuroFichiers::OriginalsFolderName = QStringLiteral(":");
    ASSERT_TRUE(Restore());
    EXPECT_EQ(Digest(Path("a.jpg")), backup);
    EXPECT_TRUE(QFile::exists(dir.path()));
}

TEST_F(ResizeRestore, BackupsOnAnotherDiskComeBackWhole) {
    QTemporaryDir other(QStringLiteral("/dev/shm/vignora-originals-XXXXXX"));
    if (!other.isValid())
        GTEST_SKIP() << "no second file system at /dev/shm";
    struct stat a {
    }, b{};
    if (::stat(QFile::encodeName(other.path()).constData(), &a) != 0 ||
        ::stat(QFile::encodeName(dir.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "/dev/shm is on the same file system";

    ASSERT_TRUE(MakeImage(Path("a.jpg"), 100, 100));
    const QByteArray original = Digest(Path("a.jpg"));
    ZuvuroFichiers::OriginalsFolderName = other.path();
    ZuvuroStrings::TailleAll = 50;
    ASSERT_TRUE(Resize());
    EXPECT_EQ(Digest(other.path() + "/a.jpg"), original);
    // The backup carries a fork of its own, which must come back with it.
    ASSERT_EQ(
        BatchTools::AddCustomIcon(Item(other.path() + "/a.jpg"), QByteArray("icns\0\0\0\x08", 8)),
        0);

    ASSERT_TRUE(Restore());
    EXPECT_EQ(Digest(Path("a.jpg")), original);
    EXPECT_TRUE(QFile::exists(Path("._a.jpg")));
    EXPECT_TRUE(Item(Path("a.jpg"))->FinderFlags() & BatchTools::kHasCustomIcon);
    EXPECT_EQ(Entries(dir.path()), QStringList({"._a.jpg", "a.jpg"})); // no temporary file left
    EXPECT_FALSE(QFile::exists(other.path()));                         // emptied, so removed
    EXPECT_TRUE(record.alerts.isEmpty()) << record.alerts;
}

// A run stopped part-way -- some pictures resized, one backed up but not yet
// rewritten, the rest untouched -- and run again gives exactly what one run
// gives: no picture is reduced twice, nor encoded again.
TEST_F(ResizeRestore, ARunDoneAgainGivesWhatOneRunGives) {
    const QStringList names = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.png"};
    const auto make = [&](const QString &folder) {
        QDir().mkpath(folder);
        for (int i = 0; i < names.size(); ++i)
            ASSERT_TRUE(MakeImage(folder + "/" + names[i], 300 + 40 * i, 200, "plasma:fractal"));
    };
    ZuvuroStrings::Size4Pics = SizeMode::LongestSide;
    ZuvuroStrings::TailleAll = 120;
    const QString once = Path("once");
    make(once);
    const QString again = Path("again");
    QDir().mkpath(again);
    for (const QString &n : names)
        ASSERT_TRUE(QFile::copy(once + "/" + n, again + "/" + n));
    const auto run = [&](const QString &folder) {
        auto w = std::make_shared<ResizeImages>();
        w->MyImagesFolder = GetFolderItem(folder);
        return RunWorker(w);
    };
    ASSERT_TRUE(run(once));
    ASSERT_TRUE(run(again));
    // The stop: c.jpg backed up but not rewritten, d.jpg and e.png untouched.
    ASSERT_TRUE(QFile::remove(again + "/c.jpg"));
    ASSERT_TRUE(QFile::copy(again + "/originals/c.jpg", again + "/c.jpg"));
    for (const char *n : {"d.jpg", "e.png"}) {
        ASSERT_TRUE(QFile::remove(again + "/" + n) && QFile::remove(again + "/originals/" + n));
        ASSERT_TRUE(QFile::copy(once + "/originals/" + n, again + "/" + n));
    }
    QFile::remove(again + "/e.jpg");
    ASSERT_TRUE(run(again));
    for (const QString &sub : {QString(), QStringLiteral("/originals")}) {
        const QStringList files = QDir(once + sub).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(QDir(again + sub).entryList(QDir::Files, QDir::Name), files);
        for (const QString &f : files)
            EXPECT_EQ(Digest(again + sub + "/" + f), Digest(once + sub + "/" + f)) << f;
    }
    // And once more, with everything done: nothing changes.
    const QByteArray a = Digest(again + "/a.jpg");
    ASSERT_TRUE(run(again));
    EXPECT_EQ(Digest(again + "/a.jpg"), a);
    EXPECT_EQ(Identify(again + "/a.jpg"), QSize(120, 80));
}
