/*
 * Checks windows that are built from a table of rows instead of by hand-written calls. TableWindow
 * supplies the table and the options; creating it passes the form's properties to ApplyLayout and
 * the rows to BuildControls, and then its widgets and controls are inspected. FormDifferences
 * compares a live window with the same table, so the tests change one side or the other and look
 * for the message. The places, texts and values expected below come from that table and must
 * change with it. The last tests call the row functions directly.
 */
#include "framework/forms/FormBuilder.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditField.h"
#include "framework/ui/GroupBox.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/PagePanel.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/TabPanel.h"
#include "tests/support/FormCheck.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using Forms::Key;
using Forms::Kind;
using Forms::On;

namespace {

// A small catalogue of the test's own.
QString Lookup(const QString &key, const QString &defaultText) {
    // Each text here differs from the default in its row ("Files" against "F", "Quality:" against
    // "Q"), so a test can see which of the two was shown. Test.Title, Test.Medium and
    // Test.QualityHelp are left out on purpose of the default: they must come out as the table's
    // own text.
    static const std::map<QString, QString> texts = {
        {"Test.Files", "Files"},
        {"Test.Favorites", "Favourites"},
        {"Test.Save", "Save it"},
        {"Test.Quality", "Quality:"},
    };
    const auto it = texts.find(key);
    return it == texts.end() ? defaultText : it->second;
}

// A window of the shapes the program's forms have: a tab panel with a group
// box on a page, a control array sharing its handlers, a page panel, locked
// and hidden controls, texts from the catalogue and literal ones.
class TableWindow : public Window {
  public:
    // Stays null until the row PushSave is built; that row's Member entry then points it at the
    // new button.
    PushButton *PushSave = nullptr;
    // Handlers and binding listeners write here in the order they run, so one list shows both that
    // they ran and which came first.
    QStringList log;
    // What the settings binding saw, and it listens beside the handlers.
    QStringList bound;

    // Static, like Table, so that a test can give the checker the same options and rows without
    // going through a window.
    static FormOptions Options() {
        FormOptions o;
        o.TextLookup = Lookup;
        o.PictureLookup = [](const QString &name) {
            return name == QLatin1String("disk") ? MakeRef<Picture>(16, 16) : Ref<Picture>();
        };
        // Runs for the rows that name a setting, which here are CheckJPEG and PopupQuality. Only
        // the check box also gets a listener; the menu just leaves its entry in bound.
        o.Bind = [](Window &w, ::Control &c, const FormRow &row) {
            auto &self = dynamic_cast<TableWindow &>(w);
            self.bound << row.Setting.Name;
            // The row is captured by value because the listener outlives the table: CreateControls
            // passes a temporary that is gone once BuildControls returns. BeforeHandler puts this
            // listener ahead of the window's own handler.
            if (auto *check = dynamic_cast<CheckBox *>(&c))
                check->Action.Add([&self, row] { self.log << "binding " + row.Setting.Name; },
                                  ListenerOrder::BeforeHandler);
        };
        return o;
    }

