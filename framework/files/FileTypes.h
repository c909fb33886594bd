#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The file types the program declares at start and then names everywhere
// ("document", "settings", "preference", ...): their Mac codes, their name
// extensions and whether their resources live in a self-contained container
// file (documents, settings sets) or in a companion beside an ordinary file.
struct FileType {
    QString Name;
    QString MacType;
    QString MacCreator;
    QStringList Extensions; // without the dot, e.g. "vgs"
    bool Container = false;
};

namespace FileTypes {
// Declares (or redeclares) a file type under its name.
void Register(const FileType &type);
// The type declared under name (compared without regard to case).
std::optional<FileType> Find(const QString &name);
// The declared type whose Mac type code or extension the file name matches.
std::optional<FileType> Match(const QString &macType, const QString &fileName);
void Clear(); // for tests
} // namespace FileTypes
