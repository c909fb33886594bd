// The Plugins, Tools, Copyright and Quicktime pages of the settings drawer:
// what each control writes and marks, the enabling rules, the decoration
// lists from the library, the title's own rules and the colour swatches.
#include "DrawerTestSupport.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Fonts.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/DragItem.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/SelectColor.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestSupport.h"
#include "tests/support/host/TestHost.h"
#include "ui/drawer/FloatSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using DrawerTest::PreviewRebuilds;
using DrawerTest::Stored;

// A drawer filled from the gallery defaults, the marks cleared, what the
// registry tells recorded.
class PluginsPage : public ::testing::Test {
  protected:
    // The order matters: the gallery defaults are in place before the drawer is made and filled,
    // so the controls start from known values. The marks are cleared after the fill and the
    // listener is added last, so a test sees only what it causes itself. The stored title is set
    // to a text because a refill that finds none stores the default one, as the title test shows.
    void SetUp() override {
        SettingsRegistry::AssignDefaults(SettingsRegistry::Defaults::Gallery);
        ZuvuroStrings::SelectedSettingsNumber = 0;
        ZuvuroStrings::SelectedSettingsName = QStringLiteral("Default");
        ZuvuroStrings::PageTitle = QStringLiteral("Trip");
        ZuvuroFichiers::SelectedFolder = nullptr;
        ZuvuroFichiers::CopyrightPicture = nullptr;
        drawer_ = FloatSettings();
        drawer_->ShowSettings();
        ClearMarks();
        subscription_ = SettingsRegistry::Listen([this](const QString &name) { heard_ << name; });
    }
    // What is put back here is shared by the whole process and would otherwise reach the next
    // test. The swatch test installs a chooser that refers to its own local variables, so it must
    // not stay installed once that test has returned.
    void TearDown() override {
        SetColorChooser({});
        ZuvuroFichiers::SelectedFolder = nullptr;
        ZuvuroFichiers::CopyrightPicture = nullptr;
        drawer_->Close(true);
    }
    // A change is marked in two places, DirtyDoc and the host's Modified flag, and the listener
    // adds its names to a third. Tests that first prepare something through the controls call this
    // before the step they really check.
    void ClearMarks() {
        ZuvuroStrings::DirtyDoc = false;
        TestSupport::TheTestHost().Reset();
        heard_.clear();
    }
    // The helper has the same name as this method, so its namespace is spelled out; without it the
    // method would be looked up instead.
    bool CustomRowShown() { return DrawerTest::CustomRowShown(*drawer_); }
    bool WindowMarked() { return TestSupport::TheTestHost().Modified; }
    // Asked for as the common base type, so one helper serves check boxes, edit fields, pop-ups
    // and canvases alike. The leading :: takes the Control at global scope.
    bool Enabled(const char *control) { return drawer_->Get<::Control>(control)->Enabled(); }
    // Goes through the control and not the setting, so the drawer's own change handling runs as it
    // would after a click.
    void Check(const char *box, bool on) { drawer_->Get<CheckBox>(box)->SetValue(on); }

    // Made anew for each test by SetUp and closed in TearDown. Pointers that tests get from it are
    // valid only while it lives.
    Ref<FloatSettingsWindow> drawer_;
    SettingsRegistry::Subscription subscription_;
    // The setting names in the order the registry told them, with repeats kept.
    QStringList heard_;
};

// --- The change rule, control by control --------------------------------------

struct ChangeCase {
    // Separate from the control's name because several cases drive the same control, as FrameName
    // and FrameRow do, while a parameterised test needs a distinct name for each case.
    const char *name;
    const char *control;
    const char *setting;
    // A pop-up's row, a field's text; neither: a check box, toggled.
    int row = -1;
    // Looked at before row, so a case with a text is typed even if a row were given. Only a null
    // pointer means that there is no text.
    const char *text = nullptr;
    // The setting afterwards, as documents store it; "@" for the chosen
    // row's own text; a toggled box: empty.
    const char *stored = "";
    // Whether the preview is rebuilt at least once by the change; false demands that it is not
    // rebuilt at all.
    bool preview = true;
    bool customRow = true;
};

