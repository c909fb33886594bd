#include "app/AppleEvent.h"
#include "app/CommandBusService.h"
#include "app/CommandStarters.h"
#include "app/CommandTable.h"
#include "app/MenuCommands.h"
#include "app/VignoraApp.h"
#include "batch/BatchWorkers.h"
#include "core/host/CommandSender.h"
#include "core/host/Questions.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "gallery/CopyBckPlane.h"
#include "gallery/CopyCdre.h"
#include "gallery/CopyHome.h"
#include "gallery/CopyNextPrevious.h"
#include "gallery/MakeAllHTML.h"
#include "tests/support/GuiHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <typeinfo>

namespace {

// The class name the compiler gives the worker, as the source spells it.
QString ClassOf(const Thread &worker) {
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> name(
        abi::__cxa_demangle(typeid(worker).name(), nullptr, nullptr, &status), std::free);
    return status == 0 ? QString::fromLatin1(name.get()) : QString();
}

QStringList startedWorkers;
// The started workers with the properties their starters gave them.
QStringList startedWith;
void RecordStart(const QString &className, Thread &worker) {
    // The table, the starters and the scripts know a worker by the name its
    // class gives itself: a class copied from another that kept the other's
    // name would be started and reported as that one.
    EXPECT_EQ(className, ClassOf(worker));
    startedWorkers << className;
    QString folder;
    std::optional<QString> more;
    auto folderOf = [](const Ref<FolderItem> &f) { return f ? f->NativePath() : QString("nil"); };
    if (auto *w = dynamic_cast<MakeAllHTML *>(&worker)) {
        folder = folderOf(w->MyImagesFolder);
        more = QString(w->IsMetaFolder ? "meta" : "plain") +
               (w->MakesThumbnails ? ", thumbnails" : "");
    } else if (auto *w = dynamic_cast<CopyCdre *>(&worker)) {
        folder = folderOf(w->MyImagesFolder);
        more = w->nam;
    } else if (auto *w = dynamic_cast<CopyNextPrevious *>(&worker)) {
        folder = folderOf(w->MyImagesFolder);
        more = w->nam;
    } else if (auto *w = dynamic_cast<CopyBckPlane *>(&worker)) {
        folder = folderOf(w->MyImagesFolder);
    } else if (auto *w = dynamic_cast<CopyHome *>(&worker)) {
        folder = folderOf(w->MyImagesFolder);
    } else if (auto *w = dynamic_cast<ChangeNameImages *>(&worker)) {
        folder = folderOf(w->MyImagesFolder);
        more = w->Reference;
    } else if (auto *w = dynamic_cast<ModifyCreator *>(&worker)) {
        folder = folderOf(w->MyImagesFolder);
        more = w->MyCreator;
    } else if (auto *w = dynamic_cast<MakeCopyright *>(&worker)) {
        folder = folderOf(w->MyImagesFolder);
        more = w->MyCopyright;
    } else if (auto *w = dynamic_cast<BatchWorker *>(&worker)) {
        folder = folderOf(w->MyImagesFolder);
    }
    startedWith << className + " " + QFileInfo(folder).fileName() +
                       (more ? " [" + *more + "]" : QString());
}

// A quiet setting of the gallery: no thumbnails, banner or decorations, so
// that a make-pages command starts the make-all worker alone.
void QuietSettings() {
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    ZuvuroStrings::minidir = QStringLiteral("mini");
    ZuvuroStrings::small = QStringLiteral("_small");
    ZuvuroStrings::CreaMin = false;
    ZuvuroStrings::ThumbsAvailable = false;
    ZuvuroStrings::TitleAsBanner = false;
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroFichiers::CadreName = QStringLiteral("<none>");
    ZuvuroFichiers::BackPlaneName = QStringLiteral("<none>");
    ZuvuroFichiers::NextPreviousName = QStringLiteral("<aucun>");
    ZuvuroFichiers::HomeName = QStringLiteral("<none>");
    ZuvuroFichiers::CopyrightString.clear();
}

class CommandBusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        pictures = dir.path() + "/Photos";
        ASSERT_TRUE(QDir().mkpath(pictures));
        // A folder with something to work on: the commands start.
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(pictures + "/photo.jpg", "JPEG"));
        QFile file(dir.path() + "/note.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        QuietSettings();
        startedWorkers.clear();
        startedWith.clear();
        alerts.clear();
        ZuvuroInterface::SetWorkerStartObserver(RecordStart);
        ZuvuroErreurs::SetAlertSink([this](const QString &heading, const QString &text) {
            alerts << heading + "|" + text;
        });
    }
    void TearDown() override {
        KillAllThreads();
        ZuvuroInterface::SetWorkerStartObserver(nullptr);
        ZuvuroErreurs::SetAlertSink(nullptr);
    }

    AppleEvent Event(const char *cls, const char *id, QHash<QString, QString> params) {
        AppleEvent e(QString::fromLatin1(cls), QString::fromLatin1(id));
        e.Params = std::move(params);
        return e;
    }

    QTemporaryDir dir;
    QString pictures;
    QStringList alerts;
};

} // namespace

