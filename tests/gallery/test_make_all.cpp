// Whole make-all runs on small folders of pictures, checked with outside
// readers: Python's HTML parser and headless Chromium.
#include "GalleryTestSupport.h"
#include "TestHost.h"
#include "TestSupport.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "tests/support/GuiHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace GalleryTest;

namespace {

// A folder of small pictures, one with a blank and an accent in its name,
// and their thumbnails as the thumbnail worker makes them.
QStringList MakePictures(const QString &folder, int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
        // With a count of 3 the names are photo00.jpg, "été 1.jpg" and photo02.jpg, in that order.
        // A count of 1 gives photo00.jpg alone, without the accented name.
        const QString name = i == 1 ? QString::fromUtf8("été %1.jpg").arg(i)
                                    : QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        // EXPECT and not ASSERT, because a fatal gtest check can only stand in a function that
        // returns void, and this one returns the names. The width grows by 8 from picture to
        // picture (160, 168, 176), so their sizes differ.
        EXPECT_TRUE(MakeImage(folder + "/" + name, 160 + 8 * i, 120,
                              i % 2 ? "gradient:orange-purple" : "gradient:skyblue-tan"));
        names << name;
    }
    // The thumbnails come after the last picture is written, since they are made from what the
    // folder holds.
    MakeThumbnails(folder);
    return names;
}

// Every address of every page resolves to a file.
void ExpectLinksResolve(const QString &page) {
    QStringList links;
    // The addresses found are handed back as well: a page without a single address has no broken
    // one and would pass the first check.
    const QStringList broken = BrokenLinks(page, &links);
    EXPECT_TRUE(broken.isEmpty()) << page << ": " << broken;
    EXPECT_FALSE(links.isEmpty()) << page;
}

using TestSupport::Chromium;

// Each launch gets a profile folder of its own inside the sandbox, so it starts without state left
// by the launch before.
QStringList ChromiumArgs(const QString &profile) {
    return TestSupport::HeadlessChromiumArgs(profile);
}

// The tests that make pictures ask this first and are skipped, not failed, on a machine without
// the tools.
bool NeedTools() {
    return TestSupport::HasTool("convert") && TestSupport::HasTool("python3");
}

