#pragma once

class FloatSettingsWindow;

// The watermark page ("Copyright"): the text mark (text, font, size, colour,
// transparency), the picture mark chosen from the library's "copyrights"
// folder, the place both share, and the button that sends the watermark
// command. Choosing a picture row switches the page to the picture mark and
// leaves the five text controls disabled. Every change redraws the preview
// (WatermarkPreview.h); none rebuilds the HTML preview but the colour.
namespace WatermarkPage {

// The picture list: the none row and the library's pictures; the stored
// picture is reselected (and loaded) when its row shows its name.
void LoadCopyrightPicture(FloatSettingsWindow &w);
// The page's part of the refill: the font list, then the chosen picture by
// its name, so that a picture added to or removed from the folder never
// makes another one the mark; a name no longer listed shows the none row and
// stays stored. Runs under WarmingUp; marks nothing.
void FillFonts(FloatSettingsWindow &w);
void Refill(FloatSettingsWindow &w);

void PopupCopyrightPicture_Change(FloatSettingsWindow &w);
// The text controls' handlers (the binding writes their settings).
void TextSetting_Change(FloatSettingsWindow &w);
// The five text controls are enabled exactly while the text mark is chosen.
void ApplyMode(FloatSettingsWindow &w);

// Sends the watermark command with the field's text; marks nothing.
void PushCopyright_Action(FloatSettingsWindow &w);
void EditCopyright_GotFocus(FloatSettingsWindow &w);
void EditCopyright_LostFocus(FloatSettingsWindow &w);

} // namespace WatermarkPage
