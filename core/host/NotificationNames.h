#pragma once
#include <QString>
#include <QStringList>

// The names of the desktop notifications the program posts, each written
// once: the worker that posts it, the command table that says which one ends
// a command, and the registration with the desktop all read them here. The
// desktop and the scripts that wait for a notice know them by these exact
// texts, so a name never changes.
namespace Notifications {

inline const QString FolderRead = QStringLiteral("Folder read");
inline const QString DocumentRead = QStringLiteral("Document read");
inline const QString ThumbsCreated = QStringLiteral("Thumbs created");
inline const QString IndexPagesCreated = QStringLiteral("Index pages files created");
inline const QString ImagesPagesCreated = QStringLiteral("Images pages files created");
inline const QString QuicktimeMovieCreated = QStringLiteral("Quicktime movie created");
inline const QString CopyrightsInserted = QStringLiteral("Copyrights inserted into images");
inline const QString AllImagesResized = QStringLiteral("All images resized");
inline const QString AllIconsCreated = QStringLiteral("All icons created");
inline const QString AllIconsCleared = QStringLiteral("All icons cleared");
inline const QString ImagesRenamed = QStringLiteral("Images renamed");
inline const QString CreatorsChanged = QStringLiteral("Creators changed");
inline const QString OriginalsRestored = QStringLiteral("Originals restored");
inline const QString SlideshowsCreated = QStringLiteral("Slideshows files created");
inline const QString MakeAllCompleted = QStringLiteral("Make all completed");

// Every name, in the order the program registers them.
inline const QStringList &All() {
    static const QStringList names = {
        FolderRead,         DocumentRead,          ThumbsCreated,      IndexPagesCreated,
        ImagesPagesCreated, QuicktimeMovieCreated, CopyrightsInserted, AllImagesResized,
        AllIconsCreated,    AllIconsCleared,       ImagesRenamed,      CreatorsChanged,
        OriginalsRestored,  SlideshowsCreated,     MakeAllCompleted,
    };
    return names;
}

} // namespace Notifications
