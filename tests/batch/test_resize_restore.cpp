// Resizing all pictures with their backups, and restoring the originals.
#include "BatchTestSupport.h"
#include "TestHost.h"
#include "TestSupport.h"
#include "batch/CustomIcons.h"
#include "batch/MakeCopyright.h"
#include "batch/ResizeImages.h"
#include "batch/RestoreAllImages.h"
#include "core/images/Descriptions.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Fonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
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

namespace {

// The commands that change pictures after backing them up, and the restore.
enum class Command { Resize, Watermark, Restore };

const char *NameOf(Command c) {
    switch (c) {
    case Command::Resize:
        return "resize";
    case Command::Watermark:
        return "watermark";
    case Command::Restore:
        return "restore";
    }
    return "?";
}

const char *NoticeOf(Command c) {
    switch (c) {
    case Command::Resize:
        return "All images resized";
    case Command::Watermark:
        return "Copyrights inserted into images";
    case Command::Restore:
        return "Originals restored";
    }
    return "?";
}

bool RunCommand(Command c, const Ref<FolderItem> &folder) {
    std::shared_ptr<BatchWorker> w;
    switch (c) {
    case Command::Resize:
        w = std::make_shared<ResizeImages>();
        break;
    case Command::Watermark: {
        auto stamp = std::make_shared<MakeCopyright>();
        stamp->MyCopyright = QStringLiteral("WW");
        w = stamp;
        break;
    }
    case Command::Restore:
        w = std::make_shared<RestoreAllImages>();
        break;
    }
    w->MyImagesFolder = folder;
    return RunWorker(w);
}

// sha256sum's digest of the file.
QByteArray Sha256(const QString &path) {
    QByteArray out;
    if (TestSupport::Run(QStringLiteral("sha256sum"), {path}, &out) != 0)
        return {};
    return out.left(64);
}

// sha256sum's line for every file under folder (links not followed), by
// their paths inside it.
QStringList DigestsUnder(const QString &folder) {
    QByteArray out;
    TestSupport::Run(QStringLiteral("sh"),
                     {QStringLiteral("-c"),
                      QStringLiteral("cd \"$0\" && find . -type f -print0 | sort -z | "
                                     "xargs -0 -r sha256sum"),
                      folder},
                     &out);
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A watermark that shows, so that a stamped picture differs from its file.
void WatermarkSettings() {
    ZuvuroFichiers::CopyrightPolice = 0;
    ZuvuroFichiers::CopyrightTextSize = 12;
    ZuvuroFichiers::CopyrightColor = Color(0, 0, 0);
    ZuvuroFichiers::CopyrightTransparency = 0;
    ZuvuroFichiers::CopyrightPictureIndex = 0;
    ZuvuroFichiers::CopyrightPosition = 6;
}

struct ReuseCase {
    const char *name;
    Command first;  // backs IMG_0001.JPG up
    Command second; // finds another photo under that name
};

void PrintTo(const ReuseCase &c, std::ostream *os) {
    *os << NameOf(c.first) << " then " << NameOf(c.second);
}

const ReuseCase kReuseCases[] = {
    {"ResizeThenResize", Command::Resize, Command::Resize},
    {"ResizeThenWatermark", Command::Resize, Command::Watermark},
    {"WatermarkThenResize", Command::Watermark, Command::Resize},
    {"WatermarkThenWatermark", Command::Watermark, Command::Watermark},
};

// The commands run with backups on, settings that change every picture, and
// what each run showed caught anew.
class BackedUpCommands : public BatchFixture {
  protected:
    void SetUp() override {
        BatchFixture::SetUp();
        if (IsSkipped())
            return;
        if (!TestSupport::HasTool(QStringLiteral("sha256sum")))
            GTEST_SKIP() << "sha256sum is not installed";
        if (FontCount() == 0)
            GTEST_SKIP() << "no fonts installed";
        ZuvuroStrings::BackupImages = false; // backups on
        ZuvuroStrings::Size4Pics = SizeMode::LongestSide;
        ZuvuroStrings::TailleAll = 80;
        WatermarkSettings();
    }
    bool Run(Command c) {
        record = Record();
        return RunCommand(c, Folder());
    }
    // Only its own notice, or none.
    bool Announced(Command c) const { return record.notifications.contains(NoticeOf(c)); }
};

class ReusedName : public BackedUpCommands, public ::testing::WithParamInterface<ReuseCase> {};

} // namespace

// A camera whose counter starts again puts another photo under a name that
// was backed up: that photo is changed by nothing, restore does not put the
// old photo's backup over it, and both photos stay whole; the alert names
// it and the way out, which then works.
TEST_P(ReusedName, BothPhotosStayWhole) {
    const ReuseCase &c = GetParam();
    ASSERT_TRUE(MakeImage(Path("IMG_0001.JPG"), 320, 240, "gradient:red-blue"));
    ASSERT_TRUE(MakeImage(Path("IMG_0002.JPG"), 320, 240, "gradient:skyblue-tan"));
    const QByteArray first = Sha256(Path("IMG_0001.JPG")), other = Sha256(Path("IMG_0002.JPG"));
    ASSERT_TRUE(Run(c.first));
    ASSERT_EQ(Sha256(Path("originals/IMG_0001.JPG")), first);
    ASSERT_TRUE(record.alerts.isEmpty()) << record.alerts;
    ASSERT_TRUE(Announced(c.first));

    // The new photo, of the same size as the old one, as a camera makes it.
    ASSERT_TRUE(QFile::remove(Path("IMG_0001.JPG")));
    ASSERT_TRUE(MakeImage(Path("IMG_0001.JPG"), 320, 240, "gradient:green-yellow"));
    const QByteArray second = Sha256(Path("IMG_0001.JPG"));
    const QByteArray otherOnce = Sha256(Path("IMG_0002.JPG"));
    // Other settings, so that the other picture is changed again.
    ZuvuroStrings::TailleAll = 60;
    ZuvuroFichiers::CopyrightPosition = 0;
    ASSERT_TRUE(Run(c.second));
    EXPECT_EQ(Sha256(Path("IMG_0001.JPG")), second) << "the new photo was changed";
    EXPECT_EQ(Sha256(Path("originals/IMG_0001.JPG")), first);
    EXPECT_NE(Sha256(Path("IMG_0002.JPG")), otherOnce) << "the other picture is done all the same";
    EXPECT_FALSE(Announced(c.second)) << record.notifications;
    ASSERT_EQ(record.alerts.size(), 1) << record.alerts;
    EXPECT_TRUE(record.alerts[0].contains("1 of 2 pictures were done")) << record.alerts[0];
    EXPECT_TRUE(record.alerts[0].contains(Path("IMG_0001.JPG") + ": ")) << record.alerts[0];
    EXPECT_TRUE(record.alerts[0].contains(Path("originals/IMG_0001.JPG"))) << record.alerts[0];
    EXPECT_TRUE(record.alerts[0].contains("rename this picture")) << record.alerts[0];
    EXPECT_FALSE(record.alerts[0].contains(Path("IMG_0002.JPG"))) << record.alerts[0];

    // The restore keeps the new photo, and the old one in the originals
    // folder; the other picture comes back.
    ASSERT_TRUE(Run(Command::Restore));
    EXPECT_EQ(Sha256(Path("IMG_0001.JPG")), second);
    EXPECT_EQ(Sha256(Path("originals/IMG_0001.JPG")), first);
    EXPECT_EQ(Sha256(Path("IMG_0002.JPG")), other);
    EXPECT_FALSE(Announced(Command::Restore)) << record.notifications;
    ASSERT_EQ(record.alerts.size(), 1) << record.alerts;
    EXPECT_TRUE(record.alerts[0].contains(Path("IMG_0001.JPG") + ": ")) << record.alerts[0];
    EXPECT_TRUE(record.alerts[0].contains(Path("originals/IMG_0001.JPG"))) << record.alerts[0];

    // The way out: renamed, the new photo gets a backup of its own, and the
    // restore gives it back; the old photo is still whole.
    ASSERT_TRUE(QFile::rename(Path("IMG_0001.JPG"), Path("IMG_0001b.JPG")));
    ASSERT_TRUE(Run(c.second));
    EXPECT_TRUE(record.alerts.isEmpty()) << record.alerts;
    EXPECT_TRUE(Announced(c.second));
    EXPECT_NE(Sha256(Path("IMG_0001b.JPG")), second);
    ASSERT_TRUE(Run(Command::Restore));
    EXPECT_TRUE(record.alerts.isEmpty()) << record.alerts;
    EXPECT_TRUE(Announced(Command::Restore));
    EXPECT_EQ(Sha256(Path("IMG_0001b.JPG")), second);
    EXPECT_EQ(Sha256(Path("IMG_0002.JPG")), other);
    EXPECT_EQ(Sha256(Path("originals/IMG_0001.JPG")), first);
}

INSTANTIATE_TEST_SUITE_P(Commands, ReusedName, ::testing::ValuesIn(kReuseCases),
                         TestSupport::NameOfCase());

// The state folder takes nothing after a resize (made read-only): the
// watermark that follows cannot write what it made of the pictures, and
// says so, naming the record; the restore then leaves the pictures as they
// are (it cannot tell them from other photos of their names) and says that
// this is why, not that they are other pictures.
TEST_F(BackedUpCommands, ARecordThatCannotBeWrittenIsNamedAndTheRestoreSaysWhy) {
    if (TestSupport::RanAsOrdinaryUser())
        return;
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(MakeImage(Path(name), 320, 240, "gradient:red-blue"));
    ASSERT_TRUE(Run(Command::Resize));
    ASSERT_TRUE(record.alerts.isEmpty()) << record.alerts;
    const QString records = qEnvironmentVariable("XDG_STATE_HOME") + "/vignora/backups";
    const QStringList written = QDir(records).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1) << written.join(' ').toStdString();
    const QString backups = records + "/" + written.first();
    ASSERT_EQ(::chmod(QFile::encodeName(records).constData(), 0500), 0);
    struct Writable {
        QString folder;
        ~Writable() { ::chmod(QFile::encodeName(folder).constData(), 0700); }
    } writableAgain{records};

