#include "batch/ChangeNameImages.h"

#include "core/host/NotificationNames.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Descriptions.h"
#include "core/images/Filters.h"
#include "core/images/RenameJournal.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "gallery/HTMLHelpers.h"

#include <QSet>
#include <algorithm>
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

int ChangeNameImages::SeriesNumber(const QString &name) const {
    if (!name.startsWith(Reference))
        return -1;
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    const QString digits = name.mid(Reference.size(), dot < 0 ? -1 : dot - Reference.size());
    if (digits.isEmpty() || digits.size() > 9)
        return -1;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return digits.toInt();
}

void ChangeNameImages::SeriesFirst() {
    std::stable_sort(MyFiles.begin(), MyFiles.end(),
                     [this](const Ref<FolderItem> &a, const Ref<FolderItem> &b) {
                         const int na = SeriesNumber(a->Name()), nb = SeriesNumber(b->Name());
                         return na >= 0 && (nb < 0 || na < nb);
                     });
}

namespace {

QString NotRenamedText() {
    return ZuvuroErreurs::ErreurNotRenamed();
}

bool ExistsAt(const QString &path) {
    return FolderItem(path).Exists();
}

} // namespace

void ChangeNameImages::Event_Run() {
    RunGuarded(WorkerName, QStringLiteral("CHNMIM"), [this] {
        // (The walk puts in place what a run stopped part-way left.)
        MyFiles = GatherWorkList();
        if (NothingToDo(MyFiles.size()))
            return;
        // From here to the end the pictures are the run's: the user's edits
        // that would move one are refused with a word (PictureHold).
        std::vector<ZuvuroFichiers::TakenPicture> held;
        for (const Ref<FolderItem> &f : MyFiles)
            if (const ZuvuroFichiers::TakenPicture *taken = Taken(f))
                held.push_back(*taken);
        ZuvuroFichiers::PictureHold hold(ZuvuroErreurs::CommandName(WorkerName), held);
        // Those that left while the list was walked are not numbered.
        Work().CheckAll();
        std::erase_if(MyFiles, [this](const Ref<FolderItem> &f) { return Work().HasLeft(f); });
        SeriesFirst();

        // The new names, then those that cannot be taken: a name held by a
        // file that keeps its own (which may hold up another in turn).
        std::vector<QString> targets;
        for (size_t j = 0; j < MyFiles.size(); ++j)
            targets.push_back(MyFiles[j]->Parent()->NativePath() + QLatin1Char('/') +
                              NewName(MyFiles[j]->Name(), int(j)));
        std::vector<bool> moving(MyFiles.size());
        for (size_t j = 0; j < MyFiles.size(); ++j)
            moving[j] = targets[j] != MyFiles[j]->NativePath();
        for (bool changed = true; changed;) {
            changed = false;
            QSet<QString> leaving;
            for (size_t j = 0; j < MyFiles.size(); ++j)
                if (moving[j])
                    leaving.insert(MyFiles[j]->NativePath());
            for (size_t j = 0; j < MyFiles.size(); ++j)
                if (moving[j] && ExistsAt(targets[j]) && !leaving.contains(targets[j])) {
                    moving[j] = false;
                    changed = true;
                    Notes().LeftAlone(MyFiles[j], NotRenamedText());
                }
        }
        std::vector<ZuvuroFichiers::RenameJournal::Move> moves;
        std::vector<Ref<FolderItem>> movers;
        for (size_t j = 0; j < MyFiles.size(); ++j)
            if (moving[j]) {
                const ZuvuroFichiers::TakenPicture *taken = Taken(MyFiles[j]);
                moves.push_back({MyFiles[j]->NativePath(), targets[j],
                                 taken ? taken->Identity : ZuvuroFichiers::FileIdentity{}});
                movers.push_back(MyFiles[j]);
                hold.Follow(targets[j]);
            } else if (targets[j] == MyFiles[j]->NativePath()) {
                Notes().Done(); // named so already
            }

        if (!moves.empty())
            RenameThroughRecord(moves, movers);
        EndOfRun({.Refresh = true, .Reload = true, .Notify = !Notes().HasProblems()},
                 Notifications::ImagesRenamed, EventTitle(), EventDescription());
    });
}

void ChangeNameImages::RenameThroughRecord(
    const std::vector<ZuvuroFichiers::RenameJournal::Move> &moves,
    const std::vector<Ref<FolderItem>> &movers) {
    // The record first: without it nothing is renamed. It takes the lines
    // of the descriptions file as they are once the user's edit being
    // written (if any) is in it.
    while (ZuvuroFichiers::DescriptionsBeingSaved())
        GiveWay();
    auto journal = ZuvuroFichiers::RenameJournal::Begin(MyImagesFolder, moves);
    if (!journal) {
        for (const Ref<FolderItem> &f : movers)
            Notes().LeftAlone(f, NotRenamedText());
        return;
    }
    std::vector<bool> onTheWay(moves.size());
    try {
        // A picture that left meanwhile is named for where it went.
        TheRun().EachPicture(movers, [&](size_t i, const Ref<FolderItem> &file) {
            onTheWay[i] = OnePicture(file, [&] { return journal->Leave(i); });
        });
        for (size_t i = 0; i < moves.size(); ++i) {
            if (onTheWay[i] && OnePicture(movers[i], [&] { return journal->Arrive(i); }))
                Notes().Done();
            GiveWay();
        }
    } catch (...) {
        // Whatever stops the run (its folder gone, a full disk), the
        // pictures on their way reach a name before it says so.
        if (IsThreadKill(std::current_exception()))
            throw;
        try {
            journal->Conclude();
        } catch (...) {
            if (IsThreadKill(std::current_exception()))
                throw;
        }
        throw;
    }
    if (!journal->Conclude()) {
        // A link put in place of the descriptions file is named.
        CheckFolderStays();
        Ref<FolderItem> file = MyImagesFolder->Child(ZuvuroFichiers::kDescriptionsFileName);
        ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroFichiers::DescriptionsNotWrittenText(file),
                               QStringLiteral("CHNMIM"));
    }
}

bool ChangeNameImages::OnePicture(const Ref<FolderItem> &file, const std::function<bool()> &step) {
    QString cause;
    try {
        if (step())
            return true;
    } catch (const FolderGoneException &) {
        throw; // the run's end, told by its handler
    } catch (const DiskFullException &) {
        throw;
    } catch (const RuntimeException &e) {
        cause = e.Message();
    } catch (const std::exception &e) {
        if (IsThreadKill(std::current_exception()))
            throw;
        cause = QString::fromLocal8Bit(e.what());
    }
    Notes().LeftAlone(file, cause.isEmpty() ? NotRenamedText()
                                            : NotRenamedText() + QStringLiteral(" (") + cause +
                                                  QStringLiteral(")"));
    return false;
}
