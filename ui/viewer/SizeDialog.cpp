/*
 * Lets the user type a new width and height for the shown picture and replaces it with a resized
 * one. Fill puts the current size in the fields, and each edit goes through Couple, which works
 * out the other field while the proportion toggle is pressed. OK reads both fields afresh, checks
 * their range, and passes the new picture to Finish. Warmingup keeps the two change handlers from
 * answering each other.
 */
#include "ui/viewer/SizeDialog.h"

#include "core/images/AppIcons.h"
#include "core/images/Thumbnails.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/forms/FormBuilder.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/EditFieldChiifres.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/StaticText.h"
#include "ui/viewer/SheetForms.h"

#include <cmath>

using W = SizeDialogWindow;
using namespace SheetForms;

namespace {
const QString kPlaceCode = QStringLiteral("SIZDLG");
} // namespace

// The Member entries tie the rows to the pointers the handlers use, and the toggle's Value of 1
// means that proportions are kept from the start.
FormTable SizeDialogWindow::Table() {
    using Forms::Key;
    using Forms::Kind;
    using Forms::Member;
    using Forms::On;
    using Forms::Setup;
    FormTable form;
    form.Properties = {.Name = "SizeDialog",
                       .Title = Key("ZuvuroStrings.StaticChangeSize", "Resize image"),
                       .Frame = Window::SheetWindow,
                       .Width = 243,
                       .Height = 130,
                       .Resizeable = false,
                       .Visible = false};
    form.Rows = {
        Label("StaticTextTitle", {20, 8, 203, 20},
              Key("ZuvuroStrings.StaticChangeSize", "Resize image"), StaticText::AlignCenter, 10,
              true),
        Label("StaticText3", {72, 40, 41, 16}, Key("ZuvuroStrings.larg", "Width"),
              StaticText::AlignCenter),
        Label("StaticText4", {138, 40, 41, 16}, Key("ZuvuroStrings.haut", "Height"),
              StaticText::AlignCenter),
        Label("StaticText1", {20, 65, 49, 16}, Key("ZuvuroStrings.TextSizeConst", "Size"),
              StaticText::AlignRight),
        {.Name = "EditWidth",
         .Kind = Kind<EditFieldChiifres>(),
         .Place = {75, 61, 35, 20},
         // Under its column's heading: the row's label beside it would name
         // both fields alike.
         .HelpTag = Key("ZuvuroStrings.larg", "Width"),
         .TabIndex = 1,
         .Handlers = {On(&EditField::TextChange, &W::EditWidth_TextChange)},
         .Member = Member(&W::EditWidth)},
        {.Name = "BevelProportionnel",
         .Kind = Kind<BevelButton>(),
         .Place = {115, 61, 20, 20},
         .HelpTag = Key("ZuvuroStrings.HelpKeepProportions", "Keep the proportions"),
         .TabIndex = 2,
         .Value = 1,
         .Handlers = {On(&BevelButton::Open, &W::BevelProportionnel_Open)},
         .Member = Member(&W::BevelProportionnel),
         .Setup = Setup<BevelButton>([](BevelButton &b) {
             b.SetButtonType(BevelButton::TypeToggle);
             b.SetAcceptFocus(false);
         })},
        {.Name = "EditHeight",
         .Kind = Kind<EditFieldChiifres>(),
         .Place = {141, 61, 35, 19},
         .HelpTag = Key("ZuvuroStrings.haut", "Height"),
         .TabIndex = 3,
         .Handlers = {On(&EditField::TextChange, &W::EditHeight_TextChange)},
         .Member = Member(&W::EditHeight)},
        Label("StaticText2", {181, 63, 36, 16}, "pixels", StaticText::AlignLeft),
        CancelButton({50, 93, 60, 20}, 4),
        Button("PushOk", {141, 93, 60, 20}, "OK", 5, &W::PushOk_Action, true),
    };
    return form;
}

void SizeDialogWindow::BevelProportionnel_Open() {
    BevelProportionnel->SetIcon(ZuvuroFichiers::GetAppIcon(214));
}

// Needs a picture in PicPreview, which OpenMade has checked before making the dialog. The size is
// kept because Couple measures against it however often the fields change.
void SizeDialogWindow::Event_Open() {
    Warmingup = true;
    PicWidth = ZuvuroStrings::PicPreview->Width();
    PicHeight = ZuvuroStrings::PicPreview->Height();
    Warmingup = false;
}

void SizeDialogWindow::Couple(EditFieldChiifres &from, EditFieldChiifres &to, int fromSide,
                              int toSide) {
    if (!BevelProportionnel->Value() || Warmingup)
        return;
    // A field emptied for retyping leaves the other one as it is, instead of setting it to 0.
    if (from.Text().isEmpty())
        return;
    // Writing the other field may raise its own TextChange, and the flag makes that nested call
    // return at once. Otherwise rounding would work back into the typed field: with an 800 by 600
    // picture, width 333 gives height 249, which would turn the width into 332.
    Warmingup = true;
    // Always the proportion of the picture as it opened, never the fields'.
    const double n = PictureSheets::LeadingNumber(from.Text());
    // For an 800 by 600 picture, width 333 gives 600 * 333 / 800 = 249.75, written as 249. Width 1
    // gives 0, which PushOk_Action refuses.
    to.SetText(QString::number(std::floor(double(toSide) * n / fromSide), 'f', 0));
    Warmingup = false;
}

void SizeDialogWindow::EditWidth_TextChange() {
    Couple(*EditWidth, *EditHeight, PicWidth, PicHeight);
}

void SizeDialogWindow::EditHeight_TextChange() {
    Couple(*EditHeight, *EditWidth, PicHeight, PicWidth);
}

void SizeDialogWindow::PushOk_Action() {
    // An empty field reads as 0 and so falls under the refusal below.
    const double height = PictureSheets::LeadingNumber(EditHeight->Text());
    const double width = PictureSheets::LeadingNumber(EditWidth->Text());
    // A size of nothing, or one no picture can have, is refused here rather
    // than failing after the dialog is gone.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Refuse(ZuvuroStrings::TextSizeRefused().arg(kMaxSide), kPlaceCode);
        return;
    }
    // The casts to int can't overflow, since both sides now lie between 1 and kMaxSide. The source
    // is the picture in the preview at this moment; Finish then drops the result if that is no
    // longer the one the dialog opened on.
    Ref<Picture> reduced =
        ZuvuroFichiers::ReduireImage(ZuvuroStrings::PicPreview, int(width), int(height));
    // The reduction reported its own failure; nothing changes and the
    // dialog stays.
    if (reduced.IsNil())
        return;
    Finish(reduced, kPlaceCode);
}

// Both sides are written outright, so the starting size does not depend on the toggle.
void SizeDialogWindow::Fill(const Picture &picture) {
    EditWidth->SetText(QString::number(picture.Width()));
    EditHeight->SetText(QString::number(picture.Height()));
}

Ref<SizeDialogWindow> SizeDialog() {
    return SingleWindow<SizeDialogWindow>();
}

namespace PictureSheets {

// The dialog declares no Ready of its own, so the base's applies and a picture that is not nil is
// enough to open it.
SheetEnd OpenSizeDialog(Window &parent) {
    return PictureSheet::Open<SizeDialogWindow>(parent);
}

} // namespace PictureSheets