    ASSERT_TRUE(Run(Command::Watermark));
    ASSERT_EQ(record.alerts.size(), 1) << record.alerts;
    EXPECT_TRUE(record.alerts[0].contains("could not be written")) << record.alerts[0];
    EXPECT_TRUE(record.alerts[0].contains(backups)) << record.alerts[0];

    const QByteArray stamped = Sha256(Path("a.jpg"));
    ASSERT_TRUE(Run(Command::Restore));
    EXPECT_EQ(Sha256(Path("a.jpg")), stamped);
    ASSERT_EQ(record.alerts.size(), 1) << record.alerts;
    const QString &alert = record.alerts[0];
    EXPECT_TRUE(alert.contains("0 of 3 pictures were done")) << alert;
    EXPECT_EQ(alert.count("could not write its record of what it made of it (" + backups), 3)
        << alert;
    EXPECT_FALSE(alert.contains("it is not the picture that was made")) << alert;
}

namespace {

// A backup in the originals folder that is a link to a file outside the
// picture folder: for each command, and for a picture that its JPEG
// replaces in place and one of another kind (a PNG, whose JPEG is written
// beside it).
struct LinkedBackupCase {
    const char *name;
    Command command;
    const char *picture;
};

void PrintTo(const LinkedBackupCase &c, std::ostream *os) {
    *os << NameOf(c.command) << " of " << c.picture;
}

const LinkedBackupCase kLinkedBackupCases[] = {
    {"RestoreJPEG", Command::Restore, "a.jpg"},    {"ResizeJPEG", Command::Resize, "a.jpg"},
    {"ResizePNG", Command::Resize, "a.png"},       {"WatermarkJPEG", Command::Watermark, "a.jpg"},
    {"WatermarkPNG", Command::Watermark, "a.png"},
};

class LinkedBackup : public BackedUpCommands,
                     public ::testing::WithParamInterface<LinkedBackupCase> {};

} // namespace

