/*
 * Lays out a four-page panel inside a fixed window and moves through it with two buttons. The
 * table ties the main controls to member pointers, which the opening event and the button handlers
 * then use directly. The panel's value, from 0 to 3, is the only record of the current page; the
 * caption of Next and the state of Previous are adjusted after each move to match it. The check
 * box works apart from the pages and writes a shared setting.
 */
#include "ui/prefs/Assistant.h"

#include "core/host/AppInfo.h"
#include "core/images/AppIcons.h"
#include "core/settings/InterfacePictures.h"
#include "core/settings/ZuvuroInterface.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/Strings.h"
#include "framework/forms/FormRows.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/KeyCodes.h"
#include "framework/ui/PagePanel.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/StaticText.h"

// The rows nest: PlacardTop fills the window and holds the logo, the buttons and Canvas2; Canvas2
// holds the page panel, and the panel holds the texts and pictures. Places are given in window
// coordinates, not from the parent: the panel ends at 175 + 391 = 566, inside the 600 wide window.
FormTable AssistantWindow::Table() {
    using Forms::Key;
    using Forms::Kind;
    using Forms::Member;
    using Forms::On;
    using Forms::Setup;
    using W = AssistantWindow;
    const QString placard = QStringLiteral("PlacardTop");
    const QString pages = QStringLiteral("PagePanelAssistant");
    const FormFont geneva12{.Family = QStringLiteral("Geneva"), .Size = 12};
    // The pages' texts and pictures, each page's rows a run on it.
    auto text = [](const char *name, FormPlace place, const char *key,
                   bool multiLine = true) -> FormRow {
        // The key is given without a fallback text, unlike those of the buttons. Texts may wrap
        // unless the caller passes false, as QuestionText does.
        FormRow row = Forms::LabelRow(name, place, Key(QString::fromLatin1(key)));
        row.Setup = Setup<StaticText>([multiLine](StaticText &t) { t.SetMultiLine(multiLine); });
        return row;
    };
    auto picture = [](const char *name, int left, int top, Ref<Picture> (*get)()) -> FormRow {
        return {.Name = QString::fromLatin1(name),
                .Kind = Kind<Canvas>(),
                .Place = {left, top, 32, 32},
                .Setup = Setup<Canvas>([get](Canvas &c) {
                    // The picture is fetched when the canvas is set up, not when the table is
                    // built. A null function leaves the canvas bare, for a row that gets its
                    // picture in another way.
                    if (get)
                        c.SetBackdrop(get());
                })};
    };
    // Puts a group of rows on one page of the panel. Numbers start at 0 and are the same as the
    // panel's values, although its rows are named from "1" to "4".
    auto page = [&](int number, std::vector<FormRow> rows) {
        return Forms::Run({.Parent = pages, .Page = number, .Font = geneva12}, std::move(rows));
    };
    namespace P = InterfacePictures;
    FormTable form;
    form.Properties = {.Name = "Assistant",
                       .Title =
                           Key("ZuvuroInterface.TextStartupWindowTitle", "Vignora Pro Assistant"),
                       .Frame = MetalWindow,
                       .Width = 600,
                       .Height = 400,
                       .Resizeable = false,
                       .CloseBox = false,
                       .MinimizeBox = true,
                       .MaximizeBox = false,
                       .Placement = ParentWindowPlacement};
    form.Rows = {{.Name = placard, .Kind = Kind<Canvas>(), .Place = {0, 0, 600, 400}}};
    Forms::Append(
        form.Rows,
        Forms::Run(
            {.Parent = placard},
            {
                {.Name = "CanvasLogo",
                 .Kind = Kind<Canvas>(),
                 .Place = {0, 0, 600, 400},
                 .Setup = Setup<Canvas>([](Canvas &c) { c.SetBackdrop(P::wizardwindow()); })},
                {.Name = "PushButtonNext",
                 .Kind = Kind<PushButton>(),
                 .Place = {470, 363, 110, 22},
                 .Text = Key("ZuvuroInterface.TextNext", "Next >"),
                 .TabIndex = 0,
                 .Handlers = {On(&PushButton::Action, &W::PushButtonNext_Action)},
                 .Member = Member(&W::PushButtonNext),
                 .Setup = Setup<PushButton>([](PushButton &b) { b.SetDefault(true); })},
                {.Name = "CheckBoxShowThisAssistant",
                 .Kind = Kind<CheckBox>(),
                 .Place = {21, 363, 281, 20},
                 .Text = Key("ZuvuroInterface.TextDoNotShowAgainAssistant",
                             "Do not show again the wizard at startup"),
                 .Font = geneva12,
                 .TabIndex = 1,
                 .Value = 0,
                 .Handlers = {On(&CheckBox::Action, &W::CheckBoxShowThisAssistant_Action)},
                 .Member = Member(&W::CheckBoxShowThisAssistant)},
                {.Name = "StaticTextHeading",
                 .Kind = Kind<StaticText>(),
                 .Place = {158, 14, 311, 26},
                 .Font = {.Family = QStringLiteral("Geneva"), .Size = 14, .Bold = true},
                 .Member = Member(&W::StaticTextHeading)},
                {.Name = "PushButtonPrevious",
                 .Kind = Kind<PushButton>(),
                 .Place = {338, 363, 110, 22},
                 .Text = Key("ZuvuroInterface.TextPrevious", "< Previous"),
                 .TabIndex = 2,
                 .Enabled = false,
                 .Handlers = {On(&PushButton::Action, &W::PushButtonPrevious_Action)},
                 .Member = Member(&W::PushButtonPrevious)},
                {.Name = "Canvas2",
                 .Kind = Kind<Canvas>(),
                 .Place = {163, 40, 422, 306},
                 .Handlers = {On(&Canvas::Paint, &W::Canvas2_Paint)}},
            }));
    // The number of rows here must agree with NumberOfSteps in Event_Open, which decides where
    // Next turns into Finish. A further page needs a row here, a page() group with its number and
    // a higher NumberOfSteps.
    form.Rows.push_back({.Name = pages,
                         .Kind = Kind<PagePanel>(),
                         .Place = {175, 53, 391, 277},
                         .Parent = QStringLiteral("Canvas2"),
                         .Rows = {"1", "2", "3", "4"},
                         .Value = 0,
                         .Member = Member(&W::PagePanelAssistant)});
    Forms::Append(form.Rows, page(0, {
                                         text("StaticTextExplication", {189, 117, 358, 36},
                                              "ZuvuroInterface.TextStartup01"),
                                         text("QuestionText", {189, 66, 360, 31},
                                              "ZuvuroInterface.TextStartup00", false),
                                     }));
    // The small pictures stand in two strips, at heights 178 and 264, 31 pixels apart from left to
    // left: 247, 278, 309 and so on up to 495. Being 32 wide, each overlaps the next by one pixel,
    // so one more picture in a strip should keep the same step.
    Forms::Append(
        form.Rows,
        page(1, {
                    text("StaticText1", {189, 136, 330, 48}, "ZuvuroInterface.TextStartup11"),
                    text("StaticText2", {189, 66, 274, 49}, "ZuvuroInterface.TextStartup10"),
                    text("StaticText7", {189, 222, 330, 53}, "ZuvuroInterface.TextStartup12"),
                    picture("Canvas1", 495, 79, &P::step1),
                    picture("Canvas3", 278, 178, &P::rotate90),
                    picture("Canvas4", 309, 178, &P::rotate270),
                    picture("Canvas5", 340, 178, &P::vertical),
                    picture("Canvas6", 371, 178, &P::horizontal),
                    picture("Canvas7", 247, 178, &P::crop),
                    picture("Canvas8", 402, 178, &P::resize),
                    picture("Canvas9", 433, 178, &P::resizecanvas),
                    picture("Canvas10", 464, 178, &P::bw),
                    picture("Canvas11", 495, 178, &P::sepia),
                    [&] {
                        // Passes no picture function, because this icon comes from the system's
                        // icons and not from InterfacePictures. Canvas12_Open sets it when the
                        // canvas opens. The row is built in a lambda called on the spot so that
                        // the handler can be added to what picture() returns.
                        FormRow row = picture("Canvas12", 340, 264, nullptr);
                        row.Handlers = {On(&Canvas::Open, &W::Canvas12_Open)};
                        return row;
                    }(),
                    picture("Canvas13", 371, 264, &P::checkall),
                    picture("Canvas14", 402, 264, &P::uncheckall),
                    picture("Canvas15", 433, 264, &P::restore),
                    picture("Canvas16", 464, 264, &P::save),
                    picture("Canvas17", 495, 264, &P::cancelpic),
                }));
    Forms::Append(
        form.Rows,
        page(2, {
                    text("StaticText3", {189, 121, 210, 126}, "ZuvuroInterface.TextStartup21"),
                    text("StaticText4", {189, 66, 358, 49}, "ZuvuroInterface.TextStartup20"),
                    picture("Canvas21", 498, 121, &P::step2),
                    picture("Canvas22", 499, 191, &P::settings),
                }));
    Forms::Append(
        form.Rows,
        page(3, {
                    text("StaticText5", {189, 109, 210, 63}, "ZuvuroInterface.TextStartup31"),
                    text("StaticText6", {189, 66, 322, 26}, "ZuvuroInterface.TextStartup30"),
                    text("StaticText9", {189, 189, 322, 86}, "ZuvuroInterface.TextStartup32"),
                    picture("Canvas23", 486, 96, &P::step3),
                }));
    return form;
}

