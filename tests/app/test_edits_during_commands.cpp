// The user goes on working while a command runs: every command that works
// on the open folder's pictures, against each edit of the picture list made
// with the window's own gestures at three moments of the run. Whatever the
// edit, the command ends with its notice (and at most its one alert, naming
// a picture that left for what happened to it), every picture is whole in
// the folder or in the Trash (sha256sum), the rename record's folder is gone,
// a description typed meanwhile is kept, and the list names files that are
// there.
//
// A moment is the k-th step of the command: a progress value it shows or a
// file it puts in place in the folder (the disk stand-in's hook). The steps
// of an undisturbed run of the same command on the same folder give the
// early, middle and late moments. Make pages has two more, in the phases
// that write the gallery: just after its first picture page is put in
// place, and just after its first index page (of three). After every run of
// make pages the gallery is checked as a visitor finds it
// (tests/support/gallery_links.py): no page leads to a file that is not
// there, no page or thumbnail is left behind, every picture of the folder
// is in it, and the picture that left is named for what became of it or,
// renamed by the program, published whole under its new name.
#include "BrowserTestSupport.h"
#include "app/CommandQueue.h"
#include "app/VignoraApp.h"
#include "batch/BatchWorker.h"
#include "core/host/CommandSender.h"
#include "core/host/HostServices.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/ImageList.h"
#include "core/images/ReadOrigin.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/PixelWork.h"
#include "framework/threads/Thread.h"
#include "framework/ui/ListBox.h"
#include "persistence/DocumentCommands.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/KeptSettings.h"
#include "tests/support/ListGestures.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QThreadPool>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>

extern "C" void vg_disk_on_rename(const char *folder,
                                  void (*hook)(const char *from, const char *to, void *data),
                                  void *data);

namespace {

// The program's own host services, with the command's steps counted: its
// progress values (the folder reader's are not the command's) and, through
// the disk stand-in, the files it puts in place under the folder. At step
// `moment` the gesture is queued for the event loop, where the user's hand
// comes in between two steps of the run.
class MomentHost : public HostServices {
  public:
    MomentHost(HostServices &inner, const QString &folder)
        : inner_(inner), folder_(QDir::cleanPath(folder)) {
        vg_disk_on_rename(QFile::encodeName(folder).constData(), &MomentHost::Landed, this);
    }
    ~MomentHost() override { vg_disk_on_rename(nullptr, nullptr, nullptr); }

    std::atomic<int> steps{0};
    int moment = -1; // none: an undisturbed run, counted
    // Or the moment is the first file the run puts in place that this takes
    // (its path under the folder), on whichever thread puts it there.
    std::function<bool(const QString &path)> lands;
    std::function<void()> gesture;
    std::atomic<bool> gesturing{false};
    // Each progress value the command shows, on its fiber, before the step
    // is counted: a test that picks its moment by what the run shows.
    std::function<void(int value)> shown;

    void FixValueProgress(int value) override {
        Due();
        inner_.FixValueProgress(value);
        if (Thread::Current() && !dynamic_cast<ReadOrigin *>(Thread::Current())) {
            if (shown)
                shown(value);
            Step();
        }
        Due();
    }
    // The gesture comes in now, before the run shows anything more.
    void Post() {
        if (posted.exchange(true))
            return;
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                gesture();
                done = true;
            },
            Qt::QueuedConnection);
    }
    void FixMaxProgress(int m) override {
        Due();
        inner_.FixMaxProgress(m);
    }
    void FixNullProgress() override {
        Due();
        inner_.FixNullProgress();
    }
    void FixProgressWork(const QString &w) override { inner_.FixProgressWork(w); }
    void FixWindowName(const QString &t) override { inner_.FixWindowName(t); }
    void SetTheDocWindowModified(bool m) override { inner_.SetTheDocWindowModified(m); }
    Ref<Window> MainWindow() override { return inner_.MainWindow(); }
    void FocusPictureList() override { inner_.FocusPictureList(); }
    void ResizeThenRefreshPicture() override { inner_.ResizeThenRefreshPicture(); }
    void RefreshSettingsWindow() override { inner_.RefreshSettingsWindow(); }
    void RefreshHTMLPreview() override { inner_.RefreshHTMLPreview(); }
    void InitWindow(bool k) override { inner_.InitWindow(k); }
    void ShowRecentDocuments() override { inner_.ShowRecentDocuments(); }
    void ShowRecentFolders() override { inner_.ShowRecentFolders(); }
    bool SendCommand(const QString &c, const QString &i, const QHash<QString, QString> &p,
                     QString *why) override {
        return inner_.SendCommand(c, i, p, why);
    }
    QString CommandName(const QString &id) override { return inner_.CommandName(id); }

  private:
    // On whichever thread puts the file in place: the program's or the pool's.
    static void Landed(const char *, const char *to, void *data) {
        auto *self = static_cast<MomentHost *>(data);
        if (self->gesturing)
            return;
        self->Step();
        if (self->lands && self->lands(self->Under(QString::fromLocal8Bit(to))))
            self->Post();
    }
    QString Under(const QString &path) const {
        return path.startsWith(folder_ + QLatin1Char('/')) ? path.mid(folder_.size() + 1) : path;
    }
    void Step() {
        if (++steps == moment && gesture)
            Post();
    }
    // The run shows no further progress (nor its end) until the hand has
    // come in, however busy the machine: the fiber gives way meanwhile, as
    // at any of its yields. (Never inside a file's rename, where the run
    // gives no way, nor on the pixel pool, which the hand may need.)
    void Due() {
        if (OnFiber())
            while (posted && !done)
                Yield();
    }
    std::atomic<bool> posted{false};
    std::atomic<bool> done{false};
    HostServices &inner_;
    const QString folder_;
    // A gesture still queued when the host goes is dropped with it.
    QObject context_;
};

