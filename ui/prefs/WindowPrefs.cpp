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
#include "framework/forms/FormBuilder.h"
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

const char kBrows[] = "ZuvuroStrings.Brows";
const char kImagesKind[] = "ZuvuroFichiers.ImagesKind";

// The browser and program codes follow their controls at once, through the
// registry like every other setting.
void AssignCode(const char *setting, const QString &code) {
    SettingsRegistry::Assign(*SettingsRegistry::Find(setting), code);
}

const QStringList kBrowserCodes = {"sfri", "MSIE", "MOSS", "OWEB", "MOZB"};
const QStringList kProgramCodes = {"prvw", "GKON", "ogle", "8BIM"};

const FormTable &CachedTable() {
    static const FormTable table = WindowPrefsWindow::Table();
    return table;
}

// The thumbnail affix goes into file names: it must stay within one name,
// and even the shortest picture name must keep within the name limit with it.
bool AffixFits(const QString &affix) {
    if (affix.contains(QLatin1Char('/')) || affix.contains(QChar(0)))
        return false;
    return !FolderRules::NameTooLongForThumb(QStringLiteral("a.jpg"), affix, INT_MAX);
}

QString Catalogue(const char *key, const char *defaultText) {
    return Localization::GetLocalizedString(QString::fromLatin1(key),
                                            QString::fromUtf8(defaultText));
}

} // namespace

QString WindowPrefsWindow::RowCode(const QString &rowText) {
    // The four characters before the closing parenthesis.
    return rowText.size() >= 5 ? rowText.mid(rowText.size() - 5, 4) : QString();
}

