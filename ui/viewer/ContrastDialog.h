#pragma once
#include "framework/forms/FormWindow.h"
#include "ui/viewer/PictureSheets.h"

class Slider;
class StaticText;

// The brightness and contrast dialog: two sliders; each time one is let go,
// the browser window's picture is made anew from the untouched copy
// ZuvuroStrings::PicStock with both values, brightness first, and shown at
// once in the browser window. OK keeps what is shown; Cancel puts the copy's
// pixels back exactly.
class ContrastDialogWindow : public PictureSheet {
  public:
    static FormTable Table();
    FormTable Form() const override { return Table(); }

    Slider *SliderContrast = nullptr;
    Slider *SliderBrightness = nullptr;
    StaticText *StaticValContrast = nullptr;
    StaticText *StaticText4 = nullptr; // the brightness value

    // The contrast slider's label: tenths of a percent as a whole percentage.
    static QString ContrastText(int value);

    // One pass with the sliders' values.
    void DoProcess();

    static bool Ready(const Ref<Picture> &shown);

  protected:
    void Undo() override;

  private:
    bool CanvasContrast_MouseDown(int x, int y);
    void CanvasContrast_MouseUp(int x, int y);
    bool CanvasBrightness_MouseDown(int x, int y);
    void CanvasBrightness_MouseUp(int x, int y);
    void SliderBrightness_Open();
    void SliderBrightness_ValueChanged();
    void SliderContrast_ValueChanged();
    void PushOk_Action();
};

Ref<ContrastDialogWindow> ContrastDialog();
