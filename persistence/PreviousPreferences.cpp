/*
 * Imports the settings and path lists of an older preferences file from its resource fork into the
 * same globals that the current preferences use. PrefsReadOld checks the file, then has ReadValues
 * fill the settings row by row and ReadList rebuild the three lists from alias records. It answers
 * true only after the last list, and PrefsRead relies on this to choose between the imported
 * values and the defaults.
 */
#include "persistence/PreviousPreferences.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/AliasRecord.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "persistence/RecentLists.h"

#include <cmath>
#include <limits>

namespace ZuvuroFichiers {

namespace {

// Each preference the previous version kept, from its resource of the type,
// in the stored forms that assigning a text converts.
void ReadValues(const ResourceFork &fork, SettingsRegistry::PreviousType type) {
    using namespace SettingsRegistry;
    const QString resourceType =
        type == PreviousType::Window ? QStringLiteral("#WIN") : QStringLiteral("#STR");
    // The registry's rows decide what is fetched, so a resource that no row of this type names is
    // ignored.
    for (const Row &row : Rows())
        if (row.previousType == type)
            AssignFromFile(row, fork.GetResource(resourceType, row.previousId));
}

void ReadList(const ResourceFork &fork, const QString &type, std::vector<Ref<FolderItem>> &list,
              bool favourites) {
    // Without records of the type the list is left untouched, even for favourites.
    const int count = fork.ResourceCount(type);
    if (count == 0)
        return;
    std::vector<Ref<FolderItem>> read;
    // Favourites get their closing empty slot at each publication, so they are well formed at
    // every Yield. The other lists are replaced only once something resolved: if no record leads
    // to a file, the former list stays.
    auto publish = [&] {
        // The list holds what was read so far, should a later record fail.
        if (favourites) {
            list = read;
            list.push_back(nullptr);
        } else if (!read.empty()) {
            list = read;
        }
    };
    for (int index = 0; index < count; ++index) {
        const int id = fork.ResourceID(type, index);
        const QByteArray data = fork.GetResourceData(type, id);
        if (!data.isEmpty()) {
            if (Ref<FolderItem> item = AliasRecord::Resolve(data))
                read.push_back(item);
            publish();
        }
        Yield();
    }
    // Needed when all records were empty and the loop published nothing: favourites then become a
    // single empty slot.
    publish();
}

} // namespace

bool PrefsReadOld() {
    // Set at the very end of the guarded work, so an early return or an exception leaves it false.
    bool read = false;
    ZuvuroErreurs::Guard(
        QStringLiteral("R3PREF"),
        [&] {
            if (!OldPrefs)
                throw NilObjectException(QStringLiteral("no previous preferences file"));
            if (!OldPrefs->Exists() || OldPrefs->Directory())
                return;
            Ref<ResourceFork> fork;
            // A damaged fork gets its own alert, naming the file, and ends the import here; other
            // exceptions go on to the Guard.
            try {
                fork = OldPrefs->OpenResourceFork();
            } catch (FormatException &) {
                ZuvuroErreurs::Message(AlertLevel::Stop,
                                       ZuvuroErreurs::ErreurReadPrefs() + QStringLiteral("\n") +
                                           Localization::GetLocalizedString(
                                               QStringLiteral("ZuvuroFichiers.OldPrefsDamaged"),
                                               QStringLiteral("\"%1\" is damaged; the default "
                                                              "preferences are used."))
                                               .arg(OldPrefs->NativePath()),
                                       QStringLiteral("R3PREF"));
                return;
            }
            // A file without resources is passed over silently, and the caller applies the
            // defaults.
            if (!fork || fork->TotalCount() == 0)
                return;

            ReadValues(*fork, SettingsRegistry::PreviousType::Window);
            ZuvuroStrings::Version = ZuvuroStrings::ApplicationMajorVersion();
            ReadValues(*fork, SettingsRegistry::PreviousType::Strings);
            if (ZuvuroInterface::DiaporamaPeriod == 0)
                ZuvuroInterface::DiaporamaPeriod = 2;

            ReadList(*fork, QStringLiteral("LAST"), LastFile, false);
            SyncRecentDocumentItems();
            ReadList(*fork, QStringLiteral("DIRS"), LastFolder, false);
            ReadList(*fork, QStringLiteral("FAVS"), ZuvuroInterface::Favorites, true);
            read = true; // the old file is only read: its fork is dropped, never closed for writing
        },
        ZuvuroErreurs::ErreurReadPrefs());
    // Announced after the Guard and only for a complete import, when the values and the three
    // lists are in place.
    if (read)
        SettingsRegistry::AnnounceReload();
    return read;
}

} // namespace ZuvuroFichiers
