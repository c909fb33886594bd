// Quartz data providers and images of the runtime: a provider holds a data
// object, an image the pixels decoded from a provider's PNG bytes.
#include "platform/corefoundation/CFRuntime.h"
#include "platform/corefoundation/CFRuntimeTable.h"

#include <QBuffer>

using namespace CFRuntime;

namespace {

class DataProvider : public Object {
  public:
    // Takes a count of its own, so the caller may release its reference to the data right after
    // creation, as CGRuntimeImageCreate does.
    explicit DataProvider(CFTypeRef data) : Object(DataProviderKind), data(CFRetain(data)) {}
    ~DataProvider() override { CFRelease(data); }
    CFTypeRef data;
};

// The pixels are decoded once, before construction, and the size getters read only them. The
// provider is kept alive just so that CGImageGetDataProvider can hand it out.
class Image : public Object {
  public:
    Image(QImage pixels, CFTypeRef provider, int32_t intent)
        : Object(ImageKind), pixels(std::move(pixels)), provider(CFRetain(provider)),
          intent(intent) {}
    ~Image() override { CFRelease(provider); }
    QImage pixels;
    CFTypeRef provider;
    int32_t intent;
};

Image *AnyImage(CFTypeRef ref) {
    return Get<Image>(ref, ImageKind);
}

// A reference of another type is left untouched, so passing an image to CGDataProviderRelease does
// not cost the image a count.
void ReleaseAs(CFTypeRef ref, CFTypeID type) {
    if (CFGetTypeID(ref) == type)
        CFRelease(ref);
}

} // namespace

CFTypeRef CGDataProviderCreateWithCFData(CFTypeRef data) {
    if (CFGetTypeID(data) != CFDataGetTypeID())
        return 0;
    return Add(std::make_unique<DataProvider>(data));
}

CFTypeRef CGDataProviderRetain(CFTypeRef provider) {
    return CFGetTypeID(provider) == DataProviderKind ? CFRetain(provider) : 0;
}

void CGDataProviderRelease(CFTypeRef provider) {
    ReleaseAs(provider, DataProviderKind);
}

// The decode array and the interpolation flag have no effect. A wrong provider, bytes without the
// PNG signature and a failed decoding all give 0, and the provider's count then stays as it was.
CFTypeRef CGImageCreateWithPNGDataProvider(CFTypeRef provider, const double *decode,
                                           bool interpolate, int32_t intent) {
    (void)decode, (void)interpolate;
    DataProvider *p = Get<DataProvider>(provider, DataProviderKind);
    if (!p)
        return 0;
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    const QByteArray bytes = CFRuntimeDataValue(p->data);
    if (!bytes.startsWith(signature))
        return 0;
    QImage pixels = QImage::fromData(bytes, "PNG");
    if (pixels.isNull())
        return 0;
    // One fixed format makes the getters consistent: ARGB32 has four 8-bit components, hence the
    // constant 8 in CGImageGetBitsPerComponent and a depth of 32. An image 10 pixels wide has rows
    // of 40 bytes.
    return Add(
        std::make_unique<Image>(pixels.convertToFormat(QImage::Format_ARGB32), provider, intent));
}

void CGImageRelease(CFTypeRef image) {
    ReleaseAs(image, ImageKind);
}

CFIndex CGImageGetWidth(CFTypeRef image) {
    Image *i = AnyImage(image);
    return i ? i->pixels.width() : 0;
}

CFIndex CGImageGetHeight(CFTypeRef image) {
    Image *i = AnyImage(image);
    return i ? i->pixels.height() : 0;
}

CFIndex CGImageGetBitsPerComponent(CFTypeRef image) {
    return AnyImage(image) ? 8 : 0;
}

CFIndex CGImageGetBitsPerPixel(CFTypeRef image) {
    Image *i = AnyImage(image);
    return i ? i->pixels.depth() : 0;
}

CFIndex CGImageGetBytesPerRow(CFTypeRef image) {
    Image *i = AnyImage(image);
    return i ? CFIndex(i->pixels.bytesPerLine()) : 0;
}

int32_t CGImageGetRenderingIntent(CFTypeRef image) {
    Image *i = AnyImage(image);
    return i ? i->intent : 0;
}

bool CGImageIsMask(CFTypeRef image) {
    (void)image;
    return false;
}

// The provider is lent, not retained: it is sure to live only as long as the image, unless the
// caller retains it.
CFTypeRef CGImageGetDataProvider(CFTypeRef image) {
    Image *i = AnyImage(image);
    return i ? i->provider : 0;
}

// Goes through PNG bytes so that the new image has a provider like any other.
CFTypeRef CGRuntimeImageCreate(const QImage &pixels) {
    if (pixels.isNull())
        return 0;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!pixels.save(&buffer, "PNG"))
        return 0;
    const CFTypeRef data = CFDataCreate(png.constData(), CFIndex(png.size()));
    const CFTypeRef provider = CGDataProviderCreateWithCFData(data);
    // Each creator's count is dropped once the next object holds its own, so the returned image
    // alone keeps provider and data alive. If decoding fails, the release below frees both.
    CFRelease(data);
    const CFTypeRef image = CGImageCreateWithPNGDataProvider(provider, nullptr, false, 0);
    CGDataProviderRelease(provider);
    return image;
}

QImage CGRuntimeImagePixels(CFTypeRef image) {
    Image *i = AnyImage(image);
    return i ? i->pixels : QImage();
}
