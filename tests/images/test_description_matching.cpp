// Descriptions that stay with their pictures when other programs change the
// folder between two readings: each case makes a folder with its
// descriptions, lets "another program" change it, reads it again as opening
// it does, and checks which description every picture got.
#include "FolderReadTest.h"
#include "ImagesTestSupport.h"
#include "TestSupport.h"
#include "core/host/ProgressHelpers.h"
#include "core/images/Descriptions.h"
#include "core/images/FolderLoader.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "tests/support/BrowserToolbar.h"
#include "tests/support/GuiHarness.h"
#include "ui/browser/DialogPrev.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using namespace ImagesTest;
using namespace ZuvuroFichiers;

namespace {

// A picture of the folder ("skipped/..." in the skipped folder) with its
// description.
struct Described {
    QString path;
    QString description;
};

// How the folder's descriptions came to be before the change.
enum class Origin {
    WrittenByHand, // a descriptions file the program then read once
    WrittenByEdit, // descriptions typed into the picture list
};

class Folder;

struct MatchCase {
    const char *name;
    Origin origin;
    std::vector<Described> before;
    // What another program does to the folder meanwhile.
    std::function<void(Folder &)> change;
    // The pictures as the next reading lists them, in its order.
    std::vector<Described> after;
    // The note's counts (by name, by file); none expected when by name is -1.
    int byName = -1, byFile = 0;
    // The lines that found no picture, which the note names and the file
    // keeps.
    QStringList kept = {};
};

void PrintTo(const MatchCase &c, std::ostream *os) {
    *os << c.name
        << (c.origin == Origin::WrittenByHand ? " (file written by hand, then read)"
                                              : " (descriptions typed in the list)");
}

// The folder of a case, as another program sees it.
class Folder {
  public:
    explicit Folder(const QString &root) : root_(root) {}
    QString Path(const QString &relative) const { return root_ + "/" + relative; }
    // A picture of its own content: no two of the folder alike.
    void Add(const QString &relative) {
        QDir().mkpath(QFileInfo(Path(relative)).absolutePath());
        QImage image(8, 6, QImage::Format_RGB32);
        const uint shade = qHash(relative);
        image.fill(qRgb(int(shade & 0xff), int((shade >> 8) & 0xff), int((shade >> 16) & 0xff)));
        ASSERT_TRUE(image.save(Path(relative), "JPEG"));
    }
    void AddEmpty(const QString &relative) { MakeFile(Path(relative), QByteArray()); }
    void Remove(const QString &relative) { ASSERT_TRUE(QFile::remove(Path(relative))); }
    void Move(const QString &from, const QString &to) {
        QDir().mkpath(QFileInfo(Path(to)).absolutePath());
        ASSERT_TRUE(QFile::rename(Path(from), Path(to)));
    }
    // A new file under the new name: what a copy leaves.
    void Copy(const QString &from, const QString &to) {
        ASSERT_TRUE(QFile::copy(Path(from), Path(to)));
        Remove(from);
    }
    void WriteDescriptions(const QByteArray &text) { MakeFile(Path("descriptions"), text); }

