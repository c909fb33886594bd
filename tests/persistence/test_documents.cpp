// Project documents: what sqlite3 finds in a written one, what a read gives
// back, and that failed writes and unreadable files lose nothing.
#include "PersistenceTestSupport.h"
#include "TestSupport.h"
#include "core/host/EditedPicture.h"
#include "core/host/Questions.h"
#include "core/images/ImageList.h"
#include "core/settings/SettingsModel.h"
#include "framework/core/Strings.h"
#include "framework/files/AliasRecord.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "persistence/DocumentCommands.h"
#include "persistence/ProjectDocument.h"
#include "ui/browser/DialogPrev.h"

#include <QFile>

using namespace PersistenceTest;
namespace F = ZuvuroFichiers;

namespace {

// Starts each test with a three-picture document in memory whose file does not exist yet; a test
// that needs the file calls EcrireDoc first.
class Document : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        source = MakeDir("Photos");
        MakeDir("Photos/mini");
        const char *names[] = {"a.jpg", "b.jpg", "c.jpg"};
        // Each number carries the index, so a record attached to the wrong picture shows. Picture
        // c (i = 2) is 802 by 602 with a thumbnail of 82 by 62 and the size text "12 K". The
        // accents in the description exercise non-ASCII text.
        for (int i = 0; i < 3; ++i) {
            MakePicture(source + "/" + names[i]);
            MakePicture(source + "/mini/" + QString(names[i]).replace(".jpg", "small.jpg"));
            auto item = MakeRef<MyImageItemType>();
            item->Chemin = Item(source + "/" + names[i]);
            item->Mini = Item(source + "/mini/" + QString(names[i]).replace(".jpg", "small.jpg"));
            item->Description = QStringLiteral("desc %1 «é»").arg(i);
            // Only b is unchecked, which lets the tests tell records written for every picture
            // from those written for checked ones.
            item->Checked = i != 1;
            item->Width = 800 + i;
            item->Height = 600 + i;
            item->WidthMini = 80 + i;
            item->HeightMini = 60 + i;
            item->Size = QStringLiteral("%1 K").arg(i + 10);
            F::MyImageFiles.Append(item);
        }
        F::n = 2;
        F::SelectedFolder = Item(source);
        ZuvuroStrings::ThumbsAvailable = true;
        ZuvuroStrings::PageTitle = "Summer";
        ZuvuroStrings::SelectedSettingsName = "Holiday";
        ZuvuroStrings::SelectedSettingsNumber = 3;
        ZuvuroStrings::NumberColumns = 7;
        docPath = Home() + "/Trip";
        F::Doc = Item(docPath);
    }

    // Forgets everything a read must bring back.
    void Forget() {
        // The values differ from those of SetUp, so a read that leaves one out is noticed: 1
        // column against 7, for example, and a set DirtyDoc that the read has to clear. Doc is
        // kept on purpose, because LireDoc takes the file to read from it.
        F::MyImageFiles.Clear();
        F::n = -1;
        F::SelectedFolder = nullptr;
        ZuvuroStrings::ThumbsAvailable = false;
        ZuvuroStrings::PageTitle.clear();
        ZuvuroStrings::SelectedSettingsName.clear();
        ZuvuroStrings::SelectedSettingsNumber = 0;
        ZuvuroStrings::NumberColumns = 1;
        ZuvuroStrings::DirtyDoc = true;
    }

    QString source, docPath;
};

} // namespace

