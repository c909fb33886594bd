/*
 * Backs the batch tests with a known global state, a way to run a worker to its end, and probes of
 * files and their attributes. The settings, the open folder and the picture list are process-wide,
 * so the fixture calls Reset before and after each test. In between, alerts, notifications and
 * launches land in the fixture's Record through sinks that hold only a raw pointer to it.
 */
#include "BatchTestSupport.h"

#include "Pump.h"
#include "TestSupport.h"
#include "batch/BatchWorker.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"

#include <QCryptographicHash>
#include <QFile>
#include <sys/xattr.h>

namespace BatchTest {

void Reset(Record *record) {
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    ZuvuroFichiers::SelectedFolder = nullptr;
    ZuvuroFichiers::MyImageFiles.Clear();
    // n is the last index of the list, not its length: one picture gives 0, none gives -1.
    ZuvuroFichiers::n = -1;
    ZuvuroErreurs::SetAlertSink([record](const QString &heading, const QString &explanation) {
        if (record)
            record->alerts << heading + QStringLiteral("|") + explanation;
    });
    ZuvuroErreurs::SetNotificationSink(
        [record](const QString &name, const QString &, const QString &) {
            if (record)
                record->notifications << name;
        });
    BatchTools::SetLauncher([record](const QString &path) {
        if (record)
            record->launched << path;
    });
}

bool RunWorker(const std::shared_ptr<Thread> &worker, int timeoutMs) {
    worker->Run();
    // False means the time ran out with the worker still running; the fixture's TearDown then
    // deals with the thread.
    return PumpUntil([&] { return worker->HasEnded(); }, timeoutMs);
}

QByteArray Digest(const QString &path) {
    return QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Md5).toHex();
}

bool XattrsWork(const QString &folder) {
    const QString probe = folder + QStringLiteral("/.xattr-probe");
    WriteFile(probe, "x");
    const QByteArray p = QFile::encodeName(probe);
    // Only a real write tells whether the file system takes user attributes; the probe file is
    // removed either way, so folder listings compared later stay unchanged.
    const bool ok = ::setxattr(p.constData(), "user.vignora.probe", "1", 1, 0) == 0;
    QFile::remove(probe);
    return ok;
}

QByteArray FinderInfoOf(const QString &path) {
    if (!TestSupport::HasTool(QStringLiteral("getfattr")))
        return {};
    QByteArray out;
    if (TestSupport::Run(QStringLiteral("getfattr"),
                         {QStringLiteral("--only-values"), QStringLiteral("-n"),
                          QStringLiteral("user.com.apple.FinderInfo"), path},
                         &out) != 0)
        return {};
    return out;
}

void BatchFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    Reset(&record);
    if (!TestSupport::HasTool(QStringLiteral("convert")) ||
        !TestSupport::HasTool(QStringLiteral("identify")))
        GTEST_SKIP() << "ImageMagick is not installed";
}

void BatchFixture::TearDown() {
    // A folder reader started by an end refresh finishes before the next test.
    PumpUntil([] { return Thread::ActiveCount() == 0; }, 10000);
    // Threads go before the sinks are detached, since a late alert still writes into record, which
    // dies with the fixture.
    KillAllThreads();
    Reset(nullptr);
}

Ref<FolderItem> BatchFixture::Folder() const {
    return GetFolderItem(dir.path());
}

} // namespace BatchTest
