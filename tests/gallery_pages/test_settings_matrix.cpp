// Whole make-pages commands, as the command bus starts them (thumbnails,
// decoration copies and the make-all run side by side), for one setting
// after another: every page the site gets must lead only to files that are
// there once the command's workers have ended.
#include "GalleryTestSupport.h"
#include "TestSupport.h"
#include "app/CommandStarters.h"
#include "core/images/DecorationLibrary.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/threads/Thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace GalleryTest;

namespace {

// What the settings drawer loads when a decoration is chosen.
void LoadDecorationPictures() {
    using namespace ZuvuroFichiers;
    // Reads the names chosen in the settings, so it must run after they are set and before the
    // pages are made. A name that stands for none leaves the matching pictures as they were.
    if (!ZuvuroStrings::IsNoneName(CadreName)) {
        const std::pair<const char *, Ref<Picture> *> pieces[] = {
            {"top", &FrameTop},
            {"topleft", &FrameTopLeft},
            {"topright", &FrameTopRight},
            {"left", &FrameLeft},
            {"right", &FrameRight},
            {"bottom", &FrameBottom},
            {"bottomleft", &FrameBottomLeft},
            {"bottomright", &FrameBottomRight},
            {"bottomcenterleft", &FrameBottomCenterLeft},
            {"bottomcenterright", &FrameBottomCenterRight}};
        // The table holds addresses of the global pictures, so each assignment through the pointer
        // fills the setting itself.
        for (const auto &[piece, picture] : pieces)
            *picture = GetCadreFromString(QLatin1String(piece));
    }
    if (!ZuvuroStrings::IsNoneName(NextPreviousName)) {
        NextPicture = GetNextFromString(NextPreviousName);
        PreviousPicture = GetPreviousFromString(NextPreviousName);
    }
    if (!ZuvuroStrings::IsNoneName(HomeName))
        HomePicture = GetHomeFromString(HomeName);
}

// Full paths of the matching files directly in folder; subfolders aren't searched, and a missing
// folder gives an empty list. Callers compare these paths as strings, so folder must be spelled
// the same way each time.
QStringList Pages(const QString &folder, const QString &pattern) {
    QStringList pages;
    for (const QString &name : QDir(folder).entryList({pattern}, QDir::Files))
        pages << folder + "/" + name;
    return pages;
}

bool Screenshot(const Sandbox &box, const QString &page, const QString &png) {
    if (TestSupport::Chromium().isEmpty())
        return false;
    QStringList args = TestSupport::HeadlessChromiumArgs(box.Root() + "/profile");
    args << "--hide-scrollbars"
         << "--window-size=900,700"
         << "--screenshot=" + png;
    return TestSupport::Run(TestSupport::Chromium(), args << "file://" + page) == 0 &&
           QFileInfo(png).size() > 0;
}

// For a look by eye: pages drawn into $VIGNORA_SHOT_DIR/<name>.png when that
// is set.
void ShotForTheEye(const Sandbox &box, const QString &page, const QString &name) {
    const QString dir = qEnvironmentVariable("VIGNORA_SHOT_DIR");
    // The result is dropped on purpose: a picture that can't be drawn doesn't fail the test.
    if (!dir.isEmpty())
        Screenshot(box, page, dir + "/" + name + ".png");
}

// One row of the settings table: how to change the settings and where the pages should then be.
// The defaults describe an index beside the pictures and one page for each of the three pictures
// in "html", so a row spells out only what differs.
struct Case {
    const char *name;
    std::function<void(const QString &photos)> set;
    QString indexFolder = ""; // relative to the picture folder
    QString htmlFolder = "html";
    int picturePages = 3;
};

// What a failing case says of itself, instead of its bytes.
void PrintTo(const Case &c, std::ostream *os) {
    const auto where = [](const QString &folder) {
        return folder.isEmpty() ? std::string("the picture folder")
                                : '"' + folder.toStdString() + '"';
    };
    *os << c.name << " (index in " << where(c.indexFolder) << ", pages in " << where(c.htmlFolder)
        << ", " << c.picturePages << " picture pages)";
}

// The lambdas run only when their test calls set, so building this table at start-up changes no
// setting. An empty folder name in a row stands for the picture folder, and a 0 at the end means
// that no separate HTML page is expected for a picture.
const Case kCases[] = {
    {"Defaults", [](const QString &) {}},
    {"LinksAboveClickPrevious",
     [](const QString &) {
         ZuvuroHTML::LinksInImageHTML = 1;
         ZuvuroHTML::LinksOnImages = 1;
     }},
    {"LinksAboveAndBelowClickNext",
     [](const QString &) {
         ZuvuroHTML::LinksInImageHTML = 3;
         ZuvuroHTML::LinksOnImages = 2;
     }},
    {"NoLinksClickThePicture",
     [](const QString &) {
         ZuvuroHTML::LinksInImageHTML = 0;
         ZuvuroHTML::LinksOnImages = 4;
     }},
    {"ClickTheOriginalAfterTheResize",
     [](const QString &) {
         // The only row that turns resizing on, over the false set by the test beforehand. All
         // three pictures are larger than 100 pixels, so this is the row for which the closing
         // loop of the test accepts a picture that has moved to the originals folder.
         ZuvuroStrings::ResizeImagesWhileAll = true;
         ZuvuroStrings::TailleAll = 100;
         ZuvuroHTML::LinksOnImages = 5;
     }},
    {"CustomLinkInANewWindow",
     [](const QString &) {
         ZuvuroHTML::LinksOnImages = 6;
         ZuvuroHTML::PersonnalizedLink = "https://example.org/more";
         ZuvuroStrings::PutTargetWindow = LinkTarget::NewWindow;
     }},
    {"PopUpWindow", [](const QString &) { ZuvuroStrings::PutTargetWindow = LinkTarget::Script; }},
    {"ButtonsInsteadOfTexts",
     [](const QString &) {
         ZuvuroFichiers::NextPreviousName = "RoundDark";
         ZuvuroFichiers::HomeName = "HomeLight.gif";
         ZuvuroHTML::LinksInImageHTML = 3;
     }},
    {"ButtonsAndTextsOnSeveralIndexPages",
     [](const QString &) {
         ZuvuroFichiers::NextPreviousName = "SlateSquare";
         ZuvuroFichiers::HomeName = "HomeSlate.jpg";
         ZuvuroHTML::InsertTextWhenNoImage = false;
         // Three pictures at two to a page need a second index page; the test finds it through the
         // index*.html pattern.
         ZuvuroStrings::NumberImagePage = 2;
     }},
    {"FramesAndBackground",
     [](const QString &) {
         ZuvuroFichiers::CadreName = "DarkWood";
         ZuvuroFichiers::BackPlaneName = "Linen.jpg";
         ZuvuroStrings::NumberColumns = 2;
     }},
    {"EverythingInThePictureFolder",
     [](const QString &) {
         // Index, picture pages and slideshow pages all land in one folder here, so the test has
         // to take the index pages out of the list of other pages before counting.
         ZuvuroStrings::htmldir = ":";
         ZuvuroFichiers::FilesFolderName = ":";
         ZuvuroFichiers::CadreName = "WhiteMat";
         ZuvuroFichiers::NextPreviousName = "LightChevron";
         ZuvuroFichiers::HomeName = "HomeRoundDark.gif";
     },
     "", ""},
    {"IndexAndPagesInFoldersOfTheirOwn",
     [](const QString &photos) {
         ZuvuroFichiers::IndexFolder = "site";
         ZuvuroStrings::htmldir = photos + "/site/pages";
         // The pages folder is created here, along with site above it, so it is there before the
         // command starts.
         QDir().mkpath(photos + "/site/pages");
         ZuvuroFichiers::FilesFolderName = photos + "/site";
         ZuvuroFichiers::HomeName = "HomeLight.gif";
     },
     "site", "site/pages"},
    {"ThumbnailsOpenThePictureFiles",
     [](const QString &) { ZuvuroHTML::ImagesInHTML = IndexLayout::PictureFiles; }, "", "html", 0},
    {"Lightbox", [](const QString &) { ZuvuroHTML::ImagesInHTML = IndexLayout::Lightbox; }, "",
     "html", 0},
    {"LightboxSet", [](const QString &) { ZuvuroHTML::ImagesInHTML = IndexLayout::LightboxSet; },
     "", "html", 0},
    {"ServerSidePage", [](const QString &) { ZuvuroHTML::ImagesInHTML = IndexLayout::PHPPage; }, "",
     "html", 0},
    {"InlineThumbnailsWithNames",
     [](const QString &) {
         ZuvuroStrings::ThumbsInTable = false;
         ZuvuroFichiers::ImagesAndTexts = true;
     }},
    {"NoThumbnailsOnePagePerPicture",
     [](const QString &) {
         ZuvuroStrings::CreaMin = false;
         // One picture to a page gives three index pages. With the slideshow off, the test expects
         // no slide pages but still three picture pages.
         ZuvuroStrings::NumberImagePage = 1;
         ZuvuroStrings::MakeSlideshow = false;
     }},
};

class MakePagesCommand : public ::testing::TestWithParam<Case> {};

// Makes a small site with one row's settings, waits for the workers, then counts the pages and
// follows the links of each. The order is fixed: plain settings, the row's own changes, the
// decorations those changes name, and only then the command.
TEST_P(MakePagesCommand, EveryPageLeadsToFilesThatAreThere) {
    if (!TestSupport::HasTool("convert") || !TestSupport::HasTool("python3"))
        GTEST_SKIP() << "needs ImageMagick and python3";
    const Case &c = GetParam();
    Sandbox box;
    const QString photos = box.MakeFolder("My Photos");
    // The names hold a space, a letter outside ASCII and an ampersand, each of which needs
    // encoding in a link or in markup.
    ASSERT_TRUE(MakeImage(photos + "/beach day.jpg", 300, 200));
    ASSERT_TRUE(MakeImage(photos + QString::fromUtf8("/été.png"), 200, 300, "xc:orange"));
    ASSERT_TRUE(MakeImage(photos + "/z&q.gif", 150, 150, "xc:teal"));
    // A sound for the first picture, beside it.
    QFile wav(photos + "/beach day.wav");
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    // The length is given because the text holds zero bytes: without it, writing would stop after
    // RIFF. Four letters, four zeros and four letters make 12.
    wav.write("RIFF\0\0\0\0WAVE", 12);
    wav.close();
    ZuvuroStrings::ResizeImagesWhileAll = false;
    ZuvuroStrings::TitleAsBanner = false;
    // Called after the two settings above, so a row can override them, and before the decorations
    // are loaded, which go by the names it sets.
    c.set(photos);
    LoadDecorationPictures();

    ZuvuroInterface::MakePages(GetFolderItem(photos), false);
    // The command leaves work to threads that go on after it returns; looking at files or alerts
    // before they end would give chance results.
    ASSERT_TRUE(WaitForAllWorkers());
    EXPECT_TRUE(box.alerts.empty()) << box.alerts[0].heading << ": " << box.alerts[0].explanation;
    EXPECT_TRUE(box.notifications.contains("Make all completed"));

    const QString indexFolder = c.indexFolder.isEmpty() ? photos : photos + "/" + c.indexFolder;
    const QString htmlFolder = c.htmlFolder.isEmpty() ? photos : photos + "/" + c.htmlFolder;
    QStringList pages = Pages(indexFolder, "index*.html");
    ASSERT_FALSE(pages.isEmpty());
    QStringList others = Pages(htmlFolder, "*.html");
    // When both folders are the same, *.html lists the index pages too. Taking them out keeps the
    // count right and stops them from being checked twice.
    for (const QString &p : pages)
        others.removeAll(p);
    const QStringList slides = others.filter("/Slideshow");
    EXPECT_EQ(slides.size(), ZuvuroStrings::MakeSlideshow ? 3 : 0) << others;
    // With the default row, six other pages less three slides leave three picture pages.
    EXPECT_EQ(others.size() - slides.size(), c.picturePages) << others;
    // The *.html pattern doesn't find images.php, so its presence needs a check of its own.
    if (ZuvuroHTML::ImagesInHTML == IndexLayout::PHPPage) {
        EXPECT_TRUE(QFileInfo::exists(htmlFolder + "/images.php"));
    }
    pages << others;
    for (const QString &page : pages) {
        QStringList links;
        const QStringList broken = BrokenLinks(page, &links);
        EXPECT_TRUE(broken.isEmpty()) << page << ": " << broken;
        // A page without links has no broken ones either, so an empty or cut-off page would pass
        // the check above; this one catches it.
        EXPECT_FALSE(links.isEmpty()) << page;
    }
    ShotForTheEye(box, pages.first(), c.name);
    for (const QString &page : others)
        if (!page.contains("/Slideshow")) {
            ShotForTheEye(box, page, QString(c.name) + "-picture");
            break;
        }
    // Every picture is still there, unchanged in kind, or (reduced by the
    // resize step) as its JPEG with the original in the originals folder.
    for (const QString &name :
         {QString("beach day.jpg"), QString::fromUtf8("été.png"), QString("z&q.gif")}) {
        // A picture under its old name needs no further check. Otherwise été.png, for example,
        // must have become été.jpg beside the others, with été.png itself in originals.
        if (QFileInfo::exists(photos + "/" + name))
            continue;
        EXPECT_TRUE(ZuvuroStrings::ResizeImagesWhileAll) << name;
        EXPECT_TRUE(QFileInfo::exists(photos + "/originals/" + name)) << name;
        EXPECT_TRUE(QFileInfo::exists(photos + "/" + QFileInfo(name).baseName() + ".jpg")) << name;
    }
}

// The frame set as chromium draws it around each thumbnail of the table,
// from the copies the command's workers made.
TEST(MakePagesCommandFrames, FramesAreDrawnAroundEveryThumbnail) {
    if (!TestSupport::HasTool("convert") || TestSupport::Chromium().isEmpty())
        GTEST_SKIP() << "needs ImageMagick and chromium";
    auto brownPixels = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Brown means red clearly above green and green above blue, neither very dark nor
                // very bright: (100, 70, 50) counts, while a grey fails because its red and green
                // are equal.
                if (c.red() > c.green() + 12 && c.green() > c.blue() + 6 && c.red() < 200 &&
                    c.red() > 25)
                    ++count;
            }
        return count;
    };
    int counts[2] = {0, 0};
    // The same site is made and drawn without a frame and then with one, and the bool picks the
    // slot in counts. The plain run comes first, so the frame name set in the second can't reach
    // it.
    for (const bool framed : {false, true}) {
        Sandbox box;
        const QString photos = box.MakeFolder("Photos");
        // None of these can pass for brown: the blue and the green have more green than red, and
        // the grey has equal parts. Brown pixels therefore have to come from elsewhere on the
        // page.
        const char *colours[] = {"xc:#3050c0", "xc:#40a060", "xc:#808080"};
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(MakeImage(photos + QString("/p%1.jpg").arg(i), 200, 200, colours[i]));
        ZuvuroStrings::ResizeImagesWhileAll = false;
        ZuvuroStrings::TitleAsBanner = false;
        ZuvuroHTML::Support = false;
        if (framed)
            ZuvuroFichiers::CadreName = "DarkWood";
        LoadDecorationPictures();
        ZuvuroInterface::MakePages(GetFolderItem(photos), false);
        ASSERT_TRUE(WaitForAllWorkers());
        ASSERT_TRUE(box.alerts.empty()) << box.alerts[0].heading;
        const QString png = box.Root() + "/index.png";
        ASSERT_TRUE(Screenshot(box, photos + "/index.html", png));
        counts[framed] = brownPixels(QImage(png));
        ShotForTheEye(box, photos + "/index.html", framed ? "framed" : "unframed");
    }
    EXPECT_LT(counts[0], 50);
    // A 16-pixel frame around each 102-pixel thumbnail: 3 x 7552 pixels.
    EXPECT_GT(counts[1], 3 * 7552 * 6 / 10) << counts[1];
}

