// The HTML, Index, Image and Folders pages of the settings drawer: what each
// control writes and marks, the enabling rules, and the controls that open a
// chooser or an editor.
#include "core/host/ZuvuroErreurs.h"
#include "core/images/FolderLoader.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PagePanel.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/SelectColor.h"
#include "framework/ui/UpDownArrows.h"
#include "gallery/HTMLHelpers.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestSupport.h"
#include "tests/support/host/TestHost.h"
#include "tests/ui_drawer/DrawerTestSupport.h"
#include "ui/drawer/FloatSettings.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using DrawerTest::Marked;
using DrawerTest::PreviewRebuilds;
using DrawerTest::Stored;

// A drawer filled from the gallery defaults with every dependent control
// switched on, the marks cleared, and what the registry tells recorded.
class DrawerPage : public ::testing::Test {
  protected:
    // The order matters: defaults first, then the switches that enable the dependent controls,
    // then the fill that shows both. The marks are cleared after the fill, and the listener comes
    // last, so heard_ holds only what the test itself causes.
    void SetUp() override {
        SettingsRegistry::AssignDefaults(SettingsRegistry::Defaults::Gallery);
        ZuvuroStrings::CreaMin = ZuvuroStrings::ThumbsInTable = true;
        ZuvuroStrings::LimitImagePage = true;
        ZuvuroHTML::ImagesInHTML = IndexLayout::HTMLPages;
        // Row 6 of PopupLinksOnImages is the custom link; with another row the link's field and
        // its \"...\" button would start disabled, and the tests that use them could do nothing.
        ZuvuroHTML::LinksOnImages = 6;
        ZuvuroStrings::SelectedSettingsNumber = 0;
        ZuvuroStrings::SelectedSettingsName = QStringLiteral("Default");
        ZuvuroFichiers::SelectedFolder = nullptr;
        drawer_ = FloatSettings();
        drawer_->ShowSettings();
        ClearMarks();
        subscription_ = SettingsRegistry::Listen([this](const QString &name) { heard_ << name; });
    }
    // The choosers and the alert sink often hold references to a test's local variables, which are
    // gone by now. They are removed before the drawer closes, so that no later test calls into
    // them.
    void TearDown() override {
        SetColorChooser({});
        ZuvuroInterface::SetFolderChooser(nullptr);
        ZuvuroErreurs::SetAlertSink(nullptr);
        ZuvuroFichiers::SelectedFolder = nullptr;
        drawer_->Close(true);
    }
    // Puts the marks in the state from which a change can be seen: the document clean, the
    // thumbnails up to date, and the test host reset, which also holds the window's mark and the
    // rebuild count. The settings-set bar is not touched, so a custom row already chosen stays
    // chosen.
    void ClearMarks() {
        ZuvuroStrings::DirtyDoc = false;
        ZuvuroStrings::ThumbsAvailable = true;
        TestSupport::TheTestHost().Reset();
        heard_.clear();
    }
    bool CustomRowShown() { return DrawerTest::CustomRowShown(*drawer_); }
    // Stricter than the opposite of Marked(), which is already false when one of its two marks is
    // missing: here the document, its window and the settings-set bar must each be unmarked.
    bool Unmarked() {
        return !ZuvuroStrings::DirtyDoc && !TestSupport::TheTestHost().Modified &&
               !CustomRowShown();
    }

    Ref<FloatSettingsWindow> drawer_;
    // Holds the listener for as long as the fixture lives; the listener writes to heard_ through
    // this.
    SettingsRegistry::Subscription subscription_;
    QStringList heard_;
};

// --- The change rule, control by control --------------------------------------

struct ChangeCase {
    // Names the test, so it must be unique and made of letters and digits. That is why a control
    // tried twice, such as EditTaille, has a second name, EditTailleBounded.
    const char *name;
    const char *control;
    const char *setting;
    // A pop-up's row, a field's text; neither: a check box, toggled.
    int row = -1;
    // Null means that the case types nothing, while an empty string is a text like another:
    // EditImagePageEmpty and HTMLFolder empty their fields.
    const char *text = nullptr;
    // The setting afterwards, as documents store it; a toggled box: empty.
    const char *stored = "";
    // Whether the change makes the HTML preview rebuild, whether it makes the existing thumbnails
    // out of date, and whether the field repeats its text as its help tag.
    bool preview = true;
    bool thumbs = false;
    bool helpTag = false;
};

// Googletest finds this by the type's namespace and prints the control and setting of a failing
// case in place of its raw bytes.
void PrintTo(const ChangeCase &c, std::ostream *os) {
    *os << c.control << " -> " << c.setting;
}

