// The viewer follows what the preferences window stores: Save assigns each
// setting through the registry, and the shown picture is fitted again.
#include "GuiHarness.h"
#include "ModalSteps.h"
#include "ViewerTestSupport.h"
#include "core/settings/ZuvuroInterface.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/PushButton.h"
#include "tests/support/PreferencesSetup.h"
#include "tests/support/host/TestHost.h"
#include "ui/prefs/WindowPrefs.h"
#include "ui/viewer/DialogFullPreview.h"

#include <QMainWindow>

using namespace ViewerTest;

namespace {

class ViewerAndPreferences : public TestSupport::WithPreferences<Fixture> {};

TEST_F(ViewerAndPreferences, SaveWithFitIfBiggerChangedFitsTheShownPictureAgain) {
    // The fit settings are set before the viewer opens. With them on, a 1600 x 1200 picture on the
    // 800 x 600 screen gets the scale 800 / 1600 = 600 / 1200 = 0.5.
    ZuvuroInterface::ShowDiaporamaFitToScreen = true;
    ZuvuroInterface::FitIfBigger = true;
    ZuvuroInterface::FitIfSmaller = true;
    MakeList({Pic(1600, 1200)});
    ASSERT_TRUE(InViewer(0, [&](DialogFullPreviewWindow &v) {
        ASSERT_DOUBLE_EQ(v.ZoomRatio(), 0.5) << "fitted to the 800 x 600 screen";
        // The preferences window over the viewer, as a script may ask for it.
        const bool ran = ModalSteps::Run(
            TestSupport::TheTestHost().MainWindow()->NativeWindow(),
            []() -> Ref<Window> {
                // Gives a null Ref until the preferences window exists and is modal, so the steps
                // below act only on a window that is really running over the viewer.
                Ref<WindowPrefsWindow> prefs = ExistingSingleWindow<WindowPrefsWindow>();
                return prefs && prefs->IsModal() ? Ref<Window>(prefs) : Ref<Window>();
            },
            [](Window &w) {
                auto &prefs = static_cast<WindowPrefsWindow &>(w);
                prefs.Get<CheckBox>(QStringLiteral("CheckFitifBigger"))->SetValue(false);
                EXPECT_DOUBLE_EQ(DialogFullPreview()->ZoomRatio(), 0.5)
                    << "nothing is stored before Save";
                // The box alone changes nothing in the viewer, as the check above shows; the
                // checks after the modal run depend on this push.
                prefs.PushSave->Push();
            },
            [] { ShowPreferencesModal(); });
        ASSERT_TRUE(ran);
        EXPECT_FALSE(ZuvuroInterface::FitIfBigger);
        EXPECT_DOUBLE_EQ(v.ZoomRatio(), 1) << "a larger picture is no longer fitted";
        // At scale 1 the centred picture overlaps the screen on all sides: (800 - 1600) / 2 = -400
        // and (600 - 1200) / 2 = -300.
        EXPECT_EQ(CanvasPlace(v), QRect(-400, -300, 1600, 1200));
    }));
}

} // namespace
