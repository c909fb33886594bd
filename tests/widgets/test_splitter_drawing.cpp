// The splitter's grip as it is drawn, pixel by pixel, and the debug overlay.

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/TabPanel.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestSupport.h"
#include "tests/widgets/SplitterReplicas.h"
#include "widgets/CanvasSmartSplitterDebugger.h"
#include "widgets/SmartSplitter.h"

#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace SplitterTests;

namespace {

constexpr int kPlain = Window::DocumentWindow, kMetal = Window::MetalWindow;

// One bar on a window of the given frame, directly on it or on the first
// page of a tab panel; shown and in front.
class GripWindow : public Window {
  public:
    // The settings from here to withPanes must be made before Create, because Layout and
    // CreateControls read them there.
    int frame = DocumentWindow;
    bool inTab = false;
    QSize size{14, 100};
    bool withPanes = false;
    SmartSplitter *bar = nullptr;

  protected:
    void Layout() override {
        SetFrame(frame);
        SetSize(withPanes ? 160 : 300, withPanes ? 140 : 300);
    }
    void CreateControls() override {
        ::Control *tab = nullptr;
        if (inTab) {
            tab = NewControl<TabPanel>(QStringLiteral("Tabs"));
            tab->SetPlace(0, 0, 300, 300);
        }
        if (withPanes) {
            // The lists touch the bar: the first ends at 8 + 65 = 73, where the bar begins, and
            // the second starts right after the bar's width.
            NewControl<ListBox>(QStringLiteral("Before"))->SetPlace(8, 8, 65, 124);
            NewControl<ListBox>(QStringLiteral("Beyond"))->SetPlace(73 + size.width(), 8, 65, 124);
        }
        bar = NewControl<SmartSplitter>(QStringLiteral("Bar"));
        if (tab)
            bar->SetParent(tab, 0);
        if (withPanes)
            bar->SetPlace(73, 8, size.width(), size.height());
        else
            bar->SetPlace(40, 40, size.width(), size.height());
    }
};

Ref<GripWindow> OpenGrip(int frame, bool inTab, QSize size, bool withPanes = false) {
    auto w = MakeRef<GripWindow>();
    w->frame = frame;
    w->inTab = inTab;
    w->size = size;
    w->withPanes = withPanes;
    w->Create();
    // The grip is drawn differently in a window at the back, so this one must be active before a
    // test renders it. The wait uses EXPECT because ASSERT cannot leave a function that returns a
    // value.
    w->NativeWindow()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w->NativeWindow()));
    return w;
}

