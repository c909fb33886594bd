// Black and white gives neutral greys, sepia a warm brown, both as new
// pictures of the source's size.
#include "ToolsTestSupport.h"
#include "core/images/Toning.h"
#include "framework/graphics/Picture.h"

#include <gtest/gtest.h>

namespace {

Ref<Picture> Swatches() {
    // red, green, blue, mid grey, white, black
    const Color colours[] = {Color(255, 0, 0),     Color(0, 255, 0),     Color(0, 0, 255),
                             Color(128, 128, 128), Color(255, 255, 255), Color(0, 0, 0)};
    auto pic = MakeRef<Picture>(6, 2);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 2; ++y)
            pic->SetPixel(x, y, colours[x]);
    return pic;
}

} // namespace

TEST(Toning, BlackAndWhiteIsNeutralGrey) {
    Ref<Picture> src = Swatches();
    Ref<Picture> bw = ZuvuroFichiers::MakeBW(src);
    ASSERT_TRUE(bw);
    ASSERT_NE(bw.raw(), src.raw());
    EXPECT_EQ(bw->Width(), 6);
    EXPECT_EQ(bw->Height(), 2);
    int grey[6];
    for (int x = 0; x < 6; ++x) {
        const Color c = bw->Pixel(x, 1);
        EXPECT_EQ(c.Red, c.Green) << x;
        EXPECT_EQ(c.Green, c.Blue) << x;
        grey[x] = c.Red;
    }
    // Green weighs most, blue least, as the eye sees them.
    EXPECT_GT(grey[1], grey[0]);
    EXPECT_GT(grey[0], grey[2]);
    EXPECT_NEAR(grey[3], 128, 1);
    EXPECT_EQ(grey[4], 255);
    EXPECT_EQ(grey[5], 0);
    // The source is untouched.
    EXPECT_EQ(src->Pixel(0, 0), Color(255, 0, 0));
}

TEST(Toning, SepiaIsWarmBrown) {
    Ref<Picture> sepia = ZuvuroFichiers::MakeSepia(Swatches());
    ASSERT_TRUE(sepia);
    const Color mid = sepia->Pixel(3, 0);
    // The mid grey shifted by the tint 255, 245, 171 against its mean.
    EXPECT_NEAR(mid.Red, 128 + 31, 1);
    EXPECT_NEAR(mid.Green, 128 + 21, 1);
    EXPECT_NEAR(mid.Blue, 128 - 52, 1);
    for (int x = 0; x < 4; ++x) {
        const Color c = sepia->Pixel(x, 1);
        EXPECT_GT(c.Red, c.Green) << x;
        EXPECT_GT(c.Green, c.Blue) << x;
    }
    // Clamped at both ends.
    EXPECT_EQ(sepia->Pixel(4, 0), Color(255, 255, 203));
    EXPECT_EQ(sepia->Pixel(5, 0), Color(31, 21, 0));
}

TEST(Toning, NoPictureGivesNil) {
    EXPECT_FALSE(ZuvuroFichiers::MakeBW(nullptr));
    EXPECT_FALSE(ZuvuroFichiers::MakeSepia(nullptr));
}
