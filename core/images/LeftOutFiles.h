#pragma once
#include "framework/core/Ref.h"

#include <QStringList>

class FolderItem;

// The files of a folder that the reader does not list because no kind the
// preferences take holds them (notes.txt, a .heic photo with the switches
// of its kind off) or because they are empty (a photo.jpeg of no bytes),
// named in the log with that cause so that a user who misses a picture
// learns why. Each file is named once a run, however often its folder is
// read; the program's own files and hidden ones are not named.
class LeftOutFiles {
  public:
    explicit LeftOutFiles(Ref<FolderItem> folder);
    // An entry of the folder (or of its skipped folder) the reader left out.
    void Consider(const Ref<FolderItem> &entry);
    // One line in the log for the files not named before.
    void Log();

  private:
    Ref<FolderItem> folder_;
    QStringList names_;
    QStringList empty_;
};
