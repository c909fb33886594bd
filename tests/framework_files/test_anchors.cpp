// The folders a run holds open: what the run writes reaches them from their
// descriptors, so that a link, a move, a removal or another folder put in
// their place after they were taken is seen, and nothing lands elsewhere.
#include "FilesTestSupport.h"
#include "framework/core/Exceptions.h"
#include "framework/core/RunContext.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderAnchor.h"
#include "framework/files/FolderItem.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <sys/stat.h>

using namespace FilesTest;

namespace {

// Every entry under folder, as find(1) lists them, relative to it.
QStringList Listed(const QString &folder) {
    QByteArray out;
    if (TestSupport::Run("find", {folder, "-mindepth", "1", "-printf", "%P\\n"}, &out) != 0)
        return {"(find failed)"};
    QStringList names = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

void Shell(const QString &command) {
    ASSERT_EQ(TestSupport::Run("sh", {"-c", command}), 0) << command.toStdString();
}

class Anchors : public ::testing::Test {
  protected:
    void SetUp() override {
        photos = scratch.path("Photos");
        outside = scratch.path("Outside");
        ASSERT_TRUE(QDir().mkpath(photos + "/html"));
        ASSERT_TRUE(QDir().mkpath(outside));
        writeFile(photos + "/p1.jpg", "first picture");
        writeFile(photos + "/p2.jpg", "second picture");
        writeFile(photos + "/descriptions", "a line\n");
        writeFile(outside + "/theirs.txt", "somebody else's\n");
        places = Files::RunPlaces::Take(photos);
        ASSERT_TRUE(places);
        places->HoldFolder(photos + "/html", photos + "/html");
        places->HoldFolder(photos + "/mini", photos + "/mini");
        places->HoldFile(photos + "/descriptions", photos + "/descriptions");
    }

    // What the run sees: nothing (""), the folder that went ("gone: path")
    // or the link put at a place ("link: path -> target").
    QString Seen() const {
        try {
            places->ThrowIfGone();
        } catch (const LinkInTheWayException &e) {
            return "link: " + e.Path() + " -> " + e.Target();
        } catch (const FolderGoneException &e) {
            return "gone: " + e.Path();
        }
        return {};
    }

    // A write of the run, as the run's writers make it.
    bool Writes(const QString &path) {
        const RunContext::Scope current(places);
        return Files::ReplaceFileContent(path, "new content\n");
    }

    Scratch scratch;
    QString photos, outside;
    std::shared_ptr<Files::RunPlaces> places;
};

} // namespace

TEST_F(Anchors, AFolderAsTheRunTookItWritesWhereItIs) {
    EXPECT_EQ(Seen(), "");
    EXPECT_TRUE(places->StillThere());
    EXPECT_TRUE(Writes(photos + "/html/page.html"));
    EXPECT_TRUE(Writes(photos + "/index.html"));
    EXPECT_TRUE(Writes(photos + "/descriptions"));
    EXPECT_EQ(readFile(photos + "/html/page.html"), "new content\n");
    // What the run itself wrote or replaced is no folder going.
    EXPECT_EQ(Seen(), "");
}

namespace {

struct Change {
    const char *name;
    std::function<void(const QString &photos, const QString &outside)> make;
    // What the run then says, with {photos} and {outside} filled in.
    QString seen;
    // Where the run then tries to write, below the picture folder.
    QString write;
    // The folders whose entries must not change, below the scratch folder.
    QStringList untouched;
};

void PrintTo(const Change &c, std::ostream *os) {
    *os << c.name;
}

const Change kChanges[] = {
    {"SubfolderSwappedForALink",
     [](const QString &p, const QString &o) {
         Shell("mv '" + p + "/html' '" + p + "/html.aside' && ln -s '" + o + "' '" + p + "/html'");
     },
     "link: {photos}/html -> {outside}",
     "html/page.html",
     {"Outside", "Photos/html.aside"}},
    {"DescriptionsSwappedForALink",
     [](const QString &p, const QString &o) {
         Shell("rm '" + p + "/descriptions' && ln -s '" + o + "/theirs.txt' '" + p +
               "/descriptions'");
     },
     "link: {photos}/descriptions -> {outside}/theirs.txt",
     "descriptions",
     {"Outside"}},
    {"FolderMoved",
     [](const QString &p, const QString &) { Shell("mv '" + p + "' '" + p + ".moved'"); },
     "gone: {photos}",
     "index.html",
     {"Photos.moved"}},
    {"FolderRemovedItsInodeHeld",
     [](const QString &p, const QString &) { Shell("rm -rf '" + p + "'"); },
     "gone: {photos}",
     "index.html",
     {}},
    {"FolderEmptied",
     [](const QString &p, const QString &) { Shell("find '" + p + "' -mindepth 1 -delete"); },
     "gone: {photos}",
     "index.html",
     {"Photos"}},
    {"FolderReplacedByAnother",
     [](const QString &p, const QString &) {
         Shell("mv '" + p + "' '" + p + ".old' && mkdir -p '" + p + "/html' && echo x > '" + p +
               "/p1.jpg'");
     },
     "gone: {photos}",
     "html/page.html",
     {"Photos", "Photos.old"}},
    // As rm -rf of the folder leaves it for a moment, children first.
    {"SubfolderRemoved",
     [](const QString &p, const QString &) { Shell("rm -rf '" + p + "/html'"); },
     "gone: {photos}",
     "html/page.html",
     {"Photos"}},
    {"SubfolderReplacedByAnother",
     [](const QString &p, const QString &) {
         Shell("mv '" + p + "/html' '" + p + "/html.old' && mkdir '" + p + "/html'");
     },
     "gone: {photos}/html",
     "html/page.html",
     {"Photos/html", "Photos/html.old"}},
};

class AnchorsAfterAChange : public Anchors, public ::testing::WithParamInterface<Change> {};

} // namespace

// The change is seen, the write is refused, and nothing lands anywhere: not
// where a link leads, not in the folder moved away, not in one put in place.
TEST_P(AnchorsAfterAChange, IsSeenAndTakesNoWrite) {
    const Change &c = GetParam();
    c.make(photos, outside);
    std::vector<QStringList> before;
    for (const QString &folder : c.untouched)
        before.push_back(Listed(scratch.path(folder)));
    const QByteArray theirs = readFile(outside + "/theirs.txt");
    QString expected = c.seen;
    expected.replace("{photos}", photos).replace("{outside}", outside);
    EXPECT_EQ(Seen(), expected);
    EXPECT_FALSE(places->StillThere());
    EXPECT_FALSE(Writes(photos + "/" + c.write));
    {
        // Nor is a folder made where the write would go.
        const RunContext::Scope current(places);
        const QString folder = QFileInfo(photos + "/" + c.write).path();
        if (folder != photos) {
            EXPECT_FALSE(FolderItem(folder + "/sub").CreateAsFolder());
        }
    }
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Listed(scratch.path(c.untouched[i])), before[i]) << c.untouched[i].toStdString();
    EXPECT_EQ(readFile(outside + "/theirs.txt"), theirs);
    EXPECT_EQ(Listed(outside), QStringList{"theirs.txt"});
}

