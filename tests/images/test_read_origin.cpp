#include "FolderReadTest.h"
#include "ImagesTestSupport.h"
#include "TestSupport.h"
#include "app/RecentMenus.h"
#include "core/host/ProgressHelpers.h"
#include "core/images/Descriptions.h"
#include "core/images/FolderLoader.h"
#include "core/images/ImageList.h"
#include "core/images/PictureEdits.h"
#include "core/images/ReadOrigin.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "persistence/SourceFolder.h"
#include "tests/support/BrowserToolbar.h"
#include "tests/support/GuiHarness.h"
#include "ui/browser/DialogPrev.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ImagesTest;
using namespace ZuvuroFichiers;

namespace {

// Whether the browser window's toolbar shows the item enabled.
bool ToolbarItemEnabled(const QString &name) {
    QAction *action =
        DialogPrev()->NativeWindow()->findChild<QAction *>(TestSupport::ToolbarItemId(name));
    EXPECT_TRUE(action) << name.toStdString();
    return action && action->isEnabled();
}

QByteArray FileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

class FolderReader : public FolderReadTest {};

TEST_F(FolderReader, ListsCheckedThenSkippedInStableOrderWithDescriptions) {
    for (const char *name : {"A.png", "c.JPG", "a2.jpg"})
        MakePicture(Path(name));
    if (TestSupport::HasTool("convert"))
        ASSERT_EQ(TestSupport::Run("convert", {"-size", "4x3", "xc:red", Path("b.jpg")}), 0);
    else
        MakePicture(Path("b.jpg"));
    MakeFile(Path("notes.txt"));
    QDir(dir.path()).mkpath("mini");
    QDir(dir.path()).mkpath("skipped");
    MakePicture(Path("skipped/z.jpg"));
    MakePicture(Path("skipped/Y.png"));
    MakeFile(Path("descriptions"),
             "first\nsecond \xC3\xA9t\xC3\xA9\r\nthird\n\nskippedSunset\nxxxxxxxDune\nextra\n");

    Read(dir.path());
    // The line after the last picture's finds none: named once, and kept.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].heading.endsWith("(READOR)")) << alerts[0].heading.toStdString();
    EXPECT_TRUE(alerts[0].explanation.contains("line 7: \u201Cextra\u201D"))
        << alerts[0].explanation.toStdString();
    const QStringList names = {"A.png", "a2.jpg", "b.jpg", "c.JPG", "Y.png", "z.jpg"};
    const QStringList descriptions = {
        "first", QString::fromUtf8("second été"), "third", "", "Sunset", "Dune"};
    EXPECT_EQ(ListNames(), names);
    EXPECT_EQ(ListDescriptions(), descriptions);
    ASSERT_EQ(n, names.size() - 1);
    const int checked = int(names.size()) - 2;
    for (int i = 0; i <= n; ++i) {
        EXPECT_EQ(MyImageFiles(i)->Checked, i < checked) << i;
        EXPECT_FALSE(MyImageFiles(i)->icon.IsNil());
        EXPECT_TRUE(MyImageFiles(i)->Mini.IsNil());
        EXPECT_EQ(MyImageFiles(i)->Width, 0);
        EXPECT_TRUE(MyImageFiles(i)->Size.isEmpty());
    }

    auto window = DialogPrev();
    ListBox *list = window->ListPreview;
    ASSERT_EQ(list->ListCount(), n + 1);
    for (int i = 0; i <= n; ++i) {
        EXPECT_EQ(list->Cell(i, 1), names[i]);
        EXPECT_EQ(list->Cell(i, 2), MyImageFiles(i)->Description);
        EXPECT_EQ(list->CellCheck(i, 0), MyImageFiles(i)->Checked);
    }
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_EQ(ZuvuroStrings::LastIndex, 0);
    EXPECT_EQ(ZuvuroStrings::PageTitle, QDir(dir.path()).dirName());
    EXPECT_EQ(window->Title(), "Untitled");
    EXPECT_FALSE(window->Modified()) << "nobody changed anything yet";
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);
    EXPECT_FALSE(ZuvuroStrings::ThumbsAvailable);
    EXPECT_FALSE(window->ProgressAvanc->Visible());
    EXPECT_TRUE(ToolbarItemEnabled("step2"));
    EXPECT_FALSE(ToolbarItemEnabled("step3"));
    EXPECT_FALSE(ToolbarItemEnabled("save")) << "a clean load leaves nothing to save";
    EXPECT_FALSE(ToolbarItemEnabled("restore"));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].name, "Folder read");
    EXPECT_EQ(notices[0].title, "Folder read");
}

