/*
 * Tests how the application object handles failures, opened files, menu commands, quitting and its
 * preferences. The ApplicationTest cases call its handlers directly, without entering its main
 * loop, and replace alerts, questions and the save dialog with functions of their own. The
 * Lifecycle cases go through Run with a temporary home. The assistant's case starts this test
 * program twice as a child process, telling it what to do through environment variables and
 * reading the outcome from a file. Settings and document state are static and outlive a single
 * test, so the fixture resets them first.
 */
#include "app/AppFileTypes.h"
#include "app/VignoraApp.h"
#include "core/host/Questions.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/ImageList.h"
#include "core/settings/SettingsModel.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "framework/ui/CheckBox.h"
#include "persistence/ProjectDocument.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"
#include "ui/browser/DialogPrev.h"
#include "ui/prefs/Assistant.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ZuvuroFichiers::PrefsParDefaut();
        ZuvuroFichiers::SettingsParDefaut();
        // These statics keep their values between tests, so a folder or document left by one would
        // change what the next sees. LastFile and LastFolder get one empty entry each.
        ZuvuroFichiers::Doc = nullptr;
        ZuvuroFichiers::SelectedFolder = nullptr;
        ZuvuroFichiers::MyImageFiles.Clear();
        ZuvuroFichiers::n = -1;
        ZuvuroFichiers::LastFile.assign(1, nullptr);
        ZuvuroFichiers::LastFolder.assign(1, nullptr);
        ZuvuroStrings::Quitting = false;
        ZuvuroStrings::DirtyDoc = false;
        // The function holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        ZuvuroErreurs::SetAlertSink([this](const QString &heading, const QString &text) {
            alerts << heading + "|" + text;
        });
    }
    void TearDown() override {
        // Threads are dealt with first, while the alert function and the list it fills still
        // exist.
        KillAllThreads();
        ZuvuroErreurs::SetAlertSink(nullptr);
        ZuvuroInterface::SetQuestionAnswerer(nullptr);
        ZuvuroInterface::SetSaveChooser(nullptr);
    }
    QTemporaryDir dir;
    // Each entry is the heading, a bar and the text, in the order raised.
    QStringList alerts;
};

} // namespace

TEST_F(ApplicationTest, UncaughtFailuresAreReportedAndTheProgramGoesOn) {
    VignoraApp app;
    const QString heading = ZuvuroErreurs::ErreurType() + " (VNPAPP)|";
    // A true result means that the failure was dealt with and the program may go on.
    EXPECT_TRUE(app.Event_UnhandledException(std::make_exception_ptr(NilObjectException())));
    EXPECT_TRUE(app.Event_UnhandledException(std::make_exception_ptr(OutOfBoundsException())));
    EXPECT_TRUE(app.Event_UnhandledException(std::make_exception_ptr(std::runtime_error("disk"))));
    EXPECT_TRUE(app.Event_UnhandledException(std::make_exception_ptr(IOException())));
    // The nil and out-of-bounds failures have texts of their own. The runtime_error and the
    // IOException share the general one, and the word "disk" does not appear in the alert.
    EXPECT_EQ(alerts, (QStringList{heading + ZuvuroErreurs::ErreurNil(),
                                   heading + ZuvuroErreurs::ErreurOutOfBounds(),
                                   heading + "unknown error, please forward to Zelvaro",
                                   heading + "unknown error, please forward to Zelvaro"}));
}

TEST_F(ApplicationTest, OpenDocumentOpensFoldersAndNamesOtherFiles) {
    VignoraApp app;
    const QString photos = dir.path() + "/Photos";
    ASSERT_TRUE(QDir().mkpath(photos));
    QFile other(dir.path() + "/notes.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not a document");
    other.close();

    // Not opened, and said once with its name.
    app.Event_OpenDocument(other.fileName());
    EXPECT_FALSE(ZuvuroFichiers::SelectedFolder);
    EXPECT_FALSE(ZuvuroFichiers::Doc);
    ASSERT_EQ(alerts.size(), 1);
    // takeFirst also empties the list, so the check at the end concerns only the folder opened
    // next.
    EXPECT_TRUE(alerts.takeFirst().contains(other.fileName())) << other.fileName().toStdString();

    app.Event_OpenDocument(photos);
    ASSERT_TRUE(ZuvuroFichiers::SelectedFolder);
    EXPECT_EQ(ZuvuroFichiers::SelectedFolder->NativePath(), photos);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}

