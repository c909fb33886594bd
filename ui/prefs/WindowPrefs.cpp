/*
 * Builds and runs a five-page preferences window from one table: Table() lists the controls with
 * their places, settings and handlers, and a binder ties the rows that name a setting to the
 * settings registry. Event_Open fills the controls from the settings, and a registry subscription
 * fills them again when a setting changes. PushSave_Action checks the entries, has the binder
 * store them and then writes the preferences file. The browser and program codes are different:
 * their radio buttons and typed fields assign them at once, so the window remembers the codes it
 * opened with and puts them back on Cancel or on the close command. ShowPreferencesWithin runs a
 * single such window modally, or brings it forward when it is already visible.
 */
#include "ui/prefs/WindowPrefs.h"

#include "core/host/Questions.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/AppIcons.h"
#include "core/images/FolderLoader.h"
#include "core/images/FolderRules.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/forms/FormRows.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/DragItem.h"
#include "framework/ui/EditFieldChiifres.h"
#include "framework/ui/GroupBox.h"
#include "framework/ui/Menu.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/TabPanel.h"
#include "persistence/Preferences.h"

#include <QBuffer>
#include <QDebug>
#include <QHash>
#include <QWidget>
#include <climits>
#include <variant>

namespace {

// Registry names of the two codes assigned outside the binder. Table() names the same two settings
// for its rows, so a renamed setting must be changed in both places.
const char kBrows[] = "ZuvuroStrings.Brows";
const char kImagesKind[] = "ZuvuroFichiers.ImagesKind";

// The browser and program codes follow their controls at once, through the
// registry like every other setting.
void AssignCode(const char *setting, const QString &code) {
    // Going through the registry rather than setting the variable lets its followers, this window
    // among them, hear of the new code.
    SettingsRegistry::Assign(SettingsRegistry::Named(setting), code);
}

// The order must match the rows of PopupMenuBrowser and PopupMenuProgram in Table(), because
// Event_Open uses a code's index here as the row to select. "MOSS" is index 2, and row 2 is
// "Netscape (MOSS)". A code missing from its list is treated as one typed by hand.
const QStringList kBrowserCodes = {"sfri", "MSIE", "MOSS", "OWEB", "MOZB"};
const QStringList kProgramCodes = {"prvw", "GKON", "ogle", "8BIM"};

// The thumbnail affix goes into file names: it must stay within one name,
// and even the shortest picture name must keep within the name limit with it.
bool AffixFits(const QString &affix) {
    // A slash would turn the thumbnail name into a path, and a null character would end the name
    // early for the file system. An empty affix passes this test.
    if (affix.contains(QLatin1Char('/')) || affix.contains(QChar(0)))
        return false;
    // "a.jpg" stands for the shortest picture name, one letter and an extension. An affix too long
    // even for that name could fit no picture, so it is refused at Save instead of failing on each
    // file.
    return !FolderRules::NameTooLongForThumb(QStringLiteral("a.jpg"), affix, INT_MAX);
}

// Shorthand for a translated string with a built-in text to go with its key. The default is read
// as UTF-8, so it may hold accented letters; the key is read as Latin-1 and should stay plain
// ASCII.
QString Catalogue(const char *key, const char *defaultText) {
    return Localization::GetLocalizedString(QString::fromLatin1(key),
                                            QString::fromUtf8(defaultText));
}

// The periods of the automatic slideshow, one row each, with the unit the
// language writes ("1 sec", "1 s").
std::vector<FormText> SlideshowPeriods() {
    // The rows are bound by position, not by the seconds they show: "10 sec" is row 5, counting
    // from 0. Inserting or reordering periods therefore changes what an already stored setting
    // means.
    std::vector<FormText> rows;
    // A translation must keep the %1 mark. Without it arg() has nothing to replace, and the seven
    // rows would read the same. The number is written with the digits of the current locale.
    for (int seconds : {1, 2, 3, 4, 5, 10, 20})
        rows.emplace_back(Catalogue("WindowPrefs.Seconds", "%1 sec")
                              .arg(Localization::Locale().toString(seconds)));
    return rows;
}

} // namespace

// Gets the creator code out of a pop-up row such as "Safari (sfri)": the text has 13 characters,
// so mid(8, 4) gives "sfri". Each row of the two program pop-ups must therefore end with a
// four-character code and one closing parenthesis. A text shorter than five characters, such as
// that of a pop-up with no row selected, gives an empty code.
QString WindowPrefsWindow::RowCode(const QString &rowText) {
    // The four characters before the closing parenthesis.
    return rowText.size() >= 5 ? rowText.mid(rowText.size() - 5, 4) : QString();
}

