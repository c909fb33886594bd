// The watermark preview against the watermark command: for each of the seven
// places, the drawer's canvas and a picture of the canvas's size stamped by
// the command's worker show the mark in the same pixels with the same blend.
#include "batch/MakeCopyright.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/graphics/Fonts.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/PopupMenu.h"
#include "tests/support/GuiHarness.h"
#include "ui/drawer/FloatSettings.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

namespace {

struct Difference {
    int Pixels = 0;   // pixels that differ from the bare canvas
    QRect Box;        // where they lie
    int WorstGap = 0; // the largest channel difference between the two pictures
};

// Compares a rendering with the mark (shown) and one of the command's
// stamping (stamped) against the bare canvas (bare).
Difference Compare(const QImage &bare, const QImage &shown, const QImage &stamped) {
    Difference d;
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x) {
            const QRgb b = bare.pixel(x, y), s = shown.pixel(x, y), t = stamped.pixel(x, y);
            if (s != b) {
                ++d.Pixels;
                d.Box |= QRect(x, y, 1, 1);
            }
            for (int shift : {0, 8, 16})
                d.WorstGap = std::max(
                    d.WorstGap, std::abs(int((s >> shift) & 0xff) - int((t >> shift) & 0xff)));
        }
    return d;
}

// The third of the canvas where a place puts the mark: row and column.
QRect RegionOf(int position, int w, int h) {
    const int col[] = {0, 1, 2, 0, 1, 2, 1};
    const int row[] = {0, 0, 0, 2, 2, 2, 1};
    return QRect(col[position] * w / 3, row[position] * h / 3, w / 3 + 1, h / 3 + 1);
}

class WatermarkPreview : public ::testing::Test {
  protected:
    void SetUp() override {
        if (FontCount() == 0)
            GTEST_SKIP() << "no fonts installed";
        ZuvuroFichiers::CopyrightPolice = 0;
        ZuvuroFichiers::CopyrightTextSize = 8; // 22 points
        ZuvuroFichiers::CopyrightColor = Color(200, 20, 40);
        ZuvuroFichiers::CopyrightTransparency = 30;
        ZuvuroFichiers::CopyrightPictureIndex = 0;
        ZuvuroFichiers::CopyrightPictureName.clear();
        ZuvuroFichiers::CopyrightPicture = nullptr;
        drawer_ = FloatSettings();
        drawer_->ShowSettings();
        drawer_->BevelSettings_Action(6);
        canvas_ = drawer_->Get<Canvas>("CanvasPreviewCopyright");
    }
    void TearDown() override {
        if (drawer_)
            drawer_->Close(true);
        ZuvuroFichiers::CopyrightPicture = nullptr;
    }
    // The canvas as it shows with the given text.
    QImage Shown(const QString &text) {
        ZuvuroFichiers::CopyrightString = text;
        return canvas_->Render();
    }
    // The bare canvas stamped by the command's own routine.
    QImage Stamped(const QImage &bare, const QString &text) {
        MakeCopyright worker;
        worker.MyCopyright = text;
        Ref<Picture> picture = MakeRef<Picture>(bare);
        MakeCopyright::Stamp(*picture, worker.CurrentMark());
        return picture->Image();
    }

    Ref<FloatSettingsWindow> drawer_;
    Canvas *canvas_ = nullptr;
};

} // namespace

TEST_F(WatermarkPreview, TextMarkAgreesWithTheCommandAtEveryPlace) {
    const QString text = QStringLiteral("Wq©");
    const QImage bare = Shown(QString());
    ASSERT_EQ(bare.size(), QSize(268, 230));
    const QColor background = bare.pixelColor(100, 100);
    EXPECT_EQ(bare.pixelColor(0, 0), QColor(Qt::black)) << "the outline";
    for (int position = 0; position < 7; ++position) {
        SCOPED_TRACE(position);
        ZuvuroFichiers::CopyrightPosition = position;
        const QImage shown = Shown(text);
        const Difference d = Compare(bare, shown, Stamped(bare, text));
        TestSupport::SaveScreenshot(canvas_->Widget(),
                                    QStringLiteral("watermark_preview_%1").arg(position));
        EXPECT_GT(d.Pixels, 60) << "the mark shows";
        EXPECT_LE(d.WorstGap, 1) << "the preview shows what the command stamps";
        EXPECT_TRUE(RegionOf(position, 268, 230).contains(d.Box))
            << d.Box.x() << "," << d.Box.y() << " " << d.Box.width() << "x" << d.Box.height();
        // The most covered pixel: the colour at 70 % over the background.
        int darkest = 0;
        QColor most;
        for (int y = d.Box.top(); y <= d.Box.bottom(); ++y)
            for (int x = d.Box.left(); x <= d.Box.right(); ++x) {
                const int gap = background.green() - shown.pixelColor(x, y).green();
                if (gap > darkest) {
                    darkest = gap;
                    most = shown.pixelColor(x, y);
                }
            }
        const double opacity = (255 - 30 * 255 / 100) / 255.0;
        EXPECT_NEAR(most.red(), background.red() + (200 - background.red()) * opacity, 4);
        EXPECT_NEAR(most.green(), background.green() + (20 - background.green()) * opacity, 4);
        EXPECT_NEAR(most.blue(), background.blue() + (40 - background.blue()) * opacity, 4);
    }
}

