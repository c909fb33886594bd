// The edits of the browser window's picture: turns and mirrors, saving with
// a backup in the originals folder, the refusal to write over another
// picture, and the one-step undo.
#include "BrowserTestSupport.h"
#include "core/images/ImageList.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "tests/support/BrowserToolbar.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>

namespace {

QImage Pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 9) & 255, (y * 13) & 255, (x * y) & 255));
    return image;
}

QImage Shown() {
    return ZuvuroStrings::PicPreview->Image().convertToFormat(QImage::Format_RGB32);
}

class Editing : public BrowserTest::Fixture {
  protected:
    void SetUp() override {
        BrowserTest::Fixture::SetUp();
        ASSERT_TRUE(Pattern(60, 40).save(Photo("c.png")));
        ZuvuroStrings::AutomaticSaving = false;
        ZuvuroStrings::BackupImages = false; // false: backups are made
        w = OpenPhotos();
        w->ListPreview->SetListIndex(2);
        ASSERT_EQ(ZuvuroStrings::LastIndex, 2);
        ASSERT_TRUE(ZuvuroStrings::PicPreview);
        ASSERT_FALSE(ZuvuroStrings::Dirty);
    }
    void Run(const QStringList &items) {
        for (const QString &item : items)
            ASSERT_TRUE(w->RunEditItem(item)) << item;
    }
    QString Originals(const QString &name) const { return Photos() + "originals/" + name; }
    Ref<DialogPrevWindow> w;
};

// Sequences that end where they began, pixel for pixel, still modified.
TEST_F(Editing, TurnsAndMirrorsComeBackToTheStartingPicture) {
    const QImage start = Shown();
    const QList<QStringList> sequences = {{"rotate90", "rotate90", "rotate90", "rotate90"},
                                          {"rotate270", "rotate270", "rotate270", "rotate270"},
                                          {"rotate90", "rotate270"},
                                          {"horizontal", "horizontal"},
                                          {"vertical", "vertical"},
                                          {"horizontal", "vertical", "rotate90", "rotate90"}};
    for (const QStringList &items : sequences) {
        Run(items);
        EXPECT_EQ(Shown(), start) << items.join(",");
        EXPECT_TRUE(ZuvuroStrings::Dirty) << items.join(",");
    }
}

// Each transform on its own: which way the pixels go.
TEST_F(Editing, EachTransformMovesThePixelsItsWay) {
    const QImage start = Shown();
    struct Case {
        const char *item;
        QSize size;
        QPoint topLeftGoesTo;
    };
    for (const Case c :
         {Case{"rotate90", {40, 60}, {39, 0}}, Case{"rotate270", {40, 60}, {0, 59}},
          Case{"horizontal", {60, 40}, {59, 0}}, Case{"vertical", {60, 40}, {0, 39}}}) {
        ZuvuroStrings::PicPreview = MakeRef<Picture>(start);
        Run({c.item});
        EXPECT_EQ(Shown().size(), c.size) << c.item;
        EXPECT_EQ(Shown().pixel(c.topLeftGoesTo), start.pixel(0, 0)) << c.item;
    }
    ZuvuroStrings::PicPreview = MakeRef<Picture>(start);
    Run({"bw"});
    const QRgb grey = Shown().pixel(30, 20);
    EXPECT_TRUE(qRed(grey) == qGreen(grey) && qGreen(grey) == qBlue(grey));
    Run({"sepia"});
    EXPECT_GT(qRed(Shown().pixel(30, 20)), qBlue(Shown().pixel(30, 20)));
}

// A turned c.png is saved as c.jpg, a JPEG of type "JPEG", after c.png
// went into the originals folder; the list names the new file.
TEST_F(Editing, SavingATurnedPngBacksItUpAndWritesAJpeg) {
    const QByteArray original = TestSupport::ReadFile(Photo("c.png"));
    Run({"rotate90", "save"});
    EXPECT_FALSE(ZuvuroStrings::Dirty);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n");
    EXPECT_FALSE(QFile::exists(Photo("c.png")));
    EXPECT_EQ(TestSupport::ReadFile(Originals("c.png")), original) << "the backup is the file";
    EXPECT_EQ(TestSupport::IdentifyFormat(Photo("c.jpg"), "%m %w %h"), "JPEG 40 60");
    EXPECT_EQ(ZuvuroFichiers::MyImageFiles(2)->Chemin->Name(), "c.jpg");
    EXPECT_EQ(w->ListPreview->Cell(2, 1), "c.jpg");
    EXPECT_FALSE(ZuvuroStrings::ThumbsAvailable);
    if (TestSupport::HasTool("getfattr")) {
        QByteArray info;
        if (TestSupport::Run("getfattr",
                             {"--only-values", "-n", "user.com.apple.FinderInfo", Photo("c.jpg")},
                             &info) == 0) {
            EXPECT_EQ(info.left(4), QByteArray("JPEG"));
        }
    }

    // A second save writes c.jpg again; the first backup stays.
    Run({"rotate90", "save"});
    EXPECT_EQ(TestSupport::IdentifyFormat(Photo("c.jpg"), "%w %h"), "60 40");
    EXPECT_EQ(TestSupport::ReadFile(Originals("c.png")), original);
    EXPECT_EQ(TestSupport::Entries(Photos() + "originals"), QStringList{"c.png"});
}

