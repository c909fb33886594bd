// The settings registry: every setting's default and the value a
// preferences file without it gives, and the rule of Changed: raised once
// for each real change through the registry, never for assigning the value a
// setting already holds, never by the quiet assignments of the readers and
// the defaults.
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "tests/support/KeptSettings.h"
#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <set>
#include <unistd.h>

using namespace SettingsRegistry;

namespace {

// Shows a value in failure messages. Text is the last case left and goes in quotes, so an empty
// text shows as "" and the text 10 can be told from the number 10.
std::string Show(const Value &v) {
    if (auto b = std::get_if<bool>(&v))
        return *b ? "true" : "false";
    if (auto i = std::get_if<int>(&v))
        return std::to_string(*i);
    if (auto c = std::get_if<Color>(&v))
        return "rgb(" + std::to_string(c->Red) + "," + std::to_string(c->Green) + "," +
               std::to_string(c->Blue) + ")";
    return '"' + std::get<QString>(v).toStdString() + '"';
}

constexpr Color C(int r, int g, int b) {
    return Color::RGB(r, g, b);
}

// A column of the table: nothing, a value, or "@..." for a value of this
// run (the screen, the user, the language).
struct Want {
    // An empty {} in the table picks this constructor, which leaves both members unset, so that
    // Given() is false. That differs from QString(), which expects an empty text.
    Want() = default;
    Want(bool v) : value(v) {}
    // A plain 0 in the table is an exact match for int, so it is taken as the number and not as a
    // null pointer for the const char * constructor.
    Want(int v) : value(v) {}
    Want(const QString &v) : value(v) {}
    Want(Color v) : value(v) {}
    // Takes bare literals as markers, so an expected text has to be wrapped in QString(...).
    // Without this overload a literal would turn into a bool, since a pointer's built-in
    // conversion ranks above the one to QString.
    Want(const char *run) : run(run) {}
    // Optional because false, 0 and an empty text are all values a setting may be expected to
    // have; none of them could serve as "nothing given".
    std::optional<Value> value;
    const char *run = nullptr;
    bool Given() const { return value || run; }
};

// Turns an expectation into the value to compare with. Call it only where Given() holds or the
// table is known to give a value; an empty Want matches no marker and ends in the failure at the
// bottom.
Value Resolve(const Want &w) {
    if (w.value)
        return *w.value;
    const QString run = QString::fromUtf8(w.run);
    // The screen is asked for before any marker is compared, so even a marker such as "@next"
    // needs a running QGuiApplication with a primary screen.
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    // Top plus height is the first row below the usable area, one more than QRect::bottom(). With
    // an area from 0 and 1080 high the expected value is 0 + 1080 - 311 = 769.
    if (run == "@top+height-311")
        return a.top() + a.height() - 311;
    if (run == "@left+width-254")
        return a.left() + a.width() - 254;
    if (run == "@top+66")
        return a.top() + 66;
    if (run == "@left")
        return a.left();
    if (run == "@top+150")
        return a.top() + 150;
    // With an area starting at 0 and 1920 wide this gives 0 + 1920 - 400 = 1520. A panel on the
    // left edge moves the result along with left().
    if (run == "@left+width-400")
        return a.left() + a.width() - 400;
    if (run == "@version")
        return 4;
    if (run == "@none")
        return QString("<none>");
    // This word and the two below are the English ones, so they match only while the language is
    // the one SetUp chooses.
    if (run == "@previous")
        return QString("Previous");
    if (run == "@next")
        return QString("Next");
    if (run == "@slideshow")
        return QString("Slideshow");
    if (run == "@user ©") {
        // The account's entry is asked by user id, and the USER variable serves only where the
        // system has no such entry. For a login name of user1 the expected text is "user1 ©".
        const passwd *pw = getpwuid(getuid());
        return (pw ? QString::fromLocal8Bit(pw->pw_name) : qEnvironmentVariable("USER")) +
               QString::fromUtf8(" ©");
    }
    // A marker misspelt in the table ends here. ADD_FAILURE is used because the fatal FAIL() can't
    // stand in a function that returns a value; the test goes on with a default Value.
    ADD_FAILURE() << "no value for " << w.run;
    return {};
}

// name, the defaults routine that assigns it (P preferences, G gallery
// settings, - neither), its default, and its If-missing value (none: the
// preferences file does not give it).
struct Case {
    const char *name;
    char by;
    // Left as {} where no particular default is expected; the first test then checks only that the
    // default has the setting's type.
    Want def;
    // Here {} is itself a claim: the first test then requires that the setting is not read from
    // the preferences file.
    Want ifMissing;
};

// The table needs one row for each row of the registry, as the first test compares the two counts.
// It is built before main runs, when there is no screen to ask yet, which is why values of the run
// are kept as markers and worked out by Resolve inside the tests.
const Case kCases[] = {
    // Preferences
    {"ZuvuroStrings.PreviewHTMLTop", 'P', "@top+height-311", 0},
    {"ZuvuroStrings.PreviewHTMLLeft", 'P', "@left+width-254", 0},
    {"ZuvuroStrings.ShowSettingsWindow", 'P', true, true},
    {"ZuvuroStrings.ShowPreviewWindow", 'P', true, true},
    {"ZuvuroInterface.DialogPrevTop", 'P', "@top+66", 0},
    {"ZuvuroInterface.DialogPrevLeft", 'P', "@left", 0},
    {"ZuvuroInterface.DialogPrevWidth", 'P', 642, 0},
    {"ZuvuroInterface.DialogPrevHeight", 'P', 430, 0},
    {"ZuvuroInterface.DialogPrevFoldersSlider", 'P', 187, 0},
    {"ZuvuroInterface.DialogPrevFilesSlider", 'P', 400, 0},
    {"ZuvuroStrings.PreviewHTMLHeight", '-', {}, 0},
    {"ZuvuroStrings.PreviewHTMLWidth", '-', {}, 0},
    {"ZuvuroInterface.ZoomWindowTop", 'P', "@top+150", 0},
    {"ZuvuroInterface.ZoomWindowLeft", 'P', "@left+width-400", 0},
    {"ZuvuroStrings.FloatToolsTop", '-', {}, 0},
    {"ZuvuroStrings.FloatToolsLeft", '-', {}, 0},
    {"ZuvuroStrings.ShowToolsWindow", '-', {}, true},
    {"ZuvuroStrings.Version", 'P', "@version", {}},
    {"ZuvuroStrings.TypeGif", 'P', true, true},
    {"ZuvuroStrings.TypeJPG", 'P', true, true},
    {"ZuvuroStrings.TypeSup", 'P', QString(), QString()},
    {"ZuvuroStrings.ExtGif", 'P', true, true},
    {"ZuvuroStrings.ExtJPG", 'P', true, true},
    {"ZuvuroStrings.ExtSup", 'P', QString(), QString()},
    {"ZuvuroStrings.Brows", 'P', QString("sfri"), QString("sfri")},
    {"ZuvuroStrings.small", 'P', QString("small"), QString("small")},
    {"ZuvuroStrings.after", 'P', true, true},
    {"ZuvuroFichiers.ImageQualitySave", 'P', 512, 512},
    {"ZuvuroFichiers.ImagesKind", 'P', QString(), QString()},
    {"ZuvuroStrings.NumChiffres", 'P', 2, 2},
    {"ZuvuroStrings.StartNumbering", '-', {}, 1},
    {"ZuvuroStrings.BoolTypeSup", 'P', false, false},
    {"ZuvuroStrings.BoolExtSup", 'P', false, false},
    {"ZuvuroStrings.SettingsPrefTab", '-', {}, 0},
    {"ZuvuroHTML.Support", 'P', true, true},
    {"ZuvuroStrings.BackupImages", 'P', false, false},
    {"ZuvuroStrings.ExtPNG", 'P', true, true},
    {"ZuvuroStrings.TypePNG", 'P', true, true},
    {"ZuvuroStrings.ExtMOV", 'P', true, true},
    {"ZuvuroStrings.TypeMooV", 'P', true, true},
    {"ZuvuroStrings.AutomaticSaving", 'P', false, false},
    {"ZuvuroStrings.NeverSaveVNPDocs", 'P', false, false},
    {"ZuvuroInterface.DoNotShowAssistantAtStartup", 'P', false, false},
    {"ZuvuroInterface.FitIfBigger", 'P', true, true},
    {"ZuvuroInterface.FitIfSmaller", 'P', false, false},
    {"ZuvuroInterface.ShowDiaporamaFitToScreen", 'P', true, true},
    {"ZuvuroInterface.DiaporamaPeriod", 'P', 2, 2},
    {"ZuvuroStrings.SelectedSettingsNumber", '-', {}, 0},
    {"ZuvuroStrings.SelectedSettingsName", '-', {}, QString()},
    {"ZuvuroStrings.extMPG", 'P', true, true},
    {"ZuvuroStrings.typeMPEG", 'P', true, true},
    {"ZuvuroStrings.extAVI", 'P', true, true},
    {"ZuvuroStrings.typeDAVI", 'P', true, true},
    {"ZuvuroStrings.ToolsPrefTab", '-', {}, 0},
    {"ZuvuroInterface.DoNotShowFullscreenHelp", 'P', false, false},
    // Gallery settings
    {"ZuvuroStrings.Size4Pics", 'G', 2, {}},
    {"ZuvuroStrings.TailleAll", 'G', 512, {}},
    {"ZuvuroStrings.PutTargetWindow", 'G', 0, {}},
    {"ZuvuroStrings.Taille", 'G', 100, {}},
    {"ZuvuroStrings.Size4Thumbs", 'G', 2, {}},
    {"ZuvuroStrings.HTMLDescription", 'G', QString(), {}},
    {"ZuvuroStrings.Keywords", 'G', QString(), {}},
    {"ZuvuroHTML.ColorTitle", 'G', C(255, 0, 0), {}},
    {"ZuvuroStrings.CreaMin", 'G', true, {}},
    {"ZuvuroHTML.ColorHTML", 'G', C(255, 255, 255), {}},
    {"ZuvuroHTML.ColorTEXT", 'G', C(0, 0, 0), {}},
    {"ZuvuroStrings.TitlePut", 'G', true, {}},
    {"ZuvuroStrings.TextSize", 'G', 4, {}},
    {"ZuvuroStrings.police", 'G', 0, {}},
    {"ZuvuroHTML.ColorLink", 'G', C(0, 0, 255), {}},
    {"ZuvuroHTML.ColorLinkVisit", 'G', C(255, 0, 255), {}},
    {"ZuvuroStrings.ThumbsInTable", 'G', true, {}},
    {"ZuvuroStrings.NumberColumns", 'G', 5, {}},
    {"ZuvuroStrings.ThumbsBorder", 'G', 1, {}},
    {"ZuvuroStrings.PutDescription", 'G', true, {}},
    {"ZuvuroFichiers.ImagesAndTexts", 'G', true, {}},
    {"ZuvuroStrings.TableBorder", 'G', 0, {}},
    {"ZuvuroStrings.FilesSizes", 'G', true, {}},
    {"ZuvuroFichiers.ImagesDimensions", 'G', true, {}},
    {"ZuvuroFichiers.ImageQualityAll", 'G', 512, {}},
    {"ZuvuroFichiers.ImageQuality", 'G', 512, {}},
    {"ZuvuroStrings.PosInTable", 'G', QString("middle"), {}},
    {"ZuvuroHTML.Entete", 'G', QString(), {}},
    {"ZuvuroStrings.HTMLinEntetePiedPage", 'G', true, {}},
    {"ZuvuroStrings.TitleAsBanner", 'G', true, {}},
    {"ZuvuroHTML.PiedPage", 'G', QString(), {}},
    {"ZuvuroStrings.LimitImagePage", 'G', true, {}},
    {"ZuvuroStrings.NumberImagePage", 'G', 20, {}},
    {"ZuvuroFichiers.CopyrightColor", 'G', C(0, 0, 0), {}},
    {"ZuvuroFichiers.CopyrightTextSize", 'G', 20, {}},
    {"ZuvuroFichiers.CopyrightPolice", 'G', 0, {}},
    {"ZuvuroFichiers.CopyrightPosition", 'G', 6, {}},
    {"ZuvuroFichiers.CopyrightString", 'G', "@user ©", {}},
    {"ZuvuroHTML.ColorLinkActif", 'G', C(255, 0, 0), {}},
    {"ZuvuroStrings.PutColorhtml", 'G', true, {}},
    {"ZuvuroStrings.PutColorText", 'G', true, {}},
    {"ZuvuroStrings.PutColorLien", 'G', true, {}},
    {"ZuvuroStrings.PutColorLienVisit", 'G', true, {}},
    {"ZuvuroStrings.PutColorLienActif", 'G', true, {}},
    {"ZuvuroFichiers.ColorBackTitle", 'G', C(255, 255, 255), {}},
    {"ZuvuroFichiers.PutColorBackTitle", 'G', true, {}},
    {"ZuvuroStrings.PutColorTitle", 'G', true, {}},
    {"ZuvuroFichiers.HTMLBackAsBannerBack", 'G', true, {}},
    {"ZuvuroHTML.ImagesInHTML", 'G', 1, {}},
    {"ZuvuroHTML.LinksInImageHTML", 'G', 2, {}},
    {"ZuvuroHTML.LinksOnImages", 'G', 3, {}},
    {"ZuvuroFichiers.CadreName", 'G', "@none", {}},
    {"ZuvuroFichiers.CadreIndex", 'G', 0, {}},
    {"ZuvuroHTML.HeadHead", 'G', QString(), {}},
    {"ZuvuroHTML.CellPadding", 'G', 2, {}},
    {"ZuvuroHTML.CellSpacing", 'G', 2, {}},
    {"ZuvuroHTML.ImagesBorder", 'G', 1, {}},
    {"ZuvuroHTML.FilesSizesInImage", 'G', true, {}},
    {"ZuvuroHTML.ImagesAndTextsInImage", 'G', true, {}},
    {"ZuvuroHTML.ImagesDimensionsInImage", 'G', true, {}},
    {"ZuvuroHTML.PutDescriptionInImage", 'G', true, {}},
    {"ZuvuroFichiers.BackPlaneName", 'G', "@none", {}},
    {"ZuvuroFichiers.BackPlaneIndex", 'G', 0, {}},
    {"ZuvuroHTML.BackPlaneFixed", 'G', true, {}},
    {"ZuvuroFichiers.CopyrightTransparency", 'G', 5, {}},
    {"ZuvuroHTML.TitleInImage", 'G', true, {}},
    {"ZuvuroHTML.PersonnalizedLink", 'G', QString(), {}},
    {"ZuvuroFichiers.NextPreviousName", 'G', "@none", {}},
    {"ZuvuroFichiers.NextPreviousIndex", 'G', 0, {}},
    {"ZuvuroFichiers.HomeName", 'G', "@none", {}},
    {"ZuvuroFichiers.HomeIndex", 'G', 0, {}},
    {"ZuvuroHTML.InsertTextWhenNoImage", 'G', true, {}},
    {"ZuvuroStrings.minidir", 'G', QString("mini"), {}},
    {"ZuvuroStrings.htmldir", 'G', QString("html"), {}},
    {"ZuvuroFichiers.FilesFolderName", 'G', QString("files"), {}},
    {"ZuvuroFichiers.SkippedFolderName", 'G', QString("skipped"), {}},
    {"ZuvuroFichiers.OriginalsFolderName", 'G', QString("originals"), {}},
    {"ZuvuroFichiers.IndexName", 'G', QString("index.html"), {}},
    {"ZuvuroFichiers.IndexFolder", 'G', QString(":"), {}},
    {"ZuvuroStrings.MakeSlideshow", 'G', true, {}},
    {"ZuvuroStrings.HTMLSlideShowDelay", 'G', 3, {}},
    {"ZuvuroStrings.StringPrevious", 'G', "@previous", {}},
    {"ZuvuroStrings.StringNext", 'G', "@next", {}},
    {"ZuvuroStrings.StringHome", 'G', QString("index"), {}},
    {"ZuvuroStrings.StringSlideshow", 'G', "@slideshow", {}},
    {"ZuvuroFichiers.CopyrightPictureIndex", 'G', 0, {}},
    {"ZuvuroFichiers.CopyrightPictureName", '-', {}, {}},
    {"ZuvuroStrings.QuicktimeDuration", 'G', 0, {}},
    {"ZuvuroStrings.QuicktimeFramePerEffect", 'G', QString("10"), {}},
    {"ZuvuroStrings.EntetePiedPageImagesAsIndex", '-', {}, {}},
    {"ZuvuroStrings.ResizeImagesWhileAll", 'G', true, {}},
    // Kept by documents only, or given defaults only
    {"ZuvuroStrings.ThumbsAvailable", '-', {}, {}},
    {"ZuvuroStrings.PageTitle", '-', {}, {}},
    {"ZuvuroFichiers.MovieDir", 'G', QString("movies"), {}},
    {"ZuvuroStrings.Crea", 'G', QString(), {}},
    {"ZuvuroInterface.SelectedPrefTab", '-', {}, {}},
};

// Translates the table's letter into the registry's group. Whatever is neither P nor G, the dash
// included, becomes None.
Defaults Group(char by) {
    return by == 'P' ? Defaults::Preferences : by == 'G' ? Defaults::Gallery : Defaults::None;
}

class SettingsRegistryTest : public TestSupport::KeepsSettings<> {
  protected:
    // A fixed language keeps the translated defaults, such as the word for the next page, the same
    // on every machine.
    void SetUp() override { Localization::SetLanguage("en"); }
    void TearDown() override { Localization::SetLanguage({}); }
};

TEST_F(SettingsRegistryTest, EverySettingHasItsDefaultAndIfMissingValue) {
    // Equal counts, unique names in the registry and a lookup for each case tie table and registry
    // together, so a setting added to one side alone fails here.
    ASSERT_EQ(Rows().size(), std::size(kCases));
    std::set<QString> names;
    // The insertion reports false for a name already in the set. A second row of the same name
    // would make a lookup by name ambiguous.
    for (const Row &row : Rows())
        EXPECT_TRUE(names.insert(row.name).second) << row.name.toStdString() << " twice";
    for (const Case &c : kCases) {
        const Row *row = Find(c.name);
        // Fatal, unlike the checks that follow, because the row is dereferenced from here on.
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->defaults, Group(c.by)) << c.name;
        const Value def = DefaultOf(*row);
        // Compares the variant's position with the number of the enumerator, so the order of
        // Type's enumerators and that of Value's alternatives have to agree. Reordering one means
        // reordering the other.
        EXPECT_EQ(def.index(), size_t(row->type())) << c.name << ": default of another type";
        if (c.def.Given()) {
            // Variants are equal only when they hold the same alternative and the same value, so a
            // default of false does not pass for an expected 0.
            EXPECT_EQ(def, Resolve(c.def)) << c.name << " defaults to " << Show(def);
        }
        // A setting may be in the preferences and yet only be written there, never read back. Such
        // a row has no If-missing value to check.
        const bool read = row->InPreferences() && !row->writtenOnly;
        // Checks both directions: a setting that is read must have an If-missing value in the
        // table, and one that isn't must have none.
        EXPECT_EQ(read, c.ifMissing.Given()) << c.name;
        if (read) {
            EXPECT_EQ(row->ifMissing, Resolve(c.ifMissing))
                << c.name << " if missing is " << Show(row->ifMissing);
        }
    }
}

