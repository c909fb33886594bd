// The watermark: text and picture marks at the seven places, transparency,
// and the backup of the unchanged picture.
#include "BatchTestSupport.h"
#include "TestSupport.h"
#include "batch/MakeCopyright.h"
#include "batch/RestoreAllImages.h"
#include "core/images/Watermark.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Fonts.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRect>
#include <array>
#include <cstdlib>

using namespace BatchTest;

namespace {

constexpr int W = 240, H = 120;

class Watermark : public BatchFixture {
  protected:
    void SetUp() override {
        BatchFixture::SetUp();
        if (IsSkipped())
            return;
        if (FontCount() == 0)
            GTEST_SKIP() << "no fonts installed";
        ZuvuroStrings::BackupImages = true;
        ZuvuroFichiers::CopyrightPolice = 0;
        ZuvuroFichiers::CopyrightTextSize = 12; // 30 points
        ZuvuroFichiers::CopyrightColor = Color(0, 0, 0);
        ZuvuroFichiers::CopyrightTransparency = 0;
        ZuvuroFichiers::CopyrightPictureIndex = 0;
        ZuvuroFichiers::ImageQualitySave = 1024;
    }
    // Stamps a fresh grey picture and answers the written JPEG.
    QImage Stamp(const QString &text = QStringLiteral("WW")) {
        QFile::remove(Path("p.jpg"));
        EXPECT_TRUE(MakeImage(Path("p.png"), W, H, "xc:#808080"));
        auto w = std::make_shared<MakeCopyright>();
        w->MyImagesFolder = Folder();
        w->MyCopyright = text;
        EXPECT_TRUE(RunWorker(w));
        QFile::remove(Path("p.png"));
        EXPECT_EQ(Identify(Path("p.jpg")), QSize(W, H));
        return QImage(Path("p.jpg"));
    }
};

// The seven places as regions of a 3 x 3 grid: row, column.
const std::array<QRect, 7> kRegions = {
    QRect(0, 0, 80, 40),   QRect(80, 0, 80, 40),   QRect(160, 0, 80, 40), QRect(0, 80, 80, 40),
    QRect(80, 80, 80, 40), QRect(160, 80, 80, 40), QRect(80, 40, 80, 40),
};

// How much darker than the grey the region came out, on average.
double Darkening(const QImage &img, const QRect &r) {
    double sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            sum += qGray(img.pixel(x, y));
    return 128.0 - sum / (r.width() * r.height());
}

// The smallest rectangle that holds every pixel of the black text (far
// darker than the grey, whatever the JPEG made of the text's edges).
QRect InkBox(const QImage &img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 64)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Whether all the text lies where the place code puts it: in the left or
// the right half, or centred across the middle; in the top or the bottom
// half, or in the middle half for the centre. Only the font's own glyph
// shapes decide more than that.
::testing::AssertionResult LandsAt(const QImage &img, int code) {
    const QRect ink = InkBox(img);
    if (ink.isEmpty())
        return ::testing::AssertionFailure() << "no text at code " << code;
    const int column = code == 6 ? 1 : code % 3, row = code == 6 ? 2 : code / 3;
    const bool across = column == 0   ? ink.left() >= 4 && ink.right() < W / 2
                        : column == 2 ? ink.left() >= W / 2 && ink.right() < W - 2
                                      // Side bearings differ by a pixel or two.
                                      : std::abs(ink.left() + ink.right() + 1 - W) <= 2 * 3;
    const bool down = row == 0   ? ink.bottom() < H / 2
                      : row == 1 ? ink.top() >= H / 2
                                 : ink.top() >= H / 4 && ink.bottom() < 3 * H / 4;
    if (across && down)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "code " << code << ": text at " << ink.left() << "," << ink.top() << " to "
           << ink.right() << "," << ink.bottom();
}

} // namespace

