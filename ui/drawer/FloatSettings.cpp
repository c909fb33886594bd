#include "ui/drawer/FloatSettings.h"

#include "core/host/BrowserHooks.h"
#include "core/host/HostServices.h"
#include "core/host/Questions.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/AppIcons.h"
#include "core/images/BundlePaths.h"
#include "core/images/ImageList.h"
#include "core/settings/InterfacePictures.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/Strings.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"
#include "framework/forms/FormBuilder.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditField.h"
#include "framework/ui/Menu.h"
#include "framework/ui/PagePanel.h"
#include "framework/ui/PopupMenu.h"
#include "persistence/SettingsSets.h"
#include "ui/drawer/DrawerRules.h"
#include "ui/drawer/Editor.h"
#include "ui/drawer/HtmlPage.h"
#include "ui/drawer/PluginsPage.h"
#include "ui/drawer/ToolsPage.h"
#include "ui/drawer/WatermarkPage.h"
#include "ui/drawer/WatermarkPreview.h"

#include <QTimer>
#include <algorithm>
#include <utility>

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

FloatSettingsWindow::FloatSettingsWindow() {
    SettingsBinder::Hooks hooks;
    hooks.Quiet = [this] { return WarmingUp(); };
    hooks.Bounds = [](const ::Control &control) -> std::optional<std::pair<int, int>> {
        const ChangeRule *rule = DrawerRules::ChangeRuleOf(control.Name());
        return rule ? rule->Bounds : std::nullopt;
    };
    hooks.Written = [this](::Control &control) { ControlWritten(control); };
    hooks.Filled = [this](::Control &control) { ControlFilled(control); };
    binder_ = std::make_unique<SettingsBinder>(SettingsBinder::Writes::AtOnce, std::move(hooks));
}

FloatSettingsWindow::~FloatSettingsWindow() = default;

FormOptions FloatSettingsWindow::Options() {
    FormOptions options;
    options.PictureLookup = InterfacePicture;
    options.Bind = [this](Window &, ::Control &control, const FormRow &row) {
        binder_->Bind(control, row);
        BindEnablingRules(control);
    };
    return options;
}

void FloatSettingsWindow::CreateControls() {
    FormWindow::CreateControls();
    for (const QString &colour : HtmlPage::SwatchSettings())
        binder_->Watch(colour);
    following_ = binder_->Follow([this](const QString &name) { SettingChanged(name); });
}

// --- The change rule ---------------------------------------------------------

// After the window's own handler and the setting's binding, also while the
// drawer fills itself: the enabled states follow what the controls show.
void FloatSettingsWindow::BindEnablingRules(::Control &control) {
    if (!DrawerRules::IsEnablingSource(control.Name()))
        return;
    auto apply = [this, &control] { DrawerRules::ApplyEnablingRules(*this, control.Name()); };
    if (auto *check = dynamic_cast<CheckBox *>(&control))
        check->Action.Add(apply);
    else if (auto *field = dynamic_cast<EditField *>(&control))
        field->TextChange.Add(apply);
    else if (auto *popup = dynamic_cast<PopupMenu *>(&control))
        popup->Change.Add(apply);
}

// The rest of the change rule, once the binder has assigned the setting; the
// registry's notice is what rebuilds the preview.
void FloatSettingsWindow::ControlWritten(::Control &control) {
    static const ChangeRule fullRule;
    const ChangeRule *found = DrawerRules::ChangeRuleOf(control.Name());
    const ChangeRule &rule = found ? *found : fullRule;
    if (rule.HelpTagFollowsText)
        if (auto *field = dynamic_cast<EditField *>(&control))
            field->SetHelpTag(field->Text());
    if (rule.AfterWrite)
        rule.AfterWrite(*this);
    if (rule.ClearsThumbs)
        DrawerRules::ThumbnailsNoLongerMatch();
    if (rule.MarksModified)
        DrawerRules::MarkChanged(*this);
}

void FloatSettingsWindow::ControlFilled(::Control &control) {
    const ChangeRule *rule = DrawerRules::ChangeRuleOf(control.Name());
    if (rule && rule->HelpTagOnRefill)
        if (auto *field = dynamic_cast<EditField *>(&control))
            field->SetHelpTag(field->Text());
}

