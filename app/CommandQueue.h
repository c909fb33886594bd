#pragma once
#include <QString>
#include <functional>
#include <memory>

class Thread;

// Commands on one folder run one after another. Two runs on the same
// pictures at once would each replace files the other is reading or
// writing, and a make-pages run started while another still writes the same
// pages could end in a failure that says nothing; so a command that arrives
// while another works on its folder waits for it to end, then runs. Commands
// on different folders still run side by side.
//
// A command "works" from its start until every worker it started has ended.
namespace CommandQueue {

// How many commands may wait for one folder; a further one is refused, so
// that a script sending events without end cannot pile them up.
constexpr int MaxWaiting = 64;

// Takes the command start for folder (an absolute path): it runs from the
// event loop, after the sender has gone on, once the commands taken before
// it for that folder have ended. False, and start is dropped, when
// MaxWaiting commands already wait for the folder.
bool Take(const QString &folder, std::function<void()> start);

// Called by the starters for each worker they start: the command that is
// starting works until the worker has ended.
void NoteWorker(const std::shared_ptr<Thread> &worker);

// Commands taken for folder that have not ended yet (the one at work
// included).
int Pending(const QString &folder);

} // namespace CommandQueue
