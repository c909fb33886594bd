/*
 * Flattens the settings registry into one row per stored resource, which the set's writer and
 * reader both walk. Build expands each colour into three rows and sorts them by place; Rows hands
 * out the one resulting table.
 */
#include "persistence/SettingsSetTable.h"

#include "core/settings/SettingsRegistry.h"

#include <algorithm>

namespace SettingsSetTable {

namespace {

using SettingsRegistry::Type;

void *TargetOf(const SettingsRegistry::Row &setting) {
    return std::visit([](auto *global) -> void * { return global; }, setting.variable);
}

Form FormOf(Type type) {
    switch (type) {
    case Type::Integer:
        return Form::Integer;
    case Type::Boolean:
        return Form::Boolean;
    default:
        return Form::Text;
    }
}

// Where the writer adds a resource: by id, 1111 coming right after 111.
double WriterPlace(int id) {
    // Being a double, 111.5 falls between 111 and 112, which no whole number could.
    return id == 1111 ? 111.5 : id;
}

std::vector<Row> Build() {
    std::vector<Row> rows;
    for (const SettingsRegistry::Row &s : SettingsRegistry::Rows()) {
        if (!s.InSet())
            continue;
        const bool byDefault = s.defaults == SettingsRegistry::Defaults::Gallery;
        const auto add = [&](const SettingsRegistry::SetResource &r, Form form) {
            // The row keeps the address of s, so the registry's rows must stay in place as long as
            // this table is used.
            rows.push_back({r.id, r.name, form, TargetOf(s), s.emptyReadsAs, byDefault, &s});
        };
        if (s.type() == Type::Colour) {
            add(s.set[0], Form::Red);
            add(s.set[1], Form::Green);
            add(s.set[2], Form::Blue);
        } else {
            add(s.set[0], FormOf(s.type()));
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return WriterPlace(a.Id) < WriterPlace(b.Id);
    });
    return rows;
}

} // namespace

const std::vector<Row> &Rows() {
    // Built on the first call and kept, so references to it stay valid.
    static const std::vector<Row> rows = Build();
    return rows;
}

} // namespace SettingsSetTable
