// The preview window: built from its table, showing the builder's page in
// both panes with its pictures really read and drawn at their page size, following the settings,
// never rebuilding inside a rebuild, keeping its place, and closing.
#include "GalleryTestSupport.h"
#include "PreviewTestSupport.h"
#include "core/images/DecorationLibrary.h"
#include "core/images/ImageList.h"
#include "core/images/ReadOrigin.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/threads/Thread.h"
#include "framework/ui/EditField.h"
#include "host/TestHost.h"
#include "tests/support/FormCheck.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestSupport.h"
#include "ui/preview/PreviewHTML.h"
#include "ui/preview/PreviewWebView.h"
#include "widgets/SmartSplitter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMainWindow>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

using namespace GalleryTest;
using PreviewTest::BoxOf;
using PreviewTest::WaitForDrawnPage;

namespace {

// Every event already posted, the rebuilds they ask for included.
void Settle() {
    for (int k = 0; k < 5; ++k)
        QCoreApplication::processEvents();
}

// The picture addresses of a page: every SRC of a picture and every
// background of the body or a cell.
QStringList PictureAddresses(const QString &page) {
    static const QRegularExpression address(QStringLiteral("\\b(?:src|background)=\"([^\"]+)\""),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (auto m = address.globalMatch(page); m.hasNext();)
        found << m.next().captured(1);
    found.removeDuplicates();
    return found;
}

// The file an address of the page names, as the page's reader sees it.
QString FileOf(const QString &address) {
    const QString path = QUrl(address).path();
    return path.mid(QStringLiteral("/volumes").size());
}

// Whether the view read the file, known by its path with links resolved.
bool WasRead(const PreviewWebView &view, const QString &file) {
    return view.FilesRead().contains(QFileInfo(file).canonicalFilePath());
}

// The bar pressed in its middle and moved up by dy in steps, the way the
// mouse goes; the pointer's place is screen-wide since the bar moves under it.
void DragUp(SmartSplitter *bar, int dy) {
    QWidget *w = bar->Widget();
    const QPointF start = w->mapToGlobal(QPointF(w->width() / 2, w->height() / 2));
    auto send = [w](QEvent::Type type, const QPointF &at, Qt::MouseButton button,
                    Qt::MouseButtons held) {
        QMouseEvent e(type, w->mapFromGlobal(at), at, button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int step = 10; step <= dy; step += 10)
        send(QEvent::MouseMove, start - QPointF(0, step), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start - QPointF(0, dy), Qt::LeftButton, Qt::NoButton);
}

struct PreviewFixture : ::testing::Test {
    Sandbox sandbox;
    QString folder;
    void SetUp() override {
        folder = sandbox.MakeFolder(QStringLiteral("photos"));
        for (int k = 0; k < 3; ++k) {
            QImage image(400, 300, QImage::Format_RGB32);
            image.fill(QColor(40 + 60 * k, 120, 200));
            const QString name =
                k == 1 ? QStringLiteral("my beach.png") : QStringLiteral("p%1.png").arg(k);
            ASSERT_TRUE(image.save(folder + "/" + name, "PNG"));
        }
        ZuvuroFichiers::SelectedFolder = GetFolderItem(folder);
        ZuvuroStrings::ShowPreviewWindow = true;
        ZuvuroStrings::PageTitle = QStringLiteral("Holidays");
        ZuvuroStrings::TitlePut = true;
        ZuvuroStrings::Taille = 100;
        ZuvuroStrings::Size4Thumbs = SizeMode::LongestSide;
        ZuvuroHTML::Support = true;
        TestSupport::TheTestHost().Reset();
    }
    void TearDown() override {
        if (auto w = PreviewHTMLIfAny())
            w->Close();
        ZuvuroFichiers::SelectedFolder = nullptr;
        ZuvuroFichiers::CadreName = ZuvuroStrings::NoneName();
    }
    Ref<PreviewHTMLWindow> Shown() {
        ZuvuroInterface::RefreshHTMLPreviewWindow();
        return PreviewHTMLIfAny();
    }
};

TEST_F(PreviewFixture, ShowsTheBuildersPageInBothPanes) {
    EXPECT_TRUE(
        TestSupport::CheckBuiltForm(*PreviewHTML(), PreviewHTMLWindow::Table(), "PreviewHTML"));
    Ref<PreviewHTMLWindow> w = Shown();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Width(), 300);
    EXPECT_EQ(w->Height(), 300);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Title(), "Holidays");
    PreviewPage builder;
    const std::optional<QString> page = builder.Build(GetFolderItem(folder));
    ASSERT_TRUE(page);
    EXPECT_EQ(w->s, *page);
    EXPECT_EQ(w->EditFieldHTML->Text(), *page) << "the source pane keeps the CR line ends";
    EXPECT_TRUE(w->EditFieldHTML->Text().contains(QChar('\r')));
    EXPECT_EQ(w->Viewer->PageText(), *page);
    const QImage drawn = WaitForDrawnPage(*w);
    ASSERT_FALSE(drawn.isNull());
    EXPECT_TRUE(w->Viewer->PlainText().contains(QStringLiteral("Holidays")));

    // Every picture is read from disk, the one with a blank in its name too,
    // and the badge; each picture is drawn at its thumbnail's size.
    int pictures = 0;
    for (const QString &address : PictureAddresses(*page)) {
        EXPECT_TRUE(WasRead(*w->Viewer, FileOf(address))) << address.toStdString();
        if (FileOf(address) != PreviewPage::BadgeFile()->AbsolutePath())
            ++pictures;
    }
    EXPECT_TRUE(w->Viewer->RefusedRequests().isEmpty()) << w->Viewer->RefusedRequests();
    EXPECT_EQ(pictures, 3);
    EXPECT_TRUE(page->contains(QStringLiteral("my%20beach.png")));

    // The workers' progress bar and the alert are left alone.
    const auto &host = TestSupport::TheTestHost();
    EXPECT_EQ(host.ProgressMaximum, 0);
    EXPECT_EQ(host.ProgressValue, 0);
    EXPECT_FALSE(host.ProgressShown);
    EXPECT_TRUE(sandbox.alerts.empty());

    // A bigger window for the screenshot, then the bar dragged up to show
    // the source.
    w->SetSize(560, 480);
    Settle();
    EXPECT_EQ(w->Viewer->Height(), 254 + 180);
    EXPECT_EQ(w->EditFieldHTML->Height(), 0);
    PreviewTest::SaveWindowPicture(*w, QStringLiteral("PreviewHTML-page"));
    DragUp(w->SmartSplitter1, 200);
    Settle();
    EXPECT_EQ(w->EditFieldHTML->Height(), 200);
    EXPECT_EQ(w->Viewer->Height(), 254 + 180 - 200);
    EXPECT_TRUE(w->EditFieldHTML->Visible());
    PreviewTest::SaveWindowPicture(*w, QStringLiteral("PreviewHTML-source"));
}

// The page's letters reach the view as they are, whatever the page's META
// says: handed over as text, and read from this run's private folder when
// it is too long for that.
TEST_F(PreviewFixture, ThePageIsShownWholeWithItsLetters) {
    ZuvuroStrings::HTMLinEntetePiedPage = true;
    for (const int filler : {0, 700 * 1024}) {
        SCOPED_TRACE(filler);
        ZuvuroHTML::Entete = QStringLiteral("<p>Ünïcödé ✓ 写真</p><p>") +
                             QString(filler, QLatin1Char('x')) + QStringLiteral("</p>");
        Ref<PreviewHTMLWindow> w = Shown();
        ASSERT_TRUE(w);
        ASSERT_GT(w->s.toUtf8().size(), filler);
        ASSERT_FALSE(WaitForDrawnPage(*w).isNull());
        EXPECT_TRUE(w->Viewer->PlainText().contains(QStringLiteral("Ünïcödé ✓ 写真")));
        EXPECT_TRUE(w->Viewer->PlainText().contains(QStringLiteral("Holidays")));
        EXPECT_TRUE(w->Viewer->RefusedRequests().isEmpty()) << w->Viewer->RefusedRequests();
    }
    ZuvuroHTML::Entete.clear();
}

// A click on a thumbnail's link leaves the page where it is.
TEST_F(PreviewFixture, AClickOnALinkGoesNowhere) {
    Ref<PreviewHTMLWindow> w = Shown();
    ASSERT_TRUE(w);
    if (!w->Viewer->UsesEngine())
        GTEST_SKIP() << "the engine cannot run here";
    w->SetSize(560, 480);
    const QImage drawn = WaitForDrawnPage(
        *w, [](const QImage &d) { return !BoxOf(d, QColor(40, 120, 200)).isEmpty(); });
    ASSERT_FALSE(drawn.isNull());
    const QPoint at = BoxOf(drawn, QColor(40, 120, 200)).center();
    ASSERT_FALSE(at.isNull());
    const int shown = w->Viewer->PagesShown();
    // The engine takes the mouse in the widget it draws in.
    QWidget *target = w->Viewer->Widget()->focusWidget();
    for (QWidget *child : w->Viewer->Widget()->findChildren<QWidget *>())
        if (child->isVisible() && child->rect().contains(child->mapFrom(w->Viewer->Widget(), at)))
            target = child;
    ASSERT_TRUE(target);
    const QPoint local = target->mapFrom(w->Viewer->Widget(), at);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, local);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !w->Viewer->RefusedNavigations().isEmpty(); }))
        << "the click reached no link";
    EXPECT_TRUE(w->Viewer->RefusedNavigations().first().endsWith(QStringLiteral("p0.html")))
        << w->Viewer->RefusedNavigations();
    EXPECT_EQ(w->Viewer->PagesShown(), shown);
    EXPECT_EQ(w->Viewer->ShownPageText(), w->s);
}