TEST_F(Editing, AutomaticSavingWritesAtOnceAndReadsTheFileBack) {
    ZuvuroStrings::AutomaticSaving = true;
    Run({"rotate270"});
    EXPECT_FALSE(ZuvuroStrings::Dirty);
    EXPECT_TRUE(QFile::exists(Originals("c.png")));
    EXPECT_EQ(TestSupport::IdentifyFormat(Photo("c.jpg"), "%w %h"), "40 60");
    EXPECT_EQ(Shown().size(), QSize(40, 60)) << "the picture read back from c.jpg";
}

// c.jpg beside c.png is another picture: saving c.png is refused, nothing
// moves, and the edits stay.
TEST_F(Editing, SavingOverAnotherPictureIsRefused) {
    TestSupport::MakePicture(Photo("c.jpg"), 10, 10);
    const QByteArray other = TestSupport::ReadFile(Photo("c.jpg"));
    const QByteArray original = TestSupport::ReadFile(Photo("c.png"));
    Run({"rotate90"});
    const QImage edited = Shown();
    Run({"save"});
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.at(0).contains("SAVPRV")) << alerts.at(0);
    EXPECT_TRUE(alerts.at(0).contains("c.jpg")) << alerts.at(0);
    EXPECT_TRUE(ZuvuroStrings::Dirty);
    EXPECT_EQ(Shown(), edited);
    EXPECT_EQ(TestSupport::ReadFile(Photo("c.jpg")), other);
    EXPECT_EQ(TestSupport::ReadFile(Photo("c.png")), original);
    EXPECT_FALSE(QFile::exists(Originals("c.png")));
    EXPECT_EQ(ZuvuroFichiers::MyImageFiles(2)->Chemin->Name(), "c.png");

    // Leaving the picture and answering Yes to saving it keeps it shown.
    answers = {1};
    w->ListPreview->SetListIndex(3);
    EXPECT_EQ(ZuvuroStrings::LastIndex, 2);
    EXPECT_EQ(w->ListPreview->ListIndex(), 2);
    EXPECT_TRUE(ZuvuroStrings::Dirty);
}

// With backups off the file is written beside the original, which stays.
TEST_F(Editing, WithoutBackupsTheOriginalStaysInPlace) {
    ZuvuroStrings::BackupImages = true;
    Run({"horizontal", "save"});
    EXPECT_FALSE(ZuvuroStrings::Dirty);
    EXPECT_TRUE(QFile::exists(Photo("c.png")));
    EXPECT_TRUE(QFile::exists(Photo("c.jpg")));
    EXPECT_FALSE(QFile::exists(Photos() + "originals"));
}

// Undo shows the file's picture, redo the edit; twice gives back the
// modified state of before, also for a picture that was never edited.
TEST_F(Editing, UndoTwiceRestoresTheFormerState) {
    const QImage start = Shown();
    Run({"rotate90"});
    const QImage turned = Shown();
    Run({"cancel"});
    EXPECT_EQ(Shown(), start);
    EXPECT_FALSE(ZuvuroStrings::Dirty);
    Run({"cancel"});
    EXPECT_EQ(Shown(), turned);
    EXPECT_TRUE(ZuvuroStrings::Dirty);

    // An edit after an undo works on the file's picture.
    Run({"cancel", "horizontal"});
    EXPECT_EQ(Shown(), start.mirrored(true, false));
    EXPECT_TRUE(ZuvuroStrings::Dirty);

    // The Edit menu's undo on a clean picture: twice leaves it clean.
    answers = {0};
    w->ListPreview->SetListIndex(3);
    w->ListPreview->SetListIndex(2);
    ASSERT_FALSE(ZuvuroStrings::Dirty);
    EXPECT_TRUE(w->_EditUndo_Action());
    EXPECT_TRUE(w->_EditUndo_Action());
    EXPECT_FALSE(ZuvuroStrings::Dirty);
    EXPECT_EQ(Shown(), start);
}

