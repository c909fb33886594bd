/*
 * Runs the gallery writer inside a private corner of the disk and reads back what it wrote. The
 * sandbox moves the environment, the static settings and the alert sinks aside and puts them back
 * at its end. Inside it, pictures are drawn by an external program, thumbnails and frame are
 * prepared through the same static settings, and a worker is driven to its end by turning the
 * event loop from the test. Python scripts then parse the finished pages and hand their findings
 * back as JSON.
 */
#include "GalleryTestSupport.h"

#include "GuiHarness.h"
#include "TestSupport.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/DecorationLibrary.h"
#include "core/images/Thumbnails.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/threads/Thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace GalleryTest {

Sandbox::Sandbox() {
    // Presence is noted apart from the value: qgetenv gives an empty array both for an unset
    // variable and for an empty one, and the destructor must know which of the two to bring back.
    hadHome_ = qEnvironmentVariableIsSet("HOME");
    hadData_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    oldHome_ = qgetenv("HOME");
    oldData_ = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", (root_.path() + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_DATA_HOME", (root_.path() + QStringLiteral("/data")).toUtf8());
    QDir().mkpath(root_.path() + QStringLiteral("/home"));
    QDir().mkpath(root_.path() + QStringLiteral("/data"));
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    // These statics outlive a test, so the folder and picture list of an earlier run are dropped
    // here.
    ZuvuroFichiers::SelectedFolder = nullptr;
    ZuvuroFichiers::index = nullptr;
    ZuvuroFichiers::MyImageFiles.Clear();
    ZuvuroFichiers::n = -1;
    // Both sinks capture this sandbox, which is why the destructor takes them out before the
    // object goes.
    ZuvuroErreurs::SetAlertSink([this](const QString &heading, const QString &explanation) {
        alerts.push_back({heading, explanation});
    });
    ZuvuroErreurs::SetNotificationSink(
        [this](const QString &name, const QString &, const QString &) { notifications << name; });
}

Sandbox::~Sandbox() {
    // The program's host shows a run's progress in the browser window, which
    // it opens for that when none is open, with the list's current picture
    // (a movie, playing) in its preview; the run left its document modified,
    // and nothing is left to ask about when the window closes.
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroStrings::Dirty = false;
    ZuvuroStrings::Quitting = false;
    // Windows close while the sinks and the private HOME are still in place, so an alert raised by
    // closing is still collected. EXPECT rather than ASSERT lets the rest of the restoring go on
    // after a failure.
    EXPECT_TRUE(TestSupport::CloseAllWindows());
    ZuvuroErreurs::SetAlertSink(nullptr);
    ZuvuroErreurs::SetNotificationSink(nullptr);
    ZuvuroFichiers::SelectedFolder = nullptr;
    ZuvuroFichiers::index = nullptr;
    ZuvuroFichiers::MyImageFiles.Clear();
    ZuvuroFichiers::n = -1;
    if (hadHome_)
        qputenv("HOME", oldHome_);
    else
        qunsetenv("HOME");
    if (hadData_)
        qputenv("XDG_DATA_HOME", oldData_);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString Sandbox::MakeFolder(const QString &relative) {
    // mkpath also makes missing parents, so a relative path such as "a/b" works.
    const QString path = root_.path() + QLatin1Char('/') + relative;
    QDir().mkpath(path);
    return path;
}

bool MakeImage(const QString &path, int width, int height, const QString &spec) {
    return TestSupport::Run(QStringLiteral("convert"),
                            {QStringLiteral("-size"),
                             QStringLiteral("%1x%2").arg(width).arg(height), spec, path}) == 0;
}

void MakeThumbnails(const QString &folder) {
    Ref<FolderItem> dir = GetFolderItem(folder);
    // The names are taken once before the loop, so folders or thumbnails made during it are not
    // walked.
    const QStringList names = dir->EntryNames();
    for (const QString &name : names) {
        Ref<FolderItem> picture = dir->Child(name);
        // Subfolders are passed over, not entered; whatever else lies in the folder is treated as
        // a picture.
        if (picture->Directory())
            continue;
        Ref<FolderItem> mini = ZuvuroFichiers::TheMini(picture);
        if (!mini->Parent()->Exists())
            mini->Parent()->CreateAsFolder();
        ZuvuroFichiers::CreateOneMini(mini, picture, ZuvuroFichiers::ImageQuality,
                                      ZuvuroStrings::Taille, ZuvuroStrings::Size4Thumbs);
    }
}

void LoadFrame(const QString &set) {
    ZuvuroFichiers::CadreName = set;
    ZuvuroFichiers::LoadFramePictures();
}

bool WaitForAllWorkers() {
    QElapsedTimer clock;
    clock.start();
    while (Thread::ActiveCount() > 0 && clock.elapsed() < 90000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The count decides, not the clock: workers that end in the last round still give true.
    return Thread::ActiveCount() == 0;
}

bool RunMakeAll(const Ref<FolderItem> &folder, Ref<OpenMakeAll> *out) {
    auto worker = MakeRef<OpenMakeAll>();
    worker->MyImagesFolder = folder;
    worker->IsMetaFolder = false;
    worker->Run();
    QElapsedTimer clock;
    clock.start();
    while (!worker->HasEnded() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The worker is handed over even after a timeout, so the caller can look at how far it got.
    if (out)
        *out = worker;
    return worker->HasEnded();
}

QByteArray ReadFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList BrokenLinks(const QString &path, QStringList *links) {
    QByteArray out;
    const QString script = TestSupport::SourceDir() + QStringLiteral("/tests/gallery/links.py");
    // On failure the list holds one empty string, so a test that expects no broken links fails
    // too, and links is left untouched.
    if (TestSupport::Run(QStringLiteral("python3"), {script, path}, &out) != 0)
        return {QString()};
    const QJsonObject o = QJsonDocument::fromJson(out).object();
    QStringList broken;
    for (const auto &v : o.value(QStringLiteral("broken")).toArray())
        broken << v.toString();
    if (links) {
        links->clear();
        for (const auto &v : o.value(QStringLiteral("links")).toArray())
            *links << v.toString();
    }
    return broken;
}

QJsonArray IndexEntries(const QString &index) {
    QByteArray out;
    const QString script =
        TestSupport::SourceDir() + QStringLiteral("/tests/gallery/gallery_entries.py");
    // A failed script gives the same empty array as a page without entries, so callers need to
    // check the number of entries they expect.
    if (TestSupport::Run(QStringLiteral("python3"), {script, index}, &out) != 0)
        return {};
    return QJsonDocument::fromJson(out).array();
}

} // namespace GalleryTest
