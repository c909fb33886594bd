#pragma once
#include "framework/ui/DragItem.h"

#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

namespace detail {

// What a control or window takes when something is dropped on it: files
// of the given types ("special/folder" folders only, "any" or
// "special/any" everything, any other type name files that are not
// folders) and, when text is set, dropped text.
struct DropRules {
    QStringList fileTypes;
    bool text = false;
    bool Any() const { return text || !fileTypes.isEmpty(); }
    bool Accepts(const QMimeData *data) const;
};

// Makes target (and the viewport of a scroll area) take the drops that
// rules accept, instead of Qt's own handling, and hand them to onDrop
// (guarded). rules must outlive target.
void WatchDrops(QWidget *target, const DropRules *rules,
                std::function<void(DragItem &item, int action)> onDrop);

} // namespace detail
