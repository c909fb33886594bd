#include "core/images/Descriptions.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/images/Filters.h"
#include "core/images/FolderRules.h"
#include "core/images/ImageList.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/files/TextStreams.h"
#include "framework/threads/Thread.h"

#include <QHash>

namespace ZuvuroFichiers {

QString DescriptionsUnreadableText(const Ref<FolderItem> &file) {
    return Localization::GetLocalizedString(
               QStringLiteral("ZuvuroFichiers.DescriptionsUnreadable"),
               QStringLiteral("The descriptions file of this folder could not be read. The "
                              "pictures are listed without descriptions, and the file is left "
                              "as it is.")) +
           QStringLiteral("\n") + file->NativePath();
}

QString DescriptionsNotWrittenText(const Ref<FolderItem> &file) {
    return Localization::GetLocalizedString(
               QStringLiteral("ZuvuroFichiers.DescriptionsNotWritten"),
               QStringLiteral("The descriptions could not be written into the descriptions "
                              "file of this folder. The former file is left as it is.")) +
           QStringLiteral("\n") + file->NativePath();
}

DescriptionsRead ReadDescriptionLines(const Ref<FolderItem> &folder, QStringList &lines) {
    lines.clear();
    Ref<FolderItem> file = folder->Child(kDescriptionsFileName);
    if (!file || !file->Exists())
        return DescriptionsRead::Missing;
    if (file->Directory())
        return DescriptionsRead::Unreadable;
    Ref<TextInputStream> in = file->OpenAsTextFile();
    if (!in)
        return DescriptionsRead::Unreadable;
    while (!in->EndOfFile())
        lines << in->ReadLine();
    in->Close();
    return DescriptionsRead::Read;
}

namespace {

// Walks the accepted entries of folder as the reader does, giving each its
// line: the description of the list's item for that file; for a file that a
// reader at work has not listed yet, the former line at that position; for a
// file the list does not know, an empty description.
void AddLinesOf(const Ref<FolderItem> &folder, bool skipped, bool readerAtWork,
                const QHash<QString, Ref<MyImageItemType>> &byPath, const QStringList &former,
                int &position, QStringList &lines) {
    // The entries as they are now, whatever changes while this gives way.
    const QStringList names = folder->EntryNames();
    for (const QString &name : names) {
        Ref<FolderItem> entry = MakeRef<FolderItem>(folder->NativePath() + QLatin1Char('/') + name);
        if (Filtrer(entry)) {
            const auto found = byPath.constFind(entry->AbsolutePath());
            if (found != byPath.constEnd()) {
                const QString text = FolderRules::DescriptionLine((*found)->Description);
                lines << (skipped ? FolderRules::DescriptionLine(SkippedFolderName) + text : text);
            } else if (readerAtWork && position < former.size()) {
                lines << former.at(position);
            } else {
                lines << (skipped ? FolderRules::DescriptionLine(SkippedFolderName) : QString());
            }
            ++position;
        }
        Yield();
    }
}

} // namespace

void SaveDescriptionsToFile() {
    const Ref<FolderItem> folder = SelectedFolder;
    Ref<FolderItem> file = folder->Child(kDescriptionsFileName);

    // The lines of files that the list does not hold yet (a reader still at
    // work) come from the former file, so it must be readable before it is
    // replaced.
    QStringList former;
    if (ReadDescriptionLines(folder, former) == DescriptionsRead::Unreadable) {
        ZuvuroErreurs::Message(1, DescriptionsNotWrittenText(file), QStringLiteral("SAVDSC"));
        return;
    }

    QHash<QString, Ref<MyImageItemType>> byPath;
    for (const auto &item : MyImageFiles)
        if (item && item->Chemin)
            byPath.insert(item->Chemin->AbsolutePath(), item);

    const bool readerAtWork = ListRebuildRunning();
    QStringList lines;
    int position = 0;
    AddLinesOf(folder, false, readerAtWork, byPath, former, position, lines);
    Ref<FolderItem> skipped = CalculerDossierSpecial(SkippedFolderName, folder);
    if (skipped && skipped->Exists() && skipped->Directory())
        AddLinesOf(skipped, true, readerAtWork, byPath, former, position, lines);

    Ref<TextOutputStream> out = file->CreateTextFile();
    if (!out) {
        ZuvuroErreurs::Message(1, DescriptionsNotWrittenText(file), QStringLiteral("SAVDSC"));
        return;
    }
    try {
        for (const QString &line : lines)
            out->WriteLine(line);
        out->Close();
    } catch (IOException &) {
        // The former file is still whole: the new one replaces it only on a
        // successful close.
        ZuvuroErreurs::Message(1, DescriptionsNotWrittenText(file), QStringLiteral("SAVDSC"));
    }
}

Ref<FolderItem> GiveMeWav(const Ref<FolderItem> &picture) {
    return SelectedFolder->Child(ZuvuroStrings::GetBodyFromString(picture->Name()) +
                                 QStringLiteral(".wav"));
}

} // namespace ZuvuroFichiers
