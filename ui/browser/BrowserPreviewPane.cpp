#include "ui/browser/BrowserPreviewPane.h"

#include "core/images/AppIcons.h"
#include "core/images/Descriptions.h"
#include "core/images/Filters.h"
#include "core/images/ImageList.h"
#include "core/images/OpenMovie.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/ui/InputState.h"
#include "framework/ui/Movie.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/browser/DialogPrev.h"
#include "ui/browser/PreviewCaption.h"
#include "ui/viewer/ZoomWindow.h"

#include <QImage>

namespace {

// The size of the file as the caption gives it, both forks together.
QString SizeText(const Ref<FolderItem> &file) {
    return ZuvuroStrings::FormatSize(file->Length() + file->ResourceForkLength());
}

// The copy the canvas paints: the picture on white at width x height,
// framed by a one-pixel black outline on its outermost pixels.
Ref<Picture> FramedCopy(const Picture &picture, int width, int height) {
    Ref<Picture> copy = NewPicture(width, height, 32);
    if (!copy)
        return copy;
    Graphics &g = copy->Graphics();
    g.ClearRect(0, 0, width, height);
    if (width == picture.Width() && height == picture.Height())
        g.DrawPicture(picture, 0, 0);
    else
        g.DrawPicture(picture, 0, 0, width, height, 0, 0, picture.Width(), picture.Height());
    g.ForeColor = Color(0, 0, 0);
    g.DrawRect(0, 0, width, height);
    return copy;
}

// Up to this many pixels (four million) a picture is read whole as soon as
// it is chosen, in some tens of milliseconds at most. A camera's photograph
// takes hundreds even at an eighth of its size, and goes to the pool.
constexpr qint64 kReadAtOnce = qint64(2560) * 1600;

// How often the main loop looks for the pool's answer while one is awaited.
constexpr int kPollMs = 5;

bool HalvingClick() {
    return Keyboard::AsyncOptionKey() || Mouse::IsContextualClick();
}

} // namespace

BrowserPreviewPane::BrowserPreviewPane(DialogPrevWindow &window) : Edits(window), w_(window) {
    poll_.setInterval(kPollMs);
    QObject::connect(&poll_, &QTimer::timeout, [this] { PollDecoding(); });
}

// A decoding still on the pool owns its data and is simply never taken.
BrowserPreviewPane::~BrowserPreviewPane() = default;

void BrowserPreviewPane::ShowItem(int index) {
    const Ref<MyImageItemType> item =
        index >= 0 ? ZuvuroFichiers::MyImageFiles(index) : Ref<MyImageItemType>();
    if (item.raw() == shownItem_.raw()) {
        // The same item at another place: its caption says where.
        if (item && index != shownIndex_)
            ResizeThenRefreshPicture();
        shownIndex_ = index;
        return;
    }
    shownItem_ = item;
    shownIndex_ = index;
    if (item && item->Chemin) {
        Edits.EndCropMode();
        ChargerImage();
    } else {
        ShowNothing();
    }
    if (!Edits.Cropping())
        ReChargerImage();
}

void BrowserPreviewPane::Forget() {
    shownItem_ = nullptr;
    shownIndex_ = -1;
    ZuvuroStrings::PicPreview = nullptr;
    DropReduced();
    ZuvuroStrings::PicTravail = nullptr;
    Edits.MakeDirty(false);
}

