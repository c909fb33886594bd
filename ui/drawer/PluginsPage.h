#pragma once
#include "ui/drawer/DrawerRules.h"

#include <vector>

class Canvas;
class DragItem;
class FloatSettingsWindow;
class Graphics;

// The Plugins page: the decorations the pages take from the library (a
// frame around the thumbnails, next and previous buttons, a home button, a
// page background) and the title: its text, font, size, colour and whether
// it shows as a banner. A decoration is stored as its name and its row and
// shown again only while its row still shows its name.
class PluginsPage {
  public:
    explicit PluginsPage(FloatSettingsWindow &window) : w_(window) {}

    // The title field marks the document and the window, not the settings-set
    // bar: the title is the document's, no set carries it. Choosing whether
    // text links go with the buttons leaves the preview as it is.
    static std::vector<ChangeRule> ChangeRules();
    // The title colour's swatch follows its check box; the banner's own
    // background only while the banner is on and does not take the page's; the
    // fixed background only while a background is chosen.
    static std::vector<EnablingRule> EnablingRules();

    // The four decoration lists from the library (frames, backgrounds, button
    // sets, home buttons), each reselecting its stored row.
    void LoadLists();
    // The title font list, before the bound controls choose their rows.
    void FillFonts();
    // The page's part of the refill: the decoration rows, and the title: the
    // open folder's name whenever a folder is open (the stored title stays), else
    // the stored title, else "Page title", which is then stored.
    void Refill();

    void PopupCadres_Change();
    void PopupNextPrevious_Change();
    void PopupHome_Change();
    void PopupBackPlanes_Change();

    // The title colour and the banner background swatches.
    bool Swatch_MouseDown(Canvas &swatch, int x, int y);
    void Swatch_Paint(Canvas &swatch, Graphics &g);

    void EditTitle_Open();
    // A dropped text replaces the title; a dropped folder gives its name.
    void EditTitle_DropObject(DragItem &item, int action);

  private:
    FloatSettingsWindow &w_;
};
