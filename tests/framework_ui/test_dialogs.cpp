#include "framework/threads/Thread.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/MessageDialog.h"
#include "framework/ui/Window.h"
#include "tests/support/GuiHarness.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

class PlainWindow : public Window {
  protected:
    void Layout() override {
        SetName(QStringLiteral("DialogPrev"));
        SetSize(300, 200);
    }
};

// The program's three-button question.
MessageDialog Question() {
    MessageDialog d;
    d.Icon = MessageDialog::GraphicCaution;
    d.Message = QStringLiteral("Do you want to save the changes?");
    d.Explanation = QStringLiteral("IMG_0001.jpg <b>was</b> edited ?");
    d.ActionButton.Caption = QStringLiteral("Yes");
    d.AlternateActionButton.Caption = QStringLiteral("No");
    d.AlternateActionButton.Visible = true;
    d.CancelButton.Caption = QStringLiteral("Cancel");
    d.CancelButton.Visible = true;
    return d;
}

} // namespace

TEST(MessageDialog, MsgBoxIsAnsweredAndShowsPlainText) {
    const QString text = QStringLiteral("The control '<b>x</b>' is already attached & more");
    auto answer = TestSupport::AnswerNextDialog(QStringLiteral("OK"));
    MsgBox(text);
    ASSERT_TRUE(answer->Answered);
    EXPECT_FALSE(answer->TimedOut);
    EXPECT_TRUE(answer->Texts.contains(text)) << answer->Texts.join("|").toStdString();
}

TEST(MessageDialog, ReturnsThePressedButton) {
    struct Case {
        const char *press; // objectName or caption, as a test would give it
        MessageDialogButton MessageDialog::*expected;
    };
    const Case cases[] = {
        {"ActionButton", &MessageDialog::ActionButton},
        {"AlternateActionButton", &MessageDialog::AlternateActionButton},
        {"CancelButton", &MessageDialog::CancelButton},
        {"Yes", &MessageDialog::ActionButton},
        {"no", &MessageDialog::AlternateActionButton},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.press);
        MessageDialog d = Question();
        auto answer = TestSupport::AnswerNextDialog(QString::fromLatin1(c.press));
        MessageDialogButton *pressed = d.ShowModal();
        ASSERT_TRUE(answer->Answered);
        EXPECT_EQ(pressed, &(d.*c.expected));
        EXPECT_EQ(answer->DialogName, QStringLiteral("MessageDialog"));
        EXPECT_TRUE(answer->Texts.contains(d.Explanation)) << "the explanation shows literally";
    }
}

TEST(MessageDialog, WatchersAnswerDialogsInTurn) {
    auto first = TestSupport::AnswerNextDialog(QStringLiteral("No"));
    auto second = TestSupport::AnswerNextDialog(QStringLiteral("OK"));
    MessageDialog d = Question();
    EXPECT_EQ(d.ShowModal(), &d.AlternateActionButton);
    MsgBox(QStringLiteral("Done"));
    EXPECT_TRUE(first->Answered);
    EXPECT_TRUE(second->Answered);
    EXPECT_TRUE(second->Texts.contains(QStringLiteral("Done")));
}

TEST(MessageDialog, HiddenButtonsCannotBePressedAndEscapeNeedsACancelButton) {
    MessageDialog d;
    d.Message = QStringLiteral("Only OK");
    auto missing = TestSupport::AnswerNextDialog(QStringLiteral("CancelButton"), 300);
    EXPECT_EQ(d.ShowModal(), nullptr) << "dismissed by the harness after its timeout";
    EXPECT_TRUE(missing->TimedOut);
    EXPECT_FALSE(missing->Answered);
}

TEST(MessageDialog, SheetIsModalToItsWindowOnly) {
    auto w = MakeRef<PlainWindow>();
    w->Create();
    MessageDialog d = Question();
    auto answer = TestSupport::AnswerNextDialog(QStringLiteral("CancelButton"));
    EXPECT_EQ(d.ShowModalWithin(w.raw()), &d.CancelButton);
    EXPECT_TRUE(answer->Sheet);
    EXPECT_EQ(answer->ParentName, QStringLiteral("DialogPrev"));

    auto app = TestSupport::AnswerNextDialog(QStringLiteral("ActionButton"));
    EXPECT_EQ(d.ShowModal(), &d.ActionButton);
    EXPECT_FALSE(app->Sheet);
    w->Close();
}

