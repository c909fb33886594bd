#include "persistence/Preferences.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/settings/PreferenceTable.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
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

std::vector<PreferenceKey> BuildKeys() {
    return {
        {"PreviewHTMLTop", "ZuvuroStrings.PreviewHTMLTop", 'i'},
        {"PreviewHTMLLeft", "ZuvuroStrings.PreviewHTMLLeft", 'i'},
        {"ShowSettingsWindow", "ZuvuroStrings.ShowSettingsWindow", 'b'},
        {"ShowPreviewWindow", "ZuvuroStrings.ShowPreviewWindow", 'b'},
        {"DialogPrevTop", "ZuvuroInterface.DialogPrevTop", 'i'},
        {"DialogPrevLeft", "ZuvuroInterface.DialogPrevLeft", 'i'},
        {"DialogPrevWidth", "ZuvuroInterface.DialogPrevWidth", 'i'},
        {"DialogPrevHeight", "ZuvuroInterface.DialogPrevHeight", 'i'},
        {"DialogPrevFoldersSlider", "ZuvuroInterface.DialogPrevFoldersSlider", 'i'},
        {"DialogPrevFilesSlider", "ZuvuroInterface.DialogPrevFilesSlider", 'i'},
        {"PreviewHTMLHeight", "ZuvuroStrings.PreviewHTMLHeight", 'i'},
        {"PreviewHTMLWidth", "ZuvuroStrings.PreviewHTMLWidth", 'i'},
        {"ZoomWindowTop", "ZuvuroInterface.ZoomWindowTop", 'i'},
        {"ZoomWindowLeft", "ZuvuroInterface.ZoomWindowLeft", 'i'},
        {"FloatToolsTop", "ZuvuroStrings.FloatToolsTop", 'i'},
        {"FloatToolsLeft", "ZuvuroStrings.FloatToolsLeft", 'i'},
        {"ShowToolsWindow", "ZuvuroStrings.ShowToolsWindow", 'b'},
        {"version", "", 'i'},
        {"typegif", "ZuvuroStrings.TypeGif", 'b'},
        {"typejpg", "ZuvuroStrings.TypeJPG", 'b'},
        {"typesup", "ZuvuroStrings.TypeSup", 's'},
        {"extgif", "ZuvuroStrings.ExtGif", 'b'},
        {"extJPG", "ZuvuroStrings.ExtJPG", 'b'},
        {"extsup", "ZuvuroStrings.ExtSup", 's'},
        {"brows", "ZuvuroStrings.Brows", 's'},
        {"small", "ZuvuroStrings.small", 's'},
        {"after", "ZuvuroStrings.after", 'b'},
        {"ImageQualitySave", "ZuvuroFichiers.ImageQualitySave", 'i'},
        {"ImagesKind", "ZuvuroFichiers.ImagesKind", 's'},
        {"NumChiffres", "ZuvuroStrings.NumChiffres", 'i'},
        {"StartNumbering", "ZuvuroStrings.StartNumbering", 'i'},
        {"BoolTypeSup", "ZuvuroStrings.BoolTypeSup", 'b'},
        {"BoolExtSup", "ZuvuroStrings.BoolExtSup", 'b'},
        {"SettingsPrefTab", "ZuvuroStrings.SettingsPrefTab", 'i'},
        {"Support", "ZuvuroHTML.Support", 'b'},
        {"BackupImages", "ZuvuroStrings.BackupImages", 'b'},
        {"ExtPNG", "ZuvuroStrings.ExtPNG", 'b'},
        {"TypePNG", "ZuvuroStrings.TypePNG", 'b'},
        {"ExtMoV", "ZuvuroStrings.ExtMOV", 'b'},
        {"TypeMooV", "ZuvuroStrings.TypeMooV", 'b'},
        {"AutomaticSaving", "ZuvuroStrings.AutomaticSaving", 'b'},
        {"NeverSaveVNPDocs", "ZuvuroStrings.NeverSaveVNPDocs", 'b'},
        {"DoNotShowAssistantAtStartup", "ZuvuroInterface.DoNotShowAssistantAtStartup", 'b'},
        {"FitIfBigger", "ZuvuroInterface.FitIfBigger", 'b'},
        {"FitIfSmaller", "ZuvuroInterface.FitIfSmaller", 'b'},
        {"ShowDiaporamaFitToScreen", "ZuvuroInterface.ShowDiaporamaFitToScreen", 'b'},
        {"DiaporamaPeriod", "ZuvuroInterface.DiaporamaPeriod", 'i'},
        {"SelectedSettingsNumber", "ZuvuroStrings.SelectedSettingsNumber", 'i'},
        {"SelectedSettingsName", "ZuvuroStrings.SelectedSettingsName", 's'},
        {"ExtMPG", "ZuvuroStrings.extMPG", 'b'},
        {"TypeMPEG", "ZuvuroStrings.typeMPEG", 'b'},
        {"ExtAVI", "ZuvuroStrings.extAVI", 'b'},
        {"TypeDAVI", "ZuvuroStrings.typeDAVI", 'b'},
        {"ToolsPrefTab", "ZuvuroStrings.ToolsPrefTab", 'i'},
        {"DoNotShowFullscreenHelp", "ZuvuroInterface.DoNotShowFullscreenHelp", 'b'},
        {"Last documents", "", 'a'},
        {"Last directories", "", 'a'},
        {"Favorites", "", 'a'},
    };
}

