#include "framework/threads/Thread.h"
#include "framework/ui/MessageDialog.h"
#include "framework/ui/Window.h"
#include "tests/support/GuiHarness.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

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
