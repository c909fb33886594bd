/*
 * Exercises file names, folder listings and operations on files against a real scratch folder. The
 * first tests fix the rules for names: what counts as one path component, how names sort and when
 * two match. The FolderItem tests build on these, taking entries by index or name, then renaming,
 * copying, moving, deleting and trashing, mostly checking the result on disk with Qt's own file
 * classes. Companion files, whose names begin with "._", stay out of listings but must travel with
 * their file. The last tests repeat listings and lookups while a ListingScope is alive, where the
 * answers must equal a fresh reading of the disk.
 */
#include "FilesTestSupport.h"
#include "framework/files/FileNames.h"
#include "framework/files/FileTypes.h"
#include "framework/files/FolderItem.h"
#include "framework/files/MacMetadata.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <vector>

using namespace FilesTest;

// A name may be used as one step of a path only if it cannot lead elsewhere: no slash, no zero
// character, not empty, and neither "." nor "..". Three dots are an ordinary name. The limit is
// 255 bytes of UTF-8, so 127 times "é" passes with 254 bytes.
TEST(FileNames, OneComponentRule) {
    struct Case {
        QString name;
        bool ok;
    } cases[] = {
        {"photo.jpg", true},
        {"été 2006.JPG", true},
        {".hidden", true},
        {"...", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/", false},
        {QString("a") + QChar(0) + "b", false},
        {QString(255, 'x'), true},
        {QString(256, 'x'), false},
        // 128 two-byte characters are 256 bytes: too long in bytes although
        // only 128 characters.
        {QString(128, QChar(0xE9)), false},
        {QString(127, QChar(0xE9)), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Files::IsOneComponent(c.name), c.ok) << c.name.toStdString();
}

// The expected order shows several rules at once. Digits are compared one by one, not as numbers,
// so "a10" precedes "A2". "_x" comes first because '_' (0x5F) is below 'a' (0x61); folded to
// capitals it would follow 'Z' (0x5A). Accented letters are not sorted with their base letter, so
// "été" comes after "Zeta".
TEST(FileNames, OrderIgnoresCaseThenBreaksTiesByBytes) {
    QStringList names = {"b.jpg", "B.jpg", "a10.jpg", "A2.jpg", "_x",
                         "a.jpg", "Zeta",  "été",     "Ete"};
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return Files::CompareNames(a, b) < 0; });
    // "B.jpg" before "b.jpg": equal without case, 'B' (0x42) < 'b' (0x62).
    QStringList expected = {"_x",    "a.jpg", "a10.jpg", "A2.jpg", "B.jpg",
                            "b.jpg", "Ete",   "Zeta",    "été"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(Files::CompareNames("x", "x"), 0);
    EXPECT_TRUE(Files::NamesMatch("PHOTO.JPG", "photo.jpg"));
    // Case is ignored for accented letters too, not only within ASCII.
    EXPECT_TRUE(Files::NamesMatch("ÉTÉ", "été"));
}

TEST(FolderItem, EntriesComeInOneOrderWithoutCompanionsAndCountFromOne) {
    Scratch s;
    for (const char *n : {"b.jpg", "B.jpg", "a.jpg", "._a.jpg", ".DS_Store", "Sub"})
        writeFile(s.path(n), "x");
    // The loop made "Sub" as a plain file, which has to go before a folder can take the name.
    QFile::remove(s.path("Sub"));
    ASSERT_TRUE(QDir().mkdir(s.path("Sub")));
    auto folder = s.item();
    // Six entries were made and "._a.jpg" is not counted. ".DS_Store" is counted, though it
    // reports itself as not visible.
    ASSERT_EQ(folder->Count(), 5);
    QStringList names;
    for (int i = 1; i <= folder->Count(); ++i)
        names << folder->TrueItem(i)->Name();
    EXPECT_EQ(names, (QStringList{".DS_Store", "a.jpg", "B.jpg", "b.jpg", "Sub"}));
    // Valid indexes run from 1 to Count(); the values just outside give nil and do not throw.
    EXPECT_TRUE(folder->TrueItem(0).IsNil());
    EXPECT_TRUE(folder->TrueItem(6).IsNil());
    EXPECT_FALSE(folder->TrueItem(1)->Visible());
    EXPECT_TRUE(folder->TrueItem(2)->Visible());
    // A file made after the listing was read is seen at the next call.
    writeFile(s.path("c.jpg"), "x");
    EXPECT_EQ(folder->Count(), 6);
}

// TrueItems is one reading of the folder: the entries of that moment, each
// once and in order, links as links, however the folder changes while they
// are walked -- where a walk by index steps over an entry once one before it
// goes.
TEST(FolderItem, TrueItemsHoldStillWhileTheFolderChanges) {
    Scratch s;
    for (const char *n : {"a", "b", "c", "d"})
        ASSERT_TRUE(QDir().mkdir(s.path(n)));
    // The target is relative and so means the "a" beside the link. Once "a" is removed the link
    // leads nowhere, and it must still be listed and known as a link.
    ASSERT_EQ(::symlink("a", QFile::encodeName(s.path("e")).constData()), 0);
    auto folder = s.item();
    const std::vector<Ref<FolderItem>> first = folder->TrueItems();
    QStringList walked;
    for (const Ref<FolderItem> &entry : first) {
        walked << entry->Name();
        // Another program removes what lies before and adds more.
        QDir().rmdir(s.path("a"));
        // The new names, "ax" after "a" and so on, sort in between the entries being walked, where
        // they would shift a walk by index. The rmdir above has an effect only the first time
        // round.
        writeFile(s.path(entry->Name() + "x"), "x");
    }
    EXPECT_EQ(walked, (QStringList{"a", "b", "c", "d", "e"}));
    const std::vector<Ref<FolderItem>> now = folder->TrueItems();
    ASSERT_EQ(now.size(), size_t(folder->Count()));
    // The vector counts from 0 and TrueItem from 1, hence the added one.
    for (size_t i = 0; i < now.size(); ++i)
        EXPECT_EQ(now[i]->AbsolutePath(), folder->TrueItem(int(i) + 1)->AbsolutePath()) << i;
    EXPECT_TRUE(first.back()->IsLink());
    EXPECT_FALSE(first.front()->Exists()) << "a gone entry is still named, and found gone";
}

TEST(FolderItem, ChildTakesExactNameThenTheOneCaseInsensitiveMatch) {
    Scratch s;
    writeFile(s.path("Photo.JPG"), "1");
    writeFile(s.path("dup.jpg"), "1");
    writeFile(s.path("DUP.JPG"), "2");
    // A letter beyond the first 65,536, written as two UTF-16 units: the
    // Deseret capital long I, whose small letter is U+10428.
    writeFile(s.path(QString::fromUtf8("\U00010400.jpg")), "3");
    auto folder = s.item();
    struct Case {
        QString asked;
        QString found;
    } cases[] = {
        {"Photo.JPG", "Photo.JPG"}, // exact
        {"photo.jpg", "Photo.JPG"}, // the one match without case
        {"dup.jpg", "dup.jpg"},     // exact wins over the other match
        {"Dup.Jpg", "Dup.Jpg"},     // two matches: no guess, the exact (absent) name
        {"none.jpg", "none.jpg"},
        {QString::fromUtf8("\U00010428.jpg"), QString::fromUtf8("\U00010400.jpg")},
    };
    for (const auto &c : cases) {
        auto child = folder->Child(c.asked);
        ASSERT_FALSE(child.IsNil());
        EXPECT_EQ(child->Name(), c.found) << c.asked.toStdString();
    }
    // A valid name that is not there gives an item that does not exist, not nil, so that callers
    // can create the file through it. Nil is kept for names that are not a single component.
    EXPECT_FALSE(folder->Child("Dup.Jpg")->Exists());
    for (const QString bad : {"", ".", "..", "a/b", "../etc"})
        EXPECT_TRUE(folder->Child(bad).IsNil()) << bad.toStdString();
}

TEST(FolderItem, PathForms) {
    Scratch s;
    ASSERT_TRUE(QDir().mkdir(s.path("Folder")));
    writeFile(s.path("file.txt"), "x");
    auto folder = s.item("Folder");
    // The path of an existing folder ends in a slash; that of a file, or of something missing,
    // does not. The root stays a single "/" and has no parent.
    EXPECT_EQ(folder->AbsolutePath(), s.path("Folder") + "/");
    EXPECT_EQ(s.item("file.txt")->AbsolutePath(), s.path("file.txt"));
    EXPECT_EQ(s.item("missing")->AbsolutePath(), s.path("missing"));
    EXPECT_EQ(folder->Parent()->AbsolutePath(), s.dir.path() + "/");
    EXPECT_EQ(GetFolderItem("/")->AbsolutePath(), "/");
    EXPECT_TRUE(GetFolderItem("/")->Parent().IsNil());
    EXPECT_EQ(GetFolderItem(s.path("Folder/../file.txt"))->AbsolutePath(), s.path("file.txt"));
    EXPECT_EQ(GetFolderItem(s.path("Folder") + "/")->Name(), "Folder");
    EXPECT_TRUE(GetFolderItem("").IsNil());
    // Only absolute paths with slashes are accepted. Relative paths and the old form with colons
    // give nil and are not resolved against the current folder.
    EXPECT_TRUE(GetFolderItem("relative/path").IsNil());
    EXPECT_TRUE(GetFolderItem("Macintosh HD:Users:me").IsNil());
    EXPECT_TRUE(folder->Directory());
    EXPECT_EQ(s.item("file.txt")->Length(), 1);
}

TEST(FolderItem, RenameMoveCopyAndDeleteCarryTheCompanion) {
    Scratch s;
    writeFile(s.path("pic.jpg"), "picture");
    writeFile(s.path("._pic.jpg"), "companion");
    writeFile(s.path("other.jpg"), "other");
    ASSERT_TRUE(QDir().mkdir(s.path("dest")));
    // Not every file system takes extended attributes, so the checks on the type code run only
    // where they work, while those on the companion always run.
    const bool xattrs = xattrsWork(s.dir.path());
    auto pic = s.item("pic.jpg");
    if (xattrs) {
        ASSERT_TRUE(pic->SetMacType("JPEG"));
    }

    // Renaming onto an existing name is refused and changes nothing.
    EXPECT_FALSE(pic->SetName("other.jpg"));
    EXPECT_EQ(pic->LastErrorCode, FileError::InUse);
    EXPECT_EQ(readFile(s.path("other.jpg")), "other");
    EXPECT_FALSE(pic->SetName("../escape.jpg"));
    EXPECT_EQ(pic->LastErrorCode, FileError::InvalidName);

    // The item follows its file: after a rename or a move, pic names the new place, and the later
    // steps rely on that. CopyFileTo leaves it at the original.
    ASSERT_TRUE(pic->SetName("renamed.jpg"));
    EXPECT_EQ(pic->Name(), "renamed.jpg");
    EXPECT_EQ(readFile(s.path("._renamed.jpg")), "companion");
    EXPECT_FALSE(QFile::exists(s.path("._pic.jpg")));

    // Given an existing folder, the copy goes into it under its own name. The move further down
    // gives a full path instead and so changes the name as well.
    ASSERT_TRUE(pic->CopyFileTo(s.item("dest")));
    EXPECT_EQ(readFile(s.path("dest/renamed.jpg")), "picture");
    EXPECT_EQ(readFile(s.path("dest/._renamed.jpg")), "companion");
    if (xattrs) {
        EXPECT_EQ(s.item("dest/renamed.jpg")->MacType(), "JPEG");
    }
    // A second copy would overwrite: refused.
    EXPECT_FALSE(pic->CopyFileTo(s.item("dest")));
    EXPECT_EQ(pic->LastErrorCode, FileError::InUse);

    ASSERT_TRUE(pic->MoveFileTo(s.item("dest/moved.jpg")));
    EXPECT_EQ(pic->AbsolutePath(), s.path("dest/moved.jpg"));
    EXPECT_EQ(readFile(s.path("dest/._moved.jpg")), "companion");
    EXPECT_FALSE(QFile::exists(s.path("renamed.jpg")));
    if (xattrs) {
        EXPECT_EQ(pic->MacType(), "JPEG");
    }
    // The name is taken by the copy made earlier. This refusal and the next must leave pic at
    // dest/moved.jpg, which the Delete below then removes.
    EXPECT_FALSE(pic->MoveFileTo(s.item("dest/renamed.jpg")));
    EXPECT_FALSE(pic->MoveFileTo(s.item("no/such/folder/x.jpg")));
    EXPECT_EQ(pic->LastErrorCode, FileError::DestinationMissing);

    ASSERT_TRUE(pic->Delete());
    EXPECT_FALSE(QFile::exists(s.path("dest/moved.jpg")));
    EXPECT_FALSE(QFile::exists(s.path("dest/._moved.jpg")));
    EXPECT_FALSE(pic->Delete());
    EXPECT_EQ(pic->LastErrorCode, FileError::NotFound);
}

TEST(FolderItem, CopyWithReplaceGoesThroughATemporaryFile) {
    Scratch s;
    writeFile(s.path("new.jpg"), "new");
    ASSERT_TRUE(QDir().mkdir(s.path("d")));
    writeFile(s.path("d/new.jpg"), "old");
    writeFile(s.path("d/._new.jpg"), "stale companion");
    // The second argument allows replacing. The source has no companion, so the old one at the
    // destination has to go, or its fork would then belong to the new picture.
    ASSERT_TRUE(s.item("new.jpg")->CopyFileTo(s.item("d"), true));
    EXPECT_EQ(readFile(s.path("d/new.jpg")), "new");
    EXPECT_FALSE(QFile::exists(s.path("d/._new.jpg")));
    // Hidden files are included in the listing, so a temporary file left behind would show up
    // here.
    EXPECT_EQ(QDir(s.path("d")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"new.jpg"});
}

TEST(FolderItem, FoldersCopyWholeAndDeleteTreeNeverFollowsLinks) {
    Scratch s;
    ASSERT_TRUE(QDir().mkpath(s.path("outside")));
    writeFile(s.path("outside/keep.txt"), "keep");
    ASSERT_TRUE(QDir().mkpath(s.path("tree/sub")));
    writeFile(s.path("tree/sub/a.txt"), "a");
    ASSERT_EQ(::symlink(QFile::encodeName(s.path("outside")).constData(),
                        QFile::encodeName(s.path("tree/link")).constData()),
              0);
    // There are two links, one to a folder and one to a file, because a deletion that followed
    // either would reach keep.txt outside the tree.
    ASSERT_EQ(::symlink(QFile::encodeName(s.path("outside/keep.txt")).constData(),
                        QFile::encodeName(s.path("tree/sub/filelink")).constData()),
              0);

    ASSERT_TRUE(s.item("tree")->CopyFileTo(s.item("copy")));
    EXPECT_EQ(readFile(s.path("copy/sub/a.txt")), "a");
    // The link is copied as a link; following it would have pulled the outside folder into the
    // copy.
    EXPECT_TRUE(QFileInfo(s.path("copy/link")).isSymLink());
    // Copying a folder into itself would never end.
    EXPECT_FALSE(s.item("tree")->CopyFileTo(s.item("tree/sub")));

    auto tree = s.item("tree");
    EXPECT_FALSE(tree->Delete()); // not empty
    ASSERT_TRUE(tree->DeleteTree());
    EXPECT_FALSE(QFileInfo::exists(s.path("tree")));
    EXPECT_EQ(readFile(s.path("outside/keep.txt")), "keep");
    ASSERT_TRUE(s.item("copy/link")->Delete()); // a link goes, its target stays
    EXPECT_TRUE(QFileInfo::exists(s.path("outside/keep.txt")));
}

TEST(FolderItem, ItemResolvesLinksTrueItemDoesNot) {
    Scratch s;
    ASSERT_TRUE(QDir().mkpath(s.path("target")));
    ASSERT_EQ(::symlink(QFile::encodeName(s.path("target")).constData(),
                        QFile::encodeName(s.path("alias")).constData()),
              0);
    auto folder = s.item();
    ASSERT_EQ(folder->Count(), 2);
    // "alias" sorts before "target", so index 1 is the link. TrueItem gives the link itself, while
    // Item gives what it points to, under the target's name.
    EXPECT_EQ(folder->TrueItem(1)->Name(), "alias");
    EXPECT_TRUE(folder->TrueItem(1)->IsLink());
    EXPECT_EQ(folder->Item(1)->Name(), "target");
}

TEST(FolderItem, LockedFilesAndFolders) {
    if (TestSupport::RanAsOrdinaryUser())
        return;
    Scratch s;
    writeFile(s.path("doc"), "x");
    auto doc = s.item("doc");
    EXPECT_FALSE(doc->Locked());
    ASSERT_TRUE(doc->SetLocked(true));
    EXPECT_TRUE(doc->Locked());
    ASSERT_TRUE(doc->SetLocked(false));
    EXPECT_FALSE(doc->Locked());
    // Something missing counts as unlocked; it is not an error.
    EXPECT_FALSE(s.item("missing")->Locked());
}

TEST(FolderItem, TrashTakesTheCompanionAndReportsTheRealResult) {
    Scratch s;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // A data folder that does not exist yet, as for a new account.
    qputenv("XDG_DATA_HOME", QFile::encodeName(s.path("data")));
    writeFile(s.path("index.html"), "page");
    writeFile(s.path("._index.html"), "fork");
    auto page = s.item("index.html");
    const bool trashed = page->MoveToTrash();
    // An EXPECT and not an ASSERT, which would leave the test before XDG_DATA_HOME is put back and
    // so change the data folder for the tests that follow.
    EXPECT_TRUE(trashed);
    if (trashed) {
        EXPECT_FALSE(QFile::exists(s.path("index.html")));
        EXPECT_FALSE(QFile::exists(s.path("._index.html")));
        EXPECT_TRUE(QFile::exists(s.path("data/Trash/files/index.html")));
        EXPECT_TRUE(SpecialFolder::Trash()->Child("index.html")->Exists());
    } else {
        EXPECT_TRUE(QFile::exists(s.path("index.html"))); // refused: nothing lost
    }
    EXPECT_FALSE(s.item("missing")->MoveToTrash());
    // A null value means the variable was not set at all, which differs from being set but empty;
    // each case is put back as it was.
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}

TEST(SpecialFolder, TemporaryIsPrivateToThisRun) {
    auto temp = SpecialFolder::Temporary();
    ASSERT_FALSE(temp.IsNil());
    ASSERT_TRUE(temp->Directory());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(temp->NativePath()).constData(), &st), 0);
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
    // Asking again must give the same folder, not make a new one.
    EXPECT_EQ(SpecialFolder::Temporary()->NativePath(), temp->NativePath());

    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/vignora-config-test");
    // The variable is changed just before the call, so the folder must be worked out from the
    // environment each time and not remembered from earlier.
    EXPECT_EQ(SpecialFolder::Preferences()->NativePath(), "/tmp/vignora-config-test");
    if (old.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", old);
    EXPECT_GE(VolumeCount(), 1);
    // Volumes count from 0, unlike the entries of a folder, and the root comes first.
    EXPECT_EQ(Volume(0)->AbsolutePath(), "/");
    EXPECT_TRUE(Volume(-1).IsNil());
}

