#include "core/images/Thumbnails.h"

#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Filters.h"
#include "core/images/MoviePoster.h"
#include "core/images/PictureExport.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/threads/PixelWork.h"

namespace ZuvuroFichiers {

namespace {

void Report(const QString &text, const char *code) {
    ZuvuroErreurs::Message(1, text, QString::fromLatin1(code));
}

// S x side / other, the product in integers, the quotient truncated.
int Scaled(int s, int side, int other) {
    return static_cast<int>(static_cast<double>(static_cast<long long>(s) * side) / other);
}

} // namespace

QString TheMiniName(const Ref<FolderItem> &picture) {
    try {
        const QString name = picture->Name();
        const int dot = Text::InStr(name, QStringLiteral("."));
        const QString body = dot > 1 ? ZuvuroStrings::Gauche(name, dot - 1) : name;
        const QString affix = ZuvuroStrings::small;
        QString mini = ZuvuroStrings::after ? body + affix + QStringLiteral(".jpg")
                                            : affix + body + QStringLiteral(".jpg");
        const int limit = static_cast<int>(Text::Val(ZuvuroStrings::MaxFileName()));
        return Text::Left(mini, limit);
    } catch (NilObjectException &) {
        Report(ZuvuroErreurs::ErreurNil(), "THMNAM");
        ZuvuroInterface::FixNullProgress();
    } catch (OutOfBoundsException &) {
        Report(ZuvuroErreurs::ErreurOutOfBounds(), "THMNAM");
        ZuvuroInterface::FixNullProgress();
    } catch (...) {
        ZuvuroInterface::FixNullProgress();
    }
    return {};
}

Ref<FolderItem> TheMini(const Ref<FolderItem> &picture) {
    try {
        Ref<FolderItem> folder = CalculerDossierSpecial(ZuvuroStrings::minidir, picture->Parent());
        return folder->Child(TheMiniName(picture));
    } catch (NilObjectException &) {
        Report(ZuvuroErreurs::ErreurNil(), "THEMIN");
        ZuvuroInterface::FixNullProgress();
    } catch (OutOfBoundsException &) {
        Report(ZuvuroErreurs::ErreurOutOfBounds(), "THEMIN");
        ZuvuroInterface::FixNullProgress();
    } catch (...) {
        ZuvuroInterface::FixNullProgress();
    }
    return {};
}

QSize MiniSize(int width, int height, int size, int mode) {
    const int w = width, h = height, s = size;
    switch (mode) {
    case 0:
        return w > 0 ? QSize(s, Scaled(s, h, w)) : QSize(s, 0);
    case 1:
        return h > 0 ? QSize(Scaled(s, w, h), s) : QSize(0, s);
    case 2:
        if (h >= w && h >= s)
            return QSize(h > 0 ? Scaled(s, w, h) : 0, s);
        if (w >= h && w >= s)
            return QSize(s, w > 0 ? Scaled(s, h, w) : 0);
        return QSize(w, h);
    case 3:
        return QSize(Scaled(s, w, 100), Scaled(s, h, 100));
    default:
        return QSize(0, 0);
    }
}

void CreateOneMini(const Ref<FolderItem> &dest, const Ref<FolderItem> &source, int quality,
                   int size, int mode) {
    try {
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
    } catch (NilObjectException &) {
        Report(ZuvuroErreurs::ErreurNil(), "CRONMN");
    } catch (OutOfBoundsException &) {
        Report(ZuvuroErreurs::ErreurOutOfBounds(), "CRONMN");
    } catch (...) {
    }
}

Ref<Picture> ReduireImage(const Ref<Picture> &pic, int width, int height) {
    try {
        if (!pic)
            return {};
        Ref<Picture> reduced = NewPicture(width, height, 32);
        reduced.get(); // no picture of that size: a missing object
        AwaitPixelWork([pic, reduced, width, height] {
            reduced->Graphics().DrawPicture(*pic, 0, 0, width, height, 0, 0, pic->Width(),
                                            pic->Height());
        });
        return reduced;
    } catch (NilObjectException &) {
        Report(ZuvuroErreurs::ErreurNil(), "RDRIMG");
    } catch (OutOfBoundsException &) {
        Report(ZuvuroErreurs::ErreurOutOfBounds(), "RDRIMG");
    } catch (...) {
    }
    return {};
}

} // namespace ZuvuroFichiers