// Tab in the page goes on to the source and Shift+Tab comes back, however
// many links the page has: the keyboard's road never ends inside the page,
// drawn by the engine or by the plainer fallback.
struct PreviewTab : PreviewFixture, ::testing::WithParamInterface<const char *> {
    void SetUp() override {
        PreviewFixture::SetUp();
        qputenv("VIGNORA_PREVIEW_ENGINE", GetParam());
    }
    void TearDown() override {
        PreviewFixture::TearDown();
        qunsetenv("VIGNORA_PREVIEW_ENGINE");
    }
};

TEST_P(PreviewTab, TabLeavesThePageForTheSourceAndComesBack) {
    Ref<PreviewHTMLWindow> w = Shown();
    ASSERT_TRUE(w);
    if (QLatin1String(GetParam()) == QLatin1String("text")) {
        ASSERT_FALSE(w->Viewer->UsesEngine());
    }
    w->SetSize(560, 480);
    ASSERT_FALSE(WaitForDrawnPage(*w, [](const QImage &d) {
                     return !BoxOf(d, QColor(40, 120, 200)).isEmpty();
                 }).isNull());
    ASSERT_TRUE(w->Viewer->PageText().contains(QStringLiteral("<A HREF"), Qt::CaseInsensitive))
        << "a page with links to walk";
    w->NativeWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->NativeWindow()));
    QWidget *view = w->Viewer->Widget();
    QWidget *source = w->EditFieldHTML->Widget();
    auto inView = [&] {
        QWidget *f = QApplication::focusWidget();
        return f && view->isAncestorOf(f);
    };
    // The page takes the focus as a click gives it.
    for (QWidget *inner : view->findChildren<QWidget *>())
        if (inner->isVisible() && (inner->focusPolicy() & Qt::ClickFocus)) {
            inner->setFocus(Qt::MouseFocusReason);
            break;
        }
    ASSERT_TRUE(TestSupport::WaitUntil(inView));
    // The source closed under its bar is not a place to go to.
    ASSERT_EQ(w->EditFieldHTML->Height(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Settle();
    EXPECT_TRUE(inView());
    DragUp(w->SmartSplitter1, 200);
    Settle();
    for (int round = 0; round < 3; ++round) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return QApplication::focusWidget() == source; }))
            << "round " << round << ": Tab stayed in "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
        QTest::keyClick(source, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(TestSupport::WaitUntil(inView)) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Views, PreviewTab, ::testing::Values("engine", "text"),
                         [](const auto &info) { return std::string(info.param); });

