/*
 * Keeps the decoration pop-ups, the title and the title's two colour swatches in step with the
 * settings. Each decoration is a table row holding its pop-up, library folder, settings and
 * loader, so filling, reselecting and changing run the same code for all of them. LoadLists has to
 * fill the pop-ups before Refill can find a stored row in them. A user's choice then runs the
 * other way: name and row are stored first, the pictures are loaded from the stored name, and the
 * document and the window are marked.
 */
#include "ui/drawer/PluginsPage.h"

#include "core/host/HostServices.h"
#include "core/images/DecorationLibrary.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Exceptions.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/DragItem.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PopupMenu.h"
#include "ui/drawer/DrawerControls.h"
#include "ui/drawer/DrawerLists.h"
#include "ui/drawer/FloatSettings.h"

namespace {

// One decoration list: its pop-up, its library folder, the settings of its
// name and row, and how the chosen entry's pictures are loaded (nothing is
// loaded for row 0 unless the kind says so).
struct Decoration {
    const char *Popup;
    const char *Folder;
    const char *NameSetting;
    const char *RowSetting;
    // Name and Row point at the live settings variables, which LoadLists and Refill read directly;
    // the two strings above name the settings that DecorationChanged writes.
    QString *Name;
    int *Row;
    // A plain function pointer, so the loader can capture nothing and takes the chosen name from
    // the settings variable. That name must be stored before the call.
    void (*Load)();
    void (*Clear)(); // row 0; nullptr leaves the pictures as they are
};

// Only the background has a Clear. For frames, next and previous buttons and home buttons,
// choosing row 0 changes the stored name and row but leaves the loaded pictures alone.
const Decoration kDecorations[] = {
    {"PopupCadres", "frames", "ZuvuroFichiers.CadreName", "ZuvuroFichiers.CadreIndex",
     &ZuvuroFichiers::CadreName, &ZuvuroFichiers::CadreIndex,
     [] { ZuvuroFichiers::LoadFramePictures(); }, nullptr},
    {"PopupBackPlanes", "backplanes", "ZuvuroFichiers.BackPlaneName",
     "ZuvuroFichiers.BackPlaneIndex", &ZuvuroFichiers::BackPlaneName,
     &ZuvuroFichiers::BackPlaneIndex,
     [] {
         ZuvuroFichiers::BackPlane =
             ZuvuroFichiers::GetBackPlaneFromString(ZuvuroFichiers::BackPlaneName);
     },
     [] { ZuvuroFichiers::BackPlane = nullptr; }},
    {"PopupNextPrevious", "nextprevious", "ZuvuroFichiers.NextPreviousName",
     "ZuvuroFichiers.NextPreviousIndex", &ZuvuroFichiers::NextPreviousName,
     &ZuvuroFichiers::NextPreviousIndex,
     [] {
         // One set name yields both pictures, so the next and previous buttons come from the same
         // set.
         const QString &set = ZuvuroFichiers::NextPreviousName;
         ZuvuroFichiers::NextPicture = ZuvuroFichiers::GetNextFromString(set);
         ZuvuroFichiers::PreviousPicture = ZuvuroFichiers::GetPreviousFromString(set);
     },
     nullptr},
    {"PopupHome", "Home", "ZuvuroFichiers.HomeName", "ZuvuroFichiers.HomeIndex",
     &ZuvuroFichiers::HomeName, &ZuvuroFichiers::HomeIndex,
     [] {
         ZuvuroFichiers::HomePicture = ZuvuroFichiers::GetHomeFromString(ZuvuroFichiers::HomeName);
     },
     nullptr},
};

PopupMenu *PopupOf(FloatSettingsWindow &w, const Decoration &d) {
    return w.Get<PopupMenu>(QString::fromLatin1(d.Popup));
}

// Common path of the four pop-up handlers. During warm-up it returns before storing anything, so
// rows selected while the window is being set up do not count as the user's choices.
void DecorationChanged(FloatSettingsWindow &w, const Decoration &d) {
    if (w.WarmingUp())
        return;
    PopupMenu *popup = PopupOf(w, d);
    const int row = popup->ListIndex();
    // A negative row means that nothing is selected, so the stored decoration is kept.
    if (row < 0)
        return;
    // Row 0 is stored under NoneName whatever text the pop-up shows there; any other row is stored
    // by its own text.
    DrawerLists::Store(d.NameSetting, row == 0 ? ZuvuroStrings::NoneName() : popup->List(row));
    DrawerLists::Store(d.RowSetting, row);
    // Runs after both stores because the loaders read the name just written.
    if (row > 0)
        d.Load();
    else if (d.Clear)
        d.Clear();
    ZuvuroStrings::DirtyDoc = true;
    w.MakeSettingsWindowModified(true);
}

// Compares the characters, as two equal literals need not share one address. A misspelt name in a
// handler throws at its first change.
const Decoration &Named(const char *popup) {
    for (const Decoration &d : kDecorations)
        if (qstrcmp(d.Popup, popup) == 0)
            return d;
    throw NilObjectException(QStringLiteral("no decoration list ") + QString::fromLatin1(popup));
}

EditField *Title(FloatSettingsWindow &w) {
    return w.Get<EditField>(QStringLiteral("EditTitle"));
}

struct Swatch {
    const char *Canvas;
    const char *Colour;
    DrawerControls::LocalText Prompt;
};

const Swatch kSwatches[] = {
    {"CvTitleColor", "ZuvuroHTML.ColorTitle", {"ZuvuroStrings.StaticTitleColor", "Title color"}},
    {"CvTitleBackground",
     "ZuvuroFichiers.ColorBackTitle",
     {"ZuvuroStrings.StaticTitleBackgroundColor", "Banner background color"}},
};

// Both the click and the paint go through this lookup, so a swatch cannot show one setting and
// edit another.
const Swatch &SwatchOf(const Canvas &canvas) {
    for (const Swatch &s : kSwatches)
        if (canvas.Name() == QLatin1String(s.Canvas))
            return s;
    throw NilObjectException(QStringLiteral("no colour for ") + canvas.Name());
}

bool Banner(const FloatSettingsWindow &w) {
    return DrawerRules::Checked(w, QStringLiteral("CheckTitleAsBanner"));
}
// True only when the title is a banner and the banner does not borrow the page's background. It is
// used as a rule's condition by itself and again as part of the background swatch's condition.
bool OwnBannerBackground(const FloatSettingsWindow &w) {
    return Banner(w) && !DrawerRules::Checked(w, QStringLiteral("CheckHTMLBackAsBannerBack"));
}

} // namespace

