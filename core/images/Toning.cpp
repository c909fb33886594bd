/*
 * Makes a toned grey copy of a picture, leaving the source as it was. Run weighs each pixel down
 * to one grey level, then adds a fixed shift to each channel. MakeBW and MakeSepia set the source
 * and the three Sepia values before Run, and hand back DestinationPicture, or nil when Run fails.
 */
#include "core/images/Toning.h"

#include "framework/graphics/Picture.h"

#include <QImage>

bool PictureSepiaFilter::Run() {
    // Cleared first, so that a failed run leaves no earlier result behind.
    DestinationPicture = nullptr;
    if (!SourcePicture)
        return false;
    const QImage &in = SourcePicture->Image().format() == QImage::Format_RGB32
                           ? SourcePicture->Image()
                           : SourcePicture->Image().convertToFormat(QImage::Format_RGB32);
    QImage out(in.size(), QImage::Format_RGB32);
    if (in.isNull() || out.isNull())
        return false;
    const long long fr = FactorRed, fg = FactorGreen, fb = FactorBlue;
    const long long sum = fr + fg + fb;
    if (sum <= 0)
        return false;
    // Shifts relative to the mean, in thirds to stay in whole numbers.
    const int total = SepiaRed + SepiaGreen + SepiaBlue;
    // The division truncates toward zero: MakeSepia's 32, 22 and -52 add up to 2, so the shifts
    // are 31, 21 and -52, and a grey of 128 becomes 159, 149, 76.
    const int dr = (3 * SepiaRed - total) / 3;
    const int dg = (3 * SepiaGreen - total) / 3;
    const int db = (3 * SepiaBlue - total) / 3;
    for (int y = 0; y < in.height(); ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        QRgb *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            const QRgb p = src[x];
            // Half the sum is added so that the quotient rounds to the nearest level.
            const int grey =
                static_cast<int>((fr * qRed(p) + fg * qGreen(p) + fb * qBlue(p) + sum / 2) / sum);
            dst[x] = qRgb(qBound(0, grey + dr, 255), qBound(0, grey + dg, 255),
                          qBound(0, grey + db, 255));
        }
    }
    auto result = MakeRef<Picture>(out);
    result->Transparent = SourcePicture->Transparent;
    if (Ref<Picture> mask = SourcePicture->ExistingMask())
        result->SetMask(mask->Clone());
    DestinationPicture = result;
    return true;
}

namespace ZuvuroFichiers {

Ref<Picture> MakeBW(const Ref<Picture> &pic) {
    PictureSepiaFilter filter;
    filter.SourcePicture = pic;
    // With the default factors the products 69.46, 69.48 and 69.55 all truncate to 69, so the
    // three shifts are 0 and the grey stays neutral.
    filter.SepiaRed = static_cast<int>(filter.FactorRed * 0.23);
    filter.SepiaGreen = static_cast<int>(filter.FactorGreen * 0.12);
    filter.SepiaBlue = static_cast<int>(filter.FactorBlue * 0.65);
    return filter.Run() ? filter.DestinationPicture : Ref<Picture>();
}

Ref<Picture> MakeSepia(const Ref<Picture> &pic) {
    // The tint 255, 245, 171 against the whole-number mean of its channels.
    const int r = 255, g = 245, b = 171;
    const int mean = (r + g + b) / 3; // 223
    PictureSepiaFilter filter;
    filter.SourcePicture = pic;
    filter.SepiaRed = r - mean;   // 32
    filter.SepiaGreen = g - mean; // 22
    filter.SepiaBlue = b - mean;  // -52
    return filter.Run() ? filter.DestinationPicture : Ref<Picture>();
}

} // namespace ZuvuroFichiers