// The engine's process dying (or never starting) leaves the preview with a
// plainer drawing of the same page, and the program goes on.
TEST_F(PreviewFixture, ShowsThePageStillWhenTheEngineDies) {
    Ref<PreviewHTMLWindow> w = Shown();
    ASSERT_TRUE(w);
    if (!w->Viewer->UsesEngine())
        GTEST_SKIP() << "the engine cannot run here";
    ASSERT_FALSE(WaitForDrawnPage(*w).isNull());
    const qint64 engine = w->Viewer->EngineProcess();
    ASSERT_GT(engine, 0);
    ASSERT_EQ(::kill(pid_t(engine), SIGKILL), 0);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !w->Viewer->UsesEngine(); }, 20000));
    EXPECT_EQ(w->Viewer->ShownPageText(), w->s);
    EXPECT_TRUE(w->Viewer->PlainText().contains(QStringLiteral("Holidays")));
    ZuvuroStrings::PageTitle = QStringLiteral("After");
    w->RefreshAll();
    EXPECT_TRUE(w->Viewer->PlainText().contains(QStringLiteral("After")));
    EXPECT_FALSE(BoxOf(w->Viewer->Grab(), QColor(40, 120, 200)).isEmpty()) << "its pictures too";
}

TEST_F(PreviewFixture, FramePiecesAndBackgroundLoadToo) {
    LoadFrame(QStringLiteral("WhiteMat"));
    Ref<PreviewHTMLWindow> w = Shown();
    ASSERT_TRUE(w);
    ASSERT_FALSE(WaitForDrawnPage(*w).isNull());
    int pieces = 0;
    for (const QString &address : PictureAddresses(w->s)) {
        if (!address.contains(QStringLiteral("/frames/WhiteMat/")))
            continue;
        const QString file = FileOf(address);
        EXPECT_TRUE(WasRead(*w->Viewer, file)) << file.toStdString();
        EXPECT_TRUE(QImageReader(file).size().isValid());
        ++pieces;
    }
    EXPECT_EQ(pieces, 10) << "every piece of the set";
    w->SetSize(560, 420);
    Settle();
    WaitForDrawnPage(*w);
    PreviewTest::SaveWindowPicture(*w, QStringLiteral("PreviewHTML-frame"));
}

