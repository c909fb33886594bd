#include "MenusTestSupport.h"
#include "app/MenuBar.h"
#include "app/RecentDocumentItems.h"
#include "app/RecentMenus.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/files/FolderItem.h"
#include "persistence/DocumentCommands.h"
#include "persistence/RecentLists.h"
#include "tests/support/GuiHarness.h"

#include <QDir>
#include <QFile>

using namespace MenusTest;
using ZuvuroFichiers::LastFile;
using ZuvuroFichiers::LastFolder;

namespace {

class RecentMenus : public Fixture {
  protected:
    std::vector<Ref<FolderItem>> Files(int count, const QString &stem = "doc") {
        std::vector<Ref<FolderItem>> out;
        for (int i = 0; i < count; ++i)
            out.push_back(MakeFile(QString("%1%2.vnp").arg(stem).arg(i)));
        return out;
    }
    std::vector<Ref<FolderItem>> Folders(int count) {
        std::vector<Ref<FolderItem>> out;
        for (int i = 0; i < count; ++i)
            out.push_back(MakeFolder(QString("folder%1").arg(i)));
        return out;
    }
    static QStringList Paths(const std::vector<Ref<FolderItem>> &list) {
        QStringList paths;
        for (const Ref<FolderItem> &item : list)
            paths << (item ? item->AbsolutePath() : QString("<nil>"));
        return paths;
    }
    bool ReaderDone() {
        return TestSupport::WaitUntil([] { return !ZuvuroFichiers::DocumentReaderRunning(); });
    }
};

// Documents opened one after the other: newest first, ten at most, a
// document opened again moves to the top instead of standing twice.
TEST_F(RecentMenus, DocumentsNewestFirstTenAtMostNoDuplicates) {
    MenusApp app;
    std::vector<Ref<FolderItem>> docs = Files(12);
    for (const Ref<FolderItem> &doc : docs) {
        ZuvuroFichiers::Doc = doc;
        ZuvuroFichiers::AddMenuItem();
    }
    ZuvuroFichiers::Doc = docs[5];
    ZuvuroFichiers::AddMenuItem();
    // The same document reached through another spelling of its path.
    ZuvuroFichiers::Doc = GetFolderItem(dir.path() + "//./doc11.vnp");
    ZuvuroFichiers::AddMenuItem();
    Menu()->UpdateCycle();

    QStringList expected;
    for (int i : {11, 5, 10, 9, 8, 7, 6, 4, 3, 2})
        expected << docs[size_t(i)]->AbsolutePath();
    EXPECT_EQ(Paths(LastFile), expected);
    EXPECT_EQ(EntryTexts("LastItem"), expected);
    for (int k = 0; k < 10; ++k)
        EXPECT_TRUE(LastItem(k)->Enabled) << k;
}

// Folders opened one after the other: newest first, ten at most, a folder
// opened again moves to the top; a path with or without the final "/" is
// the same folder.
TEST_F(RecentMenus, FoldersNewestFirstTenAtMostNoDuplicates) {
    MenusApp app;
    std::vector<Ref<FolderItem>> folders = Folders(12);
    for (const Ref<FolderItem> &folder : folders)
        ZuvuroFichiers::PutFirstInRecentFolders(folder);
    ZuvuroFichiers::PutFirstInRecentFolders(folders[11]);
    ZuvuroFichiers::PutFirstInRecentFolders(GetFolderItem(folders[10]->NativePath() + "/"));
    ZuvuroFichiers::PutFirstInRecentFolders(GetFolderItem(folders[9]->NativePath()));
    QStringList expected;
    for (int i : {9, 10, 11, 8, 7, 6, 5, 4, 3, 2})
        expected << folders[size_t(i)]->AbsolutePath();
    EXPECT_EQ(Paths(LastFolder), expected);
    EXPECT_EQ(EntryTexts("LastDirItem"), expected);
    Menu()->UpdateCycle();
    EXPECT_EQ(EntryTexts("LastDirItem"), expected);
    EXPECT_TRUE(expected[0].endsWith("/folder9/"));
}

// Lists taken over as they were stored (a preferences file written by an
// older version may repeat entries and hold more than ten): the menu shows
// each item once, ten at most, empty slots dropped.
TEST_F(RecentMenus, StoredListsAreTidiedForTheMenu) {
    MenusApp app;
    std::vector<Ref<FolderItem>> folders = Folders(12);
    LastFolder = folders;
    LastFolder.insert(LastFolder.begin() + 1, GetFolderItem(folders[0]->NativePath() + "/"));
    LastFolder.insert(LastFolder.begin() + 3, nullptr);
    std::vector<Ref<FolderItem>> docs = Files(2);
    LastFile = {docs[0], docs[1], GetFolderItem(dir.path() + "/./doc0.vnp")};
    Menu()->UpdateCycle();
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected << folders[size_t(i)]->AbsolutePath();
    EXPECT_EQ(Paths(LastFolder), expected);
    EXPECT_EQ(EntryTexts("LastDirItem"), expected);
    EXPECT_EQ(EntryTexts("LastItem"), Paths({docs[0], docs[1]}));
}

// Choosing entry 3 of 5: it becomes entry 0, entries 0 to 2 become 1 to 3,
// entry 4 stays; the document is handed to the reader. Entry 0 moves nothing.
TEST_F(RecentMenus, ChoosingEntries) {
    MenusApp app;
    std::vector<Ref<FolderItem>> docs = Files(5);
    LastFile = docs;
    Menu()->UpdateCycle();
    EXPECT_FALSE(Menu()->Choose("LastItem", 3));
    EXPECT_EQ(Paths(LastFile), Paths({docs[3], docs[0], docs[1], docs[2], docs[4]}));
    EXPECT_EQ(EntryTexts("LastItem"), Paths(LastFile));
    // The file is no document: the reader refuses it, and the list stays.
    ASSERT_TRUE(ReaderDone());
    EXPECT_EQ(Paths(LastFile), Paths({docs[3], docs[0], docs[1], docs[2], docs[4]}));

    alerts.clear();
    Menu()->UpdateCycle();
    EXPECT_FALSE(Menu()->Choose("LastItem", 0));
    EXPECT_EQ(Paths(LastFile), Paths({docs[3], docs[0], docs[1], docs[2], docs[4]}));
    ASSERT_TRUE(ReaderDone());
}

// A document or folder that is gone: the alert with its place code, and the
// list and its entries stay as they were.
TEST_F(RecentMenus, MissingItemsAreReportedAndKept) {
    MenusApp app;
    std::vector<Ref<FolderItem>> docs = Files(3);
    std::vector<Ref<FolderItem>> folders = Folders(3);
    LastFile = docs;
    LastFolder = folders;
    Menu()->UpdateCycle();
    ASSERT_TRUE(QFile::remove(docs[2]->NativePath()));
    ASSERT_TRUE(QDir(folders[1]->NativePath()).removeRecursively());
    const QStringList filesBefore = EntryTexts("LastItem");
    const QStringList foldersBefore = EntryTexts("LastDirItem");

    Menu()->Choose("LastItem", 2);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].heading.contains("LSTITM")) << alerts[0].heading.toStdString();
    EXPECT_EQ(alerts[0].explanation, "This file or folder no longer exists.");
    Menu()->Choose("LastDirItem", 1);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_TRUE(alerts[1].heading.contains("LSTDTM")) << alerts[1].heading.toStdString();
    EXPECT_FALSE(ZuvuroFichiers::DocumentReaderRunning());
    EXPECT_EQ(EntryTexts("LastItem"), filesBefore);
    EXPECT_EQ(EntryTexts("LastDirItem"), foldersBefore);
    EXPECT_EQ(Paths(LastFile), filesBefore);
    // (The folder that is gone no longer shows as a folder, with a final "/".)
    ASSERT_EQ(LastFolder.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(LastFolder[size_t(k)], folders[size_t(k)]) << k;
    EXPECT_TRUE(ZuvuroFichiers::Doc.IsNil());
}

