/*
 * Gathers the notification names into one list in a fixed order, built on the first call; later
 * calls return the same list by reference.
 */
#include "core/host/NotificationNames.h"

namespace Notifications {

const QStringList &All() {
    static const QStringList names = {
        FolderRead,         DocumentRead,          ThumbsCreated,      IndexPagesCreated,
        ImagesPagesCreated, QuicktimeMovieCreated, CopyrightsInserted, AllImagesResized,
        AllIconsCreated,    AllIconsCleared,       ImagesRenamed,      CreatorsChanged,
        OriginalsRestored,  SlideshowsCreated,     MakeAllCompleted,
    };
    return names;
}

} // namespace Notifications
