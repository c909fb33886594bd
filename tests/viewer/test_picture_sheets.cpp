/*
 * Drives the canvas-size, resize and contrast sheets with clicks, keys and slider values, and
 * checks the picture, the file and the calls they leave behind. A test first puts a generated
 * picture in PicPreview, then opens a sheet through InSheet, whose steps run while the sheet is
 * up; how the sheet ended is known only after InSheet returns. A sheet that the steps leave open
 * is closed by ModalSteps, so a failed step does not leave the test waiting. The record in
 * preview.Calls grows from one sheet to the next, which is why loops that check it clear it.
 */
#include "FormCheck.h"
#include "GuiHarness.h"
#include "SheetTestSupport.h"
#include "TestSupport.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFilters.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/EditField.h"
#include "framework/ui/Slider.h"
#include "framework/ui/StaticText.h"
#include "ui/viewer/ContrastDialog.h"
#include "ui/viewer/DialogCrop.h"
#include "ui/viewer/SizeDialog.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

using namespace SheetTest;
using PictureSheets::SheetEnd;

namespace {

class PictureSheetsTest : public Fixture {};

QString Text(Window &dialog, const char *name) {
    return dialog.Get<EditField>(QString::fromLatin1(name))->Text();
}

// --- The canvas-size dialog --------------------------------------------------

TEST_F(PictureSheetsTest, TheCanvasIsCutAtEachAnchor) {
    // An 801 x 600 picture cut to 400 x 400, and one band off its height.
    struct Case {
        // Anchors count row by row from the top left: the column is anchor % 3, the row anchor /
        // 3. Anchor 5 is the right one of the middle row, so a 400 x 400 cut starts at 801 - 400 =
        // 401 across and (600 - 400) / 2 = 100 down. At a height of 597 the three spare rows split
        // into 3 / 2 = 1 above and 2 below.
        int anchor;
        QSize size;
        QPoint origin;
    } cases[] = {
        {0, {400, 400}, {0, 0}},   {1, {400, 400}, {200, 0}},   {2, {400, 400}, {401, 0}},
        {3, {400, 400}, {0, 100}}, {4, {400, 400}, {200, 100}}, {5, {400, 400}, {401, 100}},
        {6, {400, 400}, {0, 200}}, {7, {400, 400}, {200, 200}}, {8, {400, 400}, {401, 200}},
        {5, {801, 599}, {0, 0}}, // the odd pixel goes to the bottom band
        {5, {801, 597}, {0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("anchor %1, %2 x %3")
                         .arg(c.anchor)
                         .arg(c.size.width())
                         .arg(c.size.height())
                         .toStdString());
        // The arithmetic is checked alone first; the sheet below must then arrive at the same
        // origin in real pixels.
        EXPECT_EQ(DialogCropWindow::CutOrigin(c.anchor, 801, 600, c.size.width(), c.size.height()),
                  c.origin);
        Show(Coded(801, 600));
        const SheetEnd end = InSheet(PictureSheets::OpenCanvasDialog, [&](Window &d) {
            EXPECT_EQ(Text(d, "EditWidth"), "801");
            EXPECT_EQ(d.Get<StaticText>("StaticHeight")->Text(), "600");
            auto *anchor = d.Get<BevelButton>("BevelPosition", c.anchor);
            // Anchor 4 is already pressed when the sheet opens, and a click would release its
            // toggle.
            if (c.anchor != 4)
                QTest::mouseClick(anchor->Widget(), Qt::LeftButton);
            // The cast is unchecked and holds because the window OpenCanvasDialog brings up is a
            // DialogCropWindow.
            EXPECT_EQ(static_cast<DialogCropWindow &>(d).Anchor(), c.anchor);
            TypeInto(d, "EditWidth", QString::number(c.size.width()));
            TypeInto(d, "EditHeight", QString::number(c.size.height()));
            Press(d, "PushOk");
        });
        EXPECT_EQ(end, SheetEnd::Edited);
        const Ref<Picture> cut = ZuvuroStrings::PicPreview;
        ASSERT_EQ(QSize(cut->Width(), cut->Height()), c.size);
        EXPECT_EQ(Origin(*cut, 0, 0), c.origin);
        // The far corner shows that the piece was cut and not scaled. For anchor 8 it is (401 +
        // 399, 200 + 399) = (800, 599), the last pixel of the source.
        EXPECT_EQ(Origin(*cut, c.size.width() - 1, c.size.height() - 1),
                  c.origin + QPoint(c.size.width() - 1, c.size.height() - 1));
        EXPECT_EQ(preview.Calls, (QStringList{"refresh", "dirty"}));
        preview.Calls.clear();
    }
}

// With the keyboard alone: Tab runs through every control of the sheets a
// click operates, and Space or Return works a toggle as its click does.
TEST_F(PictureSheetsTest, TheKeyboardReachesAndWorksTheAnchorsAndTheProportionsToggle) {
    Show(Coded(801, 600));
    auto tabRound = [](Window &d, const QString &first) {
        QStringList seen{first};
        QWidget *start = d.Control(first)->Widget();
        // The focus chain is a ring, so the walk ends when it comes back to the start. Widgets
        // that are no control's own, or that Tab passes over, are left out. Members of a control
        // array are told apart by their index, as in "BevelPosition(3)".
        for (QWidget *w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain())
            for (int i = 0; i < d.ControlCount(); ++i)
                if (d.Control(i)->Widget() == w && (w->focusPolicy() & Qt::TabFocus)) {
                    ::Control *c = d.Control(i);
                    seen << (c->IsArrayMember()
                                 ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index())
                                 : c->Name());
                }
        return seen;
    };
    InSheet(PictureSheets::OpenCanvasDialog, [&](Window &d) {
        const QStringList round = tabRound(d, QStringLiteral("EditWidth"));
        for (int i = 0; i < 9; ++i)
            EXPECT_TRUE(round.contains(QStringLiteral("BevelPosition(%1)").arg(i)))
                << round.join(' ').toStdString();
        for (const auto &[anchor, key] : {std::pair{2, Qt::Key_Space}, {6, Qt::Key_Return}}) {
            QTest::keyClick(d.Get<BevelButton>("BevelPosition", anchor)->Widget(), key);
            // The button need not have acted yet when keyClick returns, so the change is waited
            // for.
            EXPECT_TRUE(TestSupport::WaitUntil([&] {
                return static_cast<DialogCropWindow &>(d).Anchor() == anchor;
            })) << anchor;
        }
    });
    InSheet(PictureSheets::OpenSizeDialog, [&](Window &d) {
        EXPECT_EQ(
            tabRound(d, QStringLiteral("EditWidth")),
            (QStringList{"EditWidth", "BevelProportionnel", "EditHeight", "PushCancel", "PushOk"}));
        auto *toggle = d.Get<BevelButton>("BevelProportionnel");
        ASSERT_TRUE(toggle->Value());
        QTest::keyClick(toggle->Widget(), Qt::Key_Space);
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return !toggle->Value(); }));
        // Released, the fields go their own ways.
        TypeInto(d, "EditWidth", "400");
        // With the toggle still pressed, a width of 400 would have pulled the height to 400 * 600
        // / 801, just under 300.
        EXPECT_EQ(Text(d, "EditHeight"), "600");
    });
}