INSTANTIATE_TEST_SUITE_P(Changes, AnchorsAfterAChange, ::testing::ValuesIn(kChanges),
                         TestSupport::NameOfCase());

// A place the run did not find is made once it is needed; one it found is
// never made anew once it went, and a link put where it is to be made is
// neither followed nor taken away.
TEST_F(Anchors, APlaceIsMadeOnlyWhereTheRunDidNotFindIt) {
    ASSERT_TRUE(places->MakeFolder(photos + "/mini"));
    EXPECT_TRUE(QFileInfo(photos + "/mini").isDir());
    EXPECT_TRUE(places->MakeFolder(photos + "/mini")); // there: nothing more
    EXPECT_TRUE(Writes(photos + "/mini/p1.jpg"));

    Shell("rm -rf '" + photos + "/html'");
    EXPECT_THROW(places->MakeFolder(photos + "/html"), FolderGoneException);
    EXPECT_FALSE(QFileInfo::exists(photos + "/html"));

    const auto again = Files::RunPlaces::Take(photos);
    again->HoldFolder(photos + "/movies", photos + "/movies");
    ASSERT_TRUE(QFile::link(outside, photos + "/movies"));
    try {
        again->MakeFolder(photos + "/movies");
        ADD_FAILURE() << "a link was taken for the folder";
    } catch (const LinkInTheWayException &e) {
        EXPECT_EQ(e.Path(), photos + "/movies");
        EXPECT_EQ(e.Target(), outside);
    }
    EXPECT_TRUE(QFileInfo(photos + "/movies").isSymLink());
    EXPECT_EQ(Listed(outside), QStringList{"theirs.txt"});
    // Outside the run's places the folder is not its to make.
    EXPECT_FALSE(again->MakeFolder(scratch.path("Elsewhere")));
}