FormTable WindowPrefsWindow::Table() {
    using Forms::Key;
    using Forms::Kind;
    using Forms::Member;
    using Forms::On;
    using Forms::Setup;
    using W = WindowPrefsWindow;
    const QString tab = QStringLiteral("TabPanelSection");
    const FormFont small10{.Family = QStringLiteral("System"), .Size = 10};
    const auto limit4 = Setup<edit>([](edit &e) { e.SetLimitText(4); });
    auto editHandlers = [] {
        return std::vector<FormHandler>{On(&EditField::DropObject, &W::edit_DropObject),
                                        On(&EditField::Open, &W::edit_Open),
                                        On(&EditField::TextChange, &W::edit_TextChange)};
    };
    auto setting = [](const char *name, SettingEncoding e = SettingEncoding::Direct) {
        return FormSetting{.Name = QString::fromLatin1(name), .Encoding = e};
    };
    auto check = [&](const char *name, FormPlace place, QString parent, int page, FormText text,
                     const char *settingName,
                     SettingEncoding e = SettingEncoding::Direct) -> FormRow {
        return {.Name = QString::fromLatin1(name),
                .Kind = Kind<CheckBox>(),
                .Place = place,
                .Parent = parent,
                .Page = page,
                .Text = text,
                .Value = 0,
                .Setting = setting(settingName, e)};
    };
    auto label = [&](const char *name, FormPlace place, QString parent, int page,
                     FormText text) -> FormRow {
        return {.Name = QString::fromLatin1(name),
                .Kind = Kind<StaticText>(),
                .Place = place,
                .Parent = parent,
                .Page = page,
                .Text = text};
    };
    // A frame built after controls that lie within it but belong to the
    // page goes below them, so that it covers neither their look nor their
    // clicks.
    auto group = [&](const char *name, FormPlace place, int page, FormText text) -> FormRow {
        return {.Name = QString::fromLatin1(name),
                .Kind = Kind<GroupBox>(),
                .Place = place,
                .Parent = tab,
                .Page = page,
                .Text = text,
                .Setup = Setup<GroupBox>([](GroupBox &g) {
                    if (QWidget *w = g.Widget())
                        w->lower();
                })};
    };
    auto withAction = [](FormRow row, FormHandler h) {
        row.Handlers.push_back(std::move(h));
        return row;
    };

    FormTable form;
    form.Properties = {.Name = "WindowPrefs",
                       .Title = Key("ZuvuroInterface.TitrePrefs", "Preferences"),
                       .Frame = SheetWindow,
                       .Width = 419,
                       .Height = 350,
                       .Resizeable = false,
                       .CloseBox = true,
                       .MinimizeBox = true,
                       .MaximizeBox = false};
    const QString html = QStringLiteral("GroupBoxHTMLType");
    const QString gen = QStringLiteral("GroupBoxGenImage");
    const QString types = QStringLiteral("GroupBoxFileTypes");
    const QString zoom = QStringLiteral("GroupBoxSlideShowZoom");
    form.Rows = {
        {.Name = tab,
         .Kind = Kind<TabPanel>(),
         .Place = {13, 11, 393, 286},
         .Locks = {.Left = true, .Right = true},
         .Rows = {"General", "Types", "Images", "SlideShow", "Errors"},
         .Value = 0,
         .Setting = setting("ZuvuroInterface.SelectedPrefTab"),
         .Handlers = {On(&TabPanel::Open, &W::TabPanelSection_Open),
                      On(&TabPanel::Change, &W::TabPanelSection_Change)},
         .Member = Member(&W::TabPanelSection)},
        // Page 0: the web browser and the picture program.
        group("GroupBoxHTMLType", {24, 49, 369, 76}, 0,
              Key("ZuvuroStrings.selectbrowser", "Select the generated html file's type")),
        {.Name = "RadioBrowser",
         .Index = 0,
         .Kind = Kind<RadioBrowser>(),
         .Place = {41, 88, 19, 20},
         .Parent = html,
         .Value = 0,
         .Setting = setting("ZuvuroStrings.Brows", SettingEncoding::Custom),
         .Handlers = {On(&RadioButton::Action, &W::RadioBrowser_Action)}},
        {.Name = "Browser",
         .Kind = Kind<Canvas>(),
         .Place = {343, 82, 32, 32},
         .Parent = html,
         .Member = Member(&W::Browser)},
        {.Name = "edit",
         .Index = 2,
         .Kind = Kind<edit>(),
         .Place = {267, 88, 45, 20},
         .Parent = html,
         .Font = small10,
         .Enabled = false,
         .Setting = setting("ZuvuroStrings.Brows", SettingEncoding::Custom),
         .Handlers = editHandlers(),
         .Setup = limit4},
        {.Name = "PopupMenuBrowser",
         .Kind = Kind<PopupMenu>(),
         .Place = {67, 89, 157, 19},
         .Parent = html,
         .Rows = {"Safari (sfri)", "Internet Explorer (MSIE)", "Netscape (MOSS)", "Omniweb (OWEB)",
                  "Firefox (MOZB)"},
         .Value = 0,
         .Setting = setting("ZuvuroStrings.Brows", SettingEncoding::Custom),
         .Handlers = {On(&PopupMenu::Change, &W::PopupMenuBrowser_Change)},
         .Member = Member(&W::PopupMenuBrowser)},
        {.Name = "RadioBrowser",
         .Index = 1,
         .Kind = Kind<RadioBrowser>(),
         .Place = {241, 88, 19, 20},
         .Parent = html,
         .Value = 0,
         .Setting = setting("ZuvuroStrings.Brows", SettingEncoding::Custom),
         .Handlers = {On(&RadioButton::Action, &W::RadioBrowser_Action)}},
        // Page 1: the Mac types and the extensions that count.
        group("GroupBoxFileTypes", {26, 52, 365, 103}, 1,
              Key("ZuvuroStrings.TextImagesTypes", "Select the file types you want to work with")),
        check("CheckGIFf", {105, 82, 60, 18}, types, 0, "GIFf", "ZuvuroStrings.TypeGif"),
        check("CheckJPEG", {169, 82, 60, 18}, types, 0, "JPEG", "ZuvuroStrings.TypeJPG"),
        withAction(
            check("CheckTypeSup", {305, 101, 19, 19}, types, 0, {}, "ZuvuroStrings.BoolTypeSup"),
            On(&CheckBox::Action, &W::CheckTypeSup_Action)),
        {.Name = "edit",
         .Index = 0,
         .Kind = Kind<edit>(),
         .Place = {324, 101, 45, 20},
         .Parent = types,
         .Enabled = false,
         .Setting = setting("ZuvuroStrings.TypeSup"),
         .Handlers = editHandlers(),
         .Setup = Setup<edit>([](edit &e) {
             e.SetLimitText(4);
             e.SetAcceptTabs(true);
         })},
        check("CheckPNGf", {237, 82, 60, 18}, types, 0, "PNGf", "ZuvuroStrings.TypePNG"),
        check("CheckMooV", {105, 120, 60, 18}, types, 0, "MooV", "ZuvuroStrings.TypeMooV"),
        check("CheckMPEG", {169, 120, 60, 18}, types, 0, "MPEG", "ZuvuroStrings.typeMPEG"),
        check("CheckDAVI", {237, 120, 60, 18}, types, 0, "DAVI", "ZuvuroStrings.typeDAVI"),
        label("StaticMacType", {33, 101, 60, 16}, types, 0,
              Key("ZuvuroStrings.filetype", "Mac Type")),
        // Page 2: renaming, the quality of saved pictures, the thumbnail affix.
        {.Name = "PopNumChiffres",
         .Kind = Kind<PopupMenu>(),
         .Place = {316, 65, 75, 20},
         .Parent = tab,
         .Page = 2,
         .Rows = {"1", "2", "3", "4", "5"},
         .Value = 0,
         .Setting = setting("ZuvuroStrings.NumChiffres", SettingEncoding::RowPlusOne)},
        label("StaticNumberDigits", {24, 61, 284, 24}, tab, 2,
              Key("ZuvuroStrings.TextNumChiffres", "Number of digits to rename images")),
        {.Name = "PopupImageQualitySave",
         .Kind = Kind<PopupMenu>(),
         .Place = {235, 146, 156, 20},
         .Parent = tab,
         .Page = 2,
         .Rows = {Key("ZuvuroStrings.TextQualityLeast", "Least"),
                  Key("ZuvuroStrings.TextQualityLow", "Low"),
                  Key("ZuvuroStrings.TextQualityMiddle", "Middle"),
                  Key("ZuvuroStrings.TextQualityHigh", "High"),
                  Key("ZuvuroStrings.TextQualityBest", "Best")},
         .Value = 0,
         .Setting = setting("ZuvuroFichiers.ImageQualitySave", SettingEncoding::RowTimes256)},
        label("StaticImageQuality", {24, 148, 213, 18}, tab, 2,
              Key("ZuvuroStrings.TextImageQualitySave", "Modified images' quality")),
        // Page 1 again: the extensions, inside the frame of GroupBox1.
        check("CheckGif", {105, 195, 60, 18}, tab, 1, ".gif", "ZuvuroStrings.ExtGif"),
        check("CheckJpg", {169, 195, 60, 18}, tab, 1, ".jpg", "ZuvuroStrings.ExtJPG"),
        label("StaticExtension", {33, 214, 60, 16}, tab, 1,
              Key("ZuvuroStrings.extension", "Extension")),
        withAction(check("CheckExtSup", {305, 214, 19, 20}, tab, 1, {}, "ZuvuroStrings.BoolExtSup"),
                   On(&CheckBox::Action, &W::CheckExtSup_Action)),
        {.Name = "edit",
         .Index = 1,
         .Kind = Kind<edit>(),
         .Place = {325, 214, 45, 20},
         .Parent = tab,
         .Page = 1,
         .Enabled = false,
         .Setting = setting("ZuvuroStrings.ExtSup"),
         .Handlers = editHandlers()},
        {.Name = "EditSmall",
         .Kind = Kind<EditField>(),
         .Place = {291, 192, 100, 22},
         .Parent = tab,
         .Page = 2,
         .Setting = setting("ZuvuroStrings.small")},
        // Page 4: confirmations and questions.
        withAction(check("CheckBoxBackupImages", {25, 53, 368, 30}, tab, 4,
                         Key("ZuvuroInterface.TextBackupMyOriginals",
                             "Always backup the original images when modified"),
                         "ZuvuroStrings.BackupImages", SettingEncoding::Inverse),
                   On(&CheckBox::Action, &W::CheckBoxBackupImages_Action)),
        withAction(check("CheckBoxAlwaysSaveWithoutPrompting", {25, 96, 370, 20}, tab, 4,
                         Key("ZuvuroInterface.TextAlwaysSaveWithoutPrompting",
                             "Always save modified images without prompting"),
                         "ZuvuroStrings.AutomaticSaving"),
                   On(&CheckBox::Action, &W::CheckBoxAlwaysSaveWithoutPrompting_Action)),
        check("Checkpng", {237, 195, 60, 18}, tab, 1, ".png", "ZuvuroStrings.ExtPNG"),
        check("Checkmov", {105, 235, 60, 18}, tab, 1, ".mov", "ZuvuroStrings.ExtMOV"),
        group("GroupBoxGenImage", {24, 140, 371, 76}, 0,
              Key("ZuvuroStrings.SelectThumbProg", "Select the generated images's type")),
        {.Name = "RadioProgram",
         .Index = 0,
         .Kind = Kind<RadioProgram>(),
         .Place = {34, 170, 21, 26},
         .Parent = gen,
         .HelpTag = "Picture Viewer",
         .Value = 0,
         .Setting = setting("ZuvuroFichiers.ImagesKind", SettingEncoding::Custom),
         .Handlers = {On(&RadioButton::Action, &W::RadioProgram_Action)}},
        {.Name = "RadioProgram",
         .Index = 1,
         .Kind = Kind<RadioProgram>(),
         .Place = {241, 173, 19, 20},
         .Parent = gen,
         .Value = 0,
         .Setting = setting("ZuvuroFichiers.ImagesKind", SettingEncoding::Custom),
         .Handlers = {On(&RadioButton::Action, &W::RadioProgram_Action)}},
        {.Name = "CvImagesKind",
         .Kind = Kind<Canvas>(),
         .Place = {343, 167, 32, 32},
         .Parent = gen,
         .Member = Member(&W::CvImagesKind)},
        {.Name = "edit",
         .Index = 3,
         .Kind = Kind<edit>(),
         .Place = {267, 173, 45, 20},
         .Parent = gen,
         .Font = small10,
         .Enabled = false,
         .Setting = setting("ZuvuroFichiers.ImagesKind", SettingEncoding::Custom),
         .Handlers = editHandlers(),
         .Setup = limit4},
        {.Name = "PopupMenuProgram",
         .Kind = Kind<PopupMenu>(),
         .Place = {67, 172, 157, 19},
         .Parent = gen,
         .Rows = {"Preview (prvw)", "Graphic Converter (GKON)", "Quicktime Viewer (ogle)",
                  "Photoshop (8BIM)"},
         .Value = 0,
         .Setting = setting("ZuvuroFichiers.ImagesKind", SettingEncoding::Custom),
         .Handlers = {On(&PopupMenu::Change, &W::PopupMenuProgram_Change)},
         .Member = Member(&W::PopupMenuProgram)},
        {.Name = "PopupMenuThumbsPrefixSuffix",
         .Kind = Kind<PopupMenu>(),
         .Place = {24, 193, 255, 20},
         .Parent = tab,
         .Page = 2,
         .Rows = {Key("ZuvuroStrings.TextPopupMenuThumbsPrefix",
                      "Add at the beginning of thumbs names"),
                  Key("ZuvuroStrings.TextPopupMenuThumbsSuffix",
                      "Add at the end of thumbnails names")},
         .Value = 0,
         .Setting = setting("ZuvuroStrings.after")},
        withAction(check("CheckBoxAlwaysAskToSaveVNPDocuments", {25, 131, 370, 33}, tab, 4,
                         Key("ZuvuroInterface.TextAlwaysSaveVNPDocuments",
                             "Always ask to save Vignora' documents"),
                         "ZuvuroStrings.NeverSaveVNPDocs", SettingEncoding::Inverse),
                   On(&CheckBox::Action, &W::CheckBoxAlwaysAskToSaveVNPDocuments_Action)),
        check("CheckBoxDoNotShowAssistantAtStartup", {25, 176, 370, 33}, tab, 4,
              Key("ZuvuroInterface.TextDoNotShowAgainAssistantPrefs",
                  "Do not show again the wizard at startup"),
              "ZuvuroInterface.DoNotShowAssistantAtStartup"),
        // Page 3: how the viewer presents the pictures.
        {.Name = "RadioShowDiaporama100pourcent",
         .Kind = Kind<RadioButton>(),
         .Place = {55, 80, 304, 20},
         .Parent = tab,
         .Page = 3,
         .Text = Key("ZuvuroInterface.TextShowDiaporama100pourcent", "Original size"),
         .Value = 1,
         .Setting = setting("ZuvuroInterface.ShowDiaporamaFitToScreen", SettingEncoding::Custom),
         .Handlers = {On(&RadioButton::Action, &W::RadioShowDiaporama100pourcent_Action)}},
        {.Name = "RadioShowDiaporamaFitToScreen",
         .Kind = Kind<RadioButton>(),
         .Place = {55, 110, 304, 23},
         .Parent = tab,
         .Page = 3,
         .Text = Key("ZuvuroInterface.TextShowDiaporamaFitToScreen", "Fit to screen"),
         .Value = 0,
         .Setting = setting("ZuvuroInterface.ShowDiaporamaFitToScreen"),
         .Handlers = {On(&RadioButton::Action, &W::RadioShowDiaporamaFitToScreen_Action)}},
        label("StaticAutomaticDiaporamaPeriode", {34, 239, 212, 20}, tab, 3,
              Key("ZuvuroInterface.TextAutomaticDiaporamaPeriod", "Automatic slideshow period")),
        group("GroupBoxSlideShowZoom", {33, 53, 353, 166}, 3,
              Key("ZuvuroInterface.TextSlideShowZoom", "Images presentation")),
        withAction(check("CheckFitifBigger", {72, 145, 287, 19}, zoom, 0,
                         Key("ZuvuroInterface.TextFitifBigger", "Bigger images"),
                         "ZuvuroInterface.FitIfBigger"),
                   On(&CheckBox::Action, &W::CheckFitifBigger_Action)),
        withAction(check("CheckFitifSmaller", {72, 180, 287, 19}, zoom, 0,
                         Key("ZuvuroInterface.TextFitifSmaller", "Smaller images"),
                         "ZuvuroInterface.FitIfSmaller"),
                   On(&CheckBox::Action, &W::CheckFitifSmaller_Action)),
        {.Name = "PopupAutomaticDiaporamaPeriod",
         .Kind = Kind<PopupMenu>(),
         .Place = {284, 239, 80, 20},
         .Parent = tab,
         .Page = 3,
         .Rows = {"1 sec", "2 sec", "3 sec", "4 sec", "5 sec", "10 sec", "20 sec"},
         .Value = 0,
         .Setting = setting("ZuvuroInterface.DiaporamaPeriod", SettingEncoding::RowPlusOne)},
        check("Checkmpg", {169, 235, 60, 18}, tab, 1, ".mpg", "ZuvuroStrings.extMPG"),
        check("Checkavi", {237, 235, 60, 18}, tab, 1, ".avi", "ZuvuroStrings.extAVI"),
        group("GroupBox1", {26, 167, 365, 103}, 1,
              Key("ZuvuroStrings.TextImagesExtensions",
                  "Select the files extensions you want to work with")),
        // Built second: outside the pages, and the last controls of page 0.
        check(
            "CheckSupport", {26, 235, 370, 18}, tab, 0,
            Key("ZuvuroFichiers.StaticSupport", "Put an icon \"Made with Vignora\" in each index"),
            "ZuvuroHTML.Support"),
        label("StaticText1", {24, 104, 284, 24}, tab, 2,
              Key("ZuvuroStrings.TextStartNumChiffres", "Start numbering with")),
        {.Name = "EditFieldStartNumbering",
         .Kind = Kind<EditFieldChiifres>(),
         .Place = {311, 104, 80, 22},
         .Parent = tab,
         .Page = 2,
         .Text = "0",
         .Setting = setting("ZuvuroStrings.StartNumbering")},
        check("CheckBoxDoNotShowFullscreenHelp", {25, 222, 370, 33}, tab, 4,
              Key("ZuvuroStrings.TextDoNotShowFullscreenHelp"),
              "ZuvuroInterface.DoNotShowFullscreenHelp"),
        {.Name = "PushSave",
         .Kind = Kind<PushButton>(),
         .Place = {237, 314, 100, 20},
         .Text = Key("ZuvuroInterface.ButtonSave", "Save"),
         .Handlers = {On(&PushButton::Action, &W::PushSave_Action)},
         .Member = Member(&W::PushSave),
         .Setup = Setup<PushButton>([](PushButton &b) { b.SetDefault(true); })},
        {.Name = "PushCancel",
         .Kind = Kind<PushButton>(),
         .Place = {74, 314, 100, 20},
         .Text = Key("ZuvuroInterface.cancel", "Cancel"),
         .Handlers = {On(&PushButton::Action, &W::PushCancel_Action)},
         .Member = Member(&W::PushCancel),
         .Setup = Setup<PushButton>([](PushButton &b) { b.SetCancel(true); })},
    };
    return form;
}