// A recent folder is opened through the browser window's folder browser; the
// list keeps the order the menu gave it.
TEST_F(RecentMenus, ChoosingAFolderOpensIt) {
    MenusApp app;
    std::vector<Ref<FolderItem>> folders = Folders(5);
    LastFolder = folders;
    Menu()->UpdateCycle();
    Menu()->Choose("LastDirItem", 3);
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(ZuvuroFichiers::DirCalledFromHistory);
    ASSERT_FALSE(ZuvuroFichiers::SelectedFolder.IsNil());
    EXPECT_EQ(ZuvuroFichiers::SelectedFolder->NativePath(), folders[3]->NativePath());
    const QStringList expected =
        Paths({folders[3], folders[0], folders[1], folders[2], folders[4]});
    EXPECT_EQ(Paths(LastFolder), expected);
    EXPECT_EQ(EntryTexts("LastDirItem"), expected);
}

// Clearing ten documents and three folders: entries 1 and up leave the menu,
// both entries 0 show "No History" and the lists are empty; the clear item
// goes off at the next cycle.
TEST_F(RecentMenus, ClearingEmptiesBothLists) {
    MenusApp app;
    LastFile = Files(10);
    LastFolder = Folders(3);
    Menu()->UpdateCycle();
    ASSERT_EQ(LastItemCount(), 10);
    ASSERT_EQ(LastDirItemCount(), 3);
    ASSERT_TRUE(OpenRecentClearHistory()->Enabled);
    Menu()->Choose("OpenRecentClearHistory");
    EXPECT_EQ(EntryTexts("LastItem"), QStringList{"No History"});
    EXPECT_EQ(EntryTexts("LastDirItem"), QStringList{"No History"});
    EXPECT_EQ(Paths(LastFile), QStringList{"<nil>"});
    EXPECT_EQ(Paths(LastFolder), QStringList{"<nil>"});
    Menu()->UpdateCycle();
    EXPECT_FALSE(OpenRecentClearHistory()->Enabled);
    EXPECT_FALSE(LastItem(0)->Enabled);
    // The entries of a new list come back after the first one.
    LastFile = Files(2, "again");
    Menu()->UpdateCycle();
    EXPECT_EQ(EntryTexts("LastItem"), Paths(LastFile));
    EXPECT_EQ(LastItem(1)->Index, 1);
}

} // namespace
