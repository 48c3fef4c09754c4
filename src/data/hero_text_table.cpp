// Stories, skill descriptions, passive descriptions and voice lines of the heroes.
#include "data/hero_tables.hpp"

namespace torlune::data::tables {
namespace {
constexpr TextRow TEXTS[1] = {{}};
}  // namespace

const std::span<const TextRow> TEXT_ROWS{TEXTS, 0};

}  // namespace torlune::data::tables
