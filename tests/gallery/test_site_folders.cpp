// The folders of a site, the relative addresses between them and the head
// of a page.
#include "GalleryTestSupport.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "gallery/HTMLHelpers.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace GalleryTest;

namespace {

// Each row is resolved against real files and folders in one sandbox, because the expected address
// depends on what exists on disk: a folder's address ends in a slash, a file's does not, and a
// missing path is treated as a name rather than a folder.
TEST(SiteFolders, DifFoldTable) {
    Sandbox box;
    const QString r = box.Root();
    // mkpath also makes the parents, so HD/Photos exists through its children. HD/Photos/missing
    // must stay out of this list, as two rows below rely on its absence.
    for (const char *d : {"HD/Photos/html", "HD/Photos/mini", "HD/Photos2", "HD/photos",
                          "HD/a/b/c/d", "HD/x/y", "Backup/Site"})
        QDir().mkpath(r + "/" + d);
    // Opening for writing is enough to create an empty file; the temporary QFile closes it at the
    // end of the statement. The second file needs the mini folder made by the loop above.
    QFile(r + "/HD/Photos/a.jpg").open(QIODevice::WriteOnly);
    QFile(r + "/HD/Photos/mini/a_small.jpg").open(QIODevice::WriteOnly);

    struct Case {
        const char *from, *to, *address;
    };
    // The address climbs from the first path to the deepest shared folder, then goes down to the
    // second. From HD/Photos/html to HD/Photos2 only HD is shared, so html and Photos are both
    // climbed: ../../ and then Photos2/. When the starting path is missing, its parent is the
    // start, so HD/Photos/missing to HD/Photos/html gives html/ without any climb.
    const Case cases[] = {
        {"HD/Photos", "HD/Photos", ""},            // same folder
        {"HD/Photos", "HD/Photos/a.jpg", "a.jpg"}, // a file inside it
        {"HD/Photos", "HD/Photos/html", "html/"},  // child
        {"HD/Photos/html", "HD/Photos", "../"},    // parent
        {"HD/Photos", "HD/Photos/mini/a_small.jpg", "mini/a_small.jpg"},
        {"HD/Photos/html", "HD/Photos2", "../../Photos2/"}, // whole elements only
        {"HD/Photos/html", "HD/Photos/mini", "../mini/"},   // siblings
        {"HD/a/b/c/d", "HD/x/y", "../../../../x/y/"},       // deep
        {"HD/x/y", "HD/a/b/c/d", "../../a/b/c/d/"},
        {"HD/Photos", "Backup/Site", "../../Backup/Site/"}, // far apart: still relative
        // Names that differ in case are two folders on this file system.
        {"HD/Photos", "HD/photos", "../photos/"},
        // A folder that is not there is no folder: its name comes last.
        {"HD/Photos", "HD/Photos/missing", "missing"},
        {"HD/Photos/missing", "HD/Photos/html", "html/"},
    };
    OpenMakeAll worker;
    for (const Case &c : cases) {
        auto from = GetFolderItem(r + "/" + c.from);
        auto to = GetFolderItem(r + "/" + c.to);
        EXPECT_EQ(worker.DifFold(from, to), QString(c.address)) << c.from << " -> " << c.to;
    }
    // A null on either side must throw: an empty string would read as the valid answer for two
    // equal folders.
    EXPECT_THROW(worker.DifFold(nullptr, GetFolderItem(r)), NilObjectException);
    EXPECT_THROW(worker.DifFold(GetFolderItem(r), nullptr), NilObjectException);
}

// Makes the site twice in the same picture folder with different folder settings, and reads the
// addresses from the worker that RunMakeAll hands back through its second argument.
TEST(SiteFolders, DefaultSiteAddressesAndFolders) {
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ASSERT_TRUE(MakeImage(photos + "/a.jpg", 64, 48));
    ZuvuroHTML::Support = false;                 // the badge would make the files folder
    ZuvuroStrings::ResizeImagesWhileAll = false; // the backups, the originals folder
    Ref<OpenMakeAll> worker;
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos), &worker));
    EXPECT_EQ(worker->Dif_IdxF_HTMLF, "html/");
    EXPECT_EQ(worker->Dif_HTMLF_IdxF, "../");
    // The same folder needs two addresses because the pages in html sit one level below the index
    // page: files/ from the index becomes ../files/ from there.
    EXPECT_EQ(worker->Dif_IdxF_PictF, "files/");
    EXPECT_EQ(worker->Dif_HTMLF_PictF, "../files/");
    // Neither the files folder nor the originals folder is made by the run;
    // the pages address them as folders all the same.
    EXPECT_FALSE(QFileInfo::exists(photos + "/files"));
    EXPECT_EQ(worker->Dif_HTMLF_OrigF, "../originals/");
    EXPECT_EQ(worker->Dif_HTMLF_ImgF, "../");
    EXPECT_TRUE(QFileInfo(photos + "/html").isDir());
    EXPECT_FALSE(QFileInfo::exists(photos + "/originals"));

    // Index folder inside, HTML folder the picture folder itself.
    ZuvuroFichiers::IndexFolder = "pages";
    ZuvuroStrings::htmldir = ":";
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos), &worker));
    // The layout is now turned round: the index page is in Photos/pages and the other pages are in
    // Photos itself, so the way to them goes up and the way back goes down into pages/.
    EXPECT_EQ(worker->Dif_IdxF_HTMLF, "../");
    EXPECT_EQ(worker->Dif_HTMLF_IdxF, "pages/");
    EXPECT_TRUE(QFileInfo::exists(photos + "/pages/index.html"));
}

