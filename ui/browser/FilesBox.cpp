#include "ui/browser/FilesBox.h"

#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/FileIcons.h"
#include "core/images/Filters.h"
#include "core/images/FolderOpening.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/threads/PixelWork.h"
#include "framework/threads/Thread.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

namespace {

// A path with its links resolved, so that the walk meets only folders the
// tree lists; a path that does not resolve stays as it is.
QString ResolvedPath(const QString &absolutePath) {
    return ZuvuroFichiers::ResolvedFolderPath(absolutePath);
}

// How long an expansion works before it gives way.
constexpr int kSliceMs = 4;

// The entries of folder (links not resolved), in order. A worker has them
// read on the pool, by a reference of the pool's own, and gives way
// meanwhile: reading a folder of thousands that another program keeps
// changing takes long, and the event loop goes on.
std::vector<Ref<FolderItem>> EntriesOf(const Ref<FolderItem> &folder) {
    return AwaitPixelWork([own = GetFolderItem(folder->NativePath())] { return own->TrueItems(); });
}

// The text of a row: the folder's name; "/" has none of its own.
QString RowText(const FolderItem &item) {
    const QString name = item.Name();
    return name.isEmpty() ? QStringLiteral("/") : name;
}

} // namespace

// The worker of Go2FolderSoon.
class FilesBox::Walk : public Thread {
  public:
    Walk(FilesBox &box, QString path) : box_(box), path_(std::move(path)) {}
    // The walk ran to its end rather than being ended.
    bool Reached = false;
    const QString &Path() const { return path_; }

  protected:
    void Event_Run() override {
        box_.ShowFolder(path_);
        Reached = true;
    }

  private:
    FilesBox &box_;
    const QString path_;
};

FilesBox::FilesBox(Window *window, const QString &name, int index) : ListBox(window, name, index) {
    // One empty entry until the list opens, as the rows' arrays start.
    paths.emplace_back();
    level.push_back(0);
    files.push_back(false);
    ExpandRow.Add([this](int row) { FilesBox_ExpandRow(row); });
    CollapseRow.Add([this](int row) { FilesBox_CollapseRow(row); });
    DoubleClick.Add([this] { FilesBox_DoubleClick(); });
}

FilesBox::~FilesBox() {
    EndWalk();
}

void FilesBox::Event_Open() {
    paths.erase(paths.begin());
    level.erase(level.begin());
    files.erase(files.begin());
    Open();
}

std::vector<Ref<FolderItem>> FilesBox::Volumes() {
    std::vector<Ref<FolderItem>> out;
    auto add = [&out](const Ref<FolderItem> &v) {
        if (!v || !v->Directory())
            return;
        for (const Ref<FolderItem> &known : out)
            if (known->AbsolutePath() == v->AbsolutePath())
                return;
        out.push_back(v);
    };
    const int count = VolumeCount();
    for (int j = 0; j < count; ++j) {
        add(Volume(j));
        // The home folder comes right after "/": it is where the pictures are.
        if (j == 0)
            add(GetFolderItem(ResolvedPath(SpecialFolder::Home()->AbsolutePath())));
    }
    return out;
}

bool FilesBox::ListsEntry(const Ref<FolderItem> &entry) {
    return entry && !entry->IsLink() && entry->Visible() && ZuvuroFichiers::FilterFolder(entry);
}

void FilesBox::ClearEntries() {
    DeleteAllRows();
    paths.clear();
    level.clear();
    files.clear();
}

void FilesBox::AddEntryRow(const Ref<FolderItem> &item, int at, int depth) {
    AddFolder(RowText(item.get()));
    files.insert(files.begin() + at, false);
    level.insert(level.begin() + at, depth);
    paths.insert(paths.begin() + at, item);
    SetRowPicture(LastIndex(), ZuvuroFichiers::fileicon(item, 16));
}

void FilesBox::ListVolumes() {
    EndWalk();
    ++rebuilds_;
    ZuvuroErreurs::Guard(QStringLiteral("FLIVOL"), [this] {
        ClearEntries();
        for (const Ref<FolderItem> &volume : Volumes()) {
            const QString name = volume->Name();
            if (!name.startsWith(QLatin1Char('.')) && !name.startsWith(QLatin1Char('<')))
                AddEntryRow(volume, int(paths.size()), 0);
            Yield();
        }
    });
}

void FilesBox::FilesBox_ExpandRow(int row) {
    const bool done = ZuvuroErreurs::Guard(QStringLiteral("FEXPRW"), [this, row] {
        const Ref<FolderItem> folder = paths.at(size_t(row));
        if (!folder || !folder->Directory())
            return;
        // The entries as they are now, read once: a folder of thousands that
        // changes meanwhile is neither read again for each entry nor shifted
        // under the walk, which would step over an entry.
        const int depth = level.at(size_t(row)) + 1;
        int at = row + 1;
        // Gives way every few milliseconds rather than after each entry: a
        // round of the event loop for each of thousands of entries would make
        // the walk many times longer than its work.
        QElapsedTimer slice;
        slice.start();
        for (const Ref<FolderItem> &entry : EntriesOf(folder)) {
            if (ListsEntry(entry))
                AddEntryRow(entry, at++, depth);
            if (slice.elapsed() >= kSliceMs) {
                Yield();
                slice.start();
            }
        }
    });
    if (!done)
        ZuvuroInterface::FixNullProgress();
}

