// The preview of the browser window: the fit and caption of a picture, the
// crop selection dragged on the canvas or moved by the keys and its mapping
// to picture pixels, and the double click told by ticks.
#include "BrowserTestSupport.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/InputState.h"
#include "framework/ui/MoviePlayer.h"
#include "platform/toolbar/HIToolbar.h"
#include "platform/toolbar/HIToolbarModule.h"
#include "tests/support/BrowserToolbar.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/browser/PreviewFit.h"
#include "ui/viewer/ZoomWindow.h"

#if defined(VIGNORA_SANITIZE) && VIGNORA_SANITIZE
#include <sanitizer/lsan_interface.h>
#endif

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QtTest/QTest>
#include <functional>
#include <utility>

namespace {

struct FitCase {
    const char *name;
    int w, h;
    double dratio;
    int ww, hh, l, t, percent;
};

void PrintTo(const FitCase &c, std::ostream *os) {
    *os << c.name;
}

class FitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTable, FitsIntoTheDesignedCanvas) {
    const FitCase c = GetParam();
    const PreviewFit::Fit fit = PreviewFit::FitInto(c.w, c.h, 520, 615);
    EXPECT_NEAR(fit.dratio, c.dratio, 1e-3);
    EXPECT_EQ(fit.ww, c.ww);
    EXPECT_EQ(fit.hh, c.hh);
    EXPECT_EQ(fit.l, c.l);
    EXPECT_EQ(fit.t, c.t);
    EXPECT_EQ(PreviewFit::Percent(fit), c.percent);
}

INSTANTIATE_TEST_SUITE_P(
    Preview, FitTable,
    ::testing::Values(FitCase{"small", 400, 300, 1.0, 400, 300, 60, 157, 100},
                      FitCase{"wide", 3000, 2000, 3000 / 520.0, 520, 346, 0, 134, 17},
                      // rx = 1 is not above 1: shown at its own size.
                      FitCase{"asWideAsTheCanvas", 520, 100, 1.0, 520, 100, 0, 257, 100},
                      FitCase{"tall", 1000, 2460, 4.0, 250, 615, 135, 0, 25}),
    [](const auto &info) { return std::string(info.param.name); });

// A picture whose every pixel differs from its neighbours, so that a turn,
// a mirror or a crop shows in the pixels.
QImage Pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x + y) & 255));
    return image;
}

class Preview : public BrowserTest::Fixture {
  protected:
    void SetUp() override {
        BrowserTest::Fixture::SetUp();
        // A double click opens no modal viewer here.
        BrowserHooks::WindowTargets().ShowFullPreview = [this](int index) {
            viewerOpenedAt << index;
        };
        // The toolbar's items are chosen by the mouse here, unless a case
        // presses keys, whatever a case before it pressed.
        QWidget anywhere;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&anywhere, &press);
    }
    void TearDown() override {
        CvDblClk::SetClock(nullptr);
        Keyboard::OverrideModifiers(std::nullopt);
        Magnifier::Close();
        BrowserTest::Fixture::TearDown();
    }
    // The cases were measured on a canvas of 520 x 615 pixels: the list
    // gives that room up to the preview, as a drag of the pane bar would.
    Ref<DialogPrevWindow> OpenOnTheMeasuredCanvas() {
        Ref<DialogPrevWindow> w = OpenPhotos();
        SmartSplitter *bar = w->CanvasSplitter;
        bar->setPosition(bar->Left() + w->CvPreview->Width() - 520);
        TestSupport::ProcessEvents();
        EXPECT_EQ(w->CvPreview->Width(), 520);
        return w;
    }
    // c.png, the third row, replaced by a pattern of width x height before
    // the folder is opened; the window showing it.
    Ref<DialogPrevWindow> ShowPattern(int width, int height) {
        EXPECT_TRUE(Pattern(width, height).save(Photo("c.png")));
        Ref<DialogPrevWindow> w = OpenOnTheMeasuredCanvas();
        CropItem();
        w->ListPreview->SetListIndex(2);
        EXPECT_EQ(ZuvuroStrings::LastIndex, 2);
        EXPECT_TRUE(ZuvuroStrings::PicPreview);
        return w;
    }
    // The toolbar's crop item as the window shows it, put on the toolbar
    // when it is not there (the default set leaves it out).
    static QAction *CropItem() {
        const QString id = TestSupport::ToolbarItemId("crop");
        QMainWindow *native = DialogPrev()->NativeWindow();
        if (!native->findChild<QAction *>(id))
            HIToolbarModule::ToolbarOf(DialogPrev().raw())->AppendItem(id);
        QAction *crop = native->findChild<QAction *>(id);
        EXPECT_TRUE(crop);
        return crop;
    }
    static bool CropSelected() {
        QAction *crop = CropItem();
        return crop && crop->isChecked();
    }
    QWidget *Canvas(const Ref<DialogPrevWindow> &w) { return w->CvPreview->Widget(); }
    // The canvas shows a crop selection: where the shown picture lies it
    // paints other pixels than the picture's own (the veil outside the
    // selection, its outline).
    static bool SelectionShown(const Ref<DialogPrevWindow> &w) {
        const Ref<Picture> plain = w->Preview.PictureSrc;
        const PreviewFit::Fit &fit = w->Preview.Fit;
        if (!plain || plain->Width() != fit.ww || plain->Height() != fit.hh)
            return false;
        const QImage shown = w->CvPreview->Render()
                                 .copy(fit.l, fit.t, fit.ww, fit.hh)
                                 .convertToFormat(QImage::Format_RGB32);
        return shown != plain->Image().convertToFormat(QImage::Format_RGB32);
    }
    // Makes a movie or a sound with ffmpeg; false when it could not.
    static bool Ffmpeg(const QString &source, const QStringList &output) {
        return TestSupport::Run("ffmpeg",
                                QStringList{"-loglevel", "error", "-f", "lavfi", "-i", source} +
                                    output) == 0;
    }
    QList<int> viewerOpenedAt;
};

