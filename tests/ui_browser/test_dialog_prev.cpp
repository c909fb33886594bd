// The browser window: built from its table, reached through one accessor,
// placed from the stored frame, laid out as it grows.
#include "BrowserTestSupport.h"
#include "app/CommandStarters.h"
#include "app/VignoraApp.h"
#include "core/host/ProgressHelpers.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Screen.h"
#include "framework/threads/Thread.h"
#include "tests/support/FormCheck.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"
#include "ui/browser/BrowserHooks.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QProgressBar>
#include <QRect>
#include <QRegularExpression>

namespace {
class BrowserWindow : public BrowserTest::Fixture {};
} // namespace

namespace {

QRect Place(const Control *c) {
    return QRect(c->Left(), c->Top(), c->Width(), c->Height());
}

} // namespace

TEST_F(BrowserWindow, BuiltFromItsTable) {
    Ref<DialogPrevWindow> w = DialogPrev();
    EXPECT_TRUE(TestSupport::CheckBuiltForm(*w, DialogPrevWindow::Table(), "DialogPrev"));
    // The controls the folder tools and the documents reach.
    EXPECT_EQ(w->ListPreview, w->Control("ListPreview"));
    EXPECT_EQ(w->ListBoxFolder, w->Control("ListBoxFolder"));
    EXPECT_EQ(w->ProgressAvanc, w->Control("ProgressAvanc"));
    EXPECT_EQ(w->CvPreview, w->Control("CvPreview"));
    // A fresh window: the Files page, an empty list with its headings, no
    // preview and no progress bar; the volumes listed.
    EXPECT_EQ(w->Title(), "Untitled");
    EXPECT_EQ(w->TabPanelFilesFavorites->Value(), 0);
    EXPECT_EQ(w->TabPanelFilesFavorites->Caption(0), "Files");
    EXPECT_EQ(w->TabPanelFilesFavorites->Caption(1), "Favorites");
    EXPECT_EQ(w->ListPreview->ListCount(), 0);
    EXPECT_EQ(w->ListPreview->ColumnType(0), ListBox::TypeCheckbox);
    EXPECT_EQ(w->ListPreview->ColumnType(2), ListBox::TypeEditable);
    EXPECT_EQ(w->ListPreview->Heading(1), "Image");
    EXPECT_EQ(w->ListPreview->Heading(2), "Description");
    EXPECT_FALSE(w->CvPreview->Visible());
    EXPECT_FALSE(w->MoviePlayerPreview->Visible());
    EXPECT_FALSE(w->WavePlayerPreview->Visible());
    EXPECT_FALSE(w->ProgressAvanc->Visible());
    EXPECT_GE(w->ListBoxFolder->ListCount(), 2) << "\"/\" and the home folder at least";
}

TEST_F(BrowserWindow, OneAccessorMakesOneWindowAndAsksWithoutMakingIt) {
    EXPECT_FALSE(DialogPrevShown());
    EXPECT_EQ(Window::WindowCount(), 0) << "asking made no window";

    // The pictures of a folder, the fifth one current: a new window shows
    // them, that one selected and shown.
    for (const char *name : {"a.jpg", "b.jpg", "c.png", "d.jpg", "e.jpg"}) {
        auto item = MakeRef<MyImageItemType>();
        item->Chemin = GetFolderItem(Photo(name));
        ZuvuroFichiers::MyImageFiles.Append(item);
    }
    ZuvuroFichiers::SelectedFolder = GetFolderItem(Photos());
    ZuvuroFichiers::MyImageFiles.SetCurrent(4);
    Ref<DialogPrevWindow> first = DialogPrev();
    EXPECT_EQ(first->ListPreview->ListCount(), 5);
    EXPECT_EQ(first->ListPreview->ListIndex(), 4);
    EXPECT_EQ(ZuvuroStrings::LastIndex, 4) << "the window follows the image list";
    EXPECT_TRUE(ZuvuroStrings::PicPreview);
    EXPECT_TRUE(first->Visible());
    EXPECT_TRUE(DialogPrevShown());

    ZuvuroFichiers::MyImageFiles.SetCurrent(2);
    EXPECT_EQ(DialogPrev(), first);
    EXPECT_EQ(first->ListPreview->ListIndex(), 2) << "the second call builds nothing";
    ZuvuroFichiers::MyImageFiles.Clear();
    ZuvuroFichiers::SelectedFolder = nullptr;

    first->Hide();
    EXPECT_FALSE(DialogPrevShown());
    EXPECT_EQ(DialogPrev(), first) << "a hidden window is still the one";

    first->Close();
    EXPECT_FALSE(DialogPrevShown());
    Ref<DialogPrevWindow> second = DialogPrev();
    EXPECT_NE(second, first) << "after closing, the accessor builds a new window";
    EXPECT_EQ(ZuvuroStrings::LastIndex, -1);
    second->Close();
}

