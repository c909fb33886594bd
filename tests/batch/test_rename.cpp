// Renaming in series: the names made, collisions that must never replace a
// file, companions that go along, and descriptions that follow their
// pictures.
#include "BatchTestSupport.h"
#include "TestSupport.h"
#include "batch/ChangeNameImages.h"
#include "batch/CustomIcons.h"
#include "batch/MakeMini.h"
#include "batch/ModifyCreator.h"
#include "batch/RestoreAllImages.h"
#include "core/images/Descriptions.h"
#include "core/images/ImageList.h"
#include "core/images/RenameJournal.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <functional>

using namespace BatchTest;
using ZuvuroFichiers::FileIdentity;

namespace {

class Renaming : public BatchFixture {
  protected:
    void SetUp() override {
        BatchFixture::SetUp();
        ZuvuroStrings::NumChiffres = 2;
        ZuvuroStrings::StartNumbering = 1;
    }
};

std::shared_ptr<ChangeNameImages> Renamer(const Ref<FolderItem> &folder, const QString &base) {
    auto w = std::make_shared<ChangeNameImages>();
    w->MyImagesFolder = folder;
    w->Reference = base;
    return w;
}

} // namespace

TEST(RenameNames, NumbersExtensionsAndLengthCut) {
    Reset(nullptr);
    struct Case {
        QString base;
        int digits;
        int start;
        QString name;
        int j;
        QString expected;
    } cases[] = {
        {"Holiday", 2, 1, "a.jpg", 0, "Holiday01.jpg"},
        {"Holiday", 2, 1, "b.png", 1, "Holiday02.png"},
        {"Holiday", 1, 1, "c.gif", 9, "Holiday10.gif"},
        {"Holiday", 3, 98, "a.jpg", 0, "Holiday098.jpg"},
        {"Holiday", 3, 98, "a.jpg", 3, "Holiday101.jpg"},
        {"Holiday", 2, 1, "x.jpg", 99, "Holiday100.jpg"},
        {"", 2, 1, "a.jpg", 0, "01.jpg"},
        {"Holiday", 2, 1, "my.photo.jpg", 0, "Holiday01.jpg"},
        {"Holiday", 2, 1, "README", 0, "Holiday01."},
    };
    for (const Case &c : cases) {
        ZuvuroStrings::NumChiffres = c.digits;
        ZuvuroStrings::StartNumbering = c.start;
        ChangeNameImages w;
        w.Reference = c.base;
        EXPECT_EQ(w.NewName(c.name, c.j), c.expected) << c.name << " " << c.j;
    }
    // A base too long for 254 characters is cut once and stays cut.
    ZuvuroStrings::NumChiffres = 2;
    ZuvuroStrings::StartNumbering = 1;
    ChangeNameImages w;
    w.Reference = QString(300, 'b');
    const QString first = w.NewName(QStringLiteral("a.jpg"), 0);
    EXPECT_EQ(first.size(), 254);
    EXPECT_TRUE(first.endsWith("01.jpg"));
    EXPECT_EQ(w.Reference.size(), 254 - 2 - 4);
    EXPECT_EQ(w.NewName(QStringLiteral("b.jpeg"), 1).size(), 254);
}

TEST_F(Renaming, SeriesInTheFolderOrder) {
    ASSERT_TRUE(MakeImage(Path("c.gif"), 8, 8));
    ASSERT_TRUE(MakeImage(Path("a.jpg"), 8, 8));
    ASSERT_TRUE(MakeImage(Path("B.png"), 8, 8));
    WriteFile(Path("notes.txt"), "not a picture");
    auto w = Renamer(Folder(), QStringLiteral("Holiday"));
    ASSERT_TRUE(RunWorker(w));
    EXPECT_EQ(Entries(dir.path()),
              QStringList({"Holiday01.jpg", "Holiday02.png", "Holiday03.gif", "notes.txt"}));
    EXPECT_EQ(record.notifications, QStringList({"Images renamed"}));
    EXPECT_TRUE(record.alerts.isEmpty()) << record.alerts;
}

