#include "ui/viewer/DialogFullPreview.h"

#include "core/host/PreviewEditing.h"
#include "core/images/Filters.h"
#include "core/images/ImageList.h"
#include "core/images/OpenMovie.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/forms/FormBuilder.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/InputState.h"
#include "framework/ui/KeyCodes.h"
#include "framework/ui/Menu.h"
#include "framework/ui/MoviePlayer.h"
#include "gallery/HTMLHelpers.h"
#include "ui/viewer/ViewerItems.h"

#include <QTimer>
#include <QWidget>
#include <utility>

using W = DialogFullPreviewWindow;

namespace {

FormRow Bevel(const char *name, int left, FormText helpTag, void (W::*open)()) {
    FormRow row{.Kind = Forms::Kind<BevelButton>(),
                .Place = {left, -59, 20, 20},
                .Locks = {.Top = true, .Right = true},
                .HelpTag = std::move(helpTag),
                .Font = {.Family = QStringLiteral("System"), .Size = 10},
                .Visible = false};
    row.Name = QString::fromLatin1(name);
    row.Handlers.push_back(Forms::On(&BevelButton::Open, open));
    return row;
}

} // namespace

DialogFullPreviewWindow::DialogFullPreviewWindow() = default;
DialogFullPreviewWindow::~DialogFullPreviewWindow() = default;

FormTable DialogFullPreviewWindow::Table() {
    FormTable form;
    // Not shown when made: ShowPreview shows it, modally, once it knows
    // which item to show.
    form.Properties = {.Name = QStringLiteral("DialogFullPreview"),
                       .Title = Forms::Key(QStringLiteral("DialogFullPreview.Title"), "Preview"),
                       .Frame = Window::DocumentWindow,
                       .Width = 615,
                       .Height = 361,
                       .Resizeable = false,
                       .MaximizeBox = false,
                       .Visible = false};
    FormRow bevelPrevious =
        Bevel("BevelPrevious", 549, Forms::Key(QStringLiteral("ZuvuroHTML.PrecedentHTML")),
              &W::BevelPrevious_Open);
    bevelPrevious.Handlers.push_back(Forms::On(&BevelButton::Action, &W::BevelPrevious_Action));
    FormRow bevelNext = Bevel(
        "BevelNext", 569, Forms::Key(QStringLiteral("ZuvuroHTML.SuivantHTML")), &W::BevelNext_Open);
    bevelNext.Handlers.push_back(Forms::On(&BevelButton::Action, &W::BevelNext_Action));
    FormRow bevelClose =
        Bevel("BevelClose", 589, Forms::Key(QStringLiteral("ZuvuroStrings.TextClose"), "Close"),
              &W::BevelClose_Open);
    bevelClose.Handlers.push_back(Forms::On(&BevelButton::Action, &W::BevelClose_Action));
    form.Rows = {
        {.Name = QStringLiteral("MoviePlayerFullPreview"),
         .Kind = Forms::Kind<MoviePlayer>(),
         .Place = {20, 68, 215, 169},
         .Visible = false,
         .Handlers = {Forms::On(&MoviePlayer::Stopped, &W::MoviePlayerFullPreview_Stop),
                      Forms::On(&MoviePlayer::Started, &W::MoviePlayerFullPreview_Play)},
         .Member = Forms::Member(&W::MoviePlayerFullPreview),
         .Setup = Forms::Setup<MoviePlayer>([](MoviePlayer &p) {
             p.SetController(2);
             p.SetAutoPlay(false);
             p.SetLooping(false);
         })},
        {.Name = QStringLiteral("CVPreview"),
         .Kind = Forms::Kind<Canvas>(),
         .Place = {217, 133, 143, 115},
         .Handlers = {Forms::On(&Canvas::MouseExit, &W::CVPreview_MouseExit),
                      Forms::On(&Canvas::MouseEnter, &W::CVPreview_MouseEnter),
                      Forms::On(&Canvas::MouseDrag, &W::CVPreview_MouseDrag),
                      Forms::On(&Canvas::MouseMove, &W::CVPreview_MouseMove),
                      Forms::On(&Canvas::MouseUp, &W::CVPreview_MouseUp),
                      Forms::On(&Canvas::MouseDown, &W::CVPreview_MouseDown),
                      Forms::On(&Canvas::Paint, &W::CVPreview_Paint)},
         .Member = Forms::Member(&W::CVPreview)},
        // Never shown, yet listed to a screen reader with the others.
        Bevel("BevelRemove", 528,
              Forms::Key(QStringLiteral("ZuvuroStrings.SpokenViewerRemove"), "Remove"),
              &W::BevelRemove_Open),
        bevelPrevious,
        bevelNext,
        bevelClose,
        {.Name = QStringLiteral("CvLabel"),
         .Kind = Forms::Kind<Canvas>(),
         .Place = {0, 0, 615, 20},
         .Locks = {.Left = true, .Top = true, .Right = true},
         .Handlers = {Forms::OnPart<&W::Label>(&Canvas::Paint, &ViewerLabel::CvLabel_Paint)},
         .Member = Forms::Member(&W::CvLabel)},
        {.Name = QStringLiteral("CanvasHelp"),
         .Kind = Forms::Kind<Canvas>(),
         .Place = {384, 32, 199, 309},
         .Handlers = {Forms::OnPart<&W::Label>(&Canvas::Paint, &ViewerLabel::CanvasHelp_Paint)},
         .Member = Forms::Member(&W::CanvasHelp)},
    };
    return form;
}