// After a save the Restore item answers for the backup just made, and the
// caption gives the size of the file as it now is.
TEST_F(Editing, ASaveEnablesRestoreAndShowsTheNewSize) {
    ASSERT_TRUE(Pattern(300, 200).save(Photo("a.jpg"), "JPEG", 100));
    const QString before = ZuvuroStrings::FormatSize(QFileInfo(Photo("a.jpg")).size());
    w->ListPreview->SetListIndex(0);
    ASSERT_EQ(ZuvuroStrings::LastIndex, 0);
    QAction *restore =
        w->NativeWindow()->findChild<QAction *>(TestSupport::ToolbarItemId("restore"));
    ASSERT_TRUE(restore);
    EXPECT_FALSE(restore->isEnabled()) << "nothing is backed up yet";
    ASSERT_TRUE(w->CvPreview->HelpTag().contains(before)) << w->CvPreview->HelpTag().toStdString();

    Run({"rotate90", "save"});
    ASSERT_TRUE(alerts.isEmpty()) << alerts.join("\n");
    ASSERT_TRUE(QFile::exists(Originals("a.jpg")));
    const QString after = ZuvuroStrings::FormatSize(QFileInfo(Photo("a.jpg")).size());
    ASSERT_NE(after, before) << "the saved file must differ in size for the caption to show it";
    EXPECT_TRUE(restore->isEnabled());
    EXPECT_TRUE(w->CvPreview->HelpTag().contains(after)) << w->CvPreview->HelpTag().toStdString();
    EXPECT_FALSE(w->CvPreview->HelpTag().contains(before));
}

// Another photo put under the name of one that a save backed up (a camera
// whose counter starts again) is saved by nothing: the originals folder has
// no place for its own backup, and the old photo's backup must not stand
// for it. The alert says so and the way out; the edits are kept.
TEST_F(Editing, AnotherPhotoUnderABackedUpNameIsNotSaved) {
    ASSERT_TRUE(Pattern(300, 200).save(Photo("a.jpg"), "JPEG", 100));
    const QByteArray first = TestSupport::ReadFile(Photo("a.jpg"));
    w->ListPreview->SetListIndex(0);
    Run({"rotate90", "save"});
    ASSERT_TRUE(alerts.isEmpty()) << alerts.join("\n");
    ASSERT_EQ(TestSupport::ReadFile(Originals("a.jpg")), first);

    QImage other(300, 200, QImage::Format_RGB32);
    other.fill(qRgb(200, 40, 40));
    ASSERT_TRUE(other.save(Photo("new.jpg"), "JPEG", 100));
    ASSERT_TRUE(QFile::remove(Photo("a.jpg")));
    ASSERT_TRUE(QFile::rename(Photo("new.jpg"), Photo("a.jpg")));
    const QByteArray second = TestSupport::ReadFile(Photo("a.jpg"));
    w->ListPreview->SetListIndex(1);
    w->ListPreview->SetListIndex(0);
    Run({"horizontal", "save"});
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.at(0).contains("SAVPRV")) << alerts.at(0);
    EXPECT_TRUE(alerts.at(0).contains("backup of another picture")) << alerts.at(0);
    EXPECT_TRUE(alerts.at(0).contains(Originals("a.jpg"))) << alerts.at(0);
    EXPECT_TRUE(ZuvuroStrings::Dirty);
    EXPECT_EQ(TestSupport::ReadFile(Photo("a.jpg")), second);
    EXPECT_EQ(TestSupport::ReadFile(Originals("a.jpg")), first);
}

// "restore" brings the backup back as an edit, and nothing moves on disk.
TEST_F(Editing, RestoreShowsTheBackupAsAnEdit) {
    Run({"rotate90", "save"});
    // The backup is found under the current name: c.jpg has none.
    Run({"restore"});
    EXPECT_FALSE(ZuvuroStrings::Dirty);
    ASSERT_TRUE(QFile::copy(Originals("c.png"), Originals("c.jpg")));
    Run({"restore"});
    EXPECT_TRUE(ZuvuroStrings::Dirty);
    EXPECT_EQ(Shown().size(), QSize(60, 40));
    EXPECT_TRUE(QFile::exists(Originals("c.jpg")));
}

