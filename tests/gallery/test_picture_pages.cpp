// The pages of single pictures, the slideshow, the server-side page, the
// other index layouts and the resize step, in whole runs.
#include "GalleryTestSupport.h"
#include "TestSupport.h"
#include "core/images/DecorationLibrary.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace GalleryTest;

namespace {

// identify is asked for as well, because the resize checks measure the written pictures with it.
bool NeedTools() {
    return TestSupport::HasTool("convert") && TestSupport::HasTool("identify") &&
           TestSupport::HasTool("python3");
}

QString Text(const QString &path) {
    return QString::fromLatin1(ReadFile(path));
}

// Every page of the site (index pages, html folder) and its addresses.
void ExpectSiteResolves(const QString &photos) {
    // The listing gives bare names, so the folder is put in front of them before the pages are
    // opened. Pages of the server-side kind end in .php or .asp and are not collected here.
    QStringList pages = QDir(photos).entryList({"*.html"}, QDir::Files);
    for (QString &p : pages)
        p = photos + "/" + p;
    for (const QString &p : QDir(photos + "/html").entryList({"*.html"}, QDir::Files))
        pages << photos + "/html/" + p;
    // Without this check a run that wrote no page would pass, as the loop below would have nothing
    // to look at.
    ASSERT_FALSE(pages.isEmpty());
    for (const QString &page : pages) {
        const QStringList broken = BrokenLinks(page);
        EXPECT_TRUE(broken.isEmpty()) << page << ": " << broken;
    }
}

// Measures with ImageMagick, independently of the code that wrote the picture. A failed call, or
// output that is not two numbers, gives an invalid QSize of -1 x -1, which equals none of the
// sizes expected in the tests.
QSize Identify(const QString &path) {
    QByteArray out;
    if (TestSupport::Run("identify", {"-format", "%w %h", path}, &out) != 0)
        return {};
    const QList<QByteArray> wh = out.trimmed().split(' ');
    return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
}

// Page names are built from the part before the first dot, where a.jpg and a.png meet, and so do
// the two holiday pictures. The test follows the names through the pages, the index, the neighbour
// links and the slideshow.
TEST(PicturePages, NamesThatAgreeUpToTheirFirstDotEachGetAPage) {
    if (!NeedTools())
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    for (const char *name : {"a.jpg", "a.png", "holiday.1.jpg", "holiday.2.jpg"})
        ASSERT_TRUE(MakeImage(photos + "/" + name, 120, 90));
    // Without the resize step the four files stay as they were made, so a.png is still the picture
    // its page has to show.
    ZuvuroStrings::ResizeImagesWhileAll = false;
    MakeThumbnails(photos);
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    EXPECT_TRUE(box.alerts.empty());
    // The folder also holds the slideshow pages, so the names are looked up one by one instead of
    // comparing the whole list. The first picture of a pair takes the short name; the second keeps
    // its full file name, as in a.png.html.
    const QStringList pages = QDir(photos + "/html").entryList({"*.html"}, QDir::Files);
    for (const char *page : {"a.html", "a.png.html", "holiday.html", "holiday.2.jpg.html"})
        EXPECT_TRUE(pages.contains(page)) << page << " in " << pages;
    // Each page shows its own picture.
    EXPECT_TRUE(Text(photos + "/html/a.png.html").contains("SRC=\"../a.png\""));
    EXPECT_TRUE(Text(photos + "/html/holiday.2.jpg.html").contains("SRC=\"../holiday.2.jpg\""));
    const QString index = Text(photos + "/index.html");
    EXPECT_TRUE(index.contains("HREF=\"html/a.png.html\""));
    ExpectSiteResolves(photos);

    // The neighbours follow the gallery's order: a.jpg, a.png, holiday.1, holiday.2.
    const QString second = Text(photos + "/html/a.png.html");
    EXPECT_TRUE(second.contains("<A HREF=\"a.html\" title=\"Previous\">Previous</A> ")) << second;
    // The next picture is holiday.1.jpg, whose page is holiday.html: the link has to use the name
    // given to the page, not one derived anew from the file.
    EXPECT_TRUE(second.contains("<A HREF=\"holiday.html\" title=\"Next\">Next</A>"));
    // The index link ends in the name of the picture, so it leads back to its place on the index
    // page.
    EXPECT_TRUE(second.contains("<A HREF=\"../index.html#a.png\" title=\"index\">index</A> "));
    // Slideshow: one page per picture, each refreshing to the next, the
    // last back to the first index page.
    EXPECT_TRUE(
        Text(photos + "/html/Slideshow0.html").contains("content=\"3;URL=Slideshow1.html\""));
    // Numbering starts at 0, so the fourth and last picture has Slideshow3.html. The 3 before URL
    // is the number of seconds the page is shown.
    EXPECT_TRUE(Text(photos + "/html/Slideshow3.html").contains("content=\"3;URL=../index.html\""));
}

// Two pictures, one with a sound beside it, and a misleading sound in the open folder: the sound
// has to be looked for beside the picture, wherever the browser window stands.
TEST(PicturePages, SoundBesideThePictureInAFolderThatIsNotOpen) {
    if (!NeedTools())
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ASSERT_TRUE(MakeImage(photos + "/beach.jpg", 200, 100));
    ASSERT_TRUE(MakeImage(photos + "/sea.jpg", 200, 100));
    QFile wav(photos + "/beach.wav");
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    // Four bytes are enough, since the test looks at the addresses written for the sound and does
    // not play it.
    wav.write("RIFF");
    wav.close();
    ZuvuroStrings::ResizeImagesWhileAll = false;
    // The folder open in the browser window holds a sound of the same name:
    // it is not the picture's.
    const QString other = box.MakeFolder("Other");
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(other + "/sea.wav").open(QIODevice::WriteOnly);
    ZuvuroFichiers::SelectedFolder = GetFolderItem(other);
    MakeThumbnails(photos);
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    EXPECT_TRUE(box.alerts.empty());
    const QString beach = Text(photos + "/html/beach.html");
    // The count respects case and the lower-case src, so the PARAM line checked next, which names
    // the same file, is not counted.
    EXPECT_EQ(beach.count("src=\"../beach.wav\""), 1) << beach;
    EXPECT_TRUE(beach.contains("<PARAM name=\"SRC\" value=\"../beach.wav\">"));
    EXPECT_FALSE(Text(photos + "/html/sea.html").contains(".wav"));

    // Nothing open at all: every page is still written.
    ZuvuroFichiers::SelectedFolder = nullptr;
    // The page of the first run is removed, so finding it afterwards proves that the second run
    // wrote it.
    QFile::remove(photos + "/html/sea.html");
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    EXPECT_TRUE(box.alerts.empty());
    EXPECT_TRUE(QFileInfo::exists(photos + "/html/sea.html"));
}

// Five pictures cover the cases of the step: a name with two dots, an extension in capitals, a PNG
// whose JPEG name is already taken, that other JPEG, and a GIF whose JPEG name is free.
TEST(ResizeStep, KeepsEveryPictureAndItsBackup) {
    if (!NeedTools())
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ASSERT_TRUE(MakeImage(photos + "/holiday.2007.jpg", 1000, 800));
    ASSERT_TRUE(MakeImage(photos + "/IMG_1.JPG", 800, 1000));
    ASSERT_TRUE(MakeImage(photos + "/b.png", 1000, 500));
    ASSERT_TRUE(MakeImage(photos + "/b.jpg", 300, 200, "gradient:red-blue")); // another picture
    ASSERT_TRUE(MakeImage(photos + "/c.gif", 1000, 500));
    // The longest side is brought to 512 and the other follows in proportion.
    ZuvuroStrings::TailleAll = 512;
    ZuvuroStrings::Size4Pics = SizeMode::LongestSide;
    MakeThumbnails(photos);
    Ref<OpenMakeAll> worker;
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos), &worker));
    EXPECT_TRUE(box.alerts.empty()) << box.alerts[0].heading;

    // A JPEG is saved again under its own name, whatever its name.
    EXPECT_EQ(Identify(photos + "/holiday.2007.jpg"), QSize(512, 409));
    // The short side is cut to whole pixels: 800 x 512 / 1000 is 409.6 and becomes 409, whether
    // the picture is wide or high.
    EXPECT_EQ(Identify(photos + "/IMG_1.JPG"), QSize(409, 512));
    // A file under either of these names would mean that the name was cut at its first dot or that
    // its extension was rewritten.
    EXPECT_FALSE(QFileInfo::exists(photos + "/holiday.jpg"));
    EXPECT_FALSE(QFileInfo::exists(photos + "/IMG_1.jpg"));
    // Another kind is replaced by its JPEG once it is safe in the originals
    // folder; a JPEG never replaces another picture.
    EXPECT_EQ(Identify(photos + "/b.png"), QSize(1000, 500));
    // The sizes of the two b pictures tell them apart: had the reduction of b.png been saved as
    // b.jpg, the other picture would be lost.
    EXPECT_EQ(Identify(photos + "/b.jpg"), QSize(300, 200)); // b.png's would be 512 x 256
    EXPECT_FALSE(QFileInfo::exists(photos + "/c.gif"));
    EXPECT_EQ(Identify(photos + "/c.jpg"), QSize(512, 256));
    // The backups hold the pictures as they were.
    EXPECT_EQ(Identify(photos + "/originals/holiday.2007.jpg"), QSize(1000, 800));
    EXPECT_EQ(Identify(photos + "/originals/b.png"), QSize(1000, 500));
    EXPECT_EQ(Identify(photos + "/originals/c.gif"), QSize(1000, 500));
    // The pages announce the sizes after the resize.
    const QString page = Text(photos + "/html/holiday.html");
    // The page is called holiday.html while the picture keeps its full name, so the address and
    // the page name differ here.
    EXPECT_TRUE(page.contains("width=\"512\" height=\"409\" SRC=\"../holiday.2007.jpg\"")) << page;
    EXPECT_TRUE(page.contains("<br>512x409<br>"));

    // A second run keeps the first backups.
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    // By now the picture in the folder is 512 x 409. A run that backed it up again would put the
    // small one over the original.
    EXPECT_EQ(Identify(photos + "/originals/holiday.2007.jpg"), QSize(1000, 800));
}

