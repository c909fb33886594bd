/*
 * Keeps the item order of each toolbar as one array inside the application's property list.
 * Reading and writing both get the path from FilePath and parse the whole file through ReadTree.
 * Write then changes a single key of that tree and hands the whole tree to Save, which is how the
 * other entries survive. Nothing is held between calls, so every call goes back to the disk.
 */
#include "framework/ui/ToolbarArrangement.h"

#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"
#include "framework/files/XmlPropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <plist/plist.h>

namespace ToolbarArrangement {

namespace {

// Deep enough for any preferences entry; the array of identifiers is 2.
constexpr int MaxDepth = 32;

void SetWhy(QString *why, const QString &text) {
    if (why)
        *why = text;
}

enum class FileState { Missing, Damaged, Read };

// The file's tree; state tells a missing file from a damaged one.
XmlPropertyList::Tree ReadTree(const QString &path, FileState &state) {
    QFile file(path);
    if (!file.exists()) {
        state = FileState::Missing;
        return nullptr;
    }
    // Set before the checks, so that each early return below reports damage, a file that exists
    // but cannot be opened included.
    state = FileState::Damaged;
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // One byte past the limit is enough to tell an oversized file from one that just fits, without
    // loading the rest.
    const QByteArray bytes = file.read(XmlPropertyList::MaxBytes + 1);
    XmlPropertyList::Tree tree = XmlPropertyList::Read(bytes, MaxDepth);
    if (!tree || plist_get_node_type(plist_t(tree.get())) != PLIST_DICT)
        return nullptr;
    state = FileState::Read;
    return tree;
}

// The texts of an array entry; nothing when it is anything else.
std::optional<QStringList> Identifiers(plist_t entry) {
    // The entry is null when the dictionary has no such key.
    if (!entry || plist_get_node_type(entry) != PLIST_ARRAY)
        return std::nullopt;
    const uint32_t n = plist_array_get_size(entry);
    // 512 entries still pass; 513 give nothing rather than a shortened list.
    if (n > uint32_t(MaxItems))
        return std::nullopt;
    QStringList identifiers;
    for (uint32_t i = 0; i < n; ++i) {
        plist_t item = plist_array_get_item(entry, i);
        // One entry of another type spoils the whole array; it is not skipped.
        if (plist_get_node_type(item) != PLIST_STRING)
            return std::nullopt;
        char *text = nullptr;
        plist_get_string_val(item, &text);
        identifiers << QString::fromUtf8(text);
        // The library hands out a copy of the text, which the caller must free.
        free(text);
    }
    return identifiers;
}

bool MoveAside(const QString &path, QString *why) {
    const QString aside = path + QStringLiteral(".unreadable");
    // QFile::rename does not replace an existing file, so an earlier one has to go first; only the
    // latest damaged file is kept.
    if (QFile::exists(aside) && !QFile::remove(aside)) {
        SetWhy(why, QStringLiteral("cannot replace ") + aside);
        return false;
    }
    if (!QFile::rename(path, aside)) {
        SetWhy(why, QStringLiteral("cannot move the damaged file aside"));
        return false;
    }
    return true;
}

bool Save(const QString &path, const QByteArray &bytes, QString *why) {
    // QSaveFile does not create directories; if this fails, the open below fails and reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        SetWhy(why, file.errorString());
        return false;
    }
    return true;
}

} // namespace

QString FilePath(const QString &applicationIdentifier) {
    const QString name = applicationIdentifier + QStringLiteral(".plist");
    // Tested apart because an empty identifier would still give the name ".plist".
    if (applicationIdentifier.isEmpty() || !Files::IsOneComponent(name))
        return {};
    return SpecialFolder::Preferences()->NativePath() + QLatin1Char('/') + name;
}

std::optional<QStringList> Read(const QString &applicationIdentifier,
                                const QString &toolbarIdentifier) {
    const QString path = FilePath(applicationIdentifier);
    if (path.isEmpty())
        return std::nullopt;
    FileState state;
    XmlPropertyList::Tree tree = ReadTree(path, state);
    if (!tree)
        return std::nullopt;
    const QByteArray key = toolbarIdentifier.toUtf8();
    // The entry belongs to the tree, which dies on return; Identifiers copies the texts out before
    // that.
    return Identifiers(plist_dict_get_item(plist_t(tree.get()), key.constData()));
}

bool Write(const QString &applicationIdentifier, const QString &toolbarIdentifier,
           const QStringList &identifiers, QString *why) {
    const QString path = FilePath(applicationIdentifier);
    if (path.isEmpty()) {
        SetWhy(why, QStringLiteral("no preferences file for \"%1\"").arg(applicationIdentifier));
        return false;
    }
    FileState state;
    XmlPropertyList::Tree tree = ReadTree(path, state);
    // When the damaged file cannot be moved, nothing is written and it stays where it is.
    if (state == FileState::Damaged && !MoveAside(path, why))
        return false;
    // The tree is null both for a missing file and for one just moved aside; either way a new
    // dictionary is begun.
    if (!tree)
        tree.reset(plist_new_dict());
    plist_t list = plist_new_array();
    for (const QString &identifier : identifiers)
        plist_array_append_item(list, plist_new_string(identifier.toUtf8().constData()));
    const QByteArray key = toolbarIdentifier.toUtf8();
    // The dictionary takes the list over and drops the array formerly under this key, so neither
    // is freed here.
    plist_dict_set_item(plist_t(tree.get()), key.constData(), list);
    return Save(path, XmlPropertyList::Write(tree.get()), why);
}

} // namespace ToolbarArrangement
