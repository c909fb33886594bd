#pragma once
#include "framework/core/Ref.h"

class Picture;

// Filters that make a new picture from one and leave the given one as it
// was. The mask goes with the pixels; Transparent is kept. A nil picture, or
// one whose new pixels cannot be had, gives nil.
namespace PictureFilters {

// A quarter turn counter-clockwise: the picture's top edge becomes its left
// edge, and its width and height trade places.
Ref<Picture> Rotate90(const Ref<Picture> &picture);
// A quarter turn clockwise: the top edge becomes the right edge.
Ref<Picture> Rotate270(const Ref<Picture> &picture);

// The mirror image left to right (HMirror) or top to bottom (VMirror), of
// the same size.
Ref<Picture> HMirror(const Ref<Picture> &picture);
Ref<Picture> VMirror(const Ref<Picture> &picture);

// Shifts every channel by the same amount, from -500 (every pixel black) to
// 500 (every pixel white); amounts beyond are taken as those ends. 0 gives
// an exact copy.
Ref<Picture> ChangeBrightnessAbsolute(const Ref<Picture> &picture, double amount);

// Spreads the channels away from the middle grey (amount above 0) or draws
// them toward it (below 0), from -10 (all middle grey) through 0 (an exact
// copy) to 10 (each channel all or nothing); a channel's distance from the
// middle is multiplied by (10 + amount) / (10 - amount).
Ref<Picture> ChangeContrast(const Ref<Picture> &picture, double amount);

// Gives target the pixels, mask and Transparent of source, which must be of
// the same size (OutOfBoundsException otherwise): target then looks exactly
// as source does, while staying the same picture object.
void CopyPixels(Picture &target, const Picture &source);

} // namespace PictureFilters