// Describes the whole window as data. The small functions at the top make the repeated kinds of
// rows, and the rows are then appended page by page. Names given here are looked up as strings by
// Get() in the handlers and by the binder calls in Event_Open, so renaming a row means changing
// those strings too.
FormTable WindowPrefsWindow::Table() {
    using Forms::CheckRow;
    using Forms::Key;
    using Forms::Kind;
    using Forms::LabelRow;
    using Forms::Member;
    using Forms::On;
    using Forms::Run;
    using Forms::Setting;
    using Forms::Setup;
    using Forms::With;
    using W = WindowPrefsWindow;
    // These names serve twice, as the name of a container's own row and as the parent named by the
    // rows inside it. Sharing one string keeps the two from drifting apart.
    const QString tab = QStringLiteral("TabPanelSection");
    const QString html = QStringLiteral("GroupBoxHTMLType");
    const QString gen = QStringLiteral("GroupBoxGenImage");
    const QString types = QStringLiteral("GroupBoxFileTypes");
    const QString zoom = QStringLiteral("GroupBoxSlideShowZoom");
    const FormFont small10{.Family = QStringLiteral("System"), .Size = 10};
    // Type and creator codes are four characters long, so their fields stop there. The extension
    // field, edit 1, does not get this limit.
    const auto limit4 = Setup<edit>([](edit &e) { e.SetLimitText(4); });
    // Makes a fresh list on each call, because every field of the array needs its own copy. The
    // handlers are shared and tell the fields apart by index.
    auto editHandlers = [] {
        return std::vector<FormHandler>{On(&EditField::DropObject, &W::edit_DropObject),
                                        On(&EditField::Open, &W::edit_Open),
                                        On(&EditField::TextChange, &W::edit_TextChange)};
    };
    // A frame built after controls that lie within it but belong to the
    // page goes below them, so that it covers neither their look nor their
    // clicks.
    auto group = [](const QString &name, FormPlace place, FormText text) -> FormRow {
        // The frame is lowered in Setup, once its control exists. A control without a widget is
        // left as it is.
        return {.Name = name,
                .Kind = Kind<GroupBox>(),
                .Place = place,
                .Text = std::move(text),
                .Setup = Setup<GroupBox>([](GroupBox &g) {
                    if (QWidget *w = g.Widget())
                        w->lower();
                })};
    };
    // The members of the control arrays that pick a code: a radio button
    // between the pop-up and the field for a code typed in, the field.
    auto codeRadio = [](const char *name, int index, ControlKind kind, FormPlace place,
                        FormText spoken, FormSetting setting, FormHandler action) -> FormRow {
        // Both radio buttons of a pair start unselected. Event_Open selects one of them: index 0
        // when the stored code is in the list, index 1 when it is not.
        return {.Name = QString::fromLatin1(name),
                .Index = index,
                .Kind = std::move(kind),
                .Place = place,
                .Spoken = std::move(spoken),
                .Value = 0,
                .Setting = std::move(setting),
                .Handlers = {std::move(action)}};
    };
    // The four fields form one array named "edit", and the handlers depend on the index: 0 is the
    // extra type code, 1 the extra extension, 2 the browser code and 3 the program code.
    auto codeField = [&](int index, FormPlace place, FormText spoken,
                         FormSetting setting) -> FormRow {
        // The fields start disabled. Fields 0 and 1 are enabled with the check box beside them,
        // fields 2 and 3 with the second radio button of their group.
        return {.Name = "edit",
                .Index = index,
                .Kind = Kind<edit>(),
                .Place = place,
                .Spoken = std::move(spoken),
                .Enabled = false,
                .Setting = std::move(setting),
                .Handlers = editHandlers()};
    };
    // The check boxes without a caption say what their field holds.
    auto spoken = [](FormRow row, FormText text) {
        row.Spoken = std::move(text);
        return row;
    };
    // One text serves both the check box without a caption and the field beside it, so that a
    // screen reader announces the pair alike.
    const FormText otherType = Key("ZuvuroStrings.SpokenOtherType", "Another type code");
    const FormText otherExtension = Key("ZuvuroStrings.SpokenOtherExtension", "Another extension");
    // Marked Custom because the radio button, the pop-up and the field share a single setting, and
    // none of them holds its value alone. Event_Open and the handlers of this class move these
    // codes between the controls and the settings.
    const FormSetting brows = Setting("ZuvuroStrings.Brows", SettingEncoding::Custom);
    const FormSetting imagesKind = Setting("ZuvuroFichiers.ImagesKind", SettingEncoding::Custom);

    FormTable form;
    form.Properties = {.Name = "WindowPrefs",
                       .Title = Key("ZuvuroInterface.TitrePrefs", "Preferences"),
                       .Frame = SheetWindow,
                       .Width = 419,
                       .Height = 350,
                       .Resizeable = false,
                       .CloseBox = true,
                       .MinimizeBox = true,
                       .MaximizeBox = false,
                       // Opened from the menu or by a script, it comes on the
                       // browser window it belongs to, not wherever the
                       // desktop finds room (over the drawer).
                       .Placement = ParentWindowPlacement};
    // The rows of a run on a page of the tab panel, or inside a frame.
    auto onPage = [&](int page, std::vector<FormRow> rows) {
        // Run gives the tab panel and the page number to a whole group of rows. They are appended
        // in the order of the calls, so moving a call also moves its controls in the Tab order.
        Forms::Append(form.Rows, Run({.Parent = tab, .Page = page}, std::move(rows)));
    };
    auto inFrame = [&](const QString &frame, std::vector<FormRow> rows) {
        // Page is 0 here whichever page the frame is on. The frame's own row carries the page of
        // the tab panel, as with the file types frame on page 1 and the zoom frame on page 3.
        Forms::Append(form.Rows, Run({.Parent = frame, .Page = 0}, std::move(rows)));
    };
    // This assignment replaces the whole list, so it must come before the first call of onPage or
    // inFrame. It also puts the tab panel ahead of the rows that name it as their parent.
    form.Rows = {
        {.Name = tab,
         .Kind = Kind<TabPanel>(),
         .Place = {13, 11, 393, 286},
         .Locks = {.Left = true, .Right = true},
         .Spoken = Key("ZuvuroStrings.SpokenPrefPages", "Preference pages"),
         .Rows = {"General", "Types", "Images", "SlideShow", "Errors"},
         .Value = 0,
         .Setting = Setting("ZuvuroInterface.SelectedPrefTab"),
         .Handlers = {On(&TabPanel::Open, &W::TabPanelSection_Open),
                      On(&TabPanel::Change, &W::TabPanelSection_Change)},
         .Member = Member(&W::TabPanelSection)},
    };
    // Each page in the order it shows its controls, top to bottom and left
    // to right along a row, which is also the order Tab follows on it. A
    // frame's controls follow it; a frame that only lies around controls of
    // the page comes after them.
    // Page 0: the web browser and the picture program.
    onPage(0, {group(html, {24, 49, 369, 76},
                     Key("ZuvuroStrings.selectbrowser", "Select the generated html file's type"))});
    // Places are given in the window's coordinates, also inside a frame. This frame runs from 49
    // to 49 + 76 = 125, and its controls start at 82 to 89, not at a small offset from its top.
    inFrame(html,
            {
                codeRadio("RadioBrowser", 0, Kind<RadioBrowser>(), {41, 88, 19, 20},
                          Key("ZuvuroStrings.SpokenBrowserFromList", "A browser from the list"),
                          brows, On(&RadioButton::Action, &W::RadioBrowser_Action)),
                {.Name = "PopupMenuBrowser",
                 .Kind = Kind<PopupMenu>(),
                 .Place = {67, 89, 157, 19},
                 .Rows = {"Safari (sfri)", "Internet Explorer (MSIE)", "Netscape (MOSS)",
                          "Omniweb (OWEB)", "Firefox (MOZB)"},
                 .Value = 0,
                 .Setting = brows,
                 .Handlers = {On(&PopupMenu::Change, &W::PopupMenuBrowser_Change)},
                 .Member = Member(&W::PopupMenuBrowser)},
                codeRadio("RadioBrowser", 1, Kind<RadioBrowser>(), {241, 88, 19, 20},
                          Key("ZuvuroStrings.SpokenBrowserByCode",
                              "Another browser, by its creator code"),
                          brows, On(&RadioButton::Action, &W::RadioBrowser_Action)),
                [&] {
                    // codeField returns a finished row, and the font and the length limit are
                    // added afterwards. They are left out of codeField because fields 0 and 1 do
                    // not share them both.
                    FormRow row = codeField(
                        2, {267, 88, 45, 20},
                        Key("ZuvuroStrings.SpokenBrowserCode", "Browser creator code"), brows);
                    row.Font = small10;
                    row.Setup = limit4;
                    return row;
                }(),
                {.Name = "Browser",
                 .Kind = Kind<Canvas>(),
                 .Place = {343, 82, 32, 32},
                 .Member = Member(&W::Browser)},
            });
    // Laid out like the browser group above, but for the setting ImagesKind: radio 0 with the
    // pop-up, radio 1 with edit 3, and a canvas of 32 by 32 for the icon.
    onPage(0, {group(gen, {24, 140, 371, 76},
                     Key("ZuvuroStrings.SelectThumbProg", "Select the generated images's type"))});
    inFrame(gen, {
                     [&] {
                         // Its help tag says what it chooses, as it says it to
                         // a screen reader.
                         const FormText fromList =
                             Key("ZuvuroStrings.SpokenProgramFromList", "A program from the list");
                         FormRow row = codeRadio("RadioProgram", 0, Kind<RadioProgram>(),
                                                 {34, 170, 21, 26}, fromList, imagesKind,
                                                 On(&RadioButton::Action, &W::RadioProgram_Action));
                         row.HelpTag = fromList;
                         return row;
                     }(),
                     {.Name = "PopupMenuProgram",
                      .Kind = Kind<PopupMenu>(),
                      .Place = {67, 172, 157, 19},
                      .Rows = {"Preview (prvw)", "Graphic Converter (GKON)",
                               "Picture Viewer (ogle)", "Photoshop (8BIM)"},
                      .Value = 0,
                      .Setting = imagesKind,
                      .Handlers = {On(&PopupMenu::Change, &W::PopupMenuProgram_Change)},
                      .Member = Member(&W::PopupMenuProgram)},
                     codeRadio("RadioProgram", 1, Kind<RadioProgram>(), {241, 173, 19, 20},
                               Key("ZuvuroStrings.SpokenProgramByCode",
                                   "Another program, by its creator code"),
                               imagesKind, On(&RadioButton::Action, &W::RadioProgram_Action)),
                     [&] {
                         // Index 3 matters: edit_TextChange, edit_Open and RadioProgram_Action all
                         // reach the program code through Edit(3).
                         FormRow row = codeField(
                             3, {267, 173, 45, 20},
                             Key("ZuvuroStrings.SpokenProgramCode", "Program creator code"),
                             imagesKind);
                         row.Font = small10;
                         row.Setup = limit4;
                         return row;
                     }(),
                     {.Name = "CvImagesKind",
                      .Kind = Kind<Canvas>(),
                      .Place = {343, 167, 32, 32},
                      .Member = Member(&W::CvImagesKind)},
                 });
    onPage(0, {CheckRow("CheckSupport", {26, 235, 370, 18},
                        Key("ZuvuroFichiers.StaticSupport",
                            "Put an icon \"Made with Vignora\" in each index"),
                        Setting("ZuvuroHTML.Support"))});
    // Page 1: the Mac types and the extensions that count.
    onPage(1, {group(types, {26, 52, 365, 103},
                     Key("ZuvuroStrings.TextImagesTypes",
                         "Select the file types you want to work with"))});
    // The extra type has two settings, one for the check box and one for the code itself.
    // Unchecking the box thus turns the type off without losing the code that was typed.
    inFrame(
        types,
        {
            CheckRow("CheckGIFf", {105, 82, 60, 18}, "GIFf", Setting("ZuvuroStrings.TypeGif")),
            CheckRow("CheckJPEG", {169, 82, 60, 18}, "JPEG", Setting("ZuvuroStrings.TypeJPG")),
            CheckRow("CheckPNGf", {237, 82, 60, 18}, "PNGf", Setting("ZuvuroStrings.TypePNG")),
            LabelRow("StaticMacType", {33, 101, 60, 16},
                     Key("ZuvuroStrings.filetype", "Type code")),
            With(spoken(CheckRow("CheckTypeSup", {305, 101, 19, 19}, {},
                                 Setting("ZuvuroStrings.BoolTypeSup")),
                        otherType),
                 On(&CheckBox::Action, &W::CheckTypeSup_Action)),
            [&] {
                FormRow row =
                    codeField(0, {324, 101, 45, 20}, otherType, Setting("ZuvuroStrings.TypeSup"));
                // A row has a single Setup function, so the limit of four characters is repeated
                // here beside the tab setting instead of reusing limit4.
                row.Setup = Setup<edit>([](edit &e) {
                    e.SetLimitText(4);
                    e.SetAcceptTabs(true);
                });
                return row;
            }(),
            CheckRow("CheckMooV", {105, 120, 60, 18}, "MooV", Setting("ZuvuroStrings.TypeMooV")),
            CheckRow("CheckMPEG", {169, 120, 60, 18}, "MPEG", Setting("ZuvuroStrings.typeMPEG")),
            CheckRow("CheckDAVI", {237, 120, 60, 18}, "DAVI", Setting("ZuvuroStrings.typeDAVI")),
        });
    // The extensions lie inside the frame of GroupBox1 but belong to the page.
    onPage(1, {
                  CheckRow("CheckGif", {105, 195, 60, 18}, ".gif", Setting("ZuvuroStrings.ExtGif")),
                  CheckRow("CheckJpg", {169, 195, 60, 18}, ".jpg", Setting("ZuvuroStrings.ExtJPG")),
                  CheckRow("Checkpng", {237, 195, 60, 18}, ".png", Setting("ZuvuroStrings.ExtPNG")),
                  LabelRow("StaticExtension", {33, 214, 60, 16},
                           Key("ZuvuroStrings.extension", "Extension")),
                  With(spoken(CheckRow("CheckExtSup", {305, 214, 19, 20}, {},
                                       Setting("ZuvuroStrings.BoolExtSup")),
                              otherExtension),
                       On(&CheckBox::Action, &W::CheckExtSup_Action)),
                  codeField(1, {325, 214, 45, 20}, otherExtension, Setting("ZuvuroStrings.ExtSup")),
                  CheckRow("Checkmov", {105, 235, 60, 18}, ".mov", Setting("ZuvuroStrings.ExtMOV")),
                  CheckRow("Checkmpg", {169, 235, 60, 18}, ".mpg", Setting("ZuvuroStrings.extMPG")),
                  CheckRow("Checkavi", {237, 235, 60, 18}, ".avi", Setting("ZuvuroStrings.extAVI")),
                  group(QStringLiteral("GroupBox1"), {26, 167, 365, 103},
                        Key("ZuvuroStrings.TextImagesExtensions",
                            "Select the files extensions you want to work with")),
              });
    // Page 2: renaming, the quality of saved pictures, the thumbnail affix.
    onPage(
        2,
        {
            LabelRow("StaticNumberDigits", {24, 61, 284, 24},
                     Key("ZuvuroStrings.TextNumChiffres", "Number of digits to rename images")),
            {.Name = "PopNumChiffres",
             .Kind = Kind<PopupMenu>(),
             .Place = {316, 65, 75, 20},
             .Rows = {"1", "2", "3", "4", "5"},
             .Value = 0,
             .Setting = Setting("ZuvuroStrings.NumChiffres", SettingEncoding::RowPlusOne)},
            LabelRow("StaticText1", {24, 104, 284, 24},
                     Key("ZuvuroStrings.TextStartNumChiffres", "Start numbering with")),
            {.Name = "EditFieldStartNumbering",
             .Kind = Kind<EditFieldChiifres>(),
             .Place = {311, 104, 80, 22},
             .Text = "0",
             .Setting = Setting("ZuvuroStrings.StartNumbering")},
            LabelRow("StaticImageQuality", {24, 148, 213, 18},
                     Key("ZuvuroStrings.TextImageQualitySave", "Modified images' quality")),
            {.Name = "PopupImageQualitySave",
             .Kind = Kind<PopupMenu>(),
             .Place = {235, 146, 156, 20},
             .Rows = {Key("ZuvuroStrings.TextQualityLeast", "Least"),
                      Key("ZuvuroStrings.TextQualityLow", "Low"),
                      Key("ZuvuroStrings.TextQualityMiddle", "Middle"),
                      Key("ZuvuroStrings.TextQualityHigh", "High"),
                      Key("ZuvuroStrings.TextQualityBest", "Best")},
             .Value = 0,
             .Setting = Setting("ZuvuroFichiers.ImageQualitySave", SettingEncoding::RowTimes256)},
            {.Name = "PopupMenuThumbsPrefixSuffix",
             .Kind = Kind<PopupMenu>(),
             .Place = {24, 193, 255, 20},
             .Rows = {Key("ZuvuroStrings.TextPopupMenuThumbsPrefix",
                          "Add at the beginning of thumbs names"),
                      Key("ZuvuroStrings.TextPopupMenuThumbsSuffix",
                          "Add at the end of thumbnails names")},
             .Value = 0,
             .Setting = Setting("ZuvuroStrings.after")},
            {.Name = "EditSmall",
             .Kind = Kind<EditField>(),
             .Place = {291, 192, 100, 22},
             .Spoken = Key("ZuvuroStrings.SpokenThumbAffix", "Thumbnail name affix"),
             .Setting = Setting("ZuvuroStrings.small")},
        });
    // Page 3: how the viewer presents the pictures. The two radio buttons
    // lie inside the frame but belong to the page, so that they make one
    // group.
    onPage(3,
           {
               {.Name = "RadioShowDiaporama100pourcent",
                .Kind = Kind<RadioButton>(),
                .Place = {55, 80, 304, 20},
                .Text = Key("ZuvuroInterface.TextShowDiaporama100pourcent", "Original size"),
                .Value = 1,
                .Setting =
                    Setting("ZuvuroInterface.ShowDiaporamaFitToScreen", SettingEncoding::Custom),
                .Handlers = {On(&RadioButton::Action, &W::RadioShowDiaporama100pourcent_Action)}},
               {.Name = "RadioShowDiaporamaFitToScreen",
                .Kind = Kind<RadioButton>(),
                .Place = {55, 110, 304, 23},
                .Text = Key("ZuvuroInterface.TextShowDiaporamaFitToScreen", "Fit to screen"),
                .Value = 0,
                .Setting = Setting("ZuvuroInterface.ShowDiaporamaFitToScreen"),
                .Handlers = {On(&RadioButton::Action, &W::RadioShowDiaporamaFitToScreen_Action)}},
               group(zoom, {33, 53, 353, 166},
                     Key("ZuvuroInterface.TextSlideShowZoom", "Images presentation")),
           });
    // These two boxes refine the "Fit to screen" button. They are enabled only while it is the
    // choice, and their handlers keep the pair from ending with both boxes off under it.
    inFrame(zoom, {
                      With(CheckRow("CheckFitifBigger", {72, 145, 287, 19},
                                    Key("ZuvuroInterface.TextFitifBigger", "Bigger images"),
                                    Setting("ZuvuroInterface.FitIfBigger")),
                           On(&CheckBox::Action, &W::CheckFitifBigger_Action)),
                      With(CheckRow("CheckFitifSmaller", {72, 180, 287, 19},
                                    Key("ZuvuroInterface.TextFitifSmaller", "Smaller images"),
                                    Setting("ZuvuroInterface.FitIfSmaller")),
                           On(&CheckBox::Action, &W::CheckFitifSmaller_Action)),
                  });
    // Placed on the page itself: the zoom frame ends at 53 + 166 = 219 and this row starts at 239.
    onPage(3,
           {LabelRow(
                "StaticAutomaticDiaporamaPeriode", {34, 239, 212, 20},
                Key("ZuvuroInterface.TextAutomaticDiaporamaPeriod", "Automatic slideshow period")),
            {.Name = "PopupAutomaticDiaporamaPeriod",
             .Kind = Kind<PopupMenu>(),
             .Place = {284, 239, 80, 20},
             .Rows = SlideshowPeriods(),
             .Value = 0,
             .Setting = Setting("ZuvuroInterface.DiaporamaPeriod", SettingEncoding::RowPlusOne)}});
    // Page 4: confirmations and questions.
    onPage(4,
           {
               With(CheckRow("CheckBoxBackupImages", {25, 53, 368, 30},
                             Key("ZuvuroInterface.TextBackupMyOriginals",
                                 "Always backup the original images when modified"),
                             Setting("ZuvuroStrings.BackupImages", SettingEncoding::Inverse)),
                    On(&CheckBox::Action, &W::CheckBoxBackupImages_Action)),
               With(CheckRow("CheckBoxAlwaysSaveWithoutPrompting", {25, 96, 370, 20},
                             Key("ZuvuroInterface.TextAlwaysSaveWithoutPrompting",
                                 "Always save modified images without prompting"),
                             Setting("ZuvuroStrings.AutomaticSaving")),
                    On(&CheckBox::Action, &W::CheckBoxAlwaysSaveWithoutPrompting_Action)),
               With(CheckRow("CheckBoxAlwaysAskToSaveVNPDocuments", {25, 131, 370, 33},
                             Key("ZuvuroInterface.TextAlwaysSaveVNPDocuments",
                                 "Always ask to save Vignora' documents"),
                             Setting("ZuvuroStrings.NeverSaveVNPDocs", SettingEncoding::Inverse)),
                    On(&CheckBox::Action, &W::CheckBoxAlwaysAskToSaveVNPDocuments_Action)),
               CheckRow("CheckBoxDoNotShowAssistantAtStartup", {25, 176, 370, 33},
                        Key("ZuvuroInterface.TextDoNotShowAgainAssistantPrefs",
                            "Do not show again the wizard at startup"),
                        Setting("ZuvuroInterface.DoNotShowAssistantAtStartup")),
               CheckRow("CheckBoxDoNotShowFullscreenHelp", {25, 222, 370, 33},
                        Key("ZuvuroStrings.TextDoNotShowFullscreenHelp"),
                        Setting("ZuvuroInterface.DoNotShowFullscreenHelp")),
           });
    // The buttons have no parent, so they belong to the window and stay visible on every page. The
    // tab panel ends at 11 + 286 = 297, and they sit below it at 314.
    Forms::Append(form.Rows,
                  {
                      {.Name = "PushCancel",
                       .Kind = Kind<PushButton>(),
                       .Place = {74, 314, 100, 20},
                       .Text = Key("ZuvuroInterface.cancel", "Cancel"),
                       .Handlers = {On(&PushButton::Action, &W::PushCancel_Action)},
                       .Member = Member(&W::PushCancel),
                       .Setup = Setup<PushButton>([](PushButton &b) { b.SetCancel(true); })},
                      {.Name = "PushSave",
                       .Kind = Kind<PushButton>(),
                       .Place = {237, 314, 100, 20},
                       .Text = Key("ZuvuroInterface.ButtonSave", "Save"),
                       .Handlers = {On(&PushButton::Action, &W::PushSave_Action)},
                       .Member = Member(&W::PushSave),
                       .Setup = Setup<PushButton>([](PushButton &b) { b.SetDefault(true); })},
                  });
    return form;
}

