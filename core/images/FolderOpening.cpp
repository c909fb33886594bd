#include "core/images/FolderOpening.h"

#include "core/settings/ZuvuroErreursTexts.h"
#include "framework/files/FileNames.h"

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ZuvuroFichiers {

namespace {

// The longest path the system takes, in bytes, without its final NUL.
constexpr int kMaxPathBytes = PATH_MAX - 1;
// How many characters of a path an alert shows at most.
constexpr int kShownCharacters = 160;

QString SystemWords(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The first name of path that is longer than a file name can be; empty
// when there is none.
QString OverlongName(const QString &path) {
    for (const QString &name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (QFile::encodeName(name).size() > Files::MaxNameBytes)
            return name;
    return {};
}

// The length of text in the system's bytes, as a number to show.
QString Bytes(const QString &text) {
    return QString::number(QFile::encodeName(text).size());
}

// The first count characters of text, one fewer when that would split a
// letter written as two halves.
QString Beginning(const QString &text, int count) {
    if (count > 0 && count < text.size() && text.at(count - 1).isHighSurrogate())
        --count;
    return text.left(count);
}

QString Ending(const QString &text, int count) {
    if (count > 0 && count < text.size() && text.at(text.size() - count).isLowSurrogate())
        --count;
    return text.right(count);
}

} // namespace

FolderCheck CheckSourceFolder(const QString &absolutePath) {
    // A path that is not absolute names nothing, whatever the working
    // folder of the program holds.
    if (!absolutePath.startsWith(QLatin1Char('/')))
        return {FolderProblem::Missing, {}};
    const QByteArray native = QFile::encodeName(absolutePath);
    if (const QString name = OverlongName(absolutePath); !name.isEmpty())
        return {FolderProblem::TooLong, name};
    if (native.size() > kMaxPathBytes)
        return {FolderProblem::TooLong, {}};
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        const int error = errno;
        switch (error) {
        case ENOENT:
        case ENOTDIR:
            return {FolderProblem::Missing, {}};
        case ENAMETOOLONG:
            return {FolderProblem::TooLong, {}};
        case ELOOP:
            return {FolderProblem::LinkLoop, SystemWords(error)};
        default:
            return {FolderProblem::Unreachable, SystemWords(error)};
        }
    }
    if (!S_ISDIR(st.st_mode))
        return {FolderProblem::NotAFolder, {}};
    // Listing the entries needs the right to read the folder, and reading
    // each entry the right to pass through it.
    if (::access(native.constData(), R_OK | X_OK) != 0)
        return {FolderProblem::Unreadable, SystemWords(errno)};
    return {};
}

QString FolderNotOpenedText(const QString &absolutePath, const FolderCheck &check) {
    if (check.Problem == FolderProblem::None)
        return {};
    return ZuvuroErreurs::ErreurFolderNotOpened().arg(PathForDisplay(absolutePath),
                                                      FolderProblemCause(absolutePath, check));
}

QString FolderProblemCause(const QString &absolutePath, const FolderCheck &check) {
    using namespace ZuvuroErreurs;
    QString cause;
    switch (check.Problem) {
    case FolderProblem::None:
        return {};
    case FolderProblem::TooLong:
        // One arg() call for all the numbers: a name may hold "%2" itself.
        cause =
            check.Detail.isEmpty()
                ? ErreurCausePathTooLong().arg(Bytes(absolutePath), QString::number(kMaxPathBytes))
                : ErreurCauseNameTooLong().arg(PathForDisplay(check.Detail), Bytes(check.Detail),
                                               QString::number(Files::MaxNameBytes));
        break;
    case FolderProblem::Missing:
        cause = ErreurCauseMissing();
        break;
    case FolderProblem::NotAFolder:
        cause = ErreurCauseNotAFolder();
        break;
    case FolderProblem::Unreachable:
        cause = ErreurCauseUnreachable().arg(check.Detail);
        break;
    case FolderProblem::LinkLoop:
        cause = ErreurCauseLinkLoop().arg(check.Detail);
        break;
    case FolderProblem::Unreadable:
        cause = ErreurCauseUnreadable().arg(check.Detail);
        break;
    }
    return cause;
}

QString WhyFolderCannotOpen(const QString &absolutePath) {
    return FolderNotOpenedText(absolutePath, CheckSourceFolder(absolutePath));
}

QString PathForDisplay(const QString &path) {
    if (path.size() <= kShownCharacters)
        return path;
    const int half = (kShownCharacters - 1) / 2;
    return Beginning(path, half) + QChar(0x2026) + Ending(path, half);
}

} // namespace ZuvuroFichiers
