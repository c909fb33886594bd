#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class FloatSettingsWindow;

// What a control bound to a setting does once it has written it. By default
// it follows the drawer's rule in full: the document is marked modified and
// the settings-set bar shows its custom row. A page lists here only its
// controls that depart from that. The HTML preview learns of the change from
// the registry, and its own rule (PreviewRule.h) says whether it rebuilds.
struct ChangeRule {
    QString Control;
    // False: the setting is written and nothing is marked.
    bool MarksModified = true;
    // The thumbnails no longer match the settings and must be made again.
    bool ClearsThumbs = false;
    // The field's help tag shows its text after each change, and after each
    // refill.
    bool HelpTagFollowsText = false;
    bool HelpTagOnRefill = false;
    // A number typed into a field is kept within these before it is stored,
    // so that no worker ever meets a size or a count it cannot use.
    std::optional<std::pair<int, int>> Bounds;
    // Runs after the write, before the marks (a folder resolved, say).
    std::function<void(FloatSettingsWindow &)> AfterWrite;
};

// Controls that are enabled exactly while When holds. The rule runs after
// every change of one of its sources, whether the user or the refill made
// it, and once more at the end of every refill.
struct EnablingRule {
    QStringList Sources;
    QStringList Controls;
    std::function<bool(const FloatSettingsWindow &)> When;
};

namespace DrawerRules {

// Every page's departures and enabling rules.
const std::vector<ChangeRule> &ChangeRules();
const std::vector<EnablingRule> &EnablingRules();

// The departures of one control; nullptr when it follows the rule in full.
const ChangeRule *ChangeRuleOf(const QString &control);
// Whether some enabling rule follows the control.
bool IsEnablingSource(const QString &control);
// The rules that follow source, or all of them.
void ApplyEnablingRules(FloatSettingsWindow &w, const QString &source);
void ApplyAllEnablingRules(FloatSettingsWindow &w);

// The change rule's marks: the document is modified and the settings-set
// bar shows its custom row.
void MarkChanged(FloatSettingsWindow &w);
// ThumbsAvailable cleared: the next make pages makes the thumbnails again.
void ThumbnailsNoLongerMatch();

// What the rules ask of the controls: a check box's value, a pop-up's row.
bool Checked(const FloatSettingsWindow &w, const QString &checkBox);
int Row(const FloatSettingsWindow &w, const QString &popup);

} // namespace DrawerRules
