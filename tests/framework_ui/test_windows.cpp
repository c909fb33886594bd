/*
 * Exercises the framework's Window class through real Qt widgets: building controls, edge locks,
 * closing, modal showing, drawers, screen fitting and activation order. Two small window
 * subclasses override the event methods to count or log what reaches them, and the tests compare
 * those records with the state of the native window. A window's visibility is chosen before
 * Create, which builds the controls, runs the Open events and shows the window unless it was
 * hidden first. The window count, the single instance and the list of shown windows are shared by
 * the whole process, so each test closes what it made before the next one starts. Pending Qt
 * events are processed before checks on effects that arrive later.
 */
#include "framework/graphics/Graphics.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditField.h"
#include "framework/ui/EventHook.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/Window.h"
#include "tests/support/GuiHarness.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One row of the form's design: a place in content area coordinates and the edges it is locked to.
// The four flags go to SetLocks in the order left, top, right, bottom, so a row must keep that
// order.
struct Place {
    const char *name;
    int left, top, width, height;
    bool lockLeft, lockTop, lockRight, lockBottom;
};

// A window like the program's forms: controls at fixed places, some locked
// to the window's edges, and a control array.
const Place kPlaces[] = {
    {"PushSave", 237, 314, 100, 20, false, false, true, true},
    {"PushCancel", 74, 314, 100, 20, false, false, false, true},
    {"ListPreview", 201, 9, 171, 280, false, true, false, true},
    {"ProgressAvanc", 6, 300, 401, 5, true, false, true, true},
    {"StaticTitle", 10, 10, 180, 16, false, false, false, false},
    {"CvRight", 380, 9, 30, 30, false, false, true, false},
};

// Counts its own events so that a test can tell whether one came, and how often. The fields are
// public because the tests read them, and set refuseClose, from outside.
class FormWindow : public Window {
  public:
    int opens = 0;
    // Raised by a control's Open while opens is still 0. It reaches the number of rows in kPlaces
    // when no control opens after its window.
    int controlOpensBeforeWindow = 0;
    int resized = 0;
    bool refuseClose = false;
    int closes = 0;
    std::vector<EditField *> edits;

  protected:
    void Layout() override {
        SetName(QStringLiteral("FormWindow"));
        SetTitle(QStringLiteral("Form"));
        // The edge lock tests measure growth from this size, and repeat 419 and 350 as literals. A
        // change here has to be made there too.
        SetSize(419, 350);
    }
    void CreateControls() override {
        for (const Place &p : kPlaces) {
            ::Control *c;
            const QString name = QString::fromLatin1(p.name);
            // The name's prefix decides the control's type. CvRight matches none of the prefixes
            // and becomes a StaticText, as StaticTitle does.
            if (name.startsWith(QStringLiteral("Push")))
                c = NewControl<PushButton>(name);
            else if (name.startsWith(QStringLiteral("List")))
                c = NewControl<ListBox>(name);
            else if (name.startsWith(QStringLiteral("Progress")))
                c = NewControl<ProgressBar>(name);
            else
                c = NewControl<StaticText>(name);
            c->SetPlace(p.left, p.top, p.width, p.height);
            c->SetLocks(p.lockLeft, p.lockTop, p.lockRight, p.lockBottom);
            // Set while the controls are being made, before any of them opens. The edit fields
            // below get no such handler, so the count covers the rows of kPlaces alone.
            c->Open = [this] {
                if (opens == 0)
                    ++controlOpensBeforeWindow;
            };
        }
        // A control array: three fields share the name "edit" and differ by index 0 to 2, with
        // tops at 40, 70 and 100. They get no locks of their own here.
        for (int i = 0; i < 3; ++i) {
            auto *e = NewControl<EditField>(QStringLiteral("edit"), i);
            e->SetPlace(20, 40 + 30 * i, 45, 20);
            edits.push_back(e);
        }
        Get<PushButton>(QStringLiteral("PushSave"))->SetCaption(QStringLiteral("Save"));
        Get<PushButton>(QStringLiteral("PushCancel"))->SetCaption(QStringLiteral("Cancel"));
    }
    void Event_Open() override { ++opens; }
    void Event_Resized() override { ++resized; }
    // True refuses the close, and Event_Close then does not run.
    bool Event_CancelClose(bool) override { return refuseClose; }
    void Event_Close() override { ++closes; }
};

// Makes a form and runs Create on it. Hiding has to come before Create, since Create itself shows
// a window that is still set visible.
Ref<FormWindow> MakeForm(bool visible = false) {
    auto w = MakeRef<FormWindow>();
    if (!visible)
        w->SetVisible(false);
    w->Create();
    return w;
}

