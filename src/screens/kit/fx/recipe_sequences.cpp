// The recipe book's entry: rows by name, and the effects that are sequences rather than one row:
// Aiden's guard strip softness, guard link and dash streak; Lumi's painted gale blade; Stella's
// star links and field of stars; Orrin's and the Rift Warden's chain bolts; Varek's finishing
// split; Nerissa's staggered glacier; the Golem's and Shieldbearer's picture-dependent marks;
// and the generic monster effects by element and slot.
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_unit.hpp"
#include "core/rng.hpp"
#include "data/formation.hpp"
#include "screens/kit/fx/dungeon_fx.hpp"
#include "screens/kit/fx/recipe_book.hpp"
#include "screens/kit/fx/recipe_rows.hpp"
#include "screens/kit/overlay_draw.hpp"

namespace torlune::screens::fx {

using battle::BattleUnit;
using battle::FxArgs;
using namespace rows;

namespace rows {
constexpr RecipeKind AEGIS_LINK_ALLY_K[] = {
    {K::RING, GROUND, AEGIS_COLOR, 0.55, 40, 0.7},
    {K::RISE, GROUND, AEGIS_COLOR, 0.8, 30, 0.7},
};
const Recipe AEGIS_LINK_ON_ALLY{
    "aegis_link", {}, RecipeStrip{.name = "aiden_aegis", .at = {0, -53}, .size = 170, .life = 1.1, .delay = 0.6, .fps = 7.3},
    AEGIS_LINK_ALLY_K};
constexpr RecipeKind CONSTELLATION_LINK_K[] = {
    {K::BURST, BODY, STAR_BLUE, 0.35, 34, 0.15},
    {K::RING, GROUND, STAR_COLOR, 0.4, 30, 0.15},
};
const Recipe CONSTELLATION_LINK_ON_TARGET{
    "constellation_link", {}, RecipeStrip{.name = "stella_bolt", .at = BODY, .size = 110, .life = 0.8, .delay = 0.15},
    CONSTELLATION_LINK_K};
}  // namespace rows

namespace {

// Field-space numbers of the sequences.
constexpr float FIELD_RIGHT_BEYOND = 1280.0f, FIELD_LEFT_BEYOND = -130.0f;
constexpr double STAR_X_PLAYER[2] = {740, 1085}, STAR_X_ENEMY[2] = {67, 412};
constexpr double STAR_Y_BOTTOM = 528;

engine::Node* host(BattleUnit& unit) { return &overlay::UnitAnchor::of(unit); }

// A run on the unit the effect sits on: the flag tells an enemy caster (the slashes' mirroring),
// the unit's side tells a target of the player's team.
RecipeRun run_on(BattleUnit& unit, const FxArgs& a) {
  RecipeRun run;
  run.parent = host(unit);
  run.sound_from = &unit;
  run.caster_enemy = a.flag;
  run.target_player = unit.is_player_team;
  return run;
}

void sound(BattleUnit& unit, std::string_view name, double delay, double db) {
  if (unit.is_queued_for_deletion() || !unit.is_inside_tree()) return;
  unit._sound_after(name, delay, db);
}

// The body centre of a unit in field space: its figure's, or its position plus the body point.
Vec2 body_centre(const BattleUnit& unit) {
  if (unit.visual_sprite != nullptr && unit.visual_sprite->offers_play_animation()) return unit.get_body_center_global();
  return unit.position + SkillFx::BODY_CENTER;
}

// The row with its strip's alpha replaced (the guard strips soften over a pictured dome).
void play_with_alpha(const Recipe& row, const RecipeRun& run, double alpha) {
  Recipe copy = row;
  if (copy.strip) copy.strip->alpha = alpha;
  play_recipe(copy, run);
}

// The row with every delay (sound, strip, kinds) moved later by `shift`.
void play_shifted(const Recipe& row, const RecipeRun& run, double shift) {
  Recipe copy = row;
  std::vector<RecipeKind> kinds(row.kinds.begin(), row.kinds.end());
  for (RecipeKind& k : kinds) k.delay += shift;
  copy.kinds = kinds;
  if (copy.sound) copy.sound->delay += shift;
  if (copy.strip) copy.strip->delay += shift;
  play_recipe(copy, run);
}

// --- the sequences --------------------------------------------------------------------------

void aegis_cast(BattleUnit& unit, const FxArgs& a) {
  if (const Recipe* row = find_recipe("aegis_cast")) play_with_alpha(*row, run_on(unit, a), SkillFx::_cast_softness());
}

void aegis_link(BattleUnit& caster, const FxArgs& a) {
  sound(caster, "aegis_link", 0.45, -8);
  BattleUnit* ally = a.other;
  if (!BattleUnit::exists(ally)) return;
  SkillFx::spawn(host(caster), K::BEAM, BODY, AEGIS_COLOR, 0.6, 0, 0.45, ally->position - caster.position);
  RecipeRun on_ally{host(*ally)};
  play_with_alpha(AEGIS_LINK_ON_ALLY, on_ally, SkillFx::_cast_softness());
}

void vow_dash(BattleUnit& caster, const FxArgs& a) {
  sound(caster, "vow_dash", 0.08, -8);
  SkillFx::spawn(caster.get_parent(), K::STREAK, a.from, GOLD_COLOR, 0.32, 0, 0.08, a.to - a.from);
}

void gale_cast_painted(BattleUnit& caster, const FxArgs& a) {
  const float side = caster.is_player_team ? 1.0f : -1.0f;
  const Vec2 start_a = BODY + Vec2{30 * side, 0}, start_b = BODY + Vec2{20 * side, 12};
  const float edge_x = (caster.is_player_team ? FIELD_RIGHT_BEYOND : FIELD_LEFT_BEYOND) - caster.position.x;
  const Vec2 edge{edge_x, a.to.y};
  const std::array<RecipeKind, 4> kinds{{
      {K::GLOWRINGS, GROUND, WIND_COLOR, 0.7, 46, 0.1, {}, true},
      {K::NOTES, GROUND, BREEZE_COLOR, 0.9, 34, 0.15, {}, true},
      {K::CRESCENT, start_a, WIND_COLOR, 0.8, 96, 0.38, edge - start_a},
      {K::CRESCENT, start_b, BREEZE_COLOR, 0.8, 70, 0.5, edge - start_b + Vec2{0, 14}},
  }};
  const Recipe row{"gale_cast_painted", RecipeSound{"gale_cast", 0.1, -8},
                   RecipeStrip{.name = "lumi_gale_blade", .at = start_a, .size = 190, .life = 0.7, .delay = 0.25,
                               .mirror = Mirror::caster_enemy, .fps = 12, .travel = edge - start_a},
                   kinds};
  RecipeRun run = run_on(caster, a);
  run.caster_enemy = !caster.is_player_team;
  play_recipe(row, run);
}

void constellation_link(BattleUnit& first, const FxArgs& a) {
  BattleUnit* second = a.other;
  if (!BattleUnit::exists(&first) || !BattleUnit::exists(second)) return;
  SkillFx::spawn(host(first), K::BEAM, BODY, STAR_COLOR, 0.45, 0, 0.05, second->position - first.position);
  play_recipe(CONSTELLATION_LINK_ON_TARGET, RecipeRun{host(*second)});
}

void starfall_field(BattleUnit& caster, const FxArgs& a) {
  engine::Node* field = caster.get_parent();
  if (field == nullptr || field->is_queued_for_deletion()) return;
  const double* xr = caster.is_player_team ? STAR_X_PLAYER : STAR_X_ENEMY;
  double x0 = xr[0], x1 = xr[1];
  const double y0 = data::Formation::battle_top_y - 6, y1 = STAR_Y_BOTTOM;
  const battle::UnitList foes = caster._living_enemies();
  if (!foes.empty()) {
    double sum = 0;
    for (const BattleUnit* u : foes) sum += u->position.x;
    const double mean = sum / static_cast<double>(foes.size());
    if (mean < x0 || mean > x1) {
      const double half = (x1 - x0) / 2;
      x0 = mean - half;
      x1 = mean + half;
    }
  }
  sound(caster, "tempest_impact", 0.2, -7);
  // The spots are drawn from the process's own source, never the fight's: the field is only shown.
  core::Rng& rng = core::Rng::process();
  for (int v = 0; v < a.count; ++v) {
    for (int k = 0; k < 4; ++k) {
      const Vec2 spot{static_cast<float>(rng.randf_range(x0, x1)), static_cast<float>(rng.randf_range(y0, y1))};
      const double wait = v * a.interval + k * 0.04;
      if (!SkillFx::spawn_strip(field, "stella_starfall", spot, 230, 0.95, wait, true, false, 9)) {
        SkillFx::spawn(field, K::BURST, spot + Vec2{0, -20}, STAR_COLOR, 0.5, 50, wait + 0.3);
      }
    }
    if (v % 2 == 0) sound(caster, "gale_impact", v * a.interval + 0.3, -12);
  }
}

// The chain casts: the converging sparks (Orrin) or the gather strip (the warden), then, while the
// target exists, a bolt strip flown to its body centre, else a drawn chain.
void chain_cast(BattleUnit& caster, BattleUnit* target, Vec2 start, bool warden, bool behind) {
  sound(caster, "aegis_link", 0.2, -8);
  engine::Node* on = host(caster);
  if (warden) {
    if (!SkillFx::spawn_strip(on, "rift_gather", start, 130, 0.6, 0, false, false, 13)) {
      SkillFx::spawn(on, K::CONVERGE, start, RIFT_GLOW_COLOR, 0.3, 60);
    }
  } else {
    SkillFx::spawn(on, K::CONVERGE, start, RIFT_GLOW_COLOR, 0.3, 60);
  }
  if (!BattleUnit::exists(target)) return;
  const Vec2 travel = body_centre(*target) - caster.position - start;
  const bool shown = warden ? bool(SkillFx::spawn_strip(on, "rift_warden_chain_bolt", start, 280, 0.35, 0.3, false,
                                                        travel.x < 0, 12, travel))
                            : bool(SkillFx::spawn_strip(on, "orrin_chain_bolt", start, 220, 0.3, 0.15, false,
                                                        travel.x < 0, 12, travel));
  if (shown) return;
  if (behind) {
    // Made directly so that it runs behind the warden's figure; the quality rule never drops a chain.
    auto chain = SkillFx::make(K::CHAIN, start, RIFT_COLOR, 0.8, 0, 0.3, travel);
    chain->draw_behind = true;
    if (!on->is_queued_for_deletion()) on->add_child(std::move(chain));
  } else {
    SkillFx::spawn(on, K::CHAIN, start, RIFT_COLOR, 0.8, 0, 0.3, travel);
  }
}

void orrin_chain_cast(BattleUnit& caster, const FxArgs& a) { chain_cast(caster, a.other, a.from, false, false); }

// The battle's only call of the warden's chains draws them behind its figure.
void rift_chains_cast(BattleUnit& caster, const FxArgs& a) { chain_cast(caster, a.other, a.from, true, true); }

void root_split_impact(BattleUnit& target, const FxArgs& a) {
  const Recipe* row = a.flag ? &ROOT_SPLIT_FINISHER : find_recipe("root_split_impact");
  RecipeRun run = run_on(target, a);
  run.caster_enemy = false;
  if (row != nullptr) play_recipe(*row, run);
}

void nerissa_glacier_impact(BattleUnit& target, const FxArgs& a) {
  if (const Recipe* row = find_recipe("nerissa_glacier_impact")) play_shifted(*row, run_on(target, a), a.delay);
}

void rock_hide_guard(BattleUnit& golem, const FxArgs& a) {
  Recipe row = ROCK_HIDE_GUARD;
  // With a guard picture the cast already showed the guard: only the sound remains.
  if (SkillFx::strip_picture("stone_guard")) row.kinds = {};
  play_recipe(row, run_on(golem, a));
}

void bulwark_taunt(BattleUnit& hero, const FxArgs& a) {
  // The taunt overlay shows its picture when one exists; the ring stands in only without it.
  if (SkillFx::cached_picture("assets/effects/status/taunt.png")) return;
  play_recipe(BULWARK_TAUNT, run_on(hero, a));
}

void dungeon_cast(BattleUnit& unit, const FxArgs& a) { DungeonFx::cast(unit, DungeonFx::element_of(a.element), a.slot); }

void dungeon_hit(BattleUnit& unit, const FxArgs& a) {
  DungeonFx::hit(unit, DungeonFx::element_of(a.element), a.slot, a.monster_id, a.flag);
}

void dungeon_stat_mod(BattleUnit& unit, const FxArgs& a) { DungeonFx::stat_mod(unit, DungeonFx::element_of(a.element)); }

using Sequence = void (*)(BattleUnit&, const FxArgs&);

const std::map<std::string_view, Sequence, std::less<>>& sequences() {
  static const std::map<std::string_view, Sequence, std::less<>> s = {
      {"aegis_cast", aegis_cast},
      {"aegis_link", aegis_link},
      {"vow_dash", vow_dash},
      {"gale_cast_painted", gale_cast_painted},
      {"constellation_link", constellation_link},
      {"starfall_field", starfall_field},
      {"orrin_chain_cast", orrin_chain_cast},
      {"rift_chains_cast", rift_chains_cast},
      {"root_split_impact", root_split_impact},
      {"nerissa_glacier_impact", nerissa_glacier_impact},
      {"rock_hide_guard", rock_hide_guard},
      {"bulwark_taunt", bulwark_taunt},
      {"dungeon_cast", dungeon_cast},
      {"dungeon_hit", dungeon_hit},
      {"dungeon_stat_mod", dungeon_stat_mod},
  };
  return s;
}

void ensure_registered() {
  static const bool once = [] {
    register_recipes(hero_recipe_rows());
    register_recipes(monster_recipe_rows());
    return true;
  }();
  (void)once;
}

}  // namespace

bool knows_recipe(std::string_view name) {
  ensure_registered();
  return sequences().count(name) > 0 || find_recipe(name) != nullptr;
}

std::vector<std::string_view> recipe_names() {
  ensure_registered();
  std::vector<std::string_view> out;
  for (const auto& [name, fn] : sequences()) out.push_back(name);
  for (std::span<const Recipe> rows : {hero_recipe_rows(), monster_recipe_rows()}) {
    for (const Recipe& r : rows) {
      if (std::find(out.begin(), out.end(), r.name) == out.end()) out.push_back(r.name);
    }
  }
  return out;
}

bool play_skill_recipe(std::string_view name, const FxArgs& args) {
  ensure_registered();
  if (args.unit == nullptr || args.unit->is_queued_for_deletion()) return knows_recipe(name);
  if (auto it = sequences().find(name); it != sequences().end()) {
    it->second(*args.unit, args);
    return true;
  }
  const Recipe* row = find_recipe(name);
  if (row == nullptr) return false;
  play_recipe(*row, run_on(*args.unit, args));
  return true;
}

}  // namespace torlune::screens::fx
