// The HTML pieces and page names that every page of a gallery is made of.
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/LocalizedText.h"
#include "framework/threads/Thread.h"
#include "gallery/HTMLHelpers.h"
#include "gallery/MakeAllHTML.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The helpers read static settings and the current language, so each test starts from English and
// the defaults. Nothing is put back afterwards: a test that changes them relies on the next SetUp.
class HtmlHelpers : public ::testing::Test {
  protected:
    void SetUp() override {
        Localization::SetLanguage(QStringLiteral("en"));
        ZuvuroFichiers::SettingsParDefaut();
    }
};

struct Case {
    const char *in;
    const char *out;
};

TEST_F(HtmlHelpers, HtmlizeEscapesLettersAndAmpersandButNotMarkup) {
    // Tags and quotes pass through, but an ampersand is escaped even when it starts an entity, so
    // text must go through Htmlize once only. The euro sign stays as it is here; EncodePageText
    // turns it into a reference later.
    const Case cases[] = {
        {"", ""},
        {"<B>", "<B>"},
        {"Voilà & ça", "Voil&agrave; &amp; &ccedil;a"},
        {"&eacute;", "&amp;eacute;"},
        {"élève", "&eacute;l&egrave;ve"},
        {"\"quoted\" 'single'", "\"quoted\" 'single'"},
        // A capital keeps its own form, never the small letter's entity.
        {"École", "&Eacute;cole"},
        {"ñ €", "ñ €"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZuvuroHTML::Htmlize(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// A worker makes a setting HTML while another assigns it at one of its
// turns (the folder reader sets the page title while a page is written):
// the text is walked whole, as it was when the helper was called.
TEST_F(HtmlHelpers, ATextAssignedWhileItIsWalkedIsWalkedAsItWas) {
    class Worker : public Thread {
      public:
        explicit Worker(std::function<void()> body) : body_(std::move(body)) {}

      protected:
        void Event_Run() override { body_(); }

      private:
        std::function<void()> body_;
    };
    // Static, so that the writer's lambda reaches it without a capture. The helpers take their
    // text by reference and therefore get this very object, not a copy.
    static QString setting;
    const struct {
        const char *name;
        QString (*make)(const QString &);
    } helpers[] = {{"Htmlize", ZuvuroHTML::Htmlize}, {"OSize", ZuvuroHTML::OSize}};
    for (const auto &h : helpers) {
        // Fourteen characters repeated 40 times make 560, which leaves a helper that gives up its
        // turn as it walks many places to do so.
        setting = QString::fromUtf8("Été à la mer, ").repeated(40);
        // The expected text is made before either worker exists, while nothing can change the
        // setting.
        const QString expected = h.make(QString(setting));
        QString made;
        auto walker = MakeRef<Worker>([&] { made = h.make(setting); });
        auto writer = MakeRef<Worker>([] {
            // A walker still reading through its reference would find one character here where it
            // had 560, and its result would differ from the expected one.
            setting = QStringLiteral("x");
            setting.squeeze();
        });
        // The walker is started first: if the writer's assignment came before the helper's call,
        // the helper would rightly convert "x" and the comparison would fail.
        walker->Run();
        writer->Run();
        QElapsedTimer clock;
        clock.start();
        // Both workers advance only while this loop gives them turns; the 20 second limit turns a
        // stuck worker into a failed test instead of a hang.
        while (!(walker->HasEnded() && writer->HasEnded()) && clock.elapsed() < 20000) {
            QCoreApplication::processEvents();
            Yield();
        }
        ASSERT_TRUE(walker->HasEnded() && writer->HasEnded()) << h.name;
        EXPECT_EQ(made, expected) << h.name;
    }
}

TEST_F(HtmlHelpers, AttributeValuesCannotLeaveTheirQuotes) {
    // Both kinds of quote and both angle brackets are escaped besides the ampersand, so a value
    // fits between either quotes. Accented letters stay, unlike in Htmlize.
    const Case cases[] = {
        {"", ""},
        {"Beach", "Beach"},
        {"a \"b\" & 'c' <d>", "a &quot;b&quot; &amp; &#39;c&#39; &lt;d&gt;"},
        {"été", "été"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZuvuroHTML::HtmlAttribute(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << c.in;
}

TEST_F(HtmlHelpers, OSizeEscapesAddressesFromTheirUtf8Bytes) {
    // Letters, digits, dot, slash and colon stay; the other characters here become one %XX for
    // each UTF-8 byte, so "é" gives %C3%A9. The percent sign is escaped as well: "%20" becomes
    // "%2520", so an address already escaped must not be passed again.
    const Case cases[] = {
        {"", ""},
        {"a.b/c:d", "a.b/c:d"},
        {"%20", "%2520"},
        {"../files/My photo-1.jpg", "../files/My%20photo%2D1.jpg"},
        {"_~\t", "%5F%7E%09"},
        {"é.jpg", "%C3%A9.jpg"},
        {"€", "%E2%82%AC"},
        {"\"'<>&?=", "%22%27%3C%3E%26%3F%3D"},
        {"😀", "%F0%9F%98%80"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZuvuroHTML::OSize(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(HtmlHelpers, HtmlLinkPieces) {
    struct LinkCase {
        QString target, text, title, extra, picture, width, height;
        int border;
        bool close;
        QString expected;
    };
    // A size of "0" or "" leaves its attribute out. An empty title gives title=" " on the link but
    // no alt on the picture. The closing tag depends on the last flag alone, which is why an
    // otherwise empty call can return just "</A>".
    const LinkCase cases[] = {
        {"", "", "", "", "", "", "", 0, false, ""},
        {"", "", "", "", "", "", "", 0, true, "</A>"},
        {"photo1.html", "", "Beach", "", "../mini/photo1.jpg", "120", "90", 0, true,
         R"(<A HREF="photo1.html" title="Beach"><IMG width="120" height="90" SRC="../mini/photo1.jpg" border="0" alt="Beach"></A>)"},
        {"index.html", "Home", "", "", "", "", "", 0, true,
         R"(<A HREF="index.html" title=" ">Home</A>)"},
        // Without a target: no title attribute and no extra attributes.
        {"", "", "Beach", " rel=\"lightbox\"", "photo1.jpg", "0", "", 1, false,
         R"(<IMG SRC="photo1.jpg" border="1" alt="Beach">)"},
        {"a.jpg", "", "", " rel=\"lightbox\"", "m.jpg", "0", "0", 2, false,
         R"(<A HREF="a.jpg" rel="lightbox" title=" "><IMG SRC="m.jpg" border="2">)"},
        // Titles and addresses are escaped as attributes; the text is markup.
        {"images.php?img=a&width=1", "<b>x</b>", "say \"hi\" & go", "", "", "", "", 0, true,
         R"(<A HREF="images.php?img=a&amp;width=1" title="say &quot;hi&quot; &amp; go"><b>x</b></A>)"},
    };
    for (const LinkCase &c : cases)
        EXPECT_EQ(ZuvuroHTML::HtmlLink(c.target, c.text, c.title, "ignored", c.extra, c.picture,
                                       c.width, c.height, c.border, c.close),
                  c.expected);
}

TEST_F(HtmlHelpers, ColoursAndBodyTag) {
    // Each component takes two hexadecimal digits with a leading zero: 10 becomes 0A.
    EXPECT_EQ(ZuvuroHTML::Color2HTMLColor(Color::RGB(0, 10, 255)), "000AFF");
    EXPECT_EQ(ZuvuroHTML::Color2HTMLColor(Color::RGB(255, 0, 128)), "FF0080");
    EXPECT_EQ(ZuvuroHTML::Color2HTMLColor(Color::RGB(0, 0, 0)), "000000");

    EXPECT_EQ(
        ZuvuroHTML::EcrireCouleurs("files/"),
        R"(<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" VLINK="#FF00FF" ALINK="#FF0000">)");
    ZuvuroHTML::BackPlaneFixed = true;
    // Both spellings mean no background whatever the current language is; here it is English, yet
    // "<aucun>" counts too.
    for (const QString none : {"<none>", "<aucun>"}) {
        ZuvuroFichiers::BackPlaneName = none;
        EXPECT_FALSE(ZuvuroHTML::EcrireCouleurs("").contains("background"));
    }
    ZuvuroFichiers::BackPlaneName = "sky.jpg";
    EXPECT_TRUE(ZuvuroHTML::EcrireCouleurs("../files/")
                    .startsWith(R"(<BODY background="../files/sky.jpg" bgproperties="fixed")"));
    // The space shows that the file name is escaped as an address. With the five colour switches
    // off, only the background is left in the tag, and without a background the tag is bare.
    ZuvuroFichiers::BackPlaneName = "blue sky.jpg";
    ZuvuroHTML::BackPlaneFixed = false;
    ZuvuroStrings::PutColorhtml = ZuvuroStrings::PutColorText = ZuvuroStrings::PutColorLien =
        ZuvuroStrings::PutColorLienVisit = ZuvuroStrings::PutColorLienActif = false;
    EXPECT_EQ(ZuvuroHTML::EcrireCouleurs(""), R"(<BODY background="blue%20sky.jpg">)");
    ZuvuroFichiers::BackPlaneName = ZuvuroStrings::NoneName();
    EXPECT_EQ(ZuvuroHTML::EcrireCouleurs(""), "<BODY>");
}

TEST_F(HtmlHelpers, PageTextIsLatin1WithCharacterReferences) {
    // "é" fits Latin-1 and is the single byte E9; the euro sign, U+20AC, becomes decimal 8364. The
    // emoji is two UTF-16 units in the string but must come out as one reference, 128512.
    const QByteArray bytes = ZuvuroHTML::EncodePageText(QString::fromUtf8("é€ a😀"));
    EXPECT_EQ(bytes, QByteArray("\xE9&#8364; a&#128512;"));
}

TEST_F(HtmlHelpers, IndexPageNames) {
    // The first argument sets the width: 12 has two digits, so 3 becomes "03". A number longer
    // than that is not cut, as 12 out of 5 shows.
    EXPECT_EQ(ZuvuroHTML::NumeroIndex(12, 3), "03");
    EXPECT_EQ(ZuvuroHTML::NumeroIndex(100, 7), "007");
    EXPECT_EQ(ZuvuroHTML::NumeroIndex(9, 3), "3");
    EXPECT_EQ(ZuvuroHTML::NumeroIndex(5, 12), "12");

    struct NameCase {
        const char *indexName, *number, *page;
    };
    // A number worth 1 gives the plain name however it is padded, while "002" keeps its zeros. For
    // the others the name is cut at its first dot and the ending taken after the last, so
    // "index.old.html" with 3 gives "index3.html"; a name without a dot still gets one.
    const NameCase cases[] = {
        {"index.html", "1", "index.html"},
        {"index.html", "01", "index.html"},
        {"index.html", "001", "index.html"},
        {"index.html", "2", "index2.html"},
        {"index.html", "12", "index12.html"},
        {"index.html", "002", "index002.html"},
        {"index.htm", "2", "index2.htm"},
        {"home", "2", "home2."},
        {".html", "2", "2.html"},
        {"index.old.html", "3", "index3.html"},
        // A single page has no number and keeps the name as it is.
        {"index.html", "", "index.html"},
        {"index.old.html", "", "index.old.html"},
        {"home", "", "home"},
    };
    for (const NameCase &c : cases) {
        ZuvuroFichiers::IndexName = c.indexName;
        EXPECT_EQ(ZuvuroHTML::NumeroteIndex(c.number), c.page) << c.indexName << " " << c.number;
    }
}

TEST_F(HtmlHelpers, PicturePageAndSlideshowNames) {
    // The name is cut at its first dot, so "holiday.2007.jpg" gives "holiday.html". A leading dot
    // would leave nothing, and such a name is kept whole with the ending added.
    const Case cases[] = {
        {"photo.jpg", "photo.html"},          {"IMG_0001.JPG", "IMG_0001.html"},
        {"holiday.2007.jpg", "holiday.html"}, {"photo", "photo.html"},
        {".hidden.jpg", ".hidden.jpg.html"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZuvuroHTML::NewNameHTML(c.in), c.out);

    ZuvuroStrings::StringSlideshow = "Slideshow";
    // Slideshow pages count from 0, and the second argument sets the padding: 0 with 11 gives
    // "00", 9 with 9 stays "9". A space in the title stays in the file name, since escaping
    // belongs to addresses.
    EXPECT_EQ(ZuvuroHTML::NewNameSlideshowHTML(0, 11), "Slideshow00.html");
    EXPECT_EQ(ZuvuroHTML::NewNameSlideshowHTML(11, 11), "Slideshow11.html");
    EXPECT_EQ(ZuvuroHTML::NewNameSlideshowHTML(9, 9), "Slideshow9.html");
    EXPECT_EQ(ZuvuroHTML::NewNameSlideshowHTML(0, 0), "Slideshow0.html");
    ZuvuroStrings::StringSlideshow = "My show";
    EXPECT_EQ(ZuvuroHTML::NewNameSlideshowHTML(3, 12), "My show03.html");
}

TEST_F(HtmlHelpers, ThumbnailGeometryAndPageCount) {
    struct Geo {
        int w, h, t, mode, wm, hm;
    };
    // Mode 0 fixes the width and mode 1 the height: 640x480 at height 120 is 160 wide. Mode 2 fits
    // the longer side without enlarging, so 80x60 stays. Mode 3 is a percentage: half of 481 is
    // 240.5 and gives 240. Empty pictures must not divide by zero.
    const Geo cases[] = {
        {640, 480, 100, 2, 100, 75}, {480, 640, 100, 2, 75, 100},  {500, 500, 100, 2, 100, 100},
        {80, 60, 100, 2, 80, 60},    {100, 50, 100, 2, 100, 50},   {640, 481, 50, 3, 320, 240},
        {640, 480, 100, 0, 100, 75}, {640, 480, 120, 1, 160, 120}, {0, 0, 100, 2, 0, 0},
        {0, 0, 100, 3, 0, 0},        {0, 0, 100, 0, 100, 0},       {0, 0, 100, 1, 0, 100},
        {640, 480, 100, 7, -1, -1},
    };
    for (const Geo &g : cases) {
        // No case expects -1 from a known mode, so the unknown mode 7 shows that both results are
        // left untouched.
        int wm = -1, hm = -1;
        ThumbnailGeometry(g.w, g.h, g.t, SizeMode(g.mode), wm, hm);
        EXPECT_EQ(wm, g.wm) << g.w << "x" << g.h << " mode " << g.mode;
        EXPECT_EQ(hm, g.hm) << g.w << "x" << g.h << " mode " << g.mode;
    }
    // Pages are rounded up: 41 pictures at 20 a page need 3. No pictures, paging switched off or 0
    // a page still give one page.
    EXPECT_EQ(IndexPageCount(41, true, 20), 3);
    EXPECT_EQ(IndexPageCount(40, true, 20), 2);
    EXPECT_EQ(IndexPageCount(1, true, 20), 1);
    EXPECT_EQ(IndexPageCount(0, true, 20), 1);
    EXPECT_EQ(IndexPageCount(41, false, 20), 1);
    EXPECT_EQ(IndexPageCount(41, true, 0), 1);
}

TEST_F(HtmlHelpers, ChoiceTextsFollowTheLanguage) {
    // The language changes between calls within one test, so a text kept from the first call would
    // be caught.
    Localization::SetLanguage(QStringLiteral("fr"));
    EXPECT_EQ(ZuvuroHTML::StaticNone(), "Aucun");
    EXPECT_EQ(ZuvuroHTML::PrecedentHTML(), QString::fromUtf8("Précédent"));
    Localization::SetLanguage(QStringLiteral("en"));
    EXPECT_EQ(ZuvuroHTML::SuivantHTML(), "Next");
    // Only emptiness is checked, which leaves the wording of these choices free to change.
    for (const QString &t :
         {ZuvuroHTML::StaticPutImagesInNone(), ZuvuroHTML::StaticPutImagesInHTML(),
          ZuvuroHTML::StaticPutImagesInPHP(), ZuvuroHTML::StaticPutImagesInASP(),
          ZuvuroHTML::StaticLinksInImageHTML(), ZuvuroHTML::StaticLinksHaut(),
          ZuvuroHTML::StaticLinksBas(), ZuvuroHTML::StaticBothLinks(),
          ZuvuroHTML::StaticLinksOnImages(), ZuvuroHTML::StaticLinkToPrevious(),
          ZuvuroHTML::StaticLinkToNext(), ZuvuroHTML::StaticLinkToHome(),
          ZuvuroHTML::StaticLinkToImage(), ZuvuroHTML::StaticLinkToOriginal()})
        EXPECT_FALSE(t.isEmpty());
}

} // namespace

// Text that comes with the pictures opens no tag; no control character but
// tab and the line endings reaches a page.
TEST_F(HtmlHelpers, PictureTextsAreTextAndControlCharactersStayOut) {
    // Unlike Htmlize, angle brackets are escaped here, so "<b>" shows as text. Double quotes stay,
    // so attribute values need HtmlAttribute instead.
    EXPECT_EQ(ZuvuroHTML::HtmlizeText(QString::fromUtf8("<b>Voilà</b> \"ça\" & co")),
              QStringLiteral("&lt;b&gt;Voil&agrave;&lt;/b&gt; \"&ccedil;a\" &amp; co"));
    // The control characters are appended one by one because a zero inside the literal would end
    // it early. Only the escape character itself is dropped, so its "[31m" remains; 0x85 goes too,
    // although it would fit in a Latin-1 byte.
    const QString text = QString::fromUtf8("a\tb\nc\r") + QChar(0) + QChar(0x1B) + "[31m" +
                         QChar(0x7F) + QChar(0x85) + QString::fromUtf8("é✓");
    EXPECT_EQ(ZuvuroHTML::EncodePageText(text), QByteArray("a\tb\nc\r[31m\xe9&#10003;"));
}
