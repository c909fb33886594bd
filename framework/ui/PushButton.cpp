/*
 * Raises Action for a click and passes the default and cancel roles on to the window, which is
 * told of each change made here. A click goes through PushByUser, where Guarded wraps the handler;
 * Push calls Action directly, so what it throws reaches the caller.
 */
#include "framework/ui/PushButton.h"

#include "framework/core/AccessKeys.h"
#include "framework/ui/Window.h"

#include <QFontMetrics>
#include <QPushButton>

PushButton::PushButton(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    auto *b = new QPushButton;
    // Otherwise Qt could make a button in a dialog the default one merely because it has the
    // focus.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    SetWidget(b);
    QObject::connect(b, &QPushButton::clicked, b, [this] { PushByUser(); });
}

PushButton::~PushButton() {
    // The button gives up both roles while it still exists; ParentWindow may be null by now.
    if (Window *w = ParentWindow()) {
        w->setDefaultButton(this, false);
        w->setCancelButton(this, false);
    }
}

QPushButton *PushButton::button() const {
    return static_cast<QPushButton *>(Widget());
}

QString PushButton::Caption() const {
    return button() ? AccessKeys::Plain(button()->text()) : QString();
}

void PushButton::SetCaption(const QString &caption) {
    // Qt reads "&" as a mnemonic mark; the program's captions are literal.
    SetMarkedCaption(AccessKeys::Unmarked(caption));
}

void PushButton::SetMarkedCaption(const QString &marked) {
    if (button())
        button()->setText(marked);
}

void PushButton::SetDefault(bool v) {
    default_ = v;
    if (button())
        button()->setDefault(v);
    ParentWindow()->setDefaultButton(this, v);
}

void PushButton::SetCancel(bool v) {
    cancel_ = v;
    ParentWindow()->setCancelButton(this, v);
}

// Clears the button's own state without calling the window back, unlike SetDefault(false).
void PushButton::clearDefaultMark() {
    default_ = false;
    if (button())
        button()->setDefault(false);
}

void PushButton::clearCancelMark() {
    cancel_ = false;
}

void PushButton::Push() {
    Action();
}

void PushButton::PushByUser() {
    Guarded([this] { Action(); });
}

int PushButton::TextWidthNeeded() const {
    // Measures the caption as Caption() returns it, not the marked text: 60 pixels of caption need
    // 64.
    const QString caption = Caption();
    if (caption.isEmpty() || !button())
        return 0;
    // The frame's two pixels a side.
    return QFontMetrics(button()->font()).horizontalAdvance(caption) + 4;
}
