#include "core/settings/InterfacePictures.h"
#include "framework/core/ResourceFolder.h"
#include "framework/graphics/Picture.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace IP = InterfacePictures;

namespace {

int Grey(const Ref<Picture> &p, int x, int y) {
    return p->Pixel(x, y).Red;
}

// Every case starts with none of the pictures loaded, and one that points
// the resource folder elsewhere leaves the shipped folder and empty caches
// behind it, so no case sees the pictures another one loaded.
class SettingsInterfacePictures : public ::testing::Test {
  protected:
    void SetUp() override {
        resources_ = qgetenv("VIGNORA_RESOURCES");
        hadResources_ = qEnvironmentVariableIsSet("VIGNORA_RESOURCES");
        IP::ForgetLoaded();
    }
    void TearDown() override {
        if (hadResources_)
            qputenv("VIGNORA_RESOURCES", resources_);
        else
            qunsetenv("VIGNORA_RESOURCES");
        IP::ForgetLoaded();
    }

  private:
    QByteArray resources_;
    bool hadResources_ = false;
};

TEST_F(SettingsInterfacePictures, EveryShippedPictureLoads) {
    const auto files = IP::FileNames();
    EXPECT_EQ(files.size(), 67u);
    for (const QString &file : files)
        EXPECT_TRUE(QFile::exists(ResourceFolderPath() + "/" + file)) << file.toStdString();
#define VG_PICTURE(name, file, mask) EXPECT_FALSE(IP::name().IsNil()) << #name;
#include "core/settings/InterfacePictures.inc"
#undef VG_PICTURE
    // The backgrounds have the sizes their windows are laid out for.
    EXPECT_EQ(IP::aboutwindow()->Width(), 597);
    EXPECT_EQ(IP::aboutwindow()->Height(), 315);
    EXPECT_EQ(IP::wizardwindow()->Width(), 600);
    EXPECT_EQ(IP::wizardwindow()->Height(), 400);
}

TEST_F(SettingsInterfacePictures, ShippedFilesArePicturesForImageMagick) {
    if (!TestSupport::HasTool("identify"))
        GTEST_SKIP() << "ImageMagick missing";
    for (const QString &file : IP::FileNames()) {
        QByteArray out;
        EXPECT_EQ(TestSupport::Run("identify", {ResourceFolderPath() + "/" + file}, &out), 0)
            << file.toStdString();
    }
}

TEST_F(SettingsInterfacePictures, LoadedOnceAndShared) {
    Ref<Picture> first = IP::crop();
    ASSERT_FALSE(first.IsNil());
    EXPECT_EQ(IP::crop(), first);
    // Names with a blank, and the one whose accessor is named apart.
    EXPECT_FALSE(IP::copyrightmask().IsNil());
    EXPECT_FALSE(IP::quicktimemask().IsNil());
    EXPECT_FALSE(IP::cancelpic().IsNil());
}

TEST_F(SettingsInterfacePictures, MasksComeFromTheirMaskPictures) {
    // A pixel outside the drawn shape is white in the mask picture, so
    // transparent in the picture's mask; the centre of the shape is opaque.
    Ref<Picture> save = IP::save();
    ASSERT_TRUE(save->HasMask());
    EXPECT_EQ(Grey(save->Mask(), 0, 0), Grey(IP::savemask(), 0, 0));
    EXPECT_GT(Grey(save->Mask(), 0, 0), 200);
    EXPECT_LT(Grey(save->Mask(), 16, 16), 50);

    // sepia and resizecanvas take the mask of bw; they have none of their own.
    for (const Ref<Picture> &p : {IP::sepia(), IP::resizecanvas()}) {
        ASSERT_TRUE(p->HasMask());
        for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {16, 16}, {31, 31}})
            EXPECT_EQ(Grey(p->Mask(), x, y), Grey(IP::bwmask(), x, y)) << x << "," << y;
    }
    // These five get no mask from their accessors; the toolbar masks them.
    for (const Ref<Picture> &p :
         {IP::preferences(), IP::forward(), IP::back(), IP::slideshow(), IP::zoompic()})
        EXPECT_FALSE(p->HasMask());
}

TEST_F(SettingsInterfacePictures, Step3IsItsOwnMask) {
    Ref<Picture> step3 = IP::step3();
    ASSERT_FALSE(step3.IsNil());
    ASSERT_TRUE(step3->HasMask());
    // White paper around the globe: transparent; its dark outline: opaque.
    EXPECT_GT(Grey(step3->Mask(), 0, 0), 200);
    const Color line = step3->Pixel(16, 3);
    EXPECT_LT(line.Red + line.Green + line.Blue, 3 * 128);
    EXPECT_LT(Grey(step3->Mask(), 16, 3), 128);
}

TEST_F(SettingsInterfacePictures, MissingFileIsTriedAgainOnTheNextCall) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    qputenv("VIGNORA_RESOURCES", folder.path().toUtf8());
    EXPECT_TRUE(IP::rotate90().IsNil());
    EXPECT_TRUE(IP::rotate90().IsNil());
    qunsetenv("VIGNORA_RESOURCES");
    ASSERT_TRUE(
        QFile::copy(ResourceFolderPath() + "/rotate90.png", folder.filePath("rotate90.png")));
    qputenv("VIGNORA_RESOURCES", folder.path().toUtf8());
    // The picture loads; its mask file is still missing, so the mask stays
    // as created: every pixel shown.
    Ref<Picture> loaded = IP::rotate90();
    ASSERT_FALSE(loaded.IsNil());
    EXPECT_EQ(Grey(loaded->Mask(), 0, 0), 0);
    qunsetenv("VIGNORA_RESOURCES");
    // Kept: the folder going away changes nothing.
    EXPECT_EQ(IP::rotate90(), loaded);
}

} // namespace