struct Command {
    const char *name;
    const char *code;
    const char *text; // its "NAME"
    const char *notice;
    const char *place;
};

const Command kCommands[] = {
    {"make_pages", "MKPG", nullptr, "Make all completed", "MKALHT"},
    {"rename", "RIMG", "Trip", "Images renamed", "CHNMIM"},
    {"resize", "RSZI", nullptr, "All images resized", "RSZIMG"},
    {"watermark", "MKCP", "Vignora", "Copyrights inserted into images", "MAKCOP"},
    {"icons", "MKIC", nullptr, "All icons created", "MKICNW"},
    {"movie", "MKQT", nullptr, "Quicktime movie created", "MAKMOV"},
};

class EditsDuringCommands;

struct Change {
    const char *name;
    std::function<void(EditsDuringCommands &)> make;
    // The words the run's alert gives the picture when it left first.
    const char *named;
    bool movesAFile; // a rename run refuses it for its pictures
    // A line the descriptions file holds afterwards.
    const char *kept = nullptr;
    // The name the program gave the picture, which a gallery may show it by.
    const char *newName = nullptr;
};

struct Moment {
    const char *name;
    int sixths; // of the undisturbed run's steps; 0: the first step
    // The run has taken its pictures by then, so that one that leaves is
    // the run's to name (make pages' first step is the banner its start puts
    // in place before the run takes them).
    bool taken = true;
    // Make pages' phases: the moment is the first file the run puts in
    // place that lands takes (its path under the folder); the phase has
    // still to put last in place then.
    bool (*lands)(const QString &path) = nullptr;
    const char *last = nullptr;
};
const Moment kMoments[] = {{"early", 0, false}, {"middle", 3}, {"late", 5}};

bool FirstPicturePage(const QString &path) {
    return path.startsWith("html/") && path.endsWith(".html") && !path.contains("Slideshow");
}
bool FirstIndexPage(const QString &path) {
    return path == "index.html";
}
// With four pictures an index page, the run writes two more after the first.
constexpr int kPerIndexPage = 4;
const Moment kPageMoments[] = {{"pages", -1, true, FirstPicturePage, "html/p11.html"},
                               {"index", -1, true, FirstIndexPage, "index3.html"}};

struct Case {
    std::string name;
    const Command *command;
    const Change *change;
    const Moment *moment;
};

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

// The picture the edits work on: the next to last row, a JPEG the commands
// come to late in their runs.
constexpr int kPictures = 12;
constexpr int kRow = kPictures - 2;

