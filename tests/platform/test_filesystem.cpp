// File-system references, catalog information, permissions, forks in the
// AppleDouble companion and alias records, in temporary folders.
#include "framework/files/FolderItem.h"
#include "framework/files/MacFormats.h"
#include "framework/files/MacMetadata.h"
#include "platform/filesystem/FSRef.h"
#include "platform/filesystem/FileManager.h"
#include "platform/filesystem/ForkRef.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

// The test framework builds a new fixture for each test, so every test starts with its own folder
// and these two files, and the folder is removed with the fixture.
class FileSystem : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running on an incomplete folder.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(Path("outer/inner")));
        WriteFile(Path("outer/inner/picture.jpg"), "data fork");
        WriteFile(Path("top.txt"), "top");
    }
    QString Path(const QString &relative) const { return dir.path() + "/" + relative; }
    // The item must exist at this point, since the FSRef constructor raises for a missing one.
    Ref<FSRef> Ref_(const QString &relative) const {
        return MakeRef<FSRef>(GetFolderItem(Path(relative)));
    }
    // lstat reads the mode of a link itself and not that of its target. The zeroed structure makes
    // a missing file read as mode 0.
    int Mode(const QString &relative) const {
        struct stat st {};
        ::lstat(QFile::encodeName(Path(relative)).constData(), &st);
        return int(st.st_mode & 07777);
    }
    QTemporaryDir dir;
};

// The result 1 stands for no exception; the error numbers expected in this file are 2 or come from
// FileManager. Exceptions of other types pass through.
int32_t Raised(const std::function<void()> &operation) {
    try {
        operation();
    } catch (const FSRefException &e) {
        return e.Error();
    }
    return 1;
}

// A resource fork of count bytes 0, 1, 2... through a fork opened to write.
void MakeFork(FSRef &ref, int count) {
    const Ref<ForkRef> fork = ref.OpenResFork(true);
    // An ASSERT in a helper leaves only the helper, so the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(fork) << ref.LastError();
    auto bytes = MakeRef<MemoryBlock>(count);
    for (int i = 0; i < count; ++i)
        bytes->SetByte(i, uint8_t(i));
    ASSERT_EQ(fork->WriteData(bytes), 0);
}

} // namespace

TEST_F(FileSystem, ReferencesComeBackAsTheirFolderItems) {
    // The empty name stands for the temporary folder itself. Both sides of the path check go
    // through GetFolderItem, so the trailing slash that Path adds cannot make them differ.
    for (const char *relative : {"outer/inner/picture.jpg", "outer/inner", "top.txt", ""}) {
        const Ref<FSRef> ref = Ref_(relative);
        const Ref<FolderItem> item = ref->GetFolderItem();
        ASSERT_TRUE(item) << relative << " " << ref->LastError();
        EXPECT_EQ(ref->LastError(), 0);
        EXPECT_EQ(item->NativePath(), GetFolderItem(Path(relative))->NativePath()) << relative;
    }
    // The root of a volume: folder 2, whose parent, the volume, is 1.
    FSRef root(GetFolderItem("/"));
    EXPECT_EQ(root.GetFolderItem()->NativePath(), "/");
    const Ref<FSCatalogInfo> info = FSRef(GetFolderItem("/")).GetCatalogInfo(8);
    EXPECT_EQ(info->NodeID(), 2);
    // The long at offset 4 is the number of the parent folder, as the last check in this test
    // confirms with a file and the folder around it.
    EXPECT_EQ(info->GetFSCatalogInfoStruct()->Long(4), 1);
    const FSRef rootOfVolume(-1);
    // A volume number alone gives the root folder of that volume, and the record carries the same
    // number 2 that the catalog reported above.
    EXPECT_EQ(rootOfVolume.GetFSRefStruct()->Long(24), 2);
    // A folder by its volume and number.
    const Ref<FSCatalogInfo> inner = Ref_("outer/inner")->GetCatalogInfo(8);
    // Folder numbers mean something only within one volume, so the volume's number is needed
    // beside the folder's.
    const int16_t volume = FileManager::VolumeRefNumOf(Path("outer/inner"));
    FSRef byNumber(volume, inner->NodeID());
    EXPECT_EQ(byNumber.GetFolderItem()->NativePath(), Path("outer/inner"));
    EXPECT_EQ(Ref_("outer/inner/picture.jpg")->GetCatalogInfo(8)->GetFSCatalogInfoStruct()->Long(4),
              inner->NodeID());
}