// The place of a row at the form's design size, before any lock has moved or stretched it.
QRect Designed(const Place &p) {
    return QRect(p.left, p.top, p.width, p.height);
}

} // namespace

TEST(Window, BuildsControlsAtTheirPlacesFoundByName) {
    auto w = MakeForm();
    EXPECT_EQ(w->opens, 1);
    // Six rows, so six Opens counted while the window's own had not yet run. Had the window opened
    // first, the count would be 0.
    EXPECT_EQ(w->controlOpensBeforeWindow, int(std::size(kPlaces)))
        << "every control's Open runs before the window's";
    EXPECT_EQ(w->Width(), 419);
    EXPECT_EQ(w->Height(), 350);
    for (const Place &p : kPlaces) {
        SCOPED_TRACE(p.name);
        // Qt's findChild goes by object name, so this also checks that a control hands its name on
        // to its widget.
        auto *widget = w->NativeWindow()->findChild<QWidget *>(QString::fromLatin1(p.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), Designed(p));
        EXPECT_EQ(widget->parentWidget(), w->ContentWidget());
        // Names are compared without regard to case.
        Control *c = w->Control(QString::fromLatin1(p.name).toUpper());
        // An ASSERT, because the next line dereferences the control.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Widget(), widget);
    }
    // Control arrays: by name and index, the members named "name(index)".
    EXPECT_EQ(w->Control(QStringLiteral("EDIT"), 2), w->edits[2]);
    // Index 3 is one past the last field. A lookup by name answers null for what does not exist,
    // while a lookup by position, below, throws.
    EXPECT_EQ(w->Control(QStringLiteral("edit"), 3), nullptr);
    EXPECT_NE(w->NativeWindow()->findChild<QWidget *>(QStringLiteral("edit(1)")), nullptr);
    EXPECT_EQ(w->edits[1]->Index(), 1);
    EXPECT_EQ(w->Control(QStringLiteral("missing")), nullptr);
    // The control exists but is a ListBox. Get checks the type and throws instead of returning a
    // pointer of the wrong class.
    EXPECT_THROW(w->Get<PushButton>(QStringLiteral("ListPreview")), NilObjectException);
    // Positions run from 0 to ControlCount() - 1, so the count itself is the first one out of
    // range.
    EXPECT_THROW(w->Control(w->ControlCount()), OutOfBoundsException);
    // Positions follow the order of creation, and PushSave is the first row of kPlaces.
    EXPECT_EQ(w->Control(0)->Name(), QStringLiteral("PushSave"));
    w->Close();
}

TEST(Window, EdgeLocksFollowResizes) {
    struct Case {
        // Differences from the design size, not from the case before: {100, 50} means 519 by 400,
        // and {-60, -30} after it means 359 by 320.
        int dw, dh;
    };
    // Growing, shrinking and growing back: the places follow the locks and
    // come back exactly.
    const Case cases[] = {{100, 50}, {-60, -30}, {0, 0}, {37, 0}, {0, 81}};
    // A hidden window is resized through SetSize and a shown one through its native window. Both
    // ways must lead to the same places.
    for (bool shown : {false, true}) {
        auto w = MakeForm(shown);
        for (const Case &k : cases) {
            SCOPED_TRACE(testing::Message()
                         << "shown " << shown << " dw " << k.dw << " dh " << k.dh);
            if (shown) {
                // As the user's resize: through the native window.
                w->NativeWindow()->resize(419 + k.dw, 350 + k.dh);
                TestSupport::ProcessEvents();
            } else {
                w->SetSize(419 + k.dw, 350 + k.dh);
            }
            EXPECT_EQ(w->Width(), 419 + k.dw);
            EXPECT_EQ(w->Height(), 350 + k.dh);
            for (const Place &p : kPlaces) {
                SCOPED_TRACE(p.name);
                // Starts from the design place every time, so a rounding or clamping error left
                // over from an earlier size would show up in a later case. StaticTitle, without
                // locks, must stay where it is.
                QRect want = Designed(p);
                // Locked on both sides a control stretches, locked right alone it moves. With dw
                // 100, ProgressAvanc widens from 401 to 501, while PushSave goes from left 237 to
                // 337 and keeps its width.
                if (p.lockRight && p.lockLeft)
                    want.setWidth(p.width + k.dw);
                else if (p.lockRight)
                    want.moveLeft(p.left + k.dw);
                // The same rule for the height. With dh 50, ListPreview grows from 280 to 330,
                // while PushCancel moves from top 314 to 364.
                if (p.lockBottom && p.lockTop)
                    want.setHeight(p.height + k.dh);
                else if (p.lockBottom)
                    want.moveTop(p.top + k.dh);
                Control *c = w->Control(QString::fromLatin1(p.name));
                // The control's own numbers and its widget's geometry are checked apart, as either
                // could lag behind the other.
                EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()), want);
                EXPECT_EQ(c->Widget()->geometry(), want);
            }
        }
        // For native resizes the test asks for at least one event and leaves the number open. The
        // exact count is checked for the hidden window.
        if (shown) {
            EXPECT_GT(w->resized, 0);
        } else {
            // Each of the five cases differs in size from the one before it, and the first from
            // the design size. The total of five also shows that Create raised no Resized.
            EXPECT_EQ(w->resized, int(std::size(cases))) << "one Resized per new size";
        }
        w->Close();
    }
}

