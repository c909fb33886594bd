// Whole commands of the program on folders of large photographs, each timed
// side by side with an outside tool doing the same work in the same run:
//
//   vg_bench_batch pages     [--count 120] [--dir DIR] [--rounds 2]
//       make pages with the default settings (thumbnails 100 px, resize step
//       512 px, all pages) against vipsthumbnail making the same two sizes,
//       one process per core; also the peak resident memory of the program.
//       Each round gives the two times side by side with the CPU each took,
//       and the CPU of the program's main thread alone, all and in its own
//       code (the pages, the progress bar and the event loop run there while
//       the pictures are reduced on the pool, so it is what the run waits
//       for once the pool is idle); the end gives the best, the spread and
//       the ratios. Two builds are compared by running each one round at a
//       time, in turn (bench/batch/side_by_side.sh).
//   vg_bench_batch watermark [--count 120] [--dir DIR] [--rounds 2]
//       the text watermark against ImageMagick's convert -annotate, one
//       process per core.
//   vg_bench_batch movie     [--count 7] [--dir DIR] [--rounds 1]
//       the slideshow movie (144 frames for 7 pictures, the largest
//       5640 x 3172) against ffmpeg encoding the same frames at the same size.
//   vg_bench_batch scale     [--counts 240,2400] [--dir DIR] [--tiny]
//       make pages with the default settings on folders of each size (the
//       three smallest sizes of photograph, so that the pages weigh as much
//       as the pictures), each in a process of its own: the time per photo,
//       its ratio to the first count's, the longest the event loop was kept
//       waiting (what a call on the command bus would wait) and the peak
//       resident memory. --tiny takes pictures of 640 x 480, so that a run on
//       10,000 of them (--counts 2400,10000) fits on the disk with its
//       backups: what the memory grows by per photo.
//
// The photographs are made once with ImageMagick (fractal plasma, blur and
// grain, which the codecs find as hard as a photograph) in DIR, a folder of
// the system's temporary folder by default, and reused afterwards; sizes go
// from 1280 x 1024 to 5640 x 3172; past the first 120 they repeat. A
// benchmark, never run by ctest.

#include "app/AppHost.h"
#include "app/CommandStarters.h"
#include "batch/BatchWorker.h"
#include "batch/MakeCopyright.h"
#include "batch/MakeMovie.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/threads/Thread.h"
#include "tests/support/GuiHarness.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

const QSize kSizes[] = {{5640, 3172}, {4000, 3000}, {3264, 2448}, {2592, 1944},
                        {1920, 1280}, {1600, 1200}, {1280, 1024}};

constexpr int kDistinct = 120;

int Cores() {
    return std::max(1, QThread::idealThreadCount());
}

// Runs one command line per item, at most `parallel` at once; false when one
// failed.
bool RunAll(const QList<QStringList> &commands, int parallel) {
    QList<QProcess *> running;
    int next = 0;
    bool ok = true;
    while (next < commands.size() || !running.isEmpty()) {
        while (next < commands.size() && running.size() < parallel) {
            auto *p = new QProcess;
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QStringList args = commands[next++];
            const QString program = args.takeFirst();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("VIPS_CONCURRENCY", "1");
            env.insert("MAGICK_THREAD_LIMIT", "1");
            p->setProcessEnvironment(env);
            p->start(program, args);
            running << p;
        }
        QProcess *first = running.takeFirst();
        first->waitForFinished(-1);
        ok = ok && first->exitStatus() == QProcess::NormalExit && first->exitCode() == 0;
        delete first;
    }
    return ok;
}

