/*
 * Drives the framework's controls in real windows, with synthetic clicks, keys and events, and
 * checks both what they report and what reaches the screen. Most tests share one form, which they
 * make, create, add controls to and close; the handlers they hang on controls write to local lists
 * and counters that are compared afterwards. Work that Qt finishes later, such as painting, timers
 * and movie loading, is waited for by running the event loop until a condition holds or time runs
 * out. The movie tests that need a clip make one with ffmpeg and are skipped without it.
 */
#include "framework/core/LocalizedText.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EventHook.h"
#include "framework/ui/GroupBox.h"
#include "framework/ui/HTMLViewer.h"
#include "framework/ui/Menu.h"
#include "framework/ui/MoviePlayer.h"
#include "framework/ui/PagePanel.h"
#include "framework/ui/PopupArrow.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/Separator.h"
#include "framework/ui/Slider.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/TabPanel.h"
#include "framework/ui/UpDownArrows.h"
#include "framework/ui/Window.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QMainWindow>
#include <QMediaPlayer>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#if defined(VIGNORA_SANITIZE) && VIGNORA_SANITIZE
#include <sanitizer/lsan_interface.h>
#endif
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A drawer-like form: a row of sticky page buttons over a page panel.
class PagesWindow : public Window {
  public:
    // The position in this list is the page number the button opens. The click handlers count on
    // exactly three entries, which are there once CreateControls() has run.
    std::vector<BevelButton *> pages;
    PagePanel *panel = nullptr;
    // A log of what the panel and the arrows raised, in order, so that a test can compare the
    // whole sequence and catch an event that is doubled or missing.
    QStringList seen;

  protected:
    void Layout() override {
        SetName(QStringLiteral("FloatSettings"));
        SetSize(288, 300);
    }
    void CreateControls() override {
        // The panel is made before the loop because each label is put on one of its pages as soon
        // as it exists.
        panel = NewControl<PagePanel>(QStringLiteral("TabPanelSection"));
        panel->SetPlace(0, 70, 288, 200);
        panel->SetPanelCount(3);
        const Color colours[] = {Color(200, 40, 40), Color(40, 160, 40), Color(40, 40, 200)};
        for (int p = 0; p < 3; ++p) {
            auto *b = NewControl<BevelButton>(QStringLiteral("BevelSettings"), p);
            b->SetPlace(36 * p, 15, 36, 48);
            // A sticky button goes down on a click and does not come up by itself, so letting the
            // others go is left to the Action below.
            b->SetButtonType(BevelButton::TypeSticky);
            b->SetBevel(BevelButton::NoBevel);
            b->SetCaptionPlacement(BevelButton::PlacementBelow);
            b->SetTextSize(8);
            b->SetCaption(QStringLiteral("Page %1").arg(p));
            auto icon = NewPicture(24, 24);
            icon->Graphics().ForeColor = colours[p];
            icon->Graphics().FillOval(0, 0, 24, 24);
            b->SetIcon(icon);
            // Makes the three buttons act as one group. Releasing the others with SetValue()
            // raises no Action on them, so the handlers do not call each other. The clicked button
            // is left alone, since the click has already pressed it.
            b->Action = [this, p] {
                for (int i = 0; i < 3; ++i)
                    if (i != p)
                        pages[size_t(i)]->SetValue(false);
                // Shows page p and hides the others. When p differs from the page shown, this also
                // raises Change, which writes to the log.
                panel->SetValue(p);
            };
            pages.push_back(b);
            auto *label = NewControl<StaticText>(QStringLiteral("StaticPage"), p);
            label->SetParent(panel, p);
            // Places are given in window coordinates even for a control inside another. Label 2
            // stands at y = 80 + 20 * 2 = 120 in the window, which is 50 below the panel's top at
            // 70.
            label->SetPlace(10, 80 + 20 * p, 200, 16);
            label->SetText(QStringLiteral("On page %1").arg(p));
        }
        auto *line = NewControl<Separator>(QStringLiteral("Separator1"));
        line->SetPlace(0, 66, 288, 4);
        auto *arrows = NewControl<UpDownArrows>(QStringLiteral("DimensionArrows"));
        arrows->SetPlace(152, 280, 13, 23);
        arrows->Up = [this] { seen << QStringLiteral("up"); };
        arrows->Down = [this] { seen << QStringLiteral("down"); };
        // Set last, so that nothing done while the form is built gets into the log.
        panel->Change = [this] { seen << QStringLiteral("page %1").arg(panel->Value()); };
    }
};

} // namespace

