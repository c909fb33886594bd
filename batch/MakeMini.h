#pragma once
#include "batch/BatchWorker.h"

// The thumbnail worker: writes a reduced JPEG of every picture and movie of
// the folder into its thumbnails folder and, for the folder open in the
// browser window, records the thumbnails in the image list and marks them as
// available. Started by ZuvuroInterface::MakeThumbs.
class MakeMini : public BatchWorker {
  public:
    // The name the command table and the starters know the worker by.
    static constexpr char WorkerName[] = "MakeMini";

  protected:
    void Event_Run() override;
    static QString EventTitle();
    static QString EventDescription();
};
