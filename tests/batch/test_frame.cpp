// The frame every batch worker shares: its one failure handler, its end, a
// run with nothing to do, the folder that goes away while it works, and a
// picture that leaves its list meanwhile.
#include "BatchTestSupport.h"
#include "DiskHooks.h"
#include "GuiHarness.h"
#include "TestHost.h"
#include "TestSupport.h"
#include "batch/BatchWorkers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/ImageList.h"
#include "core/images/Trash.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/core/Exceptions.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/PixelWork.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThreadPool>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace BatchTest;

namespace {

class Frame : public BatchFixture {};

struct WorkerCase {
    const char *name;
    std::function<std::shared_ptr<BatchWorker>()> make;
    QString code;
    QString notification;
    QString command; // the name its alerts give it
    // It puts files in place (pictures, thumbnails, backups, companions);
    // the others only change attributes.
    bool landsFiles = true;
};

template <class W> std::function<std::shared_ptr<BatchWorker>()> Maker() {
    return [] { return std::make_shared<W>(); };
}

// The workers that ask nothing of the user while they work.
const std::vector<WorkerCase> &Workers() {
    static const std::vector<WorkerCase> cases = {
        {"MakeMini", Maker<MakeMini>(), "MAKMIN", "Thumbs created", "Make thumbnails"},
        {"EraseIcons", Maker<EraseIcons>(), "ERSICO", "All icons cleared", "Remove icons", false},
        {"ChangeNameImages", Maker<ChangeNameImages>(), "CHNMIM", "Images renamed",
         "Rename images"},
        {"ResizeImages", Maker<ResizeImages>(), "RSZIMG", "All images resized", "Resize images"},
        {"ModifyCreator", Maker<ModifyCreator>(), "MODCRE", "Creators changed", "Change creator",
         false},
        {"MakeCopyright", Maker<MakeCopyright>(), "MAKCOP", "Copyrights inserted into images",
         "Add watermark"},
        {"MakeIconsNew", Maker<MakeIconsNew>(), "MKICNW", "All icons created", "Make icons"},
        {"RestoreAllImages", Maker<RestoreAllImages>(), "RESIMG", "Originals restored",
         "Restore originals"},
    };
    return cases;
}

// Every worker: the movie's asks for its compression once it has its
// pictures.
const std::vector<WorkerCase> &AllWorkers() {
    static const std::vector<WorkerCase> cases = [] {
        std::vector<WorkerCase> all = Workers();
        all.push_back(
            {"MakeMovie", Maker<MakeMovie>(), "MAKMOV", "Quicktime movie created", "Make movie"});
        return all;
    }();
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

// No picture to work on, in the folder or among the checked items of the
// open folder: each worker says so once, naming itself and the folder, and
// writes nothing (no originals, thumbnails or movies folder) and announces
// nothing.
TEST_F(Frame, NothingToDoIsSaidAndNothingIsWritten) {
    WriteFile(Path("notes.txt"), "just words\n");
    ASSERT_TRUE(MakeImage(Path("skipped.jpg"), 40, 30));
    struct Source {
        const char *name;
        bool open; // the open folder, whose one picture is not checked
    };
    for (const Source source : {Source{"folder", false}, Source{"open folder", true}}) {
        for (const WorkerCase &c : AllWorkers()) {
            SCOPED_TRACE(std::string(c.name) + " on the " + source.name);
            record = Record();
            ZuvuroFichiers::MyImageFiles.Clear();
            ZuvuroFichiers::n = -1;
            ZuvuroFichiers::SelectedFolder = nullptr;
            if (source.open) {
                auto item = MakeRef<MyImageItemType>();
                item->Chemin = Item(Path("skipped.jpg"));
                item->Checked = false;
                ZuvuroFichiers::MyImageFiles.Append(item);
                ZuvuroFichiers::n = 0;
                ZuvuroFichiers::SelectedFolder = Folder();
            } else if (QFile::exists(Path("skipped.jpg"))) {
                // Words, not a picture, by its name and by its content.
                QFile::remove(Path("skipped.jpg"));
                WriteFile(Path("skipped.jpg.txt"), "a picture no more\n");
            }
            const QStringList before = Entries(dir.path());
            std::shared_ptr<BatchWorker> w = c.make();
            w->MyImagesFolder = Folder();
            ASSERT_TRUE(RunWorker(w));
            ASSERT_EQ(record.alerts.size(), 1) << record.alerts;
            const QString &alert = record.alerts[0];
            EXPECT_TRUE(alert.contains("(" + c.code + ")")) << alert;
            EXPECT_TRUE(alert.contains("|" + c.command + ": ")) << alert;
            EXPECT_TRUE(alert.contains('"' + dir.path() + "\" holds no picture")) << alert;
            EXPECT_TRUE(record.notifications.isEmpty()) << record.notifications;
            EXPECT_EQ(Entries(dir.path()), before);
            if (!source.open)
                QFile::rename(Path("skipped.jpg.txt"), Path("skipped.jpg"));
        }
    }
    ZuvuroFichiers::SelectedFolder = nullptr;
    ZuvuroFichiers::MyImageFiles.Clear();
    ZuvuroFichiers::n = -1;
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

namespace {

void PrintTo(const WorkerCase &c, std::ostream *os) {
    *os << c.name;
}

// Where the folder goes while the worker works on three pictures.
enum class Point {
    BeforeTheRun,   // while the command waited for its turn
    WhileGathering, // at the first step of the walk
    InTheWork,      // at the first picture worked on
    AsAFileLands,   // just as the worker puts its first file in place
};

// What becomes of the folder.
enum class Way {
    Removed,  // rm -rf
    Moved,    // renamed away
    Emptied,  // what rm -rf leaves before it removes the folder itself
    Replaced, // moved away, and another folder of the same name made
};

struct Stop {
    const char *name;
    Point point;
    Way way;
};

// Emptied and replaced only once the run took the folder: before, the
// folder the run finds is simply the folder. The folder is emptied only
// from the main context, with no pixel work under way: rm -rf does not wait
// for a writer, and a file written while it works on a folder stays there
// whoever wrote it.
const Stop kStops[] = {
    {"removed before the run", Point::BeforeTheRun, Way::Removed},
    {"moved before the run", Point::BeforeTheRun, Way::Moved},
    {"removed while gathering", Point::WhileGathering, Way::Removed},
    {"moved while gathering", Point::WhileGathering, Way::Moved},
    {"emptied while gathering", Point::WhileGathering, Way::Emptied},
    {"replaced while gathering", Point::WhileGathering, Way::Replaced},
    {"removed in the work", Point::InTheWork, Way::Removed},
    {"moved in the work", Point::InTheWork, Way::Moved},
    {"emptied in the work", Point::InTheWork, Way::Emptied},
    {"replaced in the work", Point::InTheWork, Way::Replaced},
    {"removed as a file lands", Point::AsAFileLands, Way::Removed},
    {"moved as a file lands", Point::AsAFileLands, Way::Moved},
    {"replaced as a file lands", Point::AsAFileLands, Way::Replaced},
};

// Lets the pixel work under way end; the caller holds the main context, so
// that the run starts nothing more meanwhile.
void WaitForThePixelPool() {
    while (PixelPool()->activeThreadCount() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The files under folder, hidden ones and those of its folders included.
QStringList FilesUnder(const QString &folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

class WithPhotos : public BatchFixture {
  protected:
    // A folder of three pictures, with an earlier backup of each (the
    // restore's work).
    QString MakePhotos(const QString &name) {
        const QString photos = Path(name);
        EXPECT_TRUE(QDir().mkpath(photos + "/originals"));
        for (int i = 0; i < 3; ++i) {
            const QString picture = QStringLiteral("/p%1.jpg").arg(i);
            EXPECT_TRUE(QFile::copy(Path("template/picture.jpg"), photos + picture));
            EXPECT_TRUE(QFile::copy(Path("template/backup.jpg"), photos + "/originals" + picture));
        }
        return photos;
    }
};

class FolderGone : public WithPhotos, public ::testing::WithParamInterface<WorkerCase> {};

// The folder removed, moved, emptied or replaced at each point: one alert
// that names the command and the folder, no notice of success, the folder
// not made anew where it was (nothing in it once emptied), nothing written
// into the folder put in its place, and in the moved folder no file left
// half-made.
TEST_P(FolderGone, TheRunStopsWithOneAlertAndMakesNothingAnew) {
    const WorkerCase &c = GetParam();
    ASSERT_TRUE(QDir().mkpath(Path("template")));
    ASSERT_TRUE(MakeImage(Path("template/picture.jpg"), 48, 36));
    ASSERT_TRUE(MakeImage(Path("template/backup.jpg"), 64, 48, "xc:teal"));
    TestSupport::TestHost &host = TestSupport::TheTestHost();
    int run = 0;
    for (const Stop &stop : kStops) {
        if (stop.point == Point::AsAFileLands && !c.landsFiles)
            continue;
        SCOPED_TRACE(stop.name);
        record = Record();
        host.Reset();
        const QString photos = MakePhotos(QStringLiteral("Photos%1").arg(run));
        const QString moved = Path(QStringLiteral("Elsewhere%1").arg(run++));
        const auto gone = [&] {
            switch (stop.way) {
            case Way::Removed:
                ASSERT_TRUE(TestSupport::RemoveTreeWhileWritten(photos));
                break;
            case Way::Moved:
                ASSERT_TRUE(QDir().rename(photos, moved));
                break;
            case Way::Emptied:
                WaitForThePixelPool();
                ASSERT_EQ(TestSupport::Run("find", {photos, "-mindepth", "1", "-delete"}), 0);
                break;
            case Way::Replaced:
                ASSERT_TRUE(QDir().rename(photos, moved));
                ASSERT_TRUE(QDir().mkpath(photos + "/originals"));
                ASSERT_TRUE(QFile::copy(Path("template/picture.jpg"), photos + "/other.jpg"));
                break;
            }
        };
        std::shared_ptr<BatchWorker> w = c.make();
        w->MyImagesFolder = Item(photos);
        // The movie asks for its compression once it has its pictures.
        std::shared_ptr<TestSupport::DialogAnswer> compression;
        if (c.code == "MAKMOV" && stop.point >= Point::InTheWork)
            compression = TestSupport::AnswerNextDialog("OK", 20000);
        {
            TestSupport::OnFirstRename lands(
                photos, [](const QString &) { return true; },
                [&] {
                    if (stop.point == Point::AsAFileLands)
                        gone();
                });
            if (stop.point == Point::BeforeTheRun)
                gone();
            w->Run();
            const int steps = stop.point == Point::WhileGathering ? 1 : 4;
            if (stop.point == Point::WhileGathering || stop.point == Point::InTheWork) {
                ASSERT_TRUE(TestSupport::RunUntil(
                    [&] { return host.ProgressSteps >= steps || w->HasEnded(); }, 60000));
                ASSERT_FALSE(w->HasEnded()) << "the run ended before the point";
                gone();
            }
            ASSERT_TRUE(TestSupport::RunUntil([&] { return w->HasEnded(); }, 60000));
            if (stop.point == Point::AsAFileLands) {
                EXPECT_TRUE(lands.Fired()) << "no file was put in place";
            }
        }
        ASSERT_EQ(record.alerts.size(), 1) << record.alerts;
        const QString &alert = record.alerts[0];
        EXPECT_TRUE(alert.contains("(" + c.code + ")")) << alert;
        EXPECT_TRUE(alert.contains("|" + c.command + ": ")) << alert;
        EXPECT_TRUE(alert.contains('"' + photos + "\" was moved or removed")) << alert;
        EXPECT_TRUE(record.notifications.isEmpty()) << record.notifications;
        EXPECT_TRUE(record.launched.isEmpty()) << record.launched;
        switch (stop.way) {
        case Way::Removed:
        case Way::Moved:
            EXPECT_FALSE(QFileInfo::exists(photos)) << "made anew where it was";
            break;
        case Way::Emptied:
            EXPECT_EQ(FilesUnder(photos), QStringList()) << "made anew where it was";
            EXPECT_EQ(Entries(photos), QStringList());
            break;
        case Way::Replaced:
            EXPECT_EQ(FilesUnder(photos), QStringList{photos + "/other.jpg"});
            EXPECT_EQ(Digest(photos + "/other.jpg"), Digest(Path("template/picture.jpg")));
            break;
        }
        if (stop.way == Way::Moved || stop.way == Way::Replaced) {
            for (const QString &file : FilesUnder(moved)) {
                EXPECT_FALSE(file.contains(".vgnew-")) << file;
                const QString name = QFileInfo(file).fileName();
                if (name.endsWith(".jpg") && !name.startsWith("._")) {
                    EXPECT_FALSE(QImage(file).isNull()) << file;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, FolderGone, ::testing::ValuesIn(AllWorkers()),
                         TestSupport::NameOfCase());

// A place a worker writes into (or the descriptions file) swapped for a link
// to an outside folder while it works: nothing is written where the link
// leads nor into the place moved aside, the one alert names the link and the
// command, and no success is posted.
struct LinkedPlace {
    const char *name;
    std::function<std::shared_ptr<BatchWorker>()> make;
    QString code;
    QString command;
    QString place; // relative to the picture folder
    Point point;
};

void PrintTo(const LinkedPlace &c, std::ostream *os) {
    *os << c.name;
}

const LinkedPlace kLinkedPlaces[] = {
    {"ResizeOriginalsWhileGathering", Maker<ResizeImages>(), "RSZIMG", "Resize images", "originals",
     Point::WhileGathering},
    {"ResizeOriginalsInTheWork", Maker<ResizeImages>(), "RSZIMG", "Resize images", "originals",
     Point::InTheWork},
    {"ResizeOriginalsAsABackupLands", Maker<ResizeImages>(), "RSZIMG", "Resize images", "originals",
     Point::AsAFileLands},
    {"WatermarkOriginalsWhileGathering", Maker<MakeCopyright>(), "MAKCOP", "Add watermark",
     "originals", Point::WhileGathering},
    {"WatermarkOriginalsAsABackupLands", Maker<MakeCopyright>(), "MAKCOP", "Add watermark",
     "originals", Point::AsAFileLands},
    {"RestoreOriginalsWhileGathering", Maker<RestoreAllImages>(), "RESIMG", "Restore originals",
     "originals", Point::WhileGathering},
    {"ThumbnailsMiniInTheWork", Maker<MakeMini>(), "MAKMIN", "Make thumbnails", "mini",
     Point::InTheWork},
    {"ThumbnailsMiniAsAThumbnailLands", Maker<MakeMini>(), "MAKMIN", "Make thumbnails", "mini",
     Point::AsAFileLands},
    {"MovieMoviesWhileGathering", Maker<MakeMovie>(), "MAKMOV", "Make movie", "movies",
     Point::WhileGathering},
    {"MovieMoviesAsTheMovieLands", Maker<MakeMovie>(), "MAKMOV", "Make movie", "movies",
     Point::AsAFileLands},
    {"RenameDescriptionsWhileGathering", Maker<ChangeNameImages>(), "CHNMIM", "Rename images",
     "descriptions", Point::WhileGathering},
    {"RenameDescriptionsInTheWork", Maker<ChangeNameImages>(), "CHNMIM", "Rename images",
     "descriptions", Point::InTheWork},
};

class PlaceSwappedForALink : public WithPhotos,
                             public ::testing::WithParamInterface<LinkedPlace> {};

TEST_P(PlaceSwappedForALink, NothingIsWrittenWhereItLeadsAndTheLinkIsNamed) {
    const LinkedPlace &c = GetParam();
    ASSERT_TRUE(QDir().mkpath(Path("template")));
    ASSERT_TRUE(MakeImage(Path("template/picture.jpg"), 48, 36));
    ASSERT_TRUE(MakeImage(Path("template/backup.jpg"), 64, 48, "xc:teal"));
    const QString photos = MakePhotos("Photos");
    // Backups to make, but for the restore, whose work they are.
    if (c.code != "RESIMG")
        for (const QString &backup : QDir(photos + "/originals").entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(photos + "/originals/" + backup));
    ASSERT_TRUE(QDir().mkpath(photos + "/mini"));
    ASSERT_TRUE(QDir().mkpath(photos + "/movies"));
    WriteFile(photos + "/descriptions", "first\nsecond\nthird\n");
    const QString outside = Path("Outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    WriteFile(outside + "/theirs.txt", "somebody else's\n");
    const bool file = c.place == "descriptions";
    const QString place = photos + "/" + c.place;
    const QString target = file ? outside + "/theirs.txt" : outside;
    const auto swap = [&] {
        ASSERT_EQ(TestSupport::SwapForLink(place, target, place + ".aside"), "");
    };
    const QStringList outsideBefore = FilesUnder(outside);
    TestSupport::TestHost &host = TestSupport::TheTestHost();
    host.Reset();
    std::shared_ptr<BatchWorker> w = c.make();
    w->MyImagesFolder = Item(photos);
    std::shared_ptr<TestSupport::DialogAnswer> compression;
    if (c.code == "MAKMOV" && c.point >= Point::InTheWork)
        compression = TestSupport::AnswerNextDialog("OK", 20000);
    {
        TestSupport::OnFirstRename lands(
            photos, [&](const QString &to) { return to.startsWith(place + "/"); },
            [&] {
                if (c.point == Point::AsAFileLands)
                    swap();
            });
        w->Run();
        if (c.point == Point::WhileGathering || c.point == Point::InTheWork) {
            const int steps = c.point == Point::WhileGathering ? 1 : 4;
            ASSERT_TRUE(TestSupport::RunUntil(
                [&] { return host.ProgressSteps >= steps || w->HasEnded(); }, 60000));
            ASSERT_FALSE(w->HasEnded()) << "the run ended before the point";
            swap();
        }
        ASSERT_TRUE(TestSupport::RunUntil([&] { return w->HasEnded(); }, 60000));
        if (c.point == Point::AsAFileLands) {
            EXPECT_TRUE(lands.Fired()) << "no file was put in place there";
        }
    }
    ASSERT_EQ(record.alerts.size(), 1) << record.alerts;
    const QString &alert = record.alerts[0];
    EXPECT_TRUE(alert.contains("(" + c.code + ")")) << alert;
    EXPECT_TRUE(alert.contains("|" + c.command + ": ")) << alert;
    EXPECT_TRUE(alert.contains('"' + place + "\" was replaced by a link to \"" + target + '"'))
        << alert;
    EXPECT_TRUE(record.notifications.isEmpty()) << record.notifications;
    EXPECT_EQ(FilesUnder(outside), outsideBefore);
    EXPECT_EQ(ReadFile(outside + "/theirs.txt"), "somebody else's\n");
    EXPECT_TRUE(QFileInfo(place).isSymLink());
    for (const QString &left : FilesUnder(file ? photos : place + ".aside"))
        EXPECT_FALSE(left.contains(".vgnew-")) << left;
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceSwappedForALink, ::testing::ValuesIn(kLinkedPlaces),
                         TestSupport::NameOfCase());

// A link put at a place and taken away again before where it leads could be
// read leaves no target: the run's alert says so, not that it led to "".
TEST(PlaceSwappedForALinkThatWent, IsNamedWithoutATarget) {
    Record record;
    Reset(&record);
    const QString place = QStringLiteral("/home/me/Photos/html");
    ZuvuroErreurs::Guard(QStringLiteral("RSZIMG"),
                         [&] { throw LinkInTheWayException(place, QString()); },
                         {.OnFolderGone = ZuvuroErreurs::GuardRules::FolderGone::Report,
                          .Command = QStringLiteral("Resize images")});
    ASSERT_EQ(record.alerts.size(), 1) << record.alerts;
    const QString &alert = record.alerts[0];
    EXPECT_TRUE(alert.contains("|Resize images: \"" + place + "\" was replaced by a link while"))
        << alert;
    EXPECT_FALSE(alert.contains("\"\"")) << alert;
    Reset(nullptr);
}

} // namespace

namespace {

// What becomes of the last of three pictures of the open folder's list once
// the worker has taken its list.
struct Leaving {
    const char *name;
    std::function<void(const QString &photos)> make;
    QString named; // the words of the run's alert
};

const Leaving kLeavings[] = {
    {"moved to the Trash",
     [](const QString &photos) {
         ASSERT_TRUE(ZuvuroFichiers::MoveFileToTrash(Item(photos + "/p2.jpg")));
     },
     "moved to the Trash"},
    {"renamed by another program",
     [](const QString &photos) {
         ASSERT_TRUE(QFile::rename(photos + "/p2.jpg", photos + "/q.jpg"));
     },
     "renamed \"q.jpg\""},
    {"moved into the skipped folder",
     [](const QString &photos) {
         ASSERT_TRUE(QDir().mkpath(photos + "/skipped"));
         ASSERT_TRUE(QFile::rename(photos + "/p2.jpg", photos + "/skipped/p2.jpg"));
     },
     "unchecked, moved to the skipped folder"},
    {"removed by another program",
     [](const QString &photos) { ASSERT_TRUE(QFile::remove(photos + "/p2.jpg")); },
     "no longer in the folder"},
};

class PictureLeaves : public BatchFixture, public ::testing::WithParamInterface<WorkerCase> {
  protected:
    void SetUp() override {
        BatchFixture::SetUp();
        formerDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", Path("data").toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", formerDataHome_);
        BatchFixture::TearDown();
    }
    QByteArray formerDataHome_;
};

// The worker works on the list it took: the picture that left is skipped
// (nothing is made anew where it was, nothing of it is named as a failure),
// its one alert names it once for what became of it, and the run still
// posts its notice.
TEST_P(PictureLeaves, ItIsSkippedAndNamedForWhatBecameOfIt) {
    const WorkerCase &c = GetParam();
    ASSERT_TRUE(QDir().mkpath(Path("template")));
    ASSERT_TRUE(MakeImage(Path("template/picture.jpg"), 48, 36));
    TestSupport::TestHost &host = TestSupport::TheTestHost();
    int run = 0;
    for (const Leaving &leaving : kLeavings) {
        SCOPED_TRACE(leaving.name);
        record = Record();
        host.Reset();
        const QString photos = Path(QStringLiteral("Photos%1").arg(run++));
        ASSERT_TRUE(QDir().mkpath(photos + "/originals"));
        ZuvuroFichiers::MyImageFiles.Clear();
        for (int i = 0; i < 3; ++i) {
            const QString picture = QStringLiteral("/p%1.jpg").arg(i);
            ASSERT_TRUE(QFile::copy(Path("template/picture.jpg"), photos + picture));
            ASSERT_TRUE(QFile::copy(Path("template/picture.jpg"), photos + "/originals" + picture));
            auto item = MakeRef<MyImageItemType>();
            item->Chemin = Item(photos + picture);
            item->Checked = true;
            ZuvuroFichiers::MyImageFiles.Append(item);
        }
        ZuvuroFichiers::SelectedFolder = Item(photos);
        ZuvuroFichiers::SkippedFolderName = QStringLiteral("skipped");
        std::shared_ptr<BatchWorker> w = c.make();
        w->MyImagesFolder = Item(photos);
        std::shared_ptr<TestSupport::DialogAnswer> compression;
        if (c.code == "MAKMOV")
            compression = TestSupport::AnswerNextDialog("OK", 20000);
        w->Run();
        ASSERT_TRUE(
            TestSupport::RunUntil([&] { return host.ProgressSteps >= 1 || w->HasEnded(); }, 60000));
        ASSERT_FALSE(w->HasEnded()) << "the run ended before the picture left";
        leaving.make(photos);
        // The list goes on changing: the windows follow the folder.
        ZuvuroFichiers::MyImageFiles.Remove(2);
        // (The end reads the open folder again.)
        ASSERT_TRUE(TestSupport::RunUntil([&] { return Thread::ActiveCount() == 0; }, 60000));
        ASSERT_EQ(record.alerts.size(), 1) << record.alerts;
        const QString &alert = record.alerts[0];
        EXPECT_TRUE(alert.contains("(" + c.code + ")")) << alert;
        EXPECT_EQ(alert.count(photos + "/p2.jpg: " + leaving.named), 1) << alert;
        EXPECT_EQ(alert.count(photos + "/"), 1) << alert;
        record.notifications.removeAll("Folder read");
        EXPECT_EQ(record.notifications, QStringList{c.notification});
        EXPECT_FALSE(QFileInfo::exists(photos + "/p2.jpg")) << "made anew where it left";
    }
    ZuvuroFichiers::SelectedFolder = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Workers, PictureLeaves, ::testing::ValuesIn(AllWorkers()),
                         TestSupport::NameOfCase());

} // namespace
