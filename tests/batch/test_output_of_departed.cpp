// Commands whose output names a picture (its thumbnail, its icon, its frames
// in the movie) while another program takes that picture away once the
// output is made: no command posts its notice of success over output that
// shows a picture that is gone. What can be taken back goes (the thumbnail,
// the icon left at the picture's former name), and the notice stays; what
// cannot (the movie's frames) withholds the notice. Either way the alert
// names the picture once for what became of it.
#include "BatchTestSupport.h"
#include "DiskHooks.h"
#include "TestSupport.h"
#include "batch/CompressionDialog.h"
#include "batch/CustomIcons.h"
#include "batch/MakeMini.h"
#include "batch/MakeMovie.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "tests/support/GuiHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

using namespace BatchTest;

namespace {

template <class W> std::shared_ptr<Thread> Worker(const Ref<FolderItem> &folder) {
    auto w = std::make_shared<W>();
    w->MyImagesFolder = folder;
    return w;
}

struct Command {
    const char *name;
    std::function<std::shared_ptr<Thread>(const Ref<FolderItem> &folder)> make;
    // The file (relative to the folder) whose arrival shows the picture
    // p1.jpg in the output.
    std::function<bool(const QString &file)> shows;
    const char *dialog; // answered when the run asks (the movie's compression)
    const char *success;
    bool takenBack; // the output of the picture can be taken back
    // What of the output is left when it was taken back (relative paths).
    QStringList gone;
};

const Command kCommands[] = {
    {"MakeThumbnails",
     Worker<MakeMini>,
     [](const QString &file) { return file.startsWith("mini/p1"); },
     nullptr,
     "Thumbs created",
     true,
     {"mini/p1small.jpg"}},
    {"MakeIcons",
     Worker<MakeIconsNew>,
     [](const QString &file) { return file == "._p1.jpg"; },
     nullptr,
     "All icons created",
     true,
     {"._p1.jpg"}},
    {"MakeIconsThenTheNext",
     Worker<MakeIconsNew>,
     [](const QString &file) { return file == "._p2.jpg"; },
     nullptr,
     "All icons created",
     true,
     {"._p1.jpg"}},
    {"MakeMovie",
     Worker<MakeMovie>,
     [](const QString &file) { return file == "Movies/Trip.mov"; },
     "OK",
     "Quicktime movie created",
     false,
     {}},
};

struct Departure {
    const char *name;
    std::function<void(const QString &folder)> make;
    const char *said;
};

const Departure kDepartures[] = {
    {"MovedToTheTrash",
     [](const QString &folder) { ASSERT_TRUE(QFile::moveToTrash(folder + "/p1.jpg")); },
     "no longer in the folder"},
    {"RenamedByAnotherProgram",
     [](const QString &folder) {
         ASSERT_TRUE(QFile::rename(folder + "/p1.jpg", folder + "/q1.jpg"));
     },
     "renamed \"q1.jpg\""},
};

struct Case {
    std::string name;
    const Command *command;
    const Departure *departure;
};

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Command &c : kCommands)
        for (const Departure &d : kDepartures)
            cases.push_back({std::string(c.name) + "_" + d.name, &c, &d});
    return cases;
}

class OutputOfDeparted : public BatchFixture, public ::testing::WithParamInterface<Case> {};

} // namespace

TEST_P(OutputOfDeparted, NoNoticeOfSuccessShowsAPictureThatIsGone) {
    const Case &c = GetParam();
    const QString trip = Path("Trip");
    ASSERT_TRUE(QDir().mkpath(trip));
    for (const char *name : {"p0.jpg", "p1.jpg", "p2.jpg"})
        ASSERT_TRUE(MakeImage(trip + "/" + name, 64, 48));
    ZuvuroStrings::QuicktimeDuration = 0;
    ZuvuroStrings::QuicktimeFramePerEffect = "0";
    {
        TestSupport::OnFirstRename shown(
            trip,
            [&](const QString &to) { return c.command->shows(QDir(trip).relativeFilePath(to)); },
            [&] { c.departure->make(trip); });
        std::shared_ptr<TestSupport::DialogAnswer> dialog;
        if (c.command->dialog)
            dialog = TestSupport::AnswerNextDialog(c.command->dialog, 20000);
        ASSERT_TRUE(RunWorker(c.command->make(Item(trip)), 120000));
        ASSERT_TRUE(shown.Fired()) << "the output of p1.jpg never landed";
    }
    for (const QString &file : c.command->gone)
        EXPECT_FALSE(QFileInfo::exists(trip + "/" + file)) << file.toStdString() << " left behind";
    EXPECT_EQ(record.notifications.contains(c.command->success), c.command->takenBack)
        << record.notifications.join(", ").toStdString();
    const QString said = record.alerts.join("\n");
    EXPECT_EQ(said.count(trip + "/p1.jpg: "), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(trip + "/p1.jpg: " + c.departure->said)) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, OutputOfDeparted, ::testing::ValuesIn(AllCases()),
                         TestSupport::NameOfCase());