// A 3000 x 2000 picture in a 520 x 615 canvas: shown at 520 x 346
// from (0, 134), the caption naming it, its place, sizes and scale.
TEST_F(Preview, ABigPictureIsFittedAndCaptioned) {
    TestSupport::MakePicture(Photo("a.jpg"), 3000, 2000);
    Ref<DialogPrevWindow> w = OpenOnTheMeasuredCanvas();
    ASSERT_EQ(w->CvPreview->Width(), 520);
    ASSERT_EQ(w->CvPreview->Height(), 615);
    w->ListPreview->SetListIndex(0);
    // A photograph this large is shown from a reduced decoding first; its
    // size is known from its header at once.
    ASSERT_TRUE(w->Preview.ShowsPicture());
    EXPECT_TRUE(w->CvPreview->Visible());
    const QString size = ZuvuroStrings::FormatSize(QFileInfo(Photo("a.jpg")).size());
    const QString caption = "a.jpg (1/5) [3000 x 2000 pixels - " + size + " ] 17 %";
    EXPECT_EQ(w->CvPreview->HelpTag(), caption);

    // The canvas shows the picture in its place and the caption below it.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return w->Preview.Settled(); }));
    TestSupport::ProcessEvents();
    const QImage shown = w->CvPreview->Render();
    const QColor background = shown.pixelColor(260, 60);
    EXPECT_NE(shown.pixelColor(260, 300), background) << "the picture covers the middle";
    EXPECT_EQ(shown.pixelColor(260, 133), background) << "nothing above its top at 134";
    EXPECT_NE(shown.pixelColor(260, 134), background);
    EXPECT_NE(shown.pixelColor(260, 479), background);
    EXPECT_EQ(shown.pixelColor(260, 481), background) << "nothing below 134 + 346";
    TestSupport::SaveScreenshot(*w, "browser-picture-shown");
    // An edit has the whole picture.
    const Ref<Picture> full = w->Preview.PictureToEdit();
    ASSERT_TRUE(full);
    EXPECT_EQ(full->Width(), 3000);
    EXPECT_EQ(full->Height(), 2000);
    EXPECT_EQ(w->CvPreview->HelpTag(), caption) << "the fit stays as it was";

    // No row selected: no caption.
    w->ListPreview->SetListIndex(-1);
    EXPECT_EQ(w->CvPreview->HelpTag(), "");
}

TEST_F(Preview, AnUnreadableFileSaysSo) {
    TestSupport::WriteFile(Photo("b.jpg"), "no picture");
    Ref<DialogPrevWindow> w = OpenPhotos();
    w->ListPreview->SetListIndex(1);
    EXPECT_FALSE(ZuvuroStrings::PicPreview);
    EXPECT_EQ(w->CvPreview->HelpTag(), "This file is corrupted");
}

// A selection dragged on the canvas at a given scale, in any direction,
// crops the same picture pixels.
struct CropCase {
    const char *name;
    int width, height; // of the picture
    QPoint from, to;   // relative to the shown picture's corner
    QRect pixels;      // what the crop keeps
};

void PrintTo(const CropCase &c, std::ostream *os) {
    *os << c.name;
}

class CropDrag : public Preview, public ::testing::WithParamInterface<CropCase> {};

