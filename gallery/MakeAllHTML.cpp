#include "gallery/MakeAllHTML.h"

#include "core/host/NotificationNames.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Descriptions.h"
#include "core/images/Filters.h"
#include "core/images/FolderLoader.h"
#include "core/images/MoviePoster.h"
#include "core/images/OpenFolder.h"
#include "core/images/OutputFolders.h"
#include "core/images/RenameJournal.h"
#include "core/images/SiteOwnFiles.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/RunContext.h"
#include "framework/core/Strings.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderAnchor.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/threads/PixelWork.h"
#include "gallery/HTMLHelpers.h"

#include <QStringList>
#include <cmath>

namespace {

// size x side / other with the product in integers and the fraction dropped.
int Scaled(int size, int side, int other) {
    if (other == 0)
        return 0;
    return static_cast<int>(static_cast<double>(static_cast<long long>(size) * side) / other);
}

QStringList PathElements(const QString &folderPath) {
    return folderPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Two leading runs of path elements name the same folder: the same text, or
// texts that differ only in case on a file system that takes them for one
// folder. Paths that differ in case name two folders on most Linux file
// systems, and treating them as one would give addresses that lead nowhere.
bool SameFolderElement(const QStringList &a, const QStringList &b, int count) {
    if (a[count - 1] == b[count - 1])
        return true;
    if (!Text::Equals(a[count - 1], b[count - 1]))
        return false;
    FolderItem fa(QLatin1Char('/') + QStringList(a.mid(0, count)).join(QLatin1Char('/')));
    FolderItem fb(QLatin1Char('/') + QStringList(b.mid(0, count)).join(QLatin1Char('/')));
    return fa.Exists() && fb.Exists() && fa.SameItem(fb);
}

// The gallery's settings as they are now, in one text: two texts differ when
// one of them changed.
QString GallerySettingsNow() {
    QString all;
    for (const SettingsRegistry::Row &row : SettingsRegistry::Rows())
        if (row.defaults == SettingsRegistry::Defaults::Gallery)
            all += SettingsRegistry::StoredText(SettingsRegistry::Current(row)) + QLatin1Char('\n');
    return all;
}

} // namespace

void CloseAfterFailure(Ref<TextOutputStream> &stream) {
    if (!stream)
        return;
    try {
        stream->Close();
    } catch (...) {
        // The failure that left it open was told; see the header.
    }
    stream = nullptr;
}

void EndPage(Ref<TextOutputStream> &stream, const Ref<FolderItem> &file) {
    stream->WriteLine(QStringLiteral("</BODY>"));
    stream->WriteLine(QStringLiteral("</HTML>"));
    stream->Close();
    stream = nullptr;
    file->SetMacCreator(ZuvuroStrings::Brows);
}

void ThumbnailGeometry(int width, int height, int size, SizeMode mode, int &widthMini,
                       int &heightMini) {
    const int w = width, h = height, t = size;
    switch (mode) {
    case SizeMode::Width:
        widthMini = t;
        heightMini = Scaled(t, h, w);
        break;
    case SizeMode::Height:
        widthMini = Scaled(t, w, h);
        heightMini = t;
        break;
    case SizeMode::LongestSide:
        if (w <= h && t <= h) {
            widthMini = Scaled(t, w, h);
            heightMini = t;
        } else if (h <= w && t <= w) {
            widthMini = t;
            heightMini = Scaled(t, h, w);
        } else {
            widthMini = w;
            heightMini = h;
        }
        break;
    case SizeMode::Percent:
        widthMini = Scaled(t, w, 100);
        heightMini = Scaled(t, h, 100);
        break;
    default:
        break;
    }
}

int IndexPageCount(int count, bool limit, int perPage) {
    if (!limit || perPage <= 0)
        return 1;
    const int pages = static_cast<int>(std::ceil(static_cast<double>(count) / perPage));
    return pages < 1 ? 1 : pages;
}

QString MakeAllHTML::EventTitle() {
    return Localization::GetLocalizedString(QStringLiteral("MakeAllHTML.EventTitle"));
}
QString MakeAllHTML::EventDescription() {
    return Localization::GetLocalizedString(QStringLiteral("MakeAllHTML.EventDescription"));
}
QString MakeAllHTML::EventTitleResize() {
    return Localization::GetLocalizedString(QStringLiteral("MakeAllHTML.EventTitleResize"));
}
QString MakeAllHTML::EventDescriptionResize() {
    return Localization::GetLocalizedString(QStringLiteral("MakeAllHTML.EventDescriptionResize"));
}

void MakeAllHTML::GiveWay() {
    if (run_)
        run_->GiveWay();
    else
        ::GiveWay();
}

void MakeAllHTML::CheckFolderStays() const {
    if (run_)
        run_->CheckFolderStays();
}

void MakeAllHTML::MakeFolder(const Ref<FolderItem> &folder) const {
    if (run_)
        run_->MakeFolder(folder);
    else
        Files::FolderIdentity().MakeFolder(folder.raw());
}

const Files::FolderIdentity *MakeAllHTML::RunFolder() const {
    return run_ ? &run_->Identity() : nullptr;
}

bool MakeAllHTML::IsOpenFolder(const Ref<FolderItem> &folder) const {
    return ZuvuroFichiers::IsOpenFolder(folder);
}

void MakeAllHTML::Event_Run() {
    const QString command = ZuvuroErreurs::CommandName(QString::fromLatin1(WorkerName));
    run_ = std::make_unique<ZuvuroFichiers::CommandRun>(
        MyImagesFolder,
        ZuvuroFichiers::CommandRun::Options{.Code = QStringLiteral("MKALHT"),
                                            .Command = command,
                                            .Wording = ZuvuroFichiers::RunNotes::GalleryWording(),
                                            .FailuresWithholdSuccess = false});
    // Every page looks up files of the same few folders, which the run itself
    // fills: what it learns of them serves it to the end (the run keeps the
    // listings); every file of the site is reached from the places it holds.
    run_->Run([&] {
        // 1-3. The entries are taken once: the counts and the walk of another
        // folder agree even when files come and go meanwhile. Pictures that a
        // rename run stopped part-way left on their way get there first.
        ZuvuroFichiers::RenameJournal::CompleteUnfinished(MyImagesFolder);
        const QStringList entries = MyImagesFolder->EntryNames();
        maxi = int(entries.size()) - 1;
        ZuvuroInterface::FixNullProgress();
        ZuvuroInterface::FixMaxProgress(maxi + 1);

        // 4-5. Nothing is made for a folder with nothing to publish.
        GatherItems(entries);
        if (z < 0) {
            EndWithNothingToDo(command);
            return;
        }
        MeasureItems();
        DropDeparted();
        if (NothingLeftToPublish())
            return;

        // 6-8. No page of the user's is replaced: the run stops at one before
        // it writes anything of the site.
        SetUpSiteFolders();
        StopAtPagesNotOurs();
        ZuvuroInterface::FixNullProgress();

        // 9. One pass reads every picture once, on the pixel pool: the resize
        // step when it is on, the thumbnails that the command handed the run,
        // and the check that each picture can be read, since one that cannot
        // (empty, cut short, impossibly large) gets no page. No gallery is
        // made of pictures none of which could be read.
        ResizeAllImages();
        DropUnreadable();
        LeaveOutDeparted();
        if (NothingLeftToPublish())
            return;

        // 10-14. The pages, written until they name only pictures that are
        // still there; each writer reports its own failures, and the run goes
        // on while its folder is there. Then the step that opens them, the
        // first index page recorded and the preview, and the progress bar
        // emptied: what gives way meanwhile may let a picture leave, whose
        // pages are then written again.
        bool matches = true;
        do {
            matches = WriteSiteMatchingFolder();
            CheckFolderStays();
            PageNum = FirstPageNumber();
            if (IsOpenFolder(MyImagesFolder)) {
                ZuvuroFichiers::ShowPagesMade(
                    MyIndexFolder->Child(ZuvuroHTML::NumeroteIndex(PageNum)));
                // The pictures' sizes and thumbnails may be new.
                ZuvuroInterface::RefreshHTMLPreview();
            }
            ZuvuroInterface::FixNullProgress();
        } while (matches && z >= 0 && !LeaveOutDeparted().empty());
        if (z < 0) {
            // Every picture left: no page of the run names one of them.
            RemovePagesNoLongerWritten();
            run_->Report();
            return;
        }
        // Only a site whose folder is still there, and that names no picture
        // that left, is announced: from the site's last look at the pictures
        // to the notice nothing gives way.
        run_->End({Notifications::MakeAllCompleted, EventTitle(), EventDescription()}, matches);
    });
}

void MakeAllHTML::WriteSite() {
    CountPages();
    AssignPageNames();
    CheckFolderStays();
    MakeImagesPages();
    CheckFolderStays();
    MakeSlideShowFiles();
    CheckFolderStays();
    MakeIndexPages();
    CheckFolderStays();
}

bool MakeAllHTML::WriteSiteMatchingFolder() {
    // Each round writes every page again: the index pages, the neighbours'
    // links and the slideshow's numbering all move when a picture goes, and
    // the pages cost little beside the pass over the pictures.
    constexpr int kRounds = 4;
    for (int round = 1;; ++round) {
        // The settings are read as the pages are written: a change meanwhile
        // (another folder opened, File > New) has the site written again
        // with them, so that no page follows other settings than the rest.
        const QString settings = GallerySettingsNow();
        WriteSite();
        const bool settingsChanged = GallerySettingsNow() != settings;
        // The pages of the former round that this one did not write again
        // (the page of a picture that left, the last slideshow and index
        // pages) go.
        RemovePagesNoLongerWritten();
        // No yield from here on: what is found now is what the pages say.
        const std::vector<Ref<FolderItem>> left = LeaveOutDeparted();
        if (left.empty() && (!settingsChanged || round == kRounds))
            return true;
        if (z < 0) {
            // Nothing left to publish: no page names a picture that is gone.
            RemovePagesNoLongerWritten();
            return false;
        }
        if (round == kRounds) {
            // Pictures kept leaving: the pages still name the last of them,
            // and the run says so rather than announce the gallery.
            for (const Ref<FolderItem> &file : left)
                run_->Work().Produced(file);
            return false;
        }
    }
}

QStringList MakeAllHTML::SitePages() const {
    QStringList pages;
    if (ZuvuroHTML::ImagesInHTML == IndexLayout::HTMLPages)
        for (int i = 0; i <= z; ++i)
            if (const Ref<FolderItem> page = MyHTMLFolder->Child(PicturePageName(i)))
                pages << page->NativePath();
    if (ZuvuroStrings::MakeSlideshow)
        for (int i = 0; i <= z; ++i)
            if (const Ref<FolderItem> page =
                    MyHTMLFolder->Child(ZuvuroHTML::NewNameSlideshowHTML(i, z)))
                pages << page->NativePath();
    for (int k = 1; k <= NumberPages; ++k) {
        const QString number =
            NumberPages > 1 ? ZuvuroHTML::NumeroIndex(NumberPages, k) : QString();
        if (const Ref<FolderItem> page = MyIndexFolder->Child(ZuvuroHTML::NumeroteIndex(number)))
            pages << page->NativePath();
    }
    return pages;
}

void MakeAllHTML::RemovePagesNoLongerWritten() {
    const QStringList now = z >= 0 ? SitePages() : QStringList();
    for (const QString &path : sitePages_)
        if (!now.contains(path) && ZuvuroFichiers::IsOwnPage(path))
            Files::RemoveFile(path);
    sitePages_ = now;
}

bool MakeAllHTML::NothingLeftToPublish() {
    if (z >= 0)
        return false;
    ZuvuroInterface::FixNullProgress();
    run_->Report();
    return true;
}

void MakeAllHTML::EndWithNothingToDo(const QString &command) {
    ZuvuroInterface::FixNullProgress();
    ZuvuroErreurs::NothingToDoMessage(command, MyImagesFolder->NativePath(),
                                      QStringLiteral("MKALHT"));
}

void MakeAllHTML::NoteUnreadable(const Ref<FolderItem> &file, const QString &why) {
    run_->Notes().Unreadable(file, why);
    run_->Work().Drop(file);
}

void MakeAllHTML::DropUnreadable() {
    ImageItemList kept;
    for (int i = 0; i <= z; ++i)
        if (!run_->Notes().IsUnreadable(MyImgFiles(i)->Chemin))
            kept.Append(MyImgFiles(i));
    MyImgFiles = kept;
    z = MyImgFiles.Count() - 1;
}

void MakeAllHTML::GatherItems(const QStringList &names) {
    // A name the system's encoding cannot give back is out of reach: said so.
    for (const QString &name : Files::UndecodableNames(MyImagesFolder->NativePath()))
        NoteUnreadable(MyImagesFolder->Child(name), ZuvuroErreurs::ErreurNameNotUTF8());
    // So is a file left out for being empty, which the user took for a picture.
    for (const QString &name : ZuvuroFichiers::EmptyPictureNames(MyImagesFolder))
        NoteUnreadable(MyImagesFolder->Child(name), ZuvuroErreurs::ErreurFileEmpty());
    fromList_ = ZuvuroFichiers::ListStandsFor(MyImagesFolder, [this] { GiveWay(); });
    if (fromList_) {
        // Taken in one go, before the first yield. The command's own
        // decoration copies are no pictures of the gallery, also where they
        // lie among the pictures.
        const std::vector<Ref<FolderItem>> pictures =
            run_->Work().TakeListed([this](const Ref<MyImageItemType> &item) {
                return ZuvuroFichiers::IsGalleryItem(item, MyImagesFolder);
            });
        for (const Ref<FolderItem> &picture : pictures)
            MyImgFiles.Append(MakeRef<MyImageItemType>(*run_->Work().Taken(picture)->Item));
        ZuvuroInterface::FixMaxProgress(MyImgFiles.Count());
        for (int i = 0; i < MyImgFiles.Count(); ++i) {
            ZuvuroInterface::FixValueProgress(i);
            GiveWay();
        }
    } else {
        // Another folder: every accepted file is published, with its line of
        // the folder's descriptions file.
        ZuvuroFichiers::FolderDescriptions descriptions(MyImagesFolder, {.Remember = true});
        int nextLine = 0;
        for (int i = 1; i <= names.size(); ++i) {
            ZuvuroInterface::FixValueProgress(i);
            Ref<FolderItem> entry =
                MakeRef<FolderItem>(MyImagesFolder->NativePath() + QLatin1Char('/') + names[i - 1]);
            // The site's own files have no line of their own.
            if (ZuvuroFichiers::IsListedPicture(entry, MyImagesFolder)) {
                auto item = MakeRef<MyImageItemType>();
                item->Chemin = entry;
                if (QString line; descriptions.LineFor(entry, false, nextLine++, line))
                    item->Description = line;
                run_->Work().TakeEntry(entry);
                MyImgFiles.Append(item);
            }
            GiveWay();
        }
    }
    z = MyImgFiles.Count() - 1;
}

void MeasureItem(MyImageItemType &item) {
    const Ref<FolderItem> file = item.Chemin;
    QSize size;
    if (ZuvuroFichiers::FiltrerMovie(file))
        size = MovieFrameSize(file->NativePath());
    else
        size = PictureFileSize(file); // the header holds the size
    item.Width = size.isValid() ? size.width() : 0;
    item.Height = size.isValid() ? size.height() : 0;
    const qint64 bytes = file->Length() + file->ResourceForkLength();
    item.Size = ZuvuroStrings::FormatSize(bytes);
    ThumbnailGeometry(item.Width, item.Height, ZuvuroStrings::Taille, ZuvuroStrings::Size4Thumbs,
                      item.WidthMini, item.HeightMini);
}

void MakeAllHTML::MeasureItems() {
    std::vector<Ref<FolderItem>> pictures;
    for (int i = 0; i <= z; ++i)
        pictures.push_back(MyImgFiles(i)->Chemin);
    ZuvuroInterface::FixMaxProgress(z + 1);
    run_->EachPicture(pictures, [this](size_t i, const Ref<FolderItem> &) {
        Ref<MyImageItemType> item = MyImgFiles(int(i));
        MeasureItem(*item);
        MaxWidth = std::max(MaxWidth, item->Width);
        MaxHeight = std::max(MaxHeight, item->Height);
        // Seen in the image list as before the run took its own.
        if (Ref<MyImageItemType> listed = ListedItem(*item)) {
            listed->Width = item->Width;
            listed->Height = item->Height;
            listed->WidthMini = item->WidthMini;
            listed->HeightMini = item->HeightMini;
            listed->Size = item->Size;
        }
    });
}

Ref<MyImageItemType> MakeAllHTML::ListedItem(const MyImageItemType &own) const {
    const ZuvuroFichiers::TakenPicture *taken = run_ ? run_->Work().Taken(own.Chemin) : nullptr;
    if (!taken || !taken->Item || ZuvuroFichiers::MyImageFiles.IndexOf(*taken->Item) < 0)
        return nullptr;
    return taken->Item;
}

void MakeAllHTML::FollowFile(MyImageItemType &own, const Ref<FolderItem> &file) {
    const Ref<MyImageItemType> listed = ListedItem(own);
    const Ref<FolderItem> former = own.Chemin;
    own.Chemin = file;
    run_->Work().Follow(former, file);
    // The open folder's list names the JPEG (a picture of another folder is
    // in no list the windows show).
    if (listed && listed->Chemin && former &&
        listed->Chemin->AbsolutePath() == former->AbsolutePath()) {
        listed->Chemin = file;
        ZuvuroFichiers::MyImageFiles.Changed(*listed);
    }
}

bool MakeAllHTML::Departed(int i) {
    return run_->Work().Departed(MyImgFiles(i)->Chemin);
}

bool MakeAllHTML::LeftMeanwhile(const MyImageItemType *item) {
    return run_->Work().LeftMeanwhile(item->Chemin);
}

void MakeAllHTML::DropDeparted() {
    ImageItemList kept;
    for (int i = 0; i <= z; ++i)
        if (!run_->Work().HasLeft(MyImgFiles(i)->Chemin))
            kept.Append(MyImgFiles(i));
    MyImgFiles = kept;
    z = MyImgFiles.Count() - 1;
}

std::vector<Ref<FolderItem>> MakeAllHTML::LeaveOutDeparted() {
    const std::vector<Ref<FolderItem>> left = run_->Work().CheckAll();
    // With those a step found gone at its own turn.
    DropDeparted();
    return left;
}

void MakeAllHTML::RetakeWritten() {
    for (int i = 0; i <= z; ++i)
        run_->Work().Retake(MyImgFiles(i)->Chemin);
}

void MakeAllHTML::SetUpSiteFolders() {
    const Ref<FolderItem> f = MyImagesFolder;
    MyHTMLFolder = ZuvuroFichiers::FolderToUse(ZuvuroStrings::htmldir, f);
    MakeFolder(MyHTMLFolder);
    MyOriginalsFolder = ZuvuroFichiers::FolderToUse(ZuvuroFichiers::OriginalsFolderName, f);
    MyIndexFolder = ZuvuroFichiers::FolderToUse(ZuvuroFichiers::IndexFolder, f);
    MakeFolder(MyIndexFolder);
    const Ref<FolderItem> files = ZuvuroFichiers::FolderToUse(ZuvuroFichiers::FilesFolderName, f);

    // These are folders whether or not they exist yet: the files folder and
    // the originals folder come when something is written into them, and
    // the pages address them as folders all the same.
    Dif_IdxF_HTMLF = FolderAddress(MyIndexFolder, MyHTMLFolder);
    Dif_HTMLF_IdxF = FolderAddress(MyHTMLFolder, MyIndexFolder);
    Dif_IdxF_PictF = FolderAddress(MyIndexFolder, files);
    Dif_HTMLF_PictF = FolderAddress(MyHTMLFolder, files);
    Dif_HTMLF_OrigF = FolderAddress(MyHTMLFolder, MyOriginalsFolder);
    Dif_HTMLF_ImgF = FolderAddress(MyHTMLFolder, f);
}

void MakeAllHTML::CountPages() {
    LimitPages = ZuvuroStrings::LimitImagePage;
    PerPage = ZuvuroStrings::NumberImagePage;
    NumberPages = IndexPageCount(z + 1, LimitPages, PerPage);
}

QString MakeAllHTML::FirstPageNumber() const {
    if (NumberPages <= 1)
        return {};
    return ZuvuroStrings::StringOf(QStringLiteral("0"), Text::Str(NumberPages).length() - 1) +
           QStringLiteral("1");
}

QString MakeAllHTML::DifFold(const Ref<FolderItem> &from, const Ref<FolderItem> &target) {
    if (!from || !target)
        throw NilObjectException(QStringLiteral("DifFold without a folder"));
    return RelativeAddress(FolderPathOf(from, false), FolderPathOf(target, false),
                           target->Directory() ? QString() : target->Name());
}

QString MakeAllHTML::FolderAddress(const Ref<FolderItem> &from, const Ref<FolderItem> &folder) {
    if (!from || !folder)
        throw NilObjectException(QStringLiteral("no folder for a site address"));
    return RelativeAddress(FolderPathOf(from, true), FolderPathOf(folder, true), QString());
}

QString MakeAllHTML::FolderPathOf(const Ref<FolderItem> &item, bool isFolder) {
    // A folder that does not exist is no folder for DifFold: its holding
    // folder counts, and as a target its name comes last.
    if (isFolder || item->Directory()) {
        QString path = item->AbsolutePath();
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        return path;
    }
    Ref<FolderItem> parent = item->Parent();
    return parent ? parent->AbsolutePath() : QStringLiteral("/");
}

QString MakeAllHTML::RelativeAddress(const QString &fromFolder, const QString &toFolder,
                                     const QString &fileName) {
    const QStringList a = PathElements(fromFolder);
    const QStringList b = PathElements(toFolder);
    int common = 0;
    while (common < a.size() && common < b.size() && SameFolderElement(a, b, common + 1)) {
        ++common;
        ::GiveWay();
    }
    QString r = ZuvuroStrings::StringOf(QStringLiteral("../"), int(a.size()) - common);
    for (int i = common; i < b.size(); ++i)
        r += b[i] + QLatin1Char('/');
    return r + fileName;
}
