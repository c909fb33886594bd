/*
 * Keeps one list of declared file types for the whole process, guarded by one mutex, and hands out
 * copies so that a result outlives a later Register or Clear.
 */
#include "framework/files/FileTypes.h"

#include <QMutex>
#include <vector>

namespace {
QMutex &lock() {
    static QMutex m;
    return m;
}
std::vector<FileType> &registry() {
    static std::vector<FileType> r;
    return r;
}
} // namespace

namespace FileTypes {

void Register(const FileType &type) {
    QMutexLocker l(&lock());
    for (auto &t : registry()) {
        if (t.Name.compare(type.Name, Qt::CaseInsensitive) == 0) {
            // Replaced in its own slot, which keeps the order in which Match tries the types.
            t = type;
            return;
        }
    }
    registry().push_back(type);
}

std::optional<FileType> Find(const QString &name) {
    QMutexLocker l(&lock());
    for (const auto &t : registry())
        if (t.Name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

std::optional<FileType> Match(const QString &macType, const QString &fileName) {
    QMutexLocker l(&lock());
    // The type codes of all types are tried before any extension, so a matching code wins over the
    // name.
    for (const auto &t : registry())
        if (!t.MacType.isEmpty() && t.MacType == macType)
            return t;
    for (const auto &t : registry())
        for (const auto &ext : t.Extensions)
            if (fileName.endsWith(QLatin1Char('.') + ext, Qt::CaseInsensitive))
                return t;
    return std::nullopt;
}

void Clear() {
    QMutexLocker l(&lock());
    registry().clear();
}

} // namespace FileTypes