// As on any desktop dialog: Return or Enter in a sheet's field or slider
// presses its OK, Escape its Cancel.
TEST_F(PictureSheetsTest, ReturnInAFieldPressesOkAndEscapeCancels) {
    using Open = SheetEnd (*)(Window &);
    struct Case {
        // Used only to label a failure; open decides which sheet comes up.
        const char *sheet;
        Open open;
        const char *control;
        Qt::Key key;
        SheetEnd end;
    } cases[] = {
        {"canvas", PictureSheets::OpenCanvasDialog, "EditWidth", Qt::Key_Return, SheetEnd::Edited},
        {"canvas", PictureSheets::OpenCanvasDialog, "EditHeight", Qt::Key_Enter, SheetEnd::Edited},
        {"canvas", PictureSheets::OpenCanvasDialog, "EditWidth", Qt::Key_Escape,
         SheetEnd::Cancelled},
        {"size", PictureSheets::OpenSizeDialog, "EditWidth", Qt::Key_Return, SheetEnd::Edited},
        {"size", PictureSheets::OpenSizeDialog, "EditHeight", Qt::Key_Enter, SheetEnd::Edited},
        {"size", PictureSheets::OpenSizeDialog, "EditHeight", Qt::Key_Escape, SheetEnd::Cancelled},
        {"contrast", PictureSheets::OpenContrastDialog, "SliderContrast", Qt::Key_Return,
         SheetEnd::Edited},
        {"contrast", PictureSheets::OpenContrastDialog, "SliderBrightness", Qt::Key_Escape,
         SheetEnd::Cancelled},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 sheet, %2, key %3")
                         .arg(QLatin1String(c.sheet), QLatin1String(c.control))
                         .arg(int(c.key))
                         .toStdString());
        Show(Coded(80, 60));
        const Ref<Picture> before = ZuvuroStrings::PicPreview;
        const SheetEnd end = InSheet(c.open, [&](Window &d) {
            ::Control *control = d.Control(QString::fromLatin1(c.control));
            // A failed assertion in here leaves the steps, not the test: ModalSteps closes the
            // sheet and the checks after InSheet still run.
            ASSERT_TRUE(control);
            // Sliders take no text. In a field, 40 fits the 80 x 60 picture in both directions, so
            // the canvas sheet's OK has no reason to refuse it.
            if (dynamic_cast<EditField *>(control))
                TypeInto(d, QString::fromLatin1(c.control), "40");
            control->SetFocus();
            QTest::keyClick(control->Widget(), c.key);
            EXPECT_TRUE(TestSupport::WaitUntil([&] { return d.IsClosed(); }))
                << "the key closed the sheet";
        });
        EXPECT_EQ(end, c.end);
        if (c.end == SheetEnd::Cancelled) {
            // Compared by address: after Escape the very same picture object must be in place, not
            // an equal copy.
            EXPECT_EQ(ZuvuroStrings::PicPreview.raw(), before.raw());
        }
        preview.Calls.clear();
    }
}