// A picture is reduced only when its backup can be made first; when it cannot, the step reports it
// and leaves the file alone while the rest of the run goes on.
TEST(ResizeStep, NoBackupNoResize) {
    if (!NeedTools())
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ASSERT_TRUE(MakeImage(photos + "/big.jpg", 1000, 800));
    // The bytes are compared and not just the size, since saving a JPEG again changes its content
    // even at the same size.
    const QByteArray before = ReadFile(photos + "/big.jpg");
    // The originals folder would be the picture folder itself: the picture
    // would be its own backup.
    ZuvuroFichiers::OriginalsFolderName = ":";
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    EXPECT_EQ(ReadFile(photos + "/big.jpg"), before);
    ASSERT_FALSE(box.alerts.empty());
    EXPECT_TRUE(box.alerts[0].heading.contains("RSZIMG"));
    // The pages are written all the same.
    EXPECT_TRUE(QFileInfo::exists(photos + "/index.html"));
    EXPECT_TRUE(QFileInfo::exists(photos + "/html/big.html"));
}

// One folder is published twice, first as a plain line of thumbnails and then as a table with
// frames and buttons. The pictures of the decorations have to be in the files folder before the
// second run, or its links would not resolve.
TEST(IndexLayouts, InlineThumbnailsAndFramesWithDecorations) {
    if (!NeedTools())
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(MakeImage(photos + QString("/p%1.jpg").arg(i), 120, 90));
    ZuvuroStrings::ResizeImagesWhileAll = false;
    MakeThumbnails(photos);

    // Inline: one line of anchors, each with its thumbnail and no size.
    ZuvuroStrings::ThumbsInTable = false;
    // With the texts off no caption stands between the thumbnails, so the anchor of p1 follows
    // that of p0 directly in the string expected below.
    ZuvuroFichiers::ImagesAndTexts = false;
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    QString index = Text(photos + "/index.html");
    EXPECT_TRUE(index.contains("<A HREF=\"html/p0.html\" title=\" \"><IMG SRC=\"mini/p0small.jpg\" "
                               "border=\"1\"></A><A HREF=\"html/p1.html\""))
        << index;
    EXPECT_FALSE(index.contains("<TABLE"));
    ExpectSiteResolves(photos);

    // A table with a frame set, button sets and a home button, their
    // pictures copied into the files folder as the copy workers do.
    ZuvuroStrings::ThumbsInTable = true;
    ZuvuroFichiers::CadreName = "WhiteMat";
    ZuvuroFichiers::NextPreviousName = "RoundDark";
    ZuvuroFichiers::HomeName = "HomeLight.gif";
    // Three pictures at two a page give a second index page, which is needed to see a Previous
    // button.
    ZuvuroStrings::NumberImagePage = 2;
    const QStringList pieces = ZuvuroFichiers::FramePieceNames();
    // These ten entries and the names in canonical go by the same position: entry k is filled with
    // the piece called canonical[k], so a change of order or length has to be made in both.
    Ref<Picture> *frames[] = {&ZuvuroFichiers::FrameTopLeft,
                              &ZuvuroFichiers::FrameTop,
                              &ZuvuroFichiers::FrameTopRight,
                              &ZuvuroFichiers::FrameLeft,
                              &ZuvuroFichiers::FrameRight,
                              &ZuvuroFichiers::FrameBottomLeft,
                              &ZuvuroFichiers::FrameBottomCenterLeft,
                              &ZuvuroFichiers::FrameBottom,
                              &ZuvuroFichiers::FrameBottomCenterRight,
                              &ZuvuroFichiers::FrameBottomRight};
    const QStringList canonical = {
        "topleft",          "top",    "topright",          "left",       "right", "bottomleft",
        "bottomcenterleft", "bottom", "bottomcenterright", "bottomright"};
    // The folder has to exist before the pieces are copied into it.
    QDir().mkpath(photos + "/files");
    Ref<FolderItem> files = GetFolderItem(photos + "/files");
    for (int k = 0; k < 10; ++k) {
        *frames[k] = ZuvuroFichiers::GetCadreFromString(canonical[k]);
        // A piece has to be loaded, because its width and height are read from it for the expected
        // cells further down.
        ASSERT_TRUE(*frames[k]) << canonical[k];
        // Each piece is needed twice: loaded in memory for its size, and as a file in the site
        // under its destination name.
        ZuvuroFichiers::CopyFileAndRenameDestination(
            ZuvuroFichiers::GetExistingCadre(canonical[k]), files,
            ZuvuroFichiers::GetDestinationCadreName(canonical[k]));
    }
    ZuvuroFichiers::PreviousPicture = ZuvuroFichiers::GetPreviousFromString("RoundDark");
    ZuvuroFichiers::NextPicture = ZuvuroFichiers::GetNextFromString("RoundDark");
    ZuvuroFichiers::HomePicture = ZuvuroFichiers::GetHomeFromString("HomeLight.gif");
    for (const char *button : {"next", "previous"})
        ZuvuroFichiers::CopyFileAndRenameDestination(
            ZuvuroFichiers::GetExistingNextPrevious(button), files,
            ZuvuroFichiers::GetDestinationNextPreviousName(button));
    ZuvuroFichiers::CopyFileAndRenameDestination(ZuvuroFichiers::GetHomeFile("HomeLight.gif"),
                                                 files, "HomeLight.gif");
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    EXPECT_TRUE(box.alerts.empty()) << box.alerts[0].heading;
    index = Text(photos + "/index.html");
    // The first page holds two pictures, and each framed thumbnail is a table of its own.
    EXPECT_EQ(index.count("<TABLE cellspacing=\"0\" cellpadding=\"0\">"), 2) << index;
    // The expected cell takes its size from the loaded corner and its address from the set's name
    // joined to the piece's name. The string stops before the extension.
    EXPECT_TRUE(index.contains(QString("<TD width=%1 height=%2 background=\"files/WhiteMattopleft")
                                   .arg(ZuvuroFichiers::FrameTopLeft->Width())
                                   .arg(ZuvuroFichiers::FrameTopLeft->Height())))
        << index;
    EXPECT_TRUE(Text(photos + "/index2.html").contains("SRC=\"files/RoundDarkprevious"));
    // Picture pages lie one folder deeper than the index, so they reach the same files folder
    // through "../".
    EXPECT_TRUE(Text(photos + "/html/p1.html").contains("SRC=\"../files/HomeLight.gif\""));
    // The address check covers the decorations too, so a piece that was not copied, or was copied
    // under another name, shows up as a broken link.
    ExpectSiteResolves(photos);
}

