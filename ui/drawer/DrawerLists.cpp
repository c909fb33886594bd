/*
 * Fills the drawer's pop-up lists and matches stored choices against their rows. Library lists
 * keep row 0 for the none text, and the row searches rely on that layout.
 */
#include "ui/drawer/DrawerLists.h"

#include "core/images/DecorationLibrary.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Fonts.h"
#include "framework/ui/PopupMenu.h"

namespace DrawerLists {

void FillLibraryList(PopupMenu &popup, const QString &kind) {
    popup.DeleteAllRows();
    popup.AddRow(ZuvuroStrings::NoneName());
    popup.SetListIndex(0);
    for (const Ref<FolderItem> &entry : ZuvuroFichiers::DecorationEntries(kind))
        popup.AddRow(entry->Name());
}

// Row 0 is reached only through the none test, so the search starts at 1; a none name in an empty
// list gives -1.
int RowOfName(const PopupMenu &popup, const QString &name) {
    if (ZuvuroStrings::IsNoneName(name))
        return popup.ListCount() > 0 ? 0 : -1;
    for (int row = 1; row < popup.ListCount(); ++row)
        if (Text::Equals(popup.List(row), name))
            return row;
    return -1;
}

void SelectStoredRow(PopupMenu &popup, int storedRow, const QString &storedName) {
    // Number and name must both agree: if row 3 was stored for a name that now stands in row 4,
    // row 0 is selected, because the name is not searched for elsewhere.
    const bool shown = storedRow >= 0 && storedRow < popup.ListCount() &&
                       (storedRow == 0 ? ZuvuroStrings::IsNoneName(storedName)
                                       : Text::Equals(popup.List(storedRow), storedName));
    popup.SetListIndex(shown ? storedRow : 0);
}

void FillFonts(PopupMenu &popup, int storedPosition) {
    popup.DeleteAllRows();
    const int count = FontCount();
    for (int i = 0; i < count; ++i)
        popup.AddRow(Font(i));
    popup.SetListIndex(storedPosition >= 0 && storedPosition < count ? storedPosition : 0);
}

void Store(const char *setting, const SettingsRegistry::Value &value) {
    SettingsRegistry::Assign(SettingsRegistry::Named(setting), value);
}

} // namespace DrawerLists
