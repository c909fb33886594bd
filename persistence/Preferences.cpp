/*
 * Moves the user's settings and path lists between the loaded property list and the program's
 * globals. OpenPreferences has to run first, because it sets pref, OldPrefs and prefs, which
 * PrefsRead and PrefsWrite then share. The scalars are driven by the settings registry: BuildKeys
 * turns its rows into keys, and ReadScalar and WriteScalar move one value according to the key's
 * type letter. The lists go through ListOf, which ties a name in the file to its global vector.
 * Reading and writing both run inside a Guard, which is given the text for a failure.
 */
#include "persistence/Preferences.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "persistence/PreviousPreferences.h"
#include "persistence/RecentLists.h"
#include "plist/PlistFile.h"

#include <QFileInfo>

namespace ZuvuroFichiers {

Ref<plist> prefs;

namespace {

const QString kFileName = QStringLiteral("Vignora preferences 4.0.plist");
const QString kOldFileName = QStringLiteral("Vignora preferences 3.0");

// BuildKeys, PrefsRead and PrefsWrite walk these names in this order. A new name needs its own
// branch in ListOf too, or its paths would land in the favourites.
const char *const kLists[] = {"Last documents", "Last directories", "Favorites"};

std::vector<PreferenceKey> BuildKeys() {
    using SettingsRegistry::Type;
    std::vector<PreferenceKey> keys;
    for (const SettingsRegistry::Row &row : SettingsRegistry::Rows()) {
        if (!row.InPreferences())
            continue;
        const char type = row.type() == Type::Integer   ? 'i'
                          : row.type() == Type::Boolean ? 'b'
                                                        : 's';
        // The key keeps the address of the registry's row, so the rows must stay where they are
        // for as long as the static key list lives. Types other than integer and boolean are
        // stored as strings.
        keys.push_back({row.preferencesKey, &row, type});
    }
    for (const char *list : kLists)
        keys.push_back({list, nullptr, 'a'});
    return keys;
}

// The order the reader takes the scalar keys in. A key the file lacks is
// added to it as it is read, so this order is also that of the entries a
// sparse file gains.
// clang-format off
const char *const kReadOrder[] = {
    "brows", "ImagesKind", "Support", "version",
    "PreviewHTMLTop", "PreviewHTMLLeft", "ShowSettingsWindow", "ShowPreviewWindow",
    "DialogPrevTop", "DialogPrevLeft", "DialogPrevWidth", "DialogPrevHeight",
    "DialogPrevFoldersSlider", "DialogPrevFilesSlider", "PreviewHTMLHeight", "PreviewHTMLWidth",
    "ZoomWindowTop", "ZoomWindowLeft", "FloatToolsTop", "FloatToolsLeft", "ShowToolsWindow",
    "SettingsPrefTab", "ToolsPrefTab", "SelectedSettingsNumber", "SelectedSettingsName",
    "typegif", "typejpg", "TypePNG", "TypeMooV", "TypeMPEG", "TypeDAVI", "BoolTypeSup", "typesup",
    "extgif", "extJPG", "ExtPNG", "ExtMoV", "ExtMPG", "ExtAVI", "BoolExtSup", "extsup",
    "NumChiffres", "StartNumbering", "ImageQualitySave", "small", "after",
    "FitIfBigger", "FitIfSmaller", "ShowDiaporamaFitToScreen", "DiaporamaPeriod",
    "BackupImages", "AutomaticSaving", "NeverSaveVNPDocs", "DoNotShowAssistantAtStartup",
    "DoNotShowFullscreenHelp"};
// clang-format on

const PreferenceKey &KeyNamed(const char *name) {
    // The test on Setting keeps the three lists from matching, so the caller can use the row
    // without a check of its own. A name that no scalar key bears raises, which ends the read at
    // that point.
    for (const PreferenceKey &key : PreferenceKeys())
        if (qstrcmp(key.Key, name) == 0 && key.Setting)
            return key;
    throw NilObjectException(QStringLiteral("no preference ") + QString::fromLatin1(name));
}

void ReadScalar(plistDict &root, const PreferenceKey &key) {
    using namespace SettingsRegistry;
    const Row &row = *key.Setting;
    // Such a row is written by PrefsWrite but takes its default here, so a value left in the file
    // by another program version cannot replace it.
    if (row.writtenOnly) {
        AssignQuietly(row, DefaultOf(row)); // the file's version is not the program's
        return;
    }
    const QString k = QString::fromLatin1(key.Key);
    // The row's ifMissing must hold the alternative that the type letter names; std::get throws on
    // a mismatch. With 'i' it has to be an int, with 'b' a bool, otherwise a QString.
    switch (key.Type) {
    case 'i':
        AssignFromFile(row, root.GetInteger(k, std::get<int>(row.ifMissing)));
        break;
    case 'b':
        AssignFromFile(row, root.GetBoolean(k, std::get<bool>(row.ifMissing)));
        break;
    default:
        AssignFromFile(row, root.GetString(k, std::get<QString>(row.ifMissing)));
        break;
    }
}

void WriteScalar(plistDict &root, const PreferenceKey &key) {
    const QString k = QString::fromLatin1(key.Key);
    // The value comes from the settings model as a variant, and its alternative must agree with
    // the letter BuildKeys derived from the row's type.
    const SettingsRegistry::Value v = SettingsRegistry::Current(*key.Setting);
    switch (key.Type) {
    case 'i':
        root.SetInteger(k, std::get<int>(v));
        break;
    case 'b':
        root.SetBoolean(k, std::get<bool>(v));
        break;
    default:
        root.SetString(k, std::get<QString>(v));
        break;
    }
}

std::vector<Ref<FolderItem>> *ListOf(const QString &name) {
    // The two recent lists are matched by name and whatever remains is the favourites, so callers
    // should pass names from kLists. The pointer leads to the global vector itself, through which
    // ReadList replaces its content.
    if (name == QLatin1String("Last documents"))
        return &LastFile;
    if (name == QLatin1String("Last directories"))
        return &LastFolder;
    return &ZuvuroInterface::Favorites;
}

void ReadList(plistDict &root, const QString &name) {
    Ref<plistDict> node = root.child(name);
    const int count = node->count();
    // An absent or empty list leaves the program's vector as it stands, without even the
    // favourites' closing empty slot being added.
    if (count == 0)
        return;
    // The list is built aside and moved into place at the end, so a failure half-way leaves the
    // former one intact. Entries are looked up by position as text: "0", "1", "2".
    std::vector<Ref<FolderItem>> list;
    for (int i = 0; i < count; ++i)
        list.push_back(GetFolderItem(node->GetString(QString::number(i))));
    const bool favourites = ListOf(name) == &ZuvuroInterface::Favorites;
    if (favourites) {
        // The favourites list shows every slot but the last, so no empty one
        // may stand before it.
        std::erase_if(list, [](const Ref<FolderItem> &f) { return !f; });
        // The closing empty slot is put back after the clean-up: entries A, empty, B become A, B,
        // empty.
        list.push_back(nullptr);
    }
    *ListOf(name) = std::move(list);
    if (ListOf(name) == &LastFile)
        SyncRecentDocumentItems();
}

void WriteList(plistDict &root, const QString &name) {
    // Whatever the entry was (an array, or a dictionary an older lookup
    // made), it ends as an array of exactly the current paths.
    if (root.Exists(name))
        root.Remove(name);
    root.AddArray(name);
    Ref<plistDict> node = root.child(name);
    // The number advances only for items that exist, which keeps the stored positions without
    // gaps: A, empty, B is written as "0" = A and "1" = B. The favourites' closing empty slot is
    // thus left out of the file and added again by ReadList.
    int next = 0;
    for (const Ref<FolderItem> &item : *ListOf(name))
        if (item)
            node->SetString(QString::number(next++), item->AbsolutePath());
}

QString UnreadableText(const QString &path) {
    return ZuvuroErreurs::ErreurReadPrefs() + QStringLiteral("\n") +
           Localization::GetLocalizedString(
               QStringLiteral("ZuvuroFichiers.PrefsKept"),
               QStringLiteral("\"%1\" is damaged. It is kept beside the new preferences file as "
                              "\"%2\"; values it could not give are reset."))
               .arg(path, QFileInfo(path).fileName() + QStringLiteral(".unreadable"));
}

} // namespace

const std::vector<PreferenceKey> &PreferenceKeys() {
    // Built at the first call and kept for the run, so references to its elements, such as those
    // KeyNamed returns, stay valid.
    static const std::vector<PreferenceKey> keys = BuildKeys();
    return keys;
}

void OpenPreferences() {
    Ref<FolderItem> folder = SpecialFolder::Preferences();
    if (folder && !folder->Exists())
        folder->CreateAsFolder();
    // Without a preferences folder all three become nil. PrefsRead then falls through to the
    // defaults, while PrefsWrite raises because it has no tree to fill.
    pref = folder ? folder->Child(kFileName) : Ref<FolderItem>();
    OldPrefs = folder ? folder->Child(kOldFileName) : Ref<FolderItem>();
    prefs = pref ? MakeRef<plist>(pref) : Ref<plist>();
}

void PrefsRead() {
    ZuvuroErreurs::Guard(
        QStringLiteral("RDPREF"),
        [&] {
            if (pref && pref->Exists()) {
                plistDict &root = *prefs->root;
                // Said once per file: the preferences are read again for every
                // item the program is asked to open, from the same loaded file.
                static std::weak_ptr<plist> reported;
                // The weak reference remembers which loaded object was reported without keeping it
                // alive. Another plist object that fails to load is therefore reported anew.
                if (prefs->LoadFailed() && reported.lock() != prefs.shared()) {
                    reported = prefs.shared();
                    ZuvuroErreurs::Message(AlertLevel::Stop, UnreadableText(pref->NativePath()),
                                           QStringLiteral("RDPREF"));
                }
                // PrefsWrite walks PreferenceKeys but this loop walks kReadOrder, so a new scalar
                // setting must be named there as well; otherwise it would be saved and not read
                // back.
                for (const char *key : kReadOrder)
                    ReadScalar(root, KeyNamed(key));
                for (const char *name : kLists)
                    ReadList(root, QString::fromLatin1(name));
            } else if (OldPrefs && OldPrefs->Exists()) {
                // A false answer covers an old file that is damaged, empty or read only in part,
                // and the defaults are then applied.
                if (!PrefsReadOld())
                    PrefsParDefaut();
            } else {
                PrefsParDefaut();
            }
        },
        ZuvuroErreurs::ErreurReadPrefs());
}

void PrefsWrite() {
    ZuvuroErreurs::Guard(
        QStringLiteral("WRPREF"),
        [&] {
            if (!prefs)
                throw NilObjectException(QStringLiteral("no preferences file"));
            plistDict &root = *prefs->root;
            for (const PreferenceKey &key : PreferenceKeys())
                if (key.Type != 'a')
                    WriteScalar(root, key);
            for (const char *name : kLists)
                WriteList(root, QString::fromLatin1(name));
            // The error fields are cleared first because Save reports through them, and an error
            // left from loading must not be taken for a failure of this write.
            prefs->error = false;
            prefs->errorMessage.clear();
            prefs->Save();
            if (prefs->error &&
                prefs->errorMessage.contains(QLatin1String("Could not open file for saving")))
                ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroErreurs::ErreurWritePrefs(),
                                       QStringLiteral("WRPREF"));
        },
        ZuvuroErreurs::ErreurWritePrefs());
}

} // namespace ZuvuroFichiers
