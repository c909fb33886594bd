// The decoration copy workers, run as the make-pages command starts them.
#include "GalleryTestSupport.h"
#include "core/images/BundlePaths.h"
#include "core/images/DecorationLibrary.h"
#include "core/images/SiteOwnFiles.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "gallery/CopyBckPlane.h"
#include "gallery/CopyCdre.h"
#include "gallery/CopyHome.h"
#include "gallery/CopyNextPrevious.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace GalleryTest;
using ZuvuroFichiers::IsSiteOwnFile;

namespace {

// Starts every worker at once, as the command does, and waits for them all.
template <class... W> bool RunAll(const Ref<W> &...workers) {
    (workers->Run(), ...);
    QElapsedTimer clock;
    clock.start();
    auto ended = [&] { return (workers->HasEnded() && ...); };
    while (!ended() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return ended();
}

template <class W> Ref<W> Worker(const QString &folder, const QString &nam = {}) {
    Ref<W> w = MakeRef<W>();
    w->MyImagesFolder = GetFolderItem(folder);
    if constexpr (requires { w->nam; })
        w->nam = nam;
    return w;
}

bool RunFrameWorkers(const QString &folder) {
    bool ok = true;
    for (const QString &piece : ZuvuroFichiers::FramePieceNames())
        ok = RunAll(Worker<CopyCdre>(folder, piece)) && ok;
    return ok;
}

void Write(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path;
    f.write(bytes);
}

QString Library(const QString &relative) {
    return ZuvuroFichiers::GetResourceInside(ZuvuroFichiers::kPluginsFolderName)->NativePath() +
           "/" + relative;
}

TEST(CopyDecorations, FramePiecesArriveUnderTheSetsNameAndLeftoversGo) {
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ZuvuroFichiers::CadreName = "WhiteMat";
    // A copy left under the source's own name by an older run, and a file of
    // the user's that only shares a piece's name.
    QDir().mkpath(photos + "/files");
    ASSERT_TRUE(QFile::copy(Library("frames/WhiteMat/topleft.png"), photos + "/files/topleft.png"));
    Write(photos + "/files/top.png", "the user's own top.png");
    Write(photos + "/files/WhiteMatleft.png", "an older copy");

    ASSERT_TRUE(RunFrameWorkers(photos));
    EXPECT_TRUE(box.alerts.empty()) << box.alerts[0].heading;
    for (const QString &piece : ZuvuroFichiers::FramePieceNames()) {
        const QString copy = photos + "/files/WhiteMat" + piece + ".png";
        EXPECT_EQ(ReadFile(copy), ReadFile(Library("frames/WhiteMat/" + piece + ".png"))) << copy;
    }
    EXPECT_FALSE(QFileInfo::exists(photos + "/files/topleft.png"));
    EXPECT_EQ(ReadFile(photos + "/files/top.png"), "the user's own top.png");
    // Nothing else is left in the folder: no temporary files.
    EXPECT_EQ(QDir(photos + "/files").entryList(QDir::Files).size(), 11);

    // No frame set chosen (either word): nothing is copied.
    for (const char *none : {"<none>", "<aucun>"}) {
        const QString other = box.MakeFolder(QString("Other%1").arg(none[1]));
        ZuvuroFichiers::CadreName = none;
        ASSERT_TRUE(RunFrameWorkers(other));
        EXPECT_TRUE(QDir(other + "/files").entryList(QDir::Files).isEmpty());
    }
}

TEST(CopyDecorations, OverlaySetsAndTheFirstExtensionThatExists) {
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    // The user's own library: a frame set whose top-left piece exists twice,
    // and a button set with JPEG buttons.
    const QString mine = box.Root() + "/data/vignora/VignoraPlugins/frames/Mine";
    QDir().mkpath(mine);
    for (const QString &piece : ZuvuroFichiers::FramePieceNames())
        ASSERT_TRUE(
            QFile::copy(Library("frames/DarkWood/" + piece + ".png"), mine + "/" + piece + ".png"));
    ASSERT_TRUE(MakeImage(mine + "/topleft.gif", 7, 5));
    ZuvuroFichiers::CadreName = "Mine";
    ZuvuroFichiers::NextPreviousName = "SlateSquare";
    ASSERT_TRUE(RunFrameWorkers(photos));
    ASSERT_TRUE(RunAll(Worker<CopyNextPrevious>(photos, "next"),
                       Worker<CopyNextPrevious>(photos, "previous")));
    EXPECT_TRUE(box.alerts.empty());
    EXPECT_EQ(ReadFile(photos + "/files/Minetopleft.gif"), ReadFile(mine + "/topleft.gif"));
    EXPECT_FALSE(QFileInfo::exists(photos + "/files/Minetopleft.png"));
    EXPECT_EQ(ReadFile(photos + "/files/SlateSquarenext.jpg"),
              ReadFile(Library("nextprevious/SlateSquare/next.jpg")));
    EXPECT_TRUE(QFileInfo::exists(photos + "/files/SlateSquareprevious.jpg"));
    // The pages ask the library for the same names.
    EXPECT_EQ(ZuvuroFichiers::GetDestinationCadreName("topleft"), "Minetopleft.gif");
    EXPECT_EQ(ZuvuroFichiers::GetDestinationNextPreviousName("next"), "SlateSquarenext.jpg");
}

TEST(CopyDecorations, InThePictureFolderNoPictureOfTheUsersIsReplaced) {
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ZuvuroFichiers::FilesFolderName = ":";
    ZuvuroFichiers::BackPlaneName = "Paper.jpg";
    ZuvuroFichiers::HomeName = "HomeLight.gif";
    ZuvuroFichiers::NextPreviousName = "RoundDark";
    // The user's holiday picture happens to bear the background's name.
    ASSERT_TRUE(MakeImage(photos + "/Paper.jpg", 40, 30));
    const QByteArray users = ReadFile(photos + "/Paper.jpg");
    ASSERT_TRUE(RunAll(Worker<CopyBckPlane>(photos), Worker<CopyHome>(photos),
                       Worker<CopyNextPrevious>(photos, "next"),
                       Worker<CopyNextPrevious>(photos, "previous")));
    EXPECT_TRUE(box.alerts.empty());
    EXPECT_EQ(ReadFile(photos + "/Paper.jpg"), users);
    EXPECT_EQ(ReadFile(photos + "/HomeLight.gif"), ReadFile(Library("Home/HomeLight.gif")));
    EXPECT_TRUE(QFileInfo::exists(photos + "/RoundDarknext.gif"));
    EXPECT_TRUE(QFileInfo::exists(photos + "/RoundDarkprevious.gif"));
    EXPECT_FALSE(QFileInfo::exists(photos + "/files"));
    // Among the pictures, the copies are known as the site's own files; the
    // user's picture of the background's name is not.
    Ref<FolderItem> folder = GetFolderItem(photos);
    EXPECT_TRUE(IsSiteOwnFile(folder->Child("HomeLight.gif"), folder));
    EXPECT_TRUE(IsSiteOwnFile(folder->Child("RoundDarknext.gif"), folder));
    EXPECT_FALSE(IsSiteOwnFile(folder->Child("Paper.jpg"), folder));
    ZuvuroFichiers::FilesFolderName = "files";
    EXPECT_FALSE(IsSiteOwnFile(folder->Child("HomeLight.gif"), folder));
    ZuvuroFichiers::FilesFolderName = ":";

    // A copy that is already the library's file is simply made again.
    ASSERT_TRUE(RunAll(Worker<CopyHome>(photos)));
    EXPECT_EQ(ReadFile(photos + "/HomeLight.gif"), ReadFile(Library("Home/HomeLight.gif")));

    // A background gone from the library takes nothing of the picture folder
    // with it.
    ZuvuroFichiers::BackPlaneName = "Paper.jpg";
    QFile::remove(photos + "/HomeLight.gif");
    ZuvuroFichiers::HomeName = "Vanished.gif";
    Write(photos + "/Vanished.gif", "GIF89a the user's");
    ASSERT_TRUE(RunAll(Worker<CopyHome>(photos)));
    EXPECT_EQ(ReadFile(photos + "/Vanished.gif"), "GIF89a the user's");
}

TEST(CopyDecorations, BackgroundAndHomeCopiesAndAMissingSource) {
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ZuvuroFichiers::BackPlaneName = "Linen.jpg";
    ZuvuroFichiers::HomeName = "HomeSlate.jpg";
    ASSERT_TRUE(RunAll(Worker<CopyBckPlane>(photos), Worker<CopyHome>(photos)));
    EXPECT_TRUE(box.alerts.empty());
    EXPECT_EQ(ReadFile(photos + "/files/Linen.jpg"), ReadFile(Library("backplanes/Linen.jpg")));
    EXPECT_EQ(ReadFile(photos + "/files/HomeSlate.jpg"), ReadFile(Library("Home/HomeSlate.jpg")));

    // The chosen background left the library: the site's older copy goes
    // with it, without an alert.
    Write(photos + "/files/Gone.jpg", "older copy");
    ZuvuroFichiers::BackPlaneName = "Gone.jpg";
    ASSERT_TRUE(RunAll(Worker<CopyBckPlane>(photos)));
    EXPECT_TRUE(box.alerts.empty());
    EXPECT_FALSE(QFileInfo::exists(photos + "/files/Gone.jpg"));
    // A name that is no single file name reaches nothing outside the library.
    ZuvuroFichiers::BackPlaneName = "../Home/HomeSlate.jpg";
    ASSERT_TRUE(RunAll(Worker<CopyBckPlane>(photos)));
    EXPECT_EQ(QDir(photos + "/files").entryList(QDir::Files),
              QStringList({"HomeSlate.jpg", "Linen.jpg"}));
}

TEST(CopyDecorations, FilesFolderThatNamesNothingIsReportedWithTheWorkersCode) {
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ZuvuroFichiers::FilesFolderName = "two/steps";
    ZuvuroFichiers::CadreName = "WhiteMat";
    ZuvuroFichiers::BackPlaneName = "Linen.jpg";
    ZuvuroFichiers::NextPreviousName = "RoundDark";
    ZuvuroFichiers::HomeName = "HomeLight.gif";
    ASSERT_TRUE(RunAll(Worker<CopyCdre>(photos, "top"), Worker<CopyBckPlane>(photos),
                       Worker<CopyNextPrevious>(photos, "next"), Worker<CopyHome>(photos)));
    QStringList headings;
    for (const Alert &a : box.alerts)
        headings << a.heading;
    ASSERT_EQ(headings.size(), 4) << headings;
    for (const char *code : {"COPCDR", "CPBKPL", "COPNXP", "CPHMIM"})
        EXPECT_EQ(headings.filter(code).size(), 1) << code << ": " << headings;
    EXPECT_EQ(QDir(photos).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
}

} // namespace