TEST_F(ApplicationTest, QuitAsksAboutAModifiedDocument) {
    VignoraApp app;
    // The function below reads answer by reference at each question: 1 is yes, 0 is no and -1 is
    // cancel. FileQuit_Action returns true when the quit is held back and false when it goes on.
    int asked = 0;
    int answer = 0;
    ZuvuroInterface::SetQuestionAnswerer([&](const ZuvuroInterface::Question &q) {
        ++asked;
        EXPECT_EQ(q.Explanation, "Do you want to save the document Untitled?");
        EXPECT_EQ(q.Message, ZuvuroInterface::savemessage());
        EXPECT_EQ(q.Action, ZuvuroInterface::Oui());
        EXPECT_EQ(q.Alternate, ZuvuroInterface::Non());
        EXPECT_EQ(q.Cancel, ZuvuroInterface::cancel());
        return answer;
    });

    // Nothing to save: no question, the quit goes on.
    EXPECT_FALSE(app.FileQuit_Action());
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(ZuvuroStrings::Quitting);

    // Changes that the preferences say are never saved: no question either.
    ZuvuroStrings::Quitting = false;
    ZuvuroStrings::DirtyDoc = true;
    ZuvuroStrings::NeverSaveVNPDocs = true;
    EXPECT_FALSE(app.FileQuit_Action());
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(ZuvuroStrings::Quitting);
    // Has to be off again, or none of the cases below would ask a question.
    ZuvuroStrings::NeverSaveVNPDocs = false;

    // Cancel keeps the program running.
    ZuvuroStrings::Quitting = false;
    ZuvuroStrings::DirtyDoc = true;
    answer = -1;
    EXPECT_TRUE(app.FileQuit_Action());
    EXPECT_FALSE(ZuvuroStrings::Quitting);
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);

    // Yes, then the save dialog cancelled: still running, still modified.
    answer = 1;
    ZuvuroInterface::SetSaveChooser(
        [](const QString &, const QString &, const QString &) { return Ref<FolderItem>(); });
    EXPECT_TRUE(app.FileQuit_Action());
    EXPECT_FALSE(ZuvuroStrings::Quitting);
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);
    // A held quit is expected to leave no request behind, even though two earlier calls in this
    // test let the quit go on.
    EXPECT_FALSE(app.QuitRequested());

    // Yes, and the document cannot be written: quitting would lose it.
    const QString locked = dir.path() + "/no such folder/Album";
    // The chosen path lies in a folder that does not exist, so the write fails whatever rights the
    // test runs with; removing write permission would not stop root.
    ZuvuroInterface::SetSaveChooser(
        [&](const QString &, const QString &, const QString &) { return GetFolderItem(locked); });
    EXPECT_TRUE(app.FileQuit_Action());
    EXPECT_FALSE(ZuvuroStrings::Quitting);
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);
    EXPECT_FALSE(app.QuitRequested());
    EXPECT_FALSE(QFile::exists(locked));
    EXPECT_EQ(alerts.size(), 1); // the failed write, reported by the writer
    EXPECT_TRUE(ZuvuroFichiers::Doc) << "the writer keeps the chosen file";

    // No: the changes are dropped and the program quits.
    ZuvuroFichiers::Doc = nullptr;
    // Doc was cleared just before this because the failed write left it set, while the question is
    // still expected to name the document Untitled.
    answer = 0;
    EXPECT_FALSE(app.FileQuit_Action());
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);
    EXPECT_TRUE(ZuvuroStrings::Quitting);
    EXPECT_TRUE(app.QuitRequested());
    // Cancel, yes without a file, yes with a file that cannot be written, and no: one question
    // each. The first two quits asked nothing.
    EXPECT_EQ(asked, 4);
}

