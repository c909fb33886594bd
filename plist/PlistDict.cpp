/*
 * Implements a property list node whose tables hold the type and text of its keys, while nested
 * dictionaries and arrays are child nodes. Setters pass the type check in StoreChecked, except
 * SetData, and write text; getters store a default for a missing key and then parse the stored
 * text. Arrays use the same tables with the keys "0", "1" and so on, which the append methods and
 * Remove keep in sequence. Errors go to the root object through rootClass, where a later operation
 * may clear them, so a caller must test them right after the call.
 */
#include "plist/PlistDict.h"

#include "framework/core/Date.h"
#include "framework/core/Strings.h"
#include "plist/PlistFile.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// A plain decimal integer (optional sign) that fits in 32 bits.
bool ReadPosition(const QString &text, int &position) {
    // The pattern comes first because toInt alone would accept spaces around the digits. A number
    // such as 2147483648 matches it but does not fit, and is refused below.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        return false;
    position = value;
    return true;
}

// The element number of an array key, or -1 for a key that is not one.
int ElementNumber(const QString &key) {
    int n = -1;
    // Element keys are written by QString::number, which never puts a plus sign in front, so "+3"
    // is an ordinary key here.
    if (!ReadPosition(key, n) || n < 0 || key.startsWith(QLatin1Char('+')))
        return -1;
    return n;
}

// The number at the start of a value text ("12", "-0.5", "1e300", "1.5abc"),
// 0 when there is none. Read in the C locale: strtod follows LC_NUMERIC,
// which the application object sets from the user's locale, and a German
// one would read "1.5" as 1.
double ReadNumber(const QString &text) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const double v = m.captured(1).toDouble(&ok);
    // A number too large for a double, such as "1e999", gives 0 rather than infinity.
    return ok && std::isfinite(v) ? v : 0;
}

} // namespace

// --- the node --------------------------------------------------------------

plistDict::plistDict() {
    // Position 0 of both lists is a filler, so that ChildPosition can use 0 for "not found". Loops
    // over the children start at 1, and the two lists must stay the same length.
    children.append(Ref<plistDict>());
    childrenNames.append(QString());
}

plistDict::~plistDict() {
    // Released iteratively, so that a deep tree cannot exhaust the stack.
    std::vector<Ref<plistDict>> pending;
    auto release = [&pending](QList<Ref<plistDict>> &nodes) {
        for (int i = 1; i < nodes.size(); ++i) {
            if (nodes[i]) {
                nodes[i]->parent = nullptr;
                pending.push_back(std::move(nodes[i]));
            }
        }
        nodes.clear();
    };
    release(children);
    while (!pending.empty()) {
        Ref<plistDict> node = std::move(pending.back());
        pending.pop_back();
        // A node that someone else still holds keeps its children. Otherwise they move to the
        // pending list first, so the node's own destructor finds nothing to descend into.
        if (node.shared().use_count() == 1)
            release(node->children);
    }
}

// Empties the tables but leaves the child lists alone; the callers here use it on nodes that were
// just made.
void plistDict::Constructor() {
    values.Clear();
    types.Clear();
    searched.Clear();
    indexOf = -1;
}

// Unlike child, this never creates a node: a missing element or a plain value gives a null
// reference.
Ref<plistDict> plistDict::index(int n) const {
    const int pos = ChildPosition(QString::number(n));
    return pos > 0 ? children.at(pos) : Ref<plistDict>();
}

QString plistDict::GetType(const QString &key) const {
    // Throws for a missing key, where the value getters would create it.
    if (!types.HasKey(key))
        throw OutOfBoundsException(QStringLiteral("Key not found: ") + key);
    return types.Lookup(key);
}

int plistDict::count() const {
    // Plain values and containers both have an entry in the types table, so its size is the number
    // of elements.
    return types.Count();
}

bool plistDict::Exists(const QString &key) const {
    return types.HasKey(key);
}

QString plistDict::StripAll(const QString &line) {
    // Drops control characters such as tabs and line ends from the start only. A space has code 32
    // and stops the loop, so spaces are kept.
    qsizetype i = 0;
    while (i < line.size() && line.at(i).unicode() < 32)
        ++i;
    return line.mid(i);
}

