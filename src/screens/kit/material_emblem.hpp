#pragma once
// MaterialEmblem: the drawn stand-in of a material's picture while the picture does not ship. Each
// kind of material has its own look (a rough ore with its crystals, a smooth rune stone, a prism,
// a flask, a cluster of shards, a gold pouch, a chest ...) so materials are told apart at a glance
// on every screen that shows one. Radiant kinds are their plain kind, brighter and sparkling.
//
// `kind_of` reads a material id (the catalogue's ids, hero shards as "shard_<hero>"),
// `kind_of_art` a picture path as `EquipmentDB::material_art` gives it, and `kind_of_key` also the
// currencies that reward lists carry ("gold", "gems", "rubies", "stamina"). Anything else is
// `Unknown`, for which callers keep their own fallback (a material no table knows has no look).
//
//   if (auto kind = MaterialEmblem::kind_of(id); kind != MaterialKind::Unknown)
//     icon->make_child<MaterialEmblem>(kind)->set_rect(...);
#include <string_view>

#include "engine/math.hpp"
#include "ui/control.hpp"

namespace torlune::screens {

enum class MaterialKind {
  Unknown,
  Ore,           // torlite
  RadiantOre,    // torlite_radiant
  Stone,         // enchant_stone (Divezi)
  RadiantStone,  // divezi_radiant
  WipeCrystal,   // reforge_crystal
  Potion,        // exp_potion (Soul Power)
  AwakenShard,   // awaken_shard
  SoulFragment,  // soul_fragment
  SoulCrystal,   // soul_crystal
  HeroShard,     // shard_<hero>
  UnknownShard,  // a hero shard not yet revealed
  GoldPouch,     // gold_2000
  GoldChest,     // gold_10000
  Gold,
  Gems,
  Rubies,
  Stamina,
};

class MaterialEmblem : public ui::Control {
 public:
  explicit MaterialEmblem(MaterialKind kind);
  std::string_view type_name() const override { return "MaterialEmblem"; }
  MaterialKind kind() const { return _kind; }

  static MaterialKind kind_of(std::string_view item_id);
  static MaterialKind kind_of_art(std::string_view path);
  static MaterialKind kind_of_key(std::string_view key);
  // Draws the kind into the square centred in `box`; `alpha` fades the whole drawing. Unknown
  // draws a plain gold disc.
  static void draw(render::Canvas& canvas, MaterialKind kind, engine::Rect2 box, float alpha = 1);

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  MaterialKind _kind;
};

}  // namespace torlune::screens
