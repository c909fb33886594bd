/*
 * Keeps the menu items as a tree of plain data and mirrors it into Qt menus, one bar per attached
 * window. A change to an item's child list raises that item's version, and the sync functions
 * rebuild a level whose version differs, then copy the remaining fields across. An update cycle
 * disables all items, lets the application and the windows enable theirs, and refreshes the Qt
 * side. It runs when a menu opens, when the event filter sees a menu shortcut or F10, and through
 * the hook given to Application. A chosen action returns through a queued call to Choose, which
 * passes name and index to the handlers.
 */
#include "framework/ui/Menu.h"

#include "framework/core/AccessKeys.h"
#include "framework/core/Exceptions.h"
#include "framework/threads/Application.h"
#include "framework/ui/Window.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <limits>

// Items.

MenuItem::MenuItem(const QString &name, const QString &text, const QString &shortcut,
                   bool autoEnable, Kind kind)
    : Name(name), Text(text), KeyboardShortcut(shortcut), AutoEnable(autoEnable), ItemKind(kind) {}

// Both fields come from the one string, so the comparison in ShownText holds until Text is changed
// on its own. Assigning Text directly is therefore enough to drop the access key.
void MenuItem::SetMarkedText(const QString &marked) {
    Text = AccessKeys::Plain(marked);
    MarkedText = marked;
}

QString MenuItem::ShownText() const {
    if (!MarkedText.isEmpty() && AccessKeys::Plain(MarkedText) == Text)
        return MarkedText;
    // A path in a recent list may hold "&", which Qt would take as a mark.
    return AccessKeys::Unmarked(Text);
}

// A child can outlive its menu when someone else holds a reference to it. Its raw parent pointer
// is cleared so that Close and IndexInParent do not follow it to a destroyed item.
MenuItem::~MenuItem() {
    for (const Ref<MenuItem> &child : children_)
        child.raw()->parent_ = nullptr;
}

QKeySequence MenuItem::Shortcut() const {
    if (KeyboardShortcut.isEmpty())
        return {};
    // The names are swapped in place, so "Cmd+Option+S" becomes "Ctrl+Alt+S" and then parses as
    // Qt's portable form, which does not depend on the user's language.
    QString portable = KeyboardShortcut;
    // The shortcuts are written the way the original desktop names its keys.
    portable.replace(QLatin1String("Cmd"), QLatin1String("Ctrl"), Qt::CaseInsensitive);
    portable.replace(QLatin1String("Option"), QLatin1String("Alt"), Qt::CaseInsensitive);
    return QKeySequence::fromString(portable, QKeySequence::PortableText);
}

Ref<MenuItem> MenuItem::Item(int i) const {
    if (i < 0 || i >= Count())
        throw OutOfBoundsException(QStringLiteral("menu item %1 of %2").arg(i).arg(Name));
    return children_[size_t(i)];
}

void MenuItem::Append(const Ref<MenuItem> &item) {
    Insert(Count(), item);
}

void MenuItem::Insert(int pos, const Ref<MenuItem> &item) {
    // The range and ancestry checks come before the first change, so a call that throws leaves
    // both menus as they were.
    MenuItem &child = item.get();
    if (pos < 0 || pos > Count())
        throw OutOfBoundsException(QStringLiteral("menu position %1 of %2").arg(pos).arg(Name));
    // Walks from this item up to the root. Meeting the child on the way means it is this item or
    // one of its ancestors, and inserting it would close the tree into a loop that the recursive
    // searches never leave.
    for (const MenuItem *p = this; p; p = p->parent_)
        if (p == &child)
            throw RuntimeException(QStringLiteral("a menu cannot hold itself"));
    // Keep the item alive while it moves from its former menu.
    Ref<MenuItem> keep = item;
    // An item sits in one menu at a time, so it leaves the former one first. Within the same menu
    // the removal shifts later positions down: moving A to position 3 of A, B, C leaves B, C, and
    // pos drops to 2, which gives B, C, A.
    if (child.parent_) {
        MenuItem *former = child.parent_;
        const int at = child.IndexInParent();
        former->children_.erase(former->children_.begin() + at);
        former->changed();
        if (former == this && at < pos)
            --pos;
    }
    // Inserts the kept copy, not the parameter: the caller's reference may be an element of the
    // list that was just erased from, and would then name another item.
    children_.insert(children_.begin() + pos, keep);
    child.parent_ = this;
    changed();
}