// An icon depends on the step from the anchor to the member: in the table the neighbour to the
// right has 242 and the one below has 244, whichever the anchor. The anchor itself and members
// more than one step away have 0, which the sheet shows as no icon. The table is checked against
// the function first, then two of its rows against the buttons of an open sheet.
TEST_F(PictureSheetsTest, TheAnchorsNeighboursShowArrowsAwayFromIt) {
    // Icon ids by anchor (rows) and member (columns).
    const int table[9][9] = {
        {0, 242, 0, 244, 243, 0, 0, 0, 0},           {246, 0, 242, 245, 244, 243, 0, 0, 0},
        {0, 246, 0, 0, 245, 244, 0, 0, 0},           {240, 241, 0, 0, 242, 0, 244, 243, 0},
        {247, 240, 241, 246, 0, 242, 245, 244, 243}, {0, 247, 240, 0, 246, 0, 0, 245, 244},
        {0, 0, 0, 240, 241, 0, 0, 242, 0},           {0, 0, 0, 247, 240, 241, 246, 0, 242},
        {0, 0, 0, 0, 247, 240, 0, 246, 0},
    };
    for (int anchor = 0; anchor < 9; ++anchor)
        for (int member = 0; member < 9; ++member)
            EXPECT_EQ(DialogCropWindow::ArrowIcon(anchor, member), table[anchor][member])
                << anchor << "," << member;
    Show(Coded(40, 30));
    InSheet(PictureSheets::OpenCanvasDialog, [&](Window &d) {
        auto bevel = [&](int i) { return d.Get<BevelButton>("BevelPosition", i); };
        auto shown = [&] {
            QList<int> out;
            for (int i = 0; i < 9; ++i)
                out << !bevel(i)->Icon().IsNil();
            return out;
        };
        // The centre has eight neighbours, so each of the other buttons shows an arrow. The corner
        // clicked next has three: members 1, 3 and 4, the entries of the table's first row that
        // are not 0.
        EXPECT_EQ(shown(), (QList<int>{1, 1, 1, 1, 0, 1, 1, 1, 1}));
        EXPECT_TRUE(bevel(4)->Value());
        QTest::mouseClick(bevel(0)->Widget(), Qt::LeftButton);
        EXPECT_EQ(shown(), (QList<int>{0, 1, 0, 1, 1, 0, 0, 0, 0}));
        EXPECT_TRUE(bevel(0)->Value());
        EXPECT_FALSE(bevel(4)->Value());
        // A second click releases the toggle; it stays the anchor.
        QTest::mouseClick(bevel(0)->Widget(), Qt::LeftButton);
        EXPECT_FALSE(bevel(0)->Value());
        EXPECT_EQ(static_cast<DialogCropWindow &>(d).Anchor(), 0);
        EXPECT_EQ(shown(), (QList<int>{0, 1, 0, 1, 1, 0, 0, 0, 0}));
    });
}

