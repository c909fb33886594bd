#include "ui/browser/MainToolbar.h"

#include "core/host/AppInfo.h"
#include "core/host/CommandSender.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/ImageList.h"
#include "core/images/SpecialFolders.h"
#include "core/images/Toning.h"
#include "core/settings/InterfacePictures.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFilters.h"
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

const QString kPlace = QStringLiteral("MNIMHT");

QString ItemPrefix() {
    return AppInfo::Identifier() + QStringLiteral(".maintoolbar.");
}

QString ItemId(const char *name) {
    return ItemPrefix() + QString::fromLatin1(name);
}

using Row = MainToolbar::Row;

const Row *FindItem(const QString &identifier) {
    for (const Row &item : MainToolbar::Rows())
        if (identifier == ItemId(item.name))
            return &item;
    return nullptr;
}

void Show(HIToolbarItem &item, const MainToolbar::ItemState &state) {
    if (item.Enabled() != state.enabled)
        item.SetEnabled(state.enabled);
    if (item.Selected() != state.selected)
        item.SetSelected(state.selected);
}

// The file of the picture the preview shows; nil for a movie or nothing.
Ref<FolderItem> ShownPictureFile(const BrowserPreviewPane &preview) {
    const int shown = ZuvuroStrings::LastIndex;
    if (!preview.ShowsPicture() || shown < 0 || shown > ZuvuroFichiers::n)
        return nullptr;
    return ZuvuroFichiers::MyImageFiles(shown)->Chemin;
}

