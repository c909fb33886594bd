/*
 * Checks how named, typed resources are stored, either in an SQLite container or in a "._"
 * companion beside a file whose own data stay untouched. The kind of storage follows from the type
 * registered under a name, so tests that create forks through a file item register the types
 * first; the registry outlives a single test. A typical test creates a fork in a scratch folder,
 * adds resources, closes it and reopens the file to see what reached the disk. Close is the step
 * that commits: a fork dropped without it, or whose Close throws, must leave the former file byte
 * for byte.
 */
#include "FilesTestSupport.h"
#include "framework/core/Strings.h"
#include "framework/files/FileTypes.h"
#include "framework/files/FolderItem.h"
#include "framework/files/MacFormats.h"
#include "framework/files/MacMetadata.h"
#include "framework/files/ResourceContainer.h"
#include "framework/files/ResourceFork.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace FilesTest;

namespace {

// The last flag goes with the storage the tests expect: "document" and "settings" (true) give an
// SQLite container, "preference" (false) gives a companion.
void registerTypes() {
    FileTypes::Register({"document", "VgNd", "VgNa", {"vgd"}, true});
    FileTypes::Register({"settings", "VgNs", "VgNa", {"vgs"}, true});
    FileTypes::Register({"preference", "VgNp", "VgNa", {"plist"}, false});
}

// A non-zero exit is recorded as a failure without stopping the test, so the output is returned
// either way. The trim drops the newline sqlite3 prints, which lets callers compare with bare
// values. Callers check HasTool first.
QString sqlite(const QString &db, const QString &sql) {
    QByteArray out, err;
    int rc = TestSupport::Run("sqlite3", {db, sql}, &out, &err);
    EXPECT_EQ(rc, 0) << err.toStdString();
    return QString::fromUtf8(out).trimmed();
}

} // namespace

TEST(ResourceContainer, DocumentIsAnSqliteFileThatSqlite3Reads) {
    registerTypes();
    Scratch s;
    auto doc = s.item("Trip.vgd");
    auto fork = doc->CreateResourceFork("document");
    ASSERT_FALSE(fork.IsNil());
    EXPECT_EQ(fork->StorageKind(), ResourceFork::Kind::Container);
    fork->AddResource("-1", "#STR", 1, "n");
    fork->AddResource("été", "desc", 40000, "description(40000)"); // beyond the classic ids
    // The length is given because the data begin with a zero byte; read as a C string they would
    // end up empty.
    fork->AddResourceData(QByteArray("\x00\x01", 2), "fold", 0, "/home/me/Photos");
    fork->AddResource("0", "#STR", 1, "n"); // replaces, keeps its place
    fork->Close();

    auto reopened = doc->OpenResourceFork();
    ASSERT_FALSE(reopened.IsNil());
    EXPECT_EQ(reopened->GetResource("#STR", 1), "0");
    EXPECT_EQ(reopened->GetResource("desc", 40000), "été");
    EXPECT_EQ(reopened->GetResourceData("fold", 0), QByteArray("\x00\x01", 2));
    EXPECT_EQ(reopened->ResourceName("fold", 0), "/home/me/Photos");
    // An id that was not added reads as an empty string, not as an exception.
    EXPECT_EQ(reopened->GetResource("#STR", 2), "");
    EXPECT_EQ(reopened->Types(), (QStringList{"#STR", "desc", "fold"}));
    EXPECT_EQ(ResourceContainer::ApplicationID(doc->NativePath()), 0x56674E64u);

    // The checks above have already run by now; a missing tool skips only the view from an
    // independent reader.
    if (!TestSupport::HasTool("sqlite3"))
        GTEST_SKIP() << "sqlite3 missing";
    EXPECT_EQ(sqlite(doc->NativePath(), "PRAGMA application_id;"), "1449610852"); // 'VgNd'
    EXPECT_EQ(
        sqlite(doc->NativePath(), "SELECT type, id, name, data FROM resources WHERE type='desc';"),
        "desc|40000|description(40000)|été");
    // Four resources were added, but the last took the place of the first (#STR 1), so three rows
    // remain.
    EXPECT_EQ(sqlite(doc->NativePath(), "SELECT count(*) FROM resources;"), "3");
    EXPECT_EQ(sqlite(doc->NativePath(), "PRAGMA integrity_check;"), "ok");
}