TEST_P(CropDrag, MapsTheSelectionToPicturePixels) {
    const CropCase c = GetParam();
    Ref<DialogPrevWindow> w = ShowPattern(c.width, c.height);
    const QImage before = ZuvuroStrings::PicPreview->Image().copy();
    const PreviewFit::Fit fit =
        PreviewFit::FitInto(c.width, c.height, w->CvPreview->Width(), w->CvPreview->Height());
    ASSERT_TRUE(w->RunEditItem("crop"));
    EXPECT_FALSE(ZuvuroStrings::Dirty) << "crop mode alone changes nothing";

    const QPoint corner(fit.l, fit.t);
    QTest::mousePress(Canvas(w), Qt::LeftButton, {}, corner + c.from);
    QTest::mouseMove(Canvas(w), corner + (c.from + c.to) / 2);
    QTest::mouseMove(Canvas(w), corner + c.to);
    EXPECT_TRUE(SelectionShown(w)) << "the selection is drawn over the picture";
    EXPECT_FALSE(ZuvuroStrings::Dirty) << "a selection is no change of the picture";
    TestSupport::SaveScreenshot(*w, QString("browser-crop-") + c.name);
    QTest::mouseRelease(Canvas(w), Qt::LeftButton, {}, corner + c.to);

    ASSERT_TRUE(w->RunEditItem("crop"));
    const Ref<Picture> cropped = ZuvuroStrings::PicPreview;
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->Image().size(), c.pixels.size());
    EXPECT_EQ(cropped->Image().convertToFormat(QImage::Format_RGB32),
              before.copy(c.pixels).convertToFormat(QImage::Format_RGB32))
        << "copied from the picture, without the preview's outline";
    EXPECT_TRUE(ZuvuroStrings::Dirty);
    EXPECT_FALSE(SelectionShown(w)) << "shown again without the selection";
}

INSTANTIATE_TEST_SUITE_P(
    Preview, CropDrag,
    ::testing::Values(
        // dratio 2.5: 1300 x 1000 shown at 520 x 400.
        CropCase{"downRight", 1300, 1000, {10, 20}, {110, 60}, {25, 50, 250, 100}},
        CropCase{"upLeft", 1300, 1000, {110, 60}, {10, 20}, {25, 50, 250, 100}},
        CropCase{"downLeft", 1300, 1000, {110, 20}, {10, 60}, {25, 50, 250, 100}},
        CropCase{"upRight", 1300, 1000, {10, 60}, {110, 20}, {25, 50, 250, 100}},
        // dratio 1.5: 3 canvas pixels are 4 picture pixels.
        CropCase{"threeByOnePointFive", 780, 600, {30, 30}, {33, 36}, {45, 45, 4, 9}},
        // From the left edge on: column 0 is the picture's, not the frame's.
        CropCase{"fromTheEdge", 200, 100, {0, 0}, {50, 40}, {0, 0, 50, 40}},
        // Dragged far outside: the corner stays on the picture's edges.
        CropCase{"pastTheEdges", 200, 100, {150, 60}, {900, 900}, {150, 60, 50, 40}}),
    [](const auto &info) { return std::string(info.param.name); });

// Crop by the keys: chosen by the keys (or with the keyboard on the
// canvas) the selection starts as the whole picture; an arrow moves it a
// canvas pixel, Shift and an arrow move its right or bottom edge, Ctrl makes
// the step ten pixels, and it stays on the picture, a pixel at least; Return
// crops. A 1300 x 1000 picture shows at 520 x 400, 2.5 picture pixels a
// canvas pixel.
struct KeyCropCase {
    const char *name;
    struct Keys {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        int times;
    };
    std::vector<Keys> keys;
    QRect pixels; // what the crop keeps
};

void PrintTo(const KeyCropCase &c, std::ostream *os) {
    *os << c.name;
}

class CropKeys : public Preview, public ::testing::WithParamInterface<KeyCropCase> {
  protected:
    // The window active with the pattern shown and crop mode chosen by the
    // keys (the last press a key's, as Return on the toolbar's item).
    Ref<DialogPrevWindow> ChooseCropByKeys(int width, int height) {
        Ref<DialogPrevWindow> w = ShowPattern(width, height);
        w->NativeWindow()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w->NativeWindow()));
        w->ListPreview->SetFocus();
        QTest::keyClick(w->ListPreview->Widget(), Qt::Key_Control);
        EXPECT_TRUE(Keyboard::LastPressWasKey());
        EXPECT_TRUE(w->RunEditItem("crop"));
        return w;
    }
    void Press(const Ref<DialogPrevWindow> &w, const KeyCropCase::Keys &k) {
        Keyboard::OverrideModifiers(k.held);
        for (int i = 0; i < k.times; ++i)
            QTest::keyClick(Canvas(w), k.key, k.held);
        Keyboard::OverrideModifiers(std::nullopt);
    }
};

