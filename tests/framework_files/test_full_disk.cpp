// Every way the program writes a file, on a disk that fills up part-way: the
// write is cut short, fails with ENOSPC, or the close reports the failure.
// Whatever the writer, the former file stays whole, no empty or part-written
// file is left behind, and the failure is reported (as a full disk where the
// writer tells kinds apart).
#include "FilesTestSupport.h"
#include "framework/core/Exceptions.h"
#include "framework/files/BinaryStream.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"
#include "framework/files/MacMetadata.h"
#include "framework/files/TextStreams.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
// Takes the folder, the bytes that still fit there and whether close is to fail. The setting is
// process-wide, so each test clears it again before it looks at the results.
void vg_disk_fill(const char *folder, long long bytes, int closeFails);
void vg_disk_clear(void);
}

namespace {

using FilesTest::readFile;
using FilesTest::writeFile;

// What a writer answers on the full disk.
enum class Outcome { Written, Failed, DiskFull };

struct Writer {
    const char *name;
    // Writes content (about 300 KB) as the file at path.
    std::function<Outcome(const QString &path, const QByteArray &content)> write;
};

// Turns the ways a writer can report failure into one Outcome: a false return or an IOException is
// Failed, a DiskFullException is DiskFull. The full disk is caught first, so that it is told apart
// even where it is a kind of IOException. Other exceptions pass through and fail the test.
Outcome Catching(const std::function<bool()> &work) {
    try {
        return work() ? Outcome::Written : Outcome::Failed;
    } catch (const DiskFullException &) {
        return Outcome::DiskFull;
    } catch (const IOException &) {
        return Outcome::Failed;
    }
}

// Built once and walked by both FullDisk tests, so a writer added here is tried against the faults
// and also on a disk with room.
const std::vector<Writer> &Writers() {
    static const std::vector<Writer> writers = {
        {"text stream",
         [](const QString &path, const QByteArray &content) {
             return Catching([&] {
                 auto out = TextOutputStream::Create(path);
                 // 300000 bytes make 300 lines of 999 letters; each step skips the thousandth
                 // byte, as the line end takes its place. Many small writes let the disk fill up
                 // in the middle of the stream.
                 for (qsizetype i = 0; i < content.size(); i += 1000)
                     out->WriteLine(QString::fromLatin1(content.mid(i, 999)));
                 // Closing belongs inside Catching: what is still buffered may be written only
                 // now, and a failing close has to count as the writer's failure.
                 out->Close();
                 return true;
             });
         }},
        {"binary stream",
         [](const QString &path, const QByteArray &content) {
             return Catching([&] {
                 auto out = BinaryStream::Create(path);
                 out->Write(content);
                 out->Close();
                 return true;
             });
         }},
        {"whole file",
         [](const QString &path, const QByteArray &content) {
             return Catching([&] {
                 // This writer answers only true or false and leaves the reason in errno, which
                 // has to be read before another call can change it. The throw brings it to the
                 // same Outcome as the streams.
                 if (MacMetadata::WriteFileAtomically(path, content))
                     return true;
                 if (Files::IsDiskFullError(errno))
                     throw DiskFullException(path);
                 return false;
             });
         }},
        {"copy",
         [](const QString &path, const QByteArray &content) {
             // A folder of the case's own, off the full disk: the cases run
             // side by side, and one's source must not be another's.
             const QTemporaryDir apart;
             const QString source = apart.filePath(QStringLiteral("source"));
             QFile f(source);
             // The flush brings out a write error of the source here. Such an error answers
             // Failed, never DiskFull, so a broken setup cannot pass for the outcome the test
             // expects.
             if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size() || !f.flush())
                 return Outcome::Failed;
             f.close();
             FolderItem from(source);
             const bool ok = from.CopyFileTo(MakeRef<FolderItem>(path), true);
             // CopyFileTo does not throw for a full disk; the kind of failure is left in the item
             // copied from, not in the one for the target.
             return ok ? Outcome::Written
                       : (from.LastErrorCode == FileError::DiskFull ? Outcome::DiskFull
                                                                    : Outcome::Failed);
         }},
        {"JPEG picture",
         [](const QString &path, const QByteArray &content) {
             // Noise does not compress: the picture is about as large as content.
             QImage image(400, 300, QImage::Format_RGB32);
             for (int y = 0; y < image.height(); ++y)
                 for (int x = 0; x < image.width(); ++x) {
                     // The 120000 pixels each take a byte of their own from the 300000, and the
                     // modulo only matters for shorter content. qRgb keeps the low eight bits of
                     // each channel, so 'a' (97) gives 97, 167 (from 679) and 237 (from 1261).
                     const uchar v = uchar(content[(y * image.width() + x) % content.size()]);
                     image.setPixel(x, y, qRgb(v, v * 7, v * 13));
                 }
             Picture picture(image);
             return Catching([&] { return SavePictureAsJPEG(picture, path, 1024); });
         }},
    };
    return writers;
}