// The stored text is not always what was entered: 350 typed in EditTaille is kept as 200, an
// emptied EditImagePage as 0, row 6 of PopColumns as 7, row 1 of PopupImageQuality as 256, and row
// 2 of PopPosInTable as the word bottom. A new bound control needs its line here.
const ChangeCase kChanges[] = {
    // HTML page: the colours' check boxes and the texts.
    {"Checkhtml", "Checkhtml", "ZuvuroStrings.PutColorhtml"},
    {"CheckText", "CheckText", "ZuvuroStrings.PutColorText"},
    {"CheckLien", "CheckLien", "ZuvuroStrings.PutColorLien"},
    {"CheckLienVisit", "CheckLienVisit", "ZuvuroStrings.PutColorLienVisit"},
    {"CheckLienActif", "CheckLienActif", "ZuvuroStrings.PutColorLienActif"},
    {"CheckHTMLinEntete", "CheckHTMLinEntete", "ZuvuroStrings.HTMLinEntetePiedPage"},
    {"CheckImagesAsIndex", "CheckImagesAsIndex", "ZuvuroStrings.EntetePiedPageImagesAsIndex"},
    {"MetaContent", "EditFieldMetaContent", "ZuvuroStrings.HTMLDescription", -1, "Shore pictures",
     "Shore pictures", false, false, true},
    {"MetaKeywords", "EditFieldMetaKeywords", "ZuvuroStrings.Keywords", -1, "sea, sand",
     "sea, sand", false, false, true},
    {"Head", "EditFieldHead", "ZuvuroHTML.HeadHead", -1, "<meta name=\"x\">", "<meta name=\"x\">",
     false, false, true},
    {"Entete", "EditFieldEntete", "ZuvuroHTML.Entete", -1, "Welcome", "Welcome", true, false, true},
    {"PiedPage", "EditFieldPiedPage", "ZuvuroHTML.PiedPage", -1, "Bye", "Bye", true, false, true},
    {"StringPrevious", "EditFieldStringPrevious", "ZuvuroStrings.StringPrevious", -1, "Back",
     "Back", true, false, true},
    {"StringNext", "EditFieldStringNext", "ZuvuroStrings.StringNext", -1, "On", "On", true, false,
     true},
    {"StringHome", "EditFieldStringHome", "ZuvuroStrings.StringHome", -1, "Top", "Top", false,
     false, true},
    {"StringSlideshow", "EditFieldStringSlideshow", "ZuvuroStrings.StringSlideshow", -1, "Show",
     "Show", true, false, true},
    // Index page.
    {"CheckTitle", "CheckTitle", "ZuvuroStrings.TitlePut"},
    {"CheckImagesAndTexts", "CheckImagesAndTexts", "ZuvuroFichiers.ImagesAndTexts"},
    {"CheckPutImageDimension", "CheckPutImageDimension", "ZuvuroFichiers.ImagesDimensions"},
    {"CheckPutFileSize", "CheckPutFileSize", "ZuvuroStrings.FilesSizes"},
    {"CheckDescription", "CheckDescription", "ZuvuroStrings.PutDescription"},
    {"CheckThumbsInIndex", "CheckThumbsInIndex", "ZuvuroStrings.CreaMin"},
    {"EditTaille", "EditTaille", "ZuvuroStrings.Taille", -1, "150", "150", true, true},
    {"EditTailleBounded", "EditTaille", "ZuvuroStrings.Taille", -1, "350", "200", true, true},
    {"PopupThumbsSize", "PopupThumbsSize", "ZuvuroStrings.Size4Thumbs", 3, nullptr, "3", true,
     true},
    {"PopupImageQuality", "PopupImageQuality", "ZuvuroFichiers.ImageQuality", 1, nullptr, "256",
     false, true},
    {"PopBorder", "PopBorder", "ZuvuroStrings.ThumbsBorder", 5, nullptr, "5"},
    {"PopWhereOpen", "PopWhereOpen", "ZuvuroStrings.PutTargetWindow", 2, nullptr, "2", false},
    {"CheckLimitImagePage", "CheckLimitImagePage", "ZuvuroStrings.LimitImagePage"},
    {"EditImagePage", "EditImagePage", "ZuvuroStrings.NumberImagePage", -1, "12", "12"},
    {"EditImagePageEmpty", "EditImagePage", "ZuvuroStrings.NumberImagePage", -1, "", "0"},
    {"CheckThumbsTable", "CheckThumbsTable", "ZuvuroStrings.ThumbsInTable"},
    {"PopColumns", "PopColumns", "ZuvuroStrings.NumberColumns", 6, nullptr, "7"},
    {"PopTableBorder", "PopTableBorder", "ZuvuroStrings.TableBorder", 3, nullptr, "3"},
    {"PopPosInTable", "PopPosInTable", "ZuvuroStrings.PosInTable", 2, nullptr, "bottom"},
    {"PopCellPadding", "PopCellPadding", "ZuvuroHTML.CellPadding", 7, nullptr, "7"},
    {"PopCellSpacing", "PopCellSpacing", "ZuvuroHTML.CellSpacing", 9, nullptr, "9"},
    // Image page: most of it leaves the index preview alone.
    {"CheckBoxTitreImagesPages", "CheckBoxTitreImagesPages", "ZuvuroHTML.TitleInImage", -1, nullptr,
     "", false},
    {"CheckBoxResizeImagesWhileAll", "CheckBoxResizeImagesWhileAll",
     "ZuvuroStrings.ResizeImagesWhileAll", -1, nullptr, "", false},
    {"CheckImagesAndTextsInImage", "CheckImagesAndTextsInImage", "ZuvuroHTML.ImagesAndTextsInImage",
     -1, nullptr, "", false},
    {"CheckPutImageDimensionInImage", "CheckPutImageDimensionInImage",
     "ZuvuroHTML.ImagesDimensionsInImage", -1, nullptr, "", false},
    {"CheckPutFileSizeInImage", "CheckPutFileSizeInImage", "ZuvuroHTML.FilesSizesInImage", -1,
     nullptr, "", false},
    {"CheckDescriptionInImage", "CheckDescriptionInImage", "ZuvuroHTML.PutDescriptionInImage", -1,
     nullptr, "", false},
    {"PopupRBIW", "PopupRBIW", "ZuvuroHTML.ImagesInHTML", 2, nullptr, "2", false},
    {"PopupLinksInImageHTML", "PopupLinksInImageHTML", "ZuvuroHTML.LinksInImageHTML", 3, nullptr,
     "3", false},
    {"PopupLinksOnImages", "PopupLinksOnImages", "ZuvuroHTML.LinksOnImages", 2, nullptr, "2",
     false},
    {"EditCustomLinkFromImage", "EditCustomLinkFromImage", "ZuvuroHTML.PersonnalizedLink", -1,
     "https://example.org/?a=1&b=\"2\"", "https://example.org/?a=1&b=\"2\""},
    {"PopImagesBorder", "PopImagesBorder", "ZuvuroHTML.ImagesBorder", 4, nullptr, "4"},
    {"CheckBoxMakeSlideshow", "CheckBoxMakeSlideshow", "ZuvuroStrings.MakeSlideshow"},
    {"PopupHTMLSlideShowDelay", "PopupHTMLSlideShowDelay", "ZuvuroStrings.HTMLSlideShowDelay", 11,
     nullptr, "11", false},
    // Folders page: stored as typed with no folder open; no preview.
    {"BackupFolder", "EditFieldBackupFolder", "ZuvuroFichiers.OriginalsFolderName", -1, "backups",
     "backups", false, false, true},
    {"PictsFolder", "EditFieldPictsFolder", "ZuvuroFichiers.FilesFolderName", -1, "assets",
     "assets", false, false, true},
    {"SkippedFolder", "EditFieldSkippedFolder", "ZuvuroFichiers.SkippedFolderName", -1, "later",
     "later", false, false, true},
    {"MiniFolder", "EditFieldMiniFolder", "ZuvuroStrings.minidir", -1, "/tmp/thumbs/",
     "/tmp/thumbs/", false, true, true},
    {"HTMLFolder", "EditFieldHTMLFolder", "ZuvuroStrings.htmldir", -1, "", "", false, false, true},
    {"IndexFolder", "EditIndexFolder", "ZuvuroFichiers.IndexFolder", -1, "site", "site", false},
    {"IndexName", "EditIndexName", "ZuvuroFichiers.IndexName", -1, "start.html", "start.html",
     false},
};

