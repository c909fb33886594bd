// The picture pages and the slideshow as a browser shows them: headless
// chromium loads the generated files, follows the slideshow's refresh in
// virtual time and draws a picture page.
#include "GalleryTestSupport.h"
#include "TestSupport.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace GalleryTest;

namespace {

using TestSupport::Chromium;

bool HaveTools() {
    return !Chromium().isEmpty() && TestSupport::HasTool("convert");
}

// The DOM of the page at path once chromium has loaded it and let
// virtualMs of page time pass (refreshes included).
QString Dom(const Sandbox &box, const QString &path, int virtualMs = 0) {
    static int profiles = 0;
    QStringList args =
        TestSupport::HeadlessChromiumArgs(box.Root() + QString("/profile%1").arg(++profiles));
    if (virtualMs > 0)
        args << QString("--virtual-time-budget=%1").arg(virtualMs);
    args << "--dump-dom"
         << "file://" + path;
    QByteArray out;
    if (TestSupport::Run(Chromium(), args, &out) != 0)
        return {};
    return QString::fromUtf8(out);
}

bool Screenshot(const Sandbox &box, const QString &page, const QString &png) {
    QStringList args = TestSupport::HeadlessChromiumArgs(box.Root() + "/shotprofile");
    args << "--hide-scrollbars"
         << "--window-size=800,700"
         << "--screenshot=" + png;
    args << "file://" + page;
    return TestSupport::Run(Chromium(), args) == 0 && QFileInfo(png).size() > 0;
}

// Three pictures of plain colours, so that a drawn page shows which one it
// holds.
QString MakeSite(Sandbox &box) {
    const QString photos = box.MakeFolder("Photos");
    const char *colours[] = {"xc:#d02020", "xc:#20b040", "xc:#2040d0"};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(MakeImage(photos + QString("/p%1.jpg").arg(i), 240, 160, colours[i]));
    ZuvuroStrings::ResizeImagesWhileAll = false;
    ZuvuroStrings::TitleAsBanner = false;
    MakeThumbnails(photos);
    return photos;
}

QString ShownPicture(const QString &dom) {
    const QRegularExpressionMatch m =
        QRegularExpression("<img [^>]*src=\"\\.\\./(p\\d\\.jpg)\"").match(dom);
    return m.hasMatch() ? m.captured(1) : QString();
}

TEST(RenderedPages, PicturePageLoadsWithItsPictureAndNeighbours) {
    if (!HaveTools())
        GTEST_SKIP() << "needs chromium and ImageMagick";
    Sandbox box;
    const QString photos = MakeSite(box);
    ZuvuroStrings::PageTitle = "Summer";
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    ASSERT_TRUE(box.alerts.empty()) << box.alerts[0].heading;

    const QString page = photos + "/html/p1.html";
    const QString dom = Dom(box, page);
    ASSERT_FALSE(dom.isEmpty());
    EXPECT_EQ(ShownPicture(dom), "p1.jpg") << dom;
    EXPECT_TRUE(dom.contains("width=\"240\" height=\"160\"")) << dom;
    EXPECT_TRUE(dom.contains("<a href=\"p0.html\"")) << dom;
    EXPECT_TRUE(dom.contains("<a href=\"p2.html\"")) << dom;
    EXPECT_TRUE(dom.contains("<a href=\"../index.html#p1.jpg\"")) << dom;
    // The first page has no way back, the last no way on.
    const QString first = Dom(box, photos + "/html/p0.html");
    EXPECT_TRUE(first.contains("<a href=\"p1.html\"")) << first;
    EXPECT_FALSE(first.contains("Previous</a>")) << first;
    EXPECT_FALSE(Dom(box, photos + "/html/p2.html").contains("Next</a>"));

    // Drawn, the page shows the green picture at its size (its border and
    // JPEG's rounding aside).
    const QString shot = qEnvironmentVariableIsSet("VIGNORA_SHOT_DIR")
                             ? qEnvironmentVariable("VIGNORA_SHOT_DIR") + "/picture-page.png"
                             : box.Root() + "/picture-page.png";
    ASSERT_TRUE(Screenshot(box, page, shot));
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    int green = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() > 150 && c.red() < 70 && c.blue() < 100)
                ++green;
        }
    EXPECT_GT(green, 240 * 160 * 9 / 10);
    EXPECT_LT(green, 240 * 160 * 11 / 10);
}