TEST_F(SettingsRegistryTest, DefaultsRoutinesAssignTheirGroupAndNothingElse) {
    // A value unlike any default in every setting, then each routine.
    auto unlike = [](const Row &row) -> Value {
        switch (row.type()) {
        case Type::Boolean:
            // A Boolean has just two values, so the only one unlike its default is the opposite,
            // and it has to be worked out for each row.
            return !std::get<bool>(DefaultOf(row));
        case Type::Integer:
            // None of the table's fixed numbers is -777. It also lies outside the bounds of
            // settings such as CellPadding (0 to 10), so the comparison below relies on a quiet
            // assignment storing it unclamped.
            return -777;
        case Type::Text:
            return QString("unlike");
        case Type::Colour:
            return C(1, 2, 3);
        }
        // Reached only by a type that has no case above.
        return {};
    };
    // Each routine gets a pass of its own, so that a setting assigned by the wrong one can be told
    // from a setting assigned by the right one.
    for (const char by : {'P', 'G'}) {
        // Refilled for each pass, because the first routine has replaced part of the values.
        // TypeGif, for one, goes from false to its default true in the P pass, and must be false
        // again for the G pass to show that it is left alone.
        for (const Row &row : Rows())
            AssignQuietly(row, unlike(row));
        if (by == 'P')
            ZuvuroFichiers::PrefsParDefaut();
        else
            ZuvuroFichiers::SettingsParDefaut();
        for (const Case &c : kCases) {
            const Row &row = *Find(c.name);
            if (c.name == QLatin1String("ZuvuroStrings.ThumbsAvailable"))
                continue; // run-time state, cleared by the preference defaults
            // NumberColumns has to hold -777 after the P routine and 5 after the G routine. A row
            // marked with a dash equals neither letter, so it must keep its filler in both passes
            // and its missing default is never resolved.
            const Value expected = c.by == by ? Resolve(c.def) : unlike(row);
            EXPECT_EQ(Current(row), expected) << c.name << " after the defaults " << by;
        }
    }
}