class EditsDuringCommands : public BrowserTest::Fixture,
                            public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        BrowserTest::Fixture::SetUp();
        if (::testing::Test::IsSkipped())
            return;
        for (const char *tool : {"sha256sum", "find", "python3"})
            if (!TestSupport::HasTool(QString::fromLatin1(tool)))
                GTEST_SKIP() << tool << " is not installed";
        ZuvuroErreurs::SetNotificationSink(
            [this](const QString &name, const QString &, const QString &) { notices << name; });
        BatchTools::SetLauncher([this](const QString &path) { launched << path; });
        other_ = Home() + "/Elsewhere/";
        ASSERT_TRUE(QDir().mkpath(other_));
        TestSupport::MakePicture(other_ + "x.jpg", 40, 30);
        TestSupport::MakePicture(other_ + "y.jpg", 40, 30);
    }
    void TearDown() override {
        BatchTools::SetLauncher(nullptr);
        BrowserTest::Fixture::TearDown();
    }

    // The folder as every run finds it: twelve pictures of their own
    // colours, each with its description.
    void MakeFolder() {
        QDir(Photos()).removeRecursively();
        QDir(DataHome() + "/Trash").removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Photos()));
        QByteArray lines;
        for (int i = 0; i < kPictures; ++i) {
            QImage image(96, 72, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 30, 200, 220));
            const QString name = i == 2 ? QStringLiteral("c%1.png").arg(i, 2, 10, QChar('0'))
                                        : QStringLiteral("p%1.jpg").arg(i, 2, 10, QChar('0'));
            ASSERT_TRUE(image.save(Photo(name), i == 2 ? "PNG" : "JPEG", 90));
            lines += "line " + QByteArray::number(i) + "\n";
        }
        TestSupport::WriteFile(Photo("descriptions"), lines);
    }
    // The folder read afresh: another one first, as the list may show it
    // from the run before.
    void OpenPhotos() {
        answers = {0, 0, 0, 0}; // the document the run modified is not saved
        DialogPrev()->ListBoxFolder->Go2Folder(other_, true);
        ASSERT_TRUE(TestSupport::WaitUntil([&] {
            return !ZuvuroFichiers::ListRebuildRunning() &&
                   ItemNames() == QStringList({"x.jpg", "y.jpg"});
        }));
        DialogPrev()->ListBoxFolder->Go2Folder(Photos(), true);
        QStringList names = QDir(Photos()).entryList({"*.jpg", "*.png"}, QDir::Files);
        ASSERT_TRUE(TestSupport::WaitUntil([&] {
            return !ZuvuroFichiers::ListRebuildRunning() && ItemNames() == names &&
                   ListNames() == names;
        })) << ItemNames().join(",").toStdString();
    }
    bool Ended(const QString &folder) {
        return TestSupport::WaitUntil(
            [&] { return CommandQueue::Pending(folder) == 0 && Thread::ActiveCount() == 0; },
            120000);
    }

    // Runs the command on the open folder, the gesture at step moment
    // (none when negative); the steps it took.
    int RunCommand(const Command &command, int moment, std::function<void()> gesture,
                   const std::function<void(MomentHost &)> &prepare = nullptr) {
        const QString folder = ZuvuroFichiers::SelectedFolder->NativePath();
        HostServices &inner = Host();
        MomentHost host(inner, folder);
        host.moment = moment;
        if (prepare)
            prepare(host);
        host.gesture = [&, gesture] {
            landedWhileRunning = CommandQueue::Pending(folder) > 0;
            host.gesturing = true;
            gesture();
            host.gesturing = false;
        };
        InstallHostServices(&host);
        // The movie asks for its compression once it has its pictures.
        std::shared_ptr<TestSupport::DialogAnswer> compression;
        if (QByteArray(command.code) == "MKQT")
            compression = TestSupport::AnswerNextDialog("OK", 60000);
        const bool sent = ZuvuroInterface::SendFolderCommand(
            command.code, ZuvuroFichiers::SelectedFolder, command.text ? "NAME" : QString(),
            command.text ? QString::fromLatin1(command.text) : QString());
        EXPECT_TRUE(sent) << command.code;
        EXPECT_TRUE(Ended(folder)) << "the command ended";
        InstallHostServices(&inner);
        return host.steps;
    }

    // sha256 of every file under folder (links not followed).
    QSet<QByteArray> Sums(const QString &folder) {
        QByteArray out;
        TestSupport::Run("sh", {"-c", "find \"$1\" -type f -exec sha256sum {} +", "sh", folder},
                         &out);
        QSet<QByteArray> sums;
        for (const QByteArray &line : out.split('\n'))
            if (line.size() > 64)
                sums.insert(line.left(64));
        return sums;
    }
    QMap<QString, QByteArray> PictureSums() {
        QMap<QString, QByteArray> sums;
        QByteArray out;
        TestSupport::Run("sh", {"-c", "cd \"$1\" && sha256sum *.jpg *.png", "sh", Photos()}, &out);
        for (const QByteArray &line : out.split('\n'))
            if (line.size() > 66)
                sums.insert(QString::fromUtf8(line.mid(66)), line.left(64));
        return sums;
    }

    // The gallery make pages left, as a visitor finds it: no page leads to a
    // file that is not there, no page or thumbnail is left behind, and every
    // picture of the folder is in it, but the one that left, which the run's
    // own alert names for what became of it (when the run had taken it) or,
    // renamed by the program, the gallery shows whole under its new name.
    void CheckGallery(const Change &change, const QString &picture, const QStringList &own,
                      bool taken = true) {
        const bool named =
            change.named && own.size() == 1 && own[0].contains(picture + ": " + change.named);
        QStringList mayLack;
        if (named && change.newName)
            mayLack << change.newName;
        const QString faults = GalleryFaults(mayLack);
        EXPECT_TRUE(faults.isEmpty()) << "the gallery:\n" << faults.toStdString();
        if (change.named && !named && taken) {
            const bool published = change.newName && QFileInfo::exists(Photo(change.newName)) &&
                                   !faults.contains(change.newName);
            EXPECT_TRUE(published)
                << picture.toStdString() << " is not named \"" << change.named
                << "\" in the run's alert, nor published under a new name; the alerts:\n"
                << alerts.join("\n").toStdString();
        }
    }
    // What tests/support/gallery_links.py finds in the gallery of the
    // folder, one fault a line; mayLack are pictures of the folder the
    // gallery may leave out.
    QString GalleryFaults(const QStringList &mayLack) {
        QStringList args{TestSupport::SourceDir() + "/tests/support/gallery_links.py", Photos()};
        for (const QString &name : mayLack)
            args << "--may-lack" << name;
        QByteArray out, err;
        const int code = TestSupport::Run("python3", args, &out, &err);
        if (code != 0 && out.isEmpty())
            return QStringLiteral("the check did not run (%1): %2")
                .arg(code)
                .arg(QString::fromUtf8(err));
        return QString::fromUtf8(out);
    }

  public:
    ListBox *List() { return DialogPrev()->ListPreview; }
    void Select(int row) { List()->SetListIndex(row); }

    QString other_;
    QStringList notices;
    QStringList launched;
    bool landedWhileRunning = false;
};

