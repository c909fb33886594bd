// Make pages on a disk that fills up, started as every command is (through
// the folder's queue of commands), with its alerts answered as soon as they
// come: the command's workers stop one by one, each at its next write, some
// of them after the first alert was answered. The user is told once that
// the disk is full, whichever step met it first, and no success is posted.
#include "DiskHooks.h"
#include "GalleryTestSupport.h"
#include "TestSupport.h"
#include "app/CommandQueue.h"
#include "app/CommandStarters.h"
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
#include <QMap>
#include <QStorageInfo>
#include <gtest/gtest.h>
#include <ostream>

using namespace GalleryTest;

namespace {

struct FullCase {
    const char *name;
    long long bytes; // what still fits
    bool closeFails;
    bool banner; // drawn by the command's start, before its workers
};

void PrintTo(const FullCase &c, std::ostream *os) {
    *os << c.name;
}

const FullCase kCases[] = {
    {"NothingFitsFromTheBanner", 0, false, true},
    {"EveryCloseFailsFromTheBanner", 1LL << 30, true, true},
    {"NothingFitsForTheWorkers", 0, false, false},
    {"EveryCloseFailsForTheWorkers", 1LL << 30, true, false},
    {"FullPartWay", 60000, false, false},
};

// Noise that JPEG cannot squeeze much: a good 30 KB a picture.
QMap<QString, QByteArray> FourPictures(const QString &folder) {
    QMap<QString, QByteArray> written;
    for (int i = 0; i < 4; ++i) {
        const int seed = 11 + i * 17;
        QImage image(320, 240, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * seed) & 255, (y * 7 + seed) & 255, (x ^ y) & 255));
        const QString name = QStringLiteral("photo%1.jpg").arg(i);
        if (image.save(folder + "/" + name, "JPEG", 90))
            written.insert(name, ReadFile(folder + "/" + name));
    }
    return written;
}

// Thumbnails, reduced pictures with their backups, and the frame's pieces
// copied by workers of their own, all side by side.
void Settings(bool banner) {
    ZuvuroStrings::CreaMin = true;
    ZuvuroStrings::ThumbsAvailable = false;
    ZuvuroStrings::ResizeImagesWhileAll = true;
    ZuvuroStrings::TitleAsBanner = banner;
    LoadFrame(QStringLiteral("WhiteMat"));
}

// Make pages on photos as a script or the menu starts it; true once the
// command and all its workers have ended.
bool MakePagesAsACommand(const QString &photos) {
    const Ref<FolderItem> folder = GetFolderItem(photos);
    if (!CommandQueue::Take(photos, [folder] { ZuvuroInterface::MakePages(folder, false); }))
        return false;
    const auto ended = [&] {
        return CommandQueue::Pending(photos) == 0 && Thread::ActiveCount() == 0;
    };
    QElapsedTimer clock;
    clock.start();
    while (!ended() && clock.elapsed() < 90000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return ended();
}

QString Said(const Sandbox &box) {
    QStringList all;
    for (const Alert &a : box.alerts)
        all << a.heading + ": " + a.explanation;
    return all.join('\n');
}

class MakePagesFullDisk : public ::testing::TestWithParam<FullCase> {};

TEST_P(MakePagesFullDisk, TheCommandSaysOnceThatTheDiskIsFullAndLosesNothing) {
    const FullCase &c = GetParam();
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    const QMap<QString, QByteArray> originals = FourPictures(photos);
    ASSERT_EQ(originals.size(), 4);
    Settings(c.banner);

    vg_disk_fill(QFile::encodeName(photos).constData(), c.bytes, c.closeFails);
    const bool ended = MakePagesAsACommand(photos);
    vg_disk_clear();
    ASSERT_TRUE(ended) << "the command did not end";

    ASSERT_EQ(box.alerts.size(), 1u) << Said(box);
    EXPECT_TRUE(box.alerts[0].explanation.contains("is full")) << Said(box);
    EXPECT_TRUE(box.alerts[0].explanation.contains('"' + QStorageInfo(photos).rootPath() + '"'))
        << Said(box);
    EXPECT_FALSE(box.notifications.contains("Make all completed")) << box.notifications;

    for (auto it = originals.cbegin(); it != originals.cend(); ++it) {
        const QByteArray now = ReadFile(photos + "/" + it.key());
        EXPECT_FALSE(now.isEmpty()) << it.key();
        if (now != it.value()) {
            EXPECT_EQ(ReadFile(photos + "/originals/" + it.key()), it.value()) << it.key();
        }
    }
    QDirIterator files(photos, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        EXPECT_GT(file.size(), 0) << file.filePath();
        EXPECT_FALSE(file.fileName().startsWith('.')) << file.filePath();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MakePagesFullDisk, ::testing::ValuesIn(kCases),
                         TestSupport::NameOfCase());

// Once the command has ended, the next one on the full disk says it again:
// the first one's alert is no reason to keep quiet about another's.
TEST(MakePagesFullDiskAgain, EachCommandSaysItOnce) {
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ASSERT_EQ(FourPictures(photos).size(), 4);
    Settings(false);

    vg_disk_fill(QFile::encodeName(photos).constData(), 0, false);
    const bool ended = MakePagesAsACommand(photos) && MakePagesAsACommand(photos);
    vg_disk_clear();
    ASSERT_TRUE(ended) << "a command did not end";

    ASSERT_EQ(box.alerts.size(), 2u) << Said(box);
    for (const Alert &alert : box.alerts)
        EXPECT_TRUE(alert.explanation.contains("is full")) << Said(box);
    EXPECT_FALSE(box.notifications.contains("Make all completed")) << box.notifications;
}

} // namespace
