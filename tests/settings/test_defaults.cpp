/*
 * Pins the defaults of the settings, which are global variables grouped in namespaces. Preferences
 * go through PreferenceTable, whose entries are found by name and read or written as a Value,
 * while gallery settings are read straight from the globals through small getters. The reset tests
 * put known values in, run PrefsParDefaut or SettingsParDefaut, then compare both what was
 * assigned and what was left alone. The globals are shared by the whole process, so the tests that
 * write them use a fixture that keeps the settings, and they put the language or the texts folder
 * back themselves.
 */
#include "core/settings/PreferenceTable.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/LocalizedText.h"
#include "tests/support/KeptSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using PreferenceTable::Value;
namespace S = ZuvuroStrings;
namespace H = ZuvuroHTML;
namespace F = ZuvuroFichiers;
namespace In = ZuvuroInterface;

namespace {

// Turns a value into text for failure messages. Texts are put in quotes so that an empty one is
// still visible. The last line takes whatever is neither bool nor int as a QString, and std::get
// throws if it is not, so a further alternative in Value would need its own branch above it.
std::string Show(const Value &v) {
    if (auto b = std::get_if<bool>(&v))
        return *b ? "true" : "false";
    if (auto i = std::get_if<int>(&v))
        return std::to_string(*i);
    return '"' + std::get<QString>(v).toStdString() + '"';
}

// The preferences: property, its default (nullopt: the defaults leave it
// alone), and its value when the preferences file lacks it.
struct PrefCase {
    // The key for PreferenceTable::Find, written as namespace, dot, variable, with the exact case
    // of the variable.
    const char *name;
    std::optional<Value> def;
    Value ifMissing;
};

// The two values of a row are independent. A reset sets DialogPrevWidth to 642, but a file without
// it gives 0; StartNumbering is not touched by a reset, but becomes 1 when the file lacks it.
// Texts are wrapped in QString because a bare literal is a pointer, which can convert to bool
// inside a variant.
const PrefCase kPreferences[] = {
    {"ZuvuroStrings.TypeGif", true, true},
    {"ZuvuroStrings.TypeJPG", true, true},
    {"ZuvuroStrings.TypePNG", true, true},
    {"ZuvuroStrings.TypeMooV", true, true},
    {"ZuvuroStrings.typeMPEG", true, true},
    {"ZuvuroStrings.typeDAVI", true, true},
    {"ZuvuroStrings.BoolTypeSup", false, false},
    {"ZuvuroStrings.TypeSup", QString(), QString()},
    {"ZuvuroStrings.ExtGif", true, true},
    {"ZuvuroStrings.ExtJPG", true, true},
    {"ZuvuroStrings.ExtPNG", true, true},
    {"ZuvuroStrings.ExtMOV", true, true},
    {"ZuvuroStrings.extMPG", true, true},
    {"ZuvuroStrings.extAVI", true, true},
    {"ZuvuroStrings.BoolExtSup", false, false},
    {"ZuvuroStrings.ExtSup", QString(), QString()},
    {"ZuvuroStrings.Brows", QString("sfri"), QString("sfri")},
    {"ZuvuroFichiers.ImagesKind", QString(), QString()},
    {"ZuvuroStrings.small", QString("small"), QString("small")},
    {"ZuvuroStrings.after", true, true},
    {"ZuvuroFichiers.ImageQualitySave", 512, 512},
    {"ZuvuroStrings.NumChiffres", 2, 2},
    {"ZuvuroStrings.StartNumbering", std::nullopt, 1},
    {"ZuvuroStrings.BackupImages", false, false},
    {"ZuvuroStrings.AutomaticSaving", false, false},
    {"ZuvuroStrings.NeverSaveVNPDocs", false, false},
    {"ZuvuroInterface.DoNotShowAssistantAtStartup", false, false},
    {"ZuvuroInterface.DoNotShowFullscreenHelp", false, false},
    {"ZuvuroInterface.ShowDiaporamaFitToScreen", true, true},
    {"ZuvuroInterface.FitIfBigger", true, true},
    {"ZuvuroInterface.FitIfSmaller", false, false},
    {"ZuvuroInterface.DiaporamaPeriod", 2, 2},
    {"ZuvuroHTML.Support", true, true},
    {"ZuvuroStrings.SettingsPrefTab", std::nullopt, 0},
    {"ZuvuroStrings.SelectedSettingsNumber", std::nullopt, 0},
    {"ZuvuroStrings.SelectedSettingsName", std::nullopt, QString()},
    {"ZuvuroStrings.ShowSettingsWindow", true, true},
    {"ZuvuroStrings.ShowPreviewWindow", true, true},
    {"ZuvuroInterface.DialogPrevWidth", 642, 0},
    {"ZuvuroInterface.DialogPrevHeight", 430, 0},
    {"ZuvuroInterface.DialogPrevFoldersSlider", 187, 0},
    {"ZuvuroInterface.DialogPrevFilesSlider", 400, 0},
    {"ZuvuroStrings.PreviewHTMLHeight", std::nullopt, 0},
    {"ZuvuroStrings.PreviewHTMLWidth", std::nullopt, 0},
    {"ZuvuroStrings.FloatToolsTop", std::nullopt, 0},
    {"ZuvuroStrings.FloatToolsLeft", std::nullopt, 0},
    {"ZuvuroStrings.ShowToolsWindow", std::nullopt, true},
    {"ZuvuroStrings.ToolsPrefTab", std::nullopt, 0},
    // Placed from the screen by the defaults; tested below.
    {"ZuvuroInterface.DialogPrevTop", std::nullopt, 0},
    {"ZuvuroInterface.DialogPrevLeft", std::nullopt, 0},
    {"ZuvuroStrings.PreviewHTMLTop", std::nullopt, 0},
    {"ZuvuroStrings.PreviewHTMLLeft", std::nullopt, 0},
    {"ZuvuroInterface.ZoomWindowTop", std::nullopt, 0},
    {"ZuvuroInterface.ZoomWindowLeft", std::nullopt, 0},
};

// A value unlike any default, to see which properties the defaults touch.
Value Sentinel(const Value &like) {
    if (std::holds_alternative<bool>(like))
        return true;
    if (std::holds_alternative<int>(like))
        return -12345;
    return QString("sentinel");
}

// Has no fixture because it looks at the globals as the program created them. It therefore also
// depends on the tests that run before it in the same process putting back what they changed.
TEST(SettingsModelState, StartsInTheZeroState) {
    EXPECT_FALSE(S::DirtyDoc);
    EXPECT_FALSE(S::ShowSettingsWindow);
    EXPECT_EQ(S::Version, 0);
    EXPECT_TRUE(S::minidir.isEmpty());
    EXPECT_TRUE(F::CadreName.isEmpty());
    EXPECT_EQ(H::ColorHTML, Color::RGB(0, 0, 0));
    EXPECT_TRUE(F::SelectedFolder.IsNil());
    EXPECT_TRUE(F::FrameTop.IsNil());
    // The lists that end with one empty slot are created with it.
    ASSERT_EQ(In::Favorites.size(), 1u);
    // The one slot exists but holds nothing, so a size of 1 here means an empty list.
    EXPECT_TRUE(In::Favorites[0].IsNil());
    EXPECT_EQ(F::LastFile.size(), 1u);
    EXPECT_EQ(F::LastFolder.size(), 1u);
}

// The cases below change settings; each leaves them as it found them.
class SettingsPreferences : public TestSupport::KeepsSettings<> {};

TEST_F(SettingsPreferences, TableCoversEveryPreferenceWithItsIfMissingValue) {
    // Together with the lookup of each name below, the equal sizes keep both lists in step: a
    // preference added to the table fails here until it gets a row above.
    EXPECT_EQ(PreferenceTable::Entries().size(), std::size(kPreferences));
    for (const PrefCase &c : kPreferences) {
        const auto *e = PreferenceTable::Find(c.name);
        // Stops the test at an unknown name, since the next line reads through the pointer.
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->ifMissing, c.ifMissing)
            << c.name << ": " << Show(e->ifMissing) << " instead of " << Show(c.ifMissing);
    }
}

