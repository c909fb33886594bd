// URLs and bundles of the runtime, on POSIX folders.
#include "framework/core/Strings.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"
#include "platform/corefoundation/CFRuntime.h"
#include "platform/corefoundation/CFRuntimeTable.h"
#include "platform/filesystem/FileManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

using namespace CFRuntime;

namespace {

// Files read whole (Info.plist, PkgInfo, string tables) may be this large.
constexpr qint64 kMaxBundleFile = 1 << 20;

// The kind is checked first, so 0 or a handle of another kind gives empty text. Callers here
// mostly take empty text to mean that nothing was given.
QString TextOf(CFTypeRef string) {
    return CFGetTypeID(string) == CFStringGetTypeID() ? CFRuntimeStringValue(string) : QString();
}

// The length goes along in UTF-16 units, so no terminator is looked for. The caller gets one count
// and has to release it.
CFTypeRef NewString(const QString &text) {
    return CFStringCreateWithCharacters(reinterpret_cast<const char16_t *>(text.utf16()),
                                        CFIndex(text.size()));
}

// Works on the text alone, without asking the disk: "/a/./b/../c/" becomes "/a/c", and a link in
// the path stays as it is. Trailing slashes go too, which is why URL::Text puts one back for
// folders.
QString Clean(const QString &path) {
    QString p = QDir::cleanPath(path);
    return p.isEmpty() ? QStringLiteral("/") : p;
}

// An empty result stands for a missing, unreadable, oversized or really empty file alike, and
// callers treat them the same. The isFile test comes before open because opening something like a
// named pipe could block.
QByteArray ReadSmallFile(const QString &path) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly) || f.size() > kMaxBundleFile)
        return {};
    return f.readAll();
}

// --- URLs

class URL : public Object {
  public:
    // Expects a path that is already absolute and cleaned, which NewURL sees to. Equal and Hash
    // compare the path as plain text, so two spellings of one folder would otherwise count as
    // different URLs.
    URL(QString path, bool isDirectory)
        : Object(URLKind), path(std::move(path)), isDirectory(isDirectory) {}
    ~URL() override { CFRelease(string); }
    // The cast relies on the other object being a URL as well, so the kinds have to be compared
    // before this is called.
    bool Equal(const Object &other) const override {
        const auto &o = static_cast<const URL &>(other);
        return path == o.path && isDirectory == o.isDirectory;
    }
    // The folder flag is left out, so "/a" as a file and "/a" as a folder share a hash while Equal
    // tells them apart. Equal URLs still hash alike, as a hashed key needs.
    uint32_t Hash() const override { return uint32_t(qHash(path)); }
    QString Description() const override { return Text(); }
    QString Text() const {
        QString text = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        if (isDirectory && !text.endsWith(QLatin1Char('/')))
            text += QLatin1Char('/');
        return text;
    }

    QString path;
    bool isDirectory;
    CFTypeRef string = 0; // made at the first request, kept
};

URL *AnyURL(CFTypeRef ref) {
    return Get<URL>(ref, URLKind);
}

CFTypeRef NewURL(const QString &path, bool isDirectory) {
    return Add(std::make_unique<URL>(Clean(path), isDirectory));
}

// A URL of an item that exists; 0 otherwise.
CFTypeRef URLOfItem(const QString &path) {
    // exists() follows links, so a link whose target is gone counts only through isSymLink().
    // isDir() follows links too: a link to a folder gives a folder URL, a broken one a file URL.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink() ? NewURL(path, info.isDir()) : 0;
}

// --- bundles

class Bundle : public Object {
  public:
    // The layout and the Info.plist are settled here once. Changes on disk to either are not
    // noticed while this object lives, though resources themselves are looked up anew on each
    // call.
    Bundle(QString path, bool main) : Object(BundleKind), path(std::move(path)), main(main) {
        contents = QFileInfo(this->path + QStringLiteral("/Contents")).isDir()
                       ? this->path + QStringLiteral("/Contents")
                       : this->path;
        // Needs contents to be set already. Only the main bundle looks at share/vignora; when that
        // folder is absent it falls back to the ordinary Resources folder.
        resources = main && QFileInfo(this->path + QStringLiteral("/share/vignora")).isDir()
                        ? this->path + QStringLiteral("/share/vignora")
                        : contents + QStringLiteral("/Resources");
        // The first file with anything in it decides. When it turns out not to hold a dictionary,
        // the second one is not tried and the bundle simply has no info.
        for (const QString &file : {contents + QStringLiteral("/Info.plist"),
                                    resources + QStringLiteral("/Info.plist")}) {
            const QByteArray xml = ReadSmallFile(file);
            if (xml.isEmpty())
                continue;
            const CFTypeRef data = CFDataCreate(xml.constData(), CFIndex(xml.size()));
            info = CFPropertyListCreateFromXMLData(data, 0, nullptr);
            CFRelease(data);
            // A failed parse gives 0, whose type is 0, so it takes this branch as well; releasing
            // 0 does nothing.
            if (CFGetTypeID(info) != CFDictionaryGetTypeID()) {
                CFRelease(info);
                info = 0;
            }
            break;
        }
    }
    ~Bundle() override { CFRelease(info); }
    QString Description() const override { return path; }