TEST(Window, CancelCloseKeepsTheWindowOpen) {
    auto w = MakeForm(true);
    // Taken with the form already made, so the count includes it and must drop by one when it
    // closes.
    const int before = Window::WindowCount();
    w->refuseClose = true;
    EXPECT_FALSE(w->Close());
    // QWidget::close returns false when the close event was ignored, so the refusal has to reach
    // the native close event as well as the framework's Close.
    EXPECT_FALSE(w->NativeWindow()->close()) << "the close box is refused too";
    EXPECT_TRUE(w->Visible());
    // Two refused attempts so far, and neither may have run Event_Close.
    EXPECT_EQ(w->closes, 0);
    w->refuseClose = false;
    EXPECT_TRUE(w->Close());
    EXPECT_TRUE(w->IsClosed());
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->closes, 1);
    EXPECT_EQ(Window::WindowCount(), before - 1);
}

TEST(Window, ClosingEndsTheSingleInstance) {
    Ref<FormWindow> first = SingleWindow<FormWindow>();
    EXPECT_EQ(SingleWindow<FormWindow>(), first);
    // A weak pointer watches the object without keeping it alive. Any reference still held inside
    // the framework would keep it from expiring.
    std::weak_ptr<FormWindow> gone = first.shared();
    first->Close();
    first = nullptr;
    // Lets pending events run before the check, in case one of them still holds the window.
    TestSupport::ProcessEvents();
    EXPECT_TRUE(gone.expired()) << "a closed window ends with its last holder";
    Ref<FormWindow> second = SingleWindow<FormWindow>();
    // A new object starts its counter at 0 and opens once, so 1 fits a fresh instance that went
    // through Create.
    EXPECT_EQ(second->opens, 1);
    second->Close();
}

TEST(Window, TheSingleInstanceIsAskedForWithoutMakingIt) {
    // Holds only if no earlier test left its single FormWindow open, since the instance belongs to
    // the process and not to the test.
    EXPECT_TRUE(ExistingSingleWindow<FormWindow>().IsNil());
    EXPECT_FALSE(SingleWindowShown<FormWindow>());
    EXPECT_TRUE(ExistingSingleWindow<FormWindow>().IsNil()) << "asking made no window";

    Ref<FormWindow> w = SingleWindow<FormWindow>();
    EXPECT_EQ(ExistingSingleWindow<FormWindow>(), w);
    EXPECT_TRUE(SingleWindowShown<FormWindow>());
    w->Hide();
    EXPECT_FALSE(SingleWindowShown<FormWindow>()) << "hidden, it still exists";
    EXPECT_EQ(ExistingSingleWindow<FormWindow>(), w);
    w->Close();
    EXPECT_TRUE(ExistingSingleWindow<FormWindow>().IsNil()) << "a closed window is no instance";
    EXPECT_FALSE(SingleWindowShown<FormWindow>());
    // Neither hiding the window nor asking for it again ran its Open a second time.
    EXPECT_EQ(w->opens, 1);
}

TEST(Window, ModifiedMarkAndTitle) {
    auto w = MakeForm(true);
    w->SetModified(true);
    EXPECT_TRUE(w->NativeWindow()->isWindowModified());
    EXPECT_TRUE(w->Modified());
    // The title reads back as it was set while the modified mark is on, so callers never get the
    // mark as part of the text.
    EXPECT_EQ(w->Title(), QStringLiteral("Form"));
    w->SetModified(false);
    EXPECT_FALSE(w->NativeWindow()->isWindowModified());
    w->Close();
}

