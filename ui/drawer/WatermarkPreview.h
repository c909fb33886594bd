#pragma once

class FloatSettingsWindow;
class Graphics;

// The watermark page's preview "CanvasPreviewCopyright" (the page paints
// it, WatermarkPage.h): the mark that the watermark command stamps, drawn
// with the command's own routine onto the canvas as if the canvas were the
// picture. A picture mark larger than the canvas is shrunk to fit, keeping
// its proportions; one that fits is drawn at its own size at its place.
namespace WatermarkPreview {

// Draws the preview onto a surface of width x height: a one-pixel black
// outline, then the mark. pictureRow is the row the picture list shows; a
// picture row whose file could not be read draws the outline alone.
void Draw(Graphics &g, int width, int height, int pictureRow);

// Redraws the canvas now (its background erased first).
void Repaint(FloatSettingsWindow &w);

} // namespace WatermarkPreview
