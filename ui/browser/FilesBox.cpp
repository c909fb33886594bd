#include "ui/browser/FilesBox.h"

#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/FileIcons.h"
#include "core/images/Filters.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/threads/Thread.h"

#include <QFileInfo>

namespace {

// A path with its links resolved, so that the walk meets only folders the
// tree lists; a path that does not resolve stays as it is.
QString ResolvedPath(const QString &absolutePath) {
    const QString canonical = QFileInfo(absolutePath).canonicalFilePath();
    if (canonical.isEmpty())
        return absolutePath;
    Ref<FolderItem> item = GetFolderItem(canonical);
    return item ? item->AbsolutePath() : absolutePath;
}

// The text of a row: the folder's name; "/" has none of its own.
QString RowText(const FolderItem &item) {
    const QString name = item.Name();
    return name.isEmpty() ? QStringLiteral("/") : name;
}

} // namespace

FilesBox::FilesBox(Window *window, const QString &name, int index) : ListBox(window, name, index) {
    // One empty entry until the list opens, as the rows' arrays start.
    paths.emplace_back();
    level.push_back(0);
    files.push_back(false);
    ExpandRow.Add([this](int row) { FilesBox_ExpandRow(row); });
    CollapseRow.Add([this](int row) { FilesBox_CollapseRow(row); });
    DoubleClick.Add([this] { FilesBox_DoubleClick(); });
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
        int k = 1;
        for (int i = 1; i <= folder->Count(); ++i) {
            const Ref<FolderItem> entry = folder->TrueItem(i);
            if (ListsEntry(entry)) {
                AddEntryRow(entry, row + k, level.at(size_t(row)) + 1);
                ++k;
            }
            Yield();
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

void FilesBox::Go2Folder(const QString &absolutePath, bool raise) {
    SetVisible(false);
    struct ShowAgain {
        FilesBox *box;
        ~ShowAgain() { box->SetVisible(true); }
    } showAgain{this};
    ListVolumes();
    const QString path = ResolvedPath(absolutePath);
    // The walk starts at the volume that holds the folder most closely (the
    // home folder rather than "/" for the user's pictures), so that the tree
    // shows the shortest way down.
    QString prefix;
    int start = -1;
    for (int r = 0; r < ListCount(); ++r) {
        const QString root = paths.at(size_t(r))->AbsolutePath();
        if (path.startsWith(root) && root.size() > prefix.size()) {
            prefix = root;
            start = r;
        }
    }
    if (start < 0)
        return;
    QString rest = path.mid(prefix.size());
    SetExpanded(start, true);
    bool found = true;
    int i = start;
    while (rest.size() >= 2) {
        const int c = int(rest.indexOf(QLatin1Char('/'))) + 1;
        prefix += (c <= 1 ? QString() : rest.left(c - 1)) + QLatin1Char('/');
        int match = -1;
        for (int r = i; r < ListCount(); ++r) {
            if (paths.at(size_t(r))->AbsolutePath() == prefix) {
                match = r;
                break;
            }
            Yield();
        }
        if (match < 0) {
            found = false;
            break;
        }
        i = match;
        SetExpanded(i, true);
        rest = c == 0 ? QString() : rest.mid(c);
        Yield();
    }
    if (!found || ListCount() == 0)
        return;
    SetListIndex(i);
    SetScrollPosition(i);
    if (raise)
        FileChosen(paths.at(size_t(i)), files.at(size_t(i)));
}

void FilesBox::ListFolder(const Ref<FolderItem> &folder, bool visible) {
    ZuvuroErreurs::Guard(QStringLiteral("FLIFOL"), [&] {
        ClearEntries();
        Show = visible;
        if (!folder->Directory()) {
            Error(QStringLiteral("The folder chosen to be displayed was not, in fact, a folder at "
                                 "all, but rather a file mascarading as one."));
            return;
        }
        for (int i = 1; i <= folder->Count(); ++i) {
            const Ref<FolderItem> entry = folder->TrueItem(i);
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