// Inspects the file through sqlite3 instead of LireDoc, so an error made alike by writer and
// reader cannot hide.
TEST_F(Document, SqliteFindsTheTypeCodeAndTheResources) {
    if (!TestSupport::HasTool("sqlite3"))
        GTEST_SKIP() << "sqlite3 missing";
    ZuvuroStrings::DirtyDoc = true;
    ASSERT_TRUE(F::EcrireDoc());
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);
    // SQLite keeps application_id as a signed 32-bit number and prints it that way, hence the cast
    // to qint32 before the comparison.
    EXPECT_EQ(Sqlite(docPath, "PRAGMA application_id;"),
              QString::number(qint32(Text::CodeFromText("VgNd"))));
    auto count = [&](const char *type) {
        return Sqlite(docPath,
                      QString("SELECT count(*) FROM resources WHERE type='%1';").arg(type));
    };
    EXPECT_EQ(count("#STR"), "113") << "the 108 of the set and the document's 1-4 and 11";
    EXPECT_EQ(count("fold"), "1");
    EXPECT_EQ(count("imgs"), "3");
    EXPECT_EQ(count("chek"), "3");
    EXPECT_EQ(count("desc"), "3");
    EXPECT_EQ(count("widt"), "2") << "sizes of checked pictures only";
    // Thumbnail dimensions are stored for all three pictures, but the thumbnail itself only for
    // the checked a and c, which is why the next count is 2.
    EXPECT_EQ(count("wdmn"), "3");
    EXPECT_EQ(count("mini"), "2");
    EXPECT_EQ(
        Sqlite(docPath, "SELECT CAST(data AS TEXT) FROM resources WHERE type='#STR' AND id=1;"),
        "2");
    EXPECT_EQ(Sqlite(docPath, "SELECT name FROM resources WHERE type='imgs' AND id=1;"),
              source + "/b.jpg");
    EXPECT_EQ(Sqlite(docPath, "SELECT name FROM resources WHERE type='desc' AND id=2;"),
              "description(2)");
    EXPECT_EQ(
        Sqlite(docPath, "SELECT CAST(data AS TEXT) FROM resources WHERE type='#STR' AND id=11;"),
        "Summer");
    // The first resources in the order they were written.
    EXPECT_EQ(Sqlite(docPath, "SELECT type || ' ' || id FROM resources ORDER BY rowid LIMIT 4;"),
              "#STR 1\n#STR 2\nfold 0\nwidt 0");
    // A successful write also puts the document at the head of the recent list.
    ASSERT_FALSE(F::LastFile.empty());
    EXPECT_EQ(F::LastFile[0]->NativePath(), docPath);
}

