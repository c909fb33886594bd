#pragma once
#include "core/settings/SettingsRegistry.h"
#include "framework/forms/FormBuilder.h"
#include "framework/forms/FormWindow.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Separator.h"
#include "framework/ui/Window.h"
#include "ui/drawer/FoldersPage.h"
#include "ui/drawer/HtmlPage.h"
#include "ui/drawer/ImagePage.h"
#include "ui/drawer/IndexPage.h"
#include "ui/drawer/MoviePage.h"
#include "ui/drawer/PluginsPage.h"
#include "ui/drawer/ToolsPage.h"
#include "ui/drawer/WatermarkPage.h"
#include "widgets/SettingsBinder.h"

#include <QSet>
#include <memory>

class PopupMenu;
class PagePanel;

// The page buttons above the page panel: member p shows page p.
class FloatSettingsBevelSettings : public BevelButton {
  public:
    using BevelButton::BevelButton;
};

// The lines that close each page; member 8 lies outside the pages.
class FloatSettingsSeparatorSettings : public Separator {
  public:
    using Separator::Separator;
};

// The settings drawer: every gallery setting on eight pages, with the page
// buttons above them, the reveal bar naming the open folder and the
// settings-set bar below. It is a tool window attached beside the browser
// window.
class FloatSettingsWindow : public FormWindow {
  public:
    FloatSettingsWindow();
    ~FloatSettingsWindow() override;

    // True while the drawer fills its own controls, so that the change
    // events this raises write nothing back.
    bool WarmingUp() const { return warmingUp_ > 0; }

    // Fills every control from the settings.
    void ShowSettings();

    // The form: the window's properties and its 217 controls.
    static FormTable Table();
    FormTable Form() const override { return Table(); }
    // The builder's options: the catalogue, the interface pictures and the
    // settings binding that carries the change rule.
    FormOptions Options() override;
    // What binds the controls to their settings.
    SettingsBinder &Binder() { return *binder_; }

    // Marks the document modified and puts the settings-set bar on its
    // custom row.
    void MakeSettingsWindowModified(bool modified);

    void BevelSettings_Action(int index);
    void PopupSettings_Change();
    void BevelSaveSettings_Action();
    void BevelRemoveSettings_Action();
    void BevelRemoveSettings_Open();
    void BevelReveal_Action();

    // The window's parts: its pages, which answer their controls' events.
    FoldersPage Folders{*this};
    HtmlPage Html{*this};
    ImagePage Image{*this};
    IndexPage Index{*this};
    MoviePage Movie{*this};
    PluginsPage Plugins{*this};
    ToolsPage Tools{*this};
    WatermarkPage Watermark{*this};

  protected:
    // The form's controls, then the binder's watch of the colour wells.
    void CreateControls() override;
    bool Event_CancelClose(bool appQuitting) override;

  private:
    friend class WarmingUpScope;
    void UpdateSettingsInterfaceFromVars();
    void RefillAll();
    void LoadSettingsFiles();
    void RefillSettingsBar();
    bool RowIsUsers(int row) const;
    void ShowPage(int page);
    void UpdateRevealBar();
    void BindEnablingRules(::Control &control);
    void ControlWritten(::Control &control);
    void ControlFilled(::Control &control);
    void SettingChanged(const QString &name);
    void RefillChangedSettings();
    void RepaintSwatches();

    int warmingUp_ = 0;
    bool refillPending_ = false;
    std::unique_ptr<SettingsBinder> binder_;
    SettingsRegistry::Subscription following_;
    // Settings others changed, refilled at the next turn of the event loop.
    QSet<QString> changed_;
};

// Sets the drawer's warming-up state for its lifetime; a failure inside
// restores it as well.
class WarmingUpScope {
  public:
    explicit WarmingUpScope(FloatSettingsWindow &w) : w_(w) { ++w_.warmingUp_; }
    ~WarmingUpScope() { --w_.warmingUp_; }
    WarmingUpScope(const WarmingUpScope &) = delete;
    WarmingUpScope &operator=(const WarmingUpScope &) = delete;

  private:
    FloatSettingsWindow &w_;
};

// The single drawer, built (hidden) on first use.
Ref<FloatSettingsWindow> FloatSettings();
// True when the drawer exists and is shown; builds nothing.
bool FloatSettingsShown();
