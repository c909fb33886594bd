/*
 * Shows and changes settings that are addressed by name: it paints a colour swatch, lets the user
 * choose its colour, and edits a text in a separate editor. Values are read from the settings
 * registry when needed, so no copy is held here. The two editing functions assign the confirmed
 * answer first and mark the change last; a cancelled dialog leaves the setting as it was.
 */
#include "ui/drawer/DrawerControls.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/settings/SettingsRegistry.h"
#include "framework/core/LocalizedText.h"
#include "framework/graphics/Graphics.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/EditField.h"
#include "framework/ui/SelectColor.h"
#include "ui/drawer/DrawerRules.h"
#include "ui/drawer/Editor.h"
#include "ui/drawer/FloatSettings.h"

namespace DrawerControls {

QString LocalText::Text() const {
    return Localization::GetLocalizedString(QString::fromLatin1(Key), QString::fromUtf8(Default));
}

namespace {

const SettingsRegistry::Row &RowOf(const char *setting) {
    return SettingsRegistry::Named(setting);
}

} // namespace

void PaintSwatch(Graphics &g, const char *colourSetting) {
    const SettingsRegistry::Value v = SettingsRegistry::Current(RowOf(colourSetting));
    // A value that holds no Color is painted as a default one, since std::get would throw on it.
    g.ForeColor = std::holds_alternative<Color>(v) ? std::get<Color>(v) : Color();
    g.FillRect(0, 0, g.Width(), g.Height());
    g.ForeColor = Color(0, 0, 0);
    g.DrawRect(0, 0, g.Width(), g.Height());
}

bool ChooseColour(FloatSettingsWindow &w, Canvas &swatch, const char *colourSetting,
                  const LocalText &prompt) {
    const SettingsRegistry::Row &row = RowOf(colourSetting);
    const SettingsRegistry::Value v = SettingsRegistry::Current(row);
    Color colour = std::holds_alternative<Color>(v) ? std::get<Color>(v) : Color();
    const bool confirmed = SelectColor(colour, prompt.Text());
    if (confirmed) {
        // The stored colour confirmed is a choice too: the others show it again.
        if (!SettingsRegistry::Assign(row, colour))
            SettingsRegistry::Retell(row);
        // Reached for a confirmed colour even when it equals the stored one.
        DrawerRules::MarkChanged(w);
    }
    swatch.Refresh();
    return confirmed;
}

void EditFieldText(FloatSettingsWindow &w, const FieldEditor &editor) {
    if (w.WarmingUp())
        return;
    const SettingsRegistry::Row &row = RowOf(editor.Setting);
    const QString value = SettingsRegistry::StoredText(SettingsRegistry::Current(row));
    const QString title = editor.Title.Text();
    // Without a remark of its own the editor shows the title in its place. With InParentheses, a
    // title "Name" and a remark "short" read "Name (short)".
    QString remark = editor.Remark.Key ? editor.Remark.Text() : title;
    if (editor.InParentheses)
        remark = title + QStringLiteral(" (") + remark + QLatin1Char(')');
    const std::optional<QString> answer = EditorAsk(editor.OneLine, value, title, remark, &w);
    if (!answer)
        return;
    // The check is optional, and an empty reason means the text is accepted. It runs before the
    // assignment, so a refused text reaches neither the setting nor the field.
    if (editor.Refusal) {
        const QString reason = editor.Refusal(*answer);
        if (!reason.isEmpty()) {
            ZuvuroErreurs::Message(AlertLevel::Stop, reason, QStringLiteral("EDTFLD"));
            return;
        }
    }
    SettingsRegistry::Assign(row, *answer);
    // The field's own change stores the text again and sets what typing
    // sets (its help tag, the preview).
    w.Get<EditField>(QString::fromLatin1(editor.Field))->SetText(*answer);
    DrawerRules::MarkChanged(w);
}

} // namespace DrawerControls
