// What the program remembers of a folder's descriptions between its
// starts (the record under the state folder), as the world treats it: a
// record or a descriptions file someone forged a million lines long, links
// put in the record's place, pictures that other programs rename, copy,
// take away and bring back while the program writes pictures of its own,
// and a descriptions file that is no file at all.
#include "FolderReadTest.h"
#include "ImagesTestSupport.h"
#include "TestSupport.h"
#include "core/images/Descriptions.h"
#include "core/images/ImageList.h"
#include "core/images/OpenFolder.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/files/FolderItem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ImagesTest;
using namespace ZuvuroFichiers;

namespace {

// The sanitizers' checks make every step some times slower.
#if defined(VIGNORA_SANITIZE) && VIGNORA_SANITIZE
constexpr int kSlower = 3;
#else
constexpr int kSlower = 1;
#endif

QString StateRecords() {
    return qEnvironmentVariable("XDG_STATE_HOME") + "/vignora/descriptions";
}

// The one record the state folder holds.
QString RecordPath() {
    const QStringList records = QDir(StateRecords()).entryList({"*.json"}, QDir::Files);
    return records.size() == 1 ? StateRecords() + "/" + records.first() : QString();
}

QByteArray Sha256Of(const QString &path) {
    QByteArray out;
    if (TestSupport::Run("sha256sum", {path}, &out) != 0)
        return {};
    return out.left(64);
}

// A line of /proc/self/status, in kB.
qint64 StatusKb(const char *field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// The CPU time of the calling thread (the one the fibers run on), which a
// busy machine does not stretch as it stretches the clock.
qint64 ThreadCpuMs() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// Writes text line by line, never holding it whole.
void WriteLines(const QString &path, qint64 count, const std::function<QByteArray(qint64)> &line,
                const QByteArray &head = {}, const QByteArray &tail = {}) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(head);
    QByteArray chunk;
    for (qint64 i = 0; i < count; ++i) {
        chunk += line(i);
        if (chunk.size() > (1 << 20)) {
            ASSERT_EQ(out.write(chunk), chunk.size());
            chunk.clear();
        }
    }
    out.write(chunk);
    out.write(tail);
}

class DescriptionRecordTest : public FolderReadTest {
  public:
    // A state folder of the case's own: it finds its record alone there,
    // also when all cases run in one process.
    void SetUp() override {
        FolderReadTest::SetUp();
        formerState_ = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", state_.path().toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_STATE_HOME", formerState_);
        FolderReadTest::TearDown();
    }

    // The cases of the tables below change the folder through these.
    void Read() { FolderReadTest::Read(dir.path()); }

    // A picture of its own content.
    void Add(const QString &relative, int seed) {
        QDir().mkpath(QFileInfo(Path(relative)).absolutePath());
        QImage image(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * seed) & 255, (y + seed * 7) & 255, (x ^ y) & 255));
        ASSERT_TRUE(image.save(Path(relative), "JPEG"));
    }

    // beach.jpg, forest.jpg and sunset.jpg with their lines, read once.
    void MakeThree() {
        Add("beach.jpg", 3);
        Add("forest.jpg", 5);
        Add("sunset.jpg", 7);
        MakeFile(Path("descriptions"), "Waves\nTrees\nRed sky\n");
        Read();
        ASSERT_EQ(ListDescriptions(), (QStringList{"Waves", "Trees", "Red sky"}));
        ASSERT_FALSE(RecordPath().isEmpty());
        alerts.clear();
    }

    // What another program does: the same file under a new name, or a copy
    // under it with the original removed.
    void Rename(const QString &from, const QString &to) {
        ASSERT_TRUE(QFile::rename(Path(from), Path(to)));
    }
    // The folder moved away and a copy of it (a folder of another inode)
    // put at its path, the way a restore from a backup does.
    void PutACopyInPlace() {
        const QString away = dir.path() + ".away";
        ASSERT_TRUE(QDir().rename(dir.path(), away));
        ASSERT_EQ(TestSupport::Run("cp", {"-a", away, dir.path()}), 0);
        QDir(away).removeRecursively();
    }
    void CopyAway(const QString &from, const QString &to) {
        ASSERT_TRUE(QFile::copy(Path(from), Path(to)));
        ASSERT_TRUE(QFile::remove(Path(from)));
    }
    // What the program's own writes do (a resize, a watermark, a saved
    // edit): the picture written anew, a new file in its place, then the
    // end of the run.
    void WriteAnew(const QString &name, int seed) {
        const QString next = Path("." + name + ".new");
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(qRgb(seed * 20, 90, 200));
        ASSERT_TRUE(image.save(next, "JPEG"));
        ASSERT_EQ(::rename(QFile::encodeName(next), QFile::encodeName(Path(name))), 0);
    }

  protected:
    QTemporaryDir state_;
    QByteArray formerState_;

    QStringList Notes() const {
        QStringList notes;
        for (const Alert &a : alerts)
            notes << a.explanation;
        return notes;
    }
};

