#pragma once
#include "framework/ui/Control.h"

#include <QVariant>

class QComboBox;

// A pop-up menu of text rows. ListIndex is the chosen row, -1 for none;
// choosing a row, by the user or from code (ListIndex), raises Change.
// Adding or removing rows never chooses one by itself.
class PopupMenu : public Control {
  public:
    PopupMenu(Window *window, const QString &name, int index = -1);

    void AddRow(const QString &text);
    void AddRows(const QStringList &texts);
    // Raises OutOfBoundsException for a position outside 0...ListCount.
    void InsertRow(int row, const QString &text);
    // Raises OutOfBoundsException for a row that does not exist. Removing the
    // chosen row leaves no row chosen and raises Change.
    void RemoveRow(int row);
    // Leaves no row chosen; raises Change when one was.
    void DeleteAllRows();

    int ListCount() const;
    // The text of a row; OutOfBoundsException outside the rows.
    QString List(int row) const;
    void SetList(int row, const QString &text);
    // The chosen row's text, empty with none.
    QString Text() const;

    int ListIndex() const { return listIndex_; }
    // -1 chooses nothing; other values outside the rows raise
    // OutOfBoundsException.
    void SetListIndex(int row);

    QVariant RowTag(int row) const;
    void SetRowTag(int row, const QVariant &tag);

    Event<void()> Change;

    int TextWidthNeeded() const override;

  private:
    QComboBox *combo() const;
    void checkRow(int row) const;
    void showIndex();
    int listIndex_ = -1;
    bool internal_ = false;
};
