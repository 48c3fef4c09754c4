#pragma once
// Lookup of a row in a constant table by one of its text fields.
#include <span>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace torlune::data {

// The first row whose `field` equals `key`, or nullptr.
template <class Row>
const Row* find_by(std::span<const Row> rows, std::string_view Row::*field, std::string_view key) {
    for (const Row& row : rows)
        if (row.*field == key) return &row;
    return nullptr;
}

// The same answers as find_by from a hashed index of the table, for tables looked up often.
// The tables are constant, so one index built on first use stays right for the whole run.
template <class Row>
class RowIndex {
public:
    RowIndex(std::span<const Row> rows, std::string_view Row::*field) {
        _rows.reserve(rows.size());
        for (const Row& row : rows) _rows.emplace(row.*field, &row);  // a repeated key keeps its first row
    }

    const Row* find(std::string_view key) const {
        auto it = _rows.find(key);
        return it == _rows.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string_view, const Row*> _rows;
};

// find_by over one of the program's constant tables through its own index (made on first use):
// indexed_find<MonsterDB::MONSTERS, &MonsterDef::id>(id).
template <const auto& Table, auto Field>
const auto* indexed_find(std::string_view key) {
    using Row = std::remove_const_t<typename std::remove_cvref_t<decltype(Table)>::element_type>;
    static const RowIndex<Row> index(Table, Field);
    return index.find(key);
}

}  // namespace torlune::data