TEST_F(PictureSheetsTest, TheCanvasDialogRefusesSizesItCannotCutAndStaysOpen) {
    Show(Coded(801, 600));
    const Ref<Picture> before = ZuvuroStrings::PicPreview;
    struct Case {
        // Two sizes are one pixel too large in one direction; the others have a zero or an empty
        // field. They are typed one after another into the same open sheet.
        QString width, height;
    } cases[] = {{"802", "600"}, {"801", "601"}, {"0", "300"}, {"", "300"}, {"400", "0"}};
    const SheetEnd end = InSheet(PictureSheets::OpenCanvasDialog, [&](Window &d) {
        for (const Case &c : cases) {
            // Emptied for each case, so that a count of one means that this press raised one
            // alert, and alerts[0] is its own.
            alerts.clear();
            TypeInto(d, "EditWidth", c.width);
            TypeInto(d, "EditHeight", c.height);
            Press(d, "PushOk");
            EXPECT_FALSE(d.IsClosed()) << c.width << " x " << c.height;
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_TRUE(alerts[0].heading.contains("CRPDLG"));
            EXPECT_EQ(alerts[0].explanation,
                      QStringLiteral("The new size must be from 1 pixel "
                                     "up to the picture's own, 801 × 600 pixels."));
        }
        // Untouched fields give an exact copy, and still an edit.
        TypeInto(d, "EditWidth", "801");
        TypeInto(d, "EditHeight", "600");
        Press(d, "PushOk");
    });
    EXPECT_EQ(end, SheetEnd::Edited);
    // A cut of the full size still puts a new object in PicPreview, so the address changes while
    // the pixels stay equal.
    EXPECT_NE(ZuvuroStrings::PicPreview.raw(), before.raw());
    EXPECT_EQ(ZuvuroStrings::PicPreview->Image(), before->Image());
    EXPECT_TRUE(ZuvuroStrings::Dirty);
}

// --- The resize dialog -----------------------------------------------------------

TEST_F(PictureSheetsTest, TheResizeFieldsFollowEachOtherAtThePicturesProportion) {
    Show(Coded(1024, 768));
    InSheet(PictureSheets::OpenSizeDialog, [&](Window &d) {
        EXPECT_EQ(Text(d, "EditWidth"), "1024");
        EXPECT_EQ(Text(d, "EditHeight"), "768");
        // Digit by digit, the other field follows each keystroke.
        auto *width = d.Get<EditField>("EditWidth");
        QStringList seen;
        width->TextChange.Add([&] { seen << Text(d, "EditHeight"); });
        TypeInto(d, "EditWidth", "1000");
        // The first digit replaces the selected text, so four digits make four changes. The height
        // is the width * 768 / 1024 without its fraction: 1 gives 0.75 and so 0, 10 gives 7.5 and
        // so 7, 100 gives 75 and 1000 gives 750.
        EXPECT_EQ(seen, (QStringList{"0", "7", "75", "750"}));
        TypeInto(d, "EditHeight", "500");
        // 500 * 1024 / 768 is 666.67; the fraction is dropped here too, not rounded up to 667.
        EXPECT_EQ(Text(d, "EditWidth"), "666");
        // Letters never reach the fields.
        QTest::keyClick(width->Widget(), Qt::Key_A);
        EXPECT_EQ(Text(d, "EditWidth"), "666");
        // Emptying a field leaves the other as it was.
        TypeInto(d, "EditWidth", "");
        EXPECT_EQ(Text(d, "EditWidth"), "");
        EXPECT_EQ(Text(d, "EditHeight"), "500");
        // Released, the toggle lets the fields go their own ways; pressed
        // again it recomputes nothing.
        auto *toggle = d.Get<BevelButton>("BevelProportionnel");
        EXPECT_TRUE(toggle->Value());
        QTest::mouseClick(toggle->Widget(), Qt::LeftButton);
        EXPECT_FALSE(toggle->Value());
        TypeInto(d, "EditWidth", "800");
        EXPECT_EQ(Text(d, "EditHeight"), "500");
        QTest::mouseClick(toggle->Widget(), Qt::LeftButton);
        EXPECT_EQ(Text(d, "EditWidth"), "800");
        EXPECT_EQ(Text(d, "EditHeight"), "500");
    });
    // The steps press neither button. ModalSteps closes the sheet when they return, and that has
    // to count as Cancel.
    EXPECT_TRUE(preview.Calls.isEmpty()) << "Cancel changes nothing";
    EXPECT_FALSE(ZuvuroStrings::Dirty);
}