    // Order matters in the rows: a parent has to stand before its children, as TabPanelSection,
    // GroupBoxTypes and CheckJPEG do, or the build ends with an exception. One test also picks a
    // row by its number, so inserting one near the top shifts it. Each call returns a new table,
    // which a caller may alter freely.
    static FormTable Table() {
        FormTable form;
        form.Properties = {.Name = "TableWindow",
                           .Title = Key("Test.Title", "Table"),
                           .Width = 420,
                           .Height = 320,
                           .MinWidth = 300,
                           .MinHeight = 200,
                           .MaximizeBox = false};
        // Places are window coordinates, also for controls inside a panel or group box. The two
        // rows named edit form a control array: Index tells them apart and both bind the same
        // method. Value means what the kind makes of it: a page for panels, a row for the menu,
        // checked or not for the check box, progress for the bar.
        form.Rows = {
            {.Name = "TabPanelSection",
             .Kind = Kind<TabPanel>(),
             .Place = {10, 10, 250, 250},
             .Locks = {.Top = true, .Bottom = true},
             .Rows = {Key("Test.Files", "F"), Key("Test.Favorites", "Fav"), "Third"},
             .TabIndex = 0,
             .Value = 0},
            {.Name = "GroupBoxTypes",
             .Kind = Kind<GroupBox>(),
             .Place = {20, 50, 220, 100},
             .Parent = "TabPanelSection",
             .Page = 1,
             .Text = "File types"},
            {.Name = "CheckJPEG",
             .Kind = Kind<CheckBox>(),
             .Place = {30, 80, 80, 18},
             .Parent = "GroupBoxTypes",
             .Text = "JPEG",
             .TabIndex = 2,
             .Value = 1,
             .Setting = {.Name = "ZuvuroStrings.TypeJPG"},
             .Handlers = {On(&CheckBox::Action, &TableWindow::CheckJPEG_Action)}},
            {.Name = "edit",
             .Index = 0,
             .Kind = Kind<EditField>(),
             .Place = {30, 50, 45, 20},
             .Parent = "TabPanelSection",
             .Page = 0,
             .TabIndex = 3,
             .Enabled = false,
             .Handlers = {On(&EditField::TextChange, &TableWindow::edit_TextChange)}},
            {.Name = "edit",
             .Index = 1,
             .Kind = Kind<EditField>(),
             .Place = {30, 80, 45, 20},
             .Parent = "TabPanelSection",
             .Text = "jpg",
             .TabIndex = 1,
             .Handlers = {On(&EditField::TextChange, &TableWindow::edit_TextChange)},
             .Setup = Forms::Setup<EditField>([](EditField &e) { e.SetLimitText(4); })},
            {.Name = "PopupQuality",
             .Kind = Kind<PopupMenu>(),
             .Place = {270, 20, 140, 20},
             .Locks = {.Right = true},
             .HelpTag = Key("Test.QualityHelp", "How good the pictures are"),
             .Rows = {"Low", Key("Test.Medium", "Medium"), "High"},
             .Font = {"System", 10},
             .Value = 2,
             .Setting = {.Name = "ZuvuroFichiers.ImageQualitySave",
                         .Encoding = SettingEncoding::RowTimes256}},
            {.Name = "StaticQuality",
             .Kind = Kind<StaticText>(),
             .Place = {270, 45, 140, 16},
             .Text = Key("Test.Quality", "Q"),
             .Font = {"System", 11, true, true}},
            {.Name = "PagePanelSteps",
             .Kind = Kind<PagePanel>(),
             .Place = {270, 70, 140, 120},
             .Rows = {"One", "Two", "Three"},
             .Value = 0},
            {.Name = "StaticStep",
             .Kind = Kind<StaticText>(),
             .Place = {280, 80, 120, 16},
             .Parent = "PagePanelSteps",
             .Page = 2,
             .Text = "Third step"},
            {.Name = "BevelSave",
             .Kind = Kind<BevelButton>(),
             .Place = {270, 200, 22, 22},
             .Locks = {.Bottom = true},
             .HelpTag = "Save the set",
             .Icon = "disk",
             .TabIndex = 5},
            {.Name = "ProgressAvanc",
             .Kind = Kind<ProgressBar>(),
             .Place = {10, 300, 400, 5},
             .Locks = {.Left = true, .Right = true, .Bottom = true},
             .Visible = false,
             .Value = 30},
            {.Name = "PushSave",
             .Kind = Kind<PushButton>(),
             .Place = {310, 270, 100, 20},
             .Locks = {.Right = true, .Bottom = true},
             .Text = Key("Test.Save", "Save"),
             .TabIndex = 4,
             .Handlers = {On(&PushButton::Action, &TableWindow::PushSave_Action)},
             .Member = Forms::Member(&TableWindow::PushSave),
             .Setup = Forms::Setup<PushButton>([](PushButton &b) { b.SetDefault(true); })},
        };
        return form;
    }

