#include "ui/drawer/WatermarkPreview.h"

#include "core/images/Watermark.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/Canvas.h"
#include "ui/drawer/FloatSettings.h"

namespace WatermarkPreview {

namespace {

// The picture as large as the canvas allows: never enlarged, shrunk by the
// larger of the two ratios, each side's fraction dropped.
Ref<Picture> FittedPicture(const Ref<Picture> &picture, int width, int height) {
    const int pw = picture->Width(), ph = picture->Height();
    const double rx = double(pw) / width, ry = double(ph) / height;
    if (rx <= 1 && ry <= 1)
        return picture;
    const double k = std::max(rx, ry);
    const int dw = std::max(1, int(pw / k)), dh = std::max(1, int(ph / k));
    return MakeRef<Picture>(
        picture->Composited().scaled(dw, dh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace

void Draw(Graphics &g, int width, int height, int pictureRow) {
    g.ForeColor = Color(0, 0, 0);
    g.DrawRect(0, 0, width, height);
    if (width <= 0 || height <= 0)
        return;
    ZuvuroFichiers::Watermark mark =
        ZuvuroFichiers::CurrentWatermark(ZuvuroFichiers::CopyrightString);
    if (ZuvuroFichiers::CopyrightPicture) {
        mark.Image = FittedPicture(ZuvuroFichiers::CopyrightPicture, width, height);
    } else if (pictureRow != 0) {
        return; // the chosen picture could not be read: nothing to show
    } else {
        mark.Image = nullptr;
    }
    ZuvuroFichiers::DrawWatermark(g, width, height, mark);
}

void Repaint(FloatSettingsWindow &w) {
    w.Get<Canvas>(QStringLiteral("CanvasPreviewCopyright"))->Refresh();
}

} // namespace WatermarkPreview