TEST_F(PictureSheetsTest, OkWritesAnEightHundredBySixHundredJpegUnderAutomaticSaving) {
    struct Case {
        bool automatic;
        // Makes the recording preview answer false before it writes, so the file of that case
        // keeps the size Show gave it.
        bool saveFails;
        SheetEnd end;
        QStringList calls;
        QSize onDisk;
    } cases[] = {
        {true, false, SheetEnd::Saved, {"refresh", "save", "clean"}, {800, 600}},
        {false, false, SheetEnd::Edited, {"refresh", "dirty"}, {1024, 768}},
        // A picture that could not be written stays marked as edited.
        {true, true, SheetEnd::Edited, {"refresh", "save", "dirty"}, {1024, 768}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.automatic ? (c.saveFails ? "saving fails" : "automatic") : "by hand");
        Show(Coded(1024, 768));
        ZuvuroStrings::AutomaticSaving = c.automatic;
        preview.FailSaving = c.saveFails;
        preview.Calls.clear();
        const SheetEnd end = InSheet(PictureSheets::OpenSizeDialog, [&](Window &d) {
            QTest::mouseClick(d.Get<BevelButton>("BevelProportionnel")->Widget(), Qt::LeftButton);
            TypeInto(d, "EditWidth", "800");
            TypeInto(d, "EditHeight", "600");
            Press(d, "PushOk");
        });
        EXPECT_EQ(end, c.end);
        // The order matters: the picture is refreshed before it is saved, and the mark comes last
        // because clean or dirty depends on how the saving went.
        EXPECT_EQ(preview.Calls, c.calls);
        // The picture in memory is resized in all three cases, whether or not it reached the disk.
        EXPECT_EQ(ZuvuroStrings::PicPreview->Width(), 800);
        EXPECT_EQ(ZuvuroStrings::PicPreview->Height(), 600);
        // Measured on the file itself: 800 x 600 where the sheet saved, otherwise still the 1024 x
        // 768 JPEG that Show wrote.
        EXPECT_EQ(TestSupport::Identify(ShownFile()), c.onDisk);
        EXPECT_EQ(TestSupport::IdentifyFormat(ShownFile(), "%m"), "JPEG");
    }
}

