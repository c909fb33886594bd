// Photos whose EXIF orientation says how to hold them: make pages writes
// their thumbnails and reductions upright, announces the upright sizes and
// backs the originals up byte for byte. The upright reference of each is the
// same photo turned by ImageMagick and stored without a tag.
#include "GalleryTestSupport.h"
#include "TestSupport.h"
#include "framework/files/FolderItem.h"

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace GalleryTest;

namespace {

bool NeedTools() {
    return TestSupport::HasTool("convert") && TestSupport::HasTool("exiftool");
}

// The mean difference of two pictures of one size, 0 ... 255 per channel;
// 255 when their sizes differ.
double MeanDifference(const QString &a, const QString &b) {
    const QImage x = QImage(a).convertToFormat(QImage::Format_RGB32);
    const QImage y = QImage(b).convertToFormat(QImage::Format_RGB32);
    if (x.isNull() || x.size() != y.size())
        return 255;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) +
                   std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * x.height());
}

QString Orientation(const QString &path) {
    QByteArray out;
    TestSupport::Run("exiftool", {"-s3", "-n", "-Orientation", path}, &out);
    return QString::fromLatin1(out).trimmed();
}

// The width and height a page gives the picture whose address ends so.
QString AnnouncedSize(const QString &page, const QString &src) {
    const QString html = QString::fromLatin1(ReadFile(page));
    const QRegularExpression img("<IMG width=\"(\\d+)\" height=\"(\\d+)\" SRC=\"[^\"]*" +
                                 QRegularExpression::escape(src) + "\"");
    const QRegularExpressionMatch m = img.match(html);
    return m.hasMatch() ? m.captured(1) + "x" + m.captured(2) : QString();
}

// A JPEG carries its orientation in its EXIF segment, a PNG in its eXIf
// chunk; browsers turn both, and so must everything made from them.
class TurnedPhotos : public ::testing::TestWithParam<const char *> {};

TEST_P(TurnedPhotos, EveryTagGivesUprightThumbnailsAndReductions) {
    if (!NeedTools())
        GTEST_SKIP() << "needs ImageMagick and exiftool";
    const QString kind = QString::fromLatin1(GetParam());
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    const QString kept = box.MakeFolder("kept");
    // Four colours in the four quarters: each of the eight ways of holding
    // the photo shows them differently. Wider than high, larger than the
    // pages' size, so that a turned one changes its shape and is reduced.
    const QString stored = box.Root() + "/stored." + kind;
    ASSERT_EQ(TestSupport::Run("convert", {"-size", "640x400", "xc:white", "-fill", "red", "-draw",
                                           "rectangle 0,0 319,199", "-fill", "blue", "-draw",
                                           "rectangle 320,0 639,199", "-fill", "green", "-draw",
                                           "rectangle 0,200 319,399", "-quality", "95", stored}),
              0);
    for (int tag = 1; tag <= 8; ++tag) {
        const QString turned = QString("%1/turned%2.%3").arg(photos).arg(tag).arg(kind);
        ASSERT_TRUE(QFile::copy(stored, turned));
        ASSERT_EQ(TestSupport::Run("exiftool", {"-q", "-overwrite_original",
                                                QString("-Orientation#=%1").arg(tag), turned}),
                  0);
        ASSERT_EQ(Orientation(turned), QString::number(tag));
        ASSERT_TRUE(QFile::copy(turned, QString("%1/turned%2.%3").arg(kept).arg(tag).arg(kind)));
        ASSERT_TRUE(TestSupport::WriteUpright(
            turned, tag, QString("%1/upright%2.%3").arg(photos).arg(tag).arg(kind)));
    }
    MakeThumbnails(photos);
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    ASSERT_TRUE(box.alerts.empty()) << box.alerts[0].heading << box.alerts[0].explanation;

    for (int tag = 1; tag <= 8; ++tag) {
        SCOPED_TRACE(QString("orientation %1").arg(tag).toStdString());
        const QString turned = QString("turned%1").arg(tag);
        const QString upright = QString("upright%1").arg(tag);
        const bool across = tag >= 5; // held a quarter turn from how it is stored
        // The thumbnail and the reduction that takes the photo's place.
        // A PNG's reduction is a JPEG beside it.
        for (const QString &made : {QString("mini/%1small.jpg"), QString("%1.jpg")}) {
            const QString ours = photos + "/" + made.arg(turned);
            const QString reference = photos + "/" + made.arg(upright);
            const QImage picture(ours);
            ASSERT_FALSE(picture.isNull()) << ours;
            EXPECT_EQ(picture.width() < picture.height(), across) << ours;
            EXPECT_LT(MeanDifference(ours, reference), 8.0) << ours;
            EXPECT_TRUE(Orientation(ours).isEmpty()) << ours << " keeps a tag";
        }
        // The original is kept as it was, tag and all.
        EXPECT_EQ(ReadFile(photos + "/originals/" + turned + "." + kind),
                  ReadFile(kept + "/" + turned + "." + kind));
        // The pages give the upright sizes.
        const QString index = photos + "/index.html";
        EXPECT_EQ(AnnouncedSize(index, "mini/" + turned + "small.jpg"),
                  AnnouncedSize(index, "mini/" + upright + "small.jpg"));
        const QString page = photos + "/html/" + turned + ".html";
        // A PNG's page shows its reduction, a JPEG, as a JPEG's does.
        const QString size = AnnouncedSize(page, turned + ".jpg");
        EXPECT_EQ(size, AnnouncedSize(photos + "/html/" + upright + ".html", upright + ".jpg"));
        EXPECT_EQ(size, across ? "320x512" : "512x320");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TurnedPhotos, ::testing::Values("jpg", "png"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