// --- Changed ------------------------------------------------------------------

// The names heard, in order.
struct Heard {
    // Declared before the subscription so that it is constructed first and destroyed last; the
    // listener can then never write to a list that is gone.
    QStringList names;
    // The listener holds the address of this object, so a Heard must stay where it was made and
    // not be copied or moved. Destroying it ends the subscription.
    Subscription subscription = Listen([this](const QString &name) { names << name; });
};

// A setting holding `before` is assigned `assigned`: a change or not.
struct ChangeCase {
    const char *name;
    // Put in place quietly before anybody listens, so it is never counted as a change.
    Value before;
    // May be of another type than the setting, to try the conversion as well as the comparison.
    Value assigned;
    // Stands for two things at once: what Assign has to return, and whether the listener has to
    // hear the name.
    bool changes;
};

// The assigned value is turned into the setting's own type before it is compared. So 2 becomes
// true for a Boolean, false becomes 0 for an Integer and 10 becomes "10" for a text. As a colour,
// 255 has only its lowest byte set, which is the blue one, and so equals rgb(0,0,255). A null and
// an empty QString count as the same text.
const ChangeCase kChanges[] = {
    {"ZuvuroStrings.TypeGif", true, true, false},
    {"ZuvuroStrings.TypeGif", true, false, true},
    {"ZuvuroStrings.TypeGif", true, QString("1"), false},     // the stored form of true
    {"ZuvuroStrings.TypeGif", false, QString("true"), false}, // only "1" is true
    {"ZuvuroStrings.TypeGif", false, 2, true},
    {"ZuvuroStrings.Taille", 100, 100, false},
    {"ZuvuroStrings.Taille", 100, QString("100 px"), false}, // the number at the start
    {"ZuvuroStrings.Taille", 100, 250, true},
    {"ZuvuroStrings.Taille", 0, false, false},
    {"ZuvuroStrings.PosInTable", QString("middle"), QString("middle"), false},
    {"ZuvuroStrings.PosInTable", QString("middle"), QString("Middle"), true}, // case counts
    {"ZuvuroStrings.PosInTable", QString(), QString(""), false},
    {"ZuvuroStrings.QuicktimeFramePerEffect", QString("10"), 10, false},
    {"ZuvuroHTML.ColorLink", C(0, 0, 255), C(0, 0, 255), false},
    {"ZuvuroHTML.ColorLink", C(0, 0, 255), C(0, 1, 255), true},
    {"ZuvuroHTML.ColorLink", C(0, 0, 255), 255, false}, // &h0000FF
};