TEST_F(PictureSheetsTest, TheResizeDialogRefusesNoSizeAndSizesNoPictureCanHave) {
    Show(Coded(300, 200));
    const Ref<Picture> before = ZuvuroStrings::PicPreview;
    const SheetEnd end = InSheet(PictureSheets::OpenSizeDialog, [&](Window &d) {
        // The toggle has to be released first. At 300 x 200, typing the height 200 after the width
        // 0 would otherwise set the width back to 300, and the sheet would get a size it accepts.
        QTest::mouseClick(d.Get<BevelButton>("BevelProportionnel")->Widget(), Qt::LeftButton);
        // A zero, an empty field, one pixel above the limit of 16384, and a number of twenty
        // digits that does not fit even a 64-bit integer. The last must be refused like the
        // others, not wrapped round to some smaller size.
        for (auto [w, h] : {std::pair{"0", "200"},
                            {"300", ""},
                            {"16385", "10"},
                            {"99999999999999999999", "10"}}) {
            alerts.clear();
            TypeInto(d, "EditWidth", w);
            TypeInto(d, "EditHeight", h);
            Press(d, "PushOk");
            EXPECT_FALSE(d.IsClosed()) << w << " x " << h;
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_TRUE(alerts[0].heading.contains("SIZDLG"));
            EXPECT_EQ(alerts[0].explanation,
                      QStringLiteral("Give a width and a height from 1 to 16384 pixels."));
        }
    });
    // Each OK was refused, so the sheet was still open when the steps ended and was closed from
    // outside.
    EXPECT_EQ(end, SheetEnd::Cancelled);
    EXPECT_EQ(ZuvuroStrings::PicPreview.raw(), before.raw());
    EXPECT_TRUE(preview.Calls.isEmpty());
}

TEST_F(PictureSheetsTest, NothingIsAppliedWhenThePreviewShowsAnotherPictureByThen) {
    // Automatic saving is on so that an edit applied by mistake would also show as a "save" call
    // and a changed file.
    ZuvuroStrings::AutomaticSaving = true;
    Show(Coded(300, 200));
    // The whole file is kept, since an equal size would not prove that it was left alone.
    const QByteArray onDisk = TestSupport::ReadFile(ShownFile());
    const Ref<Picture> other = MakeRef<Picture>(Coded(50, 50));
    const SheetEnd end = InSheet(PictureSheets::OpenSizeDialog, [&](Window &d) {
        // A worker reads the folder again and the preview shows another picture.
        ZuvuroStrings::PicPreview = other;
        TypeInto(d, "EditWidth", "150");
        Press(d, "PushOk");
        // Unlike a size that is refused, which keeps the sheet open, a lost picture ends it: there
        // is nothing left to correct.
        EXPECT_TRUE(d.IsClosed());
    });
    EXPECT_EQ(end, SheetEnd::Dropped);
    EXPECT_EQ(ZuvuroStrings::PicPreview.raw(), other.raw());
    EXPECT_TRUE(preview.Calls.isEmpty()) << "nothing refreshed, saved or marked";
    EXPECT_EQ(TestSupport::ReadFile(ShownFile()), onDisk);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].explanation.contains("was not applied"));
}

// --- Brightness and contrast -------------------------------------------------------

void Slide(Window &d, const char *slider, int value) {
    // The value is set in code, not dragged. The tests count on this to run the sheet's own change
    // handling, which the labels and "refresh" calls they check depend on.
    d.Get<Slider>(QString::fromLatin1(slider))->SetValue(value);
}

QString Label(Window &d, const char *name) {
    return d.Get<StaticText>(QString::fromLatin1(name))->Text();
}

TEST_F(PictureSheetsTest, BrightnessAndContrastAreComputedFromTheStoredPictureInAnyOrder) {
    const QImage original = Coded(64, 48);
    const Ref<Picture> source = MakeRef<Picture>(original);
    // Brightness comes first and contrast second, whichever slider moved last. A slider value of
    // 300 stands for a factor of 300 / 100.0 = 3, while its label shows 30%.
    const Ref<Picture> expected = PictureFilters::ChangeContrast(
        PictureFilters::ChangeBrightnessAbsolute(source, 250), 300 / 100.0);
    QImage results[2];
    // The second round moves the sliders the other way about. If a pass started from the picture
    // already changed, contrast would then be applied before brightness and the two results could
    // differ.
    for (int order = 0; order < 2; ++order) {
        Show(original);
        InSheet(PictureSheets::OpenContrastDialog, [&](Window &d) {
            EXPECT_EQ(Label(d, "StaticValContrast"), "0%");
            EXPECT_EQ(Label(d, "StaticText4"), "0");
            if (order == 0) {
                Slide(d, "SliderBrightness", 250);
                Slide(d, "SliderContrast", 300);
            } else {
                Slide(d, "SliderContrast", 300);
                Slide(d, "SliderBrightness", 250);
            }
            EXPECT_EQ(Label(d, "StaticValContrast"), "30%");
            EXPECT_EQ(Label(d, "StaticText4"), "250");
            // Taken while the sheet is open, so it is the result of the slider passes and not of
            // OK.
            results[order] = ZuvuroStrings::PicPreview->Image();
            EXPECT_EQ(ZuvuroStrings::PicStock->Image(), original) << "the copy stays untouched";
            Press(d, "PushOk");
        });
        EXPECT_EQ(preview.Calls.count("refresh"), 3) << "one pass per change, then OK's";
        EXPECT_EQ(preview.Calls.last(), "dirty");
        preview.Calls.clear();
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], expected->Image());
}

