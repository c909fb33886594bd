// The browser window's toolbar on a plain window, offscreen: its items,
// clicks, enabling and selection, as the window and the shell use them.
#include "framework/graphics/Picture.h"
#include "framework/ui/Toolbar.h"
#include "platform/toolbar/HIToolbar.h"
#include "platform/toolbar/HIToolbarItem.h"
#include "platform/toolbar/HIToolbarModule.h"
#include "tests/platform/ToolbarTestSupport.h"
#include "tests/support/GuiHarness.h"

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

using TestSupport::ToolbarItemId;

namespace {

class BrowserToolbar : public ToolbarFixture {};

} // namespace

TEST_F(BrowserToolbar, HoldsTheDefaultItemsInOrderWithTheStandardItemsInTheirPlaces) {
    ASSERT_TRUE(Open());
    const QStringList defaults = TestSupport::BrowserDefaultIdentifiers();
    ASSERT_EQ(defaults.size(), 22);
    EXPECT_EQ(ShownIdentifiers(), defaults);
    QStringList items;
    for (const Ref<HIToolbarItem> &item : toolbar->Items())
        items << item->Identifier();
    EXPECT_EQ(items, defaults);
    // Customise first, separators at 2 and 6, the flexible space at 20.
    EXPECT_EQ(items[0], StandardToolbarItem::Customize);
    EXPECT_EQ(items[1], StandardToolbarItem::Separator);
    EXPECT_EQ(items[5], StandardToolbarItem::Separator);
    EXPECT_EQ(items[19], StandardToolbarItem::FlexibleSpace);
    EXPECT_FALSE(items.contains(StandardToolbarItem::Space));
    EXPECT_EQ(toolbar->Count(), 29);
    EXPECT_TRUE(toolbar->IsCustomizable());
    EXPECT_TRUE(toolbar->Visible());

    // Each own item from its initial state, with its look on the action.
    for (const QString name : {"step1", "step2", "step3", "save", "delete", "settings"}) {
        QAction *action = ActionOf(name);
        ASSERT_TRUE(action) << name;
        const bool disabled = name == QLatin1String("step2") || name == QLatin1String("step3");
        EXPECT_EQ(action->isEnabled(), !disabled) << name;
        EXPECT_FALSE(action->isChecked()) << name;
        EXPECT_FALSE(action->icon().isNull()) << name;
        EXPECT_FALSE(action->text().isEmpty()) << name;
        EXPECT_FALSE(action->toolTip().isEmpty()) << name;
    }
    EXPECT_EQ(ActionOf("delete")->text(), "Delete");
    const Ref<HIToolbarItem> step1 = toolbar->Item(ToolbarItemId("step1"));
    ASSERT_TRUE(step1);
    EXPECT_EQ(step1->Caption(), "Step1");
    // The help tags live in the object that set them.
    EXPECT_EQ(step1->HelpTag(), "");

    const QString shot = TestSupport::SaveScreenshot(*window, "toolbar_default");
    EXPECT_FALSE(shot.isEmpty());
}

TEST_F(BrowserToolbar, ARefusedIdentifierMakesNothing) {
    ASSERT_TRUE(Open());
    const int before = int(toolbar->Items().size());
    int errors = 0;
    toolbar->Error = [&](int32_t) { ++errors; };
    // Not the program's: the owner refuses it and nothing is made.
    toolbar->AppendItem("com.example.other");
    EXPECT_EQ(int(toolbar->Items().size()), before);
    EXPECT_FALSE(window->NativeWindow()->findChild<QAction *>("com.example.other"));
    // A standard identifier is left to the toolbar, and AppendItem adds
    // only what the owner accepts.
    toolbar->AppendItem(StandardToolbarItem::Space);
    EXPECT_EQ(int(toolbar->Items().size()), before);
    // The program's prefix is claimed even for a name without an item.
    toolbar->AppendItem(ToolbarItemId("selectable"));
    ASSERT_EQ(int(toolbar->Items().size()), before + 1);
    const Ref<HIToolbarItem> plain = toolbar->Item(ToolbarItemId("selectable"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Caption(), "");
    EXPECT_TRUE(plain->Enabled());
    EXPECT_EQ(errors, 0);
}

TEST_F(BrowserToolbar, AClickCarriesTheIdentifierAndSelectsNothingByItself) {
    ASSERT_TRUE(Open());
    QAction *crop = nullptr;
    toolbar->AppendItem(ToolbarItemId("crop"));
    crop = ActionOf("crop");
    ASSERT_TRUE(crop);
    ActionOf("step1")->trigger();
    crop->trigger();
    EXPECT_EQ(clicks, (QStringList{ToolbarItemId("step1"), ToolbarItemId("crop")}));

    // Selected by its owner, the item stays selected through a click until
    // the owner changes it.
    const Ref<HIToolbarItem> item = toolbar->Item(ToolbarItemId("crop"));
    item->SetSelected(true);
    EXPECT_TRUE(crop->isChecked());
    crop->trigger();
    EXPECT_TRUE(crop->isChecked());
    EXPECT_TRUE(toolbar->Item(ToolbarItemId("crop"))->Selected());

    // The button the user presses reports the same.
    auto *bar = window->NativeWindow()->findChild<QToolBar *>("HIToolbarMain");
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(ActionOf("slideshow")));
    ASSERT_TRUE(button);
    button->click();
    EXPECT_EQ(clicks.last(), ToolbarItemId("slideshow"));

    // Once the toolbar has left the registry, clicks go unreported.
    toolbar->Destroy();
    ActionOf("step1")->trigger();
    EXPECT_EQ(clicks.size(), 4);
}

