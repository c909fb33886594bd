// Make pages on a folder that goes away while the command works (removed,
// moved, emptied, replaced by another), on one whose places are swapped for
// links, and on a folder with nothing to publish. The disk stand-in changes
// the folder just as the command puts the first file of a step in place: a
// thumbnail, a backup, a reduced picture, a picture page, a slideshow page,
// the index page, a decoration.
#include "DiskHooks.h"
#include "GalleryTestSupport.h"
#include "TestSupport.h"
#include "app/CommandStarters.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/PixelWork.h"
#include "framework/threads/Thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <QThreadPool>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>

using namespace GalleryTest;

namespace {

// The files under folder, hidden ones and those of its folders included,
// relative to it.
QStringList FilesUnder(const QString &folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

// The settings of every case: thumbnails and reductions made by the run,
// a frame copied beside it, and no banner drawn before it starts.
void Settings() {
    ZuvuroStrings::CreaMin = true;
    ZuvuroStrings::ThumbsAvailable = false;
    ZuvuroStrings::ResizeImagesWhileAll = true;
    ZuvuroStrings::TitleAsBanner = false;
    LoadFrame(QStringLiteral("WhiteMat"));
}

// What becomes of the folder.
enum class Way {
    Removed,  // rm -rf
    Moved,    // renamed away
    Emptied,  // what rm -rf leaves before it removes the folder itself
    Replaced, // moved away, and another folder of the same name made
};

struct Step {
    const char *name;
    // The file (relative to the picture folder) whose arrival is the point;
    // empty: the folder goes before the command's workers run.
    bool (*lands)(const QString &file);
    // Files of the later steps, none of which may be made.
    QStringList later;
    Way way;
    // The pass that reads the pictures had ended, with its own notices.
    bool afterTheReadingPass = false;
};

// The files the folder put in place of the picture folder holds.
const QStringList kReplacement = {"other.txt"};

// Empties the folder as rm -rf does before its last step. Only at a point
// where the command writes from the main context, once the pixel work under
// way is done: rm -rf does not wait for a writer, and a file written while
// it works on a folder stays there whoever wrote it. The main context is
// held meanwhile, so the command starts nothing more.
void Empty(const QString &folder) {
    ASSERT_EQ(QThread::currentThread(), qApp->thread());
    while (PixelPool()->activeThreadCount() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(TestSupport::Run("find", {folder, "-mindepth", "1", "-delete"}), 0);
}

QString Said(const Sandbox &box) {
    QStringList all;
    for (const Alert &a : box.alerts)
        all << a.heading + ": " + a.explanation;
    return all.join('\n');
}

void PrintTo(const Step &s, std::ostream *os) {
    *os << s.name;
}

bool IsPage(const QString &file) {
    return file.startsWith("html/") && !file.contains("/.") && file.endsWith(".html");
}

const QStringList kPages = {"html/*.html", "index.html"};

bool AtThumbnail(const QString &f) {
    return f.startsWith("mini/");
}
bool AtBackup(const QString &f) {
    return f.startsWith("originals/");
}
bool AtReduction(const QString &f) {
    return !f.contains('/') && f.endsWith(".jpg");
}
bool AtPicturePage(const QString &f) {
    return IsPage(f) && !f.startsWith("html/Slideshow");
}
bool AtSlideshowPage(const QString &f) {
    return IsPage(f) && f.startsWith("html/Slideshow");
}
bool AtIndexPage(const QString &f) {
    return f == "index.html";
}
bool AtDecoration(const QString &f) {
    return f.startsWith("files/");
}

const QStringList kAfterPictures = {"html/Slideshow*.html", "index.html"};
const QStringList kAfterSlideshow = {"index.html"};

// Emptied only where pages are written (from the main context); replaced at
// every point after the command took the folder.
const Step kSteps[] = {
    {"RemovedBeforeTheRun", nullptr, kPages, Way::Removed},
    {"MovedBeforeTheRun", nullptr, kPages, Way::Moved},
    {"RemovedAtTheFirstThumbnail", AtThumbnail, kPages, Way::Removed},
    {"MovedAtTheFirstThumbnail", AtThumbnail, kPages, Way::Moved},
    {"ReplacedAtTheFirstThumbnail", AtThumbnail, kPages, Way::Replaced},
    {"RemovedAtTheFirstBackup", AtBackup, kPages, Way::Removed},
    {"MovedAtTheFirstBackup", AtBackup, kPages, Way::Moved},
    {"ReplacedAtTheFirstBackup", AtBackup, kPages, Way::Replaced},
    {"RemovedAtTheFirstReduction", AtReduction, kPages, Way::Removed},
    {"MovedAtTheFirstReduction", AtReduction, kPages, Way::Moved},
    {"ReplacedAtTheFirstReduction", AtReduction, kPages, Way::Replaced},
    {"RemovedAtTheFirstPicturePage", AtPicturePage, kAfterPictures, Way::Removed, true},
    {"MovedAtTheFirstPicturePage", AtPicturePage, kAfterPictures, Way::Moved, true},
    {"EmptiedAtTheFirstPicturePage", AtPicturePage, kAfterPictures, Way::Emptied, true},
    {"ReplacedAtTheFirstPicturePage", AtPicturePage, kAfterPictures, Way::Replaced, true},
    {"RemovedAtTheFirstSlideshowPage", AtSlideshowPage, kAfterSlideshow, Way::Removed, true},
    {"MovedAtTheFirstSlideshowPage", AtSlideshowPage, kAfterSlideshow, Way::Moved, true},
    {"EmptiedAtTheFirstSlideshowPage", AtSlideshowPage, kAfterSlideshow, Way::Emptied, true},
    {"ReplacedAtTheFirstSlideshowPage", AtSlideshowPage, kAfterSlideshow, Way::Replaced, true},
    {"RemovedAtTheIndexPage", AtIndexPage, {}, Way::Removed, true},
    {"MovedAtTheIndexPage", AtIndexPage, {}, Way::Moved, true},
    {"EmptiedAtTheIndexPage", AtIndexPage, {}, Way::Emptied, true},
    {"ReplacedAtTheIndexPage", AtIndexPage, {}, Way::Replaced, true},
    {"RemovedAtTheFirstDecoration", AtDecoration, {}, Way::Removed},
    {"MovedAtTheFirstDecoration", AtDecoration, {}, Way::Moved},
    {"ReplacedAtTheFirstDecoration", AtDecoration, {}, Way::Replaced},
};

class MakePagesFolderGone : public ::testing::TestWithParam<Step> {};

// The command stops at its next step with one alert that names it and the
// folder; nothing is announced, the folder is not made anew where it was
// (the emptied one stays empty), the one put in its place is left as it
// was, and the moved folder holds no half-made file and nothing of the steps
// after the point.
TEST_P(MakePagesFolderGone, TheCommandStopsWithOneAlertAndMakesNothingAnew) {
    if (!TestSupport::HasTool("convert"))
        GTEST_SKIP() << "needs ImageMagick";
    const Step &step = GetParam();
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    const QString moved = box.Root() + "/Elsewhere";
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(MakeImage(photos + QStringLiteral("/p%1.jpg").arg(i), 320, 240));
    ASSERT_TRUE(MakeImage(photos + "/q.png", 200, 300, "xc:orange"));
    Settings();
    const auto gone = [&] {
        switch (step.way) {
        case Way::Removed:
            ASSERT_TRUE(TestSupport::RemoveTreeWhileWritten(photos));
            break;
        case Way::Moved:
            ASSERT_TRUE(QDir().rename(photos, moved));
            break;
        case Way::Emptied:
            Empty(photos);
            break;
        case Way::Replaced:
            ASSERT_TRUE(QDir().rename(photos, moved));
            ASSERT_TRUE(QDir().mkpath(photos + "/html"));
            ASSERT_TRUE(QFile(photos + "/other.txt").open(QIODevice::WriteOnly));
            break;
        }
    };
    {
        TestSupport::OnFirstRename lands(
            photos,
            [&](const QString &to) {
                return step.lands && step.lands(QDir(photos).relativeFilePath(to));
            },
            gone);
        ZuvuroInterface::MakePages(GetFolderItem(photos), false);
        if (!step.lands)
            gone();
        ASSERT_TRUE(WaitForAllWorkers());
        if (step.lands) {
            EXPECT_TRUE(lands.Fired()) << "the step was never reached";
        }
    }
    ASSERT_EQ(box.alerts.size(), 1u) << Said(box);
    EXPECT_EQ(box.alerts[0].heading, ZuvuroErreurs::AlertHeading("MKALHT"));
    EXPECT_TRUE(box.alerts[0].explanation.startsWith("Make pages: ")) << box.alerts[0].explanation;
    EXPECT_TRUE(box.alerts[0].explanation.contains('"' + photos + "\" was moved or removed"))
        << box.alerts[0].explanation;
    // What was done before the folder went may have said so; the command's
    // own end never comes.
    EXPECT_FALSE(box.notifications.contains("Make all completed")) << box.notifications;
    if (!step.afterTheReadingPass) {
        EXPECT_TRUE(box.notifications.isEmpty()) << box.notifications;
    }
    switch (step.way) {
    case Way::Removed:
    case Way::Moved:
        EXPECT_FALSE(QFileInfo::exists(photos)) << "made anew where it was";
        break;
    case Way::Emptied:
        EXPECT_EQ(FilesUnder(photos), QStringList()) << "made anew where it was";
        EXPECT_TRUE(QDir(photos).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        break;
    case Way::Replaced:
        EXPECT_EQ(FilesUnder(photos), kReplacement) << "written into the folder put in its place";
        break;
    }
    if (step.way == Way::Removed || step.way == Way::Emptied)
        return;
    const QStringList files = FilesUnder(moved);
    for (const QString &file : files) {
        EXPECT_FALSE(file.contains(".vgnew-")) << file;
        if (file.endsWith(".jpg") && !QFileInfo(file).fileName().startsWith("._")) {
            EXPECT_FALSE(QImage(moved + "/" + file).isNull()) << file;
        }
    }
    for (const QString &pattern : step.later) {
        const QFileInfo where(moved + "/" + pattern);
        EXPECT_TRUE(QDir(where.path()).entryList({where.fileName()}, QDir::Files).isEmpty())
            << pattern;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, MakePagesFolderGone, ::testing::ValuesIn(kSteps),
                         TestSupport::NameOfCase());

struct Swap {
    const char *name;
    QString place; // relative to the picture folder
    bool (*lands)(const QString &file);
};

void PrintTo(const Swap &s, std::ostream *os) {
    *os << s.name;
}

const Swap kSwaps[] = {
    {"PagesFolderAtTheFirstPicturePage", "html", AtPicturePage},
    {"PagesFolderAtTheFirstThumbnail", "html", AtThumbnail},
    {"ThumbnailsFolderAtTheFirstThumbnail", "mini", AtThumbnail},
    {"ThumbnailsFolderAtTheFirstBackup", "mini", AtBackup},
    {"OriginalsAtTheFirstBackup", "originals", AtBackup},
    {"OriginalsAtTheFirstReduction", "originals", AtReduction},
    {"FilesFolderAtTheFirstDecoration", "files", AtDecoration},
    {"FilesFolderAtTheFirstPicturePage", "files", AtPicturePage},
    {"DescriptionsAtTheFirstPicturePage", "descriptions", AtPicturePage},
    {"DescriptionsAtTheFirstThumbnail", "descriptions", AtThumbnail},
};

class MakePagesPlaceSwapped : public ::testing::TestWithParam<Swap> {};

// A place of the site (or the descriptions file) moved aside and a link to
// an outside folder put in its place while the command works: nothing is
// written where the link leads, the one alert names the link and where it
// leads, and the command's end is not announced.
TEST_P(MakePagesPlaceSwapped, NothingIsWrittenWhereTheLinkLeads) {
    if (!TestSupport::HasTool("convert"))
        GTEST_SKIP() << "needs ImageMagick";
    const Swap &swap = GetParam();
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    const QString outside = box.MakeFolder("Outside");
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(MakeImage(photos + QStringLiteral("/p%1.jpg").arg(i), 320, 240));
    for (const char *folder : {"html", "mini", "originals", "files"})
        ASSERT_TRUE(QDir().mkpath(photos + "/" + folder));
    QFile lines(photos + "/descriptions");
    ASSERT_TRUE(lines.open(QIODevice::WriteOnly));
    lines.write("first\nsecond\nthird\nfourth\n");
    lines.close();
    QFile theirs(outside + "/theirs.txt");
    ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
    theirs.write("somebody else's\n");
    theirs.close();
    Settings();
    const QString place = photos + "/" + swap.place;
    const bool file = swap.place == "descriptions";
    const QString target = file ? outside + "/theirs.txt" : outside;
    {
        TestSupport::OnFirstRename lands(
            photos,
            [&](const QString &to) { return swap.lands(QDir(photos).relativeFilePath(to)); },
            [&] { ASSERT_EQ(TestSupport::SwapForLink(place, target, place + ".aside"), ""); });
        ZuvuroInterface::MakePages(GetFolderItem(photos), false);
        ASSERT_TRUE(WaitForAllWorkers());
        EXPECT_TRUE(lands.Fired()) << "the step was never reached";
    }
    ASSERT_EQ(box.alerts.size(), 1u) << Said(box);
    EXPECT_EQ(box.alerts[0].heading, ZuvuroErreurs::AlertHeading("MKALHT"));
    EXPECT_TRUE(box.alerts[0].explanation.startsWith("Make pages: ")) << box.alerts[0].explanation;
    // A decoration may land before the command takes its places: the link
    // is then one that leads outside, which nobody accepted.
    EXPECT_TRUE(box.alerts[0].explanation.contains('"' + place + '"')) << box.alerts[0].explanation;
    EXPECT_TRUE(box.alerts[0].explanation.contains('"' + target + '"'))
        << box.alerts[0].explanation;
    EXPECT_FALSE(box.notifications.contains("Make all completed")) << box.notifications;
    EXPECT_EQ(FilesUnder(outside), QStringList{"theirs.txt"});
    EXPECT_EQ(ReadFile(outside + "/theirs.txt"), "somebody else's\n");
    EXPECT_TRUE(QFileInfo(place).isSymLink());
    for (const QString &left : FilesUnder(photos))
        EXPECT_FALSE(left.contains(".vgnew-")) << left;
}

INSTANTIATE_TEST_SUITE_P(Places, MakePagesPlaceSwapped, ::testing::ValuesIn(kSwaps),
                         TestSupport::NameOfCase());

// A folder with nothing to publish (a text file, a picture of the site's
// own): the command says so before anything starts, and writes no banner,
// no decoration, no thumbnail and no page.
TEST(MakePagesNothingToPublish, IsSaidAndNothingIsWritten) {
    Sandbox box;
    const QString photos = box.MakeFolder("Notes");
    QFile notes(photos + "/notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("just words\n");
    notes.close();
    Settings();
    ZuvuroStrings::TitleAsBanner = true;
    ZuvuroInterface::MakePages(GetFolderItem(photos), false);
    ASSERT_TRUE(WaitForAllWorkers());
    ASSERT_EQ(box.alerts.size(), 1u) << Said(box);
    EXPECT_EQ(box.alerts[0].heading, ZuvuroErreurs::AlertHeading("MAKPAG"));
    EXPECT_TRUE(box.alerts[0].explanation.contains('"' + photos + "\" holds no picture"))
        << box.alerts[0].explanation;
    EXPECT_TRUE(box.notifications.isEmpty()) << box.notifications;
    EXPECT_EQ(FilesUnder(photos), QStringList{"notes.txt"});
    EXPECT_EQ(QDir(photos).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"notes.txt"});
}

} // namespace
