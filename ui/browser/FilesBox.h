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
    ~FilesBox() override;

    // The volume or folder each row stands for.
    std::vector<Ref<FolderItem>> paths;

    // Rebuilds the list: one row per volume. Failures are reported ("FLIVOL").
    void ListVolumes();
    // Rebuilds the list from the volumes and expands it along the absolute
    // path of a folder (links in it resolved first), from the volume that
    // holds it most closely down to the folder itself, and selects and
    // scrolls to it. Where the tree does not list a folder on the way (a
    // hidden one, one named like the program's own, one that is gone), the
    // walk ends there and the nearest listed folder above is selected
    // instead. With raise, FileChosen is then raised for the folder itself,
    // wherever the walk ended: the folder is opened whether or not the tree
    // shows it.
    // Each rebuild (this, ListVolumes, Go2FolderSoon) first ends a walk of
    // Go2FolderSoon still under way.
    void Go2Folder(const QString &absolutePath, bool raise);
    // The same walk by a worker of its own, which has each folder read on the
    // pool and gives way to the event loop every few milliseconds as it lists
    // it: the program goes on answering (scripts on the command bus among
    // others) while a parent of thousands of folders is listed. Returns at
    // once; FileChosen comes from the event loop once the walk has reached
    // its end, and not for a walk that a later rebuild ended first.
    void Go2FolderSoon(const QString &absolutePath, bool raise);
    // A walk of Go2FolderSoon is under way.
    bool Walking() const { return bool(walker_); }
    // The tree shows the folder at absolutePath (links resolved): its row
    // is selected, or the last walk went to it and the row it selected (the
    // nearest folder above that the tree lists) still is, or a walk to it
    // is under way.
    bool Shows(const QString &absolutePath) const;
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
    class Walk;
    // Go2Folder's walk with the list hidden: rebuilt, expanded along path
    // and the row that stands for the folder selected.
    void ShowFolder(const QString &path);
    // The row of the folder at path, or of the nearest folder above it that
    // the tree lists, after expanding the rows on the way; -1 when no volume
    // holds it.
    int ExpandAlong(const QString &path);
    // Ends the walk of Go2FolderSoon under way, if any: from the main context
    // at once, from another worker once it has unwound.
    void EndWalk();
    // The row listed directly under row for its entry name, -1 for none.
    int ChildRow(int row, const QString &name) const;
    void FilesBox_ExpandRow(int row);
    void FilesBox_CollapseRow(int row);
    void FilesBox_DoubleClick();
    void AddEntryRow(const Ref<FolderItem> &item, int at, int depth);
    void ClearEntries();

    Ref<Walk> walker_;
    // Where the last walk went, and the row it selected for it.
    QString walkedTo_;
    Ref<FolderItem> walkedRow_;
    // Counts the rebuilds of the list from the volumes.
    int rebuilds_ = 0;
};
