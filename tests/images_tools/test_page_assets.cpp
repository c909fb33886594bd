// The banner, the badge, the script folders and DeleteFolder; and the
// lightbox pages in a real browser.
#include "TestSupport.h"
#include "ToolsTestSupport.h"
#include "core/images/PageAssets.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace ToolsTest;
namespace ZF = ZuvuroFichiers;

namespace {

// Each test gets a fresh fixture, so it works in a temporary picture folder, out, and reads the
// messages raised from alerts. The settings in ZF and ZuvuroStrings are globals, which is why each
// test assigns the ones it depends on before it calls anything.
class PageAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test writes to a path built
        // from an invalid folder.
        ASSERT_TRUE(dir.isValid());
        Reset(&alerts);
        out = dir.path() + "/Holiday";
        QDir().mkpath(out);
    }
    QTemporaryDir dir;
    QString out;
    std::vector<Alert> alerts;
};

} // namespace

TEST_F(PageAssets, BannerSizeTitleAndTransparency) {
    if (!TestSupport::HasTool("identify"))
        GTEST_SKIP() << "ImageMagick is not installed";
    // A plain name puts the assets in a subfolder of out, while ":" further down puts them in out
    // itself.
    ZF::FilesFolderName = QStringLiteral("files");
    ZuvuroStrings::TextSize = 4;
    ZuvuroStrings::PageTitle = QString();
    // The folder passed in is also the selected one, so the banner takes PageTitle, which is empty
    // here.
    ZF::SelectedFolder = Item(out);
    ZF::CreateBanner(Item(out));
    const QString banner = out + "/files/banner.png";
    ASSERT_TRUE(QFile::exists(banner));
    EXPECT_EQ(ZF::wBanner, 20); // an empty title: the margins alone
    EXPECT_GT(ZF::hBanner, 20);
    // CreateBanner leaves the size in wBanner and hBanner. Reading the PNG back proves that these
    // globals match the file on disk.
    EXPECT_EQ(Identify(banner), QSize(ZF::wBanner, ZF::hBanner));

    // Another folder than the open one shows its own name, wider.
    ZuvuroStrings::PageTitle = QStringLiteral("x");
    // With nothing selected, the banner must be drawn from the folder name "Holiday". PageTitle is
    // the single letter "x", so a banner that wrongly used it would stay far narrower than the 60
    // pixels asked for below.
    ZF::SelectedFolder = nullptr;
    ZF::CreateBanner(Item(out));
    EXPECT_GT(ZF::wBanner, 60);
    EXPECT_EQ(Identify(banner), QSize(ZF::wBanner, ZF::hBanner));

    // Page background shown through the banner: transparent but for the title.
    ZF::HTMLBackAsBannerBack = true;
    ZuvuroStrings::PutColorhtml = true;
    // The banner now lands in out, so the one already in out/files cannot satisfy the checks that
    // follow.
    ZF::FilesFolderName = QStringLiteral(":");
    ZF::CreateBanner(Item(out));
    const QString clear = out + "/banner.png";
    ASSERT_TRUE(QFile::exists(clear));
    // This only says that some pixel is not opaque, hence the separate look at the corner.
    // Lowering the case makes the result independent of how ImageMagick capitalises the word.
    EXPECT_EQ(IdentifyFormat(clear, "%[opaque]").toLower(), QStringLiteral("false"));
    // The corner is see-through.
    EXPECT_EQ(IdentifyFormat(clear, "%[fx:p{0,0}.a]"), QStringLiteral("0"));

    // A coloured backing fills the banner.
    ZF::HTMLBackAsBannerBack = false;
    ZF::PutColorBackTitle = true;
    ZF::ColorBackTitle = Color(10, 20, 200);
    ZF::CreateBanner(Item(out));
    // Pixel 1,1 lies in the margin, clear of the title, so it shows the backing alone. The form
    // srgb(...) without an alpha value also shows that the earlier transparency is gone.
    EXPECT_EQ(IdentifyFormat(clear, "%[pixel:p{1,1}]"), QStringLiteral("srgb(10,20,200)"));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(PageAssets, BadgeIsWrittenAtItsSize) {
    if (!TestSupport::HasTool("identify"))
        GTEST_SKIP() << "ImageMagick is not installed";
    ZF::FilesFolderName = QStringLiteral("files");
    ZF::CreateSupport(Item(out));
    const QString badge = out + "/files/support.jpg";
    ASSERT_TRUE(QFile::exists(badge)) << (alerts.empty() ? "" : alerts[0].heading.toStdString());
    // The globals are compared with the file first and with fixed numbers after, so a failure
    // tells a wrong report from a changed badge.
    EXPECT_EQ(Identify(badge), QSize(ZF::wSupport, ZF::hSupport));
    EXPECT_EQ(ZF::wSupport, 149);
    EXPECT_EQ(ZF::hSupport, 15);
    // The preview's form writes into the folder it is given.
    ZF::CreateSupport(Item(out), Item(dir.path() + "/preview"));
    // The second argument is the target itself: the badge lies directly in preview, not in
    // preview/files, although FilesFolderName is still "files". The test never creates that
    // folder.
    EXPECT_TRUE(QFile::exists(dir.path() + "/preview/support.jpg"));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(PageAssets, PicturesOfTheUserNamedLikeTheAssetsAreKept) {
    if (!TestSupport::HasTool("convert"))
        GTEST_SKIP() << "ImageMagick is not installed";
    // The files folder is the picture folder, which holds photos that
    // happen to carry the assets' names.
    ZF::FilesFolderName = QStringLiteral(":");
    ZF::SelectedFolder = Item(out);
    ZuvuroStrings::PageTitle = QStringLiteral("Holiday");
    // Plain orange pictures made by another tool stand in for the user's photos; nothing but their
    // names connects them with the assets.
    for (const char *name : {"banner.png", "support.jpg"})
        ASSERT_EQ(TestSupport::Run("convert", {"-size", "64x48", "xc:orange", out + "/" + name}),
                  0);
    // The bytes are kept because a size or existence check would miss a picture rewritten under
    // the same name.
    const QByteArray banner = ReadFile(out + "/banner.png");
    const QByteArray badge = ReadFile(out + "/support.jpg");

    ZF::CreateBanner(Item(out));
    ZF::CreateSupport(Item(out));
    EXPECT_EQ(ReadFile(out + "/banner.png"), banner);
    EXPECT_EQ(ReadFile(out + "/support.jpg"), badge);
    // One message for each refused file. The count is asserted fatally because the next line
    // indexes the vector.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_TRUE(alerts[0].explanation.contains("banner.png"));
    // So a later run still publishes them as pictures.
    EXPECT_FALSE(ZF::IsOwnBanner(Item(out + "/banner.png")));
    EXPECT_FALSE(ZF::IsOwnBadge(Item(out + "/support.jpg")));

    // The program's own earlier files are replaced as before.
    QFile::remove(out + "/banner.png");
    QFile::remove(out + "/support.jpg");
    ZF::CreateBanner(Item(out));
    ZF::CreateSupport(Item(out));
    const QByteArray first = ReadFile(out + "/banner.png");
    EXPECT_TRUE(ZF::IsOwnBanner(Item(out + "/banner.png")));
    EXPECT_TRUE(ZF::IsOwnBadge(Item(out + "/support.jpg")));
    // A new title forces a different image, so unchanged bytes would mean that the banner was not
    // replaced. For the badge, only the absence of a third message is checked.
    ZuvuroStrings::PageTitle = QStringLiteral("Holiday in the hills");
    ZF::CreateBanner(Item(out));
    ZF::CreateSupport(Item(out));
    EXPECT_NE(ReadFile(out + "/banner.png"), first);
    EXPECT_EQ(alerts.size(), 2u);
}

TEST_F(PageAssets, ScriptFoldersReplaceAnOldJs) {
    // The stale script sits two levels down, so clearing js has to work through nested folders.
    QDir().mkpath(out + "/js/old/deeper");
    WriteFile(out + "/js/old/deeper/stale.js", "x");
    // A folder of the resource's own name belongs to the user: untouched.
    QDir().mkpath(out + "/lightbox");
    WriteFile(out + "/lightbox/mine.txt", "keep");

    ZF::CreateLightbox(Item(out));
    // The whole listing is compared, so anything left from the old js folder fails the test.
    EXPECT_EQ(Entries(out + "/js"), QStringList({"lightbox.css", "lightbox.js"}));
    EXPECT_EQ(Entries(out + "/lightbox"), QStringList({"mine.txt"}));

    ZF::CreateLightbox2(Item(out));
    const QStringList js = Entries(out + "/js");
    for (const char *name : {"lightbox.js", "lightbox.css", "prototype.js", "scriptaculous.js",
                             "effects.js", "builder.js"})
        EXPECT_TRUE(js.contains(name)) << name << " in " << js.join(' ').toStdString();
    // A symbolic link could break once the page folder is copied elsewhere, so the script has to
    // be a real file.
    EXPECT_FALSE(QFileInfo(out + "/js/prototype.js").isSymLink());
    // Nothing else may remain beside js, such as a working folder from the copy.
    EXPECT_EQ(Entries(out), QStringList({"js", "lightbox"}));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(PageAssets, DeleteFolderNeverFollowsLinks) {
    const QString outside = dir.path() + "/outside";
    QDir().mkpath(outside);
    WriteFile(outside + "/precious.jpg", "keep me");
    QDir().mkpath(out + "/js/a/b");
    WriteFile(out + "/js/a/b/c.txt", "x");
    // The link sits inside a subfolder, so the recursion meets it, not just the top level. Without
    // it the test would pass and prove nothing, hence the assertion.
    ASSERT_TRUE(QFile::link(outside, out + "/js/a/link"));
    ZF::DeleteFolder(Item(out + "/js"));
    EXPECT_FALSE(QFileInfo::exists(out + "/js"));
    EXPECT_EQ(ReadFile(outside + "/precious.jpg"), QByteArray("keep me"));
}

namespace {

// Runs page in headless Chromium and returns the attributes that its test
// harness left on the element #result.
QString Browse(const QString &page, QString *errors) {
    // The virtual time budget, in milliseconds, must cover the page's timers before the DOM is
    // dumped: the longest script here waits 3 x 1500 = 4500 of the 6000. The browser profile goes
    // beside the page, inside the temporary folder.
    QStringList args = {"--headless",
                        "--disable-gpu",
                        "--no-sandbox",
                        "--allow-file-access-from-files",
                        "--virtual-time-budget=6000",
                        "--user-data-dir=" + QFileInfo(page).path() + "/.chromium",
                        "--dump-dom",
                        "file://" + page};
    QByteArray dom;
    QByteArray err;
    TestSupport::Run("chromium", args, &dom, &err);
    const QString text = QString::fromUtf8(dom);
    if (errors)
        *errors = QString::fromUtf8(err);
    // Only the opening tag is needed, since the results are attributes, and those set by script
    // follow the id. If the browser fails or the element is missing, the capture is empty and the
    // callers' contains checks fail.
    QRegularExpression re(QStringLiteral("<div id=\"result\"[^>]*>"));
    return re.match(text).captured(0);
}

// The error handler comes before head so that it also records uncaught errors from the scripts
// loaded there. The result element precedes the test script, which fills it in.
QString Page(const QString &head, const QString &links, const QString &script) {
    return QStringLiteral("<HTML>\n<HEAD>\n<TITLE>t</TITLE>\n"
                          "<script>window.__errors=[];window.onerror=function(m,s,l){"
                          "window.__errors.push(m+' '+s+':'+l);};</script>\n") +
           head + QStringLiteral("</HEAD>\n<BODY>\n") + links +
           QStringLiteral("<div id=\"result\"></div>\n<script>\n") + script +
           QStringLiteral("\n</script>\n</BODY>\n</HTML>\n");
}

} // namespace

TEST_F(PageAssets, LightboxPagesRunInABrowser) {
    if (!TestSupport::HasTool("chromium") || !TestSupport::HasTool("convert"))
        GTEST_SKIP() << "chromium or ImageMagick is not installed";
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(MakeImage(out + "/" + name, 320, 240));
    // A single arg call replaces all three %1 marks, so the links share one rel value and differ
    // only in picture and title.
    const QString links =
        "<A HREF=\"a.jpg\" rel=\"%1\" title=\"First\"><IMG SRC=\"a.jpg\" WIDTH=32></A>\n"
        "<A HREF=\"b.jpg\" rel=\"%1\" title=\"Second\"><IMG SRC=\"b.jpg\" WIDTH=32></A>\n"
        "<A HREF=\"c.jpg\" rel=\"%1\" title=\"Third\"><IMG SRC=\"c.jpg\" WIDTH=32></A>\n";

    // One picture over the page: the head lines of the index pages, mode 4.
    ZF::CreateLightbox(Item(out));
    // The script clicks the second link, waits 1500 ms, then records what is on show. naturalWidth
    // gives the file's own 320 pixels, whatever size the picture is displayed at.
    const QString single = Page(
        "<script type=\"text/javascript\" src=\"js/lightbox.js\"></script>\n"
        "<link rel=\"stylesheet\" href=\"js/lightbox.css\" type=\"text/css\" media=\"screen\" />\n",
        links.arg("lightbox"),
        "window.onload=function(){var r=document.getElementById('result');"
        "document.querySelector('a[href=\"b.jpg\"]').click();"
        "setTimeout(function(){var o=document.getElementById('vglb-overlay');"
        "var p=document.getElementById('vglb-picture');"
        "r.setAttribute('data-shown',o&&getComputedStyle(o).display!=='none');"
        "r.setAttribute('data-picture',p?p.naturalWidth:0);"
        "r.setAttribute('data-caption',document.getElementById('vglb-caption').textContent);"
        "r.setAttribute('data-errors',window.__errors.join('|'));"
        "r.setAttribute('data-done','yes');},1500);};");
    WriteFile(out + "/single.html", single.toUtf8());
    QString log;
    // This page has to be browsed before CreateLightbox2 runs, because that call rebuilds the js
    // folder it loads from.
    const QString one = Browse(out + "/single.html", &log);
    // data-done is set last, so its absence means the script stopped early; the end of the
    // browser's log is then printed.
    EXPECT_TRUE(one.contains("data-done=\"yes\""))
        << one.toStdString() << log.right(2000).toStdString();
    EXPECT_TRUE(one.contains("data-shown=\"true\"")) << one.toStdString();
    EXPECT_TRUE(one.contains("data-picture=\"320\"")) << one.toStdString();
    EXPECT_TRUE(one.contains("data-caption=\"Second\"")) << one.toStdString();
    EXPECT_TRUE(one.contains("data-errors=\"\"")) << one.toStdString();

    // A set with next and previous on Prototype and script.aculo.us, mode 5.
    ZF::CreateLightbox2(Item(out));
    // Prototype loads before script.aculo.us, which builds on it. Each step records the state and
    // starts the next after 1500 ms: open a.jpg, read position 0 and go forward, read position 1
    // and go back, then read the final position.
    const QString set = Page(
        "<script type=\"text/javascript\" src=\"js/prototype.js\"></script>\n"
        "<script type=\"text/javascript\" src=\"js/scriptaculous.js?load=effects,builder\">"
        "</script>\n"
        "<script type=\"text/javascript\" src=\"js/lightbox.js\"></script>\n"
        "<link rel=\"stylesheet\" href=\"js/lightbox.css\" type=\"text/css\" media=\"screen\" />\n",
        links.arg("lightbox[minis]"),
        "function step(n){var r=document.getElementById('result');"
        "if(n==0){document.querySelector('a[href=\"a.jpg\"]').click();"
        "setTimeout(function(){step(1)},1500);}"
        "else if(n==1){r.setAttribute('data-open',VignoraLightbox.isOpen());"
        "r.setAttribute('data-count',VignoraLightbox.count());"
        "r.setAttribute('data-first',VignoraLightbox.position());"
        "VignoraLightbox.next();setTimeout(function(){step(2)},1500);}"
        "else if(n==2){r.setAttribute('data-second',VignoraLightbox.position());"
        "r.setAttribute('data-caption',document.getElementById('vglb2-caption').textContent);"
        "r.setAttribute('data-counter',document.getElementById('vglb2-counter').textContent);"
        "VignoraLightbox.previous();setTimeout(function(){step(3)},1500);}"
        "else{r.setAttribute('data-back',VignoraLightbox.position());"
        "r.setAttribute('data-errors',window.__errors.join('|'));"
        "r.setAttribute('data-done','yes');}}"
        "window.onload=function(){step(0)};");
    WriteFile(out + "/set.html", set.toUtf8());
    const QString two = Browse(out + "/set.html", &log);
    EXPECT_TRUE(two.contains("data-done=\"yes\""))
        << two.toStdString() << log.right(2000).toStdString();
    EXPECT_TRUE(two.contains("data-open=\"true\"")) << two.toStdString();
    // The three links form one set through their shared rel value, lightbox[minis].
    EXPECT_TRUE(two.contains("data-count=\"3\"")) << two.toStdString();
    EXPECT_TRUE(two.contains("data-first=\"0\"")) << two.toStdString();
    EXPECT_TRUE(two.contains("data-second=\"1\"")) << two.toStdString();
    EXPECT_TRUE(two.contains("data-caption=\"Second\"")) << two.toStdString();
    // position() counts from 0 but the visible counter from 1, so position 1 of three pictures
    // reads "2 / 3".
    EXPECT_TRUE(two.contains("data-counter=\"2 / 3\"")) << two.toStdString();
    EXPECT_TRUE(two.contains("data-back=\"0\"")) << two.toStdString();
    EXPECT_TRUE(two.contains("data-errors=\"\"")) << two.toStdString();
}
