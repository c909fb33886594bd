#include "core/images/Watermark.h"

#include "core/settings/ZuvuroFichiers.h"
#include "framework/graphics/Fonts.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"

#include <QCryptographicHash>
#include <QStringList>

namespace ZuvuroFichiers {

namespace {

void HashPixels(QCryptographicHash &hash, const QImage &image) {
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(image.constScanLine(y)),
                                    image.bytesPerLine()));
}

} // namespace

QString Watermark::Identity() const {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QString fields = QStringList{Text,
                                       Font,
                                       QString::number(Size),
                                       QString::number(TextColor.Red),
                                       QString::number(TextColor.Green),
                                       QString::number(TextColor.Blue),
                                       QString::number(Transparency),
                                       QString::number(Position)}
                               .join(QLatin1Char('\n'));
    hash.addData(fields.toUtf8());
    if (Image) {
        const QImage &image = Image->Image();
        // The dimensions go in before the pixels, since the same run of bytes can be a 2 x 8 image
        // or a 4 x 4 one.
        hash.addData(QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height()));
        HashPixels(hash, image);
        if (Ref<::Picture> mask = Image->ExistingMask())
            HashPixels(hash, mask->Image());
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Codes 1, 2 and 5 give 8, 10 and 16; zero and below give 7.
int WatermarkTextSize(int code) {
    return code <= 0 ? 7 : 2 * code + 6;
}

// A percentage made into a mask level, truncated: 0 gives 0 (opaque), 50 gives 127, 100 gives 255
// (invisible). The range is not checked here.
int WatermarkMaskGrey(int transparency) {
    return transparency * 255 / 100;
}

Watermark CurrentWatermark(const QString &text) {
    Watermark m;
    m.Text = text;
    m.Font = FontOrEmpty(CopyrightPolice);
    m.Size = WatermarkTextSize(CopyrightTextSize);
    m.TextColor = CopyrightColor;
    m.Transparency = CopyrightTransparency;
    m.Position = CopyrightPosition;
    // At index 0 Image stays nil, which is what makes DrawWatermark write the text.
    if (CopyrightPictureIndex != 0)
        m.Image = CopyrightPicture;
    return m;
}

// The vertical place is where the line of text stands, not its top, hence a whole line height down
// for the top row. In a 400 x 300 picture, text 100 wide with lines of 20 goes to (150, 290) at
// position 4 and (150, 160) at position 6. Text wider than the picture gets a negative x when
// centred or set right.
std::optional<QPoint> WatermarkTextPlace(int width, int height, int textWidth, int lineHeight,
                                         int position) {
    const int centre = (width - textWidth) / 2;
    const int right = width - textWidth;
    const int top = lineHeight;
    const int bottom = height - lineHeight / 2;
    switch (position) {
    case 0:
        return QPoint(4, top);
    case 1:
        return QPoint(centre, top);
    case 2:
        return QPoint(right, top);
    case 3:
        return QPoint(4, bottom);
    case 4:
        return QPoint(centre, bottom);
    case 5:
        return QPoint(right, bottom);
    case 6:
        return QPoint(centre, (height + lineHeight) / 2);
    default:
        return std::nullopt;
    }
}

// Here the point is the mark's top left corner, flush with the edges: a 100 x 50 mark in a 400 x
// 300 picture goes to (300, 250) at position 5. A mark larger than the picture starts at negative
// coordinates when centred.
std::optional<QPoint> WatermarkPicturePlace(int width, int height, int pictureWidth,
                                            int pictureHeight, int position) {
    const int centre = (width - pictureWidth) / 2;
    const int right = width - pictureWidth;
    const int bottom = height - pictureHeight;
    switch (position) {
    case 0:
        return QPoint(0, 0);
    case 1:
        return QPoint(centre, 0);
    case 2:
        return QPoint(right, 0);
    case 3:
        return QPoint(0, bottom);
    case 4:
        return QPoint(centre, bottom);
    case 5:
        return QPoint(right, bottom);
    case 6:
        return QPoint(centre, (height - pictureHeight) / 2);
    default:
        return std::nullopt;
    }
}

namespace {

void DrawTextMark(Graphics &g, int width, int height, const Watermark &mark) {
    Ref<::Picture> text = NewPicture(width, height, 32);
    Ref<::Picture> mask = NewPicture(width, height, 32);
    if (!text || !mask)
        return;
    Graphics &tg = text->Graphics();
    Graphics &mg = mask->Graphics();
    // Both canvases need the same font and size, or the letters of the mask would not cover those
    // of the text.
    for (Graphics *each : {&tg, &mg}) {
        if (!mark.Font.isEmpty())
            each->TextFont = mark.Font;
        each->TextSize = mark.Size;
    }
    tg.ForeColor = mark.TextColor;
    mg.ForeColor = Color(255, 255, 255);
    // White in the mask hides, so all but the letters stays invisible; they are then written in
    // the grey that sets how much shows through.
    mg.FillRect(0, 0, width, height);
    const int grey = WatermarkMaskGrey(mark.Transparency);
    mg.ForeColor = Color(grey, grey, grey);

    const int textWidth = static_cast<int>(tg.StringWidth(mark.Text) + 2);
    const auto place = WatermarkTextPlace(width, height, textWidth, tg.TextHeight(), mark.Position);
    if (!place)
        return;
    // One line, never wrapped: the text may run past the edges.
    tg.DrawString(mark.Text, place->x(), place->y());
    mg.DrawString(mark.Text, place->x(), place->y());
    // Copied once the mask's letters are written, and before the text is drawn on g, which needs
    // the finished mask.
    text->Mask()->Graphics().DrawPicture(*mask, 0, 0);
    g.DrawPicture(*text, 0, 0);
}

} // namespace

void DrawWatermark(Graphics &g, int width, int height, const Watermark &mark) {
    if (!mark.Image) {
        DrawTextMark(g, width, height, mark);
        return;
    }
    // The picture is drawn at its own size; the text, font, colour and Transparency play no part
    // here.
    const ::Picture &picture = *mark.Image;
    if (const auto at =
            WatermarkPicturePlace(width, height, picture.Width(), picture.Height(), mark.Position))
        g.DrawPicture(picture, at->x(), at->y());
}

} // namespace ZuvuroFichiers