// The page title is text like every other text: markup in it is shown,
// never run, on the index page and in the banner alike.
TEST(RenderedPages, TheTitleIsShownAsWrittenAndNeverRun) {
    if (!HaveTools())
        GTEST_SKIP() << "needs chromium and ImageMagick";
    Sandbox box;
    const QString photos = MakeSite(box);
    const QString title =
        "</TITLE><script>document.title='ran'</script> \u00c9t\u00e9 <2024> & more";
    ZuvuroStrings::PageTitle = title;
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    const QByteArray index = GalleryTest::ReadFile(photos + "/index.html");
    EXPECT_FALSE(index.contains("<script>document.title")) << index.data();
    EXPECT_FALSE(index.contains("<2024>")) << index.data();
    const QString dom = Dom(box, photos + "/index.html");
    ASSERT_FALSE(dom.isEmpty());
    const QRegularExpressionMatch m = QRegularExpression("<title>(.*)</title>").match(dom);
    ASSERT_TRUE(m.hasMatch()) << dom.toStdString();
    EXPECT_EQ(m.captured(1),
              "&lt;/TITLE&gt;&lt;script&gt;document.title='ran'&lt;/script&gt; \u00c9t\u00e9 "
              "&lt;2024&gt; &amp; more")
        << dom.toStdString();
}

int CountPixels(const QImage &image, const std::function<bool(const QColor &)> &wanted) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (wanted(image.pixelColor(x, y)))
                ++count;
    return count;
}

TEST(RenderedPages, ThumbnailsOfPalettePicturesKeepTheirColours) {
    if (!HaveTools())
        GTEST_SKIP() << "needs chromium and ImageMagick";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    // One-colour pictures are written with a palette of one or two entries.
    ASSERT_TRUE(MakeImage(photos + "/orange.png", 200, 300, "xc:orange"));
    ASSERT_TRUE(MakeImage(photos + "/teal.gif", 300, 300, "xc:teal"));
    ZuvuroStrings::ResizeImagesWhileAll = false;
    ZuvuroStrings::TitleAsBanner = false;
    MakeThumbnails(photos);
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    const QString shot = box.Root() + "/index.png";
    ASSERT_TRUE(Screenshot(box, photos + "/index.html", shot));
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // The thumbnails are 66 x 100 and 100 x 100 pixels.
    const int orange = CountPixels(image, [](const QColor &c) {
        return c.red() > 220 && c.green() > 130 && c.green() < 200 && c.blue() < 60;
    });
    const int teal = CountPixels(image, [](const QColor &c) {
        return c.red() < 40 && c.green() > 100 && c.green() < 160 && c.blue() > 100 &&
               c.blue() < 160;
    });
    EXPECT_GT(orange, 66 * 100 * 8 / 10);
    EXPECT_GT(teal, 100 * 100 * 8 / 10);
}

TEST(RenderedPages, SlideshowMovesOnByItselfAndEndsAtTheIndex) {
    if (!HaveTools())
        GTEST_SKIP() << "needs chromium and ImageMagick";
    Sandbox box;
    const QString photos = MakeSite(box);
    ZuvuroStrings::HTMLSlideShowDelay = 2;
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    ASSERT_TRUE(box.alerts.empty()) << box.alerts[0].heading;
    const QString first = photos + "/html/Slideshow0.html";
    ASSERT_TRUE(QFileInfo::exists(first));

    // Page time, not wall time: chromium stays on the first slide until its
    // delay has passed, then follows the refreshes (it keeps the budget for
    // the first page only) through every slide to the first index page.
    EXPECT_EQ(ShownPicture(Dom(box, first)), "p0.jpg");
    EXPECT_EQ(ShownPicture(Dom(box, first, 1500)), "p0.jpg");
    const QString end = Dom(box, first, 7000);
    EXPECT_TRUE(end.contains("src=\"mini/p0small.jpg\"")) << end;
    for (int i = 0; i < 3; ++i) {
        const QString next = i < 2 ? QString("Slideshow%1.html").arg(i + 1) : "../index.html";
        const QString slide = Dom(box, photos + QString("/html/Slideshow%1.html").arg(i));
        EXPECT_EQ(ShownPicture(slide), QString("p%1.jpg").arg(i));
        EXPECT_TRUE(slide.contains("content=\"2;URL=" + next + "\"", Qt::CaseInsensitive)) << slide;
    }
    // A click on a picture goes on at once; the home link leads to the
    // picture's place on the first index page.
    const QString dom = Dom(box, first);
    EXPECT_TRUE(dom.contains(QRegularExpression("<a href=\"Slideshow1.html\"[^>]*><img "))) << dom;
    EXPECT_TRUE(dom.contains("<a href=\"../index.html#p0.jpg\"")) << dom;

    // In the pop-up window a click closes it; the slideshow still goes on.
    ZuvuroStrings::PutTargetWindow = LinkTarget::Script;
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    const QString popup = Dom(box, first);
    EXPECT_TRUE(popup.contains(QRegularExpression("<a href=\"javascript:close\\(\\)\"[^>]*><img ")))
        << popup;
    EXPECT_TRUE(Dom(box, first, 7000).contains("src=\"mini/p0small.jpg\""));
}