// Pins the exact sequence of records, so moving one write in EcrireDoc fails here even when the
// counts stay right.
TEST_F(Document, ResourcesStandInTheWritersOrderWithTheirNames) {
    if (!TestSupport::HasTool("sqlite3"))
        GTEST_SKIP() << "sqlite3 missing";
    ASSERT_TRUE(F::EcrireDoc());
    // The folder's and the pictures' records are named by their paths; the
    // unchecked picture b has no sizes and no thumbnail record.
    const QString dir = F::SelectedFolder->AbsolutePath();
    // Each row reads type, id, name and, except for the three alias types, the value. Ids follow
    // the picture's index, so b's missing records leave gaps: widt has ids 0 and 2, never 1.
    const QStringList head{
        "#STR|1|n|2",
        "#STR|2|ThumbsAvailable|1",
        "fold|0|" + dir,
        "widt|0|width(0)|800",
        "heit|0|height(0)|600",
        "seiz|0|SizeImages(0)|10 K",
        "imgs|0|" + source + "/a.jpg",
        "chek|0|checked(0)|1",
        "desc|0|description(0)|desc 0 «é»",
        "imgs|1|" + source + "/b.jpg",
        "chek|1|checked(1)|0",
        "desc|1|description(1)|desc 1 «é»",
        "widt|2|width(2)|802",
        "heit|2|height(2)|602",
        "seiz|2|SizeImages(2)|12 K",
        "imgs|2|" + source + "/c.jpg",
        "chek|2|checked(2)|1",
        "desc|2|description(2)|desc 2 «é»",
        "wdmn|0|widthMini(0)|80",
        "htmn|0|heightMini(0)|60",
        "mini|0|" + source + "/mini/asmall.jpg",
        "wdmn|1|widthMini(1)|81",
        "htmn|1|heightMini(1)|61",
        "wdmn|2|widthMini(2)|82",
        "htmn|2|heightMini(2)|62",
        "mini|2|" + source + "/mini/csmall.jpg",
        "#STR|11|PageTitle|Summer",
        "#STR|0|version|" + QString::number(ZuvuroStrings::Version),
    };
    // Records are shown by name only; values as their text.
    const QStringList rows =
        Sqlite(docPath, "SELECT type || '|' || id || '|' || name || CASE WHEN type IN "
                        "('fold','imgs','mini') THEN '' ELSE '|' || CAST(data AS TEXT) END "
                        "FROM resources ORDER BY rowid;")
            .split('\n');
    // 26 rows cover the two leading strings, the folder and the picture and thumbnail records;
    // then come the page title, the 108 settings and the two strings naming the chosen set, 137 in
    // all. The head list has 28 entries because it also holds the first setting, version.
    ASSERT_EQ(rows.size(), 26 + 1 + 108 + 2);
    EXPECT_EQ(rows.mid(0, head.size()), head);
    // Counted from the end: the last of the 108 settings is followed by the name and number of the
    // set.
    EXPECT_EQ(rows[rows.size() - 3], "#STR|115|ResizeImagesWhileAll|1");
    EXPECT_EQ(rows[rows.size() - 2], "#STR|3|SettingsName|Holiday");
    EXPECT_EQ(rows[rows.size() - 1], "#STR|4|SettingsNumber|3");
    // Alias data is binary and would not survive as printed text, so sqlite3 gives it in hex and
    // it is turned back into bytes here. Id 2 is picture c.
    const Ref<FolderItem> c = AliasRecord::Resolve(QByteArray::fromHex(
        Sqlite(docPath, "SELECT hex(data) FROM resources WHERE type='imgs' AND id=2;").toLatin1()));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->NativePath(), source + "/c.jpg");
}

TEST_F(Document, ReadGivesBackTheListAndDropsPicturesThatAreGone) {
    ASSERT_TRUE(F::EcrireDoc());
    // The file goes after the write, so the document still holds b's records when it is read.
    QFile::remove(source + "/b.jpg");
    Forget();
    ASSERT_EQ(F::LireDoc(), F::ReadOutcome::Read);

    EXPECT_EQ(F::SelectedFolder->NativePath(), source);
    ASSERT_EQ(F::n, 1);
    ASSERT_EQ(F::MyImageFiles.Count(), 2);
    const auto &a = F::MyImageFiles(0);
    // c moves from index 2 to index 1 but must keep the records stored under id 2. The checks
    // below would show 801 or "desc 1" if the reader used the new position to look them up.
    const auto &c = F::MyImageFiles(1);
    EXPECT_EQ(a->Chemin->Name(), "a.jpg");
    EXPECT_EQ(c->Chemin->Name(), "c.jpg");
    EXPECT_EQ(c->Description, QString("desc 2 «é»"));
    EXPECT_TRUE(c->Checked);
    EXPECT_EQ(c->Width, 802);
    EXPECT_EQ(c->HeightMini, 62);
    EXPECT_EQ(c->Size, "12 K");
    ASSERT_TRUE(c->Mini);
    EXPECT_EQ(c->Mini->Name(), "csmall.jpg");
    EXPECT_TRUE(ZuvuroStrings::ThumbsAvailable);
    EXPECT_EQ(ZuvuroStrings::PageTitle, "Summer");
    EXPECT_EQ(ZuvuroStrings::SelectedSettingsName, "Holiday");
    EXPECT_EQ(ZuvuroStrings::SelectedSettingsNumber, 3);
    EXPECT_EQ(ZuvuroStrings::NumberColumns, 7);
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);
    EXPECT_EQ(F::SkippedFolderItem->NativePath(), source + "/skipped");

    // The read also fills the preview list, one row for each surviving picture: column 0 holds the
    // check box, 1 the name and 2 the description.
    ListBox *list = DialogPrev()->ListPreview;
    ASSERT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->Cell(1, 1), "c.jpg");
    EXPECT_EQ(list->Cell(1, 2), QString("desc 2 «é»"));
    EXPECT_TRUE(list->CellCheck(0, 0));
    EXPECT_EQ(notices, QStringList{"Document read"});
}