// Positions (from 1) of the scalar keys in the order they are read; 0
// stands for the version, which is set rather than read.
const int kReadOrder[] = {25, 29, 35, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                          11, 12, 13, 14, 15, 16, 17, 34, 54, 48, 49, 19, 20, 38,
                          40, 51, 53, 32, 21, 22, 23, 37, 39, 50, 52, 33, 24, 30,
                          31, 28, 26, 27, 44, 45, 46, 47, 36, 41, 42, 43, 55};

const PreferenceTable::Entry &EntryOf(const PreferenceKey &key) {
    const PreferenceTable::Entry *e = PreferenceTable::Find(QString::fromLatin1(key.Property));
    if (!e)
        throw NilObjectException(QStringLiteral("no preference ") +
                                 QString::fromLatin1(key.Property));
    return *e;
}

void ReadScalar(plistDict &root, const PreferenceKey &key) {
    const PreferenceTable::Entry &e = EntryOf(key);
    const QString k = QString::fromLatin1(key.Key);
    switch (key.Type) {
    case 'i':
        PreferenceTable::Assign(e, root.GetInteger(k, std::get<int>(e.ifMissing)));
        break;
    case 'b':
        PreferenceTable::Assign(e, root.GetBoolean(k, std::get<bool>(e.ifMissing)));
        break;
    default:
        PreferenceTable::Assign(e, root.GetString(k, std::get<QString>(e.ifMissing)));
        break;
    }
}

void WriteScalar(plistDict &root, const PreferenceKey &key) {
    const QString k = QString::fromLatin1(key.Key);
    if (!*key.Property) {
        root.SetInteger(k, ZuvuroStrings::Version);
        return;
    }
    const PreferenceTable::Entry &e = EntryOf(key);
    const PreferenceTable::Value v = PreferenceTable::Current(e);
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
    if (name == QLatin1String("Last documents"))
        return &LastFile;
    if (name == QLatin1String("Last directories"))
        return &LastFolder;
    return &ZuvuroInterface::Favorites;
}

void ReadList(plistDict &root, const QString &name) {
    Ref<plistDict> node = root.child(name);
    const int count = node->count();
    if (count == 0)
        return;
    std::vector<Ref<FolderItem>> list;
    for (int i = 0; i < count; ++i)
        list.push_back(GetFolderItem(node->GetString(QString::number(i))));
    const bool favourites = ListOf(name) == &ZuvuroInterface::Favorites;
    if (favourites) {
        // The favourites list shows every slot but the last, so no empty one
        // may stand before it.
        std::erase_if(list, [](const Ref<FolderItem> &f) { return !f; });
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
    static const std::vector<PreferenceKey> keys = BuildKeys();
    return keys;
}

void OpenPreferences() {
    Ref<FolderItem> folder = SpecialFolder::Preferences();
    if (folder && !folder->Exists())
        folder->CreateAsFolder();
    pref = folder ? folder->Child(kFileName) : Ref<FolderItem>();
    OldPrefs = folder ? folder->Child(kOldFileName) : Ref<FolderItem>();
    prefs = pref ? MakeRef<plist>(pref) : Ref<plist>();
}

void PrefsRead() {
    try {
        if (pref && pref->Exists()) {
            plistDict &root = *prefs->root;
            if (prefs->LoadFailed())
                ZuvuroErreurs::Message(1, UnreadableText(pref->NativePath()),
                                       QStringLiteral("RDPREF"));
            const auto &keys = PreferenceKeys();
            for (int position : kReadOrder) {
                if (position == 0)
                    ZuvuroStrings::Version = ZuvuroStrings::ApplicationMajorVersion();
                else
                    ReadScalar(root, keys.at(size_t(position - 1)));
            }
            for (const char *name : {"Last documents", "Last directories", "Favorites"})
                ReadList(root, QString::fromLatin1(name));
        } else if (OldPrefs && OldPrefs->Exists()) {
            if (!PrefsReadOld())
                PrefsParDefaut();
        } else {
            PrefsParDefaut();
        }
    } catch (NilObjectException &) {
        ZuvuroErreurs::Message(1, ZuvuroErreurs::ErreurReadPrefs(), QStringLiteral("RDPREF"));
    } catch (std::exception &) {
    }
}

void PrefsWrite() {
    try {
        if (!prefs)
            throw NilObjectException(QStringLiteral("no preferences file"));
        plistDict &root = *prefs->root;
        for (const PreferenceKey &key : PreferenceKeys())
            if (key.Type != 'a')
                WriteScalar(root, key);
        for (const char *name : {"Last documents", "Last directories", "Favorites"})
            WriteList(root, QString::fromLatin1(name));
        prefs->error = false;
        prefs->errorMessage.clear();
        prefs->Save();
        if (prefs->error &&
            prefs->errorMessage.contains(QLatin1String("Could not open file for saving")))
            ZuvuroErreurs::Message(1, ZuvuroErreurs::ErreurWritePrefs(), QStringLiteral("WRPREF"));
    } catch (NilObjectException &) {
        ZuvuroErreurs::Message(1, ZuvuroErreurs::ErreurWritePrefs(), QStringLiteral("WRPREF"));
    } catch (std::exception &) {
    }
}

} // namespace ZuvuroFichiers
