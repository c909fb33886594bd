// The drawer's command buttons (Tools, Copyright, Quicktime) and the inputs
// beside them: what each sends on the open folder, what it marks, how a
// refusal is told, the creator menu and drops, the default buttons.
#include "core/host/ZuvuroErreurs.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/DragItem.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/UpDownArrows.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/host/TestHost.h"
#include "ui/drawer/FloatSettings.h"
#include "ui/drawer/MoviePage.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ButtonCase {
    const char *Button;
    // The %1 stands for the folder's path. The text in brackets is the argument and matches what
    // OpenFolder puts into the fields.
    const char *Sent; // after the folder's path
    // Whether pressing the button sets both DirtyDoc and the window's modified flag.
    bool Marks;
};

const ButtonCase kButtons[] = {
    {"PushRenommer", "VgNa/RIMG %1 [NAME=Holiday]", true},
    {"PushCreatorType", "VgNa/CCRE %1 [CREA=8BIM]", true},
    {"PushRemoveIcons", "VgNa/ERIC %1", true},
    {"PushAddIcons", "VgNa/MKIC %1", false},
    {"PushResizeAll", "VgNa/RSZI %1", true},
    {"PushRestoreAllImages", "VgNa/RORG %1", true},
    {"PushCopyright", "VgNa/MKCP %1 [NAME=(c) Ann]", false},
    {"PushButtonQuicktime1", "VgNa/MKQT %1", false},
};

class DrawerCommands : public ::testing::Test {
  protected:
    // The host and the settings are shared by the whole process, so both are reset before the
    // drawer is filled from them.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        host().Reset();
        SettingsRegistry::AssignDefaults(SettingsRegistry::Defaults::Gallery);
        ZuvuroStrings::SelectedSettingsNumber = 0;
        ZuvuroFichiers::SelectedFolder = nullptr;
        ZuvuroStrings::Crea.clear();
        drawer_ = FloatSettings();
        drawer_->ShowSettings();
    }
    void TearDown() override {
        ZuvuroFichiers::SelectedFolder = nullptr;
        // TearDown also runs when SetUp stopped at its first check, and then no drawer has been
        // made.
        if (drawer_)
            drawer_->Close(true);
    }
    // A reference to the one shared host, so what a test sets through it is what the drawer meets.
    static TestSupport::TestHost &host() { return TestSupport::TheTestHost(); }
    // The refill fills the fields: the folder's name, its creator, the mark.
    void OpenFolder() {
        ASSERT_TRUE(QDir(dir_.path()).mkdir("Holiday"));
        // The folder, the creator and the text must be set before the refill, because the refill
        // is what copies them into the fields. The two checks after it stop the helper if the
        // fields do not hold what the command table expects.
        ZuvuroFichiers::SelectedFolder = GetFolderItem(dir_.filePath("Holiday"));
        ZuvuroStrings::Crea = QStringLiteral("8BIM");
        ZuvuroFichiers::CopyrightString = QStringLiteral("(c) Ann");
        drawer_->ShowSettings();
        ASSERT_EQ(field("EditNomImages")->Text(), "Holiday");
        ASSERT_EQ(field("EditCreator")->Text(), "8BIM");
        // Cleared last, so that filling the drawer cannot be mistaken for the effect of a button.
        ZuvuroStrings::DirtyDoc = false;
        host().Modified = false;
        host().SentCommands.clear();
    }
    EditField *field(const char *name) { return drawer_->Get<EditField>(name); }
    PushButton *button(const char *name) { return drawer_->Get<PushButton>(name); }
    int settingsRow() { return drawer_->Get<PopupMenu>("PopupSettings")->ListIndex(); }

    QTemporaryDir dir_;
    Ref<FloatSettingsWindow> drawer_;
};

} // namespace