// ---------------------------------------------------------------------------
// Other programs' changes over several readings, with the program's own
// writes between them.

struct RoadCase {
    const char *name;
    std::function<void(DescriptionRecordTest &)> change; // another program's
    QString newName;                                     // of forest.jpg
};

void PrintTo(const RoadCase &c, std::ostream *os) {
    *os << c.name;
}

const RoadCase kRoads[] = {
    {"RenamedByAnotherProgram",
     [](DescriptionRecordTest &t) { t.Rename("forest.jpg", "woods.jpg"); }, "woods.jpg"},
    {"RenamedByCopyAndRemove",
     [](DescriptionRecordTest &t) { t.CopyAway("forest.jpg", "woods.jpg"); }, "woods.jpg"},
    // Renamed again after the program wrote it anew: known by its new file.
    {"RenamedTwice",
     [](DescriptionRecordTest &t) {
         t.Rename("forest.jpg", "trees.jpg");
         t.Read();
         t.WriteAnew("trees.jpg", 4);
         ASSERT_TRUE(KeepDescriptionsWithRewritten(SelectedFolder));
         t.CopyAway("trees.jpg", "woods.jpg");
     },
     "woods.jpg"},
};

class DescriptionRoads : public DescriptionRecordTest,
                         public ::testing::WithParamInterface<RoadCase> {};

// The picture keeps its line through the reading that finds it renamed, the
// program's own write of it that follows (a new file, a new inode), and every
// reading after: the lines stay where they were in the file, which nobody
// edited.
TEST_P(DescriptionRoads, ThePictureKeepsItsLineThroughTheProgramsOwnWrites) {
    const RoadCase &c = GetParam();
    MakeThree();
    const QByteArray file = TestSupport::ReadFile(Path("descriptions"));
    c.change(*this);
    Read();
    const QStringList expected = {"Waves", "Red sky", "Trees"}; // beach, sunset, woods
    ASSERT_EQ(ListNames(), (QStringList{"beach.jpg", "sunset.jpg", c.newName}));
    EXPECT_EQ(ListDescriptions(), expected);

    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        // Make pages resizes every picture anew, then ends its run.
        for (const char *name : {"beach.jpg", "sunset.jpg"})
            WriteAnew(name, start + 1);
        WriteAnew(c.newName, start + 5);
        ASSERT_TRUE(KeepDescriptionsWithRewritten(SelectedFolder));
        Read();
        EXPECT_EQ(ListDescriptions(), expected);
    }
    EXPECT_EQ(TestSupport::ReadFile(Path("descriptions")), file);
    for (const QString &note : Notes())
        EXPECT_FALSE(note.contains("found no picture")) << note.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Changes, DescriptionRoads, ::testing::ValuesIn(kRoads),
                         TestSupport::NameOfCase());

// A line whose picture went is named once and kept: through an edit of
// another description, which writes the file anew, and until its picture
// comes back. A picture the user moves to the Trash in the program takes its
// line along.
TEST_F(DescriptionRecordTest, ALineWithoutItsPictureIsNamedOnceAndKeptUntilItComesBack) {
    MakeThree();
    const QString away = config.path() + "/forest.jpg";
    ASSERT_TRUE(QFile::rename(Path("forest.jpg"), away));
    Read();
    EXPECT_EQ(ListDescriptions(), (QStringList{"Waves", "Red sky"}));
    ASSERT_EQ(Notes().size(), 1);
    EXPECT_TRUE(Notes()[0].contains("line 2, of forest.jpg: \u201CTrees\u201D"))
        << Notes()[0].toStdString();

    MyImageFiles(1)->Description = "Red evening sky";
    SaveDescriptionsToFile();
    EXPECT_EQ(TestSupport::ReadFile(Path("descriptions")), "Waves\nRed evening sky\nTrees\n");
    Read();
    EXPECT_EQ(ListDescriptions(), (QStringList{"Waves", "Red evening sky"}));
    EXPECT_EQ(Notes().size(), 1) << "told once";

    // Back, as another program brings it: told as such a change is.
    ASSERT_TRUE(QFile::rename(away, Path("forest.jpg")));
    Read();
    EXPECT_EQ(ListDescriptions(), (QStringList{"Waves", "Trees", "Red evening sky"}));
    ASSERT_EQ(Notes().size(), 2);
    EXPECT_FALSE(Notes()[1].contains("found no picture")) << Notes()[1].toStdString();

    // The program moves beach.jpg to the Trash, its line with it.
    ASSERT_TRUE(QFile::remove(Path("beach.jpg")));
    MyImageFiles.Remove(0);
    SaveDescriptionsToFile();
    Read();
    EXPECT_EQ(ListDescriptions(), (QStringList{"Trees", "Red evening sky"}));
    EXPECT_FALSE(TestSupport::ReadFile(Path("descriptions")).contains("Waves"));
    EXPECT_EQ(Notes().size(), 2) << Notes().join('\n').toStdString();
}

