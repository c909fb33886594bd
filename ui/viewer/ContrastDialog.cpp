/*
 * Describes a sheet with two sliders and lets them change the contrast and brightness of the
 * picture in the preview. The state it works on is shared through ZuvuroStrings: Ready() puts an
 * untouched clone in PicStock, and DoProcess() computes each new PicPreview from that clone and
 * both slider values. A slider's change handler updates the number beside it, then runs
 * DoProcess(), so the preview already holds the result when OK is pressed. Undo() writes the
 * clone's pixels back. Ready() has to succeed before a pass or an undo has anything to start from.
 */
#include "ui/viewer/ContrastDialog.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/LocalizedText.h"
#include "framework/forms/FormBuilder.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFilters.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/PopupArrow.h"
#include "framework/ui/Slider.h"
#include "framework/ui/StaticText.h"
#include "ui/viewer/SheetForms.h"

#include <cmath>

using W = ContrastDialogWindow;
using namespace SheetForms;

namespace {

const QString kPlaceCode = QStringLiteral("CNTDLG");

// spoken: what the slider changes, which its end labels ("-100%") do not say.
FormRow Bar(const char *name, int top, const FormText &spoken, int minimum, int maximum,
            int tabIndex, void (W::*changed)(), void (W::*open)() = nullptr) {
    // The change handler is always attached; the open handler is optional, and in this form just
    // the brightness slider passes one.
    std::vector<FormHandler> handlers = {Forms::On(&Slider::ValueChanged, changed)};
    if (open)
        handlers.push_back(Forms::On(&Slider::Open, open));
    return {.Name = QString::fromLatin1(name),
            .Kind = Forms::Kind<Slider>(),
            .Place = {35, top, 240, 16},
            .Spoken = spoken,
            .TabIndex = tabIndex,
            .Value = 0,
            .Handlers = std::move(handlers),
            .Setup = Forms::Setup<Slider>([minimum, maximum](Slider &s) {
                // The limits are captured by value because this setup is stored in the row and can
                // run after Bar() has returned, when references to its parameters would dangle.
                s.SetMinimum(minimum);
                s.SetMaximum(maximum);
                // Steps are in the slider's own units: on the contrast slider 1 is 0.1% and a page
                // of 10 is 1%, while on the brightness slider they are plain 1 and 10.
                s.SetLineStep(1);
                s.SetPageStep(10);
                // Each value change runs two picture filters in DoProcess(), which live scrolling
                // would ask for at positions in the middle of a drag.
                s.SetLiveScroll(false);
            })};
}

// A click area over the middle of a slider, marked by a small arrow, that
// puts the slider back to 0; from the keyboard the slider's own keys do.
FormRow ClickArea(const char *name, int top, int tabIndex, bool (W::*down)(int, int),
                  void (W::*up)(int, int)) {
    // The area is centred on the slider's zero: 139 + 32 / 2 = 155, the same as 35 + 240 / 2 in
    // Bar(). Moving or resizing the sliders means moving this too.
    return {.Name = QString::fromLatin1(name),
            .Kind = Forms::Kind<Canvas>(),
            .Place = {139, top, 32, 18},
            .TabIndex = tabIndex,
            .Handlers = {Forms::On(&Canvas::MouseDown, down), Forms::On(&Canvas::MouseUp, up)},
            .Setup = Forms::Setup<Canvas>([](Canvas &c) { c.SetKeyboardStop(false); })};
}

// The place is given in the window's coordinates although the row names a parent: 151 would lie
// outside an area only 32 wide. With its top 8 below the area's, the 10-high arrow ends level with
// the area's bottom edge, as 39 + 18 = 47 + 10.
FormRow Marker(const char *name, const char *area, int top) {
    return {.Name = QString::fromLatin1(name),
            .Kind = Forms::Kind<PopupArrow>(),
            .Place = {151, top, 10, 10},
            .Parent = QString::fromLatin1(area),
            .Setup =
                Forms::Setup<PopupArrow>([](PopupArrow &a) { a.SetFacing(PopupArrow::South); })};
}

} // namespace