// A reload refills the whole drawer while it is shown (a hidden one refills
// when it is shown again); a setting another window changed is refilled at
// the next turn, once the handler that changed it has ended.
void FloatSettingsWindow::SettingChanged(const QString &name) {
    if (name == QLatin1String(SettingsRegistry::Reloaded)) {
        // While the drawer fills itself (a settings set chosen) its own
        // refill shows the reload.
        if (Visible() && !WarmingUp())
            ShowSettings();
        return;
    }
    const bool first = changed_.isEmpty();
    changed_.insert(name);
    if (!first)
        return;
    std::weak_ptr<Window> self = weak_from_this();
    QTimer::singleShot(0, [self] {
        if (auto drawer = std::static_pointer_cast<FloatSettingsWindow>(self.lock()))
            if (!drawer->IsClosed())
                drawer->RefillChangedSettings();
    });
}

void FloatSettingsWindow::RefillChangedSettings() {
    const QSet<QString> names = std::exchange(changed_, {});
    WarmingUpScope warming(*this);
    try {
        for (const QString &name : names)
            binder_->FillSetting(name);
        RepaintSwatches();
    } catch (const std::exception &) {
        // As the full refill: the controls stay as far as it got.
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
            RefillAll();
        } catch (const std::exception &) {
            // A refill that fails leaves the controls as far as it got.
        }
    } while (refillPending_);
}

void FloatSettingsWindow::RefillAll() {
    RefillSettingsBar();
    // The lists the library gives, before the settings choose their rows.
    Plugins.LoadLists();
    Watermark.LoadCopyrightPicture();
    WatermarkPreview::Repaint(*this);
    UpdateSettingsInterfaceFromVars();
}

void FloatSettingsWindow::UpdateSettingsInterfaceFromVars() {
    ShowPage(ZuvuroStrings::SettingsPrefTab);
    UpdateRevealBar();
    // The fonts installed now, before the bound pop-ups choose their rows.
    Plugins.FillFonts();
    Watermark.FillFonts();
    binder_->FillAll();
    RepaintSwatches();
    Plugins.Refill();
    Tools.Refill();
    Watermark.Refill();
    // A control set to the value it showed raises no change; the enabled
    // states must hold all the same.
    DrawerRules::ApplyAllEnablingRules(*this);
}

// The swatches paint the colours the settings hold when they are drawn.
void FloatSettingsWindow::RepaintSwatches() {
    for (int i = 0; i < ControlCount(); ++i)
        if (auto *canvas = dynamic_cast<Canvas *>(Control(i)))
            canvas->Refresh();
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
    // Revealing belongs to the shell, which the browser window's hooks reach.
    if (ZuvuroFichiers::SelectedFolder)
        BrowserHooks::Call(BrowserHooks::WindowTargets().RevealItem,
                           ZuvuroFichiers::SelectedFolder);
}

// --- Settings sets ------------------------------------------------------------

namespace {

QString DefaultSetText() {
    return Localization::GetLocalizedString(QStringLiteral("ZuvuroStrings.TextDefaultSettings"),
                                            QStringLiteral("Default"));
}
QString CustomSetText() {
    return Localization::GetLocalizedString(QStringLiteral("ZuvuroStrings.TextCustomSettings"),
                                            QStringLiteral("Custom"));
}

// A set's name as its file is named: one path component, no leading "."
// (a hidden file would never be listed again). Empty when the name is fine.
QString RefusedSetName(const QString &name) {
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("A settings set name cannot begin with \".\".");
    if (!Files::IsOneComponent(name + QStringLiteral(".vgs")) || name.contains(QLatin1Char('/')))
        return QStringLiteral("A settings set name must be one file name, without \"/\".");
    if (Files::HasControlCharacter(name))
        return ZuvuroErreurs::ErreurControlCharacters().arg(Files::PrintableName(name));
    return {};
}

} // namespace

void FloatSettingsWindow::LoadSettingsFiles() {
    auto *sets = Get<PopupMenu>(QStringLiteral("PopupSettings"));
    sets->DeleteAllRows();
    sets->AddRow(DefaultSetText());
    sets->SetListIndex(0);
    // The user's own sets first, then the shipped ones; a name the user
    // saved over a shipped set is listed once, as the user's.
    QStringList seen;
    const auto libraries = ZuvuroFichiers::PluginsFolders();
    for (size_t l = 0; l < libraries.size(); ++l) {
        const Ref<FolderItem> &library = libraries[l];
        Ref<FolderItem> folder = library ? library->Child(QStringLiteral("Settings")) : nullptr;
        if (!folder || !folder->Exists() || !folder->Directory())
            continue;
        for (int i = 1; i <= folder->Count(); ++i) {
            Ref<FolderItem> item = folder->TrueItem(i);
            if (!item)
                continue;
            const QString fileName = item->Name();
            if (fileName.startsWith(QLatin1Char('.')) ||
                !fileName.endsWith(QStringLiteral(".vgs"), Qt::CaseInsensitive))
                continue;
            const QString name = fileName.section(QLatin1Char('.'), 0, 0);
            if (name.isEmpty() || seen.contains(name))
                continue;
            seen << name;
            sets->AddRow(name);
            const int row = sets->ListCount() - 1;
            // The row keeps the file it was listed from, and whether that is
            // in the user's own folder (the only one sets are removed from).
            sets->SetRowTag(row, QVariantList{item->AbsolutePath(), l == 0});
            if (name == ZuvuroStrings::SelectedSettingsName)
                sets->SetListIndex(row);
        }
    }
}

