/*
 * Stores the state of colours, windows, list controls and simple controls in plistDict nodes and
 * reads it back. Simple controls become one value under the control's name; windows and lists
 * become a dictionary with nested nodes, built with AddChild, AddArray and child. Many getters
 * first store the control's present state when the key is missing and then read it from the tree,
 * so reading can add keys. A key that holds the wrong type is reported through MismatchError, and
 * the stored value is kept.
 */
#include "framework/core/Strings.h"
#include "plist/PlistDict.h"

namespace {

// An array does not pass here, although IsContainer accepts both kinds.
bool IsDictType(const QString &type) {
    return Text::Equals(type, QStringLiteral("dict"));
}

// Digits that do not parse give 0, so a damaged colour text still yields a colour, with 0 for the
// bad part.
int HexByte(const QString &digits) {
    bool ok = false;
    const int v = digits.toInt(&ok, 16);
    return ok && v >= 0 && v <= 255 ? v : 0;
}

// A window's title and frame in its own dictionary.
void WriteWindow(const Ref<plistDict> &entry, const PlistState::Window &window) {
    entry->SetString(QStringLiteral("windowName"), window.Title);
    // Added explicitly so that the node is a dictionary from the start; child alone would create
    // it as provisional, with its kind still open.
    if (!entry->Exists(QStringLiteral("WindowPos")))
        entry->AddChild(QStringLiteral("WindowPos"));
    const Ref<plistDict> pos = entry->child(QStringLiteral("WindowPos"));
    pos->SetInteger(QStringLiteral("left"), window.Left);
    pos->SetInteger(QStringLiteral("top"), window.Top);
    pos->SetInteger(QStringLiteral("width"), window.Width);
    pos->SetInteger(QStringLiteral("height"), window.Height);
}

} // namespace

// --- colour ------------------------------------------------------------------

