#include "ui/browser/DialogPrev.h"

#include "framework/core/LocalizedText.h"
#include "framework/forms/FormBuilder.h"

#include <QTabBar>
#include <QTreeWidget>

namespace {

using W = DialogPrevWindow;

} // namespace

FormTable DialogPrevWindow::Table() {
    using Forms::Key;
    using Forms::Kind;
    using Forms::Member;
    using Forms::On;
    using Forms::OnPart;
    // The parts that answer the controls' events.
    using F = BrowserFolderPane;
    using P = BrowserPictureList;
    using V = BrowserPreviewPane;
    constexpr auto Folders = &W::Folders;
    constexpr auto Pictures = &W::Pictures;
    constexpr auto Preview = &W::Preview;
    const FormFont small{.Family = "System", .Size = 10};
    // The sound player and the movie player share their settings; a movie
    // player is placed over the canvas when a movie is shown.
    auto player = Forms::Setup<MoviePlayer>([](MoviePlayer &p) {
        p.SetController(2);
        p.SetAutoPlay(false);
        p.SetLooping(false);
    });
    // The folder browser and the favourites: one column, no heading.
    auto folderList = [](bool hierarchical) {
        return Forms::Setup<ListBox>([hierarchical](ListBox &list) {
            list.SetHierarchical(hierarchical);
            list.SetHasHeading(false);
            // Narrow steps, so that a few levels down the names still show
            // in the narrow pane.
            list.Tree()->setIndentation(12);
        });
    };

    // The pane splitters: fixed limits, a 1-pixel snap at each, live drag.
    auto splitter = [](int minLimit, int maxLimit) {
        return Forms::Setup<SmartSplitter>([minLimit, maxLimit](SmartSplitter &bar) {
            bar.MinLimit = minLimit;
            bar.MaxLimit = maxLimit;
            bar.MinLimitOffset = 1;
            bar.MaxLimitOffset = 1;
            bar.SetAcceptFocus(false);
            bar.SetEraseBackground(true);
        });
    };

    FormTable form;
    form.Properties = {.Name = "DialogPrev",
                       .Title = Key("ZuvuroStrings.TextUntitledDoc", "Untitled"),
                       .Width = 912,
                       .Height = 640,
                       .MinWidth = 700,
                       .MinHeight = 640};
    form.Rows = {
        {.Name = "WavePlayerPreview",
         .Kind = Kind<MoviePlayer>(),
         .Place = {575, 627, 311, 16},
         .Locks = {.Left = true, .Right = true, .Bottom = true},
         .TabIndex = 1,
         .Visible = false,
         .Member = Member(&W::WavePlayerPreview),
         .Setup = player},
        {.Name = "TabPanelFilesFavorites",
         .Kind = Kind<TabPanel>(),
         .Place = {5, 2, 179, 630},
         .Locks = {.Top = true, .Bottom = true},
         .Rows = {Key("ZuvuroStrings.StaticFiles", "Files"),
                  Key("ZuvuroStrings.StaticFavorites", "Favorites")},
         .TabIndex = 2,
         .Value = int(F::Page::Files),
         .Member = Member(&W::TabPanelFilesFavorites),
         // The pages are chosen by a click; the keyboard goes from list to
         // list, the lists on the pages first.
         .Setup = Forms::Setup<TabPanel>([](TabPanel &panel) {
             panel.Widget()->setFocusPolicy(Qt::NoFocus);
             for (QWidget *child : panel.Widget()->findChildren<QTabBar *>())
                 child->setFocusPolicy(Qt::NoFocus);
         })},
        {.Name = "ListBoxFolder",
         .Kind = Kind<FilesBox>(),
         .Place = {13, 38, 167, 585},
         .Parent = "TabPanelFilesFavorites",
         .Page = int(F::Page::Files),
         .Locks = {.Top = true, .Bottom = true},
         .Font = small,
         .TabIndex = 0,
         .Handlers = {OnPart<Folders>(&ListBox::CellAction, &F::ListBoxFolder_CellAction),
                      OnPart<Folders>(&ListBox::KeyDown, &F::ListBoxFolder_KeyDown),
                      OnPart<Folders>(&::Control::Open, &F::ListBoxFolder_Open),
                      OnPart<Folders>(&FilesBox::FileChosen, &F::ListBoxFolder_FileChosen),
                      OnPart<Folders>(&::Control::ContextualMenuAction,
                                      &F::ListBoxFolder_ContextualMenuAction),
                      OnPart<Folders>(&::Control::ConstructContextualMenu,
                                      &F::ListBoxFolder_ConstructContextualMenu)},
         .Member = Member(&W::ListBoxFolder),
         .Setup = folderList(true)},
        {.Name = "ListBoxFavorites",
         .Kind = Kind<ListBox>(),
         .Place = {13, 38, 167, 585},
         .Parent = "TabPanelFilesFavorites",
         .Page = int(F::Page::Favorites),
         .Locks = {.Top = true, .Bottom = true},
         .Font = small,
         .TabIndex = 1,
         .Handlers = {OnPart<Folders>(&ListBox::CellAction, &F::ListBoxFavorites_CellAction),
                      OnPart<Folders>(&::Control::Open, &F::ListBoxFavorites_Open),
                      OnPart<Folders>(&ListBox::DoubleClick, &F::ListBoxFavorites_DoubleClick),
                      OnPart<Folders>(&::Control::ContextualMenuAction,
                                      &F::ListBoxFavorites_ContextualMenuAction),
                      OnPart<Folders>(&::Control::ConstructContextualMenu,
                                      &F::ListBoxFavorites_ConstructContextualMenu)},
         .Member = Member(&W::ListBoxFavorites),
         .Setup = folderList(false)},
        {.Name = "CvPreview",
         .Kind = Kind<CvDblClk>(),
         .Place = {546, 9, 361, 615},
         .Locks = {.Left = true, .Top = true, .Right = true, .Bottom = true},
         .TabIndex = 0,
         .Visible = false,
         .Handlers = {OnPart<Preview>(&Canvas::Paint, &V::CvPreview_Paint),
                      OnPart<Preview>(&Canvas::MouseMove, &V::CvPreview_MouseMove),
                      OnPart<Preview>(&Canvas::MouseDown, &V::CvPreview_MouseDown),
                      OnPart<Preview>(&Canvas::MouseDrag, &V::CvPreview_MouseDrag),
                      OnPart<Preview>(&Canvas::DoubleClick, &V::CvPreview_DoubleClick),
                      OnPart<Preview>(&Canvas::KeyDown, &V::CvPreview_KeyDown),
                      OnPart<Preview>(&::Control::GotFocus, &V::CvPreview_GotFocus)},
         .Member = Member(&W::CvPreview),
         .Setup = Forms::Setup<Canvas>([](Canvas &c) {
             c.SetAcceptFocus(false);
             c.SetEraseBackground(true);
         })},
        {.Name = "ListPreview",
         .Kind = Kind<ListBox>(),
         .Place = {201, 9, 330, 615},
         .Locks = {.Top = true, .Bottom = true},
         .TabIndex = 3,
         .Handlers = {OnPart<Pictures>(&ListBox::KeyDown, &P::ListPreview_KeyDown),
                      OnPart<Pictures>(&ListBox::SortColumn, &P::ListPreview_SortColumn),
                      OnPart<Pictures>(&ListBox::DragReorderRows, &P::ListPreview_DragReorderRows),
                      OnPart<Pictures>(&ListBox::DoubleClick, &P::ListPreview_DoubleClick),
                      OnPart<Pictures>(&ListBox::CellAction, &P::ListPreview_CellAction),
                      OnPart<Pictures>(&::Control::Open, &P::ListPreview_Open),
                      OnPart<Pictures>(&ListBox::Change, &P::ListPreview_Change),
                      OnPart<Pictures>(&::Control::ContextualMenuAction,
                                       &P::ListPreview_ContextualMenuAction),
                      OnPart<Pictures>(&::Control::ConstructContextualMenu,
                                       &P::ListPreview_ConstructContextualMenu)},
         .Member = Member(&W::ListPreview),
         // The publish check, the file name and the description; the
         // column types and headings are set when the list opens. A
         // camera's names (twelve characters) read whole, and beside them
         // what is typed of a picture, about twenty characters, before the
         // columns share the rest. The layout gives the list that room from
         // the window's least width on: the preview gives way, not the
         // description.
         .Setup = Forms::Setup<ListBox>([](ListBox &list) {
             list.SetColumnCount(3);
             list.SetColumnWidths(QStringLiteral("2*,5*,3*"));
             list.SetColumnRoom(P::NameColumn, 12);
             list.SetColumnRoom(P::DescriptionColumn, 20);
             list.SetHasHeading(true);
             list.SetEnableDragReorder(true);
         })},
        {.Name = "MoviePlayerPreview",
         .Kind = Kind<MoviePlayer>(),
         .Place = {624, 2, 37, 36},
         .TabIndex = 22,
         .Visible = false,
         .Member = Member(&W::MoviePlayerPreview),
         .Setup = player},
        {.Name = "CanvasSplitter",
         .Kind = Kind<SmartSplitter>(),
         .Place = {529, 9, 14, 615},
         .Locks = {.Top = true, .Bottom = true},
         .TabIndex = 29,
         .Handlers = {On(&::Control::Open, &W::CanvasSplitter_Open),
                      On(&SmartSplitter::Moved, &W::CanvasSplitter_Moved)},
         .Member = Member(&W::CanvasSplitter),
         // Its highest place lies 100 pixels short of the canvas's right
         // edge at the window's least width, as the limits written once a
         // bar moved keep it.
         .Setup = splitter(300, 595)},
        {.Name = "CanvasSplitterFolders",
         .Kind = Kind<SmartSplitter>(),
         .Place = {186, 9, 14, 615},
         .Locks = {.Top = true, .Bottom = true},
         .TabIndex = 30,
         .Handlers = {On(&::Control::Open, &W::CanvasSplitterFolders_Open),
                      On(&SmartSplitter::Moved, &W::CanvasSplitterFolders_Moved)},
         .Member = Member(&W::CanvasSplitterFolders),
         .Setup = splitter(100, 280)},
        // The toolbar "HIToolbarMain" is no control of the form: the
        // window's Open event makes it and attaches it.
        // Tall enough to say on itself what it counts.
        {.Name = "ProgressAvanc",
         .Kind = Kind<ProgressBar>(),
         .Place = {6, 626, 901, 13},
         .Locks = {.Left = true, .Right = true, .Bottom = true},
         .Font = {.Family = "System", .Size = 10},
         .TabIndex = 8,
         .Visible = false,
         .Value = 0,
         .Member = Member(&W::ProgressAvanc),
         .Setup = Forms::Setup<ProgressBar>([](ProgressBar &bar) { bar.SetMaximum(100); })},
    };
    return form;
}

void DialogPrevWindow::CreateControls() {
    FormWindow::CreateControls();
    NotePaneLayout();
    // The folder browser shows only folder names, the picture list only
    // file names and the canvas only a picture: a listener hears what each
    // one is. The canvas's help tag, its caption, says what it shows.
    const auto name = [](::Control *control, const char *key, const char *builtIn) {
        control->Widget()->setAccessibleName(
            Localization::GetLocalizedString(QString::fromLatin1(key), QString::fromUtf8(builtIn)));
    };
    name(ListBoxFolder, "ZuvuroStrings.StaticSettingsFolders", "Folders");
    name(ListPreview, "DialogPrev.SpokenPictureList", "Pictures of the folder");
    name(CvPreview, "DialogPrev.SpokenPreview", "Preview of the selected picture");
}

Ref<DialogPrevWindow> DialogPrev() {
    return SingleWindow<DialogPrevWindow>();
}

bool DialogPrevShown() {
    return SingleWindowShown<DialogPrevWindow>();
}
