#include "core/images/PictureExport.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/threads/PixelWork.h"

namespace ZuvuroFichiers {

namespace {

// The final name may be taken by dest itself or by nothing; any other
// existing item (a different picture, a folder) keeps its place.
bool MayReplace(const Ref<FolderItem> &target, const Ref<FolderItem> &dest) {
    if (!target->Exists())
        return true;
    return !target->Directory() && dest->Exists() && target->SameItem(*dest);
}

// Encodes on the pixel pool; the framework's writer puts the data in a new
// file of the folder and renames it over the target only when complete.
bool Write(const Ref<Picture> &pic, const Ref<FolderItem> &target, int quality) {
    const QString path = target->NativePath();
    const bool ok =
        AwaitPixelWork([pic, path, quality] { return SavePictureAsJPEG(*pic, path, quality); });
    if (!ok)
        return false;
    MarkExportedJPEG(target);
    return true;
}

} // namespace

void MarkExportedJPEG(const Ref<FolderItem> &file) {
    // Where the file system keeps no extended attributes the codes are
    // simply not kept; the picture is written all the same.
    file->SetMacType(QStringLiteral("JPEG"));
    file->SetMacCreator(ZuvuroFichiers::ImagesKind);
}

bool ExportNameTaken(const Ref<FolderItem> &dest, const Ref<FolderItem> &source) {
    Ref<FolderItem> target = ExportTarget(dest);
    if (!target->Exists())
        return false;
    if (target->Directory())
        return true;
    const bool isDest = dest->Exists() && target->SameItem(*dest);
    const bool isSource = source && source->Exists() && target->SameItem(*source);
    return !isDest && !isSource;
}

Ref<FolderItem> BackupOf(const Ref<FolderItem> &picture, const Ref<FolderItem> &originals) {
    if (!picture || !originals || !originals->Exists() || !originals->Directory())
        return {};
    Ref<FolderItem> own = originals->Child(picture->Name());
    if (own && own->Exists() && !own->Directory())
        return own;
    const QString name = picture->Name();
    if (!Text::Equals(ExportFinalName(name), name))
        return {};
    Ref<FolderItem> folder = picture->Parent();
    // Only names of the same body can end as this name: they are asked of
    // the folder by name (the pages ask this for every picture), in the
    // folder's order, the bare body first.
    const QString body = ZuvuroStrings::GetBodyFromString(name);
    QStringList sameBody = body.isEmpty() ? QStringList() : originals->EntriesNamed(body);
    sameBody += originals->EntriesStartingWith(body + QLatin1Char('.'));
    for (const QString &other : std::as_const(sameBody)) {
        if (!Text::Equals(ExportFinalName(other), name))
            continue;
        Ref<FolderItem> backup = originals->Child(other);
        // A picture of that name still in the folder has a backup of its own.
        if (!backup->Directory() && !(folder && folder->Child(other)->Exists()))
            return backup;
    }
    return {};
}

QString ExportFinalName(const QString &name) {
    return ZuvuroStrings::GetBodyFromString(name) + QStringLiteral(".jpg");
}

Ref<FolderItem> ExportTarget(const Ref<FolderItem> &dest) {
    return dest->Parent()->Child(ExportFinalName(dest->Name()));
}

bool ExportJPEG(const Ref<FolderItem> &dest, const Ref<Picture> &pic, int quality) {
    Ref<FolderItem> written;
    return ExportJPEG(dest, pic, quality, written);
}

bool ExportJPEG(const Ref<FolderItem> &dest, const Ref<Picture> &pic, int quality,
                Ref<FolderItem> &written) {
    bool done = false;
    const auto write = [&] {
        Ref<FolderItem> target = ExportTarget(dest);
        target.get();
        if (!MayReplace(target, dest)) {
            written = dest;
            return;
        }
        written = target;
        done = pic && Write(pic, target, quality);
    };
    // A full disk is not this picture's fault: the run that writes stops.
    ZuvuroErreurs::Guard(QStringLiteral("EXPJPG"), write, {.PassDiskFull = true});
    return done;
}

} // namespace ZuvuroFichiers