void BrowserPreviewPane::ChargerImage() {
    ZuvuroStrings::PicPreview = nullptr;
    PictureSrc = nullptr;
    DropReduced();
    MoviePreview = nullptr;
    w_.MoviePlayerPreview->SetMovie(nullptr);
    Edits.MakeDirty(false);
    const Ref<FolderItem> file = ZuvuroFichiers::MyImageFiles(ZuvuroStrings::LastIndex)->Chemin;
    shownPath_ = file ? file->NativePath() : QString();
    shownIdentity_ = ZuvuroFichiers::IdentityOf(shownPath_);
    if (ZuvuroFichiers::FiltrerMovie(file)) {
        MoviePreview = ZuvuroFichiers::OpenAsMovie(file);
        MyPictureOrMovieSize = SizeText(file);
        w_.CvPreview->SetVisible(false);
        w_.MoviePlayerPreview->SetVisible(true);
        ResizeMoviePlayer();
        w_.MoviePlayerPreview->SetMovie(MoviePreview);
    } else {
        LoadPicture(file);
        MyPictureOrMovieSize = SizeText(file);
        MyWavFile = ZuvuroFichiers::GiveMeWav(file);
        if (MyWavFile && MyWavFile->Exists()) {
            WavePreview = ZuvuroFichiers::OpenAsMovie(
                MyWavFile, ZuvuroFichiers::MovieContent::PicturesOrSound);
            w_.WavePlayerPreview->SetVisible(true);
            w_.WavePlayerPreview->SetMovie(WavePreview);
        } else {
            w_.WavePlayerPreview->SetVisible(false);
        }
        w_.MoviePlayerPreview->SetVisible(false);
        w_.CvPreview->SetVisible(true);
        ResizeThenRefreshPicture();
    }
    w_.Tools.ShowStates();
    w_.Refresh();
}

void BrowserPreviewPane::LoadPicture(const Ref<FolderItem> &file) {
    const QSize size = PictureFileSize(shownPath_);
    if (!size.isValid() || qint64(size.width()) * size.height() <= kReadAtOnce ||
        ZuvuroInterface::ZoomWindowVisible) {
        ZuvuroStrings::PicPreview = OpenAsPicture(file);
        return;
    }
    // The fit and the caption need only the size; the pixels follow.
    fileSize_ = size;
}

void BrowserPreviewPane::DropReduced() {
    fileSize_ = QSize();
    reduced_ = nullptr;
    copy_ = nullptr;
    copyOf_ = nullptr;
    wanted_.reset();
    // A decoding on its way belongs to the picture shown before.
    ++load_;
}

bool BrowserPreviewPane::ShowsPicture() const {
    return bool(ZuvuroStrings::PicPreview) || fileSize_.isValid();
}

Ref<Picture> BrowserPreviewPane::PictureToEdit() {
    if (!ShowsPicture() || ZuvuroStrings::LastIndex < 0)
        return ZuvuroStrings::PicPreview;
    const Ref<FolderItem> file = ZuvuroFichiers::MyImageFiles(ZuvuroStrings::LastIndex)->Chemin;
    if (!Edits.EditPending() && !Edits.EditSetAside() && file &&
        !(ZuvuroFichiers::IdentityOf(file->NativePath()) == shownIdentity_)) {
        // Another command wrote the file since it was read.
        ChargerImage();
    }
    if (!ZuvuroStrings::PicPreview && fileSize_.isValid()) {
        ZuvuroStrings::PicPreview = OpenAsPicture(file);
        DropReduced();
        ResizeThenRefreshPicture();
        w_.Tools.ShowStates();
    }
    return ZuvuroStrings::PicPreview;
}

void BrowserPreviewPane::ItemChanged(int index) {
    if (index != shownIndex_ || !shownItem_ || index != ZuvuroStrings::LastIndex)
        return;
    const Ref<FolderItem> file = shownItem_->Chemin;
    // A rename or a move keeps the file itself; an edit that waits keeps
    // its picture, whatever became of the file.
    const bool same = file && ZuvuroFichiers::IdentityOf(file->NativePath()) == shownIdentity_;
    if (same || !file || Edits.EditPending() || Edits.EditSetAside()) {
        if (same)
            shownPath_ = file->NativePath();
        ResizeThenRefreshPicture();
        return;
    }
    Edits.EndCropMode();
    ChargerImage();
    ReChargerImage();
}