class DrawerChange : public DrawerPage, public ::testing::WithParamInterface<ChangeCase> {};

// One body serves three kinds of control. A case with a text drives a field, one with a row drives
// a pop-up, and one with neither toggles a check box, whose expected value can only be known once
// it is toggled.
TEST_P(DrawerChange, WritesItsSettingMarksTheDocumentAndTellsTheRegistry) {
    const ChangeCase &c = GetParam();
    const QString before = Stored(c.setting);
    QString expected = QString::fromUtf8(c.stored);
    if (c.text) {
        auto *field = drawer_->Get<EditField>(c.control);
        field->SetText(QString::fromUtf8(c.text));
        // A field that should have no help tag is checked only while it holds text: when both are
        // empty they are equal, and the comparison would wrongly report a tag. EditImagePageEmpty
        // is such a case.
        if (c.helpTag || !field->Text().isEmpty()) {
            EXPECT_EQ(field->HelpTag() == field->Text(), c.helpTag)
                << field->HelpTag().toStdString();
        }
    } else if (c.row >= 0) {
        drawer_->Get<PopupMenu>(c.control)->SetListIndex(c.row);
    } else {
        auto *box = drawer_->Get<CheckBox>(c.control);
        box->SetValue(!box->Value());
        // Taken from the box after the toggle, since the value it starts with depends on the
        // defaults and on SetUp. Documents store a box as 1 or 0.
        expected = box->Value() ? "1" : "0";
    }
    // If the setting already held the expected value, the checks below could pass or fail for the
    // wrong reason. A change of the gallery defaults that meets a case's value stops here and asks
    // for another value in the table.
    ASSERT_NE(before, expected) << "the case must change the setting";
    EXPECT_EQ(Stored(c.setting), expected);
    EXPECT_TRUE(heard_.contains(c.setting)) << heard_.join(",").toStdString();
    EXPECT_TRUE(Marked());
    EXPECT_TRUE(CustomRowShown());
    // Compared as rebuilt or not, so one change may cause several rebuilds; a case without preview
    // must cause none at all.
    EXPECT_EQ(PreviewRebuilds() > 0, c.preview);
    // ClearMarks left this true. It turns false only for changes after which the thumbnails have
    // to be made anew, such as their size, quality or folder.
    EXPECT_EQ(ZuvuroStrings::ThumbsAvailable, !c.thumbs);
}

INSTANTIATE_TEST_SUITE_P(Pages, DrawerChange, ::testing::ValuesIn(kChanges),
                         TestSupport::NameOfCase());

// --- Enabling rules ----------------------------------------------------------

const char *const kThumbControls[] = {
    "PopBorder",       "PopWhereOpen",    "PopupCadres",       "CheckLimitImagePage", "EditTaille",
    "DimensionArrows", "PopupThumbsSize", "PopupImageQuality", "CheckThumbsTable"};
// Kept apart from the thumbnail controls because they need two boxes: CheckThumbsInIndex and
// CheckThumbsTable must both be on. Switching the thumbnails off and on again therefore leaves
// them disabled while the table box is off.
const char *const kTableControls[] = {"PopColumns", "PopTableBorder", "PopPosInTable",
                                      "PopCellPadding", "PopCellSpacing"};
// Controls that matter only when pictures get a page of their own. Rows 0, 4 and 5 of PopupRBIW
// disable them; rows 1 and 3 enable them.
const char *const kPictureControls[] = {"PopupLinksInImageHTML",
                                        "PopupLinksOnImages",
                                        "PopImagesBorder",
                                        "CheckImagesAndTextsInImage",
                                        "CheckPutImageDimensionInImage",
                                        "CheckDescriptionInImage",
                                        "CheckPutFileSizeInImage",
                                        "CheckBoxTitreImagesPages"};

// A case either works the controls as a user would or changes settings and has the drawer filled
// again, because the enabling rules must hold on both paths. Controls in neither list are simply
// not checked.
struct EnablingCase {
    const char *name;
    // Controls set by the user, in order (a check box's value, a pop-up's row),
    std::vector<std::pair<const char *, int>> changes;
    // or settings that a refill then shows.
    std::function<void()> settings;
    std::vector<const char *> disabled;
    std::vector<const char *> enabled;
};

void PrintTo(const EnablingCase &c, std::ostream *os) {
    *os << c.name;
}

