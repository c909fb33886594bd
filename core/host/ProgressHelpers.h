#pragma once
#include <QString>

// The browser window's progress bar, title and modified mark, as every
// worker drives them, through the installed host services (the
// application's reach the window through its accessor, which creates the
// window when none exists).
namespace ZuvuroInterface {

// Sets the maximum of the progress bar "ProgressAvanc" and shows the bar.
// Its label reads "value of maximum": the maximum is the number of pictures
// (or entries) the step goes through, the value the number gone through.
// A command's run on a folder other than the open one says before it what
// counts where ("Make pages in Trip: 200 of 600"; see CountedCommand).
void FixMaxProgress(int maximum);
// Sets the bar's value; does not give way.
void FixValueProgress(int value);
// Sets the value to 0, drops the words and hides the bar.
void FixNullProgress();

// The command the calling fiber's run works for, from the making of this
// to its end: what the fiber counts on the bar is that command's, in the
// folder its run holds (RunContext). The guard of a command's run names it
// (ZuvuroErreurs::Guard); nothing is named on the main context, whose
// counts are the open folder's.
class CountedCommand {
  public:
    explicit CountedCommand(const QString &command);
    ~CountedCommand();
    CountedCommand(const CountedCommand &) = delete;
    CountedCommand &operator=(const CountedCommand &) = delete;

  private:
    bool named_ = false;
};
// The words before the calling fiber's count: its command and the folder
// its run works in while that is not the open folder; empty otherwise.
QString CountedWork();

void FixWindowName(const QString &title);
void SetTheDocWindowModified(bool modified);

} // namespace ZuvuroInterface