// The stored frame: absolute values, the least size, the height of the
// layout, and the screen's available area.
TEST_F(BrowserWindow, OpensAtTheStoredFrameWithinTheScreen) {
    const ScreenInfo s = Screen(0);
    ASSERT_EQ(s.AvailableWidth, 1440);
    ASSERT_EQ(s.AvailableHeight, 900);
    struct Case {
        int top, left, width, height;
        QRect expected; // left, top, width, height
    } cases[] = {
        {-30, -50, 912, 900, QRect(50, 30, 912, 640)}, // negative values are taken whole
        // Below the least width, no width the window had (the defaults'
        // of a first start, a previous version's smaller window): as designed.
        {40, 40, 500, 640, QRect(40, 40, 912, 640)},
        {40, 40, 0, 640, QRect(40, 40, 912, 640)},
        {40, 40, 700, 640, QRect(40, 40, 700, 640)}, // the least width is the window's
        {5000, 5000, 912, 640, QRect(1440 - 912, 900 - 640, 912, 640)}, // back on the screen
        {10, 10, 4000, 640, QRect(0, 10, 1440, 640)},                   // no wider than it
    };
    for (const Case &c : cases) {
        ZuvuroInterface::DialogPrevTop = c.top;
        ZuvuroInterface::DialogPrevLeft = c.left;
        ZuvuroInterface::DialogPrevWidth = c.width;
        ZuvuroInterface::DialogPrevHeight = c.height;
        Ref<DialogPrevWindow> w = DialogPrev();
        // The toolbar above the content and the window's borders stay on
        // the screen as well: the content moves in by as much.
        const QRect frame = w->NativeWindow()->frameGeometry();
        const int above = w->Top() - frame.top(), below = frame.bottom() - (w->Top() + 639);
        const int leftBorder = w->Left() - frame.left();
        const int rightBorder = frame.right() - (w->Left() + w->Width() - 1);
        EXPECT_GT(above, 32) << "the toolbar is above the content";
        QRect expected = c.expected;
        expected.setWidth(std::min(expected.width(), 1440 - leftBorder - rightBorder));
        expected.moveLeft(
            std::clamp(expected.left(), leftBorder, 1440 - rightBorder - expected.width()));
        expected.moveTop(std::clamp(expected.top(), above, 900 - below - 640));
        EXPECT_EQ(QRect(w->Left(), w->Top(), w->Width(), w->Height()), expected)
            << c.top << " " << c.left << " " << c.width;
        EXPECT_TRUE(QRect(0, 0, 1440, 900).contains(frame)) << c.top << " " << c.left;
        w->Close();
    }
}

TEST_F(BrowserWindow, NeverSmallerThanItsLeastSizeAndThePanesGrowWithIt) {
    Ref<DialogPrevWindow> w = DialogPrev();
    // The user's drag cannot make it smaller.
    w->NativeWindow()->resize(600, 500);
    TestSupport::ProcessEvents(20);
    EXPECT_EQ(w->Width(), 700);
    EXPECT_EQ(w->Height(), 640);
    // At its least width the list keeps its columns' room and the preview
    // a width a photo can be judged at: the folder pane gives way.
    EXPECT_EQ(w->ListPreview->Width(), w->ListPreview->LeastWidth());
    EXPECT_EQ(Place(w->CvPreview), QRect(495, 9, 200, 615));
    EXPECT_EQ(w->CanvasSplitterFolders->Left(),
              186 - (200 - 149) + (330 - w->ListPreview->LeastWidth()));
    EXPECT_LT(w->TabPanelFilesFavorites->Width(), 179);
    w->SetSize(912, 740);
    TestSupport::ProcessEvents(20);
    ASSERT_EQ(w->Height(), 740);
    EXPECT_EQ(Place(w->TabPanelFilesFavorites), QRect(5, 2, 179, 730));
    EXPECT_EQ(Place(w->ListBoxFolder), QRect(13, 38, 167, 685));
    EXPECT_EQ(Place(w->ListBoxFavorites), QRect(13, 38, 167, 685));
    EXPECT_EQ(Place(w->ListPreview), QRect(201, 9, 330, 715));
    EXPECT_EQ(Place(w->CvPreview), QRect(546, 9, 361, 715));
    EXPECT_EQ(Place(w->WavePlayerPreview), QRect(575, 727, 311, 16));
    EXPECT_EQ(Place(w->ProgressAvanc), QRect(6, 726, 901, 13));
    // The frame follows into the preferences.
    EXPECT_EQ(ZuvuroInterface::DialogPrevHeight, 740);
}