TEST_P(CropKeys, TheKeysMoveTheSelectionAndReturnCrops) {
    const KeyCropCase c = GetParam();
    Ref<DialogPrevWindow> w = ChooseCropByKeys(1300, 1000);
    const QImage before = ZuvuroStrings::PicPreview->Image().copy();
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return w->CvPreview->HasFocus(); }))
        << "the canvas takes the keyboard";
    EXPECT_TRUE(SelectionShown(w)) << "the whole picture is selected, drawn";
    for (const KeyCropCase::Keys &k : c.keys)
        Press(w, k);
    EXPECT_TRUE(SelectionShown(w));
    EXPECT_FALSE(ZuvuroStrings::Dirty) << "a selection is no change of the picture";
    TestSupport::SaveScreenshot(*w, QString("browser-crop-keys-") + c.name);
    QTest::keyClick(Canvas(w), Qt::Key_Return);
    EXPECT_FALSE(CropSelected()) << "crop mode ends";
    const QImage after = ZuvuroStrings::PicPreview->Image();
    ASSERT_EQ(after.size(), c.pixels.size());
    EXPECT_EQ(after.convertToFormat(QImage::Format_RGB32),
              before.copy(c.pixels).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(ZuvuroStrings::Dirty, c.pixels != QRect(0, 0, 1300, 1000));
}

INSTANTIATE_TEST_SUITE_P(
    Preview, CropKeys,
    ::testing::Values(KeyCropCase{"wholeAtOnce", {}, {0, 0, 1300, 1000}},
                      // The whole picture cannot move, nor its edges go past the picture's.
                      KeyCropCase{"heldOnThePicture",
                                  {{Qt::Key_Right, Qt::NoModifier, 3},
                                   {Qt::Key_Up, Qt::NoModifier, 2},
                                   {Qt::Key_Right, Qt::ShiftModifier, 2},
                                   {Qt::Key_Down, Qt::ShiftModifier, 2}},
                                  {0, 0, 1300, 1000}},
                      // The right edge 40 pixels in, the bottom edge 20.
                      KeyCropCase{"edgesIn",
                                  {{Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, 4},
                                   {Qt::Key_Up, Qt::ShiftModifier, 20}},
                                  {0, 0, 1200, 950}},
                      // 420 x 300 canvas pixels, then moved 52 right and 30 down.
                      KeyCropCase{"shrunkThenMoved",
                                  {{Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, 10},
                                   {Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier, 10},
                                   {Qt::Key_Right, Qt::ControlModifier, 5},
                                   {Qt::Key_Down, Qt::ControlModifier, 3},
                                   {Qt::Key_Right, Qt::NoModifier, 2},
                                   {Qt::Key_Left, Qt::NoModifier, 1},
                                   {Qt::Key_Right, Qt::NoModifier, 1}},
                                  {130, 75, 1050, 750}},
                      // Down to one canvas pixel, then as far right as it goes.
                      KeyCropCase{"onePixelAtTheRightEdge",
                                  {{Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, 60},
                                   {Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier, 50},
                                   {Qt::Key_Right, Qt::ControlModifier, 100}},
                                  {1297, 0, 2, 2}}),
    [](const auto &info) { return std::string(info.param.name); });

// Chosen by the mouse, crop mode waits for a drag; the keyboard coming to
// the canvas then starts the selection as the whole picture, and a drag
// still replaces what the keys selected.
TEST_F(Preview, TheKeyboardOnTheCanvasStartsTheSelectionAsTheWholePicture) {
    Ref<DialogPrevWindow> w = ShowPattern(1300, 1000);
    w->NativeWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->NativeWindow()));
    QTest::mouseClick(w->ContentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_FALSE(Keyboard::LastPressWasKey());
    w->ListPreview->SetFocus();
    ASSERT_TRUE(w->RunEditItem("crop"));
    EXPECT_FALSE(SelectionShown(w)) << "nothing selected yet";
    EXPECT_FALSE(w->CvPreview->HasFocus());
    w->CvPreview->SetFocus();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return w->CvPreview->HasFocus(); }));
    EXPECT_TRUE(SelectionShown(w)) << "the whole picture selected";
    // The selection shows as a mouse selection does: veiled outside, clear
    // inside.
    const QImage whole = w->CvPreview->Render();
    Keyboard::OverrideModifiers(Qt::ShiftModifier | Qt::ControlModifier);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(Canvas(w), Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    Keyboard::OverrideModifiers(std::nullopt);
    const QImage shrunk = w->CvPreview->Render();
    const PreviewFit::Fit fit = PreviewFit::FitInto(1300, 1000, 520, 615);
    const QPoint inside(fit.l + 100, fit.t + 200), outside(fit.l + 450, fit.t + 200);
    EXPECT_EQ(shrunk.pixel(inside), whole.pixel(inside));
    EXPECT_LT(qGray(shrunk.pixel(outside)), qGray(whole.pixel(outside)));
    TestSupport::SaveScreenshot(*w, "browser-crop-keys-shown");

    // A drag replaces it.
    const QPoint corner(fit.l, fit.t);
    QTest::mousePress(Canvas(w), Qt::LeftButton, {}, corner + QPoint(10, 20));
    QTest::mouseMove(Canvas(w), corner + QPoint(60, 40));
    QTest::mouseMove(Canvas(w), corner + QPoint(110, 60));
    QTest::mouseRelease(Canvas(w), Qt::LeftButton, {}, corner + QPoint(110, 60));
    const QImage before = ZuvuroStrings::PicPreview->Image().copy();
    QTest::keyClick(Canvas(w), Qt::Key_Return);
    EXPECT_EQ(ZuvuroStrings::PicPreview->Image().convertToFormat(QImage::Format_RGB32),
              before.copy(25, 50, 250, 100).convertToFormat(QImage::Format_RGB32));
}