// An item need not exist to lie inside, as the missing.png case shows. The library is not inside
// itself, and "library2/x" would fool a plain comparison of the beginnings of paths.
TEST(FolderItem, LiesInsideResolvesLinks) {
    Scratch s;
    ASSERT_TRUE(QDir().mkpath(s.path("library/frames")));
    ASSERT_TRUE(QDir().mkpath(s.path("elsewhere")));
    ASSERT_EQ(::symlink(QFile::encodeName(s.path("elsewhere")).constData(),
                        QFile::encodeName(s.path("library/escape")).constData()),
              0);
    auto library = s.item("library");
    struct Case {
        const char *path;
        bool inside;
    } cases[] = {
        {"library/frames", true},
        {"library/frames/missing.png", true},
        {"library/escape/x.png", false}, // a link out of the library
        {"library", false},
        {"library2/x", false},
        {"elsewhere", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(s.item(c.path)->LiesInside(*library), c.inside) << c.path;
}

namespace {
// The entries of a folder as the disk has them now, in the folders' order.
QStringList EntriesOnDisk(const QString &folder) {
    QStringList names;
    // Hidden and system entries are asked for as well, since QDir would otherwise leave out names
    // that FolderItem lists. QDir sorts in its own way, so the names are sorted again with
    // CompareNames.
    for (const QString &n : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot))
        if (!Files::IsCompanionName(n))
            names << n;
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return Files::CompareNames(a, b) < 0; });
    return names;
}
} // namespace

