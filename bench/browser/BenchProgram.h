#pragma once
// The program as the browser benchmarks run it: its own home in a temporary
// folder (the user's preferences, trash and records untouched), the default
// preferences and settings, and nobody to answer: alerts and questions are
// printed, each question answered No.
#include "app/AppHost.h"
#include "core/host/Questions.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QList>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Bench {

inline void StartProgram(const QTemporaryDir &home) {
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_STATE_HOME", (home.path() + "/state").toUtf8());
    InstallAppHost();
    ZuvuroErreurs::SetAlertSink([](const QString &heading, const QString &explanation) {
        std::printf("alert: %s %s\n", qPrintable(heading), qPrintable(explanation));
    });
    ZuvuroErreurs::SetNotificationSink([](const QString &, const QString &, const QString &) {});
    ZuvuroInterface::SetQuestionAnswerer([](const ZuvuroInterface::Question &q) {
        std::printf("question: %s\n", qPrintable(q.Explanation));
        return 0;
    });
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    ZuvuroStrings::DirtyDoc = false;
}

// The event loop has nothing left to do (five passes in a row that each
// take well under a frame) and no read of the folder is under way.
inline bool Idle() {
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer pass;
        pass.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (pass.nsecsElapsed() > 4'000'000)
            return false;
    }
    return !ZuvuroFichiers::ListRebuildRunning();
}

// A photograph's worth of detail: smooth shades under fine grain, so that
// the file and its decoding cost about what a camera's do.
inline QString MakePhoto(const QString &path, int width, int height, quint32 seed) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(48u));
            line[x] = qRgb((x * 255 / width + grain) & 255, (y * 255 / height + grain) & 255,
                           ((x + y) / 16 + grain) & 255);
        }
    }
    image.save(path, "JPEG", 92);
    return path;
}

// A few camera photographs (5120 x 2880 and 5640 x 3172), made once in the
// system's temporary folder and kept there for the next runs.
inline QStringList CameraPhotos() {
    const QString made = QDir::temp().filePath(QStringLiteral("vg-bench-camera-photos"));
    QDir().mkpath(made);
    QStringList samples;
    for (int k = 0; k < 3; ++k) {
        const QString wide = made + QStringLiteral("/wide%1.jpg").arg(k);
        const QString large = made + QStringLiteral("/large%1.jpg").arg(k);
        samples << (QFile::exists(wide) ? wide : MakePhoto(wide, 5120, 2880, quint32(k)));
        samples << (QFile::exists(large) ? large : MakePhoto(large, 5640, 3172, quint32(10 + k)));
    }
    return samples;
}

// Every gap between two turns of the main loop while it lives, as a timer
// that asks for one every millisecond sees it: what a key press or a call on
// the command bus arriving meanwhile would have waited.
class StallMeter {
  public:
    StallMeter() {
        clock_.start();
        last_ = clock_.nsecsElapsed();
        beat_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&beat_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            const qint64 gap = now - last_;
            longest_ = std::max(longest_, gap);
            if (gap > 100'000'000) {
                over_ += gap;
                ++stalls_;
            }
            last_ = now;
        });
        beat_.start(1);
    }
    double LongestMs() const { return longest_ / 1e6; }
    double OverMs() const { return over_ / 1e6; } // in stalls over 100 ms
    int Stalls() const { return stalls_; }        // over 100 ms

  private:
    QElapsedTimer clock_;
    QTimer beat_;
    qint64 last_ = 0, longest_ = 0, over_ = 0;
    int stalls_ = 0;
};

// The counts named on the command line, or the defaults.
inline QList<int> Counts(int argc, char **argv, const QList<int> &defaults) {
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << std::atoi(argv[i]);
    return counts.isEmpty() ? defaults : counts;
}

} // namespace Bench