// Runs with the settings left as they are, on a folder that is not the open one, and reads the
// index page as text. The run is also followed from outside, through the progress bar, the alerts,
// the notifications and the notices of the list.
TEST(MakeAll, DefaultSettingsWriteABrowsableIndex) {
    if (!NeedTools())
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    const QStringList names = MakePictures(photos, 3);
    TestSupport::TestHost &host = TestSupport::TheTestHost();
    host.Reset();
    // The windows hear of pages made for the open folder only.
    int pagesTold = 0;
    // The listener writes to pagesTold by reference. The counter is declared before the
    // subscription, so it is destroyed after it.
    const Notices::Subscription told =
        ZuvuroFichiers::MyImageFiles.Listen([&](const ImageItemList::Notice &notice) {
            // The comparison adds 1 for a Pages notice and 0 for another kind, so other changes of
            // the list do not count.
            pagesTold += notice.kind == ImageItemList::Notice::Pages;
        });
    // A true result does not say that pages were written: a run that stops at an alert, as with
    // nothing to publish, returns true as well. That is why the alerts are checked apart.
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    // What is streamed after a gtest check is evaluated only when the check fails, so alerts[0] is
    // read only when there is an alert.
    EXPECT_TRUE(box.alerts.empty()) << box.alerts[0].heading << box.alerts[0].explanation;
    // The progress bar was shown on the way and is hidden again at the end.
    EXPECT_GT(host.ProgressMaximum, 0);
    // Its label counts the pictures: "1 of 3", never "of 2", at every step.
    ASSERT_FALSE(host.ProgressMaxima.empty());
    // A lower bound: with three pictures a maximum of 2 fails at whichever step it appeared, while
    // a larger one is let through.
    for (int maximum : host.ProgressMaxima)
        EXPECT_GE(maximum, int(names.size()));
    EXPECT_FALSE(host.ProgressShown);
    EXPECT_EQ(host.ProgressValue, 0);

    const QString index = photos + "/index.html";
    ASSERT_TRUE(QFileInfo::exists(index));
    // Three pictures stay below the default share of twenty per page, so there is no second index
    // page.
    EXPECT_FALSE(QFileInfo::exists(photos + "/index2.html"));
    ExpectLinksResolve(index);

    // The pages are written in ISO-8859-1, where one byte is one character, so this conversion
    // loses nothing.
    const QString html = QString::fromLatin1(ReadFile(index));
    // One thumbnail per picture, with the size the pages announce.
    EXPECT_EQ(html.count("<IMG width=\"100\" height=\"75\" SRC=\"mini/photo00small.jpg\""), 1)
        << html;
    // Counting the addresses without their names catches a picture that is published twice or left
    // out, which the checks by name would not show.
    EXPECT_EQ(html.count(QRegularExpression("SRC=\"mini/")), 3);
    // Addresses carry the name as percent-escaped UTF-8 although the page itself is Latin-1: é is
    // the two bytes C3 A9 and the blank is 20.
    EXPECT_TRUE(html.contains("SRC=\"mini/%C3%A9t%C3%A9%201small.jpg\"")) << html;
    EXPECT_TRUE(html.contains("HREF=\"html/%C3%A9t%C3%A9%201.html\""));
    EXPECT_TRUE(html.contains("support.jpg"));
    EXPECT_TRUE(html.contains("<TABLE border=\"0\" cellpadding=\"2\" cellspacing=\"2\">"));
    EXPECT_TRUE(html.endsWith("</BODY>\n</HTML>\n"));

    // The resize step (on by default) ends first, after backing every
    // picture up.
    EXPECT_EQ(box.notifications, (QStringList{"All images resized", "Make all completed"}));
    for (const QString &name : names)
        EXPECT_TRUE(QFileInfo::exists(photos + "/originals/" + name)) << name;
    EXPECT_FALSE(ZuvuroFichiers::index); // not the open folder
    EXPECT_EQ(pagesTold, 0);
}

// Sets a small page size and checks how the pictures are shared out, how the pages point to each
// other and how the rows of the table are filled.
TEST(MakeAll, PagesHoldAtMostTheirShareAndLinkEachOther) {
    if (!NeedTools())
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    MakePictures(photos, 7);
    // Seven pictures at three a page make pages of 3, 3 and 1, the counts listed in thumbs below.
    ZuvuroStrings::NumberImagePage = 3;
    ZuvuroStrings::NumberColumns = 2;
    // Taking the worker out of the run keeps it alive afterwards, so that its page count and page
    // number can still be read.
    Ref<OpenMakeAll> worker;
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos), &worker));
    EXPECT_TRUE(box.alerts.empty());
    EXPECT_EQ(worker->NumberPages, 3);
    // After three pages the number stands at the first page again, and it is text, not an integer.
    EXPECT_EQ(worker->PageNum, "1");
    // The first page carries no number and the second starts at 2, so position p in this list is
    // page p + 1.
    const QStringList pages = {"index.html", "index2.html", "index3.html"};
    const int thumbs[] = {3, 3, 1};
    for (int p = 0; p < 3; ++p) {
        const QString path = photos + "/" + pages[p];
        ASSERT_TRUE(QFileInfo::exists(path)) << pages[p];
        ExpectLinksResolve(path);
        const QString html = QString::fromLatin1(ReadFile(path));
        EXPECT_EQ(html.count(QRegularExpression("SRC=\"mini/")), thumbs[p]) << pages[p];
        // The other pages are linked, the current one is not.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(html.contains("HREF=\"" + pages[k] + "\""), k != p) << pages[p];
        // The current page keeps its place in the row as an anchor without an address: on
        // index2.html this is "<A>2 </A> ".
        EXPECT_TRUE(html.contains(QString("<A>%1 </A> ").arg(p + 1)));
    }
    // Two columns: the first page's rows are 2 + 1 cells, each with captions.
    const QString first = QString::fromLatin1(ReadFile(photos + "/index.html"));
    // The last row has one picture for two columns. A count of 3 instead of 4 shows that the empty
    // place gets no cell of this kind; the captions below follow the same rule.
    EXPECT_EQ(first.count("<TD valign=\"middle\">"), 3);
    EXPECT_EQ(first.count("<TD align=\"center\" valign=\"bottom\">"), 3);
}

