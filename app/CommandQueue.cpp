#include "app/CommandQueue.h"

#include "core/images/RenameJournal.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Application.h"
#include "framework/threads/Thread.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QTimer>
#include <deque>
#include <utility>

namespace CommandQueue {

namespace {

struct FolderQueue {
    std::deque<std::function<void()>> waiting;
    bool busy = false; // a command of the folder is starting or at work
    int workers = 0;   // workers of that command that have not ended
};

QHash<QString, FolderQueue> &Queues() {
    static QHash<QString, FolderQueue> queues;
    return queues;
}

// The folder whose command is being started now, for NoteWorker.
QString starting;

// One folder has one key, however a path names it.
QString KeyOf(const QString &folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(folder).absoluteFilePath() : canonical;
}

void RunNext(const QString &key);

// The next command runs from the event loop: a worker's end, or a start in
// progress, is no place to start new work.
void Later(const QString &key) {
    QTimer::singleShot(0, QCoreApplication::instance(), [key] { RunNext(key); });
}

// The folder stays held until the next command (if any) has started.
void Ended(const QString &key) {
    Later(key);
}

void RunNext(const QString &key) {
    auto it = Queues().find(key);
    if (it == Queues().end())
        return;
    if (it->waiting.empty()) {
        Queues().erase(it); // nothing more for the folder
        return;
    }
    std::function<void()> start = std::move(it->waiting.front());
    it->waiting.pop_front();
    it->busy = true;
    it->workers = 0;
    // What a program killed while writing here left behind goes first;
    // nothing of this program writes in the folder now.
    Files::RemoveStaleReplacements(key, 1);
    // So does a rename it stopped part-way: every command finds the
    // pictures back under their names, not in the rename's hidden folder.
    CallGuarded([&] {
        if (const Ref<FolderItem> folder = GetFolderItem(key); folder && folder->Directory())
            ZuvuroFichiers::RenameJournal::CompleteUnfinished(folder);
    });
    const QString outer = std::exchange(starting, key);
    CallGuarded(start);
    starting = outer;
    it = Queues().find(key);
    if (it != Queues().end() && it->workers == 0)
        Ended(key); // it started nothing (refused, or failed at once)
}

} // namespace

bool Take(const QString &folder, std::function<void()> start) {
    if (!QCoreApplication::instance())
        return false;
    const QString key = KeyOf(folder);
    FolderQueue &queue = Queues()[key];
    if (int(queue.waiting.size()) >= MaxWaiting)
        return false;
    queue.waiting.push_back(std::move(start));
    if (!queue.busy) {
        queue.busy = true;
        Later(key);
    }
    return true;
}

void NoteWorker(const std::shared_ptr<Thread> &worker) {
    if (starting.isEmpty() || !worker)
        return;
    const QString key = starting;
    ++Queues()[key].workers;
    worker->WhenEnded([key] {
        auto it = Queues().find(key);
        if (it == Queues().end())
            return;
        // A worker that ends while its command is still starting leaves the
        // count to RunNext.
        if (--it->workers == 0 && starting != key)
            Ended(key);
    });
}

int Pending(const QString &folder) {
    auto it = Queues().constFind(KeyOf(folder));
    if (it == Queues().constEnd())
        return 0;
    return int(it->waiting.size()) + (it->busy ? 1 : 0);
}

} // namespace CommandQueue
