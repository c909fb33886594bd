#pragma once
#include "framework/core/Ref.h"
#include "framework/threads/Thread.h"

#include <QString>

class FolderItem;

// Copies the chosen home button from the decoration
// library into the site's files folder, under the name the pages use.
// Started by the make-pages command beside the make-all worker; nothing
// waits for it.
class CopyHome : public Thread {
  public:
    // The name the command table and the starters know the worker by.
    static constexpr char WorkerName[] = "CopyHome";

    Ref<FolderItem> MyImagesFolder; // the picture folder the site is made for

  protected:
    void Event_Run() override;
};
