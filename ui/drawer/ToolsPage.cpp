#include "ui/drawer/ToolsPage.h"

#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/DragItem.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "ui/drawer/DrawerCommands.h"
#include "ui/drawer/FloatSettings.h"

namespace ToolsPage {

namespace {

using DrawerCommands::Marks;

EditField *Field(FloatSettingsWindow &w, const char *name) {
    return w.Get<EditField>(QString::fromLatin1(name));
}

void SetDefault(FloatSettingsWindow &w, const char *button, bool on) {
    w.Get<PushButton>(QString::fromLatin1(button))->SetDefault(on);
}

// The arrows step the size and show it in the field, whose own change
// stores it and marks the document.
void StepSize(FloatSettingsWindow &w, int step) {
    if (w.WarmingUp())
        return;
    const int size = ZuvuroStrings::TailleAll;
    const int next = step > 0 ? (size < 0 ? 0 : size + 1) : (size > 0 ? size - 1 : 0);
    Field(w, "EditTailleAll")->SetText(QString::number(next));
}

} // namespace

std::vector<ChangeRule> ChangeRules() {
    return {
        {.Control = "EditTailleAll", .Bounds = std::pair{0, LargestResize}},
    };
}

void Refill(FloatSettingsWindow &w) {
    const Ref<FolderItem> &folder = ZuvuroFichiers::SelectedFolder;
    Field(w, "EditNomImages")->SetText(folder ? folder->Name() : QString());
    Field(w, "EditCreator")->SetText(ZuvuroStrings::Crea);
}

void EditNomImages_Open(FloatSettingsWindow &w) {
    // Room for the thumbnail affix, which the thumbnails add to the name.
    EditField *field = Field(w, "EditNomImages");
    field->SetLimitText(Text::IntVal(ZuvuroStrings::MaxFileName()) -
                        int(ZuvuroStrings::small.size()));
    field->AcceptTextDrop();
}

void EditNomImages_GotFocus(FloatSettingsWindow &w) {
    SetDefault(w, "PushRenommer", true);
}

void EditNomImages_LostFocus(FloatSettingsWindow &w) {
    SetDefault(w, "PushRenommer", false);
}

void EditNomImages_DropObject(FloatSettingsWindow &w, DragItem &item, int) {
    if (item.TextAvailable())
        Field(w, "EditNomImages")->SetText(item.Text());
}

void PushRenommer_Action(FloatSettingsWindow &w) {
    DrawerCommands::Send(w, QStringLiteral("RIMG"), Marks::Document, QStringLiteral("NAME"),
                         Field(w, "EditNomImages")->Text());
}

void EditCreator_Open(FloatSettingsWindow &w) {
    Field(w, "EditCreator")->AcceptFileDrop(QStringLiteral("any"));
}

void EditCreator_GotFocus(FloatSettingsWindow &w) {
    SetDefault(w, "PushCreatorType", true);
}

void EditCreator_LostFocus(FloatSettingsWindow &w) {
    SetDefault(w, "PushCreatorType", false);
}

void EditCreator_DropObject(FloatSettingsWindow &w, DragItem &item, int) {
    // The dropped file's own creator; a drop that carries no file, none.
    const Ref<FolderItem> file = item.FolderItemAvailable() ? item.FolderItem() : nullptr;
    Field(w, "EditCreator")->SetText(file ? file->MacCreator() : QString());
}

void EditCreator_TextChange(FloatSettingsWindow &w) {
    // The pop-up is a menu of codes: it never shows a choice of its own.
    w.Get<PopupMenu>(QStringLiteral("PopupMenuCreator"))->SetListIndex(-1);
}

void PopupMenuCreator_Change(FloatSettingsWindow &w) {
    PopupMenu *codes = w.Get<PopupMenu>(QStringLiteral("PopupMenuCreator"));
    const int row = codes->ListIndex();
    if (row < 0)
        return;
    Field(w, "EditCreator")->SetText(codes->List(row).left(4));
}

void PushCreatorType_Action(FloatSettingsWindow &w) {
    DrawerCommands::Send(w, QStringLiteral("CCRE"), Marks::Document, QStringLiteral("CREA"),
                         Field(w, "EditCreator")->Text());
}

void PushRemoveIcons_Action(FloatSettingsWindow &w) {
    DrawerCommands::Send(w, QStringLiteral("ERIC"), Marks::Document);
}

void PushAddIcons_Action(FloatSettingsWindow &w) {
    DrawerCommands::Send(w, QStringLiteral("MKIC"), Marks::Nothing);
}

void EditTailleAll_GotFocus(FloatSettingsWindow &w) {
    SetDefault(w, "PushResizeAll", true);
}

void EditTailleAll_LostFocus(FloatSettingsWindow &w) {
    SetDefault(w, "PushResizeAll", false);
}

void DimensionArrowsAll_Up(FloatSettingsWindow &w) {
    StepSize(w, +1);
}

void DimensionArrowsAll_Down(FloatSettingsWindow &w) {
    StepSize(w, -1);
}

void PushResizeAll_Action(FloatSettingsWindow &w) {
    DrawerCommands::Send(w, QStringLiteral("RSZI"), Marks::Document);
}

void PushRestoreAllImages_Action(FloatSettingsWindow &w) {
    DrawerCommands::Send(w, QStringLiteral("RORG"), Marks::Document);
}

} // namespace ToolsPage
