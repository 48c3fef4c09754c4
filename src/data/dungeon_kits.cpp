#include "data/dungeon_kits.hpp"

#include "data/table_lookup.hpp"

namespace torlune::data {

bool DungeonKits::has_kit(std::string_view monster_id) {
    return indexed_find<KITS, &Row::monster_id>(monster_id) != nullptr;
}

MonsterKit DungeonKits::skill(std::string_view monster_id, int slot) {
    for (const Row& row : KITS)
        if (row.monster_id == monster_id && row.slot == slot) return row.kit;
    return {};
}

double DungeonKits::total_time(std::string_view monster_id, int slot) {
    const MonsterKit kit = skill(monster_id, slot);
    return kit.empty() ? 1.0 : kit.total;
}

std::optional<DebuffKind> DungeonKits::debuff_kind(std::string_view name) {
    for (const DebuffName& entry : DEBUFF_KINDS)
        if (entry.name == name) return entry.kind;
    return std::nullopt;
}

std::string_view DungeonKits::debuff_name(DebuffKind kind) {
    for (const DebuffName& entry : DEBUFF_KINDS)
        if (entry.kind == kind) return entry.name;
    return {};
}

}  // namespace torlune::data
