/*
 * Builds a fixed-size box from a table of rows and turns presses on it into opened links or a
 * close. One canvas covers the whole box and receives the presses, since the labels above it are
 * transparent to the mouse. The handler then compares the press with the rectangles of the two
 * link labels. This works without converting coordinates because the canvas starts at 0, 0.
 */
#include "ui/prefs/About.h"

#include "core/host/AppInfo.h"
#include "core/settings/InterfacePictures.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/ShowURL.h"
#include "framework/ui/StaticText.h"

#include <QWidget>

namespace {
const Color kLinkBlue(22, 41, 206);

// The labels take no presses: every press reaches the box.
void LetPressesThrough(StaticText &t) {
    // With this attribute Qt hands the press to the widget underneath. Without it, a press on a
    // link's text would stop at the label and Event_MouseDown would not see it. A label that has
    // no widget is skipped.
    if (QWidget *w = t.Widget())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}
} // namespace

// Serves both as the label's text and as the address opened, so the two cannot differ.
QString AboutWindow::WebAddress() {
    return QStringLiteral("https://www.vignora.example/");
}

// Kept without a scheme because it is also shown as text; Event_MouseDown puts "mailto:" in front.
QString AboutWindow::SupportAddress() {
    return QStringLiteral("support@vignora.example");
}

FormTable AboutWindow::Table() {
    using Forms::Kind;
    using Forms::On;
    using Forms::Setup;
    using W = AboutWindow;
    // The arguments are captured by copy because the setup runs on a control after this call has
    // returned. Without a colour, the label keeps the one it has.
    auto label = [](int align, bool multiLine, std::optional<Color> colour) {
        return Setup<StaticText>([=](StaticText &t) {
            t.SetTextAlign(align);
            t.SetMultiLine(multiLine);
            if (colour)
                t.SetTextColor(*colour);
            LetPressesThrough(t);
        });
    };
    const QString canvas = QStringLiteral("CanvasZelvaro");
    FormTable form;
    form.Properties = {.Name = "about",
                       .Title = Forms::Key("About.Title", "About"),
                       .Frame = PlainBox,
                       .Width = 597,
                       .Height = 315,
                       .Resizeable = false,
                       .Placement = MainScreenPlacement};
    // StaticVNP and StaticVersion carry no text here; their Open handlers fill them from AppInfo.
    // The two link labels are found again by name in Event_MouseDown, so renaming a row means
    // changing the name there too.
    form.Rows = {
        {.Name = canvas,
         .Kind = Kind<Canvas>(),
         .Place = {0, 0, 597, 315},
         .Spoken = Forms::Key("ZuvuroStrings.AboutVignora", "About Vignora Pro"),
         .Handlers = {On(&Canvas::MouseDown, &W::Event_MouseDown)},
         .Setup =
             Setup<Canvas>([](Canvas &c) { c.SetBackdrop(InterfacePictures::aboutwindow()); })},
        // Written over the picture rather than drawn into it, so that it
        // speaks the user's language.
        {.Name = "StaticTagline",
         .Kind = Kind<StaticText>(),
         .Place = {34, 106, 360, 40},
         .Parent = canvas,
         .Text = Forms::Key("About.Tagline", "Web galleries from your picture folders"),
         .Font = {.Family = QStringLiteral("System"), .Size = 15},
         .Setup = label(StaticText::AlignLeft, true, Color(255, 255, 255))},
        {.Name = "Staticweb",
         .Kind = Kind<StaticText>(),
         .Place = {338, 189, 229, 17},
         .Parent = canvas,
         .Text = WebAddress(),
         .Font = {.Family = QStringLiteral("System"), .Size = 11, .Underline = true},
         .Setup = label(StaticText::AlignCenter, true, kLinkBlue)},
        {.Name = "StaticSupport",
         .Kind = Kind<StaticText>(),
         .Place = {338, 214, 229, 16},
         .Parent = canvas,
         .Text = SupportAddress(),
         .Font = {.Family = QStringLiteral("System"), .Size = 10, .Underline = true},
         .Setup = label(StaticText::AlignCenter, false, kLinkBlue)},
        // Below the box's edge: set, but not seen.
        {.Name = "StaticVNP",
         .Kind = Kind<StaticText>(),
         .Place = {200, 368, 555, 24},
         .Font = {.Family = QStringLiteral("System"), .Size = 12},
         .Handlers = {On(&StaticText::Open, &W::StaticVNP_Open)},
         .Setup = label(StaticText::AlignCenter, false, std::nullopt)},
        {.Name = "StaticVersion",
         .Kind = Kind<StaticText>(),
         .Place = {209, 404, 555, 23},
         .Font = {.Family = QStringLiteral("System"), .Size = 10},
         .Handlers = {On(&StaticText::Open, &W::StaticVersion_Open)},
         .Setup = label(StaticText::AlignCenter, true, std::nullopt)},
    };
    return form;
}

void AboutWindow::StaticVNP_Open() {
    Get<StaticText>(QStringLiteral("StaticVNP"))->SetText(AppInfo::PackageInfo());
}

void AboutWindow::StaticVersion_Open() {
    Get<StaticText>(QStringLiteral("StaticVersion"))->SetText(AppInfo::LongVersion());
}

// Strictly inside: a press on a label's edge is outside it.
bool AboutWindow::Inside(const QString &label, int x, int y) const {
    // Staticweb, placed at 338, 189 and 229 by 17 in size, takes x from 339 to 566 and y from 190
    // to 205.
    const auto *t = Get<StaticText>(label);
    return t->Left() < x && x < t->Left() + t->Width() && t->Top() < y &&
           y < t->Top() + t->Height();
}

// A press at 400, 197 opens the web page and one at 400, 222 starts a mail, and both leave the box
// open. A press at 400, 210 falls in the gap between the two labels and closes it, as does one on
// the tagline.
bool AboutWindow::Event_MouseDown(int x, int y) {
    if (Inside(QStringLiteral("Staticweb"), x, y))
        ShowURL(WebAddress());
    else if (Inside(QStringLiteral("StaticSupport"), x, y))
        ShowURL(QStringLiteral("mailto:") + SupportAddress());
    else
        Close();
    return false;
}

Ref<AboutWindow> about() {
    return SingleWindow<AboutWindow>();
}
