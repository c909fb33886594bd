#include "batch/ChangeNameImages.h"

#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Descriptions.h"
#include "core/images/Filters.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/files/TextStreams.h"
#include "gallery/HTMLHelpers.h"

#include <cmath>

QString ChangeNameImages::EventTitle() {
    return Localization::GetLocalizedString(QStringLiteral("ChangeNameImages.EventTitle"));
}
QString ChangeNameImages::EventDescription() {
    return Localization::GetLocalizedString(QStringLiteral("ChangeNameImages.EventDescription"));
}

QString ChangeNameImages::NewName(const QString &currentName, int j) {
    const int digits = ZuvuroStrings::NumChiffres;
    const int m = static_cast<int>(std::pow(10.0, digits - 1));
    const QString t = ZuvuroHTML::NumeroIndex(m, ZuvuroStrings::StartNumbering + j);
    const QString e = QStringLiteral(".") + ZuvuroStrings::GetExtensionFromString(currentName);
    const int limit = static_cast<int>(Text::Val(ZuvuroStrings::MaxFileName()));
    if (limit - digits < int((Reference + e).length())) {
        const int keep = limit - digits - int(e.length());
        Reference = keep > 0 ? Text::Left(Reference, keep) : QString();
    }
    return Reference + t + e;
}

QStringList ChangeNameImages::ReaderOrder() const {
    QStringList order;
    auto walk = [&order](const Ref<FolderItem> &folder) {
        for (const QString &name : folder->EntryNames()) {
            Ref<FolderItem> entry =
                MakeRef<FolderItem>(folder->NativePath() + QLatin1Char('/') + name);
            if (ZuvuroFichiers::Filtrer(entry))
                order << entry->AbsolutePath();
        }
    };
    walk(MyImagesFolder);
    Ref<FolderItem> skipped =
        ZuvuroFichiers::CalculerDossierSpecial(ZuvuroFichiers::SkippedFolderName, MyImagesFolder);
    if (skipped && skipped->Exists() && skipped->Directory() &&
        skipped->AbsolutePath() != MyImagesFolder->AbsolutePath())
        walk(skipped);
    return order;
}

// The descriptions file gives its lines to the pictures by position in the
// folder's order; new names change that order, so the lines are put in the
// new order of their pictures. Lines beyond the pictures stay at the end.
void ChangeNameImages::CarryDescriptions(const QStringList &before,
                                         const QHash<QString, QString> &renamed) {
    if (renamed.isEmpty())
        return;
    QStringList lines;
    if (ZuvuroFichiers::ReadDescriptionLines(MyImagesFolder, lines) !=
        ZuvuroFichiers::DescriptionsRead::Read)
        return;                     // none, or one we cannot read: left as it is
    QHash<QString, QString> lineOf; // by the picture's path now
    for (int i = 0; i < before.size() && i < lines.size(); ++i)
        lineOf.insert(renamed.value(before[i], before[i]), lines[i]);
    const QStringList after = ReaderOrder();
    QStringList out;
    for (const QString &path : after)
        out << lineOf.value(path);
    for (int i = int(before.size()); i < lines.size(); ++i)
        out << lines[i];
    if (out == lines)
        return;
    Ref<FolderItem> file = MyImagesFolder->Child(ZuvuroFichiers::kDescriptionsFileName);
    Ref<TextOutputStream> stream = file->CreateTextFile();
    if (!stream) {
        ZuvuroErreurs::Message(1, ZuvuroFichiers::DescriptionsNotWrittenText(file),
                               QStringLiteral("CHNMIM"));
        return;
    }
    try {
        for (const QString &line : out)
            stream->WriteLine(line);
        stream->Close();
    } catch (IOException &) {
        ZuvuroErreurs::Message(1, ZuvuroFichiers::DescriptionsNotWrittenText(file),
                               QStringLiteral("CHNMIM"));
    }
}

void ChangeNameImages::Event_Run() {
    RunGuarded(QStringLiteral("CHNMIM"), [this] {
        MyFiles = GatherWorkList();
        const QStringList before = ReaderOrder();
        QHash<QString, QString> renamed; // former path -> new path
        for (size_t j = 0; j < MyFiles.size(); ++j) {
            ZuvuroInterface::FixValueProgress(int(j));
            Ref<FolderItem> f = MyFiles[j];
            const QString formerPath = f->AbsolutePath();
            const QString name = NewName(f->Name(), int(j));
            // SetName never replaces another file: a taken or refused name
            // leaves the file as it was, and the next file gets the next
            // number all the same. The companion and the Finder info go
            // along with the file.
            if (f->SetName(name) && f->AbsolutePath() != formerPath)
                renamed.insert(formerPath, f->AbsolutePath());
            GiveWay();
        }
        CarryDescriptions(before, renamed);
        EndOfRun({.Refresh = true, .Reload = true}, QStringLiteral("Images renamed"), EventTitle(),
                 EventDescription());
    });
}
