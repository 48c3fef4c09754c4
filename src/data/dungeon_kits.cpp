/*
 * Answers questions about a monster's skills from an index built once over the kit table, and
 * translates status kinds to names and back. `has_kit`, `skill` and, through it, `total_time`
 * share that index.
 */
#include "data/dungeon_kits.hpp"

#include <unordered_map>
#include <vector>

namespace torlune::data {
namespace {

// Each monster's rows in table order, gathered once (the table is constant): a turn's lookup
// then reads a monster's few rows instead of the whole table.
const std::vector<const DungeonKits::Row*>* rows_of(std::string_view monster_id) {
    // Built on the first lookup. Its keys are views and its values pointers into KITS, so the
    // table must outlive it and its rows must not move.
    static const auto by_monster = [] {
        std::unordered_map<std::string_view, std::vector<const DungeonKits::Row*>> rows;
        for (const DungeonKits::Row& row : DungeonKits::KITS) rows[row.monster_id].push_back(&row);
        return rows;
    }();
    auto it = by_monster.find(monster_id);
    return it == by_monster.end() ? nullptr : &it->second;
}

}  // namespace

bool DungeonKits::has_kit(std::string_view monster_id) { return rows_of(monster_id) != nullptr; }

MonsterKit DungeonKits::skill(std::string_view monster_id, int slot) {
    if (const auto* rows = rows_of(monster_id)) {
        // If a slot were listed twice, the earlier row would win.
        for (const Row* row : *rows)
            if (row->slot == slot) return row->kit;
    }
    return {};
}

double DungeonKits::total_time(std::string_view monster_id, int slot) {
    const MonsterKit kit = skill(monster_id, slot);
    return kit.empty() ? 1.0 : kit.total;
}

std::optional<DebuffKind> DungeonKits::debuff_kind(std::string_view name) {
    for (const DebuffName& entry : DEBUFF_KINDS)
        if (entry.name == name) return entry.kind;
    // An unknown name gives no kind rather than a default one.
    return std::nullopt;
}

std::string_view DungeonKits::debuff_name(DebuffKind kind) {
    for (const DebuffName& entry : DEBUFF_KINDS)
        if (entry.kind == kind) return entry.name;
    return {};
}

}  // namespace torlune::data
