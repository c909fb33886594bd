#include "batch/CustomIcons.h"

#include "batch/BatchPictures.h"
#include "core/host/NotificationNames.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Filters.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"
#include "framework/files/MacMetadata.h"
#include "framework/files/ResourceFork.h"
#include "framework/graphics/Picture.h"
#include "framework/threads/PixelWork.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtEndian>

namespace BatchTools {

namespace {

constexpr int kFnfErr = -43;
constexpr int kIoErr = -36;
constexpr int kEofErr = -39;

void AppendBE32(QByteArray &out, quint32 v) {
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

void AppendElement(QByteArray &out, const char type[4], const QByteArray &data) {
    out.append(type, 4);
    AppendBE32(out, quint32(data.size() + 8));
    out.append(data);
}

// The run-length packing of the icns RGB members: a control byte below 0x80
// copies that many + 1 bytes; 0x80 and above repeats the next byte
// (control - 125) times.
QByteArray PackChannel(const QByteArray &in) {
    QByteArray out;
    const int n = int(in.size());
    int i = 0;
    while (i < n) {
        int run = 1;
        while (i + run < n && run < 130 && in[i + run] == in[i])
            ++run;
        if (run >= 3) {
            out.append(char(0x80 + run - 3));
            out.append(in[i]);
            i += run;
            continue;
        }
        const int start = i;
        while (i < n && i - start < 128) {
            if (i + 2 < n && in[i] == in[i + 1] && in[i] == in[i + 2])
                break;
            ++i;
        }
        out.append(char(i - start - 1));
        out.append(in.mid(start, i - start));
    }
    return out;
}

// The picture fitted into a side x side square on white, centred.
QImage Fitted(const Picture &picture, int side) {
    QImage square(side, side, QImage::Format_RGB32);
    square.fill(Qt::white);
    const QImage source = picture.Composited();
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        return square;
    const QImage scaled = source.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&square);
    painter.drawImage((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
    return square;
}

QByteArray PackedRGB(const QImage &image) {
    QByteArray r, g, b;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            r.append(char(qRed(p)));
            g.append(char(qGreen(p)));
            b.append(char(qBlue(p)));
        }
    return PackChannel(r) + PackChannel(g) + PackChannel(b);
}

QByteArray OneBit(const QImage &image) {
    QByteArray bits(image.width() * image.height() / 8, '\0');
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                const int i = y * image.width() + x;
                bits[i / 8] = char(bits[i / 8] | (0x80 >> (i % 8)));
            }
    return bits;
}

} // namespace

QByteArray MakeIconFamily(const Picture &picture) {
    const QImage large = Fitted(picture, 32);
    const QImage thumb = Fitted(picture, 128);

    QByteArray body;
    // 32 x 32 black and white, with its (opaque) mask.
    AppendElement(body, "ICN#", OneBit(large) + QByteArray(128, char(0xFF)));
    AppendElement(body, "il32", PackedRGB(large));
    AppendElement(body, "l8mk", QByteArray(32 * 32, char(0xFF)));
    AppendElement(body, "it32", QByteArray(4, '\0') + PackedRGB(thumb));
    AppendElement(body, "t8mk", QByteArray(128 * 128, char(0xFF)));
    // The same 128 x 128 picture as PNG, which newer readers prefer.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    thumb.save(&buffer, "PNG");
    AppendElement(body, "ic07", png);

    QByteArray family;
    family.append("icns", 4);
    AppendBE32(family, quint32(body.size() + 8));
    family.append(body);
    return family;
}

int AddCustomIcon(const Ref<FolderItem> &file, const QByteArray &family) {
    if (!file->Exists() || file->Directory())
        return kFnfErr;
    // A new companion is given the codes of a file type; the picture keeps
    // its own.
    const QString type = file->MacType();
    const QString creator = file->MacCreator();
    Ref<ResourceFork> fork;
    try {
        fork = file->OpenResourceFork();
    } catch (RuntimeException &) {
        return kEofErr; // a fork we cannot read is never replaced
    }
    if (fork && fork->StorageKind() != ResourceFork::Kind::Companion)
        return kIoErr; // the file's data is its fork: it is not rewritten
    if (!fork) {
        const QString path = file->NativePath();
        fork = Ref<ResourceFork>(ResourceFork::CreateFor(path, 0, 0, false));
        if (!fork)
            return kIoErr;
    }
    try {
        fork->AddResourceData(family, QStringLiteral("icns"), kCustomIconResourceID, QString());
        fork->Close();
    } catch (RuntimeException &) {
        return kIoErr;
    }
    // Where the file system keeps no extended attributes, the companion's
    // Finder info carries the flag.
    file->SetMacType(type);
    file->SetMacCreator(creator);
    if (!file->SetFinderFlags(file->FinderFlags() | kHasCustomIcon))
        return kIoErr;
    return 0;
}

int RemoveCustomIconFromFile(const Ref<FolderItem> &file) {
    if (!file->Exists())
        return kFnfErr;
    try {
        Ref<ResourceFork> fork = file->OpenResourceFork();
        if (fork && fork->StorageKind() == ResourceFork::Kind::Companion &&
            fork->RemoveResource(QStringLiteral("icns"), kCustomIconResourceID))
            fork->Close();
    } catch (RuntimeException &) {
        return kEofErr;
    }
    const int flags = file->FinderFlags();
    if ((flags & kHasCustomIcon) && !file->SetFinderFlags(flags & ~kHasCustomIcon))
        return kIoErr;
    return 0;
}

} // namespace BatchTools