TEST(BevelButton, StickyPageButtonsDrivePages) {
    // No page is chosen by the test at first: a new panel is expected to show page 0 by itself.
    auto w = MakeRef<PagesWindow>();
    w->Create();
    TestSupport::ProcessEvents();
    auto label = [&](int p) { return w->Get<StaticText>(QStringLiteral("StaticPage"), p); };
    EXPECT_TRUE(label(0)->Widget()->isVisible());
    EXPECT_FALSE(label(1)->Widget()->isVisible());
    // The label's corner is mapped from its own widget through the panel to the window's content,
    // which proves that putting it on a page did not shift the place it was given.
    EXPECT_EQ(QRect(label(2)->Widget()->mapTo(w->ContentWidget(), QPoint(0, 0)),
                    label(2)->Widget()->size()),
              QRect(10, 120, 200, 16));

    QTest::mouseClick(w->pages[1]->Widget(), Qt::LeftButton);
    EXPECT_TRUE(w->pages[1]->Value());
    // The second click runs the Action again and asks for page 1 once more. The log checked below
    // holds "page 1" just once, so setting the page already shown must raise no Change.
    QTest::mouseClick(w->pages[1]->Widget(), Qt::LeftButton);
    EXPECT_TRUE(w->pages[1]->Value()) << "a sticky button stays pressed";
    QTest::mouseClick(w->pages[2]->Widget(), Qt::LeftButton);
    EXPECT_FALSE(w->pages[1]->Value());
    EXPECT_TRUE(w->pages[2]->Value());
    EXPECT_TRUE(label(2)->Widget()->isVisible());
    EXPECT_FALSE(label(0)->Widget()->isVisible());

    auto *arrows = w->Get<UpDownArrows>(QStringLiteral("DimensionArrows"));
    // The two halves of the arrows are separate tool buttons, found by object name. Renaming them
    // inside the control would make this lookup return null.
    QTest::mouseClick(arrows->Widget()->findChild<QToolButton *>(QStringLiteral("Up")),
                      Qt::LeftButton);
    QTest::mouseClick(arrows->Widget()->findChild<QToolButton *>(QStringLiteral("Down")),
                      Qt::LeftButton);
    EXPECT_EQ(w->seen, QStringList({QStringLiteral("page 1"), QStringLiteral("page 2"),
                                    QStringLiteral("up"), QStringLiteral("down")}));
    auto *line = static_cast<QFrame *>(w->Control(QStringLiteral("Separator1"))->Widget());
    EXPECT_EQ(line->frameShape(), QFrame::HLine);
    // With three pages the valid numbers are 0 to 2, so 3 is the first one refused. It is refused
    // with an exception rather than pulled back into the range.
    EXPECT_THROW(w->panel->SetValue(3), OutOfBoundsException);

    const QString path = TestSupport::SaveScreenshot(*w, QStringLiteral("framework_ui_pages"));
    EXPECT_FALSE(path.isEmpty());
    w->Close();
}

TEST(BevelButton, PushAndToggleKinds) {
    auto w = MakeRef<PagesWindow>();
    w->Create();
    auto *b = w->pages[0];
    int actions = 0;
    // Replaces the form's own handler, so clicks on this button no longer switch pages or release
    // the others and only the count is left.
    b->Action = [&] { ++actions; };
    b->SetButtonType(BevelButton::TypeToggle);
    QTest::mouseClick(b->Widget(), Qt::LeftButton);
    QTest::mouseClick(b->Widget(), Qt::LeftButton);
    EXPECT_FALSE(b->Value()) << "a toggle goes back up at the second click";
    b->SetButtonType(BevelButton::TypePush);
    QTest::mouseClick(b->Widget(), Qt::LeftButton);
    EXPECT_FALSE(b->Value());
    b->SetValue(true); // from code: no Action
    // Two clicks as a toggle and one as a push button make three. The value set from code must not
    // add a fourth.
    EXPECT_EQ(actions, 3);
    w->Close();
}

TEST(Window, TabOrderFollowsTabIndex) {
    auto w = MakeRef<PagesWindow>();
    w->Create();
    auto *a = w->NewControl<CheckBox>(QStringLiteral("CheckA"));
    auto *b = w->NewControl<CheckBox>(QStringLiteral("CheckB"));
    auto *c = w->NewControl<PopupMenu>(QStringLiteral("PopupC"));
    a->SetPlace(10, 280, 20, 18);
    b->SetPlace(40, 280, 20, 18);
    c->SetPlace(70, 280, 60, 18);
    // The indexes put b first, then c, then a, which differs from the order in which the three
    // were made.
    a->SetTabIndex(3);
    b->SetTabIndex(1);
    c->SetTabIndex(2);
    b->SetFocus();
    EXPECT_EQ(w->Focus(), b);
    // The focus chain from b, looking only at the three controls.
    QList<QWidget *> chain;
    // Qt's focus chain is a ring through all the widgets of the window, so the walk steps over the
    // form's other controls and keeps only these three. Meeting b again before the other two would
    // put it in the list and fail the comparison. The limit of 200 steps ends the walk if one of
    // them is not in the ring.
    QWidget *at = b->Widget();
    for (int i = 0; i < 200 && chain.size() < 2; ++i) {
        at = at->nextInFocusChain();
        if (at == a->Widget() || at == c->Widget() || at == b->Widget())
            chain << at;
    }
    EXPECT_EQ(chain, QList<QWidget *>({c->Widget(), a->Widget()}));
    w->Close();
}