const Change kChanges[] = {
    {"trash",
     [](auto &t) {
         t.Select(kRow);
         QTest::keyClick(t.List()->Tree(), Qt::Key_Backspace);
     },
     "moved to the Trash", true},
    {"rename", [](auto &t) { TestSupport::TypeInCell(*t.List(), kRow, 1, "renamed.jpg"); },
     "renamed \"renamed.jpg\"", true, nullptr, "renamed.jpg"},
    {"reorder",
     [](auto &t) {
         t.Select(kRow);
         TestSupport::DragSelectedRowTo(*t.List(), 0);
     },
     nullptr, false},
    {"uncheck", [](auto &t) { TestSupport::ClickCheck(*t.List(), kRow); },
     "unchecked, moved to the skipped folder", true},
    {"description", [](auto &t) { TestSupport::TypeInCell(*t.List(), kRow, 2, "typed meanwhile"); },
     nullptr, false, "typed meanwhile"},
    {"file_new",
     [](auto &t) {
         t.answers = {0, 0, 0}; // nothing saved
         ZuvuroFichiers::NewDoc();
     },
     nullptr, false},
    {"other_folder",
     [](auto &t) {
         t.answers = {0, 0, 0}; // nothing saved
         DialogPrev()->ListBoxFolder->Go2Folder(t.other_, true);
     },
     nullptr, false},
};

bool MakesPages(const Command &command) {
    return QByteArray(command.code) == "MKPG";
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Command &command : kCommands)
        for (const Change &change : kChanges) {
            for (const Moment &moment : kMoments)
                cases.push_back({std::string(command.name) + "_" + change.name + "_" + moment.name,
                                 &command, &change, &moment});
            if (MakesPages(command))
                for (const Moment &moment : kPageMoments)
                    cases.push_back(
                        {std::string(command.name) + "_" + change.name + "_" + moment.name,
                         &command, &change, &moment});
        }
    return cases;
}

