#include "core/images/FileIcons.h"

#include "framework/core/Exceptions.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>

namespace ZuvuroFichiers {

Ref<Picture> fileicon(const Ref<FolderItem> &item, int size) {
    const QString path = item->NativePath();
    static QFileIconProvider provider;
    QIcon icon = provider.icon(QFileInfo(path));
    if (icon.isNull())
        icon =
            provider.icon(item->Directory() ? QFileIconProvider::Folder : QFileIconProvider::File);
    // One picture pixel a device pixel: the picture is size pixels wide on
    // every screen, and the list that shows it scales it to the screen.
    QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
    image.setDevicePixelRatio(1);
    if (image.isNull()) {
        // Without an icon theme (a server without a desktop) the icon is a
        // plain sheet, so every row still has its picture.
        image = QImage(size, size, QImage::Format_ARGB32);
        image.fill(Qt::white);
    }
    if (image.width() != size || image.height() != size)
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (image.isNull())
        throw NilObjectException(QStringLiteral("no icon for ") + path);
    QImage square(size, size, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    {
        QPainter p(&square);
        p.drawImage((size - image.width()) / 2, (size - image.height()) / 2, image);
    }
    return MakeRef<Picture>(square);
}

} // namespace ZuvuroFichiers