TEST(Window, TimersFireOnTheEventLoopAndEndWithTheWindow) {
    auto w = MakeRef<PagesWindow>();
    w->Create();
    ::Timer *t = w->NewTimer(QStringLiteral("TimerMouse"));
    // The timer is a child object of the native window and carries its name there, which ties its
    // life to that of the window.
    EXPECT_EQ(w->NativeWindow()->findChild<::Timer *>(QStringLiteral("TimerMouse")), t);
    int ticks = 0;
    t->Action = [&] { ++ticks; };
    t->SetPeriod(10);
    t->SetMode(::Timer::ModeMultiple);
    // Two ticks are needed to show that the timer repeats; a single one could come from a timer
    // that fires once. At 10 ms a tick, the 2000 ms leave ample room for a slow machine.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return ticks >= 2; }, 2000));
    // A QPointer turns null when its object is destroyed, so it can still be asked after the
    // window is gone, when the plain pointer t may no longer be used.
    QPointer<::Timer> alive(t);
    w->Close();
    // Lets go of the test's own reference, which would otherwise keep the window object in being.
    // The event loop then gets a turn before the check, in case part of the destruction waits for
    // it.
    w = nullptr;
    TestSupport::ProcessEvents();
    EXPECT_TRUE(alive.isNull());
}

namespace {

class MenuWindow : public Window {
  public:
    QString chosen;

  protected:
    void Layout() override { SetSize(200, 100); }
    bool Event_ConstructContextualMenu(const Ref<MenuItem> &base, int, int) override {
        // The name and the text differ on purpose: the test picks the item by the text a user sees
        // and then checks that the handler was given the item with the right name.
        base->Append(MakeRef<MenuItem>(QStringLiteral("Paste"), QStringLiteral("Paste & go")));
        return true;
    }
    bool Event_ContextualMenuAction(const Ref<MenuItem> &item) override {
        chosen = item->Name;
        return true;
    }
};

} // namespace

TEST(Window, ContextualMenuOnTheBackground) {
    auto w = MakeRef<MenuWindow>();
    w->Create();
    // Must be arranged before the event is sent. The menu is opened, answered and closed within
    // sendEvent(), as the checks straight after it require, so there is no later moment to choose
    // an item.
    auto choice = TestSupport::ChooseNextMenuItem(QStringLiteral("Paste & go"));
    QWidget *content = w->ContentWidget();
    // The event needs the same point twice, in the widget's own coordinates and in those of the
    // screen, where the menu is to open.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(50, 50),
                            content->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(content, &click);
    EXPECT_TRUE(choice->Chosen);
    EXPECT_EQ(w->chosen, QStringLiteral("Paste"));
    w->Close();
}

TEST(Slider, ValueChangesFromCodeAndUserWithinTheRange) {
    auto w = MakeRef<PagesWindow>();
    w->Create();
    auto *slider = w->NewControl<Slider>(QStringLiteral("SliderContrast"));
    slider->SetPlace(35, 56, 240, 16);
    slider->SetMinimum(-1000);
    slider->SetMaximum(1000);
    slider->SetPageStep(10);
    QList<int> seen;
    // Hooked up after the range is set, so only the values set below are logged.
    slider->ValueChanged = [&] { seen << slider->Value(); };
    slider->SetValue(0); // no change
    slider->SetValue(250);
    // Lies above the maximum, so it is stored and reported as 1000. Together with the silent 0
    // this gives the log 250, 1000.
    slider->SetValue(5000);
    EXPECT_EQ(seen, QList<int>({250, 1000})) << "kept within the range";
    slider->SetFocus();
    // Starts from the 1000 left by the line before and goes down by the page step of 10, giving
    // 990. Unlike the calls above, the change comes through the widget, and ValueChanged is raised
    // all the same.
    QTest::keyClick(slider->Widget(), Qt::Key_PageDown);
    EXPECT_EQ(seen.last(), 990) << "a page step by the user";

    auto *area = w->NewControl<Canvas>(QStringLiteral("CanvasContrast"));
    area->SetPlace(139, 39, 32, 18);
    auto *arrow = w->NewControl<PopupArrow>(QStringLiteral("PopupContrast"));
    arrow->SetParent(area);
    // Given in window coordinates although the arrow now sits in the canvas. Less the canvas's
    // corner at (139, 39) this is (12, 8), the geometry the widget must have inside its parent.
    arrow->SetPlace(151, 47, 10, 10);
    arrow->SetFacing(PopupArrow::South);
    EXPECT_EQ(arrow->Widget()->parentWidget(), area->Widget());
    EXPECT_EQ(arrow->Widget()->geometry(), QRect(12, 8, 10, 10));
    w->Close();
}

