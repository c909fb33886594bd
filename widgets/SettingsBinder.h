#pragma once
#include "core/settings/SettingsRegistry.h"
#include "framework/forms/Form.h"

#include <QSet>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class Control;

// The one link between a window's controls and the settings their form rows
// name (FormRow::Setting). Every window that shows settings keeps one: it
// fills the controls from the registry, writes what the user changes through
// SettingsRegistry::Assign, and follows the changes others make.
//
//   binder_ = std::make_unique<SettingsBinder>(SettingsBinder::Writes::AtOnce);
//   options.Bind = [this](Window &, ::Control &c, const FormRow &row) { binder_->Bind(c, row); };
//   Forms::BuildControls(*this, Table().Rows, options);
//   binder_->FillAll();
//   follow_ = binder_->Follow([this](const QString &name) { ... refill ... });
//
// How a control stands for its setting (SettingEncoding):
//   check box, radio button  the Boolean (or an Integer other than 0), Inverse negated;
//   edit field              the text; an Integer as its decimal text, read back as
//                           the whole number the text begins with (the registry's
//                           conversion), within the bounds the window gives;
//   pop-up menu             the row through the encoding (RowWord: its word; a
//                           Boolean: row 1 for true), no row for a value no row shows;
//   tab panel               the page shown; a stored page it lacks shows page 0;
//   canvas                  nothing to fill: it is redrawn, its paint reads the setting.
// Rows marked Custom or NamedRow are the window's own to fill and store; the
// binder only follows their settings (and redraws their canvases).
class SettingsBinder {
  public:
    enum class Writes {
        AtOnce, // every change of a control is assigned as it happens
        OnSave, // changes wait for Save (a window with Save and Cancel)
    };

    struct Hooks {
        // True while the window changes its controls itself: a change then
        // writes nothing (the binder's own fills are always quiet).
        std::function<bool()> Quiet;
        // The range a number typed into the control is kept within.
        std::function<std::optional<std::pair<int, int>>(const ::Control &)> Bounds;
        // After a change of the control was assigned (AtOnce).
        std::function<void(::Control &)> Written;
        // After the control was filled.
        std::function<void(::Control &)> Filled;
    };

    explicit SettingsBinder(Writes writes, Hooks hooks = {});
    SettingsBinder(const SettingsBinder &) = delete;
    SettingsBinder &operator=(const SettingsBinder &) = delete;

    // FormOptions::Bind: binds the control to its row's setting. Its change
    // listener runs before the window's own handler, so that the handler
    // sees the new value stored. A row without a setting of the registry is
    // left alone; a row naming a setting the registry lacks is a fault of
    // the table and throws.
    void Bind(::Control &control, const FormRow &row);
    // A setting the window shows by its own means (a label, a fit), followed
    // like those of its controls.
    void Watch(const QString &setting);

    // Fills every bound control from the settings, in the order of the rows;
    // the controls' handlers run as for a change made in code.
    void FillAll();
    // The same, leaving out the controls named (filled later by the window).
    void FillAllBut(const QStringList &names);
    // Fills the bound control of that name (and index); false when none.
    bool Fill(const QString &name, int index = -1);
    // Fills the controls that show the setting.
    void FillSetting(const QString &setting);

    // OnSave: assigns the setting of every control filled since the window
    // opened, in the order of the rows. A control that was never filled
    // stores nothing, so that a fill that stopped part-way cannot flip the
    // settings it never showed.
    void Save();

    // Whether a bound control, or Watch, shows the setting.
    bool Shows(const QString &setting) const;
    // True while the binder assigns (its own changes come back as Changed).
    bool Writing() const { return writing_ > 0; }

    // Calls follow with the name after each change of a setting the window
    // shows that the binder did not make itself, and after every reload
    // (SettingsRegistry::Reloaded).
    [[nodiscard]] SettingsRegistry::Subscription
    Follow(std::function<void(const QString &name)> follow) const;

  private:
    struct Binding {
        ::Control *Control;
        QString Name;
        int Index;
        FormSetting Setting;
        const SettingsRegistry::Row *Row;
        bool Own; // Custom or NamedRow: the window's own
    };

    void FillOne(Binding &b);
    void Store(const Binding &b);
    void Changed(const Binding &b);

    Writes writes_;
    Hooks hooks_;
    std::vector<Binding> bound_;
    QSet<QString> watched_;
    QSet<const ::Control *> filled_;
    int filling_ = 0;
    int writing_ = 0;
};
