/*
 * Keeps a picture's colours and its transparency apart: image_ holds RGB32 or 8-bit grey pixels,
 * and mask_ holds a grey picture of the same size whose values are inverted alpha. A picture that
 * could not be made has a null image_, which the other methods test for. Drawing goes through one
 * Graphics, made on first use and bound to image_. Composited joins colours and mask again into
 * the premultiplied image that Graphics::DrawPicture paints.
 */
#include "framework/graphics/Picture.h"

namespace {

QImage::Format FormatForDepth(int depth) {
    return depth == 8 ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
}

// Limits what one picture may take, so that a garbled size cannot ask for
// gigabytes; 16384 x 16384 covers every camera we know.
constexpr qint64 MaxPixels = qint64(16384) * 16384;

} // namespace

// The product is taken in 64 bits: 50000 x 50000 would overflow an int and could slip past the
// limit. A refused size leaves image_ null instead of throwing. New pixels start white, which in a
// mask means fully transparent.
Picture::Picture(int width, int height, int depth) : depth_(depth) {
    if (width <= 0 || height <= 0 || qint64(width) * height > MaxPixels)
        return;
    image_ = QImage(width, height, FormatForDepth(depth));
    if (!image_.isNull())
        image_.fill(depth == 8 ? 255 : 0xFFFFFFFFu);
}

Picture::Picture(const QImage &image) : depth_(32) {
    if (image.isNull())
        return;
    if (image.format() == QImage::Format_Grayscale8 && !image.hasAlphaChannel()) {
        // A grey picture from a file still draws and saves in colour, as
        // every picture the program opens does.
        image_ = image.convertToFormat(QImage::Format_RGB32);
        return;
    }
    if (!image.hasAlphaChannel()) {
        image_ = image.format() == QImage::Format_RGB32
                     ? image
                     : image.convertToFormat(QImage::Format_RGB32);
        return;
    }
    // Non-premultiplied ARGB gives the plain colours, so they can be stored opaque while the alpha
    // goes into the mask.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    image_ = QImage(argb.width(), argb.height(), QImage::Format_RGB32);
    auto mask = std::make_shared<Picture>(argb.width(), argb.height(), 8);
    // Colours without their mask would draw as opaque, so if either allocation fails the picture
    // is left empty.
    if (image_.isNull() || mask->Image().isNull()) {
        image_ = QImage();
        return;
    }
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(image_.scanLine(y));
        uchar *m = mask->Image().scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            out[x] = in[x] | 0xFF000000u;
            // Alpha 64 is stored as 191, and Composited gets 255 - 191 = 64 back.
            m[x] = uchar(255 - qAlpha(in[x]));
        }
    }
    mask_ = std::move(mask);
}

::Graphics &Picture::Graphics() {
    if (image_.isNull())
        throw NilObjectException(QStringLiteral("picture without pixels"));
    // Kept between calls, so pen, font and colour settings last as long as the picture.
    if (!graphics_)
        graphics_ = std::make_unique<::Graphics>(&image_);
    return *graphics_;
}

Ref<Picture> Picture::Mask(bool create) {
    if (!mask_ && create && !image_.isNull()) {
        auto mask = std::make_shared<Picture>(Width(), Height(), 8);
        if (mask->Image().isNull())
            return {};
        mask->Image().fill(0); // black: the picture looks as it did
        mask_ = std::move(mask);
    }
    return Ref<Picture>(mask_);
}

void Picture::SetMask(const Ref<Picture> &mask) {
    if (mask.IsNil()) {
        mask_.reset();
        return;
    }
    // Composited reads the mask at the picture's own coordinates, so a smaller mask would be read
    // past its end.
    if (mask->Width() != Width() || mask->Height() != Height())
        throw OutOfBoundsException(QStringLiteral("mask of another size"));
    // The mask is a separate grey picture, so later drawing on the caller's picture does not
    // change it.
    auto own = std::make_shared<Picture>(Width(), Height(), 8);
    own->Image() = mask->Image().convertToFormat(QImage::Format_Grayscale8);
    mask_ = std::move(own);
}

Color Picture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        throw OutOfBoundsException(
            QStringLiteral("pixel %1, %2 outside the picture").arg(x).arg(y));
    if (image_.format() == QImage::Format_Grayscale8) {
        const uchar g = image_.constScanLine(y)[x];
        return Color(g, g, g);
    }
    const QRgb c = reinterpret_cast<const QRgb *>(image_.constScanLine(y))[x];
    return Color::RGB(qRed(c), qGreen(c), qBlue(c));
}

void Picture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        throw OutOfBoundsException(
            QStringLiteral("pixel %1, %2 outside the picture").arg(x).arg(y));
    // Grey pixels keep only the weighted brightness: pure red is stored as 87, and Pixel then
    // answers (87, 87, 87).
    if (image_.format() == QImage::Format_Grayscale8)
        image_.scanLine(y)[x] = uchar(qGray(c.Red, c.Green, c.Blue));
    else
        reinterpret_cast<QRgb *>(image_.scanLine(y))[x] = qRgb(c.Red, c.Green, c.Blue);
}

QImage Picture::Composited(const QRect &region) const {
    const QRect whole(0, 0, Width(), Height());
    // A null region means the whole picture; any other is cut to the picture's bounds, and one
    // wholly outside gives a null image.
    const QRect r = region.isNull() ? whole : region & whole;
    if (image_.isNull() || r.isEmpty())
        return QImage();
    if (!HasTransparency())
        return r == whole ? image_ : image_.copy(r);
    QImage out(r.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    // A mask takes precedence: white pixels are left out only when there is none.
    const bool white = Transparent == 1 && !mask_;
    const QImage rgb = image_.format() == QImage::Format_RGB32
                           ? image_
                           : image_.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < r.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(r.y() + y)) + r.x();
        const uchar *m = mask_ ? mask_->Image().constScanLine(r.y() + y) + r.x() : nullptr;
        QRgb *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < r.width(); ++x) {
            int alpha = 255;
            if (m)
                alpha = 255 - m[x];
            else if (white && (in[x] & 0xFFFFFFu) == 0xFFFFFFu)
                alpha = 0;
            // The output format needs colours already scaled by alpha: white at alpha 64 is
            // written as 64 in all four channels.
            o[x] = qPremultiply(qRgba(qRed(in[x]), qGreen(in[x]), qBlue(in[x]), alpha));
        }
    }
    return out;
}

// Pixels and mask are both copied deeply, so changing one picture leaves the other alone. The
// Graphics is not carried over, since it points at the source's image_; the copy makes its own
// when asked.
Ref<Picture> Picture::Clone() const {
    auto copy = std::make_shared<Picture>(QImage());
    copy->image_ = image_.copy();
    copy->depth_ = depth_;
    copy->Transparent = Transparent;
    if (mask_)
        copy->mask_ = mask_->Clone().shared();
    return Ref<Picture>(copy);
}

Ref<Picture> NewPicture(int width, int height, int depth) {
    auto p = std::make_shared<Picture>(width, height, depth);
    // Callers get nil, not an empty picture, when the size is refused or memory runs out.
    if (p->Image().isNull())
        return {};
    return Ref<Picture>(p);
}