  protected:
    // Both hooks build the table and the options anew and drop them after the call, so the builder
    // must not keep references into them.
    void Layout() override { Forms::ApplyLayout(*this, Table().Properties, Options()); }
    void CreateControls() override { Forms::BuildControls(*this, Table().Rows, Options()); }

  private:
    void CheckJPEG_Action() { log << "CheckJPEG_Action"; }
    // As the handler of a control array this method receives the index of the element that
    // changed, while the handlers of single controls take no argument.
    void edit_TextChange(int index) { log << QStringLiteral("edit_TextChange %1").arg(index); }
    void PushSave_Action() { log << "PushSave_Action"; }
};

Ref<TableWindow> Built() {
    // Creating is a step of its own after construction, because Layout and CreateControls are
    // virtual and a base class constructor could not reach these overrides.
    auto w = MakeRef<TableWindow>();
    w->Create();
    return w;
}

} // namespace

TEST(Forms, AWindowBuiltFromItsTableMatchesIt) {
    auto w = Built();
    EXPECT_TRUE(TestSupport::CheckBuiltForm(*w, TableWindow::Table(), "Forms-TableWindow",
                                            TableWindow::Options()));

    // What a person sees, through the widgets rather than the controls.
    QWidget *content = w->ContentWidget();
    // Widgets carry their control's name as the Qt object name; an element of an array adds its
    // index, as in "edit(1)" below.
    auto *tabs = content->findChild<QTabWidget *>("TabPanelSection");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), "Files");
    // The text comes from the catalogue; the row's own default "Fav" would mean that the lookup
    // was not asked.
    EXPECT_EQ(tabs->tabText(1), "Favourites");
    EXPECT_EQ(tabs->tabText(2), "Third");
    auto *combo = content->findChild<QComboBox *>("PopupQuality");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    // Rows count from 0, so the value 2 picks the third of Low, Medium, High.
    EXPECT_EQ(combo->currentText(), "High");
    EXPECT_EQ(combo->toolTip(), "How good the pictures are");
    auto *edit1 = content->findChild<QLineEdit *>("edit(1)");
    ASSERT_NE(edit1, nullptr);
    EXPECT_EQ(edit1->text(), "jpg");
    // The limit is set by the row's Setup function, so this shows that it ran on the finished
    // control.
    EXPECT_EQ(edit1->maxLength(), 4);
    auto *edit0 = content->findChild<QLineEdit *>("edit(0)");
    ASSERT_NE(edit0, nullptr);
    EXPECT_FALSE(edit0->isEnabled());
    // The parent panel itself starts at 10, 10. Were the place taken as relative to it, the field
    // would sit at 40, 60 or beyond.
    EXPECT_EQ(edit0->mapTo(content, QPoint(0, 0)), QPoint(30, 50)) << "places are window places";
    auto *check = content->findChild<QAbstractButton *>("CheckJPEG");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isChecked());
    // The same holds two levels down, with a group box inside the tab panel.
    EXPECT_EQ(check->mapTo(content, QPoint(0, 0)), QPoint(30, 80));
    EXPECT_FALSE(check->isVisible()) << "page 1 is not shown";
    // The member and the lookup by name must lead to the same object, not to two buttons.
    EXPECT_EQ(w->PushSave, w->Control("PushSave"));
    EXPECT_TRUE(w->PushSave->Default());
    EXPECT_FALSE(w->Get<BevelButton>("BevelSave")->Icon().IsNil());
    EXPECT_FALSE(w->MaximizeBox());
    EXPECT_EQ(w->Title(), "Table") << "a key the catalogue lacks shows its default";
    EXPECT_EQ(w->bound, (QStringList{"ZuvuroStrings.TypeJPG", "ZuvuroFichiers.ImageQualitySave"}));
}