// The gallery's own first index page of the same folder, as a browser draws
// it, beside the preview: the same captions in the same order, and a
// screenshot of each to hold side by side.
TEST_F(PreviewFixture, ShowsWhatTheGallerysIndexPageShows) {
    if (TestSupport::Chromium().isEmpty())
        GTEST_SKIP() << "needs chromium";
    Ref<PreviewHTMLWindow> w = Shown();
    ASSERT_TRUE(w);
    ZuvuroStrings::ResizeImagesWhileAll = false;
    ZuvuroStrings::TitleAsBanner = false; // the title as text, as the preview shows it
    MakeThumbnails(folder);
    // Made as for a folder not open in the browser: every picture published.
    ZuvuroFichiers::SelectedFolder = nullptr;
    ASSERT_TRUE(RunMakeAll(GetFolderItem(folder)));
    const QString index = folder + "/index.html";
    ASSERT_TRUE(QFileInfo::exists(index));
    QStringList args = TestSupport::HeadlessChromiumArgs(sandbox.Root() + "/profile");
    args << "--dump-dom" << QUrl::fromLocalFile(index).toString();
    QByteArray dom;
    ASSERT_EQ(TestSupport::Run(TestSupport::Chromium(), args, &dom), 0);

    // The text of every link as the browser read it, against the text the
    // viewer shows.
    static const QRegularExpression link(QStringLiteral("<a [^>]*>(.*?)</a>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QStringList captions;
    for (auto m = link.globalMatch(QString::fromUtf8(dom)); m.hasNext();) {
        const QString text = m.next().captured(1).replace(tags, QStringLiteral(" ")).simplified();
        if (!text.isEmpty())
            captions << text;
    }
    ASSERT_EQ(captions.size(), 3 + 1) << "the pictures and the slideshow";
    ASSERT_FALSE(WaitForDrawnPage(*w).isNull());
    const QString shown = w->Viewer->PlainText().simplified();
    qsizetype from = 0;
    for (const QString &caption : captions) {
        const qsizetype at = shown.indexOf(caption, from);
        EXPECT_GE(at, 0) << caption.toStdString() << " in " << shown.toStdString();
        if (at >= 0)
            from = at + caption.size();
    }

    w->SetSize(560, 420);
    Settle();
    WaitForDrawnPage(*w);
    PreviewTest::SaveWindowPicture(*w, QStringLiteral("PreviewHTML-beside-gallery"));
    QStringList shot = TestSupport::HeadlessChromiumArgs(sandbox.Root() + "/shotprofile");
    shot << "--hide-scrollbars"
         << "--window-size=560,420"
         << "--screenshot=" + TestSupport::BinaryDir() +
                "/screenshots/PreviewHTML-gallery-index.png"
         << QUrl::fromLocalFile(index).toString();
    EXPECT_EQ(TestSupport::Run(TestSupport::Chromium(), shot), 0);
}

// Whatever the page needs and cannot find, the preview says nothing and
// leaves the workers' progress bar alone: thumbnails never made, a frame
// set that is gone, the badge (written in this run's private folder).
TEST_F(PreviewFixture, LeavesTheAlertAndTheProgressBarAlone) {
    const std::function<void()> cases[] = {
        [] {
            ZuvuroStrings::ThumbsInTable = false;
            ZuvuroStrings::ThumbsAvailable = true; // but no thumbnail folder
        },
        [] {
            LoadFrame(QStringLiteral("WhiteMat"));
            ZuvuroFichiers::CadreName = QStringLiteral("NoSuchFrame");
        },
        [] { ZuvuroHTML::Support = true; },
    };
    for (const auto &settings : cases) {
        settings();
        TestSupport::TheTestHost().Reset();
        ZuvuroInterface::RefreshHTMLPreviewWindow();
        const auto &host = TestSupport::TheTestHost();
        EXPECT_EQ(host.ProgressMaximum, 0);
        EXPECT_EQ(host.ProgressValue, 0);
        EXPECT_FALSE(host.ProgressShown);
        EXPECT_TRUE(sandbox.alerts.empty()) << sandbox.alerts.front().heading.toStdString();
        sandbox.alerts.clear();
    }
    const QFileInfo badge(PreviewPage::BadgeFile()->AbsolutePath());
    EXPECT_TRUE(badge.exists());
    EXPECT_EQ(QFileInfo(badge.absolutePath()).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions())
        << "a private folder";
}

TEST_F(PreviewFixture, ASettingsChangeRebuildsOnce) {
    Ref<PreviewHTMLWindow> w = Shown();
    ASSERT_TRUE(w);
    const SettingsRegistry::Row *title = SettingsRegistry::Find("ZuvuroStrings.PageTitle");
    const SettingsRegistry::Row *columns = SettingsRegistry::Find("ZuvuroStrings.NumberColumns");
    ASSERT_TRUE(title && columns);

    // Alone: the registry's notice rebuilds at the next turn.
    int before = w->RebuildCount();
    SettingsRegistry::Assign(*title, QStringLiteral("Winter"));
    EXPECT_EQ(w->RebuildCount(), before) << "not inside the change";
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return w->Title() == "Winter"; }));
    Settle();
    EXPECT_EQ(w->RebuildCount(), before + 1);
    EXPECT_TRUE(w->s.contains("<TITLE>Winter</TITLE>"));

    // Two changes and the shell's own request, as the drawer's handlers
    // make them: one rebuild all the same.
    before = w->RebuildCount();
    SettingsRegistry::Assign(*title, QStringLiteral("Spring"));
    SettingsRegistry::Assign(*columns, 2);
    ZuvuroInterface::RefreshHTMLPreviewWindow();
    Settle();
    EXPECT_EQ(w->RebuildCount(), before + 1);
    EXPECT_EQ(w->Title(), "Spring");

    // The window's own place is no change of the page.
    before = w->RebuildCount();
    SettingsRegistry::Assign(*SettingsRegistry::Find("ZuvuroStrings.PreviewHTMLWidth"), 333);
    Settle();
    EXPECT_EQ(w->RebuildCount(), before);
}

