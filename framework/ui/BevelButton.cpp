/*
 * Draws a button from its owner's fields and turns clicks into a change of value and an Action.
 * The widget keeps no copy of the look: it reads the BevelButton's fields at each paint, so a
 * setter stores its field and asks for a repaint. A click by mouse, Space or Return comes in
 * through Qt's clicked signal, changes the value as the button type asks, and then raises Action.
 */
#include "framework/ui/BevelButton.h"

#include "framework/graphics/Picture.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>

class BevelWidget : public QAbstractButton {
  public:
    explicit BevelWidget(BevelButton *owner) : owner_(owner) {}

  protected:
    void paintEvent(QPaintEvent *) override {
        QStylePainter p(this);
        // isDown covers only the time of the press; value_ keeps a toggled or sticky button sunken
        // afterwards.
        const bool pressed = isDown() || owner_->value_;
        // A button without a bevel still gets its panel while pressed, or nothing would show that
        // it is down.
        if (owner_->bevel_ != BevelButton::NoBevel || pressed) {
            QStyleOptionButton opt;
            opt.initFrom(this);
            opt.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
            if (pressed)
                opt.state |= QStyle::State_On;
            p.drawPrimitive(QStyle::PE_PanelButtonCommand, opt);
        }
        QRect area = rect().adjusted(2, 2, -2, -2);
        QPixmap pix;
        if (!owner_->icon_.IsNil())
            pix = QPixmap::fromImage(owner_->icon_->Composited());
        const QString text = owner_->caption_;
        // With no caption the height is 0, so the sums below centre an icon that stands alone.
        const int textHeight = text.isEmpty() ? 0 : fontMetrics().height();
        Qt::Alignment h = Qt::AlignHCenter;
        if (owner_->captionAlign_ == BevelButton::AlignFlushLeft)
            h = Qt::AlignLeft;
        else if (owner_->captionAlign_ == BevelButton::AlignFlushRight)
            h = Qt::AlignRight;
        QRect textRect = area;
        if (!pix.isNull()) {
            if (owner_->captionPlacement_ == BevelButton::PlacementBelow) {
                const int total = pix.height() + textHeight;
                // Icon and caption are centred as one block. On a button 60 high the area is 56
                // high from 2; an icon of 32 and a text of 14 make 46, so the icon starts at 2 +
                // 10 / 2 = 7 and the caption at 39.
                const int top = area.top() + (area.height() - total) / 2;
                p.drawPixmap(area.left() + (area.width() - pix.width()) / 2, top, pix);
                // A caption under its icon may take the button's whole width.
                textRect = QRect(0, top + pix.height(), width(), textHeight);
            } else if (owner_->captionPlacement_ == BevelButton::PlacementAbove) {
                const int total = pix.height() + textHeight;
                const int top = area.top() + (area.height() - total) / 2;
                p.drawPixmap(area.left() + (area.width() - pix.width()) / 2, top + textHeight, pix);
                textRect = QRect(0, top, width(), textHeight);
            } else if (text.isEmpty()) {
                p.drawPixmap(area.left() + (area.width() - pix.width()) / 2,
                             area.top() + (area.height() - pix.height()) / 2, pix);
            } else {
                // The icon stands at the left edge and the caption is aligned in what remains:
                // after an icon 16 wide, its room begins 19 pixels into the area.
                p.drawPixmap(area.left(), area.top() + (area.height() - pix.height()) / 2, pix);
                textRect = area.adjusted(pix.width() + 3, 0, 0, 0);
            }
        }
        if (!text.isEmpty()) {
            p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                     QPalette::ButtonText));
            p.drawText(textRect, int(h | Qt::AlignVCenter | Qt::TextSingleLine), text);
        }
    }

    // Return, as Space, presses a button that has the keyboard.
    void keyPressEvent(QKeyEvent *e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == 0) {
            // animateClick shows the button down for a moment and then emits clicked, so Return
            // takes the same way as the mouse.
            animateClick();
            return;
        }
        QAbstractButton::keyPressEvent(e);
    }

  private:
    BevelButton *owner_;
};

BevelButton::BevelButton(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    auto *b = new BevelWidget(this);
    // Full keyboard access: Tab reaches every button, which takes the focus
    // by a click only when it accepts the focus.
    b->setFocusPolicy(Qt::TabFocus);
    SetWidget(b);
    QObject::connect(b, &QAbstractButton::clicked, b, [this] { clicked(); });
}

QAbstractButton *BevelButton::button() const {
    return static_cast<QAbstractButton *>(Widget());
}

// The value changes before Action is raised, so a handler reads the new one. A sticky button
// clicked again stays pressed but still raises Action; a push button leaves the value as it was.
void BevelButton::clicked() {
    if (buttonType_ == TypeToggle)
        value_ = !value_;
    else if (buttonType_ == TypeSticky)
        value_ = true;
    Refresh();
    Guarded([this] { Action(); });
}

void BevelButton::SetCaption(const QString &caption) {
    caption_ = caption;
    // The caption is painted by hand and is not the Qt button's text, so a screen reader has to be
    // given it separately.
    if (button())
        button()->setAccessibleName(caption);
    Refresh();
}

void BevelButton::SetIcon(const Ref<Picture> &picture) {
    icon_ = picture;
    Refresh();
}

void BevelButton::SetButtonType(int type) {
    buttonType_ = type;
    Refresh();
}

void BevelButton::SetBevel(int bevel) {
    bevel_ = bevel;
    Refresh();
}

void BevelButton::SetCaptionAlign(int align) {
    captionAlign_ = align;
    Refresh();
}

void BevelButton::SetCaptionPlacement(int placement) {
    captionPlacement_ = placement;
    Refresh();
}

void BevelButton::SetIconAlign(int align) {
    iconAlign_ = align;
    Refresh();
}

void BevelButton::SetValue(bool pressed) {
    value_ = pressed;
    Refresh();
}

void BevelButton::SetAcceptFocus(bool v) {
    acceptFocus_ = v;
    if (button())
        button()->setFocusPolicy(v ? Qt::StrongFocus : Qt::TabFocus);
}