QString MakeIconsNew::EventTitle() {
    return Localization::GetLocalizedString(QStringLiteral("MakeIconsNew.EventTitle"));
}
QString MakeIconsNew::EventDescription() {
    return Localization::GetLocalizedString(QStringLiteral("MakeIconsNew.EventDescription"));
}
QString EraseIcons::EventTitle() {
    return Localization::GetLocalizedString(QStringLiteral("EraseIcons.EventTitle"));
}
QString EraseIcons::EventDescription() {
    return Localization::GetLocalizedString(QStringLiteral("EraseIcons.EventDescription"));
}

namespace {

// The icon a run gave a picture that another program then moved away (the
// program's own moves carry the companion with the file) stays behind in
// the companion at the picture's former name, the icon of no picture: it
// goes. One where a file lies again is that file's.
bool DropLoneIcon(const QString &path) {
    if (Files::IdentityOf(path).Known)
        return true;
    const QString companion = MacMetadata::CompanionPath(path);
    return !Files::IdentityOf(companion).Known || Files::RemoveFile(companion);
}

} // namespace

void MakeIconsNew::Event_Run() {
    RunGuarded(WorkerName, QStringLiteral("MKICNW"), [this] {
        // A movie opens as no picture: it gets no icon.
        const std::vector<Ref<FolderItem>> work = GatherWorkList();
        if (NothingToDo(PicturesAmong(work)))
            return;
        TheRun().EachPicture(work, [&](size_t p, const Ref<FolderItem> &file) {
            file.get();
            // The picture is read first: a file that does not open keeps
            // the icon it had (a movie opens as no picture: it has none).
            QString reason;
            Ref<Picture> pic = BatchTools::OpenBatchPicture(file, false, &reason);
            if (!pic) {
                if (!ZuvuroFichiers::FiltrerMovie(file))
                    Notes().Unreadable(file, reason);
                return;
            }
            BatchTools::RemoveCustomIconFromFile(file);
            const QByteArray family =
                AwaitPixelWork([pic] { return BatchTools::MakeIconFamily(*pic); });
            const int result = BatchTools::AddCustomIcon(file, family);
            // The icon names the picture: it goes again should the picture
            // leave before the run ends.
            Work().Produced(file, [path = file->NativePath()] { return DropLoneIcon(path); });
            if (result == 0)
                return;
            // An icon that could not be attached because the folder went is
            // the folder's going, told once; because the picture left, the
            // picture's going.
            CheckFolderStays();
            if (Work().Departed(file))
                return;
            ZuvuroErreurs::Message(
                AlertLevel::Stop,
                QStringLiteral("error %1 while creating custom icon%2").arg(result).arg(int(p)),
                QStringLiteral("MKICNW"));
        });
        EndOfRun({.Refresh = false, .Reload = true}, Notifications::AllIconsCreated, EventTitle(),
                 EventDescription());
    });
}

void EraseIcons::Event_Run() {
    RunGuarded(WorkerName, QStringLiteral("ERSICO"), [this] {
        const std::vector<Ref<FolderItem>> work = GatherWorkList();
        if (NothingToDo(work.size()))
            return;
        TheRun().EachPicture(work, [](size_t, const Ref<FolderItem> &file) {
            BatchTools::RemoveCustomIconFromFile(file);
        });
        EndOfRun({.Refresh = false, .Reload = true}, Notifications::AllIconsCleared, EventTitle(),
                 EventDescription());
    });
}