// Outside crop mode the arrows and Return on the canvas crop nothing.
TEST_F(Preview, TheKeysCropNothingOutsideCropMode) {
    Ref<DialogPrevWindow> w = ShowPattern(200, 100);
    w->NativeWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->NativeWindow()));
    const Ref<Picture> before = ZuvuroStrings::PicPreview;
    w->CvPreview->SetFocus();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return w->CvPreview->HasFocus(); }));
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Down, Qt::Key_Return})
        QTest::keyClick(Canvas(w), key);
    EXPECT_EQ(ZuvuroStrings::PicPreview, before);
    EXPECT_FALSE(SelectionShown(w));
    EXPECT_FALSE(ZuvuroStrings::Dirty);
}

TEST_F(Preview, CropWithoutASelectionLeavesThePictureAsItWas) {
    Ref<DialogPrevWindow> w = ShowPattern(200, 100);
    const Ref<Picture> before = ZuvuroStrings::PicPreview;
    ASSERT_TRUE(w->RunEditItem("crop"));
    // A press one pixel outside the shown picture starts no selection.
    const PreviewFit::Fit fit = PreviewFit::FitInto(200, 100, 520, 615);
    QTest::mousePress(Canvas(w), Qt::LeftButton, {}, QPoint(fit.l - 1, fit.t + 10));
    QTest::mouseMove(Canvas(w), QPoint(fit.l + 50, fit.t + 50));
    QTest::mouseRelease(Canvas(w), Qt::LeftButton, {}, QPoint(fit.l + 50, fit.t + 50));
    EXPECT_FALSE(SelectionShown(w));
    ASSERT_TRUE(w->RunEditItem("crop"));
    EXPECT_EQ(ZuvuroStrings::PicPreview, before);
    EXPECT_FALSE(ZuvuroStrings::Dirty);
    // Crop mode is over: a second press draws nothing.
    QTest::mousePress(Canvas(w), Qt::LeftButton, {}, QPoint(fit.l + 5, fit.t + 5));
    QTest::mouseMove(Canvas(w), QPoint(fit.l + 50, fit.t + 50));
    QTest::mouseRelease(Canvas(w), Qt::LeftButton, {}, QPoint(fit.l + 50, fit.t + 50));
    EXPECT_FALSE(SelectionShown(w));
    EXPECT_TRUE(viewerOpenedAt.isEmpty()) << "a first click is no double click";
}

// A selection drawn before a turn is taken with the fit of the turned
// picture, and only as far as it lies on it.
TEST_F(Preview, ASelectionDrawnBeforeATurnIsHeldOnThePicture) {
    Ref<DialogPrevWindow> w = ShowPattern(200, 100); // shown whole from (160, 257)
    ASSERT_TRUE(w->RunEditItem("crop"));
    QTest::mousePress(Canvas(w), Qt::LeftButton, {}, QPoint(160, 257));
    QTest::mouseMove(Canvas(w), QPoint(260, 337));
    QTest::mouseRelease(Canvas(w), Qt::LeftButton, {}, QPoint(260, 337));
    ASSERT_TRUE(w->RunEditItem("rotate90")); // now 100 x 200 from (210, 207)
    const QImage turned = ZuvuroStrings::PicPreview->Image().copy();
    ASSERT_TRUE(w->RunEditItem("crop"));
    EXPECT_EQ(ZuvuroStrings::PicPreview->Image().convertToFormat(QImage::Format_RGB32),
              turned.copy(0, 50, 50, 80).convertToFormat(QImage::Format_RGB32));
}