void DialogFullPreviewWindow::Layout() {
    FormWindow::Layout();
    SetFullScreen(true);
    SetBackColor(Color(0, 0, 0));
    SetHasBackColor(true);
}

void DialogFullPreviewWindow::CreateControls() {
    FormWindow::CreateControls();
    // The picture has no label of its own; the label at the top names it
    // once it shows an item.
    CVPreview->Widget()->setAccessibleName(Localization::GetLocalizedString(
        QStringLiteral("ZuvuroStrings.SpokenShownPicture"), QStringLiteral("Shown picture")));
    BevelRemove = Get<BevelButton>(QStringLiteral("BevelRemove"));
    BevelPrevious = Get<BevelButton>(QStringLiteral("BevelPrevious"));
    BevelNext = Get<BevelButton>(QStringLiteral("BevelNext"));
    BevelClose = Get<BevelButton>(QStringLiteral("BevelClose"));
    TimerMouse = NewTimer(QStringLiteral("TimerMouse"));
    TimerMouse->SetPeriod(100);
    TimerMouse->Action = [this] { TimerMouse_Action(); };
    TimerDiaporamaAuto = NewTimer(QStringLiteral("TimerDiaporamaAuto"));
    TimerDiaporamaAuto->SetPeriod(1000);
    TimerDiaporamaAuto->Action = [this] { TimerDiaporamaAuto_Action(); };
    AddMenuHandler(QStringLiteral("FileClose"), [this](int) {
        Close();
        return true;
    });
}

void DialogFullPreviewWindow::Event_Open() {
    // Both timers run for as long as the window exists.
    TimerMouse->SetMode(::Timer::ModeMultiple);
    TimerDiaporamaAuto->SetMode(::Timer::ModeMultiple);
    for (const char *name :
         {"ZuvuroInterface.DoNotShowFullscreenHelp", "ZuvuroInterface.ShowDiaporamaFitToScreen",
          "ZuvuroInterface.FitIfBigger", "ZuvuroInterface.FitIfSmaller"})
        binder_.Watch(QString::fromLatin1(name));
    settings_ = binder_.Follow([this](const QString &name) { SettingChanged(name); });
    list_ = ZuvuroFichiers::MyImageFiles.Listen(
        [this](const ImageItemList::Notice &notice) { ListChanged(notice); });
    Label.PlaceHelp();
    Label.ShowHelpAsSet();
}

void DialogFullPreviewWindow::ListChanged(const ImageItemList::Notice &notice) {
    using Notice = ImageItemList::Notice;
    // The browser window's picture and folder are not the viewer's.
    if (notice.kind == Notice::Current || notice.kind == Notice::Folder ||
        notice.kind == Notice::Pages)
        return;
    // The position goes with the item shown, by the rule the image list
    // keeps its current picture by; a list read anew is looked at once it
    // is whole.
    if (notice.kind == Notice::Cleared) {
        // What the viewer showed until then, whatever it opens meanwhile.
        if (!std::exchange(readAnew_, true))
            fileBeforeRead_ = shownFile_;
    } else
        IndexPreview_ =
            ImageItemList::Follow(IndexPreview_, notice, ZuvuroFichiers::MyImageFiles.Count());
    if (followPending_)
        return;
    followPending_ = true;
    std::weak_ptr<Window> self = weak_from_this();
    QTimer::singleShot(0, CvLabel->Widget(), [self] {
        if (auto viewer = std::static_pointer_cast<DialogFullPreviewWindow>(self.lock()))
            viewer->ShowListedItem();
    });
}

