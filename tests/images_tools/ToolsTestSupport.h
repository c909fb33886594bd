#pragma once
#include "framework/core/Ref.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>
#include <vector>

class FolderItem;

// Readable failure messages.
inline std::ostream &operator<<(std::ostream &os, const QString &s) {
    return os << s.toStdString();
}
inline std::ostream &operator<<(std::ostream &os, const QStringList &l) {
    return os << l.join(QStringLiteral(", ")).toStdString();
}
inline std::ostream &operator<<(std::ostream &os, const QSize &s) {
    return os << s.width() << "x" << s.height();
}

namespace ToolsTest {

struct Alert {
    QString heading;
    QString explanation;
};

// Gallery settings at their defaults, alerts collected instead of shown.
void Reset(std::vector<Alert> *alerts = nullptr);

// A picture file drawn by ImageMagick (a gradient, so encoders have work).
bool MakeImage(const QString &path, int width, int height,
               const QString &spec = QStringLiteral("gradient:skyblue-tan"));
void WriteFile(const QString &path, const QByteArray &data);
QByteArray ReadFile(const QString &path);

// The size ImageMagick's identify reads from a file; invalid when it fails.
QSize Identify(const QString &path);
// identify -format <format>
QString IdentifyFormat(const QString &path, const QString &format);

// The names in a folder, sorted, hidden ones included.
QStringList Entries(const QString &folder);

Ref<FolderItem> Item(const QString &path);

} // namespace ToolsTest
