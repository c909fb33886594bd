#include "ui/prefs/Assistant.h"

#include "core/host/AppInfo.h"
#include "core/images/AppIcons.h"
#include "core/settings/InterfacePictures.h"
#include "core/settings/ZuvuroInterface.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/Strings.h"
#include "framework/forms/FormBuilder.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/PagePanel.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/StaticText.h"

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
    auto text = [&](const char *name, int page, FormPlace place, const char *key,
                    bool multiLine = true) -> FormRow {
        return {.Name = QString::fromLatin1(name),
                .Kind = Kind<StaticText>(),
                .Place = place,
                .Parent = pages,
                .Page = page,
                .Text = Key(QString::fromLatin1(key)),
                .Font = geneva12,
                .Setup =
                    Setup<StaticText>([multiLine](StaticText &t) { t.SetMultiLine(multiLine); })};
    };
    auto picture = [&](const char *name, int page, int left, int top,
                       Ref<Picture> (*get)()) -> FormRow {
        return {.Name = QString::fromLatin1(name),
                .Kind = Kind<Canvas>(),
                .Place = {left, top, 32, 32},
                .Parent = pages,
                .Page = page,
                .Setup = Setup<Canvas>([get](Canvas &c) {
                    if (get)
                        c.SetBackdrop(get());
                })};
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
    form.Rows = {
        {.Name = placard, .Kind = Kind<Canvas>(), .Place = {0, 0, 600, 400}},
        {.Name = "CanvasLogo",
         .Kind = Kind<Canvas>(),
         .Place = {0, 0, 600, 400},
         .Parent = placard,
         .Setup = Setup<Canvas>([](Canvas &c) { c.SetBackdrop(P::wizardwindow()); })},
        {.Name = "PushButtonNext",
         .Kind = Kind<PushButton>(),
         .Place = {470, 363, 110, 22},
         .Parent = placard,
         .Text = Key("ZuvuroInterface.TextNext", "Next >"),
         .TabIndex = 0,
         .Handlers = {On(&PushButton::Action, &W::PushButtonNext_Action)},
         .Member = Member(&W::PushButtonNext),
         .Setup = Setup<PushButton>([](PushButton &b) { b.SetDefault(true); })},
        {.Name = "CheckBoxShowThisAssistant",
         .Kind = Kind<CheckBox>(),
         .Place = {21, 363, 281, 20},
         .Parent = placard,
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
         .Parent = placard,
         .Font = {.Family = QStringLiteral("Geneva"), .Size = 14, .Bold = true},
         .Member = Member(&W::StaticTextHeading)},
        {.Name = "PushButtonPrevious",
         .Kind = Kind<PushButton>(),
         .Place = {338, 363, 110, 22},
         .Parent = placard,
         .Text = Key("ZuvuroInterface.TextPrevious", "< Previous"),
         .TabIndex = 2,
         .Enabled = false,
         .Handlers = {On(&PushButton::Action, &W::PushButtonPrevious_Action)},
         .Member = Member(&W::PushButtonPrevious)},
        {.Name = "Canvas2",
         .Kind = Kind<Canvas>(),
         .Place = {163, 40, 422, 306},
         .Parent = placard,
         .Handlers = {On(&Canvas::Paint, &W::Canvas2_Paint)}},
        {.Name = pages,
         .Kind = Kind<PagePanel>(),
         .Place = {175, 53, 391, 277},
         .Parent = QStringLiteral("Canvas2"),
         .Rows = {"1", "2", "3", "4"},
         .Value = 0,
         .Member = Member(&W::PagePanelAssistant)},
        text("StaticTextExplication", 0, {189, 117, 358, 36}, "ZuvuroInterface.TextStartup01"),
        text("QuestionText", 0, {189, 66, 360, 31}, "ZuvuroInterface.TextStartup00", false),
        text("StaticText1", 1, {189, 136, 330, 48}, "ZuvuroInterface.TextStartup11"),
        text("StaticText2", 1, {189, 66, 274, 49}, "ZuvuroInterface.TextStartup10"),
        text("StaticText7", 1, {189, 222, 330, 53}, "ZuvuroInterface.TextStartup12"),
        picture("Canvas1", 1, 495, 79, &P::step1),
        picture("Canvas3", 1, 278, 178, &P::rotate90),
        picture("Canvas4", 1, 309, 178, &P::rotate270),
        picture("Canvas5", 1, 340, 178, &P::vertical),
        picture("Canvas6", 1, 371, 178, &P::horizontal),
        picture("Canvas7", 1, 247, 178, &P::crop),
        picture("Canvas8", 1, 402, 178, &P::resize),
        picture("Canvas9", 1, 433, 178, &P::resizecanvas),
        picture("Canvas10", 1, 464, 178, &P::bw),
        picture("Canvas11", 1, 495, 178, &P::sepia),
        [&] {
            FormRow row = picture("Canvas12", 1, 340, 264, nullptr);
            row.Handlers = {On(&Canvas::Open, &W::Canvas12_Open)};
            return row;
        }(),
        picture("Canvas13", 1, 371, 264, &P::checkall),
        picture("Canvas14", 1, 402, 264, &P::uncheckall),
        picture("Canvas15", 1, 433, 264, &P::restore),
        picture("Canvas16", 1, 464, 264, &P::save),
        picture("Canvas17", 1, 495, 264, &P::cancelpic),
        text("StaticText3", 2, {189, 121, 210, 126}, "ZuvuroInterface.TextStartup21"),
        text("StaticText4", 2, {189, 66, 358, 49}, "ZuvuroInterface.TextStartup20"),
        picture("Canvas21", 2, 498, 121, &P::step2),
        picture("Canvas22", 2, 499, 191, &P::settings),
        text("StaticText5", 3, {189, 109, 210, 63}, "ZuvuroInterface.TextStartup31"),
        text("StaticText6", 3, {189, 66, 322, 26}, "ZuvuroInterface.TextStartup30"),
        text("StaticText9", 3, {189, 189, 322, 86}, "ZuvuroInterface.TextStartup32"),
        picture("Canvas23", 3, 486, 96, &P::step3),
    };
    return form;
}

