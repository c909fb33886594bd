#pragma once
#include <QString>

class DialogFullPreviewWindow;
class Graphics;

// The viewer's label strip along the top ("CvLabel": the item's name, its
// place in the list, the zoom and the slideshow's state) and its help panel
// ("CanvasHelp", shown unless the preferences hide it), both drawn white on
// a black shadow so that they read on any picture.
class ViewerLabel {
  public:
    explicit ViewerLabel(DialogFullPreviewWindow &window) : w_(window) {}

    // The label strip's text and the help panel's.
    QString LabelText() const;
    static QString HelpText();

    // Sizes the help panel to its text and puts it by the window's corner.
    void PlaceHelp();
    // Shows or hides the help panel, for the preferences too.
    void ShowHideHelp();
    // The panel as the setting has it: its text on the window's black while
    // it shows, and nothing of it while hidden, where the picture under it
    // shows through (it keeps its place all the same).
    void ShowHelpAsSet();

    void CvLabel_Paint(Graphics &g);
    void CanvasHelp_Paint(Graphics &g);

  private:
    DialogFullPreviewWindow &w_;
    // The width the help lines wrap at; 0 while they fit unwrapped.
    double helpWrap_ = 0;
};