std::vector<ChangeRule> PluginsPage::ChangeRules() {
    return {
        {.Control = "EditTitle",
         .MarksModified = false,
         .AfterWrite =
             [](FloatSettingsWindow &) {
                 // MarksModified is off for this field, so the rule does its own marking: the
                 // document flag first, then the host's document window.
                 ZuvuroStrings::DirtyDoc = true;
                 Host().SetTheDocWindowModified(true);
             }},
    };
}

std::vector<EnablingRule> PluginsPage::EnablingRules() {
    return {
        {.Sources = {"CheckTitleColor"},
         .Controls = {"CvTitleColor"},
         .When =
             [](const FloatSettingsWindow &w) {
                 return DrawerRules::Checked(w, QStringLiteral("CheckTitleColor"));
             }},
        {.Sources = {"CheckTitleAsBanner"},
         .Controls = {"CheckHTMLBackAsBannerBack"},
         .When = Banner},
        {.Sources = {"CheckTitleAsBanner", "CheckHTMLBackAsBannerBack"},
         .Controls = {"CheckTitleBackGround"},
         .When = OwnBannerBackground},
        {.Sources = {"CheckTitleAsBanner", "CheckHTMLBackAsBannerBack", "CheckTitleBackGround"},
         .Controls = {"CvTitleBackground"},
         .When =
             [](const FloatSettingsWindow &w) {
                 // Three boxes decide here, and all three are listed as sources, so that a change
                 // to one of them brings the condition up again.
                 return OwnBannerBackground(w) &&
                        DrawerRules::Checked(w, QStringLiteral("CheckTitleBackGround"));
             }},
        {.Sources = {"PopupBackPlanes"},
         .Controls = {"CheckBGFixed"},
         .When =
             [](const FloatSettingsWindow &w) {
                 // Row 0 is the entry for no background, which leaves nothing to hold fixed.
                 return DrawerRules::Row(w, QStringLiteral("PopupBackPlanes")) != 0;
             }},
    };
}