TEST(ResourceContainer, SettingsFileWrittenIntoKeepsOtherResources) {
    registerTypes();
    Scratch s;
    auto set = s.item("Blue.vgs");
    {
        auto fork = set->CreateResourceFork("settings");
        ASSERT_FALSE(fork.IsNil());
        fork->AddResource("a", "DFLT", 1, "one");
        fork->AddResource("b", "DFLT", 2, "two");
        fork->Close();
    }
    EXPECT_EQ(ResourceContainer::ApplicationID(set->NativePath()), Text::CodeFromText("VgNs"));
    {
        auto fork = set->OpenResourceFork();
        ASSERT_FALSE(fork.IsNil());
        // Only id 2 is written here. Close has to carry id 1 over from the existing file, or the
        // "a" read below would be gone.
        fork->AddResource("B", "DFLT", 2, "two");
        fork->Close();
    }
    auto fork = set->OpenResourceFork();
    EXPECT_EQ(fork->GetResource("DFLT", 1), "a");
    EXPECT_EQ(fork->GetResource("DFLT", 2), "B");
    EXPECT_EQ(fork->ResourceCount("DFLT"), 2);
    // The second argument is a position counted from 0, so id 1 still comes first after id 2 was
    // replaced.
    EXPECT_EQ(fork->ResourceID("DFLT", 0), 1);
    // Type and creator are checked only where the scratch folder's file system supports extended
    // attributes.
    if (xattrsWork(s.dir.path())) {
        EXPECT_EQ(set->MacType(), "VgNs");
        EXPECT_EQ(set->MacCreator(), "VgNa");
    }
}