TEST(Window, ShowModalReturnsWhenTheWindowCloses) {
    auto w = MakeForm();
    bool pushed = false;
    auto *cancel = w->Get<PushButton>(QStringLiteral("PushCancel"));
    cancel->Action = [&] {
        pushed = true;
        w->Close();
    };
    // Has to be arranged before ShowModal, which does not return until the window is closed or
    // hidden. The button is named by its control name here, and by its caption "Save" in the next
    // test.
    auto answer = TestSupport::AnswerNextDialog(QStringLiteral("PushCancel"));
    w->ShowModal();
    EXPECT_TRUE(answer->Answered);
    // The dialog is known by the name that Layout gave it, not by its title "Form".
    EXPECT_EQ(answer->DialogName, QStringLiteral("FormWindow"));
    EXPECT_TRUE(pushed);
    EXPECT_TRUE(w->IsClosed());
}

TEST(Window, ShowModalWithinIsASheetOfItsParent) {
    auto parent = MakeForm(true);
    auto sheet = MakeForm();
    Qt::WindowModality seen = Qt::NonModal;
    QWidget *seenParent = nullptr;
    // The modality and the parent are read inside the action because they hold only while the
    // sheet is up. By the time ShowModalWithin returns, the sheet has no parent any more.
    sheet->Get<PushButton>(QStringLiteral("PushSave"))->Action = [&] {
        seen = sheet->NativeWindow()->windowModality();
        seenParent = sheet->NativeWindow()->parentWidget();
        sheet->Hide();
    };
    auto answer = TestSupport::AnswerNextDialog(QStringLiteral("Save"));
    sheet->ShowModalWithin(parent.raw());
    EXPECT_TRUE(answer->Answered);
    EXPECT_EQ(seen, Qt::WindowModal);
    EXPECT_EQ(seenParent, parent->NativeWindow());
    // Afterwards the sheet is a window of its own again.
    EXPECT_EQ(sheet->NativeWindow()->parentWidget(), nullptr);
    EXPECT_FALSE(sheet->IsClosed()) << "hiding ends the modal state without closing";
    sheet->Close();
    parent->Close();
}

TEST(Window, DefaultAndCancelButtonsAnswerReturnAndEscape) {
    auto w = MakeForm(true);
    auto *save = w->Get<PushButton>(QStringLiteral("PushSave"));
    auto *cancel = w->Get<PushButton>(QStringLiteral("PushCancel"));
    save->SetDefault(true);
    cancel->SetCancel(true);
    int saves = 0, cancels = 0;
    save->Action = [&] { ++saves; };
    cancel->Action = [&] { ++cancels; };
    // The keys go to an edit field and not to the buttons, so Return and Escape must find their
    // way from the focused control to the default and cancel buttons.
    w->edits[0]->SetFocus();
    QTest::keyClick(w->edits[0]->Widget(), Qt::Key_Return);
    QTest::keyClick(w->edits[0]->Widget(), Qt::Key_Escape);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(cancels, 1);
    // The count stays at 1 after another Return, which shows that the press was dropped and not
    // merely delayed to the next key.
    save->SetEnabled(false);
    QTest::keyClick(w->edits[0]->Widget(), Qt::Key_Return);
    EXPECT_EQ(saves, 1) << "a disabled default button is not pressed";
    w->Close();
}

TEST(Window, ScreenshotOfAWindowIsWritten) {
    auto w = MakeForm(true);
    auto *list = w->Get<ListBox>(QStringLiteral("ListPreview"));
    list->SetColumnCount(3);
    list->SetHasHeading(true);
    list->SetColumnType(0, ListBox::TypeCheckbox);
    list->SetColumnWidths(QStringLiteral("2*,5*,3*"));
    list->SetHeading(1, QStringLiteral("Image"));
    list->SetHeading(2, QStringLiteral("Description"));
    for (int i = 0; i < 5; ++i) {
        list->AddRow(QString());
        list->SetCell(i, 1, QStringLiteral("IMG_%1.jpg").arg(100 + i));
        // Markup in a cell and in the title below is there to be seen as plain text in the
        // picture. No assertion checks how it is drawn.
        list->SetCell(i, 2, QStringLiteral("<b>not bold</b>"));
        // Rows 0, 2 and 4 are checked, so both states of the box appear in the picture.
        list->SetCellCheck(i, 0, i % 2 == 0);
    }
    list->SetListIndex(1);
    w->Get<StaticText>(QStringLiteral("StaticTitle"))
        ->SetText(QStringLiteral("Pictures & <i>text</i>"));
    w->Get<ProgressBar>(QStringLiteral("ProgressAvanc"))->SetValue(40);
    w->edits[0]->SetText(QStringLiteral("JPEG"));
    w->Get<PushButton>(QStringLiteral("PushSave"))->SetDefault(true);
    const QString path = TestSupport::SaveScreenshot(*w, QStringLiteral("framework_ui_form"));
    ASSERT_FALSE(path.isEmpty());
    QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    // An image counts device pixels and a widget logical ones, so the image's ratio is divided out
    // before the two sizes are compared.
    EXPECT_EQ(shot.size() / shot.devicePixelRatio(), w->NativeWindow()->size());
    w->Close();
}

