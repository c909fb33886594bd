// The browser window's toolbar: the items it offers and the look each gets
// when the toolbar asks for it, and the one handler of their clicks, which
// runs the work steps, opens the windows and walks the picture list.
#include "core/host/AppInfo.h"
#include "core/host/CommandSender.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/ImageList.h"
#include "core/settings/InterfacePictures.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/threads/Thread.h"
#include "framework/ui/InputState.h"
#include "framework/ui/MessageDialog.h"
#include "framework/ui/Toolbar.h"
#include "persistence/DocumentCommands.h"
#include "persistence/SourceFolder.h"
#include "platform/toolbar/HIToolbar.h"
#include "platform/toolbar/HIToolbarItem.h"
#include "platform/toolbar/HIToolbarModule.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/browser/DialogPrev.h"

#include <QLayout>
#include <QMainWindow>

namespace {

namespace IP = InterfacePictures;
using TextFn = QString (*)();
using PictureFn = Ref<Picture> (*)();

const QString kPlace = QStringLiteral("MNIMHT");

QString ItemPrefix() {
    return AppInfo::Identifier() + QStringLiteral(".maintoolbar.");
}

QString ItemId(const char *name) {
    return ItemPrefix() + QString::fromLatin1(name);
}

// The window's own items, in the order they are offered: caption and help
// tag texts, picture and the picture drawn into its mask. "delete" shows the
// desktop's delete icon under a caption of its own.
struct OwnItem {
    const char *name;
    TextFn caption;
    TextFn help;
    PictureFn picture;
    PictureFn mask;
};
const OwnItem kItems[] = {
    {"preferences", ZuvuroInterface::CaptionPreferences, ZuvuroStrings::HelpPrefs, IP::preferences,
     IP::preferencesmask},
    {"settings", ZuvuroInterface::CaptionDrawer, ZuvuroStrings::HelpSettings, IP::settings,
     IP::settingsmask},
    {"step1", ZuvuroInterface::CaptionSelect, ZuvuroStrings::HelpSelectOrigin, IP::step1,
     IP::step1mask},
    {"step2", ZuvuroInterface::CaptionCreate, ZuvuroStrings::HelpCreateIndexHtml, IP::step2,
     IP::step2mask},
    {"step3", ZuvuroInterface::CaptionView, ZuvuroStrings::HelpShowPages, IP::step3, IP::step3mask},
    {"slideshow", ZuvuroInterface::CaptionSlideshow, ZuvuroStrings::HelpBevelDiaporama,
     IP::slideshow, IP::slideshowmask},
    {"back", ZuvuroInterface::CaptionPrevious, ZuvuroStrings::HelpBevelPrevious, IP::back,
     IP::backmask},
    {"next", ZuvuroInterface::CaptionNext, ZuvuroStrings::HelpBevelNext, IP::forward,
     IP::forwardmask},
    {"delete", nullptr, ZuvuroStrings::HelpBevelRemove, nullptr, nullptr},
    {"checkall", ZuvuroInterface::CaptionCheckAll, ZuvuroStrings::HelpBevelCheckAll, IP::checkall,
     IP::checkallmask},
    {"uncheckall", ZuvuroInterface::CaptionUncheckAll, ZuvuroStrings::HelpBevelUncheckAll,
     IP::uncheckall, IP::uncheckallmask},
    {"cancel", ZuvuroInterface::CaptionCancel, ZuvuroStrings::HelpBevelCancel, IP::cancelpic,
     IP::cancelmask},
    {"save", ZuvuroInterface::CaptionSave, ZuvuroStrings::HelpBevelSave, IP::save, IP::savemask},
    {"restore", ZuvuroInterface::CaptionRestore, ZuvuroStrings::HelpBevelRevertFromOriginal,
     IP::restore, IP::restoremask},
    {"crop", ZuvuroInterface::CaptionCrop, ZuvuroStrings::HelpBevelCrop, IP::crop, IP::cropmask},
    {"resize", ZuvuroInterface::CaptionResize, ZuvuroStrings::HelpBevelResize, IP::resize,
     IP::resizemask},
    {"resizecanvas", ZuvuroInterface::CaptionCanvas, ZuvuroStrings::HelpBevelResizeCanvas,
     IP::resizecanvas, IP::bwmask},
    {"rotate90", ZuvuroInterface::CaptionRotate90, ZuvuroStrings::HelpBevelRotateClockwise,
     IP::rotate90, IP::rotate90mask},
    {"rotate270", ZuvuroInterface::CaptionRotate270, ZuvuroStrings::HelpBevelRotateCounterClockwise,
     IP::rotate270, IP::rotate270mask},
    {"horizontal", ZuvuroInterface::CaptionHorizontal, ZuvuroStrings::HelpBevelFlipHorizontal,
     IP::horizontal, IP::horizontalmask},
    {"vertical", ZuvuroInterface::CaptionVertical, ZuvuroStrings::HelpBevelFlipVertical,
     IP::vertical, IP::verticalmask},
    {"zoom", ZuvuroInterface::CaptionZoom, ZuvuroStrings::HelpBevelZoom, IP::zoompic, IP::zoommask},
    {"contrast", ZuvuroInterface::CaptionBrightnessContrast,
     ZuvuroStrings::HelpBevelContrastBrightness, IP::contrast, IP::contrastmask},
    {"bw", ZuvuroInterface::CaptionBW, ZuvuroStrings::HelpBevelBW, IP::bw, IP::bwmask},
    {"sepia", ZuvuroInterface::CaptionSepia, ZuvuroStrings::HelpBevelSepia, IP::sepia, IP::bwmask},
};

const OwnItem *FindItem(const QString &identifier) {
    for (const OwnItem &item : kItems)
        if (identifier == ItemId(item.name))
            return &item;
    return nullptr;
}

// What the user may place: the customise item first, the window's items
// with the separator and the spaces after the first two.
QStringList AllowedIdentifiers() {
    QStringList ids = {StandardToolbarItem::Customize};
    for (const OwnItem &item : kItems) {
        ids << ItemId(item.name);
        if (QLatin1String(item.name) == QLatin1String("settings"))
            ids << StandardToolbarItem::Separator << StandardToolbarItem::Space
                << StandardToolbarItem::FlexibleSpace;
    }
    return ids;
}

// The item's 32 x 32 image: its picture and, in the image's own mask, its
// mask picture, both unscaled from the top-left corner. A picture that
// cannot be read leaves its part blank (white, and opaque without a mask).
Ref<Picture> ComposeImage(const OwnItem &item) {
    auto image = MakeRef<Picture>(32, 32, 32);
    if (const Ref<Picture> picture = item.picture())
        image->Graphics().DrawPicture(*picture, 0, 0);
    if (const Ref<Picture> mask = item.mask())
        image->Mask()->Graphics().DrawPicture(*mask, 0, 0);
    return image;
}

} // namespace