TEST_F(FileSystem, TheErrorNumbersOfMissingItems) {
    // A missing or nil folder item raises 2, while a bad volume or folder number raises one of the
    // FileManager codes.
    EXPECT_EQ(Raised([&] { FSRef(GetFolderItem(Path("none"))); }), 2);
    EXPECT_EQ(Raised([] { FSRef(Ref<FolderItem>()); }), 2);
    // The cast to int32_t picks the constructor that takes a volume number.
    EXPECT_EQ(Raised([] { FSRef(int32_t(-999)); }), FileManager::nsvErr);
    EXPECT_EQ(Raised([] { FSRef(int32_t(-1), 999999); }), FileManager::dirNFErr);
    // An item that goes after its reference was made.
    const Ref<FSRef> picture = Ref_("outer/inner/picture.jpg");
    // The order matters: the reference has to be made while the file exists, and only then can
    // later calls find it gone.
    ASSERT_TRUE(QFile::remove(Path("outer/inner/picture.jpg")));
    // The failure arrives in two ways: GetFolderItem and OpenResFork return nil and leave the code
    // in LastError, while GetCatalogInfo raises it.
    EXPECT_FALSE(picture->GetFolderItem());
    EXPECT_EQ(picture->LastError(), FileManager::fnfErr);
    EXPECT_EQ(Raised([&] { picture->GetCatalogInfo(8); }), FileManager::fnfErr);
    EXPECT_FALSE(picture->OpenResFork(false));
    EXPECT_EQ(picture->LastError(), FileManager::fnfErr);
    // A record that is no record.
    EXPECT_EQ(FSRef(MakeRef<MemoryBlock>(80)).SetCatalogInfo(MakeRef<FSCatalogInfo>(), 1024),
              FileManager::paramErr);
    EXPECT_EQ(Ref_("top.txt")->SetCatalogInfo(nullptr, 1024), 3);
}

TEST_F(FileSystem, PermissionsAreSetOnTheFileThatWasChecked) {
    // The modes are set outright, 0600 here and 0644 for the other file, so the process's umask
    // has no influence on the checks.
    ASSERT_TRUE(QFile::setPermissions(Path("top.txt"), QFile::ReadOwner | QFile::WriteOwner));
    WriteFile(Path("other.txt"), "other");
    ASSERT_TRUE(QFile::setPermissions(Path("other.txt"), QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ReadGroup | QFile::ReadOther));
    const Ref<FSRef> top = Ref_("top.txt");
    const Ref<FSRef> other = Ref_("other.txt");
    // The permissions go from the argument to the receiver, so top.txt changes from 0600 to 0644.
    EXPECT_EQ(top->CopyPermissions(other), 0);
    EXPECT_EQ(Mode("top.txt"), 0644);
    // The copy is an independent 16-byte block.
    const Ref<MemoryBlock> p = top->GetPermissions();
    EXPECT_EQ(p->Size(), 16);
    // The mode is the 16-bit value at offset 10. Changing it in the block leaves the file alone
    // until SetPermissions is called with that block.
    p->SetUShort(10, 0600);
    EXPECT_EQ(top->GetPermissions()->UShort(10) & 07777, 0644);
    EXPECT_EQ(top->SetPermissions(p), 0);
    EXPECT_EQ(Mode("top.txt"), 0600);

    // A link is never followed: its target keeps its mode.
    ASSERT_TRUE(QFile::link(Path("other.txt"), Path("link.txt")));
    const Ref<FSRef> link = Ref_("link.txt");
    EXPECT_EQ(link->SetPermissions(p), FileManager::paramErr);
    EXPECT_EQ(Mode("other.txt"), 0644);
    // A file put in the place of the checked one is not changed.
    WriteFile(Path("fresh.txt"), "fresh");
    ASSERT_TRUE(QFile::setPermissions(Path("fresh.txt"), QFile::ReadOwner | QFile::WriteOwner));
    // The rename puts another file under the same name. The old reference still stands for the
    // file that was replaced, so it must answer that its file is gone and not act on the newcomer.
    ASSERT_EQ(::rename(QFile::encodeName(Path("fresh.txt")).constData(),
                       QFile::encodeName(Path("top.txt")).constData()),
              0);
    EXPECT_EQ(top->SetPermissions(p), FileManager::fnfErr);
    EXPECT_EQ(Mode("top.txt"), 0600);
    // A mode that differs from the present 0600 makes the following change visible. It succeeds
    // because the reference is made anew for the file now under that name.
    p->SetUShort(10, 0640);
    EXPECT_EQ(Ref_("top.txt")->SetPermissions(p), 0);
    EXPECT_EQ(Mode("top.txt"), 0640);
    // A failing source raises its own failure, whatever came before.
    EXPECT_EQ(Raised([&] { other->CopyPermissions(top); }), FileManager::fnfErr);
}

