#include "core/images/Descriptions.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/images/Filters.h"
#include "core/images/FolderRules.h"
#include "core/images/ImageList.h"
#include "core/images/OutputFolders.h"
#include "core/images/RenameJournal.h"
#include "core/images/SiteOwnFiles.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"
#include "framework/files/TextStreams.h"
#include "framework/threads/Thread.h"

#include <QHash>
#include <algorithm>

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

QString DescriptionsOutsideText(const Ref<FolderItem> &file) {
    return Localization::GetLocalizedString(
               QStringLiteral("ZuvuroFichiers.DescriptionsOutside"),
               QStringLiteral("The descriptions file of this folder is a link to \"%1\", outside "
                              "the picture folder. Its lines are not read, and the descriptions "
                              "given here are kept in a file of the folder in its place."))
               .arg(ResolvedPlace(file->NativePath())) +
           QStringLiteral("\n") + file->NativePath();
}

DescriptionsRead ReadDescriptionLines(const Ref<FolderItem> &folder, QStringList &lines) {
    lines.clear();
    // While pictures of the folder are renamed, or after a rename run that
    // did not end, the file's lines follow the pictures' former order.
    bool described = false;
    if (RenameJournal::ThroughRecord(folder, described, lines))
        return described ? DescriptionsRead::Read : DescriptionsRead::Missing;
    return ReadDescriptionsFile(folder, lines);
}

DescriptionsRead ReadDescriptionsFile(const Ref<FolderItem> &folder, QStringList &lines) {
    lines.clear();
    Ref<FolderItem> file = folder->Child(kDescriptionsFileName);
    if (!file || !file->Exists())
        return DescriptionsRead::Missing;
    if (!PlaceConfirmed(file->NativePath(), folder))
        return DescriptionsRead::Outside;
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
void AddLinesOf(const Ref<FolderItem> &folder, const Ref<FolderItem> &pictureFolder, bool skipped,
                bool readerAtWork, const QHash<QString, Ref<MyImageItemType>> &byPath,
                const QStringList &former, int &position, QStringList &lines) {
    // The entries as they are now, whatever changes while this gives way.
    const QStringList names = folder->EntryNames();
    for (const QString &name : names) {
        Ref<FolderItem> entry = MakeRef<FolderItem>(folder->NativePath() + QLatin1Char('/') + name);
        if (IsListedPicture(entry, pictureFolder)) {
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
        ZuvuroErreurs::Message(AlertLevel::Stop, DescriptionsNotWrittenText(file),
                               QStringLiteral("SAVDSC"));
        return;
    }

    QHash<QString, Ref<MyImageItemType>> byPath;
    for (const auto &item : MyImageFiles)
        if (item && item->Chemin)
            byPath.insert(item->Chemin->AbsolutePath(), item);

    const bool readerAtWork = ListRebuildRunning();
    QStringList lines;
    int position = 0;
    AddLinesOf(folder, folder, false, readerAtWork, byPath, former, position, lines);
    Ref<FolderItem> skipped = CalculerDossierSpecial(SkippedFolderName, folder);
    if (skipped && skipped->Exists() && skipped->Directory())
        AddLinesOf(skipped, folder, true, readerAtWork, byPath, former, position, lines);

    // The former file is still whole when this fails: the new one replaces
    // it only once complete.
    if (!WriteDescriptionsFile(folder, lines))
        ZuvuroErreurs::Message(AlertLevel::Stop, DescriptionsNotWrittenText(file),
                               QStringLiteral("SAVDSC"));
}

bool WriteDescriptionsFile(const Ref<FolderItem> &folder, const QStringList &lines) {
    Ref<FolderItem> file = folder->Child(kDescriptionsFileName);
    if (!file)
        return false;
    const auto links = PlaceConfirmed(file->NativePath(), folder)
                           ? Files::ReplacementFile::Links::Follow
                           : Files::ReplacementFile::Links::Replace;
    Ref<TextOutputStream> out = file->CreateTextFile(links);
    if (!out)
        return false;
    try {
        for (const QString &line : lines)
            out->WriteLine(line);
        out->Close();
    } catch (IOException &) {
        return false; // the former file is whole
    }
    return true;
}

bool KeepDescriptionsWithRenamed(const Ref<FolderItem> &folder,
                                 const QList<QPair<QString, QString>> &renames) {
    QStringList lines;
    if (renames.isEmpty() || ReadDescriptionLines(folder, lines) != DescriptionsRead::Read)
        return true;
    QHash<QString, QString> formerName;
    for (const auto &[from, to] : renames)
        formerName.insert(to, from);
    QStringList now;
    for (const QString &name : folder->EntryNames())
        if (IsListedPicture(folder->Child(name), folder))
            now << name;
    // The same pictures under the names they had: their order then.
    QStringList before;
    for (const QString &name : now)
        before << formerName.value(name, name);
    QStringList sorted = before;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return Files::CompareNames(a, b) < 0; });
    if (sorted == before)
        return true;
    const int described = int(lines.size());
    while (lines.size() < now.size())
        lines << QString();
    // Each former name's place in the former order, found by name: a folder
    // of thousands of renamed pictures is not searched once per picture.
    QHash<QString, int> formerPlace;
    for (int k = int(sorted.size()) - 1; k >= 0; --k)
        formerPlace.insert(sorted.at(k), k);
    QStringList moved = lines;
    for (int j = 0; j < now.size(); ++j)
        moved[j] = lines.at(formerPlace.value(before.at(j)));
    // Lines that were only made up for pictures without one go again.
    while (moved.size() > described && moved.last().isEmpty())
        moved.removeLast();
    return WriteDescriptionsFile(folder, moved);
}

Ref<FolderItem> GiveMeWav(const Ref<FolderItem> &picture) {
    return SelectedFolder->Child(ZuvuroStrings::GetBodyFromString(picture->Name()) +
                                 QStringLiteral(".wav"));
}

} // namespace ZuvuroFichiers
