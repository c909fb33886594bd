#pragma once
#include "batch/BatchWorker.h"

// The slideshow movie: every picture of the folder stands still for the
// chosen time and a cross-fade leads to the next, at 24 frames per second,
// in "<folder name>.mov" inside the folder "Movies" of the picture folder.
// The compression is asked for first (Cancel gives a movie without frames).
// A file that does not open as a picture is left out of the movie and named
// at the end. The finished movie is opened in its default application.
// Started by ZuvuroInterface::MakeQuicktime.
class MakeMovie : public BatchWorker {
  public:
    // The name the command table and the starters know the worker by.
    static constexpr char WorkerName[] = "MakeMovie";

    static constexpr int kFramesPerSecond = 24;
    // Frames each picture stands for, from the duration row of the settings.
    static int StillFrames(int durationRow);
    // Transition frames from the settings' text ("" or "0": none).
    static int TransitionFrames(const QString &framesPerEffect);

  protected:
    void Event_Run() override;
    static QString EventTitle();
    static QString EventDescription();
};
