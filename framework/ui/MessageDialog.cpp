/*
 * Shows alerts and questions one at a time, however many callers ask at once. A request becomes a
 * Turn, which Enter joins to an alike one, queues or turns away. Schedule posts ShowNext to the
 * event loop, which has build make the widgets and shows them; the button's result comes back
 * through QDialog's finished signal to End, which releases the waiting caller, runs the callbacks
 * and schedules the next turn. The queue and the shown turn are static members of MessageTurns,
 * shared by every caller.
 */
#include "framework/ui/MessageDialog.h"

#include "framework/core/LocalizedText.h"
#include "framework/threads/Thread.h"
#include "framework/ui/Window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Qt reads a single & in a button's text as the mark of an access key, so it is doubled: "Save &
// Quit" becomes "Save && Quit" and is drawn with one &. The work is done on a copy because replace
// changes its string in place.
QString literalCaption(const QString &caption) {
    return QString(caption).replace(QStringLiteral("&"), QStringLiteral("&&"));
}

// Escape and the title bar's close both mean the cancel button, and do
// nothing when the dialog has none.
class AlertDialog : public QDialog {
  public:
    // cancellable tells whether the cancel button is visible. It is needed beside the pointer
    // because build makes that button even when it stays hidden.
    AlertDialog(QWidget *parent, bool cancellable) : QDialog(parent), cancellable_(cancellable) {}
    QPushButton *cancel = nullptr;

    // QDialog calls this for Escape. Clicking the button sends the end through its own connection,
    // so the result is ByCancel and not QDialog's Rejected (0), which would read as
    // EndedOtherwise.
    void reject() override {
        if (cancellable_ && cancel)
            cancel->click();
    }

  protected:
    void closeEvent(QCloseEvent *e) override {
        // Ignoring the event keeps Qt from closing the window itself; if the dialog may be
        // cancelled, the click made by reject ends it.
        e->ignore();
        reject();
    }

  private:
    bool cancellable_;
};

// The keys that reach dialog in its first reading time go nowhere: typed
// before the user could read it, they were meant for what was there before.
class FirstKeys : public QObject {
  public:
    // Must be made just after the dialog is shown, since the clock starts here. The filter sits on
    // the application to see keys before the dialog's widgets do; as a child of the dialog it goes
    // when the dialog goes.
    explicit FirstKeys(QDialog *dialog) : QObject(dialog), dialog_(dialog) {
        shown_.start();
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
            type != QEvent::ShortcutOverride)
            return false;
        // With 1000 ms, a key at 400 ms is swallowed, while the first one at 1000 ms or later
        // removes the filter and passes on.
        if (shown_.elapsed() >= MessageDialog::ReadingTimeMs) {
            qApp->removeEventFilter(this);
            return false;
        }
        // Qt delivers a key to the native window object first and then to a widget. Only the
        // widget delivery tells whether the dialog is the target, so the first one passes.
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        // isAncestorOf is false for the dialog itself, hence the separate test. Keys for other
        // windows are let through.
        if (widget != dialog_ && !dialog_->isAncestorOf(widget))
            return false;
        // Taken by the dialog, so that no shortcut (a button's access key)
        // acts on it either.
        if (type == QEvent::ShortcutOverride)
            event->accept();
        return true;
    }

  private:
    QDialog *dialog_;
    QElapsedTimer shown_;
};

// The user types where a dialog from behind them would take the keys: in a
// sheet (a window-modal dialog: a picture sheet, the folder chooser) or in
// a list's cell editor.
bool UserIsTyping() {
    const QWidget *active = QApplication::activeWindow();
    if (active && active->windowModality() == Qt::WindowModal)
        return true;
    // The walk starts at the parent of the focused widget, so a list that merely has the focus
    // does not count; an editor inside it does. It stops at the window.
    const QWidget *focus = QApplication::focusWidget();
    for (const QWidget *w = focus ? focus->parentWidget() : nullptr; w && !w->isWindow();
         w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(w))
            return true;
    return false;
}

} // namespace

namespace {

// What ended a dialog, as its result: one of its buttons, or none (the
// dialog's own Rejected, 0, when it was ended otherwise).
enum Ended : int { EndedOtherwise = 0, ByAction = 1, ByCancel = 2, ByAlternate = 3 };

// A count of 1 gives no suffix, 3 gives " (× 3)".
QString CountSuffix(int count) {
    return count > 1 ? QStringLiteral(" (\u00d7 %1)").arg(count) : QString();
}

} // namespace

