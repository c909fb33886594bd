/*
 * Shows a check box that can wrap its caption and keeps the control's state in step with the
 * widget's. state_ is what the program reads: a click sets it from the widget, and SetState sets
 * it first and then the widget. Both raise Action only when the value has changed. The caption
 * lives in the widget's text alone.
 */
#include "framework/ui/CheckBox.h"

#include "framework/core/AccessKeys.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// A check box whose caption goes on over several lines when it is too long
// for one and the box is high enough, as the forms' two-line boxes expect.
class WrappingBox : public QCheckBox {
  public:
    // The caption's room beside the box, and whether it needs more than one
    // line there.
    QRect CaptionRect() const {
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
        const int space = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this);
        // A QRect's right edge is its last pixel, hence the 1. An indicator from 0 to 15 with a
        // spacing of 6 in a box 100 wide leaves a room that starts at 22 and is 78 wide.
        return QRect(box.right() + 1 + space, 0, width() - box.right() - 1 - space, height());
    }
    bool Wraps() const {
        // The size hint is the width for an unwrapped caption. With a line spacing of 15, a box
        // under 30 high never wraps.
        return !text().isEmpty() && sizeHint().width() > width() &&
               height() >= 2 * fontMetrics().lineSpacing();
    }
    bool WrappedTextFits() const {
        const QRect room = CaptionRect();
        // The great height lets the text wrap to as many lines as it needs. A single word wider
        // than the room shows up in the width, so both sides are checked.
        const QRect need = fontMetrics().boundingRect(
            QRect(0, 0, room.width(), 100000), Qt::TextWordWrap | Qt::TextShowMnemonic, text());
        return need.width() <= room.width() && need.height() <= room.height();
    }

  protected:
    void paintEvent(QPaintEvent *event) override {
        if (!Wraps()) {
            QCheckBox::paintEvent(event);
            return;
        }
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        QStyleOptionButton box = opt;
        box.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
        // Centres the indicator on the whole box, beside the caption's lines: 16 high in a box of
        // 34, it starts at 9.
        box.rect.moveTop((height() - box.rect.height()) / 2);
        p.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        p.drawText(CaptionRect(),
                   int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic),
                   text());
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = CaptionRect();
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
    // The whole box takes the click, its second line too.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

} // namespace

CheckBox::CheckBox(Window *window, const QString &name, int index) : Control(window, name, index) {
    auto *b = new WrappingBox;
    b->setFocusPolicy(Qt::TabFocus);
    SetWidget(b);
    // Only the user's clicks come through here; values set from code raise
    // Action themselves with Qt's signals blocked.
    QObject::connect(b, &QCheckBox::clicked, b, [this](bool checked) {
        const int now = checked ? Checked : Unchecked;
        if (now == state_)
            return;
        state_ = now;
        Guarded([this] { Action(); });
    });
}

QCheckBox *CheckBox::box() const {
    return static_cast<QCheckBox *>(Widget());
}

QString CheckBox::Caption() const {
    return box() ? AccessKeys::Plain(box()->text()) : QString();
}

void CheckBox::SetCaption(const QString &caption) {
    SetMarkedCaption(AccessKeys::Unmarked(caption));
}

void CheckBox::SetMarkedCaption(const QString &marked) {
    if (box())
        box()->setText(marked);
}

// A state out of range counts as Unchecked. Setting the present state does nothing, so an Action
// handler may set it again without going round in circles.
void CheckBox::SetState(int state) {
    if (state < Unchecked || state > Indeterminate)
        state = Unchecked;
    if (state == state_)
        return;
    state_ = state;
    if (QCheckBox *b = box()) {
        QSignalBlocker block(b);
        // With tristate off, the user's clicks go between checked and unchecked only.
        b->setTristate(state == Indeterminate);
        b->setCheckState(state == Checked         ? Qt::Checked
                         : state == Indeterminate ? Qt::PartiallyChecked
                                                  : Qt::Unchecked);
    }
    Action();
}

// Gives 0 when there is no caption or the wrapped one fits; otherwise the width that shows it on
// one line.
int CheckBox::TextWidthNeeded() const {
    auto *b = static_cast<WrappingBox *>(box());
    if (!b || b->text().isEmpty())
        return 0;
    if (b->Wraps() && b->WrappedTextFits())
        return 0;
    return b->sizeHint().width();
}