// Supplies the hook that hands each control and its row to the binder. The binder knows the
// controls only through this hook, so it has to run before the binder can fill or save anything.
FormOptions WindowPrefsWindow::Options() {
    FormOptions options;
    options.Bind = [this](Window &, ::Control &control, const FormRow &row) {
        binder_.Bind(control, row);
    };
    return options;
}

// The base class makes the controls first, since the subscription set up here writes into them as
// soon as a setting changes.
void WindowPrefsWindow::CreateControls() {
    FormWindow::CreateControls();
    AddMenuHandlers();
    // The returned subscription is kept in a member so that it belongs to the window, whose this
    // pointer the callback captures. A full reload goes through Event_Open, which also takes new
    // copies of the two codes, so that a later Cancel returns to the reloaded values. A single
    // changed setting refills just its own controls.
    following_ = binder_.Follow([this](const QString &name) {
        if (name == QLatin1String(SettingsRegistry::Reloaded))
            Event_Open();
        else
            binder_.FillSetting(name);
    });
}

// Replaces the internal row names of the tab panel with translated captions. The numbers are page
// numbers and must follow the five rows listed in Table().
void WindowPrefsWindow::TabPanelSection_Open() {
    const auto marked = [](const char *key, const char *defaultText) {
        return Localization::GetMarkedString(QString::fromLatin1(key),
                                             QString::fromUtf8(defaultText));
    };
    TabPanelSection->SetMarkedCaption(0, marked("ZuvuroInterface.TextPrefTabGeneral", "General"));
    TabPanelSection->SetMarkedCaption(1, marked("ZuvuroStrings.TextFiles", "Files"));
    TabPanelSection->SetMarkedCaption(2, marked("WindowPrefs.TabImages", "Images"));
    TabPanelSection->SetMarkedCaption(3, marked("ZuvuroStrings.TextDiaporama", "Slideshow"));
    TabPanelSection->SetMarkedCaption(4, marked("ZuvuroInterface.TextPrefTabErrors", "Alerts"));
}

