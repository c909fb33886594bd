#pragma once
#include "framework/core/Ref.h"
#include "platform/corefoundation/CFRuntime.h"

class CFData;

// A Quartz data provider: feeds the bytes of a data object to an image
// decoder. Owns one count on its provider, given back when it ends.
class CGDataProvider {
  public:
    // A provider on the data's bytes (it holds the data itself); a missing
    // data object raises NilObjectException.
    explicit CGDataProvider(const Ref<CFData> &data);
    // Takes over a provider reference the caller owns.
    explicit CGDataProvider(CFTypeRef reference) : pHandle(reference) {}
    ~CGDataProvider();
    CGDataProvider(const CGDataProvider &) = delete;
    CGDataProvider &operator=(const CGDataProvider &) = delete;

    CFTypeRef Handle() const { return pHandle; }

  private:
    CFTypeRef pHandle = 0;
};

// A decoded Quartz image. Owns one count on its image.
class CGImage {
  public:
    // Takes over an image reference the caller owns.
    explicit CGImage(CFTypeRef reference) : pHandle(reference) {}
    ~CGImage();
    CGImage(const CGImage &) = delete;
    CGImage &operator=(const CGImage &) = delete;

    CFTypeRef Handle() const { return pHandle; }
    CFIndex BitsPerComponent() const { return CGImageGetBitsPerComponent(pHandle); }
    CFIndex BitsPerPixel() const { return CGImageGetBitsPerPixel(pHandle); }
    CFIndex BytesPerRow() const { return CGImageGetBytesPerRow(pHandle); }
    // The image's provider, with a count of the new object's own, so that
    // its end leaves the image's provider as it was.
    Ref<CGDataProvider> DataProvider() const;
    CFIndex Height() const { return CGImageGetHeight(pHandle); }
    int32_t RenderingIntent() const { return CGImageGetRenderingIntent(pHandle); }
    CFIndex Width() const { return CGImageGetWidth(pHandle); }
    bool IsMask() const { return CGImageIsMask(pHandle); }

  private:
    CFTypeRef pHandle = 0;
};
