/*
 * Checks the texts drawn over the viewer's picture, the label at the top and the help panel near
 * the corner, both as strings and as drawn pixels. Each test fills the list with MakeList, then
 * hands InViewer a body that types keys and reads the open viewer. Count turns a rendered image
 * into a number, so that text and shadow can be tested without comparing glyphs. The language and
 * DoNotShowFullscreenHelp outlive a single viewer, so the tests that change them set them back at
 * their end.
 */
#include "GuiHarness.h"
#include "ViewerTestSupport.h"
#include "core/settings/ZuvuroInterface.h"
#include "framework/core/LocalizedText.h"
#include "framework/ui/Canvas.h"
#include "ui/viewer/DialogFullPreview.h"

#include <QImage>

using namespace ViewerTest;

namespace {

class ViewerLabel : public Fixture {};

// Counts the pixels of a colour in an image, white counting all light greys
// (text is smoothed).
int Count(const QImage &image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // White is matched by a grey level above 200, any other colour exactly. The mask drops
            // the alpha byte, so opaque black and transparent black both count as black. The
            // comparison adds 0 or 1.
            n += colour == qRgb(255, 255, 255) ? qGray(c) > 200
                                               : (c & 0xFFFFFF) == (colour & 0xFFFFFF);
        }
    return n;
}

TEST_F(ViewerLabel, NamesTheItemItsPositionTheScaleAndTheSlideshowState) {
    // Twelve entries make every position read n/12. Item 0 is larger than the screen and so is
    // shown scaled, and item 4 cannot be read; the others fit at scale 1, where the label names no
    // scale.
    std::vector<Entry> entries(12, Pic(200, 100));
    entries[0] = Pic(1600, 1200);
    entries[4] = Broken();
    MakeList(entries);
    // The item is a row counted from 0 while the label counts from 1, so row 2 reads 3/12. The
    // keys are typed before the label is read, and despite its name the ending is compared with
    // the whole label.
    struct Case {
        const char *name;
        int item;
        bool automatic;
        QString keys;
        QString ending;
    } cases[] = {
        {"at scale 1", 2, false, "", "item2.png (3/12)"},
        {"fitted", 0, false, "", "item0.png (1/12) [x0.5]"},
        {"zoomed", 2, false, "+", "item2.png (3/12) [x2]"},
        {"unreadable, whatever the zoom", 4, false, "+",
         "item4.jpg (5/12) [ This file is corrupted ]"},
        {"slideshow", 11, true, "", "item11.png (12/12) auto "},
        {"paused", 11, true, "p", "item11.png (12/12) auto  - Pause -"},
        {"resumed", 11, true, "pp", "item11.png (12/12) auto "},
        {"started by hand", 3, false, "p", "item3.png (4/12) auto "},
        {"paused by hand", 3, false, "pp", "item3.png (4/12) auto  - Pause -"},
        {"paused, zoomed", 3, false, "pp-", "item3.png (4/12) [x0.5] auto  - Pause -"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(InViewer(
            c.item,
            [&](DialogFullPreviewWindow &v) {
                Type(v, c.keys);
                // The picture by its name, not by the machine's folders.
                EXPECT_EQ(v.LabelText(), c.ending);
                // A screen reader hears the picture by the label.
                v.CvLabel->Render();
                EXPECT_EQ(v.CVPreview->Widget()->accessibleName(), v.LabelText());
            },
            c.automatic));
    }
    // The label is white with its black shadow, at the top of the window.
    ASSERT_TRUE(InViewer(2, [&](DialogFullPreviewWindow &v) {
        EXPECT_EQ(v.CvLabel->Width(), 800);
        const QImage strip = v.CvLabel->Render();
        EXPECT_GT(Count(strip, qRgb(255, 255, 255)), 50);
        // The bound is 800 * 20 / 2 = 8000 pixels, half of a band as wide as the window and 20
        // rows high.
        EXPECT_GT(Count(strip, qRgb(0, 0, 0)), 800 * 20 / 2);
    }));
}

// The scale is written as the language writes numbers.
TEST_F(ViewerLabel, TheScaleFollowsTheLanguage) {
    // The picture must be larger than the screen: at scale 1 the label would have no scale, and so
    // no decimal sign to check.
    MakeList({Pic(1600, 1200)});
    for (const auto &[language, scale] : {std::pair{"fr", "[x0,5]"}, {"en", "[x0.5]"}}) {
        Localization::SetLanguage(QString::fromLatin1(language));
        ASSERT_TRUE(InViewer(0, [&](DialogFullPreviewWindow &v) {
            EXPECT_TRUE(v.LabelText().endsWith(QString::fromLatin1(scale)))
                << v.LabelText().toStdString();
        }));
    }
    // The language is not tied to a viewer, so the choice made in the loop is cleared once both
    // rounds are done.
    Localization::SetLanguage({});
}

TEST_F(ViewerLabel, TheHelpPanelSitsByTheCornerAndHShowsOrHidesItsText) {
    MakeList({Pic(1600, 1200)});
    ZuvuroInterface::DoNotShowFullscreenHelp = false;
    // The help is one string with carriage returns between its lines. The size is asserted first
    // because the checks below index into the list; lines[9] is the tenth line.
    const QStringList lines = DialogFullPreviewWindow::HelpText().split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 11);
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_EQ(lines[9], QStringLiteral("Alt-R : rotate counter-clockwise"))
        << "the key that really turns it back";
    ASSERT_TRUE(InViewer(0, [&](DialogFullPreviewWindow &v) {
        Canvas *help = v.CanvasHelp;
        // The panel takes its real size only after the viewer opens. Measuring before its width
        // has left 199 would compare the wrong rectangle.
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return help->Width() != 199; }));
        const QRect panel(help->Left(), help->Top(), help->Width(), help->Height());
        // QRect::right() is left + width - 1, hence the + 1. The panel ends 50 pixels before the
        // right edge, at 750, and likewise at 550 from the top.
        EXPECT_EQ(panel.right() + 1, 800 - 50);
        EXPECT_EQ(panel.bottom() + 1, 600 - 50);
        EXPECT_GT(panel.height(), 11 * 10) << "eleven lines";
        // Kept as the reference: after the help is hidden and shown again, the same number of
        // light pixels must come back.
        const int shown = Count(help->Render(), qRgb(255, 255, 255));
        EXPECT_GT(shown, 200);
        TestSupport::SaveScreenshot(v, QStringLiteral("DialogFullPreview"));
        Type(v, Qt::Key_H, QStringLiteral("h"));
        EXPECT_TRUE(ZuvuroInterface::DoNotShowFullscreenHelp);
        // Lets pending events run first, so that a late move or resize of the panel would be
        // caught by the comparison.
        TestSupport::ProcessEvents();
        EXPECT_EQ(QRect(help->Left(), help->Top(), help->Width(), help->Height()), panel)
            << "the panel stays where it was";
        // Rendered on white, a panel that draws nothing (no text, no black)
        // leaves it white.
        const QImage hidden = help->Render();
        EXPECT_EQ(Count(hidden, qRgb(255, 255, 255)), hidden.width() * hidden.height())
            << "with nothing drawn";
        // The capital letter toggles the same setting as the small one.
        Type(v, Qt::Key_H, QStringLiteral("H"));
        EXPECT_FALSE(ZuvuroInterface::DoNotShowFullscreenHelp);
        EXPECT_EQ(Count(help->Render(), qRgb(255, 255, 255)), shown);
        // Leaves the help hidden on purpose, for the second viewer below to start with.
        Type(v, Qt::Key_H, QStringLiteral("h"));
    }));
    // The choice is the settings', so the next showing starts with it.
    ASSERT_TRUE(InViewer(0, [&](DialogFullPreviewWindow &v) {
        const QImage hidden = v.CanvasHelp->Render();
        EXPECT_EQ(Count(hidden, qRgb(255, 255, 255)), hidden.width() * hidden.height());
        // Toggles the setting back to showing the help, as it was at the start of the test.
        Type(v, Qt::Key_H, QStringLiteral("h"));
    }));
}