// What a photographer sees: a folder open, its first picture shown; then
// the favourites page.
TEST_F(BrowserWindow, ScreenshotsWithAFolderOpen) {
    Ref<DialogPrevWindow> w = OpenPhotos();
    w->AddThisFolderToFavorites(GetFolderItem(Photos()));
    w->TabPanelFilesFavorites->SetValue(0);
    TestSupport::ProcessEvents(50);
    EXPECT_TRUE(w->CvPreview->Visible());
    EXPECT_EQ(w->Title(), "Untitled");
    const QStringList shots =
        TestSupport::SaveFormScreenshots(*w, DialogPrevWindow::Table(), "DialogPrev-folder-open");
    EXPECT_EQ(shots.size(), 3) << shots.join(", ").toStdString();
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}

// The folder browser, the picture list and the canvas show no words of
// their own: a listener hears what each one is, and the canvas's caption
// (the shown picture's name, place and size) as its description.
TEST_F(BrowserWindow, ControlsWithoutWordsAreNamedForListeners) {
    Ref<DialogPrevWindow> w = OpenPhotos();
    auto spoken = [](::Control *c, QAccessible::Text text = QAccessible::Name) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(c->Widget());
        return a ? a->text(text) : QStringLiteral("(no interface)");
    };
    EXPECT_EQ(spoken(w->ListBoxFolder), "Folders");
    EXPECT_EQ(spoken(w->ListBoxFavorites), "Favorites");
    EXPECT_EQ(spoken(w->ListPreview), "Pictures of the folder");
    EXPECT_EQ(spoken(w->CvPreview), "Preview of the selected picture");
    const QString shown = ZuvuroFichiers::MyImageFiles(ZuvuroStrings::LastIndex)->Chemin->Name();
    EXPECT_TRUE(spoken(w->CvPreview, QAccessible::Description).contains(shown))
        << spoken(w->CvPreview, QAccessible::Description).toStdString();
}

// The progress bar says on itself what it counts, in the language and with
// the numbers of the language; a pictured French window shows it.
TEST_F(BrowserWindow, TheProgressBarSaysWhatItCounts) {
    Ref<DialogPrevWindow> w = OpenPhotos();
    struct Case {
        const char *language, *said;
    } cases[] = {{"en", "12 of 1,200"}, {"fr", "12 sur 1\u202f200"}};
    for (const auto &c : cases) {
        Localization::SetLanguage(QString::fromLatin1(c.language));
        ZuvuroInterface::FixMaxProgress(1200);
        ZuvuroInterface::FixValueProgress(12);
        EXPECT_TRUE(w->ProgressAvanc->Visible());
        EXPECT_EQ(w->ProgressAvanc->Text(), QString::fromUtf8(c.said)) << c.language;
    }
    ZuvuroInterface::FixValueProgress(300);
    // The bar is drawn anew once a frame: the picture waits for the frame's end.
    TestSupport::ProcessEvents(100);
    EXPECT_FALSE(TestSupport::SaveScreenshot(*w, "DialogPrev-counting-fr").isEmpty());
    // Work of unknown length says nothing; a bar put away says nothing either.
    ZuvuroInterface::FixMaxProgress(0);
    EXPECT_EQ(w->ProgressAvanc->Text(), "");
    ZuvuroInterface::FixNullProgress();
    EXPECT_FALSE(w->ProgressAvanc->Visible());
    Localization::SetLanguage("en");
}

