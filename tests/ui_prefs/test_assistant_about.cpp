// The start-up assistant's pages and buttons, and the about box's links.
#include "core/settings/ZuvuroInterface.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/PagePanel.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/ShowURL.h"
#include "framework/ui/StaticText.h"
#include "tests/support/FormCheck.h"
#include "tests/support/GuiHarness.h"
#include "ui/prefs/About.h"
#include "ui/prefs/Assistant.h"

#include <QImage>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The assistant as its form builds it, before its Open fills the heading.
class UnopenedAssistant : public AssistantWindow {
  protected:
    // Left empty so that nothing done on opening can alter a control before the built window is
    // held against its table.
    void Event_Open() override {}
};
} // namespace

TEST(StartupAssistant, BuiltFromItsTable) {
    ZuvuroInterface::DoNotShowAssistantAtStartup = false;
    auto w = MakeRef<UnopenedAssistant>();
    w->Create();
    // Each difference becomes a failure of its own and the loop goes on, so one run lists all of
    // them.
    for (const QString &d : TestSupport::FormDifferences(*w, AssistantWindow::Table()))
        ADD_FAILURE() << d.toStdString();
    w->Close();
}

TEST(StartupAssistant, StepsThroughItsFourPagesAndFinishes) {
    ZuvuroInterface::DoNotShowAssistantAtStartup = false;
    Ref<AssistantWindow> w = Assistant();
    EXPECT_FALSE(w->StaticTextHeading->Text().isEmpty()) << "the package information";
    // The box starts from the flag cleared above; with the flag set, it would open checked, as the
    // end of this test shows.
    EXPECT_FALSE(w->CheckBoxShowThisAssistant->Value());
    EXPECT_FALSE(w->PushButtonPrevious->Enabled());
    // Taking the pictures has to leave the panel on page 0, since the first press below must land
    // on page 1.
    TestSupport::SaveFormScreenshots(*w, AssistantWindow::Table(), "Assistant");

    // Page: (Previous enabled, Next's caption) after each press of Next.
    const std::pair<bool, QString> afterNext[] = {
        {true, "Next >"}, {true, "Next >"}, {true, "Finish"}};
    // Pages count from 0 and the table from the first press, hence page - 1: the third press
    // reaches page 3, the last, and reads afterNext[2], where Next has become Finish.
    for (int page = 1; page <= 3; ++page) {
        w->PushButtonNext->Push();
        EXPECT_EQ(w->PagePanelAssistant->Value(), page);
        EXPECT_EQ(w->PushButtonPrevious->Enabled(), afterNext[page - 1].first);
        EXPECT_EQ(w->PushButtonNext->Caption(), afterNext[page - 1].second);
    }
    w->PushButtonPrevious->Push();
    EXPECT_EQ(w->PagePanelAssistant->Value(), 2);
    EXPECT_EQ(w->PushButtonNext->Caption(), "Next >");
    w->PushButtonPrevious->Push();
    w->PushButtonPrevious->Push();
    EXPECT_EQ(w->PagePanelAssistant->Value(), 0);
    EXPECT_FALSE(w->PushButtonPrevious->Enabled());

    // Showing it again keeps it as it is.
    w->PushButtonNext->Push();
    EXPECT_EQ(Assistant(), w);
    EXPECT_EQ(w->PagePanelAssistant->Value(), 1);

    w->CheckBoxShowThisAssistant->SetValue(true);
    EXPECT_TRUE(ZuvuroInterface::DoNotShowAssistantAtStartup) << "written at once";
    // From page 1, two presses reach page 3 and the third is the press on Finish.
    for (int i = 0; i < 3; ++i)
        w->PushButtonNext->Push();
    EXPECT_TRUE(w->IsClosed()) << "Finish closes it";
    EXPECT_TRUE(ZuvuroInterface::DoNotShowAssistantAtStartup);
    // The closed window is not handed out again: this call makes a new one, and the calls after it
    // get that same window, so the last of them closes it.
    EXPECT_EQ(Assistant()->PagePanelAssistant->Value(), 0) << "a new one starts on page 1";
    EXPECT_TRUE(Assistant()->CheckBoxShowThisAssistant->Value());
    Assistant()->Close();
    // The flag is static and outlives the window, so it is put back for the tests that run after
    // this one.
    ZuvuroInterface::DoNotShowAssistantAtStartup = false;
}