// With the files folder set to the picture folder, the banner, the badge and
// the decoration copies lie among the pictures: a second make-pages run
// lists none of them, and every description stays with its picture.
TEST(MakePagesCommandTwice, TheSiteFilesAmongThePicturesAreNeverPictures) {
    if (!TestSupport::HasTool("convert") || !TestSupport::HasTool("python3"))
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    // Kept in name order, because the descriptions file written below has only texts, one to a
    // line, and the order alone ties a line to its picture. Were banner.png listed too, it would
    // fall between anchor and cliff and push the later texts onto the wrong pictures.
    const std::pair<const char *, const char *> pictures[] = {
        {"anchor.jpg", "An anchor"}, {"cliff.png", "The cliff"}, {"tide.jpg", "Low tide"}};
    QByteArray lines;
    for (const auto &[name, text] : pictures) {
        ASSERT_TRUE(MakeImage(photos + "/" + name, 700, 500));
        lines += QByteArray(text) + "\n";
    }
    QFile descriptions(photos + "/descriptions");
    ASSERT_TRUE(descriptions.open(QIODevice::WriteOnly));
    descriptions.write(lines);
    descriptions.close();
    ZuvuroFichiers::FilesFolderName = ":";
    ZuvuroFichiers::CadreName = "WhiteMat";
    ZuvuroFichiers::NextPreviousName = "RoundDark";
    ZuvuroFichiers::HomeName = "HomeLight.gif";
    LoadDecorationPictures();

    QJsonArray first;
    // Nothing is cleared between the runs: the first puts the site's files among the pictures, and
    // the second has to list the folder with them in it.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ZuvuroInterface::MakePages(GetFolderItem(photos), false);
        ASSERT_TRUE(WaitForAllWorkers());
        EXPECT_TRUE(box.alerts.empty())
            << box.alerts[0].heading << ": " << box.alerts[0].explanation;
        // The site's own files are there, among the pictures.
        for (const char *own : {"banner.png", "support.jpg", "HomeLight.gif"})
            EXPECT_TRUE(QFileInfo::exists(photos + "/" + own)) << own;
        const QJsonArray entries = IndexEntries(photos + "/index.html");
        // Fatal on purpose: with a wrong number of entries, the checks on each one would only add
        // noise.
        ASSERT_EQ(entries.size(), int(std::size(pictures)));
        QSet<QString> thumbnails;
        for (const QJsonValue &v : entries) {
            const QJsonObject e = v.toObject();
            const QString picture = e["picture"].toString();
            bool known = false;
            for (const auto &[name, text] : pictures)
                if (QFileInfo(picture).baseName() == QFileInfo(name).baseName()) {
                    known = true;
                    EXPECT_EQ(e["description"].toString(), QString(text)) << picture;
                }
            EXPECT_TRUE(known) << picture;
            EXPECT_TRUE(e["thumbnail_exists"].toBool()) << picture;
            thumbnails.insert(e["thumbnail"].toString());
        }
        // The set drops duplicates, so it is smaller than the list if two entries share a
        // thumbnail.
        EXPECT_EQ(thumbnails.size(), entries.size());
        if (run == 1) {
            first = entries;
        } else {
            // Compares whole entries in order, so a changed path, description or sequence in the
            // second run shows up.
            EXPECT_EQ(entries, first);
        }
    }
    // No thumbnail was made of the site's own files.
    for (const QString &mini : QDir(photos + "/mini").entryList(QDir::Files))
        EXPECT_TRUE(mini.startsWith("anchor") || mini.startsWith("cliff") ||
                    mini.startsWith("tide"))
            << mini;
}

// Runs the test once for each row, so a new row in kCases is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Settings, MakePagesCommand, ::testing::ValuesIn(kCases),
                         TestSupport::NameOfCase());

} // namespace
