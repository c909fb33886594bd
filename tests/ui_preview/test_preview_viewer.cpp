// The preview beside the full-screen viewer: hidden while the viewer shows,
// back when it closes.
#include "ViewerTestSupport.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "tests/support/GuiHarness.h"
#include "ui/preview/PreviewHTML.h"
#include "ui/viewer/DialogFullPreview.h"

#include <QFileInfo>
#include <QMainWindow>
#include <gtest/gtest.h>

using namespace ViewerTest;

namespace {

class PreviewBesideViewer : public Fixture {
  protected:
    void TearDown() override {
        if (auto w = PreviewHTMLIfAny())
            w->Close();
        ZuvuroFichiers::SelectedFolder = nullptr;
        Fixture::TearDown();
    }
};

TEST_F(PreviewBesideViewer, ComesBackWhenTheViewerCloses) {
    MakeList({Pic(200, 100), Pic(100, 200)});
    ZuvuroFichiers::SelectedFolder = GetFolderItem(QFileInfo(Path(0)).absolutePath());
    ZuvuroStrings::ShowPreviewWindow = true;
    ZuvuroInterface::RefreshHTMLPreviewWindow();
    Ref<PreviewHTMLWindow> preview = PreviewHTMLIfAny();
    ASSERT_TRUE(preview);
    ASSERT_TRUE(preview->Visible());
    bool hiddenInside = false;
    ASSERT_TRUE(InViewer(0, [&](DialogFullPreviewWindow &) {
        hiddenInside = !preview->NativeWindow()->isVisible();
    }));
    EXPECT_TRUE(hiddenInside);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return preview->NativeWindow()->isVisible(); }));
}

} // namespace