bool PluginsPage::Swatch_MouseDown(Canvas &swatch, int, int) {
    const Swatch &s = SwatchOf(swatch);
    // Also after Cancel: the preview shows the colour the settings hold.
    if (!DrawerControls::ChooseColour(w_, swatch, s.Colour, s.Prompt))
        SettingsRegistry::Retell(SettingsRegistry::Named(s.Colour));
    // The click counts as handled whether a colour was chosen or not.
    return true;
}

void PluginsPage::Swatch_Paint(Canvas &swatch, Graphics &g) {
    DrawerControls::PaintSwatch(g, SwatchOf(swatch).Colour);
}

void PluginsPage::LoadLists() {
    for (const Decoration &d : kDecorations) {
        // Filling comes before selecting, because the stored row can only be matched against
        // entries that are already in the list.
        PopupMenu *popup = PopupOf(w_, d);
        DrawerLists::FillLibraryList(*popup, QString::fromLatin1(d.Folder));
        DrawerLists::SelectStoredRow(*popup, *d.Row, *d.Name);
    }
}

void PluginsPage::FillFonts() {
    DrawerLists::FillFonts(*w_.Get<PopupMenu>(QStringLiteral("PopFont")), ZuvuroStrings::police);
}

// Only reselects rows and never rereads the library, so it relies on the lists that LoadLists
// filled.
void PluginsPage::Refill() {
    for (const Decoration &d : kDecorations)
        DrawerLists::SelectStoredRow(*PopupOf(w_, d), *d.Row, *d.Name);
    // With a folder open the method ends here, so the stored title is neither read nor given its
    // default.
    if (const Ref<FolderItem> &folder = ZuvuroFichiers::SelectedFolder) {
        Title(w_)->SetText(folder->Name());
        return;
    }
    if (ZuvuroStrings::PageTitle.isEmpty())
        ZuvuroStrings::PageTitle = ZuvuroStrings::Titre();
    Title(w_)->SetText(ZuvuroStrings::PageTitle);
}

// This handler and the three like it differ only in the pop-up name, which must equal the Popup
// text of a row in kDecorations.
void PluginsPage::PopupCadres_Change() {
    DecorationChanged(w_, Named("PopupCadres"));
}

void PluginsPage::PopupNextPrevious_Change() {
    DecorationChanged(w_, Named("PopupNextPrevious"));
}

void PluginsPage::PopupHome_Change() {
    DecorationChanged(w_, Named("PopupHome"));
}

void PluginsPage::PopupBackPlanes_Change() {
    DecorationChanged(w_, Named("PopupBackPlanes"));
}

void PluginsPage::EditTitle_Open() {
    EditField *title = Title(w_);
    title->AcceptTextDrop();
    title->AcceptFileDrop(QStringLiteral("special/folder"));
}

// Text wins when a drop offers both text and a folder; a drop with neither leaves the title as it
// was.
void PluginsPage::EditTitle_DropObject(DragItem &item, int) {
    // Typing's own change then stores it.
    if (item.TextAvailable())
        Title(w_)->SetText(item.Text());
    else if (const Ref<FolderItem> folder = item.FolderItem())
        Title(w_)->SetText(folder->Name());
}