  private:
    QString root_;
};

// Everything the program remembers between runs, gone: as on a fresh
// account, or with the folder brought from another computer.
void ForgetEverything() {
    QDir(qEnvironmentVariable("XDG_STATE_HOME") + "/vignora").removeRecursively();
}

QStringList Paths(const std::vector<Described> &pictures) {
    QStringList out;
    for (const Described &d : pictures)
        out << QFileInfo(d.path).fileName();
    return out;
}

QStringList Descriptions(const std::vector<Described> &pictures) {
    QStringList out;
    for (const Described &d : pictures)
        out << d.description;
    return out;
}

const std::vector<Described> kThree = {
    {"b.jpg", "Beach"}, {"f.jpg", "Forest"}, {"s.jpg", "Sunset"}};
const std::vector<Described> kWithSkipped = {
    {"b.jpg", "Beach"}, {"f.jpg", "Forest"}, {"skipped/d.jpg", "Dune"}, {"skipped/r.jpg", "Rock"}};

const MatchCase kCases[] = {
    {"NothingChanged", Origin::WrittenByHand, kThree, [](Folder &) {}, kThree},
    {"NothingChangedAfterAnEdit", Origin::WrittenByEdit, kThree, [](Folder &) {}, kThree},
    {"APhotoAddedFirst",
     Origin::WrittenByHand,
     kThree,
     [](Folder &f) { f.Add("a.jpg"); },
     {{"a.jpg", ""}, {"b.jpg", "Beach"}, {"f.jpg", "Forest"}, {"s.jpg", "Sunset"}},
     3},
    {"APhotoAddedFirstAfterAnEdit",
     Origin::WrittenByEdit,
     kThree,
     [](Folder &f) { f.Add("a.jpg"); },
     {{"a.jpg", ""}, {"b.jpg", "Beach"}, {"f.jpg", "Forest"}, {"s.jpg", "Sunset"}},
     3},
    {"APhotoRemoved",
     Origin::WrittenByHand,
     kThree,
     [](Folder &f) { f.Remove("b.jpg"); },
     {{"f.jpg", "Forest"}, {"s.jpg", "Sunset"}},
     2,
     0,
     {"Beach"}},
    {"AnUnreadableFileAdded",
     Origin::WrittenByHand,
     kThree,
     [](Folder &f) { f.AddEmpty("c.jpg"); },
     {{"b.jpg", "Beach"}, {"c.jpg", ""}, {"f.jpg", "Forest"}, {"s.jpg", "Sunset"}},
     3},
    // A rename keeps the file: the picture is known by it under its new name.
    {"RenamedByAnotherProgram",
     Origin::WrittenByEdit,
     kThree,
     [](Folder &f) { f.Move("f.jpg", "w.jpg"); },
     {{"b.jpg", "Beach"}, {"s.jpg", "Sunset"}, {"w.jpg", "Forest"}},
     2,
     1},
    // A copy under a new name with the original gone (a sync tool's
    // rename) is another file of the same content: it is known by that.
    {"CopiedUnderANewName",
     Origin::WrittenByHand,
     kThree,
     [](Folder &f) { f.Copy("f.jpg", "w.jpg"); },
     {{"b.jpg", "Beach"}, {"s.jpg", "Sunset"}, {"w.jpg", "Forest"}},
     2,
     1},
    {"CopiedUnderANewNameAfterAnEdit",
     Origin::WrittenByEdit,
     kWithSkipped,
     [](Folder &f) {
         f.Copy("skipped/d.jpg", "skipped/e.jpg");
         f.Copy("b.jpg", "c.jpg");
     },
     {{"c.jpg", "Beach"},
      {"f.jpg", "Forest"},
      {"skipped/e.jpg", "Dune"},
      {"skipped/r.jpg", "Rock"}},
     2,
     2},
    // A copy whose original stays is a new picture beside it.
    {"CopiedBesideTheOriginal",
     Origin::WrittenByHand,
     kThree,
     [](Folder &f) { ASSERT_TRUE(QFile::copy(f.Path("f.jpg"), f.Path("w.jpg"))); },
     {{"b.jpg", "Beach"}, {"f.jpg", "Forest"}, {"s.jpg", "Sunset"}, {"w.jpg", ""}},
     3},
    // Two copies of one lost picture, or a copy changed since: neither can
    // tell whose the line is, and the line stays in the file for its picture.
    {"CopiedTwiceUnderNewNames",
     Origin::WrittenByHand,
     kThree,
     [](Folder &f) {
         ASSERT_TRUE(QFile::copy(f.Path("f.jpg"), f.Path("v.jpg")));
         f.Copy("f.jpg", "w.jpg");
     },
     {{"b.jpg", "Beach"}, {"s.jpg", "Sunset"}, {"v.jpg", ""}, {"w.jpg", ""}},
     2,
     0,
     {"Forest"}},
    {"CopiedAndChanged",
     Origin::WrittenByEdit,
     kThree,
     [](Folder &f) {
         f.Copy("f.jpg", "w.jpg");
         QFile copy(f.Path("w.jpg"));
         ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
         QByteArray bytes = copy.readAll();
         bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
         ASSERT_TRUE(copy.seek(0));
         ASSERT_EQ(copy.write(bytes), bytes.size());
     },
     {{"b.jpg", "Beach"}, {"s.jpg", "Sunset"}, {"w.jpg", ""}},
     2,
     0,
     {"Forest"}},
    // The JPEG written in the place of a picture of another kind.
    {"ConvertedToAJPEGByAnotherProgram",
     Origin::WrittenByHand,
     {{"b.jpg", "Beach"}, {"f.png", "Forest"}, {"s.jpg", "Sunset"}},
     [](Folder &f) {
         f.Add("f.jpg");
         f.Remove("f.png");
     },
     kThree,
     3},
    // A file edited since it was read says what it says now, by position.
    {"TheFileEditedByHand",
     Origin::WrittenByEdit,
     kThree,
     [](Folder &f) {
         f.Add("a.jpg");
         f.WriteDescriptions("Arch\nBeach\nForest\nSunset\n");
     },
     {{"a.jpg", "Arch"}, {"b.jpg", "Beach"}, {"f.jpg", "Forest"}, {"s.jpg", "Sunset"}}},
    // With nothing to go on, the lines go by position as they always did.
    {"NothingRemembered",
     Origin::WrittenByHand,
     kThree,
     [](Folder &f) {
         ForgetEverything();
         f.Add("a.jpg");
     },
     {{"a.jpg", "Beach"}, {"b.jpg", "Forest"}, {"f.jpg", "Sunset"}, {"s.jpg", ""}}},
    {"SkippedPicturesAddedAndRemoved",
     Origin::WrittenByHand,
     kWithSkipped,
     [](Folder &f) {
         f.Add("a.jpg");
         f.Add("skipped/c.jpg");
         f.Remove("skipped/d.jpg");
     },
     {{"a.jpg", ""},
      {"b.jpg", "Beach"},
      {"f.jpg", "Forest"},
      {"skipped/c.jpg", ""},
      {"skipped/r.jpg", "Rock"}},
     3,
     0,
     {"Dune"}},
    // Moved into the skipped folder and out of it by another program: the
    // skipped folder's name is taken off or put on the line as it moves.
    {"MovedBetweenTheFolderAndItsSkippedFolder",
     Origin::WrittenByEdit,
     kWithSkipped,
     [](Folder &f) {
         f.Move("f.jpg", "skipped/f.jpg");
         f.Move("skipped/r.jpg", "r.jpg");
     },
     {{"b.jpg", "Beach"},
      {"r.jpg", "Rock"},
      {"skipped/d.jpg", "Dune"},
      {"skipped/f.jpg", "Forest"}},
     4},
};

class DescriptionFolder : public FolderReadTest {
  protected:
    // Reads the folder as opening it does.
    void Read() { FolderReadTest::Read(dir.path()); }

