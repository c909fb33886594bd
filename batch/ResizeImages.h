#pragma once
#include "batch/BatchWorker.h"

// Resizing all pictures: each picture is first copied into the originals
// folder (when backups are on and no backup of its name is there yet), then
// written again as a JPEG of the chosen size under its name body and ".jpg".
// A picture whose backup could not be made, or whose JPEG name belongs to
// another file, is left as it is. Started by ZuvuroInterface::MakeResize.
class ResizeImages : public BatchWorker {
  public:
    // The name the command table and the starters know the worker by.
    static constexpr char WorkerName[] = "ResizeImages";

  protected:
    void Event_Run() override;
    static QString EventTitle();
    static QString EventDescription();
};