namespace {

// A worker that asks a question from its fiber.
class Asker : public Thread {
  public:
    MessageDialogButton *pressed = nullptr;
    bool asked = false;
    bool done = false;
    MessageDialog dialog = Question();

  protected:
    void Event_Run() override {
        asked = true;
        pressed = dialog.ShowModal();
        done = true;
    }
};

} // namespace

TEST(MessageDialog, AWorkerThreadsQuestionIsShownByTheMainContext) {
    auto worker = std::make_shared<Asker>();
    auto answer = TestSupport::AnswerNextDialog(QStringLiteral("AlternateActionButton"));
    worker->Run();
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return worker->done; }));
    EXPECT_TRUE(answer->Answered);
    EXPECT_EQ(worker->pressed, &worker->dialog.AlternateActionButton);
}

namespace {

MessageDialog Alert(const QString &explanation) {
    MessageDialog d;
    d.Icon = MessageDialog::GraphicCaution;
    d.Message = QStringLiteral("Error (APOPDO)");
    d.Explanation = explanation;
    d.ActionButton = {QStringLiteral("Ok"), true};
    return d;
}

QList<QDialog *> ShownMessageDialogs() {
    QList<QDialog *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w);
            d && d->isVisible() && d->objectName() == QLatin1String("MessageDialog"))
            shown << d;
    return shown;
}

// Answers every message dialog as it comes, with the button named press
// (the action button by default), until none is shown or waits; the
// explanation of each, in turn. Never more than one may be up at a time.
QStringList AnswerAll(const QString &press = QStringLiteral("ActionButton")) {
    QStringList seen;
    while (MessageDialog::Busy()) {
        if (!TestSupport::WaitUntil([] { return !ShownMessageDialogs().isEmpty(); })) {
            ADD_FAILURE() << "a dialog waits and none is shown";
            MessageDialog::EndAll();
            break;
        }
        const QList<QDialog *> shown = ShownMessageDialogs();
        EXPECT_EQ(shown.size(), 1) << "one message dialog at a time";
        QDialog *dialog = shown.first();
        auto *explanation = dialog->findChild<QLabel *>(QStringLiteral("Explanation"));
        seen << (explanation ? explanation->text() : QString());
        auto *button = dialog->findChild<QPushButton *>(press);
        if (!button || !button->isVisible())
            button = dialog->findChild<QPushButton *>(QStringLiteral("ActionButton"));
        QPointer<QDialog> gone(dialog);
        button->click();
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return !gone || !gone->isVisible(); }));
    }
    return seen;
}

} // namespace

// Alerts shown without waiting come one after another, never one over
// another, and an alert that comes again while it is up or waits is counted
// on it instead of shown again.
TEST(MessageDialog, DialogsShownWithoutWaitingTakeTurnsAndRepeatsAreCounted) {
    Alert(QStringLiteral("A")).ShowWithoutWaiting();
    Alert(QStringLiteral("B")).ShowWithoutWaiting();
    Alert(QStringLiteral("A")).ShowWithoutWaiting();
    ASSERT_TRUE(TestSupport::WaitUntil([] { return !ShownMessageDialogs().isEmpty(); }));
    Alert(QStringLiteral("A")).ShowWithoutWaiting(); // while it is shown
    Alert(QStringLiteral("B")).ShowWithoutWaiting(); // while it waits
    TestSupport::ProcessEvents(20);
    EXPECT_EQ(AnswerAll(),
              (QStringList{QString::fromUtf8("A (\u00d7 3)"), QString::fromUtf8("B (\u00d7 2)")}));
    EXPECT_TRUE(ShownMessageDialogs().isEmpty());
    // Answered, it is gone: the same alert again is a new one.
    Alert(QStringLiteral("A")).ShowWithoutWaiting();
    EXPECT_EQ(AnswerAll(), QStringList{QStringLiteral("A")});
}

// A caller that sends alerts without end (a script's calls) cannot pile them
// up: beyond MaxWaiting they are counted, and one last dialog says how many.
TEST(MessageDialog, TooManyWaitingAreCountedInOneLastDialog) {
    const int sent = 1000;
    for (int i = 0; i < sent; ++i)
        Alert(QStringLiteral("missing %1").arg(i)).ShowWithoutWaiting();
    const QStringList seen = AnswerAll();
    ASSERT_EQ(seen.size(), MessageDialog::MaxWaiting + 1);
    for (int i = 0; i < MessageDialog::MaxWaiting; ++i)
        EXPECT_EQ(seen[i], QStringLiteral("missing %1").arg(i));
    EXPECT_TRUE(seen.last().contains(QString::number(sent - MessageDialog::MaxWaiting)))
        << seen.last().toStdString();
}