void DialogPrevWindow::CreateToolbar() {
    auto toolbar = MakeRef<HIToolbar>(QStringLiteral("HIToolbarMain"));
    toolbar->DefaultItems = [this](QStringList &items) { HIToolbarMain_DefaultItems(items); };
    toolbar->ItemCreated = [this](const Ref<HIToolbarItem> &item) {
        return HIToolbarMain_ItemCreated(item);
    };
    toolbar->Error = [this](int32_t code) { HIToolbarMain_Error(code); };
    toolbar->ItemClicked = [this](const QString &identifier) {
        HIToolbarMain_ItemClicked(identifier);
    };
    toolbar_ = toolbar;
    if (!toolbar->Create(this, AppInfo::Identifier() + QStringLiteral(".maintoolbar"),
                         AppInfo::Identifier()))
        return;
    toolbar->SetIsCustomizable(true);
    HIToolbarModule::HasNoMetalSeparator(this, true);
    for (const QString &identifier : AllowedIdentifiers())
        toolbar->RegisterToolbarItem(identifier);
    KeepPlaceUnderToolbar();
}

void DialogPrevWindow::KeepPlaceUnderToolbar() {
    // The toolbar takes its height above the content; laid out now, the
    // frame grows by it and the content stays at the stored place (else
    // every run would open the window lower by the toolbar's height).
    toolbar_->Items(); // the items are made now, not when the event loop next runs
    if (QMainWindow *native = NativeWindow(); native && native->layout()) {
        native->ensurePolished();
        native->layout()->activate();
    }
    SetSize(Width(), Height());
    PlaceTopFromPreferences();
}

void DialogPrevWindow::Event_Close() {
    // The toolbar keeps the user's arrangement and leaves the registry with
    // its window; a new window makes its own.
    if (toolbar_)
        toolbar_->Destroy();
}

void DialogPrevWindow::HIToolbarMain_DefaultItems(QStringList &items) {
    items << StandardToolbarItem::Customize << StandardToolbarItem::Separator;
    for (const char *name : {"step1", "step2", "step3"})
        items << ItemId(name);
    items << StandardToolbarItem::Separator;
    for (const char *name : {"slideshow", "checkall", "uncheckall", "cancel", "save", "restore",
                             "delete", "rotate90", "rotate270", "zoom", "contrast", "bw", "sepia"})
        items << ItemId(name);
    items << StandardToolbarItem::FlexibleSpace << ItemId("preferences") << ItemId("settings");
}