TEST_F(ApplicationTest, MenuSendersNeedASourceFolder) {
    VignoraApp app;
    // No folder open, or one that is no longer there: no event; each
    // command says so, naming itself and the cause.
    const QString gone = dir.path() + "/Gone";
    // The first round has a null reference, the second a reference to a path that does not exist;
    // both must stop the commands.
    for (const Ref<FolderItem> &folder : {Ref<FolderItem>(), GetFolderItem(gone)}) {
        alerts.clear();
        ZuvuroFichiers::SelectedFolder = folder;
        EXPECT_FALSE(app.EditMakeAllHTML_Action());
        EXPECT_FALSE(app.EditMakeAllHTM_Action());
        // Lets queued events run, so that a late effect or alert would still be seen by the checks
        // below.
        TestSupport::ProcessEvents(20);
        // Only the null reference counts as no folder open; the missing folder is reported with
        // its path.
        const QString cause = folder ? ZuvuroErreurs::ErreurFolderMissing().arg(gone)
                                     : ZuvuroErreurs::ErreurNoFolderOpen();
        const QString heading = ZuvuroErreurs::AlertHeading("SNDCMD");
        EXPECT_EQ(alerts, QStringList({heading + "|Make pages: " + cause,
                                       heading + "|Make thumbnails: " + cause}));
    }
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);
    ZuvuroFichiers::SelectedFolder = nullptr;
}

// A start on a folder that the folder tree does not list (it lies in a
// hidden folder) opens it all the same; the commands sent next find its
// settings, not none at all, and their runs do not fail on a missing
// object.
TEST_F(ApplicationTest, AFolderTheTreeDoesNotListOpensWithItsSettings) {
    VignoraApp app;
    const QString photos = dir.path() + "/.hidden/Photos";
    ASSERT_TRUE(QDir().mkpath(photos));
    // The settings as they are before anything gave them a value.
    ZuvuroFichiers::OriginalsFolderName.clear();
    // Emptied whatever SetUp left in them, so the values checked below can only come from opening
    // the folder.
    ZuvuroFichiers::IndexName.clear();
    ZuvuroStrings::minidir.clear();
    app.Event_OpenDocument(photos);
    ASSERT_TRUE(ZuvuroFichiers::SelectedFolder) << "the tree does not show hidden folders";
    EXPECT_EQ(ZuvuroFichiers::SelectedFolder->NativePath(), photos);
    EXPECT_EQ(ZuvuroFichiers::OriginalsFolderName, "originals");
    EXPECT_EQ(ZuvuroFichiers::IndexName, "index.html");
    EXPECT_EQ(ZuvuroStrings::minidir, "mini");
    // The folder is read to its end, which leaves nothing to save.
    ASSERT_TRUE(TestSupport::RunUntil([] { return !ZuvuroFichiers::ListRebuildRunning(); }));
    // Checked only after the rebuild has ended, since changes made during it would otherwise be
    // missed.
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    // A failed EXPECT does not end the test, so the flag is cleared before the windows close.
    ZuvuroStrings::DirtyDoc = false;
    TestSupport::CloseAllWindows();
    ZuvuroFichiers::SelectedFolder = nullptr;
}

