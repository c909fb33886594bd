/*
 * Makes, reads and compares files for the tests, partly through Qt and partly by running convert,
 * identify and sh through Run, where 0 counts as success. Failures come back as values: an empty
 * result, an invalid size, false or an error text. The waiting loop at the end counts the calling
 * thread's processor time instead of the clock's.
 */
#include "TestFiles.h"

#include "TestSupport.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>

namespace TestSupport {

QByteArray ReadFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

bool MakeImage(const QString &path, int width, int height, const QString &spec) {
    return Run(QStringLiteral("convert"),
               {QStringLiteral("-size"), QStringLiteral("%1x%2").arg(width).arg(height), spec,
                path}) == 0;
}

void MakePicture(const QString &path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(200, 120, 40));
    const char *format = path.toLower().endsWith(QStringLiteral(".png")) ? "PNG" : "JPEG";
    if (!image.save(path, format))
        WriteFile(path, "not a picture");
}

QString IdentifyFormat(const QString &path, const QString &format) {
    QByteArray out;
    if (Run(QStringLiteral("identify"), {QStringLiteral("-format"), format, path}, &out) != 0)
        return {};
    return QString::fromUtf8(out).trimmed();
}

QSize Identify(const QString &path) {
    // An empty answer splits into one empty part, so the count below catches a failed identify
    // too; "640 480" gives 640 by 480.
    const QStringList wh = IdentifyFormat(path, QStringLiteral("%w %h")).split(' ');
    if (wh.size() != 2)
        return QSize();
    return QSize(wh[0].toInt(), wh[1].toInt());
}

QStringList Entries(const QString &folder) {
    // QDir::System makes the list include links whose target is gone.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    // entryList sorts without regard to case by default; this order tells capitals from small
    // letters and does not depend on the locale.
    names.sort();
    return names;
}

QStringList DigestsOfTree(const QString &folder) {
    QByteArray out;
    // The folder travels as $1 (the second sh fills $0), so spaces or quotes in it are not read as
    // shell code. The NUL separators protect file names in the same way, and -r keeps sha256sum
    // from starting when there is no file to name.
    const int code = Run(QStringLiteral("sh"),
                         {QStringLiteral("-c"),
                          QStringLiteral("cd \"$1\" && find . -type f -print0 | sort -z | "
                                         "xargs -0 -r sha256sum"),
                          QStringLiteral("sh"), folder},
                         &out);
    if (code != 0)
        return {QStringLiteral("sha256sum failed in ") + folder};
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

Ref<FolderItem> Item(const QString &path) {
    return GetFolderItem(path);
}

std::unique_ptr<QTemporaryDir> ManyFoldersScratch() {
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        auto inMemory = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/vignora-XXXXXX"));
        if (inMemory->isValid())
            return inMemory;
    }
    return std::make_unique<QTemporaryDir>();
}

bool MakeSiblingFolders(const QString &parent, int count) {
    // Padding to four digits turns 7 into s0007, so names sort in number order up to s9999. mkpath
    // also succeeds for a folder that already exists.
    for (int i = 0; i < count; ++i)
        if (!QDir().mkpath(parent + QStringLiteral("/s%1").arg(i, 4, 10, QLatin1Char('0'))))
            return false;
    return true;
}

QString SwapForLink(const QString &place, const QString &target, const QString &aside) {
    // The link is made beside aside, so that both renames stay within one
    // file system.
    const QString link = aside + QStringLiteral(".link");
    if (!QFile::link(target, link))
        return QStringLiteral("no link could be made at ") + link;
    // The exchange needs both names to exist and swaps them in one step: place becomes the link,
    // and what was at place now lies under the link's name.
    if (::renameat2(AT_FDCWD, QFile::encodeName(link).constData(), AT_FDCWD,
                    QFile::encodeName(place).constData(), RENAME_EXCHANGE) != 0)
        return QStringLiteral("exchange: ") + QString::fromLocal8Bit(std::strerror(errno));
    // This moves the old content, not the link. QFile::rename does not overwrite, so aside must
    // not exist yet; when it fails, place is already the link.
    if (!QFile::rename(link, aside))
        return QStringLiteral("the place could not be moved to ") + aside;
    return {};
}

qint64 ThreadTimeMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bool RunUntil(const std::function<bool()> &done, int timeoutMs) {
    // The loop never sleeps, so a run that is stuck spends the time as
    // surely as one at work; a loaded machine only hands it out slower.
    const qint64 start = ThreadTimeMs();
    // The condition is asked before the time, so it is tried at least once even with a timeout of
    // 0, and again after the last round of events.
    while (!done()) {
        if (ThreadTimeMs() - start > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        Yield();
    }
    return true;
}

} // namespace TestSupport
