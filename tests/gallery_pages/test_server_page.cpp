// The server-side picture page, run by PHP with the queries the index pages
// send and with hostile ones.
#include "GalleryTestSupport.h"
#include "TestSupport.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace GalleryTest;

namespace {

// Latin-1 maps each byte to one character, so reading never fails and the patterns can run over
// the pages' markup whatever bytes it holds.
QString Latin1(const QString &path) {
    return QString::fromLatin1(ReadFile(path));
}

// The page as PHP serves it for query (a raw query string).
QString Serve(const QString &page, const QString &query, QByteArray *errors = nullptr) {
    QByteArray out;
    const QString script = "error_reporting(E_ALL); ini_set('display_errors', 'stderr');"
                           "parse_str(base64_decode('" +
                           QString::fromLatin1(query.toUtf8().toBase64()) +
                           "'), $_GET); include base64_decode('" +
                           QString::fromLatin1(page.toUtf8().toBase64()) + "');";
    const int rc = TestSupport::Run("php", {"-r", script}, &out, errors);
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void. A
    // failed run is recorded and whatever was printed is still returned.
    EXPECT_EQ(rc, 0) << query;
    return QString::fromLatin1(out);
}

QString Attribute(const QString &html, const QString &pattern) {
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(html);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<none>");
}

// googletest builds a new fixture for each test, so each one gets its own folder and a freshly
// made site. The tests rely on five pictures of 120 x 90, two to an index page, and on thumbnails
// made before the pages.
class ServerPageSite : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so the bodies can count on the
        // site being there.
        if (!TestSupport::HasTool("convert") || !TestSupport::HasTool("php"))
            GTEST_SKIP() << "needs ImageMagick and php";
        photos = box.MakeFolder("Photos");
        const QStringList names = {"a b.jpg", QString::fromUtf8("café.jpg"), "it's.jpg", "p3.jpg",
                                   "p4.jpg"};
        for (const QString &name : names)
            ASSERT_TRUE(MakeImage(photos + "/" + name, 120, 90));
        ZuvuroStrings::ResizeImagesWhileAll = false;
        // Five pictures, two to a page: "a b" and "café" on index.html, "it's" and "p3" on
        // index2.html, "p4" alone on index3.html.
        ZuvuroStrings::NumberImagePage = 2; // three index pages
        ZuvuroHTML::ImagesInHTML = IndexLayout::PHPPage;
        MakeThumbnails(photos);
        ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
        // The streamed message is evaluated only when the check fails, so alerts[0] is read only
        // if there is an alert.
        ASSERT_TRUE(box.alerts.empty()) << box.alerts[0].heading;
        page = photos + "/html/images.php";
        ASSERT_TRUE(QFileInfo::exists(page));
    }
    Sandbox box;
    QString photos, page;
};

TEST_F(ServerPageSite, PhpAcceptsThePageAndEveryIndexLinkServesItsPicture) {
    QByteArray lint;
    ASSERT_EQ(TestSupport::Run("php", {"-l", page}, &lint), 0) << lint.constData();

    int served = 0;
    for (const char *index : {"index.html", "index2.html", "index3.html"}) {
        const QString html = Latin1(photos + "/" + index);
        const QRegularExpression link("HREF=\"html/images\\.php\\?([^\"]*)\"");
        for (auto it = link.globalMatch(html); it.hasNext();) {
            // The link is markup, where & is written &amp;. A browser undoes that before sending
            // the query, so it is undone here too.
            const QString query = it.next().captured(1).replace("&amp;", "&");
            const QString out = Serve(page, query);
            // The picture exists where the page says, at the size the query gave.
            const QString src = Attribute(out, "SRC=\"\\.\\./([^\"]*)\"");
            EXPECT_TRUE(QFileInfo::exists(photos + "/" + QUrl::fromPercentEncoding(src.toLatin1())))
                << query << " -> " << src;
            EXPECT_TRUE(out.contains("width=\"120\" height=\"90\"")) << out;
            // The way back is the index page that holds the thumbnail.
            EXPECT_EQ(Attribute(out, "HREF=\"\\.\\./([^\"#]*)\""), index) << query;
            ++served;
        }
    }
    EXPECT_EQ(served, 10); // each picture from its thumbnail and its caption

    // The accented name is shown as a character reference on the Latin-1 page.
    const QString cafe = Serve(page, "img=caf%C3%A9.jpg&width=120&height=90&index=1");
    EXPECT_TRUE(cafe.contains("SRC=\"../caf%C3%A9.jpg\"")) << cafe;
    EXPECT_TRUE(cafe.contains("caf&#233;.jpg")) << cafe;
}

