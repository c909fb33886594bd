/*
 * Builds and undoes the process-wide state the persistence tests share, and offers outside readers
 * for the files they produce. SetUp creates the temporary home first, because the other paths
 * derive from it, then stops threads, resets the model and installs hooks that fill the fixture's
 * alert and notice lists. TearDown stops threads before it removes those hooks. The two query
 * helpers run python3 and sqlite3 as separate processes, so a file is judged by a reader other
 * than the code that wrote it.
 */
#include "PersistenceTestSupport.h"

#include "TestSupport.h"
#include "app/RecentDocumentItems.h"
#include "app/RecentMenus.h"
#include "core/host/Questions.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/FolderLoader.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "persistence/FileTypeSetup.h"
#include "persistence/Preferences.h"

#include <QDir>
#include <QJsonDocument>

namespace PersistenceTest {

void Fixture::SetUp() {
    home_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(home_->isValid());
    QDir().mkpath(ConfigDir());
    QDir().mkpath(DataDir());
    qputenv("HOME", home_->path().toUtf8());
    qputenv("XDG_CONFIG_HOME", ConfigDir().toUtf8());
    qputenv("XDG_DATA_HOME", DataDir().toUtf8());

    // Threads stop before the model is reset, so a worker still running cannot write into the
    // fresh values.
    KillAllThreads();
    ZuvuroFichiers::RegisterFileTypes();
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroStrings::Dirty = false;
    ZuvuroStrings::Quitting = false;
    ZuvuroFichiers::MyImageFiles.Clear();
    ZuvuroFichiers::n = -1;
    ZuvuroFichiers::SelectedFolder = nullptr;
    ZuvuroFichiers::Doc = nullptr;
    ZuvuroFichiers::LastFile.assign(1, nullptr);
    ZuvuroFichiers::LastFolder.assign(1, nullptr);
    ZuvuroInterface::Favorites.assign(1, nullptr);
    ClearLastItems();
    ClearLastDirItems();
    ZuvuroFichiers::prefs = nullptr;
    ZuvuroErreurs::SetAlertSink([this](const QString &heading, const QString &explanation) {
        alerts.push_back({heading, explanation});
    });
    ZuvuroErreurs::SetNotificationSink(
        [this](const QString &name, const QString &, const QString &) { notices << name; });
    // -1 stands for cancel, as does the null reference the two choosers return.
    ZuvuroInterface::SetQuestionAnswerer([](const ZuvuroInterface::Question &) { return -1; });
    ZuvuroInterface::SetOpenChooser(
        [](const QString &, const QString &) { return Ref<FolderItem>(); });
    ZuvuroInterface::SetSaveChooser(
        [](const QString &, const QString &, const QString &) { return Ref<FolderItem>(); });
}

void Fixture::TearDown() {
    KillAllThreads();
    ZuvuroFichiers::prefs = nullptr;
    // The alert and notification hooks capture this fixture, so they must be gone before it is
    // destroyed.
    ZuvuroErreurs::SetAlertSink(nullptr);
    ZuvuroErreurs::SetNotificationSink(nullptr);
    ZuvuroInterface::SetQuestionAnswerer(nullptr);
    ZuvuroInterface::SetOpenChooser(nullptr);
    ZuvuroInterface::SetSaveChooser(nullptr);
}

QString Fixture::MakeDir(const QString &relative) const {
    const QString path = home_->path() + "/" + relative;
    QDir().mkpath(path);
    return path;
}

QJsonObject PlistlibEntries(const QString &path) {
    const QByteArray script =
        "import plistlib, json, sys\n"
        "with open(sys.argv[1], 'rb') as f:\n"
        "    d = plistlib.load(f)\n"
        "print(json.dumps({k: [type(v).__name__, v] for k, v in d.items()}))\n";
    QByteArray out;
    // EXPECT rather than ASSERT, because ASSERT needs a void function. After a failed run the
    // output does not parse and the caller gets an empty object.
    EXPECT_EQ(TestSupport::Run("python3", {"-c", QString::fromUtf8(script), path}, &out), 0);
    return QJsonDocument::fromJson(out).object();
}

QString Sqlite(const QString &file, const QString &sql) {
    QByteArray out;
    if (TestSupport::Run("sqlite3", {file, sql}, &out) != 0)
        return {};
    return QString::fromUtf8(out).trimmed();
}

} // namespace PersistenceTest
