/*
 * Looks monsters up by id in the MONSTERS catalogue; find gives nullptr for an unknown id, and the
 * display functions replace that with the id itself or DARK.
 */
#include "data/monster_db.hpp"

#include "data/table_lookup.hpp"

namespace torlune::data {

const MonsterDef* MonsterDB::find(std::string_view monster_id) {
    return indexed_find<MONSTERS, &MonsterDef::id>(monster_id);
}

std::string MonsterDB::display_name(std::string_view monster_id) {
    const MonsterDef* def = find(monster_id);
    return std::string(def ? def->name : monster_id);
}

ElementType MonsterDB::display_element(std::string_view monster_id) {
    const MonsterDef* def = find(monster_id);
    return def ? def->element : ElementType::DARK;
}

}  // namespace torlune::data