namespace {

// The application's style, counting the progress bar's drawings and keeping
// what the last one showed.
class BarDrawings : public QProxyStyle {
  public:
    // These are mutable because Qt's drawControl() is const, yet has to record what it was asked
    // to draw.
    mutable int count = 0;
    mutable int value = -1;
    mutable QString text;

    // Counts only the element for the bar as a whole. A style may draw its groove, contents and
    // label as further elements through this same method, and counting those would give several
    // for one drawing. Everything is passed on to the real style, so the bar looks as usual.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override {
        if (element == CE_ProgressBar)
            if (const auto *bar = qstyleoption_cast<const QStyleOptionProgressBar *>(option)) {
                ++count;
                value = bar->progress;
                text = bar->text;
            }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

// A worker moves the bar once per picture and gives way: the bar takes every
// value at once but is drawn anew at most once a frame (30 ms), however long
// the run takes on a busy machine, and once the values stop it is drawn as
// it ends. Within a frame it is not even shown again: each paint of the bar
// paints whatever else of the window waits, a list filling beside it too.
TEST(ProgressBar, IsDrawnAtMostOnceAFrameAndEndsDrawnAsItIs) {
    BarDrawings drawings; // outlives the window that uses it
    auto w = MakeRef<PagesWindow>();
    w->Create();
    auto *bar = w->NewControl<ProgressBar>(QStringLiteral("ProgressAvanc"));
    bar->SetPlace(6, 276, 276, 13);
    // setStyle() does not take ownership of the style, so the widget holds a plain pointer to the
    // local object until the style is taken off again at the end.
    bar->Widget()->setStyle(&drawings);
    bar->SetMaximum(300);
    // The window settles first: shown, placed and drawn as it starts.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return drawings.text == "0 of 300"; }));
    TestSupport::ProcessEvents(100);

    // Counted for as long as the bar lives, which may be past this test.
    auto painted = std::make_shared<int>(0);
    // A second count, of paint events instead of style calls, since a paint of the bar costs the
    // window something even if its style draws nothing. The hook holds the shared counter by
    // value, and it only watches: the events still go on to the bar.
    detail::EventHook::Install(bar->Widget(), [painted](QObject *, QEvent *event) {
        *painted += event->type() == QEvent::Paint;
        return false;
    });
    const int before = drawings.count;
    QElapsedTimer clock;
    clock.start();
    for (int v = 1; v <= 300; ++v) {
        bar->SetValue(v);
        // Gives the bar a chance to paint after every value. Without it few paints could happen at
        // all, and the limit below would prove little.
        QApplication::processEvents();
        // The text follows each value at once; only the drawing is held back.
        EXPECT_EQ(bar->Text(), QStringLiteral("%1 of 300").arg(v));
    }
    const qint64 took = clock.elapsed();
    const int drawn = drawings.count - before;
    // The limit grows with the time the run really took, so a slow machine does not fail it. A run
    // of 95 ms allows 95 / 30 = 3 whole frames and 2 more, which leave room for a drawing at
    // either end, so 5 in all.
    EXPECT_LE(drawn, took / 30 + 2) << drawn << " drawings in " << took << " ms";
    EXPECT_LE(*painted, took / 30 + 2) << *painted << " paints in " << took << " ms";

    // No value is set after 300, so this drawing has to come from the bar itself, once the frame
    // that held it back is over.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return drawings.value == 300; }))
        << "last drawn " << drawings.value;
    EXPECT_EQ(drawings.text, QStringLiteral("300 of 300"));
    // A lone change after a quiet while is drawn too.
    TestSupport::ProcessEvents(60);
    bar->SetValue(120);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return drawings.value == 120; }))
        << "last drawn " << drawings.value;
    EXPECT_EQ(drawings.text, bar->Text());
    // A loop that never returns to the event loop still sees the bar drawn
    // once a frame has passed.
    const int unanswered = drawings.count;
    clock.restart();
    // No events are processed here, so any new drawing must come from within SetValue(). The 100
    // ms cover three full frames, and the values wrap from 299 to 0 to keep changing within the
    // maximum of 300.
    for (int v = 0; clock.elapsed() < 100; v = (v + 1) % 300)
        bar->SetValue(v);
    EXPECT_GT(drawings.count, unanswered);
    // Takes the local style off the widget, so that the bar no longer points to it, however long
    // its widget lasts.
    bar->Widget()->setStyle(nullptr);
    w->Close();
}

