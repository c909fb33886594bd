// The program's windows on a laptop's screen of 1024 x 700, with a second
// screen of 1280 x 800 to its right, after a session on a larger screen.
#include "BrowserTestSupport.h"
#include "app/InitWindow.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/LocalizedText.h"
#include "tests/support/GuiHarness.h"
#include "ui/drawer/FloatSettings.h"
#include "ui/preview/PreviewHTML.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

class SmallScreen : public BrowserTest::Fixture {
  protected:
    void TearDown() override {
        if (Ref<FloatSettingsWindow> drawer = ExistingSingleWindow<FloatSettingsWindow>())
            drawer->Close(true);
        if (Ref<PreviewHTMLWindow> preview = PreviewHTMLIfAny())
            preview->Close();
        ZuvuroStrings::ShowSettingsWindow = false;
        ZuvuroStrings::ShowPreviewWindow = false;
        BrowserTest::Fixture::TearDown();
    }
    static QRect Area(int screen) {
        return QGuiApplication::screens().at(screen)->availableGeometry();
    }
    // The windows shown, each with a fault when it is not whole on area.
    static QStringList NotWithin(const QRect &area) {
        QStringList faults;
        for (const Ref<Window> &w : Window::ShownWindows())
            if (!area.contains(w->FrameRect()))
                faults << QStringLiteral("%1 at %2,%3 %4x%5")
                              .arg(w->Name())
                              .arg(w->FrameRect().x())
                              .arg(w->FrameRect().y())
                              .arg(w->FrameRect().width())
                              .arg(w->FrameRect().height());
        return faults;
    }
};

} // namespace

TEST_F(SmallScreen, TheScreensAreTheLaptopsAndTheOneBesideIt) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    EXPECT_EQ(Area(0), QRect(0, 0, 1024, 700));
    EXPECT_EQ(Area(1), QRect(1024, 0, 1280, 800));
}

// The frames stored by a session maximized on 1920 x 1080, with the drawer
// and the HTML preview shown: every window opens whole on the laptop's
// screen, the browser window smaller than its least size where the screen
// is, and the drawer on the screen beside it.
TEST_F(SmallScreen, WindowsStoredOnALargerScreenOpenWholeOnThisOne) {
    ZuvuroInterface::DialogPrevLeft = 1;
    ZuvuroInterface::DialogPrevTop = 87;
    ZuvuroInterface::DialogPrevWidth = 1918;
    ZuvuroInterface::DialogPrevHeight = 972;
    // Below the other screen's bottom: on no screen of this desk.
    ZuvuroStrings::PreviewHTMLLeft = 1500;
    ZuvuroStrings::PreviewHTMLTop = 900;
    ZuvuroStrings::PreviewHTMLWidth = 600;
    ZuvuroStrings::PreviewHTMLHeight = 500;
    ZuvuroStrings::ShowSettingsWindow = true;
    ZuvuroStrings::ShowPreviewWindow = true;
    ZuvuroInterface::InitWindow(false);
    Ref<DialogPrevWindow> w = DialogPrev();
    ZuvuroInterface::RefreshHTMLPreviewWindow();
    ASSERT_TRUE(FloatSettingsShown());
    ASSERT_TRUE(PreviewHTMLIfAny());
    TestSupport::ProcessEvents(50);
    EXPECT_GE(Window::ShownWindows().size(), 3u);
    const QStringList faults = NotWithin(Area(0));
    EXPECT_TRUE(faults.isEmpty()) << faults.join("; ").toStdString();
    EXPECT_LT(w->Height(), w->MinHeight()) << "the least height gave way to the screen";
    EXPECT_FALSE(
        FloatSettings()->FrameRect().intersects(w->CvPreview->Widget()->geometry().translated(
            w->ContentWidget()->mapToGlobal(QPoint(0, 0)))))
        << "the drawer covers none of the preview";
    TestSupport::SaveScreenshot(*w, QStringLiteral("DialogPrev-1024x700"));
}

// A frame stored on the screen beside the laptop's opens there, whole.
TEST_F(SmallScreen, AFrameStoredOnTheOtherScreenStaysOnIt) {
    ZuvuroInterface::DialogPrevLeft = 1200;
    ZuvuroInterface::DialogPrevTop = 100;
    ZuvuroInterface::DialogPrevWidth = 1400;
    Ref<DialogPrevWindow> w = DialogPrev();
    TestSupport::ProcessEvents(20);
    EXPECT_TRUE(Area(1).contains(w->FrameRect()))
        << w->FrameRect().x() << "," << w->FrameRect().y() << " " << w->FrameRect().width();
    EXPECT_GE(w->Left(), 1200 - 300) << "near where it was";
}

// A first start on the laptop's screen, in either language: the window opens
// as designed, the drawer lies over its edge, and the preview keeps a photo
// large enough to judge beside every name and description whole.
TEST_F(SmallScreen, AFirstStartKeepsAUsablePreviewBesideTheDrawer) {
    for (const char *language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        const FirstStart seen = OpenAtFirstStart(language);
        // The content gives the drawer's strip up.
        const QMargins strip = seen.window->NativeWindow()->contentsMargins();
        EXPECT_EQ(seen.window->Width() + strip.left() + strip.right(), 912);
        EXPECT_GT(strip.right(), 0) << "the drawer lies over the window's edge";
        EXPECT_GE(seen.previewWidth, 200);
        EXPECT_GE(seen.shownWidth, 200);
        EXPECT_EQ(seen.cut.join(", ").toStdString(), "");
        EXPECT_TRUE(seen.caption.join(' ').contains(seen.sizes))
            << seen.caption.join("|").toStdString();
        const QStringList faults = NotWithin(Area(0));
        EXPECT_TRUE(faults.isEmpty()) << faults.join("; ").toStdString();
        EXPECT_FALSE(
            TestSupport::SaveScreenshot(
                *seen.window, QStringLiteral("DialogPrev-1024x700-first-start-%1").arg(language))
                .isEmpty());
        seen.window->Close();
    }
    Localization::SetLanguage("en");
}