TEST_F(Document, UncheckedPictureHasNoSizesAndEmptyListRoundTrips) {
    ASSERT_TRUE(F::EcrireDoc());
    Forget();
    ASSERT_EQ(F::LireDoc(), F::ReadOutcome::Read);
    // b had a width of 801, the size "11 K" and a thumbnail in memory before the write. They come
    // back as 0, empty and null because an unchecked picture gets no such records, while its
    // description is stored all the same.
    const auto &b = F::MyImageFiles(1);
    EXPECT_FALSE(b->Checked);
    EXPECT_EQ(b->Width, 0);
    EXPECT_EQ(b->Size, "");
    EXPECT_FALSE(b->Mini);
    EXPECT_EQ(b->Description, QString("desc 1 «é»"));

    // The second write goes over the three-picture file, so a record left from it would turn up in
    // the list that is read back.
    F::MyImageFiles.Clear();
    F::n = -1;
    ASSERT_TRUE(F::EcrireDoc());
    Forget();
    ASSERT_EQ(F::LireDoc(), F::ReadOutcome::Read);
    EXPECT_EQ(F::n, -1);
    EXPECT_EQ(DialogPrev()->ListPreview->ListCount(), 0);
}

TEST_F(Document, FailedWriteKeepsTheFormerFileTitleAndRecentList) {
    ASSERT_TRUE(F::EcrireDoc());
    const QByteArray former = ReadFile(docPath);
    // The first write entered the document in the recent list; emptying it lets the check below
    // tell whether the failed write added it again.
    F::LastFile.assign(1, nullptr);
    DialogPrev()->SetTitle("Before");
    ZuvuroStrings::DirtyDoc = true;

    // A picture without its file stops the write part-way.
    F::MyImageFiles(2)->Chemin = nullptr;
    // With another title even a complete write would give different bytes, so equal contents prove
    // that the former file was left alone.
    ZuvuroStrings::PageTitle = "Changed";
    EXPECT_FALSE(F::EcrireDoc());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].heading.contains("ECRDOC"));
    // The title, the dirty flag and the recent list have to change only once the write has
    // succeeded; otherwise the user would take unsaved work for saved.
    EXPECT_EQ(ReadFile(docPath), former);
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);
    EXPECT_EQ(DialogPrev()->Title(), "Before");
    EXPECT_FALSE(F::LastFile[0]) << "a failed write is not a recent document";

    // No source folder: refused, nothing written.
    F::SelectedFolder = nullptr;
    EXPECT_FALSE(F::EcrireDoc());
    EXPECT_EQ(ReadFile(docPath), former);

    // A file that cannot be created leaves no file behind.
    F::SelectedFolder = Item(source);
    F::MyImageFiles(2)->Chemin = Item(source + "/c.jpg");
    F::Doc = Item(Home() + "/no such folder/Trip");
    EXPECT_FALSE(F::EcrireDoc());
    EXPECT_FALSE(QFile::exists(Home() + "/no such folder/Trip"));
    EXPECT_FALSE(F::LastFile[0]);
}

