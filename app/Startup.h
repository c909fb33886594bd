#pragma once

#include <QStringList>

// The program's start: file types, the application object with its menu
// handlers, the command bus on the session bus, then the event loop.
namespace Startup {

// Runs the whole program; returns the exit code. items are the files and
// folders the desktop asked the program to open.
int Main(const QStringList &items);

} // namespace Startup