TEST_F(FolderReader, DescriptionsRoundTripThroughTheRealFile) {
    for (const char *name : {"one.jpg", "two.jpg", "three.jpg"})
        MakePicture(Path(name));
    QDir(dir.path()).mkpath("skipped");
    MakePicture(Path("skipped/four.jpg"));
    Read(dir.path());
    ASSERT_EQ(ListNames(), (QStringList{"one.jpg", "three.jpg", "two.jpg", "four.jpg"}));

    const QString odd = QString::fromUtf8("Ça & <b>\"ok\"</b>\t€ 📷");
    MyImageFiles(0)->Description = "line one\nline two";
    MyImageFiles(1)->Description = odd;
    MyImageFiles(2)->Description = "  ";
    MyImageFiles(3)->Description = "left\r\nout";
    // The user drags "two" to the top: the file still follows the folder's
    // order, so the next read gives every picture its own description.
    MyImageFiles.Move(2, 0);
    SaveDescriptionsToFile();
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(FileBytes(Path("descriptions")),
              QByteArray("line one line two\n") + odd.toUtf8() + "\n  \nskippedleft out\n");
    // Nothing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);

    Read(dir.path());
    EXPECT_EQ(ListDescriptions(), (QStringList{"line one line two", odd, "  ", "left out"}));
}

TEST_F(FolderReader, MissingFolderReportsAndTouchesNothing) {
    Read(Path("gone"));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].heading.endsWith("(READOR)"));
    EXPECT_FALSE(alerts[0].explanation.isEmpty());
    EXPECT_EQ(n, -1);
    EXPECT_EQ(ZuvuroStrings::LastIndex, -1);
    EXPECT_EQ(DialogPrev()->ListPreview->ListCount(), 0);
    EXPECT_FALSE(DialogPrev()->ProgressAvanc->Visible());
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(QFile::exists(Path("gone")));
}

// A Latin-1 name ("caf\xE9.jpg") cannot be reached through a UTF-8 text:
// the reader lists the other pictures and names that one in one alert.
TEST_F(FolderReader, ANameNotInUTF8IsNamedOnce) {
    MakePicture(Path("one.jpg"));
    ASSERT_TRUE(QFile::copy(Path("one.jpg"), Path("two.jpg")));
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/caf\xE9.jpg";
    ASSERT_EQ(::rename(QFile::encodeName(Path("two.jpg")).constData(), latin1.constData()), 0);
    Read(dir.path());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].heading.endsWith("(READOR)"));
    EXPECT_EQ(alerts[0].explanation.count("caf\\xE9.jpg"), 1)
        << alerts[0].explanation.toStdString();
    EXPECT_EQ(ListNames(), (QStringList{"one.jpg"}));
    struct stat st {};
    EXPECT_EQ(::stat(latin1.constData(), &st), 0);
}

// A file the reader leaves out for its kind is named in the log, once a
// run; the descriptions, sounds and hidden files are no news.
TEST_F(FolderReader, FilesLeftOutForTheirKindAreNamedOnceInTheLog) {
    MakePicture(Path("photo.jpeg")); // a JPEG by its content
    MakeFile(Path("notes.txt"), "a shopping list");
    MakeFile(Path("photo.wav"), "RIFF....WAVE");
    MakeFile(Path(".hidden.txt"));
    MakeFile(Path("descriptions"), "a beach\n");
    static QStringList logged;
    logged.clear();
    const QtMessageHandler former =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            if (text.startsWith("Vignora:") && !text.startsWith("Vignora: alert:"))
                logged << text;
        });
    Read(dir.path());
    Read(dir.path());
    qInstallMessageHandler(former);
    ASSERT_EQ(MyImageFiles.Count(), 1);
    EXPECT_EQ(MyImageFiles(0)->Chemin->Name(), QStringLiteral("photo.jpeg"));
    EXPECT_EQ(MyImageFiles(0)->Description, QStringLiteral("a beach"));
    const QStringList leftOut = logged.filter("notes.txt");
    ASSERT_EQ(leftOut.size(), 1) << logged.join('\n').toStdString();
    EXPECT_TRUE(leftOut.first().contains(dir.path())) << leftOut.first().toStdString();
    for (const char *quiet : {"photo.wav", ".hidden.txt", "descriptions", "photo.jpeg"})
        EXPECT_FALSE(leftOut.first().contains(QString::fromLatin1(quiet)))
            << quiet << ": " << leftOut.first().toStdString();
}