TEST(Forms, HandlersAreBoundAfterTheStartStateAndShareArrays) {
    auto w = Built();
    // The table checks a box, fills a field and selects a row. These values have to be set before
    // the handlers are bound, or the log would not start empty.
    EXPECT_TRUE(w->log.isEmpty()) << "the start values raise no handler";
    // This field is disabled, yet a change made by code still raises its TextChange.
    w->Get<EditField>("edit", 0)->SetText("gif");
    w->Get<EditField>("edit", 1)->SetText("png");
    // The box starts checked, so this is a real change and raises Action.
    w->Get<CheckBox>("CheckJPEG")->SetValue(false);
    // Goes through the Qt widget, as a person's click would, and so also covers the link from
    // widget to control.
    QTest::mouseClick(w->PushSave->Widget(), Qt::LeftButton);
    // One change of the box gives two entries, the binding before the handler, as BeforeHandler
    // asks.
    EXPECT_EQ(w->log, (QStringList{"edit_TextChange 0", "edit_TextChange 1",
                                   "binding ZuvuroStrings.TypeJPG", "CheckJPEG_Action",
                                   "PushSave_Action"}));
}

TEST(Forms, EdgeLocksOfTheTableApplyOnResize) {
    auto w = Built();
    // The window grows from 420 by 320 to 520 by 400, so by 100 across and 80 down.
    w->SetSize(520, 400);
    // Locked right and bottom, the button moves along and keeps its size: 310 + 100 = 410 and 270
    // + 80 = 350.
    EXPECT_EQ(w->PushSave->Left(), 410);
    EXPECT_EQ(w->PushSave->Top(), 350);
    // Locked at the top and bottom, the panel stretches instead: 250 + 80 = 330. The progress bar
    // does the same across, from 400 to 500.
    EXPECT_EQ(w->Control("TabPanelSection")->Height(), 330);
    EXPECT_EQ(w->Control("ProgressAvanc")->Width(), 500);
    EXPECT_EQ(w->Control("PopupQuality")->Left(), 370);
    // This row names no locks, so the text stays where it was, while the menu above it, locked
    // right, moves from 270 to 370.
    EXPECT_EQ(w->Control("StaticQuality")->Left(), 270);
}

