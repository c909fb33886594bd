/*
 * Gives each test a clean model, its own preferences and a browser toolbar, then reads folders by
 * selecting one, starting the loader and waiting until no thread is left.
 */
#include "FolderReadTest.h"

#include "core/images/FolderLoader.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/threads/Thread.h"
#include "tests/support/BrowserToolbar.h"
#include "tests/support/GuiHarness.h"
#include "ui/browser/DialogPrev.h"

namespace ImagesTest {

void FolderReadTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    Reset(&alerts, &notices);
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ASSERT_TRUE(TestSupport::AttachBrowserToolbar(DialogPrev().raw()));
    TestSupport::ProcessEvents();
}

void FolderReadTest::TearDown() {
    KillAllThreads();
}

void FolderReadTest::Read(const QString &folder) {
    // LoadOrigin takes no argument, so the folder must be selected first.
    ZuvuroFichiers::SelectedFolder = Item(folder);
    ZuvuroInterface::LoadOrigin();
    ASSERT_TRUE(RunThreadsToEnd());
}

} // namespace ImagesTest