TEST_F(SettingsRegistryTest, ChangedOncePerRealChangeAndNeverForTheSameValue) {
    for (const ChangeCase &c : kChanges) {
        const Row &row = *Find(c.name);
        // Has to come before the listener is made, or a registry that wrongly told of quiet
        // assignments would blur the count of the case itself.
        AssignQuietly(row, c.before);
        // Made anew for each case and cancelled at the end of the round, so names heard in one
        // case don't add to the next.
        Heard heard;
        EXPECT_EQ(Assign(row, c.assigned), c.changes) << c.name << " := " << Show(c.assigned);
        // Comparing with a whole list catches a wrong name and a second call as well as a missing
        // one.
        const QStringList once = c.changes ? QStringList{c.name} : QStringList{};
        EXPECT_EQ(heard.names, once) << c.name << " := " << Show(c.assigned);
        // The second try compares the converted value with what is now stored. After false := 2
        // the setting holds true, 2 again becomes true, and nothing changes.
        EXPECT_FALSE(Assign(row, c.assigned)) << "assigning it again changes nothing";
        EXPECT_EQ(heard.names, once) << c.name << " assigned again";
    }
}

TEST_F(SettingsRegistryTest, QuietAssignmentsAndTheDefaultsTellNobody) {
    // Listens from the start, so that each of the three quiet ways below would be caught: the
    // quiet assignment, the write to the global and the defaults.
    Heard heard;
    const Row &columns = *Find("ZuvuroStrings.NumberColumns");
    // The quiet assignment still returns true for a change and still reaches the global, as the
    // next line checks; only the telling is left out.
    EXPECT_TRUE(AssignQuietly(columns, 9));
    EXPECT_EQ(ZuvuroStrings::NumberColumns, 9);
    ZuvuroStrings::NumberColumns = 8; // straight to the global
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    // The routine took the value from 8 to 5, a real change, so the empty list below shows silence
    // where there was something to tell.
    EXPECT_EQ(ZuvuroStrings::NumberColumns, 5);
    EXPECT_TRUE(heard.names.isEmpty()) << heard.names.join(", ").toStdString();
}

