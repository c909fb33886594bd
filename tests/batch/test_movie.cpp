// The slideshow movie, read back with ffprobe.
#include "BatchTestSupport.h"
#include "GuiHarness.h"
#include "TestSupport.h"
#include "batch/MakeMovie.h"
#include "batch/MovieWriter.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sys/stat.h>

using namespace BatchTest;

namespace {

// Makes slideshow movies from small generated pictures and checks them through ffprobe, whose JSON
// answer is turned into the struct below. Most tests put pictures in the Trip folder, set the
// global duration and transition settings, and then call Make, which runs the worker while a
// prepared answer waits for the compression dialog. The settings must be in place before that
// call. The result is expected at Movies/Trip.mov inside the picture folder. One test drives the
// writer directly, and the parameterized one sends its settings through the registry as file
// values.
struct Probe {
    bool ok = false;
    QString codec;
    int width = 0, height = 0, frames = 0;
    QString rate;
    double duration = 0;
};

// Leaves ok false when ffprobe fails or finds no video stream, so callers check ok before they
// trust the other fields. The frames are counted by decoding the stream, not taken from the
// header.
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
    // ffprobe writes this count and the duration as JSON strings, unlike width and height. Calling
    // toInt on the JSON value itself would give 0.
    p.frames = s.value("nb_read_frames").toString().toInt();
    p.duration = s.value("duration").toString().toDouble();
    return p;
}

class Movie : public BatchFixture {
  protected:
    void SetUp() override {
        BatchFixture::SetUp();
        // A skip or return in the base SetUp leaves only that function, so this one has to look
        // for itself before it goes on.
        if (IsSkipped())
            return;
        if (!TestSupport::HasTool("ffprobe"))
            GTEST_SKIP() << "ffprobe is missing";
        ASSERT_TRUE(QDir().mkpath(Path("Trip")));
    }
    QString Trip(const QString &name) const { return Path("Trip/" + name); }
    // Returns whether the worker ended, not whether the dialog was accepted: a cancelled run gives
    // true as well.
    bool Make(const QString &answer) {
        auto w = std::make_shared<MakeMovie>();
        w->MyImagesFolder = Item(Path("Trip"));
        // Has to be prepared before RunWorker, which returns only after the dialog has come and
        // gone.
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
    // The frame takes the largest width and the largest height found among the pictures. Here 64
    // comes from a.jpg and the other 64 from b.png; no single picture is 64 by 64.
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, 64);
    EXPECT_EQ(p.rate, QStringLiteral("24/1"));
    // Three stills of 24 frames make 72, and the two transitions between them add 20, so 92 in
    // all. There is no transition before the first picture or after the last.
    EXPECT_EQ(p.frames, 3 * 24 + 2 * 10);
    // 92 frames at 24 a second last about 3.83 seconds. The tolerance is a little more than one
    // frame.
    EXPECT_NEAR(p.duration, 92.0 / 24, 0.05);
    EXPECT_EQ(record.launched, QStringList({movie}));
    EXPECT_EQ(record.notifications, QStringList({"Quicktime movie created"}));
    EXPECT_EQ(ZuvuroFichiers::MovieDir, QStringLiteral("Movies"));
    // Nothing but the movie is left in the movie folder.
    EXPECT_EQ(Entries(Trip("Movies")), QStringList({"Trip.mov"}));
    // A web server serves it: its mode is what the user's umask gives a new
    // file, not the private one of the temporary file it was written as.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(movie).constData(), &st), 0);
    // The 07777 mask removes the file type bits from st_mode. With a umask of 022, for example,
    // the expected mode is 0644.
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
}

TEST_F(Movie, ABrokenPictureIsLeftOutAndNamed) {
    ASSERT_TRUE(MakeImage(Trip("a.jpg"), 40, 30));
    WriteFile(Trip("b.jpg"), "not a picture");
    ASSERT_TRUE(MakeImage(Trip("c.jpg"), 40, 30));
    const QByteArray broken = Digest(Trip("b.jpg"));
    ZuvuroStrings::QuicktimeDuration = 0; // 12 frames
    // An empty text means no transition frames.
    ZuvuroStrings::QuicktimeFramePerEffect = "";
    ASSERT_TRUE(Make("OK"));
    const Probe p = FFProbe(Trip("Movies/Trip.mov"));
    ASSERT_TRUE(p.ok);
    // Only the two readable pictures count, 24 frames in all, so the broken one leaves no blank
    // stretch either.
    EXPECT_EQ(p.frames, 2 * 12);
    EXPECT_EQ(Digest(Trip("b.jpg")), broken);
    ASSERT_EQ(record.alerts.size(), 1);
    EXPECT_TRUE(record.alerts[0].contains("(MAKMOV)"));
    EXPECT_TRUE(record.alerts[0].contains(Trip("b.jpg"))) << record.alerts;
}