namespace {

// A window that draws its own background and takes keys and the mouse,
// like the full-screen viewer.
class ViewerWindow : public Window {
  public:
    // One log for all events, in the order they came, so a single comparison checks order,
    // coordinates and the absence of extra events.
    QStringList seen;

  protected:
    void Layout() override {
        SetName(QStringLiteral("DialogFullPreview"));
        SetSize(200, 150);
    }
    bool Event_KeyDown(const QString &key) override {
        // Logs the code of the first character, which makes keys without a printable form
        // comparable. The key must not be empty, as at(0) needs a character.
        seen << QStringLiteral("key %1").arg(key.at(0).unicode());
        // Answers true for x and false for other keys. The logging comes first, so both kinds are
        // recorded.
        return key == QStringLiteral("x");
    }
    bool Event_MouseDown(int x, int y) override {
        seen << QStringLiteral("down %1,%2").arg(x).arg(y);
        return true;
    }
    void Event_MouseDrag(int x, int y) override {
        seen << QStringLiteral("drag %1,%2").arg(x).arg(y);
    }
    void Event_MouseUp(int x, int y) override { seen << QStringLiteral("up %1,%2").arg(x).arg(y); }
    void Event_Maximize() override { seen << QStringLiteral("maximize"); }
    void Event_Restore() override { seen << QStringLiteral("restore"); }
    // Fills the whole area with black, so any pixel of a grabbed picture tells whether this ran.
    void Event_Paint(Graphics &g) override {
        g.ForeColor = Color(0, 0, 0);
        g.FillRect(0, 0, g.Width(), g.Height());
    }
};

} // namespace

TEST(Window, OwnKeysMouseAndPaint) {
    auto w = MakeRef<ViewerWindow>();
    w->Create();
    QWidget *content = w->ContentWidget();
    // Keys are sent to the native window but the mouse to the content widget, whose coordinates
    // are the ones the mouse events report.
    QTest::keyClick(w->NativeWindow(), Qt::Key_X);
    QTest::keyClick(w->NativeWindow(), Qt::Key_Left);
    QTest::mousePress(content, Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
    // Built by hand so that the move carries the left button as held down, which makes it a drag.
    // The button that caused the event is NoButton, as Qt has it for moves.
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 32), content->mapToGlobal(QPointF(30, 32)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(content, &move);
    QTest::mouseRelease(content, Qt::LeftButton, Qt::NoModifier, QPoint(30, 32));
    // 120 is the code of the lower case x, and 28 is the code the framework gives the left arrow.
    EXPECT_EQ(w->seen, QStringList({QStringLiteral("key 120"), QStringLiteral("key 28"),
                                    QStringLiteral("down 10,12"), QStringLiteral("drag 30,32"),
                                    QStringLiteral("up 30,32")}));
    // The window is 200 by 150, so the pixel read below is its middle.
    const QImage shot = w->NativeWindow()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(100, 75)), QColor(Qt::black));
    w->Close();
}

TEST(Window, ShowWithinAttachesToTheParentsSide) {
    auto parent = MakeForm(true);
    parent->SetLeft(100);
    parent->SetTop(80);
    auto drawer = MakeRef<ViewerWindow>();
    drawer->SetVisible(false);
    drawer->Create();
    drawer->ShowWithin(parent.raw());
    TestSupport::ProcessEvents();
    EXPECT_TRUE(drawer->Visible());
    const QRect p = parent->NativeWindow()->frameGeometry();
    // QRect::right() is the last column inside the rectangle, hence the 1. A frame 419 wide at
    // left 100 ends at 518, and the drawer begins at 519.
    EXPECT_EQ(drawer->NativeWindow()->frameGeometry().left(), p.right() + 1);
    EXPECT_EQ(drawer->Top(), parent->Top());
    parent->SetLeft(150);
    TestSupport::ProcessEvents();
    EXPECT_EQ(drawer->NativeWindow()->frameGeometry().left(),
              parent->NativeWindow()->frameGeometry().right() + 1)
        << "the drawer follows its window";
    drawer->Hide();
    EXPECT_FALSE(drawer->Visible());
    drawer->Close();
    // A Qt child is deleted along with its parent, so a drawer has to be detached before the
    // parent's native window goes.
    EXPECT_EQ(drawer->NativeWindow()->parentWidget(), nullptr);
    parent->Close();
}

