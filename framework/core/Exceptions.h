#pragma once
#include <QString>
#include <exception>
#include <string>

// The failure kinds the program's routines tell apart in their common
// handler: a missing object, an index out of range, and everything else.
class RuntimeException : public std::exception {
  public:
    explicit RuntimeException(QString message = {}) : message_(std::move(message)) {}
    const QString &Message() const { return message_; }
    const char *what() const noexcept override;

  private:
    QString message_;
    mutable std::string utf8_;
};

class NilObjectException : public RuntimeException {
  public:
    using RuntimeException::RuntimeException;
};

class OutOfBoundsException : public RuntimeException {
  public:
    using RuntimeException::RuntimeException;
};

// A file or stream operation failed (unreadable, truncated, disk full...).
class IOException : public RuntimeException {
  public:
    using RuntimeException::RuntimeException;
};

// A write found the disk (or the user's quota) full. What was being replaced
// is still whole; the run that wrote stops, since every later write would
// fail the same way.
class DiskFullException : public IOException {
  public:
    explicit DiskFullException(QString path = {}, QString message = {})
        : IOException(std::move(message)), path_(std::move(path)) {}
    // The file that could not be written.
    const QString &Path() const { return path_; }

  private:
    QString path_;
};

// The folder a run works in is no longer where the run found it: removed,
// or moved away. Every later write would land nowhere or elsewhere, so the
// run stops; the handlers inside the run pass it on to the run's own.
class FolderGoneException : public RuntimeException {
  public:
    explicit FolderGoneException(QString path) : RuntimeException(path), path_(std::move(path)) {}
    // The folder's path as the run knew it.
    const QString &Path() const { return path_; }

  private:
    QString path_;
};

// A place that a run was to write or read is not one it may use: a link that
// leads out of the folder the run works on, or one that stands where a file
// of the run goes. The run stops there; Message() names the place and where
// it leads, for the run's alert.
class PlaceRefusedException : public RuntimeException {
  public:
    using RuntimeException::RuntimeException;
};

// A link took the place of a folder or file that a run holds (put there
// while the run worked, in place of what the run found): the run stops,
// and nothing was written where the link leads. Path() is the link as the
// run knows the place, Target() what the link holds.
class LinkInTheWayException : public PlaceRefusedException {
  public:
    LinkInTheWayException(QString path, QString target)
        : PlaceRefusedException(path + QStringLiteral(" \u2192 ") + target), path_(std::move(path)),
          target_(std::move(target)) {}
    const QString &Path() const { return path_; }
    const QString &Target() const { return target_; }

  private:
    QString path_;
    QString target_;
};

// Input that does not follow its format (garbled resource map, bad plist...).
class FormatException : public RuntimeException {
  public:
    using RuntimeException::RuntimeException;
};

// A dictionary asked for a key it does not hold.
class KeyNotFoundException : public RuntimeException {
  public:
    using RuntimeException::RuntimeException;
};