// A folder read tells of every picture it lists; the preview waits for the
// whole list and rebuilds once, at the read's end, with every picture.
TEST_F(PreviewFixture, AFolderReadRebuildsOnceAtItsEnd) {
    Ref<PreviewHTMLWindow> w = Shown();
    ASSERT_TRUE(w);
    for (int k = 3; k < 40; ++k) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(k, 120, 200));
        ASSERT_TRUE(image.save(folder + QStringLiteral("/p%1.png").arg(k), "PNG"));
    }
    ZuvuroStrings::LimitImagePage = false;
    int told = 0;
    const Notices::Subscription counting =
        ZuvuroFichiers::MyImageFiles.Listen([&](const ImageItemList::Notice &notice) {
            if (notice.kind != ImageItemList::Notice::Current)
                ++told;
        });
    const int before = w->RebuildCount();
    MakeRef<ReadOrigin>()->Run();
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return !ZuvuroFichiers::ListRebuildRunning() && !w->RebuildWaiting(); }));
    Settle();
    EXPECT_EQ(told, 1 + 40) << "cleared, then each picture";
    EXPECT_EQ(w->RebuildCount(), before + 1);
    EXPECT_EQ(w->s.count(QStringLiteral("<IMG")), 40 + 1) << "every picture, and the badge";
}

