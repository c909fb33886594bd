#pragma once
#include <QString>

namespace ZuvuroFichiers {

// What stands in the way of opening a folder as the source folder.
enum class FolderProblem {
    None,        // it can be opened
    TooLong,     // the path, or a name in it, is longer than the system takes
    Missing,     // nothing is at the path (or a link there leads nowhere)
    NotAFolder,  // something is there, but no folder
    Unreachable, // the system refuses to look at the path (a folder on the
                 // way that may not be passed through)
    LinkLoop,    // a link on the way leads round in a loop (to itself, or
                 // through others back to itself)
    Unreadable,  // a folder whose entries cannot be listed
};

struct FolderCheck {
    FolderProblem Problem = FolderProblem::None;
    // The system's words for an unreachable or unreadable folder and for a
    // link loop; for a path too long, the name that is too long, or empty
    // when the whole path is.
    QString Detail;
};

// Looks at the folder at absolutePath as the folder reader will, before
// anything is changed: every way of opening a folder asks this first, so
// that a folder that cannot be opened is named once with its cause instead
// of leaving the program as it was without a word.
FolderCheck CheckSourceFolder(const QString &absolutePath);

// The alert's text for a folder that cannot be opened: the path (shortened
// for display when long) and the cause. Empty when check holds no problem.
QString FolderNotOpenedText(const QString &absolutePath, const FolderCheck &check);

// The cause alone ("it does not exist", "the path is too long: ..."), for
// the other places that name a folder they cannot use. Empty when check
// holds no problem.
QString FolderProblemCause(const QString &absolutePath, const FolderCheck &check);

// CheckSourceFolder and FolderNotOpenedText in one: empty when the folder
// can be opened.
QString WhyFolderCannotOpen(const QString &absolutePath);

// path as an alert shows it: whole when it is short, else its beginning and
// its end around an ellipsis, so that a path of thousands of characters
// still fits on the screen and still says where it leads.
QString PathForDisplay(const QString &path);

} // namespace ZuvuroFichiers
