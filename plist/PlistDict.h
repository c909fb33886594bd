#pragma once
#include "framework/core/Ref.h"
#include "framework/graphics/Color.h"
#include "plist/PlistState.h"
#include "plist/PlistTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Date;
class TextInputStream;
class TextOutputStream;
class plist;

// One dictionary or array of a property list held in memory. Scalar entries
// are kept as text with a type name ("string", "integer", "real", "boolean",
// "date", "data", or whatever element name a file used); nested dictionaries
// and arrays are child nodes, each stored under its key with the type "dict"
// or "array". An array's keys are its element numbers "0", "1", ...
//
// Keys, type names and child names match without regard to letter case.
// Refusals (a key of another type, a node that is not an array, ...) never
// raise: they are recorded in the error state of the owning file and the
// operation returns a fallback value.
class plistDict {
  public:
    plistDict();
    ~plistDict();
    plistDict(const plistDict &) = delete;
    plistDict &operator=(const plistDict &) = delete;

    // --- properties -------------------------------------------------------
    plistTable<QString> values; // scalar entries: key -> text
    plistTable<QString> types;  // every entry: key -> type name
    QString name;               // own key in the parent ("root" on top)
    int indexOf = -1;           // last element read or appended
    bool isArray = false;
    plistDict *parent = nullptr; // not owning
    int currentIndex = 0;        // key cursor
    bool eof = false;
    plistTable<bool> searched; // search marks per key

    // --- the node ---------------------------------------------------------
    void Constructor();
    // Fills the node from stream, which stands just after the opening tag of
    // this dictionary or array. With readBody false (or no stream) it only
    // sets the node up. A file that ends early or nests too deep is recorded
    // in root's error state and marks root's file as not fully read.
    void Load(TextInputStream *stream, const QString &key, bool isArray, plistDict *parent,
              plist *root, bool readBody);
    Ref<plistDict> index(int n) const;
    QString GetType(const QString &key) const;
    int count() const;
    bool Exists(const QString &key) const;

    // --- typed values -----------------------------------------------------
    QString GetValue(const QString &key);
    QString GetValue(const QString &key, const QString &defaultValue);
    QString GetString(const QString &key);
    QString GetString(const QString &key, const QString &defaultValue);
    QString GetData(const QString &key);
    QString GetData(const QString &key, const QString &defaultValue);
    int GetInteger(const QString &key);
    int GetInteger(const QString &key, int defaultValue);
    double GetDouble(const QString &key);
    double GetDouble(const QString &key, double defaultValue);
    double GetReal(const QString &key);
    double GetReal(const QString &key, double defaultValue);
    bool GetBoolean(const QString &key);
    bool GetBoolean(const QString &key, bool defaultValue);
    // Dates are stored in UTC ("Z") and handed over in local time; a nil
    // reference is "no date".
    Ref<Date> GetDate(const QString &key);
    Ref<Date> GetDate(const QString &key, const Ref<Date> &defaultValue);

    void SetString(const QString &key, const QString &text);
    void SetInteger(const QString &key, double number);
    void SetDouble(const QString &key, double number);
    void SetReal(const QString &key, double number);
    void SetBoolean(const QString &key, bool flag);
    void SetDate(const QString &key, const Ref<Date> &date);
    void SetData(const QString &key, const QString &text);

    void SetError(bool flag, const QString &message);

    // --- arrays, children, iteration --------------------------------------
    // The child dictionary or array called name. A missing one is added as
    // an empty dictionary that becomes an array when it is first used as one
    // (an append, a removal by position, or an element "0" stored in it), and
    // is written as an empty array while it stays empty: a lookup of a list
    // that a file lacks must not leave a dictionary that cannot be emptied by
    // position. A name held by a plain value gives a detached empty node
    // (with the "Child exists" error recorded), so callers always end.
    Ref<plistDict> child(const QString &name);
    void AddChild(const QString &key);
    bool AddArray(const QString &key);
    void AppendInteger(int value);
    void AppendDict();
    void AppendArray();
    void AppendBoolean(bool value);
    void AppendDouble(double value);
    void AppendString(const QString &value);
    void AppendData(const QString &value);
    void AppendDate(const Ref<Date> &value);
    bool CheckArray();
    // A number, or a text that is a plain decimal integer, is a position;
    // any other text is a key.
    void Remove(int position);
    void Remove(const QString &keyOrPosition);
    void Remove(const char *keyOrPosition) { Remove(QString::fromUtf8(keyOrPosition)); }
    void MoveFirst();
    void MoveNext();
    void MoveLast();
    QString CurrentKey();