// Takes the array by reference so that its length N is deduced; a plain pointer would have lost
// it.
template <size_t N> std::vector<const char *> List(const char *const (&names)[N]) {
    return {names, names + N};
}
// The first list is taken by value and extended, so the constant arrays it was made from stay as
// they are and calls can be nested.
std::vector<const char *> Plus(std::vector<const char *> a, const std::vector<const char *> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Built at the first call and kept for the whole run, so the reference handed out stays valid for
// the suite that is made from it.
const std::vector<EnablingCase> &EnablingCases() {
    static const std::vector<EnablingCase> cases = {
        {"NoThumbnails",
         {{"CheckThumbsInIndex", 0}},
         {},
         Plus(Plus(List(kThumbControls), List(kTableControls)), {"EditImagePage"}),
         {"CheckTitle", "CheckImagesAndTexts", "CheckPutImageDimension", "CheckPutFileSize",
          "CheckDescription"}},
        {"ThumbnailsAgainKeepTheTableOff",
         {{"CheckThumbsTable", 0}, {"CheckThumbsInIndex", 0}, {"CheckThumbsInIndex", 1}},
         {},
         List(kTableControls),
         Plus(List(kThumbControls), {"EditImagePage"})},
        {"NoLimitPerPage", {{"CheckLimitImagePage", 0}}, {}, {"EditImagePage"}, {"PopColumns"}},
        {"NoTable", {{"CheckThumbsTable", 0}}, {}, List(kTableControls), {"EditImagePage"}},
        {"TableAgain",
         {{"CheckThumbsTable", 0}, {"CheckThumbsTable", 1}},
         {},
         {},
         List(kTableControls)},
        {"RefillWithoutThumbnailsAndALimit",
         {},
         [] {
             // The limit is on but the thumbnails are off, and EditImagePage must still be
             // disabled: the refill has to look at both settings, not at the limit alone.
             ZuvuroStrings::CreaMin = false;
             ZuvuroStrings::LimitImagePage = true;
         },
         {"EditImagePage", "PopupCadres", "EditTaille"},
         {}},
        {"RefillWithThumbnailsAndALimit",
         {},
         [] {
             // Both are on, as SetUp already leaves them; they are set here all the same so that
             // the case says what it depends on and holds if SetUp changes.
             ZuvuroStrings::CreaMin = true;
             ZuvuroStrings::LimitImagePage = true;
         },
         {},
         {"EditImagePage", "PopupCadres"}},
        {"NoPicturePages",
         {{"PopupRBIW", 0}},
         {},
         List(kPictureControls),
         {"EditCustomLinkFromImage", "BevelEditPersonnalizedLink", "PopupRBIW",
          "CheckBoxResizeImagesWhileAll", "CheckBoxMakeSlideshow", "PopupHTMLSlideShowDelay"}},
        {"Lightbox", {{"PopupRBIW", 4}}, {}, List(kPictureControls), {}},
        {"LightboxSet", {{"PopupRBIW", 5}}, {}, List(kPictureControls), {}},
        {"OnePagePerPictureAgain",
         {{"PopupRBIW", 4}, {"PopupRBIW", 1}},
         {},
         {},
         List(kPictureControls)},
        {"ServerPage", {{"PopupRBIW", 3}}, {}, {}, List(kPictureControls)},
        {"NoCustomLink",
         {{"PopupLinksOnImages", 3}},
         {},
         {"EditCustomLinkFromImage", "BevelEditPersonnalizedLink"},
         {}},
        {"RefillWithTheCustomLink",
         {},
         [] { ZuvuroHTML::LinksOnImages = 6; },
         {},
         {"EditCustomLinkFromImage", "BevelEditPersonnalizedLink"}},
        {"RefillWithoutTheCustomLink",
         {},
         [] { ZuvuroHTML::LinksOnImages = 4; },
         {"EditCustomLinkFromImage", "BevelEditPersonnalizedLink"},
         {}},
        {"NoBackground", {{"Checkhtml", 0}}, {}, {"cvhtml"}, {"cvText"}},
        {"NoText", {{"CheckText", 0}}, {}, {"cvText"}, {"cvhtml"}},
        {"NoLinkColour", {{"CheckLien", 0}}, {}, {"CVLien"}, {}},
        {"NoVisitedColour", {{"CheckLienVisit", 0}}, {}, {"CVLienVisit"}, {}},
        {"NoActiveColour", {{"CheckLienActif", 0}}, {}, {"CVLienActif"}, {}},
        {"LinkColourAgain", {{"CheckLien", 0}, {"CheckLien", 1}}, {}, {}, {"CVLien"}},
        {"RefillWithoutTextColour",
         {},
         [] { ZuvuroStrings::PutColorText = false; },
         {"cvText"},
         {"cvhtml"}},
    };
    return cases;
}

class DrawerEnabling : public DrawerPage, public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(DrawerEnabling, DependentControlsFollowWhatTheyDependOn) {
    const EnablingCase &c = GetParam();
    // An empty function means the case works through the controls. Otherwise the settings are
    // written directly, which the drawer does not notice by itself, and ShowSettings carries them
    // over to the controls.
    if (c.settings) {
        c.settings();
        drawer_->ShowSettings();
        EXPECT_FALSE(ZuvuroStrings::DirtyDoc) << "a refill marks nothing";
    }
    for (const auto &[name, value] : c.changes) {
        // The list names check boxes and pop-ups alike, so the control's type decides how the
        // number is read: as off or on for a box, as a row for a pop-up.
        if (auto *box = dynamic_cast<CheckBox *>(drawer_->Control(name)))
            box->SetValue(value != 0);
        else
            drawer_->Get<PopupMenu>(name)->SetListIndex(value);
    }
    for (const char *name : c.disabled)
        EXPECT_FALSE(drawer_->Get<::Control>(name)->Enabled()) << name;
    for (const char *name : c.enabled)
        EXPECT_TRUE(drawer_->Get<::Control>(name)->Enabled()) << name;
}

INSTANTIATE_TEST_SUITE_P(Pages, DrawerEnabling, ::testing::ValuesIn(EnablingCases()),
                         TestSupport::NameOfCase());

// Disabling must not empty a control or reset its setting, or a user who switches the thumbnails
// off and on again would lose the choices made there. Row 2 stays selected and the setting stays
// at 2 + 1 = 3 columns.
TEST_F(DrawerPage, DisabledControlsKeepTheirValuesAndSettings) {
    drawer_->Get<PopupMenu>("PopColumns")->SetListIndex(2);
    drawer_->Get<CheckBox>("CheckThumbsInIndex")->SetValue(false);
    EXPECT_EQ(drawer_->Get<PopupMenu>("PopColumns")->ListIndex(), 2);
    EXPECT_EQ(ZuvuroStrings::NumberColumns, 3);
    // Row 3 disables the custom link's field and row 6 enables it again; in between neither the
    // field nor the stored address may be lost.
    drawer_->Get<PopupMenu>("PopupLinksOnImages")->SetListIndex(3);
    drawer_->Get<PopupMenu>("PopupLinksOnImages")->SetListIndex(6);
    EXPECT_EQ(drawer_->Get<EditField>("EditCustomLinkFromImage")->Text(),
              ZuvuroHTML::PersonnalizedLink);
}

// --- The size arrows ---------------------------------------------------------

struct ArrowCase {
    const char *name;
    int start;
    bool up;
    int end;
};

void PrintTo(const ArrowCase &c, std::ostream *os) {
    *os << c.start << (c.up ? " up" : " down");
}

// The step is taken first and the result then brought into 0 to 200: from 350, down gives 349 and
// so 200, and from -5, up gives -4 and so 0. Bounding before the step would end at 199 and 1
// instead.
const ArrowCase kArrows[] = {
    {"UpBelowTheTop", 199, true, 200},  {"UpAtTheTop", 200, true, 200},
    {"DownAboveZero", 1, false, 0},     {"DownAtZero", 0, false, 0},
    {"UpFromTooLarge", 350, true, 200}, {"DownFromTooLarge", 350, false, 200},
    {"UpFromBelowZero", -5, true, 0},   {"DownFromBelowZero", -5, false, 0},
    {"UpInTheMiddle", 100, true, 101},  {"DownInTheMiddle", 100, false, 99},
};

class SizeArrows : public DrawerPage, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(SizeArrows, StepWithinZeroTo200AndMarkEvenAtABound) {
    const ArrowCase &c = GetParam();
    // Written directly, since the field itself would bound 350 to 200. The fill then shows the
    // value, and the marks are cleared after it, so only the arrow's press is measured.
    ZuvuroStrings::Taille = c.start;
    drawer_->ShowSettings();
    ClearMarks();
    auto *arrows = drawer_->Get<UpDownArrows>("DimensionArrows");
    c.up ? arrows->Up() : arrows->Down();
    EXPECT_EQ(ZuvuroStrings::Taille, c.end);
    EXPECT_EQ(drawer_->Get<EditField>("EditTaille")->Text(), QString::number(c.end));
    // Holds for UpAtTheTop and DownAtZero too, where the size does not move: a press counts as a
    // change by the user, whatever comes of it.
    EXPECT_FALSE(ZuvuroStrings::ThumbsAvailable);
    EXPECT_TRUE(Marked());
    EXPECT_TRUE(CustomRowShown());
}

INSTANTIATE_TEST_SUITE_P(Index, SizeArrows, ::testing::ValuesIn(kArrows),
                         TestSupport::NameOfCase());

TEST_F(DrawerPage, ArrowsAndEditorsDoNothingWhileTheDrawerFillsItself) {
    ZuvuroStrings::Taille = 50;
    // Keeps the drawer in its filling state until the end of the test, so everything below happens
    // as if ShowSettings were still at work.
    WarmingUpScope warming(*drawer_);
    drawer_->Get<UpDownArrows>("DimensionArrows")->Up();
    // No answer is prepared for an editor here. If either button opened its modal sheet, nothing
    // would close it and the test would hang instead of failing.
    drawer_->Get<BevelButton>("BevelEditPersonnalizedLink")->Action();
    drawer_->Get<BevelButton>("BevelEditHeader")->Action();
    drawer_->Get<CheckBox>("CheckThumbsInIndex")->SetValue(false);
    EXPECT_EQ(ZuvuroStrings::Taille, 50);
    EXPECT_TRUE(ZuvuroStrings::CreaMin) << "a change while filling writes nothing";
    // The setting and the control part ways here: CreaMin stays on, while the table pop-ups follow
    // the box as it now shows. A refill depends on this, since it sets boxes without writing them
    // back and still has to leave the right controls enabled.
    EXPECT_FALSE(drawer_->Get<PopupMenu>("PopColumns")->Enabled())
        << "but its enabling rules still run";
    EXPECT_TRUE(Unmarked());
}

// --- Colour swatches ---------------------------------------------------------

struct SwatchCase {
    const char *name;
    const char *swatch;
    const char *check;
    // A function and not a value, so that each call reads the colour as it is then; the tests
    // compare it before and after the click.
    Color (*setting)();
    const char *prompt;
};

void PrintTo(const SwatchCase &c, std::ostream *os) {
    *os << c.swatch;
}

const SwatchCase kSwatches[] = {
    {"Background", "cvhtml", "Checkhtml", [] { return ZuvuroHTML::ColorHTML; }, "Background"},
    {"Text", "cvText", "CheckText", [] { return ZuvuroHTML::ColorTEXT; }, "Text"},
    {"Links", "CVLien", "CheckLien", [] { return ZuvuroHTML::ColorLink; }, "Unvisited links"},
    {"Visited", "CVLienVisit", "CheckLienVisit", [] { return ZuvuroHTML::ColorLinkVisit; },
     "Visited links"},
    {"Active", "CVLienActif", "CheckLienActif", [] { return ZuvuroHTML::ColorLinkActif; },
     "Active links"},
};

class Swatches : public DrawerPage, public ::testing::WithParamInterface<SwatchCase> {};

TEST_P(Swatches, AConfirmedColourIsStoredShownAndMarked) {
    const SwatchCase &c = GetParam();
    const Color chosen = Color::RGB(12, 200, 90);
    QString prompt;
    // Stands in for the colour dialog and answers at once, so MouseDown returns with the choice
    // already made. It notes the prompt through a reference, which TearDown drops.
    SetColorChooser([&](const Color &, const QString &p) -> std::optional<Color> {
        prompt = p;
        return chosen;
    });
    auto *swatch = drawer_->Get<Canvas>(c.swatch);
    EXPECT_TRUE(swatch->MouseDown(3, 3)) << "the click is handled";
    EXPECT_EQ(prompt, c.prompt);
    // Read through the case's function after the click, so it proves that this swatch writes its
    // own setting and not that of a neighbour.
    EXPECT_EQ(c.setting(), chosen);
    EXPECT_TRUE(Marked());
    EXPECT_TRUE(CustomRowShown());
    EXPECT_GT(PreviewRebuilds(), 0);
    // The colour inside a black outline, also while the swatch is disabled.
    drawer_->Get<CheckBox>(c.check)->SetValue(false);
    EXPECT_FALSE(swatch->Enabled());
    // The middle pixel must be the chosen colour and two opposite corners black. The swatch is
    // disabled by now, so this also shows that disabling does not grey out the colour.
    const QImage shown = swatch->Render();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), chosen.ToQColor());
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), QColor(0, 0, 0));
}

