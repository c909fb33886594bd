#pragma once
#include "ui/drawer/DrawerRules.h"

#include <QStringList>

class BevelButton;
class Canvas;
class FloatSettingsWindow;
class Graphics;

// The HTML page: the five page colours, each a swatch and a check box saying
// whether the pages carry it; the meta tags, head, header and footer texts
// and the navigation links' texts, each a field with a "..." editor.
class HtmlPage {
  public:
    explicit HtmlPage(FloatSettingsWindow &window) : w_(window) {}

    static std::vector<ChangeRule> ChangeRules();
    static std::vector<EnablingRule> EnablingRules();

    // A swatch: a click chooses its colour, a paint shows it in a black outline.
    bool Swatch_MouseDown(Canvas &swatch, int x, int y);
    void Swatch_Paint(Canvas &swatch, Graphics &g);
    // The colour settings the swatches paint.
    static QStringList SwatchSettings();
    // A "..." button beside a text field: edits the field's text in the larger
    // editor its text needs.
    void EditText_Action(BevelButton &button);

  private:
    FloatSettingsWindow &w_;
};