struct Fault {
    const char *name;
    long long bytes; // what still fits
    bool closeFails;
};

// The first two run out of room during the write, the second after part of the content is in. The
// last leaves 1 GiB for about 300 KB, so that close alone can fail.
const Fault kFaults[] = {
    {"nothing fits", 0, false},
    {"a short write, then no room", 4097, false},
    {"room enough, but the close fails", 1LL << 30, true},
};

QByteArray Content() {
    QByteArray content;
    // The same bytes on each run: 7919 leaves 15 when divided by 26, so the letters go a, p, e, t
    // and so on. The product passes the range of int near the end (299999 * 7919 is about 2.4
    // billion), hence the LL.
    for (int i = 0; i < 300000; ++i)
        content.append(char('a' + (i * 7919LL) % 26));
    return content;
}

class FullDisk : public ::testing::Test {
  protected:
    // Runs after a test that stopped early too, so that its fault does not reach the next test.
    void TearDown() override { vg_disk_clear(); }
    FilesTest::Scratch scratch;
};

TEST_F(FullDisk, EveryWriterLeavesTheFormerFileWholeAndNothingElse) {
    const QByteArray content = Content();
    for (const Writer &writer : Writers()) {
        for (const Fault &fault : kFaults) {
            for (bool formerFile : {true, false}) {
                SCOPED_TRACE(std::string(writer.name) + ", " + fault.name +
                             (formerFile ? ", over a file" : ", new file"));
                // Empties the folder between cases, since the listing at the end must show only
                // what this case left.
                QDir(scratch.dir.path()).removeRecursively();
                QDir().mkpath(scratch.dir.path());
                const QString target = scratch.path(QStringLiteral("beach.jpg"));
                const QByteArray former("the picture as it was");
                if (formerFile)
                    writeFile(target, former);

                // Set only after the former file is written, which would otherwise hit the fault
                // itself, and cleared before the checks touch the folder.
                vg_disk_fill(QFile::encodeName(scratch.dir.path()).constData(), fault.bytes,
                             fault.closeFails);
                const Outcome outcome = writer.write(target, content);
                vg_disk_clear();

                EXPECT_EQ(outcome, Outcome::DiskFull);
                if (formerFile)
                    EXPECT_EQ(readFile(target), former);
                else
                    EXPECT_FALSE(QFile::exists(target));
                // Hidden entries are asked for because the names of unfinished new files begin
                // with a dot; without them a leftover would go unnoticed.
                const QStringList left =
                    QDir(scratch.dir.path())
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
                EXPECT_EQ(left,
                          formerFile ? QStringList{QStringLiteral("beach.jpg")} : QStringList{})
                    << left.join(QLatin1Char(' ')).toStdString();
            }
        }
    }
}

// The counterpart of the test above: a writer that always reported a full disk and wrote nothing
// would pass there, but not here.
TEST_F(FullDisk, WritesThatFitStillReplaceTheFile) {
    const QByteArray content = Content();
    for (const Writer &writer : Writers()) {
        SCOPED_TRACE(writer.name);
        const QString target = scratch.path(QStringLiteral("beach.jpg"));
        writeFile(target, "the picture as it was");
        vg_disk_fill(QFile::encodeName(scratch.dir.path()).constData(), 1LL << 30, false);
        EXPECT_EQ(writer.write(target, content), Outcome::Written);
        vg_disk_clear();
        // The former text has 21 bytes, so a size above 1000 shows that the file was replaced. An
        // exact size would not do for the JPEG, whose length depends on the encoder.
        EXPECT_GT(QFileInfo(target).size(), 1000);
    }
}

