// The drawer with the keyboard alone: Tab runs from the frame above the
// shown page (the reveal bar, the page buttons) through the page as it shows
// its controls to the settings-set bar below, and reaches every control a
// click operates (tests/ui_forms/test_keyboard_order.cpp holds every page to
// its layout); Space on
// a page button shows its page; the step arrows beside a size are reached
// too and step it by the arrow keys.
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PagePanel.h"
#include "framework/ui/UpDownArrows.h"
#include "tests/support/GuiHarness.h"
#include "ui/drawer/FloatSettings.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString NameOf(const Control &c) {
    return c.IsArrayMember() ? QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index()) : c.Name();
}

::Control *Find(const Window &w, const QString &name) {
    for (int i = 0; i < w.ControlCount(); ++i)
        if (NameOf(*w.Control(i)) == name)
            return w.Control(i);
    return nullptr;
}

// The controls Tab visits from the first, once round.
QStringList TabRound(FloatSettingsWindow &w, const QString &first) {
    QStringList seen;
    Find(w, first)->SetFocus();
    TestSupport::WaitUntil([&] { return w.Focus() == Find(w, first); });
    seen << first;
    for (int i = 0; i < 400 && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ::Control *now = w.Focus();
        if (!now || NameOf(*now) == first)
            break;
        seen << NameOf(*now);
    }
    return seen;
}

class DrawerKeyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        SettingsRegistry::AssignDefaults(SettingsRegistry::Defaults::Gallery);
        ZuvuroStrings::SettingsPrefTab = 0;
        drawer = FloatSettings();
        drawer->ShowSettings();
        drawer->Show();
        drawer->NativeWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(drawer->NativeWindow()));
    }
    void TearDown() override { drawer->Close(true); }
    Ref<FloatSettingsWindow> drawer;
};

TEST_F(DrawerKeyboard, TabRunsThroughTheFrameAndThePageAsTheyShow) {
    const QStringList round = TabRound(*drawer, QStringLiteral("BevelReveal"));
    // The reveal bar and the page buttons above the page, then the HTML page
    // row by row (each colour's check box before its well, each field before
    // its "..." button), then the settings-set bar below it.
    const QStringList expected =
        QStringLiteral("BevelReveal BevelSettings(0) BevelSettings(1) BevelSettings(2) "
                       "BevelSettings(3) BevelSettings(4) BevelSettings(5) BevelSettings(6) "
                       "BevelSettings(7) "
                       "Checkhtml cvhtml CheckText cvText CheckLien CVLien CheckLienVisit "
                       "CVLienVisit CheckLienActif CVLienActif "
                       "EditFieldMetaContent BevelEditContent EditFieldMetaKeywords "
                       "BevelEditKeywords EditFieldHead BevelEditHead EditFieldEntete "
                       "BevelEditHeader EditFieldPiedPage BevelEditFooter "
                       "CheckHTMLinEntete CheckImagesAsIndex "
                       "EditFieldStringPrevious BevelEditStringPrevious EditFieldStringNext "
                       "BevelEditStringNext EditFieldStringHome BevelEditStringHome "
                       "EditFieldStringSlideshow BevelEditStringSlideshow "
                       "PopupSettings")
            .split(QLatin1Char(' '));
    EXPECT_EQ(round, expected);
    for (const QString &name : round)
        EXPECT_TRUE(Find(*drawer, name)->Widget()->isVisible())
            << name.toStdString() << " is not shown";
}

TEST_F(DrawerKeyboard, SpaceOnAPageButtonShowsItsPage) {
    auto *button = drawer->Get<BevelButton>("BevelSettings", 6);
    button->SetFocus();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return button->HasFocus(); }));
    QTest::keyClick(button->Widget(), Qt::Key_Space);
    EXPECT_TRUE(TestSupport::WaitUntil(
        [&] { return drawer->Get<PagePanel>("TabPanelSection")->Value() == 6; }));
    EXPECT_EQ(ZuvuroStrings::SettingsPrefTab, 6);
    // Tab now runs through the Copyright page, its colour well too.
    const QStringList round = TabRound(*drawer, QStringLiteral("BevelSettings(6)"));
    EXPECT_TRUE(round.contains("PopTextSizeCopyright")) << round.join(' ').toStdString();
    EXPECT_TRUE(round.contains("CvCopyright")) << round.join(' ').toStdString();
    EXPECT_FALSE(round.contains("cvhtml"));
}

TEST_F(DrawerKeyboard, TabReachesTheStepArrowsAndTheArrowKeysStepTheSize) {
    const struct {
        int page;
        const char *arrows, *field;
        int *size;
    } cases[] = {{1, "DimensionArrows", "EditTaille", &ZuvuroStrings::Taille},
                 {5, "DimensionArrowsAll", "EditTailleAll", &ZuvuroStrings::TailleAll}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arrows);
        auto *page = drawer->Get<BevelButton>("BevelSettings", c.page);
        page->SetFocus();
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return page->HasFocus(); }));
        QTest::keyClick(page->Widget(), Qt::Key_Space);
        ASSERT_TRUE(TestSupport::WaitUntil(
            [&] { return drawer->Get<PagePanel>("TabPanelSection")->Value() == c.page; }));
        const QStringList round =
            TabRound(*drawer, QStringLiteral("BevelSettings(%1)").arg(c.page));
        ASSERT_TRUE(round.contains(c.arrows)) << round.join(' ').toStdString();

        auto *arrows = drawer->Get<UpDownArrows>(c.arrows);
        arrows->SetFocus();
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return arrows->HasFocus(); }));
        const int before = *c.size;
        QTest::keyClick(arrows->Widget(), Qt::Key_Up);
        EXPECT_EQ(*c.size, before + 1);
        EXPECT_EQ(drawer->Get<EditField>(c.field)->Text(), QString::number(before + 1));
        QTest::keyClick(arrows->Widget(), Qt::Key_Down);
        QTest::keyClick(arrows->Widget(), Qt::Key_Down);
        EXPECT_EQ(*c.size, before - 1);
        EXPECT_TRUE(arrows->HasFocus()) << "the arrow keys step; they do not move the focus";
    }
}

} // namespace