TEST(Forms, TheCheckFindsWhatDiffersFromTheTable) {
    // One change to a freshly built window, and the line the comparison must report for it. The
    // expected lines are exact, so a new wording in the checker has to be repeated here.
    struct Case {
        const char *what;
        std::function<void(TableWindow &)> change;
        QString expected;
    };
    // The "text" case sets the row's own default, "Q", and must still be reported, because the
    // comparison resolves keys through the catalogue first. "extra" shows that it also looks for
    // controls the table lacks, and handlers are numbered from 1.
    const Case cases[] = {
        {"moved", [](TableWindow &w) { w.Control("PushSave")->SetLeft(300); },
         "PushSave: left is 300, the form says 310"},
        {"value", [](TableWindow &w) { w.Get<PopupMenu>("PopupQuality")->SetListIndex(0); },
         "PopupQuality: value is 0, the form says 2"},
        {"text", [](TableWindow &w) { w.Get<StaticText>("StaticQuality")->SetText("Q"); },
         "StaticQuality: text is \"Q\", the form says \"Quality:\""},
        {"rows", [](TableWindow &w) { w.Get<PopupMenu>("PopupQuality")->AddRow("Best"); },
         "PopupQuality: rows is [Low, Medium, High, Best], the form says [Low, Medium, High]"},
        {"page",
         [](TableWindow &w) { w.Control("StaticStep")->SetParent(w.Control("PagePanelSteps"), 1); },
         "StaticStep: page is 1, the form says 2"},
        {"hidden", [](TableWindow &w) { w.Control("edit", 1)->SetVisible(false); },
         "edit(1): visible is false, the form says true"},
        {"tab order", [](TableWindow &w) { w.Control("edit", 0)->SetTabIndex(9); },
         "edit(0): tab index is 9, the form says 3"},
        {"extra", [](TableWindow &w) { w.NewControl<PushButton>("PushExtra"); },
         "PushExtra: not in the form"},
        {"unbound", [](TableWindow &w) { w.PushSave->Action = nullptr; },
         "PushSave: handler 1 is not bound"},
    };
    for (const Case &c : cases) {
        // Each case gets its own window, so changes do not add up. The check for no differences
        // beforehand makes sure that what is found later comes from the change.
        auto w = Built();
        ASSERT_TRUE(TestSupport::FormDifferences(*w, TableWindow::Table(), TableWindow::Options())
                        .isEmpty());
        c.change(*w);
        const QStringList d =
            TestSupport::FormDifferences(*w, TableWindow::Table(), TableWindow::Options());
        // Looks for the expected line among all of them, since one change may show up in more than
        // one property.
        EXPECT_TRUE(d.contains(c.expected)) << c.what << ": " << d.join('\n').toStdString();
    }

    // A control of another kind under a row's name, and a missing one.
    FormTable other = TableWindow::Table();
    // Here the table is altered and the window is not. Counted from 0, row 6 is StaticQuality, as
    // the message below expects; a row inserted before it would break this.
    other.Rows[6].Kind = Kind<EditField>();
    other.Rows.push_back({.Name = "PushCancel", .Kind = Kind<PushButton>()});
    const QStringList d = TestSupport::FormDifferences(*Built(), other, TableWindow::Options());
    EXPECT_TRUE(d.contains("StaticQuality: kind is \"StaticText\", the form says \"EditField\""))
        << d.join('\n').toStdString();
    EXPECT_TRUE(d.contains("PushCancel: missing")) << d.join('\n').toStdString();
}

TEST(Forms, ScreenshotsOfEveryPage) {
    auto w = Built();
    // To picture each page the panels have to be switched, which is why the test ends by checking
    // that both are back at page 0.
    const QStringList shots =
        TestSupport::SaveFormScreenshots(*w, TableWindow::Table(), "Forms-TableWindow-pages");
    // The window, three tabs and three pages of the page panel.
    ASSERT_EQ(shots.size(), 7);
    for (const QString &path : shots) {
        // Loading the file proves that it exists and holds a readable picture, not only that its
        // path was returned.
        const QImage shot(path);
        EXPECT_FALSE(shot.isNull()) << path.toStdString();
    }
    EXPECT_TRUE(shots.contains(TestSupport::BinaryDir() +
                               "/screenshots/Forms-TableWindow-pages-TabPanelSection-1.png"));
    // A helper that left another page in front would alter the window for whatever is checked
    // after it.
    EXPECT_EQ(w->Get<TabPanel>("TabPanelSection")->Value(), 0) << "the shown page is put back";
    EXPECT_EQ(w->Get<PagePanel>("PagePanelSteps")->Value(), 0);
}