void BrowserPreviewPane::ShowSavedFile(const Ref<FolderItem> &file) {
    // A save on the way to another row leaves all this to that row's load.
    if (!file || ZuvuroStrings::LastIndex != w_.ListPreview->ListIndex())
        return;
    // The picture shown is what the file now holds.
    shownPath_ = file->NativePath();
    shownIdentity_ = ZuvuroFichiers::IdentityOf(shownPath_);
    MyPictureOrMovieSize = SizeText(file);
    w_.Tools.ShowStates();
    ResizeThenRefreshPicture();
}

void BrowserPreviewPane::ReChargerImage() {
    if (MoviePreview) {
        w_.CvPreview->SetVisible(false);
        w_.MoviePlayerPreview->SetVisible(true);
        w_.MoviePlayerPreview->SetMovie(MoviePreview);
    } else {
        w_.MoviePlayerPreview->SetVisible(false);
        w_.CvPreview->SetVisible(true);
        ResizeThenRefreshPicture();
    }
}

void BrowserPreviewPane::ShowNothing() {
    PictureSrc = nullptr;
    ZuvuroStrings::PicPreview = nullptr;
    DropReduced();
    MoviePreview = nullptr;
    w_.MoviePlayerPreview->SetMovieFile(QString());
    w_.MoviePlayerPreview->SetVisible(false);
    // The edit and the crop went with the picture that was shown: with
    // none shown, the toolbar offers nothing to save, undo, restore or crop.
    Edits.EndCropMode();
    Edits.MakeDirty(false);
    ResizeThenRefreshPicture();
}

void BrowserPreviewPane::FitPreviewToCanvas() {
    // A movie hides the canvas: each is fitted only while it is shown.
    if (w_.CvPreview->Visible())
        ResizeThenRefreshPicture();
    if (w_.MoviePlayerPreview->Visible())
        ResizeMoviePlayer();
}

void BrowserPreviewPane::ShowInViewer(const std::function<void(int index)> &viewer) {
    if (!ShowsPicture() && !MoviePreview)
        return;
    if (MoviePreview)
        w_.MoviePlayerPreview->Stop();
    BrowserHooks::Call(viewer, ZuvuroStrings::LastIndex);
}

void BrowserPreviewPane::ResizeThenRefreshPicture() {
    ResizePicture();
    // A window that grew or shrank moves the movie with the canvas.
    if (MoviePreview)
        ResizeMoviePlayer();
    w_.CvPreview->Refresh();
    if (ZuvuroInterface::ZoomWindowVisible)
        Magnifier::Clear();
}

void BrowserPreviewPane::ResizePicture() {
    // Whatever goes wrong here leaves the preview as far as it got: the
    // caption is only a caption.
    try {
        stg.clear();
        const int row = w_.ListPreview->ListIndex();
        auto nameOfRow = [row] { return ZuvuroFichiers::MyImageFiles(row)->Chemin->Name(); };
        const int count = ZuvuroFichiers::n + 1;
        const Ref<Picture> picture = ZuvuroStrings::PicPreview;
        const QSize size = picture ? QSize(picture->Width(), picture->Height()) : fileSize_;
        if (size.isValid()) {
            const int cw = w_.CvPreview->Width(), ch = w_.CvPreview->Height();
            Fit = PreviewFit::FitInto(size.width(), size.height(), cw, ch);
            if (row >= 0) {
                // The caption is never drawn over the picture: the fit
                // leaves it its room, which the caption's own percentage may
                // change by a line.
                for (int pass = 0; pass < 3; ++pass) {
                    stg = PreviewFit::Caption(nameOfRow(), row + 1, count, Fit.w, Fit.h,
                                              MyPictureOrMovieSize, PreviewFit::Percent(Fit));
                    const PreviewFit::Fit clear =
                        PreviewFit::FitAboveCaption(Fit.w, Fit.h, cw, ch, CaptionRoom(stg, cw));
                    if (clear.ww == Fit.ww && clear.t == Fit.t)
                        break;
                    Fit = clear;
                }
            }
            if (!picture)
                WantReduced();
            PictureSrc = ShownCopy();
        } else if (MoviePreview) {
            PictureSrc = nullptr;
            if (row >= 0)
                stg = PreviewFit::Caption(nameOfRow(), row + 1, count, MoviePreview->MovieWidth(),
                                          MoviePreview->MovieHeight(), MyPictureOrMovieSize,
                                          int(zoomratio * 100));
        } else {
            PictureSrc = nullptr;
            if (ZuvuroStrings::LastIndex != -1)
                stg = ZuvuroStrings::TextUnreadable();
        }
        w_.CvPreview->SetHelpTag(stg);
        PlaceCaption();
    } catch (const std::exception &) {
        // Quiet on purpose (see above). Only the program's own failures are
        // caught: a worker that refits the preview and is killed meanwhile
        // must go on unwinding.
    }
}

