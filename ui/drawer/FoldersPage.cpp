/*
 * Connects the drawer's folder fields with the settings that hold their paths, by way of typed
 * changes, a folder chooser and a one-line editor. Controls and settings are addressed by their
 * string names, so a name changed here has to change wherever the control or setting is declared.
 * A click on a chooser button is matched against a table, and the chosen path goes to the field,
 * its help tag and the setting before the window is marked changed. Typed text instead passes
 * through the change rules, three of which also look the folder up inside the open source folder.
 */
#include "ui/drawer/FoldersPage.h"

#include "core/images/FolderLoader.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/EditField.h"
#include "ui/drawer/DrawerControls.h"
#include "ui/drawer/FloatSettings.h"

namespace {

// The folders of the open source folder that the drawer resolves itself.
// Without a source folder a typed name is kept as it stands and resolved
// when a folder opens; a name that names no folder yet is no fault either:
// nothing is said while the user types.
std::function<void(FloatSettingsWindow &)> Resolves(Ref<FolderItem> *item, const QString *name) {
    // Captures the two pointers, not the values behind them, so each run reads the name as it
    // stands at that moment. Whatever they point to must outlive the rule.
    return [item, name](FloatSettingsWindow &) {
        if (!ZuvuroFichiers::SelectedFolder)
            return;
        // A failed lookup clears the item, so the folder found for an earlier name does not stay
        // paired with the new one.
        try {
            *item = ZuvuroFichiers::CalculerDossierSpecial(*name, ZuvuroFichiers::SelectedFolder);
        } catch (const std::exception &) {
            *item = nullptr;
        }
    };
}

struct Chooser {
    const char *Button;
    const char *Field;
    const char *Setting;
    bool Esse; // the catalogue's plural ending after "Select the folder for"
    DrawerControls::LocalText Label;
    // Rows that leave this out get false; only the thumbnails row sets it.
    bool ClearsThumbs = false;
};

// The button name is the lookup key. A button wired to SelectFolder_Action without a row here does
// nothing when clicked.
const Chooser Choosers[] = {
    {"BevelSelectBackup",
     "EditFieldBackupFolder",
     "ZuvuroFichiers.OriginalsFolderName",
     false,
     {"ZuvuroInterface.TextBackupFolder", "Backup"}},
    {"BevelSelectPicts",
     "EditFieldPictsFolder",
     "ZuvuroFichiers.FilesFolderName",
     true,
     {"ZuvuroInterface.TextPictsFolder", "Pictures"}},
    {"BevelSelectSkipped",
     "EditFieldSkippedFolder",
     "ZuvuroFichiers.SkippedFolderName",
     true,
     {"ZuvuroInterface.TextSkippedFolder", "Skipped Images"}},
    {"BevelSelectMini",
     "EditFieldMiniFolder",
     "ZuvuroStrings.minidir",
     false,
     {"ZuvuroStrings.StaticSettingsThumbnails", "Thumbnails"},
     true},
    {"BevelSelectHTML",
     "EditFieldHTMLFolder",
     "ZuvuroStrings.htmldir",
     false,
     {"ZuvuroStrings.subdir", "Html files"}},
    {"BevelSelectIndexFolder",
     "EditIndexFolder",
     "ZuvuroFichiers.IndexFolder",
     false,
     {"ZuvuroFichiers.TextIndexFolder", "Index file(s)"}},
};

} // namespace

std::vector<ChangeRule> FoldersPage::ChangeRules() {
    using namespace ZuvuroFichiers;
    auto folder = [](const char *field) {
        return ChangeRule{.Control = field, .HelpTagFollowsText = true, .HelpTagOnRefill = true};
    };
    std::vector<ChangeRule> rules;
    rules.push_back(folder("EditFieldBackupFolder"));
    // back() is the rule pushed just before, so each AfterWrite line has to stay directly below
    // its own push_back.
    rules.back().AfterWrite = Resolves(&OriginalsFolderItem, &OriginalsFolderName);
    rules.push_back(folder("EditFieldPictsFolder"));
    rules.back().AfterWrite = Resolves(&FilesFolderItem, &FilesFolderName);
    rules.push_back(folder("EditFieldSkippedFolder"));
    rules.back().AfterWrite = Resolves(&SkippedFolderItem, &SkippedFolderName);
    rules.push_back(folder("EditFieldMiniFolder"));
    rules.back().ClearsThumbs = true;
    rules.push_back(folder("EditFieldHTMLFolder"));
    // The index folder and name keep the help tag the last refill or
    // chooser gave them.
    for (const char *field : {"EditIndexFolder", "EditIndexName"})
        rules.push_back({.Control = field, .HelpTagOnRefill = true});
    return rules;
}

void FoldersPage::SelectFolder_Action(BevelButton &button) {
    const Chooser *chooser = nullptr;
    for (const Chooser &c : Choosers)
        if (button.Name() == QLatin1String(c.Button))
            chooser = &c;
    if (!chooser)
        return;
    // The prompt is put together as lead, optional ending, space, label. The ending comes before
    // the space so that it joins the lead's last word; with the texts given here the backup row
    // reads "Select the folder for Backup".
    QString prompt =
        DrawerControls::LocalText{"ZuvuroInterface.TextSelectFolder", "Select the folder for"}
            .Text();
    if (chooser->Esse)
        prompt += DrawerControls::LocalText{"ZuvuroInterface.esse", ""}.Text();
    prompt += QLatin1Char(' ') + chooser->Label.Text();
    const Ref<FolderItem> folder = ZuvuroInterface::MySelectFolderMethod(prompt, &w_);
    // Without a folder the field, the setting and the marks all stay as they were.
    if (!folder)
        return;
    const QString path = folder->AbsolutePath();
    auto *field = w_.Get<EditField>(QString::fromLatin1(chooser->Field));
    field->SetText(path);
    // Set here as well because the index folder's rule does not let the help tag follow the text.
    field->SetHelpTag(path);
    SettingsRegistry::Assign(SettingsRegistry::Named(chooser->Setting), path);
    DrawerRules::MarkChanged(w_);
    if (chooser->ClearsThumbs)
        DrawerRules::ThumbnailsNoLongerMatch();
}

void FoldersPage::BevelEditIndexName_Action() {
    static const DrawerControls::FieldEditor editor{
        "BevelEditIndexName",
        "EditIndexName",
        "ZuvuroFichiers.IndexName",
        true,
        {"ZuvuroFichiers.TextIndexName", "Index page name"}};
    DrawerControls::EditFieldText(w_, editor);
}
