#pragma once
#include "batch/MovieWriter.h"
#include "framework/forms/FormWindow.h"
#include "framework/ui/Window.h"

class PopupMenu;
class PushButton;
class StaticText;

// The movie's compression settings: the compressor and the quality, with OK
// and Cancel. Its widgets carry the names "MovieCompression" (the window),
// "PopupCompressor", "PopupQuality", "OKButton" and "CancelButton".
class CompressionDialog : public FormWindow {
  public:
    PopupMenu *PopupCompressor = nullptr;
    PopupMenu *PopupQuality = nullptr;
    PushButton *OKButton = nullptr;
    PushButton *CancelButton = nullptr;

    bool Accepted = false;
    MovieWriter::Codec ChosenCodec = MovieWriter::Codec::MotionJPEG;
    int ChosenQuality = 75; // 0 ... 100

    // The dialog's form: its properties and controls, the last choice chosen.
    static FormTable Table();
    FormTable Form() const override { return Table(); }

  protected:
  private:
    void CancelButton_Action();
    void OKButton_Action();
};

namespace BatchTools {
struct CompressionSettings {
    MovieWriter::Codec Codec = MovieWriter::Codec::MotionJPEG;
    int Quality = 75;
};
// Asks for the compression settings in the dialog, modally; from a worker
// the dialog is shown by the main context while the worker waits. False when
// the user cancels. The choice is offered again the next time.
bool SelectCompressionSettings(CompressionSettings &settings);
} // namespace BatchTools
