#include "framework/ui/UpDownArrows.h"

#include "framework/core/LocalizedText.h"
#include "framework/ui/FocusFrame.h"

#include <QPainter>
#include <QToolButton>
#include <functional>

namespace {

// The pair takes the keyboard as one control (full keyboard access): Tab
// reaches it, the up and down arrow keys step it, and it shows where the
// keyboard is.
class StepperWidget : public QWidget {
  public:
    explicit StepperWidget(std::function<void()> focusChanged)
        : focusChanged_(std::move(focusChanged)) {
        setFocusPolicy(Qt::TabFocus);
    }

  protected:
    void paintEvent(QPaintEvent *) override {
        if (!hasFocus())
            return;
        QPainter p(this);
        DrawFocusFrame(p, *this);
    }
    // The arrows step aside for the frame while it shows.
    void focusInEvent(QFocusEvent *e) override {
        QWidget::focusInEvent(e);
        focusChanged_();
        update();
    }
    void focusOutEvent(QFocusEvent *e) override {
        QWidget::focusOutEvent(e);
        focusChanged_();
        update();
    }

  private:
    std::function<void()> focusChanged_;
};

} // namespace

UpDownArrows::UpDownArrows(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    auto *w = new StepperWidget([this] { PlaceChanged(); });
    up_ = new QToolButton(w);
    down_ = new QToolButton(w);
    for (QToolButton *b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setObjectName(QStringLiteral("Up"));
    down_->setObjectName(QStringLiteral("Down"));
    // Arrows say nothing to a listener.
    up_->setAccessibleName(Localization::GetLocalizedString(QStringLiteral("UpDownArrows.Up"),
                                                            QStringLiteral("Increase")));
    down_->setAccessibleName(Localization::GetLocalizedString(QStringLiteral("UpDownArrows.Down"),
                                                              QStringLiteral("Decrease")));
    SetWidget(w);
    QObject::connect(up_, &QToolButton::clicked, up_, [this] { Guarded([this] { Up(); }); });
    QObject::connect(down_, &QToolButton::clicked, down_, [this] { Guarded([this] { Down(); }); });
    WatchKeys(w, [this](const QString &key) {
        const bool up = key == QString(QChar(30)), down = key == QString(QChar(31));
        if (!up && !down)
            return false;
        // Each press, the key's own repeats too, is one step, as a click is.
        if (up)
            Up();
        else
            Down();
        return true;
    });
}

void UpDownArrows::PlaceChanged() {
    const int inset = Widget() && Widget()->hasFocus() ? 2 : 0;
    const int w = std::max(0, Width() - 2 * inset);
    const int h = std::max(0, Height() - 2 * inset);
    up_->setGeometry(inset, inset, w, h / 2);
    down_->setGeometry(inset, inset + h / 2, w, h - h / 2);
}
