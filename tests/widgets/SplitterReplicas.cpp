/*
 * Builds two windows with fixed control positions around SmartSplitter bars, and helpers to
 * measure and drag them. In each window Layout sets the name and sizes, and CreateControls makes
 * the controls and keeps pointers to the main ones. OpenBrowserReplica stores the caller's extra
 * function before Create, and CreateControls runs it last, so it can change what was just set up.
 */
#include "tests/widgets/SplitterReplicas.h"

#include "framework/ui/Canvas.h"
#include "framework/ui/EditField.h"
#include "framework/ui/HTMLViewer.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/MoviePlayer.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/TabPanel.h"
#include "tests/support/GuiHarness.h"
#include "widgets/SmartSplitter.h"

namespace SplitterTests {

// The minimum height equals the starting height, so only the width has room to shrink, from 912 to
// 700.
void BrowserReplica::Layout() {
    SetName(QStringLiteral("DialogPrev"));
    SetSize(912, 640);
    SetMinSize(700, 640);
}

void BrowserReplica::CreateControls() {
    auto *wave = NewControl<MoviePlayer>(QStringLiteral("WavePlayerPreview"));
    wave->SetPlace(416, 627, 470, 16);
    wave->SetLocks(true, false, true, true);
    wave->SetVisible(false);

    TabPanelFilesFavorites = NewControl<TabPanel>(QStringLiteral("TabPanelFilesFavorites"));
    TabPanelFilesFavorites->SetTabDefinition(QStringLiteral("Files\rFavorites"));
    TabPanelFilesFavorites->SetPlace(5, 2, 179, 630);
    TabPanelFilesFavorites->SetLocks(false, true, false, true);
    ListBoxFolder = NewControl<ListBox>(QStringLiteral("ListBoxFolder"));
    // Both lists can share one place because each has its own page: 0 is Files, 1 is Favorites.
    ListBoxFolder->SetParent(TabPanelFilesFavorites, 0);
    ListBoxFolder->SetPlace(13, 38, 167, 585);
    ListBoxFolder->SetLocks(false, true, false, true);
    ListBoxFavorites = NewControl<ListBox>(QStringLiteral("ListBoxFavorites"));
    ListBoxFavorites->SetParent(TabPanelFilesFavorites, 1);
    ListBoxFavorites->SetPlace(13, 38, 167, 585);
    ListBoxFavorites->SetLocks(false, true, false, true);

    CvPreview = NewControl<Canvas>(QStringLiteral("CvPreview"));
    CvPreview->SetPlace(387, 9, 520, 615);
    // Only this control is given all four locks; the columns to its left and both bars share
    // another setting.
    CvPreview->SetLocks(true, true, true, true);
    CvPreview->SetVisible(false);
    ListPreview = NewControl<ListBox>(QStringLiteral("ListPreview"));
    ListPreview->SetPlace(201, 9, 171, 615);
    ListPreview->SetLocks(false, true, false, true);
    ListPreview->SetColumnCount(3);
    ListPreview->SetColumnWidths(QStringLiteral("2*,5*,3*"));
    ListPreview->SetHasHeading(true);
    auto *movie = NewControl<MoviePlayer>(QStringLiteral("MoviePlayerPreview"));
    movie->SetPlace(624, 2, 37, 36);
    movie->SetVisible(false);

    // Makes one 14 pixel wide bar that starts between its limits: left 370 within 300 to 500, and
    // 186 within 100 to 280. The folder bar covers 186 to 200, between the tab panel's edge at 184
    // and the list at 201.
    auto splitter = [this](const QString &name, int left, int low, int high) {
        auto *s = NewControl<SmartSplitter>(name);
        s->SetPlace(left, 9, 14, 615);
        s->SetLocks(false, true, false, true);
        s->MinLimit = low;
        s->MaxLimit = high;
        s->MinLimitOffset = 1;
        s->MaxLimitOffset = 1;
        // This is an assignment, so an extra function that sets Open replaces it. The pointer is
        // captured by value because the local s is gone once this lambda returns.
        s->Open = [s] { s->setHandleType(4); };
        // Logged beside whatever handler a test gives the bar.
        s->Moved.Add([this, name](int d) { moves << QStringLiteral("%1 %2").arg(name).arg(d); });
        return s;
    };
    CanvasSplitter = splitter(QStringLiteral("CanvasSplitter"), 370, 300, 500);
    CanvasSplitterFolders = splitter(QStringLiteral("CanvasSplitterFolders"), 186, 100, 280);

    auto *progress = NewControl<ProgressBar>(QStringLiteral("ProgressAvanc"));
    progress->SetPlace(6, 627, 901, 5);
    progress->SetLocks(true, false, true, true);
    progress->SetVisible(false);
    // Calling an empty std::function throws, and the default argument of OpenBrowserReplica is
    // empty.
    if (extra)
        extra(*this);
}

Ref<BrowserReplica> OpenBrowserReplica(std::function<void(BrowserReplica &)> extra) {
    auto w = MakeRef<BrowserReplica>();
    w->extra = std::move(extra);
    w->Create();
    return w;
}

void PreviewReplica::Layout() {
    SetName(QStringLiteral("PreviewHTML"));
    SetFrame(FloatingWindow);
    SetSize(300, 300);
    SetMinSize(64, 64);
}

void PreviewReplica::CreateControls() {
    EditFieldHTML = NewControl<EditField>(QStringLiteral("EditFieldHTML"));
    EditFieldHTML->SetMultiLine(true);
    EditFieldHTML->SetReadOnly(true);
    // The field starts at 280, exactly where the bar ends (267 + 13), while the viewer's bottom,
    // 14 + 254 = 268, reaches one pixel into the bar.
    EditFieldHTML->SetPlace(20, 280, 261, 0);
    EditFieldHTML->SetLocks(true, false, true, true);
    Viewer = NewControl<HTMLViewer>(QStringLiteral("HTMLViewer"));
    Viewer->SetPlace(20, 14, 260, 254);
    Viewer->SetLocks(true, true, true, true);
    SmartSplitter1 = NewControl<SmartSplitter>(QStringLiteral("SmartSplitter1"));
    SmartSplitter1->SetPlace(20, 267, 260, 13);
    SmartSplitter1->SetLocks(true, false, true, true);
}

// QRect's right() and bottom() are one less than left + width and top + height, so comparing whole
// rectangles avoids off-by-one mistakes.
QRect Place(const ::Control *c) {
    return QRect(c->Left(), c->Top(), c->Width(), c->Height());
}

// With release false the button stays down, so a test can check positions in mid-drag and then end
// it with Release.
void Drag(SmartSplitter *bar, const std::vector<QPoint> &offsets, bool release) {
    TestSupport::DragMouse(bar->Widget(), offsets, release);
}

void Release(SmartSplitter *bar) {
    TestSupport::ReleaseMouse(bar->Widget());
}

} // namespace SplitterTests