TEST(RenderedPages, MovieSlideTakesItsLengthAndPicturePageEmbedsIt) {
    if (!HaveTools() || !TestSupport::HasTool("ffmpeg"))
        GTEST_SKIP() << "needs chromium, ImageMagick and ffmpeg";
    Sandbox box;
    const QString photos = MakeSite(box);
    ASSERT_EQ(TestSupport::Run("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i",
                                          "testsrc=size=160x120:rate=10:duration=4", "-pix_fmt",
                                          "yuv420p", photos + "/p1b.mov"}),
              0);
    ZuvuroStrings::HTMLSlideShowDelay = 2;
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    ASSERT_TRUE(box.alerts.empty()) << box.alerts[0].heading;
    // p0, p1, p1b, p2: the movie is the third slide; 4 s x 1.3 = 5.2.
    const QString slide = QString::fromLatin1(ReadFile(photos + "/html/Slideshow2.html"));
    EXPECT_TRUE(slide.contains("content=\"5;URL=Slideshow3.html\"")) << slide;
    EXPECT_TRUE(slide.contains("<EMBED height=\"120\" autoplay=\"true\""));
    const QString page = QString::fromLatin1(ReadFile(photos + "/html/p1b.html"));
    EXPECT_EQ(page.count("../p1b.mov"), 2) << page;
    EXPECT_TRUE(page.contains("<EMBED height=\"120\" autoplay=\"false\""));
}

} // namespace

namespace {

TEST(PicturePageNames, PictureNamedLikeTheIndexBesideIt) {
    if (!TestSupport::HasTool("convert") || !TestSupport::HasTool("python3"))
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    for (const char *name : {"a.jpg", "index.jpg", "index2.png", "z.jpg"})
        ASSERT_TRUE(MakeImage(photos + "/" + name, 120, 90));
    ZuvuroStrings::ResizeImagesWhileAll = false;
    ZuvuroStrings::htmldir = ":"; // picture pages beside the index pages
    ZuvuroStrings::NumberImagePage = 2;
    MakeThumbnails(photos);
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    EXPECT_TRUE(box.alerts.empty()) << box.alerts[0].heading;
    // The index pages are index pages, and every picture has its page.
    const QString first = QString::fromLatin1(ReadFile(photos + "/index.html"));
    const QString second = QString::fromLatin1(ReadFile(photos + "/index2.html"));
    EXPECT_TRUE(first.contains("SRC=\"mini/asmall.jpg\"")) << first;
    EXPECT_TRUE(second.contains("SRC=\"mini/zsmall.jpg\"")) << second;
    QStringList shown;
    for (const QString &page : QDir(photos).entryList({"*.html"}, QDir::Files)) {
        const QString text = QString::fromLatin1(ReadFile(photos + "/" + page));
        const QRegularExpressionMatch m =
            QRegularExpression("<IMG width=\"120\" height=\"90\" SRC=\"([^\"]*)\"").match(text);
        if (m.hasMatch() && !page.startsWith("Slideshow"))
            shown << m.captured(1);
        const QStringList broken = BrokenLinks(photos + "/" + page);
        EXPECT_TRUE(broken.isEmpty()) << page << ": " << broken;
    }
    shown.sort();
    EXPECT_EQ(shown, QStringList({"a.jpg", "index.jpg", "index2.png", "z.jpg"}));
}

} // namespace
