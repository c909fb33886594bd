#pragma once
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
// look each gets when the toolbar asks for it, and the one handler of their
// clicks, which runs the work steps, opens the windows, walks the picture
// list and edits the shown picture.
class MainToolbar {
  public:
    // One item as it is offered, looks and runs: its name (the end of its
    // identifier), caption and help tag, its picture and the picture drawn
    // into its mask, whether it edits the shown picture, and what a click
    // runs. "delete" has no caption nor picture of its own: it shows the
    // desktop's delete icon.
    struct Row {
        const char *name;
        QString (*caption)();
        QString (*help)();
        Ref<Picture> (*picture)();
        Ref<Picture> (*mask)();
        bool edit;
        void (*run)(DialogPrevWindow &window);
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
};