FormTable ContrastDialogWindow::Table() {
    using Forms::Key;
    const int centre = StaticText::AlignCenter, left = StaticText::AlignLeft;
    FormTable form;
    form.Properties = {.Name = "ContrastDialog",
                       .Title =
                           Key("ZuvuroStrings.StaticContrastBrightness", "Contrast and brightness"),
                       .Frame = Window::SheetWindow,
                       .Width = 310,
                       .Height = 176,
                       .Resizeable = false,
                       .Visible = false};
    form.Rows = {
        Label("StaticTextTitle", {20, 7, 270, 20},
              Key("ZuvuroStrings.StaticContrastBrightness", "Contrast and brightness"), centre, 10,
              true),
        Label("StaticContrast", {20, 39, 55, 12}, Key("ZuvuroStrings.TextContrast", "Contrast"),
              left, 9),
        Label("StaticValContrast", {75, 39, 43, 12}, "0%", centre, 9),
        ClickArea("CanvasContrast", 39, 0, &W::CanvasContrast_MouseDown,
                  &W::CanvasContrast_MouseUp),
        Marker("PopupContrast", "CanvasContrast", 47),
        Label("StaticText1", {5, 56, 29, 12}, "-100%", centre, 9),
        Bar("SliderContrast", 56, Key("ZuvuroStrings.TextContrast", "Contrast"), -1000, 1000, 1,
            &W::SliderContrast_ValueChanged),
        Label("StaticText6", {273, 56, 29, 12}, "100%", centre, 9),
        Label("StaticText3", {20, 91, 55, 12}, Key("ZuvuroStrings.TextBrightness", "Brightness"),
              left, 9),
        Label("StaticText4", {75, 91, 43, 12}, "0", centre, 9),
        ClickArea("CanvasBrightness", 91, 2, &W::CanvasBrightness_MouseDown,
                  &W::CanvasBrightness_MouseUp),
        Marker("PopupBrightness", "CanvasBrightness", 99),
        Label("StaticText2", {5, 108, 29, 12}, "-500", centre, 9),
        Bar("SliderBrightness", 108, Key("ZuvuroStrings.TextBrightness", "Brightness"), -500, 500,
            3, &W::SliderBrightness_ValueChanged, &W::SliderBrightness_Open),
        Label("StaticText5", {273, 108, 29, 12}, "500", centre, 9),
        CancelButton({75, 137, 60, 20}, 4),
        Button("PushOk", {175, 136, 60, 20}, "OK", 5, &W::PushOk_Action, true),
    };
    // Rows are tied to the window's members by name, so these strings must match the row names
    // above exactly. StaticText4 is the brightness figure that its change handler rewrites.
    SetMember(form.Rows, "StaticValContrast", &W::StaticValContrast);
    SetMember(form.Rows, "SliderContrast", &W::SliderContrast);
    SetMember(form.Rows, "StaticText4", &W::StaticText4);
    SetMember(form.Rows, "SliderBrightness", &W::SliderBrightness);
    return form;
}

// Turns a slider position into its label: 1000 gives "100%" and 125 gives 12.5, rounded away from
// zero to "13%". Rounding to an integer also makes -4 read "0%", with no minus sign.
QString ContrastDialogWindow::ContrastText(int value) {
    // The slider counts tenths of a percent.
    const long percent = std::lround(value / 10.0);
    return QString::number(percent) + QLatin1Char('%');
}

void ContrastDialogWindow::SliderBrightness_Open() {
    SliderBrightness->SetValue(0);
}

void ContrastDialogWindow::SliderBrightness_ValueChanged() {
    StaticText4->SetText(QString::number(SliderBrightness->Value()));
    DoProcess();
}

void ContrastDialogWindow::SliderContrast_ValueChanged() {
    StaticValContrast->SetText(ContrastText(SliderContrast->Value()));
    DoProcess();
}

