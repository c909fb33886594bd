// Make pages while another program takes a picture away: the gallery the run
// calls done must match the folder, whatever the moment. The disk stand-in
// makes the change just as the run puts a page in place: a picture page,
// a slideshow page, an index page, the last index page (the run's last
// write before its notice).
#include "DiskHooks.h"
#include "GalleryTestSupport.h"
#include "TestSupport.h"
#include "app/CommandStarters.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace GalleryTest;

namespace {

constexpr int kPictures = 12;
const QString kLeaving = QStringLiteral("p05.jpg");

struct Departure {
    const char *name;
    std::function<void(const QString &photos)> make;
    const char *said; // what the alert says became of it
};

const Departure kDepartures[] = {
    {"MovedToTheTrash",
     [](const QString &photos) { ASSERT_TRUE(QFile::moveToTrash(photos + "/" + kLeaving)); },
     "no longer in the folder"},
    {"RenamedByAnotherProgram",
     [](const QString &photos) {
         ASSERT_TRUE(QFile::rename(photos + "/" + kLeaving, photos + "/later.jpg"));
     },
     "renamed \"later.jpg\""},
    {"Removed", [](const QString &photos) { ASSERT_TRUE(QFile::remove(photos + "/" + kLeaving)); },
     "no longer in the folder"},
};

struct Moment {
    const char *name;
    // The page (relative to the picture folder) whose arrival is the moment.
    std::function<bool(const QString &page)> lands;
    // The gallery's pictures are shown by one server page (PHP) rather than
    // a page each.
    bool serverPage = false;
};

const Moment kMoments[] = {
    {"FirstPicturePage", [](const QString &page) { return page == "html/p00.html"; }},
    {"LastPicturePage", [](const QString &page) { return page == "html/p11.html"; }},
    {"FirstSlideshowPage",
     [](const QString &page) {
         return page.startsWith("html/Slideshow") && page.endsWith(".html");
     }},
    {"FirstIndexPage", [](const QString &page) { return page == "index.html"; }},
    {"LastIndexPage", [](const QString &page) { return page == "index3.html"; }},
    {"ServerPage", [](const QString &page) { return page == "html/images.php"; }, true},
    {"LastIndexPageOfAServerPage", [](const QString &page) { return page == "index3.html"; }, true},
};

struct Case {
    std::string name;
    const Departure *departure;
    const Moment *moment;
};

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Departure &d : kDepartures)
        for (const Moment &m : kMoments)
            cases.push_back({std::string(d.name) + "_At" + m.name, &d, &m});
    return cases;
}

QStringList PagesUnder(const QString &folder) {
    QStringList pages;
    QDirIterator it(folder, {"*.html", "*.php"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages << it.next();
    return pages;
}

class DeparturesDuringPages : public ::testing::TestWithParam<Case> {};

} // namespace

// The picture that left is in no page (index pages, its neighbours' links,
// the slideshow), its own page and thumbnail are gone, every link of every
// page leads to a file, the alert names it once for what became of it, and
// the run announces the gallery.
TEST_P(DeparturesDuringPages, TheGalleryNamesOnlyPicturesThatAreThere) {
    if (!TestSupport::HasTool("convert") || !TestSupport::HasTool("python3"))
        GTEST_SKIP() << "needs ImageMagick and python3";
    const Case &c = GetParam();
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ASSERT_TRUE(MakeImage(photos + "/p00.jpg", 320, 240));
    for (int i = 1; i < kPictures; ++i)
        ASSERT_TRUE(QFile::copy(photos + "/p00.jpg",
                                photos + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QChar('0'))));
    ZuvuroStrings::CreaMin = true;
    ZuvuroStrings::ThumbsAvailable = false;
    ZuvuroStrings::MakeSlideshow = true;
    ZuvuroStrings::LimitImagePage = true;
    ZuvuroStrings::NumberImagePage = 4;
    ZuvuroFichiers::IndexFolder = QStringLiteral(":");
    if (c.moment->serverPage)
        ZuvuroHTML::ImagesInHTML = IndexLayout::PHPPage;
    {
        TestSupport::OnFirstRename landed(
            photos,
            [&](const QString &to) { return c.moment->lands(QDir(photos).relativeFilePath(to)); },
            [&] { c.departure->make(photos); });
        // The command as the window and the bus start it: the run makes the
        // thumbnails too.
        ZuvuroInterface::MakePages(GetFolderItem(photos), false);
        ASSERT_TRUE(WaitForAllWorkers());
        ASSERT_TRUE(landed.Fired()) << "the run put no such page in place";
    }

    const QString body = kLeaving.left(kLeaving.indexOf('.'));
    for (const QString &page : PagesUnder(photos)) {
        // (A server page's addresses are made by its code, when served.)
        if (page.endsWith(".html"))
            EXPECT_EQ(BrokenLinks(page), QStringList()) << page.toStdString();
        EXPECT_FALSE(QString::fromLatin1(ReadFile(page)).contains(kLeaving))
            << page.toStdString() << " names the picture that left";
    }
    EXPECT_FALSE(QFileInfo::exists(photos + "/html/" + body + ".html"));
    for (const QString &thumb : QDir(photos + "/mini").entryList(QDir::Files))
        EXPECT_FALSE(thumb.startsWith(body)) << thumb.toStdString();
    // The slideshow and the index pages end where the pictures end.
    EXPECT_FALSE(
        QFileInfo::exists(photos + "/html/Slideshow" + QString::number(kPictures - 1) + ".html"));

    QString said;
    for (const Alert &a : box.alerts)
        said += a.heading + ": " + a.explanation + "\n";
    EXPECT_EQ(said.count(photos + "/" + kLeaving + ": "), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(photos + "/" + kLeaving + ": " + c.departure->said))
        << said.toStdString();
    EXPECT_TRUE(box.notifications.contains("Make all completed")) << box.notifications.join(", ");
}

INSTANTIATE_TEST_SUITE_P(Moments, DeparturesDuringPages, ::testing::ValuesIn(AllCases()),
                         TestSupport::NameOfCase());