TEST_F(Document, TruncatedOrForeignFileIsReportedAndChangesNothing) {
    ASSERT_TRUE(F::EcrireDoc());
    const QByteArray whole = ReadFile(docPath);
    // Half the file still begins like a real document, so the damage lies beyond the opening
    // bytes. The text file further down fails from its first byte.
    WriteFile(docPath, whole.left(whole.size() / 2));
    // The file holds 7 columns, so 9 would be lost if the reader applied values before it knew the
    // file was whole. A successful read would likewise clear DirtyDoc.
    ZuvuroStrings::NumberColumns = 9;
    ZuvuroStrings::DirtyDoc = true;
    EXPECT_EQ(F::LireDoc(), F::ReadOutcome::NotRead);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].heading.contains("LIRDOC"));
    EXPECT_TRUE(alerts[0].explanation.contains("Trip"));
    EXPECT_EQ(F::MyImageFiles.Count(), 3);
    EXPECT_EQ(ZuvuroStrings::NumberColumns, 9);
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);
    EXPECT_EQ(ReadFile(docPath), whole.left(whole.size() / 2));

    WriteFile(docPath, "just some text\n");
    EXPECT_EQ(F::LireDoc(), F::ReadOutcome::NotRead);
    EXPECT_EQ(alerts.size(), 2u);
    EXPECT_EQ(F::MyImageFiles.Count(), 3);
}

TEST_F(Document, SourceFolderThatIsGoneStopsTheReadBeforeAnyChange) {
    ASSERT_TRUE(F::EcrireDoc());
    // The document lies beside the Photos folder, not in it, so it is still readable and only its
    // source folder is gone.
    ASSERT_TRUE(Item(source)->DeleteTree());
    // Again a value other than the stored 7, to show that the folder is checked before any setting
    // is applied.
    ZuvuroStrings::NumberColumns = 9;
    EXPECT_EQ(F::LireDoc(), F::ReadOutcome::NotRead);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].explanation.contains(source));
    EXPECT_EQ(ZuvuroStrings::NumberColumns, 9);
}

TEST_F(Document, SaveAsSuggestsACopyAndCancelLeavesTheDocumentUntitled) {
    QString suggested;
    // Records the proposed name, then cancels by returning a null reference.
    ZuvuroInterface::SetSaveChooser([&](const QString &type, const QString &name, const QString &) {
        EXPECT_EQ(type, "document");
        suggested = name;
        return Ref<FolderItem>();
    });
    // The name comes from the current document, "Trip" giving "Trip copy". Cancelling leaves Doc
    // null, so the second call has no name to build on and proposes the untitled text.
    F::EcrireDocSous();
    EXPECT_EQ(suggested, "Trip copy");
    EXPECT_FALSE(F::Doc);
    EXPECT_FALSE(QFile::exists(docPath));
    F::EcrireDocSous();
    EXPECT_EQ(suggested, ZuvuroStrings::TextUntitledDoc());
}

TEST_F(Document, CancelledOpenChangesNothingAndStartsNoReader) {
    const Ref<FolderItem> before = F::Doc;
    // The chooser installed by SetUp returns null, which is the cancel tested here. Comparing raw
    // pointers shows that Doc is the same object and not merely an equal path.
    F::OpenDoc();
    EXPECT_EQ(F::Doc.raw(), before.raw());
    EXPECT_EQ(Thread::ActiveCount(), 0);
    EXPECT_FALSE(F::DocumentReaderRunning());
    EXPECT_FALSE(F::LastFile[0]);
    EXPECT_EQ(F::MyImageFiles.Count(), 3);
}

TEST_F(Document, OpenReadsInAWorkerAndASecondOpenIsRefused) {
    ASSERT_TRUE(F::EcrireDoc());
    Forget();
    // Forget sets the flag, and OpenDoc would then ask about the modified document and be
    // cancelled by the default answer of -1.
    ZuvuroStrings::DirtyDoc = false;
    F::Doc = nullptr;
    ZuvuroInterface::SetOpenChooser(
        [&](const QString &, const QString &) { return Item(docPath); });
    F::OpenDoc();
    // OpenDoc returns while the reader is still at work, so results may be checked only after the
    // wait below.
    EXPECT_TRUE(F::DocumentReaderRunning());
    F::OpenDoc(); // refused while the first reader runs
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].heading.contains("OPNDOC"));
    ASSERT_TRUE(RunUntil([] { return !F::DocumentReaderRunning(); }));
    EXPECT_EQ(F::n, 2);
    EXPECT_EQ(F::Doc->NativePath(), docPath);
    EXPECT_EQ(F::LastFile[0]->NativePath(), docPath);
    // Exactly one notice shows that the refused call did not start a second read.
    EXPECT_EQ(notices.count("Document read"), 1);
}