// Closed by the program or by its close box, a window takes the drawer shown
// within it along: hidden, and free for the window's next instance.
TEST(Window, ADrawerGoesWithTheWindowItIsShownWithin) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Close");
        auto parent = MakeForm(true);
        auto drawer = MakeRef<ViewerWindow>();
        drawer->SetVisible(false);
        drawer->Create();
        drawer->ShowWithin(parent.raw());
        TestSupport::ProcessEvents();
        ASSERT_TRUE(drawer->Visible());
        if (closeBox)
            EXPECT_TRUE(parent->NativeWindow()->close());
        else
            EXPECT_TRUE(parent->Close());
        TestSupport::ProcessEvents();
        EXPECT_FALSE(drawer->Visible());
        EXPECT_FALSE(drawer->IsClosed()) << "hidden, not closed";
        EXPECT_EQ(drawer->NativeWindow()->parentWidget(), nullptr);
        auto next = MakeForm(true);
        // The drawer object is used again with another parent, which works only if the closed
        // window let go of it completely.
        drawer->ShowWithin(next.raw());
        TestSupport::ProcessEvents();
        EXPECT_TRUE(drawer->Visible());
        EXPECT_EQ(drawer->NativeWindow()->parentWidget(), next->NativeWindow());
        drawer->Close();
        next->Close();
    }
}

// Beside a window as wide as the screen there is no room: the drawer lies
// over the window's right edge, on the screen, and the window's content area
// makes room for it, so that the controls locked to the right move out from
// under it; hidden, it gives the room back.
TEST(Window, ADrawerOverAWindowAsWideAsTheScreenCoversNoneOfItsControls) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto parent = MakeForm(true);
    parent->SetBounds(area.left(), area.top() + 40, area.width(), 400);
    TestSupport::ProcessEvents();
    // The rest of the test has no meaning unless the window really got the full width, so it stops
    // here otherwise.
    ASSERT_EQ(parent->FrameRect().width(), area.width());
    Control *right = parent->Control(QStringLiteral("CvRight"));
    const int rightBefore = right->Left(), widthBefore = parent->Width();
    auto drawer = MakeRef<ViewerWindow>();
    drawer->SetVisible(false);
    drawer->Create();
    drawer->ShowWithin(parent.raw());
    TestSupport::ProcessEvents();
    const QRect shown = drawer->FrameRect();
    EXPECT_TRUE(area.contains(shown)) << "whole on the screen";
    EXPECT_EQ(shown.right(), area.right()) << "over the window's right edge";
    EXPECT_EQ(parent->FrameRect().width(), area.width()) << "the window keeps its frame";
    const QWidget *content = parent->ContentWidget();
    // The last column of the content is width() - 1, and on the screen it must lie directly left
    // of the drawer, with neither gap nor overlap.
    EXPECT_EQ(content->mapToGlobal(QPoint(content->width() - 1, 0)).x(), shown.left() - 1)
        << "its content ends where the drawer begins";
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const Control *c = parent->Control(i);
        // Controls are placed within the content area and the drawer on the screen, so each place
        // is mapped to the screen before the two are compared.
        const QRect onScreen(parent->ContentWidget()->mapToGlobal(QPoint(c->Left(), c->Top())),
                             QSize(c->Width(), c->Height()));
        EXPECT_FALSE(onScreen.intersects(shown)) << c->Name().toStdString() << " under the drawer";
    }
    // The content's loss of width is the control's shift. If the width went from 1000 to 800,
    // CvRight would go from left 961 to 761.
    EXPECT_EQ(right->Left(), rightBefore - (widthBefore - parent->Width()))
        << "locked right, it moves with the edge";
    drawer->Hide();
    TestSupport::ProcessEvents();
    EXPECT_EQ(parent->Width(), widthBefore) << "the room given back";
    EXPECT_EQ(right->Left(), rightBefore);
    // A window with room beside it keeps all of its content.
    parent->SetBounds(area.left(), area.top() + 40, 419, 350);
    // The form is 419 wide and the drawer 200, so the case needs a screen of at least 619 pixels,
    // plus the frames.
    drawer->ShowWithin(parent.raw());
    TestSupport::ProcessEvents();
    EXPECT_EQ(drawer->FrameRect().left(), parent->FrameRect().right() + 1);
    EXPECT_EQ(parent->Width(), 419);
    drawer->Close();
    parent->Close();
}