// Make pages may change the pictures' sizes and make the thumbnails: it asks
// for the preview of the open folder at its end (the test host counts what
// the program's host turns into a rebuild), and not for another folder's.
TEST_F(PreviewFixture, MakePagesAsksForThePreviewOfTheOpenFolder) {
    auto &host = TestSupport::TheTestHost();
    const QString other = sandbox.MakeFolder(QStringLiteral("other"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::gray);
    ASSERT_TRUE(image.save(other + "/q.png", "PNG"));
    int before = host.HTMLPreviewRefreshes;
    ASSERT_TRUE(RunMakeAll(GetFolderItem(other)));
    EXPECT_EQ(host.HTMLPreviewRefreshes, before) << "not the open folder";
    // The open folder publishes its checked pictures.
    ZuvuroFichiers::MyImageFiles.Clear();
    for (const QString &name : QDir(folder).entryList({"*.png"}, QDir::Files)) {
        auto item = MakeRef<MyImageItemType>();
        item->Chemin = GetFolderItem(folder + "/" + name);
        item->Checked = true;
        ZuvuroFichiers::MyImageFiles.Append(item);
    }
    ZuvuroFichiers::n = ZuvuroFichiers::MyImageFiles.Count() - 1;
    before = host.HTMLPreviewRefreshes;
    ASSERT_TRUE(RunMakeAll(GetFolderItem(folder)));
    EXPECT_EQ(host.HTMLPreviewRefreshes, before + 1);
    ZuvuroFichiers::MyImageFiles.Clear();
    ZuvuroFichiers::n = -1;
}

TEST_F(PreviewFixture, ARequestDuringARebuildRunsOnceAfterIt) {
    Ref<PreviewHTMLWindow> w = Shown();
    ASSERT_TRUE(w);
    const int before = w->RebuildCount();
    // The source pane is filled in the middle of a rebuild: a request from
    // there stands for one from another cooperative thread.
    int depth = 0, deepest = 0, asked = 0;
    w->EditFieldHTML->TextChange = [&] {
        deepest = std::max(deepest, ++depth);
        if (asked++ == 0) {
            ZuvuroStrings::PageTitle = QStringLiteral("Second");
            w->RefreshAll();
        }
        --depth;
    };
    ZuvuroStrings::PageTitle = QStringLiteral("First");
    w->RefreshAll();
    EXPECT_EQ(deepest, 1) << "no rebuild inside another";
    EXPECT_EQ(w->RebuildCount(), before + 2);
    EXPECT_EQ(w->Title(), "Second");
    EXPECT_EQ(w->EditFieldHTML->Text(), w->s);
    EXPECT_TRUE(w->s.contains("<TITLE>Second</TITLE>"));
}

// The worker that reads a document asks for the preview too. Killed while
// the page is being built, it ends there, and the window can be rebuilt.
TEST_F(PreviewFixture, AWorkerKilledDuringARebuildEndsThere) {
    Ref<PreviewHTMLWindow> w = Shown();
    ASSERT_TRUE(w);
    const QString shown = w->s;
    // Entries the rebuild passes over, giving way at each: enough turns for
    // the reader to be still inside the rebuild when it is killed.
    for (int k = 0; k < 400; ++k) {
        QFile note(folder + QStringLiteral("/note%1.txt").arg(k));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    }
    struct Reader : Thread {
        bool started = false, after = false;
        void Event_Run() override {
            started = true;
            ZuvuroInterface::RefreshHTMLPreviewWindow();
            after = true;
        }
    };
    auto reader = std::make_shared<Reader>();
    ZuvuroStrings::PageTitle = QStringLiteral("Never");
    reader->Run();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return reader->started; }));
    // Back here, the reader waits inside the rebuild, where it gave way.
    reader->Kill();
    // It ends at once when it waits for its turn, or once the pictures it
    // waits for are read.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return reader->HasEnded(); }));
    EXPECT_FALSE(reader->after) << "the reader ended inside the rebuild";
    EXPECT_EQ(w->EditFieldHTML->Text(), shown);
    ZuvuroStrings::PageTitle = QStringLiteral("Again");
    w->RefreshAll();
    EXPECT_EQ(w->Title(), "Again") << "no rebuild is left marked as running";
}