// A folder whose pictures were mostly sorted into other folders by a file
// manager is still this folder's: its long descriptions file is read, each
// picture left keeps its line, and the lines of the others are named (the
// first of them) and kept.
TEST_F(DescriptionRecordTest, AFolderMostlySortedAwayKeepsItsLines) {
    constexpr int kPictures = 1200, kLeft = 10;
    Add("one.jpg", 3);
    QByteArray lines;
    auto name = [](int i) { return QString("p%1.jpg").arg(i, 4, 10, QChar('0')); };
    for (int i = 0; i < kPictures; ++i) {
        ASSERT_EQ(::link(QFile::encodeName(Path("one.jpg")).constData(),
                         QFile::encodeName(Path(name(i))).constData()),
                  0);
        lines += "photo " + QByteArray::number(i) + "\n";
    }
    ASSERT_TRUE(QFile::remove(Path("one.jpg")));
    MakeFile(Path("descriptions"), lines);
    Read();
    ASSERT_EQ(MyImageFiles.Count(), kPictures);
    ASSERT_TRUE(QDir(dir.path()).mkdir("sorted"));
    for (int i = kLeft; i < kPictures; ++i)
        Rename(name(i), "sorted/" + name(i));
    Read();
    QStringList expected;
    for (int i = 0; i < kLeft; ++i)
        expected << QString("photo %1").arg(i);
    EXPECT_EQ(ListDescriptions(), expected);
    ASSERT_EQ(Notes().size(), 1);
    EXPECT_TRUE(Notes()[0].contains(
        QString("line %1, of %2: \u201Cphoto %3\u201D").arg(kLeft + 1).arg(name(kLeft)).arg(kLeft)))
        << Notes()[0].toStdString();
    EXPECT_TRUE(Notes()[0].contains(QString("and %1 more").arg(kPictures - kLeft - 20)))
        << Notes()[0].toStdString();
    EXPECT_EQ(TestSupport::ReadFile(Path("descriptions")), lines);
}

// A picture another program moves away while the folder is open keeps its
// line when the user then edits another description.
TEST_F(DescriptionRecordTest, APictureMovedAwayWhileOpenKeepsItsLineThroughAnEdit) {
    MakeThree();
    const QString away = config.path() + "/beach.jpg";
    ASSERT_TRUE(QFile::rename(Path("beach.jpg"), away));
    MyImageFiles(2)->Description = "Dusk";
    SaveDescriptionsToFile();
    ASSERT_TRUE(QFile::rename(away, Path("beach.jpg")));
    Read();
    EXPECT_EQ(ListDescriptions(), (QStringList{"Waves", "Trees", "Dusk"}));
}

// ---------------------------------------------------------------------------
// A record that cannot be used, and a picture another program renamed: the
// lines go by their place in the file, and the reading says so once, naming
// the folder.

struct UnusableCase {
    const char *name;
    std::function<void(DescriptionRecordTest &, const QString &record)> spoil;
    const char *words; // of the note
};

void PrintTo(const UnusableCase &c, std::ostream *os) {
    *os << c.name;
}

const UnusableCase kUnusable[] = {
    {"Garbled", [](DescriptionRecordTest &, const QString &record) { MakeFile(record, "\x01{["); },
     "is damaged"},
    {"CutShort",
     [](DescriptionRecordTest &, const QString &record) {
         MakeFile(record, TestSupport::ReadFile(record).left(40));
     },
     "is damaged"},
    // The folder moved away and a copy of it put in its place.
    {"AnotherFolderAtItsPlace",
     [](DescriptionRecordTest &t, const QString &) { t.PutACopyInPlace(); },
     "made for another folder at this place"},
};

