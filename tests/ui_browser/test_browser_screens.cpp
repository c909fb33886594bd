// The browser window among the program's other windows on the screen: the
// drawer beside a window that fills the screen, the preferences window on the
// browser window, the preview's caption clear of the picture.
#include "BrowserTestSupport.h"
#include "app/MenuCommands.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/ui/Canvas.h"
#include "tests/support/GuiHarness.h"
#include "tests/viewer/ModalSteps.h"
#include "ui/browser/PreviewFit.h"
#include "ui/drawer/FloatSettings.h"
#include "ui/prefs/WindowPrefs.h"

#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>

namespace {

class BrowserOnScreen : public BrowserTest::Fixture {
  protected:
    void TearDown() override {
        if (Ref<FloatSettingsWindow> drawer = ExistingSingleWindow<FloatSettingsWindow>())
            drawer->Close(true);
        ZuvuroStrings::ShowSettingsWindow = false;
        BrowserTest::Fixture::TearDown();
    }
};

QRect OnScreen(const QWidget *w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The browser window's parts that a window lying over them would hide: its
// controls, its menu bar and its toolbar, where they show.
std::vector<std::pair<QString, QRect>> ShownParts(const DialogPrevWindow &w) {
    std::vector<std::pair<QString, QRect>> parts;
    for (int i = 0; i < w.ControlCount(); ++i)
        if (const QWidget *c = w.Control(i)->Widget(); c && c->isVisible())
            parts.emplace_back(w.Control(i)->Name(), OnScreen(c));
    for (const QToolBar *bar : w.NativeWindow()->findChildren<QToolBar *>())
        if (bar->isVisible())
            parts.emplace_back(QStringLiteral("toolbar"), OnScreen(bar));
    return parts;
}

} // namespace

// Maximized, the browser window leaves no room beside it: the drawer lies
// over its right edge, whole on the screen, and the panes and the toolbar
// end where it begins; hidden again, the panes take the room back.
TEST_F(BrowserOnScreen, TheDrawerBesideAMaximizedWindowCoversNothingOfIt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ZuvuroStrings::ShowSettingsWindow = false; // not shown with the folder
    Ref<DialogPrevWindow> w = OpenPhotos();
    ASSERT_FALSE(FloatSettingsShown());
    w->NativeWindow()->showMaximized();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return w->FrameRect().size() == area.size(); }));
    TestSupport::ProcessEvents(20);
    const int previewWidth = w->CvPreview->Width();
    AppMenus::ShowSettingsDrawer();
    ASSERT_TRUE(FloatSettingsShown());
    Ref<FloatSettingsWindow> drawer = FloatSettings();
    TestSupport::ProcessEvents(20);
    const QRect shown = drawer->FrameRect();
    EXPECT_TRUE(area.contains(shown)) << "whole on the screen";
    EXPECT_EQ(shown.right(), area.right());
    for (const auto &[name, place] : ShownParts(*w))
        EXPECT_FALSE(place.intersects(shown)) << name.toStdString() << " under the drawer";
    EXPECT_LT(w->CvPreview->Width(), previewWidth) << "the preview made the room";
    TestSupport::SaveScreenshot(*w, QStringLiteral("DialogPrev-maximized-with-drawer"));
    AppMenus::WindowFloatSettings_Action();
    ASSERT_FALSE(FloatSettingsShown());
    TestSupport::ProcessEvents(20);
    EXPECT_EQ(w->CvPreview->Width(), previewWidth) << "and has it back";
}

// From the menu (or a script) and from the toolbar alike, the preferences
// window comes on the browser window: centred on it from the menu, at its
// top as a sheet, and in both cases on the browser window's screen, never
// over the drawer where the desktop would find room.
TEST_F(BrowserOnScreen, ThePreferencesOpenOnTheBrowserWindow) {
    ZuvuroInterface::DialogPrevLeft = 60;
    ZuvuroInterface::DialogPrevTop = 90;
    Ref<DialogPrevWindow> w = DialogPrev();
    AppMenus::ShowSettingsDrawer();
    ASSERT_TRUE(FloatSettingsShown());
    FloatSettings()->BringToFront();
    ASSERT_TRUE(TestSupport::WaitUntil([] { return Window::FrontWindow()->IsToolWindow(); }));
    const QRect browser = w->FrameRect();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QObject context;
    for (bool sheet : {false, true}) {
        SCOPED_TRACE(sheet ? "sheet" : "modal");
        QRect prefs;
        ASSERT_TRUE(ModalSteps::Run(
            &context, [] { return Ref<Window>(ExistingSingleWindow<WindowPrefsWindow>()); },
            [&](Window &shown) {
                TestSupport::ProcessEvents();
                prefs = shown.FrameRect();
            },
            [&] {
                if (sheet)
                    ShowPreferencesWithin(w.raw());
                else
                    ShowPreferencesModal();
            }));
        EXPECT_NEAR(prefs.center().x(), browser.center().x(), 1);
        if (sheet)
            EXPECT_EQ(prefs.top(), w->NativeWindow()->geometry().top());
        else
            EXPECT_NEAR(prefs.center().y(), browser.center().y(), 1);
        EXPECT_TRUE(area.contains(prefs));
        EXPECT_FALSE(prefs.intersects(FloatSettings()->FrameRect())) << "not over the drawer";
    }
}

// A picture as tall as the canvas is fitted into the room above its caption:
// no line of the caption is drawn over it.
TEST_F(BrowserOnScreen, ACaptionIsNeverDrawnOverThePicture) {
    QImage tall(300, 2400, QImage::Format_RGB32);
    tall.fill(QColor(255, 0, 0));
    ASSERT_TRUE(tall.save(Photo("c.png")));
    Ref<DialogPrevWindow> w = OpenPhotos();
    w->ListPreview->SetListIndex(2);
    ASSERT_TRUE(ZuvuroStrings::PicPreview);
    TestSupport::ProcessEvents();
    const QImage canvas = w->CvPreview->Render();
    // Where the picture lies (its red) and where the caption's letters do
    // (black or white, beside the picture's columns, which the caption is
    // wider than).
    int pictureLeft = canvas.width(), pictureRight = -1, pictureBottom = -1;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) == qRgb(255, 0, 0)) {
                pictureLeft = std::min(pictureLeft, x);
                pictureRight = std::max(pictureRight, x);
                pictureBottom = y;
            }
    ASSERT_GE(pictureBottom, 0) << "the picture is shown";
    int captionTop = -1;
    for (int y = 0; y < canvas.height() && captionTop < 0; ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            if (x >= pictureLeft - 2 && x <= pictureRight + 2)
                continue;
            const int grey = qGray(canvas.pixel(x, y));
            const QRgb ground = canvas.pixel(0, 0);
            if (canvas.pixel(x, y) != ground && (grey < 60 || grey > 250)) {
                captionTop = y;
                break;
            }
        }
    ASSERT_GE(captionTop, 0) << "the caption is drawn";
    EXPECT_LT(pictureBottom + 1, captionTop) << "the picture ends above the caption";
    EXPECT_GT(pictureBottom, canvas.height() * 3 / 4) << "and takes the rest of the height";
    EXPECT_TRUE(w->CvPreview->HelpTag().endsWith(
        QStringLiteral("] %1 %").arg(PreviewFit::Percent(w->Preview.Fit))))
        << "the caption gives the scale the picture is shown at";
    TestSupport::SaveScreenshot(*w, QStringLiteral("DialogPrev-tall-picture"));
}