TEST_P(EditsDuringCommands, TheCommandEndsTrulyAndEveryPictureStaysWhole) {
    VignoraApp app;
    const Case &c = GetParam();
    const Command &command = *c.command;

    const Moment &at = *c.moment;
    const TestSupport::KeptSettings kept;

    // An undisturbed run gives the moments counted in steps.
    int moment = -1;
    int steps = 0;
    if (!at.lands) {
        ASSERT_NO_FATAL_FAILURE(MakeFolder());
        ASSERT_NO_FATAL_FAILURE(OpenPhotos());
        steps = RunCommand(command, -1, nullptr);
        ASSERT_GE(steps, 6) << "too short a run to come in between";
        ASSERT_TRUE(notices.contains(command.notice)) << notices.join(",").toStdString();
        moment = at.sixths == 0 ? 1 : steps * at.sixths / 6;
    }

    // The same folder again, and the edit at that moment.
    ASSERT_NO_FATAL_FAILURE(MakeFolder());
    ASSERT_NO_FATAL_FAILURE(OpenPhotos());
    const QMap<QString, QByteArray> before = PictureSums();
    ASSERT_EQ(before.size(), kPictures);
    const QString picture = Photo(ZuvuroFichiers::MyImageFiles(kRow)->Chemin->Name());
    alerts.clear();
    notices.clear();
    // Set once the folder is read, which gives the settings their defaults.
    if (at.lands) {
        ZuvuroStrings::LimitImagePage = true;
        ZuvuroStrings::NumberImagePage = kPerIndexPage;
    }
    bool phaseOpen = false;
    RunCommand(
        command, moment,
        [&] {
            phaseOpen = at.last && !QFileInfo::exists(Photo(at.last));
            c.change->make(*this);
        },
        [&](MomentHost &host) { host.lands = at.lands; });
    if (at.lands) {
        ASSERT_TRUE(landedWhileRunning)
            << "the run put no file in place for the " << at.name << " moment before it ended";
        ASSERT_TRUE(phaseOpen) << "the edit came after the run had put " << at.last << " in place";
    } else {
        ASSERT_TRUE(landedWhileRunning)
            << "the edit came after the run, at step " << moment << " of " << steps;
    }

    // Its notice, once; its one alert at most, naming only the picture that
    // left, for what became of it.
    EXPECT_EQ(notices.count(command.notice), 1) << notices.join(",").toStdString();
    const QString heading = QStringLiteral("(%1)|").arg(command.place);
    const QStringList own = alerts.filter(heading);
    EXPECT_LE(own.size(), 1) << alerts.join("\n").toStdString();
    for (const QString &alert : alerts) {
        const bool refused = alert.contains("is being worked on by the command");
        EXPECT_TRUE(alert.contains(heading) || refused) << alert.toStdString();
        EXPECT_FALSE(alert.contains("out of range")) << alert.toStdString();
        EXPECT_FALSE(alert.contains("could not be read")) << alert.toStdString();
        EXPECT_FALSE(alert.contains("no backup copy")) << alert.toStdString();
        if (refused) {
            EXPECT_EQ(QByteArray(command.code), "RIMG") << alert.toStdString();
            EXPECT_TRUE(c.change->movesAFile) << alert.toStdString();
        }
    }
    for (const QString &alert : own) {
        ASSERT_TRUE(c.change->named) << alert.toStdString();
        EXPECT_TRUE(alert.contains(picture + ": " + c.change->named)) << alert.toStdString();
        EXPECT_EQ(alert.count(Photos()), 1) << alert.toStdString();
    }

    // Every picture whole, in the folder (its originals and skipped folders
    // among it) or in the Trash; nothing left on its way to a new name.
    const QSet<QByteArray> after = Sums(Photos()) + Sums(DataHome() + "/Trash");
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_TRUE(after.contains(it.value())) << it.key().toStdString() << " is whole nowhere";
    EXPECT_FALSE(QFileInfo::exists(Photo(".vignora-renaming")));
    if (c.change->kept) {
        EXPECT_TRUE(TestSupport::ReadFile(Photo("descriptions")).contains(c.change->kept))
            << TestSupport::ReadFile(Photo("descriptions")).toStdString();
    }

    // The list names the files that are there.
    for (const auto &item : ZuvuroFichiers::MyImageFiles)
        if (item && item->Chemin) {
            EXPECT_TRUE(item->Chemin->Exists()) << item->Chemin->NativePath().toStdString();
        }
    EXPECT_EQ(ListNames(), ItemNames());

    if (MakesPages(command))
        CheckGallery(*c.change, picture, own, at.taken);
}