void WindowPrefsWindow::Layout() {
    Forms::ApplyLayout(*this, CachedTable().Properties);
}

void WindowPrefsWindow::CreateControls() {
    FormOptions options;
    options.Bind = [this](Window &, ::Control &control, const FormRow &row) {
        binder_.Bind(control, row);
    };
    Forms::BuildControls(*this, CachedTable().Rows, options);
    AddMenuHandlers();
    following_ = binder_.Follow([this](const QString &name) {
        if (name == QLatin1String(SettingsRegistry::Reloaded))
            Event_Open();
        else
            binder_.FillSetting(name);
    });
}

void WindowPrefsWindow::TabPanelSection_Open() {
    TabPanelSection->SetCaption(0, Catalogue("ZuvuroInterface.TextPrefTabGeneral", "General"));
    TabPanelSection->SetCaption(1, Catalogue("ZuvuroStrings.TextFiles", "Files"));
    TabPanelSection->SetCaption(3, Catalogue("ZuvuroStrings.TextDiaporama", "Slideshow"));
    TabPanelSection->SetCaption(4, Catalogue("ZuvuroInterface.TextPrefTabErrors", "Alerts"));
}

void WindowPrefsWindow::TabPanelSection_Change() {
    TabPanelSection->Refresh();
}

void WindowPrefsWindow::edit_Open(int index) {
    Edit(index)->AcceptFileDrop(QStringLiteral("any"));
    Edit(0)->SetText(ZuvuroStrings::TypeSup);
    Edit(1)->SetText(ZuvuroStrings::ExtSup);
    Edit(0)->SetEnabled(ZuvuroStrings::BoolTypeSup);
    Edit(1)->SetEnabled(ZuvuroStrings::BoolExtSup);
    if (index == 2 && !kBrowserCodes.contains(ZuvuroStrings::Brows)) {
        Edit(2)->SetText(ZuvuroStrings::Brows);
        Edit(2)->SetEnabled(true);
    }
    if (index == 3 && !kProgramCodes.contains(ZuvuroFichiers::ImagesKind)) {
        Edit(3)->SetText(ZuvuroFichiers::ImagesKind);
        Edit(3)->SetEnabled(true);
    }
}

