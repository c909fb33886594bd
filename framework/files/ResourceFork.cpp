/*
 * Keeps a file's typed, numbered resources in one in-memory list and writes the whole list back
 * when something changed. OpenFor tries each storage form in turn, fills the list and records the
 * form in kind_; CreateFor starts with an empty list already marked dirty. Lookups and edits then
 * work on the list alone, and writeBack uses kind_ to choose the format on disk. Close is the
 * normal end and reports failures; the destructor writes only what was changed and never closed.
 */
#include "framework/files/ResourceFork.h"

#include "framework/core/Strings.h"
#include "framework/files/FileAccess.h"
#include "framework/files/MacFormats.h"
#include "framework/files/MacMetadata.h"
#include "framework/files/ResourceContainer.h"
#include "framework/files/TextEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>

namespace {

// Forks are read whole; anything larger than this is not a fork of ours and
// is refused rather than read into memory.
constexpr qint64 kMaxForkFile = 256LL * 1024 * 1024;

QByteArray readWhole(const QString &path) {
    QFile f;
    if (!Files::OpenForReading(f, path))
        throw IOException(QStringLiteral("cannot read %1").arg(path));
    // The size is tested before readAll, so an oversized file costs no memory.
    if (f.size() > kMaxForkFile)
        throw FormatException(QStringLiteral("%1 is too large for a resource fork").arg(path));
    QByteArray data = f.readAll();
    // readAll hands back whatever it got before an error, so the error state is checked here;
    // otherwise a partial fork could be parsed and later written back as if complete.
    if (f.error() != QFile::NoError)
        throw IOException(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    return data;
}

// A file that cannot be opened gives an empty head, and a short file gives fewer than count bytes.
// headerFitsSize refuses anything under 16 bytes, so neither case raises an error while OpenFor is
// still probing.
QByteArray readHead(const QString &path, qint64 count) {
    QFile f;
    if (!Files::OpenForReading(f, path))
        return {};
    return f.read(count);
}

// A plain resource file is only worth reading whole when its header fits the
// file's size, so that ordinary data files are never loaded to be sniffed.
bool headerFitsSize(const QByteArray &head, qint64 size) {
    if (head.size() < 16 || size > kMaxForkFile)
        return false;
    auto u32 = [&](int at) {
        // The header numbers are big-endian and are put together byte by byte, whatever the host's
        // byte order: 00 00 01 00 gives 256.
        const auto *b = reinterpret_cast<const uchar *>(head.constData()) + at;
        return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
    };
    quint32 dataOff = u32(0), mapOff = u32(4), dataLen = u32(8), mapLen = u32(12);
    // Offsets are widened to 64 bits before the lengths are added, so a huge length cannot wrap
    // round and seem to fit. With data at 256 of length 100 and a map at 356 of length 50, the
    // file must have at least 406 bytes.
    return dataOff >= 16 && mapOff >= 16 && qint64(dataOff) + dataLen <= size &&
           qint64(mapOff) + mapLen <= size && mapLen >= 30;
}

// Starts from the Finder info already there, or a blank one, so that CreateFor changes the type
// and creator and leaves the other fields as they were.
MacFormats::FinderInfo currentFinderInfo(const QString &path) {
    return MacMetadata::ReadFinderInfo(path).value_or(MacFormats::FinderInfo{});
}

} // namespace

// Stores a count, not a yes or no: a fork may be made by cleanup code while another exception is
// already unwinding. Made at count 1 and dropped at count 1, it is still written back; dropped at
// 2, a new failure is under way and its changes are lost.
ResourceFork::ResourceFork() : exceptionsAtStart_(std::uncaught_exceptions()) {}

ResourceFork::~ResourceFork() {
    if (closed_ || !dirty_ || kind_ == Kind::Memory)
        return;
    // Dropped while a failure unwinds: keep the former fork whole.
    if (std::uncaught_exceptions() > exceptionsAtStart_)
        return;
    try {
        writeBack();
    } catch (...) {
        // A destructor cannot report; Close is the place that does.
    }
}

// The pointer leads into resources_, so it must not be kept across Add or RemoveResource, which
// may move or erase the elements.
const Resource *ResourceFork::Find(quint32 type, int id) const {
    for (const auto &r : resources_)
        if (r.Type == type && r.ID == id)
            return &r;
    return nullptr;
}

QString ResourceFork::GetResource(const QString &type, int id) const {
    return TextEncoding::DecodeUtf8OrMacRoman(GetResourceData(type, id));
}

// A missing resource and one with no data both come back empty; HasResource tells them apart.
QByteArray ResourceFork::GetResourceData(const QString &type, int id) const {
    const Resource *r = Find(Text::CodeFromText(type), id);
    return r ? r->Data : QByteArray();
}

bool ResourceFork::HasResource(const QString &type, int id) const {
    return Find(Text::CodeFromText(type), id) != nullptr;
}

QByteArray ResourceFork::GetNamedResourceData(const QString &type, const QString &name) const {
    const quint32 code = Text::CodeFromText(type);
    // Two full passes, so that an exact name wins even when it stands later. With "logo" before
    // "Logo", asking for "Logo" gives the second one, and "LOGO" falls to the second pass and
    // gives the first.
    for (const auto &r : resources_)
        if (r.Type == code && r.Name == name)
            return r.Data;
    for (const auto &r : resources_)
        if (r.Type == code && Text::Equals(r.Name, name))
            return r.Data;
    return {};
}

QString ResourceFork::ResourceName(const QString &type, int id) const {
    const Resource *r = Find(Text::CodeFromText(type), id);
    return r ? r->Name : QString();
}

void ResourceFork::AddResource(const QString &data, const QString &type, int id,
                               const QString &name) {
    AddResourceData(data.toUtf8(), type, id, name);
}

void ResourceFork::AddResourceData(const QByteArray &data, const QString &type, int id,
                                   const QString &name, quint8 attributes) {
    Resource r;
    r.Type = Text::CodeFromText(type);
    r.ID = id;
    r.Name = name;
    r.Attributes = attributes;
    r.Data = data;
    Add(std::move(r));
}

void ResourceFork::Add(Resource r) {
    if (closed_)
        throw IOException(QStringLiteral("the resource fork is closed"));
    // Checked when the resource is added, not at Close, so the caller learns at once which id is
    // at fault. Id 40000 is accepted by a container or a memory fork and refused by the classic
    // formats.
    if (kind_ != Kind::Container && kind_ != Kind::Memory && (r.ID < -32768 || r.ID > 32767))
        throw IOException(
            QStringLiteral("resource id %1 does not fit a classic resource fork").arg(r.ID));
    for (auto &existing : resources_) {
        if (existing.Type == r.Type && existing.ID == r.ID) {
            // Overwrites the element where it stands, which keeps its place in the order; name and
            // attributes are replaced together with the data.
            existing = std::move(r);
            dirty_ = true;
            return;
        }
    }
    resources_.push_back(std::move(r));
    dirty_ = true;
}

bool ResourceFork::RemoveResource(const QString &type, int id) {
    if (closed_)
        throw IOException(QStringLiteral("the resource fork is closed"));
    const quint32 code = Text::CodeFromText(type);
    auto n =
        std::erase_if(resources_, [&](const Resource &r) { return r.Type == code && r.ID == id; });
    if (n)
        dirty_ = true;
    return n > 0;
}

int ResourceFork::ResourceCount(const QString &type) const {
    const quint32 code = Text::CodeFromText(type);
    int n = 0;
    for (const auto &r : resources_)
        if (r.Type == code)
            ++n;
    return n;
}

// Index counts only resources of this type, in list order. If the type has ids 128 and 200, index
// 1 gives 200. Index 2 runs off the end and raises, with n then holding the count 2 for the
// message; a negative index matches nothing and ends the same way.
int ResourceFork::ResourceID(const QString &type, int index) const {
    const quint32 code = Text::CodeFromText(type);
    int n = 0;
    for (const auto &r : resources_) {
        if (r.Type != code)
            continue;
        if (n == index)
            return r.ID;
        ++n;
    }
    throw OutOfBoundsException(
        QStringLiteral("resource index %1 of type %2 (of %3)").arg(index).arg(type).arg(n));
}

QStringList ResourceFork::Types() const {
    QStringList out;
    std::vector<quint32> seen;
    for (const auto &r : resources_) {
        if (std::find(seen.begin(), seen.end(), r.Type) == seen.end()) {
            seen.push_back(r.Type);
            out << Text::TextFromCode(r.Type);
        }
    }
    return out;
}

void ResourceFork::Close() {
    if (closed_)
        return;
    // Set before the write, so a Close that throws is not tried again by the destructor. The fork
    // then refuses further changes, and dirty_ stays true because the write did not finish.
    closed_ = true;
    if (dirty_ && kind_ != Kind::Memory)
        writeBack();
    dirty_ = false;
}

void ResourceFork::writeBack() {
    try {
        switch (kind_) {
        case Kind::Memory:
            return;
        case Kind::Container:
            ResourceContainer::Write(path_, appId_, resources_);
            break;
        case Kind::Companion:
            // With no resources left an empty fork is passed instead of a resource map without
            // entries, since a companion is kept only while there are resources.
            MacMetadata::WriteCompanionFork(path_, resources_.empty()
                                                       ? QByteArray()
                                                       : MacFormats::BuildResourceFile(resources_));
            break;
        case Kind::Plain: {
            QByteArray bytes;
            if (plainKind_ == QLatin1String("rsrc")) {
                bytes = MacFormats::BuildResourceFile(resources_);
            } else {
                // The file is read again and only its resource fork entry is replaced, so that its
                // other entries survive the rewrite.
                auto file = MacFormats::ParseAppleDouble(readWhole(path_));
                file.Set(MacFormats::EntryResourceFork, MacFormats::BuildResourceFile(resources_));
                bytes = MacFormats::BuildAppleDouble(file); // keeps AppleSingle files AppleSingle
            }
            if (!MacMetadata::WriteFileAtomically(path_, bytes))
                throw IOException(QStringLiteral("cannot write %1").arg(path_));
            break;
        }
        }
    } catch (const FormatException &e) {
        // Callers of Close are promised an IOException, so a format error met while parsing or
        // building the bytes is turned into one with the same message.
        throw IOException(e.Message());
    }
    dirty_ = false;
}

std::shared_ptr<ResourceFork> ResourceFork::OpenFor(const QString &path) {
    QFileInfo fi(path);
    if (!fi.exists())
        return nullptr;
    auto fork = std::make_shared<ResourceFork>();
    fork->path_ = fi.absoluteFilePath();

    // The container test comes first, so a container's own resources win over any companion fork
    // beside it.
    if (fi.isFile() && ResourceContainer::IsContainer(path)) {
        fork->kind_ = Kind::Container;
        fork->resources_ = ResourceContainer::Read(path, &fork->appId_);
        return fork;
    }

    // Comes before the isFile test below because a folder can have a companion fork too; only the
    // forms read from the file's own data need a regular file.
    if (const QByteArray companionFork = MacMetadata::ReadCompanionFork(path);
        !companionFork.isEmpty()) {
        fork->kind_ = Kind::Companion;
        fork->resources_ = MacFormats::ParseResourceFile(companionFork);
        return fork;
    }

    if (!fi.isFile())
        return nullptr;
    const QByteArray head = readHead(path, 26);
    if (MacFormats::LooksLikeAppleDouble(head) && fi.size() <= kMaxForkFile) {
        auto file = MacFormats::ParseAppleDouble(readWhole(path));
        const auto *entry = file.Find(MacFormats::EntryResourceFork);
        // An AppleDouble or AppleSingle file without a resource fork ends the search here; it is
        // not tried as a classic resource file.
        if (!entry || entry->Data.isEmpty())
            return nullptr;
        fork->kind_ = Kind::Plain;
        fork->plainKind_ = file.Magic == MacFormats::AppleSingleMagic
                               ? QStringLiteral("applesingle")
                               : QStringLiteral("appledouble");
        fork->resources_ = MacFormats::ParseResourceFile(entry->Data);
        return fork;
    }
    if (headerFitsSize(head, fi.size())) {
        // The head only shows that the offsets are possible, which ordinary data can match by
        // chance, so the complete data is tested again before it is parsed.
        const QByteArray data = readWhole(path);
        if (MacFormats::LooksLikeResourceFile(data)) {
            fork->kind_ = Kind::Plain;
            fork->plainKind_ = QStringLiteral("rsrc");
            fork->resources_ = MacFormats::ParseResourceFile(data);
            return fork;
        }
    }
    return nullptr;
}

// Resources already in an existing file are not loaded, and its fork stays as it is until the new
// one is written. A folder, or a file that cannot be created, gives nullptr.
std::shared_ptr<ResourceFork> ResourceFork::CreateFor(const QString &path, quint32 macType,
                                                      quint32 macCreator, bool container) {
    QFileInfo fi(path);
    if (fi.isDir())
        return nullptr;
    auto fork = std::make_shared<ResourceFork>();
    fork->path_ = fi.absoluteFilePath();
    try {
        if (container) {
            fork->kind_ = Kind::Container;
            fork->appId_ = macType;
            if (!fi.exists())
                ResourceContainer::Write(fork->path_, macType, {});
        } else {
            fork->kind_ = Kind::Companion;
            if (!fi.exists()) {
                QFile f(fork->path_);
                // NewOnly makes the open fail if the file has appeared since the exists test, so
                // data written by someone else is not truncated.
                if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                    return nullptr;
            }
        }
    } catch (const RuntimeException &) {
        return nullptr;
    }
    // Done after the file has been created, because Finder info needs a file to belong to.
    MacFormats::FinderInfo info = currentFinderInfo(fork->path_);
    info.Type = macType;
    info.Creator = macCreator;
    MacMetadata::WriteFinderInfo(fork->path_, info); // not kept where refused
    fork->dirty_ = true; // the new, empty fork replaces the former one at Close
    return fork;
}
