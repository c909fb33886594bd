#include "framework/ui/SelectColor.h"

#include <QApplication>
#include <QColorDialog>
#include <QPointer>

namespace {
ColorChooser &Chooser() {
    static ColorChooser chooser;
    return chooser;
}
} // namespace

void SetColorChooser(ColorChooser chooser) {
    Chooser() = std::move(chooser);
}

bool SelectColor(Color &colour, const QString &prompt) {
    std::optional<Color> chosen;
    if (Chooser()) {
        chosen = Chooser()(colour, prompt);
    } else {
        // Over the window whose control asked (the drawer's colour well),
        // which the keyboard goes back to once the chooser closes: left to
        // itself, the window manager may give the keyboard to another of the
        // program's windows (the one the drawer lies beside).
        QWidget *focus = QApplication::focusWidget();
        const QPointer<QWidget> from = focus ? focus->window() : QApplication::activeWindow();
        const QColor picked = QColorDialog::getColor(colour.ToQColor(), from, prompt);
        if (from && from->isVisible()) {
            from->raise();
            from->activateWindow();
        }
        if (picked.isValid())
            chosen = Color::FromQColor(picked);
    }
    if (!chosen)
        return false;
    colour = *chosen;
    return true;
}
