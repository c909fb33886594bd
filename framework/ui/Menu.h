#pragma once
#include "framework/core/Ref.h"

#include <QKeySequence>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class Application;
class QMainWindow;
class Window;

// One item of the menu bar: a menu title, a command, a separator (Text "-")
// or a submenu (an item that has items). The item's Name is its identity:
// handlers, enabling events and lookups all go by name. Several items of one
// name form an item array, told apart by Index (the recent lists).
//
// The fields are plain data; what the windows' Qt menus show follows them at
// every update cycle (MenuBar::UpdateCycle) and whenever a menu opens.
class MenuItem : public std::enable_shared_from_this<MenuItem> {
  public:
    // The three kinds that the desktop's own conventions place: the quit, the
    // preferences and the about item.
    enum Kind { Plain, QuitItem, PrefsItem, AboutItem };

    MenuItem() = default;
    MenuItem(const QString &name, const QString &text, const QString &shortcut = {},
             bool autoEnable = false, Kind kind = Plain);
    virtual ~MenuItem();
    MenuItem(const MenuItem &) = delete;
    MenuItem &operator=(const MenuItem &) = delete;

    QString Name;
    QString Text;
    // Text with its access key marked (framework/core/AccessKeys.h), as the
    // catalogue gives it; shown while it still reads as Text, so that a Text
    // the program changes later (a path, a window's title) shows as it is.
    QString MarkedText;
    // Sets Text and MarkedText from a marked text.
    void SetMarkedText(const QString &marked);
    // What the toolkit's menu is given: MarkedText, else Text unmarked.
    QString ShownText() const;
    // "Cmd+Shift+S" and the like; Cmd means the Ctrl key, Option the Alt key.
    QString KeyboardShortcut;
    // Enabled at every update cycle when the application object or the front
    // window has a handler registered under Name.
    bool AutoEnable = false;
    // Position in its item array; -1 for an item that is not in one.
    int Index = -1;
    bool Enabled = false;
    bool Checked = false;
    // A hidden item stays in its menu (and in its item array) but is not
    // shown; a separator too.
    bool Visible = true;
    Kind ItemKind = Plain;

    bool IsSeparator() const { return Text == QLatin1String("-"); }
    // The key sequence of KeyboardShortcut; empty for none.
    QKeySequence Shortcut() const;

    // Children, in menu order.
    int Count() const { return int(children_.size()); }
    // Raises OutOfBoundsException outside 0..Count()-1.
    Ref<MenuItem> Item(int i) const;
    void Append(const Ref<MenuItem> &item);
    // pos may be Count() (the end); raises OutOfBoundsException beyond.
    void Insert(int pos, const Ref<MenuItem> &item);
    // Raises OutOfBoundsException outside 0..Count()-1.
    void Remove(int i);
    void Remove(const Ref<MenuItem> &item);
    // Takes the item out of its menu; nothing when it is in none.
    void Close();
    MenuItem *Parent() const { return parent_; }
    int IndexInParent() const;

    // The first child of that name; nil when there is none.
    Ref<MenuItem> Child(const QString &name) const;
    // The first item of that name among all descendants, depth first in
    // menu order; nil when there is none. With index: the member of the
    // item array of that name with that Index.
    Ref<MenuItem> FindItem(const QString &name) const;
    Ref<MenuItem> FindItem(const QString &name, int index) const;
    // Every descendant of that name, in menu order.
    std::vector<Ref<MenuItem>> FindAll(const QString &name) const;

    // Changes to the children of this item, counted so that the menus built
    // from it know when to rebuild.
    std::uint64_t StructureVersion() const { return version_; }

  private:
    void changed();

    std::vector<Ref<MenuItem>> children_;
    MenuItem *parent_ = nullptr;
    std::uint64_t version_ = 0;
};

// The menu bar: a MenuItem whose children are the menus' title items. One
// bar serves the whole program; since the desktop has no menu bar of its own,
// every top-level window that takes one carries a Qt menu bar built from this
// model, each QAction named (objectName) after its item.
//
// Update cycle (run before a menu opens, before a shortcut is matched, and
// when code asks with Application::EnableMenuItems): every item is disabled;
// the application object's enabling event runs and every AutoEnable item the
// application has a handler for is enabled; then the same for the front
// window (its enabling event, then its handlers). Before all of it, the items
// that list the program's windows are brought up to date. A menu title is usable
// whenever one of its items is enabled. While the front window is modal, the
// application's step is left out, so that only the window's own commands are
// available.
//
// Choosing an item calls Application::HandleMenuItem with its name and
// Index (the front window's handlers first, then the application's). When no
// handler takes it, the quit item's default action quits.
class MenuBar : public MenuItem {
  public:
    MenuBar();
    ~MenuBar() override;

    // Puts a new member into the item array of item's name: it gets the next
    // Index and goes after the array's last member (at the end of the bar
    // when the array has none).
    void InstallClone(const Ref<MenuItem> &item);

    // The bar that new windows take and that Application::EnableMenuItems
    // updates; nil until one is installed.
    static Ref<MenuBar> Installed();
    static void Install(const Ref<MenuBar> &bar);

    // Gives window a Qt menu bar built from this model. A modal dialog, a
    // drawer or a full-screen window carries the bar hidden, so that its
    // shortcuts still reach the handlers.
    void AttachTo(Window &window);
    void AttachTo(QMainWindow *window, bool visible = true);

    void UpdateCycle();
    // Brings the Qt menus up to date with the model without running the
    // enabling events.
    void Refresh();

    // Calls the handlers of item as if the user had chosen it (it must be
    // enabled). Answers whether a handler took it.
    bool Choose(const Ref<MenuItem> &item);
    bool Choose(const QString &name, int index = -1);

  protected:
    // Step two of the cycle: the application object's enabling event.
    virtual void RaiseApplicationEnabling(Application &app);
    // Runs first in every cycle, also while a modal window is in front: the
    // items that list the program's windows follow the windows shown.
    virtual void ListWindows() {}

  private:
    struct View;
    std::vector<std::unique_ptr<View>> views_;
    bool updating_ = false;
    friend struct MenuBarViews;
};