TEST_F(FolderReader, UnreadableDescriptionsAreReportedAndKept) {
    MakePicture(Path("one.jpg"));
    MakePicture(Path("two.jpg"));
    MakeFile(Path("descriptions"), "kept one\nkept two\n");
    const bool asRoot = geteuid() == 0;
    if (asRoot) {
        // Permissions do not stop root: a folder in the file's place cannot
        // be read either.
        QFile::remove(Path("descriptions"));
        QDir(dir.path()).mkpath("descriptions");
    } else {
        QFile::setPermissions(Path("descriptions"), QFileDevice::Permissions());
    }
    Read(dir.path());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].heading.endsWith("(READOR)"));
    EXPECT_TRUE(alerts[0].explanation.contains(Path("descriptions")));
    EXPECT_TRUE(alerts[0].explanation.contains("left as it is"));
    EXPECT_EQ(ListNames(), (QStringList{"one.jpg", "two.jpg"}));
    EXPECT_EQ(ListDescriptions(), (QStringList{"", ""}));
    ASSERT_EQ(notices.size(), 1u);

    // An edit must not replace what could not be read.
    MyImageFiles(0)->Description = "new";
    SaveDescriptionsToFile();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_TRUE(alerts[1].heading.endsWith("(SAVDSC)"));
    if (asRoot) {
        EXPECT_TRUE(QFileInfo(Path("descriptions")).isDir());
    } else {
        QFile::setPermissions(Path("descriptions"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(FileBytes(Path("descriptions")), "kept one\nkept two\n");
    }
    // The folder stood in for the file as root; an ordinary user tries the
    // unreadable file itself.
    if (asRoot)
        TestSupport::RanAsOrdinaryUser();
}

// A descriptions file that is a link out of the folder (to somebody else's
// file) is named once; its lines are not read, and the descriptions given
// here go into a file of the folder, in the link's place.
TEST_F(FolderReader, ADescriptionsLinkOutOfTheFolderIsNeitherReadNorWrittenThrough) {
    MakePicture(Path("one.jpg"));
    MakePicture(Path("two.jpg"));
    const QString theirs = config.path() + "/their-lines";
    MakeFile(theirs, "secret one\nsecret two\n");
    ASSERT_TRUE(QFile::link(theirs, Path("descriptions")));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(theirs).constData(), &before), 0);

    Read(dir.path());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].heading.endsWith("(READOR)"));
    EXPECT_TRUE(alerts[0].explanation.contains(Path("descriptions")));
    EXPECT_TRUE(alerts[0].explanation.contains(theirs)) << alerts[0].explanation.toStdString();
    EXPECT_EQ(ListDescriptions(), (QStringList{"", ""}));
    ASSERT_EQ(notices.size(), 1u);

    MyImageFiles(0)->Description = "mine";
    SaveDescriptionsToFile();
    EXPECT_EQ(alerts.size(), 1u);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(theirs).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(FileBytes(theirs), "secret one\nsecret two\n");
    EXPECT_FALSE(QFileInfo(Path("descriptions")).isSymLink());
    EXPECT_EQ(FileBytes(Path("descriptions")), "mine\n\n");
    Read(dir.path());
    EXPECT_EQ(ListDescriptions(), (QStringList{"mine", ""}));
}

