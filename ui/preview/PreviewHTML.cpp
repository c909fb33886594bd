#include "ui/preview/PreviewHTML.h"

#include "core/images/BundlePaths.h"
#include "core/images/ImageList.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/PreviewRule.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/ResourceFolder.h"
#include "framework/files/FolderItem.h"
#include "framework/forms/FormBuilder.h"
#include "framework/ui/EditField.h"
#include "framework/ui/Menu.h"
#include "ui/preview/PreviewWebView.h"
#include "widgets/SmartSplitter.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

Ref<MenuItem> BarItem(const char *name) {
    Ref<MenuBar> bar = MenuBar::Installed();
    return bar.IsNil() ? Ref<MenuItem>() : bar->FindItem(QString::fromLatin1(name));
}

// What the page may read: the folder with its thumbnails and files folders
// (a folder setting may name one elsewhere), the decoration libraries, the
// program's resources and this run's private folder (the badge).
QStringList ReadableFolders(const Ref<FolderItem> &folder) {
    QStringList folders{folder->AbsolutePath(), ResourceFolderPath(),
                        SpecialFolder::Temporary()->AbsolutePath()};
    for (const QString &setting : {ZuvuroStrings::minidir, ZuvuroFichiers::FilesFolderName}) {
        try {
            if (Ref<FolderItem> inner = ZuvuroFichiers::CalculerDossierSpecial(setting, folder))
                folders << inner->AbsolutePath();
        } catch (const std::exception &) {
            // A setting that names no folder adds none.
        }
    }
    for (const Ref<FolderItem> &library : ZuvuroFichiers::PluginsFolders())
        folders << library->AbsolutePath();
    return folders;
}

} // namespace

FormTable PreviewHTMLWindow::Table() {
    using Forms::Kind;
    using Forms::Member;
    FormTable form;
    form.Properties = {.Name = "PreviewHTML",
                       .Title =
                           Forms::Key(QStringLiteral("ZuvuroStrings.TextUntitledDoc"), "Untitled"),
                       .Frame = Window::FloatingWindow,
                       .Width = 300,
                       .Height = 300};
    // The viewer reaches one pixel into the bar and the source field starts
    // at its lower edge, one pixel wider: the bar attaches both by that.
    form.Rows = {
        {.Name = "EditFieldHTML",
         .Kind = Kind<EditField>(),
         .Place = {20, 280, 261, 0},
         .Locks = {.Left = true, .Right = true, .Bottom = true},
         .Member = Member(&PreviewHTMLWindow::EditFieldHTML),
         .Setup = Forms::Setup<EditField>([](EditField &field) {
             field.SetMultiLine(true);
             field.SetReadOnly(true);
             field.SetScrollBarVertical(true);
             field.SetScrollBarHorizontal(false);
             // No label beside it: a screen reader names it.
             field.Widget()->setAccessibleName(Localization::GetLocalizedString(
                 QStringLiteral("ZuvuroStrings.SpokenHTMLSource"), QStringLiteral("HTML source")));
         })},
        {.Name = "HTMLViewer",
         .Kind = Kind<PreviewWebView>(),
         .Place = {20, 14, 260, 254},
         .Locks = {.Left = true, .Top = true, .Right = true, .Bottom = true},
         .Member = Member(&PreviewHTMLWindow::Viewer)},
        {.Name = "SmartSplitter1",
         .Kind = Kind<SmartSplitter>(),
         .Place = {20, 267, 260, 13},
         .Locks = {.Left = true, .Right = true, .Bottom = true},
         .Member = Member(&PreviewHTMLWindow::SmartSplitter1)},
    };
    return form;
}

void PreviewHTMLWindow::CreateControls() {
    FormWindow::CreateControls();
    // File > Close closes the preview while it is in front, as it closes
    // the other windows that enable it.
    AddMenuHandler(QStringLiteral("FileClose"), [this](int) {
        Close();
        return true;
    });
    AddMenuHandler(QStringLiteral("EditCopy"), [this](int) { return EditCopy_Action(); });
    AddMenuHandler(QStringLiteral("EditSelectAll"), [this](int) { return EditSelectAll_Action(); });
}

void PreviewHTMLWindow::Event_Open() {
    using namespace ZuvuroStrings;
    // Both values of a pair are read before either is applied: applying the
    // first stores the window's place (size) at once, the other value with
    // it. A pair is applied only whole: 0 in either means "not stored".
    const int left = PreviewHTMLLeft, top = PreviewHTMLTop;
    const int width = PreviewHTMLWidth, height = PreviewHTMLHeight;
    if (left != 0 && top != 0) {
        SetLeft(left);
        SetTop(top);
    }
    if (width != 0 && height != 0)
        SetSize(width, height);
    settings_ = SettingsRegistry::Listen([this](const QString &name) {
        if (PreviewRule::RebuildsAtOnce(name))
            RequestRefreshAll();
    });
    // Every edit of the list changes the page: its order, names, checks,
    // descriptions; the picture shown and the folder named change nothing
    // on it, nor do its pages made (their writer asks for a rebuild). A
    // reader's notices would rebuild from half a list; its end announces
    // the reload.
    list_ = ZuvuroFichiers::MyImageFiles.Listen([this](const ImageItemList::Notice &notice) {
        using Notice = ImageItemList::Notice;
        if (notice.kind == Notice::Current || notice.kind == Notice::Folder ||
            notice.kind == Notice::Pages)
            return;
        if (!ZuvuroFichiers::ListRebuildRunning())
            RequestRefreshAll();
    });
}

