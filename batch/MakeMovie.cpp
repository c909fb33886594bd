#include "batch/MakeMovie.h"

#include "batch/CompressionDialog.h"
#include "batch/MovieWriter.h"
#include "core/host/NotificationNames.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Filters.h"
#include "core/images/MoviePoster.h"
#include "core/images/OutputFolders.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/threads/PixelWork.h"

#include <QPainter>
#include <algorithm>
#include <deque>
#include <memory>

QString MakeMovie::EventTitle() {
    return Localization::GetLocalizedString(QStringLiteral("MakeMovie.EventTitle"));
}
QString MakeMovie::EventDescription() {
    return Localization::GetLocalizedString(QStringLiteral("MakeMovie.EventDescription"));
}

int MakeMovie::StillFrames(int durationRow) {
    return (durationRow + 1) * 12;
}

int MakeMovie::TransitionFrames(const QString &framesPerEffect) {
    const double v = Text::Val(framesPerEffect);
    return v > 0 ? static_cast<int>(v) : 0;
}

namespace {

struct Canvas {
    QImage image; // null when the entry does not open
    QString why;
};

// The entry's picture (a movie's poster frame) centred on a W x H canvas.
// Pure pixel work.
Canvas MakeCanvas(const QString &path, bool movie, int W, int H) {
    Canvas c;
    Ref<Picture> pic = movie ? MoviePosterFrame(path, &c.why) : OpenPicture(path, &c.why);
    if (!pic)
        return c;
    QImage canvas(W, H, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(W / 2 - pic->Width() / 2, H / 2 - pic->Height() / 2, pic->Composited());
    painter.end();
    c.image = canvas;
    return c;
}

} // namespace

void MakeMovie::Event_Run() {
    RunGuarded(WorkerName, QStringLiteral("MAKMOV"), [this] {
        // 1. The work list.
        const std::vector<Ref<FolderItem>> work = GatherWorkList();
        if (NothingToDo(work.size()))
            return;

        // 2. The movie folder.
        ZuvuroFichiers::MovieDir = QStringLiteral("Movies");
        Ref<FolderItem> movies =
            ZuvuroFichiers::FolderToUse(ZuvuroFichiers::MovieDir, MyImagesFolder);
        MakeFolder(movies);

        // 3. Size pass: from the headers alone.
        int W = 0, H = 0;
        std::vector<bool> isMovie;
        for (const Ref<FolderItem> &e : work) {
            const bool movie = ZuvuroFichiers::FiltrerMovie(e);
            isMovie.push_back(movie);
            const QString path = e->NativePath();
            const QSize size = AwaitPixelWork(
                [path, movie] { return movie ? MovieFrameSize(path) : PictureFileSize(path); });
            if (size.isValid()) {
                W = std::max(W, size.width());
                H = std::max(H, size.height());
            }
            GiveWay();
        }

        // 4. The movie file (the movie folder is needed here).
        Ref<FolderItem> file = movies->Child(MyImagesFolder->Name() + QStringLiteral(".mov"));
        file.get();
        if (W <= 0 || H <= 0) {
            // Nothing to show: no movie is made.
            for (const Ref<FolderItem> &e : work)
                Notes().Unreadable(e);
            ZuvuroInterface::FixNullProgress();
            TheRun().Report();
            return;
        }

        // 5. The compression, asked for from inside the run.
        BatchTools::CompressionSettings settings;
        const bool accepted = BatchTools::SelectCompressionSettings(settings);
        // Shared with the frames being prepared on the pool, which may still
        // be finishing when a failure ends the run.
        auto writer = std::make_shared<MovieWriter>();
        QString error;
        if (!writer->Open(file->NativePath(), W, H, kFramesPerSecond, settings.Codec,
                          settings.Quality, &error))
            throw IOException(error);

        if (accepted) {
            // 6-7. The frames.
            const int D = StillFrames(ZuvuroStrings::QuicktimeDuration);
            const int N = TransitionFrames(ZuvuroStrings::QuicktimeFramePerEffect);
            ZuvuroInterface::FixMaxProgress(int(work.size()));
            auto append = [&](const MovieFrame &frame, int times) {
                if (!frame.IsValid() ||
                    !AwaitPixelWork([&] { return writer->AppendFrame(frame, times, &error); }))
                    throw IOException(error);
                GiveWay();
            };
            // Each canvas is prepared on the pool while the one before is
            // being written. A file that does not open is left out.
            OrderedPixelWork<Canvas> canvases(
                work.size(),
                [&](size_t j) {
                    const QString path = work[j]->NativePath();
                    const bool movie = isMovie[j];
                    return [path, movie, W, H] { return MakeCanvas(path, movie, W, H); };
                },
                1);
            // A picture of the movie and its cross-fade weigh some bytes a
            // pixel each: at most so many are made at once.
            const qint64 frameBytes = qint64(W) * H * 8;
            const int inFlight = int(std::clamp<qint64>(
                (qint64(1) << 30) / std::max<qint64>(frameBytes, 1), 2, qint64(PixelWindow())));
            QImage previous;
            TheRun().EachPrepared(
                canvases, work, [&](size_t, const Ref<FolderItem> &entry, const Canvas &current) {
                    if (current.image.isNull()) {
                        Notes().Unreadable(entry, current.why);
                        return;
                    }
                    // The cross-fade from the picture before and then the still,
                    // blended and encoded on the pool ahead of their writing, in
                    // order; the still is encoded once and written D times.
                    struct Pending {
                        PixelTask<MovieFrame> frame;
                        int times;
                    };
                    std::deque<Pending> pending;
                    const QImage a = previous, b = current.image;
                    int f = previous.isNull() ? N + 1 : 1;
                    bool still = false;
                    auto fill = [&] {
                        while (int(pending.size()) < inFlight && !still) {
                            if (f <= N) {
                                const double t = double(f++) / (N + 1);
                                pending.push_back({StartPixelWork([writer, a, b, t] {
                                                       return writer->Prepare(CrossFade(a, b, t));
                                                   }),
                                                   1});
                            } else {
                                pending.push_back(
                                    {StartPixelWork([writer, b] { return writer->Prepare(b); }),
                                     D});
                                still = true;
                            }
                        }
                    };
                    fill();
                    while (!pending.empty()) {
                        Pending p = std::move(pending.front());
                        pending.pop_front();
                        const MovieFrame frame = p.frame.Await();
                        fill();
                        append(frame, p.times);
                    }
                    previous = current.image;
                    // Its frames are in the movie for good.
                    Work().Produced(entry);
                });
        }
        // A movie whose folder went meanwhile takes no name there.
        CheckFolderStays();
        if (!writer->Finish(&error))
            throw IOException(error);
        // Nor is a movie announced whose folder went as it took its name.
        CheckFolderStays();

        // 8. Opened and notified before the progress bar goes; a movie that
        // shows a picture that left meanwhile is not announced.
        BatchTools::Launch(file);
        TheRun().End({Notifications::QuicktimeMovieCreated, EventTitle(), EventDescription()});
        ZuvuroInterface::FixNullProgress();
    });
}