// The hidden folder the pictures pass through goes with the record once the
// run is done, and a link in its place (to somebody else's folder) takes no
// picture anywhere.
TEST_F(Renaming, TheWayThroughGoesOnceEmptyAndIsNeverALink) {
    for (const char *name : {"c.gif", "a.jpg", "b.jpg"})
        ASSERT_TRUE(MakeImage(Path(name), 8, 8));
    {
        // A run keeps what it has learnt of a folder: the end asks the disk.
        const Files::ListingScope kept;
        auto journal = ZuvuroFichiers::RenameJournal::Begin(Folder(), {});
        ASSERT_TRUE(journal);
        EXPECT_EQ(FolderItem(Path(".vignora-renaming")).Count(), 1);
        ASSERT_TRUE(journal->Finish());
    }
    EXPECT_FALSE(QFileInfo::exists(Path(".vignora-renaming")));
    WriteFile(Path("descriptions"), "of a\nof b\nof c\n");
    ASSERT_TRUE(RunWorker(Renamer(Folder(), QStringLiteral("Holiday"))));
    EXPECT_FALSE(QFileInfo::exists(Path(".vignora-renaming")));
    EXPECT_FALSE(QFileInfo(Path(".vignora-renaming")).isSymLink());
    const QStringList named = Entries(dir.path());
    ASSERT_EQ(named,
              QStringList({"Holiday01.jpg", "Holiday02.jpg", "Holiday03.gif", "descriptions"}));

    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), Path(".vignora-renaming")));
    record.alerts.clear();
    record.notifications.clear();
    ASSERT_TRUE(RunWorker(Renamer(Folder(), QStringLiteral("Trip"))));
    EXPECT_EQ(Entries(dir.path()), QStringList{".vignora-renaming"} + named);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_TRUE(QFileInfo(Path(".vignora-renaming")).isSymLink());
    EXPECT_EQ(ReadFile(Path("descriptions")), QByteArray("of a\nof b\nof c\n"));
    EXPECT_TRUE(record.notifications.isEmpty()) << record.notifications;
    EXPECT_EQ(record.alerts.size(), 1) << record.alerts;
}

