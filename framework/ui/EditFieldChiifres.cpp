#include "framework/ui/EditFieldChiifres.h"

#include "framework/ui/InputState.h"
#include "framework/ui/KeyCodes.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The widest size a field is made to show whole.
const QString kWidestSize = QStringLiteral("00000");
// Qt's line keeps two pixels of its own each side of its text.
constexpr int kLineMargin = 2;
// Below this the digits would be hard to read; the field then scrolls.
constexpr int kSmallestPixels = 9;

} // namespace

EditFieldChiifres::EditFieldChiifres(Window *window, const QString &name, int index)
    : EditField(window, name, index) {
    KeyDown.Add(
        [this](const QString &key) {
            if (!AcceptsKey(key)) {
                // Return and Enter leave the number as on any dialog: the
                // field never takes them, the window's default button does.
                if (PressesDefault(key))
                    PressWindowDefault();
                return true;
            }
            NewKeyDown(key);
            return false;
        },
        ListenerOrder::BeforeHandler);
}

bool EditFieldChiifres::AcceptsKey(const QString &key) {
    if (key.isEmpty())
        return false;
    const char16_t code = key.at(0).unicode();
    // Select all, copy, cut and undo are the desktop's Command keys: on the
    // original desktop the menu bar took them before the field saw a key.
    if (Keyboard::AsyncCommandKey() && (code == 1 || code == 3 || code == 24 || code == 26))
        return true;
    switch (code) {
    case 8:  // Backspace
    case 9:  // Tab
    case 27: // Escape
    case 28: // left arrow
    case 29: // right arrow
        return true;
    default:
        return code >= u'0' && code <= u'9';
    }
}

bool EditFieldChiifres::PressesDefault(const QString &key) {
    if (key.size() != 1 || Keyboard::AsyncCommandKey() || Keyboard::AsyncOptionKey() ||
        Keyboard::AsyncShiftKey())
        return false;
    const char16_t code = key.at(0).unicode();
    return code == KeyCode::Return || code == KeyCode::Enter;
}

int EditFieldChiifres::textRoom(int width) const {
    auto *line = qobject_cast<QLineEdit *>(Widget());
    if (!line)
        return width;
    QStyleOptionFrame opt;
    opt.initFrom(line);
    opt.rect = QRect(0, 0, width, std::max(0, Height()));
    opt.lineWidth = line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, line);
    const QRect area = line->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &opt, line)
                           .marginsRemoved(line->textMargins());
    return area.width() - 2 * kLineMargin;
}

int EditFieldChiifres::digitsWidth() const {
    // The cursor after the last digit takes a pixel too.
    return QFontMetrics(Widget()->font()).horizontalAdvance(kWidestSize) + 1;
}

int EditFieldChiifres::TextWidthNeeded() const {
    if (MultiLine() || !Widget())
        return 0;
    return digitsWidth() + Width() - textRoom(Width());
}

void EditFieldChiifres::ControlsBuilt() {
    EditField::ControlsBuilt();
    QWidget *w = Widget();
    if (MultiLine() || !w)
        return;
    const int room = textRoom(Width() + RoomLeft() + RoomRight());
    QFont f = w->font();
    while (digitsWidth() > room && f.pixelSize() > kSmallestPixels) {
        f.setPixelSize(f.pixelSize() - 1);
        w->setFont(f);
    }
}