class UnusableRecord : public DescriptionRecordTest,
                       public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableRecord, SendsTheLinesByPlaceAndSaysSoOnce) {
    MakeThree();
    const QString record = RecordPath();
    GetParam().spoil(*this, record);
    Rename("forest.jpg", "a-forest.jpg");
    Read();
    EXPECT_EQ(ListDescriptions(), (QStringList{"Waves", "Trees", "Red sky"}));
    const QStringList notes = Notes();
    ASSERT_EQ(notes.size(), 1) << notes.join('\n').toStdString();
    EXPECT_TRUE(notes[0].contains(GetParam().words)) << notes[0].toStdString();
    EXPECT_TRUE(notes[0].contains(dir.path())) << notes[0].toStdString();
    EXPECT_EQ(TestSupport::ReadFile(Path("descriptions")), "Waves\nTrees\nRed sky\n");
    alerts.clear();
    Read();
    EXPECT_TRUE(Notes().isEmpty()) << Notes().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Records, UnusableRecord, ::testing::ValuesIn(kUnusable),
                         TestSupport::NameOfCase());

// ---------------------------------------------------------------------------
// Forged records: a record and a descriptions file that someone made a
// million lines long. The folder opens at once, in little memory, and its
// lines go by their place in the file.

struct ForgedCase {
    const char *name;
    bool record;       // a record of a million pictures, the folder's own after them
    bool descriptions; // a descriptions file of a million lines
};

void PrintTo(const ForgedCase &c, std::ostream *os) {
    *os << c.name;
}

const ForgedCase kForged[] = {
    {"Record", true, false},
    {"DescriptionsFile", false, true},
    {"Both", true, true},
};

class ForgedRecord : public DescriptionRecordTest {
  protected:
    static constexpr qint64 kMillion = 1000000;

    void ForgeDescriptions() {
        WriteLines(Path("descriptions"), kMillion,
                   [](qint64 i) { return "line " + QByteArray::number(i) + "\n"; });
    }

    // A record that fits the folder and the file in every way but its
    // size: the folder's own pictures come after a million others, where
    // no line is theirs.
    void ForgeRecord() {
        const QString path = RecordPath();
        const QJsonObject real = QJsonDocument::fromJson(TestSupport::ReadFile(path)).object();
        QJsonObject head = real;
        head.remove("pictures");
        // The file's digest, as the program makes it of its lines.
        head.insert("digest", QString::fromLatin1(Sha256Of(Path("descriptions"))));
        QByteArray open = QJsonDocument(head).toJson(QJsonDocument::Compact);
        open.chop(1); // the closing brace
        open += ",\"pictures\":[\n";
        QByteArray close;
        for (const QJsonValue &v : real.value("pictures").toArray())
            close += "," + QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact) + "\n";
        close += "]}\n";
        // As short as an entry can be: a million of them in some 16 MB.
        WriteLines(
            path, kMillion,
            [](qint64 i) {
                return (i ? ",{\"name\":\"x" : "{\"name\":\"x") + QByteArray::number(i) +
                       ".jpg\"}\n";
            },
            open, close);
    }
};

class ForgedRecords : public ForgedRecord, public ::testing::WithParamInterface<ForgedCase> {};

