#pragma once
#include <QString>
#include <functional>

class QDialog;
class QWidget;
class Window;

// One button of a message dialog.
struct MessageDialogButton {
    QString Caption;
    bool Visible = false;
};

// An alert or question: an icon, a message (the heading), an explanation and
// up to three buttons. The action button is the default button (Return); the
// cancel button answers Escape; the alternate button stands apart on the
// left. Every text is shown as plain text.
//
// ShowModal and ShowModalWithin return the button that ended the dialog, one
// of &ActionButton, &CancelButton and &AlternateActionButton, or nullptr when
// it ended otherwise. Called from a cooperative thread, the dialog is shown
// by the main context while the thread waits.
//
// Message dialogs take turns: one is shown at a time, and one asked for
// while another is shown (or waits) waits for its turn after those before
// it, whether it is waited for or not; so no dialog is ever shown over
// another, and no wait for one runs inside the wait for another. Dialogs
// with the action button alone (alerts, MsgBox) that are alike in every
// text, button and window are one: a repeat is counted on the one shown or
// waiting, as " (× N)" after its explanation (its message when it has
// none), and whoever waits for any of them goes on when it is answered.
// The dialogs shown without waiting may wait at most MaxWaiting at a time;
// one more is not shown but counted, and once the others have been answered
// one dialog says how many were not shown (their callers keep their own
// record of them: the program's log names every alert).
//
// A dialog asked for from a cooperative thread comes from work that runs
// behind the user (a command's run), not from what they have just done,
// and waits to be read: it is not shown while they type in a sheet (a
// window-modal dialog) or in a list's cell editor, whose keys it would take
// (a dialog asked for meanwhile from the main context may take its turn
// first), and the keys typed in its first ReadingTimeMs do not answer it
// (Return, Space, Escape, letters: they were meant for what was there
// before); a click does. A dialog the main context asks for, as the user's
// own action raises it, answers its keys at once.
//
// The dialog's widgets carry objectNames for tests: the dialog
// "MessageDialog", its labels "Message" and "Explanation", its buttons
// "ActionButton", "CancelButton" and "AlternateActionButton".
class MessageDialog {
  public:
    enum Icons {
        GraphicApplication = -1,
        GraphicNote = 0,
        GraphicCaution = 1,
        GraphicStop = 2,
        GraphicQuestion = 3,
    };

    int Icon = GraphicNote;
    QString Title;
    QString Message;
    QString Explanation;
    MessageDialogButton ActionButton{QStringLiteral("OK"), true};
    MessageDialogButton CancelButton{QStringLiteral("Cancel"), false};
    MessageDialogButton AlternateActionButton{QStringLiteral("Don't Save"), false};

    // Application-modal.
    MessageDialogButton *ShowModal();
    // A sheet of parent: modal to that window only. A nil parent shows the
    // dialog application-modal.
    MessageDialogButton *ShowModalWithin(Window *parent);

    // Shows the dialog application-modal in its turn and returns at once:
    // it stays up until a button is clicked, while everything else goes on.
    // For alerts that nothing waits for. whenEnded, when given, runs on the
    // main context once the dialog has ended (at once when it is turned
    // away), so that the caller may hold back what repeats it meanwhile.
    void ShowWithoutWaiting(std::function<void()> whenEnded = {});

    // How many dialogs shown without waiting may wait for their turn.
    static constexpr int MaxWaiting = 16;
    // How long a dialog from behind the user lets no key answer it.
    static constexpr int ReadingTimeMs = 1000;
    // A message dialog is shown, or waits for its turn.
    static bool Busy();

    // Ends every message dialog that is up or waits, as if none of its
    // buttons had been clicked: the program is quitting and nobody will
    // answer.
    static void EndAll();

  private:
    QDialog *build(QWidget *parent, const QString &count) const;
    MessageDialogButton *show(Window *parent);
    bool plainMessage_ = false;
    friend struct MessageTurns;
    friend void MsgBox(const QString &text);
};

// The framework's simple message box: the text and an OK button,
// application-modal.
void MsgBox(const QString &text);