// GoogleTest finds this function through the argument's namespace and uses it in failure messages,
// so it has to stay beside the struct.
void PrintTo(const ChangeCase &c, std::ostream *os) {
    *os << c.control << " -> " << c.setting;
}

// Fields left out at the end of a row take the struct's defaults, so a check box needs only three
// strings. A pop-up that writes both a name and a row number has two cases, because one case reads
// back one setting. The stored value need not be the row: row 4 of PopupImageQualityAll stores
// 1024 and row 7 of PopupCopyrightTransparency stores 70. The bounded case types 99999 and expects
// 16384.
const ChangeCase kChanges[] = {
    // Plugins page: the decorations, by name and by row.
    {"FrameName", "PopupCadres", "ZuvuroFichiers.CadreName", 2, nullptr, "@"},
    {"FrameRow", "PopupCadres", "ZuvuroFichiers.CadreIndex", 2, nullptr, "2"},
    {"ButtonsName", "PopupNextPrevious", "ZuvuroFichiers.NextPreviousName", 1, nullptr, "@"},
    {"ButtonsRow", "PopupNextPrevious", "ZuvuroFichiers.NextPreviousIndex", 1, nullptr, "1"},
    {"HomeName", "PopupHome", "ZuvuroFichiers.HomeName", 3, nullptr, "@"},
    {"HomeRow", "PopupHome", "ZuvuroFichiers.HomeIndex", 3, nullptr, "3"},
    {"BackgroundName", "PopupBackPlanes", "ZuvuroFichiers.BackPlaneName", 1, nullptr, "@"},
    {"BackgroundRow", "PopupBackPlanes", "ZuvuroFichiers.BackPlaneIndex", 1, nullptr, "1"},
    {"CheckInsertTextWhenNoImage", "CheckInsertTextWhenNoImage", "ZuvuroHTML.InsertTextWhenNoImage",
     -1, nullptr, "", false},
    {"CheckBGFixed", "CheckBGFixed", "ZuvuroHTML.BackPlaneFixed"},
    // The title: the document's, so no set's custom row.
    {"EditTitle", "EditTitle", "ZuvuroStrings.PageTitle", -1, "Summer 2026", "Summer 2026", true,
     false},
    {"PopFont", "PopFont", "ZuvuroStrings.police", 1, nullptr, "1"},
    {"PopTextSize", "PopTextSize", "ZuvuroStrings.TextSize", 8, nullptr, "8"},
    {"CheckTitleColor", "CheckTitleColor", "ZuvuroStrings.PutColorTitle"},
    {"CheckTitleAsBanner", "CheckTitleAsBanner", "ZuvuroStrings.TitleAsBanner"},
    {"CheckHTMLBackAsBannerBack", "CheckHTMLBackAsBannerBack",
     "ZuvuroFichiers.HTMLBackAsBannerBack"},
    {"CheckTitleBackGround", "CheckTitleBackGround", "ZuvuroFichiers.PutColorBackTitle"},
    // Tools page: none of it shows in the preview; sizes are bounded.
    {"EditTailleAll", "EditTailleAll", "ZuvuroStrings.TailleAll", -1, "640", "640", false},
    {"EditTailleAllBounded", "EditTailleAll", "ZuvuroStrings.TailleAll", -1, "99999", "16384",
     false},
    {"PopupThumbsSizeAll", "PopupThumbsSizeAll", "ZuvuroStrings.Size4Pics", 3, nullptr, "3", false},
    {"PopupImageQualityAll", "PopupImageQualityAll", "ZuvuroFichiers.ImageQualityAll", 4, nullptr,
     "1024", false},
    // Copyright page: the preview canvas is redrawn instead.
    {"EditCopyright", "EditCopyright", "ZuvuroFichiers.CopyrightString", -1, "(c) Bo <&>",
     "(c) Bo <&>", false},
    {"PopFontCopyright", "PopFontCopyright", "ZuvuroFichiers.CopyrightPolice", 1, nullptr, "1",
     false},
    {"PopTextSizeCopyright", "PopTextSizeCopyright", "ZuvuroFichiers.CopyrightTextSize", 5, nullptr,
     "5", false},
    {"PopupCopyrightTransparency", "PopupCopyrightTransparency",
     "ZuvuroFichiers.CopyrightTransparency", 7, nullptr, "70", false},
    {"PopPositionCopyright", "PopPositionCopyright", "ZuvuroFichiers.CopyrightPosition", 2, nullptr,
     "2", false},
    {"PictureName", "PopupCopyrightPicture", "ZuvuroFichiers.CopyrightPictureName", 1, nullptr, "@",
     false},
    {"PictureRow", "PopupCopyrightPicture", "ZuvuroFichiers.CopyrightPictureIndex", 2, nullptr, "2",
     false},
    // Quicktime page.
    {"PopupMenuDuration", "PopupMenuDuration", "ZuvuroStrings.QuicktimeDuration", 4, nullptr, "4",
     false},
    {"EditFramePerEffect", "EditFramePerEffect", "ZuvuroStrings.QuicktimeFramePerEffect", -1, "25",
     "25", false},
    {"EditFramePerEffectEmpty", "EditFramePerEffect", "ZuvuroStrings.QuicktimeFramePerEffect", -1,
     "", "", false},
};