void WindowPrefsWindow::Event_Open() {
    Opening = true;
    browsAtOpen_ = ZuvuroStrings::Brows;
    imagesKindAtOpen_ = ZuvuroFichiers::ImagesKind;
    const int browser = int(kBrowserCodes.indexOf(ZuvuroStrings::Brows));
    PopupMenuBrowser->SetListIndex(browser);
    RadioBrowserAt(browser >= 0 ? 0 : 1)->SetValue(true);
    const int program = int(kProgramCodes.indexOf(ZuvuroFichiers::ImagesKind));
    PopupMenuProgram->SetListIndex(program);
    RadioProgramAt(program >= 0 ? 0 : 1)->SetValue(true);
    // The slideshow's radio button last, once the fit boxes show their
    // settings and its enabling: selecting it turns both boxes on when
    // neither is.
    binder_.FillAllBut({QStringLiteral("RadioShowDiaporamaFitToScreen")});
    Get<CheckBox>(QStringLiteral("CheckFitifBigger"))
        ->SetEnabled(ZuvuroInterface::ShowDiaporamaFitToScreen);
    Get<CheckBox>(QStringLiteral("CheckFitifSmaller"))
        ->SetEnabled(ZuvuroInterface::ShowDiaporamaFitToScreen);
    binder_.Fill(QStringLiteral("RadioShowDiaporamaFitToScreen"));
    Opening = false;
}