    // An Info.plist entry that is a string; 0 when there is none.
    CFTypeRef InfoString(const char *key) const {
        // The answer is borrowed from the info dictionary: it is not retained and stays good only
        // while the bundle lives, so a caller that keeps it longer must retain it.
        if (!info)
            return 0;
        // Keys are compared by content, so a fresh string finds the entry. It can be released
        // before the value is used because the value belongs to the dictionary, not to the key.
        const CFTypeRef k = NewString(QString::fromLatin1(key));
        const CFTypeRef value = CFDictionaryGetValue(info, k);
        CFRelease(k);
        return CFGetTypeID(value) == CFStringGetTypeID() ? value : 0;
    }
    // The item when it exists and lies inside the bundle or its resources
    // (the program's own may be a link), links resolved.
    bool Holds(const QString &item) const {
        if (!QFileInfo::exists(item))
            return false;
        const Ref<FolderItem> candidate = GetFolderItem(item);
        // Two roots are tried because a resources folder that is a link may resolve to a place
        // outside the bundle's folder; with the bundle's path alone, everything in it would be
        // refused.
        for (const QString &root : {path, resources}) {
            const Ref<FolderItem> folder = GetFolderItem(root);
            if (candidate && folder && candidate->LiesInside(*folder))
                return true;
        }
        return false;
    }
    // The folders a resource is looked for in: the localizations first.
    QStringList SearchFolders(const QString &subfolder) const {
        // The order is the order of preference, and callers take the first hit. With region "de"
        // and subfolder "x" it is de.lproj/x, en.lproj/x, English.lproj/x, Base.lproj/x and last x
        // itself, all below resources.
        QStringList folders;
        QStringList regions;
        if (const CFTypeRef region = InfoString("CFBundleDevelopmentRegion"))
            regions << CFRuntimeStringValue(region);
        regions << QStringLiteral("en") << QStringLiteral("English") << QStringLiteral("Base");
        for (const QString &region : regions) {
            const QString lproj = resources + QLatin1Char('/') + region + QStringLiteral(".lproj");
            folders << (subfolder.isEmpty() ? lproj : lproj + QLatin1Char('/') + subfolder);
        }
        folders << (subfolder.isEmpty() ? resources : resources + QLatin1Char('/') + subfolder);
        // A development region of "en" would put en.lproj in the list twice. The first occurrence
        // is kept, so the preference does not change.
        folders.removeDuplicates();
        return folders;
    }

    QString path, contents, resources;
    bool main;
    CFTypeRef info = 0;
};

Bundle *AnyBundle(CFTypeRef ref) {
    return Get<Bundle>(ref, BundleKind);
}

// The bundles made so far, by folder, to hand out one object per folder.
QHash<QString, CFTypeRef> &KnownBundles() {
    // The table holds no counts, so it keeps no bundle alive, and entries stay after their bundle
    // has ended. Every handle read from it must therefore go through AnyBundle. The main bundle is
    // not entered here.
    static auto *known = new QHash<QString, CFTypeRef>;
    return *known;
}

// A name, type or subfolder from a caller: one path component, or (when
// allowed) nothing.
bool OneComponent(CFTypeRef string, bool mayBeAbsent, QString &out) {
    if (!string) {
        out.clear();
        return mayBeAbsent;
    }
    out = TextOf(string);
    // A handle that is not a string also gives empty text. The type check keeps it from passing as
    // an absent argument: an empty string is accepted where absence is, a number or an array is
    // refused.
    if (out.isEmpty())
        return mayBeAbsent && CFGetTypeID(string) == CFStringGetTypeID();
    return Files::IsOneComponent(out);
}

