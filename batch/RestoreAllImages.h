#pragma once
#include "batch/BatchWorker.h"

namespace ZuvuroFichiers {
class BackupKeeper;
}

// Restoring the originals: every picture with a namesake in the originals
// folder gets it back. The backup takes the picture's place in one step (a
// rename over it, or across file systems a complete copy renamed over it),
// so the picture is never missing. The originals folder goes when it is left
// empty. A backup of another kind (photo.png, which make pages or the
// watermark replaced by photo.jpg) takes the JPEG's place. A picture that is
// not the one the program made of its namesake backup (nor a copy of it) is
// another picture that took the name: it keeps its place, the backup stays,
// and the run names both. Started by ZuvuroInterface::MakeRestoreAll.
class RestoreAllImages : public BatchWorker {
  public:
    // The name the command table and the starters know the worker by.
    static constexpr char WorkerName[] = "RestoreAllImages";

  protected:
    void Event_Run() override;
    static QString EventTitle();
    static QString EventDescription();

  private:
    void RestoreOne(const Ref<FolderItem> &p, const Ref<FolderItem> &originals,
                    ZuvuroFichiers::BackupKeeper &kept);
    void BringBackOtherKind(const Ref<FolderItem> &p, const Ref<FolderItem> &originals,
                            ZuvuroFichiers::BackupKeeper &kept);
};

namespace BatchTools {
// Puts backup in picture's place, with backup's companion and Finder info;
// backup leaves its folder. picture keeps its former content when anything
// fails. Answers whether the backup took the place.
bool ReplaceWithBackup(const Ref<FolderItem> &picture, const Ref<FolderItem> &backup);
} // namespace BatchTools
