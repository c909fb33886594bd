/*
 * Drives the modal question and file dialogs of ZuvuroInterface, and its reading of creator codes,
 * and checks what each call hands back. A dialog call returns only once its dialog is closed, so
 * the tests first arm a helper that will answer the next dialog, then make the call, then read the
 * helper's record. The asking tests compare button numbers and whether somebody can be asked. The
 * others work in temporary folders and compare paths, names and four-letter codes.
 */
#include "core/host/Questions.h"
#include "core/images/FolderLoader.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/Window.h"
#include "tests/support/GuiHarness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {
// Serves only as the parent that the sheet rows pass to AskUserWithin.
class OwnerWindow : public Window {
  protected:
    void Layout() override {
        SetName(QStringLiteral("DialogPrev"));
        SetSize(400, 300);
    }
};
} // namespace

TEST(ShellQuestion, AnswersOneZeroOrMinusOneForTheButtonClicked) {
    // An empty caption means that button is not offered. The text in press may be a caption such
    // as "No" or a control's name such as "AlternateActionButton"; with the same captions both
    // give 0.
    struct Case {
        const char *action, *alternate, *cancel;
        const char *press;
        int expected;
        bool sheet;
    };
    const Case cases[] = {
        {"Yes", "No", "", "Yes", 1, false},
        {"Yes", "No", "", "No", 0, false},
        {"Yes", "", "Cancel", "Cancel", -1, false},
        {"Yes", "No", "Cancel", "ActionButton", 1, false},
        {"Yes", "No", "Cancel", "AlternateActionButton", 0, false},
        {"Yes", "No", "Cancel", "CancelButton", -1, false},
        {"Yes", "No", "Cancel", "Yes", 1, true},
        {"Yes", "No", "Cancel", "No", 0, true},
        {"Yes", "No", "Cancel", "Cancel", -1, true},
    };
    // One owner serves all rows and is shown before the loop, so that it is already open when a
    // sheet row asks within it.
    auto owner = MakeRef<OwnerWindow>();
    owner->Show();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.press) + (c.sheet ? " (sheet)" : ""));
        // Must come before the question: the call below blocks until something closes the dialog.
        // The returned record is kept because its fields are filled in during that wait.
        auto answer = TestSupport::AnswerNextDialog(QString::fromUtf8(c.press));
        const QString message = QStringLiteral("Do you want to save the document ");
        const QString explanation = QStringLiteral("Untitled ?");
        const int result =
            c.sheet
                ? ZuvuroInterface::AskUserWithin(message, explanation, c.action, c.alternate,
                                                 c.cancel, owner.raw())
                : ZuvuroInterface::AskUser(message, explanation, c.action, c.alternate, c.cancel);
        // Without a pressed button the result says nothing about the row, so the test stops here.
        ASSERT_TRUE(answer->Answered);
        EXPECT_EQ(result, c.expected);
        // Checked in both directions: AskUser must not give a sheet, and AskUserWithin must.
        EXPECT_EQ(answer->Sheet, c.sheet);
        EXPECT_TRUE(answer->Texts.contains(explanation));
    }
    owner->Close();
}

// A script's command has nobody to ask; the user's own work that the event
// loop goes on with while a dialog waits has.
TEST(ShellQuestion, NobodyToAskHoldsOnlyOutsideTheDialogsWait) {
    // A named object, so that it lasts until the end of the test; a temporary would be gone before
    // the first check.
    const ZuvuroInterface::NobodyToAsk script;
    EXPECT_FALSE(ZuvuroInterface::SomebodyToAsk());
    // Starts empty, which tells a timer that never ran from one that ran and saw false.
    std::optional<bool> whileWaiting;
    // A zero-delay timer still needs a running event loop, so it fires inside the dialog's wait
    // and samples the answer there.
    QTimer::singleShot(0, [&] { whileWaiting = ZuvuroInterface::SomebodyToAsk(); });
    auto answer = TestSupport::AnswerNextDialog("Yes");
    EXPECT_EQ(ZuvuroInterface::AskUser("Go on?", "", "Yes", "", ""), 1);
    EXPECT_TRUE(answer->Answered);
    ASSERT_TRUE(whileWaiting.has_value());
    EXPECT_TRUE(*whileWaiting);
    // The script object still exists, so the former answer must be back once the dialog has
    // closed.
    EXPECT_FALSE(ZuvuroInterface::SomebodyToAsk());
}

