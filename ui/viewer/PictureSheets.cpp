/*
 * Carries out the steps the edit dialogs share: the check for a picture, the modal show, and the
 * handing over of the result. OpenMade fills the sheet and shows it; the outcome travels in end_,
 * which Finish sets before closing and ShowSheet reads once the modal show is over.
 */
#include "ui/viewer/PictureSheets.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/graphics/Picture.h"
#include "ui/viewer/SheetForms.h"

#include <cmath>

namespace PictureSheets {

// Reading ends at the first character that is not a digit: "12a5" gives 12, "-5" gives 0. The sum
// is a double so that a long entry can't overflow before the caller checks its range.
double LeadingNumber(const QString &text) {
    double n = 0;
    for (QChar c : text) {
        if (!c.isDigit() || c.digitValue() < 0)
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

} // namespace PictureSheets

using PictureSheets::SheetEnd;

SheetEnd PictureSheet::OpenMade(Window &parent, bool (*ready)(const Ref<Picture> &),
                                const std::function<Ref<PictureSheet>()> &make) {
    const Ref<Picture> picture = ZuvuroStrings::PicPreview;
    if (picture.IsNil() || !ready(picture))
        return SheetEnd::Cancelled;
    // This reference keeps the sheet alive past its Close, because ShowSheet still reads end_
    // afterwards.
    Ref<PictureSheet> sheet = make();
    sheet->Fill(*picture);
    return sheet->ShowSheet(parent);
}

// Leaves end_ at its initial Cancelled, which is what the opener then gets.
void PictureSheet::PushCancel_Action() {
    Undo();
    Close();
}

FormRow PictureSheet::CancelButton(FormPlace place, int tabIndex) {
    return SheetForms::Button("PushCancel", place, Forms::Key("ZuvuroInterface.cancel", "Cancel"),
                              tabIndex, &PictureSheet::PushCancel_Action, false);
}

SheetEnd PictureSheet::ShowSheet(Window &parent) {
    Window::HideAllFloatingWindows();
    ShowModalWithin(&parent);
    Window::ShowAllFloatingWindows();
    return end_;
}

void PictureSheet::Finish(const Ref<Picture> &picture, const QString &placeCode) {
    if (!shown_.StillShown()) {
        // Whatever it would be applied to is not the picture the user edited.
        end_ = SheetEnd::Dropped;
        Close();
        ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroStrings::TextPictureChanged(), placeCode);
        return;
    }
    PreviewEditing &preview = BrowserPreview();
    if (!picture.IsNil()) {
        ZuvuroStrings::PicPreview = picture;
        // Without this, a later StillShown would compare the preview with the replaced picture and
        // answer false.
        shown_.Took(picture);
    }
    preview.ResizeThenRefreshPicture();
    end_ = SheetEnd::Edited;
    if (ZuvuroStrings::AutomaticSaving && preview.SavePreviewImage())
        end_ = SheetEnd::Saved;
    // A picture that could not be written keeps its edit, marked as such.
    preview.MakeDirty(end_ != SheetEnd::Saved);
    Close();
}

void PictureSheet::Refuse(const QString &message, const QString &placeCode) {
    ZuvuroErreurs::Message(AlertLevel::Stop, message, placeCode);
}