Ref<Picture> BrowserPreviewPane::ShownCopy() const {
    if (Fit.ww <= 0 || Fit.hh <= 0)
        return nullptr;
    // The edits change the full pixels in place at times: their copy is
    // made anew at every refit, as they change.
    if (const Ref<Picture> picture = ZuvuroStrings::PicPreview)
        return FramedCopy(*picture, Fit.ww, Fit.hh);
    if (!reduced_)
        return nullptr;
    // A refit that changes nothing (the caption, a move of the list) keeps
    // the copy of the reduced decoding, which nothing edits.
    if (!copy_ || copyOf_ != reduced_ || copy_->Width() != Fit.ww || copy_->Height() != Fit.hh) {
        copy_ = FramedCopy(*reduced_, Fit.ww, Fit.hh);
        copyOf_ = reduced_;
    }
    return copy_;
}

void BrowserPreviewPane::WantReduced() {
    const QSize size(Fit.ww, Fit.hh);
    if (size.isEmpty())
        return;
    const auto covers = [&](const Request &r) {
        return r.load == load_ && r.size.width() >= size.width() &&
               r.size.height() >= size.height();
    };
    if (reduced_ && reduced_->Width() >= size.width() && reduced_->Height() >= size.height())
        return;
    if (wanted_ ? covers(*wanted_) : (decoding_.IsValid() && covers(started_)))
        return;
    wanted_ = Request{shownPath_, load_, size};
    if (!decoding_.IsValid())
        StartDecoding();
}