// The turns of the message dialogs: the one shown and those that wait.
struct MessageTurns {
    // One request and its state. It is shared by the queue, the caller waiting in show and the
    // dialog's connections, so it lives until the last of them lets go. spec is a copy,
    // independent of the caller's object from then on.
    struct Turn {
        MessageDialog spec;
        QPointer<QWidget> parent; // a sheet's window
        bool sheet = false;
        bool waited = false;     // somebody waits for the answer
        bool fromBehind = false; // asked for by a fiber: it waits to be read
        int count = 1;
        int ended = EndedOtherwise;
        Completion answered;
        std::vector<std::function<void()>> whenEnded;
        QPointer<QDialog> dialog; // while shown
    };
    using TurnRef = std::shared_ptr<Turn>;

    static inline TurnRef current;
    static inline std::deque<TurnRef> waiting;
    static inline int notShown = 0; // dialogs turned away since the last count
    // True from the posting of ShowNext until it runs, so at most one call is pending.
    static inline bool scheduled = false;

    static bool AloneButton(const MessageDialog &d) {
        return d.ActionButton.Visible && !d.CancelButton.Visible &&
               !d.AlternateActionButton.Visible;
    }

    // The captions of the other two buttons need no comparing, as AloneButton requires both to be
    // hidden. sheet is compared beside parent because a sheet whose window has gone also has a
    // null parent, yet was not asked for as application-modal.
    static bool Alike(const Turn &a, const Turn &b) {
        const MessageDialog &x = a.spec, &y = b.spec;
        return AloneButton(x) && AloneButton(y) && x.Icon == y.Icon && x.Title == y.Title &&
               x.Message == y.Message && x.Explanation == y.Explanation &&
               x.ActionButton.Caption == y.ActionButton.Caption &&
               x.plainMessage_ == y.plainMessage_ && a.sheet == b.sheet &&
               a.parent.data() == b.parent.data() && a.fromBehind == b.fromBehind;
    }

    // The shown dialog says its count anew.
    static void Recount(const Turn &turn) {
        // A waiting turn has no widgets yet; ShowNext passes its count to build.
        if (!turn.dialog)
            return;
        const MessageDialog &d = turn.spec;
        const bool onExplanation = !d.Explanation.isEmpty();
        const char *label = onExplanation ? "Explanation" : "Message";
        // The text is made from spec each time, not from the label, so suffixes do not pile up: (×
        // 2) is replaced by (× 3).
        if (auto *l = turn.dialog->findChild<QLabel *>(QString::fromLatin1(label)))
            l->setText((onExplanation ? d.Explanation : d.Message) + CountSuffix(turn.count));
    }

    // The turn that will show the dialog: turn itself, or the one alike that
    // is shown or waits already; nullptr when it is turned away.
    static TurnRef Enter(TurnRef turn) {
        // Joining is tried before the limit, so a repeat is counted even when the queue is full.
        // The caller must wait on the turn returned, which may not be its own.
        auto alike = [&](const TurnRef &t) { return t && Alike(*t, *turn); };
        auto joined = [&](const TurnRef &t) {
            ++t->count;
            for (auto &fn : turn->whenEnded)
                t->whenEnded.push_back(std::move(fn));
            Recount(*t);
            return t;
        };
        if (alike(current))
            return joined(current);
        for (const TurnRef &t : waiting)
            if (alike(t))
                return joined(t);
        // Only turns nobody waits for count towards the limit, and only they can be refused: with
        // 16 of them queued the 17th is turned away, while a waited one still enters.
        if (!turn->waited && std::count_if(waiting.begin(), waiting.end(), [](const TurnRef &t) {
                                 return !t->waited;
                             }) >= MessageDialog::MaxWaiting) {
            // Nothing is scheduled here: the queue is not empty, and ShowNext turns this number
            // into one dialog when it is.
            ++notShown;
            for (auto &fn : turn->whenEnded)
                fn();
            return nullptr;
        }
        waiting.push_back(turn);
        Schedule();
        return turn;
    }

    // The next turn comes from the event loop, never from the middle of the
    // code that asked for it or answered the last one.
    static void Schedule() {
        QCoreApplication *app = QCoreApplication::instance();
        // May be called at any moment: it does nothing while a call is pending, a dialog is up or
        // there is nothing to show.
        if (scheduled || current || (waiting.empty() && notShown == 0) || !app)
            return;
        scheduled = true;
        QMetaObject::invokeMethod(app, &MessageTurns::ShowNext, Qt::QueuedConnection);
    }