// A question, from a worker's fiber or from the main context, waits for the
// alert shown before it, and its asker gets its own answer in turn.
TEST(MessageDialog, AQuestionWaitsForTheDialogShownBeforeItAndGetsItsAnswer) {
    Alert(QStringLiteral("first")).ShowWithoutWaiting();
    auto worker = std::make_shared<Asker>();
    worker->Run();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return worker->asked; }));
    TestSupport::ProcessEvents(50);
    EXPECT_FALSE(worker->done) << "the question came before the alert was answered";
    EXPECT_EQ(AnswerAll(QStringLiteral("AlternateActionButton")),
              (QStringList{QStringLiteral("first"), worker->dialog.Explanation}));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return worker->done; }));
    EXPECT_EQ(worker->pressed, &worker->dialog.AlternateActionButton);

    Alert(QStringLiteral("second")).ShowWithoutWaiting();
    auto alert = TestSupport::AnswerNextDialog(QStringLiteral("Ok"));
    auto question = TestSupport::AnswerNextDialog(QStringLiteral("CancelButton"));
    MessageDialog d = Question();
    EXPECT_EQ(d.ShowModal(), &d.CancelButton);
    EXPECT_TRUE(alert->Texts.contains(QStringLiteral("second")));
    EXPECT_TRUE(question->Texts.contains(d.Explanation));
    EXPECT_FALSE(MessageDialog::Busy());
}

// Quitting ends the dialog shown and those that wait; whoever waits for one
// goes on with no button pressed.
TEST(MessageDialog, EndAllEndsTheShownAndTheWaiting) {
    Alert(QStringLiteral("shown")).ShowWithoutWaiting();
    auto worker = std::make_shared<Asker>();
    worker->Run();
    ASSERT_TRUE(TestSupport::WaitUntil([] { return !ShownMessageDialogs().isEmpty(); }));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return worker->asked; }));
    MessageDialog::EndAll();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return worker->done; }));
    EXPECT_EQ(worker->pressed, nullptr);
    EXPECT_FALSE(MessageDialog::Busy());
    EXPECT_TRUE(TestSupport::WaitUntil([] { return ShownMessageDialogs().isEmpty(); }));
}

namespace {

// Sends each key a person may press without looking to the dialog's
// keyboard, as the desktop delivers them.
void PressUnseen(QDialog *dialog) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::NoModifier},
                {Qt::Key_Space, Qt::NoModifier},  {Qt::Key_Escape, Qt::NoModifier},
                {Qt::Key_Y, Qt::NoModifier},      {Qt::Key_N, Qt::NoModifier},
                {Qt::Key_Y, Qt::AltModifier},     {Qt::Key_C, Qt::AltModifier}};
    for (const auto &k : keys) {
        QWidget *focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QTest::keyClick(focus, k.key, k.modifiers);
    }
}

} // namespace

// A dialog that a command running behind the user raises (from its fiber)
// waits to be read: the keys typed in its first reading time (Return,
// Space, Escape, letters, access keys) do not answer it, and Return does
// once it has been up that long. One the main context raises, as the
// user's own action does, answers Return at once.
TEST(MessageDialog, ADialogFromBehindTheUserTakesNoKeyInItsFirstSecond) {
    auto worker = std::make_shared<Asker>();
    worker->dialog.AlternateActionButton.Caption = QStringLiteral("&No");
    worker->dialog.CancelButton.Caption = QStringLiteral("&Cancel");
    worker->Run();
    ASSERT_TRUE(TestSupport::WaitUntil([] { return !ShownMessageDialogs().isEmpty(); }));
    QElapsedTimer up;
    up.start();
    QDialog *dialog = ShownMessageDialogs().first();
    PressUnseen(dialog);
    ASSERT_LT(up.elapsed(), MessageDialog::ReadingTimeMs) << "the keys came too late to tell";
    TestSupport::ProcessEvents();
    EXPECT_FALSE(worker->done) << "a key typed before it could be read answered it";
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return up.elapsed() > MessageDialog::ReadingTimeMs; },
                                       10 * MessageDialog::ReadingTimeMs));
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return worker->done; }));
    EXPECT_EQ(worker->pressed, &worker->dialog.ActionButton);

    Alert(QStringLiteral("the user's own")).ShowWithoutWaiting();
    ASSERT_TRUE(TestSupport::WaitUntil([] { return !ShownMessageDialogs().isEmpty(); }));
    QDialog *own = ShownMessageDialogs().first();
    QTest::keyClick(own->focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(TestSupport::WaitUntil([] { return !MessageDialog::Busy(); }))
        << "Return did not answer the main context's alert at once";
}

