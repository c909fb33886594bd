#pragma once
#include "core/settings/SettingsRegistry.h"
#include "framework/core/Ref.h"
#include "framework/forms/FormWindow.h"
#include "framework/ui/Window.h"
#include "ui/preview/PreviewPage.h"

#include <QElapsedTimer>
#include <QString>

class EditField;
class PreviewWebView;
class SmartSplitter;

// The floating HTML preview: the first index page of the open source folder,
// rendered above a divider bar and as its exact text below it (the text pane
// starts collapsed; drag the bar up to see it). Its place and size are kept
// in the preferences.
//
// The page is rebuilt when the shell asks (RefreshAll, through
// Host().RefreshHTMLPreview()), after every change the settings registry
// tells of, reloads included, that PreviewRule says the page shows, and
// after every change of the image list (a reader's, which ends with a
// reload, once it has ended). The changes of one turn of the event loop, and
// a request of the shell in the same turn, give a single rebuild. A change
// is shown at once, and so is one that follows a rebuild closely; in a run
// of such changes (a worker telling of each picture it changed) the next
// rebuild waits kShare times as long as the last one took, so that the
// preview leaves the program most of its time.
class PreviewHTMLWindow : public FormWindow {
  public:
    EditField *EditFieldHTML = nullptr;
    PreviewWebView *Viewer = nullptr; // the control "HTMLViewer"
    SmartSplitter *SmartSplitter1 = nullptr;
    QString s; // the page shown

    static FormTable Table();
    FormTable Form() const override { return Table(); }

    // Rebuilds the page and shows it in both panes, the title becoming the
    // page title. Without a source folder (a new document) both panes are
    // empty and the title is the untitled document's; when the folder is gone or
    // the build fails, the title and both panes keep what they showed. The page is built apart
    // and shown whole at the end; a request that comes while a rebuild runs
    // (from a cooperative thread) runs once more after it, never inside it.
    void RefreshAll();
    // A rebuild at the next turn of the event loop, or once the wait after
    // the last one is over, unless one runs first.
    void RequestRefreshAll();
    static constexpr int kShare = 3;
    // Rebuilds attempted, for the tests' counting, and whether one is asked
    // for or under way, for their waiting.
    int RebuildCount() const { return rebuilds_; }
    bool RebuildWaiting() const { return pending_ || building_; }

  protected:
    void CreateControls() override;
    void Event_Open() override;
    void Event_Moved() override;
    void Event_Resized() override;
    bool Event_CancelClose(bool appQuitting) override;
    void Event_EnableMenuItems() override;

  private:
    void RebuildOnce();
    void ShowNoPage();
    bool EditCopy_Action();
    bool EditSelectAll_Action();
    PreviewPage page_;
    bool building_ = false;
    bool again_ = false;
    bool pending_ = false;
    int rebuilds_ = 0;
    QElapsedTimer sinceRebuild_; // since the last rebuild ended
    qint64 lastRebuildMs_ = 0;
    int closeRequests_ = 0; // in a row, each within the wait after a rebuild
    SettingsRegistry::Subscription settings_;
    Notices::Subscription list_;
};

// The single preview window, made (and so shown) when none exists.
Ref<PreviewHTMLWindow> PreviewHTML();
// The window when it exists, without making it.
Ref<PreviewHTMLWindow> PreviewHTMLIfAny();

namespace ZuvuroInterface {
// What the shell's RefreshHTMLPreview does: while the preview is meant to be
// shown (ZuvuroStrings::ShowPreviewWindow), the window, made when needed,
// rebuilds its page.
void RefreshHTMLPreviewWindow();
} // namespace ZuvuroInterface
