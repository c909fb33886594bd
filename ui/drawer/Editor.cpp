/*
 * Builds and runs the sheet that edits one text, in a many-line or a one-line form. A caller's
 * function makes a window, creates its controls and calls Edit, which fills the field and shows
 * the sheet modally. While it is open the handlers record the text and the button pressed in
 * NewValue and Confirmed, and Edit builds its answer from these two.
 */
#include "ui/drawer/Editor.h"

#include "framework/forms/FormBuilder.h"
#include "framework/forms/StoredNumbers.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/StaticText.h"

#include <QWidget>

EditorWindow::EditorWindow(bool oneLine) : oneLine_(oneLine) {}

// Both forms share the same control names, so Edit and the handlers need not know which one is
// shown.
FormTable EditorWindow::Table(bool oneLine) {
    using Forms::Key;
    using Forms::Kind;
    using Forms::On;
    // The one-line editor is the same form, one line high.
    const int width = oneLine ? 401 : 400, height = oneLine ? 110 : 300;
    // The offsets keep a 13-pixel margin in both forms: Ok ends at 318 + 69 = 387 of 400, or 388
    // of 401, and the buttons end at 267 + 20 = 287 of 300, or 97 of 110.
    const int buttonsTop = oneLine ? 77 : 267, right = oneLine ? 1 : 0;
    FormTable form;
    form.Properties = {.Name = oneLine ? "EditorLine" : "Editor",
                       .Title = "",
                       .Frame = Window::SheetWindow,
                       .Width = width,
                       .Height = height,
                       .MinWidth = 400,
                       .MinHeight = oneLine ? 110 : 250,
                       .Visible = false};
    // The many-line field is locked to the bottom edge as well and grows with the window; the
    // one-line field keeps its height and only widens.
    form.Rows = {
        {.Name = "EditChamp",
         .Kind = Kind<EditField>(),
         .Place = oneLine ? FormPlace{13, 44, 375, 22} : FormPlace{13, 46, 374, 210},
         .Locks = {.Left = true, .Top = true, .Right = true, .Bottom = !oneLine},
         .Font = {.Family = "System", .Size = 12},
         .TabIndex = 0,
         .Handlers = {On(&EditField::TextChange, &EditorWindow::EditChamp_TextChange)},
         .Setup = Forms::Setup<EditField>([oneLine](EditField &e) {
             e.SetMultiLine(!oneLine);
             e.SetScrollBarVertical(!oneLine);
         })},
        {.Name = "PushOk",
         .Kind = Kind<PushButton>(),
         .Place = {318 + right, buttonsTop, 69, 20},
         .Locks = {.Right = true, .Bottom = true},
         .Text = "Ok",
         .Font = {.Family = "System", .Size = 12},
         .TabIndex = 2,
         .Handlers = {On(&PushButton::Action, &EditorWindow::PushOk_Action)},
         .Setup = Forms::Setup<PushButton>([](PushButton &b) { b.SetDefault(true); })},
        {.Name = "PushCancel",
         .Kind = Kind<PushButton>(),
         .Place = {237 + right, buttonsTop, 69, 20},
         .Locks = {.Right = true, .Bottom = true},
         .Text = Key("ZuvuroInterface.cancel", "Cancel"),
         .Font = {.Family = "System", .Size = 12},
         .TabIndex = 1,
         .Handlers = {On(&PushButton::Action, &EditorWindow::PushCancel_Action)},
         .Setup = Forms::Setup<PushButton>([](PushButton &b) { b.SetCancel(true); })},
        {.Name = "StaticRemarque",
         .Kind = Kind<StaticText>(),
         .Place = {13, 14, 374 + right, 20},
         .Locks = {.Left = true, .Top = true, .Right = true},
         .Font = {.Family = "System", .Size = 10, .Bold = true},
         .TabIndex = 3,
         .Setup = Forms::Setup<StaticText>(
             [](StaticText &t) { t.SetTextAlign(Forms::StaticTextAlignment(1)); })},
    };
    return form;
}

// The controls must already exist, so Create comes before this call. The answer alone does not
// tell Cancel from an OK on unchanged text; Confirmed does.
QString EditorWindow::Edit(const QString &value, const QString &title, const QString &remark,
                           Window *parent) {
    // Cleared first, so a sheet closed by anything but Ok counts as cancelled.
    Confirmed = false;
    SetTitle(title);
    Get<StaticText>(QStringLiteral("StaticRemarque"))->SetText(remark);
    auto *field = Get<EditField>(QStringLiteral("EditChamp"));
    // The field has no label of its own: a screen reader names it by what
    // it edits.
    field->Widget()->setAccessibleName(title.isEmpty() ? remark : title);
    field->SetText(value);
    // Read back from the field rather than copied from value, so that OK without typing answers
    // what the field really holds.
    NewValue = field->Text();
    // The whole text starts selected, so the first key typed replaces it.
    field->SetSelStart(0);
    field->SetSelLength(int(value.size()));
    field->SetFocus();
    ShowModalWithin(parent);
    return Confirmed ? NewValue : value;
}

// Keeps NewValue current at each change, so Edit need not read the field once the sheet has
// closed.
void EditorWindow::EditChamp_TextChange() {
    NewValue = Get<EditField>(QStringLiteral("EditChamp"))->Text();
}

void EditorWindow::PushOk_Action() {
    // Set before Close, because Edit reads it as soon as the modal sheet ends.
    Confirmed = true;
    Close();
}

void EditorWindow::PushCancel_Action() {
    Confirmed = false;
    Close();
}

namespace {
// Here Cancel gives back value itself, which suits callers that do not need to know how the sheet
// was closed.
QString EditWith(bool oneLine, const QString &value, const QString &title, const QString &remark,
                 Window *parent) {
    auto editor = std::make_shared<EditorWindow>(oneLine);
    editor->Create();
    return editor->Edit(value, title, remark, parent);
}
} // namespace

std::optional<QString> EditorAsk(bool oneLine, const QString &value, const QString &title,
                                 const QString &remark, Window *parent) {
    auto editor = std::make_shared<EditorWindow>(oneLine);
    editor->Create();
    const QString answer = editor->Edit(value, title, remark, parent);
    // Confirmed is still readable because the editor is held here after its sheet has closed. An
    // empty text after OK is therefore a real answer, distinct from nullopt.
    if (!editor->Confirmed)
        return std::nullopt;
    return answer;
}

QString EditorEdit(const QString &value, const QString &title, const QString &remark,
                   Window *parent) {
    return EditWith(false, value, title, remark, parent);
}

// With an empty value, Cancel and OK on an empty field both answer an empty text; saving a
// settings set relies on this to stop in either case.
QString EditorLineEdit(const QString &value, const QString &title, const QString &remark,
                       Window *parent) {
    return EditWith(true, value, title, remark, parent);
}