// Tells the two answers of the chooser apart: no colour means that nothing happened, while a
// colour equal to the stored one is still a decision and marks the document.
TEST_P(Swatches, CancelLeavesEverythingAndTheSameColourStillMarks) {
    const SwatchCase &c = GetParam();
    const Color before = c.setting();
    SetColorChooser([](const Color &, const QString &) -> std::optional<Color> { return {}; });
    drawer_->Get<Canvas>(c.swatch)->MouseDown(3, 3);
    EXPECT_EQ(c.setting(), before);
    EXPECT_TRUE(Unmarked());
    EXPECT_EQ(PreviewRebuilds(), 0);

    // Gives back the colour it was opened with. As the setting must be the same afterwards, this
    // also shows that the chooser is opened on the stored colour.
    SetColorChooser(
        [](const Color &start, const QString &) -> std::optional<Color> { return start; });
    drawer_->Get<Canvas>(c.swatch)->MouseDown(3, 3);
    EXPECT_EQ(c.setting(), before);
    EXPECT_TRUE(Marked()) << "confirming the stored colour is a change the user made";
}

INSTANTIATE_TEST_SUITE_P(Html, Swatches, ::testing::ValuesIn(kSwatches), TestSupport::NameOfCase());

// A screen reader hears every colour well of the drawer as a push button
// named by its label, and its press action opens the colour picker with
// that label as the prompt; the watermark's live preview, a canvas too, is
// no button.
TEST_F(DrawerPage, ScreenReadersHearTheColourWellsAsButtons) {
    const struct {
        const char *well, *label;
    } wells[] = {{"cvhtml", "Background"},
                 {"cvText", "Text"},
                 {"CVLien", "Unvisited links"},
                 {"CVLienVisit", "Visited links"},
                 {"CVLienActif", "Active links"},
                 {"CvTitleColor", "Title color"},
                 {"CvTitleBackground", "Banner background color"},
                 {"CvCopyright", "Copyright color"}};
    for (const auto &w : wells) {
        auto *well = drawer_->Get<Canvas>(w.well);
        // Wells whose check box is off start disabled; each is enabled here so that its press
        // action can be tried whatever the defaults are.
        well->SetEnabled(true);
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(well->Widget());
        // Asserted before use, as the interface may be null, and so may the action interface
        // below; going on with either would crash the whole run.
        ASSERT_TRUE(heard) << w.well;
        EXPECT_EQ(heard->role(), QAccessible::Button) << w.well;
        EXPECT_EQ(heard->text(QAccessible::Name), w.label) << w.well;
        QAccessibleActionInterface *actions = heard->actionInterface();
        ASSERT_TRUE(actions) << w.well;
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
            << w.well;
        // Declared anew for each well, so a press that does nothing leaves it empty and cannot
        // pass on the prompt of the well before.
        QString prompt;
        SetColorChooser([&](const Color &, const QString &p) -> std::optional<Color> {
            prompt = p;
            // Cancels each time: only the prompt matters here, and no colour setting is changed on
            // the way.
            return {};
        });
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(prompt, w.label) << w.well;
    }
    // The counter-example: being a canvas must not be enough to be announced as a button, since a
    // press on this one would choose nothing.
    QAccessibleInterface *preview = QAccessible::queryAccessibleInterface(
        drawer_->Get<Canvas>("CanvasPreviewCopyright")->Widget());
    ASSERT_TRUE(preview);
    EXPECT_NE(preview->role(), QAccessible::Button);
}