TEST_F(CommandBusTest, ParametersAreCheckedBeforeAnythingStarts) {
    const QString d = QStringLiteral("----");
    const QString missing = dir.path() + "/gone";
    const QString file = dir.path() + "/note.txt";
    struct Case {
        const char *cls, *id;
        QHash<QString, QString> params;
        bool accepted;
        const char *why;
    };
    const Case cases[] = {
        {"VgNa", "MKPG", {{d, pictures}}, true, "an existing folder"},
        {"VgNa", "MKPG", {{d, pictures + "/"}}, true, "a folder's path ending in /"},
        {"VgNa", "MKPG", {}, false, "no folder"},
        {"VgNa", "MKPG", {{d, missing}}, false, "a folder that does not exist"},
        {"VgNa", "MKPG", {{d, file}}, false, "a file, not a folder"},
        {"VgNa", "MKPG", {{d, "Photos"}}, false, "a relative path"},
        {"VgNa", "MKPG", {{d, "Macintosh HD:Photos"}}, false, "a colon path"},
        {"VgNa", "MKPG", {{d, pictures}, {"NAME", "x"}}, false, "a parameter MKPG does not take"},
        {"VgNa", "RIMG", {{d, pictures}, {"NAME", "Holiday 2026"}}, true, "a base name"},
        {"VgNa", "RIMG", {{d, pictures}, {"NAME", "../escape"}}, false, "a name with a folder"},
        {"VgNa", "RIMG", {{d, pictures}, {"NAME", "a/b"}}, false, "a name with /"},
        {"VgNa", "RIMG", {{d, pictures}, {"NAME", ".."}}, false, "the parent folder"},
        {"VgNa", "RIMG", {{d, pictures}, {"NAME", "Trip\n"}}, false, "a line break"},
        {"VgNa", "RIMG", {{d, pictures}, {"NAME", "Tr\tip"}}, false, "a tab"},
        {"VgNa", "RIMG", {{d, pictures}, {"NAME", "Tr\u0085ip"}}, false, "a C1 control"},
        {"VgNa", "RIMG", {{d, pictures}, {"NAME", "."}}, false, "the folder itself"},
        {"VgNa", "RIMG", {{d, pictures}, {"NAME", ""}}, true, "an empty base: numbers alone"},
        {"VgNa", "RIMG", {{d, pictures}}, true, "no name at all: numbers alone"},
        {"VgNa",
         "MKCP",
         {{d, pictures}, {"NAME", "(c) 2026 Me / all rights"}},
         true,
         "a watermark text"},
        {"VgNa", "MKCP", {{d, pictures}}, true, "no watermark text: the setting's is used"},
        {"VgNa", "CCRE", {{d, pictures}, {"CREA", "8BIM"}}, true, "a creator code"},
        {"VgNa", "CCRE", {{d, pictures}, {"CREA", ""}}, true, "the empty code (four zero bytes)"},
        {"VgNa", "CCRE", {{d, pictures}, {"CREA", "ab"}}, true, "a short code"},
        {"VgNa", "CCRE", {{d, pictures}, {"CREA", "ABCDE"}}, false, "five characters"},
        {"VgNa", "CCRE", {{d, pictures}, {"NAME", "8BIM"}}, false, "the code under the wrong key"},
        {"VgNa", "MKTS", {{d, pictures}}, true, "thumbnails"},
        {"VgNa", "RORG", {{d, pictures}}, true, "restore"},
        {"VgNa", "XXXX", {{d, pictures}}, false, "an unknown command"},
        {"vgna", "MKPG", {{d, pictures}}, false, "the class in other letter case"},
        {"VgNa", "mkpg", {{d, pictures}}, false, "the ID in other letter case"},
        {"aevt", "pref", {}, true, "the preferences request"},
        {"aevt", "pref", {{d, pictures}}, false, "the preferences request with a folder"},
        {"aevt", "odoc", {{d, pictures}}, false, "another system event"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.id) + ": " + c.why);
        QString why;
        EXPECT_EQ(CheckCommandEvent(Event(c.cls, c.id, c.params), &why), c.accepted)
            << why.toStdString();
        if (!c.accepted) {
            EXPECT_FALSE(why.isEmpty());
        }
    }
}