// WithParamInterface is used, and not TestWithParam, because PluginsPage already derives from Test
// and a second Test base would make the class ambiguous.
class DrawerChange : public PluginsPage, public ::testing::WithParamInterface<ChangeCase> {};

// One body serves the whole table: it works the control in the way the case describes, then
// compares the setting, the registry's message, the document's mark, the custom row and the
// preview with what the case foretells.
TEST_P(DrawerChange, WritesItsSettingMarksTheDocumentAndTellsTheRegistry) {
    const ChangeCase &c = GetParam();
    // The font cases choose row 1, the second font, which a machine with a single font does not
    // have.
    if (FontCount() < 2 && QString(c.control).contains("Font"))
        GTEST_SKIP() << "fewer than two fonts installed";
    // Read before the control is touched, since it is needed below to prove that the case really
    // changes something.
    const QString before = Stored(c.setting);
    QString expected = QString::fromUtf8(c.stored);
    if (c.text) {
        drawer_->Get<EditField>(c.control)->SetText(QString::fromUtf8(c.text));
    } else if (c.row >= 0) {
        auto *popup = drawer_->Get<PopupMenu>(c.control);
        // The rows come from the library on disk. Stopping here names the cause, where choosing a
        // row that is not there would only lead to unclear failures further down.
        ASSERT_LT(c.row, popup->ListCount()) << "the shipped library lists too few entries";
        popup->SetListIndex(c.row);
        // The wanted name is taken from the pop-up itself, so the table need not repeat the names
        // of the library's entries.
        if (expected == "@")
            expected = popup->List(c.row);
    } else {
        auto *box = drawer_->Get<CheckBox>(c.control);
        // Toggled from whatever the defaults gave. The expected value is read back from the box,
        // so a box that was off must leave "1" in the setting and one that was on must leave "0".
        box->SetValue(!box->Value());
        expected = box->Value() ? "1" : "0";
    }
    // If the default already equalled the expected value, the comparison below would pass even
    // with a control that writes nothing.
    ASSERT_NE(before, expected) << "the case must change the setting";
    EXPECT_EQ(Stored(c.setting), expected);
    // Asks only that the name is among those told, because one choice can change several settings:
    // choosing a frame writes both CadreName and CadreIndex.
    EXPECT_TRUE(heard_.contains(c.setting)) << heard_.join(",").toStdString();
    EXPECT_TRUE(DrawerTest::Marked());
    EXPECT_EQ(CustomRowShown(), c.customRow);
    // The number of rebuilds is left open; only none against at least one is compared.
    EXPECT_EQ(PreviewRebuilds() > 0, c.preview);
}

INSTANTIATE_TEST_SUITE_P(Pages, DrawerChange, ::testing::ValuesIn(kChanges),
                         TestSupport::NameOfCase());

