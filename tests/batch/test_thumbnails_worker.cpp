// The thumbnail worker on a folder and on the open folder's image list.
#include "BatchTestSupport.h"
#include "batch/MakeMini.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"

#include <QFile>

using namespace BatchTest;

namespace {
// Runs the thumbnail worker on real pictures in a test folder, then checks the files in its "mini"
// subfolder, the recorded alerts and notifications, and the image list. Settings and the list are
// shared static state, so each test sets what it relies on before the worker starts. When the
// worker's folder is also the selected one, the list and its check marks decide which pictures are
// done.
class ThumbnailWorker : public BatchFixture {};
} // namespace

TEST_F(ThumbnailWorker, EveryPictureOfAFolder) {
    ASSERT_TRUE(MakeImage(Path("a.jpg"), 300, 200));
    ASSERT_TRUE(MakeImage(Path("b.png"), 100, 400));
    // The name and signature are those of a GIF but no image data follows, so the worker tries the
    // file and has to report it.
    WriteFile(Path("c.gif"), "GIF89a broken");
    ZuvuroStrings::small = QStringLiteral("small");
    ZuvuroStrings::after = true;
    ZuvuroStrings::Taille = 100;
    ZuvuroStrings::Size4Thumbs = SizeMode::LongestSide;
    auto w = std::make_shared<MakeMini>();
    w->MyImagesFolder = Folder();
    ASSERT_TRUE(RunWorker(w));
    EXPECT_EQ(Entries(Path("mini")), QStringList({"asmall.jpg", "bsmall.jpg"}));
    // The longest side becomes 100 and the other side drops its fraction: 200 * 100 / 300 = 66.67
    // gives 66, and for b.png 100 * 100 / 400 = 25.
    EXPECT_EQ(Identify(Path("mini/asmall.jpg")), QSize(100, 66));
    EXPECT_EQ(Identify(Path("mini/bsmall.jpg")), QSize(25, 100));
    EXPECT_FALSE(ZuvuroStrings::ThumbsAvailable); // not the open folder
    EXPECT_EQ(record.notifications, QStringList({"Thumbs created"}));
    // One bad file costs one alert; the other thumbnails and the closing notification still come.
    ASSERT_EQ(record.alerts.size(), 1);
    EXPECT_TRUE(record.alerts[0].contains("(MAKMIN)"));
    EXPECT_TRUE(record.alerts[0].contains(Path("c.gif"))) << record.alerts;
}

TEST_F(ThumbnailWorker, OnlyCheckedItemsOfTheOpenFolder) {
    ASSERT_TRUE(MakeImage(Path("a.jpg"), 50, 50));
    ASSERT_TRUE(MakeImage(Path("b.jpg"), 50, 50));
    ZuvuroFichiers::SelectedFolder = Folder();
    for (const char *name : {"a.jpg", "b.jpg"}) {
        auto item = MakeRef<MyImageItemType>();
        item->Chemin = Item(Path(name));
        item->Checked = QString(name) == "a.jpg";
        ZuvuroFichiers::MyImageFiles.Append(item);
    }
    // n is the last index, not the count: two items give 1.
    ZuvuroFichiers::n = 1;
    ZuvuroStrings::small = QStringLiteral("_t");
    auto w = std::make_shared<MakeMini>();
    w->MyImagesFolder = Folder();
    ASSERT_TRUE(RunWorker(w));
    EXPECT_EQ(Entries(Path("mini")), QStringList({"a_t.jpg"}));
    EXPECT_TRUE(ZuvuroStrings::ThumbsAvailable);
    // Must stop here on null, as the next check dereferences Mini.
    ASSERT_TRUE(ZuvuroFichiers::MyImageFiles(0)->Mini);
    EXPECT_EQ(ZuvuroFichiers::MyImageFiles(0)->Mini->NativePath(), Path("mini/a_t.jpg"));
    EXPECT_FALSE(ZuvuroFichiers::MyImageFiles(1)->Mini);
}

TEST_F(ThumbnailWorker, AListThatShrinksMidRunIsWalkedAsItIsThen) {
    ASSERT_TRUE(MakeImage(Path("a.jpg"), 20, 20));
    ZuvuroFichiers::SelectedFolder = Folder();
    auto item = MakeRef<MyImageItemType>();
    item->Chemin = Item(Path("a.jpg"));
    item->Checked = true;
    ZuvuroFichiers::MyImageFiles.Append(item);
    // The same item fills both positions, so removing one leaves a.jpg listed.
    ZuvuroFichiers::MyImageFiles.Append(item);
    ASSERT_EQ(ZuvuroFichiers::n, 1);
    auto w = std::make_shared<MakeMini>();
    w->MyImagesFolder = Folder();
    w->Run();
    // The first position is taken before the worker gives way; then the list
    // loses an item, and n follows it (the list keeps it): the walk ends at
    // the list's new end.
    Yield();
    ZuvuroFichiers::MyImageFiles.Remove(1);
    EXPECT_EQ(ZuvuroFichiers::n, 0);
    ASSERT_TRUE(RunWorker(w));
    EXPECT_TRUE(record.alerts.isEmpty()) << record.alerts;
    // Handing the started worker to RunWorker must still end in a single notification.
    EXPECT_EQ(record.notifications, QStringList({"Thumbs created"}));
}
