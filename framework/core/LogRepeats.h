#pragma once
#include <QString>
#include <functional>

// The program's log (Qt's messages, on standard error) without runs of one
// line: a line that comes again right after itself is counted instead of
// written again. The first of a run is written at once, so a reader that
// waits for it waits no longer; when the run ends (another line comes, a
// second passes without the line, or the program ends) the log says how
// many there were, with the line once more followed by " (× N)".
namespace LogRepeats {

// Takes Qt's messages for the rest of the program's life; at the program's
// end the count of a run still open is written.
void Install();

// Where the lines go instead of standard error (tests), nullptr for standard
// error again; and the run still open, counted now.
using Sink = std::function<void(const QString &line)>;
void SetSink(Sink sink);
void Flush();

// One message as the log takes it (what the installed handler does with
// each): the tests write through this.
void Take(const QString &line);

} // namespace LogRepeats