    // --- writing ----------------------------------------------------------
    void Write(TextOutputStream &stream, int level) const;
    // "<" and ">" to and from "&lt;" and "&gt;", nothing else.
    static QString BracketsToCode(const QString &text);
    static QString CodeToBrackets(const QString &text);
    // What the writer and the reader use: "&", "<" and ">" become character
    // references (and a carriage return "&#13;", which XML would otherwise
    // read as a line feed); decoding undoes the predefined entities and
    // every numeric character reference and leaves a bare "&" as it stands.
    static QString EncodeText(const QString &text);
    static QString DecodeText(const QString &text);
    // Adds the node's entries, in the writer's layout with a search line
    // after each key, to the end of the clipboard text.
    void Dump(int level) const;
    // The same lines as Dump, as text (each line ends with a carriage return).
    QString DumpText(int level) const;

    // --- colour, window and control state ---------------------------------
    void SetColor(const QString &key, const Color &colour);
    Color GetColor(const QString &key);
    Color GetColor(const QString &key, const Color &defaultColour);
    void SetWindow(const QString &key, const PlistState::Window &window);
    void GetWindow(const QString &key, PlistState::Window &window);
    void AppendColor(const Color &colour);
    void AppendWindow(const PlistState::Window &window);
    void SetListbox(const PlistState::Listbox &listbox);
    void SetPopup(const PlistState::PopupMenu &popup);
    void GetListbox(PlistState::Listbox &listbox, bool select);
    void GetPopup(PlistState::PopupMenu &popup, bool select);
    void AppendListbox(const PlistState::Listbox &listbox);
    void AppendPopup(const PlistState::PopupMenu &popup);
    void SetList(const QString &key, const QStringList &texts, int first, int last);
    void GetList(const QString &key, QStringList &texts, int base);
    void AppendList(const QStringList &texts, int first, int last);
    void SetEditField(const PlistState::EditField &field);
    void GetEditField(PlistState::EditField &field);
    void GetCheckbox(PlistState::CheckBox &box);
    void SetCheckbox(const PlistState::CheckBox &box);
    void SetStaticText(const PlistState::StaticText &text);
    void GetStaticText(PlistState::StaticText &text);
    void SetRadio(const PlistState::RadioButton &radio);
    void GetRadio(PlistState::RadioButton &radio);

    // --- paths, moving, copying, renaming ---------------------------------
    QString AbsolutePath();
    void Move(const QString &key, const Ref<plistDict> &destination, bool remove,
              const QString &newName);
    void Move(const QString &key, const Ref<plistDict> &destination);
    void Copy(const QString &key, const Ref<plistDict> &destination);
    void Rename(const QString &key, const QString &newName);

    // Deepest nesting below and including this node (1 for a node without
    // children); walks iteratively.
    int Depth() const;
    plist *RootClass() const { return rootClass; }

    // How deep a tree read from a file may nest; deeper input is refused.
    static constexpr int MaxDepth = 512;

  protected:
    QList<Ref<plistDict>> children; // position 0 is a placeholder
    QStringList childrenNames;      // position 0 is a placeholder
    plist *rootClass = nullptr;     // not owning

    static QString StripAll(const QString &line);
    // "dict" or "array": the entry is a node of its own.
    static bool IsContainer(const QString &type);
    int CheckType(const QString &key, const QString &wanted);
    bool TypeOK(const QString &key);
    // The error of a key whose value is of another type than asked for.
    void MismatchError(const QString &key, const QString &type);
    static QString MakeTwo(int n);

  private:
    friend class plist;
    friend class plistReader;

    QString path;
    // Added by a lookup and not yet used: its kind is still open.
    bool provisional = false;

    mutable QHash<QString, int> childIndex; // folded name -> first position
    mutable bool childIndexValid = false;

    int ChildPosition(const QString &name) const;
    void RemoveKey(const QString &key);
    Ref<plistDict> NewChild(const QString &key, bool array);
    void DropChild(const QString &key);
    // Before the first entry of a provisional node is stored: an element
    // number "0" makes it an array, anything else keeps it a dictionary.
    void Settle(const QString &firstKey);
    bool StoreChecked(const QString &key, const QString &type, const QString &text);
    double StoredNumber(const QString &key);
    void StoreRaw(const QString &key, const QString &type, const QString &text);
    void AppendRaw(const QString &type, const QString &text);
    void WriteLines(QStringList &out, int level, bool dump) const;
    void BuildPath(plistDict *ancestor, const QString &pathSoFar);
    bool MoveEntry(const QString &key, plistDict *destination, bool remove, const QString &newName);
    bool Contains(const plistDict *node) const;
    void SetListState(const PlistState::Listbox &list, bool oneColumn);
    void GetListState(PlistState::Listbox &list, bool select, bool oneColumn);
    static QString ControlKey(const PlistState::Listbox &list);
    static QString ColourText(const Color &colour);
    static QString DateText(const Ref<Date> &date);
    static QString IntegerText(double number);
    static QString RealText(double number);
    void ClearRoot();
};