    // The turn keeps the defaults of Turn, so it is application-modal, has the OK button alone and
    // is not held back by typing.
    static TurnRef NotShownTurn(int count) {
        auto turn = std::make_shared<Turn>();
        turn->spec.Icon = MessageDialog::GraphicCaution;
        turn->spec.Message = Localization::GetLocalizedString(
            QStringLiteral("MessageDialog.NotShownHeading"), QStringLiteral("Alerts not shown"));
        turn->spec.Explanation =
            Localization::GetLocalizedString(
                QStringLiteral("MessageDialog.NotShown"),
                QStringLiteral("%1 more alerts came while these were waiting. They are not "
                               "shown one by one; the program's log names each of them."))
                .arg(count);
        return turn;
    }

    // A dialog from behind the user waits while they type; a change of the
    // focus (the sheet or the editor closing) looks again.
    static bool MayShowNow(const Turn &turn) {
        if (!turn.fromBehind || !UserIsTyping())
            return true;
        // The static makes the connection once, the first time a turn is held back. Without it
        // nothing would look at the queue again when the user stops typing.
        static const bool watching = [] {
            QObject::connect(qApp, &QApplication::focusChanged, qApp, [] { Schedule(); });
            return true;
        }();
        (void)watching;
        return false;
    }

    static void ShowNext() {
        // Cleared before the early returns, or no later Schedule could post again.
        scheduled = false;
        if (current)
            return;
        if (waiting.empty()) {
            if (notShown == 0)
                return;
            // The exchange sets the count back to zero, so alerts turned away later start a new
            // one.
            waiting.push_back(NotShownTurn(std::exchange(notShown, 0)));
        }
        // The first turn that may be shown is taken, and those held back keep their places. With a
        // fiber's turn ahead of a main context's one, the second is shown while the user types.
        const auto next = std::find_if(waiting.begin(), waiting.end(),
                                       [](const TurnRef &t) { return MayShowNow(*t); });
        if (next == waiting.end())
            return;
        // The turn is copied out before erase destroys its entry in the queue.
        current = *next;
        waiting.erase(next);
        const TurnRef turn = current;
        // A sheet whose window went is shown application-modal.
        QDialog *dialog =
            turn->spec.build(turn->sheet ? turn->parent.data() : nullptr, CountSuffix(turn->count));
        turn->dialog = dialog;
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [turn](int result) { End(turn, result); });
        // Taken down with its window: nobody answered.
        QObject::connect(dialog, &QObject::destroyed, [turn] {
            // Cleared first, so that End does not try to hide or delete a dialog that is already
            // being destroyed.
            turn->dialog = nullptr;
            End(turn, EndedOtherwise);
        });
        dialog->show();
        if (turn->fromBehind)
            new FirstKeys(dialog);
    }

    // Ends a turn once. The deleteLater below leads to the destroyed signal and so back here,
    // where the finished answer stops it. The result is stored before Finish, because show reads
    // it as soon as its wait is over.
    static void End(const TurnRef &turn, int result) {
        if (turn->answered.Finished())
            return;
        turn->ended = result;
        if (QDialog *dialog = turn->dialog.data()) {
            turn->dialog = nullptr;
            dialog->hide();
            // Deletion is put off because this can run inside the dialog's own finished signal.
            dialog->deleteLater();
        }
        // Freed before the callbacks run, so that an alike dialog asked for by one of them gets a
        // new turn instead of joining this ended one. EndAll also ends turns that were never
        // current.
        if (current == turn)
            current = nullptr;
        turn->answered.Finish();
        for (auto &fn : std::exchange(turn->whenEnded, {}))
            fn();
        Schedule();
    }

    // Whether a fiber asks is noted here, in the caller's context, since ShowNext runs later from
    // the event loop.
    static TurnRef NewTurn(const MessageDialog &d, Window *parent, bool waited) {
        auto turn = std::make_shared<Turn>();
        turn->spec = d;
        turn->sheet = parent != nullptr;
        turn->parent = parent ? parent->NativeWindow() : nullptr;
        turn->waited = waited;
        turn->fromBehind = OnFiber();
        return turn;
    }
};

MessageDialogButton *MessageDialog::ShowModal() {
    return ShowModalWithin(nullptr);
}

MessageDialogButton *MessageDialog::ShowModalWithin(Window *parent) {
    return show(parent);
}

