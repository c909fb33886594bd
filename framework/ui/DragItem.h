#pragma once
#include "framework/core/Ref.h"

#include <QString>
#include <QStringList>
#include <vector>

class FolderItem;
class QMimeData;

// What the user dropped on a control or a window: one or more items, each a
// file or folder, or a text. The handler looks at the current item and moves
// on with NextItem.
class DragItem {
  public:
    // Drop actions as the handlers compare them.
    enum Actions { ActionDefault = 0, ActionCopy = 1, ActionMove = 2, ActionLink = 3 };

    DragItem() = default;
    // The items of a drop: the local files first, in their order, then the
    // text when the drop carries one and no file.
    explicit DragItem(const QMimeData *data);
    static DragItem FromPaths(const QStringList &absolutePaths);
    static DragItem FromText(const QString &text);

    bool FolderItemAvailable() const;
    // Nil when the current item is no file.
    Ref<::FolderItem> FolderItem() const;
    bool TextAvailable() const;
    QString Text() const;
    // Moves to the next item; false when there is none (the current one
    // stays).
    bool NextItem();
    int Count() const { return int(entries_.size()); }

  private:
    struct Entry {
        QString path; // absolute, empty for a text
        QString text;
    };
    std::vector<Entry> entries_;
    size_t at_ = 0;
};