void MenuItem::Remove(int i) {
    if (i < 0 || i >= Count())
        throw OutOfBoundsException(QStringLiteral("menu item %1 of %2").arg(i).arg(Name));
    // The parent pointer is cleared before the erase, because the erase may release the last
    // reference and destroy the child.
    children_[size_t(i)].raw()->parent_ = nullptr;
    children_.erase(children_.begin() + i);
    changed();
}

// An item that is not in this menu is ignored without an exception, unlike an index out of range.
void MenuItem::Remove(const Ref<MenuItem> &item) {
    for (int i = 0; i < Count(); ++i)
        if (children_[size_t(i)] == item) {
            Remove(i);
            return;
        }
}

// The removal may release the last reference to this item, so nothing here may touch the item
// after the call.
void MenuItem::Close() {
    if (parent_)
        parent_->Remove(IndexInParent());
}

int MenuItem::IndexInParent() const {
    if (!parent_)
        return -1;
    const auto &siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].raw() == this)
            return int(i);
    return -1;
}

Ref<MenuItem> MenuItem::Child(const QString &name) const {
    for (const Ref<MenuItem> &child : children_)
        if (child->Name == name)
            return child;
    return nullptr;
}

// The search starts with the children, so an item never finds itself. A child is tested before its
// own descendants, and those before the next sibling.
Ref<MenuItem> MenuItem::FindItem(const QString &name) const {
    for (const Ref<MenuItem> &child : children_) {
        if (child->Name == name)
            return child;
        if (Ref<MenuItem> found = child->FindItem(name))
            return found;
    }
    return nullptr;
}

Ref<MenuItem> MenuItem::FindItem(const QString &name, int index) const {
    for (const Ref<MenuItem> &child : children_) {
        if (child->Name == name && child->Index == index)
            return child;
        if (Ref<MenuItem> found = child->FindItem(name, index))
            return found;
    }
    return nullptr;
}

