/*
 * Finds out what became of the pictures a command took at its start, and keeps the files it holds
 * from being moved. A picture is taken as a path, a file identity and the serial of the last own
 * move; WhereIs compares these with the disk and with the moves NoteOwnMove recorded. WorkList
 * puts its questions through Ask, which hands a departed picture to Leave to be marked and noted;
 * SettleLeft later undoes what was made of it. PictureHold lists paths that WhyPictureIsHeld looks
 * up.
 */
#include "core/images/WorkList.h"

#include "core/images/ImageList.h"
#include "core/images/RunNotes.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace ZuvuroFichiers {

namespace {

QString Text(const char *key, const char *builtIn) {
    return Localization::GetLocalizedString(QString::fromLatin1(key), QString::fromUtf8(builtIn));
}

// The program's own moves, in the order made.
struct OwnMove {
    quint64 serial;
    QString from, to; // to empty: the Trash
    FileIdentity identity;
};
std::vector<OwnMove> &OwnMoves() {
    static std::vector<OwnMove> moves;
    return moves;
}
quint64 &LastSerial() {
    static quint64 serial = 0;
    return serial;
}

// Where the program's own moves since taken.Since took the picture: through
// each move of the file it had come to (by its whole identity, or by its
// place: a command may have written it anew), to the last. False when the
// program moved none.
bool FollowOwnMoves(const TakenPicture &taken, QString &to) {
    QString at = taken.File->AbsolutePath();
    bool moved = false;
    // With Since 4 and a picture at a, move 5 from a to b sets at to b, and move 6 from b to c
    // then matches by path, giving c. An empty target means the Trash and ends the chain, so a
    // later file under the old name is not followed.
    for (const OwnMove &m : OwnMoves()) {
        if (m.serial <= taken.Since || (moved && to.isEmpty()))
            continue;
        // The identity counts only until the first match; from there the path alone leads on.
        if (m.from == at || (!moved && m.identity == taken.Identity)) {
            moved = true;
            to = m.to;
            at = m.to;
        }
    }
    return moved;
}

// The entry of in whose file is identity, asked of the disk; nil for none.
Ref<FolderItem> FindByIdentity(const Ref<FolderItem> &in, const FileIdentity &identity) {
    if (!in)
        return nullptr;
    const QString base = in->NativePath();
    DIR *dir = ::opendir(QFile::encodeName(base).constData());
    if (!dir)
        return nullptr;
    Ref<FolderItem> found;
    while (const dirent *entry = ::readdir(dir)) {
        if (quint64(entry->d_ino) != identity.Inode)
            continue;
        // Its size and time too: a renamed file keeps them, and a file made
        // since may have been given the inode of one removed.
        const QString path = base + QLatin1Char('/') + QFile::decodeName(entry->d_name);
        if (IdentityOf(path) == identity) {
            found = MakeRef<FolderItem>(path);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// When CalculerDossierSpecial gives nil or the picture folder itself, no file counts as skipped;
// otherwise a plain rename within the folder would be reported as unchecked.
bool InSkipped(const Ref<FolderItem> &file, const Ref<FolderItem> &folder) {
    const Ref<FolderItem> skipped = CalculerDossierSpecial(SkippedFolderName, folder);
    const Ref<FolderItem> parent = file->Parent();
    return skipped && parent && skipped->AbsolutePath() != folder->AbsolutePath() &&
           parent->AbsolutePath() == skipped->AbsolutePath();
}

} // namespace

TakenPicture TakePicture(const Ref<FolderItem> &file, const Ref<MyImageItemType> &item) {
    TakenPicture taken;
    taken.File = file;
    taken.Item = item;
    if (file)
        taken.Identity = IdentityOf(file->NativePath());
    taken.Since = LastSerial();
    return taken;
}

std::vector<TakenPicture>
TakeListedPictures(const std::function<bool(const Ref<MyImageItemType> &item)> &wanted) {
    std::vector<TakenPicture> taken;
    for (const ImageItemList::Item &item : MyImageFiles)
        if (wanted(item))
            taken.push_back(TakePicture(item->Chemin, item));
    return taken;
}

Whereabouts WhereIs(const TakenPicture &taken, const Ref<FolderItem> &folder,
                    Ref<FolderItem> *now) {
    if (!taken.File || !taken.Identity.Known)
        return Whereabouts::Gone;
    // The old place is asked first, so a picture moved away and back again is InPlace although
    // moves of it were noted.
    const FileIdentity here = IdentityOf(taken.File->NativePath());
    if (here.SameInode(taken.Identity))
        return Whereabouts::InPlace;
    // Own moves come before the search of the folders: a picture sent to the Trash is Trashed even
    // when another file now bears its name, which the last test below would take for the picture
    // written anew.
    if (QString to; FollowOwnMoves(taken, to)) {
        if (to.isEmpty())
            return Whereabouts::Trashed;
        const Ref<FolderItem> moved = MakeRef<FolderItem>(to);
        if (now)
            *now = moved;
        return folder && InSkipped(moved, folder) ? Whereabouts::Skipped : Whereabouts::Renamed;
    }
    // No own move explains the absence, so the folder is searched for the identity, then the
    // skipped folder, unless that is the same folder and was just searched.
    if (folder) {
        if (Ref<FolderItem> moved = FindByIdentity(folder, taken.Identity)) {
            if (now)
                *now = moved;
            return Whereabouts::Renamed;
        }
        const Ref<FolderItem> skipped = CalculerDossierSpecial(SkippedFolderName, folder);
        if (skipped && skipped->AbsolutePath() != folder->AbsolutePath())
            if (Ref<FolderItem> moved = FindByIdentity(skipped, taken.Identity)) {
                if (now)
                    *now = moved;
                return Whereabouts::Skipped;
            }
    }
    // Another file under its name, and the picture itself nowhere else: the
    // picture written anew in its place (an edit saved, by this program or
    // another), which is still the picture the command took.
    if (here.Known)
        return Whereabouts::InPlace;
    return Whereabouts::Gone;
}

bool WentSomewhereKnown(Whereabouts whereabouts) {
    return whereabouts == Whereabouts::Renamed || whereabouts == Whereabouts::Trashed ||
           whereabouts == Whereabouts::Skipped;
}

QString WhereaboutsText(Whereabouts whereabouts, const Ref<FolderItem> &now) {
    switch (whereabouts) {
    case Whereabouts::Trashed:
        return Text("ZuvuroFichiers.PictureMovedToTrash", "moved to the Trash");
    case Whereabouts::Renamed:
        return now ? Text("ZuvuroFichiers.PictureRenamedTo", "renamed \"%1\"").arg(now->Name())
                   : Text("ZuvuroFichiers.PictureRenamed", "renamed");
    case Whereabouts::Skipped:
        return Text("ZuvuroFichiers.PictureUnchecked", "unchecked, moved to the skipped folder");
    case Whereabouts::Gone:
        return Text("ZuvuroFichiers.PictureNoLongerThere", "no longer in the folder");
    case Whereabouts::InPlace:
        break;
    }
    return {};
}

// Both paths go through FolderItem so that they are spelled as AbsolutePath spells them, since
// FollowOwnMoves compares them as plain strings. An empty target stays empty, as it stands for the
// Trash.
void NoteOwnMove(const QString &from, const QString &to, const FileIdentity &identity) {
    OwnMoves().push_back({++LastSerial(), FolderItem(from).AbsolutePath(),
                          to.isEmpty() ? QString() : FolderItem(to).AbsolutePath(), identity});
}

struct WorkList::Picture {
    TakenPicture Taken;
    // Set by Leave and not cleared again, so a picture that left stays left even if its file comes
    // back.
    bool Left = false;
    bool Dropped = false;
    // What the run made of it, each with the way to take it back.
    std::vector<std::function<bool()>> TakeBacks;
    bool ShownForGood = false; // made into something that cannot be taken back
    QString Line;              // what became of it, once it left
};

WorkList::WorkList(RunNotes &notes, Ref<FolderItem> folder)
    : notes_(notes), folder_(std::move(folder)) {}

// Defined here because destroying the unique_ptrs needs the full Picture, which the header only
// declares.
WorkList::~WorkList() = default;

std::vector<Ref<FolderItem>>
WorkList::TakeListed(const std::function<bool(const Ref<MyImageItemType> &item)> &wanted) {
    std::vector<Ref<FolderItem>> files;
    for (const TakenPicture &taken : TakeListedPictures(wanted)) {
        if (!taken.File)
            continue;
        // byPath_ borrows the pointer that pictures_ owns; as each Picture has its own allocation,
        // it stays valid while the vector grows. Of two items with the same path, Find gives the
        // later one, while CheckAll still visits both.
        auto picture = std::make_unique<Picture>();
        picture->Taken = taken;
        byPath_.insert(taken.File->AbsolutePath(), picture.get());
        pictures_.push_back(std::move(picture));
        files.push_back(taken.File);
    }
    return files;
}

void WorkList::TakeEntry(const Ref<FolderItem> &file, const Ref<MyImageItemType> &item) {
    auto picture = std::make_unique<Picture>();
    picture->Taken = TakePicture(file, item);
    byPath_.insert(file->AbsolutePath(), picture.get());
    pictures_.push_back(std::move(picture));
}

WorkList::Picture *WorkList::Find(const Ref<FolderItem> &file) const {
    return file ? byPath_.value(file->AbsolutePath(), nullptr) : nullptr;
}

const TakenPicture *WorkList::Taken(const Ref<FolderItem> &file) const {
    const Picture *picture = Find(file);
    return picture ? &picture->Taken : nullptr;
}

bool WorkList::Departed(const Ref<FolderItem> &file) {
    Picture *picture = Find(file);
    return picture && Ask(*picture, false);
}

// A picture that is merely Gone is not marked as left here, so a later Departed or CheckAll can
// still note it.
bool WorkList::LeftMeanwhile(const Ref<FolderItem> &file) {
    Picture *picture = Find(file);
    return picture && Ask(*picture, true);
}

bool WorkList::HasLeft(const Ref<FolderItem> &file) const {
    const Picture *picture = Find(file);
    return picture && picture->Left;
}

// Every way back is tried even when one fails. With two of them and one failing, shown becomes
// true and the picture is noted a second time, now as shown. The list is then cleared, so nothing
// is taken back twice.
void WorkList::SettleLeft() {
    for (const auto &picture : pictures_) {
        if (!picture->Left || picture->TakeBacks.empty())
            continue;
        bool shown = false;
        for (const std::function<bool()> &takeBack : picture->TakeBacks)
            if (!takeBack())
                shown = true;
        picture->TakeBacks.clear();
        if (shown)
            notes_.Departed(picture->Taken.File->NativePath(), picture->Line, true);
    }
}

// The first settling covers pictures found to have left earlier, the second those this sweep
// finds; only the latter are returned.
std::vector<Ref<FolderItem>> WorkList::CheckAll() {
    SettleLeft();
    std::vector<Ref<FolderItem>> left;
    for (const auto &picture : pictures_)
        if (!picture->Left && !picture->Dropped && Ask(*picture, false))
            left.push_back(picture->Taken.File);
    SettleLeft();
    return left;
}

bool WorkList::IsShown(const Picture &picture) {
    return picture.ShownForGood || !picture.TakeBacks.empty();
}

void WorkList::CheckShown() {
    for (const auto &picture : pictures_)
        if (!picture->Left && !picture->Dropped && IsShown(*picture))
            Ask(*picture, false);
    SettleLeft();
}

void WorkList::Drop(const Ref<FolderItem> &file) {
    if (Picture *picture = Find(file))
        picture->Dropped = true;
}

// The early return keeps Leave, and with it the note, to one call for each picture and spares
// asking the disk again.
bool WorkList::Ask(Picture &picture, bool knownOnly) {
    if (picture.Left)
        return true;
    Ref<FolderItem> now;
    const Whereabouts where = WhereIs(picture.Taken, folder_, &now);
    if (where == Whereabouts::InPlace || (knownOnly && !WentSomewhereKnown(where)))
        return false;
    Leave(picture, where, now);
    return true;
}

void WorkList::Leave(Picture &picture, Whereabouts where, const Ref<FolderItem> &now) {
    picture.Left = true;
    picture.Line = WhereaboutsText(where, now);
    // What the run made of it is taken back once the run's writes have
    // landed (SettleLeft): one may still be on its way.
    notes_.Departed(picture.Taken.File->NativePath(), picture.Line, picture.ShownForGood);
}

void WorkList::Produced(const Ref<FolderItem> &file, std::function<bool()> takeBack) {
    Picture *picture = Find(file);
    if (!picture)
        return;
    // A way back is kept even when the picture has already left; the next SettleLeft then runs it.
    if (takeBack)
        picture->TakeBacks.push_back(std::move(takeBack));
    else if (picture->Left)
        // It left before what was made of it could show it: shown for good.
        notes_.Departed(picture->Taken.File->NativePath(), picture->Line, true);
    else
        picture->ShownForGood = true;
}

void WorkList::Retake(const Ref<FolderItem> &file) {
    Picture *picture = Find(file);
    if (!picture || picture->Left)
        return;
    // A rewritten file may have a new identity, and WhereIs would search the folders for the
    // former one in vain. When nothing can be read at the path, the old identity stays.
    const FileIdentity now = IdentityOf(picture->Taken.File->NativePath());
    if (now.Known)
        picture->Taken.Identity = now;
}

// The record is taken afresh, with a new identity and Since, so moves noted before no longer
// count. Its TakeBacks and flags stay. The old path is forgotten: later questions must use now, as
// Find gives nothing for file.
void WorkList::Follow(const Ref<FolderItem> &file, const Ref<FolderItem> &now) {
    Picture *picture = Find(file);
    if (!picture || !now)
        return;
    byPath_.remove(file->AbsolutePath());
    picture->Taken = TakePicture(now, picture->Taken.Item);
    byPath_.insert(now->AbsolutePath(), picture);
}

// The paths held by the running commands, each with the command's name.
struct PictureHold::Held {
    QString command;
    QSet<QString> paths;
};

namespace {
// Borrowed pointers: each PictureHold owns its Held and takes it off this list before deleting it.
std::vector<PictureHold::Held *> &Holds() {
    static std::vector<PictureHold::Held *> holds;
    return holds;
}
} // namespace

PictureHold::PictureHold(const QString &command, const std::vector<TakenPicture> &pictures)
    : held_(new Held{command, {}}) {
    for (const TakenPicture &p : pictures)
        if (p.File)
            held_->paths.insert(p.File->AbsolutePath());
    Holds().push_back(held_);
}

PictureHold::~PictureHold() {
    auto &holds = Holds();
    holds.erase(std::remove(holds.begin(), holds.end(), held_), holds.end());
    delete held_;
}

// Added to the paths already held, so the place the picture came from stays held too.
void PictureHold::Follow(const QString &path) {
    held_->paths.insert(FolderItem(path).AbsolutePath());
}

QString WhyPictureIsHeld(const Ref<FolderItem> &file) {
    if (!file)
        return {};
    const QString path = file->AbsolutePath();
    // When several commands hold the path, the one whose hold was taken first is named. Both
    // values go into one arg call, so a file name containing %2 is not itself filled in.
    for (const PictureHold::Held *held : Holds())
        if (held->paths.contains(path))
            return Text("ZuvuroFichiers.PictureHeld",
                        "\"%1\" is being worked on by the command \"%2\", which moves its "
                        "file. It can be renamed, checked, unchecked or moved to the Trash once "
                        "the command has ended.")
                .arg(file->Name(), held->command);
    return {};
}

} // namespace ZuvuroFichiers