TEST(ResourceContainer, AFailedWriteLeavesTheFormerFileWhole) {
    registerTypes();
    Scratch s;
    auto doc = s.item("Trip.vgd");
    {
        auto fork = doc->CreateResourceFork("document");
        fork->AddResource("former", "#STR", 11, "PageTitle");
        fork->Close();
    }
    const QByteArray former = readFile(doc->NativePath());

    // A writer interrupted by a failure: its fork is dropped while the
    // failure unwinds and nothing reaches the disk.
    try {
        // Creating over an existing file must not empty it at once, because the exception below
        // destroys this fork without a Close.
        auto fork = doc->CreateResourceFork("document");
        fork->AddResource("half", "#STR", 11, "PageTitle");
        throw NilObjectException();
    } catch (const NilObjectException &) {
    }
    EXPECT_EQ(readFile(doc->NativePath()), former);

    // A folder we may not write into: Close fails, the former file stays.
    if (TestSupport::RanAsOrdinaryUser())
        return;
    {
        auto fork = doc->OpenResourceFork();
        ASSERT_FALSE(fork.IsNil());
        fork->AddResource("new", "#STR", 11, "PageTitle");
        ::chmod(QFile::encodeName(s.dir.path()).constData(), 0500);
        // Mode 0500 forbids creating or renaming entries in the folder. EXPECT_THROW does not end
        // the test when it fails, so the 0700 below is restored in either case.
        EXPECT_THROW(fork->Close(), IOException);
        ::chmod(QFile::encodeName(s.dir.path()).constData(), 0700);
        EXPECT_EQ(readFile(doc->NativePath()), former);
    }
    // Hidden files are listed too, so a leftover temporary with a leading dot would show up here.
    EXPECT_EQ(QDir(s.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Trip.vgd"});
    EXPECT_EQ(doc->OpenResourceFork()->GetResource("#STR", 11), "former");
}

TEST(ResourceContainer, DamagedContainersAreFormatExceptions) {
    registerTypes();
    Scratch s;
    auto doc = s.item("Trip.vgd");
    {
        auto fork = doc->CreateResourceFork("document");
        // 200 resources of 100 characters make some 20,000 bytes of text, so the file spans
        // several database pages and half of it really lacks content.
        for (int i = 0; i < 200; ++i)
            fork->AddResource(QString(100, 'x'), "desc", i, "d");
        fork->Close();
    }
    const QByteArray good = readFile(doc->NativePath());
    // Each case keeps at least the first 100 bytes, the length of an SQLite header. The file still
    // looks like a database at its start, and the damage has to be noticed further on.
    struct Case {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"truncated", good.left(good.size() / 2)},
        {"header only", good.left(100)},
        {"garbage after the header", good.left(100) + QByteArray(good.size() - 100, '\xA5')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(s.path("bad.vgd"), c.bytes);
        // Damage throws, whereas a file that simply has no fork gives nil, as the companion test
        // below shows. Callers can therefore tell the two apart.
        EXPECT_THROW(s.item("bad.vgd")->OpenResourceFork(), FormatException);
    }
    // An SQLite database that is not one of ours.
    if (TestSupport::HasTool("sqlite3")) {
        sqlite(s.path("other.db"), "CREATE TABLE t(x);");
        EXPECT_THROW(s.item("other.db")->OpenResourceFork(), FormatException);
    }
}

TEST(ResourceFork, CompanionExistsOnlyWhileTheForkHoldsResources) {
    registerTypes();
    Scratch s;
    writeFile(s.path("prefs.plist"), "<plist/>");
    auto prefs = s.item("prefs.plist");
    EXPECT_TRUE(prefs->OpenResourceFork().IsNil());
    {
        auto fork = prefs->CreateResourceFork("preference");
        ASSERT_FALSE(fork.IsNil());
        EXPECT_EQ(fork->StorageKind(), ResourceFork::Kind::Companion);
        fork->AddResourceData(QByteArray(256, '\x7F'), "ics#", 128, "browser");
        // Classic resource ids are signed 16-bit numbers, so 40000 exceeds the highest, 32767,
        // although a container accepts it. The refusal comes at the add, and the fork can still be
        // closed with its earlier resource.
        EXPECT_THROW(fork->AddResource("x", "ics#", 40000, ""), IOException);
        fork->Close();
    }
    EXPECT_EQ(readFile(s.path("prefs.plist")), "<plist/>"); // the data stay as they were
    ASSERT_TRUE(QFile::exists(s.path("._prefs.plist")));
    EXPECT_EQ(s.item()->Count(), 1); // the companion is no entry
    auto ad = MacFormats::ParseAppleDouble(readFile(s.path("._prefs.plist")));
    ASSERT_NE(ad.Find(MacFormats::EntryFinderInfo), nullptr);
    // Finder info starts with the four-byte type followed by the four-byte creator, both taken
    // from the registered "preference" type.
    EXPECT_EQ(ad.Find(MacFormats::EntryFinderInfo)->Data.left(8), "VgNpVgNa");
    EXPECT_EQ(prefs->MacType(), "VgNp");
    // Strictly more than the 256 data bytes, since a fork also holds its header and resource map.
    EXPECT_GT(prefs->ResourceForkLength(), 256);

    auto fork = prefs->OpenResourceFork();
    ASSERT_FALSE(fork.IsNil());
    EXPECT_EQ(fork->GetResourceData("ics#", 128), QByteArray(256, '\x7F'));
    // This was the only resource, so Close now has to delete the companion instead of writing an
    // empty one.
    EXPECT_TRUE(fork->RemoveResource("ics#", 128));
    fork->Close();
    EXPECT_FALSE(QFile::exists(s.path("._prefs.plist")));
    EXPECT_EQ(prefs->ResourceForkLength(), 0);
}

// A companion is the file's own: one that is a link to somebody else's file
// is replaced by a companion of its own, and the link's target stays.
TEST(ResourceFork, ACompanionThatIsALinkIsReplacedNotWrittenThrough) {
    Scratch s;
    Scratch elsewhere;
    writeFile(s.path("beach.jpg"), "picture");
    writeFile(elsewhere.path("theirs"), "somebody else's file");
    ASSERT_TRUE(QFile::link(elsewhere.path("theirs"), s.path("._beach.jpg")));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(elsewhere.path("theirs")).constData(), &before), 0);
    MacMetadata::WriteCompanionFork(s.path("beach.jpg"), QByteArray(64, 'r'));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(elsewhere.path("theirs")).constData(), &after), 0);
    // The two checks rule out different mistakes: an unchanged inode shows the target was not
    // swapped for another file, and unchanged content shows nothing was written through the link.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readFile(elsewhere.path("theirs")), "somebody else's file");
    EXPECT_FALSE(QFileInfo(s.path("._beach.jpg")).isSymLink());
    EXPECT_EQ(MacMetadata::ReadCompanionFork(s.path("beach.jpg")), QByteArray(64, 'r'));
}

