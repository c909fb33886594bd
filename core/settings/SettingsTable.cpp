// The rows of the settings registry.
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/LocalizedText.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <pwd.h>
#include <unistd.h>

namespace SettingsRegistry {

namespace {

// Available area of the main screen (without panels and docks); empty when
// the program runs without a screen.
QRect AvailableArea() {
    // Without a QGuiApplication (no application object yet, or a plain QCoreApplication) there are
    // no screens to ask about, so a default QRect comes back, whose left, top, width and height
    // are all 0. The places computed below then count from 0: PreviewTop, for one, gives 0 + 0 -
    // 311 = -311.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    const QList<QScreen *> screens = QGuiApplication::screens();
    // first() needs a list that is not empty, and a GUI application can find itself with no screen
    // attached.
    if (screens.isEmpty())
        return {};
    // The rectangle is in desktop coordinates, so its left and top need not be 0: a panel 25
    // pixels high along the top edge gives a top of 25. This is why the places below add to left()
    // and top() instead of using the width and height alone.
    return screens.first()->availableGeometry();
}

// The account's login name, from the user database by the real user id. An account with no entry
// there, or with an empty name, falls back to the USER environment variable, and the result is
// empty when that is unset too. The text is copied into the QString at once, since getpwuid
// returns storage that a later call may overwrite.
QString ShortUserName() {
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

// Window places by default: the browser window near the top left, the
// preview near the bottom right, the magnifier at the right.
Value PreviewTop() {
    // top() + height() is the edge just past the last row of pixels; QRect::bottom() would be one
    // less. With a top of 25 and a height of 875 the place is 25 + 875 - 311 = 589.
    const QRect a = AvailableArea();
    return a.top() + a.height() - 311;
}
Value PreviewLeft() {
    // The same measure from the right edge: an area starting at 0 and 1440 wide gives 1440 - 254 =
    // 1186.
    const QRect a = AvailableArea();
    return a.left() + a.width() - 254;
}
Value BrowserTop() {
    // Counted from the top edge only, so the height of the screen plays no part: a top of 25 gives
    // 91, and no screen at all gives 66.
    return AvailableArea().top() + 66;
}
Value BrowserLeft() {
    return AvailableArea().left();
}
Value ZoomTop() {
    return AvailableArea().top() + 150;
}
Value ZoomLeft() {
    // An area starting at 0 and 1440 wide gives 1040. Defaults are stored without passing through
    // Bounded, so on an area narrower than 400 the place is stored as computed, to the left of the
    // area.
    const QRect a = AvailableArea();
    return a.left() + a.width() - 400;
}

// The row that uses this is marked WrittenOnly, so the version reaches its global through the
// preferences' defaults and not from a preferences file.
Value Version() {
    return ZuvuroStrings::ApplicationMajorVersion();
}
// Shared by the four picture names: CadreName, BackPlaneName, NextPreviousName and HomeName. Each
// has an index row beside it whose default is 0, and both are gallery defaults, so one
// AssignDefaults(Defaults::Gallery) resets name and index together.
Value NoneName() {
    return ZuvuroStrings::NoneName();
}
// A function and not a text in the table, because the table is built once while the language may
// differ at each assignment. What gets stored is the finished text: a later change of language
// leaves the setting as it is until the defaults are assigned again.
Value PreviousText() {
    return Localization::GetLocalizedString(QStringLiteral("ZuvuroHTML.PrecedentHTML"));
}
Value NextText() {
    return Localization::GetLocalizedString(QStringLiteral("ZuvuroHTML.SuivantHTML"));
}
Value SlideshowText() {
    return ZuvuroStrings::SlideShowHTML();
}
Value Watermark() {
    // A user with the login name guest gets "guest ©". When no name can be found, the sign remains
    // with the space before it.
    return ShortUserName() + QStringLiteral(" ©");
}

// The explicit T matters: a default-constructed Value holds the Boolean false, its first
// alternative, whatever the type of the row. Here a text row gets an empty QString and an integer
// row gets 0.
template <class T> Value Empty() {
    return T{};
}

// Builds one row, column by column.
class R {
  public:
    template <class T> R(const char *name, T *global) {
        // The name arrives from VG_SETTING as module, dot, global. Other code looks rows up by
        // this text, and PreviewRule lists such names, so renaming a global means changing those
        // strings as well. A stale name in PreviewRule fails silently: the setting simply starts
        // to rebuild the preview at once.
        row_.name = QString::fromLatin1(name);
        // Only the address is kept, so building the table reads no setting. T must be one of the
        // four types of Variable, and the alternative it selects is what type() reports for the
        // row.
        row_.variable = global;
        // Both start as the type's own empty value, which is what DefaultOf answers for a row that
        // gets no default further down the chain.
        row_.defaultValue = Empty<T>();
        row_.ifMissing = Empty<T>();
    }
    // A mode is stored as its number.
    template <class E> R(const char *name, ModeSetting<E> *global) : R(name, &global->stored) {}

    // The preferences file's key and what a file without it gives.
    R &Key(const char *key, bool ifMissing) { return KeyValue(key, ifMissing); }
    // The literal's type picks the overload. A plain 0 could also become a Boolean or a null
    // pointer, but int is the exact match, so it is kept as a number.
    R &Key(const char *key, int ifMissing) { return KeyValue(key, ifMissing); }
    // Needed for more than convenience: without this overload a string literal would convert from
    // pointer to bool, and the row would quietly hold true instead of the text.
    R &Key(const char *key, const char *ifMissing) {
        return KeyValue(key, QString::fromUtf8(ifMissing));
    }
    // The previous version's resource.
    R &Win(int id) { return Previous(PreviousType::Window, id); }
    R &Str(int id) { return Previous(PreviousType::Strings, id); }

    // Defaults of the preferences (Pref) and of the gallery settings (Gal).
    R &Pref(bool v) { return By(Defaults::Preferences, v); }
    R &Pref(int v) { return By(Defaults::Preferences, v); }
    R &Pref(const char *v) { return By(Defaults::Preferences, QString::fromUtf8(v)); }
    // Takes the function itself, without calling it. A function name could also convert to bool,
    // but the match with this pointer type is better, so Pref(PreviewTop) lands here and not in
    // the Boolean overload.
    R &Pref(Value (*computed)()) { return Computed(Defaults::Preferences, computed); }
    R &Gal(bool v) { return By(Defaults::Gallery, v); }
    R &Gal(int v) { return By(Defaults::Gallery, v); }
    R &Gal(const char *v) { return By(Defaults::Gallery, QString::fromUtf8(v)); }
    // Each row given a colour default also names three resources in its Set column, one per
    // channel.
    R &Gal(Color v) { return By(Defaults::Gallery, v); }
    R &Gal(Value (*computed)()) { return Computed(Defaults::Gallery, computed); }

    // The settings set's resource, or a colour's three.
    R &Set(int id, const char *name) {
        // The other two entries keep their null names, and InSet looks at the first entry only, so
        // a single resource must always go there.
        row_.set[0] = {id, name};
        return *this;
    }
    R &Set(SetResource red, SetResource green, SetResource blue) {
        row_.set[0] = red;
        row_.set[1] = green;
        row_.set[2] = blue;
        return *this;
    }
    R &EmptyReads(const char *text) {
        // Only the pointer is kept, as with the keys and resource names, so the text must live as
        // long as the table; string literals do. In the table each such text repeats the row's
        // gallery default, and the two should be changed together.
        row_.emptyReadsAs = text;
        return *this;
    }
    R &Doc(DocumentPlace place, int id, const char *name) {
        // Independent of the other columns: SelectedSettingsName has a preferences key and a place
        // in documents, while PageTitle is kept by documents alone.
        row_.documentPlace = place;
        row_.documentId = id;
        row_.documentName = name;
        return *this;
    }
    R &Within(int lowest, int highest) {
        // lowest must not exceed highest, because Bounded hands both to std::clamp, which requires
        // that order. The limits act on values from files: for NumberColumns, 1 to 10, a stored 12
        // is read as 10 and a stored 0 as 1. Assign and the defaults do not consult them.
        row_.bounds = Row::Bounds{lowest, highest};
        return *this;
    }
    R &WrittenOnly() {
        // The row keeps its key and stays in Rows(), but PreferenceTable::Entries() leaves it out.
        row_.writtenOnly = true;
        return *this;
    }

    // Lets a chain stand directly in the braces of Build, where a Row is expected. The builder is
    // a temporary that lives until the list is complete, and the row is copied out of it.
    operator Row() const { return row_; }

  private:
    R &KeyValue(const char *key, Value ifMissing) {
        // A key that is not null is what makes InPreferences() true, so this call alone puts a row
        // among the preferences. The value for a missing key is kept in the type it was written
        // in; conversion to the global's type happens when it is stored.
        row_.preferencesKey = key;
        row_.ifMissing = std::move(ifMissing);
        return *this;
    }
    R &Previous(PreviousType type, int id) {
        // The id means something only together with the type: PreviewHTMLTop is Win(4) and TypeSup
        // is Str(4), two different resources.
        row_.previousType = type;
        row_.previousId = id;
        return *this;
    }
    R &By(Defaults group, Value v) {
        // A row belongs to one group, so a second Pref or Gal in a chain would replace the first.
        // The value may differ in type from the global, because Store converts it.
        row_.defaults = group;
        row_.defaultValue = std::move(v);
        return *this;
    }
    R &Computed(Defaults group, Value (*computed)()) {
        // defaultValue keeps the type's empty value here, and DefaultOf never reaches it: a
        // function, once set, is called each time and takes precedence over the fixed value.
        row_.defaults = group;
        row_.computedDefault = computed;
        return *this;
    }

    // A column left out of the chain leaves the initial value from Row: no defaults group, no key,
    // no earlier resource, no set or document resource, no bounds.
    Row row_;
};

// The row's name and its global, spelled once.
#define VG_SETTING(module, global) #module "." #global, &module::global

// Window places and sizes: far beyond any screen, yet far from where adding
// two of them could overflow.
constexpr int kFarthestPlace = 1 << 20;

constexpr Color kBlack = Color::RGB(0, 0, 0);
constexpr Color kWhite = Color::RGB(255, 255, 255);
constexpr Color kRed = Color::RGB(255, 0, 0);

// One setting a line, so that the columns read down the table.
// clang-format off
std::vector<Row> Build() {
    using P = DocumentPlace;
    // Key and Pref serve different cases: DialogPrevWidth becomes 0 when a file lacks its key but
    // 642 when the defaults are assigned. A row with a Key and no Pref, such as StartNumbering,
    // keeps its value through the defaults. The order follows the stored files, so a new row
    // belongs at its place in its section. The spellings in Key and Set are those of the files and
    // may differ from the global's name: ExtMOV is stored as "ExtMoV" and Taille as "Size".
    // Changing one would stop existing files from matching it.
    return {
        // --- The preferences, in the order the preferences file is written --
        R(VG_SETTING(ZuvuroStrings, PreviewHTMLTop)).Key("PreviewHTMLTop", 0).Win(4).Pref(PreviewTop).Within(-kFarthestPlace, kFarthestPlace),
        R(VG_SETTING(ZuvuroStrings, PreviewHTMLLeft)).Key("PreviewHTMLLeft", 0).Win(5).Pref(PreviewLeft).Within(-kFarthestPlace, kFarthestPlace),
        R(VG_SETTING(ZuvuroStrings, ShowSettingsWindow)).Key("ShowSettingsWindow", true).Win(6).Pref(true),
        R(VG_SETTING(ZuvuroStrings, ShowPreviewWindow)).Key("ShowPreviewWindow", true).Win(7).Pref(true),
        R(VG_SETTING(ZuvuroInterface, DialogPrevTop)).Key("DialogPrevTop", 0).Win(11).Pref(BrowserTop).Within(-kFarthestPlace, kFarthestPlace),
        R(VG_SETTING(ZuvuroInterface, DialogPrevLeft)).Key("DialogPrevLeft", 0).Win(12).Pref(BrowserLeft).Within(-kFarthestPlace, kFarthestPlace),
        R(VG_SETTING(ZuvuroInterface, DialogPrevWidth)).Key("DialogPrevWidth", 0).Win(13).Pref(642).Within(0, kFarthestPlace),
        R(VG_SETTING(ZuvuroInterface, DialogPrevHeight)).Key("DialogPrevHeight", 0).Win(14).Pref(430).Within(0, kFarthestPlace),
        R(VG_SETTING(ZuvuroInterface, DialogPrevFoldersSlider)).Key("DialogPrevFoldersSlider", 0).Win(15).Pref(187).Within(0, kFarthestPlace),
        R(VG_SETTING(ZuvuroInterface, DialogPrevFilesSlider)).Key("DialogPrevFilesSlider", 0).Win(16).Pref(400).Within(0, kFarthestPlace),
        R(VG_SETTING(ZuvuroStrings, PreviewHTMLHeight)).Key("PreviewHTMLHeight", 0).Win(17).Within(0, kFarthestPlace),
        R(VG_SETTING(ZuvuroStrings, PreviewHTMLWidth)).Key("PreviewHTMLWidth", 0).Win(18).Within(0, kFarthestPlace),
        R(VG_SETTING(ZuvuroInterface, ZoomWindowTop)).Key("ZoomWindowTop", 0).Win(21).Pref(ZoomTop).Within(-kFarthestPlace, kFarthestPlace),
        R(VG_SETTING(ZuvuroInterface, ZoomWindowLeft)).Key("ZoomWindowLeft", 0).Win(22).Pref(ZoomLeft).Within(-kFarthestPlace, kFarthestPlace),
        R(VG_SETTING(ZuvuroStrings, FloatToolsTop)).Key("FloatToolsTop", 0).Win(23).Within(-kFarthestPlace, kFarthestPlace),
        R(VG_SETTING(ZuvuroStrings, FloatToolsLeft)).Key("FloatToolsLeft", 0).Win(24).Within(-kFarthestPlace, kFarthestPlace),
        R(VG_SETTING(ZuvuroStrings, ShowToolsWindow)).Key("ShowToolsWindow", true).Win(25),
        R(VG_SETTING(ZuvuroStrings, Version)).Key("version", 0).Set(0, "version").Pref(Version).WrittenOnly(),
        R(VG_SETTING(ZuvuroStrings, TypeGif)).Key("typegif", true).Str(2).Pref(true),
        R(VG_SETTING(ZuvuroStrings, TypeJPG)).Key("typejpg", true).Str(3).Pref(true),
        R(VG_SETTING(ZuvuroStrings, TypeSup)).Key("typesup", "").Str(4).Pref(""),
        R(VG_SETTING(ZuvuroStrings, ExtGif)).Key("extgif", true).Str(5).Pref(true),
        R(VG_SETTING(ZuvuroStrings, ExtJPG)).Key("extJPG", true).Str(6).Pref(true),
        R(VG_SETTING(ZuvuroStrings, ExtSup)).Key("extsup", "").Str(7).Pref(""),
        R(VG_SETTING(ZuvuroStrings, Brows)).Key("brows", "sfri").Str(8).Pref("sfri"),
        R(VG_SETTING(ZuvuroStrings, small)).Key("small", "small").Str(12).Pref("small"),
        R(VG_SETTING(ZuvuroStrings, after)).Key("after", true).Str(13).Pref(true),
        R(VG_SETTING(ZuvuroFichiers, ImageQualitySave)).Key("ImageQualitySave", 512).Str(30).Pref(512).Within(0, 1024),
        R(VG_SETTING(ZuvuroFichiers, ImagesKind)).Key("ImagesKind", "").Str(33).Pref(""),
        R(VG_SETTING(ZuvuroStrings, NumChiffres)).Key("NumChiffres", 2).Str(37).Pref(2).Within(1, 5),
        R(VG_SETTING(ZuvuroStrings, StartNumbering)).Key("StartNumbering", 1).Str(38).Within(-999, 9999),
        R(VG_SETTING(ZuvuroStrings, BoolTypeSup)).Key("BoolTypeSup", false).Str(42).Pref(false),
        R(VG_SETTING(ZuvuroStrings, BoolExtSup)).Key("BoolExtSup", false).Str(43).Pref(false),
        R(VG_SETTING(ZuvuroStrings, SettingsPrefTab)).Key("SettingsPrefTab", 0).Str(47),
        R(VG_SETTING(ZuvuroHTML, Support)).Key("Support", true).Str(48).Pref(true),
        R(VG_SETTING(ZuvuroStrings, BackupImages)).Key("BackupImages", false).Str(51).Pref(false),
        R(VG_SETTING(ZuvuroStrings, ExtPNG)).Key("ExtPNG", true).Str(53).Pref(true),
        R(VG_SETTING(ZuvuroStrings, TypePNG)).Key("TypePNG", true).Str(54).Pref(true),
        R(VG_SETTING(ZuvuroStrings, ExtMOV)).Key("ExtMoV", true).Str(57).Pref(true),
        R(VG_SETTING(ZuvuroStrings, TypeMooV)).Key("TypeMooV", true).Str(58).Pref(true),
        R(VG_SETTING(ZuvuroStrings, AutomaticSaving)).Key("AutomaticSaving", false).Str(59).Pref(false),
        R(VG_SETTING(ZuvuroStrings, NeverSaveVNPDocs)).Key("NeverSaveVNPDocs", false).Str(60).Pref(false),
        R(VG_SETTING(ZuvuroInterface, DoNotShowAssistantAtStartup)).Key("DoNotShowAssistantAtStartup", false).Str(61).Pref(false),
        R(VG_SETTING(ZuvuroInterface, FitIfBigger)).Key("FitIfBigger", true).Str(62).Pref(true),
        R(VG_SETTING(ZuvuroInterface, FitIfSmaller)).Key("FitIfSmaller", false).Str(63).Pref(false),
        R(VG_SETTING(ZuvuroInterface, ShowDiaporamaFitToScreen)).Key("ShowDiaporamaFitToScreen", true).Str(64).Pref(true),
        R(VG_SETTING(ZuvuroInterface, DiaporamaPeriod)).Key("DiaporamaPeriod", 2).Str(65).Pref(2).Within(0, 7),
        R(VG_SETTING(ZuvuroStrings, SelectedSettingsNumber)).Key("SelectedSettingsNumber", 0).Str(66).Doc(P::AfterSet, 4, "SettingsNumber"),
        R(VG_SETTING(ZuvuroStrings, SelectedSettingsName)).Key("SelectedSettingsName", "").Str(67).Doc(P::AfterSet, 3, "SettingsName"),
        R(VG_SETTING(ZuvuroStrings, extMPG)).Key("ExtMPG", true).Str(68).Pref(true),
        R(VG_SETTING(ZuvuroStrings, typeMPEG)).Key("TypeMPEG", true).Str(69).Pref(true),
        R(VG_SETTING(ZuvuroStrings, extAVI)).Key("ExtAVI", true).Str(70).Pref(true),
        R(VG_SETTING(ZuvuroStrings, typeDAVI)).Key("TypeDAVI", true).Str(71).Pref(true),
        R(VG_SETTING(ZuvuroStrings, ToolsPrefTab)).Key("ToolsPrefTab", 0).Str(72),
        R(VG_SETTING(ZuvuroInterface, DoNotShowFullscreenHelp)).Key("DoNotShowFullscreenHelp", false).Str(73).Pref(false),

        // --- The gallery settings, in the order of the settings set ---------
        R(VG_SETTING(ZuvuroStrings, Size4Pics)).Set(6, "HeightAll").Gal(2),
        R(VG_SETTING(ZuvuroStrings, TailleAll)).Set(7, "SizeAll").Gal(512).Within(0, 16384),
        R(VG_SETTING(ZuvuroStrings, PutTargetWindow)).Set(8, "PutTargetWindow").Gal(0),
        R(VG_SETTING(ZuvuroStrings, Taille)).Set(9, "Size").Gal(100).Within(0, 200),
        R(VG_SETTING(ZuvuroStrings, Size4Thumbs)).Set(10, "Height").Gal(2),
        R(VG_SETTING(ZuvuroStrings, HTMLDescription)).Set(12, "HTMLDescription").Gal(""),
        R(VG_SETTING(ZuvuroStrings, Keywords)).Set(13, "Keywords").Gal(""),
        R(VG_SETTING(ZuvuroHTML, ColorTitle)).Set({14, "RedTitle"}, {15, "GreenTitle"}, {17, "BlueTitle"}).Gal(kRed),
        R(VG_SETTING(ZuvuroStrings, CreaMin)).Set(16, "creamin").Gal(true),
        R(VG_SETTING(ZuvuroHTML, ColorHTML)).Set({18, "RedHTML"}, {19, "GreenHTML"}, {20, "BlueHTML"}).Gal(kWhite),
        R(VG_SETTING(ZuvuroHTML, ColorTEXT)).Set({21, "RedTEXT"}, {22, "GreenTEXT"}, {23, "BlueTEXT"}).Gal(kBlack),
        R(VG_SETTING(ZuvuroStrings, TitlePut)).Set(24, "titleput").Gal(true),
        R(VG_SETTING(ZuvuroStrings, TextSize)).Set(25, "TextSize").Gal(4).Within(0, 8),
        R(VG_SETTING(ZuvuroStrings, police)).Set(26, "Font").Gal(0),
        R(VG_SETTING(ZuvuroHTML, ColorLink)).Set({27, "RedLink"}, {28, "GreenLink"}, {29, "BlueLink"}).Gal(Color::RGB(0, 0, 255)),
        R(VG_SETTING(ZuvuroHTML, ColorLinkVisit)).Set({30, "RedLinkVisit"}, {31, "GreenLinkVisit"}, {32, "BlueLinkVisit"}).Gal(Color::RGB(255, 0, 255)),
        R(VG_SETTING(ZuvuroStrings, ThumbsInTable)).Set(34, "ThumbsInTable").Gal(true),
        R(VG_SETTING(ZuvuroStrings, NumberColumns)).Set(35, "NumberColumns").Gal(5).Within(1, 10),
        R(VG_SETTING(ZuvuroStrings, ThumbsBorder)).Set(36, "ThumbsBorder").Gal(1).Within(0, 10),
        R(VG_SETTING(ZuvuroStrings, PutDescription)).Set(37, "PutDescription").Gal(true),
        R(VG_SETTING(ZuvuroFichiers, ImagesAndTexts)).Set(38, "ImagesAndTexts").Gal(true),
        R(VG_SETTING(ZuvuroStrings, TableBorder)).Set(39, "TableBorder").Gal(0).Within(0, 10),
        R(VG_SETTING(ZuvuroStrings, FilesSizes)).Set(40, "FilesSizes").Gal(true),
        R(VG_SETTING(ZuvuroFichiers, ImagesDimensions)).Set(41, "ImagesDimensions").Gal(true),
        R(VG_SETTING(ZuvuroFichiers, ImageQualityAll)).Set(43, "ImageQualityAll").Gal(512).Within(0, 1024),
        R(VG_SETTING(ZuvuroFichiers, ImageQuality)).Set(44, "ImageQuality").Gal(512).Within(0, 1024),
        R(VG_SETTING(ZuvuroStrings, PosInTable)).Set(45, "PosInTable").Gal("middle"),
        R(VG_SETTING(ZuvuroHTML, Entete)).Set(47, "Header").Gal(""),
        R(VG_SETTING(ZuvuroStrings, HTMLinEntetePiedPage)).Set(48, "HTMLinHeaderFooter").Gal(true),
        R(VG_SETTING(ZuvuroStrings, TitleAsBanner)).Set(49, "TitleAsBanner").Gal(true),
        R(VG_SETTING(ZuvuroHTML, PiedPage)).Set(50, "PiedPage").Gal(""),
        R(VG_SETTING(ZuvuroStrings, LimitImagePage)).Set(51, "LimitImagePage").Gal(true),
        R(VG_SETTING(ZuvuroStrings, NumberImagePage)).Set(52, "NumberImagePage").Gal(20),
        R(VG_SETTING(ZuvuroFichiers, CopyrightColor)).Set({54, "RedCopyright"}, {53, "GreenCopyright"}, {55, "BlueCopyright"}).Gal(kBlack),
        R(VG_SETTING(ZuvuroFichiers, CopyrightTextSize)).Set(56, "CopyrightTextSize").Gal(20).Within(0, 47),
        R(VG_SETTING(ZuvuroFichiers, CopyrightPolice)).Set(57, "CopyrightPolice").Gal(0),
        R(VG_SETTING(ZuvuroFichiers, CopyrightPosition)).Set(58, "CopyrightPosition").Gal(6),
        R(VG_SETTING(ZuvuroFichiers, CopyrightString)).Set(59, "Copyright").Gal(Watermark),
        R(VG_SETTING(ZuvuroHTML, ColorLinkActif)).Set({61, "RedLinkActif"}, {60, "GreenLinkActif"}, {62, "BlueLinkActif"}).Gal(kRed),
        R(VG_SETTING(ZuvuroStrings, PutColorhtml)).Set(63, "PutColorHtml").Gal(true),
        R(VG_SETTING(ZuvuroStrings, PutColorText)).Set(64, "PutColorText").Gal(true),
        R(VG_SETTING(ZuvuroStrings, PutColorLien)).Set(65, "PutColorLien").Gal(true),
        R(VG_SETTING(ZuvuroStrings, PutColorLienVisit)).Set(66, "PutColorLienVisit").Gal(true),
        R(VG_SETTING(ZuvuroStrings, PutColorLienActif)).Set(67, "PutColorLienActif").Gal(true),
        R(VG_SETTING(ZuvuroFichiers, ColorBackTitle)).Set({69, "RedColorBackTitle"}, {68, "GreenColorBackTitle"}, {70, "BlueColorBackTitle"}).Gal(kWhite),
        R(VG_SETTING(ZuvuroFichiers, PutColorBackTitle)).Set(71, "PutColorBackTitle").Gal(true),
        R(VG_SETTING(ZuvuroStrings, PutColorTitle)).Set(72, "PutColorTitle").Gal(true),
        R(VG_SETTING(ZuvuroFichiers, HTMLBackAsBannerBack)).Set(73, "HTMLBackAsBannerBack").Gal(true),
        R(VG_SETTING(ZuvuroHTML, ImagesInHTML)).Set(74, "ImagesInHTML").Gal(1),
        R(VG_SETTING(ZuvuroHTML, LinksInImageHTML)).Set(75, "LinksInImageHTML").Gal(2),
        R(VG_SETTING(ZuvuroHTML, LinksOnImages)).Set(76, "LinksOnImages").Gal(3),
        R(VG_SETTING(ZuvuroFichiers, CadreName)).Set(77, "FrameName").Gal(NoneName),
        R(VG_SETTING(ZuvuroFichiers, CadreIndex)).Set(78, "FrameIndex").Gal(0),
        R(VG_SETTING(ZuvuroHTML, HeadHead)).Set(79, "HeadHead").Gal(""),
        R(VG_SETTING(ZuvuroHTML, CellPadding)).Set(80, "CellPadding").Gal(2).Within(0, 10),
        R(VG_SETTING(ZuvuroHTML, CellSpacing)).Set(81, "CellSpacing").Gal(2).Within(0, 10),
        R(VG_SETTING(ZuvuroHTML, ImagesBorder)).Set(82, "ImagesBorder").Gal(1).Within(0, 10),
        R(VG_SETTING(ZuvuroHTML, FilesSizesInImage)).Set(83, "FilesSizesInImage").Gal(true),
        R(VG_SETTING(ZuvuroHTML, ImagesAndTextsInImage)).Set(84, "ImagesAndTextsInImage").Gal(true),
        R(VG_SETTING(ZuvuroHTML, ImagesDimensionsInImage)).Set(85, "ImagesDimensionsInImage").Gal(true),
        R(VG_SETTING(ZuvuroHTML, PutDescriptionInImage)).Set(86, "PutDescriptionInImage").Gal(true),
        R(VG_SETTING(ZuvuroFichiers, BackPlaneName)).Set(87, "BackPlaneName").Gal(NoneName),
        R(VG_SETTING(ZuvuroFichiers, BackPlaneIndex)).Set(88, "BackPlaneIndex").Gal(0),
        R(VG_SETTING(ZuvuroHTML, BackPlaneFixed)).Set(89, "BackPlaneFixed").Gal(true),
        R(VG_SETTING(ZuvuroFichiers, CopyrightTransparency)).Set(90, "CopyrightTransparency").Gal(5).Within(0, 100),
        R(VG_SETTING(ZuvuroHTML, TitleInImage)).Set(91, "TitleInImage").Gal(true),
        R(VG_SETTING(ZuvuroHTML, PersonnalizedLink)).Set(92, "PersonnalizedLink").Gal(""),
        R(VG_SETTING(ZuvuroFichiers, NextPreviousName)).Set(93, "NextPreviousName").Gal(NoneName),
        R(VG_SETTING(ZuvuroFichiers, NextPreviousIndex)).Set(94, "NextPreviousIndex").Gal(0),
        R(VG_SETTING(ZuvuroFichiers, HomeName)).Set(95, "HomeName").Gal(NoneName),
        R(VG_SETTING(ZuvuroFichiers, HomeIndex)).Set(96, "HomeIndex").Gal(0),
        R(VG_SETTING(ZuvuroHTML, InsertTextWhenNoImage)).Set(97, "InsertTextWhenNoImage").Gal(true),
        R(VG_SETTING(ZuvuroStrings, minidir)).Set(98, "minidir").EmptyReads("mini").Gal("mini"),
        R(VG_SETTING(ZuvuroStrings, htmldir)).Set(99, "htmldir").EmptyReads("html").Gal("html"),
        R(VG_SETTING(ZuvuroFichiers, FilesFolderName)).Set(100, "FilesFolderName").EmptyReads("files").Gal("files"),
        R(VG_SETTING(ZuvuroFichiers, SkippedFolderName)).Set(101, "SkippedFolderName").EmptyReads("skipped").Gal("skipped"),
        R(VG_SETTING(ZuvuroFichiers, OriginalsFolderName)).Set(102, "OriginalsFolderName").EmptyReads("originals").Gal("originals"),
        R(VG_SETTING(ZuvuroFichiers, IndexName)).Set(103, "IndexName").EmptyReads("index.html").Gal("index.html"),
        R(VG_SETTING(ZuvuroFichiers, IndexFolder)).Set(104, "IndexFolder").EmptyReads(":").Gal(":"),
        R(VG_SETTING(ZuvuroStrings, MakeSlideshow)).Set(105, "MakeSlideshow").Gal(true),
        R(VG_SETTING(ZuvuroStrings, HTMLSlideShowDelay)).Set(106, "HTMLSlideShowDelay").Gal(3).Within(0, 12),
        R(VG_SETTING(ZuvuroStrings, StringPrevious)).Set(107, "StringPrevious").Gal(PreviousText),
        R(VG_SETTING(ZuvuroStrings, StringNext)).Set(108, "StringNext").Gal(NextText),
        R(VG_SETTING(ZuvuroStrings, StringHome)).Set(109, "StringHome").Gal("index"),
        R(VG_SETTING(ZuvuroStrings, StringSlideshow)).Set(110, "StringSlideshow").Gal(SlideshowText),
        R(VG_SETTING(ZuvuroFichiers, CopyrightPictureIndex)).Set(111, "CopyrightPictureIndex").Gal(0).Within(0, 9999),
        // Kept in step with its index by the drawer; the defaults leave it.
        R(VG_SETTING(ZuvuroFichiers, CopyrightPictureName)).Set(1111, "CopyrightPictureName"),
        R(VG_SETTING(ZuvuroStrings, QuicktimeDuration)).Set(112, "QuicktimeDuration").Gal(0).Within(0, 19),
        R(VG_SETTING(ZuvuroStrings, QuicktimeFramePerEffect)).Set(113, "QuicktimeFramePerEffect").Gal("10").Within(0, 240),
        R(VG_SETTING(ZuvuroStrings, EntetePiedPageImagesAsIndex)).Set(114, "EntetePiedPageImagesAsIndex"),
        R(VG_SETTING(ZuvuroStrings, ResizeImagesWhileAll)).Set(115, "ResizeImagesWhileAll").Gal(true),

        // --- Kept by documents only, or by nothing but given defaults --------
        R(VG_SETTING(ZuvuroStrings, ThumbsAvailable)).Doc(P::Head, 2, "ThumbsAvailable"),
        R(VG_SETTING(ZuvuroStrings, PageTitle)).Doc(P::BeforeSet, 11, "PageTitle"),
        R(VG_SETTING(ZuvuroFichiers, MovieDir)).Gal("movies"),
        R(VG_SETTING(ZuvuroStrings, Crea)).Gal(""),
        // The page the preferences window opens on; kept for the run only.
        R(VG_SETTING(ZuvuroInterface, SelectedPrefTab)),
    };
}
// clang-format on

#undef VG_SETTING

} // namespace

// Built at the first call and never changed, so the address of a row holds for the rest of the
// run. Find's map, the set of settings that came from a file and PreferenceTable's references all
// depend on that. A copied Row has another address: OriginOf would not recognise it, even though
// its variable still points to the same global.
const std::vector<Row> &Rows() {
    static const std::vector<Row> rows = Build();
    return rows;
}

} // namespace SettingsRegistry