TEST_P(ForgedRecords, TheFolderOpensAtOnceInLittleMemoryAndNothingIsLost) {
    const ForgedCase &c = GetParam();
    if (!TestSupport::HasTool("sha256sum"))
        GTEST_SKIP() << "sha256sum is not installed";
    MakeThree();
    if (c.descriptions)
        ForgeDescriptions();
    if (c.record)
        ForgeRecord();
    const QByteArray descriptions = Sha256Of(Path("descriptions"));
    ASSERT_FALSE(descriptions.isEmpty());

    // The peak from here on.
    {
        QFile clear("/proc/self/clear_refs");
        ASSERT_TRUE(clear.open(QIODevice::WriteOnly));
        clear.write("5");
    }
    const qint64 before = StatusKb("VmRSS:");
    const qint64 cpu = ThreadCpuMs();
    QElapsedTimer clock;
    clock.start();
    Read();
    const qint64 wall = clock.elapsed();
    const qint64 spent = ThreadCpuMs() - cpu;
    const qint64 grown = StatusKb("VmHWM:") - before;
    EXPECT_LT(spent, 1000 * kSlower) << "ms of the reading thread's time";
    EXPECT_LT(wall, 5000 * kSlower) << "ms in all, on a machine as busy as this one";
    EXPECT_LT(grown, 100 * 1024) << "kB more at the peak";
    RecordProperty("ReadingCpuMs", int(spent));
    RecordProperty("PeakGrowthKb", int(grown));

    ASSERT_EQ(ListNames(), (QStringList{"beach.jpg", "forest.jpg", "sunset.jpg"}));
    const QStringList notes = Notes();
    ASSERT_EQ(notes.size(), 1) << notes.join('\n').toStdString();
    if (c.descriptions) {
        // Far too large to be this folder's: not read, said so, left be.
        EXPECT_EQ(ListDescriptions(), (QStringList{"", "", ""}));
        EXPECT_TRUE(notes[0].contains("far more than the descriptions")) << notes[0].toStdString();
        MyImageFiles(0)->Description = "Waves";
        SaveDescriptionsToFile();
        ASSERT_EQ(alerts.size(), 2u);
        EXPECT_TRUE(alerts[1].heading.endsWith("(SAVDSC)")) << alerts[1].heading.toStdString();
    } else {
        // The record is not used: the lines go by their place, and a new
        // record follows the pictures from here on.
        EXPECT_EQ(ListDescriptions(), (QStringList{"Waves", "Trees", "Red sky"}));
        EXPECT_TRUE(notes[0].contains("far larger than the folder")) << notes[0].toStdString();
        EXPECT_LT(QFileInfo(RecordPath()).size(), 64 * 1024);
        Rename("forest.jpg", "woods.jpg");
        Read();
        EXPECT_EQ(ListDescriptions(), (QStringList{"Waves", "Red sky", "Trees"}));
    }
    EXPECT_EQ(Sha256Of(Path("descriptions")), descriptions);
}

// The program's own rename of the pictures, with the forged record in
// place, moves every line with its picture.
TEST_F(ForgedRecord, ARenameKeepsEveryLine) {
    if (!TestSupport::HasTool("sha256sum"))
        GTEST_SKIP() << "sha256sum is not installed";
    MakeThree();
    ForgeRecord();
    Rename("beach.jpg", "z-beach.jpg");
    ASSERT_TRUE(KeepDescriptionsWithRenamed(SelectedFolder, {{"beach.jpg", "z-beach.jpg"}}));
    EXPECT_EQ(TestSupport::ReadFile(Path("descriptions")), "Trees\nRed sky\nWaves\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, ForgedRecords, ::testing::ValuesIn(kForged),
                         TestSupport::NameOfCase());

// A record of a renaming that did not end, made a million pictures long:
// far larger than the folder, it is not read, nor followed, nor does it
// rewrite the descriptions; the folder opens by its file, and one note
// says so.
TEST_F(ForgedRecord, ARenameRecordFarLargerThanTheFolderIsLeftAlone) {
    if (!TestSupport::HasTool("sha256sum"))
        GTEST_SKIP() << "sha256sum is not installed";
    MakeThree();
    ASSERT_TRUE(QDir(dir.path()).mkdir(".vignora-renaming"));
    const QString record = Path(".vignora-renaming/record");
    WriteLines(
        record, kMillion,
        [](qint64 i) {
            return (i ? ",{\"dev\":\"1\",\"ino\":\"" : "{\"dev\":\"1\",\"ino\":\"") +
                   QByteArray::number(i) + "\",\"line\":\"\"}\n";
        },
        "{\"descriptions\":true,\"tail\":[],\"moves\":[],\"pictures\":[\n", "]}\n");
    const QByteArray descriptions = Sha256Of(Path("descriptions"));
    const QByteArray forged = Sha256Of(record);
    ASSERT_FALSE(descriptions.isEmpty());
    {
        QFile clear("/proc/self/clear_refs");
        ASSERT_TRUE(clear.open(QIODevice::WriteOnly));
        clear.write("5");
    }
    const qint64 before = StatusKb("VmRSS:");
    Read();
    EXPECT_LT(StatusKb("VmHWM:") - before, 100 * 1024) << "kB more at the peak";
    EXPECT_EQ(ListNames(), (QStringList{"beach.jpg", "forest.jpg", "sunset.jpg"}));
    EXPECT_EQ(ListDescriptions(), (QStringList{"Waves", "Trees", "Red sky"}));
    const QStringList notes = Notes();
    ASSERT_EQ(notes.size(), 1) << notes.join('\n').toStdString();
    EXPECT_TRUE(notes[0].contains("(.vignora-renaming/record) is far larger than the folder"))
        << notes[0].toStdString();
    EXPECT_EQ(Sha256Of(Path("descriptions")), descriptions);
    EXPECT_EQ(Sha256Of(record), forged);
}

// ---------------------------------------------------------------------------
// Links in the place of the record or of its folders: nothing is written
// through them, and what they lead to stays as it was.

struct LinkCase {
    const char *name;
    const char *link; // under the state folder, to the outside place
    bool folder;      // the outside place is a folder (else a file)
};

void PrintTo(const LinkCase &c, std::ostream *os) {
    *os << c.name;
}

const LinkCase kLinks[] = {
    {"TheRecord", "vignora/descriptions/RECORD", false},
    {"TheRecordsFolder", "vignora/descriptions", true},
    {"TheProgramsStateFolder", "vignora", true},
};

class RecordLinks : public DescriptionRecordTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(RecordLinks, NothingIsWrittenThroughALinkInTheRecordsPlace) {
    const LinkCase &c = GetParam();
    if (!TestSupport::HasTool("sha256sum"))
        GTEST_SKIP() << "sha256sum is not installed";
    MakeThree();
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    QString at = state + "/" + c.link;
    at.replace("RECORD", QFileInfo(RecordPath()).fileName());
    const QString outside = config.path() + "/theirs";
    if (c.folder) {
        ASSERT_TRUE(QDir().mkpath(outside));
        MakeFile(outside + "/kept", "theirs\n");
        QDir(at).removeRecursively();
    } else {
        MakeFile(outside, "theirs\n");
        ASSERT_TRUE(QFile::remove(at));
    }
    ASSERT_TRUE(QFile::link(outside, at));
    const QString kept = c.folder ? outside + "/kept" : outside;
    const QByteArray theirs = Sha256Of(kept);

    // Every writer of the record: a reading, an edit, a rename by another
    // program and the reading that finds it.
    Read();
    MyImageFiles(0)->Description = "Waves at noon";
    SaveDescriptionsToFile();
    Rename("forest.jpg", "woods.jpg");
    Read();
    EXPECT_EQ(Sha256Of(kept), theirs);
    if (c.folder) {
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"kept"});
    } else {
        // The record took the link's place.
        EXPECT_FALSE(QFileInfo(at).isSymLink());
        EXPECT_EQ(ListDescriptions(), (QStringList{"Waves at noon", "Red sky", "Trees"}));
    }
    EXPECT_TRUE(QFileInfo(at).isSymLink() == c.folder);
}

