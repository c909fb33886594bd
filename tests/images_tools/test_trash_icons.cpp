// The Trash under a free name, and the icons drawn as pictures.
#include "ToolsTestSupport.h"
#include "core/images/AppIcons.h"
#include "core/images/Trash.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace ToolsTest;

namespace {

// A Trash of our own: HOME and XDG_DATA_HOME inside one temporary folder,
// so the files and the Trash share a file system.
class TrashTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (const char *v : {"HOME", "XDG_DATA_HOME"})
            saved.push_back({v, qgetenv(v)});
        qputenv("HOME", root.path().toUtf8());
        qputenv("XDG_DATA_HOME", (root.path() + "/data").toUtf8());
        QDir().mkpath(root.path() + "/data");
        site = root.path() + "/site";
        QDir().mkpath(site);
        Reset();
    }
    void TearDown() override {
        for (const auto &[name, value] : saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    QString TrashFiles() const { return root.path() + "/data/Trash/files"; }
    QTemporaryDir root;
    QString site;
    std::vector<std::pair<const char *, QByteArray>> saved;
};

} // namespace

TEST_F(TrashTest, FreeNamesInTheTrash) {
    WriteFile(site + "/index.html", "first");
    EXPECT_TRUE(ZuvuroFichiers::MoveFileToTrash(Item(site + "/index.html")));
    EXPECT_FALSE(QFile::exists(site + "/index.html"));
    EXPECT_EQ(ReadFile(TrashFiles() + "/index.html"), QByteArray("first"));

    // A second index.html arrives under index<number>.html; the first stays.
    WriteFile(site + "/index.html", "second");
    EXPECT_TRUE(ZuvuroFichiers::MoveFileToTrash(Item(site + "/index.html")));
    EXPECT_FALSE(QFile::exists(site + "/index.html"));
    EXPECT_EQ(ReadFile(TrashFiles() + "/index.html"), QByteArray("first"));
    const QStringList names =
        Entries(TrashFiles()).filter(QRegularExpression("^index\\d+\\.html$"));
    ASSERT_EQ(names.size(), 1) << Entries(TrashFiles()).join(' ').toStdString();
    EXPECT_EQ(ReadFile(TrashFiles() + "/" + names[0]), QByteArray("second"));

    // No extension: the name keeps a final dot.
    WriteFile(site + "/readme", "1");
    EXPECT_TRUE(ZuvuroFichiers::MoveFileToTrash(Item(site + "/readme")));
    WriteFile(site + "/readme", "2");
    EXPECT_TRUE(ZuvuroFichiers::MoveFileToTrash(Item(site + "/readme")));
    EXPECT_EQ(Entries(TrashFiles()).filter(QRegularExpression("^readme\\d+\\.$")).size(), 1);

    // A file that is not there reports the failure.
    EXPECT_FALSE(ZuvuroFichiers::MoveFileToTrash(Item(site + "/gone.html")));
}

TEST(Icons, PicturesOfIcons) {
    Reset();
    // No reference: a white square without a mask.
    for (int size : {16, 32}) {
        Ref<Picture> blank = ZuvuroFichiers::IconRefToPicture(nullptr, size);
        ASSERT_TRUE(blank);
        EXPECT_EQ(blank->Width(), size);
        EXPECT_EQ(blank->Height(), size);
        EXPECT_EQ(blank->Depth(), 32);
        EXPECT_FALSE(blank->HasMask());
        EXPECT_EQ(blank->Pixel(size / 2, size / 2), Color(255, 255, 255));
    }
    IconRef trash = ZuvuroFichiers::GetIconRefFromCreatorAndType(Text::CodeFromText("macs"),
                                                                 Text::CodeFromText("tdel"));
    ASSERT_TRUE(trash);
    Ref<Picture> pic = ZuvuroFichiers::IconRefToPicture(trash, 32);
    EXPECT_EQ(pic->Width(), 32);
    EXPECT_FALSE(pic->HasMask());

    // The program's small icons by id; an id it lacks gives nil.
    for (int id : {214, 240, 241, 242, 243, 244, 245, 246, 247, 256, 257, 259, 264}) {
        Ref<Picture> icon = ZuvuroFichiers::GetAppIcon(id);
        ASSERT_TRUE(icon) << id;
        EXPECT_EQ(icon->Width(), 16) << id;
        EXPECT_EQ(icon->Height(), 16) << id;
        EXPECT_TRUE(icon->HasMask()) << id;
    }
    EXPECT_FALSE(ZuvuroFichiers::GetAppIcon(1234));

    // The program's cursors by id, with the hot spots their pictures give;
    // an id it lacks gives the arrow.
    const std::pair<int, QPoint> cursors[] = {
        {1000, {15, 15}}, {1001, {15, 17}}, {1003, {12, 12}}, {1004, {12, 12}}};
    for (const auto &[id, hotSpot] : cursors) {
        const QCursor cursor = ZuvuroFichiers::GetAppCursor(id);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << id;
        EXPECT_EQ(cursor.hotSpot(), hotSpot) << id;
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << id;
    }
    EXPECT_EQ(ZuvuroFichiers::GetAppCursor(1002).shape(), Qt::ArrowCursor);
}