TEST_F(Renaming, ATakenNameNeverReplacesTheFileThere) {
    ASSERT_TRUE(MakeImage(Path("a.jpg"), 8, 8, "xc:red"));
    ASSERT_TRUE(MakeImage(Path("b.jpg"), 8, 8, "xc:green"));
    ASSERT_TRUE(MakeImage(Path("Holiday02.jpg"), 8, 8, "xc:blue"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("Holiday04.jpg")); // a folder, never worked on
    ASSERT_TRUE(MakeImage(Path("x.jpg"), 8, 8, "xc:white"));
    const QByteArray a = Digest(Path("a.jpg")), b = Digest(Path("b.jpg")),
                     h = Digest(Path("Holiday02.jpg")), x = Digest(Path("x.jpg"));
    // Lines for a, b, Holiday02, x in the folder's order.
    WriteFile(Path("descriptions"), "of a\nof b\nof h\nof x\n");

    auto w = Renamer(Folder(), QStringLiteral("Holiday"));
    ASSERT_TRUE(RunWorker(w));
    // Holiday02 bears a name of the series and heads it: -> 01; then a -> 02
    // (the name Holiday02 left), b -> 03; x finds a folder at 04 and stays.
    EXPECT_EQ(Entries(dir.path()), QStringList({"Holiday01.jpg", "Holiday02.jpg", "Holiday03.jpg",
                                                "Holiday04.jpg", "descriptions", "x.jpg"}));
    EXPECT_EQ(Digest(Path("Holiday01.jpg")), h);
    EXPECT_EQ(Digest(Path("Holiday02.jpg")), a);
    EXPECT_EQ(Digest(Path("Holiday03.jpg")), b);
    EXPECT_EQ(Digest(Path("x.jpg")), x);
    EXPECT_TRUE(QFileInfo(Path("Holiday04.jpg")).isDir());
    // The folder's order is now Holiday01, 02, 03, x: each line still goes
    // with its picture.
    EXPECT_EQ(ReadFile(Path("descriptions")), QByteArray("of h\nof a\nof b\nof x\n"));
    // The picture left alone is named, and the run claims no success.
    EXPECT_TRUE(record.notifications.isEmpty()) << record.notifications;
    ASSERT_EQ(record.alerts.size(), 1) << record.alerts;
    EXPECT_TRUE(record.alerts[0].contains(Path("x.jpg"))) << record.alerts;
    EXPECT_TRUE(record.alerts[0].contains("CHNMIM")) << record.alerts;
}

TEST_F(Renaming, CompanionAndFinderInfoGoAlong) {
    ASSERT_TRUE(MakeImage(Path("a.jpg"), 16, 16));
    Ref<FolderItem> a = Item(Path("a.jpg"));
    ASSERT_EQ(BatchTools::AddCustomIcon(a, QByteArray("icns\0\0\0\x08", 8)), 0);
    ASSERT_TRUE(QFile::exists(Path("._a.jpg")));
    const bool xattrs = XattrsWork(dir.path());
    if (xattrs) {
        ASSERT_TRUE(a->SetMacCreator(QStringLiteral("ABCD")));
    }

    ASSERT_TRUE(RunWorker(Renamer(Folder(), QStringLiteral("P"))));
    EXPECT_FALSE(QFile::exists(Path("._a.jpg")));
    EXPECT_TRUE(QFile::exists(Path("._P01.jpg")));
    Ref<FolderItem> renamed = Item(Path("P01.jpg"));
    EXPECT_TRUE(renamed->FinderFlags() & BatchTools::kHasCustomIcon);
    if (xattrs) {
        EXPECT_EQ(FinderInfoOf(Path("P01.jpg")).mid(4, 4), QByteArray("ABCD"));
    }
}

TEST_F(Renaming, TheOpenFolderRenamesItsCheckedPicturesOnly) {
    ASSERT_TRUE(MakeImage(Path("a.jpg"), 8, 8, "xc:red"));
    ASSERT_TRUE(MakeImage(Path("b.jpg"), 8, 8, "xc:green"));
    ASSERT_TRUE(MakeImage(Path("c.jpg"), 8, 8, "xc:blue"));
    const QByteArray a = Digest(Path("a.jpg")), c = Digest(Path("c.jpg"));
    ZuvuroFichiers::SelectedFolder = Folder();
    // The list's order, not the folder's: c first; b is kept out.
    for (const char *name : {"c.jpg", "b.jpg", "a.jpg"}) {
        auto item = MakeRef<MyImageItemType>();
        item->Chemin = Item(Path(name));
        item->Checked = QString(name) != "b.jpg";
        ZuvuroFichiers::MyImageFiles.Append(item);
    }
    ZuvuroFichiers::n = 2;
    ASSERT_TRUE(RunWorker(Renamer(Folder(), QStringLiteral("R"))));
    EXPECT_EQ(Entries(dir.path()), QStringList({"R01.jpg", "R02.jpg", "b.jpg"}));
    EXPECT_EQ(Digest(Path("R01.jpg")), c);
    EXPECT_EQ(Digest(Path("R02.jpg")), a);
    EXPECT_EQ(record.notifications.value(0), QStringLiteral("Images renamed"));
}

namespace {

// Six pictures of distinct content, in the folder's order a ... f, each with
// its line; the line of each picture names its content.
struct SixPictures {
    QStringList names = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"};
    QMap<QByteArray, QString> lineOf; // content digest -> its description
};

SixPictures MakeSix(const std::function<QString(const QString &)> &path) {
    SixPictures six;
    QByteArray lines;
    const char *colours[] = {"red", "green", "blue", "white", "black", "yellow"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(MakeImage(path(six.names[i]), 8, 8, QStringLiteral("xc:") + colours[i]));
        const QString line = QStringLiteral("the %1 one").arg(colours[i]);
        six.lineOf.insert(Digest(path(six.names[i])), line);
        lines += line.toUtf8() + "\n";
    }
    WriteFile(path("descriptions"), lines);
    return six;
}

// Every picture of folder, as its descriptions are read, has its own line.
void CheckEachLine(const Ref<FolderItem> &folder, const SixPictures &six, const QString &when) {
    QStringList lines;
    ZuvuroFichiers::ReadDescriptionLines(folder, lines);
    const std::vector<Ref<FolderItem>> order = ZuvuroFichiers::PicturesInReaderOrder(folder);
    ASSERT_LE(int(order.size()), int(lines.size())) << when.toStdString();
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(lines[int(i)], six.lineOf.value(Digest(order[i]->NativePath())))
            << when.toStdString() << ": " << order[i]->Name().toStdString();
}

// The six pictures renamed to Holiday01 ... Holiday06, the run stopped after
// stop steps (the six leaves, then the six arrivals): the record stays, as
// after a kill.
void StopPartWay(const Ref<FolderItem> &folder, const SixPictures &six, int stop) {
    const QString at = folder->NativePath() + "/";
    std::vector<ZuvuroFichiers::RenameJournal::Move> moves;
    for (int i = 0; i < 6; ++i)
        moves.push_back({at + six.names[i],
                         at + QStringLiteral("Holiday%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0'))});
    auto journal = ZuvuroFichiers::RenameJournal::Begin(folder, moves);
    ASSERT_TRUE(journal);
    for (int step = 0; step < stop; ++step) {
        if (step < 6)
            ASSERT_TRUE(journal->Leave(size_t(step)));
        else
            ASSERT_TRUE(journal->Arrive(size_t(step - 6)));
    }
}

// The pictures' files in folder and on their way, the record left out.
QStringList PictureFilesIn(const QString &folder) {
    QStringList files;
    for (const QString &name : Entries(folder))
        if (name.endsWith(".jpg"))
            files << folder + "/" + name;
    for (const QString &name : Entries(folder + "/.vignora-renaming"))
        if (name != "record")
            files << folder + "/.vignora-renaming/" + name;
    return files;
}

// What a disk that gives freed inodes out again leaves of a folder moved to
// another disk and back: each file keeps its name and content, but its
// inode is the one another picture had.
void GiveEachFileAnotherPicturesInode(const QString &folder) {
    const QStringList files = PictureFilesIn(folder);
    QList<QByteArray> contents;
    for (const QString &f : files)
        contents << ReadFile(f);
    for (int i = 0; i < files.size(); ++i)
        ASSERT_TRUE(QFile::rename(files[i], files[i] + ".turn"));
    for (int i = 0; i < files.size(); ++i)
        ASSERT_TRUE(QFile::rename(files[i] + ".turn", files[(i + 1) % files.size()]));
    for (int i = 0; i < files.size(); ++i) {
        QFile f(files[i]); // the same inode, written over
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contents[i]);
    }
}

} // namespace

// Whatever the moment a run stops at -- the record written, some pictures on
// their way, some at their new names -- every description read is the one
// of the picture it is given to, the next reading puts the folder right, and
// a second run with the same base finishes the series in the first run's
// order.
TEST_F(Renaming, EveryDescriptionStaysWithItsPictureAtEveryMoment) {
    auto check = [this](const SixPictures &six, const QString &when) {
        CheckEachLine(Folder(), six, when);
    };
    for (int stop = 0; stop <= 12; ++stop) {
        SCOPED_TRACE("stopped after " + std::to_string(stop) + " steps");
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        const SixPictures six = MakeSix([this](const QString &n) { return Path(n); });
        std::vector<ZuvuroFichiers::RenameJournal::Move> moves;
        for (int i = 0; i < 6; ++i)
            moves.push_back(
                {Path(six.names[i]),
                 Path(QStringLiteral("Holiday%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0')))});
        {
            // The run as ChangeNameImages makes it, stopped part-way: the
            // record stays, as after a kill.
            auto journal = ZuvuroFichiers::RenameJournal::Begin(Folder(), moves);
            ASSERT_TRUE(journal);
            for (int step = 0; step < stop; ++step) {
                if (step < 6)
                    ASSERT_TRUE(journal->Leave(size_t(step)));
                else
                    ASSERT_TRUE(journal->Arrive(size_t(step - 6)));
                check(six, QStringLiteral("during the run"));
            }
        }
        check(six, QStringLiteral("read after the stop"));
        EXPECT_FALSE(QFileInfo::exists(Path(".vignora-renaming")));
        EXPECT_EQ(int(ZuvuroFichiers::PicturesInReaderOrder(Folder()).size()), 6);

        ASSERT_TRUE(RunWorker(Renamer(Folder(), QStringLiteral("Holiday"))));
        check(six, QStringLiteral("after a second run"));
        const char *colours[] = {"red", "green", "blue", "white", "black", "yellow"};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(six.lineOf.value(Digest(Path(
                          QStringLiteral("Holiday%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0'))))),
                      QStringLiteral("the %1 one").arg(colours[i]));
        EXPECT_EQ(record.notifications.count("Images renamed"), 1) << record.alerts;
        record.notifications.clear();
    }
}

// A run stopped at any moment, and its folder then copied (every file a new
// inode) or moved to another disk and back (inodes given out again, each
// file getting one another picture had): the record, read where the folder
// now is, puts every picture at its name with its own line, by the names
// and contents it kept. (Known by their inodes, the copy lost every line,
// and the pictures that came back took each other's.)
TEST_F(Renaming, ARunStoppedThenCarriedElsewhereEndsByNamesAndContents) {
    struct Carry {
        const char *name;
        std::function<QString(const QString &from, const QString &scratch)> carry;
    } carries[] = {
        {"copied",
         [](const QString &from, const QString &scratch) {
             const QString to = scratch + "/Copy";
             EXPECT_EQ(TestSupport::Run("cp", {"-a", from, to}), 0);
             return to;
         }},
        {"inodes given out again",
         [](const QString &from, const QString &) {
             GiveEachFileAnotherPicturesInode(from);
             return from;
         }},
    };
    for (const Carry &c : carries)
        for (int stop = 0; stop <= 12; ++stop) {
            SCOPED_TRACE(std::string(c.name) + ", stopped after " + std::to_string(stop));
            QTemporaryDir scratch;
            const QString photos = scratch.path() + "/Photos";
            ASSERT_TRUE(QDir().mkpath(photos));
            const SixPictures six = MakeSix([&](const QString &n) { return photos + "/" + n; });
            StopPartWay(Item(photos), six, stop);
            const QString carried = c.carry(photos, scratch.path());
            CheckEachLine(Item(carried), six, QStringLiteral("read where it went"));
            EXPECT_FALSE(QFileInfo::exists(carried + "/.vignora-renaming"));
            EXPECT_EQ(PictureFilesIn(carried).size(), 6);
            EXPECT_EQ(ReadFile(carried + "/descriptions").count('\n'), 6);
        }
    EXPECT_TRUE(record.alerts.isEmpty()) << record.alerts;
}

// A picture with a description changed by another program after the stop:
// the record can no longer tell it, so it moves nothing, leaves the
// descriptions file as it was, says so once when the folder is read, and
// no rename writes over it.
TEST_F(Renaming, ARecordThatCannotTellLeavesEverythingAndSaysSo) {
    const SixPictures six = MakeSix([this](const QString &n) { return Path(n); });
    StopPartWay(Folder(), six, 3);
    ASSERT_TRUE(MakeImage(Path("d.jpg"), 8, 8, QStringLiteral("xc:gray")));
    const QByteArray descriptions = ReadFile(Path("descriptions"));
    const QStringList before = TestSupport::DigestsOfTree(dir.path());

    ZuvuroFichiers::FolderDescriptions first(Folder(), {.Remember = true});
    EXPECT_EQ(first.Outcome(), ZuvuroFichiers::DescriptionsRead::Read);
    const QString note = first.TakeNote();
    EXPECT_TRUE(note.contains(".vignora-renaming")) << note.toStdString();
    EXPECT_TRUE(note.contains(dir.path())) << note.toStdString();
    EXPECT_TRUE(ZuvuroFichiers::FolderDescriptions(Folder()).TakeNote().isEmpty()) << "said once";

    ASSERT_TRUE(RunWorker(Renamer(Folder(), QStringLiteral("Trip"))));
    EXPECT_EQ(TestSupport::DigestsOfTree(dir.path()), before);
    EXPECT_EQ(ReadFile(Path("descriptions")), descriptions);
    EXPECT_TRUE(record.notifications.isEmpty()) << record.notifications;
}

// A record of the kind the program wrote before it kept names and contents
// (each picture by its device and inode alone), left by a run stopped with
// the first three pictures on their way: it still puts the folder right
// where the inodes are those it knew. In a copy it cannot tell the pictures
// apart, and so it neither moves them nor writes the descriptions with
// fewer lines (a copy read by the inodes lost them all).
TEST_F(Renaming, ARecordOfTheFormerKindStillEndsAndNeverLosesLines) {
    for (const bool copied : {false, true}) {
        SCOPED_TRACE(copied ? "copied" : "where it was");
        QTemporaryDir scratch;
        const QString photos = scratch.path() + "/Photos", way = photos + "/.vignora-renaming";
        ASSERT_TRUE(QDir().mkpath(way));
        const SixPictures six = MakeSix([&](const QString &n) { return photos + "/" + n; });
        QJsonArray pictures, moves;
        for (int i = 0; i < 6; ++i) {
            const QString from = photos + "/" + six.names[i];
            const FileIdentity id = ZuvuroFichiers::IdentityOf(from);
            const QJsonObject inode{{"dev", QString::number(id.Device)},
                                    {"ino", QString::number(id.Inode)}};
            QJsonObject picture = inode, move = inode;
            picture.insert("line", six.lineOf.value(Digest(from)));
            pictures.append(picture);
            move.insert("from", from);
            move.insert("via", way + "/" + QString::number(i));
            move.insert("to", photos + QStringLiteral("/Trip%1.jpg").arg(i));
            moves.append(move);
            if (i < 3)
                ASSERT_TRUE(QFile::rename(from, way + "/" + QString::number(i)));
        }
        WriteFile(way + "/record", QJsonDocument(QJsonObject{{"descriptions", true},
                                                             {"pictures", pictures},
                                                             {"tail", QJsonArray()},
                                                             {"moves", moves}})
                                       .toJson());
        QString folder = photos;
        if (copied) {
            folder = scratch.path() + "/Copy";
            ASSERT_EQ(TestSupport::Run("cp", {"-a", photos, folder}), 0);
        }
        const QByteArray descriptions = ReadFile(folder + "/descriptions");
        ZuvuroFichiers::RenameJournal::CompleteUnfinished(Item(folder));
        if (copied) {
            EXPECT_EQ(ReadFile(folder + "/descriptions"), descriptions);
            EXPECT_EQ(Entries(folder + "/.vignora-renaming"),
                      (QStringList{"0", "1", "2", "record"}));
        } else {
            CheckEachLine(Item(folder), six, QStringLiteral("after the former record"));
            EXPECT_EQ(Entries(folder), (QStringList{"Trip0.jpg", "Trip1.jpg", "Trip2.jpg", "d.jpg",
                                                    "descriptions", "e.jpg", "f.jpg"}));
        }
    }
}

// Pictures added and removed by another program since the folder was read:
// the series takes each picture with the line that is its own, the new ones
// with none, and the file it writes reads the same by position.
TEST_F(Renaming, ASeriesAfterAnotherProgramChangedTheFolderKeepsEachLineWithItsPicture) {
    const SixPictures six = MakeSix([this](const QString &n) { return Path(n); });
    // Read as opening the folder reads it.
    ASSERT_EQ(ZuvuroFichiers::FolderDescriptions(Folder(), {.Remember = true}).Outcome(),
              ZuvuroFichiers::DescriptionsRead::Read);
    ASSERT_TRUE(MakeImage(Path("0.jpg"), 8, 8, QStringLiteral("xc:gray")));
    ASSERT_TRUE(QFile::remove(Path("c.jpg")));

    ASSERT_TRUE(RunWorker(Renamer(Folder(), QStringLiteral("Holiday"))));
    EXPECT_EQ(Entries(dir.path()),
              (QStringList{"Holiday01.jpg", "Holiday02.jpg", "Holiday03.jpg", "Holiday04.jpg",
                           "Holiday05.jpg", "Holiday06.jpg", "descriptions"}));
    // The line of c.jpg, which another program took away, stays after the
    // series for its picture, which none of the series is.
    EXPECT_EQ(ReadFile(Path("descriptions")), "\nthe red one\nthe green one\nthe white one\nthe "
                                              "black one\nthe yellow one\nthe blue one\n");
    QStringList lines;
    ZuvuroFichiers::ReadDescriptionLines(Folder(), lines);
    EXPECT_EQ(lines.mid(0, 6), (QStringList{"", "the red one", "the green one", "the white one",
                                            "the black one", "the yellow one"}));
    EXPECT_TRUE(record.alerts.isEmpty()) << record.alerts;
}

// Running the rename twice does no more than once: a series that is whole
// keeps its names and its descriptions.
TEST_F(Renaming, ASecondRunOverAWholeSeriesChangesNothing) {
    const SixPictures six = MakeSix([this](const QString &n) { return Path(n); });
    ASSERT_TRUE(RunWorker(Renamer(Folder(), QStringLiteral("Trip"))));
    const QStringList names = Entries(dir.path());
    const QByteArray lines = ReadFile(Path("descriptions"));
    ASSERT_TRUE(RunWorker(Renamer(Folder(), QStringLiteral("Trip"))));
    EXPECT_EQ(Entries(dir.path()), names);
    EXPECT_EQ(ReadFile(Path("descriptions")), lines);
    EXPECT_EQ(record.notifications, QStringList({"Images renamed", "Images renamed"}));
    EXPECT_EQ(six.lineOf.value(Digest(Path("Trip01.jpg"))), QStringLiteral("the red one"));
}

// A rename stopped part-way and then any other command on the folder: the
// pictures on their way are back in the folder before the command counts it,
// each with its own description.
TEST_F(Renaming, EveryCommandOnTheFolderPutsStrayPicturesInPlaceFirst) {
    struct Case {
        const char *name;
        std::function<std::shared_ptr<BatchWorker>()> make;
    } cases[] = {
        {"thumbnails", [] { return std::make_shared<MakeMini>(); }},
        {"creators",
         [] {
             auto w = std::make_shared<ModifyCreator>();
             w->MyCreator = QStringLiteral("ttxt");
             return w;
         }},
        {"restore", [] { return std::make_shared<RestoreAllImages>(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        const SixPictures six = MakeSix([this](const QString &n) { return Path(n); });
        std::vector<ZuvuroFichiers::RenameJournal::Move> moves;
        for (int i = 0; i < 6; ++i)
            moves.push_back({Path(six.names[i]), Path(QStringLiteral("Z%1.jpg").arg(i))});
        {
            auto journal = ZuvuroFichiers::RenameJournal::Begin(Folder(), moves);
            ASSERT_TRUE(journal);
            for (size_t step = 0; step < 3; ++step)
                ASSERT_TRUE(journal->Leave(step));
        }
        ASSERT_TRUE(QFileInfo::exists(Path(".vignora-renaming")));
        auto worker = c.make();
        worker->MyImagesFolder = Folder();
        ASSERT_TRUE(RunWorker(worker));
        EXPECT_FALSE(QFileInfo::exists(Path(".vignora-renaming")));
        QStringList pictures = Entries(dir.path()).filter(QStringLiteral(".jpg"));
        ASSERT_EQ(pictures.size(), 6) << pictures.join(' ').toStdString();
        QStringList lines;
        ZuvuroFichiers::ReadDescriptionLines(Folder(), lines);
        const std::vector<Ref<FolderItem>> order = ZuvuroFichiers::PicturesInReaderOrder(Folder());
        ASSERT_EQ(order.size(), 6u);
        for (size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(lines.value(int(i)), six.lineOf.value(Digest(order[i]->NativePath())))
                << order[i]->Name().toStdString();
    }
}

// Pictures that left between the work list and the record: one removed by
// another program, one whose name another file took. The record keeps one
// move per picture all the same: the file at the name is never moved as the
// picture, the others all reach their names, each with its line, and the
// record's folder is gone once it ends. (A record that dropped the gone
// picture's move gave every later picture the move of the next one.)
TEST_F(Renaming, PicturesGoneBeforeTheRecordLeaveTheOthersToTheirNames) {
    const SixPictures six = MakeSix([this](const QString &n) { return Path(n); });
    std::vector<ZuvuroFichiers::RenameJournal::Move> moves;
    for (int i = 0; i < 6; ++i)
        moves.push_back({Path(six.names[i]), Path(QStringLiteral("Holiday%1.jpg").arg(i + 1)),
                         ZuvuroFichiers::IdentityOf(Path(six.names[i]))});
    // Read as opening the folder reads it.
    ASSERT_EQ(ZuvuroFichiers::FolderDescriptions(Folder(), {.Remember = true}).Outcome(),
              ZuvuroFichiers::DescriptionsRead::Read);
    const QByteArray d = Digest(Path("d.jpg"));
    ASSERT_TRUE(QFile::remove(Path("c.jpg")));
    ASSERT_TRUE(QFile::rename(Path("d.jpg"), Path("d-kept.jpg")));
    ASSERT_TRUE(MakeImage(Path("d.jpg"), 8, 8, QStringLiteral("xc:gray")));
    const QByteArray newcomer = Digest(Path("d.jpg"));

    auto journal = ZuvuroFichiers::RenameJournal::Begin(Folder(), moves);
    ASSERT_TRUE(journal);
    for (size_t i = 0; i < moves.size(); ++i)
        EXPECT_EQ(journal->Leave(i), i != 2 && i != 3) << i;
    for (size_t i = 0; i < moves.size(); ++i)
        EXPECT_EQ(journal->Arrive(i), i != 2 && i != 3) << i;
    ASSERT_TRUE(journal->Conclude());
    EXPECT_TRUE(journal->Conclude()) << "once ended, it stays ended";

    EXPECT_EQ(Entries(dir.path()),
              (QStringList{"Holiday1.jpg", "Holiday2.jpg", "Holiday5.jpg", "Holiday6.jpg",
                           "d-kept.jpg", "d.jpg", "descriptions"}));
    EXPECT_EQ(Digest(Path("d.jpg")), newcomer);
    EXPECT_EQ(Digest(Path("d-kept.jpg")), d);
    QStringList lines;
    ZuvuroFichiers::ReadDescriptionLines(Folder(), lines);
    const std::vector<Ref<FolderItem>> order = ZuvuroFichiers::PicturesInReaderOrder(Folder());
    // (Whose line the pictures another program changed get is the reading's
    // matter, not the run's.)
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i]->Name().startsWith("Holiday")) {
            EXPECT_EQ(lines.value(int(i)), six.lineOf.value(Digest(order[i]->NativePath())))
                << order[i]->Name().toStdString();
        }
}

// The user's descriptions typed while the run renames the pictures (the
// list names a picture on its way by the name it left) are the ones the
// run writes with the new names at its end.
TEST_F(Renaming, DescriptionsTypedDuringTheRunEndWithTheNewNames) {
    const SixPictures six = MakeSix([this](const QString &n) { return Path(n); });
    std::vector<ZuvuroFichiers::RenameJournal::Move> moves;
    for (int i = 0; i < 6; ++i)
        moves.push_back({Path(six.names[i]), Path(QStringLiteral("Trip%1.jpg").arg(i + 1))});
    auto journal = ZuvuroFichiers::RenameJournal::Begin(Folder(), moves);
    ASSERT_TRUE(journal);
    for (size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(journal->Leave(i));
    // a.jpg is on its way, d.jpg still at its name.
    EXPECT_TRUE(ZuvuroFichiers::RenameJournal::TakeLines(
        Folder(), {{Path("a.jpg"), QStringLiteral("red, typed")},
                   {Path("d.jpg"), QStringLiteral("white, typed")}}));
    for (size_t i = 3; i < 6; ++i)
        ASSERT_TRUE(journal->Leave(i));
    for (size_t i = 0; i < 6; ++i)
        ASSERT_TRUE(journal->Arrive(i));
    ASSERT_TRUE(journal->Conclude());
    EXPECT_EQ(ReadFile(Path("descriptions")), "red, typed\nthe green one\nthe blue one\n"
                                              "white, typed\nthe black one\nthe yellow one\n");
    EXPECT_FALSE(ZuvuroFichiers::RenameJournal::TakeLines(Folder(), {}))
        << "no run at work any more";
}

// A folder moved while a run renames its pictures (the run then stops) takes
// the record and the pictures on their way along: the next reading of the
// folder where it now is puts each picture at its name, with its line.
TEST_F(Renaming, AFolderMovedPartWayIsPutRightWhereItNowIs) {
    const QString photos = Path("Photos"), moved = Path("Moved");
    ASSERT_TRUE(QDir().mkpath(photos));
    const SixPictures six = MakeSix([&](const QString &n) { return photos + "/" + n; });
    std::vector<ZuvuroFichiers::RenameJournal::Move> moves;
    for (int i = 0; i < 6; ++i)
        moves.push_back(
            {photos + "/" + six.names[i], photos + QStringLiteral("/Trip%1.jpg").arg(i)});
    {
        auto journal = ZuvuroFichiers::RenameJournal::Begin(Item(photos), moves);
        ASSERT_TRUE(journal);
        for (size_t i = 0; i < 4; ++i)
            ASSERT_TRUE(journal->Leave(i));
        ASSERT_TRUE(journal->Arrive(0));
    }
    ASSERT_TRUE(QDir().rename(photos, moved));
    ZuvuroFichiers::RenameJournal::CompleteUnfinished(Item(moved));
    EXPECT_FALSE(QFileInfo::exists(moved + "/.vignora-renaming"));
    EXPECT_EQ(Entries(moved), (QStringList{"Trip0.jpg", "Trip1.jpg", "Trip2.jpg", "Trip3.jpg",
                                           "descriptions", "e.jpg", "f.jpg"}));
    QStringList lines;
    ZuvuroFichiers::ReadDescriptionLines(Item(moved), lines);
    const std::vector<Ref<FolderItem>> order = ZuvuroFichiers::PicturesInReaderOrder(Item(moved));
    ASSERT_EQ(order.size(), 6u);
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(lines.value(int(i)), six.lineOf.value(Digest(order[i]->NativePath())))
            << order[i]->Name().toStdString();
}
