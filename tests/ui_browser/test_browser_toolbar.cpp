// The browser window's toolbar: the items it offers and shows at first, how
// each looks, and what a click on each runs.
#include "BrowserTestSupport.h"
#include "app/VignoraApp.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/AccessKeys.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/InputState.h"
#include "framework/ui/Menu.h"
#include "framework/ui/Toolbar.h"
#include "platform/toolbar/HIToolbar.h"
#include "platform/toolbar/HIToolbarItem.h"
#include "platform/toolbar/HIToolbarModule.h"
#include "tests/app/PrivateBus.h"
#include "tests/support/BrowserToolbar.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"
#include "ui/browser/BrowserHooks.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <map>

using TestSupport::ToolbarItemId;

namespace {

class BrowserWindowToolbar : public BrowserTest::Fixture {
  protected:
    void SetUp() override {
        BrowserTest::Fixture::SetUp();
        // The arrangement the user makes is kept beside the preferences.
        qputenv("XDG_CONFIG_HOME", ConfigHome().toUtf8());
    }
    static Ref<HIToolbar> Toolbar() { return HIToolbarModule::ToolbarOf(DialogPrev().raw()); }
    static QToolBar *Bar() {
        return DialogPrev()->NativeWindow()->findChild<QToolBar *>("HIToolbarMain");
    }
    static QAction *Action(const QString &name) {
        return DialogPrev()->NativeWindow()->findChild<QAction *>(ToolbarItemId(name));
    }
    static QStringList Shown() {
        QStringList ids;
        for (QAction *action : Bar()->actions())
            ids << action->objectName();
        return ids;
    }
    // A click on the item as the user makes it; one not in the toolbar
    // (as "back" and "next" are at first) as the toolbar reports it.
    static void Click(const QString &name) {
        if (QAction *action = Action(name))
            action->trigger();
        else
            Toolbar()->ClickItem(ToolbarItemId(name));
        TestSupport::ProcessEvents();
    }
    // One entry of the menu of the items that do not fit: the item's
    // identifier and the entry's text, both "-" for a separator.
    struct Offered {
        QString id, text;
    };
    // What that menu offers, opened by a click on its button.
    static std::vector<Offered> MenuOfHiddenItems() {
        std::vector<Offered> offered;
        auto *more = Bar()->findChild<QToolButton *>("qt_toolbar_ext_button");
        if (!more) {
            ADD_FAILURE() << "no button for the items that do not fit";
            return offered;
        }
        QTimer::singleShot(0, more, [&] {
            auto *menu = QApplication::activePopupWidget();
            if (!menu) {
                ADD_FAILURE() << "no menu of the hidden items";
                return;
            }
            for (QAction *action : menu->actions())
                offered.push_back(action->isSeparator()
                                      ? Offered{QStringLiteral("-"), QStringLiteral("-")}
                                      : Offered{action->objectName(), action->text()});
            menu->close();
        });
        QTest::mouseClick(more, Qt::LeftButton);
        TestSupport::ProcessEvents();
        return offered;
    }
    QString Skipped(const QString &name = {}) const { return Photos() + "skipped/" + name; }
    QString OutOfRangeAlert() const {
        return ZuvuroErreurs::AlertHeading("MNIMHT") + "|" + ZuvuroErreurs::ErreurOutOfBounds();
    }
};

} // namespace