// A bar put away while it counts, within a frame of its last drawing (a run
// that ends on its last step), leaves nothing of itself on the screen: where
// it lay shows the window behind it, however long nothing else is drawn.
TEST(ProgressBar, PutAwayWithinAFrameLeavesNothingOnTheScreen) {
    auto w = MakeRef<PagesWindow>();
    w->Create();
    auto *bar = w->NewControl<ProgressBar>(QStringLiteral("ProgressAvanc"));
    bar->SetPlace(6, 276, 276, 13);
    QWidget *native = w->NativeWindow();
    // Reads the screen at the bar's place, not the widget's own drawing, so it also works while
    // the bar is hidden and shows whatever is really there.
    const auto shown = [&] { return TestSupport::ScreenPixels(bar->Widget()); };
    bar->SetVisible(false);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return native->isVisible(); }));
    TestSupport::ProcessEvents();
    // The reference picture is taken with the window up and the bar hidden; every later comparison
    // is against this bare background.
    const QImage empty = shown();
    for (int last : {11, 598, 2000}) {
        SCOPED_TRACE(last);
        bar->SetMaximum(last);
        bar->SetVisible(true);
        // A small value first, waited for until it is on the screen, so that the steps after it
        // fall within the frame that this drawing began.
        bar->SetValue(2);
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return shown() != empty; }))
            << "the bar shows as it counts";
        // The last steps, then the run's end, within a frame of the last
        // drawing.
        bar->SetValue(last - 3);
        // For a maximum of 11 the bar goes 2, 8, 9, 0 and is then hidden, without a turn of the
        // event loop after the 2 was seen. A drawing still owed for one of these values must not
        // land on the screen once the bar is away.
        bar->SetValue(last - 2);
        bar->SetValue(0);
        bar->SetVisible(false);
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return shown() == empty; }))
            << "the count stays on the screen";
    }
    w->Close();
}