QString plistDict::ColourText(const Color &colour) {
    // The masks keep the low 24 bits, two upper-case digits for each byte: 0xFF8000 becomes
    // "FF8000".
    const quint32 c = colour.ToInteger();
    return QString::asprintf("%02X%02X%02X", (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

void plistDict::SetColor(const QString &key, const Color &colour) {
    if (StoreChecked(key, QStringLiteral("string"), ColourText(colour)))
        indexOf = -1;
}

Color plistDict::GetColor(const QString &key) {
    return GetColor(key, Color());
}

Color plistDict::GetColor(const QString &key, const Color &defaultColour) {
    // A missing key is stored with the default first, so the result below comes from the stored
    // text in both cases.
    if (!Exists(key))
        SetColor(key, defaultColour);
    const QString type = types.Lookup(key);
    if (!Text::Equals(type, QStringLiteral("string"))) {
        MismatchError(key, type);
        return Color();
    }
    const QString text = GetValue(key);
    // Takes the six digits apart again in pairs, in the order ColourText wrote them.
    return Color::RGB(HexByte(Text::Mid(text, 1, 2)), HexByte(Text::Mid(text, 3, 2)),
                      HexByte(Text::Right(text, 2)));
}

void plistDict::AppendColor(const Color &colour) {
    AppendRaw(QStringLiteral("string"), ColourText(colour));
}

// --- window --------------------------------------------------------------------

void plistDict::SetWindow(const QString &key, const PlistState::Window &window) {
    // AddChild makes a dictionary, so a key that was missing passes the type test below; only a
    // key that already held something else can fail it.
    if (!Exists(key))
        AddChild(key);
    const QString type = types.Lookup(key);
    if (!IsDictType(type)) {
        // A plain value under the key stays as it is.
        MismatchError(key, type);
        return;
    }
    searched.Set(key, false);
    WriteWindow(child(key), window);
}

void plistDict::GetWindow(const QString &key, PlistState::Window &window) {
    // With no entry yet, the window's present title and frame are stored and read straight back,
    // so the caller's values stay.
    if (!Exists(key))
        SetWindow(key, window);
    const QString type = types.Lookup(key);
    if (!IsDictType(type)) {
        MismatchError(key, type);
        return;
    }
    const Ref<plistDict> entry = child(key);
    window.Title = entry->GetString(QStringLiteral("windowName"));
    // An entry without a frame gets an empty node here, and GetInteger then stores and returns 0
    // for each of the four numbers.
    const Ref<plistDict> pos = entry->child(QStringLiteral("WindowPos"));
    window.Left = pos->GetInteger(QStringLiteral("left"));
    window.Top = pos->GetInteger(QStringLiteral("top"));
    window.Width = pos->GetInteger(QStringLiteral("width"));
    window.Height = pos->GetInteger(QStringLiteral("height"));
}

void plistDict::AppendWindow(const PlistState::Window &window) {
    if (!CheckArray())
        return;
    AppendDict();
    // The new dictionary is the last element: after appending to an array of three, count() is 4
    // and the key is "3".
    WriteWindow(child(QString::number(count() - 1)), window);
}

// --- list boxes and pop-up menus ---------------------------------------------

QString plistDict::ControlKey(const PlistState::Listbox &list) {
    // The index is part of the key, so controls that share a name keep separate entries: index 2
    // of "List" is stored under "List.2".
    return list.Name + QLatin1Char('.') + QString::number(list.Index);
}

void plistDict::SetListState(const PlistState::Listbox &list, bool oneColumn) {
    const QString key = ControlKey(list);
    // The old entry is removed whole, because rows left over from a longer list would otherwise
    // stay behind the new ones.
    if (Exists(key))
        RemoveKey(key);
    AddChild(key);
    searched.Set(key, false);
    const Ref<plistDict> entry = child(key);
    entry->SetString(QStringLiteral("default"), list.Text);
    if (!entry->AddArray(QStringLiteral("elements")))
        return;
    const Ref<plistDict> elements = entry->child(QStringLiteral("elements"));
    for (int row = 0; row < list.ListCount(); ++row) {
        // Rows of one column are stored as plain texts, wider rows as an array of cells.
        // GetListState chooses by the same test, so both sides must change together.
        if (oneColumn || list.ColumnCount < 2) {
            elements->AppendString(list.List(row));
        } else {
            elements->AppendArray();
            // Each pass appends exactly one element to the new array, so the array just added has
            // the number row.
            const Ref<plistDict> cells = elements->index(row);
            for (int column = 0; column < list.ColumnCount; ++column)
                cells->AppendString(list.Cell(row, column));
        }
    }
}

void plistDict::GetListState(PlistState::Listbox &list, bool select, bool oneColumn) {
    const QString key = ControlKey(list);
    if (!Exists(key))
        SetListState(list, oneColumn);
    const QString type = types.Lookup(key);
    if (!IsDictType(type)) {
        MismatchError(key, type);
        return;
    }
    const Ref<plistDict> entry = child(key);
    const QString defaultText = entry->GetString(QStringLiteral("default"));
    const Ref<plistDict> elements = entry->child(QStringLiteral("elements"));
    // When the elements are missing or a plain value, child returns an empty node, and the loop
    // adds no rows.
    const int rows = elements->count();
    for (int row = 0; row < rows; ++row) {
        if (oneColumn || list.ColumnCount < 2) {
            const QString text = elements->GetString(QString::number(row));
            list.AddRow(text);
            if (select && Text::Equals(text, defaultText))
                list.SetListIndex(row);
        } else {
            list.AddRow(QString());
            // A row stored as one text has no cells: the framework's missing
            // object, as when the program reads such a row.
            const Ref<plistDict> cells = elements->index(row);
            const int stored = cells->count();
            // Cells beyond the control's columns are skipped: 4 stored cells read into 3 columns
            // fill columns 0 to 2.
            for (int column = 0; column < stored; ++column)
                if (column < list.ColumnCount)
                    list.SetCell(row, column, cells->GetString(QString::number(column)));
            // The text of a row of several columns is its first cell.
            if (select && Text::Equals(list.Cell(row, 0), defaultText))
                list.SetListIndex(row);
        }
    }
}

void plistDict::SetListbox(const PlistState::Listbox &listbox) {
    SetListState(listbox, false);
}

void plistDict::SetPopup(const PlistState::PopupMenu &popup) {
    SetListState(popup, true);
}

void plistDict::GetListbox(PlistState::Listbox &listbox, bool select) {
    GetListState(listbox, select, false);
}

void plistDict::GetPopup(PlistState::PopupMenu &popup, bool select) {
    GetListState(popup, select, true);
}

void plistDict::AppendListbox(const PlistState::Listbox &listbox) {
    if (CheckArray())
        SetListbox(listbox);
}

void plistDict::AppendPopup(const PlistState::PopupMenu &popup) {
    if (CheckArray())
        SetPopup(popup);
}

// --- lists of texts --------------------------------------------------------------

namespace {
// Rejects a negative start: AppendTexts with first = -1 and last = 2 throws here before it appends
// anything.
const QString &TextAt(const QStringList &texts, int position) {
    if (position < 0 || position >= texts.size())
        throw OutOfBoundsException(QStringLiteral("position %1").arg(position));
    return texts.at(position);
}

// Appends texts[first..last] to a list; a last beyond the end stops at the
// end, and a first beyond it starts over at the beginning.
void AppendTexts(const Ref<plistDict> &list, const QStringList &texts, int first, int last) {
    // With three texts, top is 2: first 1 and last 10 append texts 1 and 2, while first 5 and last
    // 10 append 0 to 2. An empty list has top -1 and appends nothing.
    const int top = static_cast<int>(texts.size()) - 1;
    if (last > top)
        last = top;
    const int start = first > top ? 0 : first;
    for (int p = start; p <= last; ++p)
        list->AppendString(TextAt(texts, p));
}
} // namespace

void plistDict::SetList(const QString &key, const QStringList &texts, int first, int last) {
    // Whatever the key held is replaced, without a type check. The old value is already gone if a
    // bad range makes AppendTexts throw.
    if (Exists(key))
        RemoveKey(key);
    if (!AddArray(key))
        return;
    searched.Set(key, false);
    AppendTexts(child(key), texts, first, last);
}

void plistDict::GetList(const QString &key, QStringList &texts, int base) {
    QStringList result;
    // A base other than 0 puts an empty text at position 0, so the stored elements start at 1: "a"
    // and "b" become "", "a", "b".
    if (base != 0)
        result.append(QString());
    const Ref<plistDict> list = child(key);
    const int n = list->count();
    for (int i = 0; i < n; ++i)
        result.append(list->GetString(QString::number(i)));
    // Assigned at the end, so an exception while reading leaves the caller's list unchanged.
    texts = result;
}

void plistDict::AppendList(const QStringList &texts, int first, int last) {
    if (!CheckArray())
        return;
    // The texts go into a new array nested in this one, not into this array itself.
    AppendArray();
    AppendTexts(child(QString::number(count() - 1)), texts, first, last);
}

// --- simple controls -----------------------------------------------------------

void plistDict::SetEditField(const PlistState::EditField &field) {
    SetString(field.Name, field.Text);
}

void plistDict::GetEditField(PlistState::EditField &field) {
    // The field's own text is the default: a missing key is created with it and the field stays
    // the same. A container under the name gives an empty text.
    field.Text = GetString(field.Name, field.Text);
}

void plistDict::SetStaticText(const PlistState::StaticText &text) {
    SetString(text.Name, text.Caption);
}

void plistDict::GetStaticText(PlistState::StaticText &text) {
    text.Caption = GetString(text.Name, text.Caption);
}

void plistDict::SetCheckbox(const PlistState::CheckBox &box) {
    SetBoolean(box.Name, box.Value);
}

void plistDict::GetCheckbox(PlistState::CheckBox &box) {
    // A key that holds anything but a boolean gives false, not the box's present value.
    box.Value = GetBoolean(box.Name, box.Value);
}

void plistDict::SetRadio(const PlistState::RadioButton &radio) {
    SetBoolean(radio.Name, radio.Value);
}

void plistDict::GetRadio(PlistState::RadioButton &radio) {
    radio.Value = GetBoolean(radio.Name, radio.Value);
}
