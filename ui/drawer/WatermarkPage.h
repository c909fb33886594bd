#pragma once
#include "ui/drawer/DrawerRules.h"

#include <vector>

class Canvas;
class FloatSettingsWindow;
class Graphics;

// The watermark page ("Copyright"): the text mark (text, font, size, colour,
// transparency), the picture mark chosen from the library's "copyrights"
// folder, the place both share, and the button that sends the watermark
// command. Choosing a picture row switches the page to the picture mark and
// leaves the five text controls disabled. Every change redraws the preview
// (WatermarkPreview.h); none rebuilds the HTML preview but the colour.
class WatermarkPage {
  public:
    explicit WatermarkPage(FloatSettingsWindow &window) : w_(window) {}

    // The text controls redraw the preview instead of rebuilding the HTML one.
    static std::vector<ChangeRule> ChangeRules();
    // The five text controls are enabled exactly while the text mark is chosen.
    static std::vector<EnablingRule> EnablingRules();

    // The picture list: the none row and the library's pictures; the stored
    // picture is reselected (and loaded) when its row shows its name.
    void LoadCopyrightPicture();
    // The page's part of the refill: the font list, then the chosen picture by
    // its name, so that a picture added to or removed from the folder never
    // makes another one the mark; a name no longer listed shows the none row and
    // stays stored. Runs under WarmingUp; marks nothing.
    void FillFonts();
    void Refill();

    void PopupCopyrightPicture_Change();
    // The text colour's swatch: a confirmed colour redraws the preview; the
    // HTML preview is rebuilt either way.
    bool CvCopyright_MouseDown(Canvas &swatch, int x, int y);
    void CvCopyright_Paint(Canvas &swatch, Graphics &g);

    // The preview canvas: the mark for the row the picture list shows.
    void CanvasPreviewCopyright_Paint(Graphics &g);

    // Sends the watermark command with the field's text; marks nothing.
    void PushCopyright_Action();
    void EditCopyright_GotFocus();
    void EditCopyright_LostFocus();

  private:
    FloatSettingsWindow &w_;
};