// Here the run works on the open folder, so it takes the pictures from the list with their check
// marks and descriptions, writes the measured sizes back into the items, and records the index
// page.
TEST(MakeAll, OpenFolderPublishesTheCheckedItemsAndRecordsTheIndex) {
    if (!NeedTools())
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    const QStringList names = MakePictures(photos, 3);
    Ref<FolderItem> folder = GetFolderItem(photos);
    // Making this folder the selected one is what sends the run to the list instead of the files
    // on disk. The other tests leave it unset or point it elsewhere.
    ZuvuroFichiers::SelectedFolder = folder;
    for (int i = 0; i < 3; ++i) {
        auto item = MakeRef<MyImageItemType>();
        item->Chemin = folder->Child(names[i]);
        // The third picture is left unchecked although its file and thumbnail exist, so only the
        // check mark can keep it off the page.
        item->Checked = i != 2;
        // The text holds a quote, an ampersand and angle brackets, the characters that could end
        // the attribute or open a tag. The other items have no description.
        item->Description = i == 0 ? QString::fromUtf8("Sea \"&\" <sun>") : QString();
        ZuvuroFichiers::MyImageFiles.Append(item);
    }
    // n is the highest index of the list, not its length: three items give 2, and the list of one
    // item further down gives 0.
    ZuvuroFichiers::n = 2;
    int pagesTold = 0;
    const Notices::Subscription told =
        ZuvuroFichiers::MyImageFiles.Listen([&](const ImageItemList::Notice &notice) {
            pagesTold += notice.kind == ImageItemList::Notice::Pages;
        });
    ASSERT_TRUE(RunMakeAll(folder));
    const QString html = QString::fromLatin1(ReadFile(photos + "/index.html"));
    EXPECT_EQ(html.count(QRegularExpression("SRC=\"mini/")), 2);
    EXPECT_FALSE(html.contains("photo02"));
    // The sizes land in the list's own items.
    EXPECT_EQ(ZuvuroFichiers::MyImageFiles(0)->Width, 160);
    EXPECT_EQ(ZuvuroFichiers::MyImageFiles(0)->HeightMini, 75);
    EXPECT_EQ(ZuvuroFichiers::MyImageFiles(2)->Width, 0); // not published, not measured
    // The index is set because the folder of the run is the selected one; with another folder it
    // stays null, as the tests around this one check.
    ASSERT_TRUE(ZuvuroFichiers::index);
    EXPECT_EQ(ZuvuroFichiers::index->NativePath(), photos + "/index.html");
    EXPECT_EQ(pagesTold, 1) << "the windows hear of the pages made";
    // A description stays inside its attribute, and is text in the caption:
    // a line of the descriptions file opens no tag in the page.
    EXPECT_TRUE(html.contains("title=\"Sea &quot;&amp;&quot; &lt;sun&gt;\"")) << html;
    // In the caption the quotes stay as they are, since they end nothing in running text, while
    // the ampersand and the brackets are still escaped.
    EXPECT_TRUE(html.contains(">Sea \"&amp;\" &lt;sun&gt;<br>photo00.html<br>160x120<br>("))
        << html;
}

// For a folder that is not open there is no list to ask, so the descriptions come from the file
// beside the pictures, matched to them by position.
TEST(MakeAll, AnotherFolderTakesItsDescriptionsFile) {
    if (!NeedTools())
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    MakePictures(photos, 2);
    QFile f(photos + "/descriptions");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three lines for two pictures: the surplus one has no picture to go to and must not reach the
    // page.
    f.write("first\nsecond\nsurplus\n");
    // Closing writes the buffered text out; without it the run could find an empty file.
    f.close();
    // Another folder is open during the run, which therefore leaves the recorded index null.
    ZuvuroFichiers::SelectedFolder = GetFolderItem(box.MakeFolder("Other"));
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    const QString html = QString::fromLatin1(ReadFile(photos + "/index.html"));
    // The title and the thumbnail are matched in one string, so this proves that the first line
    // went to photo00 and not merely that it is somewhere on the page.
    EXPECT_TRUE(
        html.contains("title=\"first\"><IMG width=\"100\" height=\"75\" SRC=\"mini/photo00"))
        << html;
    EXPECT_TRUE(html.contains("title=\"second\""));
    EXPECT_FALSE(html.contains("surplus"));
    EXPECT_FALSE(ZuvuroFichiers::index);
}