TEST_F(FileSystem, ForksLiveInTheCompanion) {
    const Ref<FSRef> ref = Ref_("outer/inner/picture.jpg");
    MakeFork(*ref, 100);
    // The companion is an AppleDouble file, as xxd reads it.
    const QString companion = Path("outer/inner/._picture.jpg");
    ASSERT_TRUE(QFile::exists(companion));
    // The outside check runs only where the tool is installed; the reading functions below cover
    // the companion everywhere.
    if (TestSupport::HasTool("xxd")) {
        QByteArray magic;
        EXPECT_EQ(TestSupport::Run("xxd", {"-p", "-l", "4", companion}, &magic), 0);
        // These four bytes are the magic number that opens every AppleDouble file. The tool ends
        // its output with a line break, hence the trim.
        EXPECT_EQ(magic.trimmed(), "00051607");
    }
    EXPECT_EQ(MacMetadata::ReadCompanionFork(Path("outer/inner/picture.jpg")).size(), 100);
    EXPECT_EQ(ReadFile(Path("outer/inner/picture.jpg")), "data fork");
    EXPECT_EQ(GetFolderItem(Path("outer/inner/picture.jpg"))->ResourceForkLength(), 100);

    const Ref<ForkRef> fork = ref->OpenResFork(false);
    ASSERT_TRUE(fork);
    EXPECT_GT(fork->GetRefNum(), 0);
    EXPECT_EQ(fork->GetSize()->Int64Value(0), 100);
    // A read returns the number of bytes it found. From 90 only 100 - 90 = 10 of the 40 asked for
    // are there, and at or past the end there are 0. A firstByte of -1 means that the buffer is
    // not checked.
    const struct {
        int64_t position;
        int bufferSize;
        int64_t expected;
        int firstByte;
    } reads[] = {{0, 40, 40, 0}, {90, 40, 10, 90}, {100, 40, 0, -1}, {250, 40, 0, -1}};
    for (const auto &r : reads) {
        auto buffer = MakeRef<MemoryBlock>(r.bufferSize);
        EXPECT_EQ(fork->ReadData(r.position, buffer), r.expected) << r.position;
        if (r.firstByte >= 0) {
            // MakeFork wrote each byte equal to its position, so the first byte read tells where
            // the read really began.
            EXPECT_EQ(buffer->Byte(0), r.firstByte);
        }
    }
    // Read permission only: no writing.
    EXPECT_EQ(fork->WriteData(MakeRef<MemoryBlock>(4)), FileManager::wrPermErr);
    // A nil block is reported differently by the two calls: WriteData returns 2, while ReadData
    // returns -1 and leaves 3 in LastError.
    EXPECT_EQ(fork->WriteData(nullptr), 2);
    EXPECT_EQ(fork->ReadData(0, nullptr), -1);
    EXPECT_EQ(fork->LastError(), 3);

    // Writes follow each other from the mark; an empty fork is 8 zero bytes.
    {
        // The file has no resource fork yet, and opening for writing yields an empty one. The
        // temporary FSRef is gone after this statement, but the fork stays usable.
        const Ref<ForkRef> w = FSRef(GetFolderItem(Path("top.txt"))).OpenResFork(true);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->GetSize()->Int64Value(0), 0);
        EXPECT_EQ(w->GetSize()->ToByteArray(), QByteArray(8, '\0'));
        // The second write starts where the first ended, giving "abcd". The block of length 0 is
        // accepted and adds nothing, so the size is 2 + 2 + 0 = 4.
        EXPECT_EQ(w->WriteData(MakeRef<MemoryBlock>(MemoryBlock::FromByteArray("ab"))), 0);
        EXPECT_EQ(w->WriteData(MakeRef<MemoryBlock>(MemoryBlock::FromByteArray("cd"))), 0);
        EXPECT_EQ(w->WriteData(MakeRef<MemoryBlock>(0)), 0);
        EXPECT_EQ(w->GetSize()->Int64Value(0), 4);
    }
    EXPECT_EQ(MacMetadata::ReadCompanionFork(Path("top.txt")), "abcd");
    // Closed once: afterwards the number names no fork.
    fork->Destructor();
    // The close itself succeeds with 0. Using the fork afterwards gives no size and the error for
    // an unknown fork number.
    EXPECT_EQ(fork->LastError(), 0);
    EXPECT_EQ(fork->GetSize(), nullptr);
    EXPECT_EQ(fork->LastError(), FileManager::rfNumErr);
    // A fork number of 0 has nothing to close, and ending it counts as success.
    ForkRef none(0);
    none.Destructor();
    EXPECT_EQ(none.LastError(), 0);
}

