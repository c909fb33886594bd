// The preview as it is drawn: beside headless Chromium's picture of the
// index page that make pages writes for the same folder and settings, the
// title block, the table and every thumbnail lie in the same place; and a
// page whose settings name addresses on the network shows without anything
// ever being asked of the network.
#include "GalleryTestSupport.h"
#include "PreviewTestSupport.h"
#include "core/images/DecorationLibrary.h"
#include "core/images/PageAssets.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "gallery/CopyCdre.h"
#include "host/TestHost.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestSupport.h"
#include "ui/preview/PreviewHTML.h"
#include "ui/preview/PreviewWebView.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace GalleryTest;
using PreviewTest::BoxOf;
using PreviewTest::WaitForDrawnPage;

namespace {

// Colours no frame, background or text of the library uses, one a picture,
// so that each thumbnail can be found in both pictures.
const QColor kPictureColours[] = {{255, 0, 255}, {0, 255, 255}, {255, 255, 0},
                                  {0, 200, 0},   {255, 128, 0}, {128, 0, 255}};
constexpr int kPictures = 6;
// The page as the browser shows it in a window of this size.
constexpr int kViewWidth = 900, kViewHeight = 800;
// How far the two drawings may lie apart, in pixels.
constexpr int kSlack = 3;

struct RenderCase {
    const char *name;
    std::function<void()> settings;
};

void PrintTo(const RenderCase &c, std::ostream *os) {
    *os << c.name;
}

const RenderCase kRenderCases[] = {
    {"default", [] {}},
    {"captions_off",
     [] {
         ZuvuroFichiers::ImagesAndTexts = false;
         ZuvuroFichiers::ImagesDimensions = false;
         ZuvuroStrings::PutDescription = false;
         ZuvuroStrings::FilesSizes = false;
     }},
    {"frame_set", [] { LoadFrame(QStringLiteral("Polaroid")); }},
    {"three_columns", [] { ZuvuroStrings::NumberColumns = 3; }},
    {"background_picture", [] { ZuvuroFichiers::BackPlaneName = QStringLiteral("Paper.jpg"); }},
    {"title_as_banner", [] { ZuvuroStrings::TitleAsBanner = true; }},
};

// What make pages does beside the make-all run that the index page shows:
// the banner drawn and the frame pieces copied into the site's files.
void MakeDecorations(const QString &folder) {
    const Ref<FolderItem> item = GetFolderItem(folder);
    if (ZuvuroStrings::TitleAsBanner)
        ZuvuroFichiers::CreateBanner(item);
    if (ZuvuroStrings::IsNoneName(ZuvuroFichiers::CadreName))
        return;
    std::vector<Ref<CopyCdre>> copies;
    for (const QString &piece : ZuvuroFichiers::FramePieceNames()) {
        copies.push_back(MakeRef<CopyCdre>());
        copies.back()->MyImagesFolder = item;
        copies.back()->nam = piece;
        copies.back()->Run();
    }
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
            return std::all_of(copies.begin(), copies.end(),
                               [](const Ref<CopyCdre> &w) { return w->HasEnded(); });
        },
        20000));
}

QImage SideBySide(const QImage &left, const QImage &right) {
    QImage both(left.width() + right.width() + 8, std::max(left.height(), right.height()),
                QImage::Format_RGB32);
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawImage(0, 0, left);
    painter.drawImage(left.width() + 8, 0, right);
    return both;
}

// The boxes of the title block and the thumbnails agree within the slack.
void ExpectSamePlace(const QRect &browser, const QRect &preview, const std::string &what) {
    if (browser.isEmpty()) {
        EXPECT_TRUE(preview.isEmpty()) << what << " only in the preview";
        return;
    }
    ASSERT_FALSE(preview.isEmpty()) << what << " not in the preview";
    EXPECT_NEAR(preview.left(), browser.left(), kSlack) << what;
    EXPECT_NEAR(preview.top(), browser.top(), kSlack) << what;
    EXPECT_NEAR(preview.right(), browser.right(), kSlack) << what;
    EXPECT_NEAR(preview.bottom(), browser.bottom(), kSlack) << what;
}

class PreviewBesideBrowser : public ::testing::TestWithParam<RenderCase> {
  protected:
    Sandbox sandbox;
    void TearDown() override {
        if (auto w = PreviewHTMLIfAny())
            w->Close();
        ZuvuroFichiers::SelectedFolder = nullptr;
        ZuvuroFichiers::CadreName = ZuvuroStrings::NoneName();
    }
};