// The count speaks the texts in effect when it last changed: another texts
// folder or another language shows at the next value, though the words are
// not looked up again for every value.
TEST(ProgressBar, CountsInTheTextsInEffectWhenTheCountChanges) {
    QTemporaryDir texts;
    ASSERT_TRUE(texts.isValid());
    // Each entry becomes a file named after its language, such as en.json, holding only the one
    // text the bar needs.
    const struct {
        const char *language, *json;
    } files[] = {{"en", R"({"ProgressBar.Count": "%1 / %2"})"},
                 {"fr", R"({"ProgressBar.Count": "%1 sur %2"})"}};
    for (const auto &f : files) {
        QFile file(texts.filePath(QString::fromLatin1(f.language) + ".json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.json);
    }
    auto w = MakeRef<PagesWindow>();
    w->Create();
    auto *bar = w->NewControl<ProgressBar>(QStringLiteral("ProgressAvanc"));
    // Above a thousand, so that the count also shows how the language groups digits: 1,200 in
    // English, and in French a narrow no-break space, U+202F, in place of the comma.
    bar->SetMaximum(1200);
    Localization::SetLanguage(QStringLiteral("en"));
    // One step changes the texts or the language, sets a new value and states the words expected.
    // The values run from 12 to 17 without a repeat because the words are taken up when the count
    // changes.
    struct Step {
        std::function<void()> change;
        int value;
        const char *said;
    } steps[] = {
        {[] {}, 12, "12 of 1,200"},
        {[] {}, 13, "13 of 1,200"},
        {[&] { Localization::SetTextsFolder(texts.path()); }, 14, "14 / 1,200"},
        {[] { Localization::SetLanguage(QStringLiteral("fr")); }, 15, "15 sur 1\u202f200"},
        {[] { Localization::SetTextsFolder({}); }, 16, "16 sur 1\u202f200"},
        {[] { Localization::SetLanguage(QStringLiteral("en")); }, 17, "17 of 1,200"},
    };
    // The order matters, as each step builds on the one before. The folder set at 14 still holds
    // at 15, where French comes from its file, and is dropped at 16, where French stays but its
    // built-in words return. At 17 English is back as at the start.
    for (const Step &s : steps) {
        s.change();
        bar->SetValue(s.value);
        EXPECT_EQ(bar->Text(), QString::fromUtf8(s.said)) << s.value;
    }
    // The language belongs to the whole program and not to this window, so it is handed back for
    // the tests that run afterwards.
    Localization::SetLanguage({});
    w->Close();
}

TEST(MoviePlayer, StartsNothingUntilAMovieIsSet) {
    auto w = MakeRef<PagesWindow>();
    w->Create();
    auto *player = w->NewControl<MoviePlayer>(QStringLiteral("MoviePlayerPreview"));
    player->SetPlace(10, 70, 200, 150);
    EXPECT_FALSE(player->IsLoaded());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Duration(), 0.0);
    // The media player is made only when there is a movie to open, so an empty preview does not
    // start Qt's multimedia machinery.
    EXPECT_EQ(player->Widget()->findChild<QMediaPlayer *>(), nullptr);
    player->Play(); // nothing to play
    EXPECT_FALSE(player->IsPlaying());
    w->Close();
}

TEST(MoviePlayer, OpensAMovieMadeByFfmpeg) {
    if (!TestSupport::HasTool(QStringLiteral("ffmpeg")))
        GTEST_SKIP() << "ffmpeg is missing";
    QTemporaryDir dir;
    const QString movie = dir.path() + QStringLiteral("/clip.mov");
    // Makes a test pattern of 2 seconds at 10 pictures a second, so no movie has to be kept with
    // the tests. A result other than 0 ends the test, as there would be nothing to open.
    ASSERT_EQ(TestSupport::Run(QStringLiteral("ffmpeg"),
                               {QStringLiteral("-loglevel"), QStringLiteral("error"),
                                QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QStringLiteral("testsrc=duration=2:size=64x48:rate=10"),
                                QStringLiteral("-c:v"), QStringLiteral("mjpeg"), movie}),
              0);
    auto w = MakeRef<PagesWindow>();
    w->Create();
    auto *player = w->NewControl<MoviePlayer>(QStringLiteral("MoviePlayerPreview"));
    player->SetPlace(10, 70, 200, 150);
    {
#if defined(VIGNORA_SANITIZE) && VIGNORA_SANITIZE
        // Qt's FFmpeg media plug-in never frees the codec options it opens a
        // movie with; the leak is the plug-in's, not ours.
        __lsan::ScopedDisabler pluginLeaks;
#endif
        player->SetMovieFile(movie);
    }
    // The movie opens in the background, so its length can be asked for only once the player
    // reports it as loaded.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return player->IsLoaded(); }, 10000));
    // The length is in seconds. The margin accepts 1.7 to 2.3, as a container need not state
    // exactly the length that was asked for.
    EXPECT_NEAR(player->Duration(), 2.0, 0.3);
    player->SetMovieFile(QString());
    EXPECT_FALSE(player->IsPlaying());
    w->Close();
}

TEST(MoviePlayer, RaisesPlayAndStopAlsoAtTheEndAndOnAnError) {
    if (!TestSupport::HasTool(QStringLiteral("ffmpeg")))
        GTEST_SKIP() << "ffmpeg is missing";
    QTemporaryDir dir;
    const QString movie = dir.path() + QStringLiteral("/short.mov");
    ASSERT_EQ(TestSupport::Run(QStringLiteral("ffmpeg"),
                               {QStringLiteral("-loglevel"), QStringLiteral("error"),
                                QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QStringLiteral("testsrc=duration=0.5:size=64x48:rate=10"),
                                QStringLiteral("-c:v"), QStringLiteral("mjpeg"), movie}),
              0);
    const QString broken = dir.path() + QStringLiteral("/broken.mov");
    {
        // The inner block ends the life of the QFile, which closes it and writes out its contents
        // before the player opens it.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no movie at all");
    }
    auto w = MakeRef<PagesWindow>();
    w->Create();
    auto *player = w->NewControl<MoviePlayer>(QStringLiteral("MoviePlayerFullPreview"));
    player->SetPlace(10, 70, 200, 150);
    // Its buttons never take the keys from the window they are on.
    for (const char *name : {"PlayPause", "Position"}) {
        QWidget *button = player->Widget()->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << name;
    }
    QStringList events;
    // All three handlers write to one list, so the order between them can be checked as well as
    // the fact that they were raised. They hold the list by reference.
    player->Started = [&] { events << QStringLiteral("play"); };
    player->Stopped = [&] { events << QStringLiteral("stop"); };
    player->Finished.Add([&] { events << QStringLiteral("end"); });
    auto opened = MakeRef<Movie>(movie, 64, 48);
    {
#if defined(VIGNORA_SANITIZE) && VIGNORA_SANITIZE
        // Qt's FFmpeg media plug-in never frees the codec options it opens a
        // movie with; the leak is the plug-in's, not ours.
        __lsan::ScopedDisabler pluginLeaks;
#endif
        player->SetMovie(opened);
        EXPECT_EQ(player->Movie(), opened);
        EXPECT_EQ(player->MovieFile(), movie);
        // Played to its end: play, then stop.
        player->Play();
        // Waits for the last of the three events. When "end" is there, "play" and "stop" must
        // already stand in front of it in that order.
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return events.contains("end"); }, 15000))
            << events.join(',').toStdString();
        EXPECT_EQ(events.mid(0, 2), (QStringList{"play", "stop"}))
            << events.join(',').toStdString();
        // Stopped by the program while it plays.
        events.clear();
        // The movie has just run to its end, so it is wound back before it is played again.
        player->SetPosition(0);
        player->Play();
        // Stop() is called only after the start has been reported; called sooner, it might find
        // nothing playing and raise no event.
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return events.contains("play"); }, 15000));
        player->Stop();
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return events.contains("stop"); }));
        EXPECT_FALSE(player->IsPlaying());
        // A file that is no movie: stopped (Qt may call it playing first).
        events.clear();
        player->SetMovieFile(broken);
        // Setting a file by name replaces the Movie object set earlier, so the player must not go
        // on handing out the old one.
        EXPECT_TRUE(player->Movie().IsNil());
        player->Play();
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return events.contains("stop"); }, 15000))
            << events.join(',').toStdString();
        // Only the last event is compared, because a "play" may or may not come before it.
        EXPECT_EQ(events.last(), QStringLiteral("stop"));
        EXPECT_FALSE(player->IsPlaying());
        // The list of events is declared after the window and so is destroyed before it. Taking
        // the movie away here leaves the player nothing to report to handlers that still refer to
        // that list.
        player->SetMovie(nullptr);
    }
    w->Close();
}

