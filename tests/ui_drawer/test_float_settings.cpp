// The settings drawer: its form, its page buttons, its refill and the change
// rule that every bound control follows.
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PagePanel.h"
#include "framework/ui/PopupMenu.h"
#include "tests/support/FormCheck.h"
#include "tests/support/GuiHarness.h"
#include "tests/ui_drawer/DrawerTestSupport.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/drawer/FloatSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using DrawerTest::AllSettings;

TEST(SettingsDrawer, BuiltFromItsTableWithEveryPage) {
    Ref<FloatSettingsWindow> w = FloatSettings();
    EXPECT_FALSE(w->Visible()) << "the drawer is built hidden";
    const FormTable form = FloatSettingsWindow::Table();
    // The row count and the size below are fixed here on purpose: a control added to the table or
    // taken from it must change this number too.
    EXPECT_EQ(form.Rows.size(), 217u);
    EXPECT_TRUE(TestSupport::CheckBuiltForm(*w, form, "FloatSettings", w->Options()));
    EXPECT_EQ(w->Width(), 288);
    EXPECT_EQ(w->Height(), 646);
    // Each test here ends with Close(true), since a plain Close() only hides the drawer and the
    // next FloatSettings() would hand back the same one, with whatever this test left in it.
    w->Close(true);
}

TEST(SettingsDrawer, RefillChangesNoSettingAndPressesTheStoredPage) {
    SettingsRegistry::AssignDefaults(SettingsRegistry::Defaults::Gallery);
    ZuvuroStrings::SettingsPrefTab = 3;
    ZuvuroStrings::DirtyDoc = false;
    // A document with its title: an empty one alone is filled in with the
    // default title (the Plugins page's tests).
    ZuvuroStrings::PageTitle = QStringLiteral("Trip");
    Ref<FloatSettingsWindow> w = FloatSettings();
    // Taken after the drawer is made and before it is filled, so a difference below can only come
    // from ShowSettings, whose filling of the controls must not run their change rule.
    const auto before = AllSettings();
    w->ShowSettings();
    EXPECT_EQ(AllSettings(), before) << "filling the drawer writes nothing back";
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);
    EXPECT_FALSE(w->WarmingUp());
    // Of the eight page buttons exactly one is pressed, the one whose index is the stored page:
    // button 3 here, and the panel shows page 3 with it.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(w->Get<BevelButton>("BevelSettings", i)->Value(), i == 3) << i;
    EXPECT_EQ(w->Get<PagePanel>("TabPanelSection")->Value(), 3);

    // A page button shows its page and is remembered.
    w->BevelSettings_Action(6);
    EXPECT_EQ(ZuvuroStrings::SettingsPrefTab, 6);
    EXPECT_EQ(w->Get<PagePanel>("TabPanelSection")->Value(), 6);
    w->Close(true);
}

TEST(SettingsDrawer, AChangeWritesItsSettingAndMarksTheDocument) {
    SettingsRegistry::AssignDefaults(SettingsRegistry::Defaults::Gallery);
    Ref<FloatSettingsWindow> w = FloatSettings();
    w->ShowSettings();
    // Cleared after the fill and before the first change, so the mark checked further down is owed
    // to the four controls changed in between.
    ZuvuroStrings::DirtyDoc = false;
    std::vector<QString> heard;
    auto sub = SettingsRegistry::Listen([&](const QString &name) { heard.push_back(name); });

    // Cases: a pop-up storing row + 1, one storing row × 256, a check box,
    // a text field.
    w->Get<PopupMenu>("PopColumns")->SetListIndex(3);
    // Row 3 is stored as 3 + 1 = 4 columns; the quality pop-up below stores row 4 as 4 × 256 =
    // 1024.
    EXPECT_EQ(ZuvuroStrings::NumberColumns, 4);
    w->Get<PopupMenu>("PopupImageQuality")->SetListIndex(4);
    EXPECT_EQ(std::get<int>(SettingsRegistry::Current(
                  *SettingsRegistry::Find("ZuvuroFichiers.ImageQuality"))),
              1024);
    auto *title = w->Get<CheckBox>("CheckTitle");
    title->SetValue(!title->Value());
    EXPECT_EQ(std::get<bool>(
                  SettingsRegistry::Current(*SettingsRegistry::Find("ZuvuroStrings.TitlePut"))),
              title->Value());
    w->Get<EditField>("EditFieldBackupFolder")->SetText("backups");
    EXPECT_EQ(std::get<QString>(SettingsRegistry::Current(
                  *SettingsRegistry::Find("ZuvuroFichiers.OriginalsFolderName"))),
              "backups")
        << "a folder field is stored as typed, with no folder open";
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);
    // At least one notice for each of the four controls changed above; a lower bound, because one
    // change may be told more than once.
    EXPECT_GE(heard.size(), 4u);

    auto *sets = w->Get<PopupMenu>("PopupSettings");
    EXPECT_EQ(sets->ListIndex(), 1) << "the custom row is shown";
    // A custom set can be saved under a name but not removed, so the two buttons beside the bar
    // are enabled the opposite way round.
    EXPECT_TRUE(w->Get<BevelButton>("BevelSaveSettings")->Enabled());
    EXPECT_FALSE(w->Get<BevelButton>("BevelRemoveSettings")->Enabled());

    // The refill shows the settings again, a stored value beyond the rows
    // selecting none.
    ZuvuroStrings::NumberColumns = 40;
    w->ShowSettings();
    // Rows hold their number plus one, so 40 columns would need row 39. Without such a row nothing
    // is selected, and the stored 40 is not forced into the list's range.
    EXPECT_EQ(w->Get<PopupMenu>("PopColumns")->ListIndex(), -1);
    EXPECT_EQ(w->Get<EditField>("EditFieldBackupFolder")->Text(), "backups");
    w->Close(true);
}