TEST_F(ServerPageSite, RequestsChooseOnlyAmongTheSitesOwnFiles) {
    struct Case {
        const char *query;
        const char *src;  // after "../"
        const char *home; // index page linked
        const char *width;
    };
    // An empty src means the page still writes SRC="../" with nothing after it. The name must
    // match exactly, so P4.JPG finds nothing although p4.jpg exists. An index counts by its
    // number, so 02 and 0003 lead to pages 2 and 3, while 4, -1, text or an array falls back to
    // index.html. A width that isn't a number comes out empty.
    const Case cases[] = {
        {"img=../../../etc/passwd&width=1&height=1&index=2", "", "index2.html", "1"},
        {"img=p3.jpg/../../x&index=3", "", "index3.html", ""},
        {"img=http://evil.example/x.jpg&index=4", "", "index.html", ""},
        {"img=p4.jpg&width=%22%3E%3Cscript%3E&height=9&index=..%2F..%2Fsecret", "p4.jpg",
         "index.html", ""},
        {"img=P4.JPG&index=02", "", "index2.html", ""},
        {"img[]=p4.jpg&index[]=2&width[]=1", "", "index.html", ""},
        {"", "", "index.html", ""},
        {"index=-1", "", "index.html", ""},
        {"index=0003", "", "index3.html", ""},
    };
    for (const Case &c : cases) {
        QByteArray errors;
        const QString out = Serve(page, c.query, &errors);
        // With all errors reported to stderr, even a notice about an absent key or an array used
        // as text fails the case.
        EXPECT_TRUE(errors.isEmpty()) << c.query << ": " << errors.constData();
        EXPECT_EQ(Attribute(out, "SRC=\"\\.\\./([^\"]*)\""), c.src) << c.query;
        EXPECT_EQ(Attribute(out, "HREF=\"\\.\\./([^\"#]*)\""), c.home) << c.query;
        EXPECT_EQ(Attribute(out, "<IMG width=\"([^\"]*)\""), c.width) << c.query;
        EXPECT_FALSE(out.contains("<script>")) << c.query;
        EXPECT_FALSE(out.contains("passwd")) << c.query;
        EXPECT_FALSE(out.contains("evil")) << c.query;
    }
}

TEST_F(ServerPageSite, OnlyThePagesOwnCodeRunsOnTheServer) {
    // A title taken from a folder's name and a home text that look like
    // server code; the head text is the user's own markup and may be some.
    ZuvuroStrings::TitleAsBanner = false;
    ZuvuroStrings::PageTitle = "Trip <?php echo 'PWNED'; ?> <% Response.Write(1) %>";
    ZuvuroStrings::StringHome = "<?= 'PWNED' ?>";
    ZuvuroHTML::HeadHead = "<?php echo '<meta name=\"served\" content=\"yes\">'; ?>";
    ZuvuroHTML::ImagesInHTML = IndexLayout::PHPPage;
    // The page takes these texts in when it is made, so the site has to be made again after the
    // settings change and before the page is served.
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    const QString out = Serve(page, "img=p3.jpg&width=120&height=90&index=");
    // Shown as text, never run.
    EXPECT_TRUE(out.contains("Trip &lt;?php echo 'PWNED'; ?&gt;")) << out;
    // Only the opening < becomes a reference here. A ?> outside PHP code is plain text to PHP and
    // is printed as it stands.
    EXPECT_TRUE(out.contains(">&lt;?= 'PWNED' ?></A>")) << out;
    // One occurrence comes from the title and one from the home text.
    EXPECT_EQ(out.count("PWNED"), 2) << out;
    EXPECT_TRUE(out.contains("&lt;% Response.Write(1) %&gt;")) << out;
    EXPECT_TRUE(out.contains("<meta name=\"served\" content=\"yes\">")) << out;
    EXPECT_TRUE(out.contains("SRC=\"../p3.jpg\"")) << out;
}

