// The preview of the selected item: the picture fitted into the canvas, or
// a movie in the movie player laid over it. No command edits the shown
// picture yet, so the edit state is only its flag.
#include "core/images/Filters.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "ui/browser/DialogPrev.h"

#include <algorithm>

void DialogPrevWindow::ShowPreview() {
    RefreshPreview();
    Show();
}

void DialogPrevWindow::MakeDirty(bool dirty) {
    ZuvuroStrings::Dirty = dirty;
}

void DialogPrevWindow::SavePreviewImage() {
    // Nothing edits the picture in memory yet: there is nothing to write.
    MakeDirty(false);
}

void DialogPrevWindow::ChargerImage() {
    const int row = ListPreview->ListIndex();
    ZuvuroStrings::LastIndex = row;
    MakeDirty(false);
    ZuvuroStrings::PicTravail = nullptr;
    ZuvuroStrings::PicPreview = nullptr;
    PictureSrc = nullptr;
    MoviePreview = nullptr;
    MoviePlayerPreview->SetMovieFile(QString());
    MoviePlayerPreview->SetVisible(false);
    if (row < 0 || row >= ZuvuroFichiers::MyImageFiles.Count())
        return;
    const Ref<FolderItem> file = ZuvuroFichiers::MyImageFiles(row)->Chemin;
    if (!file || !file->Exists())
        return;
    if (ZuvuroFichiers::FiltrerMovie(file)) {
        MoviePreview = file;
        MoviePlayerPreview->SetPlace(CvPreview->Left(), CvPreview->Top(), CvPreview->Width(),
                                     CvPreview->Height());
        MoviePlayerPreview->SetMovieFile(file->NativePath());
        MoviePlayerPreview->SetVisible(true);
        CvPreview->SetVisible(false);
        return;
    }
    ZuvuroStrings::PicPreview = OpenAsPicture(file);
    PictureSrc = ZuvuroStrings::PicPreview;
    CvPreview->SetVisible(true);
}

void DialogPrevWindow::ReChargerImage() {
    CvPreview->Refresh();
}

void DialogPrevWindow::ResizeThenRefreshPicture() {
    if (MoviePreview)
        MoviePlayerPreview->SetPlace(CvPreview->Left(), CvPreview->Top(), CvPreview->Width(),
                                     CvPreview->Height());
    CvPreview->Refresh();
}

void DialogPrevWindow::CvPreview_Paint(Graphics &g) {
    const Ref<Picture> picture = ZuvuroStrings::PicPreview;
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0)
        return;
    // Fitted and centred, never enlarged.
    const double ratio = std::max({1.0, double(picture->Width()) / std::max(1, g.Width()),
                                   double(picture->Height()) / std::max(1, g.Height())});
    const int w = int(picture->Width() / ratio);
    const int h = int(picture->Height() / ratio);
    g.DrawPicture(*picture, (g.Width() - w) / 2, (g.Height() - h) / 2, w, h, 0, 0, picture->Width(),
                  picture->Height());
}