TEST_P(PreviewBesideBrowser, DrawsTheIndexPageAsTheBrowserDoes) {
    if (TestSupport::Chromium().isEmpty())
        GTEST_SKIP() << "needs chromium";
    const RenderCase &c = GetParam();
    const QString folder = sandbox.MakeFolder(QStringLiteral("photos"));
    for (int k = 0; k < kPictures; ++k) {
        QImage image(k % 2 ? 300 : 400, k % 2 ? 400 : 300, QImage::Format_RGB32);
        image.fill(kPictureColours[k]);
        ASSERT_TRUE(image.save(folder + QStringLiteral("/p%1.png").arg(k), "PNG"));
    }
    TestSupport::TheTestHost().Reset();
    ZuvuroStrings::PageTitle = QStringLiteral("Holidays");
    ZuvuroStrings::TitlePut = true;
    ZuvuroStrings::ResizeImagesWhileAll = false;
    ZuvuroStrings::ShowPreviewWindow = true;
    ZuvuroStrings::TitleAsBanner = false;
    c.settings();
    MakeThumbnails(folder);
    // Made as for a folder not open in the browser: every picture published.
    MakeDecorations(folder);
    ASSERT_TRUE(RunMakeAll(GetFolderItem(folder)));
    const QString index = folder + "/index.html";
    ASSERT_TRUE(QFileInfo::exists(index));

    QStringList args = TestSupport::HeadlessChromiumArgs(sandbox.Root() + "/profile");
    const QString shot = sandbox.Root() + "/browser.png";
    args << "--hide-scrollbars"
         << QStringLiteral("--window-size=%1,%2").arg(kViewWidth).arg(kViewHeight)
         << "--screenshot=" + shot << QUrl::fromLocalFile(index).toString();
    ASSERT_EQ(TestSupport::Run(TestSupport::Chromium(), args), 0);
    const QImage browser(shot);
    ASSERT_FALSE(browser.isNull());

    // The view as large as the browser's window: the window's margins are
    // 40 pixels across and 46 down.
    ZuvuroFichiers::SelectedFolder = GetFolderItem(folder);
    ZuvuroInterface::RefreshHTMLPreviewWindow();
    Ref<PreviewHTMLWindow> w = PreviewHTMLIfAny();
    ASSERT_TRUE(w);
    w->SetSize(kViewWidth + 40, kViewHeight + 46);
    ASSERT_EQ(w->Viewer->Width(), kViewWidth);
    ASSERT_EQ(w->Viewer->Height(), kViewHeight);
    // Every picture the browser drew, drawn by the preview too.
    const QImage preview = WaitForDrawnPage(*w, [](const QImage &drawn) {
        return std::all_of(std::begin(kPictureColours), std::end(kPictureColours),
                           [&](const QColor &c) { return !BoxOf(drawn, c, 40).isEmpty(); });
    });
    ASSERT_FALSE(preview.isNull()) << "a picture of the page never drawn";
    PreviewTest::SavePicture(SideBySide(browser, preview),
                             QStringLiteral("PreviewBesideBrowser-%1").arg(c.name));
    ASSERT_EQ(preview.size(), browser.size());

    // The title in its colour (the banner draws it so too).
    const QColor title = ZuvuroHTML::ColorTitle.ToQColor();
    ExpectSamePlace(BoxOf(browser, title, 40), BoxOf(preview, title, 40), "title block");
    QRect browserTable, previewTable;
    for (int k = 0; k < kPictures; ++k) {
        const QRect b = BoxOf(browser, kPictureColours[k], 40);
        const QRect p = BoxOf(preview, kPictureColours[k], 40);
        ExpectSamePlace(b, p, "thumbnail " + std::to_string(k));
        browserTable |= b;
        previewTable |= p;
    }
    ExpectSamePlace(browserTable, previewTable, "table of thumbnails");
    EXPECT_TRUE(w->Viewer->RefusedRequests().isEmpty()) << w->Viewer->RefusedRequests();
}

INSTANTIATE_TEST_SUITE_P(Settings, PreviewBesideBrowser, ::testing::ValuesIn(kRenderCases),
                         TestSupport::NameOfCase());