// In this layout one script serves the pictures and learns which one from the request. The test
// checks the written text and, where php is installed, runs the script with a good and a foreign
// request.
TEST(ServerPage, OnePageForEveryPictureWithEscapedRequestValues) {
    if (!NeedTools())
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    // The apostrophe could end a quoted string in a script or an address, so it has to travel as
    // %27.
    ASSERT_TRUE(MakeImage(photos + "/it's.jpg", 120, 90));
    ZuvuroStrings::ResizeImagesWhileAll = false;
    ZuvuroHTML::ImagesInHTML = IndexLayout::PHPPage;
    MakeThumbnails(photos);
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    EXPECT_TRUE(box.alerts.empty());
    EXPECT_TRUE(QFileInfo::exists(photos + "/html/images.php"));
    EXPECT_FALSE(QFileInfo::exists(photos + "/html/images.asp"));
    const QString index = Text(photos + "/index.html");
    // The name travels escaped in the query: it cannot end the address.
    EXPECT_TRUE(index.contains(
        "HREF=\"html/images.php?img=it%27s.jpg&amp;width=120&amp;height=90&amp;index=\""))
        << index;
    const QString php = Text(photos + "/html/images.php");
    EXPECT_TRUE(php.contains("SRC=\"../<?php echo vg_u(vg_img()); ?>\"")) << php;

    if (TestSupport::HasTool("php")) {
        // Stands in for a web server: parse_str decodes the query into $_GET, then the page is
        // included and its output is returned. The query sits between single quotes in the script,
        // so it must not contain a bare apostrophe; the callers write %27.
        auto serve = [&](const QString &query) {
            QByteArray out;
            const QString script =
                "parse_str('" + query + "', $_GET);include '" + photos + "/html/images.php';";
            EXPECT_EQ(TestSupport::Run("php", {"-r", script}, &out), 0);
            return QString::fromLatin1(out);
        };
        // The name is decoded to it's.jpg, found among the gallery's pictures and escaped again
        // for the address. An empty index leads back to the first index page.
        QString served = serve("img=it%27s.jpg&width=120&height=90&index=");
        EXPECT_TRUE(served.contains("SRC=\"../it%27s.jpg\"")) << served;
        EXPECT_TRUE(served.contains("HREF=\"../index.html\""));
        // A name that is not one of the gallery's shows no picture.
        served = serve("img=%3Cb%3E%22x.jpg&width=1&height=2&index=02");
        EXPECT_TRUE(served.contains("SRC=\"../\"")) << served;
        EXPECT_FALSE(served.contains("<b>"));
        EXPECT_FALSE(served.contains("x.jpg"));
        // The index value 02 belongs to no page of this gallery, and the link falls back to the
        // first one.
        EXPECT_TRUE(served.contains("HREF=\"../index.html\""));
    }

    // The same folder is published again with the other kind of server page. Its text is checked
    // but not run.
    ZuvuroHTML::ImagesInHTML = IndexLayout::ASPPage;
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    EXPECT_TRUE(Text(photos + "/html/images.asp").contains("<%= VgU(VgImg()) %>"));
}

} // namespace
