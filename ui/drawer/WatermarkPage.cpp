#include "ui/drawer/WatermarkPage.h"

#include "core/images/DecorationLibrary.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "ui/drawer/DrawerCommands.h"
#include "ui/drawer/DrawerControls.h"
#include "ui/drawer/DrawerLists.h"
#include "ui/drawer/FloatSettings.h"
#include "ui/drawer/WatermarkPreview.h"

namespace WatermarkPage {

namespace {

const char *const kTextControls[] = {"EditCopyright", "PopFontCopyright",
                                     "PopupCopyrightTransparency", "PopTextSizeCopyright",
                                     "CvCopyright"};

PopupMenu *Pictures(FloatSettingsWindow &w) {
    return w.Get<PopupMenu>(QStringLiteral("PopupCopyrightPicture"));
}

// The three picture settings from the row the list shows: its name, its
// row and the picture read by that name; for row 0 (or none) empty, 0, nil.
void TakePictureFromRow(FloatSettingsWindow &w) {
    PopupMenu *list = Pictures(w);
    const int row = list->ListIndex();
    if (row > 0) {
        const QString name = list->List(row);
        DrawerLists::Store("ZuvuroFichiers.CopyrightPictureName", name);
        DrawerLists::Store("ZuvuroFichiers.CopyrightPictureIndex", row);
        ZuvuroFichiers::CopyrightPicture = ZuvuroFichiers::GetCopyrightPictureFromString(name);
    } else {
        DrawerLists::Store("ZuvuroFichiers.CopyrightPictureName", QString());
        DrawerLists::Store("ZuvuroFichiers.CopyrightPictureIndex", 0);
        ZuvuroFichiers::CopyrightPicture = nullptr;
    }
}

} // namespace

void LoadCopyrightPicture(FloatSettingsWindow &w) {
    PopupMenu *list = Pictures(w);
    DrawerLists::FillLibraryList(*list, QStringLiteral("copyrights"));
    const int row = DrawerLists::RowOfName(*list, ZuvuroFichiers::CopyrightPictureName);
    if (row > 0 && row == ZuvuroFichiers::CopyrightPictureIndex) {
        list->SetListIndex(row);
        ZuvuroFichiers::CopyrightPicture =
            ZuvuroFichiers::GetCopyrightPictureFromString(ZuvuroFichiers::CopyrightPictureName);
    }
}

void FillFonts(FloatSettingsWindow &w) {
    DrawerLists::FillFonts(*w.Get<PopupMenu>(QStringLiteral("PopFontCopyright")),
                           ZuvuroFichiers::CopyrightPolice);
}

void Refill(FloatSettingsWindow &w) {
    PopupMenu *list = Pictures(w);
    const int row = ZuvuroFichiers::CopyrightPictureIndex == 0
                        ? 0
                        : DrawerLists::RowOfName(*list, ZuvuroFichiers::CopyrightPictureName);
    if (row > 0) {
        list->SetListIndex(row);
        TakePictureFromRow(w);
    } else {
        // No longer listed (or never chosen): the list shows no picture,
        // and a document opened where the library lacks its picture keeps
        // naming it; the command then reports the missing picture rather
        // than stamping the text.
        list->SetListIndex(0);
        ZuvuroFichiers::CopyrightPicture = nullptr;
    }
    WatermarkPreview::Repaint(w);
}

void PopupCopyrightPicture_Change(FloatSettingsWindow &w) {
    if (!w.WarmingUp()) {
        TakePictureFromRow(w);
        ZuvuroStrings::DirtyDoc = true;
        w.MakeSettingsWindowModified(true);
    }
    DrawerRules::ApplyEnablingRules(w, QStringLiteral("PopupCopyrightPicture"));
    WatermarkPreview::Repaint(w);
}

std::vector<ChangeRule> ChangeRules() {
    std::vector<ChangeRule> rules;
    for (const char *control : {"EditCopyright", "PopFontCopyright", "PopTextSizeCopyright",
                                "PopupCopyrightTransparency", "PopPositionCopyright"})
        rules.push_back({.Control = control, .AfterWrite = [](FloatSettingsWindow &w) {
                             WatermarkPreview::Repaint(w);
                         }});
    return rules;
}

std::vector<EnablingRule> EnablingRules() {
    QStringList text;
    for (const char *name : kTextControls)
        text << QString::fromLatin1(name);
    return {{.Sources = {"PopupCopyrightPicture"},
             .Controls = text,
             .When = [](const FloatSettingsWindow &w) {
                 return DrawerRules::Row(w, QStringLiteral("PopupCopyrightPicture")) == 0;
             }}};
}

bool CvCopyright_MouseDown(FloatSettingsWindow &w, Canvas &swatch, int, int) {
    if (DrawerControls::ChooseColour(w, swatch, "ZuvuroFichiers.CopyrightColor",
                                     {"ZuvuroStrings.StaticColorCopyright", "Copyright color"}))
        WatermarkPreview::Repaint(w);
    else // the preview shows the colour the settings hold, after Cancel too
        SettingsRegistry::Retell(SettingsRegistry::Named("ZuvuroFichiers.CopyrightColor"));
    return true;
}

void CvCopyright_Paint(FloatSettingsWindow &, Canvas &, Graphics &g) {
    DrawerControls::PaintSwatch(g, "ZuvuroFichiers.CopyrightColor");
}

void PushCopyright_Action(FloatSettingsWindow &w) {
    DrawerCommands::Send(w, QStringLiteral("MKCP"), DrawerCommands::Marks::Nothing,
                         QStringLiteral("NAME"),
                         w.Get<EditField>(QStringLiteral("EditCopyright"))->Text());
}

void EditCopyright_GotFocus(FloatSettingsWindow &w) {
    w.Get<PushButton>(QStringLiteral("PushCopyright"))->SetDefault(true);
}

void EditCopyright_LostFocus(FloatSettingsWindow &w) {
    w.Get<PushButton>(QStringLiteral("PushCopyright"))->SetDefault(false);
}

} // namespace WatermarkPage