// The settings are written directly, without the controls. The refill then has to put them into
// the controls without those controls treating it as a user's change and writing back.
TEST_F(PluginsPage, FillingTheDrawerWritesAndMarksNothing) {
    ZuvuroFichiers::CadreName = QStringLiteral("Polaroid");
    ZuvuroFichiers::CadreIndex = 3;
    ZuvuroStrings::TitleAsBanner = true;
    // Taken after the direct writes, so a difference can only come from the refill.
    const auto before = DrawerTest::AllSettings();
    drawer_->ShowSettings();
    EXPECT_EQ(DrawerTest::AllSettings(), before);
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);
    EXPECT_FALSE(WindowMarked());
    EXPECT_TRUE(heard_.isEmpty()) << heard_.join(",").toStdString();
}

// --- Enabling rules -----------------------------------------------------------

TEST_F(PluginsPage, BannerControlsFollowTheBannerAndItsBackground) {
    // Whatever box changed last, and after a refill, the same states.
    for (int bits = 0; bits < 8; ++bits) {
        // Bit 0 is the banner, bit 1 the page's background, bit 2 the banner's own background. For
        // example, 5 means banner on, page background off, own background on, which is the only
        // one of the eight states that enables the CvTitleBackground swatch.
        const bool banner = bits & 1, pageBack = bits & 2, ownBack = bits & 4;
        SCOPED_TRACE(bits);
        // The enabled states must depend on the three values and not on which box was touched
        // last, so each combination is reached by four routes.
        for (const char *last : {"CheckTitleAsBanner", "CheckHTMLBackAsBannerBack",
                                 "CheckTitleBackGround", "refill"}) {
            SCOPED_TRACE(last);
            // The entries of order and values belong together by index.
            const char *order[] = {"CheckTitleAsBanner", "CheckHTMLBackAsBannerBack",
                                   "CheckTitleBackGround"};
            const bool values[] = {banner, pageBack, ownBack};
            if (QString(last) == "refill") {
                // This route goes round the boxes: the settings are written directly and the
                // refill alone has to work out the enabled states.
                ZuvuroStrings::TitleAsBanner = banner;
                ZuvuroFichiers::HTMLBackAsBannerBack = pageBack;
                ZuvuroFichiers::PutColorBackTitle = ownBack;
                drawer_->ShowSettings();
            } else {
                // The other two boxes are set first.
                for (int i = 0; i < 3; ++i)
                    if (QString(order[i]) != last)
                        Check(order[i], values[i]);
                // The named box is set after them, so its handler is the last chance to bring the
                // states up to date.
                for (int i = 0; i < 3; ++i)
                    if (QString(order[i]) == last)
                        Check(order[i], values[i]);
            }
            // The three rules are nested. With 7 the page's background is on, so the
            // own-background box and its swatch are both off; with 5 both are on; without the
            // banner nothing below it is enabled.
            EXPECT_EQ(Enabled("CheckHTMLBackAsBannerBack"), banner);
            EXPECT_EQ(Enabled("CheckTitleBackGround"), banner && !pageBack);
            EXPECT_EQ(Enabled("CvTitleBackground"), banner && !pageBack && ownBack);
            // Disabled controls keep their values.
            EXPECT_EQ(drawer_->Get<CheckBox>("CheckTitleBackGround")->Value(), ownBack);
        }
    }
    // Off, on and off again checks the step in both directions, whatever state the box started in.
    for (bool on : {false, true, false}) {
        Check("CheckTitleColor", on);
        EXPECT_EQ(Enabled("CvTitleColor"), on);
    }
}

// Row 0 is the none row, so choosing it has to undo what row 1 did: release the picture, store the
// none text with index 0 and disable the box.
TEST_F(PluginsPage, FixedBackgroundOnlyWithABackground) {
    auto *backgrounds = drawer_->Get<PopupMenu>("PopupBackPlanes");
    ASSERT_GT(backgrounds->ListCount(), 1);
    backgrounds->SetListIndex(1);
    EXPECT_TRUE(Enabled("CheckBGFixed"));
    EXPECT_TRUE(ZuvuroFichiers::BackPlane) << "the chosen background is loaded";
    backgrounds->SetListIndex(0);
    EXPECT_FALSE(Enabled("CheckBGFixed"));
    EXPECT_FALSE(ZuvuroFichiers::BackPlane);
    EXPECT_EQ(ZuvuroFichiers::BackPlaneName, ZuvuroStrings::NoneName());
    EXPECT_EQ(ZuvuroFichiers::BackPlaneIndex, 0);
    // A row the refill selects follows the same rule.
    ZuvuroFichiers::BackPlaneName = backgrounds->List(2);
    // Name and row are set to the same entry without touching the pop-up, so both the selected row
    // and the enabled box have to come from the refill.
    ZuvuroFichiers::BackPlaneIndex = 2;
    drawer_->ShowSettings();
    EXPECT_EQ(backgrounds->ListIndex(), 2);
    EXPECT_TRUE(Enabled("CheckBGFixed"));
}