TEST_F(BrowserToolbar, EnablingAndSelectingReachTheAction) {
    ASSERT_TRUE(Open());
    const Ref<HIToolbarItem> save = toolbar->Item(ToolbarItemId("save"));
    ASSERT_TRUE(save);
    QAction *action = ActionOf("save");
    save->SetEnabled(false);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(save->Enabled());
    save->SetSelected(true);
    EXPECT_TRUE(action->isChecked());
    // Only the selected bit is set.
    EXPECT_TRUE(save->Selected());
    EXPECT_FALSE(save->CantBeRemoved());
    EXPECT_FALSE(save->AllowDuplicates());
    EXPECT_FALSE(save->AnchoredLeft());
    save->SetCantBeRemoved(true);
    EXPECT_TRUE(save->Selected());
    save->SetSelected(false);
    EXPECT_FALSE(action->isChecked());
    EXPECT_TRUE(save->CantBeRemoved());

    // What the shell does by the action's name shows through the item.
    action->setEnabled(true);
    action->setCheckable(true);
    action->setChecked(true);
    EXPECT_TRUE(toolbar->Item(ToolbarItemId("save"))->Enabled());
    EXPECT_TRUE(toolbar->Item(ToolbarItemId("save"))->Selected());

    // Two lookups are two objects on one item.
    const Ref<HIToolbarItem> again = toolbar->Item(ToolbarItemId("save"));
    EXPECT_NE(again.raw(), save.raw());
    EXPECT_EQ(again->Handle(), save->Handle());
}

TEST_F(BrowserToolbar, ARemovedItemLeavesNoActionAndComesBackInItsInitialState) {
    ASSERT_TRUE(Open());
    const QString id = ToolbarItemId("save");
    toolbar->Item(id)->SetEnabled(false);
    const Ref<HIToolbarItem> stale = toolbar->Item(id);
    const QStringList shown = ShownIdentifiers();
    const int at = int(shown.indexOf(id));
    ASSERT_GE(at, 0);
    toolbar->RemoveItem(at);
    EXPECT_FALSE(ActionOf("save"));
    EXPECT_FALSE(toolbar->Item(id));
    TestSupport::ProcessEvents();
    EXPECT_FALSE(ActionOf("save"));
    // The object of the removed item answers as for a missing item.
    EXPECT_EQ(stale->Identifier(), "");
    EXPECT_FALSE(stale->Enabled());
    stale->SetEnabled(true);

    toolbar->AppendItem(id);
    ASSERT_TRUE(ActionOf("save"));
    EXPECT_TRUE(ActionOf("save")->isEnabled());
    EXPECT_EQ(ShownIdentifiers().last(), id);
    // step2 added again starts disabled, whatever it was before.
    toolbar->Item(ToolbarItemId("step2"))->SetEnabled(true);
    const int step2 = int(ShownIdentifiers().indexOf(ToolbarItemId("step2")));
    toolbar->RemoveItem(step2);
    toolbar->InsertItem(step2, ToolbarItemId("step2"));
    EXPECT_EQ(ShownIdentifiers().indexOf(ToolbarItemId("step2")), step2);
    EXPECT_FALSE(ActionOf("step2")->isEnabled());
}

