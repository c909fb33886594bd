/*
 * Carries values both ways between a window's controls and the settings registry. Bind records one
 * Binding per form row and listens to the control's change event; from then on FillOne takes a
 * value from the registry to the control, and Store takes it back. The counters filling_ and
 * writing_ keep the two directions apart: a change raised by a fill is not stored, and an
 * assignment made here is not reported through Follow. Controls must be bound before they are
 * filled, and Save stores only what a fill has reached.
 */
#include "widgets/SettingsBinder.h"

#include "framework/core/Strings.h"
#include "framework/forms/SettingEncoding.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/TabPanel.h"

#include <algorithm>

namespace {

using SettingsRegistry::Value;

// Any value that is neither a Boolean nor an Integer counts as false, text included: 2 gives true,
// the text "true" gives false.
bool AsBoolean(const Value &value) {
    if (auto b = std::get_if<bool>(&value))
        return *b;
    if (auto i = std::get_if<int>(&value))
        return *i != 0;
    return false;
}

// Counts up while it lives; a failure inside counts down as well.
class Counting {
  public:
    // A count rather than a flag, because a handler run by one fill may start another; the inner
    // one's end must not end the outer one.
    explicit Counting(int &n) : n_(n) { ++n_; }
    ~Counting() { --n_; }
    Counting(const Counting &) = delete;
    Counting &operator=(const Counting &) = delete;

  private:
    int &n_;
};

// Turns the stored value into a row number. A word is looked up first, then a Boolean, then an
// Integer through the encoding; any other type leaves shown empty and so selects no row.
void ShowInPopup(PopupMenu &popup, const FormSetting &setting, const Value &value) {
    std::optional<int> shown;
    if (setting.Encoding == SettingEncoding::RowWord) {
        if (auto word = std::get_if<QString>(&value))
            shown = Forms::RowFromWord(setting.Words, *word);
        if (!shown)
            return; // an unknown word leaves the row shown
    } else if (auto b = std::get_if<bool>(&value)) {
        shown = *b ? 1 : 0;
    } else if (auto i = std::get_if<int>(&value)) {
        shown = Forms::RowFromSetting(setting.Encoding, *i, popup.ListCount());
    }
    // A stored value that no row shows (a file edited by hand) selects none.
    popup.SetListIndex(shown && *shown >= 0 && *shown < popup.ListCount() ? *shown : -1);
}

} // namespace

SettingsBinder::SettingsBinder(Writes writes, Hooks hooks)
    : writes_(writes), hooks_(std::move(hooks)) {}

void SettingsBinder::Bind(::Control &control, const FormRow &row) {
    const FormSetting &setting = row.Setting;
    if (setting.Name.isEmpty())
        return;
    // A name the registry lacks throws here, before anything is recorded. The row's address is
    // kept in the binding, so later fills and stores need no second lookup.
    const SettingsRegistry::Row *found = &SettingsRegistry::Named(setting.Name);
    const bool own = setting.Encoding == SettingEncoding::Custom ||
                     setting.Encoding == SettingEncoding::NamedRow;
    // The window's own rows are recorded too: FillOne still redraws their canvases, and Fill still
    // finds them by name.
    bound_.push_back({&control, row.Name, row.Index, setting, found, own});
    watched_.insert(setting.Name);
    if (own)
        return;
    // The listener keeps the index, not a pointer: a later Bind may make bound_ grow and move its
    // elements.
    const size_t at = bound_.size() - 1;
    auto changed = [this, at] { Changed(bound_[at]); };
    if (auto *check = dynamic_cast<CheckBox *>(&control))
        check->Action.Add(changed, ListenerOrder::BeforeHandler);
    else if (auto *radio = dynamic_cast<RadioButton *>(&control))
        radio->Action.Add(changed, ListenerOrder::BeforeHandler);
    else if (auto *field = dynamic_cast<EditField *>(&control))
        field->TextChange.Add(changed, ListenerOrder::BeforeHandler);
    else if (auto *popup = dynamic_cast<PopupMenu *>(&control))
        popup->Change.Add(changed, ListenerOrder::BeforeHandler);
    else if (auto *tabs = dynamic_cast<TabPanel *>(&control))
        tabs->Change.Add(changed, ListenerOrder::BeforeHandler);
}

void SettingsBinder::Watch(const QString &setting) {
    watched_.insert(setting);
}

void SettingsBinder::FillAll() {
    FillAllBut({});
}

// Names are compared without the index, so one name leaves out every control that shares it.
void SettingsBinder::FillAllBut(const QStringList &names) {
    for (Binding &b : bound_)
        if (!names.contains(b.Name))
            FillOne(b);
}

// Every match is filled, not just the first. True means that a binding was found, even if it is
// the window's own and FillOne left it alone.
bool SettingsBinder::Fill(const QString &name, int index) {
    bool any = false;
    for (Binding &b : bound_)
        if (b.Name == name && b.Index == index) {
            FillOne(b);
            any = true;
        }
    return any;
}

void SettingsBinder::FillSetting(const QString &setting) {
    for (Binding &b : bound_)
        if (b.Setting.Name == setting)
            FillOne(b);
}

