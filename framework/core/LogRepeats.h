#pragma once
#include <QString>
#include <functional>

// The program's log (Qt's messages, on standard error) without repeats: a
// line that was written before is counted instead of written again,
// whatever came between and however long ago. The first is written at once,
// so a reader that waits for it waits no longer; once the line has not come
// for a second (or the program ends) the log says how many times it has
// come so far, with the line once more followed by " (× N)". The last 256
// lines are known.
namespace LogRepeats {

// Takes Qt's messages for the rest of the program's life; at the program's
// end the counts still open are written.
void Install();

// Where the lines go instead of standard error (tests), nullptr for standard
// error again.
using Sink = std::function<void(const QString &line)>;
void SetSink(Sink sink);
// One message as the log takes it (what the installed handler does with
// each).
void Take(const QString &line);
// Writes the counts still open now.
void Flush();

} // namespace LogRepeats