TEST_F(SettingsPreferences, DefaultsAssignTheTableAndLeaveTheRest) {
    // Overwrites every preference first, so that a default which is assigned can be told from a
    // value that merely was there already. StartNumbering, for example, becomes -12345 and must
    // still be -12345 after the reset.
    for (const PrefCase &c : kPreferences)
        PreferenceTable::Assign(*PreferenceTable::Find(c.name), Sentinel(c.ifMissing));
    // These two have no row in the table, so they are set by hand to the opposite of what the
    // reset must give them.
    S::ThumbsAvailable = true;
    S::DirtyDoc = true;

    F::PrefsParDefaut();

    for (const PrefCase &c : kPreferences) {
        // Reads the global back through its table entry. Comparing two variants also compares the
        // type they hold, so a number 1 would not pass for true.
        const Value now = PreferenceTable::Current(*PreferenceTable::Find(c.name));
        // Window positions are recognised by their names. They depend on the screen, so no fixed
        // default can be listed for them, and they must not be expected to keep the sentinel
        // either.
        const bool placed = std::string(c.name).find("Top") != std::string::npos ||
                            std::string(c.name).find("Left") != std::string::npos;
        // A listed default is compared whatever the name is; the test on the name only matters for
        // rows without one.
        if (c.def) {
            EXPECT_EQ(now, *c.def) << c.name << " is " << Show(now);
        } else if (!placed) {
            EXPECT_EQ(now, Sentinel(c.ifMissing)) << c.name << " was changed to " << Show(now);
        }
    }
    EXPECT_FALSE(S::ThumbsAvailable);
    // Resetting the preferences leaves the document unmodified, whereas resetting the gallery
    // settings further down marks it as modified.
    EXPECT_FALSE(S::DirtyDoc);
    EXPECT_TRUE(F::SelectedFolder.IsNil());
    EXPECT_EQ(S::Version, 4);
}