// A server on this machine stands for the network: the page names it for a
// picture, a background, a script and a style sheet, by its address and by
// its name, and it must never hear from the preview. A picture outside the
// folder is not read either. So with the engine, and with the plainer view
// the preview falls back to where the engine cannot run.
class PreviewNetwork : public ::testing::TestWithParam<const char *> {
  protected:
    void SetUp() override { qputenv("VIGNORA_PREVIEW_ENGINE", GetParam()); }
    void TearDown() override { qunsetenv("VIGNORA_PREVIEW_ENGINE"); }
};

TEST_P(PreviewNetwork, NoRequestLeavesForAddressesThePageNames) {
    Sandbox sandbox;
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        ++connections;
        while (QTcpSocket *socket = server.nextPendingConnection())
            socket->deleteLater();
    });
    const QString folder = sandbox.MakeFolder(QStringLiteral("photos"));
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(kPictureColours[0]);
    ASSERT_TRUE(image.save(folder + "/p0.png", "PNG"));
    QImage outside(50, 50, QImage::Format_RGB32);
    outside.fill(kPictureColours[1]);
    const QString secret = sandbox.Root() + "/outside.png";
    ASSERT_TRUE(outside.save(secret, "PNG"));

    const QString port = QString::number(server.serverPort());
    const QString byAddress = QStringLiteral("http://127.0.0.1:") + port;
    const QString byName = QStringLiteral("http://localhost:") + port;
    ZuvuroStrings::HTMLinEntetePiedPage = true;
    ZuvuroHTML::HeadHead = QStringLiteral("<script src=\"%1/head.js\"></script>"
                                          "<link rel=\"stylesheet\" href=\"%2/style.css\">")
                               .arg(byAddress, byName);
    ZuvuroHTML::Entete =
        QStringLiteral("<img src=\"%1/picture.png\" width=\"20\" height=\"20\">"
                       "<img src=\"%2/picture.png\"><img src=\"%3\">"
                       "<table background=\"%1/back.png\"><tr><td>cell</td></tr></table>"
                       "<iframe src=\"%2/frame.html\"></iframe>")
            .arg(byAddress, byName, QUrl::fromLocalFile(secret).toString());
    ZuvuroHTML::PiedPage =
        QStringLiteral("<script src=\"%1/foot.js\"></script><div style=\"background-image: "
                       "url(%2/style-back.png)\">foot</div>")
            .arg(byAddress, byName);
    ZuvuroStrings::PageTitle = QStringLiteral("Offline");
    ZuvuroStrings::TitlePut = true;
    ZuvuroStrings::ShowPreviewWindow = true;
    ZuvuroFichiers::SelectedFolder = GetFolderItem(folder);
    ZuvuroInterface::RefreshHTMLPreviewWindow();
    Ref<PreviewHTMLWindow> w = PreviewHTMLIfAny();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Viewer->UsesEngine(), std::string(GetParam()) != "text");
    w->SetSize(560, 480);
    const QImage drawn = WaitForDrawnPage(
        *w, [](const QImage &d) { return !BoxOf(d, kPictureColours[0]).isEmpty(); });
    ASSERT_FALSE(drawn.isNull());
    ASSERT_TRUE(w->s.contains(byAddress + "/picture.png"));
    // Shown without them: the title and the folder's picture are there.
    EXPECT_FALSE(BoxOf(drawn, ZuvuroHTML::ColorTitle.ToQColor(), 40).isEmpty());
    EXPECT_TRUE(BoxOf(drawn, kPictureColours[1]).isEmpty()) << "the picture outside the folder";
    EXPECT_FALSE(w->Viewer->FilesRead().contains(QFileInfo(secret).canonicalFilePath()));
    // The page's load ends once every address it names has been tried.
    QCoreApplication::processEvents();
    EXPECT_EQ(connections, 0);
    PreviewTest::SaveWindowPicture(*w, QStringLiteral("PreviewHTML-offline"));
    w->Close();
    ZuvuroFichiers::SelectedFolder = nullptr;
    ZuvuroHTML::HeadHead.clear();
    ZuvuroHTML::Entete.clear();
    ZuvuroHTML::PiedPage.clear();
}

INSTANTIATE_TEST_SUITE_P(Views, PreviewNetwork, ::testing::Values("engine", "text"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });

} // namespace