// Two releases 30 ticks apart make a double click, 31 ticks apart do not;
// the full-screen viewer opens on the shown picture, never in crop mode.
TEST_F(Preview, DoubleClickIsCountedInTicks) {
    Ref<DialogPrevWindow> w = ShowPattern(200, 100);
    QList<int> &opened = viewerOpenedAt;
    int now = 1000;
    CvDblClk::SetClock([&] { return now; });
    const QPoint at(260, 300);
    struct Case {
        int gap;
        bool doubled;
    };
    for (const Case c : {Case{30, true}, Case{31, false}, Case{0, true}}) {
        opened.clear();
        now += 1000;
        QTest::mouseClick(Canvas(w), Qt::LeftButton, {}, at);
        now += c.gap;
        QTest::mouseClick(Canvas(w), Qt::LeftButton, {}, at);
        EXPECT_EQ(opened.size(), c.doubled ? 1 : 0) << c.gap << " ticks";
        if (c.doubled && !opened.isEmpty()) {
            EXPECT_EQ(opened.first(), 2);
        }
    }
    opened.clear();
    ASSERT_TRUE(w->RunEditItem("crop"));
    now += 1000;
    QTest::mouseClick(Canvas(w), Qt::LeftButton, {}, at);
    QTest::mouseClick(Canvas(w), Qt::LeftButton, {}, at);
    EXPECT_TRUE(opened.isEmpty()) << "crop mode";
}

// What the user sees while dragging a selection over a photograph.
TEST_F(Preview, ScreenshotDuringACrop) {
    // The same plasma each run, light where the veil is measured: a plasma
    // of its own each time is dark there now and then, where a veil a
    // quarter opaque has next to nothing left to darken.
    ASSERT_EQ(TestSupport::Run(
                  "convert", {"-size", "1200x900", "-seed", "1", "plasma:fractal", Photo("c.png")}),
              0);
    Ref<DialogPrevWindow> w = OpenOnTheMeasuredCanvas();
    CropItem();
    w->ListPreview->SetListIndex(2);
    EXPECT_FALSE(CropSelected());
    ASSERT_TRUE(w->RunEditItem("crop"));
    EXPECT_TRUE(CropSelected()) << "the item shows crop mode";
    const PreviewFit::Fit fit = PreviewFit::FitInto(1200, 900, 520, 615);
    const QPoint corner(fit.l, fit.t);
    QTest::mousePress(Canvas(w), Qt::LeftButton, {}, corner + QPoint(120, 80));
    QTest::mouseMove(Canvas(w), corner + QPoint(300, 200));
    QTest::mouseMove(Canvas(w), corner + QPoint(400, 300));
    const QImage shown = w->CvPreview->Render();
    const QImage plain = [&] {
        QImage image(fit.ww, fit.hh, QImage::Format_RGB32);
        QPainter p(&image);
        p.drawImage(QRect(0, 0, fit.ww, fit.hh), ZuvuroStrings::PicPreview->Image());
        return image;
    }();
    // Outside the selection the picture is veiled darker; inside it is not.
    auto mean = [](const QImage &image, const QRect &r) {
        double sum = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                sum += qGray(image.pixel(x, y));
        return sum / (r.width() * r.height());
    };
    const QRect outside(40, 20, 40, 40), inside(230, 130, 40, 40);
    ASSERT_GT(mean(plain, outside), 100) << "light enough to show the veil";
    EXPECT_LT(mean(shown, outside.translated(corner)), mean(plain, outside) * 0.9);
    EXPECT_NEAR(mean(shown, inside.translated(corner)), mean(plain, inside), 8);
    TestSupport::SaveScreenshot(*w, "browser-during-crop");
    QTest::mouseRelease(Canvas(w), Qt::LeftButton, {}, corner + QPoint(400, 300));

    // Another picture ends crop mode without cropping.
    w->ListPreview->SetListIndex(3);
    EXPECT_FALSE(CropSelected());
    EXPECT_FALSE(ZuvuroStrings::Dirty);
    QTest::mousePress(Canvas(w), Qt::LeftButton, {}, QPoint(250, 300));
    QTest::mouseMove(Canvas(w), QPoint(300, 350));
    QTest::mouseRelease(Canvas(w), Qt::LeftButton, {}, QPoint(300, 350));
    EXPECT_FALSE(SelectionShown(w));
}

// A repaint for another cause while a selection is shown (the image list's
// notice that the shown item changed, a refit of the preview, the canvas's
// own) paints the selection with the picture again: what the user sees
// stays what the crop takes.
TEST_F(Preview, ARepaintKeepsTheSelectionShown) {
    Ref<DialogPrevWindow> w = ShowPattern(1300, 1000); // 520 x 400, 2.5 pixels a canvas pixel
    ASSERT_TRUE(w->RunEditItem("crop"));
    const QPoint corner(w->Preview.Fit.l, w->Preview.Fit.t);
    QTest::mousePress(Canvas(w), Qt::LeftButton, {}, corner + QPoint(10, 20));
    QTest::mouseMove(Canvas(w), corner + QPoint(60, 40));
    QTest::mouseMove(Canvas(w), corner + QPoint(110, 60));
    QTest::mouseRelease(Canvas(w), Qt::LeftButton, {}, corner + QPoint(110, 60));
    TestSupport::ProcessEvents();
    ASSERT_TRUE(SelectionShown(w));
    const QImage selected = w->CvPreview->Render();
    const std::pair<const char *, std::function<void()>> repaints[] = {
        {"the item changed",
         [] { ZuvuroFichiers::MyImageFiles.Changed(*ZuvuroFichiers::MyImageFiles(2)); }},
        {"a refit", [&] { w->Preview.FitPreviewToCanvas(); }},
        {"the canvas's own", [&] { w->CvPreview->Refresh(); }},
    };
    for (const auto &[cause, repaint] : repaints) {
        repaint();
        TestSupport::ProcessEvents();
        EXPECT_EQ(w->CvPreview->Render(), selected) << cause;
    }
    const QImage before = ZuvuroStrings::PicPreview->Image().copy();
    ASSERT_TRUE(w->RunEditItem("crop"));
    EXPECT_EQ(ZuvuroStrings::PicPreview->Image().convertToFormat(QImage::Format_RGB32),
              before.copy(25, 50, 250, 100).convertToFormat(QImage::Format_RGB32));
}

