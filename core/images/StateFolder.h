#pragma once
#include <QString>

namespace ZuvuroFichiers {

// A folder of what the program remembers between runs about the user's
// folders, $XDG_STATE_HOME/vignora/<name>. It is reached from the state
// folder one component at a time, no link followed in the place of
// "vignora" or of name: such a link could send the names and descriptions
// of the user's pictures anywhere, or have a record read from anywhere. Both
// are made private (0700) when missing and make is true. The records inside
// are read and replaced through Fd() (Files::ReadRegularFileAt,
// Files::ReplacementFile(Fd(), name)), so that a link in a record's place is
// neither read nor written through.
class StateFolder {
  public:
    StateFolder(const QString &name, bool make);
    ~StateFolder();
    StateFolder(const StateFolder &) = delete;
    StateFolder &operator=(const StateFolder &) = delete;

    // False (errno set) when the folder is missing and not to be made, or
    // cannot be reached without following a link.
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // Where it is, for messages.
    const QString &Path() const { return path_; }

  private:
    int fd_ = -1;
    QString path_;
};

} // namespace ZuvuroFichiers
