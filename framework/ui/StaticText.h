#pragma once
#include "framework/graphics/Color.h"
#include "framework/ui/Control.h"

class QLabel;

// A label. Its text is always plain text. Caption and Text are the same
// thing under the two names the program uses.
class StaticText : public Control {
  public:
    enum Alignments { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

    StaticText(Window *window, const QString &name, int index = -1);

    QString Text() const { return text_; }
    void SetText(const QString &text);
    QString Caption() const { return text_; }
    void SetCaption(const QString &text) { SetText(text); }

    int TextAlign() const { return align_; }
    void SetTextAlign(int align);
    // Several lines, broken between words; one line otherwise.
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool v);
    Color TextColor() const { return color_; }
    void SetTextColor(Color c);

    int TextWidthNeeded() const override;

  private:
    QLabel *label() const;
    QString text_;
    int align_ = AlignDefault;
    bool multiLine_ = false;
    Color color_;
};