void AssistantWindow::Layout() {
    Forms::ApplyLayout(*this, Table().Properties);
    SetBackColor(Color(255, 255, 255));
}

void AssistantWindow::CreateControls() {
    Forms::BuildControls(*this, Table().Rows);
}

void AssistantWindow::Canvas12_Open() {
    // The Trash stands for the toolbar's Delete item.
    IconRef icon = ZuvuroFichiers::GetIconRefFromCreatorAndType(
        Text::CodeFromText(QStringLiteral("macs")), Text::CodeFromText(QStringLiteral("tdel")));
    Get<Canvas>(QStringLiteral("Canvas12"))
        ->SetBackdrop(ZuvuroFichiers::IconRefToPicture(icon, 32));
}

void AssistantWindow::Event_Open() {
    NumberOfSteps = 4;
    StaticTextHeading->SetText(AppInfo::PackageInfo());
    CheckBoxShowThisAssistant->SetValue(ZuvuroInterface::DoNotShowAssistantAtStartup);
}

void AssistantWindow::Canvas2_Paint(Graphics &g) {
    auto *canvas = Get<Canvas>(QStringLiteral("Canvas2"));
    const int w = canvas->Width(), h = canvas->Height();
    g.ForeColor = Color(255, 255, 255);
    g.FillRect(0, 0, w, h);
    g.ForeColor = Color(0, 0, 0);
    g.DrawRect(0, 0, w - 1, h - 1);
}

void AssistantWindow::PushButtonNext_Action() {
    const int v = PagePanelAssistant->Value();
    if (v < NumberOfSteps - 1) {
        PagePanelAssistant->SetValue(v + 1);
        if (v + 1 == NumberOfSteps - 1)
            PushButtonNext->SetCaption(Localization::GetLocalizedString(
                QStringLiteral("ZuvuroInterface.TextFinish"), QStringLiteral("Finish")));
        if (v + 1 > 0)
            PushButtonPrevious->SetEnabled(true);
    } else if (v == NumberOfSteps - 1) {
        Close();
    }
}

void AssistantWindow::PushButtonPrevious_Action() {
    const int v = PagePanelAssistant->Value();
    if (v > 0)
        PagePanelAssistant->SetValue(v - 1);
    if (PagePanelAssistant->Value() < NumberOfSteps)
        PushButtonNext->SetCaption(Localization::GetLocalizedString(
            QStringLiteral("ZuvuroInterface.TextNext"), QStringLiteral("Next >")));
    if (PagePanelAssistant->Value() == 0)
        PushButtonPrevious->SetEnabled(false);
}

void AssistantWindow::CheckBoxShowThisAssistant_Action() {
    ZuvuroInterface::DoNotShowAssistantAtStartup = CheckBoxShowThisAssistant->Value();
}

Ref<AssistantWindow> Assistant() {
    return SingleWindow<AssistantWindow>();
}
