/*
 * Sets the browser window's progress bar, title, modified mark and toolbar actions, asking
 * DialogPrev() for the window on each call. Toolbar states are also kept in a table of their own,
 * so they can be set and queried while no window is shown.
 */
#include "app/ProgressHelpers.h"

#include "app/AppInfo.h"
#include "ui/browser/DialogPrev.h"

#include <QAction>
#include <QHash>
#include <QMainWindow>

namespace ZuvuroInterface {

namespace {
QHash<QString, bool> &ToolbarStates() {
    static QHash<QString, bool> states;
    return states;
}
} // namespace

void FixMaxProgress(int maximum) {
    auto window = DialogPrev();
    // The range is set before the bar becomes visible, so it does not appear with the former
    // maximum.
    window->ProgressAvanc->SetMaximum(maximum);
    window->ProgressAvanc->SetVisible(true);
}

void FixValueProgress(int value) {
    DialogPrev()->ProgressAvanc->SetValue(value);
}

void FixNullProgress() {
    auto window = DialogPrev();
    // Back to 0 before hiding, since FixMaxProgress shows the bar again without setting a value.
    window->ProgressAvanc->SetValue(0);
    window->ProgressAvanc->SetVisible(false);
}

void FixWindowName(const QString &title) {
    DialogPrev()->SetTitle(title);
}

void SetTheDocWindowModified(bool modified) {
    DialogPrev()->SetModified(modified);
}

void EnableToolbarItem(const QString &name, bool enabled) {
    // Recorded before the window is looked at, so ToolbarItemEnabled gives the new state even when
    // one of the returns below is taken.
    ToolbarStates().insert(name, enabled);
    if (!DialogPrevShown())
        return;
    QMainWindow *native = DialogPrev()->NativeWindow();
    if (!native)
        return;
    // The action is found by object name: "Save" would be looked up as the identifier followed by
    // ".maintoolbar.Save". A name that matches no action changes only the table.
    const QString id = AppInfo::Identifier() + QStringLiteral(".maintoolbar.") + name;
    if (QAction *action = native->findChild<QAction *>(id))
        action->setEnabled(enabled);
}

bool ToolbarItemEnabled(const QString &name) {
    // A name never passed to EnableToolbarItem counts as disabled.
    return ToolbarStates().value(name, false);
}

} // namespace ZuvuroInterface
