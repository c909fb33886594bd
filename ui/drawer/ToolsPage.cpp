/*
 * Runs the tools that act on the gallery's images: renaming, creator codes, icons, resizing and
 * restoring. Each push button sends a four-letter command through DrawerCommands, with the field's
 * text attached where the command needs it, and the work itself happens elsewhere. While one of
 * the three tool fields has the focus, its own button is the window's default button. The creator
 * field and its pop-up act on each other, so their two change handlers have to be read together.
 */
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
    // No step is taken during warm-up, so the field keeps the text it was given.
    if (w.WarmingUp())
        return;
    const int size = ZuvuroStrings::TailleAll;
    // Only the sign of step matters. Upwards, -3 gives 0 and 5 gives 6; downwards, 5 gives 4,
    // while 0 and -3 both give 0. There is no upper limit here: that is left to the Bounds of the
    // field's change rule.
    const int next = step > 0 ? (size < 0 ? 0 : size + 1) : (size > 0 ? size - 1 : 0);
    Field(w, "EditTailleAll")->SetText(QString::number(next));
}

} // namespace

std::vector<ChangeRule> ToolsPage::ChangeRules() {
    return {
        {.Control = "EditTailleAll", .Bounds = std::pair{0, LargestResize}},
    };
}

void ToolsPage::Refill() {
    const Ref<FolderItem> &folder = ZuvuroFichiers::SelectedFolder;
    // With no folder open the name field is emptied, so the last folder's name does not linger as
    // a proposal.
    Field(w_, "EditNomImages")->SetText(folder ? folder->Name() : QString());
    Field(w_, "EditCreator")->SetText(ZuvuroStrings::Crea);
}

void ToolsPage::EditNomImages_Open() {
    // Room for the thumbnail affix, which the thumbnails add to the name.
    EditField *field = Field(w_, "EditNomImages");
    // If the longest file name were 31 characters and the affix 3, the field would take 28. The
    // affix is measured once, as the field opens.
    field->SetLimitText(Text::IntVal(ZuvuroStrings::MaxFileName()) -
                        int(ZuvuroStrings::small.size()));
    field->AcceptTextDrop();
}

// Paired with the LostFocus handler below, which has to undo this, or the button would stay the
// default after the user moves to another field.
void ToolsPage::EditNomImages_GotFocus() {
    SetDefault(w_, "PushRenommer", true);
}

void ToolsPage::EditNomImages_LostFocus() {
    SetDefault(w_, "PushRenommer", false);
}

// A drop without text leaves the name untouched, unlike a drop on the creator field, which can
// empty it.
void ToolsPage::EditNomImages_DropObject(DragItem &item, int) {
    if (item.TextAvailable())
        Field(w_, "EditNomImages")->SetText(item.Text());
}

void ToolsPage::PushRenommer_Action() {
    // The name travels with the command as its NAME value, read from the field at the moment of
    // the click.
    DrawerCommands::Send(w_, QStringLiteral("RIMG"), Marks::Document, QStringLiteral("NAME"),
                         Field(w_, "EditNomImages")->Text());
}

void ToolsPage::EditCreator_Open() {
    Field(w_, "EditCreator")->AcceptFileDrop(QStringLiteral("any"));
}

void ToolsPage::EditCreator_GotFocus() {
    SetDefault(w_, "PushCreatorType", true);
}

void ToolsPage::EditCreator_LostFocus() {
    SetDefault(w_, "PushCreatorType", false);
}

void ToolsPage::EditCreator_DropObject(DragItem &item, int) {
    // The dropped file's own creator; a drop that carries no file, none.
    const Ref<FolderItem> file = item.FolderItemAvailable() ? item.FolderItem() : nullptr;
    Field(w_, "EditCreator")->SetText(file ? file->MacCreator() : QString());
}

void ToolsPage::EditCreator_TextChange() {
    // The pop-up is a menu of codes: it never shows a choice of its own.
    w_.Get<PopupMenu>(QStringLiteral("PopupMenuCreator"))->SetListIndex(-1);
}

void ToolsPage::PopupMenuCreator_Change() {
    PopupMenu *codes = w_.Get<PopupMenu>(QStringLiteral("PopupMenuCreator"));
    const int row = codes->ListIndex();
    // EditCreator_TextChange sets the pop-up to -1; this test keeps such a reset from being taken
    // for a choice.
    if (row < 0)
        return;
    // Only the first four characters are the code: a row reading "abcd Editor" puts "abcd" in the
    // field. The new text then clears the pop-up's selection through EditCreator_TextChange.
    Field(w_, "EditCreator")->SetText(codes->List(row).left(4));
}

void ToolsPage::PushCreatorType_Action() {
    DrawerCommands::Send(w_, QStringLiteral("CCRE"), Marks::Document, QStringLiteral("CREA"),
                         Field(w_, "EditCreator")->Text());
}

void ToolsPage::PushRemoveIcons_Action() {
    DrawerCommands::Send(w_, QStringLiteral("ERIC"), Marks::Document);
}

void ToolsPage::PushAddIcons_Action() {
    // The one command on this page sent with Marks::Nothing; the others mark the document.
    DrawerCommands::Send(w_, QStringLiteral("MKIC"), Marks::Nothing);
}

void ToolsPage::EditTailleAll_GotFocus() {
    SetDefault(w_, "PushResizeAll", true);
}

void ToolsPage::EditTailleAll_LostFocus() {
    SetDefault(w_, "PushResizeAll", false);
}

void ToolsPage::DimensionArrowsAll_Up() {
    StepSize(w_, +1);
}

void ToolsPage::DimensionArrowsAll_Down() {
    StepSize(w_, -1);
}

void ToolsPage::PushResizeAll_Action() {
    // Sent without the size, whereas the rename and creator commands carry their field's text.
    DrawerCommands::Send(w_, QStringLiteral("RSZI"), Marks::Document);
}

void ToolsPage::PushRestoreAllImages_Action() {
    DrawerCommands::Send(w_, QStringLiteral("RORG"), Marks::Document);
}