// The expected places are computed from the screen the test runs on, so a QGuiApplication with a
// primary screen must exist. For an available area of 1920 by 1080 at 0,0 the preview window goes
// to top 769 and left 1666, and the zoom window to top 150 and left 1520.
TEST_F(SettingsPreferences, WindowPlacesComeFromTheAvailableArea) {
    F::PrefsParDefaut();
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(In::DialogPrevTop, a.top() + 66);
    EXPECT_EQ(In::DialogPrevLeft, a.left());
    // Uses top plus height because QRect::bottom() is one less than that, for historical reasons
    // in Qt; the same holds for right() below.
    EXPECT_EQ(S::PreviewHTMLTop, a.top() + a.height() - 311);
    EXPECT_EQ(S::PreviewHTMLLeft, a.left() + a.width() - 254);
    EXPECT_EQ(In::ZoomWindowTop, a.top() + 150);
    EXPECT_EQ(In::ZoomWindowLeft, a.left() + a.width() - 400);
}

// Writes through the table and reads the variable itself, which shows that an entry is tied to the
// right global and not just to a copy.
TEST_F(SettingsPreferences, TableStoresIntoTheNamedGlobal) {
    using PreferenceTable::Assign;
    using PreferenceTable::Find;
    Assign(*Find("ZuvuroStrings.typeDAVI"), false);
    EXPECT_FALSE(S::typeDAVI);
    // A flag also accepts a text, which is converted. The flag was turned off just above, so it is
    // this call that turns it on.
    Assign(*Find("ZuvuroStrings.typeDAVI"), QString("1"));
    EXPECT_TRUE(S::typeDAVI);
    Assign(*Find("ZuvuroInterface.ZoomWindowLeft"), 500);
    EXPECT_EQ(In::ZoomWindowLeft, 500);
    Assign(*Find("ZuvuroFichiers.ImagesKind"), QString("GKON"));
    EXPECT_EQ(F::ImagesKind, "GKON");
    // An unknown name gives a null pointer and no exception, so callers have to check before they
    // use an entry made from an uncertain name.
    EXPECT_EQ(Find("ZuvuroStrings.NoSuchThing"), nullptr);
}

// --- Gallery settings -----------------------------------------------------

struct SettingCase {
    // Only used in the failure message; unlike in PrefCase, nothing is looked up by it.
    const char *name;
    // Reads the global at the moment of the call, so a row shows the current value even if the
    // list was built before a reset.
    std::function<Value()> get;
    Value expected;
};

// Writes a colour as its three components, such as "255,0,0", so that it fits in a Value and reads
// well in a failure message.
QString C(const Color &c) {
    return QString("%1,%2,%3").arg(c.Red).arg(c.Green).arg(c.Blue);
}

