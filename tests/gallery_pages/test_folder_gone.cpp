// Make pages on a folder that goes away while the command works, and on a
// folder with nothing to publish. The disk stand-in lets the folder go just
// as the command puts the first file of a step in place: a thumbnail, a
// backup, a reduced picture, a picture page, a slideshow page, the index
// page, a decoration.
#include "DiskHooks.h"
#include "GalleryTestSupport.h"
#include "TestSupport.h"
#include "app/CommandStarters.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace GalleryTest;

namespace {

bool WaitForAllWorkers() {
    QElapsedTimer clock;
    clock.start();
    while (Thread::ActiveCount() > 0 && clock.elapsed() < 90000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return Thread::ActiveCount() == 0;
}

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

struct Step {
    const char *name;
    // The file (relative to the picture folder) whose arrival is the point;
    // empty: the folder goes before the command's workers run.
    bool (*lands)(const QString &file);
    // Files of the later steps, none of which may be made.
    QStringList later;
    bool moved; // else removed
    // The pass that reads the pictures had ended, with its own notices.
    bool afterTheReadingPass = false;
};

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

const Step kSteps[] = {
    {"RemovedBeforeTheRun", nullptr, kPages, false},
    {"MovedBeforeTheRun", nullptr, kPages, true},
    {"RemovedAtTheFirstThumbnail", [](const QString &f) { return f.startsWith("mini/"); }, kPages,
     false},
    {"MovedAtTheFirstThumbnail", [](const QString &f) { return f.startsWith("mini/"); }, kPages,
     true},
    {"RemovedAtTheFirstBackup", [](const QString &f) { return f.startsWith("originals/"); }, kPages,
     false},
    {"MovedAtTheFirstBackup", [](const QString &f) { return f.startsWith("originals/"); }, kPages,
     true},
    {"RemovedAtTheFirstReduction",
     [](const QString &f) { return !f.contains('/') && f.endsWith(".jpg"); }, kPages, false},
    {"MovedAtTheFirstReduction",
     [](const QString &f) { return !f.contains('/') && f.endsWith(".jpg"); }, kPages, true},
    {"RemovedAtTheFirstPicturePage",
     [](const QString &f) { return IsPage(f) && !f.startsWith("html/Slideshow"); },
     {"html/Slideshow*.html", "index.html"},
     false,
     true},
    {"MovedAtTheFirstPicturePage",
     [](const QString &f) { return IsPage(f) && !f.startsWith("html/Slideshow"); },
     {"html/Slideshow*.html", "index.html"},
     true,
     true},
    {"RemovedAtTheFirstSlideshowPage",
     [](const QString &f) { return IsPage(f) && f.startsWith("html/Slideshow"); },
     {"index.html"},
     false,
     true},
    {"MovedAtTheFirstSlideshowPage",
     [](const QString &f) { return IsPage(f) && f.startsWith("html/Slideshow"); },
     {"index.html"},
     true,
     true},
    {"RemovedAtTheIndexPage", [](const QString &f) { return f == "index.html"; }, {}, false, true},
    {"MovedAtTheIndexPage", [](const QString &f) { return f == "index.html"; }, {}, true, true},
    {"RemovedAtTheFirstDecoration",
     [](const QString &f) { return f.startsWith("files/"); },
     {},
     false},
    {"MovedAtTheFirstDecoration",
     [](const QString &f) { return f.startsWith("files/"); },
     {},
     true},
};

class MakePagesFolderGone : public ::testing::TestWithParam<Step> {};

// The command stops at its next step with one alert that names it and the
// folder; nothing is announced, the folder is not made anew where it was,
// and the moved folder holds no half-made file and nothing of the steps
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
        if (step.moved)
            ASSERT_TRUE(QDir().rename(photos, moved));
        else
            ASSERT_TRUE(QDir(photos).removeRecursively());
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
    EXPECT_FALSE(QFileInfo::exists(photos)) << "made anew where it was";
    if (!step.moved)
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
