// The slideshow movie, read back with ffprobe.
#include "BatchTestSupport.h"
#include "GuiHarness.h"
#include "TestSupport.h"
#include "batch/MakeMovie.h"
#include "batch/MovieWriter.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace BatchTest;

namespace {

struct Probe {
    bool ok = false;
    QString codec;
    int width = 0, height = 0, frames = 0;
    QString rate;
    double duration = 0;
};

Probe FFProbe(const QString &path) {
    Probe p;
    QByteArray out;
    if (TestSupport::Run("ffprobe",
                         {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                          "stream=codec_name,width,height,r_frame_rate,nb_read_frames,"
                          "duration",
                          "-of", "json", path},
                         &out) != 0)
        return p;
    const QJsonArray streams = QJsonDocument::fromJson(out).object().value("streams").toArray();
    if (streams.isEmpty())
        return p;
    const QJsonObject s = streams.at(0).toObject();
    p.ok = true;
    p.codec = s.value("codec_name").toString();
    p.width = s.value("width").toInt();
    p.height = s.value("height").toInt();
    p.rate = s.value("r_frame_rate").toString();
    p.frames = s.value("nb_read_frames").toString().toInt();
    p.duration = s.value("duration").toString().toDouble();
    return p;
}

class Movie : public BatchFixture {
  protected:
    void SetUp() override {
        BatchFixture::SetUp();
        if (IsSkipped())
            return;
        if (!TestSupport::HasTool("ffprobe"))
            GTEST_SKIP() << "ffprobe is missing";
        ASSERT_TRUE(QDir().mkpath(Path("Trip")));
    }
    QString Trip(const QString &name) const { return Path("Trip/" + name); }
    bool Make(const QString &answer) {
        auto w = std::make_shared<MakeMovie>();
        w->MyImagesFolder = Item(Path("Trip"));
        auto dialog = TestSupport::AnswerNextDialog(answer, 20000);
        const bool ended = RunWorker(w, 120000);
        EXPECT_TRUE(dialog->Answered) << answer;
        EXPECT_EQ(dialog->DialogName, QStringLiteral("MovieCompression"));
        return ended;
    }
};

} // namespace

TEST_F(Movie, FramesSizeAndRate) {
    ASSERT_TRUE(MakeImage(Trip("a.jpg"), 64, 48));
    ASSERT_TRUE(MakeImage(Trip("b.png"), 48, 64, "xc:red"));
    ASSERT_TRUE(MakeImage(Trip("c.gif"), 32, 32, "xc:blue"));
    ZuvuroStrings::QuicktimeDuration = 1;          // 24 frames a picture
    ZuvuroStrings::QuicktimeFramePerEffect = "10"; // 10 between two
    ASSERT_TRUE(Make("OK"));
    const QString movie = Trip("Movies/Trip.mov");
    ASSERT_TRUE(QFile::exists(movie)) << Entries(Trip("Movies"));
    const Probe p = FFProbe(movie);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, 64);
    EXPECT_EQ(p.rate, QStringLiteral("24/1"));
    EXPECT_EQ(p.frames, 3 * 24 + 2 * 10);
    EXPECT_NEAR(p.duration, 92.0 / 24, 0.05);
    EXPECT_EQ(record.launched, QStringList({movie}));
    EXPECT_EQ(record.notifications, QStringList({"Quicktime movie created"}));
    EXPECT_EQ(ZuvuroFichiers::MovieDir, QStringLiteral("Movies"));
    // Nothing but the movie is left in the movie folder.
    EXPECT_EQ(Entries(Trip("Movies")), QStringList({"Trip.mov"}));
}

TEST_F(Movie, ABrokenPictureIsLeftOutAndNamed) {
    ASSERT_TRUE(MakeImage(Trip("a.jpg"), 40, 30));
    WriteFile(Trip("b.jpg"), "not a picture");
    ASSERT_TRUE(MakeImage(Trip("c.jpg"), 40, 30));
    const QByteArray broken = Digest(Trip("b.jpg"));
    ZuvuroStrings::QuicktimeDuration = 0; // 12 frames
    ZuvuroStrings::QuicktimeFramePerEffect = "";
    ASSERT_TRUE(Make("OK"));
    const Probe p = FFProbe(Trip("Movies/Trip.mov"));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.frames, 2 * 12);
    EXPECT_EQ(Digest(Trip("b.jpg")), broken);
    ASSERT_EQ(record.alerts.size(), 1);
    EXPECT_TRUE(record.alerts[0].contains("(MAKMOV)"));
    EXPECT_TRUE(record.alerts[0].contains(Trip("b.jpg"))) << record.alerts;
}

