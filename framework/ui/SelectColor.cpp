#include "framework/ui/SelectColor.h"

#include <QApplication>
#include <QColorDialog>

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
        const QColor picked =
            QColorDialog::getColor(colour.ToQColor(), QApplication::activeWindow(), prompt);
        if (picked.isValid())
            chosen = Color::FromQColor(picked);
    }
    if (!chosen)
        return false;
    colour = *chosen;
    return true;
}
