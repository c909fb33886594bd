/*
 * Turns dropped data into a list of entries that a handler steps through, and connects a widget's
 * drag events to such a handler. An entry with a path is a file or folder; one with an empty path
 * is text. WatchDrops asks DropRules at each drag event whether the data is welcome, and on a drop
 * builds a DragItem and passes it on with the action code.
 */
#include "framework/ui/DragItem.h"

#include "framework/files/FolderItem.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

DragItem::DragItem(const QMimeData *data) {
    if (!data)
        return;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        // Folder paths end in a slash: a folder "/tmp/a" is stored as "/tmp/a/". Path and text are
        // the same for a file entry, so Text answers the path.
        QString path = url.toLocalFile();
        if (QFileInfo(path).isDir() && !path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        entries_.push_back({path, path});
    }
    // Text counts only when no local file was found, since file drags often carry their paths as
    // text too.
    if (entries_.empty() && data->hasText())
        entries_.push_back({QString(), data->text()});
}

DragItem DragItem::FromPaths(const QStringList &absolutePaths) {
    DragItem d;
    for (const QString &p : absolutePaths)
        d.entries_.push_back({p, p});
    return d;
}

DragItem DragItem::FromText(const QString &text) {
    DragItem d;
    d.entries_.push_back({QString(), text});
    return d;
}

bool DragItem::FolderItemAvailable() const {
    return at_ < entries_.size() && !entries_[at_].path.isEmpty();
}

Ref<::FolderItem> DragItem::FolderItem() const {
    if (!FolderItemAvailable())
        return Ref<::FolderItem>();
    return GetFolderItem(entries_[at_].path);
}

bool DragItem::TextAvailable() const {
    return at_ < entries_.size() && entries_[at_].path.isEmpty();
}

QString DragItem::Text() const {
    return at_ < entries_.size() ? entries_[at_].text : QString();
}

bool DragItem::NextItem() {
    // The first entry is current from the start, so read it before calling this. With two entries
    // the first call answers true and the second false, staying on the last entry; an empty list
    // answers false at once.
    if (at_ + 1 >= entries_.size())
        return false;
    ++at_;
    return true;
}

// ---- drops ----------------------------------------------------------------

#include "framework/threads/Application.h"
#include "framework/ui/DropWatch.h"
#include "framework/ui/EventHook.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QWidget>

namespace detail {

// One matching local file is enough to accept the whole drop.
bool DropRules::Accepts(const QMimeData *data) const {
    if (!data)
        return false;
    bool sawFile = false;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        sawFile = true;
        const bool dir = QFileInfo(url.toLocalFile()).isDir();
        for (const QString &type : fileTypes) {
            if (type.compare(QStringLiteral("any"), Qt::CaseInsensitive) == 0 ||
                type.compare(QStringLiteral("special/any"), Qt::CaseInsensitive) == 0)
                return true;
            // This type takes folders alone; a type other than it and the two "any" names takes
            // whatever local file is not a folder.
            if (type.compare(QStringLiteral("special/folder"), Qt::CaseInsensitive) == 0) {
                if (dir)
                    return true;
            } else if (!dir) {
                return true;
            }
        }
    }
    // A drag with local files is not taken as text, even if it carries some.
    return text && !sawFile && data->hasText();
}

static int actionCode(Qt::DropAction a) {
    switch (a) {
    case Qt::CopyAction:
        return DragItem::ActionCopy;
    case Qt::MoveAction:
        return DragItem::ActionMove;
    case Qt::LinkAction:
        return DragItem::ActionLink;
    default:
        return DragItem::ActionDefault;
    }
}

// rules is kept as a pointer and read at each event, so it must outlive the hook, and changes to
// it apply at once.
void WatchDrops(QWidget *target, const DropRules *rules,
                std::function<void(DragItem &, int)> onDrop) {
    // A scroll area's viewport covers its middle and receives the drags there.
    QWidget *receiver = target;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(target))
        receiver = area->viewport();
    receiver->setAcceptDrops(true);
    target->setAcceptDrops(true);
    auto handler = [rules, onDrop](QObject *, QEvent *e) {
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Serves both cases, as Qt derives its drag-enter event from the drag-move event.
            auto *d = static_cast<QDragMoveEvent *>(e);
            if (!rules->Accepts(d->mimeData()))
                return false;
            d->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto *d = static_cast<QDropEvent *>(e);
            if (!rules->Accepts(d->mimeData()))
                return false;
            d->acceptProposedAction();
            // The item lives only for this call, so a handler must not keep a reference to it.
            DragItem item(d->mimeData());
            const int action = actionCode(d->dropAction());
            // The drop has been accepted by now, so a failing handler does not turn it into a
            // refusal.
            CallGuarded([&] { onDrop(item, action); });
            return true;
        }
        default:
            return false;
        }
    };
    EventHook::Install(receiver, handler);
}

} // namespace detail