TEST_F(SettingsRegistryTest, ListenersHearInTheirOrderUntilCancelled) {
    const Row &size = *Find("ZuvuroStrings.Taille");
    // Starts from 1 so that the assignments of 2, 3, 4 and 5 below all differ from the value held,
    // and each of them would be told to whoever listens.
    AssignQuietly(size, 1);
    QStringList calls;
    Subscription a = Listen([&](const QString &) { calls << "a"; });
    // Held by pointer so that the subscription can be destroyed in the middle of the test, while a
    // is ended by Cancel() and c is kept.
    auto b = std::make_unique<Subscription>(Listen([&](const QString &) { calls << "b"; }));
    Subscription c = Listen([&](const QString &) { calls << "c"; });
    Assign(size, 2);
    EXPECT_EQ(calls, (QStringList{"a", "b", "c"}));

    calls.clear();
    b.reset(); // destroyed
    a.Cancel();
    EXPECT_FALSE(a.Active());
    EXPECT_TRUE(c.Active());
    Assign(size, 3);
    EXPECT_EQ(calls, QStringList{"c"});

    calls.clear();
    // The move hands the listening over without a gap or a doubling: the next change must reach
    // the callback exactly once.
    Subscription moved = std::move(c);
    Assign(size, 4);
    EXPECT_EQ(calls, QStringList{"c"}) << "a moved subscription keeps listening";
    moved = Subscription();
    // The list isn't cleared before this change, so it still has the one "c" from the value 4. A
    // call for 5 would make it two.
    Assign(size, 5);
    EXPECT_EQ(calls, QStringList{"c"}) << "replacing it cancels it";
}

