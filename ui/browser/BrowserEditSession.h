#pragma once
#include "framework/core/Ref.h"

#include <QRect>
#include <QString>

class DialogPrevWindow;
class Graphics;
class Picture;

// The edits of the picture the browser window shows: the modified state,
// the one-step undo, saving over the file with a backup, restoring the
// backup, and the toolbar's crop, turns, mirrors, tones, sheets and
// magnifier. The edited picture itself is ZuvuroStrings::PicPreview; the
// session keeps what the edits need beside it.
class BrowserEditSession {
  public:
    // The picture dialogs the toolbar opens as sheets.
    enum class Sheet { Size, Canvas, Contrast };

    explicit BrowserEditSession(DialogPrevWindow &window) : w_(window) {}

    // The shown picture has unsaved edits (true) or none (false).
    void MakeDirty(bool dirty);
    // An edit of the shown picture waits to be saved; after an undo it is
    // set aside (the file's picture shown) until the next one brings it back.
    bool EditPending() const;
    bool EditSetAside() const { return CancelState; }
    // Writes the edited picture over its file, as a JPEG of the name's body,
    // the untouched file moved into the originals folder first (unless
    // backups are off). True when the file holds the picture; otherwise an
    // alert said why and the picture stays modified. With no edit pending
    // nothing is written, whoever asks: false.
    bool SavePreviewImage();
    // The edit just made (a picture dialog's OK) is pending, and saved.
    bool SaveEdit();
    // The question about the edited picture shown so far: Yes saves it, No
    // gives the edits up; answers 1, 0 or -1 for Cancel.
    int SettleEditedPicture();

    // The toolbar's edits; failures reach the toolbar's one handler.
    void UndoToggle(bool fromMenu);
    void SaveItem();
    void RestoreItem();
    void CropItem();
    void ZoomItem();
    void TransformItem(Ref<Picture> (*transform)(const Ref<Picture> &));
    void SheetItem(Sheet sheet);

    // --- the crop selection on the canvas
    bool Cropping() const { return cropping_; }
    // Crop mode ends without cropping (another picture is shown).
    void EndCropMode();
    // A press on the canvas starts the selection when it lies on the
    // picture; false when it does not.
    bool PressCrop(int x, int y);
    // The selection's moving corner follows the mouse, kept on the picture.
    void DragCrop(int x, int y);
    // The selection by the keys on the canvas: an arrow moves it a pixel,
    // Shift and an arrow move its right or bottom edge instead (Left and
    // Right the right edge, Up and Down the bottom edge), Ctrl makes the step
    // ten pixels, and Return or Enter crops. With nothing selected, the
    // first of these keys starts from the whole picture. False for a key it
    // leaves alone, and outside crop mode.
    bool KeyCrop(const QString &key);
    // The keyboard came to the canvas: in crop mode, with nothing selected,
    // the selection starts as the whole picture.
    void CanvasFocused();
    // In crop mode, the selection over the shown picture, as far as it lies
    // on it: part of every paint of the canvas.
    void DrawSelection(Graphics &g);

  private:
    // Saves at once (automatic saving) or marks the picture modified.
    void MarkEdit();
    // What every edit ends with: saved and read again, or marked modified
    // and shown again.
    void EndOfEdit();
    // The edit's result replaces the shown picture; a transform that could
    // not make one leaves the picture as it was and says so.
    void TakeEditedPicture(const Ref<Picture> &picture);
    void DrawMask();
    // The veil, the picture inside drawn (canvas pixels, on the picture) and
    // its outline.
    void DrawCropSelection(Graphics &g, const QRect &drawn);
    // The canvas paints the selection as it is now.
    void ShowSelection();
    // Nothing is selected while the corner is on the anchor.
    bool HasSelection() const { return StartX != LastX || StartY != LastY; }
    // The selection from its top-left corner (the anchor) to its
    // bottom-right one, drawn.
    void Select(const QRect &selection);

    DialogPrevWindow &w_;
    bool cropping_ = false;
    // The crop veil, of the shown size.
    Ref<Picture> PictureMask;
    // The crop selection on the canvas: the anchor (the press) and the
    // moving corner, kept on the shown picture.
    int StartX = 0, StartY = 0, LastX = 0, LastY = 0;
    // After an undo: the picture of the file is shown and the edit waits in
    // ZuvuroStrings::PicTravail, with the modified state it had.
    bool CancelState = false;
    bool DirtyBeforeUndo = false;
};