TEST(SiteFolders, FolderSettingThatNamesNothingStopsTheRun) {
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ASSERT_TRUE(MakeImage(photos + "/a.jpg", 64, 48));
    ZuvuroStrings::htmldir = "old:colon:path";
    // A true result does not mean that a site was made: it is expected here together with an
    // alert, no index page and no notice.
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    // This must be an ASSERT, since the next line reads the first alert and would go out of bounds
    // on an empty list.
    ASSERT_EQ(box.alerts.size(), 1u);
    EXPECT_TRUE(box.alerts[0].heading.contains("MKALHT"));
    EXPECT_FALSE(QFileInfo::exists(photos + "/index.html"));
    EXPECT_TRUE(box.notifications.isEmpty());
}

// The head of a page, line by line.
TEST(PageHead, LinesForTheSettings) {
    Sandbox box;
    const QString dir = box.MakeFolder("head");
    // Writes one head to the same page file with a new worker and returns its lines. The settings
    // in force at the moment of the call count, so they are changed between calls. The stream is
    // closed before the file is read back.
    auto write = [&](const QString &title, bool withScript, const QString &refresh, int delay) {
        Ref<FolderItem> file = GetFolderItem(dir + "/page.html");
        Ref<TextOutputStream> stream = ZuvuroHTML::CreatePageFile(file);
        OpenMakeAll worker;
        worker.EcrireHEAD(stream, title, withScript, refresh, delay);
        stream->Close();
        // Latin-1 matches the charset the head declares. Blank lines are dropped, so the indexes
        // used below count only lines with text.
        return QString::fromLatin1(ReadFile(dir + "/page.html")).split('\n', Qt::SkipEmptyParts);
    };
    const QStringList plain = write("A & B <i>", true, "", 3);
    // The script flag and the delay of 3 add nothing on their own here: without a refresh address
    // there is no refresh line.
    ASSERT_EQ(plain.size(), 5) << plain;
    EXPECT_EQ(plain[0], "<HEAD>");
    EXPECT_EQ(plain[1], "<TITLE>A &amp; B &lt;i&gt;</TITLE>") << "the title is text";
    EXPECT_EQ(plain[2],
              R"(<META http-equiv="content-type" content="text/html;charset=ISO-8859-1">)");
    EXPECT_EQ(plain[3], R"(<META name="generator" content="Vignora">)");
    EXPECT_EQ(plain[4], "</HEAD>");
    EXPECT_EQ(write("", false, "", 0)[1], "<TITLE></TITLE>");

    ZuvuroStrings::Keywords = "sea, \"sun\"";
    ZuvuroStrings::HTMLDescription = "Summer";
    ZuvuroStrings::PutTargetWindow = LinkTarget::Script;
    ZuvuroHTML::HeadHead = "<style>p{}</style> & co";
    ZuvuroStrings::HTMLinEntetePiedPage = false;
    ZuvuroHTML::ImagesInHTML = IndexLayout::LightboxSet;
    const QStringList full = write("t", true, "Slideshow1.html", 3);
    // The first four lines are those of the plain head; the optional ones start at index 4, before
    // the closing tag.
    EXPECT_EQ(full[4], R"(<META name="keywords" content="sea, &quot;sun&quot;">)");
    EXPECT_EQ(full[5], R"(<META name="description" content="Summer">)");
    EXPECT_EQ(full[6], R"(<SCRIPT LANGUAGE="JavaScript">)");
    // The script block takes indexes 6 to 13. A non-empty line added to it or removed from it
    // shifts every index checked after this one.
    EXPECT_EQ(full[13], "</SCRIPT>");
    // The user's own head text keeps its tags, but a lone ampersand in it is escaped, unlike the
    // title, where tags are escaped too.
    EXPECT_EQ(full[14], "<style>p{}</style> &amp; co");
    EXPECT_EQ(full[15], R"(<meta http-equiv="refresh" content="3;URL=Slideshow1.html">)");
    EXPECT_TRUE(full[16].contains("js/prototype.js"));
    EXPECT_TRUE(full[18].contains("js/lightbox.js"));
    EXPECT_TRUE(full[19].contains("js/lightbox.css"));
    EXPECT_EQ(full.last(), "</HEAD>");
    // The pop-up script is only for index pages.
    EXPECT_FALSE(write("t", false, "", 0).join('\n').contains("SCRIPT"));
}

