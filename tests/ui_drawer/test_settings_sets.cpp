// Settings sets in the drawer: listing, choosing, saving and removing, each
// against the files on disk, and the text editor that asks for a name.
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "persistence/FileTypeSetup.h"
#include "tests/support/FormCheck.h"
#include "tests/support/GuiHarness.h"
#include "tests/ui_drawer/DrawerTestSupport.h"
#include "ui/drawer/Editor.h"
#include "ui/drawer/FloatSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using DrawerTest::AllSettings;
using DrawerTest::TypeInNextEditor;

// Each test gets a temporary home of its own, so sets saved by one test are not listed in the next
// and the user's own sets are not touched.
class SettingsSets : public ::testing::Test {
  protected:
    // The two environment variables are set before the file types are registered and the drawer is
    // made, so that whatever looks up the data folder finds the temporary one. If the folder could
    // not be made, the fatal check keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home_.path() + "/data").toUtf8());
        QDir().mkpath(home_.path() + "/data");
        ZuvuroFichiers::RegisterFileTypes();
        ZuvuroFichiers::SettingsParDefaut();
        ZuvuroStrings::SelectedSettingsNumber = 0;
        ZuvuroStrings::SelectedSettingsName = QStringLiteral("Default");
        drawer_ = FloatSettings();
        drawer_->ShowSettings();
        drawer_->Show();
    }
    void TearDown() override { drawer_->Close(true); }

    // For "Portraits" this gives data/vignora/VignoraPlugins/Settings/Portraits.vgs under the
    // temporary home. It is built independently of the drawer, so the tests also check where sets
    // are kept.
    QString SetPath(const QString &name) const {
        return home_.path() + "/data/vignora/VignoraPlugins/Settings/" + name + ".vgs";
    }
    PopupMenu *Sets() { return drawer_->Get<PopupMenu>("PopupSettings"); }
    // Rows move when a set is added or the custom row comes and goes, so tests look a set up by
    // name each time. The first match counts; -1 means that no row has the name.
    int RowOf(const QString &name) {
        for (int i = 0; i < Sets()->ListCount(); ++i)
            if (Sets()->List(i) == name)
                return i;
        return -1;
    }

    // Members are destroyed in reverse order, so the drawer is released before this folder is
    // deleted.
    QTemporaryDir home_;
    Ref<FloatSettingsWindow> drawer_;
};

// Built directly and not through EditorEdit, so the form can be compared with its table without an
// answer having to be typed.
TEST(TextEditors, BuiltFromTheirTables) {
    for (bool oneLine : {false, true}) {
        auto editor = std::make_shared<EditorWindow>(oneLine);
        editor->Create();
        EXPECT_TRUE(TestSupport::CheckBuiltForm(*editor, EditorWindow::Table(oneLine),
                                                oneLine ? "EditorLine" : "Editor"));
        editor->Close(true);
    }
}

// TypeInNextEditor has to come before the call that opens the editor, because that call returns
// only once the editor has been answered. A second argument of false answers with Cancel, and then
// the value passed in must come back unchanged.
TEST(TextEditors, AnswerTheTextAfterOkAndTheValueAfterCancel) {
    Ref<FloatSettingsWindow> drawer = FloatSettings();
    drawer->Show();
    // What the helper saw is read through this pointer after the editor has closed.
    auto seen = TypeInNextEditor("line one\nline two");
    EXPECT_EQ(EditorEdit("old", "Title", "Remark", drawer.raw()), "line one\nline two");
    EXPECT_EQ(seen->Spoken, "Title") << "named for a screen reader by what it edits";
    TypeInNextEditor("index2.html");
    EXPECT_EQ(EditorLineEdit("index.html", "Title", "Remark", drawer.raw()), "index2.html");
    TypeInNextEditor("thrown away", false);
    EXPECT_EQ(EditorLineEdit("kept", "Title", "Remark", drawer.raw()), "kept");
    drawer->Close(true);
}

