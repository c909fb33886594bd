/*
 * Opens the folder by stepping from descriptor to descriptor, keeping only the last one open until
 * destruction.
 */
#include "core/images/StateFolder.h"

#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ZuvuroFichiers {

StateFolder::StateFolder(const QString &name, bool make) {
    // The state folder itself is where the user's settings put it, links
    // and all.
    const QString base = SpecialFolder::ApplicationState()->NativePath();
    // Set before any return, so Path() can name the folder even when opening it fails.
    path_ = base + QStringLiteral("/vignora/") + name;
    if (make)
        QDir().mkpath(base);
    const int state =
        ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (state < 0)
        return;
    const int ours = Files::OpenFolderAt(state, QStringLiteral("vignora"), make);
    // close may change errno, so the result of the open is saved across it for the caller to read.
    const int e = errno;
    ::close(state);
    if (ours < 0) {
        errno = e;
        return;
    }
    fd_ = Files::OpenFolderAt(ours, name, make);
    const int e2 = errno;
    ::close(ours);
    errno = e2;
}

StateFolder::~StateFolder() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace ZuvuroFichiers
