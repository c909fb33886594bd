#pragma once
#include "framework/threads/Application.h"
#include "framework/ui/Window.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

class FolderItem;

// Readable texts in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}

namespace MenusTest {

// The application object of the tests: the menu commands of the program
// registered by item name, and a quit handler that only records.
class MenusApp : public Application {
  public:
    MenusApp();
    QStringList calls;
};

// A document window that serves some items itself, the way the browser
// window does: FileSave, FileNew (to show that the window comes first),
// WindowFloatSettings; its enabling event enables FileSave and sets the
// check of WindowFloatSettings.
class ServingWindow : public Window {
  public:
    QStringList calls;
    bool floatChecked = true;
    bool disableQuit = false;
    bool declineFileNew = false;

  protected:
    void Layout() override;
    void Event_Open() override;
    void Event_EnableMenuItems() override;
};

struct Alert {
    QString heading, explanation;
};

// Fresh lists, entries and settings; alerts collected instead of shown.
class Fixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    QString Path(const QString &relative) const { return dir.path() + "/" + relative; }
    // A file or folder under the test's folder, made on disk.
    Ref<FolderItem> MakeFile(const QString &name);
    Ref<FolderItem> MakeFolder(const QString &name);
    QStringList EntryTexts(const QString &arrayName) const;

    QTemporaryDir dir;
    std::vector<Alert> alerts;
};

} // namespace MenusTest