void WindowPrefsWindow::TabPanelSection_Change() {
    TabPanelSection->Refresh();
}

// Runs for each field of the array. Any file may be dropped on a field; edit_DropObject decides
// what is taken from it.
void WindowPrefsWindow::edit_Open(int index) {
    Edit(index)->AcceptFileDrop(QStringLiteral("any"));
    // Fields 0 and 1 show their stored text even when their check box is off, so turning the box
    // on again brings the earlier entry back.
    Edit(0)->SetText(ZuvuroStrings::TypeSup);
    Edit(1)->SetText(ZuvuroStrings::ExtSup);
    Edit(0)->SetEnabled(ZuvuroStrings::BoolTypeSup);
    Edit(1)->SetEnabled(ZuvuroStrings::BoolExtSup);
    // Fields 2 and 3 are filled only with a code that the pop-up does not offer. With "MSIE"
    // stored, field 2 stays empty and disabled; with a code outside the list, the field shows it
    // and can be edited. Event_Open makes the same choice for the radio buttons.
    if (index == 2 && !kBrowserCodes.contains(ZuvuroStrings::Brows)) {
        Edit(2)->SetText(ZuvuroStrings::Brows);
        Edit(2)->SetEnabled(true);
    }
    if (index == 3 && !kProgramCodes.contains(ZuvuroFichiers::ImagesKind)) {
        Edit(3)->SetText(ZuvuroFichiers::ImagesKind);
        Edit(3)->SetEnabled(true);
    }
}