TEST_F(Watermark, TextLandsInItsPlace) {
    for (int code = 0; code < 7; ++code) {
        ZuvuroFichiers::CopyrightPosition = code;
        const QImage img = Stamp();
        ASSERT_FALSE(img.isNull());
        EXPECT_TRUE(LandsAt(img, code));
        // Nothing else of the picture changes: the grey stays grey around
        // the text.
        const QRect ink = InkBox(img).adjusted(-2, -2, 2, 2);
        for (const QRect &r : kRegions)
            if (!r.intersects(ink)) {
                EXPECT_LT(Darkening(img, r), 3.0) << "code " << code;
            }
    }
    // A place outside 0 to 6 stamps nothing; the picture is written all the same.
    ZuvuroFichiers::CopyrightPosition = 7;
    const QImage img = Stamp();
    for (const QRect &r : kRegions)
        EXPECT_LT(Darkening(img, r), 3.0);
    EXPECT_EQ(record.notifications.last(), QStringLiteral("Copyrights inserted into images"));
    EXPECT_TRUE(record.alerts.isEmpty()) << record.alerts;
}

TEST_F(Watermark, TransparencyThinsTheText) {
    ZuvuroFichiers::CopyrightPosition = 5;
    const QImage first = Stamp();
    // Measured over the text itself, so that how much of it a font inks
    // does not matter.
    const QRect text = InkBox(first);
    ASSERT_FALSE(text.isEmpty());
    const double opaque = Darkening(first, text);
    ZuvuroFichiers::CopyrightTransparency = 50;
    const double half = Darkening(Stamp(), text);
    ZuvuroFichiers::CopyrightTransparency = 100;
    const double none = Darkening(Stamp(), text);
    EXPECT_GT(opaque, 8.0);
    EXPECT_GT(half, opaque * 0.3);
    EXPECT_LT(half, opaque * 0.7);
    EXPECT_LT(none, 1.5);
}

// A text of several lines stamps every line, each one line height below the
// one before, from the top left place down.
TEST_F(Watermark, EveryLineOfTheTextIsStamped) {
    ZuvuroFichiers::CopyrightPosition = 0;
    Ref<Picture> measure = NewPicture(1, 1, 32);
    measure->Graphics().TextFont = Font(0);
    measure->Graphics().TextSize = ZuvuroFichiers::WatermarkTextSize(12);
    const int line = measure->Graphics().TextHeight(),
              top = line - measure->Graphics().TextAscent();
    ASSERT_LE(top + 2 * line, H) << "two lines fit the picture";
    const QImage img = Stamp(QStringLiteral("WW\rWW"));
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(InkBox(img.copy(0, top + i * line, W, line)).isEmpty()) << "line " << i;
    EXPECT_LT(InkBox(img).bottom(), top + 2 * line);
}

TEST_F(Watermark, PictureMarkThroughItsMask) {
    // Left half opaque red, right half fully transparent.
    const QString mark = Path("mark.png");
    ASSERT_EQ(TestSupport::Run("convert", {"-size", "40x20", "xc:none", "-fill", "red", "-draw",
                                           "rectangle 0,0 19,19", mark}),
              0);
    ZuvuroFichiers::CopyrightPicture = OpenPicture(mark);
    ASSERT_TRUE(ZuvuroFichiers::CopyrightPicture);
    QFile::rename(mark, Path("mark.dat")); // not a picture of the folder
    ZuvuroFichiers::CopyrightPictureIndex = 1;
    const int w = 40, h = 20;
    const QPoint places[7] = {
        {0, 0},         {(W - w) / 2, 0},          {W - w, 0}, {0, H - h}, {(W - w) / 2, H - h},
        {W - w, H - h}, {(W - w) / 2, (H - h) / 2}};
    for (int code = 0; code < 7; ++code) {
        ZuvuroFichiers::CopyrightPosition = code;
        const QImage img = Stamp();
        ASSERT_FALSE(img.isNull());
        const QPoint at = places[code];
        const QRgb opaque = img.pixel(at.x() + 10, at.y() + 10);
        const QRgb clear = img.pixel(at.x() + 30, at.y() + 10);
        EXPECT_GT(qRed(opaque), 200) << "code " << code;
        EXPECT_LT(qGreen(opaque), 60) << "code " << code;
        EXPECT_NEAR(qRed(clear), 128, 6) << "code " << code;
        EXPECT_NEAR(qGreen(clear), 128, 6) << "code " << code;
        // Far from the mark the picture is unchanged.
        const QPoint away((at.x() + W / 2) % W, (at.y() + H / 2) % H);
        EXPECT_NEAR(qGreen(img.pixel(away)), 128, 6) << "code " << code;
    }
    ZuvuroFichiers::CopyrightPicture = nullptr;
}

