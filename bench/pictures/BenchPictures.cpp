// Thumbnail throughput: decode a folder of large JPEGs, reduce each to fit a
// box and write it as a JPEG, on one core and on all of them, next to
// vipsthumbnail doing the same work over the same files when it is installed.
//
//   vg_bench_pictures [--count 40] [--size 4000x3000] [--rounds 3] [--dir DIR]
//
// The pictures are generated on the first run in DIR (a temporary folder by
// default) and reused when DIR already holds them.

#include "framework/graphics/PictureFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>
#include <cstdio>

namespace {

constexpr int ThumbQuality = 768; // 75 on the 0..100 scale, vipsthumbnail's default

// Something like a photograph for the codec: smooth shapes, edges and grain.
Ref<Picture> MakeScene(int w, int h, quint32 seed) {
    Ref<Picture> p = NewPicture(w, h, 32);
    QImage &img = p->Image();
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28) - 8;
            const int band = ((x / 97 + y / 61) & 1) * 40;
            const int r = qBound(0, x * 200 / w + band + grain, 255);
            const int g = qBound(0, y * 180 / h + grain + (((x * x + y * 3) >> 11) & 31), 255);
            const int b = qBound(0, 255 - x * 120 / w - band + grain, 255);
            line[x] = qRgb(r, g, b);
        }
    }
    return p;
}

QSize Fit(QSize s, int box) {
    if (s.width() >= s.height())
        return QSize(box, qMax(1, int(qint64(box) * s.height() / s.width())));
    return QSize(qMax(1, int(qint64(box) * s.width() / s.height())), box);
}

bool Thumbnail(const QString &in, const QString &out, int box) {
    const QSize size = PictureFileSize(in);
    if (!size.isValid())
        return false;
    const QSize t = Fit(size, box);
    Ref<Picture> p = OpenPictureScaled(in, t.width(), t.height());
    return !p.IsNil() && SavePictureAsJPEG(*p, out, ThumbQuality);
}

double Ours(const QStringList &files, const QString &outDir, int box, int threads) {
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    std::atomic<int> failures{0};
    QElapsedTimer t;
    t.start();
    QtConcurrent::blockingMap(&pool, files, [&](const QString &f) {
        const QString out = outDir + "/" + QFileInfo(f).completeBaseName() + ".jpg";
        if (!Thumbnail(f, out, box))
            ++failures;
    });
    const double secs = t.nsecsElapsed() / 1e9;
    if (failures)
        std::fprintf(stderr, "%d pictures failed\n", int(failures));
    return files.size() / secs;
}

// vipsthumbnail over the same files: one process per core, each with its
// share of the files and one worker thread, which is how it scales best.
double Vips(const QString &tool, const QStringList &files, const QString &outDir, int box,
            int processes) {
    QList<QStringList> shares(processes);
    for (int i = 0; i < files.size(); ++i)
        shares[i % processes] << files[i];
    QList<QProcess *> running;
    QElapsedTimer t;
    t.start();
    for (const QStringList &share : shares) {
        if (share.isEmpty())
            continue;
        auto *p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VIPS_CONCURRENCY", "1");
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{"-s", QString::number(box), "-o",
                         outDir + QStringLiteral("/%s.jpg[Q=75]")};
        p->start(tool, args + share);
        running << p;
    }
    bool ok = true;
    for (QProcess *p : running) {
        p->waitForFinished(-1);
        ok = ok && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
        delete p;
    }
    const double secs = t.nsecsElapsed() / 1e9;
    if (!ok)
        std::fprintf(stderr, "vipsthumbnail failed\n");
    return files.size() / secs;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    int count = 40;
    int rounds = 3;
    QSize size(4000, 3000);
    QString dirPath;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--count")
            count = args[i + 1].toInt();
        else if (args[i] == "--size")
            size = QSize(args[i + 1].section('x', 0, 0).toInt(),
                         args[i + 1].section('x', 1, 1).toInt());
        else if (args[i] == "--rounds")
            rounds = qMax(1, args[i + 1].toInt());
        else if (args[i] == "--dir")
            dirPath = args[i + 1];
    }
    QTemporaryDir temp;
    if (dirPath.isEmpty())
        dirPath = temp.path();
    QDir().mkpath(dirPath);
    const int cores = QThread::idealThreadCount();

    QStringList files;
    for (int i = 0; i < count; ++i)
        files << QDir(dirPath).filePath(
            QStringLiteral("photo%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
    QStringList missing;
    for (const QString &f : files)
        if (PictureFileSize(f) != size)
            missing << f;
    if (!missing.isEmpty()) {
        std::printf("generating %d pictures of %dx%d in %s...\n", int(missing.size()), size.width(),
                    size.height(), qPrintable(dirPath));
        QtConcurrent::blockingMap(missing, [&](const QString &f) {
            SavePictureAsJPEG(*MakeScene(size.width(), size.height(), quint32(qHash(f))), f, 922);
        });
    }
    qint64 bytes = 0;
    for (const QString &f : files)
        bytes += QFileInfo(f).size();
    std::printf("%d JPEGs of %dx%d, %.1f MB on average; %d cores\n", count, size.width(),
                size.height(), bytes / 1e6 / count, cores);

    const QString vips = QStandardPaths::findExecutable("vipsthumbnail");
    QTemporaryDir out;
    std::printf("\n%-10s %-8s %14s %16s\n", "box", "cores", "ours (pic/s)", "vipsthumbnail");
    for (int box : {100, 512}) {
        for (int threads : {1, cores}) {
            // One warm-up pass keeps the first measurement from paying for
            // the page cache and the plug-in loading.
            static bool warmed = false;
            if (!warmed) {
                Ours(files.mid(0, qMin(4, int(files.size()))), out.path(), box, threads);
                warmed = true;
            }
            // Best of a few rounds: the machine may be busy with other work.
            double ours = 0, theirs = 0;
            for (int round = 0; round < rounds; ++round) {
                ours = qMax(ours, Ours(files, out.path(), box, threads));
                if (!vips.isEmpty())
                    theirs = qMax(theirs, Vips(vips, files, out.path(), box, threads));
            }
            if (vips.isEmpty())
                std::printf("%-10d %-8d %14.1f %16s\n", box, threads, ours, "not installed");
            else
                std::printf("%-10d %-8d %14.1f %16.1f\n", box, threads, ours, theirs);
            std::fflush(stdout);
        }
    }
    return 0;
}