// --- browser and picture program

void WindowPrefsWindow::RadioBrowser_Action(int index) {
    if (index == 0) {
        AssignCode(kBrows, RowCode(PopupMenuBrowser->Text()));
        Edit(2)->SetEnabled(false);
        PopupMenuBrowser->SetEnabled(true);
    } else {
        if (Text::IsUserCode(Edit(2)->Text()))
            AssignCode(kBrows, Edit(2)->Text());
        Edit(2)->SetEnabled(true);
        PopupMenuBrowser->SetEnabled(false);
    }
    RefreshBrowserIcon();
}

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

void WindowPrefsWindow::edit_TextChange(int index) {
    // A code that could not be stored as one (too long, a control character
    // pasted in) is not taken; the last good one stays in force.
    if (index == 2) {
        if (Text::IsUserCode(Edit(2)->Text()))
            AssignCode(kBrows, Edit(2)->Text());
        RefreshBrowserIcon();
    } else if (index == 3) {
        if (Text::IsUserCode(Edit(3)->Text()))
            AssignCode(kImagesKind, Edit(3)->Text());
        RefreshProgramIcon();
    }
}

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
        if (name.size() < 4 || name.at(name.size() - 4) != QLatin1Char('.'))
            return;
        text = name.right(3);
    } else {
        text = ZuvuroInterface::GetCrea(file);
    }
    if (index != 1 && !Text::IsUserCode(text))
        return;
    Edit(index)->SetText(text);
}