// The grip's pieces: bounding boxes of the groups of touching pixels that
// differ from the background, relative to the bar's centre, top to bottom.
std::vector<QRect> Pieces(const QImage &image) {
    // The top left corner stands for the background, so an image whose edge is drawn on, as during
    // a drag without live drag, cannot be read this way.
    const QRgb background = image.pixel(0, 0);
    const int w = image.width(), h = image.height();
    std::vector<bool> seen(size_t(w * h), false);
    std::vector<QRect> pieces;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[size_t(y * w + x)] || image.pixel(x, y) == background)
                continue;
            QRect box(x, y, 1, 1);
            // An explicit stack instead of recursion; a pixel is marked when pushed, so it enters
            // once although up to eight neighbours can reach it.
            std::vector<QPoint> todo{{x, y}};
            seen[size_t(y * w + x)] = true;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                box = box.united(QRect(p, QSize(1, 1)));
                // Diagonal neighbours count as touching. Bars with one background column between
                // them, such as those at -1 and 1, stay separate pieces.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x() + dx, ny = p.y() + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[size_t(ny * w + nx)] ||
                            image.pixel(nx, ny) == background)
                            continue;
                        seen[size_t(ny * w + nx)] = true;
                        todo.push_back({nx, ny});
                    }
            }
            // Integer halves: a bar 8 wide has its middle at column 4, so a piece at column 3 is
            // reported as -1 and one table fits bars of different sizes.
            pieces.push_back(box.translated(-(w / 2), -(h / 2)));
        }
    // The scan finds a piece by its first pixel, which need not be at the box's left edge, so the
    // order is fixed here for comparison with the tables.
    std::sort(pieces.begin(), pieces.end(), [](const QRect &a, const QRect &b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    return pieces;
}

QRect Transposed(const QRect &r) {
    return QRect(r.y(), r.x(), r.height(), r.width());
}

// No saturation leaves a grey of brightness v, where 1 is white. The result is a QRgb so that it
// compares directly with a pixel.
QRgb Grey(double v) {
    return Color::HSV(0, 0, v).ToQColor().rgb();
}

// Boxes relative to the middle, as Pieces returns them and in its order. QRect(-1, -5, 1, 11) is a
// column one pixel wide over rows -5..5.
const std::vector<QRect> kTwoSmallBars = {QRect(-1, -5, 1, 11), QRect(1, -5, 1, 11)};
const std::vector<QRect> kThreeSmallBars = {QRect(-2, -5, 1, 11), QRect(0, -5, 1, 11),
                                            QRect(2, -5, 1, 11)};
const std::vector<QRect> kTwoLargeBars = {QRect(-2, -9, 2, 19), QRect(1, -9, 2, 19)};
const std::vector<QRect> kOneLargeDimple = {QRect(-2, -2, 5, 5)};
const std::vector<QRect> kThreeSmallDimples = {QRect(-1, -7, 3, 3), QRect(-1, -1, 3, 3),
                                               QRect(-1, 5, 3, 3)};

struct GripCase {
    const char *what;
    int frame;
    bool inTab;
    QSize size;
    bool dimple, large;
    int count;
    const std::vector<QRect> *pieces; // as on a vertical bar
};

// Neighbouring rows pin the turning points: 13 by 121 gives large bars and 13 by 120 small ones;
// metal at 6 wide gives one large dimple and at 5 three small ones. Inside a tab panel a metal
// window gets the plain grip.
const GripCase kAutomatic[] = {
    {"8 wide", kPlain, false, {8, 200}, false, false, 2, &kTwoSmallBars},
    {"11 wide", kPlain, false, {11, 200}, false, false, 3, &kThreeSmallBars},
    {"13 wide, 121 long", kPlain, false, {13, 121}, false, true, 2, &kTwoLargeBars},
    {"13 wide, 120 long", kPlain, false, {13, 120}, false, false, 3, &kThreeSmallBars},
    {"metal, 6 wide", kMetal, false, {6, 21}, true, true, 1, &kOneLargeDimple},
    {"metal, 5 wide", kMetal, false, {5, 21}, true, false, 3, &kThreeSmallDimples},
    {"metal, in a tab panel", kMetal, true, {6, 21}, false, false, 2, &kTwoSmallBars},
    {"horizontal, 8 high", kPlain, false, {200, 8}, false, false, 2, &kTwoSmallBars},
    {"horizontal metal, 6 high", kMetal, false, {21, 6}, true, true, 1, &kOneLargeDimple},
};

} // namespace