TEST(RegularFiles, SpecialFilesAreRefusedWithoutWaiting) {
    FilesTest::Scratch scratch;
    const QString fifo = scratch.path(QStringLiteral("pic.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Each of these would wait for a writer forever on a plain open().
    EXPECT_LT(Files::OpenRegularFile(fifo), 0);
    EXPECT_FALSE(Files::IsRegularFile(fifo));
    QByteArray data;
    EXPECT_FALSE(Files::ReadRegularFile(fifo, data, 1 << 20));
    EXPECT_THROW(TextInputStream::Open(fifo), IOException);
    EXPECT_THROW(BinaryStream::Open(fifo, false), IOException);
    EXPECT_TRUE(OpenPicture(fifo).IsNil());
    EXPECT_FALSE(PictureFileSize(fifo).isValid());
    // A refused path comes back empty rather than as an exception.
    EXPECT_TRUE(Files::CheckedPath(fifo).Path().isEmpty());
    EXPECT_FALSE(MakeRef<FolderItem>(fifo)->CopyFileTo(scratch.item(QStringLiteral("copy.jpg"))));
    EXPECT_FALSE(QFile::exists(scratch.path(QStringLiteral("copy.jpg"))));
    // A device likewise; a link to a regular file is one.
    EXPECT_LT(Files::OpenRegularFile(QStringLiteral("/dev/null")), 0);
    writeFile(scratch.path(QStringLiteral("real.txt")), "text\n");
    ASSERT_TRUE(QFile::link(scratch.path(QStringLiteral("real.txt")),
                            scratch.path(QStringLiteral("link.txt"))));
    EXPECT_EQ(TextInputStream::Open(scratch.path(QStringLiteral("link.txt")))->ReadLine(), "text");
}

} // namespace

namespace {

// The id of a process that has ended: it names no process any more.
pid_t EndedProcessId() {
    // The child leaves by _exit, which runs no exit handlers and flushes none of the output
    // buffers copied from the test process. A failed fork returns -1, which callers rule out with
    // ASSERT_GT.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // Until it is waited for, an ended child stays in the process table and its id still counts as
    // taken.
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return child;
}

// Reached from a folder's descriptor, a link in the place of a folder or of
// a file is neither followed to read nor written through: the new file
// takes the link's place, and what it led to stays as it was.
TEST(RegularFiles, WhatIsReachedFromAFolderFollowsNoLink) {
    FilesTest::Scratch scratch;
    const QString theirs = scratch.path(QStringLiteral("theirs"));
    ASSERT_TRUE(QDir().mkpath(theirs));
    writeFile(theirs + QStringLiteral("/secret"), "theirs\n");
    const QString ours = scratch.path(QStringLiteral("ours"));
    ASSERT_TRUE(QDir().mkpath(ours));
    ASSERT_TRUE(QFile::link(theirs, ours + QStringLiteral("/linked")));
    ASSERT_TRUE(QFile::link(theirs + QStringLiteral("/secret"), ours + QStringLiteral("/record")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(ours + QStringLiteral("/pipe")).constData(), 0600), 0);
    const int at = ::open(QFile::encodeName(ours).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(at, 0);

    // The last argument asks for a missing folder to be made, as "made" shows below; even so, a
    // link under that name is refused and left in place.
    EXPECT_LT(Files::OpenFolderAt(at, QStringLiteral("linked"), true), 0);
    // Opening a link as a folder without following it may fail with either code, so both are
    // accepted.
    EXPECT_TRUE(errno == ELOOP || errno == ENOTDIR) << errno;
    EXPECT_TRUE(QFileInfo(ours + QStringLiteral("/linked")).isSymLink());
    const int made = Files::OpenFolderAt(at, QStringLiteral("made"), true);
    ASSERT_GE(made, 0);
    struct stat st {};
    ASSERT_EQ(::fstat(made, &st), 0);
    // The mask drops the file type bits; what remains says that only the owner may enter the new
    // folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ::close(made);
    // The parent folder would lead out of the one held, so it is refused as a name.
    EXPECT_LT(Files::OpenFolderAt(at, QStringLiteral(".."), true), 0);

    QByteArray data;
    EXPECT_FALSE(Files::ReadRegularFileAt(at, QStringLiteral("record"), data, 1 << 20));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_FALSE(Files::ReadRegularFileAt(at, QStringLiteral("pipe"), data, 1 << 20));
    {
        // The block ends the life of the ReplacementFile before the results are read. Commit puts
        // the new file under the name "record", where the link was, so "secret" keeps its text.
        Files::ReplacementFile file(at, QStringLiteral("record"));
        ASSERT_TRUE(file.IsOpen()) << file.ErrorString().toStdString();
        ASSERT_TRUE(file.Write(QByteArray("ours\n")));
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(readFile(theirs + QStringLiteral("/secret")), QByteArray("theirs\n"));
    EXPECT_FALSE(QFileInfo(ours + QStringLiteral("/record")).isSymLink());
    // The same call failed with ELOOP above; it succeeds now because "record" has become a regular
    // file.
    ASSERT_TRUE(Files::ReadRegularFileAt(at, QStringLiteral("record"), data, 1 << 20));
    EXPECT_EQ(data, QByteArray("ours\n"));
    // The folder held, wherever its path leads by then.
    ASSERT_TRUE(QFile::rename(ours, scratch.path(QStringLiteral("moved"))));
    {
        // The descriptor stays bound to the folder itself and not to its path, so a file made
        // through it after the rename turns up under "moved".
        Files::ReplacementFile file(at, QStringLiteral("after"));
        ASSERT_TRUE(file.Write(QByteArray("moved\n")));
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(readFile(scratch.path(QStringLiteral("moved/after"))), QByteArray("moved\n"));
    ::close(at);
}

TEST(RegularFiles, NewFilesOfAProcessThatEndedAreRemoved) {
    FilesTest::Scratch scratch;
    const pid_t child = EndedProcessId();
    ASSERT_GT(child, 0);
    QDir().mkpath(scratch.path("originals"));
    // The name is a dot, the target's name, ".vgnew-", the id of the writing process and a tail of
    // six characters. The id decides: with that process gone, nobody will finish the file.
    const QString dead = QStringLiteral(".beach.jpg.vgnew-%1-Ab12Cd").arg(child);
    const QString live = QStringLiteral(".beach.jpg.vgnew-%1-Ab12Cd").arg(::getpid());
    // Each stays for its own reason: a finished file, a new file of this running process, one with
    // no number for an id, one whose tail has eleven characters instead of six, and a folder.
    const QStringList kept = {"beach.jpg", live, ".beach.jpg.vgnew-notapid-Ab12Cd",
                              ".notes.vgnew-1-tooLongTail", "originals"};
    for (const QString &name : kept + QStringList{dead})
        if (name != "originals")
            writeFile(scratch.path(name), "x");
    writeFile(scratch.path("originals/" + dead), "x");
    Files::RemoveStaleReplacements(scratch.dir.path(), 1);
    QStringList left =
        QDir(scratch.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList expected = kept;
    // Both lists are sorted the same way because the order entryList gives may differ from that of
    // QStringList::sort.
    expected.sort();
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(QDir(scratch.path("originals")).isEmpty());
}

} // namespace

namespace {

// A writer that makes its own new file (the movie encoder) names it by the
// same template, so that one its killed run left is cleared as well.
TEST(RegularFiles, NewFilesOfTheirOwnWritersFollowTheSameRule) {
    FilesTest::Scratch scratch;
    const pid_t child = EndedProcessId();
    ASSERT_GT(child, 0);
    QDir().mkpath(scratch.path("movies"));
    // The template carries this process's id and ends in six X, which the writer replaces to get a
    // free name. It lies in the target's own folder, where the cleaning looks for it.
    QString name = Files::NewFileTemplate(scratch.path("movies/Photos.mov"));
    ASSERT_TRUE(name.endsWith("-XXXXXX")) << name.toStdString();
    EXPECT_TRUE(name.startsWith(scratch.path("movies/.Photos.mov"))) << name.toStdString();
    const QString mine = QString(name).replace("XXXXXX", "Ab12Cd");
    // Only the id between its hyphens changes, so the two names differ in nothing but whether
    // their process still runs.
    const QString dead = QString(mine).replace(QStringLiteral("-%1-").arg(::getpid()),
                                               QStringLiteral("-%1-").arg(child));
    writeFile(mine, "x");
    writeFile(dead, "x");
    // The call starts at the scratch folder and the files lie in "movies" below it; the 1 lets it
    // go down that one level.
    Files::RemoveStaleReplacements(scratch.dir.path(), 1);
    EXPECT_TRUE(QFile::exists(mine)) << "a live writer's file stays";
    EXPECT_FALSE(QFile::exists(dead)) << dead.toStdString();
}

} // namespace
