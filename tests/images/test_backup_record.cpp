// Which picture a backup belongs to: what the record of the pictures written
// from their backups tells of the picture that has a backup's name now, and
// how the record is kept under the state folder.
#include "ImagesTestSupport.h"
#include "TestSupport.h"
#include "core/images/BackupRecord.h"
#include "core/images/StateRecords.h"
#include "framework/files/FolderItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <utility>

namespace {

namespace F = ZuvuroFichiers;
using F::BackupBond;

// A picture folder with a picture a.jpg and its backup originals/a.jpg.
struct Scene {
    QTemporaryDir dir;
    QString Picture() const { return dir.filePath("a.jpg"); }
    QString Backup() const { return dir.filePath("originals/a.jpg"); }
    // What the record holds of a.jpg; nothing by default.
    std::optional<F::MadeFromBackup> known;
    void Recorded(const QString &backup = QStringLiteral("a.jpg")) {
        known = F::MadeFromBackup{backup, {F::StateOfFile(Picture())}};
    }
};

struct BondCase {
    const char *name;
    std::function<void(Scene &)> prepare; // after a.jpg and its backup are made
    BackupBond bond;
};

void PrintTo(const BondCase &c, std::ostream *os) {
    *os << c.name;
}

const BondCase kBondCases[] = {
    {"NoBackup", [](Scene &s) { QFile::remove(s.Backup()); }, BackupBond::None},
    {"ABackupThatIsAFolder",
     [](Scene &s) {
         QFile::remove(s.Backup());
         QDir().mkpath(s.Backup());
     },
     BackupBond::None},
    // A backup of an older version, or put there by hand: the name tells.
    {"NothingRecorded", [](Scene &) {}, BackupBond::Own},
    {"AsItWasWritten", [](Scene &s) { s.Recorded(); }, BackupBond::Own},
    // Copied over itself by another program: a new file, the same content.
    {"CopiedWithItsContent",
     [](Scene &s) {
         s.Recorded();
         const QString copy = s.dir.filePath("copy");
         QFile::copy(s.Picture(), copy);
         QFile::remove(s.Picture());
         QFile::rename(copy, s.Picture());
     },
     BackupBond::Own},
    {"TheBackupsOwnBytes",
     [](Scene &s) {
         s.Recorded();
         QFile::remove(s.Picture());
         QFile::copy(s.Backup(), s.Picture());
     },
     BackupBond::Copy},
    {"AnotherPhotoUnderItsName",
     [](Scene &s) {
         s.Recorded();
         TestSupport::WriteFile(s.Picture(), "another photo, of the same length!");
     },
     BackupBond::Stranger},
    {"AnotherPhotoOfTheSameSize",
     [](Scene &s) {
         s.Recorded();
         QByteArray bytes = TestSupport::ReadFile(s.Picture());
         bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 1);
         QFile::remove(s.Picture());
         TestSupport::WriteFile(s.Picture(), bytes);
     },
     BackupBond::Stranger},
    {"MadeFromAnotherBackup", [](Scene &s) { s.Recorded(QStringLiteral("a.png")); },
     BackupBond::Stranger},
};

class BackupBonds : public ::testing::TestWithParam<BondCase> {};

TEST_P(BackupBonds, TellTheBackupsOwnPictureFromAnother) {
    const BondCase &c = GetParam();
    Scene s;
    ASSERT_TRUE(QDir().mkpath(s.dir.filePath("originals")));
    TestSupport::WriteFile(s.Picture(), "the picture as the program wrote it");
    TestSupport::WriteFile(s.Backup(), "the picture as it was first");
    c.prepare(s);
    EXPECT_EQ(F::BondOf(s.Picture(), s.Backup(), s.known), c.bond);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackupBonds, ::testing::ValuesIn(kBondCases),
                         TestSupport::NameOfCase());

QString RecordsFolder() {
    return SpecialFolder::ApplicationState()->NativePath() + QStringLiteral("/vignora/backups");
}

