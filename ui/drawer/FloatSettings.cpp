#include "ui/drawer/FloatSettings.h"

#include "core/host/HostServices.h"
#include "core/images/ImageList.h"
#include "core/settings/InterfacePictures.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/forms/FormBuilder.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PagePanel.h"
#include "framework/ui/PopupMenu.h"

namespace {

constexpr int PageCount = 8;

// The picture of a page button or of the save button, by its name.
Ref<Picture> InterfacePicture(const QString &name) {
    static const std::map<QString, Ref<Picture> (*)()> pictures = {
        {"html", InterfacePictures::html},           {"indexpic", InterfacePictures::indexpic},
        {"image", InterfacePictures::image},         {"plugin", InterfacePictures::plugin},
        {"folder", InterfacePictures::folder},       {"tools", InterfacePictures::tools},
        {"copyright", InterfacePictures::copyright}, {"quicktime", InterfacePictures::quicktime},
        {"disk", InterfacePictures::disk},
    };
    auto it = pictures.find(name);
    return it == pictures.end() ? Ref<Picture>() : it->second();
}

} // namespace

FloatSettingsWindow::FloatSettingsWindow() = default;
FloatSettingsWindow::~FloatSettingsWindow() = default;

FormOptions FloatSettingsWindow::Options() {
    FormOptions options;
    options.PictureLookup = InterfacePicture;
    options.Bind = [this](Window &, ::Control &control, const FormRow &row) {
        BindSetting(control, row);
    };
    return options;
}

void FloatSettingsWindow::Layout() {
    Forms::ApplyLayout(*this, Table().Properties);
}

void FloatSettingsWindow::CreateControls() {
    Forms::BuildControls(*this, Table().Rows, Options());
}

// --- The change rule ---------------------------------------------------------

void FloatSettingsWindow::BindSetting(::Control &control, const FormRow &row) {
    const FormSetting &setting = row.Setting;
    if (setting.Name.isEmpty() || setting.Encoding == SettingEncoding::Custom ||
        setting.Encoding == SettingEncoding::NamedRow || !SettingsRegistry::Find(setting.Name))
        return;
    bound_.emplace_back(&control, setting);
    // Before the window's own handler, so that it sees the new value.
    auto changed = [this, &control, setting] {
        if (!WarmingUp())
            ControlChanged(control, setting);
    };
    if (auto *check = dynamic_cast<CheckBox *>(&control))
        check->Action.Add(changed, ListenerOrder::BeforeHandler);
    else if (auto *field = dynamic_cast<EditField *>(&control))
        field->TextChange.Add(changed, ListenerOrder::BeforeHandler);
    else if (auto *popup = dynamic_cast<PopupMenu *>(&control))
        popup->Change.Add(changed, ListenerOrder::BeforeHandler);
}

void FloatSettingsWindow::ControlChanged(::Control &control, const FormSetting &setting) {
    const SettingsRegistry::Row &row = *SettingsRegistry::Find(setting.Name);
    if (auto *check = dynamic_cast<CheckBox *>(&control)) {
        const bool on = check->Value();
        SettingsRegistry::Assign(row, setting.Encoding == SettingEncoding::Inverse ? !on : on);
    } else if (auto *field = dynamic_cast<EditField *>(&control)) {
        // Numbers take the whole number the text begins with (the registry's
        // conversion); texts, folder names too, are stored as typed.
        SettingsRegistry::Assign(row, field->Text());
    } else if (auto *popup = dynamic_cast<PopupMenu *>(&control)) {
        const int chosen = popup->ListIndex();
        if (chosen < 0)
            return;
        if (setting.Encoding == SettingEncoding::RowWord) {
            const QString word = Forms::WordFromRow(setting.Words, chosen);
            if (word.isEmpty())
                return;
            SettingsRegistry::Assign(row, word);
        } else {
            SettingsRegistry::Assign(row, Forms::SettingFromRow(setting.Encoding, chosen));
        }
    }
    ZuvuroStrings::DirtyDoc = true;
    MakeSettingsWindowModified(true);
}

