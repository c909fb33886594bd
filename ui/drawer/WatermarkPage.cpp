#include "ui/drawer/WatermarkPage.h"

#include "core/images/DecorationLibrary.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "ui/drawer/DrawerCommands.h"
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
    ApplyMode(w);
    WatermarkPreview::Repaint(w);
}

void PopupCopyrightPicture_Change(FloatSettingsWindow &w) {
    if (!w.WarmingUp()) {
        TakePictureFromRow(w);
        ZuvuroStrings::DirtyDoc = true;
        w.MakeSettingsWindowModified(true);
    }
    ApplyMode(w);
    WatermarkPreview::Repaint(w);
}

void TextSetting_Change(FloatSettingsWindow &w) {
    if (!w.WarmingUp())
        WatermarkPreview::Repaint(w);
}

void ApplyMode(FloatSettingsWindow &w) {
    const bool text = Pictures(w)->ListIndex() == 0;
    for (const char *name : kTextControls)
        w.Get<::Control>(QString::fromLatin1(name))->SetEnabled(text);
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