bool DialogPrevWindow::HIToolbarMain_ItemCreated(const Ref<HIToolbarItem> &item) {
    const QString identifier = item->Identifier();
    if (const OwnItem *own = FindItem(identifier)) {
        const QString name = QString::fromLatin1(own->name);
        if (name == QLatin1String("delete")) {
            // The same word in every language.
            item->SetCaption(QStringLiteral("Delete"));
            item->SetHelpTag(own->help());
            item->SetEnabled(true);
            item->SetImageFromIcon(QStringLiteral("macs"), QStringLiteral("tdel"));
        } else {
            item->SetCaption(own->caption());
            item->SetHelpTag(own->help());
            item->SetImage(ComposeImage(*own));
            // Nothing to build or show before a folder is open: these two
            // start disabled whenever they are made, whatever the document.
            if (name == QLatin1String("step2") || name == QLatin1String("step3"))
                item->SetEnabled(false);
        }
    }
    // Every identifier of ours is claimed, even one without a look; the
    // standard ones are the toolbar's.
    return identifier.startsWith(ItemPrefix());
}

void DialogPrevWindow::HIToolbarMain_Error(int32_t) {
    // A toolbar the desktop cannot make or keep leaves the window usable
    // through its menus; there is nothing the user could do about it.
}

void DialogPrevWindow::HIToolbarMain_ItemClicked(const QString &identifier) {
    using Command = void (DialogPrevWindow::*)();
    struct Row {
        const char *name;
        Command run;
    };
    static const Row commands[] = {
        {"preferences", &DialogPrevWindow::ToolbarPreferences},
        {"settings", &DialogPrevWindow::ToolbarSettings},
        {"step1", &DialogPrevWindow::ToolbarStep1},
        {"step2", &DialogPrevWindow::ToolbarStep2},
        {"step3", &DialogPrevWindow::ToolbarStep3},
        {"slideshow", &DialogPrevWindow::ToolbarSlideshow},
        {"back", &DialogPrevWindow::ToolbarBack},
        {"next", &DialogPrevWindow::ToolbarNext},
        {"delete", &DialogPrevWindow::ToolbarDelete},
        {"checkall", &DialogPrevWindow::ToolbarCheckAll},
        {"uncheckall", &DialogPrevWindow::ToolbarUncheckAll},
    };
    // One handler for every command, the picture edits included: a failure
    // ends the command where it stands (what it did stays done) and leaves
    // no progress bar behind.
    const bool ran = ZuvuroErreurs::Guard(kPlace, [&] {
        for (const Row &row : commands)
            if (identifier == ItemId(row.name)) {
                (this->*row.run)();
                return;
            }
        const QString prefix = ItemPrefix();
        if (identifier.startsWith(prefix) && RunEditItem(identifier.mid(prefix.size())))
            return;
        MsgBox(identifier);
    });
    if (!ran)
        ZuvuroInterface::FixNullProgress();
}

void DialogPrevWindow::ToolbarPreferences() {
    BrowserHooks::Call(BrowserHooks::WindowTargets().ShowPreferencesSheet);
}

void DialogPrevWindow::ToolbarSettings() {
    // The View menu's toggle, as the window serves it now (the shell may
    // have put its own in place of the window's).
    MenuHandlers().HandleMenuItem(QStringLiteral("WindowFloatSettings"));
}

void DialogPrevWindow::ToolbarStep1() {
    ZuvuroFichiers::SelectOrigin();
}

void DialogPrevWindow::ToolbarStep2() {
    if (!ZuvuroFichiers::SelectedFolder)
        return;
    // The click does not wait: the command runs from the event loop, and
    // the gallery writer enables step 3 when the pages are written.
    if (!ZuvuroInterface::SendFolderCommand(QStringLiteral("MKPG"), ZuvuroFichiers::SelectedFolder))
        ZuvuroErreurs::Message(AlertLevel::Stop, QStringLiteral("error while sending apple event"),
                               kPlace);
}

void DialogPrevWindow::ToolbarStep3() {
    const Ref<FolderItem> page = ZuvuroFichiers::index;
    if (page && page->Exists())
        ZuvuroFichiers::LaunchFolderItem(page);
}

void DialogPrevWindow::ToolbarSlideshow() {
    const auto &hooks = BrowserHooks::WindowTargets();
    ShowInViewer(Keyboard::AsyncOptionKey() ? hooks.ShowTimedSlideshow : hooks.ShowFullPreview);
}

// From the shown picture, not from the row the list has selected; a row the
// list does not have is refused as out of range.
void DialogPrevWindow::ToolbarBack() {
    ListPreview->SetListIndex(ZuvuroStrings::LastIndex - 1);
}

void DialogPrevWindow::ToolbarNext() {
    ListPreview->SetListIndex(ZuvuroStrings::LastIndex + 1);
}

void DialogPrevWindow::ToolbarDelete() {
    DeleteThisPicture();
}

void DialogPrevWindow::ToolbarCheckAll() {
    CheckAll(true);
}

void DialogPrevWindow::ToolbarUncheckAll() {
    CheckAll(false);
}