// While the magnifier is shown, the preview feeds it the picture point under
// the mouse and a click doubles its factor, an Option-click or a contextual
// click halves it; no click reaches the viewer.
TEST_F(Preview, TheMagnifierFollowsTheMouseAndItsClicks) {
    Ref<DialogPrevWindow> w = ShowPattern(1300, 1000); // dratio 2.5
    ASSERT_TRUE(w->RunEditItem("zoom"));
    ASSERT_TRUE(ZuvuroInterface::ZoomWindowVisible);
    EXPECT_EQ(ZuvuroStrings::ZoomInTheZoomWindow, 2);
    EXPECT_EQ(w->CvPreview->Widget()->cursor().shape(), Qt::BitmapCursor) << "our own cursor";

    const PreviewFit::Fit fit = PreviewFit::FitInto(1300, 1000, 520, 615);
    QTest::mouseMove(Canvas(w), QPoint(fit.l + 100, fit.t + 40));
    EXPECT_EQ(ZoomWindow()->XatThatMoment, 250);
    EXPECT_EQ(ZoomWindow()->YatThatMoment, 100);

    const QPoint at(260, 300);
    QTest::mouseClick(Canvas(w), Qt::LeftButton, {}, at);
    EXPECT_EQ(ZuvuroStrings::ZoomInTheZoomWindow, 4);
    QTest::mouseClick(Canvas(w), Qt::LeftButton, {}, at);
    EXPECT_EQ(ZuvuroStrings::ZoomInTheZoomWindow, 8);
    Keyboard::OverrideModifiers(Qt::AltModifier);
    QTest::mouseClick(Canvas(w), Qt::LeftButton, Qt::AltModifier, at);
    EXPECT_EQ(ZuvuroStrings::ZoomInTheZoomWindow, 4);
    Keyboard::OverrideModifiers(std::nullopt);
    QTest::mouseClick(Canvas(w), Qt::RightButton, {}, at);
    EXPECT_EQ(ZuvuroStrings::ZoomInTheZoomWindow, 2);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(Canvas(w), Qt::RightButton, {}, at);
    EXPECT_EQ(ZuvuroStrings::ZoomInTheZoomWindow, 1) << "never below 1";
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(Canvas(w), Qt::LeftButton, {}, at);
    EXPECT_EQ(ZuvuroStrings::ZoomInTheZoomWindow, Magnifier::kMaxFactor) << "nor above the cap";
    EXPECT_TRUE(viewerOpenedAt.isEmpty());

    ASSERT_TRUE(w->RunEditItem("zoom"));
    EXPECT_FALSE(ZuvuroInterface::ZoomWindowVisible);
    EXPECT_EQ(w->CvPreview->Widget()->cursor().shape(), Qt::ArrowCursor);
    ASSERT_TRUE(w->RunEditItem("zoom"));
    EXPECT_EQ(ZuvuroStrings::ZoomInTheZoomWindow, 2) << "every opening starts at 2";
}