// The items in order, their first states and their looks: with no folder
// open, only the folder chooser and the windows can be used.
TEST_F(BrowserWindowToolbar, ShowsTheDefaultItemsWithStep2AndStep3Disabled) {
    Ref<DialogPrevWindow> w = DialogPrev();
    ASSERT_TRUE(Toolbar());
    EXPECT_TRUE(Toolbar()->IsCustomizable());
    EXPECT_EQ(Shown(), TestSupport::BrowserDefaultIdentifiers());
    QStringList allowed;
    for (int i = 0; i < Toolbar()->Count(); ++i)
        allowed << Toolbar()->Item(i);
    EXPECT_EQ(allowed, TestSupport::BrowserAllowedIdentifiers());

    struct Look {
        const char *name;
        const char *caption;
        const char *help;
        bool enabled;
    } looks[] = {
        {"step1", "Select", "Select a folder that contains images", true},
        {"step2", "Make pages", nullptr, false},
        {"step3", "View pages", nullptr, false},
        {"slideshow", "Slideshow", "Launch the slideshow (alt-click : Automatic slideshow)", false},
        {"delete", "Delete", "Send the current image to trash", false},
        {"preferences", "Preferences", "Open the preferences dialog", true},
        {"settings", "Settings", "Show/hide the Settings window", true},
    };
    for (const Look &l : looks) {
        SCOPED_TRACE(l.name);
        QAction *action = Action(l.name);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->text(), l.caption);
        if (l.help) {
            EXPECT_EQ(action->toolTip(), l.help);
        }
        EXPECT_EQ(action->isEnabled(), l.enabled);
        EXPECT_FALSE(action->isChecked());
        EXPECT_FALSE(action->icon().isNull());
    }
    // The own pictures are 32 x 32; where the mask is white the picture is
    // see-through.
    for (const char *name : {"step1", "step2", "step3", "sepia", "zoom", "preferences"}) {
        SCOPED_TRACE(name);
        QAction *action = Action(name);
        if (!action)
            continue;
        const QImage image = action->icon().pixmap(32, 32).toImage();
        EXPECT_EQ(image.size(), QSize(32, 32));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
    // Added again from the customisation sheet, step 2 is disabled whatever
    // the document says.
    Action("step2")->setEnabled(true);
    Toolbar()->RemoveItem(int(Shown().indexOf(ToolbarItemId("step2"))));
    Toolbar()->AppendItem(ToolbarItemId("step2"));
    EXPECT_FALSE(Action("step2")->isEnabled());
}

// Every caption follows the language, "delete" too.
TEST_F(BrowserWindowToolbar, CaptionsFollowTheLanguage) {
    Localization::SetLanguage("fr");
    DialogPrev();
    EXPECT_EQ(Action("delete")->text(), "Supprimer");
    EXPECT_EQ(Action("preferences")->text(), "Préférences");
    Localization::SetLanguage("en");
}

// What the window claims: all of its own identifiers, even one it has no look
// for; the toolbar's standard ones stay the toolbar's.
TEST_F(BrowserWindowToolbar, ClaimsItsOwnIdentifiersOnly) {
    Ref<DialogPrevWindow> w = DialogPrev();
    const Ref<HIToolbar> toolbar = Toolbar();
    ASSERT_TRUE(toolbar);
    auto odd = MakeRef<HIToolbarItem>(ToolbarItemId("selectable"));
    EXPECT_TRUE(toolbar->CreateItem(odd));
    EXPECT_TRUE(odd->Caption().isEmpty());
    EXPECT_TRUE(odd->HelpTag().isEmpty());
    EXPECT_TRUE(odd->Enabled());
    for (const QString &standard : {StandardToolbarItem::Customize, StandardToolbarItem::Separator,
                                    StandardToolbarItem::Space, StandardToolbarItem::FlexibleSpace})
        EXPECT_FALSE(toolbar->CreateItem(MakeRef<HIToolbarItem>(standard)))
            << standard.toStdString();
}

// An identifier the dispatch does not know shows itself in a plain message
// box, and nothing else happens.
TEST_F(BrowserWindowToolbar, AnUnknownItemShowsItsIdentifier) {
    Ref<DialogPrevWindow> w = DialogPrev();
    for (const QString &identifier : {ToolbarItemId("selectable"), QStringLiteral("org.other.x")}) {
        auto box = TestSupport::AnswerNextDialog("OK");
        Toolbar()->ClickItem(identifier);
        ASSERT_TRUE(box->Answered) << identifier.toStdString();
        EXPECT_TRUE(box->Texts.contains(identifier)) << box->Texts.join("|").toStdString();
    }
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}