// Brings every control in line with the settings, at opening and again after a reload of the
// registry. The order of the steps counts, because setting a control can run its handler.
void WindowPrefsWindow::Event_Open() {
    // While this is set, the pop-up handlers draw no icon and the confirmation boxes ask nothing,
    // so that filling the window does not look like choices made by the user.
    Opening = true;
    // Copied before any control is touched: the radio and field handlers assign codes at once, and
    // RestoreCodes needs the values from before that.
    browsAtOpen_ = ZuvuroStrings::Brows;
    imagesKindAtOpen_ = ZuvuroFichiers::ImagesKind;
    // indexOf gives -1 for a code outside the list, which leaves the pop-up without a row and
    // selects radio button 1. For "OWEB" it gives 3, so row 3 and radio button 0 are selected.
    const int browser = int(kBrowserCodes.indexOf(ZuvuroStrings::Brows));
    // The pop-up is set before the radio button, because RadioBrowser_Action(0) reads the pop-up's
    // text and assigns the code found there. In the other order it could store the code of the row
    // shown before.
    PopupMenuBrowser->SetListIndex(browser);
    RadioBrowserAt(browser >= 0 ? 0 : 1)->SetValue(true);
    const int program = int(kProgramCodes.indexOf(ZuvuroFichiers::ImagesKind));
    PopupMenuProgram->SetListIndex(program);
    RadioProgramAt(program >= 0 ? 0 : 1)->SetValue(true);
    // The slideshow's radio button last, once the fit boxes show their
    // settings and its enabling: selecting it turns both boxes on when
    // neither is.
    binder_.FillAllBut({QStringLiteral("RadioShowDiaporamaFitToScreen")});
    // The enabling comes after the fill, because the handler of the "Original size" button
    // disables both boxes and could otherwise have the last word.
    Get<CheckBox>(QStringLiteral("CheckFitifBigger"))
        ->SetEnabled(ZuvuroInterface::ShowDiaporamaFitToScreen);
    Get<CheckBox>(QStringLiteral("CheckFitifSmaller"))
        ->SetEnabled(ZuvuroInterface::ShowDiaporamaFitToScreen);
    binder_.Fill(QStringLiteral("RadioShowDiaporamaFitToScreen"));
    // From here on the handlers treat changes as the user's own.
    Opening = false;
}