TEST(ResourceFork, CreateNeedsADeclaredType) {
    // Empties the registry that other tests may have filled, so that "document" is unknown here
    // whatever ran before.
    FileTypes::Clear();
    Scratch s;
    auto f = s.item("x");
    EXPECT_TRUE(f->CreateResourceFork("document").IsNil());
    EXPECT_EQ(f->LastErrorCode, FileError::UnknownType);
    // The refusal must come before anything touches the disk. The same item succeeds below once
    // the types are registered, so the type is looked up at each call.
    EXPECT_FALSE(f->Exists());
    registerTypes();
    EXPECT_FALSE(f->CreateResourceFork("document").IsNil());
}

namespace {
// Makes every write beyond limit bytes fail as on a full disk, for root too.
struct FullDisk {
    rlimit old{};
    // Going over the limit raises SIGXFSZ, which by default ends the process; with the signal
    // ignored, the write returns an error instead. Only the soft limit is lowered, so no privilege
    // is needed to raise it again.
    explicit FullDisk(rlim_t limit) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit lim = old;
        lim.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    // The limit holds for the whole process, so it is lifted on leaving the scope, also when an
    // exception or a fatal assertion cuts the test short.
    ~FullDisk() { ::setrlimit(RLIMIT_FSIZE, &old); }
};
} // namespace

TEST(ResourceFork, AFullDiskLeavesEveryFormerFileWhole) {
    registerTypes();
    Scratch s;
    writeFile(s.path("prefs.plist"), "<plist/>");
    auto doc = s.item("Trip.vgd");
    auto prefs = s.item("prefs.plist");
    {
        auto fork = doc->CreateResourceFork("document");
        fork->AddResource("former", "#STR", 11, "PageTitle");
        fork->Close();
        auto icons = prefs->CreateResourceFork("preference");
        icons->AddResource("former", "ics#", 128, "");
        icons->Close();
        auto text = s.item("descriptions")->CreateTextFile();
        text->WriteLine("former");
        text->Close();
    }
    const QByteArray formerDoc = readFile(doc->NativePath());
    const QByteArray formerCompanion = readFile(s.path("._prefs.plist"));
    const QString big(200000, 'x');
    {
        // The limit is 65,536 bytes per file and the new content 200,000, so none of the four
        // writes below can fit.
        FullDisk full(64 * 1024);
        auto fork = doc->OpenResourceFork();
        fork->AddResource(big, "#STR", 11, "PageTitle");
        EXPECT_THROW(fork->Close(), IOException);

        auto icons = prefs->OpenResourceFork();
        icons->AddResource(big, "ics#", 128, "");
        EXPECT_THROW(icons->Close(), IOException);

        auto text = s.item("descriptions")->CreateTextFile();
        // Write and Close stand together because either may be the one that reports the failure.
        EXPECT_THROW(
            {
                text->Write(big);
                text->Close();
            },
            IOException);

        auto bin = s.item("descriptions")->OpenAsBinaryFile(true);
        // Write is outside the expectation, so it must take all the bytes without an error and
        // leave the failure to Close.
        bin->Write(big.toUtf8());
        EXPECT_THROW(bin->Close(), IOException);
    }
    EXPECT_EQ(readFile(doc->NativePath()), formerDoc);
    EXPECT_EQ(readFile(s.path("._prefs.plist")), formerCompanion);
    EXPECT_EQ(readFile(s.path("descriptions")), "former\n");
    // QDir sorts by name and ignores case by default, which puts Trip.vgd last. Four names mean
    // that no failed write left a temporary behind.
    EXPECT_EQ(QDir(s.dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"._prefs.plist", "descriptions", "prefs.plist", "Trip.vgd"}));
}
