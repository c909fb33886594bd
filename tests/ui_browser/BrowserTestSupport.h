#pragma once
#include "framework/core/Ref.h"
#include "ui/browser/DialogPrev.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

// The browser window's tests: a home, data and configuration folder of their
// own in a temporary folder (the Trash is $XDG_DATA_HOME/Trash), a fixture
// folder of five pictures with their descriptions, alerts and questions
// recorded instead of shown.
namespace BrowserTest {

class Fixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

  public:
    QString Root() const { return dir.path(); }
    QString Home() const { return Root() + "/home"; }
    QString DataHome() const { return Root() + "/data"; }
    QString ConfigHome() const { return Root() + "/config"; }
    // The fixture folder (ending with "/"): a.jpg, b.jpg, c.png, d.jpg and
    // e.jpg, described "one" to "five".
    QString Photos() const { return Home() + "/Photos/"; }
    QString Photo(const QString &name) const { return Photos() + name; }

    // Opens the fixture folder through the folder browser and waits for
    // the reader; the window with its list filled.
    Ref<DialogPrevWindow> OpenPhotos();
    // Waits until no reader runs, the folder tree has walked to the folder
    // and the list holds count rows.
    bool WaitForList(int count);
    // The names the list shows (column 1) and the image list's, in order.
    QStringList ListNames() const;
    QStringList ItemNames() const;
    // The descriptions file, line by line.
    QStringList DescriptionLines() const;

    // What a user sees at a first start (no frame stored: the preferences'
    // defaults, the drawer shown), with the program's words in language,
    // once a folder of camera photos is open and its landscape photo shown.
    struct FirstStart {
        Ref<DialogPrevWindow> window;
        int previewWidth = 0; // of the canvas, less what the drawer covers of it
        int shownWidth = 0;   // of the landscape photo in it
        QStringList cut;      // the names and descriptions the list shows cut
        QString sizes;        // the caption's pixel size, file size and scale
        QStringList caption;  // the caption's lines as the canvas draws them
    };
    FirstStart OpenAtFirstStart(const char *language);

    QTemporaryDir dir;
    QStringList alerts;      // "heading|explanation"
    QStringList questions;   // the explanation of each question asked
    std::deque<int> answers; // given in turn; -1 (Cancel) when none is left
};

} // namespace BrowserTest