TEST_F(ApplicationTest, DocumentsHandedOverAreReadOrLeftAlone) {
    VignoraApp app;
    // A document written by the program, of a folder of pictures.
    FileTypes::Initialize();
    const QString photos = dir.path() + "/Photos";
    ASSERT_TRUE(QDir().mkpath(photos));
    ZuvuroFichiers::SelectedFolder = GetFolderItem(photos);
    const QString album = dir.path() + "/Album";
    // EcrireDoc writes to the file that Doc names. Doc and LastFile are emptied afterwards, so
    // what they hold later must come from opening the document.
    ZuvuroFichiers::Doc = GetFolderItem(album);
    ASSERT_TRUE(ZuvuroFichiers::EcrireDoc()) << alerts.join("\n").toStdString();
    ZuvuroFichiers::Doc = nullptr;
    ZuvuroFichiers::LastFile.assign(1, nullptr);

    app.Event_OpenDocument(album);
    ASSERT_TRUE(ZuvuroFichiers::Doc);
    EXPECT_EQ(ZuvuroFichiers::Doc->NativePath(), album);
    ASSERT_FALSE(ZuvuroFichiers::LastFile.empty());
    ASSERT_TRUE(ZuvuroFichiers::LastFile[0]);
    EXPECT_EQ(ZuvuroFichiers::LastFile[0]->NativePath(), album);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();

    // A damaged file that claims to be a document: reported, and the
    // document open before stays the current one, so that nothing saves
    // over the damaged file.
    const QString damaged = dir.path() + "/Damaged";
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the text has a zero byte after its first 15 characters, where a
    // write without a length would stop. 15 + 1 + 31 characters and the closing zero make 48.
    file.write("SQLite format 3\0 and then nothing of a database", 48);
    file.close();
    Ref<FolderItem> item = GetFolderItem(damaged);
    // These two codes make the file claim to be a document, unlike the plain notes.txt of the
    // earlier test.
    if (!item->SetMacType(QStringLiteral("VgNd")) || !item->SetMacCreator(QStringLiteral("VgNa")))
        GTEST_SKIP() << "this file system keeps no extended attributes";
    app.Event_OpenDocument(damaged);
    ASSERT_TRUE(ZuvuroFichiers::Doc);
    EXPECT_EQ(ZuvuroFichiers::Doc->NativePath(), album);
    EXPECT_FALSE(alerts.isEmpty());
    QFile after(damaged);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The size still being 48 shows that nothing was written over the damaged file with other
    // content of a different length.
    EXPECT_EQ(after.size(), 48);
}

TEST_F(ApplicationTest, CloseWritesThePreferencesOnlyWhenTheyWereRead) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // The environment belongs to the whole process, so the old value is put back at the end; an
    // empty result is treated as not set.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    {
        // The block destroys the application before the folder is examined, so a file written by
        // its destructor would be found too.
        VignoraApp app;
        // The start ended before the preferences were read.
        app.Event_Close();
    }
    EXPECT_TRUE(QDir(config.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    if (saved.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

TEST(Lifecycle, StartShowsTheBrowserWindowAndQuitWritesThePreferences) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const char *sub : {"config", "data"})
        ASSERT_TRUE(QDir().mkpath(home.path() + "/" + sub));
    // The folders are set before the application is created, so its preferences are read and
    // written in the temporary home.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    ZuvuroErreurs::SetAlertSink([](const QString &heading, const QString &text) {
        ADD_FAILURE() << "alert: " << heading.toStdString() << " " << text.toStdString();
    });

    InitFileTypes();
    VignoraApp app;
    ApplicationAddMenuHandlers();
    bool windowShown = false;
    bool quitItemFound = false;
    // Run does not return until the program quits, so the checks and the quit are queued
    // beforehand and happen inside its event loop.
    QTimer::singleShot(300, [&] {
        windowShown = DialogPrevShown();
        // The way the user quits: the menu bar's quit item.
        QAction *quit = nullptr;
        if (windowShown && DialogPrev()->NativeWindow())
            quit = DialogPrev()->NativeWindow()->findChild<QAction *>(QStringLiteral("FileQuit"));
        // If the item is missing, app.Quit still ends the run and the check after it reports the
        // failure.
        quitItemFound = quit != nullptr;
        if (quit)
            quit->trigger();
        else
            app.Quit();
    });
    // A watchdog, so that a quit that does not happen fails the test instead
    // of hanging it.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(3); });
    const int rc = app.Run({});
    ZuvuroErreurs::SetAlertSink(nullptr);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(app.Opened());
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(quitItemFound);
    EXPECT_TRUE(ZuvuroStrings::Quitting);

    const QString prefs = home.path() + "/config/Vignora preferences 4.0.plist";
    ASSERT_TRUE(QFile::exists(prefs));
    if (!TestSupport::HasTool("python3"))
        GTEST_SKIP() << "python3 is missing";
    QByteArray out;
    // Python's own plist reader counts the top-level entries, so the file is judged independently
    // of the program's reader.
    const int read = TestSupport::Run(
        "python3",
        {"-c", "import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); print(len(d))",
         prefs},
        &out);
    EXPECT_EQ(read, 0);
    // Output that is not a number converts to 0 and fails here as well.
    EXPECT_GT(out.trimmed().toInt(), 50);
}