// While a run keeps listings, every change the program makes shows in the
// kept listing at once, the way a fresh reading of the folder would show it,
// and so do changes made from outside.
TEST(FolderItem, KeptListingsFollowEveryChange) {
    Scratch s;
    ASSERT_TRUE(QDir().mkdir(s.path("A")));
    ASSERT_TRUE(QDir().mkdir(s.path("B")));
    // A fork of this type lives in the companion beside its file.
    FileTypes::Register({"kept listing test", "VgNt", "VgNa", {"vgt"}, false});
    // Listings are kept for as long as this object lives, so it is made before the first folder is
    // asked for anything.
    const Files::ListingScope kept;
    auto a = s.item("A"), b = s.item("B");
    using Step = std::function<void(int)>;
    const QString name = QStringLiteral("f%1.jpg");
    const std::vector<std::pair<const char *, Step>> steps = {
        {"text file",
         [&](int i) {
             auto out = a->Child(name.arg(i))->CreateTextFile();
             out->WriteLine("x");
             // The file is on disk from the moment it is created, so the listing must show it
             // before Close.
             EXPECT_EQ(a->EntryNames(), EntriesOnDisk(a->NativePath())); // while it is written
             out->Close();
         }},
        {"binary file with codes",
         [&](int i) { b->Child(name.arg(i))->CreateBinaryFile("")->Close(); }},
        {"case change",
         [&](int i) { a->Child(name.arg(i - 1))->SetName(name.arg(i - 1).toUpper()); }},
        {"move across", [&](int i) { a->Child(name.arg(i - 2))->MoveFileTo(b); }},
        {"copy back", [&](int i) { b->Child(name.arg(i - 2))->CopyFileTo(a); }},
        {"copy replacing",
         [&](int i) { b->Child(name.arg(i - 3))->CopyFileTo(a->Child(name.arg(i - 3)), true); }},
        {"folder made", [&](int i) { a->Child(QStringLiteral("d%1").arg(i))->CreateAsFolder(); }},
        {"folder tree gone",
         [&](int i) {
             auto d = a->Child(QStringLiteral("d%1").arg(i - 1));
             d->Child("inner.jpg")->CreateTextFile()->Close();
             EXPECT_EQ(d->Count(), 1);
             d->DeleteTree();
             // The folder had one entry a moment ago; a kept listing that missed the deletion
             // would still say 1.
             EXPECT_EQ(d->Count(), 0);
         }},
        {"fork made",
         [&](int i) { b->Child(name.arg(i))->CreateResourceFork("kept listing test")->Close(); }},
        {"deleted", [&](int i) { b->Child(name.arg(i - 1))->Delete(); }},
        {"from outside",
         [&](int i) { writeFile(a->NativePath() + "/out" + QString::number(i), "x"); }},
        {"outside removal",
         [&](int i) { QFile::remove(a->NativePath() + "/out" + QString::number(i - 1)); }},
    };
    // Twelve steps in sixty passes make five rounds. The index goes into the names, so each round
    // uses new ones: pass 6 makes folder "d6" and pass 7 removes it, pass 10 writes "out10" and
    // pass 11 takes it away.
    for (int i = 0; i < 60; ++i) {
        const auto &[what, step] = steps[i % steps.size()];
        // Every listing is asked for before the change, so that each change
        // meets a kept one.
        a->Count();
        b->Count();
        step(i);
        ASSERT_EQ(a->EntryNames(), EntriesOnDisk(a->NativePath())) << what << " " << i;
        ASSERT_EQ(b->EntryNames(), EntriesOnDisk(b->NativePath())) << what << " " << i;
        // A second item for the same folder must agree as well, not only the one that was used for
        // the change.
        ASSERT_EQ(s.item("A")->Count(), int(EntriesOnDisk(a->NativePath()).size())) << what;
    }
    // The registered type would otherwise still be there for later tests.
    FileTypes::Clear();
}