// Uses é and ï, which Latin-1 has, and the euro sign, which it lacks, and checks the raw bytes
// first and then what a parser makes of them.
TEST(MakeAll, PagesAreLatin1WithCharacterReferences) {
    if (!NeedTools())
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    MakePictures(photos, 1);
    ZuvuroStrings::PageTitle = QString::fromUtf8("Café €");
    // With the banner off the title also stands on the page as text, inside the FONT element
    // checked below.
    ZuvuroStrings::TitleAsBanner = false;
    ZuvuroStrings::Keywords = QString::fromUtf8("naïve €");
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    // The bytes are kept undecoded, because the checks are about the encoding itself.
    const QByteArray bytes = ReadFile(photos + "/index.html");
    EXPECT_TRUE(bytes.contains("<TITLE>Caf&eacute; &#8364;</TITLE>")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\">Caf&eacute; &#8364;</FONT>"));
    // Keywords keep ï as its single Latin-1 byte EF, whereas the title names é by reference. The
    // euro sign, U+20AC, is 8364 in decimal and is written as a reference in both.
    EXPECT_TRUE(bytes.contains("content=\"na\xEFve &#8364;\""));
    EXPECT_TRUE(bytes.contains("charset=ISO-8859-1"));
    // Nothing but Latin-1: no UTF-8 sequence anywhere in the page.
    EXPECT_FALSE(bytes.contains("\xC3")) << bytes.constData();

    // Python reads the page in the character set it declares and gets the
    // title back whole.
    QByteArray out;
    // The script keeps the first piece of text after the title tag. Python's parser resolves
    // character references before handing text over, so the title arrives in one piece, and it is
    // printed as UTF-8 because Latin-1 could not hold the euro sign.
    ASSERT_EQ(
        TestSupport::Run("python3",
                         {"-c",
                          "import sys,html.parser\n"
                          "class P(html.parser.HTMLParser):\n"
                          "  t=None\n"
                          "  def handle_starttag(s,tag,a): s.on=(tag=='title')\n"
                          "  def handle_data(s,d):\n"
                          "    if getattr(s,'on',False) and s.t is None: s.t=d\n"
                          "p=P(); p.feed(open(sys.argv[1],'rb').read().decode('iso-8859-1'))\n"
                          "sys.stdout.buffer.write(p.t.encode('utf-8'))",
                          photos + "/index.html"},
                         &out),
        0);
    EXPECT_EQ(QString::fromUtf8(out), QString::fromUtf8("Café €"));
}