// It has no close box: Escape closes it from any page, wherever the focus
// is in it, and leaves the flag as the check box set it.
TEST(StartupAssistant, EscapeClosesItFromAnyPage) {
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        // Pages 1 and 3 run with the flag set, 0 and 2 with it cleared, so a change either way by
        // Escape would show.
        ZuvuroInterface::DoNotShowAssistantAtStartup = page % 2 == 1;
        Ref<AssistantWindow> w = Assistant();
        for (int i = 0; i < page; ++i)
            w->PushButtonNext->Push();
        w->Show();
        w->NativeWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->NativeWindow()));
        // Previous is disabled on page 0 and could not take the focus there, so the first two
        // pages use Next and the last two Previous.
        PushButton *focus = page < 2 ? w->PushButtonNext : w->PushButtonPrevious;
        focus->SetFocus();
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return focus->HasFocus(); }));
        QTest::keyClick(focus->Widget(), Qt::Key_Escape);
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return w->IsClosed(); }));
        EXPECT_EQ(ZuvuroInterface::DoNotShowAssistantAtStartup, page % 2 == 1);
        // A window left open would be handed out again by the next Assistant(), already past its
        // first page, and upset the next turn's count.
        if (!w->IsClosed())
            w->Close();
    }
    ZuvuroInterface::DoNotShowAssistantAtStartup = false;
}

TEST(StartupAssistant, PageBackgroundIsWhiteWithAnOutlineInsideItsEdge) {
    Ref<AssistantWindow> w = Assistant();
    const QImage page = w->Get<Canvas>("Canvas2")->Render();
    ASSERT_EQ(page.size(), QSize(422, 306));
    EXPECT_EQ(page.pixelColor(0, 0), Qt::black);
    // The outline's far corner is one pixel short of the picture's last, (421, 305), in both
    // directions.
    EXPECT_EQ(page.pixelColor(420, 304), Qt::black);
    EXPECT_EQ(page.pixelColor(421, 305), Qt::white) << "the last column and row stay white";
    w->Close();
}

namespace {
class AboutBox : public ::testing::Test {
  protected:
    void SetUp() override {
        // The recorder stands in for the real opener, so no browser or mail program starts. It
        // holds this fixture, so TearDown must take it out before the fixture goes.
        SetURLOpener([this](const QString &a) { opened << a; });
    }
    void TearDown() override {
        SetURLOpener(nullptr);
        if (auto w = ExistingSingleWindow<AboutWindow>())
            w->Close();
    }
    // A press where the user would press, at window coordinates.
    static void PressAt(AboutWindow &w, int x, int y) {
        QWidget *content = w.ContentWidget();
        // childAt gives null where no child lies under the point; the content widget then takes
        // the press itself. The point is mapped because mouseClick expects the target's own
        // coordinates.
        QWidget *target = content->childAt(x, y);
        if (!target)
            target = content;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(content, QPoint(x, y)));
    }
    QStringList opened;
};
} // namespace

TEST_F(AboutBox, BuiltFromItsTable) {
    Ref<AboutWindow> w = about();
    EXPECT_TRUE(TestSupport::CheckBuiltForm(*w, AboutWindow::Table(), "about"));
    EXPECT_FALSE(w->Get<StaticText>("StaticVNP")->Text().isEmpty());
    EXPECT_FALSE(w->Get<StaticText>("StaticVersion")->Text().isEmpty());
}

// The links answer strictly inside their labels; any other press closes.
TEST_F(AboutBox, LinksOpenTheirAddressesAndOtherPressesClose) {
    struct Case {
        int X, Y;
        const char *Opens; // nullptr: the box closes
    };
    // The points sit on either side of the edges: column 339 answers and 338 does not, row 195
    // answers and 189 does not, and (400, 210) falls between the two links.
    const Case cases[] = {
        {339, 195, "web"},   {566, 204, "web"},   {400, 220, "mail"},  {338, 195, nullptr},
        {339, 189, nullptr}, {400, 210, nullptr}, {567, 220, nullptr}, {20, 20, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        opened.clear();
        Ref<AboutWindow> w = about();
        PressAt(*w, c.X, c.Y);
        if (!c.Opens) {
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_TRUE(w->IsClosed());
            continue;
        }
        EXPECT_FALSE(w->IsClosed());
        const QString expected = QLatin1String(c.Opens) == QLatin1String("web")
                                     ? AboutWindow::WebAddress()
                                     : "mailto:" + AboutWindow::SupportAddress();
        // The whole list is compared, so a second opening from one press would fail too.
        EXPECT_EQ(opened, QStringList{expected});
    }
}