// --- browser and picture program

void WindowPrefsWindow::RadioBrowser_Action(int index) {
    if (index == 0) {
        AssignCode(kBrows, RowCode(PopupMenuBrowser->Text()));
        Edit(2)->SetEnabled(false);
        PopupMenuBrowser->SetEnabled(true);
    } else {
        // A text that is no valid code is not assigned, so choosing this button keeps the earlier
        // code in force until a good one is typed.
        if (Text::IsUserCode(Edit(2)->Text()))
            AssignCode(kBrows, Edit(2)->Text());
        Edit(2)->SetEnabled(true);
        PopupMenuBrowser->SetEnabled(false);
    }
    // Called after the assignment, since it draws the code held in the setting and not the one
    // shown in the control.
    RefreshBrowserIcon();
}

// The same switch as RadioBrowser_Action, for the picture program: edit 3, PopupMenuProgram and
// the setting ImagesKind.
void WindowPrefsWindow::RadioProgram_Action(int index) {
    if (index == 0) {
        AssignCode(kImagesKind, RowCode(PopupMenuProgram->Text()));
        Edit(3)->SetEnabled(false);
        PopupMenuProgram->SetEnabled(true);
    } else {
        if (Text::IsUserCode(Edit(3)->Text()))
            AssignCode(kImagesKind, Edit(3)->Text());
        Edit(3)->SetEnabled(true);
        PopupMenuProgram->SetEnabled(false);
    }
    RefreshProgramIcon();
}

// Shows the icon of the row just picked without assigning its code. PushSave_Action reads the row
// again, and that is where the choice is stored.
void WindowPrefsWindow::PopupMenuBrowser_Change() {
    if (Opening)
        return;
    ShowCodeIcon(Browser, RowCode(PopupMenuBrowser->Text()), true);
}

void WindowPrefsWindow::PopupMenuProgram_Change() {
    if (Opening)
        return;
    ShowCodeIcon(CvImagesKind, RowCode(PopupMenuProgram->Text()), true);
}

// Reacts only to the two creator code fields. The extra type and extension, fields 0 and 1, are
// not assigned while they are being typed.
void WindowPrefsWindow::edit_TextChange(int index) {
    // A code that could not be stored as one (too long, a control character
    // pasted in) is not taken; the last good one stays in force.
    if (index == 2) {
        if (Text::IsUserCode(Edit(2)->Text()))
            AssignCode(kBrows, Edit(2)->Text());
        // Redrawn also after a refused text, so the icon keeps showing the code that is in force.
        RefreshBrowserIcon();
    } else if (index == 3) {
        if (Text::IsUserCode(Edit(3)->Text()))
            AssignCode(kImagesKind, Edit(3)->Text());
        RefreshProgramIcon();
    }
}

// Lets the user drop a sample file instead of typing: its type goes into field 0, its extension
// into field 1 and its creator code into fields 2 and 3. A drop that yields nothing usable leaves
// the field as it was.
void WindowPrefsWindow::edit_DropObject(int index, DragItem &item, int action) {
    (void)action;
    if (!item.FolderItemAvailable())
        return;
    Ref<FolderItem> file = item.FolderItem();
    if (!file)
        return;
    QString text;
    if (index == 0) {
        text = file->MacType();
    } else if (index == 1) {
        const QString name = file->Name();
        // Takes extensions of exactly three characters, with the dot in fourth place from the end.
        // "photo.jpg" gives "jpg"; "photo.jpeg" has a "j" in that place and is ignored. The length
        // is tested first so that at() stays within the name.
        if (name.size() < 4 || name.at(name.size() - 4) != QLatin1Char('.'))
            return;
        text = name.right(3);
    } else {
        text = ZuvuroInterface::GetCrea(file);
    }
    // An extension is not a type or creator code, so field 1 skips this check. For the other
    // fields, text that is no valid code stops here.
    if (index != 1 && !Text::IsUserCode(text))
        return;
    Edit(index)->SetText(text);
}