// No handle type is set, so the bar picks one itself from its size and the window.
TEST(SplitterDrawing, AutomaticGripBySizeAndWindow) {
    for (const GripCase &c : kAutomatic) {
        SCOPED_TRACE(c.what);
        auto w = OpenGrip(c.frame, c.inTab, c.size);
        SmartSplitter *bar = w->bar;
        EXPECT_EQ(bar->handleDimple, c.dimple);
        EXPECT_EQ(bar->handleLarge, c.large);
        EXPECT_EQ(bar->handleCount, c.count);
        std::vector<QRect> expected = *c.pieces;
        // Wider than tall means a horizontal bar. Swapping the axes can change which piece comes
        // first, so the list is sorted again by the rule Pieces uses.
        if (c.size.width() > c.size.height()) {
            for (QRect &r : expected)
                r = Transposed(r);
            std::sort(expected.begin(), expected.end(), [](const QRect &a, const QRect &b) {
                return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
            });
        }
        const QImage shown = bar->Render();
        EXPECT_EQ(Pieces(shown), expected);
        if (!c.dimple) {
            // Small bars in the dark grey, darker still on metal.
            const double dark = c.frame == kMetal && !c.inTab ? 0.42 : 0.55;
            // Back to image coordinates. For the large bars, 13 wide, the first box covers columns
            // 4 and 5 and its centre rounds down to 4, the medium column, hence 0.62.
            const QRect first = expected.front().translated(shown.width() / 2, shown.height() / 2);
            EXPECT_EQ(shown.pixel(first.center()), c.large ? Grey(0.62) : Grey(dark));
        }
        w->Close();
    }
}

namespace {

// The large dimple's shading by row, in percent; -1 is no pixel.
constexpr int kShade[5][5] = {{-1, 49, 9, 48, -1},
                              {48, 2, 22, 29, 56},
                              {11, 37, 64, 75, 65},
                              {57, 64, 100, 100, 83},
                              {-1, 75, 96, 84, -1}};
constexpr int kShadeDimmed[5][5] = {{-1, 62, 42, 62, -1},
                                    {61, 38, 48, 51, 65},
                                    {44, 57, 71, 76, 72},
                                    {67, 70, 88, 89, 80},
                                    {-1, 77, 87, 81, -1}};

struct ShadeCase {
    const char *what;
    int frame;
    bool inFront, enabled;
    // Pointer to the first row of a 5 by 5 table, so shade[r][k] reads it like the array, and
    // comparing it with kShade tells which table a case uses.
    const int (*shade)[5];
    // Brightens the percentages on a plain window: 64 becomes 0.64 * 1.1 = 0.704, while on metal
    // it stays 0.64.
    double factor;
};

const ShadeCase kShades[] = {
    {"enabled, in front", kPlain, true, true, kShade, 1.1},
    {"enabled, at the back", kPlain, false, true, kShadeDimmed, 1.1},
    {"disabled, in front", kPlain, true, false, kShadeDimmed, 1.1},
    {"metal window", kMetal, true, true, kShade, 1.0},
};

} // namespace

TEST(SplitterDrawing, TheLargeDimplePixelByPixel) {
    for (const ShadeCase &c : kShades) {
        SCOPED_TRACE(c.what);
        auto w = OpenGrip(c.frame, false, {14, 100});
        SmartSplitter *bar = w->bar;
        bar->setHandleType(4);
        bar->SetEnabled(c.enabled);
        // Declared outside the if, because the second window must stay open in front until the bar
        // is rendered.
        Ref<GripWindow> front;
        if (!c.inFront) {
            front = OpenGrip(kPlain, false, {14, 100});
            // Without this check a bar still active would be compared with the dimmed table, and
            // the failure would look like a drawing error.
            ASSERT_FALSE(bar->Active());
        }
        const QImage shown = bar->Render();
        const QRgb background = shown.pixel(0, 0);
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 5; ++k) {
                SCOPED_TRACE(
                    QStringLiteral("row %1, column %2").arg(r + 1).arg(k + 1).toStdString());
                const int pct = c.shade[r][k];
                // The middle is at column 7, row 50 (14 / 2 and 100 / 2), and the 5 by 5 block
                // starts 2 before it: r = 0, k = 1 is pixel (6, 48), 49 % in front.
                const QRgb got = shown.pixel(7 - 2 + k, 50 - 2 + r);
                EXPECT_EQ(got, pct < 0 ? background : Grey(pct / 100.0 * c.factor));
            }
        if (c.shade == kShade) { // 100 %, lightened or not, is white
            EXPECT_EQ(shown.pixel(7 + 1, 50 + 1), qRgb(255, 255, 255));
        }
        if (!front.IsNil())
            front->Close();
        w->Close();
    }
}