TEST(Forms, TableFaultsEndTheBuild) {
    // A row that breaks one rule, and the full message the builder must give, which names the row
    // or control at fault.
    struct Case {
        const char *what;
        FormRow row;
        QString message;
    };
    // The row with Index 2 shows that an array element is named with its index, "StaticText1(2)".
    // In the last case the window class is written out after On because a lambda, unlike a pointer
    // to a method, offers nothing to deduce it from.
    const Case cases[] = {
        {"parent later",
         {.Name = "CheckLate", .Kind = Kind<CheckBox>(), .Parent = "GroupBoxLater"},
         "form row CheckLate: its parent GroupBoxLater is not built yet"},
        {"text on a kind without one",
         {.Name = "ProgressAvanc", .Kind = Kind<ProgressBar>(), .Text = "50%"},
         "form row ProgressAvanc: a ProgressBar takes no text"},
        {"value on a kind without one",
         {.Name = "StaticText1", .Index = 2, .Kind = Kind<StaticText>(), .Value = 1},
         "form row StaticText1(2): a StaticText has no value"},
        {"handler of another kind",
         {.Name = "CheckAction",
          .Kind = Kind<CheckBox>(),
          .Handlers = {On<TableWindow>(&PushButton::Action, [](TableWindow &) {})}},
         "control CheckAction is a CheckBox, not a PushButton"},
    };
    for (const Case &c : cases) {
        auto w = Built();
        try {
            // The row is added to a window that is already complete, which lacks GroupBoxLater; a
            // parent that does not exist is reported just like one that comes later in the table.
            Forms::BuildControl(*w, c.row);
            // Reached only when nothing was thrown. Without it a fault that goes unnoticed would
            // let the test pass.
            ADD_FAILURE() << c.what << ": built";
        } catch (const NilObjectException &e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
    }
}

TEST(Forms, CatalogueTextsComeFromTheProgramsCatalogueByDefault) {
    // Without a lookup of its own the builder asks the text catalogue, which
    // answers a key it lacks with the default text.
    EXPECT_EQ(Forms::Resolve(Key("Test.NoSuchKey", "Fallback")), "Fallback");
    // Plain text has no key, so it passes through unchanged.
    EXPECT_EQ(Forms::Resolve("Literal"), "Literal");
}

TEST(Forms, ARunGivesItsRowsWhatTheyLeaveOut) {
    // The font a row receives when it names none and its kind shows text.
    const FormFont label = {.Family = "System", .Size = 10};
    // Tab numbers run on from FirstTab: A gets 5 and B 6. A row with its own number keeps it and
    // restarts the count there, so C has 40 and D gets 41, then E has 1 and F gets 2. C also keeps
    // its own parent, font and page; its page 0 counts as given, not as left out.
    const std::vector<FormRow> rows =
        Forms::Run({.Parent = "Pages", .Page = 2, .Font = label, .FirstTab = 5},
                   {
                       {.Name = "A", .Kind = Kind<StaticText>()},
                       {.Name = "B", .Kind = Kind<Canvas>()},
                       {.Name = "C",
                        .Kind = Kind<PushButton>(),
                        .Parent = "Box",
                        .Page = 0,
                        .Font = {.Family = "arial", .Size = 8},
                        .TabIndex = 40},
                       {.Name = "D", .Kind = Kind<EditField>()},
                       {.Name = "E", .Kind = Kind<CheckBox>(), .TabIndex = 1},
                       {.Name = "F", .Kind = Kind<CheckBox>()},
                   });
    // What each row must hold after the run, in the order of the rows A to F.
    struct Want {
        const char *parent;
        int page;
        const char *font; // empty: the control's own
        int tab;
    } want[] = {{"Pages", 2, "System", 5},  {"Pages", 2, "", 6},       {"Box", 0, "arial", 40},
                {"Pages", 2, "System", 41}, {"Pages", 2, "System", 1}, {"Pages", 2, "System", 2}};
    // Fatal on purpose of the loop below, which uses the number of rows to index want.
    ASSERT_EQ(rows.size(), std::size(want));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].Name.toStdString());
        EXPECT_EQ(rows[i].Parent, want[i].parent);
        EXPECT_EQ(rows[i].Page, want[i].page);
        EXPECT_EQ(rows[i].Font.Family, want[i].font) << "a canvas shows no text";
        EXPECT_EQ(rows[i].TabIndex, want[i].tab);
    }
    // Without a first tab, the rows keep what they give.
    const std::vector<FormRow> plain = Forms::Run({}, {{.Name = "G", .Kind = Kind<StaticText>()}});
    // The number must stay unset rather than become 0, which would itself be a place in the tab
    // order.
    EXPECT_FALSE(plain[0].TabIndex.has_value());
    EXPECT_TRUE(plain[0].Parent.isEmpty());
}
