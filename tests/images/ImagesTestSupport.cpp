/*
 * Puts the model's shared static state back to its defaults and routes alerts and notices into the
 * caller's vectors. A test calls Reset, starts a reading, runs the threads to their end, then
 * compares the names or descriptions, which are taken from MyImageFiles as it stands.
 */
#include "ImagesTestSupport.h"

#include "app/RecentMenus.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/FolderLoader.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"

namespace ImagesTest {

void Reset(std::vector<Alert> *alerts, std::vector<Notice> *notices) {
    // Threads go first, as one still running could change the state reset below.
    KillAllThreads();
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    // An unmodified untitled document, as after start-up: opening a folder
    // asks nothing.
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroStrings::Dirty = false;
    ZuvuroFichiers::MyImageFiles.Clear();
    ZuvuroFichiers::n = -1;
    ZuvuroFichiers::SelectedFolder = nullptr;
    ZuvuroFichiers::Doc = nullptr;
    ZuvuroFichiers::LastFolder.assign(1, nullptr);
    ClearLastDirItems();
    // The sink holds the bare pointer, so the vector must live as long as alerts can arrive; with
    // null they are dropped.
    ZuvuroErreurs::SetAlertSink([alerts](const QString &heading, const QString &explanation) {
        if (alerts)
            alerts->push_back({heading, explanation});
    });
    ZuvuroErreurs::SetNotificationSink(
        [notices](const QString &name, const QString &title, const QString &description) {
            if (notices)
                notices->push_back({name, title, description});
        });
    ZuvuroInterface::SetFolderChooser(nullptr);
}

bool RunThreadsToEnd(int timeoutMs) {
    return RunUntil([] { return Thread::ActiveCount() == 0; }, timeoutMs);
}

QStringList ListDescriptions() {
    QStringList out;
    for (const auto &item : ZuvuroFichiers::MyImageFiles)
        out << item->Description;
    return out;
}

QStringList ListNames() {
    QStringList out;
    for (const auto &item : ZuvuroFichiers::MyImageFiles)
        out << item->Chemin->Name();
    return out;
}

} // namespace ImagesTest