// An index page of the user's where the run would write one is kept as it
// is: the run names it and stops before any page; a page of the run's own
// goes to the Trash when the next run writes it anew.
TEST(MakeAll, FormerIndexOfOursGoesToTheTrashTheUsersStaysAndUnwritableFolderIsReported) {
    if (!NeedTools())
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    MakePictures(photos, 1);
    {
        // The inner block closes the file at its end, so the text is on disk before the run looks
        // at it.
        QFile f(photos + "/index.html");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("my own page");
    }
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    EXPECT_EQ(ReadFile(photos + "/index.html"), QByteArray("my own page"));
    EXPECT_FALSE(QFile::exists(box.Root() + "/data/Trash/files/index.html"));
    // An empty html folder is accepted; a file inside it is not.
    EXPECT_FALSE(QDir(photos + "/html").exists() &&
                 !QDir(photos + "/html").entryList(QDir::Files).isEmpty())
        << "no page was written";
    ASSERT_EQ(box.alerts.size(), 1u);
    EXPECT_TRUE(box.alerts[0].explanation.contains("\"" + photos + "/index.html\""))
        << box.alerts[0].explanation.toStdString();
    // The filter looks for the closing message alone, so messages of earlier steps, such as the
    // resize, do not disturb the check.
    EXPECT_TRUE(box.notifications.filter("Make all completed").isEmpty());

    // With the user's page removed and the alerts cleared, the next run writes its own page, and
    // the one after that finds it.
    QFile::remove(photos + "/index.html");
    box.alerts.clear();
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    // The page is kept in memory, so that the file in the Trash can be compared with it byte for
    // byte after the next run has replaced it.
    const QByteArray first = ReadFile(photos + "/index.html");
    EXPECT_TRUE(first.startsWith("<HTML>"));
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    EXPECT_TRUE(box.alerts.empty());
    EXPECT_TRUE(ReadFile(photos + "/index.html").startsWith("<HTML>"));
    EXPECT_EQ(ReadFile(box.Root() + "/data/Trash/files/index.html"), first);

    if (TestSupport::RanAsOrdinaryUser())
        return;
    // The index pages now go to this subfolder, which can be read and entered but not written to.
    ZuvuroFichiers::IndexFolder = "locked";
    QDir().mkpath(photos + "/locked");
    QFile::setPermissions(photos + "/locked", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Earlier runs left their own closing message; clearing the list makes the last one belong to
    // this run.
    box.notifications.clear();
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    // The write permission is given back before the checks, because a failing ASSERT leaves the
    // test at once and the folder would stay locked.
    QFile::setPermissions(photos + "/locked",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_FALSE(box.alerts.empty());
    EXPECT_TRUE(box.alerts.back().heading.contains("MKALIX"));
    // A page that cannot be written is reported but does not stop the run, so the closing message
    // still comes, unlike the case of the user's own index above.
    EXPECT_EQ(box.notifications.last(), "Make all completed");
}

// Loads the page in a real browser and looks at the document it built, so the tags and references
// are checked as they are understood, not as they are written.
TEST(MakeAll, ChromiumShowsTheThumbnails) {
    const QString chromium = Chromium();
    if (chromium.isEmpty() || !NeedTools())
        GTEST_SKIP() << "needs chromium, ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    MakePictures(photos, 6);
    ZuvuroStrings::PageTitle = QString::fromUtf8("Été à la mer €");
    ZuvuroStrings::TitleAsBanner = false;
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));

    QByteArray dom;
    const QString url = "file://" + photos + "/index.html";
    ASSERT_EQ(TestSupport::Run(chromium,
                               ChromiumArgs(box.Root() + "/profile") << "--dump-dom" << url, &dom),
              0);
    // Chromium prints the document as UTF-8 whatever the page declares, with tag and attribute
    // names in lower case. That is why the pattern says img and src where the file has IMG and
    // SRC.
    const QString text = QString::fromUtf8(dom);
    EXPECT_EQ(text.count(QRegularExpression("<img [^>]*src=\"mini/")), 6) << text;
    EXPECT_TRUE(text.contains(QString::fromUtf8("<title>Été à la mer €</title>"))) << text;

    // A picture of the page for a look by eye (kept when VIGNORA_SHOT is set).
    const QString shot = qEnvironmentVariableIsSet("VIGNORA_SHOT")
                             ? qEnvironmentVariable("VIGNORA_SHOT")
                             : box.Root() + "/index.png";
    ASSERT_EQ(TestSupport::Run(chromium, ChromiumArgs(box.Root() + "/profile2")
                                             << "--screenshot=" + shot << "--window-size=900,600"
                                             << url),
              0);
    // QFileInfo gives size 0 for a file that does not exist, so this also fails when no picture
    // was written.
    EXPECT_TRUE(QFileInfo(shot).size() > 0);
}

} // namespace

