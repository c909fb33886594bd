/*
 * Finds the program's icons and cursors by id in the resource folder, and the desktop's icons by
 * pairs of four-character creator and type codes. A lookup by codes picks theme names, which are
 * tried in order before a standard icon of the widget style. The IconRef it answers carries both
 * codes with the icon, and IconRefToPicture paints such a reference into a plain picture. Nothing
 * found is kept here between calls.
 */
#include "core/images/AppIcons.h"

#include "core/images/BundlePaths.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/MessageDialog.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace ZuvuroFichiers {

namespace {

// Carbon's "no such icon" error, which callers and users may know.
constexpr int kNoSuchIconErr = -2582;

quint32 Code(const char *four) {
    return Text::CodeFromText(QString::fromLatin1(four));
}

struct Named {
    const char *creator;
    const char *themeName;
};

// Creator codes of the programs the preferences offer, by the icon names of
// their kind in the freedesktop icon naming.
constexpr Named kPrograms[] = {
    {"sfri", "web-browser"},           {"MOZB", "web-browser"},  {"MOZZ", "web-browser"},
    {"MSIE", "web-browser"},           {"OPRA", "web-browser"},  {"CHIM", "web-browser"},
    {"OWEB", "web-browser"},           {"iCAB", "web-browser"},  {"8BIM", "applications-graphics"},
    {"GKON", "applications-graphics"}, {"prvw", "image-viewer"}, {"ogle", "image-viewer"},
    {"iPho", "applications-graphics"},
};

// The first name the theme knows wins, so names go from special to general. The answer can be null
// only through the style step: no style, or a style without that icon.
QIcon ThemeIcon(const QStringList &names, QStyle::StandardPixmap fallback) {
    for (const QString &name : names) {
        QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon;
    }
    if (QStyle *style = QApplication::style())
        return style->standardIcon(fallback);
    return QIcon();
}

} // namespace

Ref<Picture> GetAppIcon(int id) {
    Ref<FolderItem> icons = GetResourceInside(QStringLiteral("icons"));
    Ref<FolderItem> file = icons->Child(QStringLiteral("ics%1.png").arg(id));
    if (!file || !file->Exists())
        return {};
    return OpenPicture(file->NativePath());
}

QCursor GetAppCursor(int id) {
    Ref<FolderItem> cursors = GetResourceInside(QStringLiteral("cursors"));
    Ref<FolderItem> file = cursors->Child(QStringLiteral("%1.png").arg(id));
    if (!file || !file->Exists())
        return QCursor(Qt::ArrowCursor);
    return Cursors::FromFile(file->NativePath());
}

IconRef GetIconRefFromCreatorAndType(quint32 creator, quint32 type) {
    QIcon icon;
    if (creator == Code("macs") && type == Code("tdel")) {
        icon = ThemeIcon({QStringLiteral("user-trash"), QStringLiteral("user-trash-full")},
                         QStyle::SP_TrashIcon);
    } else if (type == Code("APPL")) {
        QString themeName = QStringLiteral("application-x-executable");
        // A creator not in the table keeps the generic name. For 'MOZB' the names tried are
        // "web-browser", then "application-x-executable", then the style's desktop icon.
        for (const Named &p : kPrograms) {
            if (Code(p.creator) == creator)
                themeName = QString::fromLatin1(p.themeName);
        }
        icon = ThemeIcon({themeName, QStringLiteral("application-x-executable")},
                         QStyle::SP_DesktopIcon);
    } else if (type == Code("JPEG") || type == Code("PNGf") || type == Code("GIFf")) {
        icon = ThemeIcon({QStringLiteral("image-x-generic")}, QStyle::SP_FileIcon);
    } else if (type == Code("fold")) {
        icon = ThemeIcon({QStringLiteral("folder")}, QStyle::SP_DirIcon);
    }
    // Reached with a null icon mainly by a type that no branch above handles, since handled types
    // have the style's icon to fall back on.
    if (icon.isNull()) {
        MsgBox(QStringLiteral("Error in GetIconRef: ") + Text::Str(kNoSuchIconErr));
        return {};
    }
    auto ref = MakeRef<IconReference>();
    ref->Creator = creator;
    ref->Type = type;
    ref->Icon = icon;
    return ref;
}

Ref<Picture> IconRefToPicture(const IconRef &ref, int size) {
    // An image of no width or height would be null and could not be painted on.
    size = qMax(1, size);
    QImage square(size, size, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, and this format has no alpha: the icon's
    // transparent parts show this white.
    square.fill(Qt::white);
    if (ref) {
        // The painter ends with this block, before the picture is made from the image.
        QPainter painter(&square);
        ref->Icon.paint(&painter, QRect(0, 0, size, size));
    }
    return MakeRef<Picture>(square);
}

} // namespace ZuvuroFichiers
