/*
 * Builds each new picture in one of two ways: turns and mirrors transform the image and its mask
 * alike and wrap both through Made, while brightness and contrast fill a 256-entry table that
 * Mapped applies to a clone. Failure travels as a nil Ref through these paths. CopyPixels stands
 * apart: it writes into an existing picture and throws when the sizes differ.
 */
#include "framework/graphics/PictureFilters.h"

#include "framework/core/Exceptions.h"
#include "framework/graphics/Picture.h"

#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace PictureFilters {

namespace {

using Levels = std::array<uchar, 256>;

// Rounds to the nearest level and clamps before narrowing, so 281 becomes 255 instead of wrapping
// round to 25.
uchar Clamped(double v) {
    return uchar(std::clamp(std::lround(v), 0L, 255L));
}

// A new picture of the same kind holding image, with the source's mask
// (turned the same way) and Transparent.
Ref<Picture> Made(const Picture &source, const QImage &image, const QImage &mask) {
    if (image.isNull())
        return {};
    auto made = std::make_shared<Picture>(image);
    if (made->Image().isNull())
        return {};
    made->Transparent = source.Transparent;
    if (!mask.isNull()) {
        auto m = std::make_shared<Picture>(mask);
        // A mask that cannot be held fails the whole result, so no caller gets a picture that has
        // silently lost its mask.
        if (m->Image().isNull())
            return {};
        made->SetMask(Ref<Picture>(m));
    }
    return Ref<Picture>(made);
}

Ref<Picture> Turned(const Ref<Picture> &picture, int degrees) {
    if (picture.IsNil() || picture->Image().isNull())
        return {};
    // Quarter turns move whole pixels: nothing is resampled.
    const QTransform turn = QTransform().rotate(degrees);
    // A nil mask is passed on as a null QImage, which Made takes to mean that there is none.
    const Ref<Picture> mask = picture->ExistingMask();
    return Made(*picture, picture->Image().transformed(turn),
                mask.IsNil() ? QImage() : mask->Image().transformed(turn));
}

Ref<Picture> Mirrored(const Ref<Picture> &picture, bool leftToRight) {
    if (picture.IsNil() || picture->Image().isNull())
        return {};
    const Ref<Picture> mask = picture->ExistingMask();
    return Made(*picture, picture->Image().mirrored(leftToRight, !leftToRight),
                mask.IsNil() ? QImage() : mask->Image().mirrored(leftToRight, !leftToRight));
}

Ref<Picture> Mapped(const Ref<Picture> &picture, const Levels &levels) {
    if (picture.IsNil() || picture->Image().isNull())
        return {};
    Ref<Picture> out = picture->Clone();
    if (out.IsNil() || out->Image().isNull())
        return {};
    QImage &image = out->Image();
    for (int y = 0; y < image.height(); ++y) {
        // Reading a row as QRgb relies on 32-bit pixels.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // Alpha bypasses the table, so transparency survives each colour change.
            line[x] = qRgba(levels[qRed(c)], levels[qGreen(c)], levels[qBlue(c)], qAlpha(c));
        }
    }
    return out;
}

} // namespace

Ref<Picture> Rotate90(const Ref<Picture> &picture) {
    // Qt turns clockwise for positive angles (its y axis points down).
    return Turned(picture, 270);
}

Ref<Picture> Rotate270(const Ref<Picture> &picture) {
    return Turned(picture, 90);
}

Ref<Picture> HMirror(const Ref<Picture> &picture) {
    return Mirrored(picture, true);
}

Ref<Picture> VMirror(const Ref<Picture> &picture) {
    return Mirrored(picture, false);
}

Ref<Picture> ChangeBrightnessAbsolute(const Ref<Picture> &picture, double amount) {
    // An amount of 100 gives a shift of 51: level 100 becomes 151, and 230 ends at 255.
    const double shift = std::clamp(amount, -500.0, 500.0) * 255.0 / 500.0;
    Levels levels;
    for (int c = 0; c < 256; ++c)
        levels[size_t(c)] = Clamped(c + shift);
    return Mapped(picture, levels);
}

Ref<Picture> ChangeContrast(const Ref<Picture> &picture, double amount) {
    const double a = std::clamp(amount, -10.0, 10.0);
    constexpr double middle = 127.5;
    Levels levels;
    for (int c = 0; c < 256; ++c) {
        // At 10 the divisor below would be zero, so the limit is written out: 127 goes to 0 and
        // 128 to 255. An amount of 5 multiplies distances by 15 / 5 = 3, taking 150 to 195.
        if (a >= 10.0)
            levels[size_t(c)] = c > middle ? 255 : 0;
        else
            levels[size_t(c)] = Clamped(middle + (c - middle) * (10.0 + a) / (10.0 - a));
    }
    return Mapped(picture, levels);
}

void CopyPixels(Picture &target, const Picture &source) {
    // Checked before anything is written, so a refused copy leaves target untouched.
    if (target.Width() != source.Width() || target.Height() != source.Height())
        throw OutOfBoundsException(QStringLiteral("pixels of a picture of another size"));
    // The deep copy gives target a pixel buffer of its own, so later drawing in either picture
    // cannot show in the other.
    target.Image() = source.Image().copy();
    target.SetMask(source.ExistingMask());
    target.Transparent = source.Transparent;
}

} // namespace PictureFilters