void FloatSettingsWindow::RefillControl(::Control &control, const FormSetting &setting) {
    const SettingsRegistry::Row &row = *SettingsRegistry::Find(setting.Name);
    const SettingsRegistry::Value value = SettingsRegistry::Current(row);
    if (auto *check = dynamic_cast<CheckBox *>(&control)) {
        bool on = std::holds_alternative<bool>(value)  ? std::get<bool>(value)
                  : std::holds_alternative<int>(value) ? std::get<int>(value) != 0
                                                       : false;
        check->SetValue(setting.Encoding == SettingEncoding::Inverse ? !on : on);
    } else if (auto *field = dynamic_cast<EditField *>(&control)) {
        field->SetText(SettingsRegistry::StoredText(value));
    } else if (auto *popup = dynamic_cast<PopupMenu *>(&control)) {
        std::optional<int> shown;
        if (setting.Encoding == SettingEncoding::RowWord) {
            if (std::holds_alternative<QString>(value))
                shown = Forms::RowFromWord(setting.Words, std::get<QString>(value));
            if (!shown)
                return;
        } else if (std::holds_alternative<int>(value)) {
            shown =
                Forms::RowFromSetting(setting.Encoding, std::get<int>(value), popup->ListCount());
        }
        // A stored value that no row shows selects none; the refill goes on.
        popup->SetListIndex(shown && *shown >= 0 && *shown < popup->ListCount() ? *shown : -1);
    }
}

// --- Life -------------------------------------------------------------------

void FloatSettingsWindow::ShowSettings() {
    // A refill asked for while one runs (a handler that refreshes) runs once
    // after it, so the controls end showing the settings as they end.
    if (WarmingUp()) {
        refillPending_ = true;
        return;
    }
    do {
        refillPending_ = false;
        WarmingUpScope warming(*this);
        try {
            UpdateSettingsInterfaceFromVars();
        } catch (const std::exception &) {
            // A refill that fails leaves the controls as far as it got.
        }
    } while (refillPending_);
}

void FloatSettingsWindow::UpdateSettingsInterfaceFromVars() {
    ShowPage(ZuvuroStrings::SettingsPrefTab);
    UpdateRevealBar();
    for (auto &[control, setting] : bound_)
        RefillControl(*control, setting);
}

void FloatSettingsWindow::ShowPage(int page) {
    if (page < 0 || page >= PageCount)
        page = 0;
    for (int i = 0; i < PageCount; ++i)
        Get<BevelButton>(QStringLiteral("BevelSettings"), i)->SetValue(i == page);
    Get<PagePanel>(QStringLiteral("TabPanelSection"))->SetValue(page);
}

void FloatSettingsWindow::UpdateRevealBar() {
    auto *bar = Get<BevelButton>(QStringLiteral("BevelReveal"));
    const QString folderIs = Localization::GetLocalizedString(
        QStringLiteral("ZuvuroStrings.StaticFolderIs"), QStringLiteral("Folder : "));
    const Ref<FolderItem> &folder = ZuvuroFichiers::SelectedFolder;
    if (folder) {
        const QString count = QStringLiteral(" (%1)").arg(ZuvuroFichiers::n + 1);
        bar->SetCaption(folderIs + folder->Name() + count);
        bar->SetHelpTag(folder->AbsolutePath() + count);
    } else {
        bar->SetCaption(folderIs);
        bar->SetHelpTag(QString());
    }
}

void FloatSettingsWindow::MakeSettingsWindowModified(bool modified) {
    WarmingUpScope warming(*this);
    try {
        Host().SetTheDocWindowModified(modified);
        auto *sets = Get<PopupMenu>(QStringLiteral("PopupSettings"));
        const QString custom = Localization::GetLocalizedString(
            QStringLiteral("ZuvuroStrings.TextCustomSettings"), QStringLiteral("Custom"));
        if (sets->ListCount() < 2)
            sets->AddRow(custom);
        else if (sets->List(1) != custom)
            sets->InsertRow(1, custom);
        sets->SetListIndex(1);
        Get<BevelButton>(QStringLiteral("BevelSaveSettings"))->SetEnabled(true);
        Get<BevelButton>(QStringLiteral("BevelRemoveSettings"))->SetEnabled(false);
    } catch (const std::exception &) {
        // The mark is a courtesy: the change itself is already stored.
    }
}

void FloatSettingsWindow::BevelSettings_Action(int index) {
    if (index < 0 || index >= PageCount)
        return;
    ZuvuroStrings::SettingsPrefTab = index;
    ShowPage(index);
}

void FloatSettingsWindow::BevelReveal_Action() {
    // Revealing the folder belongs to the shell; nothing is open, nothing to do.
}

void FloatSettingsWindow::PopupSettings_Change() {}
void FloatSettingsWindow::BevelSaveSettings_Action() {}
void FloatSettingsWindow::BevelRemoveSettings_Action() {}

bool FloatSettingsWindow::Event_CancelClose(bool appQuitting) {
    if (appQuitting)
        return false;
    // Closing hides the drawer: its toggles bring the same one back.
    Hide();
    ZuvuroStrings::ShowSettingsWindow = false;
    return true;
}

Ref<FloatSettingsWindow> FloatSettings() {
    return SingleWindow<FloatSettingsWindow>();
}

bool FloatSettingsShown() {
    return SingleWindowShown<FloatSettingsWindow>();
}
