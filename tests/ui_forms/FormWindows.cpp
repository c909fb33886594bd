/*
 * Makes windows from form tables on request and records the controls their forms laid down. The
 * case list holds factories, so no window exists until a test calls one, after the fixture has set
 * up its folders, settings and answerers. Build installs a watcher, goes through Open, and takes
 * its dumps inside the watcher's callback, while the window is still being made. The watcher,
 * sinks, language and settings are shared by the whole process, so each test sets them afresh.
 */
#include "tests/ui_forms/FormWindows.h"

#include "batch/CompressionDialog.h"
#include "core/host/Questions.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/LocalizedText.h"
#include "framework/graphics/Picture.h"
#include "framework/threads/Thread.h"
#include "framework/ui/Window.h"
#include "tests/support/FormDump.h"
#include "tests/support/GuiHarness.h"
#include "ui/browser/DialogPrev.h"
#include "ui/drawer/Editor.h"
#include "ui/drawer/FloatSettings.h"
#include "ui/prefs/About.h"
#include "ui/prefs/Assistant.h"
#include "ui/prefs/WindowPrefs.h"
#include "ui/preview/PreviewHTML.h"
#include "ui/viewer/ContrastDialog.h"
#include "ui/viewer/DialogCrop.h"
#include "ui/viewer/DialogFullPreview.h"
#include "ui/viewer/SizeDialog.h"
#include "ui/viewer/ZoomWindow.h"

#include <QDir>

namespace FormWindows {

namespace {

// Upcasts the concrete reference, so that each factory lambda returns Ref<Window> whatever window
// it makes.
template <class W> Ref<Window> Made(Ref<W> w) {
    return w;
}

// The flag must match the one passed to EditorWindow::Table in the same case, or the table would
// describe another form than the window built.
Ref<Window> MadeEditor(bool oneLine) {
    auto editor = std::make_shared<EditorWindow>(oneLine);
    editor->Create();
    return Ref<Window>(std::static_pointer_cast<Window>(editor));
}

} // namespace

// Filled on the first call, so suites in other source files can use it without depending on the
// order of static initialisation. A case that gives no fifth member has an empty options function.
const std::vector<Case> &All() {
    static const std::vector<Case> cases = {
        {"Browser", "DialogPrev", [] { return Made(DialogPrev()); }, &DialogPrevWindow::Table},
        {"Drawer", "FloatSettings", [] { return Made(FloatSettings()); },
         &FloatSettingsWindow::Table, [] { return FloatSettings()->Options(); }},
        {"Editor", "Editor", [] { return MadeEditor(false); },
         [] { return EditorWindow::Table(false); }},
        {"EditorLine", "EditorLine", [] { return MadeEditor(true); },
         [] { return EditorWindow::Table(true); }},
        {"Preview", "PreviewHTML", [] { return Made(PreviewHTML()); }, &PreviewHTMLWindow::Table},
        {"Preferences", "WindowPrefs", [] { return Made(WindowPrefs()); },
         &WindowPrefsWindow::Table},
        {"Assistant", "Assistant", [] { return Made(Assistant()); }, &AssistantWindow::Table},
        {"About", "about", [] { return Made(about()); }, &AboutWindow::Table},
        {"Viewer", "DialogFullPreview", [] { return Made(DialogFullPreview()); },
         &DialogFullPreviewWindow::Table},
        {"Magnifier", "ZoomWindow", [] { return Made(ZoomWindow()); }, &ZoomWindowWindow::Table},
        {"SizeSheet", "SizeDialog", [] { return Made(SizeDialog()); }, &SizeDialogWindow::Table},
        {"CanvasSheet", "DialogCrop", [] { return Made(DialogCrop()); }, &DialogCropWindow::Table},
        {"ContrastSheet", "ContrastDialog", [] { return Made(ContrastDialog()); },
         &ContrastDialogWindow::Table},
        {"CompressionDialog", "MovieCompression",
         [] {
             auto d = std::make_shared<CompressionDialog>();
             d->Create();
             return Ref<Window>(std::static_pointer_cast<Window>(d));
         },
         &CompressionDialog::Table},
    };
    return cases;
}

void Program::SetUp() {
    ASSERT_TRUE(dir.isValid());
    for (const char *sub : {"home", "data", "config"})
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QString::fromLatin1(sub))));
    // Set before the defaults and before a window is made, so that paths looked up through these
    // variables fall inside the temporary folder.
    qputenv("HOME", dir.filePath("home").toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    KillAllThreads();
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroStrings::Dirty = false;
    ZuvuroFichiers::SelectedFolder = nullptr;
    // The picture sheets open on the shown picture.
    ZuvuroStrings::PicPreview = NewPicture(640, 480);
    // Alerts are collected as text: heading "A" with explanation "B" becomes "A|B".
    ZuvuroErreurs::SetAlertSink([this](const QString &heading, const QString &explanation) {
        alerts << heading + "|" + explanation;
    });
    ZuvuroErreurs::SetNotificationSink([](const QString &, const QString &, const QString &) {});
    ZuvuroInterface::SetQuestionAnswerer([](const ZuvuroInterface::Question &) { return -1; });
}

void Program::TearDown() {
    // Build removes its watcher itself, but an exception thrown while the window is made would
    // skip that and leave a callback referring to dead locals.
    Window::SetBuildWatcher(nullptr);
    // A case that changed a setting left the document modified; nothing is
    // left to ask about when the windows close.
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroStrings::Dirty = false;
    // EXPECT, not ASSERT, so the rest of the cleanup still runs when a window stays open.
    EXPECT_TRUE(TestSupport::CloseAllWindows());
    KillAllThreads();
    ZuvuroStrings::PicPreview = nullptr;
    Localization::SetLanguage("en");
}

// The language is set first because the window takes its texts while it is made.
Ref<Window> Program::Open(const Case &c, const QString &language) {
    Localization::SetLanguage(language);
    return c.make();
}

Built Program::Build(const Case &c, const QString &language) {
    Built seen;
    bool watched = false;
    // The name filter skips other windows built along the way. If the named one is built twice,
    // the later dump replaces the earlier.
    Window::SetBuildWatcher([&](Window &w) {
        if (w.Name() != QLatin1String(c.windowName))
            return;
        watched = true;
        seen.dump = TestSupport::FormDump(w);
        seen.keyboard = TestSupport::KeyboardOrder(w);
    });
    Ref<Window> w = Open(c, language);
    Window::SetBuildWatcher(nullptr);
    // ASSERT would not compile here, since it returns nothing from a function that has a result.
    EXPECT_TRUE(watched) << "no window " << c.windowName << " was built";
    if (w)
        w->Close(true);
    return seen;
}

} // namespace FormWindows
