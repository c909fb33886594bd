// The HTML preview as the shell reaches it: the View menu's item (Ctrl+P)
// and the host's refresh make, show and hide the one window; File > Close
// and Edit > Copy serve it while it is in front.
#include "MenusTestSupport.h"
#include "app/MenuBar.h"
#include "core/host/HostServices.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/EditField.h"
#include "tests/support/GuiHarness.h"
#include "ui/drawer/FloatSettings.h"
#include "ui/preview/PreviewHTML.h"
#include "ui/preview/PreviewWebView.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>

using namespace MenusTest;

namespace {

class PreviewMenus : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        MakeFolder(QStringLiteral("photos"));
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(Path(QStringLiteral("photos/sea.png")), "PNG"));
        ZuvuroFichiers::SelectedFolder = GetFolderItem(Path(QStringLiteral("photos")));
        ZuvuroStrings::PageTitle = QStringLiteral("Sea");
        ZuvuroStrings::TitlePut = true;
    }
    void TearDown() override {
        if (Ref<PreviewHTMLWindow> w = PreviewHTMLIfAny())
            w->Close();
        Fixture::TearDown();
    }
};

TEST_F(PreviewMenus, TheViewItemShowsAndHidesTheOneWindow) {
    MenusApp app;
    ZuvuroStrings::ShowPreviewWindow = false;
    Host().RefreshHTMLPreview();
    EXPECT_FALSE(PreviewHTMLIfAny()) << "not meant to be shown: nothing made";

    Menu()->UpdateCycle();
    ASSERT_TRUE(WindowPreview()->Enabled);
    ASSERT_FALSE(WindowPreview()->Checked);
    Menu()->Choose("WindowPreview");
    Ref<PreviewHTMLWindow> w = PreviewHTMLIfAny();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->Visible());
    EXPECT_TRUE(ZuvuroStrings::ShowPreviewWindow);
    EXPECT_EQ(w->Title(), "Sea") << "rebuilt once shown";

    Menu()->UpdateCycle();
    Menu()->Choose("WindowPreview");
    EXPECT_FALSE(w->Visible());
    EXPECT_FALSE(ZuvuroStrings::ShowPreviewWindow);
    EXPECT_EQ(PreviewHTMLIfAny().raw(), w.raw()) << "hidden, not closed";

    // Shown again, the same window with a new page.
    ZuvuroStrings::PageTitle = QStringLiteral("Sea again");
    Menu()->UpdateCycle();
    Menu()->Choose("WindowPreview");
    EXPECT_EQ(PreviewHTMLIfAny().raw(), w.raw());
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Title(), "Sea again");

    // The host's refresh reaches the window the shell shows.
    ZuvuroStrings::PageTitle = QStringLiteral("Sea by the host");
    Host().RefreshHTMLPreview();
    EXPECT_EQ(w->Title(), "Sea by the host");
}

TEST_F(PreviewMenus, CloseAndCopyServeThePreviewInFront) {
    MenusApp app;
    ZuvuroStrings::ShowPreviewWindow = true;
    Host().RefreshHTMLPreview();
    Ref<PreviewHTMLWindow> w = PreviewHTMLIfAny();
    ASSERT_TRUE(w);
    w->Show();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return Window::FrontWindow().raw() == w.raw(); }));

    Menu()->UpdateCycle();
    EXPECT_TRUE(FileClose()->Enabled);
    EXPECT_FALSE(Menu()->FindItem("EditCopy")->Enabled) << "nothing selected";
    // The view's engine draws, selects and copies in its own time.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return w->Viewer->ShownPageText() == w->s; }, 30000));
    w->Viewer->SelectAll();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return w->Viewer->HasSelection(); }));
    Menu()->UpdateCycle();
    ASSERT_TRUE(Menu()->FindItem("EditCopy")->Enabled);
    QApplication::clipboard()->clear();
    Menu()->Choose("EditCopy");
    EXPECT_TRUE(TestSupport::WaitUntil(
        [] { return QApplication::clipboard()->text().contains(QStringLiteral("Sea")); }));

    Menu()->UpdateCycle();
    Menu()->Choose("FileClose");
    EXPECT_FALSE(PreviewHTMLIfAny());
    EXPECT_FALSE(ZuvuroStrings::ShowPreviewWindow);
    EXPECT_FALSE(WindowPreview()->Checked);
}

// Typing in the drawer writes the setting through the registry and asks the
// shell for the preview: the page is built once all the same.
TEST_F(PreviewMenus, ADrawerChangeRebuildsThePreviewOnce) {
    MenusApp app;
    ZuvuroStrings::ShowPreviewWindow = true;
    Host().RefreshHTMLPreview();
    Ref<PreviewHTMLWindow> w = PreviewHTMLIfAny();
    ASSERT_TRUE(w);
    Ref<FloatSettingsWindow> drawer = FloatSettings();
    drawer->ShowSettings();
    TestSupport::ProcessEvents();
    const int before = w->RebuildCount();
    drawer->Get<EditField>(QStringLiteral("EditTitle"))->SetText(QStringLiteral("Sea in May"));
    TestSupport::ProcessEvents();
    TestSupport::ProcessEvents();
    EXPECT_EQ(w->RebuildCount(), before + 1);
    EXPECT_EQ(w->Title(), "Sea in May");
    EXPECT_TRUE(w->s.contains(QStringLiteral("<TITLE>Sea in May</TITLE>")));
    drawer->Close();
}

} // namespace
