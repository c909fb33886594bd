// The one JPEG writer: final names, quality levels, type and creator codes,
// and what a refused or failed export leaves behind.
#include "TestSupport.h"
#include "ToolsTestSupport.h"
#include "core/images/PictureExport.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace ToolsTest;

namespace {

class Export : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Reset(&alerts);
        if (!TestSupport::HasTool(QStringLiteral("identify")))
            GTEST_SKIP() << "ImageMagick is not installed";
    }
    QString Path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    // A picture with detail, so that the quality shows in the file size.
    Ref<Picture> Detailed() {
        const QString src = Path("src.png");
        MakeImage(src, 320, 240, QStringLiteral("plasma:fractal"));
        Ref<Picture> pic = OpenPicture(src);
        QFile::remove(src);
        return pic;
    }
    QTemporaryDir dir;
    std::vector<Alert> alerts;
};

} // namespace

TEST_F(Export, FinalNames) {
    struct Case {
        QString given;
        QString written;
    } cases[] = {
        {"photo.png", "photo.jpg"},
        {"holiday.2005.tif", "holiday.jpg"},
        {"scan", "scan.jpg"},
    };
    Ref<Picture> pic = MakeRef<Picture>(16, 16);
    for (const Case &c : cases) {
        QTemporaryDir d;
        EXPECT_TRUE(ZuvuroFichiers::ExportJPEG(Item(d.path() + "/" + c.given), pic, 512));
        EXPECT_EQ(Entries(d.path()), QStringList({c.written})) << c.given;
    }
    // IMG_01.JPG is the file of the final name IMG_01.jpg: replaced, not doubled.
    WriteFile(Path("IMG_01.JPG"), "old");
    EXPECT_TRUE(ZuvuroFichiers::ExportJPEG(Item(Path("IMG_01.JPG")), pic, 512));
    EXPECT_EQ(Entries(dir.path()), QStringList({"IMG_01.JPG"}));
    EXPECT_EQ(Identify(Path("IMG_01.JPG")), QSize(16, 16));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(Export, QualityLevelsInOrder) {
    Ref<Picture> pic = Detailed();
    ASSERT_TRUE(pic);
    qint64 last = 0;
    int lastQuality = -1;
    for (int row = 0; row <= 4; ++row) {
        const QString name = QStringLiteral("q%1.jpg").arg(row);
        ASSERT_TRUE(ZuvuroFichiers::ExportJPEG(Item(Path(name)), pic, row * 256));
        const qint64 size = QFileInfo(Path(name)).size();
        const int quality = IdentifyFormat(Path(name), "%Q").toInt();
        EXPECT_GT(size, last) << "row " << row;
        EXPECT_GT(quality, lastQuality) << "row " << row;
        last = size;
        lastQuality = quality;
    }
    EXPECT_GE(lastQuality, 95); // "Best" is near lossless
}

TEST_F(Export, TypeAndCreatorCodes) {
    if (!TestSupport::HasTool(QStringLiteral("getfattr")))
        GTEST_SKIP() << "getfattr is not installed";
    ZuvuroFichiers::ImagesKind = QStringLiteral("GKON");
    ASSERT_TRUE(ZuvuroFichiers::ExportJPEG(Item(Path("a.jpg")), MakeRef<Picture>(8, 8), 512));
    QByteArray out;
    const int rc = TestSupport::Run(
        "getfattr", {"--only-values", "-n", "user.com.apple.FinderInfo", Path("a.jpg")}, &out);
    if (rc != 0)
        GTEST_SKIP() << "this file system keeps no extended attributes";
    ASSERT_EQ(out.size(), 32);
    EXPECT_EQ(out.left(4), QByteArray("JPEG"));
    EXPECT_EQ(out.mid(4, 4), QByteArray("GKON"));
    EXPECT_EQ(Item(Path("a.jpg"))->MacCreator(), QStringLiteral("GKON"));

    // A later preference change reaches the next export.
    ZuvuroFichiers::ImagesKind = QStringLiteral("prvw");
    ASSERT_TRUE(ZuvuroFichiers::ExportJPEG(Item(Path("a.jpg")), MakeRef<Picture>(8, 8), 512));
    EXPECT_EQ(Item(Path("a.jpg"))->MacType(), QStringLiteral("JPEG"));
    EXPECT_EQ(Item(Path("a.jpg"))->MacCreator(), QStringLiteral("prvw"));
}

TEST_F(Export, FailedExportLeavesTheOriginalAndNoTemporaryFile) {
    ASSERT_TRUE(MakeImage(Path("photo.jpg"), 64, 48));
    const QByteArray before = ReadFile(Path("photo.jpg"));
    // Wider than any JPEG can be: the encoder refuses it.
    Ref<Picture> huge = MakeRef<Picture>(70000, 1);
    EXPECT_FALSE(ZuvuroFichiers::ExportJPEG(Item(Path("photo.jpg")), huge, 512));
    EXPECT_FALSE(ZuvuroFichiers::ExportJPEG(Item(Path("photo.jpg")), nullptr, 512));
    EXPECT_EQ(ReadFile(Path("photo.jpg")), before);
    EXPECT_EQ(Entries(dir.path()), QStringList({"photo.jpg"}));
    EXPECT_TRUE(alerts.empty()); // a failed write shows no message

    // The replacing export leaves one file holding the new picture.
    EXPECT_TRUE(ZuvuroFichiers::ExportJPEG(Item(Path("photo.jpg")), MakeRef<Picture>(10, 5), 512));
    EXPECT_EQ(Identify(Path("photo.jpg")), QSize(10, 5));
    EXPECT_EQ(Entries(dir.path()), QStringList({"photo.jpg"}));
}

TEST_F(Export, ANilDestinationIsReported) {
    EXPECT_FALSE(ZuvuroFichiers::ExportJPEG(nullptr, MakeRef<Picture>(8, 8), 512));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].heading.contains("EXPJPG"));
}

TEST_F(Export, SecondFormNamesTheWrittenFile) {
    Ref<FolderItem> written;
    // photo.png gives photo.jpg, named even when nothing could be written.
    EXPECT_FALSE(ZuvuroFichiers::ExportJPEG(Item(Path("photo.png")), nullptr, 512, written));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Name(), QStringLiteral("photo.jpg"));
    EXPECT_TRUE(
        ZuvuroFichiers::ExportJPEG(Item(Path("photo.png")), MakeRef<Picture>(8, 8), 512, written));
    EXPECT_EQ(written->NativePath(), Path("photo.jpg"));
    EXPECT_EQ(Identify(Path("photo.jpg")), QSize(8, 8));

    // Another picture holds the final name: refused, and the caller keeps
    // naming its own file.
    ASSERT_TRUE(MakeImage(Path("beach.png"), 20, 20));
    ASSERT_TRUE(MakeImage(Path("beach.jpg"), 30, 30));
    EXPECT_FALSE(
        ZuvuroFichiers::ExportJPEG(Item(Path("beach.png")), MakeRef<Picture>(8, 8), 512, written));
    EXPECT_EQ(written->NativePath(), Path("beach.png"));
    EXPECT_EQ(Identify(Path("beach.jpg")), QSize(30, 30));
}
