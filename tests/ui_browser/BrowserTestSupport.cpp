/*
 * Gives each browser test a fresh home on disk and puts the program's global settings, lists and
 * flags back to a known state, since all tests of a run share them. SetUp routes alerts and
 * questions into the fixture's own lists, and TearDown unhooks them before the fixture is
 * destroyed. Between the two, OpenPhotos and OpenAtFirstStart drive the real window and wait for
 * its background reading to end before a test looks at it.
 */
#include "BrowserTestSupport.h"

#include "app/InitWindow.h"
#include "core/host/Questions.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/FolderLoader.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Graphics.h"
#include "framework/threads/Thread.h"
#include "persistence/Preferences.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/ListCellChecks.h"
#include "tests/support/TestFiles.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/browser/PreviewFit.h"
#include "ui/drawer/FloatSettings.h"

#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QTreeWidget>

namespace {

// Before the application starts: an offscreen desktop of 1440 x 900, where
// the window's designed frame fits.
const bool desktopScreen = [] {
    // Qt picks its platform when the application object is built, so the variable is set during
    // static initialisation, ahead of main.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + VIGNORA_BROWSER_SCREEN);
    return true;
}();

} // namespace

namespace BrowserTest {

void Fixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    for (const QString &path : {Home(), DataHome(), ConfigHome(), Photos()})
        ASSERT_TRUE(QDir().mkpath(path));
    // GoogleTest builds a new fixture object for each test, so these paths differ from test to
    // test and must be set each time.
    qputenv("HOME", Home().toUtf8());
    qputenv("XDG_DATA_HOME", DataHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", ConfigHome().toUtf8());
    const char *names[] = {"a.jpg", "b.jpg", "c.png", "d.jpg", "e.jpg"};
    for (const char *name : names)
        TestSupport::MakePicture(Photo(QString::fromLatin1(name)), 64, 48);
    TestSupport::WriteFile(Photo("descriptions"), "one\ntwo\nthree\nfour\nfive\n");

    Localization::SetLanguage("en");
    // The mouse starts off the windows: a case that moves it to where an
    // earlier case left it would otherwise see no move at all.
    QCursor::setPos(0, 0);
    // Threads stop before the globals are reset, or one left from an earlier case could still
    // change them.
    KillAllThreads();
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    // The designed frame, on the screen.
    ZuvuroInterface::DialogPrevTop = 40;
    // The frame comes after the defaults above, which would otherwise replace it.
    ZuvuroInterface::DialogPrevLeft = 40;
    ZuvuroInterface::DialogPrevWidth = 912;
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroStrings::Dirty = false;
    ZuvuroStrings::Quitting = false;
    ZuvuroFichiers::MyImageFiles.Clear();
    ZuvuroFichiers::n = -1;
    ZuvuroFichiers::SelectedFolder = nullptr;
    ZuvuroFichiers::Doc = nullptr;
    // One null slot is left, not an empty list.
    ZuvuroFichiers::LastFolder.assign(1, nullptr);
    ZuvuroInterface::Favorites.assign(1, nullptr);
    // This sink and the question answerer capture the fixture, so they must not outlive it;
    // TearDown removes them.
    ZuvuroErreurs::SetAlertSink([this](const QString &heading, const QString &explanation) {
        alerts << heading + "|" + explanation;
    });
    ZuvuroErreurs::SetNotificationSink([](const QString &, const QString &, const QString &) {});
    ZuvuroInterface::SetQuestionAnswerer([this](const ZuvuroInterface::Question &q) {
        // Recorded before the answer is looked up, so a question nobody prepared for still shows
        // in the list.
        questions << q.Explanation;
        if (answers.empty())
            return -1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

void Fixture::TearDown() {
    KillAllThreads();
    // With the flags down, closing asks nothing. Left up, the question would get -1 once the
    // answers run out, and the window would stay open.
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroStrings::Dirty = false;
    ZuvuroStrings::Quitting = false;
    EXPECT_TRUE(TestSupport::CloseAllWindows());
    ZuvuroErreurs::SetAlertSink(nullptr);
    ZuvuroErreurs::SetNotificationSink(nullptr);
    ZuvuroInterface::SetQuestionAnswerer(nullptr);
    // SetUp installs no choosers, but a test may, and its lambda must not reach the next test.
    ZuvuroInterface::SetFolderChooser(nullptr);
    ZuvuroInterface::SetSaveChooser(nullptr);
    auto &hooks = BrowserHooks::WindowTargets();
    // Tests set these hooks to lambdas that hold references to their local variables, which are
    // gone by now.
    hooks.ShowFullPreview = nullptr;
    hooks.ShowTimedSlideshow = nullptr;
    hooks.ShowSettingsDrawer = nullptr;
    hooks.HideSettingsDrawer = nullptr;
    ZuvuroFichiers::SelectedFolder = nullptr;
    ZuvuroFichiers::MyImageFiles.Clear();
    ZuvuroFichiers::n = -1;
}

// The row count alone is not enough: the former folder may have had as many rows, or the reader
// may still be at work. The result tells whether the state was reached, so callers have to check
// it.
bool Fixture::WaitForList(int count) {
    return TestSupport::RunUntil([&] {
        return !ZuvuroFichiers::ListRebuildRunning() && !DialogPrev()->ListBoxFolder->Walking() &&
               DialogPrev()->ListPreview->ListCount() == count;
    });
}

Ref<DialogPrevWindow> Fixture::OpenPhotos() {
    Ref<DialogPrevWindow> w = DialogPrev();
    w->ListBoxFolder->Go2Folder(Photos(), true);
    // EXPECT, because ASSERT cannot be used in a function that returns a value; on failure the
    // names found are printed and the window is still returned.
    EXPECT_TRUE(WaitForList(5)) << ListNames().join(",").toStdString();
    return w;
}

QStringList Fixture::ListNames() const {
    QStringList names;
    ListBox *list = DialogPrev()->ListPreview;
    for (int r = 0; r < list->ListCount(); ++r)
        names << list->Cell(r, 1);
    return names;
}

// Read from the image list itself, not from the window, so a test can compare it with ListNames to
// see that both agree.
QStringList Fixture::ItemNames() const {
    QStringList names;
    for (const auto &item : ZuvuroFichiers::MyImageFiles)
        names << item->Chemin->Name();
    return names;
}

Fixture::FirstStart Fixture::OpenAtFirstStart(const char *language) {
    FirstStart seen;
    // A camera's photos: a landscape one of its own shape, an upright one,
    // each with a description of twenty characters.
    const QString camera = Home() + "/Camera/";
    // A test may call this again for another language; the pictures are then reused.
    if (!QDir(camera).exists()) {
        EXPECT_TRUE(QDir().mkpath(camera));
        TestSupport::MakePicture(camera + "IMG_0001.JPG", 2820, 1586);
        TestSupport::MakePicture(camera + "IMG_0002.JPG", 600, 900);
        TestSupport::WriteFile(camera + "descriptions",
                               "Summer in Paris 1998\nThe market at Rennes\n");
    }
    // Drops the frame that SetUp stored, so the window opens with the default one.
    ZuvuroFichiers::PrefsParDefaut();
    Localization::SetLanguage(QString::fromLatin1(language));
    ZuvuroInterface::InitWindow(false);
    seen.window = DialogPrev();
    DialogPrevWindow &w = *seen.window;
    w.ListBoxFolder->Go2Folder(camera, true);
    EXPECT_TRUE(WaitForList(2));
    // A full list does not mean that the photo is drawn or the drawer is up, so these are waited
    // for separately, before anything is measured.
    EXPECT_TRUE(TestSupport::WaitUntil([&] {
        return FloatSettingsShown() && w.Preview.ShowsPicture() && w.Preview.Settled();
    })) << "the drawer and the photo show";
    TestSupport::ProcessEvents(50);

    // Taken in screen coordinates, because the drawer is a window of its own.
    QRect canvas(w.CvPreview->Widget()->mapToGlobal(QPoint(0, 0)), w.CvPreview->Widget()->size());
    const QRect drawer = FloatSettings()->FrameRect();
    // QRect's right edge is inclusive. A canvas 600 wide at x = 100 ends at 699; a drawer starting
    // at 500 moves that to 499 and leaves a width of 400. Only the part left of the drawer counts.
    if (drawer.intersects(canvas))
        canvas.setRight(std::min(canvas.right(), drawer.left() - 1));
    seen.previewWidth = canvas.width();
    seen.shownWidth = w.Preview.Fit.ww;
    QTreeWidget *tree = w.ListPreview->Tree();
    for (int r = 0; r < w.ListPreview->ListCount(); ++r)
        for (int column : {1, 2})
            if (!TestSupport::CellShowsWhole(tree, tree->topLevelItem(r), column))
                seen.cut << w.ListPreview->Cell(r, column);
    // Measured as the canvas draws it, in its graphics' default font.
    const auto *label = w.CvPreview->Widget()->findChild<QLabel *>("CaptionPreview");
    EXPECT_TRUE(label && label->isVisible());
    // The check above does not stop the function, so a missing label must not be used here;
    // caption and sizes then stay empty.
    if (label) {
        // Nothing is drawn on this one-pixel image; it only provides a Graphics whose default font
        // can be measured.
        QImage scratch(1, 1, QImage::Format_ARGB32);
        Graphics g(&scratch);
        seen.caption = PreviewFit::CaptionLines(label->text(), label->width() - 4,
                                                QFontMetrics(g.CurrentFont()));
        // The last " [" is taken, as a name may contain one too: "Name [x] [640 x 480]" gives
        // "[640 x 480]". Without any, -1 + 1 = 0 keeps the whole text.
        seen.sizes = label->text().mid(label->text().lastIndexOf(" [") + 1);
    }
    return seen;
}

QStringList Fixture::DescriptionLines() const {
    QString text = QString::fromUtf8(TestSupport::ReadFile(Photo("descriptions")));
    QStringList lines = text.split('\n');
    // The newline that ends the file yields one empty piece, which is no description: "one\ntwo\n"
    // gives two lines. Only that one goes, so an empty last description stays: "one\n\n" gives
    // "one" and "".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace BrowserTest