TEST(SplitterDrawing, SmallDimplesAreLighterOnlyForAnEnabledBarAtTheBack) {
    struct Case {
        const char *what;
        int frame;
        bool inFront, enabled;
        // lighter is added to the tones checked below, so for an enabled bar at the back the
        // middle is 0.3 + 0.2 = 0.5 and the fill 0.8 + 0.2 = 1, white.
        double lighter, fill;
    };
    const Case cases[] = {
        {"in front", kPlain, true, true, 0, 0.8},
        {"at the back", kPlain, false, true, 0.2, 0.8},
        {"disabled in front", kPlain, true, false, 0, 0.8},
        {"disabled at the back", kPlain, false, false, 0, 0.8},
        {"metal", kMetal, true, true, 0, 0.68},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto w = OpenGrip(c.frame, false, {14, 100});
        w->bar->setHandleType(3);
        w->bar->SetEnabled(c.enabled);
        Ref<GripWindow> front;
        if (!c.inFront)
            front = OpenGrip(kPlain, false, {14, 100});
        const QImage shown = w->bar->Render();
        // The dimple covers columns 6..8 and rows 49..51. Its darkest pixel is the middle one,
        // with 0.44 above and left of it and 0.6 below and right.
        const int x = 7, y = 50; // the middle dimple
        EXPECT_EQ(shown.pixel(x, y), Grey(0.3 + c.lighter));
        EXPECT_EQ(shown.pixel(x - 1, y - 1), Grey(c.fill + c.lighter));
        EXPECT_EQ(shown.pixel(x + 1, y + 1), Grey(c.fill + c.lighter));
        EXPECT_EQ(shown.pixel(x - 1, y), Grey(0.44 + c.lighter));
        EXPECT_EQ(shown.pixel(x, y - 1), Grey(0.44 + c.lighter));
        EXPECT_EQ(shown.pixel(x + 1, y), Grey(0.6 + c.lighter));
        EXPECT_EQ(shown.pixel(x, y + 1), Grey(0.6 + c.lighter));
        EXPECT_EQ(shown.pixel(x, y - 6), Grey(0.3 + c.lighter)) << "the dimple above";
        if (!front.IsNil())
            front->Close();
        w->Close();
    }
}

TEST(SplitterDrawing, LargeBarsAreALightLineWithAMediumOneJoinedAtTheEnds) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        auto w = OpenGrip(kPlain, false, {14, 100});
        w->bar->setHandleType(2);
        w->bar->SetEnabled(enabled);
        const QImage shown = w->bar->Render();
        const QRgb light = Grey(enabled ? 0.75 : 0.87), medium = Grey(enabled ? 0.62 : 0.82);
        // Bars at 6 and 9 of a bar whose middle is 7.
        for (int x : {6, 9}) {
            // 19 rows, 41..59, around the middle at 50. The two end rows are medium in both
            // columns, which joins the lines; rows 40 and 60 prove that the bar goes no further.
            for (int y = 41; y <= 59; ++y) {
                EXPECT_EQ(shown.pixel(x - 1, y), medium) << x << "," << y;
                EXPECT_EQ(shown.pixel(x, y), y == 41 || y == 59 ? medium : light) << x << "," << y;
            }
            EXPECT_EQ(shown.pixel(x, 40), shown.pixel(0, 0));
            EXPECT_EQ(shown.pixel(x, 60), shown.pixel(0, 0));
        }
        w->Close();
    }
}

