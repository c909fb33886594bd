/*
 * Turns one picture file into reduced JPEGs held in memory, then puts them on disk as a separate
 * step. Preparing works out the target sizes first, so that one decoding can serve them all, and
 * returns the bytes or the reason for failure without writing anything. Writing picks one JPEG by
 * its index, settles which file it may replace and queues the job, so the caller has its answer
 * before the disk does. How the write went arrives later, through the shared state and the failure
 * tally.
 */
#include "core/images/PicturePipeline.h"

#include "core/images/BackupRecord.h"
#include "core/images/MoviePoster.h"
#include "core/images/PictureExport.h"
#include "core/images/Thumbnails.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/threads/PixelWork.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace ZuvuroFichiers {

namespace {

// The reduction of pic to size, drawn as the picture tools draw it; pic
// itself when it has that size already and nothing of it is transparent.
Ref<Picture> Reduced(const Ref<Picture> &pic, QSize size) {
    // JPEG has no transparency, so a picture with transparent parts is redrawn even at its own
    // size.
    if (size == QSize(pic->Width(), pic->Height()) && !pic->HasTransparency())
        return pic;
    Ref<Picture> out = NewPicture(size.width(), size.height(), 32);
    if (out)
        out->Graphics().DrawPicture(*pic, 0, 0, size.width(), size.height(), 0, 0, pic->Width(),
                                    pic->Height());
    return out;
}

} // namespace

PreparedPicture PreparePicture(const QString &path, bool movie,
                               const std::vector<Reduction> &reductions, bool verify) {
    PreparedPicture out;
    // Without verify the file is not touched and Full stays invalid, so Opened() is false here
    // without meaning that the picture is bad.
    if (reductions.empty()) {
        if (verify && PictureFileReadable(path, &out.Why))
            out.Full = PictureFileSize(path, &out.Why);
        return out;
    }
    Ref<Picture> pic;
    if (movie) {
        pic = MoviePosterFrame(path, &out.Why);
        if (pic)
            out.Full = QSize(pic->Width(), pic->Height());
    } else {
        out.Full = PictureFileSize(path, &out.Why);
    }
    if (!out.Full.isValid())
        return out;
    // The size every JPEG can be reduced from: a JPEG much larger than all
    // of them is decoded straight at a fraction of its size by the codec.
    QSize cover(0, 0);
    bool whole = false;
    for (const Reduction &r : reductions) {
        const QSize to = MiniSize(out.Full.width(), out.Full.height(), r.Size, r.Mode);
        out.JPEGs.push_back({to, {}});
        // One target as wide or as high as the picture needs every pixel, which rules out the
        // smaller decoding for all of them. Otherwise cover grows side by side: targets of 800 by
        // 600 and 160 by 120 give 800 by 600.
        if (to.width() >= out.Full.width() || to.height() >= out.Full.height())
            whole = true;
        cover = cover.expandedTo(to);
    }
    if (!pic) {
        if (!whole && cover.width() > 0 && cover.height() > 0)
            pic = OpenPictureCovering(path, cover.width(), cover.height(), &out.Why);
        if (!pic)
            pic = OpenPicture(path, &out.Why);
    }
    // The size may have been read although the decoding failed; clearing it makes Opened() answer
    // false.
    if (!pic) {
        out.Full = QSize();
        out.JPEGs.clear();
        return out;
    }
    for (std::size_t i = 0; i < reductions.size(); ++i) {
        ReducedJPEG &jpeg = out.JPEGs[i];
        // A skipped or failed reduction keeps its place with empty Data, so index i still means
        // reduction i.
        if (jpeg.Size.width() <= 0 || jpeg.Size.height() <= 0)
            continue;
        if (Ref<Picture> reduced = Reduced(pic, jpeg.Size))
            jpeg.Data = EncodeJPEG(*reduced, reductions[i].Quality);
    }
    return out;
}

QString WriteFailures::Text() const {
    QString text = path + QStringLiteral(" (") + why + QStringLiteral(")");
    // Three failures give the first one's path and cause, then "(+2)".
    if (count > 1)
        text += QStringLiteral(" (+%1)").arg(count - 1);
    return text;
}