TEST_F(Document, QuestionsGuardTheModifiedDocument) {
    ZuvuroStrings::DirtyDoc = true;
    QStringList explanations;
    // The hook reads this variable by reference, so each assignment below changes the next reply:
    // -1 cancels, 1 saves and 0 discards.
    int answer = -1;
    ZuvuroInterface::SetQuestionAnswerer([&](const ZuvuroInterface::Question &q) {
        explanations << q.Explanation;
        return answer;
    });
    F::NewDoc(); // cancelled: nothing changes
    ASSERT_EQ(explanations.size(), 1);
    EXPECT_TRUE(explanations[0].endsWith("Trip?"));
    EXPECT_EQ(F::MyImageFiles.Count(), 3);
    EXPECT_TRUE(F::Doc);

    answer = 1; // Yes, but the save fails (no source folder): the command ends
    // EcrireDoc refuses to write without a source folder. NewDoc has to stop at that failure, or
    // the changes the user asked to keep would be lost.
    F::SelectedFolder = nullptr;
    F::NewDoc();
    EXPECT_TRUE(F::Doc);
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);

    answer = 0; // No: a new, untitled, unmodified document
    // Answering No gets past the question, but the default chooser then cancels, so the document
    // is still there for NewDoc.
    F::OpenDoc();
    EXPECT_TRUE(explanations.last().endsWith("Trip?"));
    F::NewDoc();
    EXPECT_FALSE(F::Doc);
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);
    EXPECT_EQ(F::n, -1);

    ZuvuroStrings::DirtyDoc = true;
    ZuvuroStrings::NeverSaveVNPDocs = true;
    const int asked = int(explanations.size());
    F::NewDoc();
    EXPECT_EQ(int(explanations.size()), asked) << "never asked with the preference set";
}

// Needs neither the model nor the dialogs, so it is a plain TEST with its own folder.
TEST(AliasRecords, ResolveToTheSameItemARenamedOneOrNothing) {
    QTemporaryDir dir;
    const QString a = dir.path() + "/a.jpg";
    WriteFile(a, "x");
    const QByteArray record = AliasRecord::Create(Item(a));
    EXPECT_EQ(AliasRecord::Resolve(record)->NativePath(), a);
    EXPECT_EQ(AliasRecord::RecordedPath(record), a);
    // The recorded path no longer exists after the rename, so a record has to identify the file by
    // more than its path.
    ASSERT_TRUE(QFile::rename(a, dir.path() + "/renamed.jpg"));
    EXPECT_EQ(AliasRecord::Resolve(record)->NativePath(), dir.path() + "/renamed.jpg");
    QFile::remove(dir.path() + "/renamed.jpg");
    EXPECT_FALSE(AliasRecord::Resolve(record));
    // Empty, foreign and cut-off records give null instead of throwing, which lets a reader drop
    // the entry and go on. Creating a record from a null item does throw.
    EXPECT_FALSE(AliasRecord::Resolve({}));
    EXPECT_FALSE(AliasRecord::Resolve("garbage"));
    EXPECT_FALSE(AliasRecord::Resolve(record.left(20)));
    EXPECT_THROW(AliasRecord::Create(nullptr), NilObjectException);
}