TEST_F(SettingsRegistryTest, ListenersMayCancelAndSubscribeWhileNotified) {
    const Row &size = *Find("ZuvuroStrings.Taille");
    AssignQuietly(size, 1);
    QStringList calls;
    // All four exist before the first Listen, because the first listener refers to second and
    // late, which are filled in only later. They come after calls, so they are destroyed before
    // the list their listeners write to.
    Subscription first, second, third, late;
    first = Listen([&](const QString &) {
        calls << "first";
        // The registry has to bear the removal of the very listener it is calling, and the
        // callback goes on using its captures after this line.
        first.Cancel();  // itself, while it runs
        second.Cancel(); // one not yet called
        if (!late.Active())
            late = Listen([&](const QString &) { calls << "late"; });
    });
    second = Listen([&](const QString &) { calls << "second"; });
    third = Listen([&](const QString &) { calls << "third"; });
    Assign(size, 2);
    // A cancellation takes effect at once, even for a listener whose turn was still to come,
    // whereas a new subscription doesn't join the round it was made in.
    EXPECT_EQ(calls, (QStringList{"first", "third"}));
    calls.clear();
    Assign(size, 3);
    // The first two are gone for good, and the late one comes after the third because it
    // subscribed after it.
    EXPECT_EQ(calls, (QStringList{"third", "late"})) << "the late one hears the next change";
}

