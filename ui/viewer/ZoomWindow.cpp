/*
 * Paints an enlarged piece of ZuvuroStrings::PicPreview in a floating window and keeps that
 * window's place in the settings. ShowPoint stores a picture point in the window and refreshes the
 * canvas, whose paint turns point and factor into a source rectangle and stretches that over the
 * whole canvas. The factor lives in ZuvuroStrings::ZoomInTheZoomWindow rather than in the window,
 * so the painting, the title and the zoom steps share it. Open makes the window when there is
 * none; the other Magnifier functions act only on one that exists.
 */
#include "ui/viewer/ZoomWindow.h"

#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/LocalizedText.h"
#include "framework/forms/FormBuilder.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/threads/Screen.h"
#include "framework/ui/Canvas.h"
#include "ui/viewer/PreviewEditing.h"

#include <algorithm>

using W = ZoomWindowWindow;

namespace {

// Clamped at each read, so the title and the zoom steps start from a usable factor whatever the
// shared variable holds: 0 reads as 1, 100 as 64.
int Factor() {
    return std::clamp(ZuvuroStrings::ZoomInTheZoomWindow, 1, Magnifier::kMaxFactor);
}

void AssignSetting(const char *name, int value) {
    const SettingsRegistry::Row *row = SettingsRegistry::Find(name);
    // An unknown name throws, so a misspelt setting shows up at once instead of losing its value.
    if (!row)
        throw NilObjectException(QStringLiteral("no setting ") + QString::fromLatin1(name));
    SettingsRegistry::Assign(*row, value);
}

} // namespace

FormTable ZoomWindowWindow::Table() {
    FormTable form;
    form.Properties = {.Name = "ZoomWindow",
                       .Title = Forms::Key(QStringLiteral("ZuvuroInterface.CaptionZoom"), "Zoom"),
                       .Frame = Window::FloatingWindow,
                       .Width = 200,
                       .Height = 200};
    form.Rows = {
        {.Name = "ZoomCanvas",
         .Kind = Forms::Kind<Canvas>(),
         .Place = {0, 0, 200, 200},
         .Locks = {.Left = true, .Top = true, .Right = true, .Bottom = true},
         .Handlers = {Forms::On(&Canvas::Paint, &W::ZoomCanvas_Paint)},
         .Member = Forms::Member(&W::ZoomCanvas)},
    };
    return form;
}

// Half the visible extent is taken off the point to centre it. A 200 x 200 canvas at factor 4
// around (100, 80) gives origin (75, 55) and size 50 x 50. Nothing is clipped to the picture:
// around (0, 0) the origin is (-25, -25).
QRect ZoomWindowWindow::SourceRect(int x, int y, int factor, int width, int height) {
    const int z = std::clamp(factor, 1, Magnifier::kMaxFactor);
    // Fractions are dropped toward zero, as the point's own are.
    const int sx = int(x - width / (2.0 * z));
    const int sy = int(y - height / (2.0 * z));
    return QRect(sx, sy, std::max(1, int(double(width) / z)), std::max(1, int(double(height) / z)));
}

void ZoomWindowWindow::ZoomCanvas_Paint(Graphics &g) {
    const int w = ZoomCanvas->Width(), h = ZoomCanvas->Height();
    const Ref<Picture> picture = ZuvuroStrings::PicPreview;
    if (picture.IsNil())
        return;
    g.ClearRect(0, 0, w, h);
    const QRect source = SourceRect(XatThatMoment, YatThatMoment, Factor(), w, h);
    g.DrawPicture(*picture, 0, 0, w, h, source.x(), source.y(), source.width(), source.height());
}

namespace {
// "zoom x4": the window says how much it magnifies.
QString TitleAt(int factor) {
    return Localization::GetLocalizedString(QStringLiteral("ZoomWindow.Title"),
                                            QStringLiteral("zoom x%1"))
        .arg(Localization::Locale().toString(factor));
}
} // namespace

// The title is set while painting, so the whole-window refresh in SetFactor is enough to bring it
// up to date.
void ZoomWindowWindow::Event_Paint(Graphics &) {
    SetTitle(TitleAt(Factor()));
}

void ZoomWindowWindow::Event_Open() {
    using ZuvuroInterface::ZoomWindowLeft;
    using ZuvuroInterface::ZoomWindowTop;
    // Only when neither coordinate is positive does the stored place count as unset; one positive
    // value keeps both. The default goes through the registry first, since the variables are read
    // just below.
    if (ZoomWindowTop <= 0 && ZoomWindowLeft <= 0) {
        const ScreenInfo screen = Screen(0);
        AssignSetting("ZuvuroInterface.ZoomWindowTop", screen.AvailableTop + 150);
        AssignSetting("ZuvuroInterface.ZoomWindowLeft",
                      screen.AvailableLeft + screen.AvailableWidth - 400);
    }
    SetTop(ZoomWindowTop);
    SetLeft(ZoomWindowLeft);
    SetTitle(TitleAt(Factor()));
}

void ZoomWindowWindow::Event_Close() {
    BrowserPreview().ResetPreviewCursor();
    AssignSetting("ZuvuroInterface.ZoomWindowTop", Top());
    AssignSetting("ZuvuroInterface.ZoomWindowLeft", Left());
    // Cleared here as well as in Magnifier::Close, so that ShowPoint stops however the window gets
    // closed.
    ZuvuroInterface::ZoomWindowVisible = false;
}

Ref<ZoomWindowWindow> ZoomWindow() {
    return SingleWindow<ZoomWindowWindow>();
}

namespace Magnifier {

void Open() {
    // Set before the window is made, so its first title and painting already use factor 2; every
    // opening starts there again.
    ZuvuroStrings::ZoomInTheZoomWindow = 2;
    ZoomWindow()->Show();
    ZuvuroInterface::ZoomWindowVisible = true;
}

void Close() {
    ZuvuroInterface::ZoomWindowVisible = false;
    if (Ref<ZoomWindowWindow> w = ExistingSingleWindow<ZoomWindowWindow>())
        w->Close();
}

void ShowPoint(int x, int y) {
    Ref<ZoomWindowWindow> w = ExistingSingleWindow<ZoomWindowWindow>();
    if (!ZuvuroInterface::ZoomWindowVisible || w.IsNil())
        return;
    w->XatThatMoment = x;
    w->YatThatMoment = y;
    w->ZoomCanvas->Refresh();
}

namespace {
void SetFactor(int factor) {
    ZuvuroStrings::ZoomInTheZoomWindow = std::clamp(factor, 1, kMaxFactor);
    if (Ref<ZoomWindowWindow> w = ExistingSingleWindow<ZoomWindowWindow>())
        w->Refresh();
}
} // namespace

// Doubling runs 2, 4, 8 up to 64, where SetFactor's clamp holds it; in ZoomOut, halving 1 gives 0,
// which the clamp lifts back to 1.
void ZoomIn() {
    SetFactor(Factor() * 2);
}

void ZoomOut() {
    SetFactor(Factor() / 2);
}

void Clear() {
    if (Ref<ZoomWindowWindow> w = ExistingSingleWindow<ZoomWindowWindow>())
        w->ZoomCanvas->Refresh();
}

} // namespace Magnifier