TEST_F(WatermarkPreview, FullTransparencyShowsTheOutlineAlone) {
    ZuvuroFichiers::CopyrightPosition = 6;
    const QImage bare = Shown(QString());
    ZuvuroFichiers::CopyrightTransparency = 100;
    EXPECT_EQ(Shown(QStringLiteral("Wq")), bare);
}

TEST_F(WatermarkPreview, PictureMarkAgreesWithTheCommandAtEveryPlace) {
    // Left half opaque, right half clear.
    QImage mark(60, 40, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x)
            mark.setPixelColor(x, y, QColor(30, 160, 90));
    ZuvuroFichiers::CopyrightPicture = MakeRef<Picture>(mark);
    ZuvuroFichiers::CopyrightPictureIndex = 1;
    const QImage bare = [&] {
        Ref<Picture> keep = ZuvuroFichiers::CopyrightPicture;
        ZuvuroFichiers::CopyrightPicture = nullptr;
        ZuvuroFichiers::CopyrightPictureIndex = 0;
        const QImage image = Shown(QString());
        ZuvuroFichiers::CopyrightPicture = keep;
        ZuvuroFichiers::CopyrightPictureIndex = 1;
        return image;
    }();
    for (int position = 0; position < 7; ++position) {
        SCOPED_TRACE(position);
        ZuvuroFichiers::CopyrightPosition = position;
        const QImage shown = Shown(QString());
        const Difference d = Compare(bare, shown, Stamped(bare, QString()));
        EXPECT_EQ(d.WorstGap, 0);
        EXPECT_EQ(d.Box.width(), 30) << "the clear half leaves the canvas alone";
        EXPECT_EQ(d.Box.height(), 40);
        EXPECT_TRUE(RegionOf(position, 268, 230).contains(d.Box));
    }
}

TEST_F(WatermarkPreview, LargePictureIsShrunkToFitAndUnreadableShowsTheOutline) {
    QImage big(536, 230, QImage::Format_RGB32);
    big.fill(QColor(10, 10, 200));
    ZuvuroFichiers::CopyrightPicture = MakeRef<Picture>(big);
    ZuvuroFichiers::CopyrightPictureIndex = 1;
    ZuvuroFichiers::CopyrightPosition = 6;
    const QImage shown = Shown(QString());
    // Half size, 268 x 115, centred: from row 57.
    EXPECT_EQ(shown.pixelColor(134, 60), QColor(10, 10, 200));
    EXPECT_NE(shown.pixelColor(134, 40), QColor(10, 10, 200));
    EXPECT_NE(shown.pixelColor(134, 190), QColor(10, 10, 200));

    // A picture row whose file could not be read: nothing but the outline,
    // although a text is filled in.
    ZuvuroFichiers::CopyrightPicture = nullptr;
    auto *list = drawer_->Get<PopupMenu>("PopupCopyrightPicture");
    list->AddRow(QStringLiteral("gone.png"));
    {
        WarmingUpScope warming(*drawer_);
        list->SetListIndex(1);
    }
    const QImage outline = Shown(QStringLiteral("Wq"));
    EXPECT_EQ(outline.pixelColor(0, 0), QColor(Qt::black));
    for (int y = 1; y < 229; ++y)
        for (int x = 1; x < 267; ++x)
            ASSERT_EQ(outline.pixel(x, y), outline.pixel(1, 1)) << x << "," << y;
}