// A movie plays in the player laid over the canvas, at its size or scaled
// to fit; a sound beside a picture gets the small player.
TEST_F(Preview, MoviesAndSoundsPlayBesideThePictures) {
    if (!TestSupport::HasTool("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is missing";
    QFile::remove(Photo("e.jpg"));
    ASSERT_TRUE(
        Ffmpeg("testsrc=duration=1:size=1040x400:rate=5", {"-c:v", "mjpeg", Photo("e.mov")}));
    ASSERT_TRUE(Ffmpeg("sine=duration=0.5", {Photo("d.wav")}));
    Ref<DialogPrevWindow> w = OpenOnTheMeasuredCanvas();
    {
#if defined(VIGNORA_SANITIZE) && VIGNORA_SANITIZE
        // Qt's FFmpeg media plug-in never frees the codec options it opens a
        // movie with; the leak is the plug-in's, not ours.
        __lsan::ScopedDisabler pluginLeaks;
#endif
        w->ListPreview->SetListIndex(3);
        EXPECT_TRUE(ZuvuroStrings::PicPreview);
        EXPECT_TRUE(w->WavePlayerPreview->Visible());
        ASSERT_TRUE(w->WavePlayerPreview->Movie());
        EXPECT_EQ(w->WavePlayerPreview->Movie()->Path(), Photo("d.wav"));

        w->ListPreview->SetListIndex(4);
        EXPECT_FALSE(ZuvuroStrings::PicPreview);
        EXPECT_FALSE(w->CvPreview->Visible());
        EXPECT_TRUE(w->MoviePlayerPreview->Visible());
        ASSERT_TRUE(w->MoviePlayerPreview->Movie());
        // Scaled by a half and centred over the canvas.
        EXPECT_EQ(w->MoviePlayerPreview->Width(), 520);
        EXPECT_EQ(w->MoviePlayerPreview->Height(), 200);
        EXPECT_EQ(w->MoviePlayerPreview->Left(), w->CvPreview->Left());
        EXPECT_EQ(w->MoviePlayerPreview->Top(), w->CvPreview->Top() + (615 - 200) / 2);
        // A taller window gives the canvas more height: the movie is centred
        // on it again.
        QWidget *frame = w->NativeWindow();
        frame->resize(frame->width(), frame->height() + 100);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->MoviePlayerPreview->Width(), 520);
        EXPECT_EQ(w->MoviePlayerPreview->Top(), w->CvPreview->Top() + (715 - 200) / 2)
            << "the canvas is now " << w->CvPreview->Height() << " high";
        frame->resize(frame->width(), frame->height() - 100);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->RunEditItem("rotate90")) << "a movie is no picture: nothing happens";
        EXPECT_FALSE(ZuvuroStrings::Dirty);

        w->ListPreview->SetListIndex(0);
        EXPECT_FALSE(w->WavePlayerPreview->Visible()) << "a.jpg has no sound";
        EXPECT_FALSE(w->MoviePlayerPreview->Visible());
        w->ListPreview->SetListIndex(-1);
    }
}

} // namespace

// A caption wider than the canvas is never cut at both ends: it goes on two
// lines, the name above the sizes. A name still too wide is shortened (its
// place in the list kept), and the sizes break between the pixel size, the
// file size and the scale, which read whole: a camera's photo in a narrow
// preview still says how large it is and at what scale it shows.
TEST(PreviewCaption, FitsTheCanvasWidth) {
    const QFontMetrics metrics{QFont()};
    const auto width = [&](const QString &text) { return metrics.horizontalAdvance(text); };
    const QString caption = PreviewFit::Caption("sunset over the bay, from the cape.jpg", 12, 240,
                                                5640, 3172, "6.2 Mb", 12);
    const QString name = "sunset over the bay, from the cape.jpg (12/240)";
    const QString sizes = "[5640 x 3172 pixels - 6.2 Mb ] 12 %";
    const QStringList parts{"[5640 x 3172 pixels", "- 6.2 Mb ]", "12 %"};
    const int widestPart = std::max({width(parts[0]), width(parts[1]), width(parts[2])});
    ASSERT_GT(width(name), width(sizes)) << "the name is the longer line";
    struct Case {
        const char *name;
        int width;
        QStringList lines; // empty: the name shortened, every part of the sizes whole
    } cases[] = {
        {"wide", width(caption) + 10, {caption}},
        {"two lines", std::max(width(name), width(sizes)) + 10, {name, sizes}},
        {"sizes whole, name shortened", width(sizes) + 2, {}},
        {"the sizes on lines of their own", widestPart + 2, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = PreviewFit::CaptionLines(caption, c.width, metrics);
        for (const QString &line : lines)
            EXPECT_LE(width(line), c.width) << line.toStdString();
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines, c.lines) << lines.join("|").toStdString();
            continue;
        }
        ASSERT_GE(lines.size(), 2) << lines.join("|").toStdString();
        EXPECT_TRUE(lines.at(0).startsWith("sun")) << lines.at(0).toStdString();
        EXPECT_TRUE(lines.at(0).endsWith(".jpg (12/240)")) << lines.at(0).toStdString();
        EXPECT_TRUE(lines.at(0).contains(QChar(0x2026))) << lines.at(0).toStdString();
        EXPECT_EQ(lines.mid(1).join(' '), sizes) << "every size whole";
    }
    // Narrower than a size alone, a line is shortened at its end: never more
    // than the canvas, and the scale still last.
    const QStringList narrow = PreviewFit::CaptionLines(caption, widestPart / 2, metrics);
    for (const QString &line : narrow)
        EXPECT_LE(width(line), widestPart / 2) << line.toStdString();
    EXPECT_TRUE(narrow.at(0).startsWith("s")) << narrow.join("|").toStdString();
}
