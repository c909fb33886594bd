#pragma once
#include <QString>

class Canvas;
class FloatSettingsWindow;
class Graphics;

// Controls that several pages of the drawer share: colour swatches and the
// small "..." buttons that edit a field's text in a larger editor.
namespace DrawerControls {

// A catalogue text and the text shown when the catalogue has none.
struct LocalText {
    const char *Key = nullptr;
    const char *Default = "";
    QString Text() const;
};

// A swatch: the colour setting filled inside a one-pixel black outline,
// the same whether the swatch is enabled or not.
void PaintSwatch(Graphics &g, const char *colourSetting);
// A click in a swatch: the colour chooser on the setting's colour, headed
// with prompt. A confirmed colour is stored and the document marked modified
// (also when it is the colour already stored, which the registry then tells
// of as a change all the same); the swatch is redrawn
// either way. Answers whether the colour was confirmed.
bool ChooseColour(FloatSettingsWindow &w, Canvas &swatch, const char *colourSetting,
                  const LocalText &prompt);

// A "..." button and the field whose text it edits.
struct FieldEditor {
    const char *Button;
    const char *Field;
    const char *Setting;
    bool OneLine;
    LocalText Title;
    // The remark above the editor's field: the title's text when empty; with
    // InParentheses, the title followed by this text in parentheses.
    LocalText Remark = {};
    bool InParentheses = false;
    // A text the setting may not take: the reason, or an empty text.
    QString (*Refusal)(const QString &text) = nullptr;
};
// Edits the setting in the editor. After OK the text is stored, shown in the
// field (whose own change rule runs) and the document marked modified, also
// when the text is unchanged; Cancel leaves everything as it was. Does
// nothing while the drawer fills itself.
void EditFieldText(FloatSettingsWindow &w, const FieldEditor &editor);

} // namespace DrawerControls