TEST_F(PictureSheetsTest, TheContrastLabelsAndTheClickAreasThatPutASliderBack) {
    Show(Coded(64, 48));
    InSheet(PictureSheets::OpenContrastDialog, [&](Window &d) {
        // The label is the value divided by 10 and rounded to a whole number, halves away from
        // zero: -3 gives -0.3 and shows "0%" without a minus sign, -5 gives -0.5 and shows "-1%".
        struct Case {
            int value;
            const char *text;
        } contrast[] = {{-1000, "-100%"}, {1000, "100%"}, {500, "50%"}, {-3, "0%"}, {-5, "-1%"}};
        for (const Case &c : contrast) {
            Slide(d, "SliderContrast", c.value);
            EXPECT_EQ(Label(d, "StaticValContrast"), c.text) << c.value;
        }
        Slide(d, "SliderBrightness", -500);
        EXPECT_EQ(Label(d, "StaticText4"), "-500");
        Slide(d, "SliderBrightness", 900);
        EXPECT_EQ(Label(d, "StaticText4"), "500") << "held at the slider's end";
        // The slider moves above have each left a "refresh"; without them the click's single pass
        // can be counted.
        preview.Calls.clear();
        QTest::mouseClick(d.Get<Canvas>("CanvasBrightness")->Widget(), Qt::LeftButton);
        EXPECT_EQ(d.Get<Slider>("SliderBrightness")->Value(), 0);
        EXPECT_EQ(Label(d, "StaticText4"), "0");
        EXPECT_EQ(preview.Calls, QStringList{"refresh"}) << "and a pass";
        QTest::mouseClick(d.Get<Canvas>("CanvasContrast")->Widget(), Qt::LeftButton);
        EXPECT_EQ(d.Get<Slider>("SliderContrast")->Value(), 0);
        EXPECT_EQ(Label(d, "StaticValContrast"), "0%");
        EXPECT_EQ(ZuvuroStrings::PicPreview->Image(), Coded(64, 48)) << "both at 0: as it was";
    });
}

// A screen reader names each slider by what it changes, not by the number
// at its end; the click areas that put a slider back are no Tab stops (the
// slider's own keys move it back).
TEST_F(PictureSheetsTest, TheContrastSlidersAreNamedAndTheClickAreasTakeNoTab) {
    Show(Coded(64, 48));
    InSheet(PictureSheets::OpenContrastDialog, [&](Window &d) {
        EXPECT_EQ(d.Get<Slider>("SliderContrast")->Widget()->accessibleName(), "Contrast");
        EXPECT_EQ(d.Get<Slider>("SliderBrightness")->Widget()->accessibleName(), "Brightness");
        // The focus policy is a set of flags, and only the Tab flag is tested: an area may still
        // take the focus by a click.
        for (const char *area : {"CanvasContrast", "CanvasBrightness"})
            EXPECT_FALSE(d.Get<Canvas>(area)->Widget()->focusPolicy() & Qt::TabFocus) << area;
    });
}

