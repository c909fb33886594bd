/*
 * Gathers the rules that the drawer's pages declare and applies them to the window's controls.
 * Change rules are looked up by control name when a control is written or refilled; enabling rules
 * run for one changed source or all together after a refill. Both tables are built once and shared
 * by every caller.
 */
#include "ui/drawer/DrawerRules.h"

#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/PopupMenu.h"
#include "ui/drawer/FloatSettings.h"
#include "ui/drawer/FoldersPage.h"
#include "ui/drawer/HtmlPage.h"
#include "ui/drawer/ImagePage.h"
#include "ui/drawer/IndexPage.h"
#include "ui/drawer/MoviePage.h"
#include "ui/drawer/PluginsPage.h"
#include "ui/drawer/ToolsPage.h"
#include "ui/drawer/WatermarkPage.h"

namespace DrawerRules {

namespace {

// Copies the parts in the order given, so the pages' order below becomes the order in which rules
// are searched and applied.
template <class T> std::vector<T> Joined(std::initializer_list<std::vector<T>> parts) {
    std::vector<T> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

// Built on the first call and never altered afterwards, which keeps the pointers handed out by
// ChangeRuleOf valid.
const std::vector<ChangeRule> &ChangeRules() {
    static const std::vector<ChangeRule> rules = Joined<ChangeRule>({
        HtmlPage::ChangeRules(),
        IndexPage::ChangeRules(),
        ImagePage::ChangeRules(),
        FoldersPage::ChangeRules(),
        PluginsPage::ChangeRules(),
        ToolsPage::ChangeRules(),
        WatermarkPage::ChangeRules(),
        MoviePage::ChangeRules(),
    });
    return rules;
}

const std::vector<EnablingRule> &EnablingRules() {
    static const std::vector<EnablingRule> rules = Joined<EnablingRule>({
        HtmlPage::EnablingRules(),
        IndexPage::EnablingRules(),
        ImagePage::EnablingRules(),
        PluginsPage::EnablingRules(),
        WatermarkPage::EnablingRules(),
    });
    return rules;
}

// The first match wins: if two pages named the same control, only the rule of the page listed
// earlier would count.
const ChangeRule *ChangeRuleOf(const QString &control) {
    for (const ChangeRule &rule : ChangeRules())
        if (rule.Control == control)
            return &rule;
    return nullptr;
}

bool IsEnablingSource(const QString &control) {
    for (const EnablingRule &rule : EnablingRules())
        if (rule.Sources.contains(control))
            return true;
    return false;
}

namespace {

// When is asked once and its answer goes to all the rule's controls. Each name must be that of a
// control in the window. A control named by two rules keeps the state set by the later one.
void Apply(FloatSettingsWindow &w, const EnablingRule &rule) {
    const bool on = rule.When(w);
    for (const QString &name : rule.Controls)
        w.Get<::Control>(name)->SetEnabled(on);
}

} // namespace

void ApplyEnablingRules(FloatSettingsWindow &w, const QString &source) {
    for (const EnablingRule &rule : EnablingRules())
        if (rule.Sources.contains(source))
            Apply(w, rule);
}

void ApplyAllEnablingRules(FloatSettingsWindow &w) {
    for (const EnablingRule &rule : EnablingRules())
        Apply(w, rule);
}

// The flag is set first, so it stands even if updating the settings bar fails, since the window
// swallows that exception.
void MarkChanged(FloatSettingsWindow &w) {
    ZuvuroStrings::DirtyDoc = true;
    w.MakeSettingsWindowModified(true);
}

void ThumbnailsNoLongerMatch() {
    SettingsRegistry::Assign(SettingsRegistry::Named("ZuvuroStrings.ThumbsAvailable"), false);
}

bool Checked(const FloatSettingsWindow &w, const QString &checkBox) {
    return w.Get<CheckBox>(checkBox)->Value();
}

int Row(const FloatSettingsWindow &w, const QString &popup) {
    return w.Get<PopupMenu>(popup)->ListIndex();
}

} // namespace DrawerRules
