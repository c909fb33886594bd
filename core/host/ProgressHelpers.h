#pragma once
#include <QString>

// The browser window's progress bar, title, modified mark and toolbar, as
// every worker drives them, through the installed host services (the
// application's reach the window through its accessor, which creates the
// window when none exists).
namespace ZuvuroInterface {

// Sets the maximum of the progress bar "ProgressAvanc" and shows the bar.
// Its label reads "value of maximum": the maximum is the number of pictures
// (or entries) the step goes through, the value the number gone through.
void FixMaxProgress(int maximum);
// Sets the bar's value; does not give way.
void FixValueProgress(int value);
// Sets the value to 0 and hides the bar.
void FixNullProgress();

void FixWindowName(const QString &title);
void SetTheDocWindowModified(bool modified);

// The document switches' word on the item "<identifier>.maintoolbar.<name>"
// of the browser window's toolbar: what the open document allows. The
// window keeps it with the rest of what its items show (the shown picture's
// edits and backup), so that an item made later, or added again, shows it
// too.
void EnableToolbarItem(const QString &name, bool enabled);

} // namespace ZuvuroInterface