void WindowPrefsWindow::ShowCodeIcon(Canvas *canvas, const QString &code, bool transparent) {
    IconRef icon = ZuvuroFichiers::GetIconRefFromCreatorAndType(
        Text::CodeFromText(code), Text::CodeFromText(QStringLiteral("APPL")));
    Ref<Picture> picture = ZuvuroFichiers::IconRefToPicture(icon, 32);
    if (transparent)
        picture->Transparent = 1;
    canvas->SetBackdrop(picture);
}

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

bool WindowPrefsWindow::Confirm(const QString &key, const QString &defaultText) {
    return ZuvuroInterface::AskUserWithin(
               QStringLiteral("Attention"), Localization::GetLocalizedString(key, defaultText),
               Catalogue("ZuvuroInterface.Oui", "Yes"), Catalogue("ZuvuroInterface.Non", "No"),
               QString(), this) != 0;
}

void WindowPrefsWindow::CheckBoxBackupImages_Action() {
    auto *box = Get<CheckBox>(QStringLiteral("CheckBoxBackupImages"));
    if (Opening || box->Value())
        return;
    if (!Confirm(QStringLiteral("ZuvuroInterface.TextAttentionDisableBackup"),
                 QStringLiteral("You are about disabling the original images backup. Are you "
                                "sure you want to do this ?")))
        box->SetValue(true);
}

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

