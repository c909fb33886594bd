// The preview's page, compared with the texts under tests/fixtures/preview:
// one small folder and one set of settings a case. The folder's place is
// written as @ROOT@ there. VIGNORA_UPDATE_GOLDEN=1 writes the texts anew
// (read the differences before committing them).
#include "GalleryTestSupport.h"
#include "TestSupport.h"
#include "core/images/DecorationLibrary.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "gallery/HTMLHelpers.h"
#include "ui/preview/PreviewPage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace GalleryTest;

namespace {

// Pictures of fixed content, so that their sizes on disk never vary.
void MakePictures(const QString &folder, int count) {
    for (int k = 0; k < count; ++k) {
        // Width grows by 10 with each picture while height cycles through 30, 35 and 40, so the
        // sizes differ in both shape and scale: k = 2 gives 60 by 40, k = 3 gives 70 by 30.
        QImage image(40 + 10 * k, 30 + 5 * (k % 3), QImage::Format_RGB32);
        image.fill(QColor(20 * k % 255, 100, 200));
        // A blank in one name: its addresses must be escaped.
        const QString name = k == 2 ? QStringLiteral("my beach.png")
                                    : QStringLiteral("p%1.png").arg(k, 2, 10, QLatin1Char('0'));
        // A failed ASSERT returns from this function alone; the calling test carries on.
        ASSERT_TRUE(image.save(folder + "/" + name, "PNG"));
    }
}

// One golden case. The name serves twice, as the golden file's base name and as the test's name,
// so it must be unique and hold just letters, digits and underscores. The settings function runs
// once the pictures are in the folder, so it may also add files beside them.
struct Case {
    const char *name;
    int pictures;
    std::function<void(const QString &folder)> settings;
};

const Case kCases[] = {
    {"empty_table", 0, [](const QString &) {}},
    {"seven_table_captions", 7,
     [](const QString &folder) {
         ZuvuroStrings::FilesSizes = true;
         ZuvuroStrings::PutDescription = true;
         QFile f(folder + "/descriptions");
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         // Two descriptions for seven pictures, with an ampersand and quotes that mean something
         // in HTML. The file is flushed and closed when f goes out of scope, before the page is
         // built.
         f.write("Sunset & sea\n\"Quoted\"\n");
     }},
    {"seven_table_no_captions", 7,
     [](const QString &) {
         ZuvuroFichiers::ImagesAndTexts = false;
         ZuvuroFichiers::ImagesDimensions = false;
         ZuvuroStrings::PutDescription = false;
         ZuvuroStrings::FilesSizes = false;
         ZuvuroStrings::NumberColumns = 0; // below 1: one a row
     }},
    {"ten_table_frame", 10,
     [](const QString &) {
         // Loads the frame's pictures as well as choosing it; setting the name alone makes Build
         // give nothing, as a test below checks.
         LoadFrame(QStringLiteral("WhiteMat"));
         ZuvuroStrings::NumberColumns = 5;
     }},
    {"ten_table_no_thumbnails_limit", 10,
     [](const QString &) {
         ZuvuroStrings::CreaMin = false;
         ZuvuroStrings::LimitImagePage = true;
         // Below the ten pictures of this case, so the limit has something to cut.
         ZuvuroStrings::NumberImagePage = 4;
     }},
    {"seven_inline_thumbnails", 7,
     [](const QString &folder) {
         ZuvuroStrings::ThumbsInTable = false;
         ZuvuroStrings::ThumbsAvailable = true;
         ZuvuroHTML::ImagesInHTML = IndexLayout::HTMLPages;
         MakeThumbnails(folder);
     }},
    {"seven_inline_names_head", 7,
     [](const QString &) {
         ZuvuroStrings::ThumbsInTable = false;
         ZuvuroStrings::ThumbsAvailable = false;
         ZuvuroHTML::ImagesInHTML = IndexLayout::PictureFiles;
         // A comma, quotes and a tag in one value: characters that could end an attribute or open
         // an element if they were written as they are.
         ZuvuroStrings::Keywords = QStringLiteral("sea, \"sun\" <b>");
         ZuvuroStrings::PageTitle = QStringLiteral("Été");
         ZuvuroStrings::MakeSlideshow = true;
         ZuvuroStrings::StringSlideshow = QStringLiteral("My show");
         ZuvuroHTML::PiedPage = QStringLiteral("Footer & co");
         ZuvuroStrings::PutTargetWindow =
             LinkTarget::Script; // the script lines, as the gallery writes them
     }},
    {"zero_limit_badge", 7,
     [](const QString &) {
         ZuvuroStrings::LimitImagePage = true;
         // The limit is switched on with a count of zero, the edge of the setting that an earlier
         // case puts at 4.
         ZuvuroStrings::NumberImagePage = 0;
         ZuvuroHTML::Support = true;
     }},
};

class PreviewPageGolden : public ::testing::TestWithParam<Case> {};

// Builds the page for one case, checks the rules that hold for every case, then replaces the
// machine's paths by marks and compares the rest with the golden text character by character.
TEST_P(PreviewPageGolden, MatchesItsText) {
    const Case &c = GetParam();
    Sandbox sandbox;
    const QString folder = sandbox.MakeFolder(QStringLiteral("photos"));
    MakePictures(folder, c.pictures);
    // Set before the case's own settings, so that a case can still override them.
    ZuvuroStrings::TitlePut = true;
    ZuvuroStrings::police = -1; // no face: the font list is the machine's
    c.settings(folder);
    PreviewPage builder;
    const std::optional<QString> page = builder.Build(GetFolderItem(folder));
    // Must stop the test here: the lines below dereference page.
    ASSERT_TRUE(page.has_value());
    EXPECT_FALSE(page->contains(QChar('\n'))) << "lines end with CR alone";
    EXPECT_TRUE(page->endsWith(QStringLiteral("</BODY>\r</HTML>\r")));
    // The gallery's own script lines when links open in a script window,
    // never a script library.
    EXPECT_EQ(page->contains(QStringLiteral("<SCRIPT"), Qt::CaseInsensitive),
              ZuvuroStrings::PutTargetWindow == LinkTarget::Script);
    EXPECT_FALSE(page->contains(QStringLiteral("src=\"js/"), Qt::CaseInsensitive));
    EXPECT_TRUE(sandbox.alerts.empty());

    // The places that vary from run to run, raw and as escaped addresses.
    QString text = *page;
    auto place = [&](const QString &path, const char *mark) {
        const QString relative = QDir(path).absolutePath().mid(1);
        text.replace(ZuvuroHTML::OSize(relative), QLatin1String(mark));
        text.replace(relative, QLatin1String(mark));
    };
    // The order matters when one place lies inside another. Were the sandbox under the build
    // folder, marking the build folder first would turn its path into @BUILD@/... and @ROOT@ would
    // no longer be found.
    place(sandbox.Root(), "@ROOT@");
    place(PreviewPage::BadgeFile()->Parent()->AbsolutePath(), "@RUN@");
    place(QString::fromUtf8(qgetenv("VIGNORA_BINARY_DIR")), "@BUILD@");
    const QString golden = QString::fromUtf8(qgetenv("VIGNORA_SOURCE_DIR")) +
                           "/tests/fixtures/preview/" + c.name + ".html";
    // Being set is what counts, so even a value of 0 rewrites the text. The file closes at the end
    // of this block, and the comparison below then reads back what was just written.
    if (qEnvironmentVariableIsSet("VIGNORA_UPDATE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
    }
    EXPECT_EQ(text, QString::fromUtf8(ReadFile(golden)));
}

INSTANTIATE_TEST_SUITE_P(Settings, PreviewPageGolden, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Build answers an empty optional here, not an empty page; a folder that exists but holds no
// pictures does get a page, as the empty_table case shows.
TEST(PreviewPage, NoFolderOrAMissingOneBuildsNothing) {
    Sandbox sandbox;
    PreviewPage builder;
    EXPECT_FALSE(builder.Build(nullptr).has_value());
    EXPECT_FALSE(builder.Build(GetFolderItem(sandbox.Root() + "/gone")).has_value());
}

TEST(PreviewPage, AFrameSetMissingAPieceBuildsNothing) {
    Sandbox sandbox;
    const QString folder = sandbox.MakeFolder(QStringLiteral("photos"));
    MakePictures(folder, 2);
    ZuvuroFichiers::CadreName = QStringLiteral("WhiteMat"); // its pictures not loaded
    // Cleared explicitly, so that a piece loaded earlier in the same process cannot complete the
    // set.
    ZuvuroFichiers::FrameTop = nullptr;
    PreviewPage builder;
    EXPECT_FALSE(builder.Build(GetFolderItem(folder)).has_value());
    // Build gives up quietly: the missing piece raises no alert.
    EXPECT_TRUE(sandbox.alerts.empty());
}

TEST(PreviewPage, FileURLsNameFilesAndFolders) {
    Sandbox sandbox;
    const QString folder = sandbox.MakeFolder(QStringLiteral("my photos"));
    // A folder's address ends in a slash and a file's does not. Blanks stay as they are, and the
    // file need not exist: a b.jpg is never created.
    EXPECT_EQ(PreviewPage::DifFold(nullptr, GetFolderItem(folder)),
              "file://localhost/volumes/" + folder.mid(1) + "/");
    EXPECT_EQ(PreviewPage::DifFold(nullptr, GetFolderItem(folder + "/a b.jpg")),
              "file://localhost/volumes/" + folder.mid(1) + "/a b.jpg");
}

// The players of the page at path, as Python's HTML parser reads them.
QJsonArray Players(const QString &path) {
    QByteArray out;
    const QString script = TestSupport::SourceDir() + "/tests/ui_preview/page_players.py";
    // EXPECT, since ASSERT cannot be used in a function that returns a value. If the script fails
    // and prints no JSON, the result is an empty array, which callers notice by its size.
    EXPECT_EQ(TestSupport::Run("python3", {script, path}, &out), 0) << path;
    return QJsonDocument::fromJson(out).array();
}

// What makes one player itself: its size, its source and its border.
struct PlayerValues {
    QString Width, Height, Source, Border;
};

// The player's markup with its own values taken out into values, so that
// two players of different things can be compared.
QJsonObject Shape(QJsonObject player, PlayerValues &values) {
    // Takes a list of [name, value] pairs and moves the values of the wanted names out: ["width",
    // "160"] becomes ["width", "@"] and 160 goes to the mapped string. An attribute that is absent
    // leaves its string empty and the list as it was, so the difference still shows when shapes
    // are compared.
    auto blank = [](QJsonArray attributes, const std::map<QString, QString *> &taken) {
        for (qsizetype k = 0; k < attributes.size(); ++k) {
            QJsonArray pair = attributes[k].toArray();
            const auto it = taken.find(pair[0].toString());
            if (it == taken.end())
                continue;
            *it->second = pair[1].toString();
            pair[1] = QStringLiteral("@");
            // pair is a copy of the element, so it has to be stored back.
            attributes[k] = pair;
        }
        return attributes;
    };
    QString objectWidth, objectHeight, paramSource;
    player["object"] =
        blank(player["object"].toArray(), {{"width", &objectWidth}, {"height", &objectHeight}});
    // Each param is itself a list of pairs. The value of its first pair tells which param it is,
    // and just the one called SRC gives up its value; the others stay in the shape and must match
    // between players.
    QJsonArray params = player["params"].toArray();
    for (qsizetype k = 0; k < params.size(); ++k)
        if (params[k].toArray()[0].toArray()[1].toString() == "SRC")
            params[k] = blank(params[k].toArray(), {{"value", &paramSource}});
    player["params"] = params;
    // The values handed to the caller come from the embed; those of the object and its param serve
    // to check them. The border is read here alone and has no twin to compare.
    player["embed"] = blank(player["embed"].toArray(), {{"width", &values.Width},
                                                        {"height", &values.Height},
                                                        {"src", &values.Source},
                                                        {"border", &values.Border}});
    // Each value stands twice, once for each kind of browser, and the same.
    EXPECT_EQ(objectWidth, values.Width);
    EXPECT_EQ(objectHeight, values.Height);
    EXPECT_EQ(paramSource, values.Source);
    return player;
}

// Compact text, so that a failed comparison prints both shapes whole.
std::string Json(const QJsonObject &o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// Makes a movie, and a picture with a sound of the same base name, runs make pages, and compares
// the players in the preview with those on the two picture pages: first their markup with the
// values taken out, then the values themselves.
TEST(PreviewPage, PlaysAMovieAsThePicturePagesPlayThemAndTheirSounds) {
    if (!TestSupport::HasTool("python3") || !TestSupport::HasTool("ffmpeg"))
        GTEST_SKIP() << "needs python3 and ffmpeg";
    Sandbox sandbox;
    const QString folder = sandbox.MakeFolder(QStringLiteral("photos"));
    ASSERT_EQ(TestSupport::Run("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i",
                                          "testsrc=size=160x120:rate=10:duration=1", "-pix_fmt",
                                          "yuv420p", folder + "/clip.mov"}),
              0);
    QImage picture(90, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(folder + "/beach.png", "PNG"));
    QFile wav(folder + "/beach.wav");
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    // The length is given because the text holds zero bytes; without it, writing would stop after
    // RIFF. This is a bare header with no sound data, enough for a test that never plays it.
    wav.write("RIFF\0\0\0\0WAVE", 12);
    wav.close();
    ZuvuroStrings::CreaMin = true;
    // The two borders differ, 2 here and 3 for the pages, so the checks at the end can tell which
    // setting each player took.
    ZuvuroStrings::ThumbsBorder = 2;
    ZuvuroStrings::ResizeImagesWhileAll = false;
    ZuvuroHTML::ImagesInHTML = IndexLayout::HTMLPages;
    ZuvuroHTML::ImagesBorder = 3;
    ASSERT_TRUE(RunMakeAll(GetFolderItem(folder)));
    // The message is evaluated only on failure, when there is a first alert to read.
    ASSERT_TRUE(sandbox.alerts.empty()) << sandbox.alerts[0].heading;
    const std::optional<QString> page = PreviewPage().Build(GetFolderItem(folder));
    ASSERT_TRUE(page.has_value());
    const QString previewFile = sandbox.Root() + "/preview.html";
    QFile out(previewFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(page->toLatin1());
    // Closed so that the whole page is on disk before Python opens it.
    out.close();

    // The preview plays the movie in place of its thumbnail and, like the
    // index page, no sound.
    const QJsonArray previewPlayers = Players(previewFile);
    ASSERT_EQ(previewPlayers.size(), 1) << *page;
    EXPECT_TRUE(Players(folder + "/index.html").isEmpty());
    const QJsonArray moviePlayers = Players(folder + "/html/clip.html");
    const QJsonArray soundPlayers = Players(folder + "/html/beach.html");
    // Sizes are asserted before the first elements are used below.
    ASSERT_EQ(moviePlayers.size(), 1);
    ASSERT_EQ(soundPlayers.size(), 1);

    PlayerValues inPreview, onPage, forSound;
    const QJsonObject previewShape = Shape(previewPlayers[0].toObject(), inPreview);
    const QJsonObject movieShape = Shape(moviePlayers[0].toObject(), onPage);
    const QJsonObject soundShape = Shape(soundPlayers[0].toObject(), forSound);
    // This comparison includes opens, so the movie must also stand in the same surroundings in
    // both pages.
    EXPECT_EQ(Json(previewShape), Json(movieShape));
    EXPECT_EQ(previewShape["opens"].toArray().last().toString(), "p");
    // The sound bar stands in the picture's paragraph, after its anchor.
    QJsonObject soundPlayer = soundShape;
    // take removes opens as it reads it. The sound stands elsewhere on its page than the movie
    // does, so opens is dropped from both copies before the rest is compared.
    EXPECT_EQ(soundPlayer.take("opens").toArray().last().toString(), "br");
    QJsonObject moviePlayer = movieShape;
    moviePlayer.remove("opens");
    EXPECT_EQ(Json(soundPlayer), Json(moviePlayer));

    // The preview's thumbnail size and file on this disk; the page's movie
    // and sound as the site addresses them.
    EXPECT_TRUE(inPreview.Source.startsWith("file://localhost/volumes/")) << inPreview.Source;
    EXPECT_TRUE(inPreview.Source.endsWith("/photos/clip.mov")) << inPreview.Source;
    EXPECT_EQ(inPreview.Border, "2");
    // Thumbnail size: smaller than the movie's 160 but not pinned to a number. A width that is
    // missing or no number reads as 0 and fails here.
    EXPECT_GT(inPreview.Width.toInt(), 0);
    EXPECT_LT(inPreview.Width.toInt(), 160);
    // The picture pages lie in html, one level below the movie, hence the step up.
    EXPECT_EQ(onPage.Source, "../clip.mov");
    EXPECT_EQ(onPage.Width, "160");
    EXPECT_EQ(onPage.Height, "120");
    EXPECT_EQ(onPage.Border, "3");
    EXPECT_EQ(forSound.Source, "../beach.wav");
    // The sound bar is as wide as its picture, 90, but has its own height of 16 instead of the
    // picture's 60.
    EXPECT_EQ(forSound.Width, "90");
    EXPECT_EQ(forSound.Height, "16");
    EXPECT_EQ(forSound.Border, "3");
}

} // namespace