// "back" and "next" go from the shown picture; a row the list does not have
// is refused with the out-of-range alert and changes nothing.
TEST_F(BrowserWindowToolbar, BackAndNextWalkTheListFromTheShownPicture) {
    Ref<DialogPrevWindow> w = OpenPhotos();
    ListBox *list = w->ListPreview;
    ASSERT_EQ(ZuvuroStrings::LastIndex, 0);
    struct Step {
        const char *item;
        int shown;    // LastIndex afterwards
        int selected; // the list's selected row
        bool refused; // the out-of-range alert
    } steps[] = {
        {"next", 1, 1, false}, {"next", 2, 2, false},   {"back", 1, 1, false},
        {"back", 0, 0, false}, {"back", -1, -1, false}, {"next", 0, 0, false},
        {"next", 1, 1, false}, {"next", 2, 2, false},   {"next", 3, 3, false},
        {"next", 4, 4, false}, {"next", 4, 4, true},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.item) + " to " + std::to_string(s.shown));
        alerts.clear();
        Click(s.item);
        EXPECT_EQ(ZuvuroStrings::LastIndex, s.shown);
        EXPECT_EQ(list->ListIndex(), s.selected);
        EXPECT_EQ(bool(ZuvuroStrings::PicPreview), s.shown >= 0) << "the preview follows";
        EXPECT_EQ(alerts, s.refused ? QStringList{OutOfRangeAlert()} : QStringList{});
    }
    EXPECT_FALSE(w->ProgressAvanc->Visible());
}

// Uncheck all moves every picture into the skipped folder, check all brings
// them back; the descriptions stay with their pictures; the document is not
// marked modified.
TEST_F(BrowserWindowToolbar, CheckLoopsMoveEveryPictureAndBack) {
    Ref<DialogPrevWindow> w = OpenPhotos();
    ZuvuroStrings::DirtyDoc = false;
    const QStringList names = {"a.jpg", "b.jpg", "c.png", "d.jpg", "e.jpg"};

    Click("checkall");
    EXPECT_FALSE(QDir(Skipped()).exists()) << "all checked already: nothing moves";

    Click("uncheckall");
    EXPECT_EQ(TestSupport::Entries(Skipped()), names);
    for (int r = 0; r < 5; ++r) {
        EXPECT_FALSE(w->ListPreview->CellCheck(r, 0)) << r;
        EXPECT_FALSE(ZuvuroFichiers::MyImageFiles(r)->Checked) << r;
    }
    Click("checkall");
    EXPECT_FALSE(QDir(Skipped()).exists());
    for (const QString &name : names)
        EXPECT_TRUE(QFile::exists(Photo(name))) << name.toStdString();
    EXPECT_EQ(DescriptionLines(), (QStringList{"one", "two", "three", "four", "five"}));
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();

    // The loop works on the image list, not on the rows: a row the list
    // control lost stops nothing, and its picture moves with the others.
    w->ListPreview->RemoveRow(4);
    Click("uncheckall");
    EXPECT_EQ(TestSupport::Entries(Skipped()), names);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    EXPECT_FALSE(w->ProgressAvanc->Visible());

    // Without a source folder they do nothing, even with rows.
    ZuvuroFichiers::SelectedFolder = nullptr;
    alerts.clear();
    Click("checkall");
    EXPECT_EQ(TestSupport::Entries(Skipped()), names);
    EXPECT_TRUE(alerts.isEmpty());
}

