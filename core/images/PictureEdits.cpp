#include "core/images/PictureEdits.h"

#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/BackupFiles.h"
#include "core/images/Descriptions.h"
#include "core/images/ImageList.h"
#include "core/images/OutputFolders.h"
#include "core/images/Thumbnails.h"
#include "core/images/Trash.h"
#include "core/images/WorkList.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"

#include <QFileInfo>

namespace ZuvuroFichiers {

namespace {

const QString kPlace = QStringLiteral("SVDSCK");

QString Text(const char *key, const char *builtIn) {
    return Localization::GetLocalizedString(QString::fromLatin1(key), QString::fromUtf8(builtIn));
}

QString NotSkipped() {
    return Text("DialogPrev.TextNotSkipped",
                "The picture stays published: it could not be moved into the skipped folder, "
                "which may already hold a file of its name.");
}

QString NotPublished() {
    return Text("DialogPrev.TextNotPublished",
                "The picture stays unpublished: it could not be moved back into the source "
                "folder, which may already hold a file of its name.");
}

// A picture left out that is a link stays in the skipped folder (BackupFiles.h).
QString NotPublishedLink(const QString &path) {
    const QString target = QFileInfo(path).symLinkTarget();
    return Text(
               "DialogPrev.TextNotPublishedLink",
               "The picture stays unpublished: %1 in the skipped folder is a link to \"%2\", and a "
               "picture left out comes back into the picture folder only as the file it is, never "
               "as a link, which could lead the pages to publish anything. Put the picture "
               "itself in the link's place, or remove the link.")
        .arg(path, target);
}

QString PictureNotRenamed() {
    return Text("DialogPrev.TextPictureNotRenamed",
                "The picture keeps its name: the new name is taken by another file of its "
                "folder, or it is no file name (at most 255 bytes, without \"/\").");
}

// A second reference to the same item, which an operation may move while
// the first still names the item where it was.
Ref<FolderItem> Copy(const Ref<FolderItem> &item) {
    return GetFolderItem(item.get().NativePath());
}

bool SameFolder(const FolderItem &a, const FolderItem &b) {
    return a.AbsolutePath() == b.AbsolutePath() || (a.Exists() && a.SameItem(b));
}

bool FileExists(const ImageItemList::Item &item) {
    return item && item->Chemin && item->Chemin->Exists();
}

// True when file is the picture or movie of some item of the image list: a
// thumbnail of that name (thumbnails kept beside the pictures, without an
// affix) is that picture and must not be touched as a thumbnail.
bool IsSomePicture(const FolderItem &file) {
    for (const ImageItemList::Item &item : MyImageFiles)
        if (item && item->Chemin && item->Chemin->AbsolutePath() == file.AbsolutePath())
            return true;
    return false;
}

// A picture a running command holds stays where it is: the user is told why.
bool HeldByACommand(const Ref<FolderItem> &file, const QString &place) {
    const QString why = WhyPictureIsHeld(file);
    if (why.isEmpty())
        return false;
    ZuvuroErreurs::Message(AlertLevel::Stop, why, place);
    return true;
}

bool IsThumbnailToTouch(const Ref<FolderItem> &mini) {
    return mini && mini->Exists() && !mini->Directory() && !IsSomePicture(*mini);
}

void MakeThumbnail(const Ref<FolderItem> &mini, const Ref<FolderItem> &picture) {
    CreateOneMini(mini, picture, ImageQuality, ZuvuroStrings::Taille, ZuvuroStrings::Size4Thumbs);
}

void DocumentModified() {
    ZuvuroStrings::DirtyDoc = true;
    ZuvuroInterface::SetTheDocWindowModified(true);
}

// Moves the picture of item into folder; false, with an alert, when the
// move failed.
bool MoveInto(const ImageItemList::Item &item, const Ref<FolderItem> &folder,
              const QString &refusal) {
    if (HeldByACommand(item->Chemin, kPlace))
        return false;
    const Ref<FolderItem> file = Copy(item->Chemin);
    const Ref<FolderItem> parent = file->Parent();
    // A skipped folder set to the source folder itself: nothing moves.
    if (parent && SameFolder(*parent, folder.get()))
        return true;
    const bool ready = folder->Exists() ? folder->Directory() : folder->CreateAsFolder();
    const QString from = file->NativePath();
    const FileIdentity identity = IdentityOf(from);
    if (ready && file->MoveFileTo(folder)) {
        NoteOwnMove(from, file->NativePath(), identity);
        item->Chemin = file;
        return true;
    }
    ZuvuroErreurs::Message(AlertLevel::Stop, refusal, kPlace);
    return false;
}

bool UnpublishMove(const ImageItemList::Item &item) {
    // The skipped folder is held to what the commands' folders are: a link
    // that leads it out of the picture folder moves nothing unasked.
    if (!SkippedFolderAllowed(SelectedFolder, kPlace))
        return false;
    if (!MoveInto(item, SkippedFolderItem, NotSkipped()))
        return false;
    item->Checked = false;
    return true;
}

bool PublishMove(const ImageItemList::Item &item) {
    if (item->Chemin && IsLinkEntry(item->Chemin->NativePath())) {
        ZuvuroErreurs::Message(AlertLevel::Stop, NotPublishedLink(item->Chemin->NativePath()),
                               kPlace);
        return false;
    }
    if (!MoveInto(item, SelectedFolder, NotPublished()))
        return false;
    item->Checked = true;
    item->Mini = TheMini(item->Chemin);
    if (ZuvuroStrings::ThumbsAvailable && item->Mini && !item->Mini->Exists())
        MakeThumbnail(item->Mini, item->Chemin);
    // An empty skipped folder goes; the system keeps one that holds
    // anything, hidden items included.
    const Ref<FolderItem> skipped = SkippedFolderItem;
    if (skipped && skipped->Exists() && skipped->Directory() && skipped->Count() == 0 &&
        !SameFolder(*skipped, SelectedFolder.get()))
        skipped->Delete();
    return true;
}

} // namespace

bool PublishPicture(int index, bool published) {
    const ImageItemList::Item item = MyImageFiles(index);
    if (item->Checked == published)
        return false;
    const bool moved = published ? PublishMove(item) : UnpublishMove(item);
    // Moved, or refused: the row shows where the picture lies.
    MyImageFiles.Changed(*item);
    return moved;
}

void PublishAll(bool published) {
    if (!SelectedFolder)
        return;
    // The descriptions are matched to the pictures by their order in the
    // folders, which every move changes: the file follows the moves made,
    // also those before a failure that stops the loop.
    auto keepDescriptions = [] { SaveDescriptionsToFile(); };
    try {
        for (int i = 0; i <= n; ++i) {
            PublishPicture(i, published);
            Yield();
        }
    } catch (...) {
        keepDescriptions();
        throw;
    }
    keepDescriptions();
}

bool RenamePicture(int index, const QString &name) {
    const ImageItemList::Item item = MyImageFiles(index);
    const Ref<FolderItem> file = Copy(item->Chemin);
    if (name == file->Name())
        return false;
    if (HeldByACommand(file, kPlace)) {
        MyImageFiles.Changed(*item); // the row shows the name it keeps
        return false;
    }
    // One file name, never over another file (the rename refuses an
    // existing name).
    if (Files::HasControlCharacter(name)) {
        MyImageFiles.Changed(*item); // the row shows the name it keeps
        ZuvuroErreurs::Message(
            AlertLevel::Stop,
            ZuvuroErreurs::ErreurControlCharacters().arg(Files::PrintableName(name)), kPlace);
        return false;
    }
    const QString from = file->NativePath();
    const FileIdentity identity = IdentityOf(from);
    if (!Files::IsOneComponent(name) || !file->SetName(name)) {
        MyImageFiles.Changed(*item);
        ZuvuroErreurs::Message(AlertLevel::Stop, PictureNotRenamed(), kPlace);
        return false;
    }
    NoteOwnMove(from, file->NativePath(), identity);
    const Ref<FolderItem> mini = item->Mini;
    item->Chemin = file;
    MyImageFiles.Changed(*item);
    if (!IsThumbnailToTouch(mini))
        return true;
    const QString miniName = TheMiniName(file);
    const Ref<FolderItem> thumb = Copy(mini);
    // A thumbnail whose new name is taken stays as it was; the next build
    // of the pages makes the renamed picture's own.
    if (miniName.isEmpty() || !thumb->SetName(miniName))
        return true;
    item->Mini = thumb;
    MakeThumbnail(thumb, file);
    return true;
}

void DescribePicture(int index, const QString &text) {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    MyImageFiles(index)->Description = line;
    MyImageFiles.Changed(index);
}

void ReorderPicture(int from, int to) {
    if (from == to)
        return;
    MyImageFiles.Move(from, to);
    DocumentModified();
}

bool TrashPicture(int index) {
    const ImageItemList::Item item = MyImageFiles(index);
    if (item && HeldByACommand(item->Chemin, QStringLiteral("BVLRMV")))
        return false;
    if (!FileExists(item))
        return false;
    const Ref<FolderItem> file = Copy(item->Chemin);
    if (!MoveFileToTrash(file)) {
        // The move may have given the file a free name before the Trash
        // refused it: the item and its row follow the file.
        if (file->Exists()) {
            item->Chemin = file;
            MyImageFiles.Changed(*item);
        }
        ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroStrings::TextUnableDelete(),
                               QStringLiteral("BVLRMV"));
        return false;
    }
    if (IsThumbnailToTouch(item->Mini))
        item->Mini->Delete();
    // Looked up again: the Trash may have let other edits run.
    if (const int at = MyImageFiles.IndexOf(*item); at >= 0)
        MyImageFiles.Remove(at);
    SaveDescriptionsToFile();
    DocumentModified();
    return true;
}

void ForgetGonePictures() {
    for (int i = MyImageFiles.Ubound(); i >= 0; --i)
        if (!FileExists(MyImageFiles(i)))
            MyImageFiles.Remove(i);
}

} // namespace ZuvuroFichiers