namespace {

// A viewer at the preview's place, in a window built for it.
HTMLViewer *NewViewer(PagesWindow &w) {
    // Creates the window itself, so callers pass one that has been made but not yet created.
    w.Create();
    auto *view = w.NewControl<HTMLViewer>(QStringLiteral("HTMLViewer"));
    view->SetPlace(20, 14, 260, 254);
    return view;
}

} // namespace

TEST(HTMLViewer, ShowsThePageWithLocalPicturesAtTheirPageSize) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The picture is ten times as large as the size its first use on the page asks for, so scaled
    // and unscaled loading are easy to tell apart.
    QImage big(400, 200, QImage::Format_RGB32);
    big.fill(Qt::red);
    ASSERT_TRUE(big.save(dir.path() + QStringLiteral("/thumb.png")));
    auto w = MakeRef<PagesWindow>();
    HTMLViewer *view = NewViewer(*w);
    const QString page =
        QStringLiteral("<html><head><script>document.write('ran')</script></head><body>"
                       "<h1>Holidays &amp; more</h1>"
                       "<img src=\"thumb.png\" width=\"40\" height=\"20\">"
                       "<img src='%1/thumb.png'>"
                       "<img src=\"http://example.com/x.png\" width=10 height=10>"
                       "<a href=\"http://example.com/\">out</a></body></html>")
            .arg(dir.path());
    // The last argument is the folder that relative addresses start from; "thumb.png" can be found
    // only through it.
    view->LoadHTMLString(page, QStringLiteral("text/html"), QString(),
                         QUrl::fromLocalFile(dir.path()).toString());
    TestSupport::ProcessEvents();
    view->Widget()->grab(); // lays out and draws the page, loading its pictures
    EXPECT_TRUE(view->PlainText().contains(QStringLiteral("Holidays & more")));
    EXPECT_FALSE(view->PlainText().contains(QStringLiteral("ran"))) << "no script runs";
    // One file is used twice under two addresses, and each keeps its own size: 40 by 20 where the
    // page states it, and the full 400 by 200 where it does not.
    EXPECT_EQ(view->LoadedPictureSize(QStringLiteral("thumb.png")), QSize(40, 20));
    EXPECT_EQ(view->LoadedPictureSize(dir.path() + QStringLiteral("/thumb.png")), QSize(400, 200));
    EXPECT_FALSE(view->LoadedPictureSize(QStringLiteral("http://example.com/x.png")).isValid())
        << "nothing is loaded from outside";
    // The viewer hands back the page exactly as it was given, script and outside addresses
    // included, whatever it changed or left out in order to show it.
    EXPECT_EQ(view->PageText(), page);
    w->Close();
}

