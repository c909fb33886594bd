// The preview beside the full-screen viewer and the picture sheets: hidden
// while they show, back when they close.
#include "SheetTestSupport.h"
#include "ViewerTestSupport.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "tests/support/GuiHarness.h"
#include "ui/preview/PreviewHTML.h"
#include "ui/viewer/DialogFullPreview.h"
#include "ui/viewer/PictureSheets.h"

#include <QFileInfo>
#include <QMainWindow>
#include <gtest/gtest.h>

using namespace ViewerTest;

namespace {

// Each test opens the preview on a picture's folder, samples the native window's visibility from a
// callback run inside the viewer or sheet, and checks that sample after the call returns. The
// selected folder and the show flag are program-wide settings, so both come before the refresh
// that makes the window. Each teardown closes the preview and drops the folder before the base
// fixture's own teardown.
class PreviewBesideViewer : public Fixture {
  protected:
    void TearDown() override {
        // Takes only a window that already exists, so a test that stopped early does not get one
        // made here.
        if (auto w = PreviewHTMLIfAny())
            w->Close();
        ZuvuroFichiers::SelectedFolder = nullptr;
        Fixture::TearDown();
    }
};

TEST_F(PreviewBesideViewer, ComesBackWhenTheViewerCloses) {
    MakeList({Pic(200, 100), Pic(100, 200)});
    ZuvuroFichiers::SelectedFolder = GetFolderItem(QFileInfo(Path(0)).absolutePath());
    // With this flag cleared, the refresh would make no window and the preview below would be
    // null.
    ZuvuroStrings::ShowPreviewWindow = true;
    ZuvuroInterface::RefreshHTMLPreviewWindow();
    Ref<PreviewHTMLWindow> preview = PreviewHTMLIfAny();
    ASSERT_TRUE(preview);
    ASSERT_TRUE(preview->Visible());
    // Starts false, so a callback that never runs fails the test.
    bool hiddenInside = false;
    ASSERT_TRUE(InViewer(0, [&](DialogFullPreviewWindow &) {
        hiddenInside = !preview->NativeWindow()->isVisible();
    }));
    EXPECT_TRUE(hiddenInside);
    // Polled, as the window may return only after further events are handled.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return preview->NativeWindow()->isVisible(); }));
}

// The resize, canvas and contrast sheets, each on its own and once the
// viewer has been and gone.
class PreviewBesideSheets : public SheetTest::Fixture {
  protected:
    void TearDown() override {
        if (auto w = PreviewHTMLIfAny())
            w->Close();
        ZuvuroFichiers::SelectedFolder = nullptr;
        SheetTest::Fixture::TearDown();
    }
};

TEST_F(PreviewBesideSheets, ComesBackWhenEachSheetCloses) {
    Show(SheetTest::Coded(320, 240));
    ZuvuroFichiers::SelectedFolder = GetFolderItem(QFileInfo(ShownFile()).absolutePath());
    ZuvuroStrings::ShowPreviewWindow = true;
    ZuvuroInterface::RefreshHTMLPreviewWindow();
    Ref<PreviewHTMLWindow> preview = PreviewHTMLIfAny();
    ASSERT_TRUE(preview);
    ASSERT_TRUE(preview->NativeWindow()->isVisible());
    const std::pair<const char *, PictureSheets::SheetEnd (*)(Window &)> sheets[] = {
        {"resize", PictureSheets::OpenSizeDialog},
        {"canvas", PictureSheets::OpenCanvasDialog},
        {"contrast", PictureSheets::OpenContrastDialog}};
    for (const auto &[name, open] : sheets) {
        bool hiddenInside = false;
        InSheet(open, [&](Window &) { hiddenInside = !preview->NativeWindow()->isVisible(); });
        EXPECT_TRUE(hiddenInside) << name;
        // The same preview serves all three rounds: one still hidden from the last sheet would
        // make the next round's hidden check pass for nothing.
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return preview->NativeWindow()->isVisible(); }))
            << name;
    }
}

} // namespace
