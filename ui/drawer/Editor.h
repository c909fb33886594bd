#pragma once
#include "framework/forms/FormWindow.h"
#include "framework/ui/Window.h"

#include <optional>

class EditField;

// The drawer's text editors: a sheet that edits one text, many lines long in
// Editor and one line in EditorLine. Edit answers the edited text after OK
// and the given value otherwise.
class EditorWindow : public FormWindow {
  public:
    explicit EditorWindow(bool oneLine);

    QString Edit(const QString &value, const QString &title, const QString &remark, Window *parent);

    bool Confirmed = false;
    QString NewValue;

    static FormTable Table(bool oneLine);
    FormTable Form() const override { return Table(oneLine_); }

    void EditChamp_TextChange();
    void PushOk_Action();
    void PushCancel_Action();

  protected:
  private:
    bool oneLine_;
};

// Each call makes a new dialog, so that an editor left open by one caller
// never serves another.
QString EditorEdit(const QString &value, const QString &title, const QString &remark,
                   Window *parent);
QString EditorLineEdit(const QString &value, const QString &title, const QString &remark,
                       Window *parent);
// The same with the answer's kind: the edited text after OK, nothing after
// Cancel, so that a caller can leave everything as it was.
std::optional<QString> EditorAsk(bool oneLine, const QString &value, const QString &title,
                                 const QString &remark, Window *parent);