TEST(SplitterDrawing, NoGripForAnUnknownTypeNorForAConcealedBar) {
    auto w = OpenGrip(kPlain, false, {14, 100});
    SmartSplitter *bar = w->bar;
    // Type 4 comes first to leave both flags set; otherwise 7 leaving them alone could not be told
    // from 7 clearing them.
    bar->setHandleType(4);
    bar->setHandleType(7);
    EXPECT_EQ(bar->handleCount, 0);
    EXPECT_TRUE(bar->handleDimple) << "left as it was";
    EXPECT_TRUE(bar->handleLarge);
    EXPECT_TRUE(Pieces(bar->Render()).empty());

    // Brings a grip back and asserts it, so the empty picture after concealing is due to the
    // concealment and not to the unknown type.
    bar->setHandleType(1);
    ASSERT_EQ(Pieces(bar->Render()).size(), 3u);
    bar->setConceal(true);
    EXPECT_TRUE(Pieces(bar->Render()).empty());
    w->Close();
}

TEST(SplitterDrawing, TheDragOutlineWithoutLiveDrag) {
    struct Case {
        const char *what;
        int top;
        bool topEdgeShown;
    };
    const Case cases[] = {{"inside the window", 40, true}, {"reaching above it", -1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto w = OpenGrip(kPlain, false, {14, 100});
        SmartSplitter *bar = w->bar;
        bar->SetTop(c.top);
        bar->DisableLiveDrag = true;
        bar->setHandleType(1);
        // The last argument leaves the button down, so the outline can be rendered in the middle
        // of the drag; Release ends it.
        Drag(bar, {QPoint(5, 0)}, false);
        const QImage during = bar->Render();
        const QRgb medium = Grey(0.62);
        // Edge pixels of a bar 14 by 100: columns 0 and 13, row 99 and then row 0. The grip sits
        // in rows 45..55, out of their way.
        EXPECT_EQ(during.pixel(0, 30), medium);
        EXPECT_EQ(during.pixel(13, 30), medium);
        EXPECT_EQ(during.pixel(7, 99), medium);
        // With the bar at -1 its row 0 lies above the window, and no outline is expected in that
        // row.
        EXPECT_EQ(during.pixel(7, 0) == medium, c.topEdgeShown);
        Release(bar);
        EXPECT_NE(bar->Render().pixel(0, 30), medium);
        w->Close();
    }
}

namespace {

// Saves the window beside the middle of its bar enlarged six times, so that
// the grip can be seen, as <build>/screenshots/<name>.png.
void SaveGripScreenshot(GripWindow &w, const QString &name) {
    TestSupport::ProcessEvents();
    const QImage window = w.NativeWindow()->grab().toImage();
    const QImage bar = w.bar->Render();
    // At most 32 rows around the middle, or the whole of a shorter bar, so the copy stays inside
    // the image.
    const int rows = std::min(bar.height(), 32);
    const QImage middle = bar.copy(0, (bar.height() - rows) / 2, bar.width(), rows);
    // scaled uses the fast transformation by default, so a pixel becomes a sharp 6 by 6 block; 14
    // by 32 turns into 84 by 192.
    const QImage big = middle.scaled(middle.size() * 6);
    QImage shot(window.width() + big.width() + 16, std::max(window.height(), big.height()),
                QImage::Format_RGB32);
    shot.fill(Qt::white);
    QPainter p(&shot);
    p.drawImage(0, 0, window);
    p.drawImage(window.width() + 16, 0, big);
    p.end();
    const QString dir = TestSupport::BinaryDir() + QStringLiteral("/screenshots");
    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

} // namespace

// Saves pictures to be looked at; the checks are on writing the file, not on its contents.
TEST(SplitterDrawing, AScreenshotOfEachGrip) {
    struct Case {
        const char *name;
        int type;
        int width;
    };
    const Case cases[] = {
        {"splitter_two_small_bars", 0, 8},    {"splitter_three_small_bars", 1, 14},
        {"splitter_two_large_bars", 2, 14},   {"splitter_three_small_dimples", 3, 14},
        {"splitter_one_large_dimple", 4, 14},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = OpenGrip(kPlain, false, {c.width, 124}, true);
        w->bar->setHandleType(c.type);
        SaveGripScreenshot(*w, QString::fromLatin1(c.name));
        w->Close();
    }
}

namespace {

// Start-up finds both lists without help: Before ends at 198, 2 short of the bar at 200, and
// Hidden begins at 212, 2 past the bar's end at 210.
class DebugWindow : public Window {
  public:
    SmartSplitter *bar = nullptr;
    ListBox *before = nullptr;
    ListBox *hidden = nullptr;
    CanvasSmartSplitterDebugger *overlay = nullptr;

  protected:
    void Layout() override { SetSize(400, 300); }
    void CreateControls() override {
        before = NewControl<ListBox>(QStringLiteral("Before"));
        before->SetPlace(10, 10, 188, 280);
        hidden = NewControl<ListBox>(QStringLiteral("Hidden"));
        hidden->SetPlace(212, 100, 100, 100);
        hidden->SetVisible(false);
        bar = NewControl<SmartSplitter>(QStringLiteral("Bar"));
        bar->SetPlace(200, 10, 10, 280);
        bar->MinLimit = 50;
        bar->MaxLimit = 350;
        bar->MinLimitOffset = 20;
        bar->MaxLimitOffset = 20;
        overlay = NewControl<CanvasSmartSplitterDebugger>(QStringLiteral("Overlay"));
    }
};

bool Reddish(QRgb c) {
    return qRed(c) > 150 && qGreen(c) < 120 && qBlue(c) < 120;
}

bool Greenish(QRgb c) {
    return qGreen(c) > qRed(c) + 50 && qGreen(c) > qBlue(c) + 50;
}

bool AllWhite(const QImage &image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

} // namespace

TEST(SplitterDebugOverlay, ShowsLimitsAndAttachedControlsWhileOn) {
    auto w = MakeRef<DebugWindow>();
    w->Create();
    CanvasSmartSplitterDebugger *overlay = w->overlay;
    EXPECT_EQ(Place(overlay), QRect(0, 0, 400, 300));
    (void)overlay->Render(); // the overlay's first paint, as the window shows
    // It lets the mouse through to the bar beneath it.
    EXPECT_EQ(w->ContentWidget()->childAt(205, 100), w->bar->Widget());

    w->bar->setDebug(true);
    EXPECT_TRUE(overlay->debug);
    ASSERT_FALSE(overlay->Buffer().IsNil());
    w->bar->behave(); // lays the controls out, marking each
    QImage shown = overlay->Render();
    EXPECT_TRUE(Greenish(shown.pixel(200, 150))) << "the bar's outline";
    EXPECT_TRUE(Greenish(shown.pixel(50, 289))) << "the range from limit to limit";
    EXPECT_TRUE(Reddish(shown.pixel(10, 150))) << "an attached control";
    EXPECT_TRUE(Reddish(shown.pixel(212, 150))) << "a hidden one is boxed";
    // On the diagonal of the hidden list: 24 right and 24 down from its corner at (212, 100).
    EXPECT_TRUE(Reddish(shown.pixel(236, 124))) << "and crossed";
    EXPECT_EQ(shown.pixel(390, 5), qRgb(255, 255, 255)) << "the rest stays see-through";
    const QImage buffer = overlay->Buffer()->Image();
    EXPECT_EQ(buffer.pixel(70, 150), qRgb(0, 0, 150)) << "the low limit's offset line, 50 + 20";

    // Resizing clears the marks at the next paint.
    w->SetSize(420, 300);
    (void)overlay->Render();
    // A smallest drawn column greater than the largest is the empty range: nothing is marked.
    EXPECT_GT(overlay->minXdrawn, overlay->maxXdrawn);
    EXPECT_TRUE(AllWhite(overlay->Render()));

    // Marks again after the clearing, so the white picture that follows is due to debug being off
    // and not to an empty buffer.
    w->bar->behave();
    w->bar->setDebug(false);
    EXPECT_FALSE(overlay->debug);
    EXPECT_TRUE(AllWhite(overlay->Render())) << "marks kept, no longer painted";
    w->Close();
}