// The position pop-up and the command button stay enabled with a picture chosen, since they are
// not among the controls that concern only the text.
TEST_F(PluginsPage, APictureWatermarkSwitchesTheTextControlsOff) {
    const char *text[] = {"EditCopyright", "PopFontCopyright", "PopupCopyrightTransparency",
                          "PopTextSizeCopyright", "CvCopyright"};
    auto *pictures = drawer_->Get<PopupMenu>("PopupCopyrightPicture");
    ASSERT_GT(pictures->ListCount(), 1);
    pictures->SetListIndex(1);
    for (const char *c : text)
        EXPECT_FALSE(Enabled(c)) << c;
    EXPECT_TRUE(Enabled("PopPositionCopyright"));
    EXPECT_TRUE(Enabled("PushCopyright"));
    EXPECT_TRUE(ZuvuroFichiers::CopyrightPicture) << "the chosen picture is loaded";
    // Going back to row 0 must enable the text controls again and release the picture. Unlike
    // frames and backgrounds, no picture is stored as an empty name and not as the none text.
    pictures->SetListIndex(0);
    for (const char *c : text)
        EXPECT_TRUE(Enabled(c)) << c;
    EXPECT_EQ(ZuvuroFichiers::CopyrightPictureName, QString());
    EXPECT_EQ(ZuvuroFichiers::CopyrightPictureIndex, 0);
    EXPECT_FALSE(ZuvuroFichiers::CopyrightPicture);
}

// --- The library's lists ----------------------------------------------------------

TEST_F(PluginsPage, ListsShowTheLibraryAndReselectByName) {
    // Row 0 holds the none entry, so the library's own entries start at row 1, and the loop below
    // skips row 0 for that reason.
    auto *frames = drawer_->Get<PopupMenu>("PopupCadres");
    EXPECT_EQ(frames->List(0), ZuvuroStrings::NoneName());
    // The folder names on disk are what the list is measured against, so a frame added to the
    // resources needs no change here.
    QStringList shipped = QDir(TestSupport::SourceDir() + "/resources/VignoraPlugins/frames")
                              .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QStringList listed;
    for (int i = 1; i < frames->ListCount(); ++i)
        listed << frames->List(i);
    // Both lists are sorted before they are compared, so the order of the rows in the pop-up is
    // not checked.
    listed.sort();
    EXPECT_EQ(listed, shipped);

    // A frame is stored by name and row and its ten pieces loaded.
    frames->SetListIndex(1);
    // Kept for the mismatch below, where the name of row 1 is stored together with row number 2.
    const QString name = frames->List(1);
    // Two of the pieces are looked at as a sample.
    EXPECT_TRUE(ZuvuroFichiers::FrameTop && ZuvuroFichiers::FrameBottomCenterRight);
    // The none row stores the none text and keeps the pieces.
    frames->SetListIndex(0);
    EXPECT_EQ(ZuvuroFichiers::CadreName, ZuvuroStrings::NoneName());
    EXPECT_TRUE(ZuvuroFichiers::FrameTop);

    // A stored row that now shows another name: row 0, the settings as stored.
    ZuvuroFichiers::CadreName = name;
    ZuvuroFichiers::CadreIndex = 2;
    // The choices made above have marked the document. Without this, the DirtyDoc check after the
    // refill would see those marks.
    ClearMarks();
    drawer_->ShowSettings();
    // Name and number must agree for a frame to be shown. Here the number says 2 and the name
    // belongs to row 1, so the pop-up falls back to row 0 while both settings stay as they were,
    // and a mere refill loses nothing.
    EXPECT_EQ(frames->ListIndex(), 0);
    EXPECT_EQ(ZuvuroFichiers::CadreName, name);
    EXPECT_EQ(ZuvuroFichiers::CadreIndex, 2);
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);
    // Both right: shown again.
    ZuvuroFichiers::CadreIndex = 1;
    drawer_->ShowSettings();
    EXPECT_EQ(frames->ListIndex(), 1);

    // The font lists hold the installed fonts; a position beyond them shows
    // the first and stays stored.
    ZuvuroStrings::police = FontCount() + 5;
    drawer_->ShowSettings();
    EXPECT_EQ(drawer_->Get<PopupMenu>("PopFont")->ListCount(), FontCount());
    EXPECT_EQ(drawer_->Get<PopupMenu>("PopFont")->ListIndex(), 0);
    // Showing row 0 must not store 0, or opening a document on a machine with fewer fonts would
    // change its font.
    EXPECT_EQ(ZuvuroStrings::police, FontCount() + 5);
}

