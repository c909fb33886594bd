#pragma once
#include "framework/threads/Thread.h"

#include <QString>

// The folder reader: turns SelectedFolder into the image list, the source
// folder's pictures checked, then the skipped folder's unchecked, each with
// its line of the folder's descriptions file. It changes the list alone; the
// windows follow what the list tells them. Start it with MakeRef<ReadOrigin>()->Run(); it lives
// until its run ends.
//
// Only the latest reader fills the list: a reader takes its turn when it is
// made, and one that finds, when it starts or after giving way, that a later
// rebuild of the list was begun (another folder opened, a document read)
// stops there and leaves the list, the window and the progress bar to that
// one.
class ReadOrigin : public Thread {
  public:
    ReadOrigin();
    ~ReadOrigin() override;

  protected:
    void Event_Run() override;
    static QString EventTitle();
    static QString EventDescription();

  private:
    void ReadFolder();
    const int ticket_;
};
