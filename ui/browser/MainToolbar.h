#pragma once
#include "framework/core/Notices.h"
#include "framework/core/Ref.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class DialogPrevWindow;
class HIToolbar;
class HIToolbarItem;
class Picture;

// The browser window's toolbar "HIToolbarMain": the items it offers, the
// look each gets when the toolbar asks for it, the state each shows, and
// the one handler of their clicks, which runs the work steps, opens the
// windows, walks the picture list and edits the shown picture.
//
// What an item shows enabled or selected is made in one place, StateOf,
// from the model: the open folder and its pages (the image list's), the
// shown picture's edits and backup (the preview's). Every item the toolbar
// makes (at start from the saved arrangement, from the defaults, added in
// the customisation sheet) shows it from the first, and every change of
// that state shows it again on every item (ShowStates): the image list
// tells of another folder or of its pages, the preview of its picture.
class MainToolbar {
  public:
    // What an item's state follows.
    enum class Follows {
        Nothing,  // always enabled: the windows and the folder chooser
        Document, // a folder is open (by itself or with its document)
        Pages,    // the open folder's pages are made and there
        Crop,     // Document, and selected while crop mode is on
        Edit,     // an edit of the shown picture is pending
        Undo,     // an edit is pending or set aside by an undo
        Backup,   // the shown picture has a backed-up original
    };
    // One item as it is offered, looks and runs: its name (the end of its
    // identifier), caption (its access key marked, for the menu of the
    // items that do not fit) and help tag, its picture and the picture drawn
    // into its mask, whether it edits the shown picture, what its state
    // follows, and what a click runs. "delete" has no caption nor picture
    // of its own: it shows the desktop's delete icon.
    struct Row {
        const char *name;
        QString (*caption)();
        QString (*help)();
        Ref<Picture> (*picture)();
        Ref<Picture> (*mask)();
        bool edit;
        Follows follows;
        void (*run)(DialogPrevWindow &window);
    };
    struct ItemState {
        bool enabled = true;
        bool selected = false;
    };
    // The items in the order they are offered.
    static const std::vector<Row> &Rows();

    explicit MainToolbar(DialogPrevWindow &window) : w_(window) {}

    // Made last in the window's Open: the toolbar with its allowed items,
    // customisable; nothing when it cannot be made.
    void Create();
    // The toolbar keeps the user's arrangement and leaves the registry with
    // its window.
    void Destroy();
    void ShowCustomizationSheet();
    // Runs the picture-edit item named name; false when name is none of
    // them.
    bool RunEditItem(const QString &name);

    // The state the item shows now.
    ItemState StateOf(const Row &row) const;
    // Every item in the toolbar shows its state.
    void ShowStates();

    // The toolbar's events.
    void HIToolbarMain_DefaultItems(QStringList &items);
    bool HIToolbarMain_ItemCreated(const Ref<HIToolbarItem> &item);
    void HIToolbarMain_Error(int32_t code);
    // Runs the clicked item's command; a failure of any command ends here.
    void HIToolbarMain_ItemClicked(const QString &identifier);

  private:
    void KeepPlaceUnderToolbar();
    // The commands of the work steps, the windows and the picture list.
    void ToolbarPreferences();
    void ToolbarSettings();
    void ToolbarStep1();
    void ToolbarStep2();
    void ToolbarStep3();
    void ToolbarSlideshow();
    void ToolbarBack();
    void ToolbarNext();
    void ToolbarDelete();
    void ToolbarCheckAll();
    void ToolbarUncheckAll();

    DialogPrevWindow &w_;
    Ref<HIToolbar> toolbar_;
    // The image list's notices of the open folder and its pages.
    Notices::Subscription folder_;
};
