/*
 * Draws a filled triangle whose direction is read from the owning control at each paint. The
 * drawing widget keeps no direction of its own, so SetFacing only stores the number and calls
 * Refresh.
 */
#include "framework/ui/PopupArrow.h"

#include <QPainter>
#include <QPolygon>
#include <QWidget>

class PopupArrowWidget : public QWidget {
  public:
    explicit PopupArrowWidget(PopupArrow *owner) : owner_(owner) {
        // Mouse events pass through the arrow to what lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::WindowText));
        const int w = width(), h = height();
        QPolygon tri;
        // Each triangle has its base on one whole side and its tip at the middle of the opposite
        // one, halved in integers: a height of 9 puts a west tip at y 4. A number outside the enum
        // is stored as given and drawn as east.
        switch (owner_->facing_) {
        case PopupArrow::West:
            tri << QPoint(w, 0) << QPoint(w, h) << QPoint(0, h / 2);
            break;
        case PopupArrow::North:
            tri << QPoint(0, h) << QPoint(w, h) << QPoint(w / 2, 0);
            break;
        case PopupArrow::South:
            tri << QPoint(0, 0) << QPoint(w, 0) << QPoint(w / 2, h);
            break;
        default:
            tri << QPoint(0, 0) << QPoint(0, h) << QPoint(w, h / 2);
            break;
        }
        p.drawPolygon(tri);
    }

  private:
    PopupArrow *owner_;
};

PopupArrow::PopupArrow(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    SetWidget(new PopupArrowWidget(this));
}

void PopupArrow::SetFacing(int facing) {
    facing_ = facing;
    Refresh();
}
