/*
 * Answers the code under test in place of the real windows: most calls just store their arguments
 * or add to a counter in public fields, which a test reads afterwards and clears with Reset. One
 * static host serves the whole run, so what one test leaves in it is still there for the next
 * unless Reset is called. MainWindow alone makes something real, a hidden window kept until
 * CloseWindow or the end of the run.
 */
#include "TestHost.h"

#include "core/settings/ZuvuroFichiers.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/Window.h"

#include <QAction>
#include <QMainWindow>
#include <gtest/gtest.h>

namespace TestSupport {

namespace {

// Never shown: sheets and dialogs attach to it.
class StandInBrowser : public Window {
  protected:
    void Layout() override {
        SetName(QStringLiteral("DialogPrev"));
        SetVisible(false);
    }
};

// A null slot becomes an empty string instead of being skipped, so positions match the source: a
// null slot followed by /a gives "" and "/a".
QStringList Shown(const std::vector<Ref<FolderItem>> &list) {
    QStringList out;
    for (const Ref<FolderItem> &slot : list)
        out << (slot ? slot->AbsolutePath() : QString());
    return out;
}

// Installed before the first test, once QApplication exists (the stand-in
// window is only made when first asked for).
class Installer : public ::testing::Environment {
  public:
    void SetUp() override { InstallHostServices(&TheTestHost()); }
    // The stand-in window goes while the application object still exists:
    // later, its widgets could no longer be deleted.
    void TearDown() override { TheTestHost().CloseWindow(); }
};
// GoogleTest owns the environment and deletes it; the pointer exists only so that the registration
// runs during static initialisation.
const auto *const installer = ::testing::AddGlobalTestEnvironment(new Installer);

} // namespace

TestHost &TheTestHost() {
    static TestHost host;
    return host;
}

void TestHost::Reset() {
    ProgressMaximum = ProgressValue = ProgressSteps = 0;
    ProgressMaxima.clear();
    ProgressShown = Modified = false;
    Title.clear();
    ProgressWork.clear();
    SettingsWindowRefreshes = HTMLPreviewRefreshes = PictureRefreshes = 0;
    InitWindows.clear();
    RecentDocuments.clear();
    RecentFolders.clear();
    SentCommands.clear();
    CommandAnswer = true;
    CommandRefusal.clear();
    PictureListFocused = 0;
}

void TestHost::FixMaxProgress(int maximum) {
    ProgressMaximum = maximum;
    ProgressMaxima.push_back(maximum);
    ProgressShown = true;
}

// Counts calls, not distinct values: 3 set twice makes two steps.
void TestHost::FixValueProgress(int value) {
    ProgressValue = value;
    ++ProgressSteps;
}

// The maxima and the step count survive, so a test can still check a run after its bar is gone.
void TestHost::FixNullProgress() {
    ProgressValue = 0;
    ProgressWork.clear();
    ProgressShown = false;
}

void TestHost::FixWindowName(const QString &title) {
    Title = title;
}

void TestHost::SetTheDocWindowModified(bool modified) {
    Modified = modified;
}

Ref<Window> TestHost::MainWindow() {
    // A window that the code under test has closed is replaced too, not handed out again.
    if (!window_ || window_->IsClosed()) {
        window_ = MakeRef<StandInBrowser>();
        window_->Create();
    }
    return window_;
}

void TestHost::CloseWindow() {
    if (window_)
        window_->Close();
    window_ = nullptr;
}

void TestHost::FocusPictureList() {
    ++PictureListFocused;
}

void TestHost::ResizeThenRefreshPicture() {
    ++PictureRefreshes;
}

void TestHost::RefreshSettingsWindow() {
    ++SettingsWindowRefreshes;
}

void TestHost::RefreshHTMLPreview() {
    ++HTMLPreviewRefreshes;
}

void TestHost::InitWindow(bool keep) {
    InitWindows << keep;
}

void TestHost::ShowRecentDocuments() {
    RecentDocuments = Shown(ZuvuroFichiers::LastFile);
}

void TestHost::ShowRecentFolders() {
    RecentFolders = Shown(ZuvuroFichiers::LastFolder);
}

bool TestHost::SendCommand(const QString &eventClass, const QString &eventID,
                           const QHash<QString, QString> &params, QString *why) {
    QString sent = eventClass + QLatin1Char('/') + eventID;
    QStringList keys = params.keys();
    // QHash has no fixed order; sorting makes the record repeatable. "----" sorts before letters
    // and digits, so the path comes first: class "c", ID "o", "----" = "/a" and KEY = "1" give
    // "c/o /a [KEY=1]".
    keys.sort();
    for (const QString &key : keys)
        sent += key == QLatin1String("----")
                    ? QLatin1Char(' ') + params.value(key)
                    : QStringLiteral(" [%1=%2]").arg(key, params.value(key));
    SentCommands << sent;
    // A refused send has been recorded as well by now; a successful one clears the caller's text.
    if (why)
        *why = CommandAnswer ? QString() : CommandRefusal;
    return CommandAnswer;
}

} // namespace TestSupport