// A drawer shown or hidden while the room for it is being made (a window
// closing while the settings bring their drawer back) leaves the window with
// the room the drawer needs in the end, after one round of layouts: the
// room is not made anew from within its own making, where each turn would
// find the drawer the other way.
TEST(Window, ADrawerThatComesAndGoesWhileItsRoomIsMadeLeavesTheRoomItNeeds) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto parent = MakeForm(true);
    parent->SetBounds(area.left(), area.top() + 40, area.width(), 400);
    TestSupport::ProcessEvents();
    const int widthBefore = parent->Width();
    auto drawer = MakeRef<ViewerWindow>();
    drawer->SetVisible(false);
    drawer->Create();
    // Each layout of the window's content turns the drawer the other way,
    // until the drawer's showing has returned.
    bool turning = true;
    // Each turn may cause another resize from within the first. The limit of 10000 ends such a
    // chain, so that a failure shows up as a count instead of an endless recursion.
    int turns = 0;
    detail::EventHook::Install(parent->NativeWindow(), [&](QObject *, QEvent *event) {
        if (event->type() == QEvent::Resize && turning && ++turns < 10000) {
            if (drawer->Visible())
                drawer->Hide();
            else
                drawer->ShowWithin(parent.raw());
        }
        return false;
    });
    drawer->ShowWithin(parent.raw());
    turning = false;
    EXPECT_LT(turns, 10) << "the room was made anew from within its own making";
    TestSupport::ProcessEvents(50);
    const int room = widthBefore - parent->Width();
    // Whether the drawer ends up shown depends on how many turns there were, so either end is
    // accepted as long as the room agrees with it.
    if (drawer->Visible())
        EXPECT_GT(room, 0) << "the drawer shown has its room";
    else
        EXPECT_EQ(room, 0) << "the drawer hidden leaves none";
    drawer->Close();
    parent->Close();
}

// A least size made for a larger screen gives way to this one: the window
// lies whole on the screen, and still takes no less than the screen allows.
TEST(Window, ALeastSizeLargerThanTheScreenGivesWay) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto w = MakeForm();
    w->SetMinSize(area.width() + 300, area.height() + 200);
    // Size and least size both exceed the screen, and the position is off its corner as well, so
    // the window has to be shrunk and moved to fit.
    w->SetSize(area.width() + 500, area.height() + 400);
    w->SetLeft(area.left() + 30);
    w->SetTop(area.top() + 20);
    w->Show();
    TestSupport::ProcessEvents(20);
    EXPECT_TRUE(area.contains(w->FrameRect()))
        << w->FrameRect().width() << "x" << w->FrameRect().height();
    // Together with the check before it, this means the frame fills the available area exactly:
    // the window gave up no more size than it had to.
    EXPECT_EQ(w->FrameRect().size(), area.size());
    const QSize least = w->NativeWindow()->minimumSize();
    EXPECT_LE(least.width(), area.width());
    EXPECT_LE(least.height(), area.height());
    w->Close();
}

// The shown windows in the order they first showed, whichever is in front;
// bringing them all to the front raises each, the active one last.
TEST(Window, ShownWindowsKeepTheirOrderAndComeToTheFrontTogether) {
    auto first = MakeForm(true), second = MakeForm(true), hidden = MakeForm();
    TestSupport::ProcessEvents();
    // Brings the windows forward in the opposite order to their first showing, so that an order
    // taken from activation would differ from the one expected below.
    second->BringToFront();
    // Activation goes through the window system and arrives later, so the test waits for it before
    // asking for the next one.
    ASSERT_TRUE(
        TestSupport::WaitUntil([&] { return Window::FrontWindow() == Ref<Window>(second); }));
    first->BringToFront();
    ASSERT_TRUE(
        TestSupport::WaitUntil([&] { return Window::FrontWindow() == Ref<Window>(first); }));
    EXPECT_EQ(Window::ShownWindows(), (std::vector<Ref<Window>>{first, second}));
    QStringList raised;
    // Notes a raise of its window when Qt sends the native window a ZOrderChange. Both watchers
    // write to one list, which gives the order across the two windows.
    struct Watch : QObject {
        QStringList *raised;
        QString name;
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::ZOrderChange)
                *raised << name;
            return false;
        }
    } watchFirst, watchSecond;
    watchFirst.raised = watchSecond.raised = &raised;
    watchFirst.name = QStringLiteral("first");
    watchSecond.name = QStringLiteral("second");
    // Installed after the windows were brought forward one by one, so the list holds nothing but
    // the raises of BringAllToFront.
    first->NativeWindow()->installEventFilter(&watchFirst);
    second->NativeWindow()->installEventFilter(&watchSecond);
    Window::BringAllToFront();
    EXPECT_EQ(raised, (QStringList{"second", "first"})) << "the active one on top";
    EXPECT_EQ(Window::FrontWindow(), Ref<Window>(first));
    first->NativeWindow()->removeEventFilter(&watchFirst);
    second->NativeWindow()->removeEventFilter(&watchSecond);
    for (auto &w : {first, second, hidden})
        w->Close();
}