TEST_F(SettingsRegistryTest, ChangesMadeByAListenerFollowTheOneUnderWay) {
    const Row &size = *Find("ZuvuroStrings.Taille");
    const Row &kind = *Find("ZuvuroStrings.Size4Thumbs");
    // Both start from values other than those assigned later (1 to 50, 0 to 3), so that each
    // assignment is a real change and is told.
    AssignQuietly(size, 1);
    AssignQuietly(kind, 0);
    QStringList calls;
    // The first listener keeps the measure in step with the size.
    Subscription keeper = Listen([&](const QString &name) {
        calls << "keeper:" + name;
        // The change of the second setting comes back to this same listener, so the name is
        // checked to make it act for the size alone.
        if (name == size.name)
            Assign(kind, 3);
    });
    Subscription other = Listen([&](const QString &name) { calls << "other:" + name; });
    Assign(size, 50);
    // Both listeners hear of the size before either hears of the second setting. Were the inner
    // change told on the spot, the order would be keeper:size, keeper:kind, other:kind,
    // other:size, and the last listener would learn of the effect before its cause.
    EXPECT_EQ(calls, (QStringList{"keeper:" + size.name, "other:" + size.name,
                                  "keeper:" + kind.name, "other:" + kind.name}));
}

TEST_F(SettingsRegistryTest, AListenerThatThrowsDoesNotStopLaterChanges) {
    const Row &size = *Find("ZuvuroStrings.Taille");
    AssignQuietly(size, 1);
    // A switch read by the listener at each call, so that the same subscription can fail for one
    // change and behave for the next.
    bool fail = true;
    Subscription thrower = Listen([&](const QString &) {
        if (fail)
            throw std::runtime_error("listener failed");
    });
    // Subscribed after the thrower, so the exception reaches Assign before this listener gets its
    // turn.
    Heard heard;
    // The exception isn't swallowed: it comes out of the Assign that set off the notification,
    // after the value has been stored.
    EXPECT_THROW(Assign(size, 2), std::runtime_error);
    EXPECT_EQ(ZuvuroStrings::Taille, 2) << "the change stands";
    fail = false;
    Assign(size, 3);
    // One name only, that of the change to 3; the change to 2 is not delivered late. Were the
    // registry still to count the broken round as under way, the change to 3 would wait in line
    // and the list would be empty.
    EXPECT_EQ(heard.names, QStringList{size.name});
}

} // namespace

// A number from a file lands where the drawer and the preferences window
// could have put it, whatever the file says: the extremes of a 32-bit
// Integer and a text that is no number.
TEST_F(SettingsRegistryTest, NumbersFromFilesAreHeldWithinTheWindowsBounds) {
    // Local to this test, where it hides the table's Case of the same name.
    struct Case {
        const char *setting;
        int lowest, highest;
    };
    // The bounds belong to the registry's rows and are written out here a second time, so a change
    // of a bound has to be made in both places. 1 << 20 is 1048576; a window's left edge may be
    // negative, its width may not.
    const Case cases[] = {
        {"ZuvuroHTML.CellPadding", 0, 10},
        {"ZuvuroStrings.NumberColumns", 1, 10},
        {"ZuvuroStrings.TextSize", 0, 8},
        {"ZuvuroFichiers.CopyrightTextSize", 0, 47},
        {"ZuvuroFichiers.CopyrightTransparency", 0, 100},
        {"ZuvuroStrings.QuicktimeDuration", 0, 19},
        {"ZuvuroStrings.QuicktimeFramePerEffect", 0, 240},
        {"ZuvuroFichiers.CopyrightPictureIndex", 0, 9999},
        {"ZuvuroInterface.DialogPrevLeft", -(1 << 20), 1 << 20},
        {"ZuvuroInterface.DialogPrevWidth", 0, 1 << 20},
    };
    for (const Case &c : cases) {
        const Row &row = *Find(c.setting);
        // Fatal because the bounds are dereferenced in the next lines, and a row may have none.
        ASSERT_TRUE(row.bounds) << c.setting;
        EXPECT_EQ(row.bounds->lowest, c.lowest) << c.setting;
        EXPECT_EQ(row.bounds->highest, c.highest) << c.setting;
        // What the file says against what must be stored. For NumberColumns, held within 1 and 10,
        // "0", "-1" and "abc" all give 1, since a text that is no number counts as 0 and is then
        // clamped. "99999999999999" doesn't fit in 32 bits and must give 10, not a wrapped number.
        const std::pair<QString, int> read[] = {
            {"0", std::clamp(0, c.lowest, c.highest)},
            {"-1", std::clamp(-1, c.lowest, c.highest)},
            {"2147483647", c.highest},
            {"-2147483648", c.lowest},
            {"99999999999999", c.highest},
            {"abc", std::clamp(0, c.lowest, c.highest)},
        };
        for (const auto &[text, expected] : read) {
            AssignFromFile(row, text);
            // Compared in the stored form because QuicktimeFramePerEffect keeps its number as a
            // text, while the other settings here are Integers.
            EXPECT_EQ(StoredText(Current(row)), QString::number(expected))
                << c.setting << " read as " << text.toStdString();
            // The value counts as the file's even where the bounds have replaced the number it
            // gave.
            EXPECT_EQ(OriginOf(row), Origin::File) << c.setting;
        }
        // Within the bounds, a number stays as the file gave it.
        AssignFromFile(row, QString::number(c.highest));
        EXPECT_EQ(StoredText(Current(row)), QString::number(c.highest)) << c.setting;
    }
}