INSTANTIATE_TEST_SUITE_P(Table, EditsDuringCommands, ::testing::ValuesIn(AllCases()),
                         TestSupport::NameOfCase());

// Every thread of the pixel pool kept busy until Release: the work handed
// to the pool meanwhile waits behind, in the order it was handed over.
class PoolHeld {
  public:
    PoolHeld() {
        for (int i = 0; i < PixelPool()->maxThreadCount(); ++i)
            PixelPool()->start([state = state_] {
                std::unique_lock lock(state->mutex);
                state->released.wait(lock, [&] { return state->free; });
            });
    }
    ~PoolHeld() { Release(); }
    PoolHeld(const PoolHeld &) = delete;
    PoolHeld &operator=(const PoolHeld &) = delete;
    void Release() {
        std::lock_guard lock(state_->mutex);
        state_->free = true;
        state_->released.notify_all();
    }

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable released;
        bool free = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class EditsDuringHandOver : public EditsDuringCommands {};

// Make pages against each edit that moves the picture's file.
std::vector<Case> HandOverCases() {
    std::vector<Case> cases;
    for (const Change &change : kChanges)
        if (change.movesAFile)
            cases.push_back({std::string(kCommands[0].name) + "_" + change.name, &kCommands[0],
                             &change, nullptr});
    return cases;
}

// Make pages hands each picture's backup and new version to the pool, behind
// the run. The picture moved after the run handed it over, before the pool
// came to it (the pool held from the moment the resize step shows the
// picture until the edit is made): it is named for where it went, like one
// that left before, never as a picture whose backup failed; it is whole
// where it went, and nothing is made under the name it left.
TEST_P(EditsDuringHandOver, APictureMovedBeforeItsBackupIsNamedForWhereItWent) {
    VignoraApp app;
    const Command &command = *GetParam().command;
    const Change &change = *GetParam().change;
    ASSERT_NO_FATAL_FAILURE(MakeFolder());
    ASSERT_NO_FATAL_FAILURE(OpenPhotos());
    const QMap<QString, QByteArray> before = PictureSums();
    const QString name = ZuvuroFichiers::MyImageFiles(kRow)->Chemin->Name();
    ASSERT_TRUE(name.endsWith(".jpg")) << "a picture the pool replaces";
    alerts.clear();
    notices.clear();

    std::unique_ptr<PoolHeld> held;
    bool posted = false;
    bool backedUpBeforeTheEdit = false;
    RunCommand(
        command, -1,
        [&] {
            change.make(*this);
            held->Release();
        },
        [&](MomentHost &host) {
            host.shown = [&](int value) {
                // The resize step's loop, once its originals folder is made.
                if (!held && value == kRow && QFileInfo(Photo("originals")).isDir()) {
                    held = std::make_unique<PoolHeld>();
                } else if (held && !posted && value == kRow + 1) {
                    backedUpBeforeTheEdit = QFileInfo::exists(Photo("originals/" + name));
                    posted = true;
                    host.Post();
                }
            };
        });
    ASSERT_TRUE(posted) << "the resize step never came to the picture";
    ASSERT_TRUE(landedWhileRunning);
    ASSERT_FALSE(backedUpBeforeTheEdit) << "the pool came to the picture before the edit";

    EXPECT_EQ(notices.count(command.notice), 1) << notices.join(",").toStdString();
    for (const QString &alert : alerts) {
        EXPECT_TRUE(alert.contains(QStringLiteral("(%1)|").arg(command.place)))
            << alert.toStdString();
        EXPECT_FALSE(alert.contains("no backup copy")) << alert.toStdString();
    }
    ASSERT_EQ(alerts.size(), 1) << alerts.join("\n").toStdString();
    EXPECT_TRUE(alerts[0].contains(Photo(name) + ": " + change.named)) << alerts[0].toStdString();
    // No backup was made of it: the whole copy is the picture where it went.
    EXPECT_FALSE(QFileInfo::exists(Photo("originals/" + name)));
    EXPECT_TRUE((Sums(Photos()) + Sums(DataHome() + "/Trash")).contains(before.value(name)));
    EXPECT_FALSE(QFileInfo::exists(Photo(name))) << "a file was made under the name it left";
    CheckGallery(change, Photo(name), alerts);
}

INSTANTIATE_TEST_SUITE_P(Table, EditsDuringHandOver, ::testing::ValuesIn(HandOverCases()),
                         TestSupport::NameOfCase());

} // namespace
