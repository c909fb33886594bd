#pragma once
#include "core/settings/SettingsRegistry.h"

#include <QString>

class PopupMenu;

// The drawer's lists that the settings fill rather than the form: the
// decorations of the library (frames, buttons, backgrounds, watermark
// pictures) and the installed fonts. Row 0 of a library list is the none
// text and stands for no decoration; rows 1 and up are the library's
// entries, the user's overlay first. Names compare without regard to case,
// as the library finds its entries.
namespace DrawerLists {

// Rebuilds a library list from the library folder kind ("frames",
// "nextprevious", "Home", "backplanes", "copyrights") and selects row 0.
void FillLibraryList(PopupMenu &popup, const QString &kind);
// The row that shows name (row 0 for the none text); -1 when no row does.
int RowOfName(const PopupMenu &popup, const QString &name);
// Selects the stored row when it is a row of the list that shows the stored
// name, row 0 otherwise; the settings are left as they are.
void SelectStoredRow(PopupMenu &popup, int storedRow, const QString &storedName);

// Rebuilds a font list, one row per installed font in the system's order,
// and selects the stored position, or row 0 when there is no such font.
void FillFonts(PopupMenu &popup, int storedPosition);

// Stores a setting through the registry, so that its listeners hear it.
void Store(const char *setting, const SettingsRegistry::Value &value);

} // namespace DrawerLists