// The photographs of the benchmark, made when missing.
QStringList Photographs(const QString &dir, int count, const QList<QSize> &sizes) {
    QDir().mkpath(dir);
    QStringList files;
    QList<QStringList> make;
    for (int i = 0; i < count; ++i) {
        const QSize s = sizes[(i % kDistinct) % sizes.size()];
        const QString file =
            QDir(dir).filePath(QStringLiteral("photo%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        files << file;
        if (PictureFileSize(file) == s)
            continue;
        // Past the first hundred and twenty the photographs repeat, so that
        // a run over a thousand of them does not wait for their making; they
        // are links to the same file, which only ever gets copied.
        if (i >= kDistinct) {
            QFile::remove(file);
            if (::link(QFile::encodeName(files[i % kDistinct]).constData(),
                       QFile::encodeName(file).constData()) != 0)
                QFile::copy(files[i % kDistinct], file);
            continue;
        }
        make << QStringList{"convert",
                            "-size",
                            QStringLiteral("%1x%2").arg(s.width()).arg(s.height()),
                            "-seed",
                            QString::number(i + 1),
                            "plasma:fractal",
                            "-blur",
                            "0x2",
                            "-attenuate",
                            "0.3",
                            "+noise",
                            "Gaussian",
                            "-quality",
                            "92",
                            file};
    }
    if (!make.isEmpty()) {
        std::printf("making %d photographs in %s...\n", int(make.size()), qPrintable(dir));
        std::fflush(stdout);
        RunAll(make, Cores());
    }
    return files;
}

// A fresh copy of the photographs: the commands change the pictures.
QString CopyOf(const QStringList &files, const QString &where) {
    QDir(where).removeRecursively();
    QDir().mkpath(where);
    for (const QString &f : files)
        QFile::copy(f, where + "/" + QFileInfo(f).fileName());
    return where;
}

void Defaults() {
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    ZuvuroFichiers::SelectedFolder = nullptr;
}

// Runs the event loop until every worker has ended and `done` holds.
double Drive(const std::function<void()> &start, const std::function<bool()> &done) {
    QElapsedTimer t;
    t.start();
    start();
    while (Thread::ActiveCount() > 0 || !done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return t.nsecsElapsed() / 1e9;
}

// CPU seconds, user and system, of this process (RUSAGE_SELF) or of the
// children it waited for (RUSAGE_CHILDREN).
double CpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// CPU seconds of the calling thread: in the program's own code (user) and in
// the system's for it (the file system's work on the files it makes and
// removes, which also varies with what others did on the disk just before).
struct ThreadCpu {
    double user = 0, system = 0;
    static ThreadCpu Now() {
        rusage u{};
        getrusage(RUSAGE_THREAD, &u);
        return {u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6,
                u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6};
    }
};

// Seconds of one side over the rounds: the best and how far the rest spread.
struct Times {
    std::vector<double> all;
    double Best() const { return all.empty() ? 0 : *std::min_element(all.begin(), all.end()); }
    double Spread() const {
        return all.empty() ? 0 : *std::max_element(all.begin(), all.end()) - Best();
    }
};

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

QStringList notifications;
QStringList alerts;

void Report(const char *what, double ours, const char *tool, double theirs) {
    std::printf("%-34s %8.2f s\n%-34s %8.2f s\nratio %.2f\n", what, ours, tool, theirs,
                theirs > 0 ? ours / theirs : 0.0);
    if (!alerts.isEmpty())
        std::printf("alerts:\n%s\n", qPrintable(alerts.join('\n')));
    std::fflush(stdout);
}

int Pages(const QStringList &files, const QString &work, int rounds) {
    const QString vips = QStandardPaths::findExecutable("vipsthumbnail");
    Times ours, oursCpu, mainCpu, mainUser, theirs, theirsCpu, ratios;
    for (int r = 0; r < rounds; ++r) {
        const QString folder = CopyOf(files, work + "/Photos");
        Defaults();
        notifications.clear();
        alerts.clear();
        const double cpu = CpuSeconds(RUSAGE_SELF);
        const ThreadCpu main = ThreadCpu::Now();
        const double seconds =
            Drive([&] { ZuvuroInterface::MakePages(GetFolderItem(folder), false); },
                  [] { return notifications.contains("Make all completed"); });
        ours.all.push_back(seconds);
        oursCpu.all.push_back(CpuSeconds(RUSAGE_SELF) - cpu);
        const ThreadCpu mainEnd = ThreadCpu::Now();
        mainUser.all.push_back(mainEnd.user - main.user);
        mainCpu.all.push_back(mainUser.all.back() + mainEnd.system - main.system);
        std::printf("round %d: make pages %.2f s (CPU %.2f s, main thread %.2f s, user %.2f s)",
                    r + 1, seconds, oursCpu.all.back(), mainCpu.all.back(), mainUser.all.back());
        if (vips.isEmpty()) {
            std::printf("\n");
            continue;
        }
        // The same two sizes of the same photographs, one process per core.
        const QString out = work + "/vips";
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        QList<QStringList> jobs;
        for (int box : {100, 512})
            for (int c = 0; c < Cores(); ++c) {
                QStringList job{vips, "-s", QString::number(box), "-o",
                                out + QStringLiteral("/%s_") + QString::number(box) + ".jpg[Q=50]"};
                for (int i = c; i < files.size(); i += Cores())
                    job << files[i];
                if (job.size() > 5)
                    jobs << job;
            }
        const double childCpu = CpuSeconds(RUSAGE_CHILDREN);
        QElapsedTimer t;
        t.start();
        RunAll(jobs, Cores());
        theirs.all.push_back(t.nsecsElapsed() / 1e9);
        theirsCpu.all.push_back(CpuSeconds(RUSAGE_CHILDREN) - childCpu);
        // The two sides of one round ran under the same load.
        ratios.all.push_back(seconds / theirs.all.back());
        std::printf(", vipsthumbnail %.2f s (CPU %.2f s), ratio %.2f\n", theirs.all.back(),
                    theirsCpu.all.back(), ratios.all.back());
        std::fflush(stdout);
    }
    std::printf("%d photographs, %d cores, %d rounds\n", int(files.size()), Cores(), rounds);
    std::printf("make pages: best %.2f s, spread %.2f s; CPU best %.2f s, main thread best %.2f s "
                "(user %.2f s)\n",
                ours.Best(), ours.Spread(), oursCpu.Best(), mainCpu.Best(), mainUser.Best());
    if (!vips.isEmpty()) {
        std::printf("vipsthumbnail: best %.2f s, spread %.2f s; CPU best %.2f s\n", theirs.Best(),
                    theirs.Spread(), theirsCpu.Best());
        std::printf("ratio of the rounds: %.2f to %.2f\n", ratios.Best(),
                    ratios.Best() + ratios.Spread());
    }
    Report("make pages (Vignora)", ours.Best(), "vipsthumbnail, both sizes",
           vips.isEmpty() ? 0 : theirs.Best());
    std::printf("peak resident memory %.0f MB\n", PeakMegabytes());
    return 0;
}

int Watermark(const QStringList &files, const QString &work, int rounds) {
    double best = 1e9, bestMagick = 1e9;
    const QString text = QStringLiteral("(c) Vignora bench");
    for (int r = 0; r < rounds; ++r) {
        const QString folder = CopyOf(files, work + "/Photos");
        Defaults();
        ZuvuroFichiers::CopyrightString = text;
        notifications.clear();
        alerts.clear();
        best = std::min(best, Drive(
                                  [&] {
                                      auto w = MakeRef<MakeCopyright>();
                                      w->MyImagesFolder = GetFolderItem(folder);
                                      w->MyCopyright = text;
                                      w->Run();
                                  },
                                  [] { return true; }));
        const QString out = work + "/magick";
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        QList<QStringList> jobs;
        for (const QString &f : files)
            jobs << QStringList{"convert",    f,
                                "-font",      "DejaVu-Sans",
                                "-pointsize", "24",
                                "-fill",      "white",
                                "-annotate",  "+10+30",
                                text,         "-quality",
                                "92",         out + "/" + QFileInfo(f).fileName()};
        QElapsedTimer t;
        t.start();
        RunAll(jobs, Cores());
        bestMagick = std::min(bestMagick, t.nsecsElapsed() / 1e9);
    }
    std::printf("%d photographs, %d cores\n", int(files.size()), Cores());
    Report("watermark (Vignora)", best, "convert -annotate, one per core", bestMagick);
    return 0;
}

int Movie(const QStringList &files, const QString &work, int rounds) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    const int D = 12, N = 10; // the duration row 0, ten frames per effect
    double best = 1e9, bestFF = 1e9;
    int W = 0, H = 0;
    for (const QString &f : files) {
        W = std::max(W, PictureFileSize(f).width());
        H = std::max(H, PictureFileSize(f).height());
    }
    for (int r = 0; r < rounds; ++r) {
        const QString folder = CopyOf(files, work + "/Trip");
        Defaults();
        ZuvuroStrings::QuicktimeDuration = 0;
        ZuvuroStrings::QuicktimeFramePerEffect = QString::number(N);
        BatchTools::SetLauncher([](const QString &) {});
        alerts.clear();
        best = std::min(best, Drive(
                                  [&] {
                                      TestSupport::AnswerNextDialog("OK", 60000);
                                      auto w = MakeRef<MakeMovie>();
                                      w->MyImagesFolder = GetFolderItem(folder);
                                      w->Run();
                                  },
                                  [] { return true; }));
        if (ffmpeg.isEmpty())
            continue;
        // The same frames: each picture centred on W x H, stills of D frames
        // and cross-fades of N, Motion JPEG at 24 frames a second.
        QStringList args{"-loglevel", "error", "-y"};
        QString graph;
        const int n = int(files.size());
        for (int i = 0; i < n; ++i) {
            const int frames = D + (i > 0 ? N : 0) + (i + 1 < n ? N : 0);
            args << "-loop"
                 << "1"
                 << "-framerate"
                 << "24"
                 << "-t" << QString::number(frames / 24.0, 'f', 4) << "-i" << files[i];
            graph += QStringLiteral("[%1]pad=%2:%3:(ow-iw)/2:(oh-ih)/2,format=yuvj420p,"
                                    "setsar=1[p%1];")
                         .arg(i)
                         .arg(W)
                         .arg(H);
        }
        QString last = "p0";
        double offset = 0;
        for (int i = 1; i < n; ++i) {
            offset += (D + (i > 1 ? N : 0)) / 24.0;
            const QString label = QStringLiteral("x%1").arg(i);
            graph += QStringLiteral("[%1][p%2]xfade=transition=fade:duration=%3:offset=%4[%5];")
                         .arg(last)
                         .arg(i)
                         .arg(N / 24.0, 0, 'f', 4)
                         .arg(offset, 0, 'f', 4)
                         .arg(label);
            last = label;
        }
        graph.chop(1);
        graph.replace(QStringLiteral("[") + last + "]", QString());
        if (n == 1)
            graph = "[0]pad=" + QString::number(W) + ":" + QString::number(H) +
                    ":(ow-iw)/2:(oh-ih)/2,format=yuvj420p";
        args << "-filter_complex" << graph << "-c:v"
             << "mjpeg"
             << "-q:v"
             << "8"
             << "-r"
             << "24" << work + "/ffmpeg.mov";
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(ffmpeg, args);
        p.waitForFinished(-1);
        bestFF = std::min(bestFF, t.nsecsElapsed() / 1e9);
    }
    std::printf("%d pictures, movie %d x %d, %d frames\n", int(files.size()), W, H,
                int(files.size()) * D + (int(files.size()) - 1) * N);
    Report("movie (Vignora)", best, "ffmpeg, the same frames", ffmpeg.isEmpty() ? 0 : bestFF);
    return 0;
}

// One make-pages run on count photographs; prints the line the scale run
// reads back: seconds, longest wait of the event loop in ms, peak MB.
int ScaleOne(const QStringList &files, const QString &work) {
    const QString folder = CopyOf(files, work + "/Photos");
    Defaults();
    notifications.clear();
    alerts.clear();
    // A timer that should fire every 5 ms: the longest gap between two of its
    // firings is the longest a call arriving meanwhile would have waited.
    QElapsedTimer sinceLast;
    qint64 longest = 0;
    QTimer beat;
    beat.setInterval(5);
    QObject::connect(&beat, &QTimer::timeout,
                     [&] { longest = std::max(longest, sinceLast.restart()); });
    const double seconds = Drive(
        [&] {
            sinceLast.start();
            beat.start();
            ZuvuroInterface::MakePages(GetFolderItem(folder), false);
        },
        [] { return notifications.contains("Make all completed"); });
    beat.stop();
    if (!alerts.isEmpty())
        std::fprintf(stderr, "alerts:\n%s\n", qPrintable(alerts.join('\n')));
    std::printf("scale-one %d %.3f %lld %.0f\n", int(files.size()), seconds, longest,
                PeakMegabytes());
    return alerts.isEmpty() ? 0 : 1;
}

int Scale(const QString &program, const QList<int> &counts, const QString &dir, bool tiny) {
    double first = 0;
    std::printf("%8s %10s %14s %8s %14s %10s\n", "photos", "seconds", "ms per photo", "ratio",
                "longest wait", "peak MB");
    for (int count : counts) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{"scale-one", "--count", QString::number(count), "--dir", dir};
        if (tiny)
            args << "--tiny";
        one.start(program, args);
        one.waitForFinished(-1);
        const QStringList words = QString::fromUtf8(one.readAllStandardOutput())
                                      .section(QStringLiteral("scale-one "), 1)
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (one.exitCode() != 0 || words.size() < 4) {
            std::printf("%8d failed\n", count);
            return 1;
        }
        const double perPhoto = words[1].toDouble() * 1000 / count;
        if (first == 0)
            first = perPhoto;
        std::printf("%8d %10.2f %14.2f %8.2f %11s ms %10s\n", count, words[1].toDouble(), perPhoto,
                    perPhoto / first, qPrintable(words[2]), qPrintable(words[3].trimmed()));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    int count = mode == "movie" ? 7 : 120;
    int rounds = mode == "movie" ? 1 : 2;
    QString dir = QDir::tempPath() + "/vignora-bench-photos";
    QList<int> counts{240, 2400};
    const bool tiny = args.contains("--tiny");
    for (int i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == "--tiny" && ++i + 1 >= args.size())
            break;
        if (args[i] == "--counts") {
            counts.clear();
            for (const QString &c : args[i + 1].split(QLatin1Char(','), Qt::SkipEmptyParts))
                counts << std::max(1, c.toInt());
        } else if (args[i] == "--count")
            count = args[i + 1].toInt();
        else if (args[i] == "--dir")
            dir = args[i + 1];
        else if (args[i] == "--rounds")
            rounds = std::max(1, args[i + 1].toInt());
    }
    if (mode != "pages" && mode != "watermark" && mode != "movie" && mode != "scale" &&
        mode != "scale-one") {
        std::fprintf(stderr, "usage: vg_bench_batch pages|watermark|movie [--count N] [--dir DIR] "
                             "[--rounds N]\n       vg_bench_batch scale [--counts 240,2400] "
                             "[--dir DIR]\n");
        return 2;
    }
    if (mode == "scale")
        return Scale(app.applicationFilePath(), counts, dir, tiny);
    // Everything the program keeps is kept in a folder of its own.
    QTemporaryDir home;
    for (const char *var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(var, home.path().toUtf8());
    InstallAppHost();
    ZuvuroErreurs::SetAlertSink(
        [](const QString &heading, const QString &text) { alerts << heading + ": " + text; });
    ZuvuroErreurs::SetNotificationSink(
        [](const QString &name, const QString &, const QString &) { notifications << name; });
    // The movie's pictures all differ in size, the largest first; the scale
    // runs take the three smallest, or small pictures of 640 x 480.
    const QList<QSize> all(std::begin(kSizes), std::end(kSizes));
    const QStringList files = mode != "scale-one"
                                  ? Photographs(dir, count, mode == "movie" ? all.mid(0, 7) : all)
                              : tiny ? Photographs(dir + "-tiny", count, {QSize(640, 480)})
                                     : Photographs(dir + "-small", count, all.mid(all.size() - 3));
    QTemporaryDir work;
    if (mode == "scale-one")
        return ScaleOne(files, work.path());
    if (mode == "pages")
        return Pages(files, work.path(), rounds);
    if (mode == "watermark")
        return Watermark(files, work.path(), rounds);
    return Movie(files, work.path(), rounds);
}