// The four parameters are the defaults that depend on the language; the other rows are the same in
// English and French.
std::vector<SettingCase> GalleryDefaults(const QString &none, const QString &previous,
                                         const QString &next, const QString &slideshow) {
    // Each helper takes a global by reference and returns a getter that captures this reference.
    // The getter stays valid after the helper returns because it refers to the global itself; with
    // a parameter taken by value it would refer to a dead local.
    auto b = [](bool &v) { return [&v] { return Value(v); }; };
    // Needs a real int to bind to, which is why some rows pass the stored member of a setting and
    // so check its raw number.
    auto i = [](int &v) { return [&v] { return Value(v); }; };
    auto s = [](QString &v) { return [&v] { return Value(v); }; };
    auto c = [](Color &v) { return [&v] { return Value(C(v)); }; };
    const QString red = "255,0,0", white = "255,255,255", black = "0,0,0";
    return {
        {"HTMLDescription", s(S::HTMLDescription), QString()},
        {"Keywords", s(S::Keywords), QString()},
        {"HeadHead", s(H::HeadHead), QString()},
        {"Entete", s(H::Entete), QString()},
        {"PiedPage", s(H::PiedPage), QString()},
        {"HTMLinEntetePiedPage", b(S::HTMLinEntetePiedPage), true},
        {"TitlePut", b(S::TitlePut), true},
        {"TitleAsBanner", b(S::TitleAsBanner), true},
        {"TextSize", i(S::TextSize), 4},
        {"police", i(S::police), 0},
        {"PutColorTitle", b(S::PutColorTitle), true},
        {"ColorTitle", c(H::ColorTitle), red},
        {"PutColorBackTitle", b(F::PutColorBackTitle), true},
        {"ColorBackTitle", c(F::ColorBackTitle), white},
        {"HTMLBackAsBannerBack", b(F::HTMLBackAsBannerBack), true},
        {"PutColorhtml", b(S::PutColorhtml), true},
        {"ColorHTML", c(H::ColorHTML), white},
        {"PutColorText", b(S::PutColorText), true},
        {"ColorTEXT", c(H::ColorTEXT), black},
        {"PutColorLien", b(S::PutColorLien), true},
        {"ColorLink", c(H::ColorLink), QString("0,0,255")},
        {"PutColorLienVisit", b(S::PutColorLienVisit), true},
        {"ColorLinkVisit", c(H::ColorLinkVisit), QString("255,0,255")},
        {"PutColorLienActif", b(S::PutColorLienActif), true},
        {"ColorLinkActif", c(H::ColorLinkActif), red},
        {"PutTargetWindow", i(S::PutTargetWindow.stored), 0},
        {"StringPrevious", s(S::StringPrevious), previous},
        {"StringNext", s(S::StringNext), next},
        {"StringHome", s(S::StringHome), QString("index")},
        {"StringSlideshow", s(S::StringSlideshow), slideshow},
        {"LinksInImageHTML", i(H::LinksInImageHTML), 2},
        {"LinksOnImages", i(H::LinksOnImages), 3},
        {"PersonnalizedLink", s(H::PersonnalizedLink), QString()},
        {"ThumbsInTable", b(S::ThumbsInTable), true},
        {"NumberColumns", i(S::NumberColumns), 5},
        {"TableBorder", i(S::TableBorder), 0},
        {"CellPadding", i(H::CellPadding), 2},
        {"CellSpacing", i(H::CellSpacing), 2},
        {"PosInTable", s(S::PosInTable), QString("middle")},
        {"ThumbsBorder", i(S::ThumbsBorder), 1},
        {"LimitImagePage", b(S::LimitImagePage), true},
        {"NumberImagePage", i(S::NumberImagePage), 20},
        {"PutDescription", b(S::PutDescription), true},
        {"ImagesAndTexts", b(F::ImagesAndTexts), true},
        {"ImagesDimensions", b(F::ImagesDimensions), true},
        {"FilesSizes", b(S::FilesSizes), true},
        {"ImagesInHTML", i(H::ImagesInHTML.stored), 1},
        {"TitleInImage", b(H::TitleInImage), true},
        {"ImagesBorder", i(H::ImagesBorder), 1},
        {"PutDescriptionInImage", b(H::PutDescriptionInImage), true},
        {"ImagesAndTextsInImage", b(H::ImagesAndTextsInImage), true},
        {"ImagesDimensionsInImage", b(H::ImagesDimensionsInImage), true},
        {"FilesSizesInImage", b(H::FilesSizesInImage), true},
        {"MakeSlideshow", b(S::MakeSlideshow), true},
        {"HTMLSlideShowDelay", i(S::HTMLSlideShowDelay), 3},
        {"IndexFolder", s(F::IndexFolder), QString(":")},
        {"IndexName", s(F::IndexName), QString("index.html")},
        {"htmldir", s(S::htmldir), QString("html")},
        {"minidir", s(S::minidir), QString("mini")},
        {"CreaMin", b(S::CreaMin), true},
        {"Taille", i(S::Taille), 100},
        {"Size4Thumbs", i(S::Size4Thumbs.stored), 2},
        {"ImageQuality", i(F::ImageQuality), 512},
        {"ResizeImagesWhileAll", b(S::ResizeImagesWhileAll), true},
        {"TailleAll", i(S::TailleAll), 512},
        {"Size4Pics", i(S::Size4Pics.stored), 2},
        {"ImageQualityAll", i(F::ImageQualityAll), 512},
        {"CadreName", s(F::CadreName), none},
        {"CadreIndex", i(F::CadreIndex), 0},
        {"NextPreviousName", s(F::NextPreviousName), none},
        {"NextPreviousIndex", i(F::NextPreviousIndex), 0},
        {"HomeName", s(F::HomeName), none},
        {"HomeIndex", i(F::HomeIndex), 0},
        {"InsertTextWhenNoImage", b(H::InsertTextWhenNoImage), true},
        {"BackPlaneName", s(F::BackPlaneName), none},
        {"BackPlaneIndex", i(F::BackPlaneIndex), 0},
        {"BackPlaneFixed", b(H::BackPlaneFixed), true},
        {"CopyrightColor", c(F::CopyrightColor), black},
        {"CopyrightPolice", i(F::CopyrightPolice), 0},
        {"CopyrightTextSize", i(F::CopyrightTextSize), 20},
        {"CopyrightPosition", i(F::CopyrightPosition), 6},
        {"CopyrightTransparency", i(F::CopyrightTransparency), 5},
        {"CopyrightPictureIndex", i(F::CopyrightPictureIndex), 0},
        {"QuicktimeDuration", i(S::QuicktimeDuration), 0},
        {"QuicktimeFramePerEffect", s(S::QuicktimeFramePerEffect), QString("10")},
        {"MovieDir", s(F::MovieDir), QString("movies")},
        {"OriginalsFolderName", s(F::OriginalsFolderName), QString("originals")},
        {"FilesFolderName", s(F::FilesFolderName), QString("files")},
        {"SkippedFolderName", s(F::SkippedFolderName), QString("skipped")},
        {"Crea", s(S::Crea), QString()},
        {"DirtyDoc", b(S::DirtyDoc), true},
    };
}

