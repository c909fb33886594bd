#include "framework/files/MacMetadata.h"

#include "framework/files/FileAccess.h"
#include "framework/files/FileNames.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/xattr.h>

namespace MacMetadata {

namespace {
QByteArray native(const QString &path) {
    return QFile::encodeName(path);
}
} // namespace

QString CompanionPath(const QString &path) {
    QFileInfo fi(path);
    QString dir = fi.path();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + Files::CompanionName(fi.fileName());
}

std::optional<QByteArray> ReadAttribute(const QString &path, const char *name) {
    QByteArray p = native(path);
    for (int attempt = 0; attempt < 3; ++attempt) {
        ssize_t size = ::getxattr(p.constData(), name, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(static_cast<qsizetype>(size), '\0');
        ssize_t got = ::getxattr(p.constData(), name, value.data(), value.size());
        if (got >= 0) {
            value.truncate(got);
            return value;
        }
        if (errno != ERANGE) // grown meanwhile: ask again
            return std::nullopt;
    }
    return std::nullopt;
}

bool WriteAttribute(const QString &path, const char *name, const QByteArray &value) {
    return ::setxattr(native(path).constData(), name, value.constData(), value.size(), 0) == 0;
}

bool WriteAttribute(int fd, const char *name, const QByteArray &value) {
    return ::fsetxattr(fd, name, value.constData(), value.size(), 0) == 0;
}

bool RemoveAttribute(const QString &path, const char *name) {
    if (::removexattr(native(path).constData(), name) == 0)
        return true;
    return errno == ENODATA;
}

bool CopyFinderInfoAttribute(const QString &from, int toFd) {
    auto value = ReadAttribute(from, FinderInfoAttribute);
    if (!value)
        return true;
    return WriteAttribute(toFd, FinderInfoAttribute, *value);
}

bool CopyFinderInfoAttribute(const QString &from, const QString &to) {
    auto value = ReadAttribute(from, FinderInfoAttribute);
    if (!value)
        return true;
    return WriteAttribute(to, FinderInfoAttribute, *value);
}

std::optional<MacFormats::FinderInfo> ReadFinderInfo(const QString &path) {
    if (auto value = ReadAttribute(path, FinderInfoAttribute);
        value && value->size() >= MacFormats::FinderInfoSize)
        return MacFormats::ParseFinderInfo(*value);
    QFile companion;
    if (!Files::OpenForReading(companion, CompanionPath(path)) ||
        companion.size() > 64 * 1024 * 1024)
        return std::nullopt;
    try {
        auto file = MacFormats::ParseAppleDouble(companion.readAll());
        if (const auto *entry = file.Find(MacFormats::EntryFinderInfo))
            return MacFormats::ParseFinderInfo(entry->Data);
    } catch (const FormatException &) {
        // A garbled companion holds no usable codes; the file simply has none.
    }
    return std::nullopt;
}

bool WriteFinderInfo(const QString &path, const MacFormats::FinderInfo &info) {
    bool attributeOk = info.IsEmpty() ? RemoveAttribute(path, FinderInfoAttribute)
                                      : WriteAttribute(path, FinderInfoAttribute,
                                                       MacFormats::BuildFinderInfo(info));
    bool companionOk = false;
    const QString companionPath = CompanionPath(path);
    QFile companion;
    if (Files::OpenForReading(companion, companionPath)) {
        try {
            auto file = MacFormats::ParseAppleDouble(companion.readAll());
            companion.close();
            file.Set(MacFormats::EntryFinderInfo, MacFormats::BuildFinderInfo(info));
            companionOk = WriteFileAtomically(companionPath, MacFormats::BuildAppleDouble(file));
        } catch (const FormatException &) {
            // Leave a companion we cannot read as it is.
        }
    }
    return attributeOk || companionOk;
}

bool WriteFileAtomically(const QString &path, const QByteArray &data) {
    Files::ReplacementFile out(path);
    if (!out.IsOpen() || !out.Write(data)) {
        errno = out.Error();
        return false;
    }
    if (QFile::exists(path))
        CopyFinderInfoAttribute(path, out.Handle());
    return out.Commit();
}

} // namespace MacMetadata
