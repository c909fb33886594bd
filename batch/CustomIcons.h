#pragma once
#include "batch/BatchWorker.h"

#include <QByteArray>

class Picture;

// Custom file icons. A file's custom icon is an 'icns' resource of id -16455
// in its resource fork (the AppleDouble companion "._name") together with the
// kHasCustomIcon flag of its Finder info, as the original system keeps it.
namespace BatchTools {

constexpr int kCustomIconResourceID = -16455;
constexpr int kHasCustomIcon = 0x0400;

// An icon family made from a picture: the 128 x 128 and 32 x 32 members (and
// the 1-bit ones), each the picture fitted into the square, with an opaque
// mask.
QByteArray MakeIconFamily(const Picture &picture);

// Attaches the family as the file's custom icon; 0 on success, else an error
// code (negative, in the classic codes: -43 the file is missing, -36 the fork
// could not be written, -39 a fork that cannot be read is left as it is).
int AddCustomIcon(const Ref<FolderItem> &file, const QByteArray &family);
// Takes the custom icon away (resource and flag); 0 on success or when there
// was none.
int RemoveCustomIconFromFile(const Ref<FolderItem> &file);

} // namespace BatchTools

// Gives every file of the work list a custom icon made from its own picture.
// Started by ZuvuroInterface::MakeAddIcons.
class MakeIconsNew : public BatchWorker {
  public:
    // The name the command table and the starters know the worker by.
    static constexpr char WorkerName[] = "MakeIconsNew";

  protected:
    void Event_Run() override;
    static QString EventTitle();
    static QString EventDescription();
};

// Takes the custom icon away from every file of the work list. Started by
// ZuvuroInterface::MakeRemoveIcons.
class EraseIcons : public BatchWorker {
  public:
    // The name the command table and the starters know the worker by.
    static constexpr char WorkerName[] = "EraseIcons";

  protected:
    void Event_Run() override;
    static QString EventTitle();
    static QString EventDescription();
};