// What the user may place: the customise item first, the window's items
// with the separator and the spaces after the first two.
QStringList AllowedIdentifiers() {
    QStringList ids = {StandardToolbarItem::Customize};
    for (const Row &item : MainToolbar::Rows()) {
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
Ref<Picture> ComposeImage(const Row &item) {
    auto image = MakeRef<Picture>(32, 32, 32);
    if (const Ref<Picture> picture = item.picture())
        image->Graphics().DrawPicture(*picture, 0, 0);
    if (const Ref<Picture> mask = item.mask())
        image->Mask()->Graphics().DrawPicture(*mask, 0, 0);
    return image;
}

} // namespace

const std::vector<MainToolbar::Row> &MainToolbar::Rows() {
    namespace IP = InterfacePictures;
    namespace I = ZuvuroInterface;
    namespace S = ZuvuroStrings;
    using W = DialogPrevWindow;
    using F = Follows;
    static const std::vector<Row> rows = {
        {"preferences", I::Marked::CaptionPreferences, S::HelpPrefs, IP::preferences,
         IP::preferencesmask, false, F::Nothing, [](W &w) { w.Tools.ToolbarPreferences(); }},
        {"settings", I::Marked::CaptionDrawer, S::HelpSettings, IP::settings, IP::settingsmask,
         false, F::Nothing, [](W &w) { w.Tools.ToolbarSettings(); }},
        {"step1", I::Marked::CaptionSelect, S::HelpSelectOrigin, IP::step1, IP::step1mask, false,
         F::Nothing, [](W &w) { w.Tools.ToolbarStep1(); }},
        {"step2", I::Marked::CaptionCreate, S::HelpCreateIndexHtml, IP::step2, IP::step2mask, false,
         F::Document, [](W &w) { w.Tools.ToolbarStep2(); }},
        {"step3", I::Marked::CaptionView, S::HelpShowPages, IP::step3, IP::step3mask, false,
         F::Pages, [](W &w) { w.Tools.ToolbarStep3(); }},
        {"slideshow", I::Marked::CaptionSlideshow, S::HelpBevelDiaporama, IP::slideshow,
         IP::slideshowmask, false, F::Document, [](W &w) { w.Tools.ToolbarSlideshow(); }},
        {"back", I::Marked::CaptionPrevious, S::HelpBevelPrevious, IP::back, IP::backmask, false,
         F::Document, [](W &w) { w.Tools.ToolbarBack(); }},
        {"next", I::Marked::CaptionNext, S::HelpBevelNext, IP::forward, IP::forwardmask, false,
         F::Document, [](W &w) { w.Tools.ToolbarNext(); }},
        {"delete", nullptr, S::HelpBevelRemove, nullptr, nullptr, false, F::Document,
         [](W &w) { w.Tools.ToolbarDelete(); }},
        {"checkall", I::Marked::CaptionCheckAll, S::HelpBevelCheckAll, IP::checkall,
         IP::checkallmask, false, F::Document, [](W &w) { w.Tools.ToolbarCheckAll(); }},
        {"uncheckall", I::Marked::CaptionUncheckAll, S::HelpBevelUncheckAll, IP::uncheckall,
         IP::uncheckallmask, false, F::Document, [](W &w) { w.Tools.ToolbarUncheckAll(); }},
        {"cancel", I::Marked::CaptionCancel, S::HelpBevelCancel, IP::cancelpic, IP::cancelmask,
         true, F::Undo, [](W &w) { w.Preview.Edits.UndoToggle(false); }},
        {"save", I::Marked::CaptionSave, S::HelpBevelSave, IP::save, IP::savemask, true, F::Edit,
         [](W &w) { w.Preview.Edits.SaveItem(); }},
        {"restore", I::Marked::CaptionRestore, S::HelpBevelRevertFromOriginal, IP::restore,
         IP::restoremask, true, F::Backup, [](W &w) { w.Preview.Edits.RestoreItem(); }},
        {"crop", I::Marked::CaptionCrop, S::HelpBevelCrop, IP::crop, IP::cropmask, true, F::Crop,
         [](W &w) { w.Preview.Edits.CropItem(); }},
        {"resize", I::Marked::CaptionResize, S::HelpBevelResize, IP::resize, IP::resizemask, true,
         F::Document, [](W &w) { w.Preview.Edits.SheetItem(BrowserEditSession::Sheet::Size); }},
        {"resizecanvas", I::Marked::CaptionCanvas, S::HelpBevelResizeCanvas, IP::resizecanvas,
         IP::bwmask, true, F::Document,
         [](W &w) { w.Preview.Edits.SheetItem(BrowserEditSession::Sheet::Canvas); }},
        // The item turns clockwise, the way its picture shows.
        {"rotate90", I::Marked::CaptionRotate90, S::HelpBevelRotateClockwise, IP::rotate90,
         IP::rotate90mask, true, F::Document,
         [](W &w) { w.Preview.Edits.TransformItem(&PictureFilters::Rotate270); }},
        {"rotate270", I::Marked::CaptionRotate270, S::HelpBevelRotateCounterClockwise,
         IP::rotate270, IP::rotate270mask, true, F::Document,
         [](W &w) { w.Preview.Edits.TransformItem(&PictureFilters::Rotate90); }},
        {"horizontal", I::Marked::CaptionHorizontal, S::HelpBevelFlipHorizontal, IP::horizontal,
         IP::horizontalmask, true, F::Document,
         [](W &w) { w.Preview.Edits.TransformItem(&PictureFilters::HMirror); }},
        {"vertical", I::Marked::CaptionVertical, S::HelpBevelFlipVertical, IP::vertical,
         IP::verticalmask, true, F::Document,
         [](W &w) { w.Preview.Edits.TransformItem(&PictureFilters::VMirror); }},
        {"zoom", I::Marked::CaptionZoom, S::HelpBevelZoom, IP::zoompic, IP::zoommask, true,
         F::Document, [](W &w) { w.Preview.Edits.ZoomItem(); }},
        {"contrast", I::Marked::CaptionBrightnessContrast, S::HelpBevelContrastBrightness,
         IP::contrast, IP::contrastmask, true, F::Document,
         [](W &w) { w.Preview.Edits.SheetItem(BrowserEditSession::Sheet::Contrast); }},
        {"bw", I::Marked::CaptionBW, S::HelpBevelBW, IP::bw, IP::bwmask, true, F::Document,
         [](W &w) { w.Preview.Edits.TransformItem(&ZuvuroFichiers::MakeBW); }},
        {"sepia", I::Marked::CaptionSepia, S::HelpBevelSepia, IP::sepia, IP::bwmask, true,
         F::Document, [](W &w) { w.Preview.Edits.TransformItem(&ZuvuroFichiers::MakeSepia); }},
    };
    return rows;
}

void MainToolbar::Create() {
    auto toolbar = MakeRef<HIToolbar>(QStringLiteral("HIToolbarMain"));
    toolbar->DefaultItems = [this](QStringList &items) { HIToolbarMain_DefaultItems(items); };
    toolbar->ItemCreated = [this](const Ref<HIToolbarItem> &item) {
        return HIToolbarMain_ItemCreated(item);
    };
    toolbar->Error = [this](int32_t code) { HIToolbarMain_Error(code); };
    toolbar->ItemClicked = [this](const QString &identifier) {
        HIToolbarMain_ItemClicked(identifier);
    };
    // The items the defaults or a move put in place show the state again,
    // whatever they were made with.
    toolbar->LayoutChanged = [this] { ShowStates(); };
    toolbar_ = toolbar;
    // Another folder (or none) and its pages made change what the items
    // allow; the preview tells of its own picture.
    folder_ = ZuvuroFichiers::MyImageFiles.Listen([this](const ImageItemList::Notice &notice) {
        using Notice = ImageItemList::Notice;
        if (notice.kind == Notice::Folder || notice.kind == Notice::Pages ||
            notice.kind == Notice::Cleared)
            ShowStates();
    });
    if (!toolbar->Create(&w_, AppInfo::Identifier() + QStringLiteral(".maintoolbar"),
                         AppInfo::Identifier()))
        return;
    toolbar->SetIsCustomizable(true);
    HIToolbarModule::HasNoMetalSeparator(&w_, true);
    for (const QString &identifier : AllowedIdentifiers())
        toolbar->RegisterToolbarItem(identifier);
    KeepPlaceUnderToolbar();
}

void MainToolbar::KeepPlaceUnderToolbar() {
    // The toolbar takes its height above the content; laid out now, the
    // frame grows by it and the content stays at the stored place (else
    // every run would open the window lower by the toolbar's height).
    toolbar_->Items(); // the items are made now, not when the event loop next runs
    if (QMainWindow *native = w_.NativeWindow(); native && native->layout()) {
        native->ensurePolished();
        native->layout()->activate();
    }
    w_.SetSize(w_.Width(), w_.Height());
    w_.PlaceTopFromPreferences();
}

void MainToolbar::Destroy() {
    folder_ = {};
    // A new window makes its own.
    if (toolbar_)
        toolbar_->Destroy();
}

void MainToolbar::ShowCustomizationSheet() {
    if (toolbar_)
        toolbar_->ShowCustomizationSheet();
}

bool MainToolbar::RunEditItem(const QString &name) {
    for (const Row &row : Rows())
        if (row.edit && name == QLatin1String(row.name)) {
            row.run(w_);
            return true;
        }
    return false;
}

MainToolbar::ItemState MainToolbar::StateOf(const Row &row) const {
    ItemState state;
    const BrowserEditSession &edits = w_.Preview.Edits;
    const bool folderOpen = !ZuvuroFichiers::SelectedFolder.IsNil();
    switch (row.follows) {
    case Follows::Nothing:
        break;
    case Follows::Document:
        state.enabled = folderOpen;
        break;
    case Follows::Pages: {
        // The first index page recorded for the open folder, still there.
        const Ref<FolderItem> page = ZuvuroFichiers::index;
        state.enabled = folderOpen && page && page->Exists();
        break;
    }
    case Follows::Crop:
        state.enabled = folderOpen;
        state.selected = edits.Cropping();
        break;
    case Follows::Edit:
        state.enabled = edits.EditPending();
        break;
    case Follows::Undo:
        // A set-aside edit is brought back by the same item.
        state.enabled = edits.EditPending() || edits.EditSetAside();
        break;
    case Follows::Backup: {
        const Ref<FolderItem> file = ShownPictureFile(w_.Preview);
        state.enabled = file && ZuvuroFichiers::IsThereOriginal(file);
        break;
    }
    }
    return state;
}

void MainToolbar::ShowStates() {
    if (!toolbar_)
        return;
    for (const Ref<HIToolbarItem> &item : toolbar_->Items())
        if (const Row *own = FindItem(item->Identifier()))
            Show(*item, StateOf(*own));
}

void MainToolbar::HIToolbarMain_DefaultItems(QStringList &items) {
    items << StandardToolbarItem::Customize << StandardToolbarItem::Separator;
    for (const char *name : {"step1", "step2", "step3"})
        items << ItemId(name);
    items << StandardToolbarItem::Separator;
    for (const char *name : {"slideshow", "checkall", "uncheckall", "cancel", "save", "restore",
                             "delete", "rotate90", "rotate270", "zoom", "contrast", "bw", "sepia"})
        items << ItemId(name);
    items << StandardToolbarItem::FlexibleSpace << ItemId("preferences") << ItemId("settings");
}

bool MainToolbar::HIToolbarMain_ItemCreated(const Ref<HIToolbarItem> &item) {
    const QString identifier = item->Identifier();
    if (const Row *own = FindItem(identifier)) {
        const QString name = QString::fromLatin1(own->name);
        if (name == QLatin1String("delete")) {
            item->SetCaption(Localization::GetMarkedString(QStringLiteral("MainToolbar.Delete"),
                                                           QStringLiteral("Delete")));
            item->SetHelpTag(own->help());
            item->SetImageFromIcon(QStringLiteral("macs"), QStringLiteral("tdel"));
            item->SetStandsApart(true);
        } else {
            item->SetCaption(own->caption());
            item->SetHelpTag(own->help());
            item->SetImage(ComposeImage(*own));
        }
        // Made anew (the defaults, the saved arrangement, the customisation
        // sheet), an item shows the document and the picture as they are,
        // not a state of its own: a Save shown enabled with nothing edited
        // would write the photo again for nothing.
        Show(*item, StateOf(*own));
    }
    // Every identifier of ours is claimed, even one without a look; the
    // standard ones are the toolbar's.
    return identifier.startsWith(ItemPrefix());
}

void MainToolbar::HIToolbarMain_Error(int32_t) {
    // A toolbar the desktop cannot make or keep leaves the window usable
    // through its menus; there is nothing the user could do about it.
}

void MainToolbar::HIToolbarMain_ItemClicked(const QString &identifier) {
    // One handler for every command, the picture edits included: a failure
    // ends the command where it stands (what it did stays done) and leaves
    // no progress bar behind.
    const bool ran = ZuvuroErreurs::Guard(kPlace, [&] {
        if (const Row *row = FindItem(identifier))
            row->run(w_);
        else
            MsgBox(identifier);
    });
    if (!ran)
        ZuvuroInterface::FixNullProgress();
}

void MainToolbar::ToolbarPreferences() {
    BrowserHooks::Call(BrowserHooks::WindowTargets().ShowPreferencesSheet);
}

void MainToolbar::ToolbarSettings() {
    // The View menu's toggle, as the window serves it now (the shell may
    // have put its own in place of the window's).
    w_.MenuHandlers().HandleMenuItem(QStringLiteral("WindowFloatSettings"));
}

void MainToolbar::ToolbarStep1() {
    ZuvuroFichiers::SelectOrigin();
}

void MainToolbar::ToolbarStep2() {
    if (!ZuvuroInterface::FolderReadyFor(QStringLiteral("MKPG"), ZuvuroFichiers::SelectedFolder))
        return;
    // The click does not wait: the command runs from the event loop, and
    // the gallery writer enables step 3 when the pages are written.
    if (!ZuvuroInterface::SendFolderCommand(QStringLiteral("MKPG"), ZuvuroFichiers::SelectedFolder))
        ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroInterface::CommandNotSent(), kPlace);
}

void MainToolbar::ToolbarStep3() {
    const Ref<FolderItem> page = ZuvuroFichiers::index;
    if (page && page->Exists())
        ZuvuroFichiers::LaunchFolderItem(page);
}

void MainToolbar::ToolbarSlideshow() {
    const auto &hooks = BrowserHooks::WindowTargets();
    w_.Preview.ShowInViewer(Keyboard::AsyncOptionKey() ? hooks.ShowTimedSlideshow
                                                       : hooks.ShowFullPreview);
}

// From the shown picture, not from the row the list has selected; a row the
// list does not have is refused as out of range.
void MainToolbar::ToolbarBack() {
    w_.ListPreview->SetListIndex(ZuvuroStrings::LastIndex - 1);
}

void MainToolbar::ToolbarNext() {
    w_.ListPreview->SetListIndex(ZuvuroStrings::LastIndex + 1);
}

void MainToolbar::ToolbarDelete() {
    w_.Pictures.DeleteThisPicture();
}

void MainToolbar::ToolbarCheckAll() {
    w_.Pictures.CheckAll(true);
}

void MainToolbar::ToolbarUncheckAll() {
    w_.Pictures.CheckAll(false);
}
