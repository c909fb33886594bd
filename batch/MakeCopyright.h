#pragma once
#include "batch/BatchWorker.h"
#include "core/images/BackupRecord.h"
#include "core/images/Watermark.h"

#include <QByteArray>

class Picture;
class PixelWriteBehind;

// The watermark: stamps the text MyCopyright (in the watermark font, size,
// colour and transparency) or the chosen watermark picture at one of seven
// places into every picture of the work list and writes it as a JPEG under
// its name body and ".jpg". With backups on, the unchanged file is first
// kept in the originals folder (unless a backup of its name is there). A
// picture that bears the very same mark already -- a run stopped part-way,
// or the same command twice -- is left as it is, so a run done again gives
// the pictures one run gives. Started by ZuvuroInterface::MakeAddCopyright.
class MakeCopyright : public BatchWorker {
  public:
    // The name the command table and the starters know the worker by.
    static constexpr char WorkerName[] = "MakeCopyright";

    QString MyCopyright;
    Ref<Picture> PicIn; // the picture being stamped

    // Draws the text mark or the picture mark into PicIn; failures pass on
    // (a missing watermark picture is a missing object).
    void GetCopyrightStringPicture();
    void GetCopyrightPicturePicture();

    // The mark as the settings say now: taken on the run's side, so that
    // the pictures can be stamped on the pixel pool. A picture mark that the
    // drawer has not loaded (a command from a script) is loaded by its name.
    using Mark = ZuvuroFichiers::Watermark;
    Mark CurrentMark() const;
    // The mark a picture file carries (empty for none).
    static QString MarkOf(const QString &path);
    // Pure pixel work: draws the mark into pic, as the drawer's preview does.
    static void Stamp(::Picture &pic, const Mark &mark);

  protected:
    void Event_Run() override;
    static QString EventTitle();
    static QString EventDescription();

  private:
    // A picture read, stamped and encoded on the pixel pool.
    struct Stamped {
        bool opened = false;
        bool marked = false; // it bears the mark already
        QString why;
        QByteArray jpeg;
        // The backup found for a picture that its stamped JPEG replaces, and
        // what it is to the picture.
        QString backup;
        ZuvuroFichiers::BackupBond bond = ZuvuroFichiers::BackupBond::None;
        // The file as it was read: another put in its place since is not
        // written over.
        ZuvuroFichiers::FileIdentity read;
    };
    // What the run keeps for its end: the pictures whose stamped version is
    // written behind it.
    struct Pass;
    void WriteStamped(Pass &pass, const Ref<FolderItem> &entry, const Stamped &stamped);
    void SetPNGAside(Pass &pass, const Ref<FolderItem> &place);
};