// The preview's pages address every file as file://localhost/volumes/ and
// its path, escaped; the body and cells take backgrounds. All are read at
// once, the pictures at the size the page gives them.
TEST(HTMLViewer, ReadsTheVolumeAddressesAndBackgroundsOfThePreview) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    // The blanks and the & in the name force the page to address the file in escaped form.
    ASSERT_TRUE(photo.save(dir.path() + QStringLiteral("/my beach & sea.png")));
    QImage tile(16, 8, QImage::Format_RGB32);
    tile.fill(Qt::gray);
    ASSERT_TRUE(tile.save(dir.path() + QStringLiteral("/back.png")));
    ASSERT_TRUE(tile.save(dir.path() + QStringLiteral("/cell.png")));
    const QString volume = QStringLiteral("file://localhost/volumes") +
                           QString(dir.path()).replace(QLatin1Char(' '), QStringLiteral("%20"));
    const QString photoAddress = volume + QStringLiteral("/my%20beach%20%26%20sea.png");
    auto w = MakeRef<PagesWindow>();
    HTMLViewer *view = NewViewer(*w);
    // Both addresses are put in by a single arg() call, which replaces the markers in one pass, so
    // escapes such as %20 inside the addresses are not mistaken for markers. The lines end in a
    // bare carriage return, which the viewer must accept and keep.
    const QString page =
        QStringLiteral("<HTML>\r<BODY background=\"%1/back.png\">\r<TABLE><TR>"
                       "<TD background=\"%1/cell.png\"><IMG width=\"100\" height=\"75\" "
                       "SRC=\"%2\"></TD><TD background=\"http://example.com/b.png\">x</TD>"
                       "</TR></TABLE>\r</BODY>\r</HTML>\r")
            .arg(volume, photoAddress);
    view->LoadHTMLString(page, QStringLiteral("text/html"), QString(), QString());
    // No drawing asked for: the page reads its pictures when it is loaded.
    EXPECT_EQ(view->LoadedPictureSize(photoAddress), QSize(100, 75));
    // The blanks are plain here while the & is still written %26, so finding the picture must not
    // depend on how the blanks are spelled.
    EXPECT_EQ(view->LoadedPictureSize(volume + QStringLiteral("/my beach %26 sea.png")),
              QSize(100, 75))
        << "the same address, unescaped";
    // A background has no size on the page, so it is kept at the 16 by 8 of its file.
    EXPECT_EQ(view->LoadedPictureSize(volume + QStringLiteral("/back.png")), QSize(16, 8));
    EXPECT_EQ(view->LoadedPictureSize(volume + QStringLiteral("/cell.png")), QSize(16, 8));
    EXPECT_FALSE(view->LoadedPictureSize(QStringLiteral("http://example.com/b.png")).isValid());
    EXPECT_EQ(view->PageText(), page);
    w->Close();
}

TEST(Screenshot, EveryControlKindInOneForm) {
    auto w = MakeRef<PagesWindow>();
    // Hidden before it is created, so the form is filled out of sight and appears only when it is
    // complete.
    w->SetVisible(false);
    w->Create();
    w->SetSize(420, 360);
    // The form's own pages and buttons are put away to leave room for the controls of this
    // picture.
    w->panel->SetVisible(false);
    for (auto *b : w->pages)
        b->SetVisible(false);
    // Has the same name as the form's hidden page panel, so the test works with the two pointers
    // and does not look either up by name.
    auto *tabs = w->NewControl<TabPanel>(QStringLiteral("TabPanelSection"));
    tabs->SetPlace(13, 11, 393, 200);
    // The carriage returns separate the captions, giving three tabs numbered 0 to 2.
    tabs->SetTabDefinition(QStringLiteral("General\rFiles\rSlideshow"));
    auto *group = w->NewControl<GroupBox>(QStringLiteral("GroupBoxHTMLType"));
    group->SetParent(tabs, 0);
    group->SetPlace(24, 49, 369, 76);
    group->SetCaption(QStringLiteral("Select the generated html file's type"));
    auto *r0 = w->NewControl<RadioButton>(QStringLiteral("RadioBrowser"), 0);
    r0->SetParent(group);
    // Still in window coordinates, two levels down: less the group's corner at (24, 49), the
    // button lies at (17, 39) inside the group.
    r0->SetPlace(41, 88, 19, 20);
    r0->SetValue(true);
    auto *pop = w->NewControl<PopupMenu>(QStringLiteral("PopupMenuBrowser"));
    pop->SetParent(group);
    pop->SetPlace(67, 89, 157, 19);
    pop->AddRows({QStringLiteral("Safari (sfri)"), QStringLiteral("Firefox (MOZB)")});
    pop->SetListIndex(0);
    auto *check = w->NewControl<CheckBox>(QStringLiteral("CheckSupport"));
    check->SetParent(tabs, 0);
    check->SetPlace(26, 140, 370, 18);
    check->SetCaption(QStringLiteral("Put an icon \"Made with Vignora\" in each index"));
    check->SetValue(true);
    auto *slider = w->NewControl<Slider>(QStringLiteral("SliderContrast"));
    slider->SetPlace(35, 230, 240, 16);
    slider->SetMinimum(-1000);
    slider->SetMaximum(1000);
    slider->SetValue(300);
    auto *save = w->NewControl<PushButton>(QStringLiteral("PushSave"));
    save->SetPlace(237, 320, 100, 20);
    save->SetCaption(QStringLiteral("Save"));
    save->SetDefault(true);
    auto *cancel = w->NewControl<PushButton>(QStringLiteral("PushCancel"));
    cancel->SetPlace(74, 320, 100, 20);
    cancel->SetCaption(QStringLiteral("Cancel"));
    w->Show();
    // The check is only that a picture was saved. How the controls look in it is not compared with
    // anything, so a change in their appearance does not fail here.
    const QString path = TestSupport::SaveScreenshot(*w, QStringLiteral("framework_ui_controls"));
    EXPECT_FALSE(path.isEmpty());
    w->Close();
}
