#pragma once
#include "framework/core/Ref.h"
#include "framework/graphics/Color.h"

#include <QPoint>
#include <QString>
#include <optional>

class Graphics;
class Picture;

// The watermark as it is stamped: one text in a font, size, colour and
// transparency, or one picture, at one of seven places. The watermark
// command stamps it into every picture and the settings drawer draws it on
// its preview with the very same routine, so that the preview shows what
// the command writes.
namespace ZuvuroFichiers {

struct Watermark {
    QString Text;
    QString Font; // empty: the default font
    int Size = 0; // points
    Color TextColor;
    int Transparency = 0; // percent
    int Position = 0;     // 0 top left ... 5 bottom right, 6 centre
    Ref<::Picture> Image; // the picture mark; nil for the text
    // What tells this mark from any other (a hash of every field and of the
    // picture's pixels).
    QString Identity() const;
};

// The text size in points of a size code of the settings: 0 gives 7, n gives
// 2n + 6.
int WatermarkTextSize(int code);
// The grey the text is drawn with into its mask: 0 opaque, 255 invisible.
int WatermarkMaskGrey(int transparency);

// The mark as the settings say now, with the given text and the loaded
// watermark picture (nil when the text mark is chosen or the picture could
// not be read). A font position this system lacks draws in the default font.
Watermark CurrentWatermark(const QString &text);

// Where a text of width textWidth (the +2 margin included) and line height
// lineHeight has its left end and baseline on a surface of width x height;
// nothing for a position outside 0 to 6. Every halving drops its fraction.
std::optional<QPoint> WatermarkTextPlace(int width, int height, int textWidth, int lineHeight,
                                         int position);
// Where a picture of pictureWidth x pictureHeight has its top left corner.
std::optional<QPoint> WatermarkPicturePlace(int width, int height, int pictureWidth,
                                            int pictureHeight, int position);

// Draws the mark onto a surface of width x height: the text through a mask
// of its transparency, the picture through its own mask.
void DrawWatermark(Graphics &g, int width, int height, const Watermark &mark);

} // namespace ZuvuroFichiers
