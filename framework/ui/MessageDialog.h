#pragma once
#include <QString>

class QDialog;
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

    // Shows the dialog application-modal and returns at once: it stays up
    // until a button is clicked, while everything else goes on. For alerts
    // that nothing waits for (those of the program's start-up).
    void ShowWithoutWaiting();

    // Ends every message dialog that is up, as if none of its buttons had
    // been clicked: the program is quitting and nobody will answer.
    static void EndAll();

  private:
    QDialog *build(Window *parent, MessageDialogButton **pressed);
    MessageDialogButton *show(Window *parent);
    bool plainMessage_ = false;
    friend void MsgBox(const QString &text);
};

// The framework's simple message box: the text and an OK button,
// application-modal.
void MsgBox(const QString &text);
