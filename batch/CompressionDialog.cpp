/*
 * Asks for a movie's compressor and quality in a modal window and hands the choice back to the
 * caller. SelectCompressionSettings creates the dialog on the main context, its form preselects
 * the rows from LastChoice, and the OK handler turns the selected rows back into a codec and a
 * quality. Only an accepted choice is copied to the caller and to LastChoice, which the next
 * dialog starts from. Row positions are the link between form and handlers, so both must agree on
 * their order.
 */
#include "batch/CompressionDialog.h"

#include "framework/forms/FormBuilder.h"
#include "framework/threads/Thread.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/StaticText.h"

namespace {
// The quality rows and the value each stands for.
const int kQualities[] = {25, 50, 75, 100};

// Held in a function static, so the choice lasts until the program ends; before the first OK it is
// Motion JPEG at 75.
BatchTools::CompressionSettings &LastChoice() {
    static BatchTools::CompressionSettings last;
    return last;
}

// The compressors this machine can write, the first being the fallback.
std::vector<FormText> CompressorRows() {
    std::vector<FormText> rows{"Motion JPEG"};
    // H.264 must stay at row 1, since LastCompressorRow and OKButton_Action both go by that
    // position.
    if (MovieWriter::CanEncode(MovieWriter::Codec::H264))
        rows.push_back("H.264");
    return rows;
}

// The dialog offers the last choice again.
int LastCompressorRow(int rowCount) {
    // With a single row there is no H.264 to select, so a remembered H.264 falls back to row 0.
    return LastChoice().Codec == MovieWriter::Codec::H264 && rowCount > 1 ? 1 : 0;
}

int LastQualityRow() {
    // Row 2 stands for 75 and is kept when the remembered quality matches no row; a remembered 100
    // gives row 3.
    int row = 2;
    for (int i = 0; i < 4; ++i)
        if (kQualities[i] == LastChoice().Quality)
            row = i;
    return row;
}
} // namespace

FormTable CompressionDialog::Table() {
    using Forms::Key;
    using Forms::Kind;
    using Forms::Member;
    using Forms::On;
    using Forms::Setup;
    // Built once, so that the rows shown and the count behind the preselected row agree.
    const std::vector<FormText> compressors = CompressorRows();
    FormTable form;
    form.Properties = {.Name = "MovieCompression",
                       .Title = Key("MakeMovie.CompressionTitle", "Compression Settings"),
                       .Frame = MovableModal,
                       .Width = 340,
                       .Height = 150,
                       .Resizeable = false};
    form.Rows = {
        {.Name = "StaticCompressor",
         .Kind = Kind<StaticText>(),
         .Place = {20, 20, 100, 20},
         .Text = Key("MakeMovie.Compressor", "Compressor:")},
        {.Name = "PopupCompressor",
         .Kind = Kind<PopupMenu>(),
         .Place = {130, 18, 190, 24},
         .Rows = compressors,
         .Value = LastCompressorRow(int(compressors.size())),
         .Member = Member(&CompressionDialog::PopupCompressor)},
        {.Name = "StaticQuality",
         .Kind = Kind<StaticText>(),
         .Place = {20, 56, 100, 20},
         .Text = Key("MakeMovie.Quality", "Quality:")},
        {.Name = "PopupQuality",
         .Kind = Kind<PopupMenu>(),
         .Place = {130, 54, 190, 24},
         .Rows = {Key("MakeMovie.QualityLow", "Low"), Key("MakeMovie.QualityMedium", "Medium"),
                  Key("MakeMovie.QualityHigh", "High"), Key("MakeMovie.QualityBest", "Best")},
         .Value = LastQualityRow(),
         .Member = Member(&CompressionDialog::PopupQuality)},
        {.Name = "CancelButton",
         .Kind = Kind<PushButton>(),
         .Place = {140, 106, 85, 26},
         .Text = Key("ZuvuroInterface.cancel", "Cancel"),
         .Handlers = {On(&PushButton::Action, &CompressionDialog::CancelButton_Action)},
         .Member = Member(&CompressionDialog::CancelButton),
         .Setup = Setup<PushButton>([](PushButton &b) { b.SetCancel(true); })},
        {.Name = "OKButton",
         .Kind = Kind<PushButton>(),
         .Place = {235, 106, 85, 26},
         .Text = "OK",
         .Handlers = {On(&PushButton::Action, &CompressionDialog::OKButton_Action)},
         .Member = Member(&CompressionDialog::OKButton),
         .Setup = Setup<PushButton>([](PushButton &b) { b.SetDefault(true); })},
    };
    return form;
}

void CompressionDialog::CancelButton_Action() {
    Accepted = false;
    Close();
}

void CompressionDialog::OKButton_Action() {
    const int row = PopupCompressor->ListIndex();
    // Any row but 1, including no selection (-1), means Motion JPEG.
    ChosenCodec = row == 1 ? MovieWriter::Codec::H264 : MovieWriter::Codec::MotionJPEG;
    const int q = PopupQuality->ListIndex();
    // The range check keeps an index of -1 from reading outside kQualities; 75 is taken instead.
    ChosenQuality = q >= 0 && q < 4 ? kQualities[q] : 75;
    Accepted = true;
    Close();
}

namespace BatchTools {

// The values passed in do not preselect anything, and they stay untouched on Cancel.
bool SelectCompressionSettings(CompressionSettings &settings) {
    bool accepted = false;
    // The dialog lives and runs on the main context; a worker waits here.
    RunOnMainContext([&] {
        auto dialog = MakeRef<CompressionDialog>();
        // The reference held here keeps the dialog alive after it closes, so its fields can still
        // be read.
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
