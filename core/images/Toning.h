#pragma once
#include "framework/core/Ref.h"

class Picture;

// The toning filter that black and white and sepia are made with. Each pixel
// becomes a grey level weighed from its channels by the Factor values, and
// then each channel is shifted by its Sepia value less the mean of the three
// Sepia values, clamped to 0..255: equal Sepia values leave a neutral grey,
// more red than blue gives a warm tone. The mask, if any, is kept.
class PictureSepiaFilter {
  public:
    Ref<Picture> SourcePicture;
    Ref<Picture> DestinationPicture; // set by Run

    // The channel weights of the grey level (relative; their sum divides).
    int FactorRed = 302;
    int FactorGreen = 579;
    int FactorBlue = 107;

    int SepiaRed = 0;
    int SepiaGreen = 0;
    int SepiaBlue = 0;

    // False when there is no source picture or the new one cannot be made.
    bool Run();
};

namespace ZuvuroFichiers {

// A new black and white picture made from pic; nil when the filter fails.
Ref<Picture> MakeBW(const Ref<Picture> &pic);
// A new sepia-toned picture made from pic; nil when the filter fails.
Ref<Picture> MakeSepia(const Ref<Picture> &pic);

} // namespace ZuvuroFichiers