void FloatSettingsWindow::RefillSettingsBar() {
    LoadSettingsFiles();
    auto *sets = Get<PopupMenu>(QStringLiteral("PopupSettings"));
    const int stored = ZuvuroStrings::SelectedSettingsNumber;
    // The stored choice is shown only while its row still shows its name;
    // otherwise the bar shows custom settings (or the default row for a
    // default choice) and the settings stay as they are: a set renamed,
    // removed or stored in another language must not reset a document.
    if (stored > 0 && sets->ListIndex() > 0) {
        Get<BevelButton>(QStringLiteral("BevelRemoveSettings"))
            ->SetEnabled(RowIsUsers(sets->ListIndex()));
    } else if (stored != 0) {
        if (sets->ListCount() < 2)
            sets->AddRow(CustomSetText());
        else
            sets->InsertRow(1, CustomSetText());
        sets->SetListIndex(1);
        Get<BevelButton>(QStringLiteral("BevelRemoveSettings"))->SetEnabled(false);
    } else {
        sets->SetListIndex(0);
        Get<BevelButton>(QStringLiteral("BevelRemoveSettings"))->SetEnabled(false);
    }
}

bool FloatSettingsWindow::RowIsUsers(int row) const {
    if (row <= 0)
        return false;
    const QVariantList tag = Get<PopupMenu>(QStringLiteral("PopupSettings"))->RowTag(row).toList();
    return tag.size() == 2 && tag[1].toBool();
}

void FloatSettingsWindow::PopupSettings_Change() {
    if (WarmingUp())
        return;
    WarmingUpScope warming(*this);
    auto *sets = Get<PopupMenu>(QStringLiteral("PopupSettings"));
    const int chosen = sets->ListIndex();
    if (chosen < 0)
        return;
    const bool custom =
        sets->ListCount() > 1 && sets->List(1) == CustomSetText() && sets->RowTag(1).isNull();
    if (custom && chosen == 1)
        return; // the current settings already are the custom ones
    ZuvuroStrings::SelectedSettingsNumber = chosen;
    ZuvuroStrings::SelectedSettingsName = chosen == 0 ? DefaultSetText() : sets->List(chosen);
    try {
        ZuvuroFichiers::ReadSettings();
        UpdateSettingsInterfaceFromVars();
    } catch (const std::exception &) {
        // The settings read so far stay; the bar still shows the choice.
    }
    if (custom) {
        sets->RemoveRow(1);
        if (chosen > 1) {
            ZuvuroStrings::SelectedSettingsNumber = chosen - 1;
            sets->SetListIndex(chosen - 1);
        }
    }
    Get<BevelButton>(QStringLiteral("BevelRemoveSettings"))
        ->SetEnabled(RowIsUsers(sets->ListIndex()));
    Get<BevelButton>(QStringLiteral("BevelSaveSettings"))->SetEnabled(false);
    // The drawer shows the set already; the other windows follow.
    SettingsRegistry::AnnounceReload();
}

