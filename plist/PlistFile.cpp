/*
 * Reads a property list file into a tree of nodes under root, writes the tree back, and searches
 * its values for a text. Load keeps each line up to the top opening dict tag in headers and lets
 * root read the rest from the same stream; saving joins headers, the tree's lines and the closing
 * tags again. A binary list is converted to XML on loading and back on saving, so the tree is
 * built from XML text in either case. Failures are recorded in the error state, while a missing
 * file name throws. loadFailed carries a failed read over to the next save.
 */
#include "plist/PlistFile.h"

#include "framework/core/Strings.h"
#include "framework/files/FileAccess.h"
#include "framework/files/TextStreams.h"
#include "plist/PlistBinary.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <vector>

// In bytes, 67108864 by default. Load tests it against the size on disk and again against what was
// really read.
qint64 plist::MaxFileSize = 64LL * 1024 * 1024;

namespace {

const QString kDictLine = QStringLiteral("<dict>");

// The tag must stand alone on its line apart from surrounding white space; a plist tag and a dict
// tag sharing one line do not count as the opening.
bool IsDictLine(const QString &line) {
    return Text::Equals(line.trimmed(), kDictLine);
}

bool IsEmptyDictLine(const QString &line) {
    return Text::Equals(line.trimmed(), QStringLiteral("<dict/>"));
}

// Writes bytes in the place of path only when all of them are written.
bool WriteWhole(const QString &path, const QByteArray &bytes) {
    return Files::ReplaceFileContent(path, bytes);
}

// Compares absolute paths without resolving symbolic links, so a link and its target count as two
// files.
bool SameFile(const QString &a, const QString &b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

plist::plist(const Ref<FolderItem> &file) {
    const QString path = file->NativePath();
    Constructor(path);
}

plist::plist(const Ref<FolderItem> &file, const Ref<FolderItem> &defaultFile) {
    const QString path = file->NativePath();
    Constructor(path, defaultFile->NativePath());
}

plist::plist(const QString &file) {
    Constructor(file);
}

plist::plist(const QString &file, const QString &defaultFile) {
    Constructor(file, defaultFile);
}

plist::~plist() {
    // Nodes that callers still hold must not point at a store that is gone.
    if (root)
        root->ClearRoot();
}

void plist::Constructor(const QString &file, const QString &defaultFile) {
    Load(file, defaultFile);
}

// With the file as its own default, a missing file ends in Load's "does not exist" branch and
// gives an empty store.
void plist::Constructor(const QString &file) {
    Load(file, file);
}

// Only the latest message is kept, and the flag stays set.
void plist::Record(const QString &message) {
    error = true;
    errorMessage = message;
}

// The last line added must be the opening dict tag: BuildXml writes the matching closing tag, and
// Save looks for it at the end of headers.
void plist::AppendStandardHeaders() {
    headers << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
            << QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">")
            << QStringLiteral("<plist version=\"1.0\">") << kDictLine;
}

void plist::Load(const QString &file, const QString &defaultFile) {
    // Callers may still hold nodes of the tree being replaced, so it is detached from this store
    // first.
    if (root)
        root->ClearRoot();
    root = MakeRef<plistDict>();
    root->Constructor();
    if (headers.isEmpty())
        headers << QString();
    if (file.isEmpty())
        throw NilObjectException(QStringLiteral("plist: no file"));
    savePath = file;
    binaryPath = file;
    // The default is only a source to read from. If a.plist is missing and b.plist is its default,
    // the entries come from b.plist and a save goes to a.plist.
    readPath = QFileInfo::exists(file) ? file : defaultFile;
    if (readPath.isEmpty())
        throw NilObjectException(QStringLiteral("plist: no default file"));

    auto setUpEmpty = [this] {
        root->Load(nullptr, QStringLiteral("root"), false, nullptr, this, false);
    };

    QFileInfo info(readPath);
    if (!info.exists()) {
        // A missing file is an error but not a failed read: loadFailed stays unset, as there is
        // nothing to move aside.
        Record(info.absoluteFilePath() + QStringLiteral(" does not exist"));
        AppendStandardHeaders();
        setUpEmpty();
        return;
    }

    // From here on, whatever cannot be taken in whole marks the file as not
    // read, and the first save moves it aside instead of writing over it.
    auto refuse = [&](const QString &message) {
        Record(message);
        loadFailed = true;
        setUpEmpty();
    };
    if (info.size() > MaxFileSize) {
        refuse(info.absoluteFilePath() + QStringLiteral(" is too large to be a property list"));
        return;
    }
    QFile in;
    if (!Files::OpenForReading(in, readPath)) {
        refuse(QStringLiteral("Could not read ") + info.absoluteFilePath());
        return;
    }
    // Asking for one byte over the limit reveals a file that grew after the size check: it yields
    // more than MaxFileSize bytes and is refused instead of being silently cut off.
    QByteArray bytes = in.read(MaxFileSize + 1);
    const bool readFailed = in.error() != QFile::NoError;
    in.close();
    if (readFailed || bytes.size() > MaxFileSize) {
        refuse(QStringLiteral("Could not read ") + info.absoluteFilePath());
        return;
    }

    if (PlistBinary::IsBinary(bytes)) {
        isBinary = true;
        org = readPath;
        // From here savePath names the XML copy beside the file that was read, while binaryPath
        // still names the file the caller asked for.
        savePath = readPath + QStringLiteral(" temp");
        if (QFileInfo::exists(savePath))
            QFile::remove(savePath);
        QByteArray xml;
        QString why;
        if (!PlistBinary::ToXml(bytes, plistDict::MaxDepth, xml, why)) {
            refuse(QStringLiteral("Not a plist file"));
            return;
        }
        // The XML copy beside the file is for the user's eyes; the store
        // works from the converted text whether or not the copy is written.
        WriteWhole(savePath, xml);
        bytes = xml;
    }

    TextInputStream stream(bytes);
    bool found = false;
    bool empty = false;
    while (!stream.EndOfFile()) {
        const QString line = stream.ReadLine();
        if (IsEmptyDictLine(line)) {
            // An empty top dictionary on one line: kept as an opening line so
            // that the entries added later are written inside it.
            headers << kDictLine;
            found = empty = true;
            break;
        }
        headers << line;
        if (IsDictLine(line)) {
            found = true;
            break;
        }
    }
    if (!found) {
        refuse(QStringLiteral("Not a plist file"));
        return;
    }
    // Reading goes on just after the opening tag. For an empty top dictionary the body is not
    // read, since no closing tag follows for it.
    root->Load(&stream, QStringLiteral("root"), false, nullptr, this, !empty);
}

QByteArray plist::BuildXml() const {
    QString text;
    // Position 0 of headers is a placeholder and is skipped.
    for (int i = 1; i < headers.size(); ++i)
        text += headers.at(i) + QLatin1Char('\n');
    QStringList lines;
    root->WriteLines(lines, 1, false);
    for (const QString &line : std::as_const(lines))
        text += line + QLatin1Char('\n');
    text += QStringLiteral("</dict>\n</plist>\n");
    return text.toUtf8();
}

bool plist::MoveAside(const QString &path) {
    QString aside = path + QStringLiteral(".unreadable");
    // Tries "x.unreadable", then "x.unreadable 2", "x.unreadable 3" and so on. The link test
    // catches dangling links, which exists() reports as absent.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + QStringLiteral(".unreadable ") + QString::number(n);
    if (!QFile::rename(path, aside))
        return false;
    movedAside = aside;
    return true;
}

void plist::Save(bool cleanup) {
    if (savePath.isEmpty() || !root)
        throw NilObjectException(QStringLiteral("plist: no file to save"));
    // Checked before any file is touched, so a refused save leaves the disk as it was.
    if (root->Depth() > plistDict::MaxDepth) {
        Record(QStringLiteral("Nested too deep to be saved"));
        return;
    }
    const QString target = isBinary ? binaryPath : savePath;
    if (loadFailed) {
        // Never write over a file that was not read in whole.
        const QFileInfo there(readPath);
        // Only a file about to be overwritten is moved. When the unreadable file was a separate
        // default, it stays in place.
        if (there.exists() && SameFile(readPath, target) &&
            (there.isDir() || !MoveAside(readPath))) {
            Record(QStringLiteral("Could not open file for saving"));
            return;
        }
        // Cleared once the old file is out of the way, so later saves replace what this store
        // wrote.
        loadFailed = false;
        // If no opening dict line was reached, headers holds just the placeholder or stray lines
        // of some other file; the standard ones replace them.
        if (headers.size() < 2 || !IsDictLine(headers.last())) {
            headers = QStringList{QString()};
            AppendStandardHeaders();
        }
    }

    const QByteArray xml = BuildXml();
    if (!isBinary) {
        if (!WriteWhole(savePath, xml))
            Record(QStringLiteral("Could not open file for saving"));
    } else {
        // The XML copy first, then the binary form, which takes the file's
        // place only once it has been converted and read back.
        const bool copyWritten = WriteWhole(savePath, xml);
        QByteArray binary;
        QString why;
        if (!PlistBinary::FromXml(xml, binary, why))
            Record(QStringLiteral("Could not convert to binary: ") + why);
        else if (!WriteWhole(binaryPath, binary))
            Record(QStringLiteral("Could not open file for saving"));
        else if (!copyWritten)
            Record(QStringLiteral("Could not write ") + savePath);
    }
    if (cleanup)
        Cleanup();
}

void plist::Save() {
    Save(false);
}

void plist::Cleanup() {
    // For an XML list savePath is the document itself, so only a binary list's copy may be
    // deleted.
    if (isBinary && !savePath.isEmpty())
        QFile::remove(savePath);
}

QString plist::DumpText() const {
    QString out;
    for (int i = 1; i < headers.size(); ++i)
        out += headers.at(i) + QLatin1Char('\r');
    out += root->DumpText(1);
    out += QStringLiteral("</dict>\r</plist>\r");
    return out;
}

void plist::Dump() {
    QGuiApplication::clipboard()->setText(DumpText());
}

// --- search ------------------------------------------------------------------

bool plist::ReadStructure(const Ref<plistDict> &node, const QString &text) {
    // Walks depth first and starts from the top on every call; the marks in searched, not a saved
    // position, make it go on to the next hit. It moves the key cursor of each node it visits, so
    // a caller's own iteration over them is lost.
    node->MoveFirst();
    while (!node->eof) {
        const QString key = node->CurrentKey();
        if (node->eof)
            break;
        const QString type = node->GetType(key);
        if (plistDict::IsContainer(type)) {
            if (ReadStructure(node->child(key), text))
                return true;
        } else {
            const QString value = node->GetValue(key);
            // An empty text would be contained in every value, so it is made to match nothing.
            // Keys are not compared.
            if (!text.isEmpty() && value.contains(text, Qt::CaseInsensitive)) {
                if (!node->searched.HasKey(key))
                    node->searched.Set(key, false);
                if (!node->searched.Lookup(key)) {
                    foundDict = node;
                    foundKey = key;
                    foundType = type;
                    foundValue = value;
                    // With the values "red" and "Red hat", Find("red") stops at the first,
                    // FindNext("red") passes it by its mark and stops at the second, and another
                    // FindNext returns false.
                    node->searched.Set(key, true);
                    return true;
                }
            }
        }
        node->MoveNext();
    }
    return false;
}

bool plist::Find(const QString &text) {
    foundDict = Ref<plistDict>();
    foundKey.clear();
    foundValue.clear();
    foundType.clear();
    // Marks left by an earlier search would hide entries from this one.
    ClearSearch(root);
    lastSearch = text;
    return ReadStructure(root, text);
}

bool plist::FindNext(const QString &text) {
    // A new text starts afresh. When nothing more is found, the found fields still describe the
    // previous hit.
    if (!Text::Equals(text, lastSearch)) {
        ClearSearch(root);
        lastSearch = text;
    }
    return ReadStructure(root, text);
}

void plist::ClearSearch(const Ref<plistDict> &node) {
    ClearSearchNode(node.raw());
}

void plist::ClearSearchNode(plistDict *node) {
    if (!node)
        return;
    node->MoveFirst();
    while (!node->eof) {
        const QString key = node->CurrentKey();
        if (node->eof)
            break;
        const QString type = node->GetType(key);
        if (plistDict::IsContainer(type))
            ClearSearchNode(node->child(key).raw());
        else
            node->searched.Set(key, false);
        node->MoveNext();
    }
}