// The work steps without what they need: making pages without a folder
// says so, opening a gallery that is not there does nothing; a send that
// fails says so.
TEST_F(BrowserWindowToolbar, WorkStepsNeedAFolderAndAGallery) {
    Ref<DialogPrevWindow> w = DialogPrev();
    Action("step2")->setEnabled(true);
    Action("step3")->setEnabled(true);
    Click("step2");
    EXPECT_EQ(alerts, QStringList{ZuvuroErreurs::AlertHeading("SNDCMD") +
                                  "|Make pages: " + ZuvuroErreurs::ErreurNoFolderOpen()});
    alerts.clear();
    Click("step3");
    EXPECT_TRUE(alerts.isEmpty()) << "no gallery: nothing";

    ZuvuroFichiers::index = GetFolderItem(Root() + "/gone/index.html");
    Click("step3");
    EXPECT_TRUE(alerts.isEmpty()) << "a recorded page that is gone: nothing";
    ZuvuroFichiers::index = nullptr;

    // No program to take the command: the send fails.
    OpenPhotos();
    Click("step2");
    EXPECT_EQ(alerts, QStringList{ZuvuroErreurs::AlertHeading("MNIMHT") +
                                  "|The command could not be sent to the program."});
}

// "settings" is the View menu's toggle: twice puts everything back.
TEST_F(BrowserWindowToolbar, SettingsTogglesTheDrawerAsTheMenuDoes) {
    QStringList calls;
    auto &hooks = BrowserHooks::WindowTargets();
    hooks.ShowSettingsDrawer = [&] { calls << "show"; };
    hooks.HideSettingsDrawer = [&] { calls << "hide"; };
    ZuvuroStrings::ShowSettingsWindow = false;
    // The menu's check follows the setting at the menu update, as when the
    // window comes to the front; an earlier case may have left it set.
    DialogPrev()->EnableMenuItems();
    Click("settings");
    EXPECT_EQ(calls, QStringList{"show"});
    EXPECT_TRUE(ZuvuroStrings::ShowSettingsWindow);
    Click("settings");
    EXPECT_EQ(calls, (QStringList{"show", "hide"}));
    EXPECT_FALSE(ZuvuroStrings::ShowSettingsWindow);
    // The shell's own toggle, once it serves the menu item, serves the
    // toolbar item too.
    DialogPrev()->AddMenuHandler("WindowFloatSettings", [&](int) {
        calls << "shell";
        return true;
    });
    Click("settings");
    EXPECT_EQ(calls.last(), "shell");
}

// "slideshow" opens the viewer on the shown picture, the timed slideshow
// with Alt held; nothing without a picture.
TEST_F(BrowserWindowToolbar, SlideshowOpensTheViewerOnTheShownPicture) {
    QStringList calls;
    auto &hooks = BrowserHooks::WindowTargets();
    hooks.ShowFullPreview = [&](int i) { calls << "viewer " + QString::number(i); };
    hooks.ShowTimedSlideshow = [&](int i) { calls << "timed " + QString::number(i); };
    DialogPrev();
    Click("slideshow");
    EXPECT_TRUE(calls.isEmpty());
    OpenPhotos();
    Click("next");
    Click("slideshow");
    Keyboard::OverrideModifiers(Qt::AltModifier);
    Click("slideshow");
    Keyboard::OverrideModifiers(std::nullopt);
    EXPECT_EQ(calls, (QStringList{"viewer 1", "timed 1"}));
}