// Such a dialog does not take the keys of a sheet or of a list's cell editor
// the user types in: it shows once the sheet or the editor has closed, and
// what was typed went where it was typed.
TEST(MessageDialog, ADialogFromBehindTheUserWaitsWhileTheUserTypesInASheetOrAnEditor) {
    const struct {
        const char *name;
        // Opens the place typed in, with the keyboard in it; answers its
        // field and how it closes.
        std::function<std::pair<QLineEdit *, std::function<void()>>(Window &)> open;
    } places[] = {
        {"a sheet",
         [](Window &w) {
             auto *sheet = new QDialog(w.NativeWindow());
             sheet->setWindowModality(Qt::WindowModal);
             auto *field = new QLineEdit(sheet);
             sheet->show();
             sheet->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
             field->setFocus();
             return std::pair<QLineEdit *, std::function<void()>>{field, [sheet] {
                                                                      sheet->close();
                                                                      sheet->deleteLater();
                                                                  }};
         }},
        {"a cell editor",
         [](Window &w) {
             auto *list = w.NewControl<ListBox>(QStringLiteral("ListPreview"));
             list->SetPlace(10, 10, 280, 150);
             list->SetColumnType(0, ListBox::TypeEditable);
             list->AddRow(QStringLiteral("IMG_1.jpg"));
             TestSupport::ProcessEvents();
             list->EditCell(0, 0);
             QLineEdit *field = nullptr;
             EXPECT_TRUE(TestSupport::WaitUntil([&] {
                 for (QLineEdit *e : list->Tree()->viewport()->findChildren<QLineEdit *>())
                     if (e->isVisible() && e->hasFocus())
                         field = e;
                 return field != nullptr;
             }));
             field->selectAll();
             return std::pair<QLineEdit *, std::function<void()>>{
                 field, [field] { QTest::keyClick(field, Qt::Key_Return); }};
         }},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.name);
        auto w = MakeRef<PlainWindow>();
        w->Create();
        w->Show();
        w->NativeWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->NativeWindow()));
        auto [field, close] = place.open(*w);
        ASSERT_TRUE(field);
        auto worker = std::make_shared<Asker>();
        worker->Run();
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return worker->asked; }));
        TestSupport::ProcessEvents(50);
        EXPECT_TRUE(ShownMessageDialogs().isEmpty()) << "it came up over the typing";
        QTest::keyClicks(field, QStringLiteral("beach"));
        EXPECT_EQ(field->text(), QStringLiteral("beach"));
        close();
        EXPECT_TRUE(TestSupport::WaitUntil([] { return !ShownMessageDialogs().isEmpty(); }))
            << "it did not come up once the typing had ended";
        EXPECT_EQ(AnswerAll(QStringLiteral("CancelButton")),
                  QStringList{worker->dialog.Explanation});
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return worker->done; }));
        EXPECT_EQ(worker->pressed, &worker->dialog.CancelButton);
        w->Close();
    }
}

TEST(Harness, AnswersFileDialogs) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.path() + QStringLiteral("/album.vnp");
    QFile(file).open(QIODevice::WriteOnly);
    struct Case {
        QString answer;
        QFileDialog::FileMode mode;
        QString expected;
    };
    const Case cases[] = {
        {file, QFileDialog::ExistingFile, file},
        {dir.path(), QFileDialog::Directory, dir.path()},
        {QString(), QFileDialog::ExistingFile, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        QFileDialog dialog(nullptr, QStringLiteral("Choose"));
        dialog.setObjectName(QStringLiteral("MyOpenFolderItemMethod"));
        dialog.setFileMode(c.mode);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto answer = TestSupport::AnswerNextFileDialog(c.answer);
        QString got;
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            got = dialog.selectedFiles().constFirst();
        EXPECT_TRUE(answer->Answered);
        EXPECT_EQ(answer->DialogName, QStringLiteral("MyOpenFolderItemMethod"));
        EXPECT_EQ(QFileInfo(got).canonicalFilePath(), QFileInfo(c.expected).canonicalFilePath());
    }
}