// The link is neither read, nor moved into the picture folder (restore
// renamed it over the picture), nor replaced by a backup; the picture stays
// as it is, nothing of the outside file lands in the folder, and the alert
// names the link and where it leads.
TEST_P(LinkedBackup, IsNeitherReadNorMovedAndIsNamed) {
    const LinkedBackupCase &c = GetParam();
    QTemporaryDir outside;
    const QString secret = outside.path() + "/secret.jpg";
    ASSERT_TRUE(MakeImage(secret, 320, 240, "gradient:black-white"));
    ASSERT_TRUE(MakeImage(Path(c.picture), 320, 240, "gradient:red-blue"));
    ASSERT_TRUE(MakeImage(Path("b.jpg"), 320, 240, "gradient:skyblue-tan"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("originals"));
    const QString link = Path(QStringLiteral("originals/") + c.picture);
    ASSERT_TRUE(QFile::link(secret, link));
    const QByteArray picture = Sha256(Path(c.picture)), outsider = Sha256(secret);

    ASSERT_TRUE(Run(c.command));
    EXPECT_EQ(Sha256(Path(c.picture)), picture);
    EXPECT_FALSE(QFileInfo(Path(c.picture)).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), secret);
    EXPECT_EQ(Sha256(secret), outsider);
    for (const QString &line : DigestsUnder(dir.path()))
        EXPECT_FALSE(line.startsWith(outsider)) << line.toStdString();
    EXPECT_FALSE(Announced(c.command)) << record.notifications;
    ASSERT_EQ(record.alerts.size(), 1) << record.alerts;
    EXPECT_TRUE(record.alerts[0].contains(Path(c.picture) + ": ")) << record.alerts[0];
    EXPECT_TRUE(record.alerts[0].contains(link + ") is a link to \"" + secret + '"'))
        << record.alerts[0];
}

