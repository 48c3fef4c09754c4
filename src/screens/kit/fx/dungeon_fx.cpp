/*
 * Plays the sounds and effects of dungeon monsters: hits, casts and stat changes, coloured by
 * element. Each effect first looks for a picture strip and falls back to drawn shapes when there
 * is none. A strip's answer can be true without a node, which means that nothing more is to be
 * drawn. Effects hang on the unit's overlay anchor, except the titan's hit, which goes to the
 * field the unit stands in. That one runs through a replaceable static function.
 */
#include "screens/kit/fx/dungeon_fx.hpp"

#include <string>

#include "battle/battle_unit.hpp"
#include "screens/kit/fx/fx_recipes.hpp"
#include "screens/kit/overlay_draw.hpp"

namespace torlune::screens::fx {

namespace {

using K = SkillFx::Kind;
using E = data::ElementType;

engine::Node& host(battle::BattleUnit& unit) { return overlay::UnitAnchor::of(unit); }

void sound(battle::BattleUnit& unit, std::string_view name, double delay, double db) {
  // A unit that is leaving or has left the tree makes no sound.
  if (unit.is_queued_for_deletion() || !unit.is_inside_tree()) return;
  unit._sound_after(name, delay, db);
}

// With above at 0.75 and a size of 300 the centre moves up by 75, which leaves three quarters of
// the square over the point.
void default_titan_strip(const DungeonFx::TitanHit& h) {
  // The strip is a square centred on its position: lift it so `above` of it stands over the point.
  const Vec2 centre = h.at + Vec2{0, static_cast<float>(-(h.above - 0.5) * h.size)};
  const SkillFx::StripAnswer shown = SkillFx::spawn_strip(h.field, "titan_hit", centre, h.size, h.life);
  // The node can be null even when the strip counts as shown, so it is checked before it is
  // tinted.
  if (shown.node != nullptr) shown.node->set_modulate(h.tint);
}

}  // namespace

std::function<void(const DungeonFx::TitanHit&)> DungeonFx::titan_strip = default_titan_strip;

std::string_view DungeonFx::element_name(ElementType element) {
  switch (element) {
    case E::FIRE: return "fire";
    case E::WATER: return "water";
    case E::LIGHT: return "light";
    case E::EARTH: return "earth";
    case E::WIND: return "wind";
    default: return "dark";
  }
}

Color DungeonFx::color(ElementType element) {
  // One table for the battle's orbs and the effects (the recipe palette where one exists).
  const battle::Rgb c = battle::BattleUnit::dungeon_color(element);
  return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

DungeonFx::ElementType DungeonFx::element_of(std::string_view key) {
  // The reverse of element_name, found by comparing names. An unknown key gives NONE, but NONE
  // itself is named "dark", so going there and back turns it into DARK.
  for (E e : {E::FIRE, E::WATER, E::LIGHT, E::EARTH, E::WIND, E::DARK}) {
    if (element_name(e) == key) return e;
  }
  return E::NONE;
}

Color DungeonFx::lightened(Color c, double x) {
  // Moves each channel the share x of its way to 1: 0.5 with x at 0.2 becomes 0.6. Alpha is kept.
  const auto up = [x](float v) { return static_cast<float>(v + (1.0 - v) * x); };
  return {up(c.r), up(c.g), up(c.b), c.a};
}

void DungeonFx::_tint_last(engine::Node& unit, Color tint) {
  const auto& children = unit.get_children();
  if (children.empty()) return;
  // Relies on a new strip being the last child, so it has to be called right after spawning. The
  // kind check leaves any other effect alone.
  auto* last = dynamic_cast<SkillFx*>(children.back());
  if (last != nullptr && last->kind == K::STRIP) last->set_modulate(lightened(tint, 0.2));
}

// Tries the most specific picture first: the titan's own strip, the monster's strip for slots 2
// and 3, the element's strip for an area or a single target, and last the drawn shapes.
void DungeonFx::hit(battle::BattleUnit& target, ElementType element, int slot, std::string_view monster_id,
                    bool area) {
  const Color c = color(element);
  // Higher slots are louder: slot 1 plays at -12 dB, slot 3 at -8.
  sound(target, slot == 3 ? "tempest_impact" : "vow_impact", 0.0, -14.0 + 2.0 * slot);
  engine::Node* field = target.get_parent();
  // Without a parent or without the titan's picture the hit goes on to the general strips below.
  if (monster_id == TITAN_ID && field != nullptr && SkillFx::strip_picture("titan_hit")) {
    TitanHit h;
    h.field = field;
    h.at = target.position + Vec2{0, 8};
    h.size = slot == 3 ? 300 : 250;
    h.tint = c;
    if (titan_strip) titan_strip(h);
    return;
  }
  engine::Node& on = host(target);
  if ((slot == 2 || slot == 3) && !monster_id.empty()) {
    const std::string own = "boss_" + std::string(monster_id) + "_" + std::to_string(slot);
    if (SkillFx::spawn_strip(&on, own, anchor::FOOT, slot == 2 ? 200 : 235, 1.2, 0, true, false, 6.7)) return;
  }
  const std::string el(element_name(element));
  const bool shown = area ? bool(SkillFx::spawn_strip(&on, "mon_" + el + "_area", anchor::FOOT, 210, 1.1, 0, true,
                                                     false, 8))
                          : bool(SkillFx::spawn_strip(&on, "mon_" + el + "_hit", anchor::BODY, slot == 1 ? 150 : 175,
                                                     0.9, 0, false, false, 10));
  if (shown) return;
  // The burst grows with the slot: slot 3 lasts 0.49 and measures 64. The ring on the ground is
  // added from slot 2 on.
  SkillFx::spawn(&on, K::BURST, anchor::BODY, c, 0.25 + 0.08 * slot, 28 + 12 * slot);
  if (slot >= 2) SkillFx::spawn(&on, K::RING, anchor::GROUND, lightened(c, 0.25), 0.4, 36 + 8 * slot);
}

void DungeonFx::cast(battle::BattleUnit& unit, ElementType element, int slot) {
  const Color c = color(element);
  sound(unit, slot == 3 ? "tempest_cast" : "wind_haste", 0.05, -10.0 + slot);
  // A sprite that offers its own animations also gives its body centre, which is made relative to
  // the unit here; other units use the fixed centre.
  const bool own_centre = unit.visual_sprite != nullptr && unit.visual_sprite->offers_play_animation();
  const Vec2 centre = own_centre ? unit.get_body_center_global() - unit.position : SkillFx::BODY_CENTER;
  engine::Node& on = host(unit);
  const SkillFx::StripAnswer shown =
      SkillFx::spawn_strip(&on, "mon_gather", centre, 110 + 30 * slot, 0.8, 0, false, false, 10);
  if (shown) {
    // Only a strip made now is tinted: at quality 0 nothing was made, and an older strip keeps its colour.
    if (shown.node != nullptr) _tint_last(on, c);
    return;
  }
  SkillFx::spawn(&on, K::CONVERGE, anchor::BODY, c, 0.3 + 0.05 * slot, 44 + 14 * slot);
  SkillFx::spawn(&on, K::RING, anchor::GROUND, c, 0.45, 36 + 14 * slot, 0.1);
  if (slot == 3) SkillFx::spawn(&on, K::SWIRL, anchor::BODY, lightened(c, 0.3), 0.6, 70, 0.15);
}

void DungeonFx::stat_mod(battle::BattleUnit& unit, ElementType element) {
  engine::Node& on = host(unit);
  const SkillFx::StripAnswer shown = SkillFx::spawn_strip(&on, "mon_rise", {0, 4}, 130, 0.9, 0, true, false, 9);
  if (shown) {
    // As in cast, the tint is applied only when a strip was really made, since the last child
    // could otherwise be an older one.
    if (shown.node != nullptr) _tint_last(on, color(element));
    return;
  }
  SkillFx::spawn(&on, K::RISE, anchor::GROUND, color(element), 0.5, 24);
}

}  // namespace torlune::screens::fx