void FilesBox::FilesBox_CollapseRow(int row) {
    const int depth = level.at(size_t(row));
    while (size_t(row + 1) < level.size() && level.at(size_t(row + 1)) > depth) {
        files.erase(files.begin() + row + 1);
        level.erase(level.begin() + row + 1);
        paths.erase(paths.begin() + row + 1);
        Yield();
    }
}

void FilesBox::FilesBox_DoubleClick() {
    const int row = ListIndex();
    if (row >= 0 && FileChosen.IsHandled())
        FileChosen(paths.at(size_t(row)), files.at(size_t(row)));
}

bool FilesBox::Shows(const QString &absolutePath) const {
    const QString path = ResolvedPath(absolutePath);
    if (walker_ && walker_->Path() == path)
        return true;
    const int row = ListIndex();
    if (row < 0 || size_t(row) >= paths.size())
        return false;
    const Ref<FolderItem> &selected = paths.at(size_t(row));
    return selected->AbsolutePath() == path ||
           (path == walkedTo_ && selected.raw() == walkedRow_.raw());
}

void FilesBox::Go2Folder(const QString &absolutePath, bool raise) {
    EndWalk();
    const QString path = ResolvedPath(absolutePath);
    ShowFolder(path);
    // The folder itself is chosen, also where the tree does not list it (a
    // hidden folder, or one named like the program's own, on the way).
    if (raise)
        FileChosen(GetFolderItem(path), false);
}

void FilesBox::Go2FolderSoon(const QString &absolutePath, bool raise) {
    EndWalk();
    const QString path = ResolvedPath(absolutePath);
    const Ref<Walk> walk = MakeRef<Walk>(*this, path);
    walker_ = walk;
    walk->WhenEnded([this, walk, path, raise] {
        if (walker_ == walk)
            walker_ = nullptr;
        if (!walk->Reached || !raise)
            return;
        // Raised from the event loop, not from the end of the worker, so
        // that a question it asks holds no other worker; and not at all
        // once another rebuild has begun, whose folder comes last.
        const int rebuild = rebuilds_;
        QTimer::singleShot(0, Widget(), [this, path, rebuild] {
            if (rebuild == rebuilds_)
                FileChosen(GetFolderItem(path), false);
        });
    });
    walk->Run();
}

void FilesBox::EndWalk() {
    const Ref<Walk> walk = walker_;
    if (!walk || walk.raw() == Thread::Current())
        return;
    walk->Kill();
    // A walker that waits for its listing unwinds once the listing is read:
    // the list is not rebuilt before, under its feet. Each round resumes it
    // as soon as it can go on.
    while (!walk->HasEnded()) {
        Yield();
        if (!OnFiber() && !walk->HasEnded())
            QThread::yieldCurrentThread();
    }
}

void FilesBox::ShowFolder(const QString &path) {
    SetVisible(false);
    struct ShowAgain {
        FilesBox *box;
        ~ShowAgain() { box->SetVisible(true); }
    } showAgain{this};
    const int row = ExpandAlong(path);
    if (row >= 0) {
        SetListIndex(row);
        SetScrollPosition(row);
        walkedTo_ = path;
        walkedRow_ = paths.at(size_t(row));
    }
}

int FilesBox::ExpandAlong(const QString &path) {
    ListVolumes();
    const QString folder = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    // The walk starts at the volume that holds the folder most closely (the
    // home folder rather than "/" for the user's pictures), so that the tree
    // shows the shortest way down.
    QString prefix;
    int row = -1;
    for (int r = 0; r < ListCount(); ++r) {
        const QString root = paths.at(size_t(r))->AbsolutePath();
        if (folder.startsWith(root) && root.size() > prefix.size()) {
            prefix = root;
            row = r;
        }
    }
    if (row < 0)
        return -1;
    SetExpanded(row, true);
    for (const QString &name :
         folder.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const int child = ChildRow(row, name);
        if (child < 0)
            break; // not listed: the nearest listed folder above it stands for it
        row = child;
        SetExpanded(row, true);
        Yield();
    }
    return row;
}

int FilesBox::ChildRow(int row, const QString &name) const {
    const int depth = level.at(size_t(row));
    for (size_t r = size_t(row) + 1; r < level.size() && level.at(r) > depth; ++r)
        if (level.at(r) == depth + 1 && paths.at(r)->Name() == name)
            return int(r);
    return -1;
}

void FilesBox::ListFolder(const Ref<FolderItem> &folder, bool visible) {
    ZuvuroErreurs::Guard(QStringLiteral("FLIFOL"), [&] {
        ClearEntries();
        Show = visible;
        if (!folder->Directory()) {
            Error(Localization::GetLocalizedString(
                QStringLiteral("FilesBox.NotAFolder"),
                QStringLiteral("The folder chosen to be shown is a file, not a folder.")));
            return;
        }
        for (const Ref<FolderItem> &entry : folder->TrueItems()) {
            if (entry && !entry->IsLink() && ZuvuroFichiers::FilterFolder(entry) &&
                entry->Visible() == Show)
                AddEntryRow(entry, int(paths.size()), 0);
            Yield();
        }
    });
}

void FilesBox::Debug(ListBox *list) const {
    list->DeleteAllRows();
    for (size_t r = 0; r < paths.size(); ++r) {
        list->AddRow(files[r] ? QStringLiteral("T") : QStringLiteral("F"));
        const int row = list->LastIndex();
        if (list->ColumnCount() > 1)
            list->SetCell(row, 1, QStringLiteral("L: ") + QString::number(level[r]));
        if (list->ColumnCount() > 2)
            list->SetCell(row, 2, QStringLiteral("Path: ") + paths[r]->AbsolutePath());
    }
}
