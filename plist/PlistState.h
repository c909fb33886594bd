#pragma once
#include "framework/core/Exceptions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <climits>

// Plain values of a window and of the controls whose state a property list
// keeps. The store reads and writes these rather than the live widgets, so
// a window copies its controls into them before a Set and back after a Get.
namespace PlistState {

// A control that is not part of a control array has this index.
constexpr int NoIndex = INT_MIN;

struct Window {
    QString Title;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// A list box or a pop-up menu: its rows (one text per column), the text of
// the selected row and the selected row's position (-1 for none).
struct Listbox {
    QString Name;
    int Index = NoIndex;
    QString Text;
    int ColumnCount = 1;
    QList<QStringList> Rows;
    int ListIndex = -1;

    int ListCount() const { return static_cast<int>(Rows.size()); }
    QString List(int row) const { return Cell(row, 0); }
    QString Cell(int row, int column) const {
        CheckRow(row);
        const QStringList &cells = Rows.at(row);
        return column >= 0 && column < cells.size() ? cells.at(column) : QString();
    }
    void SetCell(int row, int column, const QString &text) {
        CheckRow(row);
        if (column < 0)
            throw OutOfBoundsException(QStringLiteral("column %1").arg(column));
        QStringList &cells = Rows[row];
        while (cells.size() <= column)
            cells.append(QString());
        cells[column] = text;
    }
    void AddRow(const QString &text) { Rows.append(QStringList{text}); }
    // Selecting a row makes its text the control's text, as a list does.
    void SetListIndex(int row) {
        ListIndex = row;
        Text = row >= 0 && row < ListCount() ? List(row) : QString();
    }

  private:
    void CheckRow(int row) const {
        if (row < 0 || row >= ListCount())
            throw OutOfBoundsException(QStringLiteral("row %1").arg(row));
    }
};

// A pop-up menu has one column.
using PopupMenu = Listbox;

struct EditField {
    QString Name;
    QString Text;
};

struct StaticText {
    QString Name;
    QString Caption;
};

struct CheckBox {
    QString Name;
    bool Value = false;
};

struct RadioButton {
    QString Name;
    bool Value = false;
};

} // namespace PlistState