namespace {

// What a thumbnail and its caption open, for the choices of the settings.
TEST(MakeAll, ThumbnailLinkTargets) {
    if (!NeedTools())
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ASSERT_TRUE(MakeImage(photos + "/p0.jpg", 120, 90));
    // Without the resize step the picture stays 120 x 90. The window sizes expected below, 150 and
    // 240, exceed that by 30 and 150.
    ZuvuroStrings::ResizeImagesWhileAll = false;
    MakeThumbnails(photos);
    struct Case {
        int imagesIn, target;
        const char *thumb;   // the thumbnail's anchor, up to its title
        const char *caption; // the caption's anchor, up to its title
    };
    // The two window cases need the delimiter x, because their text contains a closing parenthesis
    // followed by a quote, which would end a plain raw string. Layout 0 links straight to the
    // picture and ignores target 1; layout 5 puts thumbnails and captions into separate lightbox
    // groups.
    const Case cases[] = {
        {0, 1, R"(<A HREF="p0.jpg" title=)", R"(<A HREF="p0.jpg" title=)"},
        {1, 0, R"(<A HREF="html/p0.html" title=)", R"(<A HREF="html/p0.html" title=)"},
        {1, 1, R"(<A HREF="html/p0.html" target="_blank" title=)",
         R"(<A HREF="html/p0.html" target="_blank" title=)"},
        {1, 2,
         R"x(<A HREF="javascript:OpenWindow(&#39;html/p0.html&#39;,&#39;150&#39;,&#39;240&#39;)" title=)x",
         R"x(<A HREF="javascript:OpenWindow(&#39;html/p0.html&#39;,&#39;150&#39;,&#39;240&#39;)" title=)x"},
        {4, 2, R"(<A HREF="p0.jpg" rel="lightbox" title=)",
         R"(<A HREF="p0.jpg" rel="lightbox" title=)"},
        {5, 0, R"(<A HREF="p0.jpg" rel="lightbox[minis]" title=)",
         R"(<A HREF="p0.jpg" rel="lightbox[txt]" title=)"},
    };
    for (const Case &c : cases) {
        ZuvuroHTML::ImagesInHTML = IndexLayout(c.imagesIn);
        ZuvuroStrings::PutTargetWindow = LinkTarget(c.target);
        // The cases share one folder: each run replaces the index page of the run before, so the
        // page read next shows the current settings.
        ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
        const QString html = QString::fromLatin1(ReadFile(photos + "/index.html"));
        // A picture without a description gets a title of one blank, which this piece adds to the
        // anchor from the table.
        EXPECT_TRUE(html.contains(QString(c.thumb) + "\" \"><IMG"))
            << c.imagesIn << c.target << html;
        EXPECT_TRUE(html.contains(QString(c.caption) + "\" \">p0")) << c.imagesIn << c.target;
        // The script depends on the window target and on a layout other than 0. In the case of
        // layout 4 with target 2 it is written although the anchors use the lightbox.
        EXPECT_EQ(html.contains("function OpenWindow"), c.target == 2 && c.imagesIn != 0)
            << c.imagesIn << c.target;
        if (c.imagesIn >= 4) {
            EXPECT_TRUE(QFileInfo::exists(photos + "/js/lightbox.js"));
        }
    }
    EXPECT_TRUE(box.alerts.empty());
}

} // namespace

namespace {

// Nothing to publish, in the open folder (nothing checked) or another: the
// run says so, names itself and the folder, and makes no folder and no page.
TEST(MakeAll, NothingToPublishIsSaidAndNoPageIsWritten) {
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "the open folder" : "another folder");
        Sandbox box;
        const QString photos = box.MakeFolder("Empty");
        // The folder holds a file that is no picture, so the run has to judge the files and cannot
        // just test for an empty folder.
        QFile notes(photos + "/notes.txt");
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("just words\n");
        notes.close();
        Ref<FolderItem> folder = GetFolderItem(photos);
        // The list of the open folder stays empty here, so nothing is checked; in the second round
        // no folder is open at all.
        if (open)
            ZuvuroFichiers::SelectedFolder = folder;
        ASSERT_TRUE(RunMakeAll(folder));
        ASSERT_EQ(box.alerts.size(), 1u);
        EXPECT_EQ(box.alerts[0].heading, ZuvuroErreurs::AlertHeading("MKALHT"));
        EXPECT_EQ(box.alerts[0].explanation,
                  "Make pages: The folder \"" + photos +
                      "\" holds no picture that this command works on. Nothing was written.");
        // Hidden entries are listed too, so a folder or file left behind under a dotted name would
        // also fail the check.
        EXPECT_EQ(QDir(photos).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"notes.txt"});
        EXPECT_FALSE(ZuvuroFichiers::index);
        EXPECT_TRUE(box.notifications.isEmpty()) << box.notifications;
    }
}

} // namespace