TEST_F(PreviewFixture, AFailedRebuildKeepsTheTitleAndThePanes) {
    Ref<PreviewHTMLWindow> w = Shown();
    ASSERT_TRUE(w);
    const QString shown = w->s;
    ZuvuroStrings::PageTitle = QStringLiteral("Other");
    ZuvuroFichiers::SelectedFolder = GetFolderItem(sandbox.Root() + "/gone");
    w->RefreshAll();
    EXPECT_EQ(w->Title(), "Holidays");
    EXPECT_EQ(w->s, shown);
    EXPECT_EQ(w->EditFieldHTML->Text(), shown);
    EXPECT_EQ(w->Viewer->PageText(), shown);
    EXPECT_TRUE(sandbox.alerts.empty());
}

// A new document has no folder: the page of the folder open before must not
// stand for it.
TEST_F(PreviewFixture, WithoutAFolderBothPanesAreEmpty) {
    Ref<PreviewHTMLWindow> w = Shown();
    ASSERT_TRUE(w);
    ASSERT_FALSE(w->s.isEmpty());
    ZuvuroFichiers::SelectedFolder = nullptr;
    w->RefreshAll();
    EXPECT_EQ(w->Title(), "Untitled");
    EXPECT_EQ(w->s, QString());
    EXPECT_EQ(w->EditFieldHTML->Text(), QString());
    EXPECT_EQ(w->Viewer->PageText(), QString());
    EXPECT_TRUE(sandbox.alerts.empty());
}

TEST_F(PreviewFixture, AHiddenWindowIsRebuiltAndStaysHidden) {
    Ref<PreviewHTMLWindow> w = Shown();
    ASSERT_TRUE(w);
    w->Hide();
    ZuvuroStrings::PageTitle = QStringLiteral("Hidden");
    ZuvuroInterface::RefreshHTMLPreviewWindow();
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->Title(), "Hidden");
    EXPECT_EQ(PreviewHTMLIfAny().raw(), w.raw()) << "the same window";
}

TEST_F(PreviewFixture, KeepsItsPlaceAndClosesAsTheMenuExpects) {
    ZuvuroStrings::PreviewHTMLLeft = 0; // not stored: the default place
    ZuvuroStrings::PreviewHTMLTop = 120;
    ZuvuroStrings::PreviewHTMLWidth = 500;
    ZuvuroStrings::PreviewHTMLHeight = 0; // not stored: the default size
    Ref<PreviewHTMLWindow> w = PreviewHTML();
    EXPECT_EQ(w->Width(), 300);
    EXPECT_EQ(w->Height(), 300);
    EXPECT_EQ(w->Title(), "Untitled") << "made, not rebuilt";
    w->SetSize(420, 380);
    w->SetLeft(70);
    w->SetTop(90);
    Settle();
    EXPECT_EQ(ZuvuroStrings::PreviewHTMLWidth, 420);
    EXPECT_EQ(ZuvuroStrings::PreviewHTMLHeight, 380);
    EXPECT_TRUE(w->Close());
    EXPECT_FALSE(ZuvuroStrings::ShowPreviewWindow);
    EXPECT_FALSE(PreviewHTMLIfAny());
    EXPECT_EQ(ZuvuroStrings::PreviewHTMLWidth, 420);
    EXPECT_EQ(ZuvuroStrings::PreviewHTMLHeight, 380);

    // The flag cleared: a refresh makes no window.
    ZuvuroInterface::RefreshHTMLPreviewWindow();
    EXPECT_FALSE(PreviewHTMLIfAny());

    // A new window comes back at the stored place and size, the source
    // collapsed again; closing while quitting leaves the flag set.
    ZuvuroStrings::ShowPreviewWindow = true;
    w = PreviewHTML();
    EXPECT_EQ(w->Width(), 420);
    EXPECT_EQ(w->Height(), 380);
    EXPECT_EQ(w->Left(), ZuvuroStrings::PreviewHTMLLeft);
    EXPECT_EQ(w->Top(), ZuvuroStrings::PreviewHTMLTop);
    EXPECT_EQ(w->EditFieldHTML->Height(), 0);
    ZuvuroStrings::Quitting = true;
    w->Close(true);
    ZuvuroStrings::Quitting = false;
    EXPECT_TRUE(ZuvuroStrings::ShowPreviewWindow);
}

} // namespace
