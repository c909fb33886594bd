#include "core/images/Thumbnails.h"

#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Filters.h"
#include "core/images/ImageList.h"
#include "core/images/MoviePoster.h"
#include "core/images/PictureExport.h"
#include "core/images/SiteOwnFiles.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/threads/PixelWork.h"

#include <algorithm>

namespace ZuvuroFichiers {

namespace {

// S x side / other, the product in integers, the quotient truncated.
int Scaled(int s, int side, int other) {
    return static_cast<int>(static_cast<double>(static_cast<long long>(s) * side) / other);
}

QString NameBody(const QString &name) {
    const int dot = Text::InStr(name, QStringLiteral("."));
    return dot > 1 ? ZuvuroStrings::Gauche(name, dot - 1) : name;
}

// The names of the folder's entries whose body is body, without regard to
// case: the name itself, or the name followed by a dot and more (a body
// holds no dot), except that a name starting with a dot is its own body.
// Asked of the folder by name, never by walking it: every page of a run
// asks for the thumbnail of every picture.
QStringList NamesWithBody(const Ref<FolderItem> &folder, const QString &body) {
    QStringList names = folder->EntriesNamed(body);
    if (!body.startsWith(QLatin1Char('.')))
        names += folder->EntriesStartingWith(body + QLatin1Char('.'));
    return names;
}

// The body a picture's thumbnail is named after. Pictures of one folder whose
// names agree up to their first dot (a.jpg and a.png) would share one
// thumbnail. The plain body goes to the one named by the body and ".jpg"
// (the name a picture of another kind gets when the resize step replaces it
// by its JPEG, so that its thumbnail keeps its name), else to the first in
// the folder's order; each other one is named by its whole name with its
// dots made "_" (a_png). future holds the new names that pictures of the
// folder are about to take (from -> to).
QString MiniBody(const Ref<FolderItem> &picture, const QHash<QString, QString> &future) {
    const QString name = future.value(picture->Name(), picture->Name());
    const QString body = NameBody(name);
    Ref<FolderItem> folder = picture->Parent();
    if (!folder)
        return body;
    const QStringList group = NamesWithBody(folder, body);
    if (group.size() < 2)
        return body;
    QStringList members;
    for (const QString &other : group)
        if (IsListedPicture(folder->Child(other), folder))
            members << future.value(other, other);
    if (!members.contains(name) || members.size() < 2)
        return body;
    std::sort(members.begin(), members.end(),
              [](const QString &a, const QString &b) { return Files::CompareNames(a, b) < 0; });
    QString owner = members.first();
    for (const QString &member : members)
        if (Text::Equals(member, body + QStringLiteral(".jpg"))) {
            owner = member;
            break;
        }
    if (owner == name)
        return body;
    QString own = name;
    own.replace(QLatin1Char('.'), QLatin1Char('_'));
    QString candidate = own;
    for (int k = 2; !NamesWithBody(folder, candidate).isEmpty(); ++k)
        candidate = own + QLatin1Char('_') + QString::number(k);
    return candidate;
}

} // namespace

QString TheMiniName(const Ref<FolderItem> &picture) {
    return TheMiniNameAfter(picture, {});
}

QString TheMiniNameAfter(const Ref<FolderItem> &picture, const QHash<QString, QString> &future) {
    QString mini;
    ZuvuroErreurs::Guard(QStringLiteral("THMNAM"),
                         [&] {
                             const QString body = MiniBody(picture, future);
                             const QString affix = ZuvuroStrings::small;
                             mini = ZuvuroStrings::after ? body + affix + QStringLiteral(".jpg")
                                                         : affix + body + QStringLiteral(".jpg");
                             const int limit =
                                 static_cast<int>(Text::Val(ZuvuroStrings::MaxFileName()));
                             mini = Text::Left(mini, limit);
                         },
                         {.AfterFailure = [&mini] {
                             mini.clear();
                             ZuvuroInterface::FixNullProgress();
                         }});
    return mini;
}

Ref<FolderItem> TheMini(const Ref<FolderItem> &picture) {
    Ref<FolderItem> mini;
    ZuvuroErreurs::Guard(QStringLiteral("THEMIN"),
                         [&] {
                             Ref<FolderItem> folder =
                                 CalculerDossierSpecial(ZuvuroStrings::minidir, picture->Parent());
                             mini = folder->Child(TheMiniName(picture));
                         },
                         {.AfterFailure = [&mini] {
                             mini = nullptr;
                             ZuvuroInterface::FixNullProgress();
                         }});
    return mini;
}

void RecordThumbnails() {
    ZuvuroStrings::ThumbsAvailable = true;
    for (int k = 0; k <= n; ++k) {
        Ref<MyImageItemType> item = MyImageFiles(k);
        if (item->Checked)
            item->Mini = TheMini(item->Chemin);
        GiveWay();
    }
}

QSize MiniSize(int width, int height, int size, SizeMode mode) {
    const int w = width, h = height, s = size;
    switch (mode) {
    case SizeMode::Width:
        return w > 0 ? QSize(s, Scaled(s, h, w)) : QSize(s, 0);
    case SizeMode::Height:
        return h > 0 ? QSize(Scaled(s, w, h), s) : QSize(0, s);
    case SizeMode::LongestSide:
        if (h >= w && h >= s)
            return QSize(h > 0 ? Scaled(s, w, h) : 0, s);
        if (w >= h && w >= s)
            return QSize(s, w > 0 ? Scaled(s, h, w) : 0);
        return QSize(w, h);
    case SizeMode::Percent:
        return QSize(Scaled(s, w, 100), Scaled(s, h, 100));
    default:
        return QSize(0, 0);
    }
}

void CreateOneMini(const Ref<FolderItem> &dest, const Ref<FolderItem> &source, int quality,
                   int size, SizeMode mode) {
    ZuvuroErreurs::Guard(QStringLiteral("CRONMN"), [&] {
        if (!source)
            return;
        const QString path = source->NativePath();
        const bool movie = FiltrerMovie(source);
        // Decoding is pure pixel work: other workers run meanwhile. A JPEG
        // much larger than its thumbnail is decoded straight at the smaller
        // size by the codec, which is many times faster.
        struct Decoded {
            Ref<Picture> picture;
            QSize full; // the size the sizing modes are computed from
        };
        const Decoded decoded = AwaitPixelWork([path, movie, size, mode]() -> Decoded {
            if (movie) {
                Ref<Picture> poster = MoviePosterFrame(path);
                return {poster, poster ? QSize(poster->Width(), poster->Height()) : QSize()};
            }
            const QSize full = PictureFileSize(path);
            if (!full.isValid())
                return {};
            const QSize to = MiniSize(full.width(), full.height(), size, mode);
            if (to.width() > 0 && to.height() > 0 && to.width() < full.width() &&
                to.height() < full.height()) {
                if (Ref<Picture> scaled = OpenPictureScaled(path, to.width(), to.height()))
                    return {scaled, full};
            }
            return {OpenPicture(path), full};
        });
        if (!decoded.picture)
            return; // not a picture we can read: skipped without a word
        const QSize to = MiniSize(decoded.full.width(), decoded.full.height(), size, mode);
        Ref<Picture> reduced = ReduireImage(decoded.picture, to.width(), to.height());
        ExportJPEG(dest, reduced, quality);
    });
}

Ref<Picture> ReduireImage(const Ref<Picture> &pic, int width, int height) {
    Ref<Picture> reduced;
    ZuvuroErreurs::Guard(QStringLiteral("RDRIMG"), [&] {
        if (!pic)
            return;
        Ref<Picture> made = NewPicture(width, height, 32);
        made.get(); // no picture of that size: a missing object
        AwaitPixelWork([pic, made, width, height] {
            made->Graphics().DrawPicture(*pic, 0, 0, width, height, 0, 0, pic->Width(),
                                         pic->Height());
        });
        reduced = made;
    });
    return reduced;
}

std::function<bool()> ThumbnailTakeBack(const Ref<FolderItem> &mini,
                                        const Ref<FolderItem> &picture) {
    if (!mini || !picture)
        return [] { return true; };
    return [minis = mini->NativePath(), place = picture->NativePath()] {
        if (minis == place || Files::IdentityOf(place).Known)
            return true;
        return !Files::IdentityOf(minis).Known || Files::RemoveFile(minis);
    };
}

} // namespace ZuvuroFichiers
