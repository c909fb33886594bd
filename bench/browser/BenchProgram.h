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
#include <QElapsedTimer>
#include <QList>
#include <QTemporaryDir>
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

// The counts named on the command line, or the defaults.
inline QList<int> Counts(int argc, char **argv, const QList<int> &defaults) {
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << std::atoi(argv[i]);
    return counts.isEmpty() ? defaults : counts;
}

} // namespace Bench
