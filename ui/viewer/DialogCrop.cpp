/*
 * Lays out and runs the crop sheet, which cuts ZuvuroStrings::PicPreview to a typed size around a
 * chosen anchor. Table describes the controls as rows; the nine toggles share one name and are
 * told apart by an index from 0 to 8, the same number the click handler, ArrowIcon and CutOrigin
 * work with. Event_Open stores the picture's size and resets the anchor, so it has to run before a
 * click or OK. A click only moves the anchor and its arrows; the cut itself is made in
 * PushOk_Action, as a new Picture handed to Finish.
 */
#include "ui/viewer/DialogCrop.h"

#include "core/images/AppIcons.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/forms/FormBuilder.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/EditFieldChiifres.h"
#include "framework/ui/GroupBox.h"
#include "framework/ui/StaticText.h"
#include "ui/viewer/SheetForms.h"

#include <cstdlib>

using W = DialogCropWindow;
using namespace SheetForms;

namespace {

const QString kPlaceCode = QStringLiteral("CRPDLG");

// The index gives both the place and the anchor: 5 is column 2, row 1, so its toggle sits at 61,
// 158. Only toggle 4 starts pressed, which has to agree with the anchor Event_Open sets.
FormRow AnchorRow(int index, void (W::*open)(int), void (W::*action)(int)) {
    const int column = index % 3, row = index / 3;
    return {
        .Name = "BevelPosition",
        .Index = index,
        .Kind = Forms::Kind<BevelButton>(),
        .Place = {13 + 24 * column, 134 + 24 * row, 20, 20},
        .Locks = {.Left = true},
        // The arrows alone say nothing to a listener: each says which part
        // of the picture the cut keeps.
        .HelpTag = Forms::Key(QStringLiteral("ZuvuroStrings.HelpAnchor%1").arg(index)),
        .Font = {.Family = QStringLiteral("System"), .Size = 10},
        // Tab reads the grid row by row, whatever order it is made in.
        .TabIndex = index,
        .Value = index == 4 ? 1 : 0,
        .Handlers = {Forms::On(&BevelButton::Open, open), Forms::On(&BevelButton::Action, action)},
        .Setup = Forms::Setup<BevelButton>([index](BevelButton &b) {
            b.SetButtonType(BevelButton::TypeToggle);
            b.SetBevel(BevelButton::SmallBevel);
            b.SetCaptionPlacement(BevelButton::PlacementNormal);
            b.SetCaptionAlign(BevelButton::AlignCentre);
            b.SetIconAlign(index == 4 ? 6 : 0);
            b.SetAcceptFocus(false);
        })};
}

// Works on its own copy of the row. The parent is found by name, so the text must match the Name
// of the group box row in Table.
FormRow InGroup(FormRow row) {
    row.Parent = QStringLiteral("GroupBox1");
    return row;
}

} // namespace

FormTable DialogCropWindow::Table() {
    using Forms::Key;
    using Forms::Kind;
    using Forms::Member;
    using Forms::On;
    FormTable form;
    form.Properties = {.Name = "DialogCrop",
                       .Title = Key("ZuvuroStrings.StaticCropImage", "Crop image"),
                       .Frame = Window::SheetWindow,
                       .Width = 248,
                       .Height = 256,
                       .Resizeable = false,
                       .Visible = false};
    // All nine indexes are needed here: BevelPosition_Action and PutArrows look up every toggle
    // from 0 to 8.
    for (int index : {0, 1, 2, 3, 5, 6, 7, 8, 4})
        form.Rows.push_back(AnchorRow(index, &W::BevelPosition_Open, &W::BevelPosition_Action));
    const int left = StaticText::AlignLeft;
    std::vector<FormRow> rest = {
        {.Name = "EditWidth",
         .Kind = Kind<EditFieldChiifres>(),
         .Place = {151, 144, 35, 20},
         .TabIndex = 9,
         .Member = Member(&W::EditWidth)},
        {.Name = "EditHeight",
         .Kind = Kind<EditFieldChiifres>(),
         .Place = {151, 171, 35, 19},
         .TabIndex = 10,
         .Member = Member(&W::EditHeight)},
        Button("PushOk", {135, 220, 60, 20}, "OK", 12, &W::PushOk_Action, true),
        CancelButton({45, 220, 60, 20}, 11),
        Label("StaticText2", {198, 146, 36, 16}, "pixels", left),
        Label("StaticText3", {105, 146, 41, 16}, Key("ZuvuroStrings.larg", "Width"), left),
        Label("StaticText4", {105, 174, 41, 16}, Key("ZuvuroStrings.haut", "Height"), left),
        Label("StaticText5", {198, 173, 36, 16}, "pixels", left),
        {.Name = "GroupBox1",
         .Kind = Kind<GroupBox>(),
         .Place = {13, 40, 221, 83},
         .Text = Key("ZuvuroStrings.StaticCurrentImage", "Current Image"),
         .Font = {.Family = QStringLiteral("System"), .Size = 10}},
        InGroup(Label("StaticText1", {170, 66, 36, 16}, "pixels", left)),
        InGroup(Label("StaticText6", {45, 66, 41, 16}, Key("ZuvuroStrings.larg", "Width"), left)),
        InGroup(Label("StaticText7", {45, 94, 41, 16}, Key("ZuvuroStrings.haut", "Height"), left)),
        InGroup(Label("StaticText8", {170, 93, 36, 16}, "pixels", left)),
        InGroup(Label("StaticWidth", {99, 65, 61, 17}, "", left, 12)),
        InGroup(Label("StaticHeight", {99, 92, 61, 17}, "", left, 12)),
        Label("StaticTextTitle", {20, 8, 208, 20},
              Key("ZuvuroStrings.StaticCropImage", "Crop image"), left, 10, true),
    };
    // These two labels are written to by Event_Open, so their rows are tied to the window's fields
    // here, by name, before the rows are moved into the form.
    SetMember(rest, "StaticWidth", &W::StaticWidth);
    SetMember(rest, "StaticHeight", &W::StaticHeight);
    for (FormRow &row : rest)
        form.Rows.push_back(std::move(row));
    return form;
}