TEST_F(Movie, CancelLeavesAMovieWithoutFrames) {
    ASSERT_TRUE(MakeImage(Trip("a.jpg"), 40, 30));
    // Cancelling the dialog is no failure for the worker: the file is still created, launched and
    // announced as after OK.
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
    // Both sides are odd on purpose. The writer has to round them up, 33 to 34 and 21 to 22, while
    // the pictures appended below keep the odd size.
    ASSERT_TRUE(writer.Open(Path("h.mov"), 33, 21, 24, MovieWriter::Codec::H264, 75, &error))
        << error;
    QImage a(33, 21, QImage::Format_RGB32), b(33, 21, QImage::Format_RGB32);
    a.fill(Qt::red);
    b.fill(Qt::blue);
    // The divisor 11.0 makes the twelve steps run from exactly 0 to exactly 1, and keeps the
    // division from being done in integers.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(writer.Append(CrossFade(a, b, i / 11.0), &error)) << error;
    ASSERT_TRUE(writer.Finish(&error)) << error;
    const Probe p = FFProbe(Path("h.mov"));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.codec, QStringLiteral("h264"));
    EXPECT_EQ(p.width, 34);
    EXPECT_EQ(p.height, 22);
    EXPECT_EQ(p.frames, 12);
    // Trip comes from SetUp, so h.mov is all that the writer may leave behind.
    EXPECT_EQ(Entries(dir.path()), QStringList({"Trip", "h.mov"}));
}

// A photo held upright by its EXIF orientation is shown upright in the
// movie, at its upright size, and the photo itself is left as it was.
TEST_F(Movie, ATurnedPhotoIsShownUpright) {
    if (!TestSupport::HasTool("exiftool") || !TestSupport::HasTool("ffmpeg"))
        GTEST_SKIP() << "needs exiftool and ffmpeg";
    // Stored blue on the left, green on the right; a quarter turn clockwise
    // puts the blue on top.
    const QString photo = Trip("a.jpg");
    // Lime is full green, 0,255,0. The colour named green is only half as bright and would miss
    // the threshold of 180 below.
    ASSERT_EQ(TestSupport::Run("convert", {"-size", "64x32", "xc:blue", "-fill", "lime", "-draw",
                                           "rectangle 32,0 63,31", photo}),
              0);
    ASSERT_EQ(TestSupport::Run("exiftool", {"-q", "-overwrite_original", "-Orientation#=6", photo}),
              0);
    // Taken after exiftool has written the orientation, since that step changes the file itself.
    const QByteArray before = Digest(photo);
    ZuvuroStrings::QuicktimeDuration = 0;
    ZuvuroStrings::QuicktimeFramePerEffect = "";
    ASSERT_TRUE(Make("OK"));
    const QString movie = Trip("Movies/Trip.mov");
    const Probe p = FFProbe(movie);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.width, 32);
    EXPECT_EQ(p.height, 64);
    const QString frame = Path("frame.png");
    ASSERT_EQ(TestSupport::Run("ffmpeg", {"-v", "error", "-i", movie, "-frames:v", "1", frame}), 0);
    const QImage first(frame);
    // Stops the test before pixels outside a smaller or empty image are asked for.
    ASSERT_EQ(first.size(), QSize(32, 64));
    // Row 10 lies in the upper half and row 54 in the lower, both well away from the seam at row
    // 32. The wide limits of 180 and 80 leave room for lossy compression.
    EXPECT_GT(qBlue(first.pixel(16, 10)), 180);
    EXPECT_LT(qGreen(first.pixel(16, 10)), 80);
    EXPECT_GT(qGreen(first.pixel(16, 54)), 180);
    EXPECT_LT(qBlue(first.pixel(16, 54)), 80);
    EXPECT_EQ(Digest(photo), before);
}

namespace {

// The movie's values as a document or a settings set may bring them, far
// past what the drawer offers: read as the files are read, they are held to
// its bounds, and the movie is made within seconds at the bounded length.
struct FileValues {
    const char *name;
    const char *value; // both the duration row and the frames per effect
    // Expected frames for one picture and for one transition, after the bounds have been applied.
    int stillFrames, fadeFrames;
};

// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const FileValues &c, std::ostream *os) {
    *os << c.name;
}

class MovieFromFileValues : public Movie, public ::testing::WithParamInterface<FileValues> {};

TEST_P(MovieFromFileValues, IsMadeAtTheBoundedLength) {
    const FileValues &c = GetParam();
    ASSERT_TRUE(MakeImage(Trip("a.jpg"), 16, 12));
    ASSERT_TRUE(MakeImage(Trip("b.jpg"), 16, 12, "xc:blue"));
    for (const char *name :
         {"ZuvuroStrings.QuicktimeDuration", "ZuvuroStrings.QuicktimeFramePerEffect"}) {
        const SettingsRegistry::Row *row = SettingsRegistry::Find(QString::fromLatin1(name));
        ASSERT_NE(row, nullptr) << name;
        // Goes through the registry and not straight to the variables, because the bounds are
        // applied to values on this path.
        SettingsRegistry::AssignFromFile(*row, QString::fromLatin1(c.value));
    }
    ASSERT_TRUE(Make("OK"));
    const Probe p = FFProbe(Trip("Movies/Trip.mov"));
    ASSERT_TRUE(p.ok);
    // Two pictures have one transition between them. The largest value gives 2 * 240 + 240 = 720
    // frames, or 30 seconds at 24 a second; the other cases give 24 frames.
    EXPECT_EQ(p.frames, 2 * c.stillFrames + c.fadeFrames);
    EXPECT_EQ(record.notifications, QStringList({"Quicktime movie created"}));
}

// Zero, a negative number and text that is no number all end at the shortest still and no
// transition. The largest 32-bit integer ends at the upper bound of both settings.
const FileValues kFileValues[] = {
    {"Zero", "0", 12, 0},
    {"MinusOne", "-1", 12, 0},
    {"Largest", "2147483647", 20 * 12, 240},
    {"Words", "abc", 12, 0},
};

INSTANTIATE_TEST_SUITE_P(Values, MovieFromFileValues, ::testing::ValuesIn(kFileValues),
                         TestSupport::NameOfCase());

} // namespace