// PHP's own web server on the site, and chromium asking it for the page
// that a thumbnail of the second index page links.
TEST_F(ServerPageSite, ServedByAWebServerTheBrowserShowsThePicture) {
    if (TestSupport::Chromium().isEmpty())
        GTEST_SKIP() << "needs chromium";
    // A free port is found by trying: the server says when it listens.
    QProcess server;
    int port = 0;
    for (int attempt = 0; attempt < 20 && port == 0; ++attempt) {
        // Candidates fall between 20000 and 49999. The process id spreads parallel test runs
        // apart, and each new attempt moves on by 977, wrapping at 30000: with id 1000 the first
        // two are 27000 and 27977.
        const int candidate = 20000 + (getpid() * 7 + attempt * 977) % 30000;
        server.setProgram("php");
        server.setArguments({"-S", QString("127.0.0.1:%1").arg(candidate), "-t", photos});
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start();
        ASSERT_TRUE(server.waitForStarted(5000));
        QByteArray said;
        QElapsedTimer clock;
        clock.start();
        // Output is gathered because the word may arrive in pieces. If PHP can't take the port it
        // exits, and the state check ends the wait well before five seconds.
        while (clock.elapsed() < 5000 && server.state() == QProcess::Running &&
               !said.contains("started"))
            if (server.waitForReadyRead(100))
                said += server.readAll();
        if (said.contains("started"))
            port = candidate;
        else {
            // The same QProcess is started again on the next attempt, which works only once the
            // earlier process has ended.
            server.kill();
            server.waitForFinished(2000);
        }
    }
    ASSERT_NE(port, 0);

    const QString index = Latin1(photos + "/index2.html");
    const QRegularExpressionMatch m =
        QRegularExpression("HREF=\"(html/images\\.php\\?[^\"]*)\"").match(index);
    ASSERT_TRUE(m.hasMatch()) << index;
    const QString url =
        QString("http://127.0.0.1:%1/").arg(port) + m.captured(1).replace("&amp;", "&");
    QStringList args = TestSupport::HeadlessChromiumArgs(box.Root() + "/profile");
    args << "--hide-scrollbars";
    QByteArray dom;
    // Each run gets its own copy of args, so --dump-dom doesn't carry over into the screenshot run
    // below.
    ASSERT_EQ(
        TestSupport::Run(TestSupport::Chromium(), QStringList(args) << "--dump-dom" << url, &dom),
        0);
    // Chromium prints the document it parsed, with tag and attribute names in lower case, hence
    // src and <a where the served page has SRC and <A.
    EXPECT_TRUE(dom.contains("src=\"../it%27s.jpg\"")) << dom.constData();
    EXPECT_TRUE(dom.contains("<a href=\"../index2.html\"")) << dom.constData();

    const QString png = box.Root() + "/served.png";
    ASSERT_EQ(TestSupport::Run(TestSupport::Chromium(), QStringList(args)
                                                            << "--window-size=600,400"
                                                            << "--screenshot=" + png << url),
              0);
    const QImage image(png);
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // White, black and grey have no saturation, so the page background and dark text don't
            // count. The picture covers 10800 pixels and more than 5400 must be coloured.
            if (c.saturation() > 40 && c.value() > 120)
                ++coloured;
        }
    // The picture itself (its grey middle aside), not a broken-image sign.
    EXPECT_GT(coloured, 120 * 90 / 2);
    // If a check above returns early, the QProcess destructor kills the server instead.
    server.terminate();
    server.waitForFinished(5000);
}

TEST_F(ServerPageSite, AspPageNamesThePicturesInItsOwnCode) {
    ZuvuroHTML::ImagesInHTML = IndexLayout::ASPPage;
    ZuvuroStrings::TitleAsBanner = false;
    ZuvuroStrings::PageTitle = QString::fromUtf8("Été € Año");
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    // No ASP server runs here; the checks read the script's source as written.
    const QString asp = Latin1(photos + "/html/images.asp");
    EXPECT_TRUE(asp.startsWith("<%@ CodePage=65001 %>")) << asp;
    // A VBScript string can't carry é in an ASCII file, so the name is split and joined again
    // around ChrW(233).
    EXPECT_TRUE(asp.contains("VgNames = Array(\"a b.jpg\", \"caf\" & ChrW(233) & \".jpg\", "
                             "\"it's.jpg\", \"p3.jpg\", \"p4.jpg\")"))
        << asp;
    EXPECT_TRUE(asp.contains("SRC=\"../<%= VgU(VgImg()) %>\""));
    EXPECT_TRUE(asp.contains("If n > 1 And n <= 3 Then"));
    // Read by the server as UTF-8: nothing above ASCII in the file.
    const QByteArray bytes = ReadFile(photos + "/html/images.asp");
    // The cast matters where char is signed: byte 0xC3 would be negative there and pass as below
    // 0x80.
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char b) { return uchar(b) < 0x80; }));
    // É and é have named references; the euro sign, U+20AC, is written by its decimal number 8364.
    EXPECT_TRUE(asp.contains("&Eacute;t&eacute; &#8364;")) << asp;
}

} // namespace