// A link of the picture folder that leads out of it is asked about when the
// command comes from the program's own windows, and refused with the alert
// when a script sent it, with nobody there to answer.
TEST_F(CommandBusTest, AScriptsCommandIsRefusedWhereAWindowsWouldBeAsked) {
    if (!ZuvuroInterface::WorkerAvailable("MakeAllHTML"))
        GTEST_SKIP() << "the make-all worker is not part of this build";
    VignoraApp app;
    const QString outside = dir.path() + "/Outside";
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QFile::link(outside, pictures + "/html"));
    QStringList questions;
    ZuvuroInterface::SetQuestionAnswerer([&](const ZuvuroInterface::Question &q) {
        questions << q.Explanation;
        return -1;
    });
    AppleEvent event(CommandClass(), QStringLiteral("MKPG"));
    event.SetStringParam(QStringLiteral("----"), pictures);
    event.SentByScript = true;
    ASSERT_TRUE(app.HandleAppleEvent(event));
    EXPECT_TRUE(questions.isEmpty());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].contains(pictures + "/html")) << alerts[0].toStdString();
    EXPECT_TRUE(alerts[0].contains(outside)) << alerts[0].toStdString();
    EXPECT_TRUE(startedWorkers.isEmpty());

    alerts.clear();
    event.SentByScript = false;
    ASSERT_TRUE(app.HandleAppleEvent(event));
    ZuvuroInterface::SetQuestionAnswerer(nullptr);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(outside)) << questions[0].toStdString();
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    EXPECT_TRUE(startedWorkers.isEmpty()) << "not confirmed";
}

// Every command of the table, handled on a folder with the quiet settings,
// starts its own worker on that folder and says nothing: a new row is held
// to that without a case of its own.
TEST_F(CommandBusTest, EveryCommandStartsItsOwnWorkerOnTheFolder) {
    VignoraApp app;
    ZuvuroFichiers::CopyrightString = QStringLiteral("(c) me");
    for (const CommandTable::Command &command : CommandTable::All()) {
        if (!command.TakesFolder() || !ZuvuroInterface::WorkerAvailable(command.Workers.first()))
            continue;
        SCOPED_TRACE(command.ID.toStdString());
        startedWith.clear();
        AppleEvent event(command.Class, command.ID);
        event.SetStringParam(QStringLiteral("----"), pictures);
        ASSERT_TRUE(app.HandleAppleEvent(event));
        ASSERT_FALSE(startedWith.isEmpty());
        EXPECT_TRUE(startedWith.first().startsWith(command.Workers.first() + " Photos"))
            << startedWith.join(", ").toStdString();
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
        KillAllThreads();
        alerts.clear();
    }
}

