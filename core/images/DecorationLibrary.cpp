#include "core/images/DecorationLibrary.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/images/BundlePaths.h"
#include "core/settings/TextCatalogue.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"

#include <QSet>

namespace ZuvuroFichiers {

namespace {

const QString kFrames = QStringLiteral("frames");
const QString kNextPrevious = QStringLiteral("nextprevious");
const QString kHome = QStringLiteral("Home");
const QString kBackPlanes = QStringLiteral("backplanes");
const QString kCopyrights = QStringLiteral("copyrights");

// The order is a preference: FirstOf takes the .gif when a piece exists in several formats.
const QStringList kFrameExtensions = {QStringLiteral(".gif"), QStringLiteral(".jpg"),
                                      QStringLiteral(".png")};
// Buttons are not looked for as .png, so a set holding only next.png and previous.png fails
// Has2Directions.
const QStringList kButtonExtensions = {QStringLiteral(".gif"), QStringLiteral(".jpg")};

// The order Has10Sides tests the pieces in.
const QStringList kPiecesTested = {QStringLiteral("bottom"),
                                   QStringLiteral("bottomleft"),
                                   QStringLiteral("bottomcenterleft"),
                                   QStringLiteral("bottomright"),
                                   QStringLiteral("bottomcenterright"),
                                   QStringLiteral("left"),
                                   QStringLiteral("right"),
                                   QStringLiteral("top"),
                                   QStringLiteral("topleft"),
                                   QStringLiteral("topright")};

// Runs a lookup inside the routines' common handler: a missing object or an
// index out of range is reported under the place code, anything else ends
// the lookup silently; either way the answer is fallback.
template <class T, class F> T Guarded(const char *code, T fallback, F lookup) {
    // Stays the answer when lookup throws, since the assignment is then never reached.
    T result = fallback;
    ZuvuroErreurs::Guard(QString::fromLatin1(code), [&] { result = lookup(); });
    return result;
}

bool Exists(const Ref<FolderItem> &item) {
    return item && item->Exists();
}

// The first existing file base + extension of the entry folder steps.
Ref<FolderItem> FirstOf(const QStringList &steps, const QString &base,
                        const QStringList &extensions) {
    // Each extension is tried in both libraries before the next one, so format outranks library: a
    // shipped top.gif is taken before an overlay top.png.
    for (const QString &ext : extensions) {
        Ref<FolderItem> item = GetPluginsItem(QStringList(steps) << base + ext);
        // GetPluginsItem may answer with an item that does not exist, or with a folder that
        // happens to bear the name; neither counts as a piece.
        if (Exists(item) && !item->Directory())
            return item;
    }
    return {};
}

// Reads a library file as a picture; nil when it is missing or is none.
Ref<Picture> Read(const Ref<FolderItem> &file) {
    if (!Exists(file) || file->Directory())
        return {};
    return OpenPicture(file->NativePath());
}

// Looks in this one folder only, without falling back to the other library. folder must not be
// nil, which the callers test first.
bool HoldsOneOf(const Ref<FolderItem> &folder, const QString &base, const QStringList &extensions) {
    for (const QString &ext : extensions) {
        Ref<FolderItem> item = folder->Child(base + ext);
        item.get(); // a name the folder cannot form is a missing object
        if (item->Exists())
            return true;
    }
    return false;
}

// Joins the set's name and the file's name with no separator: top.gif of the set Wood becomes
// Woodtop.gif. Pieces of different sets can thus lie in one folder under different names.
QString SiteName(const Ref<FolderItem> &file) {
    return file->Parent()->Name() + file->Name();
}

Ref<FolderItem> SingleFile(const QString &folder, const QString &name) {
    // A none name gives nil, while a name that is merely absent gives an item that does not exist.
    // Callers have to test for both.
    if (ZuvuroStrings::IsNoneName(name))
        return {};
    return GetPluginsItem({folder, name});
}

} // namespace

const QStringList &FramePieceNames() {
    // The order is tied to the array of pointers in LoadFramePictures; a piece moved or added here
    // must be moved or added there too.
    static const QStringList pieces = {QStringLiteral("top"),
                                       QStringLiteral("topleft"),
                                       QStringLiteral("topright"),
                                       QStringLiteral("left"),
                                       QStringLiteral("right"),
                                       QStringLiteral("bottom"),
                                       QStringLiteral("bottomleft"),
                                       QStringLiteral("bottomright"),
                                       QStringLiteral("bottomcenterleft"),
                                       QStringLiteral("bottomcenterright")};
    return pieces;
}

Ref<Picture> GetCadreFromString(const QString &piece) {
    return Guarded("GTCDRS", Ref<Picture>(), [&]() -> Ref<Picture> {
        if (ZuvuroStrings::IsNoneName(ZuvuroFichiers::CadreName))
            return {};
        return Read(FirstOf({kFrames, ZuvuroFichiers::CadreName}, piece, kFrameExtensions));
    });
}

// With no frame selected, the frame pictures keep what they held. Otherwise all ten are assigned,
// and a piece that is missing or unreadable becomes nil.
void LoadFramePictures() {
    if (ZuvuroStrings::IsNoneName(CadreName))
        return;
    Ref<Picture> *const pieces[] = {&FrameTop,
                                    &FrameTopLeft,
                                    &FrameTopRight,
                                    &FrameLeft,
                                    &FrameRight,
                                    &FrameBottom,
                                    &FrameBottomLeft,
                                    &FrameBottomRight,
                                    &FrameBottomCenterLeft,
                                    &FrameBottomCenterRight};
    const QStringList &names = FramePieceNames();
    // Names and pointers are paired by index: names[3], "left", fills FrameLeft.
    for (int i = 0; i < names.size(); ++i)
        *pieces[i] = GetCadreFromString(names[i]);
}

Ref<FolderItem> GetExistingCadre(const QString &piece) {
    return Guarded("GTEXCD", Ref<FolderItem>(), [&]() -> Ref<FolderItem> {
        if (ZuvuroStrings::IsNoneName(ZuvuroFichiers::CadreName))
            return {};
        return FirstOf({kFrames, ZuvuroFichiers::CadreName}, piece, kFrameExtensions);
    });
}

// Each piece may have its own format, so top.gif beside left.png is fine. The first missing piece
// ends the test.
bool Has10Sides(const Ref<FolderItem> &folder) {
    return Guarded("HSFRSD", false, [&] {
        // Tested before the loop, so a nil folder ends in Guarded's handler and the answer is
        // false.
        folder.get();
        for (const QString &piece : kPiecesTested) {
            if (!HoldsOneOf(folder, piece, kFrameExtensions))
                return false;
        }
        return true;
    });
}

// The piece must exist in the selected set: the lookup can answer nil, and SiteName reads the
// file's parent and name.
QString GetDestinationCadreName(const QString &piece) {
    return SiteName(GetExistingCadre(piece));
}

void CopyFileAndRenameDestination(const Ref<FolderItem> &source, const Ref<FolderItem> &folder,
                                  const QString &newName) {
    source.get();
    Ref<FolderItem> target = folder->Child(newName);
    target.get(); // newName is not one file name
    // The copy goes straight to its new name; an older file of that name
    // gives way only once the copy is complete.
    source->CopyFileTo(target, true);
}

// The none test reads the selected set, while the search uses setName: when no buttons are
// selected, the answer is nil whatever setName is.
Ref<Picture> GetNextFromString(const QString &setName) {
    return Guarded("RDNXIM", Ref<Picture>(), [&]() -> Ref<Picture> {
        if (ZuvuroStrings::IsNoneName(ZuvuroFichiers::NextPreviousName))
            return {};
        return Read(FirstOf({kNextPrevious, setName}, QStringLiteral("next"), kButtonExtensions));
    });
}

Ref<Picture> GetPreviousFromString(const QString &setName) {
    return Guarded("RDPRIM", Ref<Picture>(), [&]() -> Ref<Picture> {
        if (ZuvuroStrings::IsNoneName(ZuvuroFichiers::NextPreviousName))
            return {};
        return Read(
            FirstOf({kNextPrevious, setName}, QStringLiteral("previous"), kButtonExtensions));
    });
}

// Here the selected set serves both the none test and the search, unlike in GetNextFromString and
// GetPreviousFromString.
Ref<FolderItem> GetExistingNextPrevious(const QString &button) {
    return Guarded("GTEXNP", Ref<FolderItem>(), [&]() -> Ref<FolderItem> {
        if (ZuvuroStrings::IsNoneName(ZuvuroFichiers::NextPreviousName))
            return {};
        return FirstOf({kNextPrevious, ZuvuroFichiers::NextPreviousName}, button,
                       kButtonExtensions);
    });
}

bool Has2Directions(const Ref<FolderItem> &folder) {
    return Guarded("HSTWDR", false, [&] {
        folder.get();
        return HoldsOneOf(folder, QStringLiteral("next"), kButtonExtensions) &&
               HoldsOneOf(folder, QStringLiteral("previous"), kButtonExtensions);
    });
}

QString GetDestinationNextPreviousName(const QString &button) {
    return SiteName(GetExistingNextPrevious(button));
}

// The item may not exist; GetHomeFromString leaves that test to Read.
Ref<FolderItem> GetHomeFile(const QString &name) {
    return SingleFile(kHome, name);
}

Ref<FolderItem> GetBackPlaneFile(const QString &name) {
    return SingleFile(kBackPlanes, name);
}

Ref<Picture> GetHomeFromString(const QString &name) {
    return Guarded("RDHMIM", Ref<Picture>(), [&] { return Read(GetHomeFile(name)); });
}

Ref<Picture> GetBackPlaneFromString(const QString &name) {
    return Guarded("RDBKPL", Ref<Picture>(), [&] { return Read(GetBackPlaneFile(name)); });
}

Ref<Picture> GetCopyrightPictureFromString(const QString &name) {
    return Guarded("RDCPRG", Ref<Picture>(), [&]() -> Ref<Picture> {
        Ref<FolderItem> file = SingleFile(kCopyrights, name);
        // A missing file is an ordinary nil answer, with nothing thrown or reported.
        if (!Exists(file) || file->Directory())
            return {};
        // The stored file type counts as well, so a PNG whose name lacks the extension still gets
        // its mask.
        const bool png =
            ZuvuroStrings::GetExtensionFromString(name).toUpper() == QStringLiteral("PNG") ||
            file->MacType() == QStringLiteral("PNGf");
        Ref<Picture> pic = OpenPicture(file->NativePath());
        // Thrown inside Guarded, so the unreadable PNG is reported under RDCPRG and the caller
        // gets nil. A picture of another kind that cannot be opened gives nil without a report.
        // Past this point a PNG's pic is not nil, which the mask call relies on.
        if (png && !pic)
            throw NilObjectException(QStringLiteral("unreadable PNG ") + file->NativePath());
        // A PNG's transparency is already the picture's mask; an opaque PNG
        // gets a mask that shows every pixel, so a watermark always has one.
        if (png)
            pic->Mask(true);
        return pic;
    });
}

std::vector<Ref<FolderItem>> DecorationEntries(const QString &kind) {
    std::vector<Ref<FolderItem>> entries;
    QSet<QString> seen;
    // The overlay comes first, so its entry is the one kept when both libraries hold the same
    // name.
    for (const Ref<FolderItem> &library : PluginsFolders()) {
        if (!Exists(library))
            continue;
        Ref<FolderItem> folder = library->Child(kind);
        if (!Exists(folder) || !folder->Directory())
            continue;
        const int count = folder->Count();
        // Items are numbered from 1, so the last index is count itself.
        for (int i = 1; i <= count; ++i) {
            Ref<FolderItem> item = folder->Item(i);
            if (!item || item->Name().startsWith(QLatin1Char('.')))
                continue;
            // Case is folded, so Wood in the overlay and WOOD in the shipped library make one
            // entry.
            const QString key = item->Name().toCaseFolded();
            if (seen.contains(key))
                continue;
            bool usable;
            // Frames and buttons are folders that must be complete; an entry of another kind is a
            // single file.
            if (Text::Equals(kind, kFrames))
                usable = item->Directory() && Has10Sides(item);
            else if (Text::Equals(kind, kNextPrevious))
                usable = item->Directory() && Has2Directions(item);
            else
                usable = !item->Directory();
            // The name is marked as seen only when the entry is usable. An overlay set Wood with
            // nine of its ten pieces is passed over and does not hide a complete shipped Wood.
            if (usable) {
                seen.insert(key);
                entries.push_back(item);
            }
        }
    }
    return entries;
}

} // namespace ZuvuroFichiers
