#include "core/settings/PreferenceTable.h"

#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Strings.h"

namespace PreferenceTable {
namespace {

using K = DefaultKind;

Entry B(const char *name, bool *p, bool def, bool missing, K kind = K::Assigned) {
    return {name, p, kind, def, missing};
}
Entry I(const char *name, int *p, int def, int missing, K kind = K::Assigned) {
    return {name, p, kind, def, missing};
}
Entry S(const char *name, QString *p, const char *def, const char *missing, K kind = K::Assigned) {
    return {name, p, kind, QString(def), QString(missing)};
}

std::vector<Entry> Build() {
    namespace S_ = ZuvuroStrings;
    namespace F = ZuvuroFichiers;
    namespace In = ZuvuroInterface;
    namespace H = ZuvuroHTML;
    return {
        // File kinds
        B("ZuvuroStrings.TypeGif", &S_::TypeGif, true, true),
        B("ZuvuroStrings.TypeJPG", &S_::TypeJPG, true, true),
        B("ZuvuroStrings.TypePNG", &S_::TypePNG, true, true),
        B("ZuvuroStrings.TypeMooV", &S_::TypeMooV, true, true),
        B("ZuvuroStrings.typeMPEG", &S_::typeMPEG, true, true),
        B("ZuvuroStrings.typeDAVI", &S_::typeDAVI, true, true),
        B("ZuvuroStrings.BoolTypeSup", &S_::BoolTypeSup, false, false),
        S("ZuvuroStrings.TypeSup", &S_::TypeSup, "", ""),
        B("ZuvuroStrings.ExtGif", &S_::ExtGif, true, true),
        B("ZuvuroStrings.ExtJPG", &S_::ExtJPG, true, true),
        B("ZuvuroStrings.ExtPNG", &S_::ExtPNG, true, true),
        B("ZuvuroStrings.ExtMOV", &S_::ExtMOV, true, true),
        B("ZuvuroStrings.extMPG", &S_::extMPG, true, true),
        B("ZuvuroStrings.extAVI", &S_::extAVI, true, true),
        B("ZuvuroStrings.BoolExtSup", &S_::BoolExtSup, false, false),
        S("ZuvuroStrings.ExtSup", &S_::ExtSup, "", ""),
        // Programs
        S("ZuvuroStrings.Brows", &S_::Brows, "sfri", "sfri"),
        S("ZuvuroFichiers.ImagesKind", &F::ImagesKind, "", ""),
        // Thumbnail names, picture quality and renaming
        S("ZuvuroStrings.small", &S_::small, "small", "small"),
        B("ZuvuroStrings.after", &S_::after, true, true),
        I("ZuvuroFichiers.ImageQualitySave", &F::ImageQualitySave, 512, 512),
        I("ZuvuroStrings.NumChiffres", &S_::NumChiffres, 2, 2),
        I("ZuvuroStrings.StartNumbering", &S_::StartNumbering, 0, 1, K::NotAssigned),
        // Saving, confirmations, assistant
        B("ZuvuroStrings.BackupImages", &S_::BackupImages, false, false),
        B("ZuvuroStrings.AutomaticSaving", &S_::AutomaticSaving, false, false),
        B("ZuvuroStrings.NeverSaveVNPDocs", &S_::NeverSaveVNPDocs, false, false),
        B("ZuvuroInterface.DoNotShowAssistantAtStartup", &In::DoNotShowAssistantAtStartup, false,
          false),
        B("ZuvuroInterface.DoNotShowFullscreenHelp", &In::DoNotShowFullscreenHelp, false, false),
        // Full-screen viewer and pages
        B("ZuvuroInterface.ShowDiaporamaFitToScreen", &In::ShowDiaporamaFitToScreen, true, true),
        B("ZuvuroInterface.FitIfBigger", &In::FitIfBigger, true, true),
        B("ZuvuroInterface.FitIfSmaller", &In::FitIfSmaller, false, false),
        I("ZuvuroInterface.DiaporamaPeriod", &In::DiaporamaPeriod, 2, 2),
        B("ZuvuroHTML.Support", &H::Support, true, true),
        // Settings drawer and settings sets
        I("ZuvuroStrings.SettingsPrefTab", &S_::SettingsPrefTab, 0, 0, K::NotAssigned),
        I("ZuvuroStrings.SelectedSettingsNumber", &S_::SelectedSettingsNumber, 0, 0,
          K::NotAssigned),
        S("ZuvuroStrings.SelectedSettingsName", &S_::SelectedSettingsName, "", "", K::NotAssigned),
        B("ZuvuroStrings.ShowSettingsWindow", &S_::ShowSettingsWindow, true, true),
        B("ZuvuroStrings.ShowPreviewWindow", &S_::ShowPreviewWindow, true, true),
        // Window geometry
        I("ZuvuroInterface.DialogPrevTop", &In::DialogPrevTop, 0, 0, K::Screen),
        I("ZuvuroInterface.DialogPrevLeft", &In::DialogPrevLeft, 0, 0, K::Screen),
        I("ZuvuroInterface.DialogPrevWidth", &In::DialogPrevWidth, 642, 0),
        I("ZuvuroInterface.DialogPrevHeight", &In::DialogPrevHeight, 430, 0),
        I("ZuvuroInterface.DialogPrevFoldersSlider", &In::DialogPrevFoldersSlider, 187, 0),
        I("ZuvuroInterface.DialogPrevFilesSlider", &In::DialogPrevFilesSlider, 400, 0),
        I("ZuvuroStrings.PreviewHTMLTop", &S_::PreviewHTMLTop, 0, 0, K::Screen),
        I("ZuvuroStrings.PreviewHTMLLeft", &S_::PreviewHTMLLeft, 0, 0, K::Screen),
        I("ZuvuroStrings.PreviewHTMLHeight", &S_::PreviewHTMLHeight, 0, 0, K::NotAssigned),
        I("ZuvuroStrings.PreviewHTMLWidth", &S_::PreviewHTMLWidth, 0, 0, K::NotAssigned),
        I("ZuvuroInterface.ZoomWindowTop", &In::ZoomWindowTop, 0, 0, K::Screen),
        I("ZuvuroInterface.ZoomWindowLeft", &In::ZoomWindowLeft, 0, 0, K::Screen),
        // Kept by the preferences only
        I("ZuvuroStrings.FloatToolsTop", &S_::FloatToolsTop, 0, 0, K::NotAssigned),
        I("ZuvuroStrings.FloatToolsLeft", &S_::FloatToolsLeft, 0, 0, K::NotAssigned),
        B("ZuvuroStrings.ShowToolsWindow", &S_::ShowToolsWindow, false, true, K::NotAssigned),
        I("ZuvuroStrings.ToolsPrefTab", &S_::ToolsPrefTab, 0, 0, K::NotAssigned),
    };
}

int AsInt(const Value &v) {
    if (auto b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    if (auto i = std::get_if<int>(&v))
        return *i;
    return int(Text::Val(std::get<QString>(v)));
}

} // namespace

const std::vector<Entry> &Entries() {
    static const std::vector<Entry> entries = Build();
    return entries;
}

const Entry *Find(const QString &name) {
    for (const Entry &e : Entries())
        if (e.name == name)
            return &e;
    return nullptr;
}

void Assign(const Entry &entry, const Value &value) {
    if (auto p = std::get_if<bool *>(&entry.target)) {
        if (auto s = std::get_if<QString>(&value))
            **p = (*s == QLatin1String("1"));
        else
            **p = AsInt(value) != 0;
    } else if (auto p = std::get_if<int *>(&entry.target)) {
        **p = AsInt(value);
    } else {
        QString *s = std::get<QString *>(entry.target);
        if (auto t = std::get_if<QString>(&value))
            *s = *t;
        else
            *s = QString::number(AsInt(value));
    }
}

Value Current(const Entry &entry) {
    if (auto p = std::get_if<bool *>(&entry.target))
        return **p;
    if (auto p = std::get_if<int *>(&entry.target))
        return **p;
    return *std::get<QString *>(entry.target);
}

} // namespace PreferenceTable