// A command taken for the folder (the sender hears (true,)) whose folder
// is moved away before it starts ends with a word all the same: one alert
// naming the command and the folder, and nothing starts.
TEST_F(CommandBusTest, ATakenCommandWhoseFolderWentBeforeItStartsSaysSo) {
    VignoraApp app;
    ZuvuroFichiers::CopyrightString = QStringLiteral("(c) me");
    const QString away = dir.path() + "/Away";
    for (const CommandTable::Command &command : CommandTable::All()) {
        if (!command.TakesFolder() || !ZuvuroInterface::WorkerAvailable(command.Workers.first()))
            continue;
        SCOPED_TRACE(command.ID.toStdString());
        startedWith.clear();
        alerts.clear();
        AppleEvent event(command.Class, command.ID);
        event.SetStringParam(QStringLiteral("----"), pictures);
        if (!command.TextKey.isEmpty())
            event.SetStringParam(command.TextKey, QStringLiteral("Trip"));
        ASSERT_TRUE(event.Send());
        ASSERT_TRUE(QDir().rename(pictures, away));
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return !alerts.isEmpty(); }, 3000));
        KillAllThreads();
        EXPECT_TRUE(startedWith.isEmpty()) << startedWith.join(", ").toStdString();
        ASSERT_EQ(alerts.size(), 1) << alerts.join("\n").toStdString();
        EXPECT_TRUE(alerts[0].contains("(APHAEV)|" + CommandTable::NameOf(command) + ": "))
            << alerts[0].toStdString();
        EXPECT_TRUE(alerts[0].contains('"' + pictures + "\" went before the command could start"))
            << alerts[0].toStdString();
        ASSERT_TRUE(QDir().rename(away, pictures));
    }
}

// A refusal names its own command and its own cause: the index page's name
// is make pages' concern alone, and a folder with no picture is told as such.
TEST_F(CommandBusTest, EachRefusalNamesItsCommandAndItsCause) {
    VignoraApp app;
    ZuvuroFichiers::CopyrightString = QStringLiteral("(c) me");
    const QString empty = dir.path() + "/Notes";
    ASSERT_TRUE(QDir().mkpath(empty));
    struct Case {
        const char *id;
        const char *name; // the command's, in the alert
        QString folder;
        QString cause; // empty: the command starts its worker
    };
    ZuvuroFichiers::IndexName = QStringLiteral("notes.txt");
    const QString notPageName = ZuvuroErreurs::ErreurNotPageName().arg("notes.txt");
    const QString nothing = ZuvuroErreurs::ErreurNothingToDo().arg(empty);
    const Case cases[] = {
        {"MKPG", "Make pages", pictures, notPageName}, {"MKTS", "Make thumbnails", pictures, {}},
        {"RSZI", "Resize images", pictures, {}},       {"MKCP", "Add watermark", pictures, {}},
        {"MKPG", "Make pages", empty, nothing},
    };
    const QString error = ZuvuroErreurs::ErreurType();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.id) + " on " + c.folder.toStdString());
        alerts.clear();
        startedWorkers.clear();
        AppleEvent event(CommandClass(), QString::fromLatin1(c.id));
        event.SetStringParam(QStringLiteral("----"), c.folder);
        ASSERT_TRUE(app.HandleAppleEvent(event));
        if (c.cause.isEmpty()) {
            EXPECT_EQ(startedWorkers.size(), 1) << startedWorkers.join(",").toStdString();
            EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
        } else {
            EXPECT_TRUE(startedWorkers.isEmpty()) << startedWorkers.join(",").toStdString();
            EXPECT_EQ(alerts, QStringList{error + " (MAKPAG)|" + c.name + ": " + c.cause});
        }
        KillAllThreads();
    }
}

TEST_F(CommandBusTest, RefusedEventsStartNothingAndAreAnsweredFalse) {
    VignoraApp app;
    const QString d = QStringLiteral("----");
    EXPECT_FALSE(Event("VgNa", "MKPG", {{d, dir.path() + "/gone"}}).Send());
    EXPECT_FALSE(Event("VgNa", "RIMG", {{d, pictures}, {"NAME", "../x"}}).Send());
    EXPECT_FALSE(Event("VgNa", "NOPE", {{d, pictures}}).Send());
    EXPECT_FALSE(app.HandleAppleEvent(Event("VgNa", "MKPG", {{d, dir.path() + "/gone"}})));
    // The bus method answers the same way when called in the program.
    CommandBusService bus;
    EXPECT_FALSE(bus.Send("VgNa", "MKPG", {{d, dir.path() + "/gone"}}));
    EXPECT_FALSE(bus.Send("VgNa", "CCRE", {{d, pictures}, {"CREA", "TOOLONG"}}));
    TestSupport::ProcessEvents(50);
    EXPECT_TRUE(startedWorkers.isEmpty()) << startedWorkers.join(",").toStdString();
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(CommandBusTest, MakePagesIsHandledAfterTheSenderGoesOn) {
    if (!ZuvuroInterface::WorkerAvailable("MakeAllHTML"))
        GTEST_SKIP() << "the make-all worker is not part of this build";
    VignoraApp app;
    AppleEvent event(CommandClass(), QStringLiteral("MKPG"));
    event.SetStringParam(QStringLiteral("----"), pictures);
    ASSERT_TRUE(event.Send());
    EXPECT_TRUE(startedWorkers.isEmpty()); // nothing runs inside the send
    ASSERT_TRUE(TestSupport::WaitUntil([] { return !startedWorkers.isEmpty(); }, 3000));
    KillAllThreads();
    EXPECT_EQ(startedWorkers, QStringList{QStringLiteral("MakeAllHTML")});
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);
}

