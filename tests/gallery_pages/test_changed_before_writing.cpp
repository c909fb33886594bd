// The commands that read a picture and write its new version behind the
// run (make pages' resize step, resize, watermark) while the user goes on
// working: between the run's check of a picture and the write of its new
// version, the picture is moved to the Trash, or another photo is put under
// its name. The disk stand-in makes the change just as the new version is
// complete, before it is put in place.
#include "DiskHooks.h"
#include "GalleryTestSupport.h"
#include "TestSupport.h"
#include "batch/MakeCopyright.h"
#include "batch/ResizeImages.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Fonts.h"
#include "framework/threads/Thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace GalleryTest;

namespace {

QByteArray Sha256(const QString &path) {
    QByteArray out;
    if (TestSupport::Run("sha256sum", {path}, &out) != 0)
        return "(unreadable " + path.toUtf8() + ")";
    return out.left(64);
}

bool RunBatch(const std::shared_ptr<BatchWorker> &worker) {
    worker->Run();
    QElapsedTimer clock;
    clock.start();
    while (Thread::ActiveCount() > 0 && clock.elapsed() < 90000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return Thread::ActiveCount() == 0;
}

struct Command {
    const char *name;
    std::function<bool(const QString &photos)> run;
    QString code;    // of its alerts
    QString success; // the notice it posts when all went well
};

const Command kCommands[] = {
    {"MakePages",
     [](const QString &photos) {
         ZuvuroStrings::CreaMin = true;
         ZuvuroStrings::ThumbsAvailable = false;
         ZuvuroStrings::ResizeImagesWhileAll = true;
         ZuvuroStrings::TitleAsBanner = false;
         LoadFrame(QStringLiteral("WhiteMat"));
         return RunMakeAll(GetFolderItem(photos));
     },
     "MKALHT", "All images resized"},
    {"ResizeImages",
     [](const QString &photos) {
         auto w = std::make_shared<ResizeImages>();
         w->MyImagesFolder = GetFolderItem(photos);
         return RunBatch(w);
     },
     "RSZIMG", "All images resized"},
    {"AddWatermark",
     [](const QString &photos) {
         ZuvuroFichiers::CopyrightPictureIndex = 0;
         auto w = std::make_shared<MakeCopyright>();
         w->MyImagesFolder = GetFolderItem(photos);
         w->MyCopyright = QStringLiteral("WW");
         return RunBatch(w);
     },
     "MAKCOP", "Copyrights inserted into images"},
};

struct Change {
    const char *name;
    std::function<void(const QString &photos, const QString &next)> make;
    bool anotherPhoto; // the name then holds next, else nothing
    // The picture it befalls; a PNG's JPEG is written beside it, at a name
    // found free.
    QString picture = QStringLiteral("p1.jpg");
};

const Change kChanges[] = {
    {"MovedToTheTrash",
     [](const QString &photos, const QString &) {
         ASSERT_TRUE(QFile::moveToTrash(photos + "/p1.jpg"));
     },
     false},
    {"AnotherPhotoUnderItsName",
     [](const QString &photos, const QString &next) {
         ASSERT_TRUE(QFile::moveToTrash(photos + "/p1.jpg"));
         ASSERT_TRUE(QFile::copy(next, photos + "/p1.jpg"));
     },
     true},
    {"AnotherPhotoUnderItsJPEGsName",
     [](const QString &photos, const QString &next) {
         ASSERT_TRUE(QFile::copy(next, photos + "/p1.jpg"));
     },
     true, QStringLiteral("p1.png")},
};

struct Case {
    std::string name;
    const Command *command;
    const Change *change;
};

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Command &command : kCommands)
        for (const Change &change : kChanges)
            cases.push_back({std::string(command.name) + "_" + change.name, &command, &change});
    return cases;
}

class ChangedBeforeWriting : public ::testing::TestWithParam<Case> {};

} // namespace

// The picture found changed is left as it is (nothing made at a name the
// user emptied, the new photo whole), named once in the run's one alert
// (as changed, or for where it went when it left the folder), and the run
// posts no success; the other pictures are done.
TEST_P(ChangedBeforeWriting, ThePictureThereNowIsLeftAlone) {
    if (!TestSupport::HasTool("convert") || !TestSupport::HasTool("identify"))
        GTEST_SKIP() << "needs ImageMagick";
    const Case &c = GetParam();
    if (c.command->code == "MAKCOP" && FontCount() == 0)
        GTEST_SKIP() << "no fonts installed";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    const QString picture = photos + "/" + c.change->picture;
    for (const QString &name :
         {QStringLiteral("p0.jpg"), c.change->picture, QStringLiteral("p2.jpg")})
        ASSERT_TRUE(MakeImage(photos + "/" + name, 320, 240));
    const QString next = box.Root() + "/next.jpg";
    ASSERT_TRUE(MakeImage(next, 200, 150, "xc:orange"));
    const QByteArray before = Sha256(photos + "/p0.jpg");
    const QByteArray first = Sha256(picture);
    ZuvuroStrings::BackupImages = false; // backups kept
    ZuvuroStrings::TailleAll = 100;
    ZuvuroStrings::Size4Pics = SizeMode::LongestSide;
    {
        TestSupport::OnFirstClose written(
            photos,
            [&](const QString &path) {
                const QFileInfo file(path);
                return file.absolutePath() == photos && file.fileName().startsWith(".p1.jpg.");
            },
            [&] { c.change->make(photos, next); });
        ASSERT_TRUE(c.command->run(photos));
        ASSERT_TRUE(written.Fired()) << "no new version of the picture was written";
    }
    if (c.change->anotherPhoto) {
        EXPECT_EQ(Sha256(photos + "/p1.jpg"), Sha256(next)) << "the new photo was written over";
    } else {
        EXPECT_FALSE(QFileInfo::exists(photos + "/p1.jpg")) << "made anew where it left";
    }
    if (c.change->picture.endsWith(".png")) {
        EXPECT_EQ(Sha256(picture), first) << "set aside for a JPEG that is not there";
    }
    // A JPEG is backed up before it is replaced; a PNG perhaps not, as
    // it is not replaced.
    if (!c.change->picture.endsWith(".png") ||
        QFileInfo::exists(photos + "/originals/" + c.change->picture)) {
        EXPECT_EQ(Sha256(photos + "/originals/" + c.change->picture), first);
    }
    for (const QString &other : {QStringLiteral("p0.jpg"), QStringLiteral("p2.jpg")})
        EXPECT_NE(Sha256(photos + "/" + other), before) << other.toStdString() << " not done";
    QStringList said;
    int named = 0;
    for (const Alert &a : box.alerts) {
        said << a.heading + "|" + a.explanation;
        if (a.heading.contains(c.command->code))
            named += int(a.explanation.count(picture + ": "));
    }
    EXPECT_EQ(named, 1) << said.join("\n").toStdString();
    const QString all = said.join("\n");
    EXPECT_TRUE(all.contains(picture + ": it changed while the command worked on it") ||
                (!c.change->anotherPhoto && all.contains(picture + ": no longer in the folder")))
        << all.toStdString();
    EXPECT_FALSE(box.notifications.contains(c.command->success)) << box.notifications.join(", ");
    for (const QString &left : QDir(photos).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(left.contains(".vgnew-")) << left.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, ChangedBeforeWriting, ::testing::ValuesIn(AllCases()),
                         TestSupport::NameOfCase());
