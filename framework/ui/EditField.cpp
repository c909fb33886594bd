/*
 * Keeps one text field's settings and its last known text in members, and builds a one-line or
 * multi-line Qt widget from them. Setters store the value first and then pass it to the current
 * widget if that kind supports it, so a later rebuild starts from the same state. Text typed by
 * the user comes in through the widget's change signal and raises TextChange only when it really
 * differs. Text set from code silences that signal and raises the event itself, once.
 */
#include "framework/ui/EditField.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

namespace {

// The marks a kept line break shows as: the control pictures of CR and LF.
constexpr char16_t ShownCR = 0x240D;
constexpr char16_t ShownLF = 0x2424;

// Swaps each break for exactly one character, so "a\r\nb" stays four long and a position in the
// line is the same position in the real text.
QString ShownBreaks(QString text) {
    return text.replace(QLatin1Char('\r'), QChar(ShownCR))
        .replace(QLatin1Char('\n'), QChar(ShownLF));
}

QString RealBreaks(QString text) {
    return text.replace(QChar(ShownCR), QLatin1Char('\r'))
        .replace(QChar(ShownLF), QLatin1Char('\n'));
}

// A one-line field that takes the focus other than by a click selects its
// text, so that typing replaces the value (Qt does so only for Tab).
class SelectOnFocus : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Only watches: the event always goes on to the line, which still does its own focus handling.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            auto *l = qobject_cast<QLineEdit *>(watched);
            // Coming back to a window keeps what the user had selected; the
            // first focus of a window just shown selects.
            const bool back = reason == Qt::ActiveWindowFocusReason && focusedBefore_;
            // Queued so that the selection is made after the line has handled the focus event. A
            // popup that closes, such as a context menu, gives the focus back without touching the
            // selection.
            if (l && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason && !back)
                QMetaObject::invokeMethod(
                    l, [l] { l->selectAll(); }, Qt::QueuedConnection);
            focusedBefore_ = true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool focusedBefore_ = false;
};

} // namespace

EditField::EditField(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    build();
}

// The cast trusts multiLine_ to match the widget in place. While build() is making a widget of the
// other kind that does not hold, so build() works on its own pointers until the new widget is set.
QLineEdit *EditField::line() const {
    return multiLine_ ? nullptr : static_cast<QLineEdit *>(Widget());
}

QPlainTextEdit *EditField::area() const {
    return multiLine_ ? static_cast<QPlainTextEdit *>(Widget()) : nullptr;
}