// The type may come with or without its dot: "a" with "txt" or ".txt" gives "a.txt". An empty type
// leaves the name alone, for names that carry their own extension.
QString FileName(const QString &name, QString type) {
    if (type.startsWith(QLatin1Char('.')))
        type.remove(0, 1);
    return type.isEmpty() ? name : name + QLatin1Char('.') + type;
}

// Old-style string tables: "key" = "value"; with C escapes and comments.
QHash<QString, QString> ParseStrings(const QString &text) {
    QHash<QString, QString> table;
    // The reading position, shared by skip and quoted, which both move it forward.
    qsizetype i = 0;
    // Passes any run of spaces and comments, in any mix. A block comment that is never closed
    // takes the rest of the text. At the end mid() gives an empty string, so the loop returns.
    auto skip = [&] {
        for (;;) {
            while (i < text.size() && text[i].isSpace())
                ++i;
            if (text.mid(i, 2) == QLatin1String("/*")) {
                const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
                i = end < 0 ? text.size() : end + 2;
            } else if (text.mid(i, 2) == QLatin1String("//")) {
                const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
                i = end < 0 ? text.size() : end + 1;
            } else {
                return;
            }
        }
    };
    // On success the position is just past the closing quote. False means there was no opening
    // quote here, or the text ended before the closing one.
    auto quoted = [&](QString &out) {
        if (i >= text.size() || text[i] != QLatin1Char('"'))
            return false;
        out.clear();
        for (++i; i < text.size(); ++i) {
            QChar c = text[i];
            if (c == QLatin1Char('"')) {
                ++i;
                return true;
            }
            // The character after the backslash is taken at once, so an escaped quote does not end
            // the string. Characters without a meaning of their own below, such as a quote or a
            // second backslash, stand for themselves.
            if (c == QLatin1Char('\\') && i + 1 < text.size()) {
                c = text[++i];
                if (c == QLatin1Char('n'))
                    c = QLatin1Char('\n');
                else if (c == QLatin1Char('t'))
                    c = QLatin1Char('\t');
                else if (c == QLatin1Char('r'))
                    c = QLatin1Char('\r');
                else if (c == QLatin1Char('U') || c == QLatin1Char('u')) {
                    // Up to four hex digits after the letter give one UTF-16 unit: \U00e9 becomes
                    // é. The position is left on the last digit, since the loop's own step moves
                    // past it. Without valid digits the letter itself is kept.
                    bool ok = false;
                    const ushort code = text.mid(i + 1, 4).toUShort(&ok, 16);
                    if (ok) {
                        c = QChar(code);
                        i += 4;
                    }
                }
            }
            out += c;
        }
        return false;
    };
    // Each round takes at least one quoted key, so the loop ends. The first thing that does not
    // fit stops the reading, and the entries found until then are kept.
    while (true) {
        skip();
        QString key, value;
        if (!quoted(key))
            break;
        skip();
        if (i < text.size() && text[i] == QLatin1Char('=')) {
            ++i;
            skip();
            if (!quoted(value))
                break;
            skip();
        } else {
            // A key without "=" stands for itself: "Yes"; maps Yes to Yes.
            value = key;
        }
        if (i < text.size() && text[i] == QLatin1Char(';'))
            ++i;
        // A key that comes again replaces the earlier text.
        table.insert(key, value);
    }
    return table;
}

// A byte order mark selects UTF-16 in either order: FF FE 41 00 and FE FF 00 41 both give "A". An
// odd last byte is dropped. Without a mark the bytes are read as UTF-8.
QString DecodeStrings(const QByteArray &bytes) {
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")) {
        const bool little = bytes.startsWith("\xff\xfe");
        QString text;
        for (qsizetype at = 2; at + 1 < bytes.size(); at += 2) {
            const uchar a = uchar(bytes[at]), b = uchar(bytes[at + 1]);
            text += QChar(little ? ushort(a | (b << 8)) : ushort((a << 8) | b));
        }
        return text;
    }
    return QString::fromUtf8(bytes);
}

uint32_t Code(const QByteArray &four) {
    return four.size() == 4 ? Text::CodeFromText(QString::fromLatin1(four)) : 0;
}

// Right for 0 to 99 only: 47 gives 0x47. A larger value would spill out of its byte.
int Bcd(int value) {
    return ((value / 10) << 4) | (value % 10);
}

} // namespace