TEST(Window, FullScreenCoversTheScreenAndLocksFollow) {
    auto w = MakeForm();
    w->SetFullScreen(true);
    w->SetHasBackColor(true);
    w->SetBackColor(Color(0, 0, 0));
    w->Show();
    TestSupport::ProcessEvents(20);
    // The whole screen and not its available part: a full screen window also covers the space kept
    // for panels.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w->Width(), screen.width());
    EXPECT_EQ(w->Height(), screen.height());
    Control *save = w->Control(QStringLiteral("PushSave")); // locked right and bottom
    // On a 1920 by 1080 screen the width grows by 1501 and the height by 730, which puts PushSave
    // at 1738, 1044.
    EXPECT_EQ(save->Left(), 237 + screen.width() - 419);
    EXPECT_EQ(save->Top(), 314 + screen.height() - 350);
    const QImage shot = w->NativeWindow()->grab().toImage();
    // Column 2 lies left of every control, the nearest one starting at 6, so the pixel shows the
    // window's own background.
    EXPECT_EQ(QColor(shot.pixel(2, screen.height() / 2)), QColor(Qt::black));
    w->Close();
}

TEST(Window, AMenuBarAddedLaterKeepsTheContentArea) {
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        auto w = MakeForm(shown);
        TestSupport::ProcessEvents();
        auto *bar = new QMenuBar;
        bar->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Close"));
        // QMainWindow takes ownership of the bar, so the test does not delete it.
        w->NativeWindow()->setMenuBar(bar);
        if (!shown)
            w->Show();
        TestSupport::ProcessEvents(30);
        EXPECT_EQ(w->ContentWidget()->size(), QSize(419, 350));
        EXPECT_EQ(w->Width(), 419);
        EXPECT_EQ(w->Height(), 350);
        // The bar's height is added to the window and not taken from the content, which is why the
        // controls locked to the bottom stay at their design places.
        EXPECT_GT(w->NativeWindow()->height(), 350) << "the window grew by the bar";
        for (const Place &p : kPlaces) {
            SCOPED_TRACE(p.name);
            EXPECT_EQ(w->Control(QString::fromLatin1(p.name))->Widget()->geometry(), Designed(p));
        }
        w->Close();
    }
}

TEST(Window, MaximizeAndRestoreEvents) {
    auto w = MakeRef<ViewerWindow>();
    w->Create();
    w->NativeWindow()->showMaximized();
    // Events are processed after each step so that the two state changes arrive one by one. The
    // exact list also shows that the first showing logged neither.
    TestSupport::ProcessEvents(10);
    w->NativeWindow()->showNormal();
    TestSupport::ProcessEvents(10);
    EXPECT_EQ(w->seen, QStringList({QStringLiteral("maximize"), QStringLiteral("restore")}));
    w->Close();
}

// Ctrl+F6 takes the keyboard to the back-most shown window of the program,
// so that pressed again and again it goes round every window.
TEST(Window, CtrlF6GoesRoundTheShownWindows) {
    std::vector<Ref<FormWindow>> windows;
    for (int i = 0; i < 3; ++i) {
        // Each window is activated as it is made, which leaves windows[0] at the back and
        // windows[2] active.
        windows.push_back(MakeForm(true));
        windows.back()->NativeWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(windows.back()->NativeWindow()));
    }
    Ref<FormWindow> hidden = MakeForm(false);
    std::vector<QWidget *> reached;
    for (int i = 0; i < 3; ++i) {
        QWidget *active = QApplication::activeWindow();
        // The key goes to whichever window is active now. From back to front the order is 0, 1, 2;
        // taking 0 forward leaves 1 at the back, and then 2, so three presses come round to the
        // start.
        QTest::keyClick(active, Qt::Key_F6, Qt::ControlModifier);
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return QApplication::activeWindow() != active; }));
        reached.push_back(QApplication::activeWindow());
    }
    // The hidden form does not appear, so windows that are not shown are passed over.
    EXPECT_EQ(reached,
              (std::vector<QWidget *>{windows[0]->NativeWindow(), windows[1]->NativeWindow(),
                                      windows[2]->NativeWindow()}));
    for (auto &w : windows)
        w->Close();
    hidden->Close();
}
