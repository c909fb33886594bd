// The preview's page, compared with the texts under tests/fixtures/preview:
// one small folder and one set of settings a case. The folder's place is
// written as @ROOT@ there. VIGNORA_UPDATE_GOLDEN=1 writes the texts anew
// (read the differences before committing them).
#include "GalleryTestSupport.h"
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
#include <functional>
#include <gtest/gtest.h>

using namespace GalleryTest;

namespace {

// Pictures of fixed content, so that their sizes on disk never vary.
void MakePictures(const QString &folder, int count) {
    for (int k = 0; k < count; ++k) {
        QImage image(40 + 10 * k, 30 + 5 * (k % 3), QImage::Format_RGB32);
        image.fill(QColor(20 * k % 255, 100, 200));
        // A blank in one name: its addresses must be escaped.
        const QString name = k == 2 ? QStringLiteral("my beach.png")
                                    : QStringLiteral("p%1.png").arg(k, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(image.save(folder + "/" + name, "PNG"));
    }
}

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
         LoadFrame(QStringLiteral("WhiteMat"));
         ZuvuroStrings::NumberColumns = 5;
     }},
    {"ten_table_no_thumbnails_limit", 10,
     [](const QString &) {
         ZuvuroStrings::CreaMin = false;
         ZuvuroStrings::LimitImagePage = true;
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
         ZuvuroStrings::NumberImagePage = 0;
         ZuvuroHTML::Support = true;
     }},
};

class PreviewPageGolden : public ::testing::TestWithParam<Case> {};

TEST_P(PreviewPageGolden, MatchesItsText) {
    const Case &c = GetParam();
    Sandbox sandbox;
    const QString folder = sandbox.MakeFolder(QStringLiteral("photos"));
    MakePictures(folder, c.pictures);
    ZuvuroStrings::TitlePut = true;
    ZuvuroStrings::police = -1; // no face: the font list is the machine's
    c.settings(folder);
    PreviewPage builder;
    const std::optional<QString> page = builder.Build(GetFolderItem(folder));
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
    place(sandbox.Root(), "@ROOT@");
    place(PreviewPage::BadgeFile()->Parent()->AbsolutePath(), "@RUN@");
    place(QString::fromUtf8(qgetenv("VIGNORA_BINARY_DIR")), "@BUILD@");
    const QString golden = QString::fromUtf8(qgetenv("VIGNORA_SOURCE_DIR")) +
                           "/tests/fixtures/preview/" + c.name + ".html";
    if (qEnvironmentVariableIsSet("VIGNORA_UPDATE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
    }
    EXPECT_EQ(text, QString::fromUtf8(ReadFile(golden)));
}

INSTANTIATE_TEST_SUITE_P(Settings, PreviewPageGolden, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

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
    ZuvuroFichiers::FrameTop = nullptr;
    PreviewPage builder;
    EXPECT_FALSE(builder.Build(GetFolderItem(folder)).has_value());
    EXPECT_TRUE(sandbox.alerts.empty());
}

TEST(PreviewPage, FileURLsNameFilesAndFolders) {
    Sandbox sandbox;
    const QString folder = sandbox.MakeFolder(QStringLiteral("my photos"));
    EXPECT_EQ(PreviewPage::DifFold(nullptr, GetFolderItem(folder)),
              "file://localhost/volumes/" + folder.mid(1) + "/");
    EXPECT_EQ(PreviewPage::DifFold(nullptr, GetFolderItem(folder + "/a b.jpg")),
              "file://localhost/volumes/" + folder.mid(1) + "/a b.jpg");
}

} // namespace