// A picture left out in the skipped folder that is a link to a file
// outside: checking it moves nothing into the picture folder (where the
// pages would publish what the link leads to); it stays where it is, and
// the alert names the link and where it leads.
TEST_F(FolderReader, ALinkLeftOutIsNotPublished) {
    MakePicture(Path("one.jpg"));
    QDir(dir.path()).mkpath("skipped");
    const QString theirs = config.path() + "/theirs.jpg";
    MakePicture(theirs);
    ASSERT_TRUE(QFile::link(theirs, Path("skipped/two.jpg")));
    Read(dir.path());
    ASSERT_EQ(ListNames(), (QStringList{"one.jpg", "two.jpg"}));
    alerts.clear();

    EXPECT_FALSE(ZuvuroFichiers::PublishPicture(1, true));
    EXPECT_FALSE(MyImageFiles(1)->Checked);
    EXPECT_TRUE(QFileInfo(Path("skipped/two.jpg")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(Path("two.jpg")));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].explanation.contains(Path("skipped/two.jpg") +
                                               " in the skipped folder "
                                               "is a link to \"" +
                                               theirs + '"'))
        << alerts[0].explanation.toStdString();
}

TEST_F(FolderReader, UnwritableFolderIsReported) {
    if (TestSupport::RanAsOrdinaryUser())
        return;
    MakePicture(Path("one.jpg"));
    MakeFile(Path("descriptions"), "old\n");
    Read(dir.path());
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    MyImageFiles(0)->Description = "new";
    SaveDescriptionsToFile();
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].heading.endsWith("(SAVDSC)"));
    EXPECT_EQ(FileBytes(Path("descriptions")), "old\n");
}

TEST_F(FolderReader, ASecondReaderStopsTheFirst) {
    QDir(dir.path()).mkpath("first");
    QDir(dir.path()).mkpath("second");
    for (int i = 0; i < 40; ++i)
        MakeFile(Path(QString("first/f%1.jpg").arg(i, 2, 10, QChar('0'))));
    MakeFile(Path("first/descriptions"), "first folder\n");
    for (const char *name : {"s1.jpg", "s2.jpg"})
        MakeFile(Path(QString("second/") + name));
    MakeFile(Path("second/descriptions"), "s one\ns two\n");

    SelectedFolder = Item(Path("first"));
    ZuvuroInterface::LoadOrigin();
    ASSERT_TRUE(RunUntil([] { return n >= 5; }));
    const int listed = n;

    SelectedFolder = Item(Path("second"));
    ZuvuroInterface::LoadOrigin();
    // One round of the threads: the first reader stops at once, and only
    // the second one's pictures are listed from here on.
    Yield();
    EXPECT_LE(Thread::ActiveCount(), 1);
    for (const QString &name : ListNames())
        EXPECT_TRUE(name.startsWith("s")) << name.toStdString();
    ASSERT_TRUE(RunThreadsToEnd());
    EXPECT_EQ(ListNames(), (QStringList{"s1.jpg", "s2.jpg"}));
    EXPECT_EQ(ListDescriptions(), (QStringList{"s one", "s two"}));
    EXPECT_EQ(DialogPrev()->ListPreview->ListCount(), 2);
    EXPECT_EQ(notices.size(), 1u); // only the reader that finished
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(ListRebuildRunning());
    EXPECT_GE(listed, 5);
}