// Fills the new widget from the members alone, so lastText_ must be current before the call. The
// change signals are connected after the text is in, which is why building raises no TextChange.
void EditField::build() {
    QWidget *w;
    if (multiLine_) {
        auto *a = new QPlainTextEdit;
        a->setPlainText(lastText_);
        remember(a, lastText_);
        a->setReadOnly(readOnly_);
        a->setTabChangesFocus(true);
        a->setVerticalScrollBarPolicy(scrollVertical_ ? Qt::ScrollBarAsNeeded
                                                      : Qt::ScrollBarAlwaysOff);
        a->setHorizontalScrollBarPolicy(scrollHorizontal_ ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
        // Without a horizontal scroll bar long lines wrap.
        a->setLineWrapMode(scrollHorizontal_ ? QPlainTextEdit::NoWrap
                                             : QPlainTextEdit::WidgetWidth);
        QObject::connect(a, &QPlainTextEdit::textChanged, a, [this] { userChanged(); });
        w = a;
    } else {
        auto *l = new QLineEdit;
        l->setText(keepBreaks_ ? ShownBreaks(lastText_) : lastText_);
        l->setReadOnly(readOnly_);
        l->setEchoMode(password_ ? QLineEdit::Password : QLineEdit::Normal);
        if (limit_ > 0)
            l->setMaxLength(limit_);
        QObject::connect(l, &QLineEdit::textChanged, l, [this] { userChanged(); });
        l->installEventFilter(new SelectOnFocus(l));
        w = l;
    }
    // KeyDown is asked first, so a listener can swallow a tab before it is typed. In a read-only
    // field the tab is not taken here and moves on as usual.
    WatchKeys(w, [this](const QString &key) {
        if (KeyDown(key))
            return true;
        if (acceptTabs_ && !readOnly_ && key == QString(QChar(9))) {
            if (QLineEdit *l = line())
                l->insert(QString(QChar(9)));
            else if (QPlainTextEdit *a = area())
                a->insertPlainText(QString(QChar(9)));
            return true;
        }
        return false;
    });
    if (Widget())
        ReplaceWidget(w);
    else
        SetWidget(w);
    // Comes last because it reaches the widget through line(), which needs the new one in place.
    SetTextAlign(align_);
}

void EditField::SetScrollBarVertical(bool v) {
    scrollVertical_ = v;
    if (QPlainTextEdit *a = area())
        a->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void EditField::SetScrollBarHorizontal(bool v) {
    scrollHorizontal_ = v;
    if (QPlainTextEdit *a = area()) {
        a->setHorizontalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // Wrapping changes along with the bar: text wrapped to the width would never need one.
        a->setLineWrapMode(v ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    }
}

void EditField::userChanged() {
    if (settingText_)
        return;
    const QString now = Text();
    if (now == lastText_)
        return;
    // Stored before the event is raised, since a listener may call SetText, which writes a newer
    // lastText_.
    lastText_ = now;
    Guarded([this] { TextChange(); });
}

QString EditField::Text() const {
    if (QLineEdit *l = line())
        return keepBreaks_ ? RealBreaks(l->text()) : l->text();
    if (QPlainTextEdit *a = area()) {
        // The area shows every line end as a paragraph break; while it still
        // shows the text given, that text comes back as it was, carriage
        // returns and all.
        const QString shown = a->toPlainText();
        // Given "a\r\nb", the area shows "a\nb" and the answer is still "a\r\nb"; once the user
        // types a "c" at the end, it is "a\nbc".
        return shown == givenShown_ ? given_ : shown;
    }
    return lastText_;
}

// Call it only after setPlainText(text), as it reads back what the area made of that text.
void EditField::remember(QPlainTextEdit *a, const QString &text) {
    given_ = text;
    givenShown_ = a->toPlainText();
}

void EditField::SetText(const QString &text) {
    QString value = text;
    if (!multiLine_ && !keepBreaks_)
        value.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Compared after the breaks became blanks, so setting "a\nb" again on a field that holds "a b"
    // raises nothing.
    if (value == Text())
        return;
    settingText_ = true;
    if (QLineEdit *l = line()) {
        // The limit only holds the user back; text from code is kept whole.
        l->setMaxLength(32767);
        l->setText(keepBreaks_ ? ShownBreaks(value) : value);
        // A maximum below the text's length would make Qt cut the text: with a limit of 5, a value
        // of 8 characters leaves the maximum at 32767.
        if (limit_ > 0 && value.size() <= limit_)
            l->setMaxLength(limit_);
    } else if (QPlainTextEdit *a = area()) {
        a->setPlainText(value);
        remember(a, value);
    }
    settingText_ = false;
    // Read back from the widget, so that userChanged() later compares like with like. The flag is
    // already down, so a listener may call SetText again.
    lastText_ = Text();
    TextChange();
}

void EditField::SetReadOnly(bool v) {
    readOnly_ = v;
    if (QLineEdit *l = line())
        l->setReadOnly(v);
    if (QPlainTextEdit *a = area())
        a->setReadOnly(v);
}

void EditField::SetMultiLine(bool v) {
    if (v == multiLine_)
        return;
    // Must be read before multiLine_ changes, while line() and area() still fit the old widget.
    lastText_ = Text();
    multiLine_ = v;
    build();
}

void EditField::SetKeepsLineBreaks(bool v) {
    if (v == keepBreaks_)
        return;
    // Read under the old setting, which decides whether marks are turned back into breaks; the
    // text itself stays the same, so no event is raised.
    const QString text = Text();
    keepBreaks_ = v;
    if (QLineEdit *l = line()) {
        settingText_ = true;
        l->setText(v ? ShownBreaks(text) : text);
        settingText_ = false;
    }
}

void EditField::SetAcceptTabs(bool v) {
    acceptTabs_ = v;
}

void EditField::SetPassword(bool v) {
    password_ = v;
    if (QLineEdit *l = line())
        l->setEchoMode(v ? QLineEdit::Password : QLineEdit::Normal);
}

void EditField::SetLimitText(int n) {
    limit_ = std::max(0, n);
    // Never goes below the present length, so nothing is cut: a limit of 5 on 8 characters gives a
    // maximum of 8.
    if (QLineEdit *l = line())
        l->setMaxLength(limit_ > 0 ? std::max<int>(limit_, int(l->text().size())) : 32767);
}

void EditField::SetTextAlign(int align) {
    align_ = align;
    Qt::Alignment h = Qt::AlignLeft;
    if (align == AlignCenter)
        h = Qt::AlignHCenter;
    else if (align == AlignRight)
        h = Qt::AlignRight;
    if (QLineEdit *l = line())
        l->setAlignment(h | Qt::AlignVCenter);
}

int EditField::SelStart() const {
    // Qt answers -1 for the selection start when nothing is selected, hence the cursor position.
    if (QLineEdit *l = line())
        return l->hasSelectedText() ? l->selectionStart() : l->cursorPosition();
    if (QPlainTextEdit *a = area())
        return a->textCursor().selectionStart();
    return 0;
}

int EditField::SelLength() const {
    if (QLineEdit *l = line())
        return l->hasSelectedText() ? int(l->selectedText().size()) : 0;
    if (QPlainTextEdit *a = area()) {
        QTextCursor c = a->textCursor();
        return c.selectionEnd() - c.selectionStart();
    }
    return 0;
}

QString EditField::SelText() const {
    return Text().mid(SelStart(), SelLength());
}

// Moving the cursor drops the selection, so set the start first and the length after it.
void EditField::SetSelStart(int start) {
    start = std::clamp(start, 0, int(Text().size()));
    if (QLineEdit *l = line())
        l->setCursorPosition(start);
    if (QPlainTextEdit *a = area()) {
        QTextCursor c = a->textCursor();
        c.setPosition(start);
        a->setTextCursor(c);
    }
}

void EditField::SetSelLength(int length) {
    const int start = SelStart();
    // In a line of 10 characters with the start at 4, a length of 20 becomes 6.
    length = std::clamp(length, 0, int(Text().size()) - start);
    if (QLineEdit *l = line())
        l->setSelection(start, length);
    if (QPlainTextEdit *a = area()) {
        QTextCursor c = a->textCursor();
        c.setPosition(start);
        // The first setPosition moves both ends, this one only the cursor's end. The cursor is a
        // copy, so the area changes only once it is set back.
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        a->setTextCursor(c);
    }
}

// A line showing a password copies nothing, as Qt copies only in normal echo mode.
void EditField::Copy() {
    if (QLineEdit *l = line())
        l->copy();
    if (QPlainTextEdit *a = area())
        a->copy();
}

bool EditField::HasSelection() const {
    return SelLength() > 0;
}

void EditField::SelectAll() {
    if (QLineEdit *l = line())
        l->selectAll();
    if (QPlainTextEdit *a = area())
        a->selectAll();
}
