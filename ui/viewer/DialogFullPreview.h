#pragma once
#include "core/images/ImageList.h"
#include "core/settings/SettingsRegistry.h"
#include "framework/core/Ref.h"
#include "framework/forms/FormWindow.h"
#include "framework/ui/Window.h"
#include "ui/viewer/ViewerLabel.h"
#include "widgets/SettingsBinder.h"

class BevelButton;
class Canvas;
class Graphics;
class Movie;
class MoviePlayer;
class Picture;
class Timer;

// The full-screen viewer: the items of the image list one at a time on a
// black screen, pictures and movies alike, stepped by hand or as a timed
// slideshow, with zoom, fit, scrolling, quarter turns, a label along the top
// and a help panel. It works on copies of its own, opened from each item's
// file whenever it shows the item, and changes no file, no list and not the
// browser window's picture.
//
// The browser window opens it with ShowPreview or showAutomaticDiaporama and
// the position of the item it shows; both return when the viewer has closed.
// Escape hands the viewer's position back to the browser window's picture
// list (BrowserPreview().SelectPicture), once the viewer has closed.
//
// The viewer follows the image list: it stays on the item it shows when
// others move or leave, shows that item's file again when it changes, goes
// back to its file, or else to the browser window's picture, when the list
// is read anew, and closes when the list is left empty.
class DialogFullPreviewWindow : public FormWindow {
  public:
    DialogFullPreviewWindow();
    ~DialogFullPreviewWindow() override;

    static FormTable Table();
    FormTable Form() const override { return Table(); }

    MoviePlayer *MoviePlayerFullPreview = nullptr;
    Canvas *CVPreview = nullptr;
    BevelButton *BevelRemove = nullptr;
    BevelButton *BevelPrevious = nullptr;
    BevelButton *BevelNext = nullptr;
    BevelButton *BevelClose = nullptr;
    Canvas *CvLabel = nullptr;
    Canvas *CanvasHelp = nullptr;
    ::Timer *TimerMouse = nullptr;
    ::Timer *TimerDiaporamaAuto = nullptr;

    // Shows item index full-screen, modally; returns once the viewer has
    // closed. An index outside the image list shows nothing.
    void ShowPreview(int index);
    // The same with the timed slideshow running.
    void showAutomaticDiaporama(int index);

    // Stepping (with wraparound), zoom, fit, scrolling, rotation and the
    // slideshow switch, as the keys and clicks reach them.
    void Increment();
    void Decrement();
    void GoFirst();
    void GoLast();
    void ZoomPlus();
    void ZoomMoins();
    void ZoomZero();
    void ZoomFull();
    void FitToScreenIfPossible();
    void FitToScreen();
    void MoveUp();
    void MoveDown();
    void MoveLeft();
    void MoveRight();
    void GoHome();
    void GoEnd();
    void GoPageUp();
    void GoPageDown();
    void StartStopDiaporama();
    void Rotation();
    void RotationBack();
    void ShowHideHelp() { Label.ShowHideHelp(); }
    void CloseTheWindow();

    // What the viewer shows now, for the label and for tests.
    int IndexPreview() const { return IndexPreview_; }
    double ZoomRatio() const { return zoomratio; }
    bool IsAutoDiaporama() const { return IsAutoDiaporama_; }
    bool Paused() const { return Pause; }
    int Seconds() const { return secondes; }
    bool MovieHoldsSlideshow() const { return MoovieIsPlaying; }
    Ref<Picture> ShownPicture() const { return PicPreview; }
    Ref<::Movie> ShownMovie() const { return MyMovie; }
    // The label strip's text and the help panel's.
    QString LabelText() const { return Label.LabelText(); }
    static QString HelpText() { return ViewerLabel::HelpText(); }

    // How many seconds each item of a timed slideshow stays, for a stored
    // period (the preferences' row plus one): 1 to 5, 10 and 20 seconds for
    // 1 to 7; nothing steps for a period below 1.
    static int SlideshowSeconds(int storedPeriod);

  protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    void Event_Activate() override;
    bool Event_KeyDown(const QString &key) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_EnableMenuItems() override;
    void Event_Close() override;
    void Event_Resized() override;

  private:
    // Loading and placing (the window and its items).
    void OpenCurrentItem();
    void StepTo(int index);
    void LireImage();
    bool ClampToList();
    bool Overflows() const;
    void TurnBy(Ref<Picture> (*turn)(const Ref<Picture> &));

    // The window's part that draws the label strip and the help panel.
    ViewerLabel Label{*this};

    // The picture canvas, the player, the timers.
    void CVPreview_MouseEnter();
    void CVPreview_MouseMove(int x, int y);
    void CVPreview_MouseExit();
    bool CVPreview_MouseDown(int x, int y);
    void CVPreview_MouseDrag(int x, int y);
    void CVPreview_MouseUp(int x, int y);
    void CVPreview_Paint(Graphics &g);
    void MoviePlayerFullPreview_Play();
    void MoviePlayerFullPreview_Stop();
    void BevelRemove_Open();
    void BevelPrevious_Open();
    void BevelNext_Open();
    void BevelClose_Open();
    void BevelPrevious_Action();
    void BevelNext_Action();
    void BevelClose_Action();
    void TimerMouse_Action();
    void TimerDiaporamaAuto_Action();
    void SetCanvasCursor();

    void HandBackAndClose();
    void SettingChanged(const QString &name);
    void ListChanged(const ImageItemList::Notice &notice);
    // Once the list's changes of a turn are over: the item at the viewer's
    // position is shown, read again when its file is another.
    void ShowListedItem();
    // The position after the list was read anew.
    void FindShownFile();

    int IndexPreview_ = 0;
    int l = 0, t = 0;
    double DestW = 0, DestH = 0;
    double zoomratio = 0;
    int DeltaW = 0, DeltaH = 0;
    int OldTop = 0, OldLeft = 0, OldX = 0, OldY = 0;
    bool Pause = false;
    Ref<::Movie> MyMovie;
    bool IsAutoDiaporama_ = false;
    Ref<Picture> PicPreview;
    int secondes = 0;
    bool MoovieIsPlaying = false;
    // The position Escape hands back, once the modal show has ended; -1
    // for none.
    int handBack_ = -1;
    // The viewer's options are the preferences' fit and help settings: it
    // follows them (and every reload) through the binder.
    SettingsBinder binder_{SettingsBinder::Writes::AtOnce};
    SettingsRegistry::Subscription settings_;
    Notices::Subscription list_;
    bool followPending_ = false;
    // The list was cleared since the position was last shown, and the file
    // shown then.
    bool readAnew_ = false;
    QString fileBeforeRead_;
    // The file of the item shown (its absolute path), as it was opened.
    QString shownFile_;
};

// The viewer, made (and shown) when none is open.
Ref<DialogFullPreviewWindow> DialogFullPreview();