// Looks up the icon by creator code and the type "APPL", which on the Mac marks an application, so
// the picture is that of the program itself. The size of 32 matches the two canvases in Table().
void WindowPrefsWindow::ShowCodeIcon(Canvas *canvas, const QString &code, bool transparent) {
    IconRef icon = ZuvuroFichiers::GetIconRefFromCreatorAndType(
        Text::CodeFromText(code), Text::CodeFromText(QStringLiteral("APPL")));
    Ref<Picture> picture = ZuvuroFichiers::IconRefToPicture(icon, 32);
    if (transparent)
        picture->Transparent = 1;
    canvas->SetBackdrop(picture);
}

// Draws the assigned code, whereas PopupMenuBrowser_Change draws the row selected in the pop-up.
// The two can differ until Save.
void WindowPrefsWindow::RefreshBrowserIcon() {
    ShowCodeIcon(Browser, ZuvuroStrings::Brows, true);
}

void WindowPrefsWindow::RefreshProgramIcon() {
    ShowCodeIcon(CvImagesKind, ZuvuroFichiers::ImagesKind, true);
}

// --- the extra type and extension, the confirmations, the slideshow zoom

void WindowPrefsWindow::CheckTypeSup_Action() {
    Edit(0)->SetEnabled(Get<CheckBox>(QStringLiteral("CheckTypeSup"))->Value());
}

void WindowPrefsWindow::CheckExtSup_Action() {
    Edit(1)->SetEnabled(Get<CheckBox>(QStringLiteral("CheckExtSup"))->Value());
}

// Asks a yes or no question within this window and returns true for any answer but 0. The callers
// put their check box back when it returns false.
bool WindowPrefsWindow::Confirm(const QString &key, const QString &defaultText) {
    return ZuvuroInterface::AskUserWithin(
               QStringLiteral("Attention"), Localization::GetLocalizedString(key, defaultText),
               Catalogue("ZuvuroInterface.Oui", "Yes"), Catalogue("ZuvuroInterface.Non", "No"),
               QString(), this) != 0;
}

// Asks only when the backup is being turned off; turning it on needs no confirmation. The box
// already holds its new value here, so a refusal has to set it back.
void WindowPrefsWindow::CheckBoxBackupImages_Action() {
    auto *box = Get<CheckBox>(QStringLiteral("CheckBoxBackupImages"));
    if (Opening || box->Value())
        return;
    if (!Confirm(QStringLiteral("ZuvuroInterface.TextAttentionDisableBackup"),
                 QStringLiteral("You are about disabling the original images backup. Are you "
                                "sure you want to do this ?")))
        box->SetValue(true);
}

// The opposite direction from the backup box: here turning the option on is the risky step, so the
// question comes when the box is checked and a refusal unchecks it.
void WindowPrefsWindow::CheckBoxAlwaysSaveWithoutPrompting_Action() {
    auto *box = Get<CheckBox>(QStringLiteral("CheckBoxAlwaysSaveWithoutPrompting"));
    if (Opening || !box->Value())
        return;
    if (!Confirm(QStringLiteral("ZuvuroInterface.TextAttentionEnableAutomaticSave"),
                 QStringLiteral("You are about to enable automatic images saving and you will "
                                "not be able to undo your work without going back to your "
                                "originals folder (if you did not disable automatic backup). "
                                "Are you sure you want to do that ?")))
        box->SetValue(false);
}

// Like the backup box, this one asks when it is unchecked, since from then on documents could be
// closed without a question.
void WindowPrefsWindow::CheckBoxAlwaysAskToSaveVNPDocuments_Action() {
    auto *box = Get<CheckBox>(QStringLiteral("CheckBoxAlwaysAskToSaveVNPDocuments"));
    if (Opening || box->Value())
        return;
    if (!Confirm(QStringLiteral("ZuvuroInterface.TextAttentionDoNotAskToSaveDocuments"),
                 QStringLiteral("You are disabling prompting to save Vignora' documents, doing "
                                "so you will loose specific settings such as descriptions. Are "
                                "you sure you want to do that?")))
        box->SetValue(true);
}

// Disables the two fit boxes but keeps their values, so that going back to "Fit to screen" finds
// the same choice.
void WindowPrefsWindow::RadioShowDiaporama100pourcent_Action() {
    Get<CheckBox>(QStringLiteral("CheckFitifBigger"))->SetEnabled(false);
    Get<CheckBox>(QStringLiteral("CheckFitifSmaller"))->SetEnabled(false);
}

void WindowPrefsWindow::RadioShowDiaporamaFitToScreen_Action() {
    auto *bigger = Get<CheckBox>(QStringLiteral("CheckFitifBigger"));
    auto *smaller = Get<CheckBox>(QStringLiteral("CheckFitifSmaller"));
    bigger->SetEnabled(true);
    smaller->SetEnabled(true);
    // Fitting needs at least one kind of picture. With both boxes off, FitChecked has chosen
    // original size or would do so, so both are turned on here. Setting the first one is enough to
    // keep FitChecked from switching back, as it acts only when both are off.
    if (!bigger->Value() && !smaller->Value()) {
        bigger->SetValue(true);
        smaller->SetValue(true);
    }
}

// Fitting to the screen with neither kind of picture fitted is showing at
// original size.
void WindowPrefsWindow::FitChecked() {
    if (!Get<CheckBox>(QStringLiteral("CheckFitifBigger"))->Value() &&
        !Get<CheckBox>(QStringLiteral("CheckFitifSmaller"))->Value())
        Get<RadioButton>(QStringLiteral("RadioShowDiaporama100pourcent"))->SetValue(true);
}

void WindowPrefsWindow::CheckFitifBigger_Action() {
    FitChecked();
}

void WindowPrefsWindow::CheckFitifSmaller_Action() {
    FitChecked();
}

// --- Save, Cancel, close

