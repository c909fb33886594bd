#pragma once
#include "framework/core/Ref.h"
#include "framework/forms/FormWindow.h"
#include "ui/viewer/PreviewEditing.h"

#include <QString>
#include <functional>

class Picture;

// The picture edit dialogs as the browser window opens them: the new size,
// the canvas size, and brightness and contrast. Each edits
// ZuvuroStrings::PicPreview and reaches the browser window only through
// BrowserPreview() (PreviewEditing.h).
namespace PictureSheets {

// How a dialog ended.
enum class SheetEnd {
    Cancelled, // nothing changed (also when no picture was shown)
    Edited,    // the new picture is shown and marked as edited
    Saved,     // the new picture is shown and written over its file
    Dropped,   // the preview showed another picture by then: nothing applied
};

// What the toolbar items "resize", "resizecanvas" and "contrast" do: only
// while ZuvuroStrings::PicPreview is set, the dialog is shown as a sheet of
// parent with the floating windows hidden; the call returns once it has
// closed. The opener then shows its picture again: read from its file when
// the dialog answered Saved (ChargerImage), else the one in memory
// (ReChargerImage).
SheetEnd OpenSizeDialog(Window &parent);
SheetEnd OpenCanvasDialog(Window &parent);
SheetEnd OpenContrastDialog(Window &parent);

// The whole number at the start of a field's text (0 when it starts with
// none), as the dialogs read their fields; a very long number comes out
// huge rather than wrapping round.
double LeadingNumber(const QString &text);

} // namespace PictureSheets

// What the three dialogs share: how they open, the picture the preview
// showed when the dialog was made, how the dialog ended, Cancel, and the
// finishing steps.
class PictureSheet : public FormWindow {
  public:
    PictureSheets::SheetEnd End() const { return end_; }
    // Shows the dialog as a sheet of parent, the floating windows hidden
    // meanwhile; answers how it ended.
    PictureSheets::SheetEnd ShowSheet(Window &parent);

    // The opener of dialog W: only while ZuvuroStrings::PicPreview is set
    // and W::Ready accepts it is W's one instance made (anew after each
    // close), given the picture (Fill) and shown as a sheet of parent.
    template <class W> static PictureSheets::SheetEnd Open(Window &parent) {
        return OpenMade(parent, &W::Ready, [] { return Ref<PictureSheet>(SingleWindow<W>()); });
    }
    // What a dialog must have before it is made; false keeps it shut.
    static bool Ready(const Ref<Picture> &) { return true; }

  protected:
    // The shown picture's values put into the made dialog's fields.
    virtual void Fill(const Picture &) {}
    // What Cancel puts back before the dialog closes: nothing, unless the
    // dialog changed the picture while it was open.
    virtual void Undo() {}
    void PushCancel_Action();
    // The Cancel button's row (it answers Escape), for the dialog's table.
    static FormRow CancelButton(FormPlace place, int tabIndex);

    // The finishing steps, once the preview is known to show still what it
    // showed: picture (unless nil: already in place) becomes
    // ZuvuroStrings::PicPreview, the preview is refitted, and the picture is
    // written over its file under automatic saving, else (or when writing
    // failed) marked as edited; then the dialog closes. When the preview
    // shows another picture by then, the alert says that nothing was
    // applied, headed with placeCode, and the dialog closes all the same.
    void Finish(const Ref<Picture> &picture, const QString &placeCode);
    // The alert for a field the dialog refuses; the dialog stays open.
    void Refuse(const QString &message, const QString &placeCode);

    ShownPicture shown_;
    PictureSheets::SheetEnd end_ = PictureSheets::SheetEnd::Cancelled;

  private:
    static PictureSheets::SheetEnd OpenMade(Window &parent, bool (*ready)(const Ref<Picture> &),
                                            const std::function<Ref<PictureSheet>()> &make);
};
