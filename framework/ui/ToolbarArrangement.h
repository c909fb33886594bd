#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Where toolbars keep the user's arrangement of their items: an
// application's own preferences file, $XDG_CONFIG_HOME/<application
// identifier>.plist, an XML property list whose top dictionary holds, under
// each toolbar's identifier, the array of its item identifiers in order.
// Other entries of the file are kept as they are.
namespace ToolbarArrangement {

// More items than this make a saved arrangement unusable.
constexpr int MaxItems = 512;

// The preferences file of the application; empty when the identifier cannot
// be a file name.
QString FilePath(const QString &applicationIdentifier);

// The identifiers saved for the toolbar; nothing when there is no file, no
// entry, or the file or the entry is damaged (not a property list, not an
// array of texts, more than MaxItems entries).
std::optional<QStringList> Read(const QString &applicationIdentifier,
                                const QString &toolbarIdentifier);

// Saves the identifiers for the toolbar, through a temporary file that takes
// the file's place. A damaged file is moved aside first, under its name
// followed by ".unreadable", rather than overwritten. False, with why, when
// the file could not be written; the former file is then unchanged.
bool Write(const QString &applicationIdentifier, const QString &toolbarIdentifier,
           const QStringList &identifiers, QString *why = nullptr);

} // namespace ToolbarArrangement
