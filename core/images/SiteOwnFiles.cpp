#include "core/images/SiteOwnFiles.h"

#include "core/images/DecorationLibrary.h"
#include "core/images/Filters.h"
#include "core/images/PageAssets.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Strings.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"

#include <QFile>

namespace ZuvuroFichiers {

namespace {
bool Exists(const Ref<FolderItem> &item) {
    return item && item->Exists();
}
} // namespace

bool IsOwnPage(const QString &path) {
    QByteArray head;
    if (!Files::ReadRegularFile(path, head, 1 << 20)) {
        // Bigger than any head we write, or no regular file: not ours.
        QFile f;
        if (!Files::OpenForReading(f, path))
            return false;
        head = f.read(1 << 16);
    }
    return head.contains("<META name=\"generator\" content=\"Vignora\">");
}

bool SameFileContents(const Ref<FolderItem> &a, const Ref<FolderItem> &b) {
    if (!Exists(a) || !Exists(b) || a->Directory() || b->Directory() || a->Length() != b->Length())
        return false;
    QFile fa, fb;
    if (!Files::OpenForReading(fa, a->NativePath()) || !Files::OpenForReading(fb, b->NativePath()))
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    }
    return true;
}

bool IsSiteOwnFile(const Ref<FolderItem> &file, const Ref<FolderItem> &pictureFolder) {
    try {
        // Every listing of a folder asks this of each entry: the files
        // folder, which most entries do not lie in, is asked about first.
        Ref<FolderItem> files = CalculerDossierSpecial(FilesFolderName, pictureFolder);
        if (!Exists(files))
            return false;
        Ref<FolderItem> parent = file->Parent();
        if (!parent || !parent->SameItem(*files) || !Exists(file) || file->Directory())
            return false;
        const QString name = file->Name();
        // Written anew by every command that makes pages; a picture of the
        // user's under one of these names is still published.
        if (Text::Equals(name, QStringLiteral("banner.png")))
            return IsOwnBanner(file);
        if (Text::Equals(name, QStringLiteral("support.jpg")))
            return IsOwnBadge(file);
        auto isCopyOf = [&](const QString &copyName, const Ref<FolderItem> &source) {
            return Text::Equals(name, copyName) && SameFileContents(file, source);
        };
        if (!ZuvuroStrings::IsNoneName(CadreName))
            for (const QString &piece : FramePieceNames()) {
                Ref<FolderItem> source = GetExistingCadre(piece);
                if (Exists(source) && isCopyOf(GetDestinationCadreName(piece), source))
                    return true;
            }
        if (!ZuvuroStrings::IsNoneName(NextPreviousName))
            for (const QString &button : {QStringLiteral("next"), QStringLiteral("previous")}) {
                Ref<FolderItem> source = GetExistingNextPrevious(button);
                if (Exists(source) && isCopyOf(GetDestinationNextPreviousName(button), source))
                    return true;
            }
        if (!ZuvuroStrings::IsNoneName(BackPlaneName) &&
            isCopyOf(BackPlaneName, GetBackPlaneFile(BackPlaneName)))
            return true;
        return !ZuvuroStrings::IsNoneName(HomeName) && isCopyOf(HomeName, GetHomeFile(HomeName));
    } catch (...) {
        // A probe: a file that cannot be compared is not taken for one of
        // the site's own, so it is listed and kept like any picture.
        return false;
    }
}

bool IsListedPicture(const Ref<FolderItem> &entry, const Ref<FolderItem> &pictureFolder) {
    return Filtrer(entry) && !IsSiteOwnFile(entry, pictureFolder);
}

} // namespace ZuvuroFichiers
