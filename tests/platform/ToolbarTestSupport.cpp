/*
 * Gives each test a window with the browser toolbar, while XDG_CONFIG_HOME points to a temporary
 * folder. SetUp swaps the variable before Open builds anything, and TearDown closes the window
 * before putting it back. The look-ups search the native window that Open made, so they need an
 * open one.
 */
#include "tests/platform/ToolbarTestSupport.h"

#include "framework/ui/Toolbar.h"
#include "platform/toolbar/HIToolbar.h"
#include "platform/toolbar/HIToolbarModule.h"
#include "tests/support/GuiHarness.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

void ToolbarFixture::SetUp() {
    ASSERT_TRUE(config.isValid());
    savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
}

void ToolbarFixture::TearDown() {
    Close();
    qputenv("XDG_CONFIG_HOME", savedConfig);
}

Ref<HIToolbar> ToolbarFixture::Open() {
    Close();
    window = MakeRef<ToolbarWindow>();
    window->Create();
    toolbar = TestSupport::AttachBrowserToolbar(window.raw(), &clicks);
    // The toolbar fills itself once the event loop has run.
    TestSupport::ProcessEvents();
    return toolbar;
}

// Takes the toolbar down before its window and clears both references, so a second call finds
// nothing to destroy. Open and TearDown both count on that.
void ToolbarFixture::Close() {
    if (toolbar)
        toolbar->Destroy();
    toolbar = nullptr;
    if (window)
        window->Close();
    window = nullptr;
    TestSupport::ProcessEvents();
}

QString ToolbarFixture::ArrangementFile() const {
    return config.path() + QStringLiteral("/org.vignora.Vignora.plist");
}

QStringList ToolbarFixture::ShownIdentifiers() const {
    QStringList ids;
    auto *bar = window->NativeWindow()->findChild<QToolBar *>(QStringLiteral("HIToolbarMain"));
    if (!bar)
        return ids;
    for (QAction *action : bar->actions())
        ids << action->objectName();
    return ids;
}

QAction *ToolbarFixture::ActionOf(const QString &name) const {
    return window->NativeWindow()->findChild<QAction *>(TestSupport::ToolbarItemId(name));
}