void DialogFullPreviewWindow::ShowListedItem() {
    followPending_ = false;
    // A reader filling the list has not listed the item yet; the reload
    // that ends its read comes here again.
    if (!IsModal() || ZuvuroFichiers::ListRebuildRunning())
        return;
    if (std::exchange(readAnew_, false))
        FindShownFile();
    if (!ClampToList())
        return;
    const Ref<FolderItem> file = ViewerItems::File(IndexPreview_);
    // The same file written anew (a command a script sent) is read again.
    if ((file ? file->AbsolutePath() : QString()) != shownFile_ ||
        (file && !(ZuvuroFichiers::IdentityOf(file->NativePath()) == shownIdentity_)))
        StepTo(IndexPreview_);
    else
        CvLabel->Refresh();
}

void DialogFullPreviewWindow::FindShownFile() {
    // The file shown, when the list read anew holds it again (the folder
    // read again after a command); else the picture the browser window
    // shows of the list (another folder opened).
    const auto &list = ZuvuroFichiers::MyImageFiles;
    for (int i = 0; i < list.Count(); ++i) {
        const Ref<FolderItem> file = ViewerItems::File(i);
        if (file && file->AbsolutePath() == fileBeforeRead_) {
            IndexPreview_ = i;
            return;
        }
    }
    if (list.Current() >= 0)
        IndexPreview_ = list.Current();
}

void DialogFullPreviewWindow::SettingChanged(const QString &name) {
    // The preferences window can be shown over the viewer (asked for from
    // outside): the viewer follows what it changes, and a reload may have
    // changed any of them. The shown copy is fitted again, never reread.
    const bool reload = name == QLatin1String(SettingsRegistry::Reloaded);
    // A reload ends a read of the list, which may have left another item at
    // the viewer's position.
    if (reload)
        ShowListedItem();
    if (reload || name == QLatin1String("ZuvuroInterface.DoNotShowFullscreenHelp")) {
        Label.PlaceHelp();
        Label.ShowHelpAsSet();
    }
    if (reload || name == QLatin1String("ZuvuroInterface.ShowDiaporamaFitToScreen") ||
        name == QLatin1String("ZuvuroInterface.FitIfBigger") ||
        name == QLatin1String("ZuvuroInterface.FitIfSmaller")) {
        FitToScreenIfPossible();
        LireImage();
        CVPreview->Refresh();
        CvLabel->Refresh();
    }
}

void DialogFullPreviewWindow::ShowPreview(int index) {
    if (IsModal()) {
        ShowModal(); // brings it to the front, nothing more
        return;
    }
    if (index < 0 || index > ZuvuroFichiers::n)
        return;
    IndexPreview_ = index;
    readAnew_ = false;
    handBack_ = -1;
    Window::HideAllFloatingWindows();
    ShowModal();
    Window::ShowAllFloatingWindows();
    // Selecting the row may ask about an edited picture there: that question
    // comes once the viewer is out of the way.
    if (handBack_ >= 0 && handBack_ <= ZuvuroFichiers::n)
        BrowserPreview().SelectPicture(handBack_);
}

void DialogFullPreviewWindow::showAutomaticDiaporama(int index) {
    if (IsModal() || index < 0 || index > ZuvuroFichiers::n) {
        ShowPreview(index);
        return;
    }
    IsAutoDiaporama_ = true;
    ShowPreview(index);
}

// --- Loading ---------------------------------------------------------------

bool DialogFullPreviewWindow::ClampToList() {
    // The list may change under an open viewer (a worker reads the folder
    // again): the position stays inside it, and with no item left there is
    // nothing to show.
    if (ZuvuroFichiers::n < 0) {
        Close();
        return false;
    }
    IndexPreview_ = std::clamp(IndexPreview_, 0, ZuvuroFichiers::n);
    return true;
}

