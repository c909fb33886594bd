#pragma once

#include <QStringList>
#include <optional>

// The program's command line: options and the folders and documents to open.
namespace CommandLine {

// Answers --help and --version, and refuses an option the program does not
// know, before any window or display is needed: prints the answer (the
// refusal on stderr) and gives the exit code, 0 or 2. Nothing when the
// program is to start. Qt's own options (-platform and the like) are left
// for the application object.
std::optional<int> AnswerWithoutWindows(int argc, char **argv);

// The folders and documents named on the command line (the application
// object has taken its own options out), made absolute. Nothing, with why
// in *error, when the command line holds an option the program does not
// know.
std::optional<QStringList> Items(const QStringList &arguments, QString *error);

// What a second launch prints when the Vignora that runs already could not
// open every item it was handed (it says why in its own alerts).
QString NotOpenedByRunningProgram();

} // namespace CommandLine