// What a file gave stays the file's until the user sets it here, accepts
// it, or the defaults replace it.
TEST_F(SettingsRegistryTest, AFilesValueIsKnownAsTheFilesUntilTheProgramSetsIt) {
    const Row &folder = *Find("ZuvuroFichiers.IndexFolder");
    // Gives a known start: the defaults count as the program's own, whatever an earlier test left
    // behind.
    AssignDefaults(Defaults::Gallery);
    EXPECT_EQ(OriginOf(folder), Origin::Program);
    AssignFromFile(folder, QStringLiteral("/elsewhere"));
    EXPECT_EQ(OriginOf(folder), Origin::File);
    Assign(folder, QStringLiteral("/elsewhere")); // the same value: nobody changed it
    EXPECT_EQ(OriginOf(folder), Origin::File);
    // This time the value differs, so it is the user's choice and no longer the file's.
    Assign(folder, QStringLiteral("/chosen"));
    EXPECT_EQ(OriginOf(folder), Origin::Program);
    AssignFromFile(folder, QStringLiteral("/elsewhere"));
    // Accepting takes no new value: the file's text becomes the program's own without being
    // assigned again.
    Accept(folder);
    EXPECT_EQ(OriginOf(folder), Origin::Program);
    // Makes the value the file's once more; otherwise the origin would already be Program and the
    // last check would prove nothing about the defaults.
    AssignFromFile(folder, QStringLiteral("/elsewhere"));
    AssignDefaults(Defaults::Gallery);
    EXPECT_EQ(OriginOf(folder), Origin::Program);
}

// A name the code gives as a setting's is checked where it is used: a
// misspelt one is an error that names it, never a missing row reached.
TEST_F(SettingsRegistryTest, ANamedSettingIsCheckedAtItsFirstUse) {
    // Compares addresses, so both lookups have to lead to the same row and not to equal copies.
    EXPECT_EQ(&Named("ZuvuroStrings.Taille"), Find("ZuvuroStrings.Taille"));
    try {
        Named("ZuvuroStrings.Tailel");
        // Reached only when nothing was thrown. It records the failure without throwing a
        // NilObjectException, so the handler below can't hide it.
        ADD_FAILURE() << "a misspelt name was taken";
    } catch (const NilObjectException &e) {
        EXPECT_TRUE(e.Message().contains("ZuvuroStrings.Tailel")) << e.what();
    }
}

// Every setting the program names by a literal is one of the registry's, so
// that no such lookup fails at run time (the tests' own names fail their
// test).
TEST(SettingsNames, EveryNameTheProgramLooksUpIsASettings) {
    // Captures the text between the quotes, so SettingsRegistry::Find("ZuvuroStrings.Taille")
    // gives ZuvuroStrings.Taille. The \s* also spans a line break after the parenthesis. Calls
    // without the SettingsRegistry:: prefix, and names held in a variable, are not matched.
    static const QRegularExpression lookup(
        QStringLiteral(R"(SettingsRegistry::(?:Named|Find)\(\s*"([^"]*)\")"));
    int names = 0;
    // Collected rather than failed one by one, so that a single run lists all the wrong names with
    // their files.
    QStringList unknown;
    for (const char *folder : {"app", "batch", "core", "framework", "gallery", "persistence",
                               "platform", "plist", "ui", "widgets"}) {
        QDirIterator files(TestSupport::SourceDir() + "/" + folder, {"*.cpp", "*.h"}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            // The loop has no step of its own; m.next() in the body moves it on and must be called
            // once per round.
            for (auto m = lookup.globalMatch(text); m.hasNext();) {
                const QString name = m.next().captured(1);
                ++names;
                // The path is shown relative to the source folder, cutting its length and one more
                // character for the slash: with /src, the file /src/core/a.cpp becomes core/a.cpp.
                if (!Find(name))
                    unknown << file.fileName().mid(TestSupport::SourceDir().size() + 1) + ": " +
                                   name;
            }
        }
    }
    // Guards against an empty success: if the folders moved or the pattern stopped matching, no
    // name would be unknown either.
    EXPECT_GT(names, 0) << "the search finds the program's lookups";
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join("\n").toStdString();
}
