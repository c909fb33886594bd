// The frame every batch worker shares: its one failure handler and its end.
#include "BatchTestSupport.h"
#include "batch/BatchWorkers.h"
#include "framework/files/FolderItem.h"

#include <QFile>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace BatchTest;

namespace {

class Frame : public BatchFixture {};

struct WorkerCase {
    const char *name;
    std::function<std::shared_ptr<BatchWorker>()> make;
    QString code;
    QString notification;
};

template <class W> std::function<std::shared_ptr<BatchWorker>()> Maker() {
    return [] { return std::make_shared<W>(); };
}

const std::vector<WorkerCase> &Workers() {
    static const std::vector<WorkerCase> cases = {
        {"MakeMini", Maker<MakeMini>(), "MAKMIN", "Thumbs created"},
        {"EraseIcons", Maker<EraseIcons>(), "ERSICO", "All icons cleared"},
        {"ChangeNameImages", Maker<ChangeNameImages>(), "CHNMIM", "Images renamed"},
        {"ResizeImages", Maker<ResizeImages>(), "RSZIMG", "All images resized"},
        {"ModifyCreator", Maker<ModifyCreator>(), "MODCRE", "Creators changed"},
        {"MakeCopyright", Maker<MakeCopyright>(), "MAKCOP", "Copyrights inserted into images"},
        {"MakeIconsNew", Maker<MakeIconsNew>(), "MKICNW", "All icons created"},
        {"RestoreAllImages", Maker<RestoreAllImages>(), "RESIMG", "Originals restored"},
    };
    return cases;
}

} // namespace

TEST_F(Frame, NoFolderIsAMissingObjectWithThePlaceCode) {
    for (const WorkerCase &c : Workers()) {
        record = Record();
        std::shared_ptr<BatchWorker> w = c.make();
        ASSERT_TRUE(RunWorker(w)) << c.name;
        ASSERT_EQ(record.alerts.size(), 1) << c.name;
        EXPECT_TRUE(record.alerts[0].contains("(" + c.code + ")")) << c.name << record.alerts;
        EXPECT_TRUE(record.notifications.isEmpty()) << c.name;
    }
}

TEST_F(Frame, AnEmptyFolderStillEndsAndNotifies) {
    for (const WorkerCase &c : Workers()) {
        record = Record();
        std::shared_ptr<BatchWorker> w = c.make();
        w->MyImagesFolder = Folder();
        ASSERT_TRUE(RunWorker(w)) << c.name;
        EXPECT_TRUE(record.alerts.isEmpty()) << c.name << record.alerts;
        EXPECT_EQ(record.notifications, QStringList({c.notification})) << c.name;
    }
}

// A picture whose name is not UTF-8 (Latin-1 "café.jpg") cannot be reached
// through its name: every worker names it in its one alert and leaves it be.
TEST_F(Frame, ANameNotInUTF8IsNamedAndLeftAsItIs) {
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/caf\xE9.jpg";
    ASSERT_TRUE(MakeImage(Path("good.jpg"), 40, 30));
    const QByteArray picture = ReadFile(Path("good.jpg"));
    for (const WorkerCase &c : Workers()) {
        record = Record();
        const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, picture.constData(), size_t(picture.size())), picture.size());
        ::close(fd);
        std::shared_ptr<BatchWorker> w = c.make();
        w->MyImagesFolder = Folder();
        ASSERT_TRUE(RunWorker(w)) << c.name;
        ASSERT_EQ(record.alerts.size(), 1) << c.name << record.alerts;
        EXPECT_EQ(record.alerts[0].count("caf\\xE9.jpg"), 1) << c.name << record.alerts;
        struct stat st {};
        EXPECT_EQ(::stat(latin1.constData(), &st), 0) << c.name;
        EXPECT_EQ(qint64(st.st_size), picture.size()) << c.name;
    }
}
