// The digits-only edit field: which typed keys reach it.
#include "framework/ui/EditFieldChiifres.h"
#include "framework/ui/InputState.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class NumberWindow : public Window {
  public:
    EditFieldChiifres *field = nullptr;

  protected:
    void Layout() override {
        SetName("SizeDialog");
        SetSize(200, 60);
    }
    void CreateControls() override {
        field = NewControl<EditFieldChiifres>("EditWidth");
        field->SetPlace(10, 10, 80, 22);
        NewControl<EditField>("EditHeight")->SetPlace(100, 10, 80, 22);
    }
};

} // namespace

TEST(EditFieldChiifres, OnlyDigitsAndEditingKeysReachTheField) {
    auto w = MakeRef<NumberWindow>();
    w->Create();
    QWidget *line = w->field->Widget();
    struct Case {
        const char *typed;
        const char *text;
    } cases[] = {{"12a3", "123"}, {"-5", "5"}, {"2.5", "25"}, {" 7 ", "7"}, {"+1e3", "13"}};
    QStringList raised;
    w->field->NewKeyDown = [&](const QString &key) { raised << key; };
    for (const Case &c : cases) {
        w->field->SetText("");
        raised.clear();
        QTest::keyClicks(line, c.typed);
        EXPECT_EQ(w->field->Text(), c.text) << c.typed;
        EXPECT_EQ(raised.join(""), c.text) << "one NewKeyDown per accepted key: " << c.typed;
    }
    // Backspace and the left and right arrows edit as in any field; up,
    // down, Return and forward delete never reach it.
    w->field->SetText("123");
    auto *edit = static_cast<QLineEdit *>(line);
    edit->setCursorPosition(3);
    QTest::keyClick(line, Qt::Key_Left);
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(w->field->Text(), "13");
    QTest::keyClick(line, Qt::Key_Right);
    QTest::keyClick(line, Qt::Key_Up);
    QTest::keyClick(line, Qt::Key_Return);
    QTest::keyClick(line, Qt::Key_Home);
    QTest::keyClick(line, Qt::Key_Delete);
    EXPECT_EQ(w->field->Text(), "13");
    EXPECT_EQ(edit->cursorPosition(), 2) << "Home did not move the cursor";
    // Text from code is not filtered.
    w->field->SetText("12.5");
    EXPECT_EQ(w->field->Text(), "12.5");
    // A window's own key handler sees only the accepted keys.
    QStringList seen;
    w->field->KeyDown = [&](const QString &key) {
        seen << key;
        return false;
    };
    w->field->SetText("");
    QTest::keyClicks(line, "4x2");
    EXPECT_EQ(seen, (QStringList{"4", "2"}));
    w->Close();
}

// The resize sheet's fields as a desktop's: a field that takes the focus by
// the keyboard or when its sheet opens selects its value, so that what is
// typed replaces it; Ctrl+A selects all in a digits-only field too.
TEST(EditFieldChiifres, TypingReplacesTheValueOfAFieldThatTookTheFocus) {
    auto w = MakeRef<NumberWindow>();
    w->Create();
    w->Show();
    auto *width = static_cast<QLineEdit *>(w->field->Widget());
    auto *height = w->NativeWindow()->findChild<QLineEdit *>(QStringLiteral("EditHeight"));
    ASSERT_TRUE(height);
    w->NativeWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->NativeWindow()));
    w->field->SetText("320");
    height->setText("240");
    w->field->SetFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(width, "200");
    EXPECT_EQ(w->field->Text(), "200") << "focused from code";
    QTest::keyClick(width, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QTest::keyClicks(height, "150");
    EXPECT_EQ(height->text(), "150") << "reached with Tab";

    // A click places the cursor where it falls: the value stays.
    height->clearFocus();
    QTest::mouseClick(width, Qt::LeftButton, {}, QPoint(2, width->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_FALSE(width->hasSelectedText());

    w->field->SetText("12345");
    width->deselect();
    // As X delivers it: the key A with Control, whose text is ^A.
    Keyboard::OverrideModifiers(Qt::ControlModifier);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    QApplication::sendEvent(width, &press);
    Keyboard::OverrideModifiers(std::nullopt);
    EXPECT_EQ(width->selectedText(), "12345") << "Ctrl+A reaches the field";
    QTest::keyClicks(width, "7");
    EXPECT_EQ(w->field->Text(), "7");
    w->Close();
}

// Return and Enter leave a number as on any dialog: the field never takes
// them, the window's default button is pressed; with a modifier held, or
// with no default button, nothing happens.
TEST(EditFieldChiifres, ReturnAndEnterPressTheWindowsDefaultButton) {
    auto w = MakeRef<NumberWindow>();
    w->Create();
    QWidget *line = w->field->Widget();
    auto *ok = w->NewControl<PushButton>("PushOk");
    ok->SetPlace(10, 35, 60, 20);
    int pressed = 0;
    ok->Action = [&] { ++pressed; };
    w->field->SetText("12");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(pressed, 0) << "no default button yet";
    ok->SetDefault(true);
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    QTest::keyClick(line, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pressed, 2);
    Keyboard::OverrideModifiers(Qt::ShiftModifier);
    QTest::keyClick(line, Qt::Key_Return, Qt::ShiftModifier);
    Keyboard::OverrideModifiers(std::nullopt);
    EXPECT_EQ(pressed, 2) << "Shift-Return";
    EXPECT_EQ(w->field->Text(), "12");
    w->Close();
}
