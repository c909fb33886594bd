// Thumbnail names, the four sizing modes on real pictures, movie poster
// frames, and resizing a picture in place without harming its neighbours.
#include "TestSupport.h"
#include "ToolsTestSupport.h"
#include "core/images/OpenMovie.h"
#include "core/images/Thumbnails.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/Movie.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ToolsTest;

namespace {

class Thumbnails : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Reset(&alerts);
        if (!TestSupport::HasTool(QStringLiteral("convert")) ||
            !TestSupport::HasTool(QStringLiteral("identify")))
            GTEST_SKIP() << "ImageMagick is not installed";
    }
    QString Path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    QTemporaryDir dir;
    std::vector<Alert> alerts;
};

QByteArray Digest(const QString &path) {
    return QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Md5);
}

} // namespace

TEST(ThumbnailNames, BodyAffixAndLength) {
    Reset();
    struct Case {
        QString name;
        QString affix;
        bool after;
        QString expected;
    } cases[] = {
        {"beach.jpg", "small", true, "beachsmall.jpg"},
        {"beach.jpg", "small", false, "smallbeach.jpg"},
        {"a.b.c.png", "small", true, "asmall.jpg"},
        {"a.png", "small", true, "asmall.jpg"}, // alone in its folder
        {"README", "small", true, "READMEsmall.jpg"},
        {".hidden.jpg", "small", true, ".hidden.jpgsmall.jpg"},
        {"photo.jpg", "", true, "photo.jpg"},
    };
    for (const Case &c : cases) {
        ZuvuroStrings::small = c.affix;
        ZuvuroStrings::after = c.after;
        EXPECT_EQ(ZuvuroFichiers::TheMiniName(Item("/tmp/x/" + c.name)), c.expected) << c.name;
    }
    // 246 + "small.jpg" = 255 characters, cut to 254: the name ends in ".jp".
    ZuvuroStrings::small = QStringLiteral("small");
    ZuvuroStrings::after = true;
    const QString mini = ZuvuroFichiers::TheMiniName(Item("/tmp/x/" + QString(246, 'b') + ".png"));
    EXPECT_EQ(mini.size(), 254);
    EXPECT_TRUE(mini.endsWith(".jp"));
}

// Pictures of one folder whose names share a body each get a thumbnail of
// their own, named as the next run will name it once the resize step has
// replaced a picture of another kind by its JPEG.
TEST(ThumbnailNames, PicturesSharingABodyGetThumbnailsOfTheirOwn) {
    Reset();
    ZuvuroStrings::small = QStringLiteral("small");
    ZuvuroStrings::after = true;
    struct Case {
        QStringList files;
        QHash<QString, QString> future; // names about to be taken
        QStringList expected;           // the thumbnail of each file
    } cases[] = {
        {{"a.jpg", "a.png"}, {}, {"asmall.jpg", "a_pngsmall.jpg"}},
        {{"a.gif", "a.png"}, {}, {"asmall.jpg", "a_pngsmall.jpg"}},
        // Not a picture: no other thumbnail to share.
        {{"a.png", "a.txt"}, {}, {"asmall.jpg", "asmall.jpg"}},
        // The picture named by the body and ".jpg" keeps the plain name,
        // also before the resize step has given it that name.
        {{"leaf.gif", "leaf.green.jpg"},
         {{"leaf.gif", "leaf.jpg"}},
         {"leafsmall.jpg", "leaf_green_jpgsmall.jpg"}},
        {{"leaf.green.jpg", "leaf.jpg"}, {}, {"leaf_green_jpgsmall.jpg", "leafsmall.jpg"}},
        // A name of that kind already taken by another picture's body.
        {{"b.jpg", "b.png", "b_png.jpg"}, {}, {"bsmall.jpg", "b_png_2small.jpg", "b_pngsmall.jpg"}},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // A text file holds words: its content makes no picture of it.
        for (const QString &file : c.files)
            if (file.endsWith(".txt"))
                TestSupport::WriteFile(dir.path() + "/" + file, "words");
            else
                TestSupport::MakePicture(dir.path() + "/" + file);
        for (int i = 0; i < c.files.size(); ++i)
            EXPECT_EQ(
                ZuvuroFichiers::TheMiniNameAfter(Item(dir.path() + "/" + c.files[i]), c.future),
                c.expected[i])
                << c.files.join(", ").toStdString() << ": " << c.files[i].toStdString();
    }
}

TEST(ThumbnailNames, TheMiniIsInTheThumbnailsFolderOfThePicture) {
    Reset();
    ZuvuroStrings::small = QStringLiteral("small");
    ZuvuroStrings::after = true;
    ZuvuroStrings::minidir = QStringLiteral("mini");
    Ref<FolderItem> mini = ZuvuroFichiers::TheMini(Item("/tmp/site/skipped/beach.jpg"));
    ASSERT_TRUE(mini);
    EXPECT_EQ(mini->NativePath(), QStringLiteral("/tmp/site/skipped/mini/beachsmall.jpg"));
    ZuvuroStrings::minidir = QStringLiteral(":");
    EXPECT_EQ(ZuvuroFichiers::TheMini(Item("/tmp/site/beach.jpg"))->NativePath(),
              QStringLiteral("/tmp/site/beachsmall.jpg"));
}