void PreviewHTMLWindow::Event_Moved() {
    ZuvuroStrings::PreviewHTMLTop = Top();
    ZuvuroStrings::PreviewHTMLLeft = Left();
}

void PreviewHTMLWindow::Event_Resized() {
    ZuvuroStrings::PreviewHTMLHeight = Height();
    ZuvuroStrings::PreviewHTMLWidth = Width();
}

bool PreviewHTMLWindow::Event_CancelClose(bool) {
    Hide();
    // Closed while the program quits, the preview comes back at the next
    // start.
    if (!ZuvuroStrings::Quitting) {
        if (Ref<MenuItem> item = BarItem("WindowPreview"))
            item->Checked = false;
        ZuvuroStrings::ShowPreviewWindow = false;
    }
    settings_.Cancel();
    list_.Cancel();
    pending_ = false;
    return false;
}

void PreviewHTMLWindow::Event_EnableMenuItems() {
    if (Ref<MenuItem> item = BarItem("FileClose"))
        item->Enabled = true;
    if (Ref<MenuItem> item = BarItem("EditCopy"))
        item->Enabled = Viewer->HasSelection() || EditFieldHTML->HasSelection();
}

bool PreviewHTMLWindow::EditCopy_Action() {
    // The pane that has the focus, or else the rendered page.
    if (Focus() == EditFieldHTML)
        EditFieldHTML->Copy();
    else
        Viewer->Copy();
    return true;
}

bool PreviewHTMLWindow::EditSelectAll_Action() {
    if (Focus() == EditFieldHTML)
        EditFieldHTML->SelectAll();
    else
        Viewer->SelectAll();
    return true;
}

void PreviewHTMLWindow::RequestRefreshAll() {
    if (pending_)
        return;
    pending_ = true;
    const qint64 rest = kShare * lastRebuildMs_;
    const qint64 since = sinceRebuild_.isValid() ? sinceRebuild_.elapsed() : rest;
    closeRequests_ = since < rest ? closeRequests_ + 1 : 0;
    const int wait = closeRequests_ > 1 ? int(rest - since) : 0;
    std::weak_ptr<Window> self = weak_from_this();
    QTimer::singleShot(wait, Viewer->Widget(), [self] {
        auto window = std::static_pointer_cast<PreviewHTMLWindow>(self.lock());
        if (window && window->pending_ && !window->IsClosed())
            window->RefreshAll();
    });
}

void PreviewHTMLWindow::RefreshAll() {
    // A request now also answers the ones waiting for the next turn.
    pending_ = false;
    if (building_) {
        again_ = true;
        return;
    }
    struct Building {
        bool &flag;
        explicit Building(bool &f) : flag(f) { flag = true; }
        ~Building() { flag = false; }
    } building(building_);
    QElapsedTimer took;
    took.start();
    do {
        again_ = false;
        RebuildOnce();
    } while (again_ && !IsClosed());
    lastRebuildMs_ = took.elapsed();
    sinceRebuild_.start();
}

void PreviewHTMLWindow::RebuildOnce() {
    ++rebuilds_;
    const Ref<FolderItem> folder = ZuvuroFichiers::SelectedFolder;
    if (!folder) {
        ShowNoPage();
        return;
    }
    const std::optional<QString> page = page_.Build(folder);
    if (!page)
        return;
    // Every address of the page is absolute; the folder as the base gives
    // the page the rights of a local file, as the gallery's own pages have.
    Viewer->SetReadableFolders(ReadableFolders(folder));
    Viewer->LoadHTMLString(*page, QStringLiteral("text/html"), QString(),
                           QUrl::fromLocalFile(folder->AbsolutePath()).toString());
    s = *page;
    SetTitle(ZuvuroStrings::PageTitle);
    EditFieldHTML->SetText(s);
}

void PreviewHTMLWindow::ShowNoPage() {
    // No gallery would be made of nothing: the page of a folder no longer
    // open must not stand for it.
    s.clear();
    Viewer->LoadHTMLString(s, QStringLiteral("text/html"), QString(), QString());
    SetTitle(ZuvuroStrings::TextUntitledDoc());
    EditFieldHTML->SetText(s);
}

Ref<PreviewHTMLWindow> PreviewHTML() {
    return SingleWindow<PreviewHTMLWindow>();
}

Ref<PreviewHTMLWindow> PreviewHTMLIfAny() {
    return ExistingSingleWindow<PreviewHTMLWindow>();
}

namespace ZuvuroInterface {

void RefreshHTMLPreviewWindow() {
    if (ZuvuroStrings::ShowPreviewWindow)
        PreviewHTML()->RefreshAll();
}

} // namespace ZuvuroInterface
