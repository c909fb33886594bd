#include "framework/graphics/Fonts.h"
#include "framework/graphics/Picture.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

const Color White(255, 255, 255), Black(0, 0, 0), Red(255, 0, 0), Blue(0, 0, 255);

// The picture as rows of characters: '.' white, '#' the given colour,
// '?' anything else; easy to read in a failure message.
std::string Rows(const Picture &p, Color ink) {
    std::string s;
    for (int y = 0; y < p.Height(); ++y) {
        for (int x = 0; x < p.Width(); ++x) {
            const Color c = p.Pixel(x, y);
            s += c == White ? '.' : c == ink ? '#' : '?';
        }
        s += '\n';
    }
    return s;
}

// The smallest rectangle that holds every dark pixel (red below 128); empty
// when there is none.
QRect InkBox(const Picture &p) {
    QRect box;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            if (p.Pixel(x, y).Red < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

bool SamePixels(const Picture &a, const Picture &b) {
    return a.Image().convertToFormat(QImage::Format_RGB32) ==
           b.Image().convertToFormat(QImage::Format_RGB32);
}

// Every font the suite runs with (only those the setup script installs,
// unless VIGNORA_TEST_MACHINE_FONTS asks for the machine's): what the text
// tests promise holds in any of them.
QStringList EveryFont() {
    return QFontDatabase::families();
}

} // namespace

TEST(Drawing, NewPictureIsWhiteAndRefusesEmptySizes) {
    Ref<Picture> p = NewPicture(128, 64, 32);
    ASSERT_FALSE(p.IsNil());
    EXPECT_EQ(p->Width(), 128);
    EXPECT_EQ(p->Height(), 64);
    EXPECT_EQ(p->Depth(), 32);
    EXPECT_EQ(p->Pixel(0, 0), White);
    EXPECT_EQ(p->Pixel(127, 63), White);
    EXPECT_FALSE(p->HasMask());
    EXPECT_TRUE(p->Mask(false).IsNil());

    for (auto [w, h] : {std::pair{0, 0}, {0, 10}, {10, 0}, {-1, 5}, {100000, 100000}})
        EXPECT_TRUE(NewPicture(w, h, 32).IsNil()) << w << "x" << h;
    // A missing picture's graphics is a missing object, as the program expects.
    Ref<Picture> none;
    EXPECT_THROW(none->Graphics(), NilObjectException);
    EXPECT_THROW(p->Pixel(128, 0), OutOfBoundsException);
    EXPECT_THROW(p->SetPixel(-1, 0, Red), OutOfBoundsException);
}

TEST(Drawing, ShapesCoverExactlyTheirPixels) {
    struct Case {
        const char *name;
        int pen;
        std::function<void(Graphics &)> draw;
        const char *rows;
    } cases[] = {
        {"fill", 1, [](Graphics &g) { g.FillRect(1, 1, 3, 2); }, ".....\n.###.\n.###.\n.....\n"},
        // The outline lies inside the rectangle: W - 1 wide leaves the last
        // column and row as they were.
        {"frame", 1, [](Graphics &g) { g.DrawRect(0, 0, 4, 3); }, "####.\n#..#.\n####.\n.....\n"},
        {"thick frame", 2, [](Graphics &g) { g.DrawRect(0, 0, 5, 4); },
         "#####\n#####\n#####\n#####\n"},
        {"line covers both ends", 1, [](Graphics &g) { g.DrawLine(0, 0, 4, 0); },
         "#####\n.....\n.....\n.....\n"},
        {"point", 1, [](Graphics &g) { g.DrawLine(2, 1, 2, 1); }, ".....\n..#..\n.....\n.....\n"},
        {"diagonal", 1, [](Graphics &g) { g.DrawLine(0, 0, 3, 3); },
         "#....\n.#...\n..#..\n...#.\n"},
        {"backwards", 1, [](Graphics &g) { g.DrawLine(3, 3, 0, 0); },
         "#....\n.#...\n..#..\n...#.\n"},
        {"2x2 pen hangs right and down", 2, [](Graphics &g) { g.DrawLine(1, 1, 1, 1); },
         ".....\n.##..\n.##..\n.....\n"},
        {"clipped at the edge", 1, [](Graphics &g) { g.FillRect(3, 2, 10, 10); },
         ".....\n.....\n...##\n...##\n"},
        {"nothing for empty sizes", 1,
         [](Graphics &g) {
             g.FillRect(1, 1, 0, 3);
             g.DrawRect(1, 1, -2, 2);
         },
         ".....\n.....\n.....\n.....\n"},
    };
    for (const auto &c : cases) {
        Ref<Picture> p = NewPicture(5, 4, 32);
        Graphics &g = p->Graphics();
        g.ForeColor = Blue;
        g.PenWidth = g.PenHeight = c.pen;
        c.draw(g);
        EXPECT_EQ(Rows(*p, Blue), c.rows) << c.name;
    }
}

TEST(Drawing, ClearRectPaintsWhiteAndSettingsStayWithThePicture) {
    Ref<Picture> p = NewPicture(4, 4, 32);
    p->Graphics().ForeColor = Red;
    p->Graphics().FillRect(0, 0, 4, 4);
    p->Graphics().ClearRect(1, 1, 2, 2);
    // The same surface each time: the colour set above is still in force.
    EXPECT_EQ(p->Graphics().ForeColor, Red);
    EXPECT_EQ(Rows(*p, Red), "####\n#..#\n#..#\n####\n");
}

TEST(Drawing, MaskIsAGreyPlaneMadeOpaqueOnFirstUse) {
    Ref<Picture> p = NewPicture(4, 2, 32);
    Ref<Picture> mask = p->Mask();
    ASSERT_FALSE(mask.IsNil());
    EXPECT_TRUE(p->HasMask());
    EXPECT_EQ(mask->Width(), 4);
    EXPECT_EQ(mask->Height(), 2);
    EXPECT_EQ(mask->Pixel(3, 1), Black);
    EXPECT_TRUE(p->Mask() == mask) << "the same mask each time";
    mask->Graphics().ForeColor = Color(0x44, 0x44, 0x44);
    mask->Graphics().FillRect(0, 0, 2, 2);
    EXPECT_EQ(mask->Pixel(1, 1), Color(0x44, 0x44, 0x44));
    EXPECT_EQ(mask->Pixel(2, 1), Black);
}

TEST(Drawing, DrawingThroughAMaskBlendsAndTransparentLeavesWhiteOut) {
    // The watermark: a text picture drawn through a grey mask keeps the
    // picture outside the mark and blends inside it.
    Ref<Picture> base = NewPicture(4, 1, 32);
    base->Graphics().ForeColor = Red;
    base->Graphics().FillRect(0, 0, 4, 1);

    Ref<Picture> mark = NewPicture(4, 1, 32);
    mark->Graphics().ForeColor = Blue;
    mark->Graphics().FillRect(0, 0, 4, 1);
    Ref<Picture> mask = mark->Mask();
    mask->SetPixel(0, 0, White);                // left out
    mask->SetPixel(1, 0, Black);                // shown
    mask->SetPixel(2, 0, Color(128, 128, 128)); // half
    mask->SetPixel(3, 0, Color(64, 64, 64));    // three quarters
    base->Graphics().DrawPicture(*mark, 0, 0);
    EXPECT_EQ(base->Pixel(0, 0), Red);
    EXPECT_EQ(base->Pixel(1, 0), Blue);
    const Color half = base->Pixel(2, 0), most = base->Pixel(3, 0);
    EXPECT_NEAR(half.Red, 127, 2);
    EXPECT_NEAR(half.Blue, 128, 2);
    EXPECT_NEAR(most.Red, 64, 2);
    EXPECT_NEAR(most.Blue, 191, 2);

    // Transparent = 1 without a mask: the icon's white ground shows through.
    Ref<Picture> icon = NewPicture(2, 1, 32);
    icon->SetPixel(1, 0, Black);
    icon->Transparent = 1;
    Ref<Picture> back = NewPicture(2, 1, 32);
    back->Graphics().ForeColor = Red;
    back->Graphics().FillRect(0, 0, 2, 1);
    back->Graphics().DrawPicture(*icon, 0, 0);
    EXPECT_EQ(back->Pixel(0, 0), Red);
    EXPECT_EQ(back->Pixel(1, 0), Black);
}

TEST(Drawing, DrawPictureCopiesScalesAndCropsRectangles) {
    // A 4x4 source in four coloured quadrants.
    Ref<Picture> src = NewPicture(4, 4, 32);
    Graphics &s = src->Graphics();
    const Color q[4] = {Red, Blue, Black, Color(0, 200, 0)};
    for (int i = 0; i < 4; ++i) {
        s.ForeColor = q[i];
        s.FillRect((i % 2) * 2, (i / 2) * 2, 2, 2);
    }

    // One-to-one copy of a source rectangle (the crop of the preview).
    Ref<Picture> crop = NewPicture(2, 2, 32);
    crop->Graphics().DrawPicture(*src, 0, 0, 2, 2, 2, 2, 2, 2);
    EXPECT_EQ(crop->Pixel(0, 0), q[3]);
    EXPECT_EQ(crop->Pixel(1, 1), q[3]);

    // The whole picture halved: one pixel per quadrant.
    Ref<Picture> half = NewPicture(2, 2, 32);
    half->Graphics().DrawPicture(*src, 0, 0, 2, 2, 0, 0, 4, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(half->Pixel(i % 2, i / 2), q[i]) << i;

    // Doubled: each quadrant becomes 4x4 (the inner pixels at least).
    Ref<Picture> big = NewPicture(8, 8, 32);
    big->Graphics().DrawPicture(*src, 0, 0, 8, 8, 0, 0, 4, 4);
    EXPECT_EQ(big->Pixel(1, 1), q[0]);
    EXPECT_EQ(big->Pixel(6, 1), q[1]);
    EXPECT_EQ(big->Pixel(6, 6), q[3]);

    // A source rectangle reaching past the picture draws only what exists,
    // where it would have landed (the magnifier near an edge).
    Ref<Picture> edge = NewPicture(4, 4, 32);
    edge->Graphics().DrawPicture(*src, 0, 0, 4, 4, 2, 2, 4, 4);
    EXPECT_EQ(edge->Pixel(0, 0), q[3]);
    EXPECT_EQ(edge->Pixel(1, 1), q[3]);
    EXPECT_EQ(edge->Pixel(2, 2), White);
    EXPECT_EQ(edge->Pixel(3, 0), White);

    // At its own size with only x and y, offset and clipped.
    Ref<Picture> moved = NewPicture(4, 4, 32);
    moved->Graphics().DrawPicture(*src, 3, 3);
    EXPECT_EQ(moved->Pixel(3, 3), q[0]);
    EXPECT_EQ(moved->Pixel(2, 2), White);
}

TEST(Drawing, ReducingAveragesEverySourcePixel) {
    // Fine stripes shrunk 8 times must come out an even grey, not whichever
    // stripe a sampling scaler happened to pick.
    Ref<Picture> src = NewPicture(64, 64, 32);
    src->Graphics().ForeColor = Black;
    for (int x = 0; x < 64; x += 2)
        src->Graphics().FillRect(x, 0, 1, 64);
    Ref<Picture> small = NewPicture(8, 8, 32);
    small->Graphics().DrawPicture(*src, 0, 0, 8, 8, 0, 0, 64, 64);
    for (int x = 0; x < 8; ++x)
        EXPECT_NEAR(small->Pixel(x, 4).Red, 128, 20) << x;
}

TEST(Drawing, TextSizesArePixelsAndTheBaselineIsY) {
    for (const QString &family : EveryFont()) {
        SCOPED_TRACE(family.toStdString());
        Ref<Picture> p = NewPicture(200, 80, 32);
        Graphics &g = p->Graphics();
        g.TextFont = family;
        g.TextSize = 40;
        g.ForeColor = Black;
        EXPECT_EQ(g.CurrentFont().pixelSize(), 40);
        // A line holds at least the size, whatever the font's own spacing.
        const int line = g.TextHeight();
        EXPECT_GE(line, 40);
        const double wide = g.StringWidth("MMMM");
        EXPECT_GT(wide, 40);
        // Points are pixels whatever the picture's resolution.
        Ref<Picture> fine = NewPicture(200, 80, 32);
        fine->Image().setDotsPerMeterX(11811); // 300 dpi
        fine->Image().setDotsPerMeterY(11811);
        fine->Graphics().TextFont = family;
        fine->Graphics().TextSize = 40;
        EXPECT_EQ(fine->Graphics().TextHeight(), line);
        EXPECT_DOUBLE_EQ(fine->Graphics().StringWidth("MMMM"), wide);
        // Half the size, half the line and half the width. A line height is
        // rounded up to whole pixels at each size (and hinting may round the
        // ascent and the descent), hence the pixel and a half.
        g.TextSize = 20;
        EXPECT_NEAR(g.TextHeight(), line / 2.0, 1.5);
        EXPECT_NEAR(g.StringWidth("MMMM"), wide / 2, wide * 0.1);
        EXPECT_EQ(g.StringWidth(""), 0);

        g.TextSize = 40;
        g.DrawString("HH", 10, 50);
        // The ink is where the font puts the glyphs for a left end at x and a
        // baseline at y. Ink is what is more than half covered and hinting may
        // move an edge to the next pixel, hence one pixel either way; the thin
        // or slanted ends of a script's serifs may stay below half coverage
        // for a second pixel. (Qt pads the glyphs' right side, which is left
        // out.)
        const QRectF glyphs =
            QFontMetricsF(g.CurrentFont(), &p->Image()).tightBoundingRect("HH").translated(10, 50);
        const QRect ink = InkBox(*p);
        EXPECT_NEAR(ink.bottom() + 1, glyphs.bottom(), 1);
        EXPECT_NEAR(ink.top(), glyphs.top(), 2);
        EXPECT_NEAR(ink.left(), glyphs.left(), 2);
        // Half the size draws half as high.
        g.ClearRect(0, 0, 200, 80);
        g.TextSize = 20;
        g.DrawString("HH", 10, 50);
        EXPECT_NEAR(InkBox(*p).height(), ink.height() / 2.0, 1.5);
        g.TextSize = 40;

        // Wrapping breaks between words; without a width only line breaks count.
        EXPECT_EQ(g.StringHeight("one two three four", 0), line);
        EXPECT_GE(g.StringHeight("one two three four", 60), 3 * line);
        EXPECT_EQ(g.StringHeight("", 100), 0);
    }
}

// A text of several lines draws each line as that line alone would be drawn,
// one line height below the one before, and measures as high as it draws.
TEST(Drawing, CarriageReturnsBreakDrawnAndMeasuredText) {
    const QStringList lines = {"MM", "MMMM", "M"};
    for (const QString &family : EveryFont()) {
        SCOPED_TRACE(family.toStdString());
        // Room for the three lines and a fourth below, whatever the font's
        // line height.
        auto surface = [&](int height) {
            Ref<Picture> p = NewPicture(200, height, 32);
            p->Graphics().TextFont = family;
            p->Graphics().TextSize = 20;
            p->Graphics().ForeColor = Black;
            return p;
        };
        const int line = surface(1)->Graphics().TextHeight();
        const int y = surface(1)->Graphics().TextAscent() + 2, height = y + 4 * line;
        Ref<Picture> p = surface(height), apart = surface(height);
        Graphics &g = p->Graphics();
        QRect inkApart;
        for (int i = 0; i < lines.size(); ++i) {
            Ref<Picture> alone = surface(height);
            alone->Graphics().DrawString(lines[i], 5, y + i * line);
            const QRect ink = InkBox(*alone);
            ASSERT_FALSE(ink.isEmpty()) << "line " << i;
            // The lines do not overlap.
            EXPECT_FALSE(ink.intersects(inkApart)) << "line " << i;
            inkApart |= ink;
            apart->Graphics().DrawString(lines[i], 5, y + i * line);
        }
        for (const char *breakWith : {"\r", "\n", "\r\n"}) {
            SCOPED_TRACE(breakWith == std::string("\r")   ? "CR"
                         : breakWith == std::string("\n") ? "LF"
                                                          : "CRLF");
            const QString text = lines.join(QString::fromLatin1(breakWith));
            EXPECT_EQ(g.StringHeight(text, 0), 3 * line);
            EXPECT_DOUBLE_EQ(g.StringWidth(text), g.StringWidth(QStringLiteral("MMMM")))
                << "as wide as the widest line";
            g.ClearRect(0, 0, 200, height);
            g.DrawString(text, 5, y);
            EXPECT_TRUE(SamePixels(*p, *apart)) << "every line drawn, one line height apart";
            // The measure holds the drawing: from the first line's top, as
            // high as measured.
            const QRect ink = InkBox(*p);
            EXPECT_GE(ink.top(), y - g.TextAscent());
            EXPECT_LT(ink.bottom(), y - g.TextAscent() + g.StringHeight(text, 0));
        }
    }
}

// Wrapped text breaks into the lines its measure counts, each within the
// width and one line height below the one before.
TEST(Drawing, WrappedTextDrawsTheLinesItMeasures) {
    const QString text = QStringLiteral("one two three four");
    for (const QString &family : EveryFont()) {
        SCOPED_TRACE(family.toStdString());
        Ref<Picture> p = NewPicture(300, 300, 32);
        Graphics &g = p->Graphics();
        g.TextFont = family;
        g.TextSize = 20;
        g.ForeColor = Black;
        const int line = g.TextHeight(), width = int(std::ceil(g.StringWidth("three"))) + 4;
        const double height = g.StringHeight(text, width);
        g.DrawString(text, 10, 30, width);
        // Ink in every line the measure counts, one line height apart, and
        // none below them.
        const int lines = int(height) / line, top = 30 - g.TextAscent();
        EXPECT_GE(lines, 2);
        EXPECT_EQ(height, lines * line);
        for (int i = 0; i < lines; ++i)
            EXPECT_FALSE(InkBox(*p).intersected(QRect(0, top + i * line, 300, line)).isEmpty())
                << "line " << i;
        const QRect ink = InkBox(*p);
        EXPECT_GE(ink.top(), 30 - g.TextAscent());
        EXPECT_LT(ink.bottom(), 30 - g.TextAscent() + height);
        EXPECT_LE(ink.right(), 10 + width);
    }
}

TEST(Drawing, TextDrawsIntoAMaskToo) {
    Ref<Picture> p = NewPicture(60, 30, 32);
    Ref<Picture> mask = p->Mask();
    mask->Graphics().ClearRect(0, 0, 60, 30);
    mask->Graphics().ForeColor = Black;
    mask->Graphics().TextSize = 20;
    mask->Graphics().DrawString("X", 5, 22);
    int dark = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            dark += mask->Pixel(x, y).Red < 100;
    EXPECT_GT(dark, 10);
    EXPECT_EQ(mask->Pixel(59, 0), White);
}

TEST(FontList, PositionsFollowTheSystemListAndStayInRange) {
    const QStringList families = QFontDatabase::families();
    ASSERT_GT(FontCount(), 0) << "the setup installs fonts";
    EXPECT_EQ(FontCount(), families.size());
    for (int i : {0, FontCount() / 2, FontCount() - 1})
        EXPECT_EQ(Font(i), FamilyName(families.at(i)));
    EXPECT_THROW(Font(FontCount()), OutOfBoundsException);
    EXPECT_THROW(Font(-1), OutOfBoundsException);
    EXPECT_EQ(FontOrEmpty(FontCount()), QString());
}

TEST(FontList, NamesAreFamiliesWithoutTheirFoundry) {
    struct Case {
        const char *qt, *family;
    } cases[] = {{"C059 [UKWN]", "C059"},
                 {"Nimbus Sans [URW]", "Nimbus Sans"},
                 {"DejaVu Sans", "DejaVu Sans"},
                 {"Odd [Name] Face", "Odd [Name] Face"},
                 {"[UKWN]", "[UKWN]"}};
    for (const Case &c : cases)
        EXPECT_EQ(FamilyName(c.qt), c.family) << c.qt;
    // Every name of the list is the family alone, at the system list's
    // position.
    const QStringList families = QFontDatabase::families();
    for (int i = 0; i < FontCount(); ++i) {
        EXPECT_FALSE(Font(i).endsWith(']')) << Font(i).toStdString();
        EXPECT_EQ(Font(i), FamilyName(families.at(i)));
    }
}

TEST(ColorModel, HSVGreysAndRGB) {
    EXPECT_EQ(Color::HSV(0, 0, 0), Black);
    EXPECT_EQ(Color::HSV(0, 0, 1), White);
    EXPECT_EQ(Color::HSV(0, 0, 0.94), Color(240, 240, 240));
    EXPECT_EQ(Color::HSV(0, 1, 1), Red);
    EXPECT_EQ(Color::HSV(0, 0, 1.5), White) << "values are clamped";
}

TEST(Drawing, APaintersSurfaceDrawsThroughItAndLeavesItsStateAlone) {
    // A canvas's paint event hands its painter over with the origin moved.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(1, 1);
    const QPen pen(Qt::green);
    painter.setPen(pen);
    Graphics g(&painter, 5, 3);
    EXPECT_EQ(g.Width(), 5);
    g.ForeColor = Blue;
    g.FillRect(0, 0, 2, 1);
    g.DrawLine(4, 2, 4, 2);
    g.DrawOval(0, 2, 2, 1); // sets a pen of its own
    EXPECT_EQ(painter.pen(), pen);
    EXPECT_EQ(painter.transform().dx(), 1);
    painter.end();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(2, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(3, 1), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 3), qRgb(0, 0, 255));
}