// Another window's change (a script, the preferences window) reaches the
// drawer through the registry: the controls showing it are filled again
// once the change's handler has ended, and nothing is marked or written back.
TEST(SettingsDrawer, ASettingChangedElsewhereIsShownAndMarksNothing) {
    SettingsRegistry::AssignDefaults(SettingsRegistry::Defaults::Gallery);
    Ref<FloatSettingsWindow> w = FloatSettings();
    w->ShowSettings();
    ZuvuroStrings::DirtyDoc = false;
    auto *columns = w->Get<PopupMenu>("PopColumns");
    auto *title = w->Get<CheckBox>("CheckTitle");
    const bool titled = title->Value();
    // Assigned through the registry, not by writing the variable: the registry's notice is what
    // makes the drawer fill the control again.
    SettingsRegistry::Assign(*SettingsRegistry::Find("ZuvuroStrings.NumberColumns"), 5);
    SettingsRegistry::Assign(*SettingsRegistry::Find("ZuvuroStrings.TitlePut"), !titled);
    // The controls follow later, from the event loop, so the test waits for them. Five columns
    // show as row 4, and the title box must turn to the opposite of what it showed at first.
    EXPECT_TRUE(TestSupport::WaitUntil([&] {
        return columns->ListIndex() == 4 && title->Value() == !titled;
    })) << columns->ListIndex();
    EXPECT_EQ(ZuvuroStrings::NumberColumns, 5);
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc) << "showing a change is no change of the user's";
    EXPECT_FALSE(w->WarmingUp());
    w->Close(true);
}

TEST(SettingsDrawer, ClosingHidesTheSameDrawer) {
    Ref<FloatSettingsWindow> w = FloatSettings();
    w->Show();
    ZuvuroStrings::ShowSettingsWindow = true;
    // A plain Close() is refused with false: the drawer is hidden and its flag for being shown is
    // cleared, but the window lives on, as the comparison with FloatSettings() shows.
    EXPECT_FALSE(w->Close());
    EXPECT_FALSE(w->Visible());
    EXPECT_FALSE(ZuvuroStrings::ShowSettingsWindow);
    EXPECT_EQ(FloatSettings(), w);
    w->Close(true);
}

TEST(SettingsDrawer, TheRevealBarShowsTheOpenFolderInTheFileManager) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList revealed;
    // The handler holds a reference to this test's own list, so it has to be taken out again
    // before the test ends.
    BrowserHooks::WindowTargets().RevealItem = [&](const Ref<FolderItem> &item) {
        revealed << item->AbsolutePath();
    };
    Ref<FloatSettingsWindow> w = FloatSettings();
    // Without an open folder the bar's action must do nothing, and above all must not pass a null
    // folder to the handler, which reads its path.
    ZuvuroFichiers::SelectedFolder = nullptr;
    w->Get<BevelButton>("BevelReveal")->Action();
    EXPECT_TRUE(revealed.isEmpty()) << "no folder, nothing to show";
    ZuvuroFichiers::SelectedFolder = GetFolderItem(folder.path());
    w->Get<BevelButton>("BevelReveal")->Action();
    EXPECT_EQ(revealed, QStringList{ZuvuroFichiers::SelectedFolder->AbsolutePath()});
    ZuvuroFichiers::SelectedFolder = nullptr;
    BrowserHooks::WindowTargets().RevealItem = nullptr;
    w->Close(true);
}

TEST(SettingsDrawer, TheRemoveButtonShowsTheTrash) {
    Ref<FloatSettingsWindow> w = FloatSettings();
    Ref<Picture> icon = w->Get<BevelButton>("BevelRemoveSettings")->Icon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->Width(), 16);
    EXPECT_EQ(icon->Height(), 16);
    EXPECT_EQ(icon->Transparent, 1) << "its white is left out";
    w->Close(true);
}