TEST(ShellQuestion, ButtonsWithoutCaptionAreNotOffered) {
    // Only Yes and No: there is no cancel button to press, so the watcher
    // times out and dismisses the dialog, which then counts as 0.
    auto answer = TestSupport::AnswerNextDialog(QStringLiteral("CancelButton"), 800);
    const int result =
        ZuvuroInterface::AskUser(QStringLiteral("Attention"), QStringLiteral("Sure?"),
                                 QStringLiteral("Yes"), QStringLiteral("No"), QString());
    // The result 0 alone would also fit a click on No; the time-out shows that no cancel button
    // was found.
    EXPECT_TRUE(answer->TimedOut);
    EXPECT_EQ(result, 0);
}

TEST(ShellQuestion, CreatorCodeOfFilesAndBundles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    // An application bundle: Contents/PkgInfo holds type and creator.
    QDir().mkpath(root + "/Viewer.app/Contents");
    // Eight characters, four of type and four of creator: "APPLprvw" gives "prvw".
    QFile pkg(root + "/Viewer.app/Contents/PkgInfo");
    ASSERT_TRUE(pkg.open(QIODevice::WriteOnly));
    pkg.write("APPLprvw");
    // Closing writes out the buffered bytes, which GetCrea needs to find on disk.
    pkg.close();
    // A bundle that lacks its PkgInfo.
    QDir().mkpath(root + "/Broken.app/Contents");
    // A plain folder without Contents and without a creator.
    QDir().mkpath(root + "/plain");

    // A nil item gives an empty text. QString() equals any empty string, so these checks do not
    // tell null from empty.
    EXPECT_EQ(ZuvuroInterface::GetCrea(Ref<FolderItem>()), QString());
    EXPECT_EQ(ZuvuroInterface::GetCrea(GetFolderItem(root + "/Viewer.app")),
              QStringLiteral("prvw"));
    EXPECT_EQ(ZuvuroInterface::GetCrea(GetFolderItem(root + "/Broken.app")), QString());
    EXPECT_EQ(ZuvuroInterface::GetCrea(GetFolderItem(root + "/plain")), QString());

    QFile file(root + "/page.html");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Ref<FolderItem> page = GetFolderItem(root + "/page.html");
    // Comes last, so that the bundle and folder checks have run even where the file system makes
    // the test skip.
    if (!page->SetMacCreator(QStringLiteral("MOSS")))
        GTEST_SKIP() << "this file system keeps no extended attributes";
    EXPECT_EQ(ZuvuroInterface::GetCrea(page), QStringLiteral("MOSS"));
}

TEST(ShellFileDialogs, FolderChooserGivesTheFolderOrNil) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString photos = dir.path() + "/Photos";
    ASSERT_TRUE(QDir().mkpath(photos));

    auto chosen = TestSupport::AnswerNextFileDialog(photos);
    Ref<FolderItem> folder =
        ZuvuroInterface::MySelectFolderMethod(QStringLiteral("Select a folder"));
    ASSERT_TRUE(chosen->Answered);
    EXPECT_TRUE(chosen->Sheet); // on the browser window
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->NativePath(), photos);

    auto cancelled = TestSupport::AnswerNextFileDialog(QString());
    EXPECT_FALSE(ZuvuroInterface::MySelectFolderMethod(QStringLiteral("Select a folder")));
    // Either way of ending the dialog will do; what matters is that no folder came back.
    EXPECT_TRUE(cancelled->Answered || cancelled->TimedOut);
}

TEST(ShellFileDialogs, OpenAndSaveDialogsGiveTheFileOrNil) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile existing(dir.path() + "/Album");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    auto opened = TestSupport::AnswerNextFileDialog(existing.fileName());
    Ref<FolderItem> file =
        ZuvuroInterface::MyOpenFolderItemMethod(QStringLiteral("document"), QStringLiteral("Open"));
    ASSERT_TRUE(opened->Answered);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->NativePath(), existing.fileName());

    // The path names a file not yet on disk, as a save dialog must allow; Name() then gives only
    // its last part, "New album".
    auto saved = TestSupport::AnswerNextFileDialog(dir.path() + "/New album");
    file = ZuvuroInterface::MySaveFolderitemMethod(
        QStringLiteral("document"), QStringLiteral("Untitled"), QStringLiteral("Save"));
    ASSERT_TRUE(saved->Answered);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Name(), QStringLiteral("New album"));
    EXPECT_FALSE(file->Exists()); // choosing writes nothing

    auto cancelled = TestSupport::AnswerNextFileDialog(QString());
    EXPECT_FALSE(ZuvuroInterface::MyOpenFolderItemMethod(QStringLiteral("document"),
                                                         QStringLiteral("Open")));
}