void AssistantWindow::Layout() {
    // The base layout goes first so that the white set next is what remains as the window's
    // background.
    FormWindow::Layout();
    SetBackColor(Color(255, 255, 255));
}

void AssistantWindow::Canvas12_Open() {
    // The Trash stands for the toolbar's Delete item.
    IconRef icon = ZuvuroFichiers::GetIconRefFromCreatorAndType(
        Text::CodeFromText(QStringLiteral("macs")), Text::CodeFromText(QStringLiteral("tdel")));
    // The size of 32 matches the side of the canvases that picture() makes, so the icon fills its
    // place.
    Get<Canvas>(QStringLiteral("Canvas12"))
        ->SetBackdrop(ZuvuroFichiers::IconRefToPicture(icon, 32));
}

// Needs the controls to exist already, since it uses their member pointers. Until the count is set
// here it is 0, and PushButtonNext_Action would then neither move on nor close.
void AssistantWindow::Event_Open() {
    NumberOfSteps = 4;
    StaticTextHeading->SetText(AppInfo::PackageInfo());
    // The box and the flag have the same sense, whatever the control's name suggests: ticked means
    // that the assistant stays away at the next start.
    CheckBoxShowThisAssistant->SetValue(ZuvuroInterface::DoNotShowAssistantAtStartup);
}