// Hidden by H, the help leaves the picture it lay over as the picture is:
// the screen shows there what it shows with no panel at all.
TEST_F(ViewerLabel, HidingTheHelpShowsThePictureUnderIt) {
    MakeList({Pic(1600, 1200)});
    ZuvuroInterface::DoNotShowFullscreenHelp = false;
    ASSERT_TRUE(InViewer(0, [&](DialogFullPreviewWindow &v) {
        Canvas *help = v.CanvasHelp;
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return help->Width() != 199; }));
        // Reads the screen where the panel lies, so the picture under it is included; Render, used
        // in the test above, draws the panel by itself.
        const auto shown = [&] { return TestSupport::ScreenPixels(help->Widget()); };
        // Hides the whole canvas without touching the setting, to get a reference image of the
        // bare picture. The screen follows later, hence the wait for the light text to go.
        help->SetVisible(false);
        ASSERT_TRUE(
            TestSupport::WaitUntil([&] { return Count(shown(), qRgb(255, 255, 255)) < 10; }));
        const QImage picture = shown();
        // If the reference were mostly black, a black panel left behind could pass for the picture
        // and the comparison below would prove little.
        ASSERT_LT(Count(picture, qRgb(0, 0, 0)), picture.width() * picture.height() / 10)
            << "the picture lies under the help";
        help->SetVisible(true);
        ASSERT_TRUE(TestSupport::WaitUntil([&] {
            return Count(shown(), qRgb(255, 255, 255)) > 200;
        })) << "the help shows";
        Type(v, Qt::Key_H, QStringLiteral("h"));
        ASSERT_TRUE(ZuvuroInterface::DoNotShowFullscreenHelp);
        // The images must be equal pixel for pixel, since the picture is not meant to change while
        // the help is toggled.
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return shown() == picture; }))
            << Count(shown(), qRgb(0, 0, 0)) << " pixels black where the help lay, "
            << Count(picture, qRgb(0, 0, 0)) << " without it";
        TestSupport::SaveScreenshot(v, QStringLiteral("DialogFullPreview-help-hidden"));
        Type(v, Qt::Key_H, QStringLiteral("h"));
        EXPECT_TRUE(TestSupport::WaitUntil([&] {
            return Count(shown(), qRgb(255, 255, 255)) > 200;
        })) << "the help shows again";
    }));
}

} // namespace