void WindowPrefsWindow::RadioShowDiaporama100pourcent_Action() {
    Get<CheckBox>(QStringLiteral("CheckFitifBigger"))->SetEnabled(false);
    Get<CheckBox>(QStringLiteral("CheckFitifSmaller"))->SetEnabled(false);
}

void WindowPrefsWindow::RadioShowDiaporamaFitToScreen_Action() {
    auto *bigger = Get<CheckBox>(QStringLiteral("CheckFitifBigger"));
    auto *smaller = Get<CheckBox>(QStringLiteral("CheckFitifSmaller"));
    bigger->SetEnabled(true);
    smaller->SetEnabled(true);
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
    auto png = [&](const QString &code) {
        Ref<Picture> p = ZuvuroFichiers::IconRefToPicture(
            ZuvuroFichiers::GetIconRefFromCreatorAndType(Text::CodeFromText(code), appl), 32);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        p->Image().save(&buffer, "PNG");
        return bytes;
    };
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
    if (!Text::IsUserCode(Edit(0)->Text())) {
        ZuvuroErreurs::Message(AlertLevel::Stop,
                               Catalogue("ZuvuroInterface.TextBadTypeCode",
                                         "A Mac type has at most four printable characters."),
                               QString());
        return;
    }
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
    SettingsRegistry::Assign(*SettingsRegistry::Find("ZuvuroStrings.ThumbsAvailable"), false);
    Close();
    ZuvuroFichiers::PrefsWrite();
    // After the file is written: a fork belongs to a file, and the first
    // Save may be what makes the file.
    WriteIconsToPreferencesFork();
}

