/*
 * Keeps the stored picture name, its row and the loaded picture in step with the picture list, and
 * redraws the preview as the mark's settings change. The list is filled and the stored picture
 * reselected first; after that a user's choice passes through the change handler into the
 * settings, then to the enabling rules and the preview. Row 0 stands for the text mark, and a row
 * above 0 for a picture. The drawing code reads the shared settings, so each repaint has to come
 * after the write it is meant to show.
 */
#include "ui/drawer/WatermarkPage.h"

#include "core/images/DecorationLibrary.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "ui/drawer/DrawerCommands.h"
#include "ui/drawer/DrawerControls.h"
#include "ui/drawer/DrawerLists.h"
#include "ui/drawer/FloatSettings.h"
#include "ui/drawer/WatermarkPreview.h"

namespace {

// The controls that matter to the text mark alone. PopPositionCopyright is left out because a
// picture mark is placed by it too. ChangeRules has a list of its own, with the position but
// without the swatch, which asks for its repaint in CvCopyright_MouseDown.
const char *const kTextControls[] = {"EditCopyright", "PopFontCopyright",
                                     "PopupCopyrightTransparency", "PopTextSizeCopyright",
                                     "CvCopyright"};

PopupMenu *Pictures(FloatSettingsWindow &w) {
    return w.Get<PopupMenu>(QStringLiteral("PopupCopyrightPicture"));
}

// The three picture settings from the row the list shows: its name, its
// row and the picture read by that name; for row 0 (or none) empty, 0, nil.
void TakePictureFromRow(FloatSettingsWindow &w) {
    // Reads the list's current row, so a caller that changes the selection must do so before
    // calling. All three settings are written in both branches, so a name never stays behind with
    // another row's picture.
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

void WatermarkPage::LoadCopyrightPicture() {
    PopupMenu *list = Pictures(w_);
    DrawerLists::FillLibraryList(*list, QStringLiteral("copyrights"));
    const int row = DrawerLists::RowOfName(*list, ZuvuroFichiers::CopyrightPictureName);
    // Both the name and the row must still agree. If the picture was stored at row 3 and now
    // stands at row 4, nothing is selected or loaded here; Refill, which goes by the name alone,
    // finds it.
    if (row > 0 && row == ZuvuroFichiers::CopyrightPictureIndex) {
        list->SetListIndex(row);
        ZuvuroFichiers::CopyrightPicture =
            ZuvuroFichiers::GetCopyrightPictureFromString(ZuvuroFichiers::CopyrightPictureName);
    }
}

void WatermarkPage::FillFonts() {
    DrawerLists::FillFonts(*w_.Get<PopupMenu>(QStringLiteral("PopFontCopyright")),
                           ZuvuroFichiers::CopyrightPolice);
}

void WatermarkPage::Refill() {
    PopupMenu *list = Pictures(w_);
    // A stored row of 0 means the text mark, so the name is not looked up at all. Otherwise the
    // name decides: a picture stored at row 3 and now listed at 4 is selected at 4, and
    // TakePictureFromRow stores the 4.
    const int row = ZuvuroFichiers::CopyrightPictureIndex == 0
                        ? 0
                        : DrawerLists::RowOfName(*list, ZuvuroFichiers::CopyrightPictureName);
    if (row > 0) {
        list->SetListIndex(row);
        TakePictureFromRow(w_);
    } else {
        // No longer listed (or never chosen): the list shows no picture,
        // and a document opened where the library lacks its picture keeps
        // naming it; the command then reports the missing picture rather
        // than stamping the text.
        list->SetListIndex(0);
        // Only the loaded picture is dropped. The stored row stays non-zero, and
        // CanvasPreviewCopyright_Paint relies on that to tell a missing picture from the text
        // mark.
        ZuvuroFichiers::CopyrightPicture = nullptr;
    }
    WatermarkPreview::Repaint(w_);
}

void WatermarkPage::PopupCopyrightPicture_Change() {
    // While the window is being filled, the list must not overwrite the stored settings or mark
    // the document as changed. The enabling rules and the preview are still brought up to date
    // below.
    if (!w_.WarmingUp()) {
        TakePictureFromRow(w_);
        ZuvuroStrings::DirtyDoc = true;
        w_.MakeSettingsWindowModified(true);
    }
    DrawerRules::ApplyEnablingRules(w_, QStringLiteral("PopupCopyrightPicture"));
    WatermarkPreview::Repaint(w_);
}

std::vector<ChangeRule> WatermarkPage::ChangeRules() {
    std::vector<ChangeRule> rules;
    for (const char *control : {"EditCopyright", "PopFontCopyright", "PopTextSizeCopyright",
                                "PopupCopyrightTransparency", "PopPositionCopyright"})
        rules.push_back({.Control = control, .AfterWrite = [](FloatSettingsWindow &w) {
                             WatermarkPreview::Repaint(w);
                         }});
    return rules;
}

std::vector<EnablingRule> WatermarkPage::EnablingRules() {
    QStringList text;
    for (const char *name : kTextControls)
        text << QString::fromLatin1(name);
    return {{.Sources = {"PopupCopyrightPicture"},
             .Controls = text,
             .When = [](const FloatSettingsWindow &w) {
                 return DrawerRules::Row(w, QStringLiteral("PopupCopyrightPicture")) == 0;
             }}};
}

bool WatermarkPage::CvCopyright_MouseDown(Canvas &swatch, int, int) {
    if (DrawerControls::ChooseColour(w_, swatch, "ZuvuroFichiers.CopyrightColor",
                                     {"ZuvuroStrings.StaticColorCopyright", "Copyright color"}))
        WatermarkPreview::Repaint(w_);
    else // the preview shows the colour the settings hold, after Cancel too
        SettingsRegistry::Retell(SettingsRegistry::Named("ZuvuroFichiers.CopyrightColor"));
    return true;
}

void WatermarkPage::CvCopyright_Paint(Canvas &, Graphics &g) {
    DrawerControls::PaintSwatch(g, "ZuvuroFichiers.CopyrightColor");
}

void WatermarkPage::CanvasPreviewCopyright_Paint(Graphics &g) {
    auto *canvas = w_.Get<Canvas>(QStringLiteral("CanvasPreviewCopyright"));
    // A chosen picture that is no longer listed still is the mark the
    // command would look for.
    const int row = w_.Get<PopupMenu>(QStringLiteral("PopupCopyrightPicture"))->ListIndex();
    // Draw shows the text mark only for row 0 with no picture loaded. With a stored row of 3 and
    // the list at 0, it gets -1 and draws the outline alone; with a stored row of 0, it gets 0 and
    // draws the text.
    WatermarkPreview::Draw(g, canvas->Width(), canvas->Height(),
                           row == 0 && ZuvuroFichiers::CopyrightPictureIndex != 0 ? -1 : row);
}

void WatermarkPage::PushCopyright_Action() {
    // The text is taken from the field itself at the moment of the press, not from the stored
    // setting.
    DrawerCommands::Send(w_, QStringLiteral("MKCP"), DrawerCommands::Marks::Nothing,
                         QStringLiteral("NAME"),
                         w_.Get<EditField>(QStringLiteral("EditCopyright"))->Text());
}

void WatermarkPage::EditCopyright_GotFocus() {
    // Paired with EditCopyright_LostFocus, which takes the default state away again, so the button
    // holds it only while the field has the focus.
    w_.Get<PushButton>(QStringLiteral("PushCopyright"))->SetDefault(true);
}

void WatermarkPage::EditCopyright_LostFocus() {
    w_.Get<PushButton>(QStringLiteral("PushCopyright"))->SetDefault(false);
}
