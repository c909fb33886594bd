/*
 * Carries values between callers and the settings' globals. Every write goes through one path: the
 * value is converted to the type of the row's global, compared with what it holds, and stored only
 * when different. Assign then tells the listeners, while the other writers stay quiet, and
 * AssignFromFile first holds the value within bounds. A set of row addresses remembers which
 * settings hold a file's value, so callers must pass the rows of Rows() themselves, not copies.
 */
#include "core/settings/SettingsRegistry.h"

#include "core/settings/ZuvuroLogic.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"

#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace SettingsRegistry {

namespace {

int AsInt(const Value &v) {
    if (auto b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    if (auto i = std::get_if<int>(&v))
        return *i;
    if (auto c = std::get_if<Color>(&v))
        return int(c->ToInteger());
    return Text::IntVal(std::get<QString>(v));
}

// The value as the row's global holds it.
Value Converted(const Row &row, const Value &value) {
    // Value, Variable and Type list their four types in the same order, so equal indexes mean that
    // the value already has the global's type. A type added to one must take the same position in
    // the others.
    if (value.index() == row.variable.index())
        return value;
    switch (row.type()) {
    case Type::Boolean:
        if (auto s = std::get_if<QString>(&value))
            return ZuvuroLogic::Str2B(*s);
        return AsInt(value) != 0;
    case Type::Integer:
        return AsInt(value);
    case Type::Text:
        return QString::number(AsInt(value));
    case Type::Colour:
        return Color::FromInteger(quint32(AsInt(value)));
    }
    return value;
}

Notices::Board<QString> &Board() {
    static Notices::Board<QString> board;
    return board;
}

void Notify(const QString &name) {
    Board().Tell(name);
}

// The settings whose value a file gave and nobody has made the program's.
QSet<const Row *> &FromFile() {
    static QSet<const Row *> rows;
    return rows;
}

bool Store(const Row &row, const Value &value) {
    const Value v = Converted(row, value);
    return std::visit(
        [&](auto *global) {
            using T = std::remove_pointer_t<decltype(global)>;
            // Converted has given v the global's type, so this get finds its alternative.
            const T &next = std::get<T>(v);
            if (*global == next)
                return false;
            *global = next;
            return true;
        },
        row.variable);
}

} // namespace

Value Current(const Row &row) {
    return std::visit([](auto *global) { return Value(*global); }, row.variable);
}

Value DefaultOf(const Row &row) {
    if (row.computedDefault)
        return row.computedDefault();
    return row.defaultValue;
}

const Row *Find(QAnyStringView name) {
    static const QHash<QString, const Row *> byName = [] {
        QHash<QString, const Row *> map;
        for (const Row &row : Rows())
            map.insert(row.name, &row);
        return map;
    }();
    return byName.value(name.toString(), nullptr);
}

const Row &Named(QAnyStringView name) {
    if (const Row *row = Find(name))
        return *row;
    throw NilObjectException(QStringLiteral("no setting ") + name.toString());
}

bool Assign(const Row &row, const Value &value) {
    const bool changed = Store(row, value);
    // The file mark goes before the telling, so a listener that asks OriginOf already sees
    // Program. Assigning an equal value does neither: the mark stays and nobody is told.
    if (changed) {
        FromFile().remove(&row);
        Notify(row.name);
    }
    return changed;
}

void Retell(const Row &row) {
    Notify(row.name);
}

void AnnounceReload() {
    Notify(QString::fromLatin1(Reloaded));
}

bool AssignQuietly(const Row &row, const Value &value) {
    const bool changed = Store(row, value);
    if (changed)
        FromFile().remove(&row);
    return changed;
}

void AssignDefaults(Defaults group) {
    for (const Row &row : Rows())
        if (row.defaults == group) {
            // The answer of Store is ignored, because the file mark must go even when the file's
            // value equals the default.
            Store(row, DefaultOf(row));
            FromFile().remove(&row);
        }
}

Value Bounded(const Row &row, const Value &value) {
    if (!row.bounds)
        return value;
    const Value v = Converted(row, value);
    const Row::Bounds b = *row.bounds;
    if (auto i = std::get_if<int>(&v))
        return std::clamp(*i, b.lowest, b.highest);
    if (auto s = std::get_if<QString>(&v)) {
        // A text that is a plain number within the bounds stays as written.
        static const QRegularExpression plain(QStringLiteral("^[+-]?[0-9]+$"));
        const int n = Text::IntVal(*s);
        // With bounds 0 to 240, "012" stays "012", "300" becomes "240", and "12 frames" becomes
        // "12" because it is not a plain number.
        if (plain.match(s->trimmed()).hasMatch() && n >= b.lowest && n <= b.highest)
            return v;
        return QString::number(std::clamp(n, b.lowest, b.highest));
    }
    return v;
}

bool AssignFromFile(const Row &row, const Value &value) {
    const Value v = Converted(row, value);
    const Value within = Bounded(row, v);
    if (within != v)
        qInfo().noquote() << "Vignora: setting" << row.name << "read as" << StoredText(v)
                          << "is beyond what the program offers; it is" << StoredText(within);
    const bool changed = Store(row, within);
    // Marked even when nothing changed: a file's value that equals the one held still counts as
    // the file's.
    FromFile().insert(&row);
    return changed;
}

Origin OriginOf(const Row &row) {
    return FromFile().contains(&row) ? Origin::File : Origin::Program;
}

void Accept(const Row &row) {
    FromFile().remove(&row);
}

QString StoredText(const Value &value) {
    if (auto b = std::get_if<bool>(&value))
        return ZuvuroLogic::B2Str(*b);
    if (auto s = std::get_if<QString>(&value))
        return *s;
    return QString::number(AsInt(value));
}

Subscription Listen(Listener listener) {
    return Board().Listen(std::move(listener));
}

} // namespace SettingsRegistry