TEST_F(Editing, NothingShownMeansNothingDone) {
    w->ListPreview->SetListIndex(-1);
    for (const char *item : {"rotate90", "horizontal", "bw", "sepia", "crop", "save", "restore",
                             "cancel", "resize", "resizecanvas", "contrast"})
        EXPECT_TRUE(w->RunEditItem(item)) << item;
    EXPECT_FALSE(ZuvuroStrings::Dirty);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_FALSE(w->RunEditItem("step2")) << "not an edit item";
}

// A wanted backup that cannot be made writes nothing: the picture stays in
// its file and the edit in the preview.
TEST_F(Editing, NoBackupMeansNothingWritten) {
    TestSupport::WriteFile(Photos() + "originals", "a file where the folder should be");
    const QByteArray original = TestSupport::ReadFile(Photo("c.png"));
    Run({"rotate90", "save"});
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.at(0).contains("SAVPRV")) << alerts.at(0);
    EXPECT_TRUE(ZuvuroStrings::Dirty);
    EXPECT_EQ(TestSupport::ReadFile(Photo("c.png")), original);
    EXPECT_FALSE(QFile::exists(Photo("c.jpg")));

    // With automatic saving the edit that could not be saved stays an edit.
    alerts.clear();
    ZuvuroStrings::AutomaticSaving = true;
    Run({"rotate90"});
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(ZuvuroStrings::Dirty);
    EXPECT_EQ(Shown().size(), QSize(60, 40)) << "both turns shown, nothing read back";
}

// The sheets edit the shown picture; after Cancel it is shown as it was,
// after OK as edited, and written at once under automatic saving.
TEST_F(Editing, TheSheetsShowThePictureAgain) {
    const Ref<Picture> before = ZuvuroStrings::PicPreview;
    auto cancel = TestSupport::AnswerNextDialog("PushCancel");
    Run({"resize"});
    EXPECT_TRUE(cancel->Answered);
    EXPECT_TRUE(cancel->Sheet);
    EXPECT_EQ(ZuvuroStrings::PicPreview, before);
    EXPECT_FALSE(ZuvuroStrings::Dirty);

    auto ok = TestSupport::AnswerNextDialog("PushOk");
    Run({"resizecanvas"});
    EXPECT_TRUE(ok->Answered);
    EXPECT_TRUE(ZuvuroStrings::Dirty);
    EXPECT_TRUE(w->CvPreview->Visible());

    ZuvuroStrings::AutomaticSaving = true;
    ok = TestSupport::AnswerNextDialog("PushOk");
    Run({"contrast"});
    EXPECT_TRUE(ok->Answered);
    EXPECT_FALSE(ZuvuroStrings::Dirty);
    EXPECT_EQ(TestSupport::IdentifyFormat(Photo("c.jpg"), "%m %w %h"), "JPEG 60 40");
    EXPECT_EQ(ZuvuroFichiers::MyImageFiles(2)->Chemin->Name(), "c.jpg");
}

} // namespace

namespace {

// An originals folder that a document or a settings set brought is held to
// the rules of the commands' backups: a hidden folder of the home is
// refused, a folder outside the pictures is used only once the user agrees,
// and a save refused so writes nothing and keeps the edit.
TEST_F(Editing, ASaveKeepsItsBackupWhereTheCommandsMayWrite) {
    ASSERT_TRUE(QDir().mkpath(Home() + "/.ssh"));
    const QByteArray original = TestSupport::ReadFile(Photo("c.png"));
    for (const QString &folder : {Home() + "/.ssh", Root() + "/Kept"}) {
        alerts.clear();
        questions.clear();
        SettingsRegistry::AssignFromFile(
            *SettingsRegistry::Find("ZuvuroFichiers.OriginalsFolderName"), folder);
        ZuvuroFichiers::ResolveSourceSpecialFolders();
        Run({"rotate90", "save"});
        const QString said = (alerts + questions).join('\n');
        EXPECT_EQ(alerts.size() + questions.size(), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(folder)) << said.toStdString();
        EXPECT_TRUE(ZuvuroStrings::Dirty);
        EXPECT_EQ(TestSupport::ReadFile(Photo("c.png")), original);
        EXPECT_FALSE(QFile::exists(Photo("c.jpg")));
        EXPECT_FALSE(QFile::exists(folder + "/c.png"));
    }
    EXPECT_EQ(TestSupport::Entries(Home() + "/.ssh"), QStringList());
    // Agreed to, the folder outside takes the backup.
    answers = {1};
    Run({"save"});
    EXPECT_FALSE(ZuvuroStrings::Dirty);
    EXPECT_EQ(TestSupport::ReadFile(Root() + "/Kept/c.png"), original);
}

} // namespace