    // The folder with its pictures and their descriptions, read once.
    void Make(Origin origin, const std::vector<Described> &pictures) {
        Folder folder(dir.path());
        for (const Described &d : pictures)
            folder.Add(d.path);
        if (origin == Origin::WrittenByHand) {
            QByteArray text;
            for (const Described &d : pictures)
                text += (d.path.startsWith("skipped/") ? "skipped" : "") + d.description.toUtf8() +
                        "\n";
            folder.WriteDescriptions(text);
            Read();
        } else {
            Read();
            ASSERT_EQ(ListNames(), Paths(pictures));
            for (size_t i = 0; i < pictures.size(); ++i)
                MyImageFiles(int(i))->Description = pictures[i].description;
            SaveDescriptionsToFile();
        }
        ASSERT_EQ(ListDescriptions(), Descriptions(pictures));
    }

    QStringList Notes() const {
        QStringList notes;
        for (const Alert &a : alerts) {
            EXPECT_TRUE(a.heading.endsWith("(READOR)")) << a.heading.toStdString();
            notes << a.explanation;
        }
        return notes;
    }
};

class DescriptionMatching : public DescriptionFolder,
                            public ::testing::WithParamInterface<MatchCase> {};

TEST_P(DescriptionMatching, EveryPictureGetsItsOwnDescriptionOrNone) {
    const MatchCase &c = GetParam();
    Make(c.origin, c.before);
    ASSERT_TRUE(alerts.empty());
    Folder folder(dir.path());
    c.change(folder);
    const QByteArray file = TestSupport::ReadFile(Path("descriptions"));
    const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);

    Read();
    EXPECT_EQ(ListNames(), Paths(c.after));
    EXPECT_EQ(ListDescriptions(), Descriptions(c.after));
    const QStringList notes = Notes();
    if (c.byName < 0) {
        EXPECT_TRUE(notes.isEmpty()) << notes.join('\n').toStdString();
    } else {
        ASSERT_EQ(notes.size(), 1);
        EXPECT_TRUE(notes[0].contains(QString("matched by name: %1.").arg(c.byName)))
            << notes[0].toStdString();
        EXPECT_TRUE(notes[0].contains(QString("recognised by their file: %1.").arg(c.byFile)))
            << notes[0].toStdString();
        EXPECT_TRUE(notes[0].endsWith("\n" + dir.path())) << notes[0].toStdString();
        // Each line that found no picture is named, with the picture it was
        // for; no other.
        for (const Described &d : c.before) {
            const QString named = QFileInfo(d.path).fileName() + ": \u201C" + d.description;
            EXPECT_EQ(notes[0].contains(named), c.kept.contains(d.description))
                << d.description.toStdString() << "\n"
                << notes[0].toStdString();
        }
    }
    // Reading wrote nothing into the folder.
    EXPECT_EQ(TestSupport::ReadFile(Path("descriptions")), file);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), entries);
    EXPECT_EQ(notices.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Changes, DescriptionMatching, ::testing::ValuesIn(kCases),
                         TestSupport::NameOfCase());

// The same change is told once, also at the next start; the next edit writes
// the file in the folder's order again, one line per picture, so that it
// reads the same with nothing remembered; and nothing of it lies in the
// folder.
TEST_F(DescriptionFolder, TheUserIsToldOnceAndTheNextEditPutsTheFileInStep) {
    Make(Origin::WrittenByHand, kThree);
    Folder(dir.path()).Add("a.jpg");
    for (int reading = 0; reading < 2; ++reading) {
        Read();
        EXPECT_EQ(ListDescriptions(), (QStringList{"", "Beach", "Forest", "Sunset"}));
        EXPECT_EQ(Notes().size(), 1) << "reading " << reading;
    }

    MyImageFiles(0)->Description = "Arch";
    SaveDescriptionsToFile();
    EXPECT_EQ(TestSupport::ReadFile(Path("descriptions")), "Arch\nBeach\nForest\nSunset\n");
    Read();
    EXPECT_EQ(ListDescriptions(), (QStringList{"Arch", "Beach", "Forest", "Sunset"}));
    ForgetEverything();
    Read();
    EXPECT_EQ(ListDescriptions(), (QStringList{"Arch", "Beach", "Forest", "Sunset"}));
    EXPECT_EQ(Notes().size(), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"a.jpg", "b.jpg", "descriptions", "f.jpg", "s.jpg"}));
}

} // namespace
