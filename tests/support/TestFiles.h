#pragma once
#include "framework/core/Ref.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <ostream>

class FolderItem;

// Readable failure messages for the Qt types the tests compare.
inline std::ostream &operator<<(std::ostream &os, const QString &s) {
    return os << s.toStdString();
}
inline std::ostream &operator<<(std::ostream &os, const QStringList &l) {
    return os << l.join(QStringLiteral(", ")).toStdString();
}
inline std::ostream &operator<<(std::ostream &os, const QSize &s) {
    return os << s.width() << "x" << s.height();
}
inline std::ostream &operator<<(std::ostream &os, const QPoint &p) {
    return os << p.x() << "," << p.y();
}
inline std::ostream &operator<<(std::ostream &os, const QRect &r) {
    return os << r.x() << "," << r.y() << " " << r.size();
}

// Files, pictures and folders made and read by the tests.
namespace TestSupport {

// The whole file; empty when it cannot be read.
QByteArray ReadFile(const QString &path);
// Replaces the file's content (nothing happens when it cannot be opened).
void WriteFile(const QString &path, const QByteArray &data);

// A picture file drawn by ImageMagick (a gradient, so encoders have work).
bool MakeImage(const QString &path, int width, int height,
               const QString &spec = QStringLiteral("gradient:skyblue-tan"));
// A small one-colour picture drawn by Qt: PNG when the name ends in .png,
// JPEG otherwise; a file that is no picture when it cannot be written.
void MakePicture(const QString &path, int width = 8, int height = 6);

// identify -format <format>; empty when identify fails.
QString IdentifyFormat(const QString &path, const QString &format);
// The size ImageMagick's identify reads from a file; invalid when it fails.
QSize Identify(const QString &path);

// The names in a folder, sorted by bytes, hidden ones included.
QStringList Entries(const QString &folder);
// sha256sum's line for every file under folder, sub-folders included, named
// from the folder ("./originals/a.jpg"), in the order of the names: what a
// command wrote, moved or made shows as a line that differs, comes or goes.
QStringList DigestsOfTree(const QString &folder);

Ref<FolderItem> Item(const QString &path);

// A temporary folder for a test that makes and removes thousands of
// folders: on the memory file system (/dev/shm) when there is one, since a
// disk mounted with discard takes milliseconds to remove each folder; else
// in the system's temporary folder.
std::unique_ptr<QTemporaryDir> ManyFoldersScratch();

// Makes the folders s0000, s0001... (count of them) in parent; false when
// one could not be made.
bool MakeSiblingFolders(const QString &parent, int count);

// Puts a link to target where place is and moves place to aside, in one
// exchange: the program's workers run beside the test, and whoever looks
// meanwhile finds the place or the link, never neither (a place that is
// simply gone is rightly told as gone). Answers an error text, empty when
// the swap was made.
QString SwapForLink(const QString &place, const QString &target, const QString &aside);

// The calling thread's own time, which a busy machine does not stretch as it
// stretches the clock: the measure of every wait of the suite.
qint64 ThreadTimeMs();

// Runs the event loop and the cooperative threads until done() holds or the
// calling thread has spent timeoutMs of its own time (on a quiet machine, as
// long on the clock); answers done().
bool RunUntil(const std::function<bool()> &done, int timeoutMs = 20000);

} // namespace TestSupport
