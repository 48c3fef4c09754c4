#pragma once
// The material texts of the items page and the shops: the line that says what each material is
// for and a short description, each in English and Thai. The names come from the game's item
// names.
#include <string>
#include <string_view>

namespace torlune::screens::items {

struct MaterialText {
  std::string_view id;
  std::string_view use_en, use_th;
  std::string_view info_en, info_th;
};

// The entry of a material id, null for one the page does not know.
const MaterialText* material_text(std::string_view id);
// The player name of a material in the current language, else the id itself.
std::string material_name(std::string_view id);
// The name of an item of the player's item map: a hero shard ("shard_<hero>") as "%s Shard" with
// the hero's name (its id when unknown), any other id as its material name.
std::string item_name(const std::string& id);

}  // namespace torlune::screens::items