TEST_F(Movie, CancelLeavesAMovieWithoutFrames) {
    ASSERT_TRUE(MakeImage(Trip("a.jpg"), 40, 30));
    ASSERT_TRUE(Make("Cancel"));
    const QString movie = Trip("Movies/Trip.mov");
    ASSERT_TRUE(QFile::exists(movie));
    EXPECT_EQ(record.launched, QStringList({movie}));
    EXPECT_EQ(record.notifications, QStringList({"Quicktime movie created"}));
}

TEST_F(Movie, WriterEncodesH264WithEvenSides) {
    if (!MovieWriter::CanEncode(MovieWriter::Codec::H264))
        GTEST_SKIP() << "no H.264 encoder";
    MovieWriter writer;
    QString error;
    ASSERT_TRUE(writer.Open(Path("h.mov"), 33, 21, 24, MovieWriter::Codec::H264, 75, &error))
        << error;
    QImage a(33, 21, QImage::Format_RGB32), b(33, 21, QImage::Format_RGB32);
    a.fill(Qt::red);
    b.fill(Qt::blue);
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(writer.Append(CrossFade(a, b, i / 11.0), &error)) << error;
    ASSERT_TRUE(writer.Finish(&error)) << error;
    const Probe p = FFProbe(Path("h.mov"));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.codec, QStringLiteral("h264"));
    EXPECT_EQ(p.width, 34);
    EXPECT_EQ(p.height, 22);
    EXPECT_EQ(p.frames, 12);
    EXPECT_EQ(Entries(dir.path()), QStringList({"Trip", "h.mov"}));
}

// A run killed while it writes leaves its hidden movie; the next writer of
// that movie clears it, but never the one another writer is still at, nor a
// file of the user's.
TEST_F(Movie, AWriterClearsWhatAKilledWriterLeft) {
    if (!MovieWriter::CanEncode(MovieWriter::Codec::MotionJPEG))
        GTEST_SKIP() << "no Motion JPEG encoder";
    QImage frame(32, 24, QImage::Format_RGB32);
    frame.fill(Qt::green);
    const QString movie = Path("m.mov");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        MovieWriter killed;
        if (killed.Open(movie, 32, 24, 10, MovieWriter::Codec::MotionJPEG, 75))
            killed.Append(frame);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const QStringList left = QDir(dir.path()).entryList({".m-*.mov"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
    // (Under a name of its own: the next name drawn here may be the same.)
    ASSERT_TRUE(QFile::rename(Path(left[0]), Path(".m-Killed.mov")));
    WriteFile(Path(".m-notes.txt"), "the user's");
    WriteFile(Path(".m-2024.mov.keep"), "the user's");

    MovieWriter busy;
    ASSERT_TRUE(busy.Open(movie, 32, 24, 10, MovieWriter::Codec::MotionJPEG, 75));
    const QStringList writing =
        QDir(dir.path()).entryList({".m-*.mov"}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(writing.size(), 1) << writing.join(' ').toStdString();
    EXPECT_FALSE(writing.contains(".m-Killed.mov"));
    MovieWriter next;
    QString error;
    ASSERT_TRUE(next.Open(movie, 32, 24, 10, MovieWriter::Codec::MotionJPEG, 75, &error)) << error;
    ASSERT_TRUE(next.Append(frame, &error)) << error;
    ASSERT_TRUE(next.Finish(&error)) << error;
    // The busy writer's movie is still there.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).contains(writing.value(0)));
    EXPECT_TRUE(FFProbe(movie).ok);
    EXPECT_EQ(ReadFile(Path(".m-notes.txt")), QByteArray("the user's"));
    EXPECT_EQ(ReadFile(Path(".m-2024.mov.keep")), QByteArray("the user's"));
}
