#include "persistence/PreviousPreferences.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/settings/PreferenceTable.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroLogic.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/Strings.h"
#include "framework/files/AliasRecord.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "persistence/RecentLists.h"

#include <cmath>
#include <limits>

namespace ZuvuroFichiers {

namespace {

struct OldValue {
    int Id;
    const char *Property;
};

const OldValue kWindow[] = {
    {4, "ZuvuroStrings.PreviewHTMLTop"},
    {5, "ZuvuroStrings.PreviewHTMLLeft"},
    {6, "ZuvuroStrings.ShowSettingsWindow"},
    {7, "ZuvuroStrings.ShowPreviewWindow"},
    {11, "ZuvuroInterface.DialogPrevTop"},
    {12, "ZuvuroInterface.DialogPrevLeft"},
    {13, "ZuvuroInterface.DialogPrevWidth"},
    {14, "ZuvuroInterface.DialogPrevHeight"},
    {15, "ZuvuroInterface.DialogPrevFoldersSlider"},
    {16, "ZuvuroInterface.DialogPrevFilesSlider"},
    {17, "ZuvuroStrings.PreviewHTMLHeight"},
    {18, "ZuvuroStrings.PreviewHTMLWidth"},
    {21, "ZuvuroInterface.ZoomWindowTop"},
    {22, "ZuvuroInterface.ZoomWindowLeft"},
    {23, "ZuvuroStrings.FloatToolsTop"},
    {24, "ZuvuroStrings.FloatToolsLeft"},
    {25, "ZuvuroStrings.ShowToolsWindow"},
};

const OldValue kStrings[] = {
    {2, "ZuvuroStrings.TypeGif"},
    {3, "ZuvuroStrings.TypeJPG"},
    {4, "ZuvuroStrings.TypeSup"},
    {5, "ZuvuroStrings.ExtGif"},
    {6, "ZuvuroStrings.ExtJPG"},
    {7, "ZuvuroStrings.ExtSup"},
    {8, "ZuvuroStrings.Brows"},
    {12, "ZuvuroStrings.small"},
    {13, "ZuvuroStrings.after"},
    {30, "ZuvuroFichiers.ImageQualitySave"},
    {33, "ZuvuroFichiers.ImagesKind"},
    {37, "ZuvuroStrings.NumChiffres"},
    {38, "ZuvuroStrings.StartNumbering"},
    {42, "ZuvuroStrings.BoolTypeSup"},
    {43, "ZuvuroStrings.BoolExtSup"},
    {47, "ZuvuroStrings.SettingsPrefTab"},
    {48, "ZuvuroHTML.Support"},
    {51, "ZuvuroStrings.BackupImages"},
    {53, "ZuvuroStrings.ExtPNG"},
    {54, "ZuvuroStrings.TypePNG"},
    {57, "ZuvuroStrings.ExtMOV"},
    {58, "ZuvuroStrings.TypeMooV"},
    {59, "ZuvuroStrings.AutomaticSaving"},
    {60, "ZuvuroStrings.NeverSaveVNPDocs"},
    {61, "ZuvuroInterface.DoNotShowAssistantAtStartup"},
    {62, "ZuvuroInterface.FitIfBigger"},
    {63, "ZuvuroInterface.FitIfSmaller"},
    {64, "ZuvuroInterface.ShowDiaporamaFitToScreen"},
    {65, "ZuvuroInterface.DiaporamaPeriod"},
    {66, "ZuvuroStrings.SelectedSettingsNumber"},
    {67, "ZuvuroStrings.SelectedSettingsName"},
    {68, "ZuvuroStrings.extMPG"},
    {69, "ZuvuroStrings.typeMPEG"},
    {70, "ZuvuroStrings.extAVI"},
    {71, "ZuvuroStrings.typeDAVI"},
    {72, "ZuvuroStrings.ToolsPrefTab"},
    {73, "ZuvuroInterface.DoNotShowFullscreenHelp"},
};

void ReadValue(const ResourceFork &fork, const QString &type, const OldValue &v) {
    const PreferenceTable::Entry *e = PreferenceTable::Find(QString::fromLatin1(v.Property));
    if (!e)
        throw NilObjectException(QStringLiteral("no preference ") +
                                 QString::fromLatin1(v.Property));
    const QString text = fork.GetResource(type, v.Id);
    if (std::holds_alternative<bool *>(e->target))
        PreferenceTable::Assign(*e, ZuvuroLogic::Str2B(text));
    else if (std::holds_alternative<int *>(e->target))
        PreferenceTable::Assign(*e, Text::IntVal(text));
    else
        PreferenceTable::Assign(*e, text);
}

void ReadList(const ResourceFork &fork, const QString &type, std::vector<Ref<FolderItem>> &list,
              bool favourites) {
    const int count = fork.ResourceCount(type);
    if (count == 0)
        return;
    std::vector<Ref<FolderItem>> read;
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
    publish();
}

} // namespace

bool PrefsReadOld() {
    try {
        if (!OldPrefs)
            throw NilObjectException(QStringLiteral("no previous preferences file"));
        if (!OldPrefs->Exists() || OldPrefs->Directory())
            return false;
        Ref<ResourceFork> fork;
        try {
            fork = OldPrefs->OpenResourceFork();
        } catch (FormatException &) {
            ZuvuroErreurs::Message(1,
                                   ZuvuroErreurs::ErreurReadPrefs() + QStringLiteral("\n") +
                                       Localization::GetLocalizedString(
                                           QStringLiteral("ZuvuroFichiers.OldPrefsDamaged"),
                                           QStringLiteral("\"%1\" is damaged; the default "
                                                          "preferences are used."))
                                           .arg(OldPrefs->NativePath()),
                                   QStringLiteral("R3PREF"));
            return false;
        }
        if (!fork || fork->TotalCount() == 0)
            return false;

        const QString win = QStringLiteral("#WIN");
        const QString str = QStringLiteral("#STR");
        for (const OldValue &v : kWindow)
            ReadValue(*fork, win, v);
        ZuvuroStrings::Version = ZuvuroStrings::ApplicationMajorVersion();
        for (const OldValue &v : kStrings)
            ReadValue(*fork, str, v);
        if (ZuvuroInterface::DiaporamaPeriod == 0)
            ZuvuroInterface::DiaporamaPeriod = 2;

        ReadList(*fork, QStringLiteral("LAST"), LastFile, false);
        SyncRecentDocumentItems();
        ReadList(*fork, QStringLiteral("DIRS"), LastFolder, false);
        ReadList(*fork, QStringLiteral("FAVS"), ZuvuroInterface::Favorites, true);
        return true; // the old file is only read: its fork is dropped, never closed for writing
    } catch (NilObjectException &) {
        ZuvuroErreurs::Message(1, ZuvuroErreurs::ErreurReadPrefs(), QStringLiteral("R3PREF"));
        return false;
    } catch (std::exception &) {
        return false;
    }
}

} // namespace ZuvuroFichiers
