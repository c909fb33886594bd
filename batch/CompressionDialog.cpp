#include "batch/CompressionDialog.h"

#include "framework/core/LocalizedText.h"
#include "framework/threads/Thread.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/StaticText.h"

namespace {
QString Tr(const char *key, const char *text) {
    return Localization::GetLocalizedString(QString::fromLatin1(key), QString::fromUtf8(text));
}
// The quality rows and the value each stands for.
const int kQualities[] = {25, 50, 75, 100};

BatchTools::CompressionSettings &LastChoice() {
    static BatchTools::CompressionSettings last;
    return last;
}
} // namespace

void CompressionDialog::Layout() {
    SetName(QStringLiteral("MovieCompression"));
    SetTitle(Tr("MakeMovie.CompressionTitle", "Compression Settings"));
    SetFrame(MovableModal);
    SetSize(340, 150);
    SetResizeable(false);
}

void CompressionDialog::CreateControls() {
    auto *label = NewControl<StaticText>(QStringLiteral("StaticCompressor"));
    label->SetPlace(20, 20, 100, 20);
    label->SetText(Tr("MakeMovie.Compressor", "Compressor:"));
    PopupCompressor = NewControl<PopupMenu>(QStringLiteral("PopupCompressor"));
    PopupCompressor->SetPlace(130, 18, 190, 24);
    PopupCompressor->AddRow(QStringLiteral("Motion JPEG"));
    if (MovieWriter::CanEncode(MovieWriter::Codec::H264))
        PopupCompressor->AddRow(QStringLiteral("H.264"));

    auto *qlabel = NewControl<StaticText>(QStringLiteral("StaticQuality"));
    qlabel->SetPlace(20, 56, 100, 20);
    qlabel->SetText(Tr("MakeMovie.Quality", "Quality:"));
    PopupQuality = NewControl<PopupMenu>(QStringLiteral("PopupQuality"));
    PopupQuality->SetPlace(130, 54, 190, 24);
    PopupQuality->AddRow(Tr("MakeMovie.QualityLow", "Low"));
    PopupQuality->AddRow(Tr("MakeMovie.QualityMedium", "Medium"));
    PopupQuality->AddRow(Tr("MakeMovie.QualityHigh", "High"));
    PopupQuality->AddRow(Tr("MakeMovie.QualityBest", "Best"));

    CancelButton = NewControl<PushButton>(QStringLiteral("CancelButton"));
    CancelButton->SetPlace(140, 106, 85, 26);
    CancelButton->SetCaption(Tr("ZuvuroInterface.cancel", "Cancel"));
    CancelButton->SetCancel(true);
    CancelButton->Action = [this] {
        Accepted = false;
        Close();
    };
    OKButton = NewControl<PushButton>(QStringLiteral("OKButton"));
    OKButton->SetPlace(235, 106, 85, 26);
    OKButton->SetCaption(QStringLiteral("OK"));
    OKButton->SetDefault(true);
    OKButton->Action = [this] {
        const int row = PopupCompressor->ListIndex();
        ChosenCodec = row == 1 ? MovieWriter::Codec::H264 : MovieWriter::Codec::MotionJPEG;
        const int q = PopupQuality->ListIndex();
        ChosenQuality = q >= 0 && q < 4 ? kQualities[q] : 75;
        Accepted = true;
        Close();
    };

    const BatchTools::CompressionSettings &last = LastChoice();
    PopupCompressor->SetListIndex(
        last.Codec == MovieWriter::Codec::H264 && PopupCompressor->ListCount() > 1 ? 1 : 0);
    int qrow = 2;
    for (int i = 0; i < 4; ++i)
        if (kQualities[i] == last.Quality)
            qrow = i;
    PopupQuality->SetListIndex(qrow);
}

namespace BatchTools {

bool SelectCompressionSettings(CompressionSettings &settings) {
    bool accepted = false;
    // The dialog lives and runs on the main context; a worker waits here.
    RunOnMainContext([&] {
        auto dialog = MakeRef<CompressionDialog>();
        dialog->ShowModal();
        accepted = dialog->Accepted;
        if (accepted) {
            settings.Codec = dialog->ChosenCodec;
            settings.Quality = dialog->ChosenQuality;
            LastChoice() = settings;
        }
    });
    return accepted;
}

} // namespace BatchTools
