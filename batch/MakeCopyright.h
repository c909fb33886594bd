#pragma once
#include "batch/BatchWorker.h"

class Picture;

// The watermark: stamps the text MyCopyright (in the watermark font, size,
// colour and transparency) or the chosen watermark picture at one of seven
// places into every picture of the work list and writes it as a JPEG under
// its name body and ".jpg". With backups on, the unchanged file is first
// kept in the originals folder (unless a backup of its name is there).
// Started by ZuvuroInterface::MakeAddCopyright.
class MakeCopyright : public BatchWorker {
  public:
    QString MyCopyright;
    Ref<Picture> PicIn; // the picture being stamped

    // Draw the text mark or the picture mark into PicIn; failures pass on
    // (a missing watermark picture is a missing object).
    void GetCopyrightStringPicture();
    void GetCopyrightPicturePicture();

    // The text size in points of a size code of the settings.
    static int TextSizeOfCode(int code);

  protected:
    void Event_Run() override;
    static QString EventTitle();
    static QString EventDescription();

  private:
    void StampOne(const Ref<FolderItem> &entry, const Ref<FolderItem> &originals, bool backups);
};