// A count goes with the work it counts: once a folder's read or a make pages
// has ended, the bar's place on the screen shows nothing of it. A command
// working in a folder other than the open one says on the bar which command
// counts in which folder, in the user's language; the open folder's work
// shows its count alone.
TEST_F(BrowserWindow, TheBarCountsOnlyTheWorkUnderWay) {
    const QString trip = Home() + "/Trip/";
    ASSERT_TRUE(QDir().mkpath(trip));
    for (int i = 0; i < 12; ++i)
        TestSupport::MakePicture(trip + QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QChar('0')), 64,
                                 48);
    Ref<DialogPrevWindow> w = DialogPrev();
    ProgressBar *bar = w->ProgressAvanc;
    QWidget *native = w->NativeWindow();
    const auto shown = [&] { return TestSupport::ScreenPixels(bar->Widget()); };
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return native->isVisible(); }));
    TestSupport::ProcessEvents();
    const QImage empty = shown();
    // Every count the bar took, with its words.
    QStringList said;
    QObject::connect(static_cast<QProgressBar *>(bar->Widget()), &QProgressBar::valueChanged,
                     native, [&] { said << bar->Text(); });
    auto makePages = [&](const QString &folder) {
        said.clear();
        ZuvuroInterface::MakePages(GetFolderItem(folder), false);
        EXPECT_TRUE(TestSupport::RunUntil(
            [] { return Thread::ActiveCount() == 0 && !ZuvuroFichiers::ListRebuildRunning(); },
            60000));
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
        EXPECT_FALSE(bar->Visible());
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return shown() == empty; }))
            << "the count stays on the screen";
    };

    OpenPhotos();
    EXPECT_FALSE(bar->Visible());
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return shown() == empty; }))
        << "the read's count stays on the screen";
    makePages(Photos());
    EXPECT_FALSE(said.isEmpty());
    EXPECT_FALSE(said.join('|').contains(':')) << "the open folder's count alone";

    struct Case {
        const char *language, *words;
    } cases[] = {{"en", "Make pages in Trip: "}, {"fr", "Créer les pages dans Trip : "}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        Localization::SetLanguage(QString::fromLatin1(c.language));
        makePages(trip);
        ASSERT_FALSE(said.isEmpty());
        const QString words = QString::fromUtf8(c.words);
        const QStringList counts = said.filter(words);
        EXPECT_FALSE(counts.isEmpty()) << said.join("|").toStdString();
        EXPECT_TRUE(counts.filter(QRegularExpression("\\d+ (of|sur) 12$")).size() > 0)
            << counts.join("|").toStdString();
        EXPECT_EQ(bar->Work(), "") << "no words are left for the next count";
    }
    Localization::SetLanguage("en");
}

// A first start, with no preferences at all: the window opens as designed
// (the stored width's default, 642, was never the window's), 640 high, with
// the program's document icon.
TEST_F(BrowserWindow, AFirstStartOpensTheWindowAsDesigned) {
    ASSERT_FALSE(QFile::exists(ConfigHome() + "/Vignora preferences 4.0.plist"));
    QStringList proxies;
    auto &hooks = BrowserHooks::WindowTargets();
    const auto saved = hooks.SetWindowProxy;
    hooks.SetWindowProxy = [&](Window *window, const QString &creator, const QString &type) {
        proxies << window->Name() + " " + creator + " " + type;
    };
    VignoraApp app;
    app.Event_Open();
    Ref<DialogPrevWindow> w = DialogPrev();
    EXPECT_EQ(w->Width(), 912);
    EXPECT_EQ(w->Height(), 640);
    EXPECT_EQ(proxies, QStringList{"DialogPrev VgNa VgNd"});
    TestSupport::ProcessEvents(20);
    EXPECT_FALSE(TestSupport::SaveScreenshot(*w, "DialogPrev-first-start").isEmpty());
    hooks.SetWindowProxy = saved;
    ZuvuroStrings::Quitting = true;
    w->Close(true);
    app.Event_Close();
}

// What the first start shows of a camera's folder, in either language: a
// landscape photo at least 300 pixels wide beside every name and
// description whole, with its caption's sizes whole.
TEST_F(BrowserWindow, AFirstStartShowsAPhotoLargeEnoughToJudge) {
    for (const char *language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        const FirstStart seen = OpenAtFirstStart(language);
        EXPECT_EQ(seen.window->Width(), 912);
        EXPECT_GE(seen.previewWidth, 300);
        EXPECT_GE(seen.shownWidth, 300);
        EXPECT_EQ(seen.cut.join(", ").toStdString(), "");
        EXPECT_TRUE(seen.caption.join(' ').contains(seen.sizes))
            << seen.caption.join("|").toStdString();
        EXPECT_FALSE(TestSupport::SaveScreenshot(
                         *seen.window, QStringLiteral("DialogPrev-first-start-%1").arg(language))
                         .isEmpty());
        seen.window->Close();
    }
    Localization::SetLanguage("en");
}
