#include "tests/support/BrowserToolbar.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/ui/Toolbar.h"
#include "framework/ui/Window.h"
#include "platform/toolbar/HIToolbar.h"
#include "platform/toolbar/HIToolbarItem.h"
#include "platform/toolbar/HIToolbarModule.h"
#include "tests/support/TestSupport.h"

namespace TestSupport {

namespace {

const QString kApplication = QStringLiteral("org.vignora.Vignora");

struct OwnItem {
    const char *name;
    // The name is used as it stands, with no extension added.
    const char *picture; // file in resources/; "" for the system icon
    const char *mask;
};
// The own items in the order of registration, with their pictures.
const OwnItem kItems[] = {
    {"preferences", "preferences.png", "preferencesmask.png"},
    {"settings", "settings.png", "settingsmask.png"},
    {"step1", "step1.png", "step1mask.png"},
    {"step2", "step2.png", "step2mask.png"},
    {"step3", "step3", "step3mask.png"},
    {"slideshow", "slideshow.png", "slideshowmask.png"},
    {"back", "back.png", "backmask.png"},
    {"next", "forward.png", "forwardmask.png"},
    {"delete", "", ""},
    {"checkall", "checkall.png", "checkallmask.png"},
    {"uncheckall", "uncheckall.png", "uncheckallmask.png"},
    {"cancel", "cancel.png", "cancelmask.png"},
    {"save", "save.png", "savemask.png"},
    {"restore", "restore.png", "restoremask.png"},
    {"crop", "crop.png", "cropmask.png"},
    {"resize", "resize.png", "resizemask.png"},
    {"resizecanvas", "resizecanvas.png", "bwmask.png"},
    {"rotate90", "rotate90.png", "rotate90mask.png"},
    {"rotate270", "rotate270.png", "rotate270mask.png"},
    {"horizontal", "horizontal.png", "horizontalmask.png"},
    {"vertical", "vertical.png", "verticalmask.png"},
    {"zoom", "zoompic.png", "zoommask.png"},
    {"contrast", "contrast.png", "contrastmask.png"},
    {"bw", "bw.png", "bwmask.png"},
    {"sepia", "sepia.png", "bwmask.png"},
};

// Returns nullptr for a name not in the table; Configure relies on that to pass over standard
// items.
const OwnItem *Find(const QString &name) {
    for (const OwnItem &item : kItems)
        if (name == QLatin1String(item.name))
            return &item;
    return nullptr;
}

// The item's 32 x 32 picture, its mask drawn into the picture's mask.
Ref<Picture> Compose(const OwnItem &item) {
    const QString folder = SourceDir() + QStringLiteral("/resources/");
    const Ref<Picture> picture = OpenPicture(folder + QString::fromLatin1(item.picture));
    const Ref<Picture> mask = OpenPicture(folder + QString::fromLatin1(item.mask));
    auto composed = MakeRef<Picture>(32, 32, 32);
    // A file that could not be opened leaves its part of the new picture undrawn, and the item
    // still gets an image.
    if (picture)
        composed->Graphics().DrawPicture(*picture, 0, 0);
    if (mask)
        composed->Mask()->Graphics().DrawPicture(*mask, 0, 0);
    return composed;
}

bool Configure(const Ref<HIToolbarItem> &item) {
    // Made by the same function as the identifiers themselves, so the two can't drift apart.
    const QString prefix = ToolbarItemId(QString());
    const QString identifier = item->Identifier();
    // The lookup sees only what follows the prefix's length, so "zoom" is found for an identifier
    // ending in ".maintoolbar.zoom". A foreign identifier could leave a known name after the same
    // cut, which is why the prefix is checked as well.
    if (const OwnItem *own = Find(identifier.mid(prefix.size()));
        own && identifier.startsWith(prefix)) {
        const QString name = QString::fromLatin1(own->name);
        // The one item without picture files: its table entries are empty, so it must not reach
        // Compose.
        if (name == QLatin1String("delete")) {
            item->SetCaption(QStringLiteral("Delete"));
            item->SetHelpTag(QStringLiteral("Send the current image to trash"));
            item->SetEnabled(true);
            item->SetImageFromIcon(QStringLiteral("macs"), QStringLiteral("tdel"));
        } else {
            // Only the first letter is raised: "checkall" becomes "Checkall".
            item->SetCaption(name.left(1).toUpper() + name.mid(1));
            item->SetHelpTag(QStringLiteral("Help for ") + name);
            item->SetImage(Compose(*own));
            if (name == QLatin1String("step2") || name == QLatin1String("step3"))
                item->SetEnabled(false);
        }
    }
    // True for whatever carries the prefix, even with no entry in the table; false for the
    // standard items.
    return item->Identifier().startsWith(prefix);
}

} // namespace

QString ToolbarItemId(const QString &name) {
    return kApplication + QStringLiteral(".maintoolbar.") + name;
}

QStringList BrowserItemNames() {
    QStringList names;
    for (const OwnItem &item : kItems)
        names << QString::fromLatin1(item.name);
    return names;
}

QStringList BrowserAllowedIdentifiers() {
    QStringList ids = {StandardToolbarItem::Customize, ToolbarItemId("preferences"),
                       ToolbarItemId("settings"),      StandardToolbarItem::Separator,
                       StandardToolbarItem::Space,     StandardToolbarItem::FlexibleSpace};
    // The first two names, preferences and settings, are already in the list above, so they are
    // skipped here. This depends on them staying at the head of the table.
    for (const QString &name : BrowserItemNames().mid(2))
        ids << ToolbarItemId(name);
    return ids;
}

QStringList BrowserDefaultIdentifiers() {
    const QStringList first = {"step1", "step2", "step3"};
    // Part of the table only: back, next, crop, resize, resizecanvas, horizontal and vertical are
    // allowed but not shown by default.
    const QStringList second = {"slideshow", "checkall", "uncheckall", "cancel",    "save",
                                "restore",   "delete",   "rotate90",   "rotate270", "zoom",
                                "contrast",  "bw",       "sepia"};
    QStringList ids = {StandardToolbarItem::Customize, StandardToolbarItem::Separator};
    for (const QString &name : first)
        ids << ToolbarItemId(name);
    ids << StandardToolbarItem::Separator;
    for (const QString &name : second)
        ids << ToolbarItemId(name);
    ids << StandardToolbarItem::FlexibleSpace << ToolbarItemId("preferences")
        << ToolbarItemId("settings");
    return ids;
}

Ref<HIToolbar> AttachBrowserToolbar(Window *window, QStringList *clicks) {
    // A window keeps the toolbar it has. In that case clicks is ignored, and a list given at the
    // first call goes on receiving them.
    if (Ref<HIToolbar> existing = HIToolbarModule::ToolbarOf(window))
        return existing;
    auto toolbar = MakeRef<HIToolbar>(QStringLiteral("HIToolbarMain"));
    // The callbacks are set before Create, so they are in place for anything it asks of them.
    toolbar->DefaultItems = [](QStringList &items) { items << BrowserDefaultIdentifiers(); };
    toolbar->ItemCreated = [](const Ref<HIToolbarItem> &item) { return Configure(item); };
    toolbar->Error = [](int32_t) {};
    // Keeps the pointer, not a copy, so the list must live as long as the toolbar can be clicked.
    // With a null pointer clicks are dropped.
    toolbar->ItemClicked = [clicks](const QString &identifier) {
        if (clicks)
            *clicks << identifier;
    };
    if (!toolbar->Create(window, kApplication + QStringLiteral(".maintoolbar"), kApplication))
        return nullptr;
    toolbar->SetIsCustomizable(true);
    HIToolbarModule::HasNoMetalSeparator(window, true);
    // Registered only once Create has succeeded; after a failure the caller gets nullptr and
    // nothing is registered.
    for (const QString &identifier : BrowserAllowedIdentifiers())
        toolbar->RegisterToolbarItem(identifier);
    return toolbar;
}

} // namespace TestSupport