PreparedPicture PrepareFromBackup(const QString &path, const QString &backup, const QString &target,
                                  const std::vector<Reduction> &reductions, std::size_t again) {
    // The backup is read as the file it is, never through a link in its
    // place (BackupFiles.h): held open, it is that very file.
    const Files::CheckedPath held(backup, false);
    if (!held.Path().isEmpty() && again < reductions.size()) {
        PreparedPicture first = PreparePicture(held.Path(), false, reductions);
        if (first.Opened() && !first.JPEGs[again].Data.isEmpty()) {
            QFile file(target);
            const qint64 size = first.JPEGs[again].Data.size();
            // The sizes are compared first, which spares reading a file that cannot match. Asking
            // for one byte more than expected makes a file that has grown since then compare as
            // different.
            if (file.open(QIODevice::ReadOnly) && file.size() == size &&
                file.read(size + 1) == first.JPEGs[again].Data) {
                first.Unchanged = true;
                return first;
            }
        }
    }
    return PreparePicture(path, false, reductions, true);
}

Files::FileIdentity PlaceToTake(const Ref<FolderItem> &target, const Ref<FolderItem> &source,
                                const Files::FileIdentity &read) {
    // Equal paths settle it even when nothing exists there yet; SameItem also catches one file
    // reached under two spellings. For photo.jpg made of photo.png the result is the empty
    // identity, so a photo.jpg that turns up meanwhile is not replaced.
    const bool itself = target->NativePath() == source->NativePath() ||
                        (target->Exists() && source->Exists() && target->SameItem(*source));
    return itself ? read : Files::FileIdentity{};
}

bool WritePictureOver(const QString &path, const QByteArray &data, const Files::FileIdentity &read,
                      PendingState &state) {
    // Cleared so that an error left by an earlier call is not reported as this one's; a failure
    // that sets no errno is told as EIO.
    errno = 0;
    bool changed = false;
    if (WriteFileDataOver(path, data, read, &changed)) {
        state.Written(data, path);
        return true;
    }
    state.Failed(QString::fromLocal8Bit(std::strerror(errno ? errno : EIO)), changed);
    return false;
}

WriteOutcome WritePreparedJPEG(PixelWriteBehind &writes, const Ref<FolderItem> &dest,
                               const Ref<FolderItem> &source, const PreparedPicture &prepared,
                               std::size_t index, QString *reason, WriteFailures *failures,
                               const std::shared_ptr<PendingState> &state,
                               const Files::FileIdentity *read) {
    if (ExportNameTaken(dest, source)) {
        if (reason)
            *reason = ExportTarget(dest)->Name();
        return WriteOutcome::NameTaken;
    }
    if (!prepared.Opened()) {
        if (reason)
            *reason = prepared.Why;
        return WriteOutcome::Unreadable;
    }
    if (index >= prepared.JPEGs.size() || prepared.JPEGs[index].Data.isEmpty())
        return WriteOutcome::NotWritten;
    Ref<FolderItem> target = ExportTarget(dest);
    const QString path = target->NativePath();
    const QByteArray data = prepared.JPEGs[index].Data;
    // Copied now, since the job may run after the caller's read is gone. No value means a plain
    // write, whereas an empty identity still demands a free name.
    const std::optional<Files::FileIdentity> over =
        read ? std::optional(PlaceToTake(target, source, *read)) : std::nullopt;
    // Set by the job, read once it is done.
    auto why = std::make_shared<QString>();
    // The job holds its own copies and shared pointers, but failures is a bare pointer: it must
    // outlive the queued writes.
    writes.Add(
        [path, data, why, state, over] {
            // errno belongs to the thread, so the cause is turned into text inside the job and
            // handed on through why.
            errno = 0;
            bool changed = false;
            const bool written =
                over ? WriteFileDataOver(path, data, *over, &changed) : WriteFileData(path, data);
            if (!written)
                *why = QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
            if (state && written)
                state->Written(data, path);
            else if (state)
                state->Failed(*why, changed);
            return written;
        },
        [target, failures, path, why](bool written) {
            if (written)
                MarkExportedJPEG(target);
            else if (failures)
                failures->Note(path, *why);
        });
    return WriteOutcome::Written;
}

} // namespace ZuvuroFichiers