INSTANTIATE_TEST_SUITE_P(Places, RecordLinks, ::testing::ValuesIn(kLinks),
                         TestSupport::NameOfCase());

// ---------------------------------------------------------------------------
// A descriptions file that is no file.

// Read again and again, the folder lists its pictures at once, names the
// file once, for what it is, and no edit replaces it.
TEST_F(DescriptionRecordTest, AFifoInTheDescriptionsPlaceIsNamedOnceAndLeftBe) {
    Add("beach.jpg", 3);
    Add("forest.jpg", 5);
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("descriptions")).constData(), 0644), 0);
    for (int reading = 0; reading < 3; ++reading) {
        Read();
        EXPECT_EQ(ListNames(), (QStringList{"beach.jpg", "forest.jpg"}));
        EXPECT_EQ(notices.size(), size_t(reading + 1));
    }
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].heading.endsWith("(READOR)"));
    EXPECT_TRUE(alerts[0].explanation.contains("FIFO")) << alerts[0].explanation.toStdString();
    EXPECT_TRUE(alerts[0].explanation.contains(Path("descriptions")));
    MyImageFiles(0)->Description = "Waves";
    SaveDescriptionsToFile();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_TRUE(alerts[1].heading.endsWith("(SAVDSC)"));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(Path("descriptions")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// While the list is rebuilt (a reader part-way, or held at its start), a
// command finds the folder's pictures all the same.
TEST_F(DescriptionRecordTest, AListBeingRebuiltHidesNoPictureFromTheCommands) {
    MakeThree();
    const int ticket = BeginListRebuild();
    MyImageFiles.Clear();
    EXPECT_TRUE(HasGalleryItem(SelectedFolder));
    int waited = 0;
    EXPECT_TRUE(ListStandsFor(SelectedFolder, [&] {
        if (++waited == 3)
            EndListRebuild(ticket);
    }));
    EXPECT_EQ(waited, 3);
}

} // namespace
