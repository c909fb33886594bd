#include "core/images/FileIcons.h"

#include "framework/core/Exceptions.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <map>
#include <utility>

namespace {

// The kinds of icon kept: a folder holds a few kinds of file.
constexpr size_t kKindsKept = 32;

Ref<Picture> IconPicture(const QIcon &icon, int size, const QString &path) {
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

} // namespace

namespace ZuvuroFichiers {

Ref<Picture> fileicon(const Ref<FolderItem> &item, int size) {
    const QString path = item->NativePath();
    static QFileIconProvider provider;
    QIcon icon = provider.icon(QFileInfo(path));
    if (icon.isNull())
        icon =
            provider.icon(item->Directory() ? QFileIconProvider::Folder : QFileIconProvider::File);
    // The desktop gives every file of a kind the same icon: its picture is
    // made once and shared, a folder of thousands of photographs holding one.
    // An icon the desktop makes anew (another theme) has another key.
    static std::map<std::pair<qint64, int>, Ref<Picture>> made;
    const std::pair<qint64, int> key{icon.cacheKey(), size};
    if (auto found = made.find(key); found != made.end())
        return found->second;
    if (made.size() >= kKindsKept)
        made.clear();
    return made[key] = IconPicture(icon, size, path);
}

} // namespace ZuvuroFichiers
