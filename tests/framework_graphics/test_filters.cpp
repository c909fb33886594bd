#include "framework/graphics/Fonts.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFilters.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A 3 x 2 picture of six colours, and a mask grey that differs per pixel:
// every pixel can be followed through a turn.
Ref<Picture> Marked() {
    Ref<Picture> p = NewPicture(3, 2, 32);
    Ref<Picture> mask = p->Mask();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            p->SetPixel(x, y, Color(10 * x, 100 + y, 7));
            const int grey = 40 * (y * 3 + x);
            mask->SetPixel(x, y, Color(grey, grey, grey));
        }
    return p;
}

// Every pixel of a small picture, mask included, in reading order.
std::vector<std::pair<Color, int>> Pixels(const Picture &p) {
    std::vector<std::pair<Color, int>> out;
    Ref<Picture> mask = p.ExistingMask();
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            out.emplace_back(p.Pixel(x, y), mask.IsNil() ? -1 : mask->Pixel(x, y).Red);
    return out;
}

// A picture with one pixel of each grey level 0..255 in its red channel.
Ref<Picture> Ramp() {
    Ref<Picture> p = NewPicture(256, 1, 32);
    for (int x = 0; x < 256; ++x)
        p->SetPixel(x, 0, Color(x, 255 - x, 128));
    return p;
}

} // namespace

TEST(PictureFilters, QuarterTurnsMoveEveryPixelAndItsMask) {
    const Ref<Picture> source = Marked();
    const auto before = Pixels(*source);
    struct Case {
        const char *name;
        Ref<Picture> (*turn)(const Ref<Picture> &);
        // Where pixel (x, y) of the 3 x 2 source lands in the 2 x 3 result.
        std::function<std::pair<int, int>(int, int)> to;
    } cases[] = {
        // Clockwise: the top row becomes the right column.
        {"Rotate270", PictureFilters::Rotate270,
         [](int x, int y) {
             return std::pair{1 - y, x};
         }},
        // Counter-clockwise: the top row becomes the left column, bottom up.
        {"Rotate90", PictureFilters::Rotate90,
         [](int x, int y) {
             return std::pair{y, 2 - x};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Picture> turned = c.turn(source);
        ASSERT_FALSE(turned.IsNil());
        ASSERT_EQ(turned->Width(), 2);
        ASSERT_EQ(turned->Height(), 3);
        ASSERT_TRUE(turned->HasMask());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const auto [tx, ty] = c.to(x, y);
                EXPECT_EQ(turned->Pixel(tx, ty), source->Pixel(x, y)) << x << "," << y;
                EXPECT_EQ(turned->Mask(false)->Pixel(tx, ty), source->Mask(false)->Pixel(x, y));
            }
    }
    // Four turns either way give the picture back; the source never changes.
    Ref<Picture> round = source;
    for (int i = 0; i < 4; ++i)
        round = PictureFilters::Rotate270(round);
    EXPECT_EQ(Pixels(*round), before);
    EXPECT_EQ(Pixels(*PictureFilters::Rotate90(PictureFilters::Rotate270(source))), before);
    EXPECT_EQ(Pixels(*source), before);
    EXPECT_TRUE(PictureFilters::Rotate90(Ref<Picture>()).IsNil());
}

TEST(PictureFilters, BrightnessAndContrastKeepTheSizeAndZeroChangesNothing) {
    const Ref<Picture> source = Marked();
    source->Transparent = 1;
    const auto before = Pixels(*source);
    using Filter = Ref<Picture> (*)(const Ref<Picture> &, double);
    for (Filter f : {Filter(PictureFilters::ChangeBrightnessAbsolute),
                     Filter(PictureFilters::ChangeContrast)}) {
        Ref<Picture> same = f(source, 0);
        ASSERT_FALSE(same.IsNil());
        EXPECT_NE(same.raw(), source.raw()) << "a new picture";
        EXPECT_EQ(Pixels(*same), before) << "pixels and mask exactly as they were";
        EXPECT_EQ(same->Transparent, 1);
        Ref<Picture> changed = f(source, 3);
        EXPECT_EQ(changed->Width(), 3);
        EXPECT_EQ(changed->Height(), 2);
        EXPECT_NE(Pixels(*changed), before);
        EXPECT_EQ(changed->Mask(false)->Pixel(2, 1), source->Mask(false)->Pixel(2, 1));
        EXPECT_TRUE(f(Ref<Picture>(), 3).IsNil());
    }
    EXPECT_EQ(Pixels(*source), before) << "the filters leave their argument alone";
}

TEST(PictureFilters, BrightnessShiftsEveryChannelWithinItsRange) {
    const Ref<Picture> ramp = Ramp();
    struct Case {
        double amount;
        int at0, at100, at255; // the red channel of levels 0, 100 and 255
    } cases[] = {
        {250, 128, 228, 255}, // half the scale up (127.5 rounded)
        {-250, 0, 0, 128},    // half the scale down
        {500, 255, 255, 255}, // all white
        {-500, 0, 0, 0},      // all black
        {900, 255, 255, 255}, // beyond the end counts as the end
        {1, 1, 101, 255},     // the smallest step of the slider
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        Ref<Picture> out = PictureFilters::ChangeBrightnessAbsolute(ramp, c.amount);
        EXPECT_EQ(out->Pixel(0, 0).Red, c.at0);
        EXPECT_EQ(out->Pixel(100, 0).Red, c.at100);
        EXPECT_EQ(out->Pixel(255, 0).Red, c.at255);
        EXPECT_EQ(out->Pixel(100, 0).Green,
                  std::clamp(int(std::lround(155 + c.amount * 255 / 500)), 0, 255));
    }
}

TEST(PictureFilters, ContrastSpreadsFromTheMiddleGrey) {
    const Ref<Picture> ramp = Ramp();
    // Factor (10 + a) / (10 - a) on the distance from 127.5.
    struct Case {
        double amount;
        int at0, at100, at200, at255;
    } cases[] = {
        {5, 0, 45, 255, 255},      // three times the distance
        {-5, 85, 118, 152, 170},   // a third of it
        {-10, 128, 128, 128, 128}, // flat middle grey
        {10, 0, 0, 255, 255},      // all or nothing
        {25, 0, 0, 255, 255},      // beyond the end counts as the end
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        Ref<Picture> out = PictureFilters::ChangeContrast(ramp, c.amount);
        EXPECT_EQ(out->Pixel(0, 0).Red, c.at0);
        EXPECT_EQ(out->Pixel(100, 0).Red, c.at100);
        EXPECT_EQ(out->Pixel(200, 0).Red, c.at200);
        EXPECT_EQ(out->Pixel(255, 0).Red, c.at255);
    }
}

TEST(PictureFilters, CopyPixelsMakesOnePictureLookExactlyLikeAnother) {
    Ref<Picture> target = NewPicture(3, 2, 32);
    const Ref<Picture> source = Marked();
    source->Transparent = 1;
    Picture *object = target.raw();
    PictureFilters::CopyPixels(*target, *source);
    EXPECT_EQ(target.raw(), object);
    EXPECT_EQ(Pixels(*target), Pixels(*source));
    EXPECT_EQ(target->Transparent, 1);
    // Without a mask in the source, the target loses its own.
    PictureFilters::CopyPixels(*target, *NewPicture(3, 2, 32));
    EXPECT_FALSE(target->HasMask());
    EXPECT_EQ(target->Transparent, 0);
    EXPECT_THROW(PictureFilters::CopyPixels(*target, *NewPicture(2, 3, 32)), OutOfBoundsException);
}
