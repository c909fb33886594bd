#include "core/images/PictureExport.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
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
    // Where the file system keeps no extended attributes the codes are
    // simply not kept; the picture is written all the same.
    target->SetMacType(QStringLiteral("JPEG"));
    target->SetMacCreator(ZuvuroFichiers::ImagesKind);
    return true;
}

void Report(const QString &text) {
    ZuvuroErreurs::Message(1, text, QStringLiteral("EXPJPG"));
}

} // namespace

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
    try {
        Ref<FolderItem> target = ExportTarget(dest);
        target.get();
        if (!MayReplace(target, dest)) {
            written = dest;
            return false;
        }
        written = target;
        if (!pic)
            return false;
        return Write(pic, target, quality);
    } catch (DiskFullException &) {
        throw; // not this picture's fault: the run that writes stops
    } catch (NilObjectException &) {
        Report(ZuvuroErreurs::ErreurNil());
    } catch (OutOfBoundsException &) {
        Report(ZuvuroErreurs::ErreurOutOfBounds());
    } catch (...) {
    }
    return false;
}

} // namespace ZuvuroFichiers
