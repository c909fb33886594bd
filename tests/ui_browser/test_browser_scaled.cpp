// The browser window on a screen of twice the scale: the row pictures of the
// folder tree and of the picture list are drawn at that scale, not one
// device pixel a picture pixel.
#include "BrowserTestSupport.h"

#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>

namespace {

// Before the application starts.
const bool twiceTheScale = [] {
    qputenv("QT_SCALE_FACTOR", "2");
    return true;
}();

class ScaledBrowser : public BrowserTest::Fixture {};

} // namespace

TEST_F(ScaledBrowser, RowPicturesAreDrawnAtTheScreensScale) {
    Ref<DialogPrevWindow> w = OpenPhotos();
    ASSERT_DOUBLE_EQ(w->ListPreview->Tree()->devicePixelRatioF(), 2.0);
    for (ListBox *list : {static_cast<ListBox *>(w->ListBoxFolder), w->ListPreview}) {
        QTreeWidget *tree = list->Tree();
        const QSize logical = tree->iconSize();
        const QIcon icon = tree->topLevelItem(0)->icon(0);
        ASSERT_FALSE(icon.isNull()) << list->Name().toStdString();
        const QPixmap drawn = icon.pixmap(logical, 2.0);
        EXPECT_EQ(drawn.deviceIndependentSize().toSize(), logical) << list->Name().toStdString();
        EXPECT_EQ(drawn.size(), logical * 2) << list->Name().toStdString();
    }
}