MessageDialogButton *MessageDialog::show(Window *parent) {
    // Enter gives nullptr only for turns nobody waits for, so there is a turn here.
    const MessageTurns::TurnRef turn =
        MessageTurns::Enter(MessageTurns::NewTurn(*this, parent, true));
    // A fiber gives way until the answer comes; no event loop runs on its
    // stack.
    turn->answered.Wait();
    // The addresses are those of this object's buttons, not of the copy in the turn. When two
    // alike alerts were joined, each caller thus gets its own &ActionButton.
    switch (turn->ended) {
    case ByAction:
        return &ActionButton;
    case ByCancel:
        return &CancelButton;
    case ByAlternate:
        return &AlternateActionButton;
    default:
        return nullptr;
    }
}

// Makes the widgets without showing them. count is the finished suffix, empty for a single
// request; End deletes the dialog.
QDialog *MessageDialog::build(QWidget *parentWidget, const QString &count) const {
    QPointer<AlertDialog> dialog = new AlertDialog(parentWidget, CancelButton.Visible);
    dialog->setObjectName(QStringLiteral("MessageDialog"));
    dialog->setWindowTitle(Title.isEmpty() ? QApplication::applicationDisplayName() : Title);
    // Naming the hints one by one leaves a title bar without the usual close button.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setWindowModality(parentWidget ? Qt::WindowModal : Qt::ApplicationModal);

    auto *iconLabel = new QLabel;
    iconLabel->setObjectName(QStringLiteral("Icon"));
    // Stays for GraphicNote, for unlisted values and for GraphicApplication when the program has
    // no window icon.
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

    // The suffix goes on one label only, by the same choice as in Recount, which finds the labels
    // by their object names.
    auto *message = new QLabel(Explanation.isEmpty() ? Message + count : Message);
    message->setObjectName(QStringLiteral("Message"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!plainMessage_) {
        QFont f = message->font();
        f.setBold(true);
        message->setFont(f);
    }
    auto *explanation = new QLabel(Explanation.isEmpty() ? Explanation : Explanation + count);
    explanation->setObjectName(QStringLiteral("Explanation"));
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    explanation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    explanation->setVisible(!Explanation.isEmpty());

    auto makeButton = [&](const MessageDialogButton &spec, const char *name, int ended) {
        auto *b = new QPushButton(literalCaption(spec.Caption));
        b->setObjectName(QString::fromLatin1(name));
        b->setVisible(spec.Visible);
        // Qt makes buttons in a dialog auto-default, so Return would press whichever has the
        // focus. With this off, Return goes to the default button.
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, dialog,
                         [ended, d = dialog.data()] { d->done(ended); });
        return b;
    };
    QPushButton *action = makeButton(ActionButton, "ActionButton", ByAction);
    QPushButton *cancel = makeButton(CancelButton, "CancelButton", ByCancel);
    QPushButton *alternate =
        makeButton(AlternateActionButton, "AlternateActionButton", ByAlternate);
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
    // Setting the layout on the dialog makes the labels and buttons its children, so they are
    // deleted with it.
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

// The turn holds a copy, so this object may go as soon as the call returns. An empty function is
// left out because End and Enter call each entry unchecked, and calling an empty std::function
// throws.
void MessageDialog::ShowWithoutWaiting(std::function<void()> whenEnded) {
    MessageTurns::TurnRef turn = MessageTurns::NewTurn(*this, nullptr, false);
    if (whenEnded)
        turn->whenEnded.push_back(std::move(whenEnded));
    MessageTurns::Enter(std::move(turn));
}

// Alerts turned away count too, as the dialog that reports them is still to come.
bool MessageDialog::Busy() {
    return MessageTurns::current || !MessageTurns::waiting.empty() || MessageTurns::notShown > 0;
}

// The count and the queue are emptied before any turn is ended, so the Schedule inside End finds
// none of them to show.
void MessageDialog::EndAll() {
    MessageTurns::notShown = 0;
    for (const MessageTurns::TurnRef &turn : std::exchange(MessageTurns::waiting, {}))
        MessageTurns::End(turn, EndedOtherwise);
    // A copy is passed on purpose: End takes a reference and clears current, so passing current
    // itself would leave it with a null turn halfway through.
    if (const MessageTurns::TurnRef turn = MessageTurns::current)
        MessageTurns::End(turn, EndedOtherwise);
}

// Returns once the box has ended. plainMessage_ keeps the text from being bold like a heading.
void MsgBox(const QString &text) {
    MessageDialog d;
    d.Message = text;
    d.plainMessage_ = true;
    d.ShowModal();
}