TEST_F(CommandBusTest, WindowsSendThroughTheHostToTheSameChecks) {
    if (!ZuvuroInterface::WorkerAvailable("ChangeNameImages"))
        GTEST_SKIP() << "the rename worker is not part of this build";
    VignoraApp app;
    Ref<FolderItem> folder = GetFolderItem(pictures);
    // No folder open: nothing is sent.
    EXPECT_FALSE(ZuvuroInterface::SendFolderCommand("RIMG", Ref<FolderItem>(), "NAME", "x"));
    // A name that would leave the folder is refused as from a script.
    EXPECT_FALSE(ZuvuroInterface::SendFolderCommand("RIMG", folder, "NAME", "../x"));
    EXPECT_FALSE(ZuvuroInterface::SendFolderCommand("RIMG", folder, "CREA", "x"));
    // The sender learns why, in the words of the check.
    QString why;
    EXPECT_FALSE(ZuvuroInterface::SendFolderCommand("RIMG", folder, "NAME", "a/b", &why));
    EXPECT_EQ(why, QStringLiteral("\"NAME\" must be one file name"));
    EXPECT_FALSE(ZuvuroInterface::SendFolderCommand("CCRE", folder, "CREA", "8BIMX", &why));
    EXPECT_EQ(why, QStringLiteral("\"CREA\" must have at most four characters"));
    ASSERT_TRUE(ZuvuroInterface::SendFolderCommand("RIMG", folder, "NAME", "Holiday"));
    EXPECT_TRUE(startedWith.isEmpty()); // nothing runs inside the send
    ASSERT_TRUE(TestSupport::WaitUntil([] { return !startedWith.isEmpty(); }, 3000));
    KillAllThreads();
    EXPECT_EQ(startedWith, QStringList{"ChangeNameImages Photos [Holiday]"});
}

