#pragma once
#include "ui/drawer/DrawerRules.h"

class BevelButton;
class FloatSettingsWindow;

// The Folders page: where the originals, the page assets, the skipped
// pictures, the thumbnails, the picture pages and the index pages go, and
// the first index page's name.
class FoldersPage {
  public:
    explicit FoldersPage(FloatSettingsWindow &window) : w_(window) {}

    static std::vector<ChangeRule> ChangeRules();

    // A "..." button beside a folder field: a folder chooser whose folder is
    // stored by its absolute path.
    void SelectFolder_Action(BevelButton &button);
    // The index page's name in the one-line editor.
    void BevelEditIndexName_Action();

  private:
    FloatSettingsWindow &w_;
};