// No folder open: each button says so, naming its command (the stand-in
// host names a command by its code), and sends and marks nothing.
TEST_F(DrawerCommands, NoFolderOpenIsSaidAndNothingIsSentOrMarked) {
    QStringList alerts;
    // The sink refers to the local list, so it is taken out again before the test ends.
    ZuvuroErreurs::SetAlertSink(
        [&](const QString &heading, const QString &text) { alerts << heading + "|" + text; });
    for (const ButtonCase &c : kButtons) {
        alerts.clear();
        button(c.Button)->Action();
        // The code is cut out of the table's text: from "VgNa/RIMG %1 [NAME=Holiday]" the part
        // before the first space is "VgNa/RIMG", and what follows the slash is "RIMG".
        const QString code = QString::fromLatin1(c.Sent).section(' ', 0, 0).section('/', 1);
        // Comparing whole lists also demands that exactly one alert is shown.
        EXPECT_EQ(alerts, QStringList{ZuvuroErreurs::AlertHeading("SNDCMD") + "|" + code + ": " +
                                      ZuvuroErreurs::ErreurNoFolderOpen()})
            << c.Button;
        EXPECT_TRUE(host().SentCommands.isEmpty()) << c.Button;
        EXPECT_FALSE(ZuvuroStrings::DirtyDoc) << c.Button;
        EXPECT_FALSE(host().Modified) << c.Button;
    }
    ZuvuroErreurs::SetAlertSink(nullptr);
}

TEST_F(DrawerCommands, EachButtonSendsItsCommandOnTheOpenFolder) {
    OpenFolder();
    const QString path = ZuvuroFichiers::SelectedFolder->AbsolutePath();
    for (const ButtonCase &c : kButtons) {
        SCOPED_TRACE(c.Button);
        // The flags stay set once a button has set them, so without this a button that marks
        // nothing would seem to mark after one that does.
        ZuvuroStrings::DirtyDoc = false;
        host().Modified = false;
        host().SentCommands.clear();
        button(c.Button)->Action();
        // The path replaces %1, and the list must hold this one command and no other.
        EXPECT_EQ(host().SentCommands, QStringList{QString::fromUtf8(c.Sent).arg(path)});
        EXPECT_EQ(ZuvuroStrings::DirtyDoc, c.Marks);
        EXPECT_EQ(host().Modified, c.Marks) << "the window's modified mark";
        // Running a command changes no setting: the set stays chosen.
        EXPECT_EQ(settingsRow(), 0);
    }
    // An empty name and an empty creator are sent as they are.
    field("EditNomImages")->SetText(QString());
    // Emptying the fields must not suppress the command: the brackets are still sent, with nothing
    // after the equals sign.
    field("EditCreator")->SetText(QString());
    host().SentCommands.clear();
    button("PushRenommer")->Action();
    button("PushCreatorType")->Action();
    EXPECT_EQ(host().SentCommands,
              (QStringList{"VgNa/RIMG " + path + " [NAME=]", "VgNa/CCRE " + path + " [CREA=]"}));
}

TEST_F(DrawerCommands, ARefusedCommandTellsWhy) {
    OpenFolder();
    // The host now refuses whatever is sent and gives the reason below, which the dialog has to
    // pass on.
    host().CommandAnswer = false;
    host().CommandRefusal = QStringLiteral("\"NAME\" must be one file name");
    // Prepared before the button is pressed, because the dialog opens during the action.
    auto answer = TestSupport::AnswerNextDialog("OK");
    button("PushRenommer")->Action();
    // Ends on a time-out as well, so a dialog that never comes fails the next check and does not
    // hang the test.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return answer->Answered || answer->TimedOut; }));
    EXPECT_TRUE(answer->Answered);
    // The fixed sentence comes first and the host's own reason on the line after it.
    EXPECT_TRUE(answer->Texts.join(" ").contains(
        "The command could not be sent to the program.\n\"NAME\" must be one file name"))
        << answer->Texts.join("|").toStdString();
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc) << "the mark made before sending stays";
}