TEST_F(CommandBusTest, StartersRefuseWithTheirPlaceCodes) {
    const QString error = ZuvuroErreurs::ErreurType();
    Ref<FolderItem> folder = GetFolderItem(pictures);

    // Thumbnails written into the folder under the pictures' own names.
    ZuvuroStrings::minidir = QStringLiteral(":");
    ZuvuroStrings::small.clear();
    ZuvuroStrings::CreaMin = true;
    ZuvuroInterface::MakePages(folder, false);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.takeFirst(), error + " (MAKPAG)|" + ZuvuroErreurs::ErreurSameImagesThumbs());
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc); // a refused make-pages leaves the document as it was

    ZuvuroInterface::MakeThumbs(folder);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.takeFirst(), error + " (MAKTMB)|" + ZuvuroErreurs::ErreurSameImagesThumbs());
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc); // make-thumbnails marks it even when refusing

    // With thumbnail making off, make-pages writes none and goes on, but the
    // thumbnail command would still write them over the pictures.
    ZuvuroStrings::CreaMin = false;
    ZuvuroInterface::MakeThumbs(folder);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.takeFirst(), error + " (MAKTMB)|" + ZuvuroErreurs::ErreurSameImagesThumbs());
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroInterface::MakePages(folder, false);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);
    EXPECT_FALSE(startedWorkers.contains("MakeMini"));
    KillAllThreads();
    startedWorkers.clear();

    // A name that would get too long with the thumbnail affix.
    QuietSettings();
    ZuvuroStrings::small = QString(40, QChar('s'));
    QFile longName(pictures + "/" + QString(230, QChar('p')) + ".jpg");
    ASSERT_TRUE(longName.open(QIODevice::WriteOnly));
    longName.write(QByteArray::fromHex("ffd8ffd9"));
    longName.close();
    ZuvuroInterface::MakeThumbs(folder);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.takeFirst(), error + " (MAKTMB)|" + ZuvuroErreurs::ErreurLongFileNames());

    // No watermark text in the settings: refused, whatever the command says.
    ZuvuroInterface::MakeAddCopyright(folder, QStringLiteral("(c) me"));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.takeFirst(), error + " (MKADCP)|" + ZuvuroErreurs::ErreurEmptyCopyright());
    // A picture mark that names no picture of the library (a set from
    // elsewhere): refused with its name, before any picture is touched.
    ZuvuroFichiers::CopyrightPictureIndex = 1;
    ZuvuroFichiers::CopyrightPictureName = QStringLiteral("Elsewhere.png");
    ZuvuroFichiers::CopyrightPicture = nullptr;
    ZuvuroInterface::MakeAddCopyright(folder, QString());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.takeFirst(),
              error + " (MKADCP)|" +
                  ZuvuroErreurs::ErreurNoWatermarkPicture().arg("Elsewhere.png"));
    EXPECT_TRUE(startedWorkers.isEmpty());
    // A picture watermark stamps no text: it runs without one.
    ZuvuroFichiers::CopyrightPictureName = QStringLiteral("CopyrightSign.png");
    ZuvuroInterface::MakeAddCopyright(folder, QString());
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    EXPECT_TRUE(startedWorkers.contains("MakeCopyright"));
    KillAllThreads();
    startedWorkers.clear();
    ZuvuroFichiers::CopyrightPictureIndex = 0;

    // A missing folder reaches make-pages' own handler.
    QuietSettings();
    ZuvuroInterface::MakePages(Ref<FolderItem>(), false);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.takeFirst(), error + " (MAKPAG)|" + ZuvuroErreurs::ErreurNil());
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);
    EXPECT_TRUE(startedWorkers.isEmpty()) << startedWorkers.join(",").toStdString();
}

TEST_F(CommandBusTest, MakePagesStartsOneWorkerPerChosenDecoration) {
    if (!ZuvuroInterface::WorkerAvailable("MakeAllHTML"))
        GTEST_SKIP() << "the make-all worker is not part of this build";
    // Thumbnails missing: the make-all run makes them in the pass that reads
    // every picture, so no thumbnail worker reads them beside it.
    ZuvuroStrings::CreaMin = true;
    ZuvuroFichiers::CadreName = QStringLiteral("Wood");
    ZuvuroFichiers::NextPreviousName = QStringLiteral("Arrows");
    ZuvuroInterface::MakePages(GetFolderItem(pictures), false);
    QStringList expected;
    if (ZuvuroInterface::WorkerAvailable("CopyCdre"))
        for (int i = 0; i < 10; ++i)
            expected << "CopyCdre";
    if (ZuvuroInterface::WorkerAvailable("CopyNextPrevious"))
        expected << "CopyNextPrevious"
                 << "CopyNextPrevious";
    expected << "MakeAllHTML";
    EXPECT_EQ(startedWorkers, expected);
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);
}

TEST_F(CommandBusTest, PreferencesRequestOpensThePreferencesWindow) {
    VignoraApp app;
    auto &targets = AppMenus::WindowTargets();
    const auto saved = targets.ShowPreferencesModal;
    targets.ShowPreferencesModal = nullptr;
    // No preferences window in the program: refused.
    EXPECT_FALSE(AppleEvent(QStringLiteral("aevt"), QStringLiteral("pref")).Send());

    int shown = 0;
    targets.ShowPreferencesModal = [&] { ++shown; };
    ASSERT_TRUE(AppleEvent(QStringLiteral("aevt"), QStringLiteral("pref")).Send());
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return shown == 1; }, 2000));
    targets.ShowPreferencesModal = saved;
}