INSTANTIATE_TEST_SUITE_P(Commands, LinkedBackup, ::testing::ValuesIn(kLinkedBackupCases),
                         TestSupport::NameOfCase());

namespace {

// Originals settings that put the backups where the folder's own pictures
// are.
struct PlaceCase {
    const char *name;
    std::function<void(const QString &photos)> prepare;
    // What the alert names: the place, as a path inside the picture folder
    // or as written.
    QString named;
};

void PrintTo(const PlaceCase &c, std::ostream *os) {
    *os << c.name;
}

const PlaceCase kPlaceCases[] = {
    {"ALinkToTheFolderItself",
     [](const QString &photos) {
         ASSERT_TRUE(QFile::link(QStringLiteral("."), photos + "/originals"));
     },
     "/originals\""},
    {"TheSettingColon",
     [](const QString &) { ZuvuroFichiers::OriginalsFolderName = QStringLiteral(":"); },
     "is the picture folder"},
    {"ALinkToAFolderOfPictures",
     [](const QString &photos) {
         ASSERT_TRUE(QDir().mkpath(photos + "/trip"));
         // Another photo under the name of one of the folder's.
         ASSERT_TRUE(MakeImage(photos + "/trip/b.jpg", 200, 150, "gradient:green-yellow"));
         ASSERT_TRUE(QFile::link(QStringLiteral("trip"), photos + "/originals"));
     },
     "/trip\", another folder of the picture folder"},
    {"TheSkippedFolder",
     [](const QString &photos) {
         ASSERT_TRUE(QDir().mkpath(photos + "/skipped"));
         ASSERT_TRUE(MakeImage(photos + "/skipped/b.jpg", 200, 150, "gradient:green-yellow"));
         ZuvuroFichiers::OriginalsFolderName = QStringLiteral("skipped");
     },
     "it is also the folder of Skipped Images"},
    {"TheSettingDot",
     [](const QString &) { ZuvuroFichiers::OriginalsFolderName = QStringLiteral("."); },
     "The folder setting \".\" (Backup, on the Folders page of the settings) names no folder"},
};

class NotAPlaceApart : public BatchFixture, public ::testing::WithParamInterface<PlaceCase> {};

} // namespace

// Originals that are the picture folder, or a folder of its pictures, or
// none at all: each command that keeps backups there or takes them back is
// refused before anything is written, with an alert that names the place,
// and no notice; every picture is as it was.
TEST_P(NotAPlaceApart, EveryPictureStaysWhole) {
    const PlaceCase &c = GetParam();
    if (!TestSupport::HasTool(QStringLiteral("sha256sum")))
        GTEST_SKIP() << "sha256sum is not installed";
    if (FontCount() == 0)
        GTEST_SKIP() << "no fonts installed";
    for (const char *name : {"a.jpg", "b.jpg", "c.png"})
        ASSERT_TRUE(MakeImage(Path(name), 640, 480));
    ZuvuroStrings::BackupImages = false;
    ZuvuroStrings::TailleAll = 64;
    WatermarkSettings();
    c.prepare(dir.path());
    const QStringList before = DigestsUnder(dir.path());
    ASSERT_EQ(before.size(),
              c.named.contains("another folder") || c.named.contains("Skipped") ? 4 : 3);
    for (Command command : {Command::Resize, Command::Watermark, Command::Restore}) {
        SCOPED_TRACE(NameOf(command));
        record = Record();
        ASSERT_TRUE(RunCommand(command, Folder()));
        EXPECT_EQ(DigestsUnder(dir.path()), before);
        EXPECT_TRUE(record.notifications.isEmpty()) << record.notifications;
        ASSERT_EQ(record.alerts.size(), 1) << record.alerts;
        EXPECT_TRUE(record.alerts[0].contains(c.named)) << record.alerts[0];
        EXPECT_FALSE(record.alerts[0].contains("An object that was needed is missing"))
            << record.alerts[0];
    }
    EXPECT_FALSE(QFileInfo::exists(Path("originals")) && !QFileInfo(Path("originals")).isSymLink());
}

INSTANTIATE_TEST_SUITE_P(Places, NotAPlaceApart, ::testing::ValuesIn(kPlaceCases),
                         TestSupport::NameOfCase());