TEST_F(SettingsSets, SavingWritesTheSetFileAndAnExistingNameAsksFirst) {
    ZuvuroStrings::NumberColumns = 7;
    // Puts the drawer in the changed state first, so that the disabled save button below is a
    // result of saving.
    drawer_->MakeSettingsWindowModified(true);
    TypeInNextEditor("Portraits");
    drawer_->BevelSaveSettings_Action();
    ASSERT_TRUE(QFile::exists(SetPath("Portraits")));
    // The file is read with the sqlite3 command-line tool and not with the program's own code, so
    // the tool must be installed for this test. It prints the number in decimal, which is why the
    // text is converted before it is compared.
    QProcess sqlite;
    sqlite.start("sqlite3", {SetPath("Portraits"), "PRAGMA application_id;"});
    ASSERT_TRUE(sqlite.waitForFinished());
    EXPECT_EQ(sqlite.readAllStandardOutput().trimmed().toLongLong(), 0x56674E73)
        << "the settings-set type code";
    const int row = RowOf("Portraits");
    // Row 0 is the default entry and -1 means not listed, so one comparison rules out both.
    ASSERT_GT(row, 0);
    EXPECT_EQ(Sets()->ListIndex(), row);
    EXPECT_EQ(ZuvuroStrings::SelectedSettingsNumber, row);
    EXPECT_EQ(ZuvuroStrings::SelectedSettingsName, "Portraits");
    EXPECT_FALSE(drawer_->Get<BevelButton>("BevelSaveSettings")->Enabled());
    EXPECT_TRUE(drawer_->Get<BevelButton>("BevelRemoveSettings")->Enabled());

    // The same name again: No keeps the file as it was.
    const QByteArray before = [&] {
        // The whole content is kept, because a comparison byte by byte notices a rewrite that the
        // file's mere existence would hide.
        QFile f(SetPath("Portraits"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // A different value from the 7 saved above, so that an overwrite in spite of "No" would change
    // the file.
    ZuvuroStrings::NumberColumns = 2;
    std::shared_ptr<TestSupport::DialogAnswer> question;
    // The question follows the editor, so its answer is prepared from within the editor's
    // callback. The pointer stays null if the callback never runs, which the ASSERT below catches
    // before it is used.
    TypeInNextEditor("Portraits", true, [&] { question = TestSupport::AnswerNextDialog("No"); });
    drawer_->BevelSaveSettings_Action();
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->Answered);
    QFile after(SetPath("Portraits"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

// Four ways to be more or less than a plain file name: a leading dot, a path separator, the parent
// folder, and a control character.
TEST_F(SettingsSets, NamesAreOneFileNameWithoutALeadingDot) {
    for (const char *name : {".hidden", "a/b", "..", "Por\ttraits"}) {
        std::shared_ptr<TestSupport::DialogAnswer> alert;
        TypeInNextEditor(name, true, [&] { alert = TestSupport::AnswerNextDialog("Ok"); });
        drawer_->BevelSaveSettings_Action();
        ASSERT_TRUE(alert) << name;
        EXPECT_TRUE(alert->Answered) << name << ": the refusal is shown";
    }
    // Hidden files are listed too, since a file saved under the first name would otherwise go
    // unnoticed. A folder that was never made also lists as empty.
    EXPECT_TRUE(QDir(home_.path() + "/data/vignora/VignoraPlugins/Settings")
                    .entryList(QDir::Files | QDir::Hidden)
                    .isEmpty());
}

// Saves 7 columns, moves to other values so that the custom row appears, then chooses the set
// again and expects settings and controls to follow.
TEST_F(SettingsSets, ChoosingASetRefillsTheControls) {
    ZuvuroStrings::NumberColumns = 7;
    TypeInNextEditor("Wide");
    drawer_->BevelSaveSettings_Action();
    ZuvuroStrings::NumberColumns = 3;
    drawer_->ShowSettings();
    drawer_->Get<PopupMenu>("PopColumns")->SetListIndex(1); // a change: custom row
    ASSERT_EQ(Sets()->ListIndex(), 1);
    // The row is looked up while the custom row is still listed. Once that row goes, the sets
    // after it move up by one, so the checks below look the row up again.
    Sets()->SetListIndex(RowOf("Wide"));
    EXPECT_EQ(ZuvuroStrings::NumberColumns, 7);
    // The rows count from 0 and the columns from 1, so 7 columns are row 6.
    EXPECT_EQ(drawer_->Get<PopupMenu>("PopColumns")->ListIndex(), 6);
    EXPECT_EQ(RowOf("Custom"), -1) << "the custom row goes";
    EXPECT_EQ(ZuvuroStrings::SelectedSettingsNumber, RowOf("Wide"));
    EXPECT_EQ(Sets()->ListIndex(), RowOf("Wide"));
}

TEST_F(SettingsSets, RemovingMovesTheFileToTheTrash) {
    EXPECT_FALSE(drawer_->Get<BevelButton>("BevelRemoveSettings")->Enabled())
        << "the default row cannot be removed";
    TypeInNextEditor("Portraits");
    drawer_->BevelSaveSettings_Action();
    ASSERT_TRUE(QFile::exists(SetPath("Portraits")));
    // Removing acts on the chosen set, which is the one just saved.
    drawer_->BevelRemoveSettings_Action();
    EXPECT_FALSE(QFile::exists(SetPath("Portraits")));
    // On a freedesktop system the trash keeps the file under files and a note with its origin
    // under info, both with the same base name.
    const QString trash = home_.path() + "/data/Trash/";
    EXPECT_TRUE(QFile::exists(trash + "files/Portraits.vgs"));
    EXPECT_TRUE(QFile::exists(trash + "info/Portraits.vgs.trashinfo"));
    EXPECT_EQ(RowOf("Portraits"), -1);
    // The settings in use outlive their file but no longer belong to a stored set, so the custom
    // row is chosen and saving is possible again.
    EXPECT_EQ(Sets()->ListIndex(), 1);
    EXPECT_EQ(ZuvuroStrings::SelectedSettingsName, "Custom");
    EXPECT_FALSE(drawer_->Get<BevelButton>("BevelRemoveSettings")->Enabled())
        << "nor can the custom row";
    EXPECT_TRUE(drawer_->Get<BevelButton>("BevelSaveSettings")->Enabled());
}

TEST_F(SettingsSets, AStoredSetNoRowShowsLeavesTheSettingsAlone) {
    // A fresh install, a removed set, a name stored in the other language.
    ZuvuroStrings::NumberColumns = 9;
    ZuvuroStrings::SelectedSettingsNumber = 3;
    ZuvuroStrings::SelectedSettingsName = QStringLiteral("Gone");
    // Taken after the three writes, so it holds the unmatched number and name's surroundings as
    // the refill finds them.
    const auto before = AllSettings();
    drawer_->ShowSettings();
    EXPECT_EQ(AllSettings(), before);
    EXPECT_EQ(Sets()->ListIndex(), 1);
    EXPECT_EQ(Sets()->List(1), "Custom");
}

} // namespace