TEST(ThumbnailSizes, FourModesInIntegers) {
    struct Case {
        int w, h, size, mode, ew, eh;
    } cases[] = {
        {1600, 1200, 100, 2, 100, 75},  {1200, 1600, 100, 2, 75, 100},
        {1000, 1000, 100, 2, 100, 100}, {80, 60, 100, 2, 80, 60},
        {100, 50, 100, 2, 100, 50},     {80, 60, 100, 0, 100, 75},
        {1000, 333, 100, 0, 100, 33},   {333, 1000, 100, 1, 33, 100},
        {1024, 768, 15, 3, 153, 115},   {640, 480, 200, 3, 1280, 960},
        {640, 480, 100, 7, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZuvuroFichiers::MiniSize(c.w, c.h, c.size, SizeMode(c.mode)), QSize(c.ew, c.eh))
            << c.w << "x" << c.h << " size " << c.size << " mode " << c.mode;
    }
}

TEST_F(Thumbnails, WrittenAtTheComputedSize) {
    struct Case {
        int w, h, size, mode, ew, eh;
    } cases[] = {
        {1600, 1200, 100, 2, 100, 75}, {1000, 1000, 100, 2, 100, 100}, {80, 60, 100, 2, 80, 60},
        {80, 60, 100, 0, 100, 75},     {333, 1000, 100, 1, 33, 100},   {1024, 768, 15, 3, 153, 115},
    };
    int i = 0;
    for (const Case &c : cases) {
        const QString src = Path(QStringLiteral("p%1.png").arg(i));
        const QString dst = Path(QStringLiteral("t%1.jpg").arg(i++));
        ASSERT_TRUE(MakeImage(src, c.w, c.h));
        ZuvuroFichiers::CreateOneMini(Item(dst), Item(src), 512, c.size, SizeMode(c.mode));
        EXPECT_EQ(Identify(dst), QSize(c.ew, c.eh)) << c.w << "x" << c.h << " mode " << c.mode;
        EXPECT_EQ(IdentifyFormat(dst, "%m"), QStringLiteral("JPEG"));
    }
    EXPECT_TRUE(alerts.empty());
}

TEST_F(Thumbnails, ThumbnailNameFollowsTheDestinationBody) {
    ASSERT_TRUE(MakeImage(Path("beach.png"), 400, 300));
    // The export names the file by the destination's body: "mini.x" -> "mini.jpg".
    ZuvuroFichiers::CreateOneMini(Item(Path("mini.x.jpg")), Item(Path("beach.png")), 512, 100,
                                  SizeMode::LongestSide);
    EXPECT_EQ(Entries(dir.path()), QStringList({"beach.png", "mini.jpg"}));
}