// What a photographer sees: the toolbar over a folder, then the toolbar as
// the user arranged it in the customisation sheet.
TEST_F(BrowserWindowToolbar, ScreenshotsWithTheToolbarAndCustomised) {
    Ref<DialogPrevWindow> w = OpenPhotos();
    TestSupport::ProcessEvents(50);
    EXPECT_FALSE(TestSupport::SaveScreenshot(*w, "DialogPrev-toolbar").isEmpty());

    ASSERT_TRUE(w->_ViewCustomize_Action());
    QDialog *sheet = nullptr;
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
        sheet = w->NativeWindow()->findChild<QDialog *>("ToolbarCustomization");
        return sheet && sheet->isVisible();
    }));
    auto choose = [&](const char *list, const QString &id) {
        auto *widget = sheet->findChild<QListWidget *>(list);
        for (int i = 0; widget && i < widget->count(); ++i)
            if (widget->item(i)->data(Qt::UserRole).toString() == id)
                widget->setCurrentRow(i);
    };
    auto press = [&](const char *button) { sheet->findChild<QPushButton *>(button)->click(); };
    // Out go the check loops and the tone items, in come back, next, crop
    // and the mirrors; the icons alone, so that all of them show.
    for (const char *name : {"checkall", "uncheckall", "bw", "sepia", "contrast"}) {
        choose("CurrentItems", ToolbarItemId(name));
        press("PushRemove");
    }
    for (const char *name : {"back", "next", "crop", "horizontal", "vertical"}) {
        choose("AllowedItems", ToolbarItemId(name));
        press("PushAdd");
    }
    sheet->findChild<QComboBox *>("PopShow")->setCurrentIndex(1);
    TestSupport::ProcessEvents(50);
    EXPECT_FALSE(TestSupport::SaveScreenshot(sheet, "DialogPrev-toolbar-customising").isEmpty());
    press("PushDone");
    TestSupport::ProcessEvents(50);
    const QStringList shown = Shown();
    for (const char *name : {"back", "next", "crop", "horizontal", "vertical"})
        EXPECT_TRUE(shown.contains(ToolbarItemId(name))) << name;
    EXPECT_FALSE(shown.contains(ToolbarItemId("sepia")));
    EXPECT_FALSE(TestSupport::SaveScreenshot(*w, "DialogPrev-toolbar-customised").isEmpty());

    // The arrangement outlives the window.
    w->Close();
    DialogPrev();
    EXPECT_EQ(Shown(), shown);
}