void SettingsBinder::FillOne(Binding &b) {
    ::Control &control = *b.Control;
    // Tested before Own, so that a canvas the window paints itself is redrawn as well. It returns
    // before filled_ is touched, so Save passes it by.
    if (auto *canvas = dynamic_cast<Canvas *>(&control)) {
        canvas->Refresh();
        return;
    }
    if (b.Own)
        return;
    // Counts until the function returns, so the change events raised by the setters below, and
    // changes made by the Filled hook, end in Changed without being stored.
    Counting filling(filling_);
    const Value value = SettingsRegistry::Current(*b.Row);
    const bool inverse = b.Setting.Encoding == SettingEncoding::Inverse;
    if (auto *check = dynamic_cast<CheckBox *>(&control)) {
        // The comparison negates when inverse is true: a stored true under Inverse gives true !=
        // true, so the box is cleared. Store uses the same comparison to turn it back.
        check->SetValue(AsBoolean(value) != inverse);
    } else if (auto *radio = dynamic_cast<RadioButton *>(&control)) {
        // Selecting one of a group clears the others; a radio button
        // cannot be cleared alone, so false leaves the group as it is.
        if (AsBoolean(value) != inverse)
            radio->SetValue(true);
    } else if (auto *field = dynamic_cast<EditField *>(&control)) {
        field->SetText(SettingsRegistry::StoredText(value));
    } else if (auto *popup = dynamic_cast<PopupMenu *>(&control)) {
        ShowInPopup(*popup, b.Setting, value);
    } else if (auto *tabs = dynamic_cast<TabPanel *>(&control)) {
        const int page = std::holds_alternative<int>(value) ? std::get<int>(value) : 0;
        tabs->SetValue(page >= 0 && page < tabs->PanelCount() ? page : 0);
    } else {
        return;
    }
    // Reached only when the setter above did not throw; Save relies on this to skip controls that
    // never showed their setting.
    filled_.insert(&control);
    if (hooks_.Filled)
        hooks_.Filled(control);
}

void SettingsBinder::Changed(const Binding &b) {
    if (filling_ > 0 || writes_ == Writes::OnSave || (hooks_.Quiet && hooks_.Quiet()))
        return;
    Store(b);
}

void SettingsBinder::Store(const Binding &b) {
    ::Control &control = *b.Control;
    const bool inverse = b.Setting.Encoding == SettingEncoding::Inverse;
    std::optional<Value> value;
    if (auto *check = dynamic_cast<CheckBox *>(&control)) {
        value = check->Value() != inverse;
    } else if (auto *radio = dynamic_cast<RadioButton *>(&control)) {
        // Two radio buttons on one Boolean, the second Inverse, agree: with the first chosen they
        // yield true != false and false != true, both true.
        value = radio->Value() != inverse;
    } else if (auto *field = dynamic_cast<EditField *>(&control)) {
        // A number is held within the window's bounds, or else within the
        // registry's own, which the readers of files keep too.
        auto bounds = hooks_.Bounds ? hooks_.Bounds(control) : std::nullopt;
        if (!bounds && b.Row && b.Row->bounds && b.Row->type() == SettingsRegistry::Type::Integer)
            bounds = std::pair{b.Row->bounds->lowest, b.Row->bounds->highest};
        // With bounds 1 to 10, a typed 25 is stored as 10. The field itself is not rewritten and
        // still shows 25.
        if (bounds)
            value = std::clamp(Text::IntVal(field->Text()), bounds->first, bounds->second);
        else
            value = field->Text();
    } else if (auto *popup = dynamic_cast<PopupMenu *>(&control)) {
        const int chosen = popup->ListIndex();
        if (chosen < 0)
            return; // no row: the stored value was none of the rows and stays
        if (b.Setting.Encoding == SettingEncoding::RowWord) {
            const QString word = Forms::WordFromRow(b.Setting.Words, chosen);
            if (word.isEmpty())
                return;
            value = word;
        } else {
            value = Forms::SettingFromRow(b.Setting.Encoding, chosen);
        }
    } else if (auto *tabs = dynamic_cast<TabPanel *>(&control)) {
        value = tabs->Value();
    }
    if (!value)
        return;
    {
        // The inner block ends the count before the Written hook runs, so Follow still reports
        // settings which that hook changes.
        Counting writing(writing_);
        SettingsRegistry::Assign(*b.Row, *value);
    }
    if (writes_ == Writes::AtOnce && hooks_.Written)
        hooks_.Written(control);
}

// Calls Store directly, so neither the Quiet hook nor the OnSave check in Changed holds it back,
// and Written is not raised.
void SettingsBinder::Save() {
    for (const Binding &b : bound_)
        if (!b.Own && filled_.contains(b.Control))
            Store(b);
}

bool SettingsBinder::Shows(const QString &setting) const {
    return watched_.contains(setting);
}

SettingsRegistry::Subscription
SettingsBinder::Follow(std::function<void(const QString &name)> follow) const {
    // The listener uses this binder at each call, so the subscription must end before the binder
    // does.
    return SettingsRegistry::Listen([this, follow = std::move(follow)](const QString &name) {
        // A reload passes even while the binder writes, and without asking Shows, since its name
        // stands for no single setting.
        if (name == QLatin1String(SettingsRegistry::Reloaded) || (!Writing() && Shows(name)))
            follow(name);
    });
}