// The rule differs from the one for frames: there a mismatch shows row 0 and keeps the settings,
// here the name decides and the stored row is corrected from 1 to 2. The picture is loaded as
// well, and the document stays unmarked although a setting was written.
TEST_F(PluginsPage, WatermarkPictureIsChosenByItsName) {
    auto *pictures = drawer_->Get<PopupMenu>("PopupCopyrightPicture");
    // The none row and two pictures are the least that lets a stored name and row disagree.
    ASSERT_GE(pictures->ListCount(), 3);
    const QString second = pictures->List(2);
    // Stored at a row that now shows another picture: the named one is
    // chosen, and its row stored.
    ZuvuroFichiers::CopyrightPictureName = second;
    ZuvuroFichiers::CopyrightPictureIndex = 1;
    drawer_->ShowSettings();
    EXPECT_EQ(pictures->ListIndex(), 2);
    EXPECT_EQ(ZuvuroFichiers::CopyrightPictureIndex, 2);
    EXPECT_EQ(ZuvuroFichiers::CopyrightPictureName, second);
    EXPECT_TRUE(ZuvuroFichiers::CopyrightPicture);
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);
}

// --- The title ------------------------------------------------------------------

TEST_F(PluginsPage, TitleShowsTheFolderOrTheStoredOrTheDefaultTitle) {
    // Declared first so that the folder exists on disk for the whole test, including the drop at
    // the end.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Harbour"));
    ZuvuroFichiers::SelectedFolder = GetFolderItem(dir.filePath("Harbour"));
    // An open folder's name takes precedence in the field but is only shown. If the refill stored
    // it, the title kept for the document would be lost.
    drawer_->ShowSettings();
    auto *title = drawer_->Get<EditField>("EditTitle");
    EXPECT_EQ(title->Text(), "Harbour");
    EXPECT_EQ(ZuvuroStrings::PageTitle, "Trip") << "the stored title stays";

    ZuvuroFichiers::SelectedFolder = nullptr;
    drawer_->ShowSettings();
    EXPECT_EQ(title->Text(), "Trip");

    // With neither a folder nor a stored title the default is both shown and stored. Like the
    // corrected watermark row, this is a refill that writes a setting and still must not mark the
    // document.
    ZuvuroStrings::PageTitle.clear();
    ClearMarks();
    drawer_->ShowSettings();
    EXPECT_EQ(title->Text(), "Page title");
    EXPECT_EQ(ZuvuroStrings::PageTitle, "Page title");
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);

    // Drops: a text replaces the title, a folder gives its name.
    DragItem text = DragItem::FromText("Dropped title");
    // A drop on the field counts as a change by the user, so the new title reaches the setting and
    // not only the field.
    title->DropObject(text, 0);
    EXPECT_EQ(ZuvuroStrings::PageTitle, "Dropped title");
    DragItem folder = DragItem::FromPaths({dir.filePath("Harbour")});
    title->DropObject(folder, 0);
    // Only the last part of the dropped path is taken: a path ending in /Harbour gives "Harbour".
    EXPECT_EQ(ZuvuroStrings::PageTitle, "Harbour");
}

// --- The colour swatches ------------------------------------------------------