// The press itself changes nothing; the reset to 0 waits for the release.
bool ContrastDialogWindow::CanvasContrast_MouseDown(int, int) {
    return true;
}

// Moves only the slider. The label and the picture are brought up to date in
// SliderContrast_ValueChanged().
void ContrastDialogWindow::CanvasContrast_MouseUp(int, int) {
    SliderContrast->SetValue(0);
}

bool ContrastDialogWindow::CanvasBrightness_MouseDown(int, int) {
    return true;
}

void ContrastDialogWindow::CanvasBrightness_MouseUp(int, int) {
    SliderBrightness->SetValue(0);
}

// Brightness is applied first and contrast to its result, both from the current slider values.
// With brightness at 50 and contrast at 250 (shown as 25%), the filters receive 50.0 and 2.5;
// putting brightness back to 0 then leaves the contrast change alone, computed afresh from the
// copy.
void ContrastDialogWindow::DoProcess() {
    const Ref<Picture> working = ZuvuroStrings::PicPreview;
    // Nothing is done to a picture the preview shows instead of the edited one.
    if (working.IsNil() || !shown_.StillShown())
        return;
    const Ref<Picture> stock = ZuvuroStrings::PicStock;
    // Every pass starts from the untouched copy, so passes never add up.
    Ref<Picture> bright =
        PictureFilters::ChangeBrightnessAbsolute(stock, double(SliderBrightness->Value()));
    // On either failure the copy's pixels go back into the picture on show, so it doesn't keep an
    // earlier pass's result. This one raises an exception, while a failed contrast step shows an
    // alert and returns.
    if (bright.IsNil()) {
        PictureFilters::CopyPixels(*working, *stock);
        throw NilObjectException(QStringLiteral("no brightened picture"));
    }
    Ref<Picture> result = PictureFilters::ChangeContrast(bright, SliderContrast->Value() / 100.0);
    if (result.IsNil()) {
        PictureFilters::CopyPixels(*working, *stock);
        ZuvuroErreurs::Message(AlertLevel::Stop,
                               Localization::GetLocalizedString(
                                   QStringLiteral("ContrastDialog.NotApplied"),
                                   QStringLiteral("The contrast and brightness could not be "
                                                  "applied to the picture.")),
                               {});
        return;
    }
    ZuvuroStrings::PicPreview = result;
    // The result is a new picture object, so shown_ must be told of it: StillShown() is what the
    // next pass and Undo() ask before touching the preview.
    shown_.Took(result);
    BrowserPreview().ResizeThenRefreshPicture();
}

void ContrastDialogWindow::PushOk_Action() {
    // What is shown is already the result.
    Finish(Ref<Picture>(), kPlaceCode);
}

// Does nothing once the preview shows another picture or when there is no copy. The pixels are
// written into the existing PicPreview object, so, unlike in DoProcess(), shown_ has no new
// picture to take.
void ContrastDialogWindow::Undo() {
    if (shown_.StillShown() && !ZuvuroStrings::PicStock.IsNil()) {
        // Exactly the copy's pixels and transparency, in the picture shown.
        PictureFilters::CopyPixels(*ZuvuroStrings::PicPreview, *ZuvuroStrings::PicStock);
        BrowserPreview().ResizeThenRefreshPicture();
    }
}

// Expects a picture that is not nil. Returns false when the clone is nil or holds an empty image,
// since no pass could start from it.
bool ContrastDialogWindow::Ready(const Ref<Picture> &shown) {
    // The untouched copy every pass starts from, the picture exactly, its
    // transparency included: the sliders' first values already need it.
    ZuvuroStrings::PicStock = shown->Clone();
    return !ZuvuroStrings::PicStock.IsNil() && !ZuvuroStrings::PicStock->Image().isNull();
}

Ref<ContrastDialogWindow> ContrastDialog() {
    return SingleWindow<ContrastDialogWindow>();
}

namespace PictureSheets {

SheetEnd OpenContrastDialog(Window &parent) {
    return PictureSheet::Open<ContrastDialogWindow>(parent);
}

} // namespace PictureSheets