namespace {

// Twenty-one pictures are one more than the default page holds, which shows the limit, the five
// columns and the links at both ends of the row of pages.
TEST(MakeAll, DefaultPagingTwentyPerPage) {
    if (!NeedTools())
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ASSERT_TRUE(MakeImage(photos + "/p00.jpg", 160, 120));
    // Copies of one picture are enough, as only the names p00 to p20 matter, and they are quicker
    // than making 21.
    for (int i = 1; i < 21; ++i)
        ASSERT_TRUE(QFile::copy(photos + "/p00.jpg",
                                photos + QString("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
    MakeThumbnails(photos);
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    EXPECT_TRUE(box.alerts.empty());
    const QString first = QString::fromLatin1(ReadFile(photos + "/index.html"));
    const QString second = QString::fromLatin1(ReadFile(photos + "/index2.html"));
    EXPECT_EQ(first.count(QRegularExpression("SRC=\"mini/")), 20);
    EXPECT_EQ(second.count(QRegularExpression("SRC=\"mini/")), 1);
    EXPECT_FALSE(QFileInfo::exists(photos + "/index3.html"));
    // Four full rows of five on the first page.
    EXPECT_EQ(first.count("<TD valign=\"middle\">"), 20);
    // The first page has a Next link and no Previous; the second, being the last, has it the other
    // way round.
    EXPECT_TRUE(first.contains("<A>1 </A> <A HREF=\"index2.html\" title=\" \">2</A> "
                               "<A HREF=\"index2.html\" title=\"Next\">Next</A></div></P>"))
        << first;
    EXPECT_TRUE(second.contains("<A HREF=\"index.html\" title=\"Previous\">Previous</A> "
                                "<A HREF=\"index.html\" title=\" \">1</A> <A>2 </A> </div></P>"));
    ExpectLinksResolve(photos + "/index.html");
    ExpectLinksResolve(photos + "/index2.html");
    // The picture pages lead back to the index page that shows them.
    EXPECT_TRUE(QString::fromLatin1(ReadFile(photos + "/html/p20.html"))
                    .contains("HREF=\"../index2.html#p20.jpg\""));
}

// On this file system a path that differs in case names another folder:
// its own pictures are published, not the open folder's list.
TEST(MakeAll, FolderDifferingInCaseFromTheOpenOneIsAnotherFolder) {
    if (!NeedTools())
        GTEST_SKIP() << "needs ImageMagick and python3";
    Sandbox box;
    const QString open = box.MakeFolder("Photos");
    const QString other = box.MakeFolder("photos");
    ASSERT_TRUE(MakeImage(open + "/listed.jpg", 160, 120));
    ASSERT_TRUE(MakeImage(other + "/own.jpg", 160, 120));
    // The list is filled for "Photos" while the run is given "photos". A comparison that ignored
    // case would publish listed.jpg.
    ZuvuroFichiers::SelectedFolder = GetFolderItem(open);
    auto item = MakeRef<MyImageItemType>();
    item->Chemin = GetFolderItem(open + "/listed.jpg");
    item->Checked = true;
    ZuvuroFichiers::MyImageFiles.Append(item);
    ZuvuroFichiers::n = 0;
    ZuvuroStrings::ResizeImagesWhileAll = false;
    ASSERT_TRUE(RunMakeAll(GetFolderItem(other)));
    const QString html = QString::fromLatin1(ReadFile(other + "/index.html"));
    EXPECT_TRUE(html.contains("own")) << html;
    EXPECT_FALSE(html.contains("listed"));
    EXPECT_FALSE(ZuvuroFichiers::index);
}

} // namespace
