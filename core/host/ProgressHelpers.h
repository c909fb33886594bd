#pragma once
#include <QString>

// The browser window's progress bar, title, modified mark and toolbar, as
// every worker drives them, through the installed host services (the
// application's reach the window through its accessor, which creates the
// window when none exists).
namespace ZuvuroInterface {

// Sets the maximum of the progress bar "ProgressAvanc" and shows the bar.
void FixMaxProgress(int maximum);
// Sets the bar's value; does not give way.
void FixValueProgress(int value);
// Sets the value to 0 and hides the bar.
void FixNullProgress();

void FixWindowName(const QString &title);
void SetTheDocWindowModified(bool modified);

// Enables or disables the item "<identifier>.maintoolbar.<name>" of the
// browser window's toolbar; does nothing when there is no such item. The
// state belongs to the item: one made later, or added again, starts from
// its own initial state.
void EnableToolbarItem(const QString &name, bool enabled);

} // namespace ZuvuroInterface