TEST_F(Thumbnails, UnreadableSourceWritesNothingAndSaysNothing) {
    WriteFile(Path("broken.jpg"), QByteArray("\xFF\xD8\xFF\xE0 truncated", 15));
    WriteFile(Path("notes.png"), "just text");
    ZuvuroFichiers::CreateOneMini(Item(Path("tb.jpg")), Item(Path("broken.jpg")), 512, 100,
                                  SizeMode::LongestSide);
    ZuvuroFichiers::CreateOneMini(Item(Path("tn.jpg")), Item(Path("notes.png")), 512, 100,
                                  SizeMode::LongestSide);
    ZuvuroFichiers::CreateOneMini(Item(Path("tm.jpg")), Item(Path("missing.png")), 512, 100,
                                  SizeMode::LongestSide);
    ZuvuroFichiers::CreateOneMini(Item(Path("tz.jpg")), nullptr, 512, 100, SizeMode::LongestSide);
    EXPECT_EQ(Entries(dir.path()), QStringList({"broken.jpg", "notes.png"}));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(Thumbnails, ResizeInPlaceNeverReplacesAnotherPicture) {
    // a.png resized in place would be written as a.jpg, which is another
    // picture here: the export is refused and both stay as they were.
    ASSERT_TRUE(MakeImage(Path("a.png"), 800, 600));
    ASSERT_TRUE(MakeImage(Path("a.jpg"), 300, 200, "plasma:fractal"));
    const QByteArray png = Digest(Path("a.png")), jpg = Digest(Path("a.jpg"));
    ZuvuroFichiers::CreateOneMini(Item(Path("a.png")), Item(Path("a.png")), 512, 50,
                                  SizeMode::Percent);
    EXPECT_EQ(Digest(Path("a.png")), png);
    EXPECT_EQ(Digest(Path("a.jpg")), jpg);
    EXPECT_EQ(Entries(dir.path()), QStringList({"a.jpg", "a.png"}));

    // The JPEG itself resizes in place.
    ZuvuroFichiers::CreateOneMini(Item(Path("a.jpg")), Item(Path("a.jpg")), 512, 50,
                                  SizeMode::Percent);
    EXPECT_EQ(Identify(Path("a.jpg")), QSize(150, 100));
    EXPECT_EQ(Digest(Path("a.png")), png);

    // Alone, photo.png gets its photo.jpg beside it and stays unchanged.
    ASSERT_TRUE(MakeImage(Path("photo.png"), 400, 300));
    const QByteArray photo = Digest(Path("photo.png"));
    ZuvuroFichiers::CreateOneMini(Item(Path("photo.png")), Item(Path("photo.png")), 512, 200,
                                  SizeMode::LongestSide);
    EXPECT_EQ(Identify(Path("photo.jpg")), QSize(200, 150));
    EXPECT_EQ(Digest(Path("photo.png")), photo);
    EXPECT_EQ(Entries(dir.path()), QStringList({"a.jpg", "a.png", "photo.jpg", "photo.png"}));
}

TEST_F(Thumbnails, AnAffixWithADotNeverOverwritesThePicture) {
    // With the thumbnails in the picture folder and the affix ".small", the
    // file the export would write is the picture's own name: refused.
    ASSERT_TRUE(MakeImage(Path("a.jpg"), 400, 300));
    const QByteArray before = Digest(Path("a.jpg"));
    ZuvuroStrings::small = QStringLiteral(".small");
    ZuvuroStrings::after = true;
    ZuvuroStrings::minidir = QStringLiteral(":");
    Ref<FolderItem> mini = ZuvuroFichiers::TheMini(Item(Path("a.jpg")));
    ASSERT_TRUE(mini);
    EXPECT_EQ(mini->Name(), QStringLiteral("a.small.jpg"));
    ZuvuroFichiers::CreateOneMini(mini, Item(Path("a.jpg")), 512, 100, SizeMode::LongestSide);
    EXPECT_EQ(Digest(Path("a.jpg")), before);
    EXPECT_EQ(Entries(dir.path()), QStringList({"a.jpg"}));
}

TEST_F(Thumbnails, MoviePosterFrame) {
    if (!TestSupport::HasTool(QStringLiteral("ffmpeg")))
        GTEST_SKIP() << "ffmpeg is not installed";
    QByteArray err;
    ASSERT_EQ(TestSupport::Run(QStringLiteral("ffmpeg"),
                               {"-v", "error", "-f", "lavfi", "-i",
                                "testsrc=duration=1:size=160x120:rate=10", Path("x.mov")},
                               nullptr, &err),
              0)
        << err.constData();
    ZuvuroStrings::ExtMOV = true;
    ZuvuroFichiers::CreateOneMini(Item(Path("xsmall.jpg")), Item(Path("x.mov")), 512, 80,
                                  SizeMode::LongestSide);
    EXPECT_EQ(Identify(Path("xsmall.jpg")), QSize(80, 60));
    // testsrc's first frame is colourful, not a blank picture.
    const QString sd = IdentifyFormat(Path("xsmall.jpg"), "%[fx:standard_deviation]");
    EXPECT_GT(sd.toDouble(), 0.1) << sd.toStdString();

    // Opened for showing: its path and the size it shows at.
    Ref<Movie> movie = ZuvuroFichiers::OpenAsMovie(Item(Path("x.mov")));
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->Path(), Path("x.mov"));
    EXPECT_EQ(movie->MovieWidth(), 160);
    EXPECT_EQ(movie->MovieHeight(), 120);

    // A movie that cannot be opened gives no thumbnail and no message, and
    // opens as no movie.
    WriteFile(Path("bad.mov"), "no movie in here");
    ZuvuroFichiers::CreateOneMini(Item(Path("badsmall.jpg")), Item(Path("bad.mov")), 512, 80,
                                  SizeMode::LongestSide);
    EXPECT_FALSE(QFile::exists(Path("badsmall.jpg")));
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(ZuvuroFichiers::OpenAsMovie(Item(Path("bad.mov"))));
    EXPECT_THROW(ZuvuroFichiers::OpenAsMovie(nullptr), NilObjectException);
}

TEST(ReduireImage, NilAndSizes) {
    std::vector<Alert> alerts;
    Reset(&alerts);
    EXPECT_FALSE(ZuvuroFichiers::ReduireImage(nullptr, 10, 10));
    EXPECT_TRUE(alerts.empty());
    auto pic = MakeRef<Picture>(40, 30);
    Ref<Picture> r = ZuvuroFichiers::ReduireImage(pic, 20, 15);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Width(), 20);
    EXPECT_EQ(r->Height(), 15);
    EXPECT_EQ(r->Depth(), 32);
    // No picture of 0 x 0: the missing object is reported.
    EXPECT_FALSE(ZuvuroFichiers::ReduireImage(pic, 0, 0));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].heading.contains("RDRIMG"));
}

TEST(ThumbnailNames, NoPictureIsAMissingObject) {
    std::vector<Alert> alerts;
    Reset(&alerts);
    EXPECT_EQ(ZuvuroFichiers::TheMiniName(nullptr), QString());
    EXPECT_FALSE(ZuvuroFichiers::TheMini(nullptr));
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_TRUE(alerts[0].heading.contains("THMNAM"));
    EXPECT_TRUE(alerts[1].heading.contains("THEMIN"));
}