// Puts the parameterised gtest class underneath KeepsSettings, so that the run for each language
// has its settings kept as in the plain fixtures.
class SettingsGalleryDefaultsTest
    : public TestSupport::KeepsSettings<::testing::TestWithParam<const char *>> {};

TEST_P(SettingsGalleryDefaultsTest, ResetGivesEverySettingItsDefault) {
    const QString language = GetParam();
    Localization::SetLanguage(language);
    const bool fr = language == "fr";
    // What the reset must leave alone.
    S::EntetePiedPageImagesAsIndex = true;
    // Like its neighbours, this gets a recognisable value before the reset, so that an overwrite
    // would show in the comparisons at the end.
    S::PageTitle = "My trip";
    F::CopyrightPictureName = "CameraMark.png";
    S::ThumbsAvailable = true;
    S::Brows = "MOSS";

    F::SettingsParDefaut();

    const auto cases = GalleryDefaults(fr ? "<aucun>" : "<none>", fr ? "Précédent" : "Previous",
                                       fr ? "Suivant" : "Next", fr ? "Diaporama" : "Slideshow");
    // EXPECT_EQ carries on after a mismatch, so one run reports every wrong default.
    for (const auto &c : cases)
        EXPECT_EQ(c.get(), c.expected) << c.name << " is " << Show(c.get());

    const passwd *pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(F::CopyrightString, QString::fromLocal8Bit(pw->pw_name) + QString::fromUtf8(" ©"));

    EXPECT_TRUE(S::EntetePiedPageImagesAsIndex);
    EXPECT_EQ(S::PageTitle, "My trip");
    EXPECT_EQ(F::CopyrightPictureName, "CameraMark.png");
    // The preferences reset clears this flag, but the gallery reset has to keep it.
    EXPECT_TRUE(S::ThumbsAvailable);
    EXPECT_EQ(S::Brows, "MOSS");
    Localization::SetLanguage({});
}

INSTANTIATE_TEST_SUITE_P(SettingsLanguages, SettingsGalleryDefaultsTest,
                         ::testing::Values("en", "fr"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             // Ends the test names in "en" or "fr" instead of an index; gtest
                             // accepts only letters, digits and underscores here, and each name
                             // must be unique.
                             return std::string(info.param);
                         });

// A plain fixture for the case below, which takes no language parameter.
class SettingsGalleryDefaults : public TestSupport::KeepsSettings<> {};

TEST_F(SettingsGalleryDefaults, DecorationNamesAreNeverEmptyWithoutACatalogue) {
    QTemporaryDir empty;
    Localization::SetTextsFolder(empty.path());
    F::SettingsParDefaut();
    EXPECT_EQ(F::CadreName, "<none>");
    EXPECT_EQ(F::BackPlaneName, "<none>");
    // The fallback must also be recognised as meaning no decoration, not just look like it.
    EXPECT_TRUE(S::IsNoneName(F::HomeName));
    // The temporary folder is deleted when the test ends, so the setting must not go on pointing
    // to it.
    Localization::SetTextsFolder({});
}

} // namespace