// The inner half of the test below: one start of the program in the home
// that VG_ASSISTANT_HOME names; it records whether the assistant came up,
// turns it off when VG_ASSISTANT_OFF is set, and quits.
TEST(Lifecycle, DISABLED_OneStartWithTheAssistant) {
    // Without the variable there is no place to record a result, so a plain run of the disabled
    // tests skips this one.
    const QString home = qEnvironmentVariable("VG_ASSISTANT_HOME");
    if (home.isEmpty())
        GTEST_SKIP() << "run by Lifecycle.AssistantShowsUntilItIsTurnedOff";
    InitFileTypes();
    VignoraApp app;
    ApplicationAddMenuHandlers();
    bool shown = false;
    // The start is done once the browser window shows; the assistant comes
    // with it or not at all. A busy machine takes its time over both.
    QElapsedTimer sinceBrowser;
    QTimer look;
    look.setInterval(50);
    // Each tick, every 50 ms, has three outcomes. A visible assistant ends the wait at once; no
    // window at all keeps waiting; the browser alone starts a clock, and only after 500 ms without
    // the assistant does it count as not shown.
    QObject::connect(&look, &QTimer::timeout, [&] {
        Ref<AssistantWindow> open = ExistingSingleWindow<AssistantWindow>();
        shown = open && open->Visible();
        if (!shown && !DialogPrevShown())
            return;
        if (!shown && !sinceBrowser.isValid())
            sinceBrowser.start();
        if (!shown && sinceBrowser.elapsed() < 500)
            return;
        look.stop();
        // Ticking the box turns the assistant off, despite the member's name. It is done before
        // Quit, so that the choice is there when the preferences are written.
        if (shown && qEnvironmentVariableIsSet("VG_ASSISTANT_OFF"))
            open->CheckBoxShowThisAssistant->SetValue(true);
        app.Quit();
    });
    look.start();
    // Shorter than the 90 seconds the outer test waits, so a stuck start can still record its own
    // result.
    QTimer::singleShot(60000, [] { QCoreApplication::exit(3); });
    const int rc = app.Run({});
    QFile out(home + "/assistant");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The exit code is looked at first, so a start ended by the watchdog is not taken for one
    // without the assistant.
    out.write(rc != 0 ? "the start did not quit" : shown ? "shown" : "not shown");
}

TEST(Lifecycle, AssistantShowsUntilItIsTurnedOff) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const char *sub : {"config", "data"})
        ASSERT_TRUE(QDir().mkpath(home.path() + "/" + sub));
    // Both calls use the same home, so the second start finds the preferences written by the
    // first; their order matters.
    auto start = [&](bool turnOff) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        env.insert("VG_ASSISTANT_HOME", home.path());
        if (turnOff)
            env.insert("VG_ASSISTANT_OFF", "1");
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests",
                 "--gtest_filter=Lifecycle.DISABLED_OneStartWithTheAssistant"});
        EXPECT_TRUE(p.waitForFinished(90000));
        EXPECT_EQ(p.exitCode(), 0)
            << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
        // A file that cannot be opened gives "no result", which matches neither expected answer.
        QFile result(home.path() + "/assistant");
        return result.open(QIODevice::ReadOnly) ? QString::fromLatin1(result.readAll())
                                                : QString("no result");
    };
    EXPECT_EQ(start(true), "shown") << "a fresh start shows the assistant";
    EXPECT_EQ(start(false), "not shown") << "the preferences file kept the choice";
    QByteArray out;
    // A missing key makes the Python script fail with a nonzero exit code, which stops the test
    // before the value is compared.
    ASSERT_EQ(TestSupport::Run("python3",
                               {"-c",
                                "import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                                "print(d['DoNotShowAssistantAtStartup'])",
                                home.path() + "/config/Vignora preferences 4.0.plist"},
                               &out),
              0);
    EXPECT_EQ(out.trimmed(), "True");
}
