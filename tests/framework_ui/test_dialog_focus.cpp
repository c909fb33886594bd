// A dialog gives the keyboard back to the window it was opened from: with
// the browser-like main window open behind, a tool window (the drawer's
// kind) opens each kind of dialog the program shows, and once the dialog
// has gone the tool window is active again with the keyboard in the field
// that had it. (Where a window manager hands the keyboard to the main window
// once the dialog has gone, tests/desktop/desktop_road.py shows it coming
// back to the drawer.)
#include "framework/ui/EditField.h"
#include "framework/ui/MessageDialog.h"
#include "framework/ui/SelectColor.h"
#include "framework/ui/Window.h"
#include "tests/support/GuiHarness.h"

#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class PlainWindow : public Window {
  public:
    PlainWindow(QString name, int frame) : name_(std::move(name)), frame_(frame) {}
    EditField *Field = nullptr;

  protected:
    void Layout() override {
        SetName(name_);
        SetFrame(frame_);
        SetSize(300, 200);
    }
    void CreateControls() override {
        Field = NewControl<EditField>(QStringLiteral("EditField"));
        Field->SetPlace(20, 20, 120, 22);
        auto *second = NewControl<EditField>(QStringLiteral("OtherField"));
        second->SetPlace(20, 60, 120, 22);
    }

  private:
    QString name_;
    int frame_;
};

Ref<PlainWindow> Shown(const QString &name, int frame) {
    auto w = MakeRef<PlainWindow>(name, frame);
    w->Create();
    w->Show();
    return w;
}

// A window of its own, modal, that the user closes once it has the keyboard.
void ShowModalWindowClosingSoon(Window *within) {
    auto dialog = MakeRef<PlainWindow>(QStringLiteral("ModalWindow"), Window::SheetWindow);
    dialog->Create();
    auto *watch = new QTimer(dialog->NativeWindow());
    QObject::connect(watch, &QTimer::timeout, [dialog, watch] {
        if (QApplication::activeWindow() != dialog->NativeWindow())
            return;
        watch->stop();
        dialog->Close();
    });
    watch->start(10);
    if (within)
        dialog->ShowModalWithin(within);
    else
        dialog->ShowModal();
}

TEST(DialogFocus, TheKeyboardGoesBackToTheWindowTheDialogWasOpenedFrom) {
    QTemporaryDir dir;
    struct Case {
        const char *dialog;
        std::function<void(Window &opener)> open;
    } cases[] = {
        {"colour chooser",
         [](Window &) {
             auto answer = TestSupport::AnswerNextDialog(QStringLiteral("Cancel"));
             Color colour(10, 20, 30);
             EXPECT_FALSE(SelectColor(colour, QStringLiteral("Background")));
             EXPECT_TRUE(answer->Answered);
         }},
        {"alert",
         [](Window &) {
             auto answer = TestSupport::AnswerNextDialog(QStringLiteral("OK"));
             MsgBox(QStringLiteral("Done"));
             EXPECT_TRUE(answer->Answered);
         }},
        {"question on the window",
         [](Window &opener) {
             auto answer = TestSupport::AnswerNextDialog(QStringLiteral("OK"));
             MessageDialog d;
             d.Message = QStringLiteral("Go on?");
             d.ShowModalWithin(&opener);
             EXPECT_TRUE(answer->Answered);
         }},
        {"file chooser",
         [&dir](Window &opener) {
             auto answer = TestSupport::AnswerNextFileDialog(dir.path());
             QFileDialog chooser(opener.NativeWindow(), QStringLiteral("Choose a folder"));
             chooser.setFileMode(QFileDialog::Directory);
             chooser.setOption(QFileDialog::DontUseNativeDialog, true);
             chooser.exec();
             EXPECT_TRUE(answer->Answered);
         }},
        {"modal window", [](Window &) { ShowModalWindowClosingSoon(nullptr); }},
        {"sheet", [](Window &opener) { ShowModalWindowClosingSoon(&opener); }},
    };
    Ref<PlainWindow> main = Shown(QStringLiteral("DialogPrev"), Window::DocumentWindow);
    Ref<PlainWindow> tool = Shown(QStringLiteral("FloatSettings"), Window::FloatingWindow);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog);
        tool->NativeWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tool->NativeWindow()));
        tool->Field->SetFocus();
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return tool->Field->HasFocus(); }));
        c.open(*tool);
        EXPECT_TRUE(TestSupport::WaitUntil([&] {
            return QApplication::activeWindow() == tool->NativeWindow() &&
                   QApplication::focusWidget() == tool->Field->Widget();
        })) << "active: "
            << (QApplication::activeWindow()
                    ? QApplication::activeWindow()->objectName().toStdString()
                    : "none");
    }
    // Opened from the main window, a dialog gives the keyboard back there.
    main->NativeWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main->NativeWindow()));
    cases[1].open(*main);
    EXPECT_TRUE(TestSupport::WaitUntil(
        [&] { return QApplication::activeWindow() == main->NativeWindow(); }));
    tool->Close();
    main->Close();
}

} // namespace