struct SwatchCase {
    const char *name;
    const char *canvas;
    const char *setting;
    // Compared with the prompt that the replaced chooser is given, so it must match the drawer's
    // text exactly.
    const char *prompt;
};

void PrintTo(const SwatchCase &c, std::ostream *os) {
    *os << c.canvas;
}

const SwatchCase kSwatches[] = {
    {"CvTitleColor", "CvTitleColor", "ZuvuroHTML.ColorTitle", "Title color"},
    {"CvTitleBackground", "CvTitleBackground", "ZuvuroFichiers.ColorBackTitle",
     "Banner background color"},
    {"CvCopyright", "CvCopyright", "ZuvuroFichiers.CopyrightColor", "Copyright color"},
};

class Swatches : public PluginsPage, public ::testing::WithParamInterface<SwatchCase> {};

// The chooser is replaced by functions that answer at once, so no dialog opens and a click can be
// followed straight through. The first answers as Cancel does, the second with a fixed colour.
TEST_P(Swatches, AConfirmedColourIsStoredAndPaintedCancelKeepsIt) {
    const SwatchCase &c = GetParam();
    auto *swatch = drawer_->Get<Canvas>(c.canvas);
    QString prompt;
    // An empty optional stands for Cancel. The function refers to the local prompt, so it may be
    // called only while this test runs.
    SetColorChooser([&](const Color &, const QString &p) -> std::optional<Color> {
        prompt = p;
        return std::nullopt;
    });
    const QString before = Stored(c.setting);
    swatch->MouseDown(3, 3);
    EXPECT_EQ(prompt, c.prompt);
    EXPECT_EQ(Stored(c.setting), before);
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);
    EXPECT_FALSE(CustomRowShown());
    // The fixture cleared its marks after the fill, so the rebuild counted here comes from the
    // cancelled click.
    EXPECT_GT(PreviewRebuilds(), 0) << "the preview is rebuilt after Cancel too";

    SetColorChooser([](const Color &, const QString &) -> std::optional<Color> {
        return Color::RGB(12, 34, 56);
    });
    EXPECT_TRUE(swatch->MouseDown(3, 3)) << "the click is handled";
    // Read as a Color and not as stored text, which also proves the type: std::get throws if the
    // setting holds another kind of value.
    EXPECT_EQ(std::get<Color>(SettingsRegistry::Current(*SettingsRegistry::Find(c.setting))),
              Color::RGB(12, 34, 56));
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);
    EXPECT_TRUE(CustomRowShown());
    const QImage painted = swatch->Render();
    // The middle shows the chosen colour and the corner pixel the black frame round it.
    EXPECT_EQ(painted.pixelColor(swatch->Width() / 2, swatch->Height() / 2), QColor(12, 34, 56));
    EXPECT_EQ(painted.pixelColor(0, 0), QColor(Qt::black));
}

INSTANTIATE_TEST_SUITE_P(Pages, Swatches, ::testing::ValuesIn(kSwatches),
                         TestSupport::NameOfCase());

// --- Screenshots --------------------------------------------------------------

TEST_F(PluginsPage, ScreenshotsOfTheFilledPages) {
    // With the banner on, the page's background box that depends on it is enabled in the picture.
    // These values are written before the refill, which carries them into the controls.
    ZuvuroStrings::TitleAsBanner = true;
    ZuvuroFichiers::CopyrightString = QStringLiteral("© Vignora");
    ZuvuroFichiers::CopyrightTextSize = 12;
    ZuvuroFichiers::CopyrightColor = Color::RGB(180, 30, 30);
    drawer_->ShowSettings();
    drawer_->Show();
    for (const auto &[page, name] : std::vector<std::pair<int, QString>>{{3, "drawer_plugins"},
                                                                         {5, "drawer_tools"},
                                                                         {6, "drawer_copyright"},
                                                                         {7, "drawer_quicktime"}}) {
        // The number selects the page to show. The events have to be processed before the picture
        // is taken, so that pending painting is done.
        drawer_->BevelSettings_Action(page);
        TestSupport::ProcessEvents();
        // An empty answer from SaveScreenshot counts as a failure.
        EXPECT_FALSE(TestSupport::SaveScreenshot(*drawer_, name).isEmpty());
    }
}

} // namespace
