#include "framework/forms/FormWindow.h"

void FormWindow::Layout() {
    building_ = Form();
    Forms::ApplyLayout(*this, building_->Properties, Options());
}

void FormWindow::CreateControls() {
    // Layout made the table; a window whose Layout did not call the base's
    // makes it here.
    if (!building_)
        building_ = Form();
    const FormTable form = std::move(*building_);
    building_.reset();
    Forms::BuildControls(*this, form.Rows, Options());
}