// Needs a picture in PicPreview. Both edit fields start at its full size, so OK with nothing
// changed passes the size check and cuts from 0, 0 whatever the anchor.
void DialogCropWindow::Event_Open() {
    SelectedBevel = 4;
    PutArrows();
    PicWidth = ZuvuroStrings::PicPreview->Width();
    PicHeight = ZuvuroStrings::PicPreview->Height();
    EditWidth->SetText(QString::number(PicWidth));
    StaticWidth->SetText(QString::number(PicWidth));
    EditHeight->SetText(QString::number(PicHeight));
    StaticHeight->SetText(QString::number(PicHeight));
}

void DialogCropWindow::BevelPosition_Open(int) {}

void DialogCropWindow::BevelPosition_Action(int index) {
    // The clicked toggle keeps what its click made of it: a second click
    // releases it, and it stays the anchor.
    for (int i = 0; i < 9; ++i)
        if (i != index)
            Get<BevelButton>(QStringLiteral("BevelPosition"), i)->SetValue(false);
    // Set before PutArrows, which reads it.
    SelectedBevel = index;
    PutArrows();
}

// Compares rows and columns, not plain indexes: 2 and 3 follow each other but lie two columns
// apart, so they get no arrow. For anchor 0, member 4 is one row down and one column right, giving
// kIcons[2][2], 243. The early return also keeps both table subscripts within 0 to 2.
int DialogCropWindow::ArrowIcon(int anchor, int member) {
    const int dr = member / 3 - anchor / 3, dc = member % 3 - anchor % 3;
    if (std::abs(dr) > 1 || std::abs(dc) > 1 || (dr == 0 && dc == 0))
        return 0;
    // The arrows point away from the anchor, clockwise from the one above it.
    static constexpr int kIcons[3][3] = {{247, 240, 241}, {246, 0, 242}, {245, 244, 243}};
    return kIcons[dr + 1][dc + 1];
}

void DialogCropWindow::PutArrows() {
    for (int i = 0; i < 9; ++i) {
        const int icon = ArrowIcon(SelectedBevel, i);
        // An empty picture is set where there is no arrow, which clears one left by the previous
        // anchor.
        Get<BevelButton>(QStringLiteral("BevelPosition"), i)
            ->SetIcon(icon ? ZuvuroFichiers::GetAppIcon(icon) : Ref<Picture>());
    }
}

QPoint DialogCropWindow::CutOrigin(int anchor, int pictureWidth, int pictureHeight, int width,
                                   int height) {
    // The surplus to cut away. From 800 x 600 to 300 x 200 it is 500 and 400: anchor 0 begins at
    // 0, 0, anchor 4 at 250, 200 and anchor 5 at 500, 200. An odd surplus is halved downwards, so
    // 5 loses 2 on the left and 3 on the right.
    const int dw = pictureWidth - width, dh = pictureHeight - height;
    const int x = anchor % 3 == 0 ? 0 : anchor % 3 == 1 ? dw / 2 : dw;
    const int y = anchor / 3 == 0 ? 0 : anchor / 3 == 1 ? dh / 2 : dh;
    return QPoint(x, y);
}

void DialogCropWindow::PushOk_Action() {
    // Kept as doubles until the range check is done, so a number too large for an int is refused
    // before it is converted. Past the check, int drops any fraction.
    const double width = PictureSheets::LeadingNumber(EditWidth->Text());
    const double height = PictureSheets::LeadingNumber(EditHeight->Text());
    // Only a cut: nothing from nothing, nothing beyond the picture's edges.
    if (width < 1 || height < 1 || width > PicWidth || height > PicHeight) {
        Refuse(ZuvuroStrings::TextCanvasRefused().arg(PicWidth).arg(PicHeight), kPlaceCode);
        return;
    }
    const Ref<Picture> source = ZuvuroStrings::PicPreview;
    const QPoint at = CutOrigin(SelectedBevel, PicWidth, PicHeight, int(width), int(height));
    const QRect part(at, QSize(int(width), int(height)));
    // Pixel for pixel, the mask with them.
    Ref<Picture> cut = MakeRef<Picture>(source->Image().copy(part));
    // QImage::copy gives a null image when it cannot allocate the new one; stopping here keeps
    // that from reaching Finish.
    if (cut->Image().isNull())
        throw NilObjectException(QStringLiteral("no picture of the new size"));
    // The mask is cut with the same rectangle, so it stays aligned with the pixels. A picture
    // without a mask gets none.
    if (const Ref<Picture> mask = source->ExistingMask())
        cut->SetMask(MakeRef<Picture>(mask->Image().copy(part)));
    // The new Picture is made from the pixels alone, so this setting has to be carried over
    // separately, before Finish takes the result.
    cut->Transparent = source->Transparent;
    Finish(cut, kPlaceCode);
}

Ref<DialogCropWindow> DialogCrop() {
    return SingleWindow<DialogCropWindow>();
}

namespace PictureSheets {

SheetEnd OpenCanvasDialog(Window &parent) {
    return PictureSheet::Open<DialogCropWindow>(parent);
}

} // namespace PictureSheets