TEST_F(FolderReader, EditsWhileReadingLoseNothing) {
    for (int i = 0; i < 40; ++i)
        MakeFile(Path(QString("a%1.jpg").arg(i, 2, 10, QChar('0'))));
    MakeFile(Path("z.jpg")); // after "descriptions" in the folder's order
    QDir(dir.path()).mkpath("skipped");
    MakeFile(Path("skipped/s.jpg"));
    MakeFile(Path("descriptions"), QByteArray("d0\n").repeated(1) + "d1\nd2\nd3\nd4\nd5\nd6\nd7\n");

    SelectedFolder = Item(dir.path());
    ZuvuroInterface::LoadOrigin();
    ASSERT_TRUE(RunUntil([] { return n >= 3; }));
    ASSERT_LT(n, 30);
    // The reader is still at work: the lines of the pictures it has not
    // listed yet stay in the file.
    MyImageFiles(0)->Description = "edited";
    SaveDescriptionsToFile();
    QByteArray written = FileBytes(Path("descriptions"));
    EXPECT_TRUE(written.startsWith("edited\nd1\nd2\nd3\nd4\nd5\nd6\nd7\n")) << written.constData();
    EXPECT_EQ(written.count('\n'), 42);
    EXPECT_TRUE(written.endsWith("\nskipped\n"));

    ASSERT_TRUE(RunThreadsToEnd());
    // Writing the file meanwhile shifted no entry out of the reader's sight.
    ASSERT_EQ(n, 41);
    EXPECT_EQ(MyImageFiles(40)->Chemin->Name(), "z.jpg");
    EXPECT_EQ(MyImageFiles(41)->Chemin->Name(), "s.jpg");
    EXPECT_EQ(MyImageFiles(0)->Description, "edited");
    EXPECT_EQ(MyImageFiles(7)->Description, "d7");
    MyImageFiles(41)->Description = "last";
    SaveDescriptionsToFile();
    written = FileBytes(Path("descriptions"));
    EXPECT_TRUE(written.startsWith("edited\nd1\n"));
    EXPECT_TRUE(written.endsWith("\n\nskippedlast\n"));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(FolderReader, OpeningFoldersFillsTheRecentList) {
    std::vector<Ref<FolderItem>> folders;
    for (int i = 0; i < 11; ++i) {
        QDir(dir.path()).mkpath(QString("f%1").arg(i));
        folders.push_back(Item(Path(QString("f%1").arg(i))));
    }
    SaveOrigin(folders[0]);
    EXPECT_EQ(LastFolder.size(), 1u); // the empty history's entry is reused
    EXPECT_EQ(LastDirItemCount(), 1);
    EXPECT_EQ(LastDirItem(0)->Text, folders[0]->AbsolutePath());
    EXPECT_EQ(SelectedFolder, folders[0]);
    EXPECT_TRUE(Doc.IsNil());
    EXPECT_EQ(ZuvuroStrings::LastIndex, -1);
    for (int i = 1; i < 11; ++i)
        SaveOrigin(folders[size_t(i)]);
    ASSERT_TRUE(RunThreadsToEnd());
    ASSERT_EQ(LastFolder.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(LastFolder[size_t(k)], folders[size_t(10 - k)]) << k;
        EXPECT_EQ(LastDirItem(k)->Text, folders[size_t(10 - k)]->AbsolutePath()) << k;
    }
    // Reopening from the menu leaves the list to the menu's own handler.
    DirCalledFromHistory = true;
    SaveOrigin(folders[3]);
    DirCalledFromHistory = false;
    EXPECT_EQ(LastFolder[0], folders[10]);
    // A folder listed already moves to the top instead of standing twice.
    SaveOrigin(folders[5]);
    ASSERT_EQ(LastFolder.size(), 10u);
    EXPECT_EQ(LastFolder[0], folders[5]);
    EXPECT_EQ(LastFolder[1], folders[10]);
    EXPECT_EQ(LastFolder[6], folders[4]);
    EXPECT_EQ(LastDirItem(0)->Text, folders[5]->AbsolutePath());
    EXPECT_EQ(LastDirItemCount(), 10);
    SaveOrigin(folders[10]);
    EXPECT_EQ(LastFolder[0], folders[10]);
    EXPECT_EQ(LastFolder[1], folders[5]);
    ASSERT_TRUE(RunThreadsToEnd());
    EXPECT_EQ(SelectedFolder, folders[10]);
    EXPECT_FALSE(ListRebuildRunning());
    EXPECT_TRUE(alerts.empty());
}

TEST_F(FolderReader, SelectOriginOpensTheChosenFolder) {
    MakePicture(Path("one.jpg"));
    static QString chosen;
    chosen = dir.path();
    ZuvuroInterface::SetFolderChooser([](const QString &) { return GetFolderItem(chosen); });
    SelectOrigin();
    ASSERT_TRUE(RunThreadsToEnd());
    EXPECT_EQ(SelectedFolder->NativePath(), dir.path());
    EXPECT_EQ(ListNames(), QStringList{"one.jpg"});

    ZuvuroInterface::SetFolderChooser([](const QString &) { return Ref<FolderItem>(); });
    SelectedFolder = nullptr;
    SelectOrigin(); // cancelled: nothing changes
    EXPECT_TRUE(SelectedFolder.IsNil());
    EXPECT_EQ(LastFolder.size(), 1u);
    EXPECT_TRUE(alerts.empty());
}