TEST_F(Watermark, BackupKeepsTheUnchangedFile) {
    ZuvuroStrings::BackupImages = false;
    ZuvuroFichiers::CopyrightPosition = 0;
    ASSERT_TRUE(MakeImage(Path("a.png"), W, H, "xc:#808080"));
    ASSERT_TRUE(MakeImage(Path("b.jpg"), W, H, "xc:#808080"));
    WriteFile(Path("broken.jpg"), "no picture at all");
    const QByteArray a = Digest(Path("a.png")), b = Digest(Path("b.jpg")),
                     broken = Digest(Path("broken.jpg"));
    auto run = [&] {
        auto w = std::make_shared<MakeCopyright>();
        w->MyImagesFolder = Folder();
        w->MyCopyright = QStringLiteral("WW");
        return RunWorker(w);
    };
    ASSERT_TRUE(run());
    EXPECT_EQ(Digest(Path("originals/a.png")), a);
    EXPECT_EQ(Digest(Path("originals/b.jpg")), b);
    EXPECT_FALSE(QFile::exists(Path("a.png"))); // its stamped JPEG took its place
    EXPECT_TRUE(LandsAt(QImage(Path("a.jpg")), 0));
    EXPECT_TRUE(LandsAt(QImage(Path("b.jpg")), 0));
    EXPECT_EQ(Digest(Path("broken.jpg")), broken);
    EXPECT_FALSE(QFile::exists(Path("originals/broken.jpg")));
    ASSERT_EQ(record.alerts.size(), 1);
    EXPECT_TRUE(record.alerts[0].contains(Path("broken.jpg"))) << record.alerts;
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);

    // A second run with the same mark finds it there: it changes nothing
    // and keeps the first backups.
    const QByteArray stampedA = Digest(Path("a.jpg")), stampedB = Digest(Path("b.jpg"));
    ASSERT_TRUE(run());
    EXPECT_EQ(Digest(Path("originals/b.jpg")), b);
    EXPECT_EQ(Digest(Path("originals/a.png")), a);
    EXPECT_EQ(Digest(Path("a.jpg")), stampedA);
    EXPECT_EQ(Digest(Path("b.jpg")), stampedB);
    // Another mark is stamped as asked.
    ZuvuroFichiers::CopyrightPosition = 5;
    ASSERT_TRUE(run());
    EXPECT_NE(Digest(Path("b.jpg")), stampedB);
    // The first mark stays in the top half; the new one lands bottom right.
    QImage again = QImage(Path("b.jpg")).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < H / 2; ++y)
        for (int x = 0; x < W; ++x)
            again.setPixel(x, y, qRgb(128, 128, 128));
    EXPECT_TRUE(LandsAt(again, 5));
}

// A picture whose backup cannot be made stays as it was, and so does one
// whose JPEG name is taken by a folder; the others are stamped after their
// backups, and the one alert names the pictures left alone in their order.
TEST_F(Watermark, PicturesWithoutABackupAreLeftAloneAndNamedInTheirOrder) {
    ZuvuroStrings::BackupImages = false; // backups are made
    const QStringList names = {"a.jpg", "b.jpg", "c.png", "d.jpg", "e.jpg", "f.jpg"};
    QMap<QString, QByteArray> before;
    for (const QString &name : names) {
        ASSERT_TRUE(MakeImage(Path(name), W, H, "xc:#808080"));
        before[name] = Digest(Path(name));
    }
    // Folders where the backups of b and e and the JPEG of c would go.
    for (const char *folder : {"originals/b.jpg", "originals/e.jpg", "c.jpg"})
        ASSERT_TRUE(QDir().mkpath(Path(folder)));
    auto w = std::make_shared<MakeCopyright>();
    w->MyImagesFolder = Folder();
    w->MyCopyright = QStringLiteral("WW");
    ASSERT_TRUE(RunWorker(w));
    for (const QString name : {"a.jpg", "d.jpg", "f.jpg"}) {
        EXPECT_NE(Digest(Path(name)), before[name]) << name;
        EXPECT_EQ(Digest(Path("originals/" + name)), before[name]) << name;
    }
    for (const QString name : {"b.jpg", "c.png", "e.jpg"})
        EXPECT_EQ(Digest(Path(name)), before[name]) << name;
    ASSERT_EQ(record.alerts.size(), 1);
    const QString alert = record.alerts[0];
    const qsizetype b = alert.indexOf(Path("b.jpg")), c = alert.indexOf(Path("c.png")),
                    e = alert.indexOf(Path("e.jpg"));
    EXPECT_TRUE(b >= 0 && b < c && c < e) << alert;
    for (const QString name : {"a.jpg", "d.jpg", "f.jpg"})
        EXPECT_FALSE(alert.contains(Path(name))) << alert;
}

