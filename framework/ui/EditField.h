#pragma once
#include "framework/ui/Control.h"

class QLineEdit;
class QPlainTextEdit;

// A text field, one line or several, always plain text. Every change of its
// text raises TextChange: each keystroke of the user, and each SetText from
// code that changes the text (the program relies on the latter).
class EditField : public Control {
  public:
    enum Alignments { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

    EditField(Window *window, const QString &name, int index = -1);

    QString Text() const;
    void SetText(const QString &text);

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    // Switching between one line and several keeps the text and raises no
    // event.
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool v);
    bool Password() const { return password_; }
    void SetPassword(bool v);
    // Most characters the user may type; 0 for no limit.
    int LimitText() const { return limit_; }
    void SetLimitText(int n);
    // Scroll bars of a multi-line field, each shown while the text needs it;
    // at first it scrolls vertically only.
    bool ScrollBarVertical() const { return scrollVertical_; }
    bool ScrollBarHorizontal() const { return scrollHorizontal_; }
    void SetScrollBarVertical(bool v);
    void SetScrollBarHorizontal(bool v);
    int TextAlign() const { return align_; }
    void SetTextAlign(int align);
    // The Tab key types a tab into the field instead of moving on.
    bool AcceptTabs() const { return acceptTabs_; }
    void SetAcceptTabs(bool v);

    // A one-line field that holds a text of several lines whole: each line
    // break shows as a visible mark and comes back from Text() as it was, so
    // that typing in the field keeps the breaks another editor gave it.
    // Without it, text set from code has its line breaks turned to blanks.
    bool KeepsLineBreaks() const { return keepBreaks_; }
    void SetKeepsLineBreaks(bool v);

    int SelStart() const;
    int SelLength() const;
    QString SelText() const;
    void SetSelStart(int start);
    void SetSelLength(int length);
    void SelectAll();
    // The selection to the clipboard (Edit > Copy).
    void Copy();
    bool HasSelection() const;

    Event<void()> TextChange;
    // The key about to be typed (see Control::KeyText); true swallows it.
    Event<bool(const QString &key)> KeyDown;

  private:
    void build();
    void userChanged();
    QLineEdit *line() const;
    QPlainTextEdit *area() const;
    void remember(QPlainTextEdit *a, const QString &text);

    bool readOnly_ = false;
    bool multiLine_ = false;
    bool password_ = false;
    int limit_ = 0;
    int align_ = AlignDefault;
    bool acceptTabs_ = false;
    bool scrollVertical_ = true;
    bool scrollHorizontal_ = false;
    bool keepBreaks_ = false;
    bool settingText_ = false;
    QString lastText_;
    // A multi-line field's text as given, and as its area shows it.
    QString given_;
    QString givenShown_;
};