// Whatever the program itself does to the folder's entries, in the run or
// from elsewhere, is no folder going: its pictures renamed, moved into a
// folder of its own and back, its descriptions rewritten, a place removed
// and made again.
TEST_F(Anchors, TheProgramsOwnChangesAreNotTheFolderGoing) {
    {
        const RunContext::Scope current(places);
        FolderItem one(photos + "/p1.jpg"), two(photos + "/p2.jpg");
        ASSERT_TRUE(FolderItem(photos + "/.renaming").CreateAsFolder());
        ASSERT_TRUE(one.MoveFileTo(MakeRef<FolderItem>(photos + "/.renaming/0")));
        ASSERT_TRUE(two.SetName("Trip2.jpg"));
        ASSERT_TRUE(FolderItem(photos + "/descriptions").Delete());
        ASSERT_TRUE(FolderItem(photos + "/html").Delete());
        EXPECT_EQ(Seen(), "");
        ASSERT_TRUE(places->MakeFolder(photos + "/html"));
        ASSERT_TRUE(one.MoveFileTo(MakeRef<FolderItem>(photos + "/Trip1.jpg")));
        ASSERT_TRUE(FolderItem(photos + "/.renaming").Delete());
    }
    // From the main context, as the browser window's own edits come.
    ASSERT_TRUE(FolderItem(photos + "/Trip1.jpg").Delete());
    ASSERT_TRUE(FolderItem(photos + "/Trip2.jpg").Delete());
    EXPECT_EQ(Seen(), "");
    EXPECT_EQ(Listed(photos), QStringList{"html"});
}

// Under the run's places a link is followed only back among them: the one
// the run was allowed (the descriptions file led elsewhere) and one that
// leads inside; a link out of them takes nothing.
TEST_F(Anchors, ALinkIsFollowedOnlyAmongTheRunsPlaces) {
    ASSERT_TRUE(QFile::link(outside + "/theirs.txt", photos + "/out.txt"));
    ASSERT_TRUE(QFile::link("html/inside.txt", photos + "/in.txt"));
    ASSERT_TRUE(QFile::remove(photos + "/descriptions"));
    ASSERT_TRUE(QFile::link(outside + "/lines.txt", photos + "/descriptions"));
    writeFile(outside + "/lines.txt", "old lines\n");
    const auto run = Files::RunPlaces::Take(photos);
    run->HoldFile(photos + "/descriptions", outside + "/lines.txt");
    const RunContext::Scope current(run);
    EXPECT_TRUE(Files::ReplaceFileContent(photos + "/descriptions", "new lines\n"));
    EXPECT_EQ(readFile(outside + "/lines.txt"), "new lines\n");
    EXPECT_TRUE(QFileInfo(photos + "/descriptions").isSymLink());
    EXPECT_TRUE(Files::ReplaceFileContent(photos + "/in.txt", "inside\n"));
    EXPECT_EQ(readFile(photos + "/html/inside.txt"), "inside\n");
    EXPECT_FALSE(Files::ReplaceFileContent(photos + "/out.txt", "out\n"));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(readFile(outside + "/theirs.txt"), "somebody else's\n");
    // Another link in place of the allowed one is not it.
    ASSERT_TRUE(QFile::remove(photos + "/descriptions"));
    ASSERT_TRUE(QFile::link(outside + "/theirs.txt", photos + "/descriptions"));
    EXPECT_FALSE(Files::ReplaceFileContent(photos + "/descriptions", "lines\n"));
    EXPECT_EQ(readFile(outside + "/theirs.txt"), "somebody else's\n");
}

// Outside a run the new file's folder is held where its path led when it
// was made: a link put on the way meanwhile takes nothing.
TEST(ReplacementFile, KeepsToTheFolderItsPathLedTo) {
    Scratch s;
    ASSERT_TRUE(QDir().mkpath(s.path("docs")));
    ASSERT_TRUE(QDir().mkpath(s.path("elsewhere")));
    Files::ReplacementFile file(s.path("docs/notes.txt"));
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(file.Write("text\n"));
    ASSERT_TRUE(QDir().rename(s.path("docs"), s.path("docs.aside")));
    ASSERT_TRUE(QFile::link(s.path("elsewhere"), s.path("docs")));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(Listed(s.path("elsewhere")), QStringList{});
    EXPECT_EQ(Listed(s.path("docs.aside")), QStringList{});
}
