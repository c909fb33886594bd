#pragma once
#include <QLabel>

// The caption of the browser window's preview: a label laid along the
// canvas's bottom, so that a screen reader reads what the picture is, drawn
// as the canvas drew it (its lines centred, a white copy one pixel right and
// below keeping them readable over any picture). The mouse goes through it
// to the canvas.
class PreviewCaption : public QLabel {
  public:
    explicit PreviewCaption(QWidget *canvas);

    // Shows text over the bottom room pixels of the canvas, as wide as the
    // canvas; nothing for an empty text.
    void Show(const QString &text, int room);

  protected:
    void paintEvent(QPaintEvent *event) override;
};