// --- The "..." editors -------------------------------------------------------

struct EditorCase {
    const char *name;
    const char *button;
    const char *field;
    // The editor must open on this setting's text and write back to it; the field beside the
    // button has to show the same text afterwards.
    const char *setting;
    const char *window; // Editor or EditorLine
    const char *title;
    const char *remark;
    const char *typed;
    bool preview; // through the field's own change
};

void PrintTo(const EditorCase &c, std::ostream *os) {
    *os << c.button;
}

// Cases for the Editor sheet type several lines, those for EditorLine a single one. The footer's
// text has a carriage return and a line feed, which must both come back, so line ends may not be
// converted on the way.
const EditorCase kEditors[] = {
    {"Content", "BevelEditContent", "EditFieldMetaContent", "ZuvuroStrings.HTMLDescription",
     "Editor", "Description", "Description", "Sea\nand sand", false},
    {"Keywords", "BevelEditKeywords", "EditFieldMetaKeywords", "ZuvuroStrings.Keywords", "Editor",
     "Keywords", "Keywords (Comma separated)", "sea,\nsand", false},
    {"Head", "BevelEditHead", "EditFieldHead", "ZuvuroHTML.HeadHead", "Editor", "<HEAD>", "<HEAD>",
     "<style>\nbody{}\n</style>", false},
    {"Header", "BevelEditHeader", "EditFieldEntete", "ZuvuroHTML.Entete", "Editor", "Header",
     "Header", "<h1>Hello</h1>\n<p>there</p>", true},
    {"Footer", "BevelEditFooter", "EditFieldPiedPage", "ZuvuroHTML.PiedPage", "Editor", "Footer",
     "Footer", "one\r\ntwo", true},
    {"Previous", "BevelEditStringPrevious", "EditFieldStringPrevious",
     "ZuvuroStrings.StringPrevious", "EditorLine", "Previous links text", "Previous links text",
     "Earlier", true},
    {"Next", "BevelEditStringNext", "EditFieldStringNext", "ZuvuroStrings.StringNext", "EditorLine",
     "Next links text", "Next links text", "Later", true},
    {"Home", "BevelEditStringHome", "EditFieldStringHome", "ZuvuroStrings.StringHome", "EditorLine",
     "Home links text", "Home links text", "Start", false},
    {"Slideshow", "BevelEditStringSlideshow", "EditFieldStringSlideshow",
     "ZuvuroStrings.StringSlideshow", "EditorLine", "Slideshow link text", "Slideshow link text",
     "Show", true},
    {"CustomLink", "BevelEditPersonnalizedLink", "EditCustomLinkFromImage",
     "ZuvuroHTML.PersonnalizedLink", "EditorLine", "Custom link", "Custom link url",
     "https://example.org/more", true},
    {"IndexName", "BevelEditIndexName", "EditIndexName", "ZuvuroFichiers.IndexName", "EditorLine",
     "Index page name", "Index page name", "start.html", false},
};

class FieldEditors : public DrawerPage, public ::testing::WithParamInterface<EditorCase> {};

TEST_P(FieldEditors, OkStoresTheTextWholeAndMarks) {
    const EditorCase &c = GetParam();
    drawer_->Show();
    const QString before = Stored(c.setting);
    // Prepared before the button is pressed, because Action returns only once the modal sheet has
    // been closed; a call placed after it would come too late to close anything.
    auto seen = DrawerTest::TypeInNextEditor(QString::fromUtf8(c.typed));
    drawer_->Get<BevelButton>(c.button)->Action();
    // The rest reads what the editor showed. Had no sheet opened, those strings would be empty and
    // the failures below misleading, so the test stops here.
    ASSERT_TRUE(seen->Answered);
    EXPECT_EQ(seen->Window, c.window);
    EXPECT_EQ(seen->Title, c.title);
    EXPECT_EQ(seen->Remark, c.remark);
    EXPECT_EQ(seen->Text, before) << "the editor opens on the setting";
    EXPECT_EQ(Stored(c.setting), c.typed);
    EXPECT_EQ(drawer_->Get<EditField>(c.field)->Text(), c.typed)
        << "the field holds the editor's text, line breaks and all";
    EXPECT_TRUE(Marked());
    EXPECT_TRUE(CustomRowShown());
    // Five of the editors change something the index preview shows or uses as it is filled, and
    // rebuild it at once; the table's last column says which, with the same compare of none
    // against some as for the fields.
    EXPECT_EQ(PreviewRebuilds() > 0, c.preview);
}

