#include "framework/ui/MessageDialog.h"

#include "framework/threads/Thread.h"
#include "framework/ui/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString literalCaption(const QString &caption) {
    return QString(caption).replace(QStringLiteral("&"), QStringLiteral("&&"));
}

// Escape and the title bar's close both mean the cancel button, and do
// nothing when the dialog has none.
class AlertDialog : public QDialog {
  public:
    AlertDialog(QWidget *parent, bool cancellable) : QDialog(parent), cancellable_(cancellable) {}
    QPushButton *cancel = nullptr;

    void reject() override {
        if (cancellable_ && cancel)
            cancel->click();
    }

  protected:
    void closeEvent(QCloseEvent *e) override {
        e->ignore();
        reject();
    }

  private:
    bool cancellable_;
};

} // namespace

MessageDialogButton *MessageDialog::ShowModal() {
    return ShowModalWithin(nullptr);
}

MessageDialogButton *MessageDialog::ShowModalWithin(Window *parent) {
    MessageDialogButton *pressed = nullptr;
    // No nested event loop runs on a fiber's stack.
    RunOnMainContext([&] { pressed = show(parent); });
    return pressed;
}

QDialog *MessageDialog::build(Window *parent, MessageDialogButton **pressedOut) {
    QWidget *parentWidget = parent ? parent->NativeWindow() : nullptr;
    QPointer<AlertDialog> dialog = new AlertDialog(parentWidget, CancelButton.Visible);
    dialog->setObjectName(QStringLiteral("MessageDialog"));
    dialog->setWindowTitle(Title.isEmpty() ? QApplication::applicationDisplayName() : Title);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setWindowModality(parentWidget ? Qt::WindowModal : Qt::ApplicationModal);

    auto *iconLabel = new QLabel;
    iconLabel->setObjectName(QStringLiteral("Icon"));
    QStyle::StandardPixmap sp = QStyle::SP_MessageBoxInformation;
    if (Icon == GraphicCaution)
        sp = QStyle::SP_MessageBoxWarning;
    else if (Icon == GraphicStop)
        sp = QStyle::SP_MessageBoxCritical;
    else if (Icon == GraphicQuestion)
        sp = QStyle::SP_MessageBoxQuestion;
    const int iconSize = 48;
    QIcon icon = Icon == GraphicApplication && !QApplication::windowIcon().isNull()
                     ? QApplication::windowIcon()
                     : dialog->style()->standardIcon(sp);
    iconLabel->setPixmap(icon.pixmap(iconSize, iconSize));
    iconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *message = new QLabel(Message);
    message->setObjectName(QStringLiteral("Message"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!plainMessage_) {
        QFont f = message->font();
        f.setBold(true);
        message->setFont(f);
    }
    auto *explanation = new QLabel(Explanation);
    explanation->setObjectName(QStringLiteral("Explanation"));
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    explanation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    explanation->setVisible(!Explanation.isEmpty());

    auto makeButton = [&](MessageDialogButton &spec, const char *name) {
        auto *b = new QPushButton(literalCaption(spec.Caption));
        b->setObjectName(QString::fromLatin1(name));
        b->setVisible(spec.Visible);
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, dialog, [pressedOut, &spec, d = dialog.data()] {
            if (pressedOut)
                *pressedOut = &spec;
            d->accept();
        });
        return b;
    };
    QPushButton *action = makeButton(ActionButton, "ActionButton");
    QPushButton *cancel = makeButton(CancelButton, "CancelButton");
    QPushButton *alternate = makeButton(AlternateActionButton, "AlternateActionButton");
    action->setDefault(ActionButton.Visible);
    dialog->cancel = cancel;

    auto *texts = new QVBoxLayout;
    texts->addWidget(message);
    texts->addWidget(explanation);
    texts->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(iconLabel);
    top->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(alternate);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(action);
    auto *all = new QVBoxLayout(dialog);
    all->addLayout(top);
    all->addSpacing(12);
    all->addLayout(buttons);
    dialog->setMinimumWidth(420);
    message->setMinimumWidth(320);
    if (ActionButton.Visible)
        action->setFocus();
    return dialog.data();
}

MessageDialogButton *MessageDialog::show(Window *parent) {
    MessageDialogButton *pressed = nullptr;
    QPointer<QDialog> dialog = build(parent, &pressed);
    dialog->exec();
    delete dialog.data();
    return pressed;
}

void MessageDialog::ShowWithoutWaiting() {
    RunOnMainContext([this] {
        // The dialog outlives this object: the buttons' captions go with
        // it, and nothing reports which one was clicked.
        auto *kept = new MessageDialog(*this);
        QDialog *dialog = kept->build(nullptr, nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QObject::destroyed, [kept] { delete kept; });
        dialog->open();
    });
}

void MessageDialog::EndAll() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(w);
            dialog && dialog->objectName() == QLatin1String("MessageDialog") && dialog->isVisible())
            dialog->done(QDialog::Rejected);
}

void MsgBox(const QString &text) {
    MessageDialog d;
    d.Message = text;
    d.plainMessage_ = true;
    d.ShowModal();
}