// The inner half of the test below, run on a private session bus where the
// stand-in notification service runs; DISABLED_ keeps it out of every other
// run.
TEST_F(BrowserWindowToolbar, DISABLED_Step2InsideTheSession) {
    const QString log = qEnvironmentVariable("VG_NOTIFICATIONS_LOG");
    if (log.isEmpty())
        GTEST_SKIP() << "run by BrowserWindowToolbarSession.Step2MakesTheGalleryThenEnablesStep3";
    // The notices go to the desktop's service, as in the program.
    ZuvuroErreurs::SetNotificationSink(nullptr);
    VignoraApp app;
    app.Event_Open();
    Ref<DialogPrevWindow> w = OpenPhotos();
    ASSERT_TRUE(Action("step2")->isEnabled()) << "the folder reader enables it";
    EXPECT_FALSE(Action("step3")->isEnabled());
    auto notified = [&](const QString &name) {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) &&
               QString::fromUtf8(file.readAll()).contains("\t" + name + "\n");
    };
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return notified("Folder read"); }, 20000));

    Click("step2");
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return notified("Make all completed"); }, 60000))
        << alerts.join("\n").toStdString();
    EXPECT_TRUE(Action("step3")->isEnabled());
    ASSERT_TRUE(ZuvuroFichiers::index);
    EXPECT_TRUE(ZuvuroFichiers::index->Exists())
        << ZuvuroFichiers::index->AbsolutePath().toStdString();
    EXPECT_TRUE(ZuvuroFichiers::index->AbsolutePath().startsWith(Photos()));
    // The pictures are still there; one the run wrote anew (as the resizing
    // of the pages makes a JPEG of the PNG) keeps its original aside.
    for (const char *name : {"a.jpg", "b.jpg", "c.png", "d.jpg", "e.jpg"})
        EXPECT_TRUE(QFile::exists(Photo(name)) || QFile::exists(Photo("originals/") + name))
            << name << ": " << TestSupport::Entries(Photos()).join(",").toStdString();
    // The list shows the pictures as they now are, the JPEG in place of the
    // PNG it replaced.
    ASSERT_FALSE(QFile::exists(Photo("c.png")));
    EXPECT_EQ(ListNames(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    EXPECT_EQ(ItemNames(), ListNames());
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    w->Close(true);
    app.Event_Close();
}

TEST(BrowserWindowToolbarSession, Step2MakesTheGalleryThenEnablesStep3) {
    for (const char *tool : {"dbus-run-session", "gdbus"})
        if (!TestSupport::HasTool(QString::fromLatin1(tool)))
            GTEST_SKIP() << tool << " is not installed";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString log = tmp.path() + "/notifications.log";
    const PrivateBus::Result run = PrivateBus::RunInner(
        "BrowserWindowToolbar.DISABLED_Step2InsideTheSession", "org.freedesktop.Notifications",
        {{"LOG", log}, {"VG_NOTIFICATIONS_LOG", log}});
    ASSERT_EQ(run.exitCode, 0) << run.trace.toStdString();
    EXPECT_TRUE(run.trace.contains("[  PASSED  ] 1 test")) << run.trace.toStdString();
}

// At the least width the items that do not fit are offered in a menu, which
// leaves the tabs and the list uncovered; captions show their "&" as written
// (the French "N&B" alike).
TEST_F(BrowserWindowToolbar, ItemsThatDoNotFitAreInAMenuAndAmpersandsShow) {
    Ref<DialogPrevWindow> w = OpenPhotos();
    w->SetWidth(700);
    TestSupport::ProcessEvents();
    QToolBar *bar = Bar();
    ASSERT_TRUE(bar);
    const int height = bar->height();
    auto *more = bar->findChild<QToolButton *>("qt_toolbar_ext_button");
    ASSERT_TRUE(more);
    ASSERT_TRUE(more->isVisible()) << "22 items do not fit in 700 pixels";
    QStringList offered;
    for (const Offered &entry : MenuOfHiddenItems())
        if (entry.id != "-")
            offered << entry.id;
    EXPECT_EQ(bar->height(), height) << "no extra rows over the window";
    EXPECT_TRUE(offered.contains(ToolbarItemId("bw"))) << offered.join(",").toStdString();
    for (const QString &id : offered) {
        QWidget *button = bar->widgetForAction(Action(id.section('.', -1)));
        EXPECT_TRUE(!button || !button->isVisible()) << id.toStdString() << " is shown already";
    }
    QAction *bw = Action("bw");
    ASSERT_TRUE(bw);
    EXPECT_EQ(bw->iconText(), "B&&W") << "shown as B&W, without a mnemonic";
}

// The menu of the items that do not fit, in either language: every item has
// an access key and no two share one, with the default items and with every
// item the window offers (where the captions' own keys meet, a free letter
// of the caption stands in).
TEST_F(BrowserWindowToolbar, TheMenuOfHiddenItemsHasAnAccessKeyForEachItem) {
    for (const char *language : {"en", "fr"})
        for (const bool everyItem : {false, true}) {
            SCOPED_TRACE(std::string(language) + (everyItem ? ", every item" : ", the defaults"));
            Localization::SetLanguage(language);
            Ref<DialogPrevWindow> w = DialogPrev();
            if (everyItem)
                for (const QString &id : TestSupport::BrowserAllowedIdentifiers())
                    if (!Shown().contains(id))
                        Toolbar()->AppendItem(id);
            w->SetWidth(700);
            TestSupport::ProcessEvents();
            QStringList entries;
            for (const Offered &entry : MenuOfHiddenItems())
                if (entry.id != "-")
                    entries << entry.text;
            EXPECT_GE(entries.size(), everyItem ? 17 : 10) << entries.join(", ");
            std::map<QChar, QString> taken;
            for (const QString &entry : entries) {
                const QChar key = AccessKeys::Key(entry);
                EXPECT_TRUE(key.isLetterOrNumber()) << entry << " has no key";
                const auto [at, fresh] = taken.emplace(key, entry);
                EXPECT_TRUE(fresh)
                    << entry << " and " << at->second << " share the key " << QString(key);
            }
            w->Close(true);
            ASSERT_TRUE(TestSupport::CloseAllWindows());
            QFile::remove(ConfigHome() + "/org.vignora.Vignora.plist");
        }
    Localization::SetLanguage("en");
}

// In the menu of the items that do not fit, Delete (which moves the picture
// to the Trash at once) comes last, after a separator: arrowing down from
// Save and Restore never lands on it.
TEST_F(BrowserWindowToolbar, DeleteStandsLastAndApartInTheMenuOfHiddenItems) {
    Ref<DialogPrevWindow> w = OpenPhotos();
    w->SetWidth(700);
    TestSupport::ProcessEvents();
    QToolBar *bar = Bar();
    ASSERT_TRUE(bar);
    auto *more = bar->findChild<QToolButton *>("qt_toolbar_ext_button");
    ASSERT_TRUE(more && more->isVisible());
    QWidget *deleteButton = bar->widgetForAction(Action("delete"));
    ASSERT_TRUE(!deleteButton || !deleteButton->isVisible()) << "Delete fits in 700 pixels";
    QStringList offered;
    for (const Offered &entry : MenuOfHiddenItems())
        offered << entry.id.section('.', -1);
    const std::string seen = offered.join(",").toStdString();
    ASSERT_GE(offered.size(), 3) << seen;
    EXPECT_EQ(offered.last(), "delete") << seen;
    EXPECT_EQ(offered.at(offered.size() - 2), "-") << seen;
    EXPECT_EQ(offered.count("delete"), 1) << seen;
    for (const char *before : {"save", "restore"})
        if (offered.contains(before))
            EXPECT_LT(offered.indexOf(before), offered.size() - 2) << before << " in " << seen;
}

// A listener hears every button of the toolbar by its caption, also while
// the buttons show only their pictures.
TEST_F(BrowserWindowToolbar, EveryButtonIsSpokenByItsCaptionAlsoWithoutLabels) {
    Ref<DialogPrevWindow> w = DialogPrev();
    ASSERT_TRUE(Toolbar());
    Toolbar()->SetDisplayMode(::Toolbar::IconOnly);
    TestSupport::ProcessEvents();
    int spoken = 0;
    for (QAction *action : Bar()->actions()) {
        auto *button = qobject_cast<QToolButton *>(Bar()->widgetForAction(action));
        if (action->isSeparator() || !button)
            continue;
        SCOPED_TRACE(action->objectName().toStdString());
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(a);
        const QString name = a->text(QAccessible::Name);
        EXPECT_FALSE(name.trimmed().isEmpty());
        EXPECT_EQ(name, action->iconText().replace("&&", "&"));
        ++spoken;
    }
    EXPECT_GT(spoken, 10);
}

// Ctrl+F5 takes the keyboard to the toolbar: the arrows go from item to
// item (the overflow button last), Space and Return click the item, Escape
// gives the focus back to the list.
TEST_F(BrowserWindowToolbar, TheKeyboardReachesTheToolbar) {
    Ref<DialogPrevWindow> w = OpenPhotos();
    w->SetWidth(700);
    TestSupport::ProcessEvents();
    QToolBar *bar = Bar();
    ASSERT_TRUE(bar);
    QWidget *list = w->ListPreview->Tree();
    w->NativeWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->NativeWindow()));
    list->setFocus();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return list->hasFocus(); }));
    auto focused = [] { return qobject_cast<QToolButton *>(QApplication::focusWidget()); };
    QTest::keyClick(list, Qt::Key_F5, Qt::ControlModifier);
    ASSERT_TRUE(focused()) << "a toolbar item has the focus";
    QToolButton *first = focused();
    QStringList reached;
    for (int i = 0; i < 30 && focused(); ++i) {
        reached << (focused()->defaultAction() ? focused()->defaultAction()->objectName()
                                               : focused()->objectName());
        QTest::keyClick(focused(), Qt::Key_Right);
        if (focused() == first)
            break;
    }
    for (QToolButton *b : bar->findChildren<QToolButton *>())
        EXPECT_TRUE(!b->isVisible() || b->x() >= first->x()) << "the first item is the leftmost";
    EXPECT_TRUE(reached.contains(ToolbarItemId("step2"))) << reached.join(",").toStdString();
    EXPECT_EQ(reached.last(), "qt_toolbar_ext_button") << reached.join(",").toStdString();
    QTest::keyClick(focused(), Qt::Key_Left);
    EXPECT_EQ(focused()->objectName(), "qt_toolbar_ext_button");

    // Return on an item runs it.
    while (focused() && focused()->defaultAction() != Action("uncheckall"))
        QTest::keyClick(focused(), Qt::Key_Right);
    ASSERT_TRUE(focused());
    ASSERT_TRUE(w->ListPreview->CellCheck(0, 0));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !w->ListPreview->CellCheck(0, 0); }));
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_TRUE(list->hasFocus()) << "the focus went back to the list";
}

