#pragma once
#include "core/settings/SettingsRegistry.h"
#include "framework/core/Ref.h"
#include "framework/forms/FormWindow.h"
#include "framework/ui/Window.h"
#include "ui/preview/PreviewPage.h"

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
// Host().RefreshHTMLPreview()) and after every change the settings registry
// tells of, reloads included, that PreviewRule says the page shows; the
// changes of one turn of the event loop, and a request of the shell in the
// same turn, give a single rebuild.
class PreviewHTMLWindow : public FormWindow {
  public:
    EditField *EditFieldHTML = nullptr;
    PreviewWebView *Viewer = nullptr; // the control "HTMLViewer"
    SmartSplitter *SmartSplitter1 = nullptr;
    QString s; // the page shown

    static FormTable Table();
    FormTable Form() const override { return Table(); }

    // Rebuilds the page and shows it in both panes, the title becoming the
    // page title. Without a source folder, or when the build fails, the
    // title and both panes keep what they showed. The page is built apart
    // and shown whole at the end; a request that comes while a rebuild runs
    // (from a cooperative thread) runs once more after it, never inside it.
    void RefreshAll();
    // A rebuild at the next turn of the event loop, unless one runs first.
    void RequestRefreshAll();
    // Rebuilds attempted, for the tests' counting.
    int RebuildCount() const { return rebuilds_; }

  protected:
    void CreateControls() override;
    void Event_Open() override;
    void Event_Moved() override;
    void Event_Resized() override;
    bool Event_CancelClose(bool appQuitting) override;
    void Event_EnableMenuItems() override;

  private:
    void RebuildOnce();
    bool EditCopy_Action();
    bool EditSelectAll_Action();
    PreviewPage page_;
    bool building_ = false;
    bool again_ = false;
    bool pending_ = false;
    int rebuilds_ = 0;
    SettingsRegistry::Subscription settings_;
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