// Two writers of one folder's record at once (a run and a save in the
// browser window): each save reads the record again, so neither loses what
// the other noted; python3 reads the record as the JSON it is.
TEST(BackupRecord, WritersOfOneFolderKeepEachOthersPictures) {
    if (!TestSupport::HasTool(QStringLiteral("python3")))
        GTEST_SKIP() << "python3 is not installed";
    QTemporaryDir dir;
    const Ref<FolderItem> folder = ImagesTest::Item(dir.path());
    TestSupport::WriteFile(dir.filePath("a.jpg"), "a");
    TestSupport::WriteFile(dir.filePath("b.jpg"), "b");
    {
        F::BackupKeeper run(folder);
        run.Note(QStringLiteral("a.jpg"), QStringLiteral("a.jpg"),
                 F::StateOfFile(dir.filePath("a.jpg")));
        {
            F::BackupKeeper save(folder);
            save.Note(QStringLiteral("b.jpg"), QStringLiteral("b.png"),
                      F::StateOfFile(dir.filePath("b.jpg")));
        } // saved as it goes
    }
    const F::BackupRecord record = F::BackupRecord::Load(folder);
    ASSERT_TRUE(record.Find(QStringLiteral("a.jpg")));
    ASSERT_TRUE(record.Find(QStringLiteral("b.jpg")));
    EXPECT_EQ(record.Find(QStringLiteral("b.jpg"))->Backup, QStringLiteral("b.png"));
    const QString path = F::StateRecordPath(QStringLiteral("backups"), F::RecordKeyOf(folder));
    EXPECT_TRUE(path.startsWith(RecordsFolder() + "/")) << path.toStdString();
    QByteArray out;
    ASSERT_EQ(TestSupport::Run(QStringLiteral("python3"),
                               {QStringLiteral("-c"),
                                QStringLiteral("import json,sys; r=json.load(open(sys.argv[1])); "
                                               "print(r['folder']); "
                                               "print(sorted(p['name'] for p in r['pictures']))"),
                                path},
                               &out),
              0);
    EXPECT_EQ(QString::fromUtf8(out).trimmed(),
              F::RecordKeyOf(folder) + QStringLiteral("\n['a.jpg', 'b.jpg']"));
    // What goes back into the folder is forgotten.
    {
        F::BackupKeeper restore(folder);
        restore.Forget(QStringLiteral("a.jpg"));
    }
    EXPECT_FALSE(F::BackupRecord::Load(folder).Find(QStringLiteral("a.jpg")));
    EXPECT_TRUE(F::BackupRecord::Load(folder).Find(QStringLiteral("b.jpg")));
}

// A link put in the place of the records' folder, or of a record, is never
// written through: what it leads to stays as it was.
TEST(BackupRecord, NoLinkIsWrittenThrough) {
    QTemporaryDir dir, elsewhere;
    const Ref<FolderItem> folder = ImagesTest::Item(dir.path());
    TestSupport::WriteFile(dir.filePath("a.jpg"), "a");
    const F::WrittenState state = F::StateOfFile(dir.filePath("a.jpg"));
    const QString records = RecordsFolder();
    const QString aside = records + QStringLiteral(".aside");
    QDir().mkpath(records);
    ASSERT_TRUE(QDir().rename(records, aside));
    ASSERT_TRUE(QFile::link(elsewhere.path(), records));
    {
        F::BackupKeeper run(folder);
        run.Note(QStringLiteral("a.jpg"), QStringLiteral("a.jpg"), state);
    }
    EXPECT_TRUE(
        QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(F::BackupRecord::Load(folder).Find(QStringLiteral("a.jpg")));
    ASSERT_TRUE(QFile::remove(records));
    ASSERT_TRUE(QDir().rename(aside, records));

    // A link at the record itself is replaced by the record.
    const QString path = F::StateRecordPath(QStringLiteral("backups"), F::RecordKeyOf(folder));
    const QString target = elsewhere.filePath("target");
    TestSupport::WriteFile(target, "someone else's file");
    ASSERT_TRUE(QFile::link(target, path));
    {
        F::BackupKeeper run(folder);
        run.Note(QStringLiteral("a.jpg"), QStringLiteral("a.jpg"), state);
    }
    EXPECT_EQ(TestSupport::ReadFile(target), "someone else's file");
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(F::BackupRecord::Load(folder).Find(QStringLiteral("a.jpg")));
}

} // namespace