TEST_P(FieldEditors, CancelMarksNothing) {
    const EditorCase &c = GetParam();
    drawer_->Show();
    const QString before = Stored(c.setting);
    // A text that differs from the setting is typed and then cancelled, so the checks would notice
    // if the editor wrote before its answer was known.
    auto seen = DrawerTest::TypeInNextEditor(QStringLiteral("thrown away"), false);
    drawer_->Get<BevelButton>(c.button)->Action();
    ASSERT_TRUE(seen->Answered);
    EXPECT_EQ(Stored(c.setting), before);
    EXPECT_TRUE(Unmarked());
    EXPECT_EQ(PreviewRebuilds(), 0);
}

TEST_P(FieldEditors, OkOnTheSameTextStillMarks) {
    const EditorCase &c = GetParam();
    drawer_->Show();
    const QString before = Stored(c.setting);
    // Typing the stored text again leaves nothing for a comparison of values to notice, yet OK
    // must mark the document, just as confirming the same colour does for a swatch.
    auto seen = DrawerTest::TypeInNextEditor(before);
    drawer_->Get<BevelButton>(c.button)->Action();
    ASSERT_TRUE(seen->Answered);
    EXPECT_EQ(Stored(c.setting), before);
    EXPECT_TRUE(Marked());
}

INSTANTIATE_TEST_SUITE_P(Pages, FieldEditors, ::testing::ValuesIn(kEditors),
                         TestSupport::NameOfCase());

// A one-line field cannot show line breaks, but it must not drop them either: a single key typed
// after the editor closed would otherwise join all the lines in the setting.
TEST_F(DrawerPage, TypingInAFieldKeepsTheLineBreaksTheEditorGave) {
    drawer_->Show();
    DrawerTest::TypeInNextEditor(QStringLiteral("<p>one</p>\n<p>two</p>"));
    drawer_->Get<BevelButton>("BevelEditHeader")->Action();
    auto *field = drawer_->Get<EditField>("EditFieldEntete");
    // The cast gives null for any other widget, so the assertion after it also guards the calls on
    // line.
    auto *line = qobject_cast<QLineEdit *>(field->Widget());
    ASSERT_NE(line, nullptr) << "the field stays one line";
    line->setFocus();
    // Moves the caret behind the last character without selecting, so the text inserted next is
    // added and replaces nothing.
    line->end(false);
    line->insert("!");
    // Both the break from the editor and the typed mark are there: the field's change was stored
    // with the whole text, not with the line as it is displayed.
    EXPECT_EQ(ZuvuroHTML::Entete, "<p>one</p>\n<p>two</p>!");
}

TEST_F(DrawerPage, AScriptLinkIsRefusedAndNeverWritten) {
    drawer_->Show();
    // A known address is stored first, so that a refused link can be told from an emptied one.
    // ClearMarks follows the fill, as the test ends by asking that nothing is marked.
    ZuvuroHTML::PersonnalizedLink = QStringLiteral("https://example.org/");
    drawer_->ShowSettings();
    ClearMarks();
    QStringList alerts;
    ZuvuroErreurs::SetAlertSink(
        [&](const QString &h, const QString &e) { alerts << h + ": " + e; });
    // Has a leading blank and mixed case, so a plain comparison with the start of the text would
    // let it through.
    DrawerTest::TypeInNextEditor(QStringLiteral(" JavaScript:alert(1)"));
    drawer_->Get<BevelButton>("BevelEditPersonnalizedLink")->Action();
    // Asserted, not just expected: the next line reads the first alert, which must exist. Exactly
    // one is wanted, not one from the editor and another from the field.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].contains("javascript:")) << alerts[0].toStdString();
    EXPECT_EQ(ZuvuroHTML::PersonnalizedLink, "https://example.org/");
    EXPECT_TRUE(Unmarked());

    // What browsers would run, whatever the case and the blanks around it.
    for (const char *link : {"javascript:x()", "JAVASCRIPT:x", "  javascript:x", "\x01javascript:x",
                             "java\tscript:x", "jav\nascript:x"})
        EXPECT_TRUE(ZuvuroHTML::IsScriptAddress(QString::fromLatin1(link))) << link;
    // The word counts only as the scheme at the start and only when it is whole: later in an https
    // address it is plain text, and javascripts: is another scheme. An empty text is accepted as
    // well, so the link can be cleared.
    for (const char *link : {"https://example.org/javascript:", "javascripts:x", "", "page.html",
                             "mailto:me@example.org"})
        EXPECT_FALSE(ZuvuroHTML::IsScriptAddress(QString::fromLatin1(link))) << link;
}

// --- Folders ----------------------------------------------------------------

struct ChooserCase {
    const char *name;
    const char *button;
    const char *field;
    const char *setting;
    const char *prompt;
    // True for the thumbnails folder alone: choosing another place for them means that they must
    // be made there, while the other folders leave them as they are.
    bool thumbs;
};

void PrintTo(const ChooserCase &c, std::ostream *os) {
    *os << c.button;
}

const ChooserCase kChoosers[] = {
    {"Backup", "BevelSelectBackup", "EditFieldBackupFolder", "ZuvuroFichiers.OriginalsFolderName",
     "Select the folder for Backup", false},
    {"Picts", "BevelSelectPicts", "EditFieldPictsFolder", "ZuvuroFichiers.FilesFolderName",
     "Select the folder for Pictures", false},
    {"Skipped", "BevelSelectSkipped", "EditFieldSkippedFolder", "ZuvuroFichiers.SkippedFolderName",
     "Select the folder for Skipped Images", false},
    {"Mini", "BevelSelectMini", "EditFieldMiniFolder", "ZuvuroStrings.minidir",
     "Select the folder for Thumbnails", true},
    {"HTML", "BevelSelectHTML", "EditFieldHTMLFolder", "ZuvuroStrings.htmldir",
     "Select the folder for Html files", false},
    {"IndexFolder", "BevelSelectIndexFolder", "EditIndexFolder", "ZuvuroFichiers.IndexFolder",
     "Select the folder for Index file(s)", false},
};

// Kept outside the test because the chooser below captures nothing: it reads the folder to hand
// back from here and leaves the prompt it was given in gPrompt.
QString gChosen;
QString gPrompt;

class FolderChoosers : public DrawerPage, public ::testing::WithParamInterface<ChooserCase> {};

