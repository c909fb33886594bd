#include "app/WindowMenu.h"

#include "app/MenuBar.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "framework/ui/Menu.h"
#include "framework/ui/Window.h"
#include "ui/browser/DialogPrev.h"
#include "ui/drawer/FloatSettings.h"

#include <QGuiApplication>
#include <memory>
#include <vector>

namespace {

const QString kShown = QStringLiteral("MenuWindowMenuShown");

// The windows of the entries as the last cycle listed them, by index.
std::vector<std::weak_ptr<Window>> &Listed() {
    static std::vector<std::weak_ptr<Window>> listed;
    return listed;
}

// The entries to list: every shown window but the browser window, which has
// its own entry.
std::vector<Ref<Window>> OtherShownWindows(const Window *browser) {
    std::vector<Ref<Window>> others;
    for (const Ref<Window> &w : Window::ShownWindows())
        if (w.raw() != browser)
            others.push_back(w);
    return others;
}

// A window by its title; the drawer, which has none of its own, by the
// command that shows it, and any other by the program's name, as the desktop
// names a window without a title.
QString EntryText(const Window &w) {
    if (!w.Title().isEmpty())
        return w.Title();
    if (dynamic_cast<const FloatSettingsWindow *>(&w))
        if (Ref<MenuItem> item = WindowFloatSettings())
            return item->Text;
    return QGuiApplication::applicationDisplayName();
}

// As many entries as windows, right after the browser window's: the menu is
// rebuilt only when their number changes.
void KeepEntries(MenuItem &menu, const MenuItem &browserEntry, int count) {
    std::vector<Ref<MenuItem>> entries = menu.FindAll(kShown);
    while (int(entries.size()) > count) {
        entries.back()->Close();
        entries.pop_back();
    }
    while (int(entries.size()) < count) {
        auto entry = MakeRef<MenuItem>(kShown, QString());
        entry->Index = int(entries.size());
        menu.Insert(browserEntry.IndexInParent() + 1 + int(entries.size()), entry);
        entries.push_back(entry);
    }
}

} // namespace

namespace AppMenus {

void ListShownWindows() {
    Ref<MenuItem> browserEntry = MenuWindowMenuNoneOpen();
    if (!browserEntry || !browserEntry->Parent())
        return;
    const Ref<DialogPrevWindow> browser = ExistingSingleWindow<DialogPrevWindow>();
    const bool browserShown = browser && browser->Visible();
    const Ref<Window> front = Window::FrontWindow();
    const std::vector<Ref<Window>> targets = Window::MenuTargets();
    const bool modalFront = !targets.empty() && targets.front()->IsModal();

    browserEntry->Text = browserShown ? browser->Title() : ZuvuroInterface::MenuNoneOpen();
    browserEntry->Checked = browserShown && front.raw() == browser.raw();

    const std::vector<Ref<Window>> others = OtherShownWindows(browser.raw());
    KeepEntries(*browserEntry->Parent(), *browserEntry, int(others.size()));
    Listed().clear();
    const std::vector<Ref<MenuItem>> entries = browserEntry->Parent()->FindAll(kShown);
    for (size_t i = 0; i < others.size() && i < entries.size(); ++i) {
        MenuItem &entry = *entries[i];
        entry.Text = EntryText(*others[i]);
        entry.Checked = others[i].raw() == front.raw();
        entry.Enabled = !modalFront;
        Listed().push_back(others[i].shared());
    }
    // Raising the windows needs nothing but a window to raise.
    if (Ref<MenuItem> bringAll = MenuWindowMenuBringAllToFront())
        bringAll->Enabled = !modalFront && (browserShown || !others.empty());
}

bool MenuWindowMenuShown_Action(int index) {
    if (index < 0 || index >= int(Listed().size()))
        return false;
    if (std::shared_ptr<Window> w = Listed()[size_t(index)].lock())
        w->BringToFront();
    return false;
}

} // namespace AppMenus