void DialogFullPreviewWindow::OpenCurrentItem() {
    const Ref<FolderItem> file = ViewerItems::File(IndexPreview_);
    shownFile_ = file ? file->AbsolutePath() : QString();
    shownIdentity_ =
        file ? ZuvuroFichiers::IdentityOf(file->NativePath()) : ZuvuroFichiers::FileIdentity();
    if (file && ZuvuroFichiers::FiltrerMovie(file)) {
        MyMovie = ZuvuroFichiers::OpenAsMovie(file);
        PicPreview = nullptr;
    } else {
        PicPreview = file ? OpenAsPicture(file) : Ref<Picture>();
        MoviePlayerFullPreview->Stop();
        MyMovie = nullptr;
    }
    if (MyMovie.IsNil())
        // Nothing may go on playing behind a picture or an unreadable item.
        MoviePlayerFullPreview->SetMovie(nullptr);
}

void DialogFullPreviewWindow::Event_Activate() {
    if (!ClampToList())
        return;
    OpenCurrentItem();
    zoomratio = 1.0;
    FitToScreenIfPossible();
    LireImage();
    CvLabel->Refresh();
}

void DialogFullPreviewWindow::Event_Resized() {
    Label.PlaceHelp();
    // The window takes the screen's size once shown, often after it has
    // been activated: the item is fitted again to the size it has now.
    if (!IsModal())
        return;
    FitToScreenIfPossible();
    LireImage();
    CVPreview->Refresh();
    CvLabel->Refresh();
}

void DialogFullPreviewWindow::StepTo(int index) {
    IndexPreview_ = index;
    OpenCurrentItem();
    FitToScreenIfPossible();
    LireImage();
    CVPreview->Refresh();
    CvLabel->Refresh();
}

void DialogFullPreviewWindow::Increment() {
    if (!ClampToList())
        return;
    StepTo(IndexPreview_ + 1 > ZuvuroFichiers::n ? 0 : IndexPreview_ + 1);
}

void DialogFullPreviewWindow::Decrement() {
    if (!ClampToList())
        return;
    StepTo(IndexPreview_ - 1 < 0 ? ZuvuroFichiers::n : IndexPreview_ - 1);
}

void DialogFullPreviewWindow::GoFirst() {
    if (ClampToList())
        StepTo(0);
}

void DialogFullPreviewWindow::GoLast() {
    if (ClampToList())
        StepTo(ZuvuroFichiers::n);
}

void DialogFullPreviewWindow::LireImage() {
    const int W = Width(), H = Height();
    if (!PicPreview.IsNil() || !MyMovie.IsNil()) {
        DestW = zoomratio * DeltaW;
        DestH = zoomratio * DeltaH;
        l = ViewerItems::Pixels((W - DestW) / 2);
        t = ViewerItems::Pixels((H - DestH) / 2);
    }
    const int w = ViewerItems::Pixels(DestW), h = ViewerItems::Pixels(DestH);
    if (!PicPreview.IsNil()) {
        CVPreview->SetPlace(l, t, w, h);
        MoviePlayerFullPreview->SetVisible(false);
        Cursors::Obscure();
    } else if (!MyMovie.IsNil()) {
        // Laying the same movie out again (a zoom) does not start it anew.
        if (MoviePlayerFullPreview->Movie() != MyMovie)
            MoviePlayerFullPreview->SetMovie(MyMovie);
        MoviePlayerFullPreview->SetPlace(l, t, w, h);
        MoviePlayerFullPreview->SetVisible(true);
        CVPreview->SetPlace(CVPreview->Left(), CVPreview->Top(), 0, 0);
        Cursors::Obscure();
        MoviePlayerFullPreview->Play();
    } else {
        CVPreview->SetPlace(0, 0, W, H);
        MoviePlayerFullPreview->SetPlace(MoviePlayerFullPreview->Left(),
                                         MoviePlayerFullPreview->Top(), 0, 0);
    }
}

// --- Keys, clicks on the black, menus ----------------------------------------

