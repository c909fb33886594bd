#include "BatchTestSupport.h"

#include "Pump.h"
#include "TestSupport.h"
#include "app/ZuvuroErreurs.h"
#include "batch/BatchWorker.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <sys/xattr.h>

namespace BatchTest {

void Reset(Record *record) {
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    ZuvuroFichiers::SelectedFolder = nullptr;
    ZuvuroFichiers::MyImageFiles.Clear();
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
    return PumpUntil([&] { return worker->HasEnded(); }, timeoutMs);
}

bool MakeImage(const QString &path, int width, int height, const QString &spec) {
    return TestSupport::Run(QStringLiteral("convert"),
                            {QStringLiteral("-size"),
                             QStringLiteral("%1x%2").arg(width).arg(height), spec, path}) == 0;
}

void WriteFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

QByteArray ReadFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Digest(const QString &path) {
    return QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Md5).toHex();
}

QString IdentifyFormat(const QString &path, const QString &format) {
    QByteArray out;
    if (TestSupport::Run(QStringLiteral("identify"), {QStringLiteral("-format"), format, path},
                         &out) != 0)
        return {};
    return QString::fromUtf8(out).trimmed();
}

QSize Identify(const QString &path) {
    const QStringList wh = IdentifyFormat(path, QStringLiteral("%w %h")).split(' ');
    if (wh.size() != 2)
        return QSize();
    return QSize(wh[0].toInt(), wh[1].toInt());
}

QStringList Entries(const QString &folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

Ref<FolderItem> Item(const QString &path) {
    return GetFolderItem(path);
}

bool XattrsWork(const QString &folder) {
    const QString probe = folder + QStringLiteral("/.xattr-probe");
    WriteFile(probe, "x");
    const QByteArray p = QFile::encodeName(probe);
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
    KillAllThreads();
    Reset(nullptr);
}

Ref<FolderItem> BatchFixture::Folder() const {
    return GetFolderItem(dir.path());
}

} // namespace BatchTest