int plistDict::ChildPosition(const QString &childName) const {
    // The index is built on the first search after a change. Names are folded for both storing and
    // searching; a different folding on one side would lose children.
    if (!childIndexValid) {
        childIndex.clear();
        // From the end, so that the first position of a name wins.
        for (int i = childrenNames.size() - 1; i >= 1; --i)
            childIndex.insert(plistTable<bool>::Fold(childrenNames.at(i)), i);
        childIndexValid = true;
    }
    return childIndex.value(plistTable<bool>::Fold(childName), 0);
}

// Callers make sure that the key is not in use yet. Settle must run before the type is set,
// because it looks at whether the node is still empty.
Ref<plistDict> plistDict::NewChild(const QString &key, bool array) {
    Settle(key);
    types.Set(key, array ? QStringLiteral("array") : QStringLiteral("dict"));
    Ref<plistDict> node = MakeRef<plistDict>();
    node->Constructor();
    node->name = key;
    node->isArray = array;
    node->parent = this;
    node->rootClass = rootClass;
    childrenNames.append(key);
    children.append(node);
    if (childIndexValid) {
        const QString folded = plistTable<bool>::Fold(key);
        // A folded name that is already indexed keeps its earlier position, as it would when the
        // index is rebuilt.
        if (!childIndex.contains(folded))
            childIndex.insert(folded, static_cast<int>(childrenNames.size() - 1));
    }
    return node;
}

// Removes the child nodes only; the caller takes care of the key in the tables.
void plistDict::DropChild(const QString &key) {
    const QString folded = plistTable<bool>::Fold(key);
    // Runs from the end so that a removal does not move the positions still to be visited.
    for (int i = childrenNames.size() - 1; i >= 1; --i) {
        if (childrenNames.at(i).toCaseFolded() == folded) {
            // Someone may still hold the node, so it must not keep pointing to this parent.
            if (children[i])
                children[i]->parent = nullptr;
            children.removeAt(i);
            childrenNames.removeAt(i);
            childIndexValid = false;
        }
    }
}

// Decides the kind of a node that child created for a missing name, at its first write. If that
// key is "0" the node becomes an array, and the parent's type entry changes with it; a first key
// such as "left" leaves it a dictionary.
void plistDict::Settle(const QString &firstKey) {
    if (!provisional)
        return;
    provisional = false;
    if (count() == 0 && firstKey == QLatin1String("0")) {
        isArray = true;
        if (parent && parent->types.HasKey(name))
            parent->types.Set(name, QStringLiteral("array"));
    }
}

void plistDict::ClearRoot() {
    // Cuts the whole subtree off from the root object, after which SetError does nothing on these
    // nodes. An explicit stack keeps a deep tree from using up the call stack.
    std::vector<plistDict *> pending{this};
    while (!pending.empty()) {
        plistDict *node = pending.back();
        pending.pop_back();
        node->rootClass = nullptr;
        for (int i = 1; i < node->children.size(); ++i)
            if (node->children[i])
                pending.push_back(node->children[i].raw());
    }
}

int plistDict::Depth() const {
    int deepest = 0;
    // The node itself counts 1 and plain values add nothing: a dictionary holding an array of
    // texts has depth 2.
    std::vector<std::pair<const plistDict *, int>> pending{{this, 1}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (int i = 1; i < node->children.size(); ++i)
            if (node->children[i])
                pending.push_back({node->children[i].raw(), depth + 1});
    }
    return deepest;
}

// --- typed values ------------------------------------------------------------

void plistDict::SetError(bool flag, const QString &message) {
    // A node without a root drops its errors silently.
    if (!rootClass)
        return;
    rootClass->error = flag;
    rootClass->errorMessage = flag ? message : QString();
    if (flag && rootClass->debug)
        QMessageBox::warning(nullptr, QStringLiteral("plist"), message);
}

bool plistDict::IsContainer(const QString &type) {
    return Text::Equals(type, QStringLiteral("dict")) ||
           Text::Equals(type, QStringLiteral("array"));
}

void plistDict::MismatchError(const QString &key, const QString &type) {
    SetError(true, QStringLiteral("Type Mismatch: ") + key + QStringLiteral(" is a ") + type);
}