TEST_F(FileSystem, DeletingTheResourceForkKeepsTheData) {
    const Ref<FSRef> ref = Ref_("outer/inner/picture.jpg");
    MakeFork(*ref, 10);
    EXPECT_EQ(ref->DeleteResourceFork(), 0);
    EXPECT_EQ(ReadFile(Path("outer/inner/picture.jpg")), "data fork");
    // With its only fork deleted, the companion file goes away too and is not left behind empty.
    EXPECT_FALSE(QFile::exists(Path("outer/inner/._picture.jpg")));
    // Nothing left to delete, and the data fork is never asked about.
    EXPECT_EQ(ref->DeleteResourceFork(), FileManager::errFSForkNotFound);
    // The code is both returned and kept in LastError.
    EXPECT_EQ(ref->LastError(), FileManager::errFSForkNotFound);
    EXPECT_EQ(FileManager::DeleteFork(*ref->GetFSRefStruct(), QString()), FileManager::paramErr);
    EXPECT_EQ(ReadFile(Path("outer/inner/picture.jpg")), "data fork");
    // A folder has no forks.
    const Ref<FSRef> folder = Ref_("outer");
    EXPECT_FALSE(folder->OpenResFork(true));
    EXPECT_EQ(folder->LastError(), FileManager::errFSNotAFile);
}

TEST_F(FileSystem, AliasesFindTheirItemAgain) {
    const Ref<FSRef> target = Ref_("outer/inner/picture.jpg");
    const Ref<AliasData> alias = target->GetAlias(nullptr);
    ASSERT_NE(alias->Handle(), 0);
    // The flag is set to the opposite of what is expected, so the check shows that Resolve really
    // wrote to it.
    bool changed = true;
    Ref<FSRef> found = alias->Resolve(changed);
    ASSERT_TRUE(found);
    EXPECT_FALSE(changed);
    EXPECT_EQ(found->GetFolderItem()->NativePath(), Path("outer/inner/picture.jpg"));

    // The bytes make a second record with a handle of its own.
    const QByteArray bytes = alias->GetData();
    AliasData copy(bytes);
    EXPECT_NE(copy.Handle(), alias->Handle());
    changed = true;
    EXPECT_EQ(copy.Resolve(changed)->GetFolderItem()->NativePath(),
              Path("outer/inner/picture.jpg"));

    // Renamed in its folder, it is still found, and the record learns it.
    ASSERT_TRUE(QFile::rename(Path("outer/inner/picture.jpg"), Path("outer/inner/renamed.jpg")));
    found = alias->Resolve(changed);
    ASSERT_TRUE(found);
    // The flag reports that the record was brought up to date. The next Resolve therefore finds
    // the new name already recorded and sets it back to false.
    EXPECT_TRUE(changed);
    EXPECT_EQ(found->GetFolderItem()->NativePath(), Path("outer/inner/renamed.jpg"));
    changed = true;
    EXPECT_EQ(alias->Resolve(Ref_("outer"), changed)->GetFolderItem()->Name(), "renamed.jpg");
    EXPECT_FALSE(changed);

    // Gone: nothing, with the reason; no handle: 2 and the flag untouched.
    ASSERT_TRUE(QFile::remove(Path("outer/inner/renamed.jpg")));
    EXPECT_FALSE(alias->Resolve(changed));
    EXPECT_EQ(alias->LastError(), FileManager::fnfErr);
    AliasData empty(0);
    changed = true;
    EXPECT_FALSE(empty.Resolve(changed));
    EXPECT_EQ(empty.LastError(), 2);
    // With no handle the call fails before it writes the flag, so the value set above is still
    // there.
    EXPECT_TRUE(changed);
    // A nil starting reference is an error of its own: it gives 2 although this record has a
    // handle.
    EXPECT_FALSE(alias->Resolve(nullptr, changed));
    EXPECT_EQ(alias->LastError(), 2);
    // GetData raises on an empty record, where Resolve only returned nil with an error number.
    EXPECT_THROW(empty.GetData(), NilObjectException);
    EXPECT_THROW(AliasData(Ref<FSRef>(), Ref<FSRef>()), NilObjectException);

    // Ending the record disposes of its handle.
    const int64_t live = CFRuntime::LiveObjects();
    { AliasData scratch(QByteArray("bytes")); }
    // The scratch record lived only inside the braces, so a handle that was not disposed of would
    // leave this count one higher.
    EXPECT_EQ(CFRuntime::LiveObjects(), live);
}

TEST(CarbonFileSystemNames, TheResourceForkName) {
    EXPECT_EQ(CarbonFileSystem::GetResForkName(), "RESOURCE_FORK");
    // Asking for the name counts as a successful call and leaves the error at 0.
    EXPECT_EQ(CarbonFileSystem::LastError(), 0);
}