TEST_F(DrawerCommands, CreatorMenuAndDropsFillTheCreatorField) {
    ZuvuroStrings::DirtyDoc = false;
    auto *codes = drawer_->Get<PopupMenu>("PopupMenuCreator");
    // Row 3 is the entry for 8BIM. The menu only hands its text to the field and then returns to
    // -1.
    codes->SetListIndex(3);
    EXPECT_EQ(field("EditCreator")->Text(), "8BIM");
    EXPECT_EQ(codes->ListIndex(), -1) << "the menu shows no choice of its own";
    field("EditCreator")->SetText("ab");
    EXPECT_EQ(codes->ListIndex(), -1);

    // A dropped file gives its own creator; a drop without a file, none.
    const QString page = dir_.filePath("page.html");
    QFile f(page);
    // Opening for writing and closing again leaves an empty file, which is enough to carry a
    // creator.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Ref<FolderItem> item = GetFolderItem(page);
    // Where the creator cannot be stored with the file this answers false, and the drop check is
    // passed over.
    if (item->SetMacCreator("MOSS")) {
        DragItem drop = DragItem::FromPaths({page});
        field("EditCreator")->DropObject(drop, 0);
        EXPECT_EQ(field("EditCreator")->Text(), "MOSS");
    }
    DragItem text = DragItem::FromText("hello");
    // The field held text before, so this shows that a drop without a file empties it and does not
    // put "hello" there.
    field("EditCreator")->DropObject(text, 0);
    EXPECT_EQ(field("EditCreator")->Text(), QString());
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc) << "neither writes a setting";

    // The base name takes dropped text whole.
    DragItem name = DragItem::FromText("Trip 2026");
    field("EditNomImages")->DropObject(name, 0);
    EXPECT_EQ(field("EditNomImages")->Text(), "Trip 2026");
    // The room taken by small is kept free within 254 characters: if it had four, the limit would
    // be 250.
    EXPECT_EQ(field("EditNomImages")->LimitText(), 254 - int(ZuvuroStrings::small.size()));
}

TEST_F(DrawerCommands, AFieldWithFocusMakesItsButtonTheDefault) {
    const std::pair<const char *, const char *> pairs[] = {{"EditNomImages", "PushRenommer"},
                                                           {"EditCreator", "PushCreatorType"},
                                                           {"EditTailleAll", "PushResizeAll"},
                                                           {"EditCopyright", "PushCopyright"}};
    for (const auto &[name, push] : pairs) {
        // The focus events are called directly, so the result does not depend on the window really
        // having the focus. Losing the focus has to take the default away again, or two buttons
        // could claim it.
        field(name)->GotFocus();
        EXPECT_TRUE(button(push)->Default()) << name;
        field(name)->LostFocus();
        EXPECT_FALSE(button(push)->Default()) << name;
    }
}

// Each step gives a start, a direction and the result. From -5 the up arrow goes to 0 and not to
// -4, and at 0 the down arrow stays there; 900 and 7 are ordinary steps by one.
TEST_F(DrawerCommands, ResizeArrowsStepTheSizeWithinItsBounds) {
    auto *arrows = drawer_->Get<UpDownArrows>("DimensionArrowsAll");
    const struct {
        int From;
        bool Up;
        int To;
    } steps[] = {{-5, true, 0}, {0, false, 0}, {900, true, 901}, {7, false, 6}};
    for (const auto &s : steps) {
        ZuvuroStrings::TailleAll = s.From;
        {
            // The start value is put into the field as a fill and not as a user's change, so that
            // -5 can stand there. The inner braces end this before the arrow is pressed, whose
            // change must count.
            WarmingUpScope warming(*drawer_);
            field("EditTailleAll")->SetText(QString::number(s.From));
        }
        ZuvuroStrings::DirtyDoc = false;
        s.Up ? arrows->Up() : arrows->Down();
        EXPECT_EQ(ZuvuroStrings::TailleAll, s.To) << s.From;
        EXPECT_EQ(field("EditTailleAll")->Text(), QString::number(s.To));
        // The arrows mark nothing themselves: the field's change does.
        EXPECT_EQ(ZuvuroStrings::DirtyDoc, s.From != s.To) << s.From;
    }
}

// A value above the limit is cut down in the setting and in the field alike, so the user sees what
// is stored. An emptied field is stored empty and is not replaced by a number.
TEST_F(DrawerCommands, FramesPerEffectAreKeptToWhatAMovieCanTake) {
    field("EditFramePerEffect")->SetText("25");
    EXPECT_EQ(ZuvuroStrings::QuicktimeFramePerEffect, "25");
    field("EditFramePerEffect")->SetText(QString());
    EXPECT_EQ(ZuvuroStrings::QuicktimeFramePerEffect, QString()) << "stored as typed";
    field("EditFramePerEffect")->SetText("99999");
    EXPECT_EQ(ZuvuroStrings::QuicktimeFramePerEffect,
              QString::number(MoviePage::MostFramesPerEffect));
    EXPECT_EQ(field("EditFramePerEffect")->Text(), QString::number(MoviePage::MostFramesPerEffect));
}