TEST_F(Document, DocumentHandedOverIsReadAtOnceAndAnUnreadableOneKeepsTheFormer) {
    ASSERT_TRUE(F::EcrireDoc());
    Forget();
    F::LastFile.assign(1, nullptr);
    // There is no wait before the checks, since this call reads in the calling thread. DirtyDoc is
    // still set by Forget and the default answer is cancel, yet the document must be read.
    EXPECT_EQ(F::ReadDocumentNow(Item(docPath)), F::ReadOutcome::Read);
    EXPECT_EQ(F::n, 2);
    EXPECT_EQ(F::LastFile[0]->NativePath(), docPath);

    const QString other = Home() + "/notes.txt";
    WriteFile(other, "not a document");
    // The failed read has to put back Doc as well as leave the recent list without the unreadable
    // file.
    EXPECT_EQ(F::ReadDocumentNow(Item(other)), F::ReadOutcome::NotRead);
    EXPECT_EQ(F::Doc->NativePath(), docPath) << "the document on screen stays current";
    EXPECT_EQ(F::LastFile.size(), 1u);
}

TEST_F(Document, WithoutThumbnailsNoThumbnailResourcesAndAHugeCountReadsOnlyWhatIsStored) {
    if (!TestSupport::HasTool("sqlite3"))
        GTEST_SKIP() << "sqlite3 missing";
    // The pictures still have thumbnails and thumbnail sizes in memory; this flag alone keeps them
    // out of the file.
    ZuvuroStrings::ThumbsAvailable = false;
    ASSERT_TRUE(F::EcrireDoc());
    EXPECT_EQ(
        Sqlite(docPath, "SELECT count(*) FROM resources WHERE type IN ('wdmn','htmn','mini');"),
        "0");
    // A count no document of three pictures holds must not make the reader
    // walk two thousand million entries.
    ASSERT_NE(Sqlite(docPath, "UPDATE resources SET data=CAST('2000000000' AS BLOB) WHERE "
                              "type='#STR' AND id=1; SELECT changes();"),
              "0");
    Forget();
    ASSERT_EQ(F::LireDoc(), F::ReadOutcome::Read);
    // The stored count fits a signed 32-bit integer, so it is no conversion error that saves the
    // reader: it has to stop at the three pictures whose records exist.
    EXPECT_EQ(F::n, 2);
    EXPECT_FALSE(F::MyImageFiles(0)->Mini);
    EXPECT_EQ(F::MyImageFiles(0)->WidthMini, 0);
}

TEST_F(Document, EditedPictureQuestionComesFirstAndItsCancelEndsTheCommand) {
    DialogPrev(); // the window that shows the edited picture
    // Makes c.jpg the current picture, the name expected at the end of the question.
    ZuvuroFichiers::MyImageFiles.SetCurrent(2);
    ZuvuroStrings::Dirty = true;
    ZuvuroStrings::DirtyDoc = true;
    QStringList explanations;
    std::vector<int> answers{-1};
    ZuvuroInterface::SetQuestionAnswerer([&](const ZuvuroInterface::Question &q) {
        explanations << q.Explanation;
        const int a = answers.front();
        // Replies are used up in order and the last one stays, so an unexpected extra question
        // repeats it instead of reading from an empty vector.
        if (answers.size() > 1)
            answers.erase(answers.begin());
        return a;
    });
    int saved = 0;
    ZuvuroInterface::SetPreviewImageSaver([&] {
        ++saved;
        ZuvuroStrings::Dirty = false;
    });
    F::NewDoc();
    ASSERT_EQ(explanations.size(), 1);
    EXPECT_EQ(explanations[0], ZuvuroStrings::StaticSaveModifiedImage() + "c.jpg?");
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(F::Doc);

    // The 1 goes to the picture question, whose saver clears Dirty, and the -1 to the document
    // question that follows. With the one question from before, that makes three.
    answers = {1, -1}; // save the picture, then cancel the document question
    F::NewDoc();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(explanations.size(), 3);
    EXPECT_TRUE(F::Doc);
    // TearDown does not reset this hook, and it refers to a local of this test, so it has to be
    // removed here.
    ZuvuroInterface::SetPreviewImageSaver(nullptr);
}