TEST_P(FolderChoosers, StoreTheChosenFolderByItsPath) {
    const ChooserCase &c = GetParam();
    QTemporaryDir chosen;
    ASSERT_TRUE(chosen.isValid());
    gChosen = chosen.path();
    // Stands in for the folder dialog and answers at once, so the setting can be read as soon as
    // Action returns.
    ZuvuroInterface::SetFolderChooser([](const QString &prompt) {
        gPrompt = prompt;
        return GetFolderItem(gChosen);
    });
    drawer_->Get<BevelButton>(c.button)->Action();
    // The path is compared as a FolderItem gives it, with a slash at its end, and not as
    // QTemporaryDir does: /tmp/x there is /tmp/x/ here.
    const QString path = GetFolderItem(gChosen)->AbsolutePath();
    EXPECT_EQ(gPrompt, c.prompt);
    EXPECT_TRUE(path.endsWith('/'));
    EXPECT_EQ(Stored(c.setting), path);
    auto *field = drawer_->Get<EditField>(c.field);
    EXPECT_EQ(field->Text(), path);
    // A long path may not fit the field, so the whole of it must also be in the help tag, and has
    // to follow the chooser as it follows typing.
    EXPECT_EQ(field->HelpTag(), path);
    EXPECT_TRUE(Marked());
    EXPECT_EQ(ZuvuroStrings::ThumbsAvailable, !c.thumbs);
    EXPECT_EQ(PreviewRebuilds(), 0);
}

TEST_P(FolderChoosers, CancelChangesNothing) {
    const ChooserCase &c = GetParam();
    const QString before = Stored(c.setting);
    // Kept to compare, not expected to be empty, since the tag may already hold the default folder
    // from the fill.
    const QString tag = drawer_->Get<EditField>(c.field)->HelpTag();
    // A null item is how the chooser says that it was cancelled; the drawer must test for it
    // before it asks for a path.
    ZuvuroInterface::SetFolderChooser([](const QString &) { return Ref<FolderItem>(); });
    drawer_->Get<BevelButton>(c.button)->Action();
    EXPECT_EQ(Stored(c.setting), before);
    EXPECT_EQ(drawer_->Get<EditField>(c.field)->HelpTag(), tag);
    EXPECT_TRUE(Unmarked());
    EXPECT_TRUE(ZuvuroStrings::ThumbsAvailable);
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderChoosers, ::testing::ValuesIn(kChoosers),
                         TestSupport::NameOfCase());

// Typing passes through many names that are no folder yet, so a field that alerted on each would
// interrupt the user at every key. The test follows what a text resolves to, first without an open
// folder and then with one.
TEST_F(DrawerPage, FolderFieldsResolveAgainstTheOpenFolderWithoutAnAlert) {
    QTemporaryDir source;
    ASSERT_TRUE(source.isValid());
    QStringList alerts;
    ZuvuroErreurs::SetAlertSink([&](const QString &h, const QString &) { alerts << h; });

    // No folder open: the name is kept, the folder it named stays.
    const Ref<FolderItem> kept = ZuvuroFichiers::OriginalsFolderItem;
    // The first three are one name as it grows under the keys. The absolute path does not exist,
    // and the last text empties the field, so the name must end up empty while the item is still
    // the one kept.
    for (const char *typed : {"b", "ba", "backups", "/no/such/folder/", ""})
        drawer_->Get<EditField>("EditFieldBackupFolder")->SetText(typed);
    EXPECT_EQ(ZuvuroFichiers::OriginalsFolderName, "");
    EXPECT_EQ(ZuvuroFichiers::OriginalsFolderItem, kept);
    EXPECT_TRUE(Marked());

    ZuvuroFichiers::SelectedFolder = GetFolderItem(source.path());
    // A lone colon stands for the open folder itself, so the item's path must equal that of
    // SelectedFolder.
    drawer_->Get<EditField>("EditFieldBackupFolder")->SetText(":");
    ASSERT_TRUE(ZuvuroFichiers::OriginalsFolderItem);
    EXPECT_EQ(ZuvuroFichiers::OriginalsFolderItem->AbsolutePath(),
              ZuvuroFichiers::SelectedFolder->AbsolutePath());
    // A bare name becomes an item directly inside the open folder. Nothing has created it, so the
    // item describes where the folder would be, whether or not it is there.
    drawer_->Get<EditField>("EditFieldSkippedFolder")->SetText("later");
    ASSERT_TRUE(ZuvuroFichiers::SkippedFolderItem);
    EXPECT_EQ(ZuvuroFichiers::SkippedFolderItem->Name(), "later");
    EXPECT_EQ(ZuvuroFichiers::SkippedFolderItem->Parent()->AbsolutePath(),
              ZuvuroFichiers::SelectedFolder->AbsolutePath());
    // Unlike the lone colon, a colon between names cannot be resolved: the item becomes null, so
    // code that uses FilesFolderItem has to expect that.
    drawer_->Get<EditField>("EditFieldPictsFolder")->SetText("a:b");
    EXPECT_FALSE(ZuvuroFichiers::FilesFolderItem) << "an old colon path names nothing";
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(",").toStdString();
}

// --- How the pages look ------------------------------------------------------

TEST_F(DrawerPage, ScreenshotsOfTheFilledPages) {
    // The settings are written directly and shown by one fill, chosen so that the pages have
    // something to show: a colour of their own, a disabled swatch, a header of two lines, disabled
    // table pop-ups and a long folder path.
    ZuvuroHTML::ColorHTML = Color::RGB(250, 240, 200);
    ZuvuroStrings::PutColorText = false;
    ZuvuroHTML::Entete = QStringLiteral("<h1>Shore</h1>\n<p>Summer</p>");
    ZuvuroStrings::ThumbsInTable = false;
    ZuvuroHTML::LinksOnImages = 6;
    ZuvuroHTML::PersonnalizedLink = QStringLiteral("https://example.org/");
    ZuvuroFichiers::OriginalsFolderName = QStringLiteral("/home/me/Backups/");
    drawer_->ShowSettings();
    drawer_->Show();
    // Page numbers as the page buttons count them, from 0; the pages left out are not covered by
    // this file.
    const std::pair<int, const char *> pages[] = {{0, "FloatSettings-filled-html"},
                                                  {1, "FloatSettings-filled-index"},
                                                  {2, "FloatSettings-filled-image"},
                                                  {4, "FloatSettings-filled-folders"}};
    for (const auto &[page, name] : pages) {
        drawer_->BevelSettings_Action(page);
        // Lets the page just chosen be laid out and painted; without it the picture could still
        // show the page before.
        TestSupport::ProcessEvents();
        // Only asks that a picture was saved under this name. Nothing compares its contents, so a
        // change of looks has to be judged by eye.
        EXPECT_FALSE(TestSupport::SaveScreenshot(*drawer_, name).isEmpty()) << name;
    }
}

} // namespace