void WindowPrefsWindow::RestoreCodes() {
    AssignCode(kBrows, browsAtOpen_);
    AssignCode(kImagesKind, imagesKindAtOpen_);
}

void WindowPrefsWindow::PushCancel_Action() {
    ZuvuroInterface::SelectedPrefTab = TabPanelSection->Value();
    RestoreCodes();
    Close();
}

void WindowPrefsWindow::AddMenuHandlers() {
    AddMenuHandler(QStringLiteral("FileClose"), [this](int) { return _FileClose_Action(); });
}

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

Ref<WindowPrefsWindow> WindowPrefs() {
    return SingleWindow<WindowPrefsWindow>();
}

void ShowPreferencesModal() {
    ShowPreferencesWithin(nullptr);
}

void ShowPreferencesWithin(Window *parent) {
    if (Ref<WindowPrefsWindow> open = ExistingSingleWindow<WindowPrefsWindow>();
        open && open->Visible()) {
        // Scripts that asked for the window learn from the log where it went.
        qInfo().noquote() << "Vignora: the preferences window comes to the front";
        open->Show();
        return;
    }
    Ref<WindowPrefsWindow> w = WindowPrefs();
    qInfo().noquote() << "Vignora: the preferences window is open";
    if (parent)
        w->ShowModalWithin(parent);
    else
        w->ShowModal();
}
