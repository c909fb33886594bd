#pragma once
#include "framework/core/Ref.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"

#include <QImage>
#include <memory>

// A picture in memory: RGB pixels, and an optional mask, a separate grey
// picture of the same size in which black marks a pixel as shown, white as
// left out and greys as partly shown. Transparent = 1 leaves out the white
// pixels of a picture that has no mask.
//
// Pictures may be made, decoded, drawn and encoded on any thread; one
// picture is used by one thread at a time.
class Picture {
  public:
    // A white picture. Depth 8 makes a grey picture (a mask); every other
    // depth (0, 16, 24, 32...) holds RGB pixels and only reports the depth.
    Picture(int width, int height, int depth = 32);
    // Takes the pixels of an image; an alpha channel becomes the mask.
    explicit Picture(const QImage &image);
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    int Depth() const { return depth_; }

    ::Graphics &Graphics();

    // The mask, made fully black (every pixel shown) on first use when create
    // is true; nil when the picture has none and create is false.
    Ref<Picture> Mask(bool create = true);
    bool HasMask() const { return bool(mask_); }
    // The mask when there is one, never making it.
    Ref<Picture> ExistingMask() const { return Ref<Picture>(mask_); }
    // Puts a mask of the same size in place (nil removes it).
    void SetMask(const Ref<Picture> &mask);

    int Transparent = 0;

    // RGBSurface-style pixel access; out of range raises OutOfBoundsException.
    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    // The RGB pixels (QImage::Format_RGB32, or Grayscale8 for a mask).
    const QImage &Image() const { return image_; }
    QImage &Image() { return image_; }

    // The picture (or the region of it) as it shows when drawn: ARGB32
    // premultiplied, alpha from the mask and the Transparent setting; the
    // plain pixels when neither applies.
    QImage Composited(const QRect &region = QRect()) const;
    // True when drawing the picture leaves some pixels out.
    bool HasTransparency() const { return mask_ || Transparent == 1; }

    // An independent copy with its own mask.
    Ref<Picture> Clone() const;

  private:
    QImage image_;
    int depth_ = 32;
    std::unique_ptr<::Graphics> graphics_;
    std::shared_ptr<Picture> mask_;
};

// The framework's NewPicture: nil when the size is not positive or the pixels
// cannot be had.
Ref<Picture> NewPicture(int width, int height, int depth = 32);