// --- URLs

CFTypeRef CFURLCreateWithFileSystemPath(CFTypeRef path, int32_t style, bool isDirectory) {
    const QString text = TextOf(path);
    // Text that is empty because the handle is no string ends here too. A null character is
    // refused because system calls would cut the path short at it.
    if (style != kCFURLPOSIXPathStyle || text.isEmpty() || text.contains(QChar(0)))
        return 0;
    // The current folder is read now, so a later change of it does not move the URL. From /home/a,
    // "../x" becomes /home/x once NewURL has cleaned it. The item need not exist, and isDirectory
    // is taken at the caller's word.
    const QString absolute =
        text.startsWith(QLatin1Char('/')) ? text : QDir::currentPath() + QLatin1Char('/') + text;
    return NewURL(absolute, isDirectory);
}

CFTypeRef CFURLCreateFromFSRef(const MemoryBlock &record) {
    QString path;
    if (FileManager::RecordPath(record, &path) != FileManager::noErr)
        return 0;
    return NewURL(path, QFileInfo(path).isDir());
}

bool CFURLGetFSRef(CFTypeRef url, MemoryBlock &record) {
    URL *u = AnyURL(url);
    return u && FileManager::MakeRecord(u->path, record) == FileManager::noErr;
}

CFTypeRef CFURLGetString(CFTypeRef url) {
    URL *u = AnyURL(url);
    if (!u)
        return 0;
    // Tests for a live object rather than for 0, so the string is made again should a caller have
    // released it once too often.
    if (!CFIsLive(u->string))
        u->string = NewString(u->Text());
    return u->string;
}

QString CFRuntimeURLPath(CFTypeRef url) {
    URL *u = AnyURL(url);
    return u ? u->path : QString();
}

// --- bundles