bool AssistantWindow::Event_KeyDown(const QString &key) {
    // The key has to be exactly the one Escape character; for anything else the handler returns
    // false and does nothing.
    if (key != QString(QChar(KeyCode::Escape)))
        return false;
    Close();
    return true;
}

void AssistantWindow::Canvas2_Paint(Graphics &g) {
    auto *canvas = Get<Canvas>(QStringLiteral("Canvas2"));
    const int w = canvas->Width(), h = canvas->Height();
    // The fill comes before the frame, which it would otherwise cover. The frame is given one
    // pixel less each way: 421 by 305 for the canvas of 422 by 306.
    g.ForeColor = Color(255, 255, 255);
    g.FillRect(0, 0, w, h);
    g.ForeColor = Color(0, 0, 0);
    g.DrawRect(0, 0, w - 1, h - 1);
}

// The page is read once, before the move, and the tests use v + 1 for the new page. From page 2
// the press shows page 3 and changes the caption to Finish; on page 3 the next press closes the
// window. Finish saves nothing itself, as the check box has already written its flag.
void AssistantWindow::PushButtonNext_Action() {
    const int v = PagePanelAssistant->Value();
    if (v < NumberOfSteps - 1) {
        PagePanelAssistant->SetValue(v + 1);
        if (v + 1 == NumberOfSteps - 1)
            PushButtonNext->SetMarkedCaption(Localization::GetMarkedString(
                QStringLiteral("ZuvuroInterface.TextFinish"), QStringLiteral("Finish")));
        // The first step forward leaves page 0, so there is now a page to go back to. This undoes
        // the disabled state that the table and PushButtonPrevious_Action give the button.
        if (v + 1 > 0)
            PushButtonPrevious->SetEnabled(true);
    } else if (v == NumberOfSteps - 1) {
        Close();
    }
}

void AssistantWindow::PushButtonPrevious_Action() {
    const int v = PagePanelAssistant->Value();
    // Guards the lower end: on page 0 the value stays as it is.
    if (v > 0)
        PagePanelAssistant->SetValue(v - 1);
    // The panel is read again because v still holds the page before the move. Going back from page
    // 3 to 2 turns Finish into Next; from the earlier pages the same caption is simply set again.
    if (PagePanelAssistant->Value() < NumberOfSteps)
        PushButtonNext->SetMarkedCaption(Localization::GetMarkedString(
            QStringLiteral("ZuvuroInterface.TextNext"), QStringLiteral("Next >")));
    // Reached after the step from page 1 to 0. It has to follow SetValue, or the button would stay
    // enabled on the first page.
    if (PagePanelAssistant->Value() == 0)
        PushButtonPrevious->SetEnabled(false);
}

void AssistantWindow::CheckBoxShowThisAssistant_Action() {
    // Event_Open reads the same flag, so reopening the assistant shows the last choice. Closing
    // with Escape does not take it back.
    ZuvuroInterface::DoNotShowAssistantAtStartup = CheckBoxShowThisAssistant->Value();
}

Ref<AssistantWindow> Assistant() {
    return SingleWindow<AssistantWindow>();
}
