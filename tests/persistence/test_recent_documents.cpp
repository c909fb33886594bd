// The recent-documents list: newest first, no document twice, ten at most,
// mirrored by the menu entries.
#include "PersistenceTestSupport.h"
#include "app/RecentDocumentItems.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/files/FolderItem.h"
#include "persistence/RecentLists.h"

using namespace PersistenceTest;
namespace F = ZuvuroFichiers;

namespace {
// Runs the recent-documents list through additions, repeats and a messy starting state, comparing
// the stored files with the menu entries. Add creates a document, makes it the current one and
// calls AddMenuItem, which updates both list and menu; SyncRecentDocumentItems does the tidying
// when the list was filled directly.
class RecentDocuments : public Fixture {
  protected:
    QString Doc(int i) const { return Home() + QStringLiteral("/doc%1").arg(i); }
    void Add(int i) {
        WriteFile(Doc(i), "x");
        F::Doc = Item(Doc(i));
        F::AddMenuItem();
    }
    QStringList Paths() const {
        QStringList out;
        for (const auto &f : F::LastFile)
            out << (f ? f->NativePath() : QString("<nil>"));
        return out;
    }
};
} // namespace

TEST_F(RecentDocuments, NewestFirstTenAtMostNoDuplicates) {
    F::AddMenuItem(); // Doc nil: nothing
    EXPECT_EQ(Paths(), QStringList{"<nil>"});
    EXPECT_EQ(LastItem(0)->Text, F::NoHistory());

    Add(0);
    EXPECT_EQ(Paths(), QStringList{Doc(0)}) << "the empty list's slot is reused";
    EXPECT_EQ(LastItemCount(), 1);

    // Twelve documents in all, 0 to 11, so 0 and 1 drop off the end and 2 is the oldest left.
    for (int i = 1; i < 12; ++i)
        Add(i);
    ASSERT_EQ(F::LastFile.size(), 10u);
    EXPECT_EQ(F::LastFile[0]->NativePath(), Doc(11));
    EXPECT_EQ(F::LastFile[9]->NativePath(), Doc(2));
    EXPECT_EQ(LastItemCount(), 10);
    EXPECT_EQ(LastItem(9)->Text, Doc(2));

    Add(5); // already listed: moves to the top
    ASSERT_EQ(F::LastFile.size(), 10u);
    EXPECT_EQ(F::LastFile[0]->NativePath(), Doc(5));
    EXPECT_EQ(Paths().count(Doc(5)), 1);
    EXPECT_EQ(F::LastFile[9]->NativePath(), Doc(2));

    Add(5); // first already: nothing moves
    EXPECT_EQ(Paths().count(Doc(5)), 1);
    EXPECT_EQ(LastItem(0)->Text, Doc(5));
}

TEST_F(RecentDocuments, ListTakenOverLongerOrWithGapsIsTidied) {
    for (int i = 0; i < 14; ++i)
        WriteFile(Doc(i), "x");
    F::LastFile.clear();
    // Slots 3, 7 and 11 are nil, the others hold documents 0 1 2, 4 5 0, 2 3 4, 0 1. Keeping first
    // appearances gives 0 1 2 4 5 3.
    for (int i = 0; i < 14; ++i)
        F::LastFile.push_back(i % 4 == 3 ? nullptr : Item(Doc(i % 6)));
    F::SyncRecentDocumentItems();
    EXPECT_EQ(Paths(), (QStringList{Doc(0), Doc(1), Doc(2), Doc(4), Doc(5), Doc(3)}));
    EXPECT_EQ(LastItemCount(), 6);
}
