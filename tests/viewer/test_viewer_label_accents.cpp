// The viewer's label draws the accents over capitals whole.
#include "GuiHarness.h"
#include "ViewerTestSupport.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/Canvas.h"
#include "ui/viewer/DialogFullPreview.h"

#include <QFile>
#include <QImage>

using namespace ViewerTest;

namespace {

class ViewerLabelAccents : public Fixture {};

// The topmost row of the label's white text (its smoothed edges too, as a
// thin accent is mostly edge), -1 for none.
int TopOfText(const QImage &strip) {
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            if (qGray(strip.pixel(x, y)) > 60)
                return y;
    return -1;
}

// An accent over a capital is drawn whole: above the plain capital's top and
// below the strip's edge, where a line set too high would cut it off.
TEST_F(ViewerLabelAccents, AreDrawnWholeAboveTheCapitals) {
    MakeList({Pic(200, 100), Pic(200, 100)});
    const QStringList names{QStringLiteral("Etang.png"), QStringLiteral("Étang.png")};
    for (int i = 0; i < 2; ++i) {
        const QString renamed = dir.filePath(names[i]);
        ASSERT_TRUE(QFile::rename(paths[size_t(i)], renamed));
        ZuvuroFichiers::MyImageFiles(i)->Chemin = GetFolderItem(renamed);
    }
    int tops[2] = {-1, -1};
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(InViewer(i, [&](DialogFullPreviewWindow &v) {
            EXPECT_TRUE(v.LabelText().startsWith(names[i])) << v.LabelText().toStdString();
            tops[i] = TopOfText(v.CvLabel->Render());
        }));
    EXPECT_GE(tops[0], 0);
    EXPECT_LT(tops[1], tops[0]) << "the accent shows above the capital";
    EXPECT_GT(tops[1], 0) << "with a free row above it: not cut at the top";
}

} // namespace
