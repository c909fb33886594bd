#pragma once
#include "framework/core/Ref.h"
#include "framework/ui/ListBox.h"

#include <QString>
#include <vector>

class FolderItem;

// The folder browser of the browser window: a tree whose top rows are the
// volumes (the mount points of real devices, "/" and the home folder) and
// whose lower rows are the folders of the rows expanded so far, listed one
// level at a time. Hidden folders, the program's own folders (thumbnails,
// pages, originals, files, skipped) and symbolic links are never listed:
// a link may lead anywhere, a loop included.
//
// Entry i of paths, files and level describes row i; the three always have
// as many entries as the list has rows.
class FilesBox : public ListBox {
  public:
    FilesBox(Window *window, const QString &name, int index = -1);

    // The volume or folder each row stands for.
    std::vector<Ref<FolderItem>> paths;

    // Rebuilds the list: one row per volume. Failures are reported ("FLIVOL").
    void ListVolumes();
    // Rebuilds the list from the volumes and expands it along the absolute
    // path of a folder (links in it resolved first), from the volume that
    // holds it most closely down to the folder itself; selects it, scrolls to it and, with raise,
    // raises FileChosen for it. A path that the tree cannot follow (a folder that is gone or is not
    // listed) ends the walk there, silently, with no row selected.
    void Go2Folder(const QString &absolutePath, bool raise);
    // Lists one folder's children at the top level, those whose visibility
    // is visible; raises Error when folder is no folder.
    void ListFolder(const Ref<FolderItem> &folder, bool visible);
    // Fills list with one row per row of this one: "T" or "F" for files,
    // "L: " and the level, "Path: " and the path.
    void Debug(ListBox *list) const;

    // A row was chosen (double click, or the end of Go2Folder with raise).
    Event<void(const Ref<FolderItem> &item, bool isFile)> FileChosen;
    Event<void(const QString &message)> Error;

    // The volumes the tree starts from, in their order.
    static std::vector<Ref<FolderItem>> Volumes();
    // Whether a sub-folder entry gets a row under its expanded parent.
    static bool ListsEntry(const Ref<FolderItem> &entry);

  protected:
    void Event_Open() override;

    std::vector<int> level;
    std::vector<bool> files;
    bool Show = false;

  private:
    void FilesBox_ExpandRow(int row);
    void FilesBox_CollapseRow(int row);
    void FilesBox_DoubleClick();
    void AddEntryRow(const Ref<FolderItem> &item, int at, int depth);
    void ClearEntries();
};