// In the customisation sheet, in either language, every button, the check
// box and every label carries an access key, no two the same; Alt and a
// label's key take the keyboard to the list or pop-up it names.
TEST_F(BrowserWindowToolbar, EveryCaptionOfTheCustomizerHasItsOwnAccessKey) {
    for (const char *language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        Localization::SetLanguage(language);
        Ref<DialogPrevWindow> w = DialogPrev();
        w->Show();
        ASSERT_TRUE(w->_ViewCustomize_Action());
        QDialog *sheet = nullptr;
        ASSERT_TRUE(TestSupport::WaitUntil([&] {
            sheet = w->NativeWindow()->findChild<QDialog *>("ToolbarCustomization");
            return sheet && sheet->isVisible();
        }));
        std::map<QChar, QString> taken;
        auto keyed = [&](const QString &caption) {
            const QChar key = AccessKeys::Key(caption);
            EXPECT_TRUE(key.isLetterOrNumber()) << caption << " has no access key";
            const auto [at, fresh] = taken.emplace(key, caption);
            EXPECT_TRUE(fresh) << caption << " and " << at->second << " share the key "
                               << QString(key);
            return key;
        };
        for (QAbstractButton *button : sheet->findChildren<QAbstractButton *>())
            keyed(button->text());
        const QList<QLabel *> labels = sheet->findChildren<QLabel *>();
        EXPECT_EQ(labels.size(), 3);
        for (QLabel *label : labels) {
            const QChar key = keyed(label->text());
            ASSERT_TRUE(label->buddy()) << label->text() << " names no control";
            QTest::keyClick(sheet, key.toLatin1(), Qt::AltModifier);
            EXPECT_TRUE(TestSupport::WaitUntil([&] { return label->buddy()->hasFocus(); }))
                << "Alt+" << QString(key) << " did not reach what " << label->text() << " names";
        }
        sheet->findChild<QPushButton *>("PushDone")->click();
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return !sheet->isVisible(); }));
        w->Close(true);
        ASSERT_TRUE(TestSupport::CloseAllWindows());
    }
    Localization::SetLanguage("en");
}

