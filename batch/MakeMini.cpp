#include "batch/MakeMini.h"

#include "batch/BatchPictures.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Filters.h"
#include "core/images/ImageList.h"
#include "core/images/SpecialFolders.h"
#include "core/images/Thumbnails.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/PixelWork.h"

QString MakeMini::EventTitle() {
    return Localization::GetLocalizedString(QStringLiteral("MakeMini.EventTitle"));
}
QString MakeMini::EventDescription() {
    return Localization::GetLocalizedString(QStringLiteral("MakeMini.EventDescription"));
}

void MakeMini::Event_Run() {
    RunGuarded(QStringLiteral("MAKMIN"), [this] {
        Ref<FolderItem> minis =
            ZuvuroFichiers::CalculerDossierSpecial(ZuvuroStrings::minidir, MyImagesFolder);
        if (minis && !minis->Exists())
            minis->CreateAsFolder();

        const std::vector<Ref<FolderItem>> work = GatherWorkList();
        // The next picture is decoded on the pool while this one is reduced
        // and written; results are used in the list's order.
        const int size = ZuvuroStrings::Taille;
        const int mode = ZuvuroStrings::Size4Thumbs;
        auto decode = [&](size_t i) {
            const QString path = work[i]->NativePath();
            const bool movie = ZuvuroFichiers::FiltrerMovie(work[i]);
            return StartPixelWork([path, movie, size, mode] {
                return BatchTools::DecodeForSize(path, movie, size, mode);
            });
        };
        PixelTask<BatchTools::DecodedPicture> next;
        if (!work.empty())
            next = decode(0);
        for (size_t i = 0; i < work.size(); ++i) {
            ZuvuroInterface::FixValueProgress(int(i));
            const Ref<FolderItem> &e = work[i];
            const BatchTools::DecodedPicture decoded = next.Await();
            if (i + 1 < work.size())
                next = decode(i + 1);
            // The thumbnails folder is needed from the first entry on: one
            // that cannot be resolved is a missing object here.
            const QString name = ZuvuroFichiers::TheMiniName(e);
            if (!name.isEmpty()) {
                Ref<FolderItem> dest = minis->Child(name);
                QString reason;
                switch (BatchTools::ReduceDecodedToJPEG(
                    dest, e, decoded, ZuvuroFichiers::ImageQuality, size, mode, &reason)) {
                case BatchTools::WriteResult::Unreadable:
                    if (NamesUnreadable)
                        NoteUnreadable(e, reason);
                    break;
                case BatchTools::WriteResult::NameTaken:
                    NoteLeftAlone(e, NameTakenText(reason));
                    break;
                default:
                    break;
                }
            }
            GiveWay();
        }
        ZuvuroInterface::FixNullProgress();

        if (IsSelectedFolder()) {
            ZuvuroStrings::ThumbsAvailable = true;
            for (int k = 0; k <= ZuvuroFichiers::n; ++k) {
                Ref<MyImageItemType> item = ZuvuroFichiers::MyImageFiles(k);
                if (item->Checked)
                    item->Mini = ZuvuroFichiers::TheMini(item->Chemin);
                GiveWay();
            }
        }
        ZuvuroErreurs::StartNotify(QStringLiteral("Thumbs created"), EventTitle(),
                                   EventDescription());
        ReportProblems(QStringLiteral("MAKMIN"));
    });
}