// Lookups by name ask the folder's kept listing by name, never walking it,
// and agree with the comparison without regard to case.
TEST(FolderItem, EntriesByNameAndByBeginning) {
    Scratch s;
    for (const char *n :
         {"a.jpg", "A.png", "a_png.jpg", "ab.jpg", "Été.jpg", "éTÉ.txt", "été", "b.jpg", "._a.jpg"})
        writeFile(s.path(QString::fromUtf8(n)), "x");
    // The same cases run twice, first reading the folder afresh and then with listings kept, and
    // must give the same answers. The optional holds the scope only in the second round and ends
    // it with that round.
    for (const bool keep : {false, true}) {
        std::optional<Files::ListingScope> kept;
        if (keep)
            kept.emplace();
        auto folder = s.item();
        struct Case {
            QString asked;
            QStringList named;
            QStringList starting;
        } cases[] = {
            {"A.JPG", {"a.jpg"}, {"a.jpg"}},
            {"a", {}, {"a.jpg", "A.png", "a_png.jpg", "ab.jpg"}},
            {"a.", {}, {"a.jpg", "A.png"}},
            {"ÉTÉ", {"été"}, {"été", "Été.jpg", "éTÉ.txt"}},
            {"été.", {}, {"Été.jpg", "éTÉ.txt"}},
            {"._a", {}, {}},
            {"z", {}, {}},
        };
        // The lists come in folder order: after the "a", '.' sorts before '_' and '_' before 'b'.
        // A whole name counts as its own beginning, so "ÉTÉ" also finds "été", while "été." does
        // not. The companion "._a.jpg" is never found, even when asked for by its beginning.
        for (const auto &c : cases) {
            EXPECT_EQ(folder->EntriesNamed(c.asked), c.named) << c.asked.toStdString() << keep;
            EXPECT_EQ(folder->EntriesStartingWith(c.asked), c.starting)
                << c.asked.toStdString() << keep;
        }
        // Three names begin with these letters, but only one matches in full, so Child can choose
        // it.
        EXPECT_EQ(folder->Child("ÉTÉ.JPG")->Name(), QString::fromUtf8("Été.jpg"));
    }
}