void FloatSettingsWindow::BevelSaveSettings_Action() {
    WarmingUpScope warming(*this);
    const QString prompt =
        Localization::GetLocalizedString(QStringLiteral("ZuvuroStrings.TextNameSettings"),
                                         QStringLiteral("Type the desired settings template name"));
    const QString name = EditorLineEdit(QString(), prompt, prompt, this);
    if (name.isEmpty())
        return;
    const QString refused = RefusedSetName(name);
    if (!refused.isEmpty()) {
        ZuvuroErreurs::Message(AlertLevel::Stop, refused, QStringLiteral("SVSETS"));
        return;
    }
    Ref<FolderItem> file = ZuvuroFichiers::GetSettingsFileFromName(name);
    if (file && file->Exists()) {
        const int answer = ZuvuroInterface::AskUserWithin(
            Localization::GetLocalizedString(QStringLiteral("FloatSettings.SetExistsHeading"),
                                             QStringLiteral("Attention")),
            Localization::GetLocalizedString(
                QStringLiteral("ZuvuroStrings.TextSettingsFileAlreadyExist"),
                QStringLiteral(
                    "The settings template already exists, would you like to replace it?")),
            Localization::GetLocalizedString(QStringLiteral("ZuvuroInterface.Oui"),
                                             QStringLiteral("Yes")),
            Localization::GetLocalizedString(QStringLiteral("ZuvuroInterface.Non"),
                                             QStringLiteral("No")),
            Localization::GetLocalizedString(QStringLiteral("ZuvuroInterface.cancel"),
                                             QStringLiteral("Cancel")),
            this);
        if (answer != 1)
            return;
    }
    try {
        ZuvuroFichiers::SaveSettingsInFile(name);
    } catch (const std::exception &failure) {
        ZuvuroErreurs::Message(AlertLevel::Stop,
                               Localization::GetLocalizedString(
                                   QStringLiteral("FloatSettings.SetNotSaved"),
                                   QStringLiteral("The settings set \"%1\" could not be saved: %2"))
                                   .arg(name, QString::fromUtf8(failure.what())),
                               QStringLiteral("SVSETS"));
        return;
    }
    ZuvuroStrings::SelectedSettingsName = name;
    LoadSettingsFiles();
    auto *sets = Get<PopupMenu>(QStringLiteral("PopupSettings"));
    ZuvuroStrings::SelectedSettingsNumber = sets->ListIndex();
    Get<BevelButton>(QStringLiteral("BevelSaveSettings"))->SetEnabled(false);
    Get<BevelButton>(QStringLiteral("BevelRemoveSettings"))
        ->SetEnabled(RowIsUsers(sets->ListIndex()));
}

void FloatSettingsWindow::BevelRemoveSettings_Action() {
    WarmingUpScope warming(*this);
    auto *sets = Get<PopupMenu>(QStringLiteral("PopupSettings"));
    const int row = sets->ListIndex();
    // Only a set of the user's own folder goes, and only the file its row
    // was listed from.
    if (!RowIsUsers(row))
        return;
    const QString path = sets->RowTag(row).toList().value(0).toString();
    Ref<FolderItem> file = GetFolderItem(path);
    if (file && file->Exists() && !file->MoveToTrash()) {
        ZuvuroErreurs::Message(
            AlertLevel::Stop,
            Localization::GetLocalizedString(
                QStringLiteral("FloatSettings.SetNotTrashed"),
                QStringLiteral("The settings set \"%1\" could not be moved to the Trash."))
                .arg(sets->List(row)),
            QStringLiteral("RMSETS"));
        return;
    }
    sets->RemoveRow(row);
    if (sets->ListCount() < 2)
        sets->AddRow(CustomSetText());
    else if (sets->List(1) != CustomSetText() || !sets->RowTag(1).isNull())
        sets->InsertRow(1, CustomSetText());
    sets->SetListIndex(1);
    Get<BevelButton>(QStringLiteral("BevelSaveSettings"))->SetEnabled(true);
    Get<BevelButton>(QStringLiteral("BevelRemoveSettings"))->SetEnabled(false);
    ZuvuroStrings::SelectedSettingsNumber = 1;
    ZuvuroStrings::SelectedSettingsName = CustomSetText();
}

void FloatSettingsWindow::BevelRemoveSettings_Open() {
    // The desktop's Trash icon, its white left out.
    Ref<Picture> icon = ZuvuroFichiers::IconRefToPicture(
        ZuvuroFichiers::GetIconRefFromCreatorAndType(Text::CodeFromText(QStringLiteral("macs")),
                                                     Text::CodeFromText(QStringLiteral("tdel"))),
        16);
    icon->Transparent = 1;
    Get<BevelButton>(QStringLiteral("BevelRemoveSettings"))->SetIcon(icon);
}

bool FloatSettingsWindow::Event_CancelClose(bool appQuitting) {
    if (appQuitting)
        return false;
    // Closing hides the drawer: its toggles bring the same one back.
    Hide();
    ZuvuroStrings::ShowSettingsWindow = false;
    if (Ref<MenuBar> bar = MenuBar::Installed())
        if (Ref<MenuItem> item = bar->FindItem(QStringLiteral("WindowFloatSettings")))
            item->Checked = false;
    return true;
}

Ref<FloatSettingsWindow> FloatSettings() {
    return SingleWindow<FloatSettingsWindow>();
}

bool FloatSettingsShown() {
    return SingleWindowShown<FloatSettingsWindow>();
}