void BrowserPreviewPane::StartDecoding() {
    started_ = *wanted_;
    wanted_.reset();
    const Request request = started_;
    decoding_ = StartPixelWork([request] {
        Decoded out{request, nullptr};
        // Decoded at the codec's smallest scale that covers the shown
        // size, then brought to it, all on the pool.
        const Ref<Picture> covering =
            OpenPictureCovering(request.path, request.size.width(), request.size.height());
        if (!covering || (covering->Width() == request.size.width() &&
                          covering->Height() == request.size.height())) {
            out.picture = covering;
            return out;
        }
        QImage image =
            covering->Image().scaled(request.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        out.picture = image.isNull() ? covering : MakeRef<Picture>(image);
        return out;
    });
    poll_.start();
}

void BrowserPreviewPane::PollDecoding() {
    if (!decoding_.IsReady())
        return;
    std::optional<Decoded> done;
    try {
        done = decoding_.Await();
    } catch (const std::exception &) {
        // Taken as a picture that does not read (no memory for it, say).
        done = Decoded{started_, nullptr};
    }
    if (wanted_)
        StartDecoding();
    else
        poll_.stop();
    // Only the latest load's answer is shown; an earlier one is let go.
    if (done->request.load != load_ || ZuvuroStrings::PicPreview)
        return;
    if (!done->picture) {
        if (!wanted_ || wanted_->load != load_) {
            fileSize_ = QSize(); // the file does not read as a picture
            w_.Tools.ShowStates();
            ResizeThenRefreshPicture();
        }
        return;
    }
    reduced_ = done->picture;
    ResizeThenRefreshPicture();
}

void BrowserPreviewPane::PlaceCaption() {
    if (!caption_)
        caption_ = new PreviewCaption(w_.CvPreview->Widget());
    caption_->Show(stg, CaptionRoom(stg, w_.CvPreview->Width()));
}

void BrowserPreviewPane::ResizeMoviePlayer() {
    if (!MoviePreview)
        return;
    const int bw = MoviePreview->BaseMovieWidth(), bh = MoviePreview->BaseMovieHeight();
    const int cw = w_.CvPreview->Width(), ch = w_.CvPreview->Height();
    zoomratio = PreviewFit::MovieZoom(bw, bh, cw, ch);
    const int width = int(zoomratio * bw), height = int(zoomratio * bh);
    w_.MoviePlayerPreview->SetPlace(w_.CvPreview->Left() + int((cw - width) / 2.0),
                                    w_.CvPreview->Top() + int((ch - height) / 2.0), width, height);
}

void BrowserPreviewPane::ShowMagnifierCursor(bool zoomOut) {
    // Read once, since the pointer moves often; kept to the end of the run,
    // after the application that its picture belongs to.
    static const QCursor *in =
        new QCursor(ZuvuroFichiers::GetAppCursor(ZuvuroFichiers::kCursorZoomIn));
    static const QCursor *out =
        new QCursor(ZuvuroFichiers::GetAppCursor(ZuvuroFichiers::kCursorZoomOut));
    w_.CvPreview->SetMouseCursor(zoomOut ? *out : *in);
}

void BrowserPreviewPane::DrawShownPicture(Graphics &g) {
    if (PictureSrc)
        g.DrawPicture(*PictureSrc, Fit.l, Fit.t, Fit.ww, Fit.hh, 0, 0, PictureSrc->Width(),
                      PictureSrc->Height());
}

int BrowserPreviewPane::CaptionRoom(const QString &caption, int canvasWidth) {
    if (caption.isEmpty())
        return 0;
    // Measured as the canvas draws it: in its graphics' default font.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    Graphics g(&scratch);
    const QStringList lines =
        PreviewFit::CaptionLines(caption, canvasWidth - 4, QFontMetrics(g.CurrentFont()));
    return PreviewFit::CaptionRoom(int(lines.size()), g.TextHeight(), g.TextAscent());
}

void BrowserPreviewPane::CvPreview_Paint(Graphics &g) {
    // The caption is a label of its own over the canvas.
    try {
        DrawShownPicture(g);
        Edits.DrawSelection(g);
    } catch (const std::exception &) {
        // A paint that fails shows what it drew so far; the next paint tries
        // again, and an alert from inside a paint would come back with it.
    }
}

void BrowserPreviewPane::CvPreview_MouseMove(int x, int y) {
    if (!ZuvuroInterface::ZoomWindowVisible) {
        w_.CvPreview->SetMouseCursor(QCursor(Qt::ArrowCursor));
        return;
    }
    ShowMagnifierCursor(Keyboard::AsyncOptionKey());
    Magnifier::ShowPoint(int((x - Fit.l) * Fit.dratio), int((y - Fit.t) * Fit.dratio));
}

bool BrowserPreviewPane::CvPreview_MouseDown(int x, int y) {
    if (ZuvuroInterface::ZoomWindowVisible) {
        const bool halving = HalvingClick();
        ShowMagnifierCursor(halving);
        if (halving)
            Magnifier::ZoomOut();
        else
            Magnifier::ZoomIn();
        return false;
    }
    if (Edits.Cropping())
        return Edits.PressCrop(x, y);
    return true;
}

void BrowserPreviewPane::CvPreview_MouseDrag(int x, int y) {
    Edits.DragCrop(x, y);
}

bool BrowserPreviewPane::CvPreview_KeyDown(const QString &key) {
    return Edits.KeyCrop(key);
}

void BrowserPreviewPane::CvPreview_GotFocus() {
    Edits.CanvasFocused();
}

void BrowserPreviewPane::CvPreview_DoubleClick(int, int) {
    if (Edits.Cropping() || !ShowsPicture())
        return;
    BrowserHooks::Call(BrowserHooks::WindowTargets().ShowFullPreview, ZuvuroStrings::LastIndex);
}