std::vector<Ref<MenuItem>> MenuItem::FindAll(const QString &name) const {
    std::vector<Ref<MenuItem>> out;
    for (const Ref<MenuItem> &child : children_) {
        if (child->Name == name)
            out.push_back(child);
        std::vector<Ref<MenuItem>> below = child->FindAll(name);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

// Counts changes to this item's own child list, not those further down, and not changes to fields
// such as Text or Enabled, which are copied at each sync. A move within one menu counts twice,
// which does no harm because the views compare only for a difference.
void MenuItem::changed() {
    ++version_;
}

// The Qt side: one tree of QMenus per window, rebuilt where the model's
// children changed, otherwise only brought up to date.

namespace {

// Versions start at 0 and count up, so this value differs from the version of a new, empty menu as
// well and forces the first build.
constexpr std::uint64_t kNeverBuilt = std::numeric_limits<std::uint64_t>::max();

bool AnyEnabled(const MenuItem &item) {
    for (int i = 0; i < item.Count(); ++i) {
        Ref<MenuItem> child = item.Item(i);
        if (child->Enabled || AnyEnabled(*child))
            return true;
    }
    return false;
}

void DisableAll(MenuItem &item) {
    for (int i = 0; i < item.Count(); ++i) {
        Ref<MenuItem> child = item.Item(i);
        child->Enabled = false;
        DisableAll(*child);
    }
}

// Only switches items on, so calls for several handler tables add up. It runs after the matching
// enabling event, so an AutoEnable item with a registered handler ends up enabled even if that
// event had switched it off.
void EnableServed(MenuItem &item, const MenuHandlerTable &handlers) {
    for (int i = 0; i < item.Count(); ++i) {
        Ref<MenuItem> child = item.Item(i);
        if (child->AutoEnable && !child->IsSeparator() && handlers.HasMenuHandler(child->Name))
            child->Enabled = true;
        EnableServed(*child, handlers);
    }
}

// Disabled items count as well: this is asked before the update cycle, when the Enabled fields
// still show the result of the last one.
bool HasShortcut(const MenuItem &item, const QKeySequence &keys) {
    for (int i = 0; i < item.Count(); ++i) {
        Ref<MenuItem> child = item.Item(i);
        if (!child->KeyboardShortcut.isEmpty() && child->Shortcut() == keys)
            return true;
        if (HasShortcut(*child, keys))
            return true;
    }
    return false;
}

// The Qt counterpart of one item that has a menu. It refers to the model weakly and to the widgets
// through guarded pointers, so an item or a widget that has gone reads as null and is skipped.
struct Node {
    QPointer<QMenu> menu;
    std::weak_ptr<MenuItem> item;
    std::uint64_t built = kNeverBuilt;
    std::vector<std::pair<std::weak_ptr<MenuItem>, QPointer<QAction>>> actions;
    std::vector<std::unique_ptr<Node>> subs;

    // Clearing a QMenu removes its actions but leaves submenu widgets behind as child objects, so
    // they are deleted here, the deepest first. A submenu that Qt has already deleted reads as
    // null, and deleting null does nothing.
    void dropSubmenus() {
        for (auto &sub : subs) {
            sub->dropSubmenus();
            delete sub->menu.data();
        }
        subs.clear();
    }
};

// Runs the whole update cycle before the menu bar or a shortcut is used, and
// keeps a full-screen window's bar out of sight.
class MenuEvents : public QObject {
  public:
    // The filter is created once and belongs to the application object. Both Install and AttachTo
    // call this, so a second filter would otherwise handle each event twice. Without an
    // application object nothing is set up, and a later call tries again.
    static void Install() {
        static MenuEvents *events = nullptr;
        if (events || !qApp)
            return;
        events = new MenuEvents(qApp);
        qApp->installEventFilter(events);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    using QObject::QObject;
};

} // namespace

// One window's copy of the bar. Its built version covers just the list of titles; each node keeps
// its own for the items below.
struct MenuBar::View {
    QPointer<QMainWindow> window;
    QPointer<QMenuBar> bar;
    bool wantVisible = true;
    std::uint64_t built = kNeverBuilt;
    std::vector<std::unique_ptr<Node>> menus;
};

// MenuBar names this struct as a friend, which lets the sync code and the event filter reach the
// private views. It stays outside the unnamed namespace so that it is the type the header
// declares.
struct MenuBarViews {
    static void Sync(MenuBar &model, MenuBar::View &view);
    static void SyncNode(MenuBar &model, Node &node, QWidget *window);
    static void ShowFor(MenuBar &model, QMainWindow *window);
    static bool OpenFirstMenu();
};

namespace {
// Created on first use and destroyed at program exit, possibly after the application object, which
// is the case the MenuBar destructor checks for.
Ref<MenuBar> &InstalledBar() {
    static Ref<MenuBar> bar;
    return bar;
}
} // namespace

MenuBar::MenuBar() {
    Name = QStringLiteral("MenuBar");
}

MenuBar::~MenuBar() {
    // Once the application object is gone Qt widgets may no longer be
    // deleted; the process is ending anyway.
    if (!QCoreApplication::instance() || QCoreApplication::closingDown())
        return;
    // The menus are children of the bar and go with it. A bar that its window has already deleted
    // reads as null here.
    for (auto &view : views_)
        delete view->bar.data();
}

Ref<MenuBar> MenuBar::Installed() {
    return InstalledBar();
}

void MenuBar::Install(const Ref<MenuBar> &bar) {
    InstalledBar() = bar;
    if (bar.IsNil()) {
        Window::SetMenuBarAttacher(nullptr);
        Application::SetMenuUpdateCycle(nullptr);
        return;
    }
    MenuEvents::Install();
    // The hooks look up the installed bar at each call and capture none, so they follow a later
    // Install and hold no bar alive.
    Window::SetMenuBarAttacher([](Window &window) {
        if (Ref<MenuBar> installed = Installed())
            installed->AttachTo(window);
    });
    Application::SetMenuUpdateCycle([] {
        if (Ref<MenuBar> installed = Installed())
            installed->UpdateCycle();
    });
}

void MenuBar::InstallClone(const Ref<MenuItem> &item) {
    MenuItem &clone = item.get();
    std::vector<Ref<MenuItem>> members = FindAll(clone.Name);
    // The item may already be somewhere in the bar. It is left out of the count so that it does
    // not raise its own Index or serve as its own anchor.
    members.erase(std::remove(members.begin(), members.end(), item), members.end());
    int next = 0;
    // The next Index is one above the highest in use, not the number of members: Indexes 0, 1 and
    // 4 give 5, so gaps are not filled. The first member gets 0.
    for (const Ref<MenuItem> &m : members)
        next = std::max(next, m->Index + 1);
    clone.Index = next;
    if (members.empty()) {
        Append(item);
        return;
    }
    Ref<MenuItem> last = members.back();
    // Goes through the last member's parent, since the array may sit in a submenu and not in the
    // bar itself.
    last->Parent()->Insert(last->IndexInParent() + 1, item);
}

void MenuBar::AttachTo(Window &window) {
    // Document windows carry the bar in sight. Dialogs, drawers, boxes and
    // the start-up assistant carry it hidden: their shortcuts (Close) still
    // work, and their content keeps the size it was laid out for.
    const bool visible = window.Frame() == Window::DocumentWindow;
    AttachTo(window.NativeWindow(), visible);
}

void MenuBar::AttachTo(QMainWindow *window, bool visible) {
    if (!window)
        return;
    // A window that already has a live bar from this model keeps it. An entry whose bar has been
    // deleted does not count, so such a window can be given a new one.
    for (auto &view : views_)
        if (view->window == window && view->bar)
            return;
    MenuEvents::Install();
    auto view = std::make_unique<View>();
    view->window = window;
    view->bar = new QMenuBar(window);
    view->bar->setObjectName(QStringLiteral("MenuBar"));
    // The program's own bar in every window, never the desktop's global one.
    view->bar->setNativeMenuBar(false);
    view->wantVisible = visible;
    window->setMenuBar(view->bar);
    view->bar->setVisible(visible && !window->isFullScreen());
    MenuBarViews::Sync(*this, *view);
    views_.push_back(std::move(view));
}

void MenuBar::UpdateCycle() {
    // Enabling handlers run inside the cycle and may ask for another one. That request is dropped,
    // as the running cycle refreshes the menus at its end.
    if (updating_)
        return;
    updating_ = true;
    // Clears the flag on each way out, exceptions included; a flag left set would block all later
    // cycles.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{updating_};

    // Starts from nothing enabled, so an item stays off unless an event or a registered handler
    // claims it in this cycle.
    DisableAll(*this);
    CallGuarded([this] { ListWindows(); });
    Application *app = Application::Instance();
    const std::vector<Ref<Window>> targets = Window::MenuTargets();
    const bool modalFront = !targets.empty() && targets.front()->IsModal();
    if (app && !modalFront) {
        RaiseApplicationEnabling(*app);
        EnableServed(*this, app->MenuHandlers());
    }
    for (const Ref<Window> &target : targets) {
        CallGuarded([&] { target->EnableMenuItems(); });
        EnableServed(*this, target->MenuHandlers());
    }
    // Runs after the enabling steps because it depends on their result. A title counts as enabled
    // if an item at any depth below it is.
    for (int i = 0; i < Count(); ++i) {
        Ref<MenuItem> title = Item(i);
        if (AnyEnabled(*title))
            title->Enabled = true;
    }
    Refresh();
}

void MenuBar::RaiseApplicationEnabling(Application &app) {
    app.RaiseEnableMenuItems();
}

void MenuBar::Refresh() {
    // Views whose bar was deleted, for instance together with its window, are dropped here.
    views_.erase(std::remove_if(views_.begin(), views_.end(),
                                [](const std::unique_ptr<View> &v) { return !v->bar; }),
                 views_.end());
    for (auto &view : views_)
        MenuBarViews::Sync(*this, *view);
}

bool MenuBar::Choose(const Ref<MenuItem> &item) {
    if (item.IsNil() || !item->Enabled)
        return false;
    // What is needed afterwards is copied out first, because a handler may change the item or take
    // it out of its menu.
    const QString name = item->Name;
    const int index = item->Index;
    const bool quits = item->ItemKind == QuitItem;
    bool handled = false;
    Application *app = Application::Instance();
    if (app) {
        handled = app->HandleMenuItem(name, index);
    } else {
        // Without an application object the windows are asked in order. The first one with a
        // handler of that name settles it, even when the handler answers false.
        for (const Ref<Window> &target : Window::MenuTargets())
            if (target->MenuHandlers().HasMenuHandler(name)) {
                handled = target->MenuHandlers().HandleMenuItem(name, index);
                break;
            }
    }
    // What no handler takes goes on to the item's own default action; only
    // the quit item has one here.
    if (!handled && quits && app)
        app->Quit();
    return handled;
}

bool MenuBar::Choose(const QString &name, int index) {
    // A negative index means no particular array member: the first item of that name in menu order
    // is taken.
    return Choose(index < 0 ? FindItem(name) : FindItem(name, index));
}

void MenuBarViews::Sync(MenuBar &model, MenuBar::View &view) {
    if (!view.bar)
        return;
    // This version changes when titles are added, moved or removed. Changes inside a menu do not
    // show here and are found by SyncNode, which therefore runs for each menu on each pass.
    if (view.built != model.StructureVersion()) {
        for (auto &node : view.menus) {
            node->dropSubmenus();
            delete node->menu.data();
        }
        view.menus.clear();
        view.bar->clear();
        for (int i = 0; i < model.Count(); ++i) {
            Ref<MenuItem> title = model.Item(i);
            auto node = std::make_unique<Node>();
            node->menu = new QMenu(view.bar);
            node->menu->setObjectName(title->Name);
            node->item = title.shared();
            QAction *action = view.bar->addMenu(node->menu);
            action->setObjectName(title->Name);
            // The weak reference keeps the connection from holding the model alive. It is empty if
            // the bar is not owned by a shared pointer, and opening a menu then runs no cycle. The
            // cast is needed because the pointer is typed to the base class.
            QObject::connect(node->menu, &QMenu::aboutToShow, [weak = model.weak_from_this()] {
                if (auto bar = std::dynamic_pointer_cast<MenuBar>(weak.lock()))
                    bar->UpdateCycle();
            });
            view.menus.push_back(std::move(node));
        }
        view.built = model.StructureVersion();
    }
    for (auto &node : view.menus) {
        // The titles stay usable so that opening a menu always runs the
        // update cycle, whatever the last cycle left enabled.
        node->menu->menuAction()->setEnabled(true);
        SyncNode(model, *node, view.window);
    }
}

void MenuBarViews::SyncNode(MenuBar &model, Node &node, QWidget *window) {
    std::shared_ptr<MenuItem> item = node.item.lock();
    if (!item || !node.menu)
        return;
    node.menu->setTitle(item->ShownText());
    if (node.built != item->StructureVersion()) {
        node.dropSubmenus();
        node.menu->clear();
        node.actions.clear();
        for (int i = 0; i < item->Count(); ++i) {
            Ref<MenuItem> child = item->Item(i);
            QAction *action = nullptr;
            // Items below it make a child a submenu, even when its text is that of a separator.
            if (child->Count() > 0) {
                auto sub = std::make_unique<Node>();
                sub->menu = new QMenu(node.menu);
                sub->menu->setObjectName(child->Name);
                sub->item = child.shared();
                action = node.menu->addMenu(sub->menu);
                node.subs.push_back(std::move(sub));
            } else if (child->IsSeparator()) {
                action = node.menu->addSeparator();
            } else {
                // The action is added to the window as well as to the menu, so that its shortcut
                // still works while the bar is hidden.
                action = new QAction(node.menu);
                node.menu->addAction(action);
                if (window)
                    window->addAction(action);
                // Both references are weak, since the queued call runs later: if the item or the
                // bar has gone by then, the choice is dropped.
                std::weak_ptr<MenuItem> weakItem = child.shared();
                std::weak_ptr<MenuItem> weakBar = model.weak_from_this();
                QObject::connect(action, &QAction::triggered, [weakItem, weakBar] {
                    // After the menu has closed: the handler may change the
                    // very menu that is still tracking the click.
                    QMetaObject::invokeMethod(
                        qApp,
                        [weakItem, weakBar] {
                            auto bar = std::dynamic_pointer_cast<MenuBar>(weakBar.lock());
                            std::shared_ptr<MenuItem> chosen = weakItem.lock();
                            if (bar && chosen)
                                bar->Choose(Ref<MenuItem>(chosen));
                        },
                        Qt::QueuedConnection);
                });
            }
            action->setObjectName(child->Name);
            node.actions.emplace_back(child.shared(), action);
        }
        node.built = item->StructureVersion();
    }
    // Runs on each sync, rebuilt or not, because changes to text, check mark, visibility and
    // enabling do not raise the version.
    for (auto &[weakChild, action] : node.actions) {
        std::shared_ptr<MenuItem> child = weakChild.lock();
        if (!child || !action)
            continue;
        action->setVisible(child->Visible);
        if (child->IsSeparator())
            continue;
        action->setEnabled(child->Enabled);
        if (child->Count() > 0)
            continue; // a submenu: its node sets the title
        action->setText(child->ShownText());
        // The action is checkable only while the item is checked, so Qt does not toggle an
        // unchecked one when it is chosen. Qt does uncheck a checked one on a click, and the next
        // sync restores what the model says.
        action->setCheckable(child->Checked);
        action->setChecked(child->Checked);
        // A tool window that belongs to another passes its keys on to that
        // window's bar (Qt sends them there while the tool window is in
        // front); a shortcut of its own would make every key ambiguous.
        const bool passesKeysOn =
            window && window->windowType() == Qt::Tool && window->parentWidget();
        action->setShortcut(passesKeysOn ? QKeySequence() : child->Shortcut());
        action->setShortcutContext(Qt::WindowShortcut);
        switch (child->ItemKind) {
        case MenuItem::QuitItem:
            action->setMenuRole(QAction::QuitRole);
            break;
        case MenuItem::PrefsItem:
            action->setMenuRole(QAction::PreferencesRole);
            break;
        case MenuItem::AboutItem:
            action->setMenuRole(QAction::AboutRole);
            break;
        // Set explicitly, because Qt's default role guesses from the text and could move an
        // ordinary item to the place of a quit or preferences command.
        case MenuItem::Plain:
            action->setMenuRole(QAction::NoRole);
            break;
        }
    }
    for (auto &sub : node.subs)
        SyncNode(model, *sub, window);
}

// Leaving full screen shows the bar again only if it was attached as visible; a dialog's bar stays
// hidden.
void MenuBarViews::ShowFor(MenuBar &model, QMainWindow *window) {
    for (auto &view : model.views_)
        if (view->window == window && view->bar)
            view->bar->setVisible(view->wantVisible && !window->isFullScreen());
}

// F10 opens the first menu of the active window's bar, as desktops on Linux
// do; a tool window that passes its keys on opens its owner's.
bool MenuBarViews::OpenFirstMenu() {
    QWidget *active = QApplication::activeWindow();
    if (active && active->windowType() == Qt::Tool && active->parentWidget())
        active = active->parentWidget()->window();
    Ref<MenuBar> model = MenuBar::Installed();
    if (!active || model.IsNil())
        return false;
    for (auto &view : model->views_) {
        if (view->window != active || !view->bar || !view->bar->isVisible())
            continue;
        model->UpdateCycle();
        for (QAction *title : view->bar->actions())
            if (title->isVisible()) {
                view->bar->setActiveAction(title);
                return true;
            }
    }
    return false;
}

bool MenuEvents::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    // Qt sends this event before it matches shortcuts, so the actions are up to date when the
    // match is made. Keys without a modifier skip the search through the items, and the event
    // itself is passed on.
    case QEvent::ShortcutOverride: {
        Ref<MenuBar> bar = MenuBar::Installed();
        auto *key = static_cast<QKeyEvent *>(event);
        if (!bar.IsNil() && key->modifiers() != Qt::NoModifier &&
            HasShortcut(*bar, QKeySequence(key->keyCombination())))
            bar->UpdateCycle();
        break;
    }
    // The key is consumed only when a menu was opened; otherwise F10 goes on to the focused
    // widget.
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier &&
            MenuBarViews::OpenFirstMenu())
            return true;
        break;
    }
    // Arrives after the state has changed, so isFullScreen already gives the new answer.
    case QEvent::WindowStateChange:
        if (auto *window = qobject_cast<QMainWindow *>(watched)) {
            if (Ref<MenuBar> bar = MenuBar::Installed())
                MenuBarViews::ShowFor(*bar, window);
        }
        break;
    default:
        break;
    }
    return false;
}