TEST_F(PictureSheetsTest, CancelPutsBackThePictureExactlyItsTransparencyIncluded) {
    Show(Coded(64, 48));
    Ref<Picture> shown = ZuvuroStrings::PicPreview;
    Ref<Picture> mask = shown->Mask();
    // Row 10 gets greys from 0 up to 4 * 63 = 252, so a mask that was dropped, inverted or made
    // uniform would not compare equal afterwards.
    for (int x = 0; x < 64; ++x)
        mask->SetPixel(x, 10, Color(4 * x, 4 * x, 4 * x));
    // A separate copy, because the shown picture may be replaced or changed while the sheet is
    // open.
    const Ref<Picture> before = shown->Clone();
    ZuvuroStrings::Dirty = false;
    const SheetEnd end = InSheet(PictureSheets::OpenContrastDialog, [&](Window &d) {
        // Three moves over both sliders, so that taking back just the last one would not restore
        // the picture.
        Slide(d, "SliderBrightness", -300);
        Slide(d, "SliderContrast", 700);
        Slide(d, "SliderBrightness", 120);
        EXPECT_NE(ZuvuroStrings::PicPreview->Image(), before->Image());
        EXPECT_TRUE(ZuvuroStrings::PicPreview->HasMask()) << "each pass keeps the mask";
        Press(d, "PushCancel");
    });
    EXPECT_EQ(end, SheetEnd::Cancelled);
    const Ref<Picture> after = ZuvuroStrings::PicPreview;
    EXPECT_EQ(after->Image(), before->Image());
    ASSERT_TRUE(after->HasMask());
    EXPECT_EQ(after->Mask(false)->Image(), before->Mask(false)->Image());
    EXPECT_EQ(after->Composited(), before->Composited());
    // The record is not expected to be empty: moving a slider refreshes the preview even when the
    // sheet is cancelled later.
    EXPECT_FALSE(preview.Calls.contains("dirty"));
    EXPECT_FALSE(preview.Calls.contains("save"));
    EXPECT_FALSE(ZuvuroStrings::Dirty);
}

TEST_F(PictureSheetsTest, OkWithoutAMoveStillMarksOrSaves) {
    for (bool automatic : {false, true}) {
        SCOPED_TRACE(automatic);
        // Shown afresh for each round, so the second does not start from the picture the first OK
        // left behind.
        Show(Coded(64, 48));
        ZuvuroStrings::AutomaticSaving = automatic;
        preview.Calls.clear();
        const SheetEnd end =
            InSheet(PictureSheets::OpenContrastDialog, [&](Window &d) { Press(d, "PushOk"); });
        EXPECT_EQ(end, automatic ? SheetEnd::Saved : SheetEnd::Edited);
        const QStringList expected =
            automatic ? QStringList{"refresh", "save", "clean"} : QStringList{"refresh", "dirty"};
        EXPECT_EQ(preview.Calls, expected);
    }
}

TEST_F(PictureSheetsTest, NoDialogOpensWithoutAPicture) {
    ZuvuroStrings::PicPreview = nullptr;
    using Open = SheetEnd (*)(Window &);
    // The casts give the three functions one common type, which the list in braces needs.
    for (Open open : {Open(PictureSheets::OpenSizeDialog), Open(PictureSheets::OpenCanvasDialog),
                      Open(PictureSheets::OpenContrastDialog)}) {
        // Starts as true, so that false afterwards proves that InSheet has written its answer.
        bool ran = true;
        // With no picture, open returns at once without a window. ModalSteps therefore reports
        // that nothing ran, and the Cancelled seen here is the answer of open itself.
        EXPECT_EQ(InSheet(
                      open, [](Window &) {}, &ran),
                  SheetEnd::Cancelled);
        EXPECT_FALSE(ran);
    }
}

TEST_F(PictureSheetsTest, EachDialogMatchesItsTableAndIsScreenshotted) {
    Show(Coded(1024, 768));
    InSheet(PictureSheets::OpenSizeDialog, [&](Window &d) {
        // Nothing is typed or clicked before the check, so the form is compared with its class's
        // table in the state in which it opens.
        EXPECT_TRUE(TestSupport::CheckBuiltForm(d, SizeDialogWindow::Table(), "SizeDialog"));
    });
    InSheet(PictureSheets::OpenCanvasDialog, [&](Window &d) {
        EXPECT_TRUE(TestSupport::CheckBuiltForm(d, DialogCropWindow::Table(), "DialogCrop"));
    });
    InSheet(PictureSheets::OpenContrastDialog, [&](Window &d) {
        EXPECT_TRUE(
            TestSupport::CheckBuiltForm(d, ContrastDialogWindow::Table(), "ContrastDialog"));
    });
}

} // namespace
