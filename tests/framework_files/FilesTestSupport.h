#pragma once
#include "framework/files/FolderItem.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/xattr.h>

// Small helpers of the file-layer tests: a scratch folder per test, files
// written and read whole, and big-endian byte assembly for fixtures laid out
// by hand from the published formats.
namespace FilesTest {

struct Scratch {
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.path() + QStringLiteral("/") + name; }
    Ref<FolderItem> item(const QString &name = {}) const {
        return MakeRef<FolderItem>(name.isEmpty() ? dir.path() : path(name));
    }
};

inline void writeFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size());
}

inline QByteArray readFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline QByteArray be16(quint16 v) {
    QByteArray b(2, '\0');
    qToBigEndian(v, b.data());
    return b;
}
inline QByteArray be32(quint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}
inline QByteArray be24(quint32 v) {
    return be32(v).mid(1);
}
inline QByteArray pstr(const QByteArray &s) {
    return QByteArray(1, static_cast<char>(s.size())) + s;
}

// True when this file system keeps user extended attributes.
inline bool xattrsWork(const QString &dir) {
    QString probe = dir + QStringLiteral("/.xattr-probe");
    writeFile(probe, "x");
    bool ok = ::setxattr(QFile::encodeName(probe).constData(), "user.test", "1", 1, 0) == 0;
    QFile::remove(probe);
    return ok;
}

} // namespace FilesTest
