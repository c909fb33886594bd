/*
 * Links the page colours and the page texts to their settings, with one table for the swatches and
 * one for the editor buttons. The swatch table feeds the enabling rules, the colour chooser, the
 * painting and the list of colour settings, so a colour added there reaches all four. Clicks and
 * paints find their row by the canvas's name, and editor clicks find theirs by the button's name.
 * The actual choosing, painting and editing is left to DrawerControls, which receives setting
 * names, not values.
 */
#include "ui/drawer/HtmlPage.h"

#include "framework/core/Exceptions.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Canvas.h"
#include "ui/drawer/DrawerControls.h"
#include "ui/drawer/FloatSettings.h"

namespace {

// One page colour. Canvas is the key that SwatchOf compares, CheckBox decides whether that canvas
// is enabled, and PromptKey with Prompt forms the chooser's local text.
struct Swatch {
    const char *Canvas;
    const char *CheckBox;
    const char *Colour; // the setting
    const char *PromptKey;
    const char *Prompt;
};

const Swatch Swatches[] = {
    {"cvhtml", "Checkhtml", "ZuvuroHTML.ColorHTML", "ZuvuroStrings.StaticBackground", "Background"},
    {"cvText", "CheckText", "ZuvuroHTML.ColorTEXT", "ZuvuroStrings.StaticTexte", "Text"},
    {"CVLien", "CheckLien", "ZuvuroHTML.ColorLink", "ZuvuroStrings.StaticUnVisited",
     "Unvisited links"},
    {"CVLienVisit", "CheckLienVisit", "ZuvuroHTML.ColorLinkVisit", "ZuvuroStrings.StaticVisited",
     "Visited links"},
    {"CVLienActif", "CheckLienActif", "ZuvuroHTML.ColorLinkActif",
     "ZuvuroStrings.StaticColorLinkActif", "Active links"},
};

// The reference returned points into the constant table, so callers may hold it for as long as
// they like.
const Swatch &SwatchOf(const Canvas &canvas) {
    for (const Swatch &s : Swatches)
        if (canvas.Name() == QLatin1String(s.Canvas))
            return s;
    // A canvas wired to the swatch handlers without a row is a programming mistake, so it throws
    // and no other row's colour is used in its place.
    throw NilObjectException(QStringLiteral("no colour for ") + canvas.Name());
}

// The "..." buttons: the field each one edits and how the editor is titled.
const DrawerControls::FieldEditor Editors[] = {
    {"BevelEditContent",
     "EditFieldMetaContent",
     "ZuvuroStrings.HTMLDescription",
     false,
     {"ZuvuroStrings.StaticMetaContent", "Description"}},
    {"BevelEditKeywords",
     "EditFieldMetaKeywords",
     "ZuvuroStrings.Keywords",
     false,
     {"ZuvuroStrings.StaticMetaKeywords", "Keywords"},
     {"ZuvuroStrings.StaticMetaKeywordsRemarque", "Comma separated"},
     true},
    {"BevelEditHead",
     "EditFieldHead",
     "ZuvuroHTML.HeadHead",
     false,
     {"ZuvuroStrings.TabHead", "<HEAD>"}},
    {"BevelEditHeader",
     "EditFieldEntete",
     "ZuvuroHTML.Entete",
     false,
     {"ZuvuroStrings.StaticEntete", "Header"}},
    {"BevelEditFooter",
     "EditFieldPiedPage",
     "ZuvuroHTML.PiedPage",
     false,
     {"ZuvuroStrings.StaticPiedPage", "Footer"}},
    {"BevelEditStringPrevious",
     "EditFieldStringPrevious",
     "ZuvuroStrings.StringPrevious",
     true,
     {"ZuvuroStrings.TextStringPrevious", "Previous links text"}},
    {"BevelEditStringNext",
     "EditFieldStringNext",
     "ZuvuroStrings.StringNext",
     true,
     {"ZuvuroStrings.TextStringNext", "Next links text"}},
    {"BevelEditStringHome",
     "EditFieldStringHome",
     "ZuvuroStrings.StringHome",
     true,
     {"ZuvuroStrings.TextStringHome", "Home links text"}},
    {"BevelEditStringSlideshow",
     "EditFieldStringSlideshow",
     "ZuvuroStrings.StringSlideshow",
     true,
     {"ZuvuroStrings.TextStringSlideshow", "Slideshow link text"}},
};

} // namespace

std::vector<ChangeRule> HtmlPage::ChangeRules() {
    std::vector<ChangeRule> rules;
    // Which of them the preview shows at once is the preview's rule.
    for (const char *field :
         {"EditFieldMetaContent", "EditFieldMetaKeywords", "EditFieldHead", "EditFieldStringHome",
          "EditFieldEntete", "EditFieldPiedPage", "EditFieldStringPrevious", "EditFieldStringNext",
          "EditFieldStringSlideshow"})
        rules.push_back({.Control = field, .HelpTagFollowsText = true});
    return rules;
}

// Makes one rule for each swatch: cvhtml, for instance, is enabled while Checkhtml is checked, and
// no swatch depends on another's box.
std::vector<EnablingRule> HtmlPage::EnablingRules() {
    std::vector<EnablingRule> rules;
    for (const Swatch &s : Swatches) {
        // The lambda below copies this string because the rule lives on after this pass of the
        // loop; a captured reference would dangle.
        const QString box = QString::fromLatin1(s.CheckBox);
        rules.push_back(
            {.Sources = {box},
             .Controls = {QString::fromLatin1(s.Canvas)},
             .When = [box](const FloatSettingsWindow &w) { return DrawerRules::Checked(w, box); }});
    }
    return rules;
}

// Returns true whether or not a colour was chosen, and ignores the position, since the whole
// canvas acts as one button.
bool HtmlPage::Swatch_MouseDown(Canvas &swatch, int, int) {
    const Swatch &s = SwatchOf(swatch);
    DrawerControls::ChooseColour(w_, swatch, s.Colour, {s.PromptKey, s.Prompt});
    return true;
}

QStringList HtmlPage::SwatchSettings() {
    QStringList names;
    for (const Swatch &s : Swatches)
        names << QString::fromLatin1(s.Colour);
    return names;
}

void HtmlPage::Swatch_Paint(Canvas &swatch, Graphics &g) {
    DrawerControls::PaintSwatch(g, SwatchOf(swatch).Colour);
}

// Stops at the first matching row: BevelEditKeywords reaches the second one and edits
// EditFieldMetaKeywords. Unlike SwatchOf, a name without a row is passed over silently.
void HtmlPage::EditText_Action(BevelButton &button) {
    for (const DrawerControls::FieldEditor &editor : Editors)
        if (button.Name() == QLatin1String(editor.Button))
            return DrawerControls::EditFieldText(w_, editor);
}