void WindowPrefsWindow::WriteIconsToPreferencesFork() {
    Ref<FolderItem> pref = ZuvuroFichiers::pref;
    if (!pref)
        return;
    const quint32 appl = Text::CodeFromText(QStringLiteral("APPL"));
    // Renders the icon of a code as PNG bytes in memory. The buffer writes straight into the byte
    // array, which must therefore be declared before it and outlive it.
    auto png = [&](const QString &code) {
        Ref<Picture> p = ZuvuroFichiers::IconRefToPicture(
            ZuvuroFichiers::GetIconRefFromCreatorAndType(Text::CodeFromText(code), appl), 32);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        p->Image().save(&buffer, "PNG");
        return bytes;
    };
    // An existing fork is opened first, and one is created only when there is none to open.
    Ref<ResourceFork> fork = pref->OpenResourceFork();
    if (!fork)
        fork = pref->CreateResourceFork(QStringLiteral("preference"));
    if (!fork)
        return;
    // Pictures are kept as PNG under the PNG file type: nothing reads them
    // back, and a PNG is what any tool can look at.
    fork->AddResourceData(png(ZuvuroStrings::Brows), QStringLiteral("PNGf"), 2000,
                          QStringLiteral("browser"));
    fork->AddResourceData(png(ZuvuroFichiers::ImagesKind), QStringLiteral("PNGf"), 2001,
                          QStringLiteral("ImagesKind"));
    fork->Close();
}

// Checks first, then assigns, then closes and writes. A failed check shows a message and returns
// with the window still open, so that the entry can be corrected.
void WindowPrefsWindow::PushSave_Action() {
    // What goes into file names or codes is checked before anything is
    // stored, so that a refused value leaves every setting as it was.
    const QString affix = Get<EditField>(QStringLiteral("EditSmall"))->Text();
    if (!AffixFits(affix)) {
        ZuvuroErreurs::Message(AlertLevel::Stop,
                               Catalogue("ZuvuroInterface.TextBadThumbAffix",
                                         "The thumbnail name affix must not hold \"/\" and must "
                                         "leave thumbnail names within 255 bytes."),
                               QString());
        return;
    }
    // Field 0 is checked even when its check box is off, because its text is stored all the same.
    if (!Text::IsUserCode(Edit(0)->Text())) {
        ZuvuroErreurs::Message(AlertLevel::Stop,
                               Catalogue("ZuvuroInterface.TextBadTypeCode",
                                         "A type code has at most four printable characters."),
                               QString());
        return;
    }
    // The codes are read again from the controls, since picking a row in a pop-up changed only the
    // icon. A typed code that is not valid does not stop the Save; the last one assigned stays.
    if (RadioBrowserAt(0)->Value())
        AssignCode(kBrows, RowCode(PopupMenuBrowser->Text()));
    else if (RadioBrowserAt(1)->Value() && Text::IsUserCode(Edit(2)->Text()))
        AssignCode(kBrows, Edit(2)->Text());
    if (RadioProgramAt(0)->Value())
        AssignCode(kImagesKind, RowCode(PopupMenuProgram->Text()));
    else if (RadioProgramAt(1)->Value() && Text::IsUserCode(Edit(3)->Text()))
        AssignCode(kImagesKind, Edit(3)->Text());
    // Each setting through the registry, so that the windows showing one
    // (the viewer's fit, the preview) follow it.
    binder_.Save();
    // Done on every Save, whether or not a thumbnail setting was changed.
    SettingsRegistry::Assign(SettingsRegistry::Named("ZuvuroStrings.ThumbsAvailable"), false);
    // Whatever reads a control has to come before this line. The two calls that follow work from
    // the settings alone.
    Close();
    ZuvuroFichiers::PrefsWrite();
    // After the file is written: a fork belongs to a file, and the first
    // Save may be what makes the file.
    WriteIconsToPreferencesFork();
}

// Undoes the assignments made while the window was open. Only the two codes need it, as they are
// the ones the handlers assign ahead of Save.
void WindowPrefsWindow::RestoreCodes() {
    AssignCode(kBrows, browsAtOpen_);
    AssignCode(kImagesKind, imagesKindAtOpen_);
}

void WindowPrefsWindow::PushCancel_Action() {
    // Cancel still remembers the page that was showing. It is read before the window closes, and
    // the preferences file is not written here.
    ZuvuroInterface::SelectedPrefTab = TabPanelSection->Value();
    RestoreCodes();
    Close();
}

// Connects the File menu's close command to this window. The number passed to the handler is not
// used.
void WindowPrefsWindow::AddMenuHandlers() {
    AddMenuHandler(QStringLiteral("FileClose"), [this](int) { return _FileClose_Action(); });
}

// Both the menu bar and the item may be absent, in which case nothing is enabled.
void WindowPrefsWindow::Event_EnableMenuItems() {
    if (Ref<MenuBar> bar = MenuBar::Installed())
        if (Ref<MenuItem> item = bar->FindItem(QStringLiteral("FileClose")))
            item->Enabled = true;
}

bool WindowPrefsWindow::_FileClose_Action() {
    // Closing is cancelling without recording the page.
    RestoreCodes();
    Close();
    return false;
}

// Gives the single preferences window for callers that need the object itself, without running it
// modally.
Ref<WindowPrefsWindow> WindowPrefs() {
    return SingleWindow<WindowPrefsWindow>();
}

void ShowPreferencesModal() {
    ShowPreferencesWithin(nullptr);
}

// A null parent means a plain modal window; otherwise the window is run within the parent.
void ShowPreferencesWithin(Window *parent) {
    // An instance that exists but is hidden does not count as open: it goes on to the modal run
    // below. Only a visible one is brought forward, which avoids starting a second modal run on
    // the same window.
    if (Ref<WindowPrefsWindow> open = ExistingSingleWindow<WindowPrefsWindow>();
        open && open->Visible()) {
        // Scripts that asked for the window learn from the log where it went.
        qInfo().noquote() << "Vignora: the preferences window comes to the front";
        open->Show();
        return;
    }
    // Made for the modal run, not shown as an ordinary window first.
    Ref<WindowPrefsWindow> w = SingleWindowUnshown<WindowPrefsWindow>();
    // Logged before the modal call, so that the line appears when the window comes up and not
    // after it has been dismissed.
    qInfo().noquote() << "Vignora: the preferences window is open";
    if (parent)
        w->ShowModalWithin(parent);
    else
        w->ShowModal();
}