// A picture whose backup cannot be made is left as it is; the others are
// resized, the run posts no notice of success, and its one alert says how
// many were done and names the one that was not.
TEST_F(ResizeRestore, ABackupThatCannotBeMadeLeavesNoSuccess) {
    if (!TestSupport::HasTool(QStringLiteral("sha256sum")))
        GTEST_SKIP() << "sha256sum is not installed";
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(MakeImage(Path(name), 200, 100));
    const QByteArray b = Sha256(Path("b.jpg"));
    // A folder where b's backup would go.
    ASSERT_TRUE(QDir().mkpath(Path("originals/b.jpg")));
    ZuvuroStrings::TailleAll = 50;
    ASSERT_TRUE(Resize());
    EXPECT_EQ(Sha256(Path("b.jpg")), b);
    EXPECT_EQ(Identify(Path("a.jpg")), QSize(50, 25));
    EXPECT_EQ(Identify(Path("c.jpg")), QSize(50, 25));
    EXPECT_TRUE(record.notifications.isEmpty()) << record.notifications;
    ASSERT_EQ(record.alerts.size(), 1) << record.alerts;
    const QString &alert = record.alerts[0];
    EXPECT_TRUE(alert.contains("(RSZIMG)")) << alert;
    EXPECT_TRUE(alert.contains("2 of 3 pictures were done")) << alert;
    EXPECT_TRUE(alert.contains(Path("b.jpg") + ": no backup copy could be made")) << alert;
    EXPECT_FALSE(alert.contains(Path("a.jpg"))) << alert;
    EXPECT_FALSE(alert.contains(Path("c.jpg"))) << alert;
}

// The other photo arrives under the backed-up name while the restore works,
// at each of its steps: whenever it comes, the restore never puts the old
// photo's backup over it. Either the restore was at that picture first (the
// old photo came back, and the arrival took its place, as the user's own
// copy does), or it finds the other photo there and leaves it, with the old
// one's backup, and says so.
TEST_F(ResizeRestore, APhotoArrivingWhileTheRestoreWorksIsNeverReplaced) {
    if (!TestSupport::HasTool(QStringLiteral("sha256sum")))
        GTEST_SKIP() << "sha256sum is not installed";
    TestSupport::TestHost &host = TestSupport::TheTestHost();
    ASSERT_TRUE(MakeImage(Path("arriving.jpg"), 320, 240, "gradient:green-yellow"));
    const QByteArray arriving = Sha256(Path("arriving.jpg"));
    ZuvuroStrings::TailleAll = 80;
    for (int k = 0; k <= 5; ++k) {
        SCOPED_TRACE(k);
        const QString photos = Path(QStringLiteral("Photos%1").arg(k));
        ASSERT_TRUE(QDir().mkpath(photos));
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(MakeImage(photos + QStringLiteral("/p%1.jpg").arg(i), 320, 240));
        const QByteArray first = Sha256(photos + "/p2.jpg");
        auto resize = std::make_shared<ResizeImages>();
        resize->MyImagesFolder = GetFolderItem(photos);
        ASSERT_TRUE(RunWorker(resize));

        record = Record();
        host.Reset();
        auto restore = std::make_shared<RestoreAllImages>();
        restore->MyImagesFolder = GetFolderItem(photos);
        restore->Run();
        ASSERT_TRUE(TestSupport::RunUntil(
            [&] { return host.ProgressSteps >= k || restore->HasEnded(); }, 60000));
        // As a camera's import puts it: whole, under the name.
        ASSERT_TRUE(QFile::copy(Path("arriving.jpg"), photos + "/.importing"));
        ASSERT_EQ(::rename(QFile::encodeName(photos + "/.importing").constData(),
                           QFile::encodeName(photos + "/p2.jpg").constData()),
                  0);
        ASSERT_TRUE(TestSupport::RunUntil([&] { return restore->HasEnded(); }, 60000));
        EXPECT_EQ(Sha256(photos + "/p2.jpg"), arriving);
        const bool named =
            !record.alerts.isEmpty() && record.alerts[0].contains(photos + "/p2.jpg");
        if (named) {
            EXPECT_EQ(Sha256(photos + "/originals/p2.jpg"), first);
            EXPECT_TRUE(record.notifications.isEmpty()) << record.notifications;
        } else {
            EXPECT_FALSE(QFileInfo::exists(photos + "/originals/p2.jpg"));
            EXPECT_TRUE(record.alerts.isEmpty()) << record.alerts;
        }
    }
}