CFTypeRef CFBundleGetMainBundle() {
    static CFTypeRef main = 0;
    // Built at the first call, which needs the QCoreApplication to exist already, and kept from
    // then on. The path is the parent of the folder the program runs from.
    if (!CFIsLive(main)) {
        const QString folder =
            Clean(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
        main = Add(std::make_unique<Bundle>(folder, true));
        MakeImmortal(main);
    }
    return main;
}

CFTypeRef CFBundleCreate(CFTypeRef url) {
    URL *u = AnyURL(url);
    if (!u || !QFileInfo(u->path).isDir())
        return 0;
    // An absent entry gives 0 and an ended bundle a dead handle; AnyBundle refuses both, and the
    // insert below then overwrites the old entry. Either way the caller gets one count of its own.
    // Folders are matched by path text, so a link and its target make two bundles.
    if (const CFTypeRef known = KnownBundles().value(u->path); AnyBundle(known))
        return CFRetain(known);
    const CFTypeRef bundle = Add(std::make_unique<Bundle>(u->path, false));
    KnownBundles().insert(u->path, bundle);
    return bundle;
}

CFTypeRef CFBundleGetBundleWithIdentifier(CFTypeRef identifier) {
    const QString wanted = TextOf(identifier);
    if (wanted.isEmpty())
        return 0;
    // The main bundle goes first, so it wins when another has the same identifier. Among the
    // others the hash gives no fixed order.
    QList<CFTypeRef> bundles = KnownBundles().values();
    bundles.prepend(CFBundleGetMainBundle());
    for (CFTypeRef ref : bundles)
        if (Bundle *b = AnyBundle(ref))
            if (const CFTypeRef id = b->InfoString("CFBundleIdentifier");
                id && CFRuntimeStringValue(id) == wanted)
                return ref;
    return 0;
}

CFTypeRef CFBundleCopyResourceURL(CFTypeRef bundle, CFTypeRef name, CFTypeRef type,
                                  CFTypeRef subfolder) {
    Bundle *b = AnyBundle(bundle);
    QString n, t, sub;
    if (!b || !OneComponent(name, false, n) || !OneComponent(type, true, t) ||
        !OneComponent(subfolder, true, sub))
        return 0;
    // The first folder that has the file wins, so a localized copy hides the one directly in
    // resources.
    for (const QString &folder : b->SearchFolders(sub)) {
        const QString candidate = folder + QLatin1Char('/') + FileName(n, t);
        if (b->Holds(candidate))
            return URLOfItem(candidate);
    }
    return 0;
}

CFTypeRef CFBundleCopyResourceURLsOfType(CFTypeRef bundle, CFTypeRef type, CFTypeRef subfolder) {
    Bundle *b = AnyBundle(bundle);
    QString t, sub;
    if (!b || !OneComponent(type, true, t) || !OneComponent(subfolder, true, sub))
        return 0;
    if (t.startsWith(QLatin1Char('.')))
        t.remove(0, 1);
    const QString suffix = QLatin1Char('.') + t;
    const CFTypeRef urls = CFArrayCreateMutable(0, &CFRuntimeTypeArrayCallBacks());
    QStringList seen;
    // A name found in an earlier folder hides the same name in later ones, so each file name is
    // given once, in its preferred version.
    for (const QString &folder : b->SearchFolders(sub)) {
        const Ref<FolderItem> dir = GetFolderItem(folder);
        if (!dir || !dir->Directory())
            continue;
        for (const QString &entry : dir->EntryNames()) {
            if (entry.startsWith(QLatin1Char('.')) || seen.contains(entry))
                continue;
            // right() gives the whole entry when it is shorter than the suffix, so short names
            // just fail to match. For type "png", the last four characters of "a.png" are held
            // against ".png".
            if (!t.isEmpty() && !Text::Equals(entry.right(suffix.size()), suffix))
                continue;
            const QString path = folder + QLatin1Char('/') + entry;
            if (!b->Holds(path))
                continue;
            // Noted only after Holds has agreed, so an entry that leads out of the bundle does not
            // hide a usable one of the same name in a later folder.
            seen << entry;
            const CFTypeRef url = URLOfItem(path);
            CFArrayAppendValue(urls, url);
            // The array has retained the URL, so the count from its creation is given back here.
            CFRelease(url);
        }
    }
    return urls;
}

CFTypeRef CFRuntimeBundleCopyURL(CFTypeRef bundle, CFBundlePlace place) {
    Bundle *b = AnyBundle(bundle);
    if (!b)
        return 0;
    QString path;
    switch (place) {
    case CFBundlePlace::Bundle:
        path = b->path;
        break;
    case CFBundlePlace::Resources:
        path = b->resources;
        break;
    case CFBundlePlace::Executable: {
        const CFTypeRef name = b->InfoString("CFBundleExecutable");
        const QString file = name ? CFRuntimeStringValue(name) : QString();
        // The name comes from the bundle's own Info.plist, so it is checked like a caller's before
        // it becomes part of a path.
        if (!Files::IsOneComponent(file))
            return 0;
        // An application keeps its program in MacOS, a flat bundle next to its Info.plist.
        const QString inMacOS = b->contents + QStringLiteral("/MacOS/") + file;
        path = QFileInfo(inMacOS).exists() ? inMacOS : b->contents + QLatin1Char('/') + file;
        break;
    }
    case CFBundlePlace::PrivateFrameworks:
        path = b->contents + QStringLiteral("/Frameworks");
        break;
    case CFBundlePlace::SharedFrameworks:
        path = b->contents + QStringLiteral("/SharedFrameworks");
        break;
    case CFBundlePlace::BuiltInPlugIns:
        path = b->contents + QStringLiteral("/PlugIns");
        break;
    case CFBundlePlace::SharedSupport:
        path = b->contents + QStringLiteral("/SharedSupport");
        break;
    case CFBundlePlace::SupportFiles:
        path = b->contents;
        break;
    }
    // The bundle's own folder is let through by the second test, whatever Holds says of it. A
    // folder the bundle does not have gives 0.
    return b->Holds(path) || path == b->path ? URLOfItem(path) : 0;
}

CFTypeRef CFBundleCopyAuxiliaryExecutableURL(CFTypeRef bundle, CFTypeRef name) {
    Bundle *b = AnyBundle(bundle);
    QString n;
    if (!b || !OneComponent(name, false, n))
        return 0;
    for (const QString &path :
         {b->contents + QStringLiteral("/MacOS/") + n, b->contents + QLatin1Char('/') + n})
        if (b->Holds(path))
            return URLOfItem(path);
    return 0;
}

CFTypeRef CFBundleCopyLocalizedString(CFTypeRef bundle, CFTypeRef key, CFTypeRef value,
                                      CFTypeRef table) {
    Bundle *b = AnyBundle(bundle);
    const QString k = TextOf(key);
    if (!b || k.isEmpty())
        return 0;
    QString tableName = TextOf(table);
    if (tableName.isEmpty())
        tableName = QStringLiteral("Localizable");
    // From here on the caller always gets a string: a missing table or a missing key ends in this
    // text.
    const QString fallback = TextOf(value).isEmpty() ? k : TextOf(value);
    QString t;
    const CFTypeRef name = NewString(tableName);
    const CFTypeRef strings = NewString(QStringLiteral("strings"));
    const CFTypeRef url =
        OneComponent(name, false, t) ? CFBundleCopyResourceURL(bundle, name, strings, 0) : 0;
    CFRelease(name);
    CFRelease(strings);
    QString text = fallback;
    if (url) {
        // The table is read and parsed anew on each call. Only the one file found first is asked,
        // so a key missing there is not sought in another localization.
        const QHash<QString, QString> entries =
            ParseStrings(DecodeStrings(ReadSmallFile(CFRuntimeURLPath(url))));
        // The fallback serves absent keys only; an entry whose text is empty gives an empty
        // string.
        text = entries.value(k, fallback);
        CFRelease(url);
    }
    return NewString(text);
}

CFTypeRef CFBundleGetDevelopmentRegion(CFTypeRef bundle) {
    Bundle *b = AnyBundle(bundle);
    return b ? b->InfoString("CFBundleDevelopmentRegion") : 0;
}

CFTypeRef CFBundleGetIdentifier(CFTypeRef bundle) {
    Bundle *b = AnyBundle(bundle);
    return b ? b->InfoString("CFBundleIdentifier") : 0;
}

bool CFBundleGetPackageInfo(CFTypeRef bundle, uint32_t *type, uint32_t *creator) {
    Bundle *b = AnyBundle(bundle);
    if (!b)
        return false;
    uint32_t t = Code("????"), c = Code("????");
    const QByteArray pkgInfo = ReadSmallFile(b->contents + QStringLiteral("/PkgInfo"));
    // A PkgInfo of eight bytes or more settles both codes, and the rest of it is ignored:
    // "APPLabcd" gives type APPL and creator abcd. A shorter or missing one leaves both to the
    // Info.plist.
    if (pkgInfo.size() >= 8) {
        t = Code(pkgInfo.left(4));
        c = Code(pkgInfo.mid(4, 4));
    } else {
        // The Info.plist's entries, when they are four characters.
        auto code = [b](const char *key, uint32_t fallback) {
            const CFTypeRef s = b->InfoString(key);
            return s && CFStringGetLength(s) == 4 ? Text::CodeFromText(CFRuntimeStringValue(s))
                                                  : fallback;
        };
        t = code("CFBundlePackageType", t);
        c = code("CFBundleSignature", c);
    }
    // Either pointer may be null when the caller wants only the other code.
    if (type)
        *type = t;
    if (creator)
        *creator = c;
    return true;
}

uint32_t CFBundleGetVersionNumber(CFTypeRef bundle) {
    Bundle *b = AnyBundle(bundle);
    const CFTypeRef version = b ? b->InfoString("CFBundleVersion") : 0;
    if (!version)
        return 0;
    // major[.minor[.bug]][stage release], stage d, a, b or f(c)
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2})(?:\\.(\\d))?(?:\\.(\\d))?(?:([dabfc])(\\d{1,3}))?$"));
    const QRegularExpressionMatch m = form.match(CFRuntimeStringValue(version).trimmed());
    if (!m.hasMatch())
        return 0;
    const int release = m.captured(5).toInt();
    // The pattern lets through three digits, up to 999, but the release has a single byte in the
    // result.
    if (release > 255)
        return 0;
    // A version without a stage letter counts as final, like "f" and "c".
    static const QHash<QString, int> stages = {{"d", 0x20}, {"a", 0x40}, {"b", 0x60},
                                               {"f", 0x80}, {"c", 0x80}, {"", 0x80}};
    // One byte each for major, minor with bug, stage and release. "1.2.3b4" gives 0x01, 0x23, 0x60
    // and 0x04, so 0x01236004; "10.4" gives 0x10408000, because groups that did not match read as
    // 0.
    return (uint32_t(Bcd(m.captured(1).toInt())) << 24) |
           (uint32_t((m.captured(2).toInt() << 4) | m.captured(3).toInt()) << 16) |
           (uint32_t(stages.value(m.captured(4))) << 8) | uint32_t(release);
}

intptr_t CFBundleGetDataPointerForName(CFTypeRef bundle, CFTypeRef name) {
    (void)bundle, (void)name;
    return 0;
}