TEST(PageHead, TitleBlockAndCaption) {
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    auto title = [&](bool isIndex, const QString &prefix) {
        Ref<FolderItem> file = GetFolderItem(photos + "/t.html");
        Ref<TextOutputStream> stream = ZuvuroHTML::CreatePageFile(file);
        OpenMakeAll worker;
        worker.EcrireTitle(GetFolderItem(photos), stream, isIndex, prefix);
        stream->Close();
        return QString::fromLatin1(ReadFile(photos + "/t.html"));
    };
    ZuvuroStrings::TitleAsBanner = true;
    EXPECT_EQ(title(true, "files/"), "\n"); // no banner: one empty line
    QDir().mkpath(photos + "/files");
    ASSERT_TRUE(MakeImage(photos + "/files/banner.png", 320, 48));
    // The width and height in the tag are those of the image just made, 320 by 48.
    EXPECT_EQ(
        title(true, "files/"),
        "<div align=\"center\"><IMG SRC=\"files/banner.png\" width=\"320\" height=\"48\"></div>\n");
    // The prefix is only the address written into the link. The banner is still found in
    // Photos/files although no folder named "my files" exists, and the space is percent-encoded.
    EXPECT_EQ(title(true, "my files/"), "<div align=\"center\"><IMG SRC=\"my%20files/banner.png\" "
                                        "width=\"320\" height=\"48\"></div>\n");

    ZuvuroStrings::TitleAsBanner = false;
    ZuvuroStrings::PageTitle = QString::fromUtf8("Été");
    ZuvuroStrings::TextSize = 0;
    ZuvuroStrings::PutColorTitle = false;
    const QString text = title(true, "");
    // Only the two ends are compared, leaving the font name between them open.
    EXPECT_TRUE(text.startsWith("<P><div align=\"center\"><FONT SIZE=\"+0\" FACE=\"")) << text;
    EXPECT_TRUE(text.endsWith("\">&Eacute;t&eacute;</FONT></div></P>\n")) << text;
    EXPECT_FALSE(text.contains("color="));

    // Picture pages: not in a pop-up window.
    ZuvuroHTML::TitleInImage = true;
    ZuvuroStrings::PutTargetWindow = LinkTarget::Script;
    EXPECT_EQ(title(false, ""), "");
    ZuvuroStrings::PutTargetWindow = LinkTarget::NewWindow;
    // TitleInImage is true in both calls, so the link target alone decides whether a picture page
    // gets its title.
    EXPECT_NE(title(false, ""), "");
    ZuvuroStrings::TitlePut = false;
    // With the title switched off even an index page gets nothing at all, not the empty line that
    // a missing banner leaves.
    EXPECT_EQ(title(true, ""), "");

    OpenMakeAll worker;
    // Each part brings its own leading break, so a part can be left out without leaving a stray
    // separator. The order is description, page name, dimensions, size.
    EXPECT_EQ(worker.LegendeInImage(0, "p.html", 640, 480, "12 K", QString::fromUtf8("A & é")),
              "<br>A &amp; &eacute;<br>p.html<br>640x480<br>(12 K)");
    ZuvuroHTML::PutDescriptionInImage = ZuvuroHTML::FilesSizesInImage = false;
    ZuvuroHTML::ImagesAndTextsInImage = false;
    EXPECT_EQ(worker.LegendeInImage(0, "p.html", 640, 480, "12 K", ""), "<br>640x480");
    ZuvuroHTML::ImagesDimensionsInImage = false;
    // A description is passed this time and still does not appear: the settings rule, not whether
    // the argument is empty. With every part off the caption is an empty string.
    EXPECT_EQ(worker.LegendeInImage(0, "p.html", 640, 480, "12 K", "d"), "");
}

} // namespace