// A run stopped part-way (some pictures stamped and backed up, the others
// not yet) and then done again gives the pictures of one whole run.
TEST_F(Watermark, AStoppedRunDoneAgainGivesThePicturesOfOneRun) {
    ZuvuroStrings::BackupImages = false;
    ZuvuroFichiers::CopyrightPosition = 4;
    const QStringList names = {"a.jpg", "b.png", "c.jpg", "d.jpg"};
    auto run = [&](const QString &folder) {
        auto w = std::make_shared<MakeCopyright>();
        w->MyImagesFolder = GetFolderItem(folder);
        w->MyCopyright = QStringLiteral("WW");
        return RunWorker(w);
    };
    const QString once = Path("once"), twice = Path("twice");
    QDir().mkpath(once);
    QDir().mkpath(twice + "/later");
    const char *colours[] = {"#808080", "#406080", "#a0a060", "#60a0a0"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(MakeImage(once + "/" + names[i], W, H, QStringLiteral("xc:") + colours[i]));
        QFile::copy(once + "/" + names[i], (i < 2 ? twice : twice + "/later") + "/" + names[i]);
    }
    ASSERT_TRUE(run(once));
    // The stopped run: the first two are done; then the others come back
    // and the run is made again on all of them.
    ASSERT_TRUE(run(twice));
    for (int i = 2; i < 4; ++i)
        QFile::rename(twice + "/later/" + names[i], twice + "/" + names[i]);
    QDir(twice + "/later").removeRecursively();
    ASSERT_TRUE(run(twice));
    EXPECT_EQ(Entries(twice), Entries(once));
    for (const QString &name : QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        EXPECT_EQ(Digest(twice + "/" + name), Digest(once + "/" + name)) << name;
    for (const QString &name : names)
        EXPECT_EQ(Digest(twice + "/originals/" + name), Digest(once + "/originals/" + name))
            << name;
    EXPECT_TRUE(record.alerts.isEmpty()) << record.alerts;
}

// A command from a script finds no watermark picture loaded (the settings
// drawer loads it when it shows the choice): the run loads the chosen one.
TEST_F(Watermark, APictureMarkComesFromItsSettingWhenNoneIsLoaded) {
    ZuvuroFichiers::CopyrightPicture = nullptr;
    ZuvuroFichiers::CopyrightPictureIndex = 1;
    ZuvuroFichiers::CopyrightPictureName = QStringLiteral("CopyrightSign.png");
    ZuvuroFichiers::CopyrightPosition = 0;
    const QImage img = Stamp();
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(record.alerts.isEmpty()) << record.alerts;
    EXPECT_EQ(record.notifications.count("Copyrights inserted into images"), 1);
    EXPECT_TRUE(ZuvuroFichiers::CopyrightPicture);
    // The mark changed the picture's top left corner.
    const QImage mark(TestSupport::SourceDir() +
                      "/resources/VignoraPlugins/copyrights/CopyrightSign.png");
    ASSERT_FALSE(mark.isNull());
    int changed = 0;
    for (int y = 0; y < std::min(mark.height(), H); ++y)
        for (int x = 0; x < std::min(mark.width(), W); ++x)
            changed += std::abs(qGreen(img.pixel(x, y)) - 128) > 20;
    EXPECT_GT(changed, 10);
    ZuvuroFichiers::CopyrightPicture = nullptr;
}

TEST_F(Watermark, RestoreBringsTheMovedPictureBack) {
    ZuvuroStrings::BackupImages = false;
    ZuvuroFichiers::CopyrightPosition = 6;
    ASSERT_TRUE(MakeImage(Path("a.png"), W, H, "xc:#808080"));
    const QByteArray a = Digest(Path("a.png"));
    auto w = std::make_shared<MakeCopyright>();
    w->MyImagesFolder = Folder();
    w->MyCopyright = QStringLiteral("WW");
    ASSERT_TRUE(RunWorker(w));
    ASSERT_EQ(Entries(dir.path()), QStringList({"a.jpg", "originals"}));

    auto r = std::make_shared<RestoreAllImages>();
    r->MyImagesFolder = Folder();
    ASSERT_TRUE(RunWorker(r));
    EXPECT_EQ(Digest(Path("a.png")), a);
    // The stamped JPEG was the program's, in a.png's place: it goes.
    EXPECT_EQ(Entries(dir.path()), QStringList({"a.png"}));
}

// A photo held upright by its EXIF orientation is stamped upright: the mark
// lands where the user sees the corner, the stamped picture needs no tag, and
// the backup is the file as it was. ImageMagick gives the upright reference.
TEST_F(Watermark, ATurnedPhotoIsStampedUpright) {
    if (!TestSupport::HasTool("exiftool"))
        GTEST_SKIP() << "needs exiftool";
    ZuvuroStrings::BackupImages = false;
    const QString mark = Path("mark.png");
    ASSERT_EQ(TestSupport::Run("convert", {"-size", "20x20", "xc:red", mark}), 0);
    ZuvuroFichiers::CopyrightPicture = OpenPicture(mark);
    ASSERT_TRUE(ZuvuroFichiers::CopyrightPicture);
    QFile::remove(mark);
    ZuvuroFichiers::CopyrightPictureIndex = 1;
    ZuvuroFichiers::CopyrightPosition = 0; // top left
    // Blue on the left, green on the right as stored; hidden, so that the
    // worker takes it for no picture of the folder.
    const QString stored = Path(".stored");
    ASSERT_EQ(TestSupport::Run("convert",
                               {"-size", QString("%1x%2").arg(W).arg(H), "xc:blue", "-fill", "lime",
                                "-draw", QString("rectangle %1,0 %2,%3").arg(W / 2).arg(W).arg(H),
                                "jpeg:" + stored}),
              0);
    for (const int tag : {3, 6, 7}) { // half a turn, a quarter, a quarter and a mirror
        SCOPED_TRACE(tag);
        const QString photo = Path("photo.jpg");
        QFile::remove(photo);
        QDir(Path("originals")).removeRecursively();
        ASSERT_TRUE(QFile::copy(stored, photo));
        ASSERT_EQ(TestSupport::Run("exiftool", {"-q", "-overwrite_original",
                                                QString("-Orientation#=%1").arg(tag), photo}),
                  0);
        const QByteArray before = Digest(photo);
        const QString reference = Path(".upright");
        ASSERT_EQ(TestSupport::Run("convert", {photo, "-auto-orient", "png:" + reference}), 0);
        const QImage upright(reference, "png");
        auto w = std::make_shared<MakeCopyright>();
        w->MyImagesFolder = Folder();
        ASSERT_TRUE(RunWorker(w));
        EXPECT_EQ(Digest(Path("originals/photo.jpg")), before);
        const QImage stamped(photo);
        ASSERT_EQ(stamped.size(), upright.size());
        EXPECT_GT(qRed(stamped.pixel(5, 5)), 200);
        EXPECT_LT(qBlue(stamped.pixel(5, 5)), 60);
        // Away from the mark, the picture as the reference shows it.
        for (const QPoint at : {QPoint(stamped.width() - 5, stamped.height() - 5),
                                QPoint(stamped.width() - 5, 25), QPoint(5, stamped.height() - 5)}) {
            EXPECT_NEAR(qGreen(stamped.pixel(at)), qGreen(upright.pixel(at)), 40)
                << at.x() << at.y();
            EXPECT_NEAR(qBlue(stamped.pixel(at)), qBlue(upright.pixel(at)), 40) << at.x() << at.y();
        }
        QByteArray tagOut;
        TestSupport::Run("exiftool", {"-s3", "-Orientation", photo}, &tagOut);
        EXPECT_TRUE(tagOut.trimmed().isEmpty()) << tagOut.constData();
    }
    ZuvuroFichiers::CopyrightPicture = nullptr;
}