// Returns 2 for a missing key, 1 for the wanted type and 0 for another type. Only 0 leaves an
// error set; the other two clear any earlier one.
int plistDict::CheckType(const QString &key, const QString &wanted) {
    SetError(false, QString());
    if (!types.HasKey(key))
        return 2;
    const QString stored = types.Lookup(key);
    if (Text::Equals(stored, wanted))
        return 1;
    MismatchError(key, stored);
    return 0;
}

// Rejects containers only; whether a plain value has the type the getter wants is not tested here.
bool plistDict::TypeOK(const QString &key) {
    const QString type = types.Lookup(key);
    if (IsContainer(type)) {
        if (rootClass)
            SetError(true,
                     QStringLiteral("Illegal Type: ") + key + QStringLiteral(" is a ") + type);
        return false;
    }
    return true;
}

QString plistDict::MakeTwo(int n) {
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

// A value never changes its type through this path: SetInteger on a key that holds a string stores
// nothing, returns no result and leaves the error set.
bool plistDict::StoreChecked(const QString &key, const QString &type, const QString &text) {
    if (CheckType(key, type) == 0)
        return false;
    StoreRaw(key, type, text);
    return true;
}

void plistDict::StoreRaw(const QString &key, const QString &type, const QString &text) {
    // The old type tells whether there is a child to drop, so this has to come before the new type
    // is set.
    if (IsContainer(types.Lookup(key)))
        DropChild(key);
    Settle(key);
    values.Set(key, text);
    types.Set(key, type);
    searched.Set(key, false);
}

QString plistDict::IntegerText(double number) {
    if (std::isnan(number))
        return QStringLiteral("0");
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
    const double r = std::round(number);
    // Casting a double outside the 64-bit range is undefined. The limit lies a little below 2^63,
    // about 9.223e18, and anything from there on, infinity included, becomes the largest value.
    if (r >= 9.2e18)
        return QString::number(std::numeric_limits<qint64>::max());
    if (r <= -9.2e18)
        return QString::number(std::numeric_limits<qint64>::min());
    return QString::number(static_cast<qint64>(r));
}

// Infinity and NaN come out as words, which ReadNumber later reads as 0.
QString plistDict::RealText(double number) {
    // Shortest text that reads back to the same number, never localised.
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

QString plistDict::DateText(const Ref<Date> &date) {
    // Converted to UTC first, as the closing Z says and as GetDate assumes. Fractions of a second
    // are lost.
    const QDateTime utc = date->ToQDateTime().toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    return QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) + QLatin1Char('-') +
           MakeTwo(d.month()) + QLatin1Char('-') + MakeTwo(d.day()) + QLatin1Char('T') +
           MakeTwo(t.hour()) + QLatin1Char(':') + MakeTwo(t.minute()) + QLatin1Char(':') +
           MakeTwo(t.second()) + QLatin1Char('Z');
}

void plistDict::SetString(const QString &key, const QString &text) {
    StoreChecked(key, QStringLiteral("string"), text);
}

// Takes a double, so whole numbers beyond 32 bits can be stored, although GetInteger returns an
// int.
void plistDict::SetInteger(const QString &key, double number) {
    StoreChecked(key, QStringLiteral("integer"), IntegerText(number));
}

void plistDict::SetDouble(const QString &key, double number) {
    StoreChecked(key, QStringLiteral("real"), RealText(number));
}

void plistDict::SetReal(const QString &key, double number) {
    SetDouble(key, number);
}

void plistDict::SetBoolean(const QString &key, bool flag) {
    StoreChecked(key, QStringLiteral("boolean"),
                 flag ? QStringLiteral("true") : QStringLiteral("false"));
    indexOf = -1;
}

void plistDict::SetDate(const QString &key, const Ref<Date> &date) {
    const QString text = DateText(date); // a nil date fails before anything is stored
    StoreChecked(key, QStringLiteral("date"), text);
}

// Skips the type check, so it replaces whatever the key held, including a container with its
// children.
void plistDict::SetData(const QString &key, const QString &text) {
    StoreRaw(key, QStringLiteral("data"), text);
}

QString plistDict::GetValue(const QString &key) {
    return GetValue(key, QString());
}

QString plistDict::GetValue(const QString &key, const QString &defaultValue) {
    // Reading a missing key creates it as a string holding the default.
    if (!Exists(key))
        SetString(key, defaultValue);
    if (rootClass)
        SetError(false, QString());
    // Plain values of any type are returned as their stored text. NewChild puts nothing into
    // values, so a container made by it reaches the error below and reads as empty.
    if (values.HasKey(key))
        return TypeOK(key) ? values.Lookup(key) : QString();
    SetError(true, QStringLiteral("Key ") + key + QStringLiteral(" does not exist"));
    return QString();
}

QString plistDict::GetString(const QString &key) {
    return GetValue(key, QString());
}
QString plistDict::GetString(const QString &key, const QString &defaultValue) {
    return GetValue(key, defaultValue);
}
// Returns the stored text of the data as it is; nothing is decoded.
QString plistDict::GetData(const QString &key) {
    return GetValue(key, QString());
}
QString plistDict::GetData(const QString &key, const QString &defaultValue) {
    return GetValue(key, defaultValue);
}

// What the number getters read once a default is in place: a container
// reads as 0 and a date as -1, each with the error set.
double plistDict::StoredNumber(const QString &key) {
    if (!TypeOK(key))
        return 0;
    if (Text::Equals(types.Lookup(key), QStringLiteral("date"))) {
        MismatchError(key, QStringLiteral("date"));
        return -1;
    }
    // The text decides, not the type: a string "12abc" gives 12, and a boolean "true" gives 0.
    return ReadNumber(GetValue(key));
}

int plistDict::GetInteger(const QString &key) {
    return GetInteger(key, 0);
}

int plistDict::GetInteger(const QString &key, int defaultValue) {
    // The default is stored as an integer and then read back like any other value, so the key
    // exists afterwards.
    if (!types.HasKey(key))
        SetInteger(key, defaultValue);
    return Text::ToInt32(StoredNumber(key));
}

double plistDict::GetDouble(const QString &key) {
    return GetDouble(key, 0);
}

double plistDict::GetDouble(const QString &key, double defaultValue) {
    if (!types.HasKey(key))
        SetDouble(key, defaultValue);
    return StoredNumber(key);
}

double plistDict::GetReal(const QString &key) {
    return GetReal(key, 0);
}

double plistDict::GetReal(const QString &key, double defaultValue) {
    return GetDouble(key, defaultValue);
}

bool plistDict::GetBoolean(const QString &key) {
    // Without a default of its own, a missing key is stored and returned as true.
    return GetBoolean(key, true);
}

bool plistDict::GetBoolean(const QString &key, bool defaultValue) {
    if (!types.HasKey(key))
        SetBoolean(key, defaultValue);
    const QString type = types.Lookup(key);
    // Nothing is converted: the integer 1 or the string "true" sets the error and gives false.
    if (!Text::Equals(type, QStringLiteral("boolean"))) {
        MismatchError(key, type);
        return false;
    }
    return Text::Equals(values.Lookup(key), QStringLiteral("true"));
}

Ref<Date> plistDict::GetDate(const QString &key) {
    return GetDate(key, MakeRef<Date>());
}

Ref<Date> plistDict::GetDate(const QString &key, const Ref<Date> &defaultValue) {
    if (!types.HasKey(key))
        SetDate(key, defaultValue);
    // A container gives a null reference, while text that cannot be read gives a new Date further
    // down. The stored type need not be a date, so a string in the right form is read as well.
    if (!TypeOK(key))
        return Ref<Date>();
    Ref<Date> result = MakeRef<Date>();
    const QString text = GetValue(key);

    // The stored fields are UTC: yyyy-mm-ddThh:mm:ssZ.
    const qsizetype t = text.indexOf(QLatin1Char('T'), 0, Qt::CaseInsensitive);
    const QString datePart = t < 0 ? text : text.left(t);
    QString timePart = t < 0 ? QString() : text.mid(t + 1);
    if (timePart.endsWith(QLatin1Char('Z'), Qt::CaseInsensitive))
        timePart.chop(1);
    const QStringList d = datePart.split(QLatin1Char('-'));
    // All three parts must be whole numbers that form a real day: day 30 of month 2 fails
    // QDate::isValid.
    bool ok = d.size() == 3;
    int year = 0, month = 0, day = 0;
    if (ok) {
        bool y = false, m = false, dd = false;
        year = d.at(0).trimmed().toInt(&y);
        month = d.at(1).trimmed().toInt(&m);
        day = d.at(2).trimmed().toInt(&dd);
        ok = y && m && dd && QDate::isValid(year, month, day);
    }
    QTime time(0, 0, 0);
    if (ok && !timePart.isEmpty()) {
        const QStringList f = timePart.split(QLatin1Char(':'));
        // Missing parts are empty texts and count as 0, so "07:30" means 07:30:00, and a value
        // without any time means midnight. Hour 24 is refused.
        const int hour = Text::ToInt32(ReadNumber(f.value(0)));
        const int minute = Text::ToInt32(ReadNumber(f.value(1)));
        const int second = Text::ToInt32(ReadNumber(f.value(2)));
        ok = QTime::isValid(hour, minute, second);
        if (ok)
            time = QTime(hour, minute, second);
    }
    if (!ok) {
        SetError(true, QStringLiteral("Could not create date object from ") + key +
                           QLatin1Char('(') + text + QLatin1Char(')'));
        return result;
    }
    *result = Date::FromQDateTime(QDateTime(QDate(year, month, day), time, Qt::UTC));
    return result;
}

// --- children, arrays, iteration ------------------------------------------

Ref<plistDict> plistDict::child(const QString &childName) {
    // Asking for a name that is missing adds a node, so even a read through child can change the
    // tree.
    int pos = ChildPosition(childName);
    if (pos > 0)
        return children.at(pos);
    AddChild(childName);
    pos = ChildPosition(childName);
    if (pos > 0) {
        // The caller has not said whether it wants a dictionary or an array, so the kind stays
        // open until Settle sees the first write.
        children.at(pos)->provisional = true;
        return children.at(pos);
    }
    // The name holds a plain value: a node of its own, in no tree, so that
    // the caller's reads find nothing and its writes change nothing.
    Ref<plistDict> detached = MakeRef<plistDict>();
    detached->Constructor();
    detached->name = childName;
    detached->rootClass = rootClass;
    return detached;
}

void plistDict::AddChild(const QString &key) {
    SetError(false, QString());
    // A key of any type blocks the call, plain values included; the existing entry is not touched.
    if (types.HasKey(key)) {
        SetError(true, QStringLiteral("Child exists: ") + key + QStringLiteral(" already exists"));
        return;
    }
    NewChild(key, false);
    searched.Set(key, false);
}

// False means that the key was taken, and callers must then not fill the child, since they would
// write into the older entry.
bool plistDict::AddArray(const QString &key) {
    SetError(false, QString());
    if (types.HasKey(key)) {
        SetError(true, QStringLiteral("Array exists: ") + key + QStringLiteral(" already exists"));
        return false;
    }
    NewChild(key, true);
    searched.Set(key, false);
    return true;
}

bool plistDict::CheckArray() {
    SetError(false, QString());
    // An append to an empty provisional node makes it an array, so child on a missing name can be
    // followed directly by AppendString.
    if (provisional && count() == 0)
        Settle(QStringLiteral("0"));
    if (isArray)
        return true;
    SetError(true, name + QStringLiteral(" is not an array"));
    return false;
}

void plistDict::AppendRaw(const QString &type, const QString &text) {
    if (!CheckArray())
        return;
    // The next number equals the count because the keys run from "0" without gaps: the fourth
    // element gets key "3", and indexOf keeps that position.
    indexOf = count();
    const QString key = QString::number(indexOf);
    types.Set(key, type);
    values.Set(key, text);
}

void plistDict::AppendInteger(int value) {
    AppendRaw(QStringLiteral("integer"), QString::number(value));
}

void plistDict::AppendBoolean(bool value) {
    AppendRaw(QStringLiteral("boolean"), value ? QStringLiteral("true") : QStringLiteral("false"));
}

void plistDict::AppendDouble(double value) {
    AppendRaw(QStringLiteral("real"), RealText(value));
}

void plistDict::AppendString(const QString &value) {
    AppendRaw(QStringLiteral("string"), value);
}

void plistDict::AppendData(const QString &value) {
    AppendRaw(QStringLiteral("data"), value);
}

void plistDict::AppendDate(const Ref<Date> &value) {
    // The text is made before the append, so a nil date fails with the array unchanged.
    const QString text = DateText(value);
    AppendRaw(QStringLiteral("date"), text);
}

void plistDict::AppendDict() {
    if (!CheckArray())
        return;
    indexOf = count();
    // The new node is empty; AppendWindow, for one, fetches it as element count() - 1 to fill it.
    NewChild(QString::number(indexOf), false);
}

void plistDict::AppendArray() {
    if (!CheckArray())
        return;
    indexOf = count();
    NewChild(QString::number(indexOf), true);
}

void plistDict::Remove(int position) {
    if (!CheckArray())
        return;
    const int n = count();
    if (position < 0 || position > n - 1) {
        SetError(true, QStringLiteral("Subscript out of range"));
        return;
    }
    const QString removed = QString::number(position);
    // The child has to go while its old number still names it; after the renumbering the next
    // element would carry that name.
    if (IsContainer(types.Lookup(removed)))
        DropChild(removed);

    // Rebuild the tables in their order, each later element one number
    // lower, so that the keys keep running "0", "1", ... in element order;
    // children and search marks move with their elements.
    plistTable<QString> newTypes, newValues;
    plistTable<bool> newSearched;
    for (int i = 0; i < types.Count(); ++i) {
        const QString key = types.KeyAt(i);
        // Removing position 1 of four elements skips key "1" and turns "2" into "1" and "3" into
        // "2". A key that is not a number gives -1 and is copied unchanged.
        const int number = ElementNumber(key);
        if (number == position)
            continue;
        const QString newKey = number > position ? QString::number(number - 1) : key;
        newTypes.Set(newKey, types.ValueAt(i));
        if (values.HasKey(key))
            newValues.Set(newKey, values.Lookup(key));
        if (searched.HasKey(key))
            newSearched.Set(newKey, searched.Lookup(key));
    }
    types = newTypes;
    values = newValues;
    searched = newSearched;
    // The child nodes follow the same numbering as the tables, and their own names change too,
    // because Settle uses the name to find the entry in the parent.
    for (int i = 1; i < childrenNames.size(); ++i) {
        const int number = ElementNumber(childrenNames.at(i));
        if (number > position) {
            childrenNames[i] = QString::number(number - 1);
            if (children[i])
                children[i]->name = childrenNames[i];
            childIndexValid = false;
        }
    }
}

void plistDict::Remove(const QString &keyOrPosition) {
    int position = 0;
    // Text that reads as a number is taken as an array position, even "+3". In a dictionary such a
    // key is refused by CheckArray and has to go through RemoveKey.
    if (ReadPosition(keyOrPosition, position)) {
        Remove(position);
        return;
    }
    RemoveKey(keyOrPosition);
}

// Does not renumber, so array elements belong to Remove: taking "0" out of three elements this way
// would make the next append write to key "2", which is still in use.
void plistDict::RemoveKey(const QString &key) {
    values.Remove(key);
    types.Remove(key);
    searched.Remove(key);
    DropChild(key);
}

// Starts a pass over the keys; eof is cleared here and not by the other moves, so a second pass
// has to begin with this call.
void plistDict::MoveFirst() {
    currentIndex = 0;
    eof = false;
}

void plistDict::MoveNext() {
    ++currentIndex;
    // Past the end the position wraps to 0, so a loop must test eof and not the key. With three
    // keys the third call sets it.
    if (currentIndex > count() - 1) {
        currentIndex = 0;
        eof = true;
    }
}

void plistDict::MoveLast() {
    // Gives -1 for an empty node, which CurrentKey catches. The eof flag stays as it was.
    currentIndex = count() - 1;
}

QString plistDict::CurrentKey() {
    // This also covers an empty node: after MoveFirst, 0 is greater than -1, so eof is set and the
    // key is empty. Keys removed during a pass can lead here too.
    if (currentIndex > count() - 1 || currentIndex < 0) {
        eof = true;
        currentIndex = 0;
        return QString();
    }
    return types.KeyAt(currentIndex);
}