namespace {

using ViewerAction = void (DialogFullPreviewWindow::*)();

// The registered sign: Option-R types it on the keyboards the viewer was
// first made for.
constexpr char16_t kRegisteredSign = 0xAE;

struct KeyAction {
    char16_t Key;
    ViewerAction Run;
};

// What each key does in the viewer; a letter answers in either case. The
// keypad's digits move and zoom as the keys printed on them do.
constexpr KeyAction kKeyActions[] = {
    {KeyCode::Return, &DialogFullPreviewWindow::Increment},
    {KeyCode::Enter, &DialogFullPreviewWindow::Increment},
    {u' ', &DialogFullPreviewWindow::Increment},
    {KeyCode::Backspace, &DialogFullPreviewWindow::Decrement},
    {KeyCode::LeftArrow, &DialogFullPreviewWindow::MoveLeft},
    {KeyCode::RightArrow, &DialogFullPreviewWindow::MoveRight},
    {KeyCode::UpArrow, &DialogFullPreviewWindow::MoveUp},
    {KeyCode::DownArrow, &DialogFullPreviewWindow::MoveDown},
    {KeyCode::Home, &DialogFullPreviewWindow::GoHome},
    {u'4', &DialogFullPreviewWindow::GoHome},
    {KeyCode::End, &DialogFullPreviewWindow::GoEnd},
    {u'6', &DialogFullPreviewWindow::GoEnd},
    {KeyCode::PageUp, &DialogFullPreviewWindow::GoPageUp},
    {u'8', &DialogFullPreviewWindow::GoPageUp},
    {KeyCode::PageDown, &DialogFullPreviewWindow::GoPageDown},
    {u'2', &DialogFullPreviewWindow::GoPageDown},
    {u'+', &DialogFullPreviewWindow::ZoomPlus},
    {u'-', &DialogFullPreviewWindow::ZoomMoins},
    {u'5', &DialogFullPreviewWindow::ZoomZero},
    {u'f', &DialogFullPreviewWindow::ZoomFull},
    {u'h', &DialogFullPreviewWindow::ShowHideHelp},
    {u'p', &DialogFullPreviewWindow::StartStopDiaporama},
    {u'r', &DialogFullPreviewWindow::Rotation},
    {kRegisteredSign, &DialogFullPreviewWindow::RotationBack},
    {KeyCode::Escape, &DialogFullPreviewWindow::CloseTheWindow},
};

char16_t LowerCaseLetter(char16_t key) {
    return key >= u'A' && key <= u'Z' ? char16_t(key - u'A' + u'a') : key;
}

// The key as the table knows it. Option-R arrives here as the letter with
// Alt held, and turns back as the registered sign does.
char16_t TableKey(char16_t key) {
    key = LowerCaseLetter(key);
    if (key == u'r' && Keyboard::AsyncOptionKey())
        return kRegisteredSign;
    return key;
}

ViewerAction ActionOfKey(char16_t key) {
    const char16_t tableKey = TableKey(key);
    for (const KeyAction &row : kKeyActions)
        if (row.Key == tableKey)
            return row.Run;
    return nullptr;
}

} // namespace

bool DialogFullPreviewWindow::Event_KeyDown(const QString &key) {
    if (key.isEmpty())
        return false;
    if (ViewerAction run = ActionOfKey(key.at(0).unicode()))
        (this->*run)();
    return false;
}

bool DialogFullPreviewWindow::Event_MouseDown(int x, int y) {
    (void)x, (void)y;
    if (Mouse::IsContextualClick()) {
        Decrement();
        return false;
    }
    return true;
}

void DialogFullPreviewWindow::Event_EnableMenuItems() {
    // While the viewer is up the program is not quit and the folder is not
    // read again under it.
    Ref<MenuBar> bar = MenuBar::Installed();
    if (bar.IsNil())
        return;
    auto set = [&bar](const char *name, bool enabled) {
        if (Ref<MenuItem> item = bar->FindItem(QString::fromLatin1(name)))
            item->Enabled = enabled;
    };
    set("FileClose", true);
    set("FileQuit", false);
    set("EditHelpReload", false);
}

void DialogFullPreviewWindow::Event_Close() {
    // The window goes after the running event; its movie stops now.
    MoviePlayerFullPreview->SetMovie(nullptr);
    list_.Cancel();
}

void DialogFullPreviewWindow::HandBackAndClose() {
    // The list is told once the viewer has closed (ShowPreview).
    handBack_ = IndexPreview_;
    Close();
}

void DialogFullPreviewWindow::CloseTheWindow() {
    HandBackAndClose();
}

Ref<DialogFullPreviewWindow> DialogFullPreview() {
    return SingleWindow<DialogFullPreviewWindow>();
}