TEST_F(CommandBusTest, StartersHandTheirWorkersTheFolderAndTheText) {
    for (const char *worker :
         {"MakeAllHTML", "MakeMini", "CopyCdre", "CopyBckPlane", "CopyNextPrevious", "CopyHome",
          "ChangeNameImages", "ModifyCreator", "MakeCopyright", "ResizeImages"})
        if (!ZuvuroInterface::WorkerAvailable(worker))
            GTEST_SKIP() << worker << " is not part of this build";
    Ref<FolderItem> folder = GetFolderItem(pictures);

    // Every decoration chosen and thumbnails missing: up to sixteen threads,
    // in the order of the make-pages road.
    ZuvuroStrings::CreaMin = true;
    ZuvuroFichiers::CadreName = QStringLiteral("Wood");
    ZuvuroFichiers::BackPlaneName = QStringLiteral("Sky");
    ZuvuroFichiers::NextPreviousName = QStringLiteral("Arrows");
    ZuvuroFichiers::HomeName = QStringLiteral("House");
    ZuvuroInterface::MakePages(folder, false);
    QStringList expected;
    for (const char *piece : {"top", "left", "right", "bottom", "topleft", "topright",
                              "bottomcenterleft", "bottomleft", "bottomcenterright", "bottomright"})
        expected << QString("CopyCdre Photos [%1]").arg(piece);
    expected << "CopyBckPlane Photos"
             << "CopyNextPrevious Photos [next]"
             << "CopyNextPrevious Photos [previous]"
             << "CopyHome Photos"
             << "MakeAllHTML Photos [plain, thumbnails]";
    EXPECT_EQ(startedWith, expected);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    KillAllThreads();

    // A meta folder, or thumbnails already there for the open folder: no
    // thumbnails. The frame names "<none>" and "<aucun>" both choose no frame.
    struct Case {
        bool meta, thumbsAvailable, creaMin;
        const char *frame;
        QStringList workers;
        bool open = true;
    } cases[] = {
        {true, false, true, "<none>", {"MakeAllHTML Photos [meta]"}},
        {false, true, true, "<aucun>", {"MakeAllHTML Photos [plain]"}},
        {false, false, false, "<none>", {"MakeAllHTML Photos [plain]"}},
        // The thumbnails there are the open folder's: another gets its own.
        {false, true, true, "<none>", {"MakeAllHTML Photos [plain, thumbnails]"}, false},
    };
    QuietSettings();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frame);
        startedWith.clear();
        // The open folder publishes its checked pictures. It is open before
        // its list fills, as a reader opens it: the browser window shows the
        // first picture listed.
        ZuvuroFichiers::MyImageFiles.Clear();
        ZuvuroFichiers::n = -1;
        ZuvuroFichiers::SelectedFolder = c.open ? folder : Ref<FolderItem>();
        if (c.open) {
            auto item = MakeRef<MyImageItemType>();
            item->Chemin = GetFolderItem(pictures + "/photo.jpg");
            item->Checked = true;
            ZuvuroFichiers::MyImageFiles.Append(item);
        }
        ZuvuroStrings::ThumbsAvailable = c.thumbsAvailable;
        ZuvuroStrings::CreaMin = c.creaMin;
        ZuvuroFichiers::CadreName = QString::fromLatin1(c.frame);
        ZuvuroInterface::MakePages(folder, c.meta);
        EXPECT_EQ(startedWith, c.workers);
        KillAllThreads();
    }
    ZuvuroFichiers::SelectedFolder = nullptr;
    ZuvuroFichiers::MyImageFiles.Clear();
    ZuvuroFichiers::n = -1;

    // The texts of the command go to the workers unchanged.
    startedWith.clear();
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroInterface::MakeNames(folder, QStringLiteral("Holiday 2026"));
    ZuvuroInterface::MakeChangeCreator(folder, QStringLiteral("ab"));
    ZuvuroInterface::MakeChangeCreator(folder, QString());
    ZuvuroFichiers::CopyrightString = QStringLiteral("(c) the setting");
    ZuvuroInterface::MakeAddCopyright(folder, QStringLiteral("(c) the command"));
    ZuvuroInterface::MakeAddCopyright(folder, QString());
    ZuvuroInterface::MakeResize(folder);
    EXPECT_EQ(startedWith,
              QStringList({"ChangeNameImages Photos [Holiday 2026]", "ModifyCreator Photos [ab]",
                           "ModifyCreator Photos []", "MakeCopyright Photos [(c) the command]",
                           "MakeCopyright Photos []", "ResizeImages Photos"}));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc); // only make-pages and make-thumbnails mark it
}
