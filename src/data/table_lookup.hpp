#pragma once
// Lookup of a row in a constant table by one of its text fields.
#include <span>
#include <string_view>

namespace torlune::data {

// The first row whose `field` equals `key`, or nullptr.
template <class Row>
const Row* find_by(std::span<const Row> rows, std::string_view Row::*field, std::string_view key) {
    for (const Row& row : rows)
        if (row.*field == key) return &row;
    return nullptr;
}

}  // namespace torlune::data