TEST_F(BrowserToolbar, TheToolbarsOwnOperations) {
    ASSERT_TRUE(Open());
    // Registration keeps the first order and each identifier once.
    toolbar->RegisterToolbarItem(ToolbarItemId("save"));
    EXPECT_EQ(toolbar->Count(), 29);
    EXPECT_EQ(toolbar->IndexOf(ToolbarItemId("nothing")), -1);
    EXPECT_EQ(toolbar->Item(0), StandardToolbarItem::Customize);
    EXPECT_THROW(toolbar->Item(29), OutOfBoundsException);
    EXPECT_EQ(toolbar->Identifier(), "org.vignora.Vignora.maintoolbar");

    // The change events, one kind each.
    QStringList raised;
    toolbar->ItemAdded = [&] { raised << "added"; };
    toolbar->ItemRemoved = [&] { raised << "removed"; };
    toolbar->DisplayModeChanged = [&] { raised << "mode"; };
    toolbar->DisplaySizeChanged = [&] { raised << "size"; };
    toolbar->LayoutChanged = [&] { raised << "layout"; };
    for (int kind : {4, 5, 6, 7, 8, 9, 10})
        toolbar->TriggerEvent(kind);
    EXPECT_EQ(raised, (QStringList{"added", "removed", "mode", "size", "layout"}));
    raised.clear();
    toolbar->SetDisplayMode(2);
    toolbar->SetDisplaySize(2);
    EXPECT_EQ(toolbar->DisplayMode(), 2);
    EXPECT_EQ(toolbar->DisplaySize(), 2);
    EXPECT_EQ(raised, (QStringList{"mode", "size"}));
    auto *bar = window->NativeWindow()->findChild<QToolBar *>("HIToolbarMain");
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(bar->iconSize(), QSize(24, 24));

    // Customisable sets bit 1 and leaves the auto-save bit alone.
    toolbar->SetIsCustomizable(false);
    EXPECT_FALSE(toolbar->IsCustomizable());
    toolbar->SetIsCustomizable(true);
    EXPECT_TRUE(toolbar->IsCustomizable());

    toolbar->SetVisible(false);
    EXPECT_FALSE(toolbar->Visible());
    EXPECT_TRUE(bar->isHidden());
    toolbar->SetVisible(true);
    EXPECT_TRUE(toolbar->Visible());

    // An out-of-range display mode is a failing status.
    QList<int32_t> errors;
    toolbar->Error = [&](int32_t code) { errors << code; };
    toolbar->SetDisplayMode(9);
    EXPECT_EQ(errors, (QList<int32_t>{HIToolbox::paramErr}));
}

TEST_F(BrowserToolbar, AToolbarWithoutWindowOrRegistration) {
    // Before Create there is no window to show the toolbar on.
    HIToolbar alone;
    EXPECT_THROW(alone.SetVisible(true), NilObjectException);
    EXPECT_THROW((void)alone.Visible(), NilObjectException);
    EXPECT_TRUE(alone.GetDefaultItems().isEmpty());
    EXPECT_FALSE(alone.CreateItem(MakeRef<HIToolbarItem>(QString("x"))));
    // Create without a window raises once the toolbar is made and registered.
    auto orphan = MakeRef<HIToolbar>();
    EXPECT_THROW(orphan->Create(nullptr, "org.vignora.Test.toolbar", "org.vignora.Test"),
                 NilObjectException);
    EXPECT_EQ(HIToolbarModule::FindToolbar(orphan->Handle()).raw(), orphan.raw());
    orphan->Destroy();
    EXPECT_FALSE(HIToolbarModule::FindToolbar(orphan->Handle()));

    // A second toolbar for a window that carries one fails with a status.
    ASSERT_TRUE(Open());
    auto second = MakeRef<HIToolbar>("Second");
    QList<int32_t> errors;
    second->Error = [&](int32_t code) { errors << code; };
    EXPECT_FALSE(second->Create(window.raw(), "org.vignora.Test.second", "org.vignora.Test"));
    EXPECT_EQ(errors.size(), 1);
    second->Destroy();
}

TEST_F(BrowserToolbar, TheWindowLosesItsSeparatorLine) {
    ASSERT_TRUE(Open());
    EXPECT_TRUE(HIToolbox::GetWindowAttributes(window.raw()) & 2048);
    EXPECT_TRUE(HIToolbox::GetWindowAttributes(window.raw()) & 64);
    HIToolbarModule::HasNoMetalSeparator(window.raw(), false);
    EXPECT_FALSE(HIToolbox::GetWindowAttributes(window.raw()) & 2048);
    EXPECT_TRUE(HIToolbox::GetWindowAttributes(window.raw()) & 64);
    EXPECT_THROW(HIToolbarModule::HasNoMetalSeparator(nullptr, true), NilObjectException);
}
