/*
 * Writes the gallery settings to resource forks and reads them back, both driven row by row by
 * SettingsSetTable::Rows(). The two fork functions work on a fork the caller has opened, while
 * SaveSettingsInFile and ReadSettings find the named file, open it and set up the progress range
 * around them. A read lays the defaults down first, overwrites them with the resources present,
 * and looks up decoration pictures at fixed ids on the way. The row order therefore matters in
 * both directions: it is the order of writing, and it decides which names a picture lookup already
 * sees.
 */
#include "persistence/SettingsSets.h"

#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/BundlePaths.h"
#include "core/images/DecorationLibrary.h"
#include "core/images/ImageList.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/Strings.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"
#include "persistence/SettingsSetTable.h"

#include <cmath>
#include <limits>

namespace ZuvuroFichiers {

namespace {

using SettingsSetTable::Form;
using SettingsSetTable::Row;

const QString kSettingsFolder = QStringLiteral("Settings");

// Clamps before narrowing, since a plain cast would wrap: "300" gives 255 rather than 44, and "-5"
// gives 0.
quint8 Component(const QString &text) {
    const int v = Text::IntVal(text);
    return quint8(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Colour components are read straight from the Color behind Target, one number per row; the other
// kinds take the registry's own text form of the current value.
QString ValueText(const Row &row) {
    switch (row.Kind) {
    case Form::Integer:
    case Form::Boolean:
    case Form::Text:
        return SettingsRegistry::StoredText(SettingsRegistry::Current(*row.Setting));
    case Form::Red:
        return QString::number(static_cast<Color *>(row.Target)->Red);
    case Form::Green:
        return QString::number(static_cast<Color *>(row.Target)->Green);
    case Form::Blue:
        return QString::number(static_cast<Color *>(row.Target)->Blue);
    }
    return {};
}

int Last() {
    return ZuvuroFichiers::n;
}

// The default settings of what a set carries; the rest (the modified flag,
// the movie folder, the shown creator code) stays as it is.
void DefaultsUnderSet() {
    for (const SettingsRegistry::Row &setting : SettingsRegistry::Rows())
        if (setting.InSet() && setting.defaults == SettingsRegistry::Defaults::Gallery)
            SettingsRegistry::AssignQuietly(setting, SettingsRegistry::DefaultOf(setting));
}

bool MakeFolder(const Ref<FolderItem> &folder) {
    if (!folder)
        return false;
    // An existing plain file of that name counts as failure, because nothing could be put inside
    // it.
    if (folder->Exists())
        return folder->Directory();
    return folder->CreateAsFolder();
}

// The user's settings folder, made with its parents when missing.
Ref<FolderItem> UserSettingsFolder() {
    Ref<FolderItem> plugins = PluginsOverlayFolder();
    if (!plugins)
        throw NilObjectException(QStringLiteral("no folder for the user's settings sets"));
    // The parent has to come first; the short-circuit also keeps the folder from being attempted
    // when its parent could not be made.
    if (!MakeFolder(plugins->Parent()) || !MakeFolder(plugins))
        throw IOException(QStringLiteral("cannot create ") + plugins->NativePath());
    Ref<FolderItem> settings = plugins->Child(kSettingsFolder);
    if (!MakeFolder(settings))
        throw IOException(QStringLiteral("cannot create ") + settings->NativePath());
    return settings;
}

// Closes a fork on every path out; while an exception unwinds, the fork is
// dropped without writing anything.
struct ForkGuard {
    Ref<ResourceFork> fork;
    bool closed = false;
    void Close() {
        // Set before the fork is closed, so that when Close throws, the destructor does not try a
        // second time.
        closed = true;
        if (fork)
            fork->Close();
    }
    ~ForkGuard() {
        if (!closed && fork && std::uncaught_exceptions() == 0) {
            try {
                fork->Close();
            } catch (...) {
                // A destructor cannot report; the read or write that left the
                // fork open reported its own failure.
            }
        }
    }
};

} // namespace

void SaveSettingsInResource(const Ref<ResourceFork> &fork, const QString &type) {
    ZuvuroInterface::FixValueProgress(2 * Last() + 3);
    if (!fork)
        throw NilObjectException(QStringLiteral("no resource fork for the settings set"));
    for (const Row &row : SettingsSetTable::Rows()) {
        // These ids only mark progress; their rows are written like the others. With n = 10 the
        // bar starts at 23 and passes 24, 25, 26 and 27.
        switch (row.Id) {
        case 14:
            ZuvuroInterface::FixValueProgress(2 * Last() + 4);
            break;
        case 30:
            ZuvuroInterface::FixValueProgress(2 * Last() + 5);
            break;
        case 50:
            ZuvuroInterface::FixValueProgress(2 * Last() + 6);
            break;
        case 63:
            ZuvuroInterface::FixValueProgress(2 * Last() + 7);
            break;
        default:
            break;
        }
        fork->AddResource(ValueText(row), type, row.Id, QString::fromLatin1(row.Name));
    }
}

void ReadSettingsFromResource(const Ref<ResourceFork> &fork, const QString &type) {
    if (!fork)
        throw NilObjectException(QStringLiteral("no resource fork for the settings set"));
    // Comes after the nil check, so a nil fork leaves the settings as they were, and before the
    // loop, which relies on absent rows already holding their defaults.
    DefaultsUnderSet();

    // A colour is collected here and assigned whole at its blue row. The first row of a colour
    // loads the current value, so a missing component keeps its default: with a default of 10, 20,
    // 30 and only green stored as "200", the result is 10, 200, 30. This needs the three rows of a
    // colour to follow one another with blue last; a row of another colour in between would
    // discard what was collected.
    Color *pendingTarget = nullptr;
    Color pending;
    auto component = [&](const Row &row) -> Color & {
        Color *target = static_cast<Color *>(row.Target);
        if (pendingTarget != target) {
            pendingTarget = target;
            pending = *target;
        }
        return pending;
    };

    for (const Row &row : SettingsSetTable::Rows()) {
        if (row.Setting->writtenOnly)
            continue; // the set's version is never read back
        const bool present = fork->HasResource(type, row.Id);
        const QString text = present ? fork->GetResource(type, row.Id) : QString();
        // A row the set lacks keeps its default; the two that have none read
        // as nothing, like every row did before the defaults came first.
        const bool take = present || !row.HasDefault;
        switch (row.Kind) {
        case Form::Integer:
        case Form::Boolean:
        case Form::Text:
            if (take) {
                // The fallback covers a resource that is present but empty, and also an absent one
                // when the row has no default.
                const bool fallback = row.Fallback && text.isEmpty();
                SettingsRegistry::AssignFromFile(
                    *row.Setting, fallback ? QString::fromLatin1(row.Fallback) : text);
            }
            break;
        case Form::Red:
            if (present)
                component(row).Red = Component(text);
            else
                component(row);
            break;
        case Form::Green:
            if (present)
                component(row).Green = Component(text);
            else
                component(row);
            break;
        case Form::Blue: {
            Color &c = component(row);
            if (present)
                c.Blue = Component(text);
            *static_cast<Color *>(row.Target) = c;
            // The colour is finished; forgetting the target makes the next colour row load its
            // value afresh.
            pendingTarget = nullptr;
            break;
        }
        }

        // Runs after the row's value has been assigned, so each picture lookup works with the
        // names read up to and including that id. Moving a row behind the id that triggers its
        // lookup would make the lookup use the default name instead.
        switch (row.Id) {
        case 32:
            ZuvuroInterface::FixValueProgress(2 * Last() + 5);
            break;
        case 49:
            ZuvuroInterface::FixValueProgress(2 * Last() + 6);
            break;
        case 62:
            ZuvuroInterface::FixValueProgress(2 * Last() + 7);
            break;
        case 67:
            ZuvuroInterface::FixValueProgress(2 * Last() + 8);
            break;
        case 78:
            LoadFramePictures();
            break;
        case 88:
            BackPlane = GetBackPlaneFromString(BackPlaneName);
            break;
        case 94:
            NextPicture = GetNextFromString(NextPreviousName);
            PreviousPicture = GetPreviousFromString(NextPreviousName);
            break;
        case 97:
            HomePicture = GetHomeFromString(HomeName);
            break;
        default:
            break;
        }
    }
}

Ref<FolderItem> GetSettingsFileFromName(const QString &name) {
    // The extension is added before the check, so what is tested is the file name actually used. A
    // name that would lead into another folder is refused here.
    const QString fileName = name + QStringLiteral(".vgs");
    if (!Files::IsOneComponent(fileName))
        return {};
    Ref<FolderItem> userFile;
    for (const Ref<FolderItem> &library : PluginsFolders()) {
        if (!library)
            continue;
        Ref<FolderItem> settings = library->Child(kSettingsFolder);
        Ref<FolderItem> file = settings ? settings->Child(fileName) : Ref<FolderItem>();
        if (!file)
            continue;
        // The first library holding the file wins, so a user's set hides a shipped one of the same
        // name.
        if (file->Exists())
            return file;
        if (!userFile)
            userFile = file; // the overlay comes first
    }
    return userFile;
}

void SaveSettingsInFile(const QString &name) {
    const QString fileName = name + QStringLiteral(".vgs");
    if (!Files::IsOneComponent(fileName))
        throw NilObjectException(QStringLiteral("not a settings set name: ") + name);
    Ref<FolderItem> file = UserSettingsFolder()->Child(fileName);
    if (!file)
        throw NilObjectException(QStringLiteral("no settings file for ") + name);

    // Must be asked before a fork is created, since the answer decides whether the failure path
    // may delete the file.
    const bool existed = file->Exists();
    try {
        // Declared inside the try block so that the guard is destroyed, and its hold on the fork
        // released, before the handler deletes the file.
        ForkGuard guard;
        if (existed)
            guard.fork = file->OpenResourceFork();
        // Reached for a new file, and also for an existing one that yielded no fork.
        if (!guard.fork)
            guard.fork = file->CreateResourceFork(QStringLiteral("settings"));
        if (!guard.fork)
            throw IOException(QStringLiteral("cannot create ") + file->NativePath());

        ZuvuroInterface::FixMaxProgress(2 * Last() + 8);
        ZuvuroInterface::FixValueProgress(0);
        SaveSettingsInResource(guard.fork, QStringLiteral("DFLT"));
        ZuvuroInterface::FixNullProgress();
        // Closed explicitly so that a failing close reaches the handler and the caller; the
        // guard's destructor would swallow it.
        guard.Close();
    } catch (RuntimeException &) {
        // A new set that could not be written leaves no empty file behind.
        if (!existed && file->Exists())
            file->Delete();
        throw;
    }
}

void ReadSettings() {
    Ref<FolderItem> file;
    // With number 0 the file stays nil, which leads to the defaults below without any lookup.
    if (ZuvuroStrings::SelectedSettingsNumber != 0)
        file = GetSettingsFileFromName(ZuvuroStrings::SelectedSettingsName);
    if (!file || !file->Exists()) {
        SettingsParDefaut();
        return;
    }
    Ref<ResourceFork> fork;
    try {
        fork = file->OpenResourceFork();
    } catch (RuntimeException &) {
        SettingsParDefaut();
        ZuvuroErreurs::Message(AlertLevel::Stop,
                               Localization::GetLocalizedString(
                                   QStringLiteral("ZuvuroFichiers.ErreurReadSettings"),
                                   QStringLiteral("The settings set \"%1\" could not be read; the "
                                                  "default settings are used instead."))
                                   .arg(ZuvuroStrings::SelectedSettingsName),
                               QStringLiteral("RDSETS"));
        return;
    }
    // A file that opens but holds no "DFLT" resource is treated like a missing set, without an
    // alert.
    if (!fork || fork->ResourceCount(QStringLiteral("DFLT")) == 0) {
        SettingsParDefaut();
    } else {
        // The maximum is the last value the read reports: with n = 10 it is 28, and the read
        // passes 25, 26, 27 and 28.
        ZuvuroInterface::FixMaxProgress(2 * Last() + 8);
        ZuvuroInterface::FixValueProgress(0);
        ReadSettingsFromResource(fork, QStringLiteral("DFLT"));
        ZuvuroInterface::FixNullProgress();
    }
    ZuvuroStrings::DirtyDoc = true;
}

} // namespace ZuvuroFichiers