// In the customisation sheet Return is Done's, wherever the keyboard is:
// it never presses the button that has the focus (Defaults would put the
// default items back).
TEST_F(BrowserWindowToolbar, ReturnInTheCustomizerIsDone) {
    Ref<DialogPrevWindow> w = OpenPhotos();
    ASSERT_TRUE(w->_ViewCustomize_Action());
    QDialog *sheet = nullptr;
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
        sheet = w->NativeWindow()->findChild<QDialog *>("ToolbarCustomization");
        return sheet && sheet->isVisible();
    }));
    auto *allowed = sheet->findChild<QListWidget *>("AllowedItems");
    for (int i = 0; i < allowed->count(); ++i)
        if (allowed->item(i)->data(Qt::UserRole).toString() == ToolbarItemId("crop"))
            allowed->setCurrentRow(i);
    auto *add = sheet->findChild<QPushButton *>("PushAdd");
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Space);
    ASSERT_TRUE(Shown().contains(ToolbarItemId("crop")));
    auto *defaults = sheet->findChild<QPushButton *>("PushDefaults");
    defaults->setFocus();
    QTest::keyClick(defaults, Qt::Key_Return);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !sheet->isVisible(); })) << "Done closed it";
    EXPECT_TRUE(Shown().contains(ToolbarItemId("crop"))) << "the defaults were not put back";
}
