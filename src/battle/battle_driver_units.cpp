// Unit construction: the numbers every hero and monster fights with, its node, visual, bars and
// registration with the turn loop.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>

#include "battle/battle_driver.hpp"
#include "battle/hero_identity.hpp"
#include "battle/kit_registry.hpp"
#include "battle/story_waves.hpp"
#include "battle/turn_manager.hpp"
#include "core/text_util.hpp"
#include "data/equipment_db.hpp"
#include "data/monster_db.hpp"
#include "data/monster_rules.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::battle {
namespace {

using data::StageDB;
using data::TeamRoster;

// Rounds before the cast, since the cast alone would drop the fraction.
int rounded(double v) { return static_cast<int>(core::round_half_away(v)); }

// Matches the lower-case key exactly. Any other text, the empty one included, gives no element,
// and the caller then keeps the element it already has.
std::optional<data::ElementType> element_from_key(std::string_view key) {
  if (key == "fire") return data::ElementType::FIRE;
  if (key == "water") return data::ElementType::WATER;
  if (key == "wind") return data::ElementType::WIND;
  if (key == "earth") return data::ElementType::EARTH;
  if (key == "light") return data::ElementType::LIGHT;
  if (key == "dark") return data::ElementType::DARK;
  return std::nullopt;
}

// The seven secondary statistics, from the hero model's or the monster rules' block.
template <class Stats>
void take_secondary(data::HeroData& data, const Stats& s) {
  data.base_crit = s.crit;
  data.base_crit_resis = s.crit_resis;
  data.base_crit_def = s.crit_def;
  // The source blocks call accuracy `hit` and evasion `free`. The template binds by member name,
  // so a stats type passed in must offer all seven names read here.
  data.base_accuracy = s.hit;
  data.base_evasion = s.free;
  data.base_debuff_acc = s.debuff_hit;
  data.base_debuff_resis = s.debuff_resis;
}

// The catalogue record's own numbers over the secondary step's: critical defence, accuracy and
// evasion only when the record has them; debuff accuracy and resistance (10 without) plus the hard
// fight's bonus; ATK percent and penetration (0 without).
void take_record_numbers(data::HeroData& data, const data::MonsterDef& def, double debuff_bonus) {
  // An absent value leaves what the earlier secondary step wrote, so this has to run after
  // apply_secondary_stats.
  if (def.crit_def) data.base_crit_def = *def.crit_def;
  if (def.accuracy) data.base_accuracy = *def.accuracy;
  if (def.evasion) data.base_evasion = *def.evasion;
  // The bonus is added to the default as well: a record without debuff accuracy and a bonus of 15
  // gives 25.
  data.base_debuff_acc = def.debuff_acc.value_or(10.0) + debuff_bonus;
  data.base_debuff_resis = def.debuff_resis.value_or(10.0) + debuff_bonus;
  data.base_atk_pct = def.atk_pct.value_or(0.0);
  data.base_penetration = def.penetration.value_or(0.0);
}

// What the constant hero tables hold for one of the eleven heroes, read once per row, with the
// row's texts made once for every unit of the hero.
struct RowFacts {
  // May be null; build_hero checks it before reading the base values.
  const data::HeroDetails* details = nullptr;
  bool has_points = false;
  bool has_role = false;
  std::string node_name;
  data::HeroText display_name, skill_1, skill_2, skill_3;
};

// The table is built on the first call and then kept for the whole run. The row must be a
// reference to an element of HeroIdentity::ROWS, not a copy, because its index is taken from its
// address.
const RowFacts& facts_of(const HeroIdentityRow& row) {
  static const auto facts = [] {
    std::array<RowFacts, HeroIdentity::ROWS.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
      const std::string_view id = HeroIdentity::ROWS[i].hero_id;
      const HeroIdentityRow& row = HeroIdentity::ROWS[i];
      out[i] = {TeamRoster::details(id), TeamRoster::points_row(id) != nullptr, !TeamRoster::role_key(id).empty(),
                HeroIdentity::node_name(row.display_name), data::HeroText::permanent(row.display_name),
                data::HeroText::permanent(row.skill_1), data::HeroText::permanent(row.skill_2),
                data::HeroText::permanent(row.skill_3)};
    }
    return out;
  }();
  return facts[static_cast<std::size_t>(&row - HeroIdentity::ROWS.data())];
}

// A hero's numbers at a level follow from the constant stat tables and the simulator's
// multiplier alone, so each (hero, level) is worked out once (again when the multiplier moves).
struct LevelNumbers {
  // The multiplier these numbers were worked out with; level_numbers compares it with the current
  // one to tell whether the entry is still good.
  double sim_mult = 1.0;
  data::StatBlock stats;
  data::SecondaryStats secondary;
};

// The returned reference points into the cache. Adding other entries leaves it valid, but the
// clear below does not, so callers read what they need at once instead of keeping it.
const LevelNumbers& level_numbers(const HeroIdentityRow& row, int level) {
  static std::unordered_map<std::uint64_t, LevelNumbers> kept;
  constexpr std::size_t KEPT_LIMIT = 4096;  // far above 11 heroes times every level
  const auto index = static_cast<std::uint64_t>(&row - HeroIdentity::ROWS.data());
  // The hero's index fills the upper 32 bits and the level the lower 32: index 2 at level 60 gives
  // 2 * 2^32 + 60. Going through the 32-bit unsigned type keeps a negative level from spilling
  // into the index.
  const std::uint64_t key = (index << 32) | static_cast<std::uint32_t>(level);
  auto found = kept.find(key);
  // Comparing the bits makes the check exact, and a NaN multiplier still matches itself instead of
  // forcing new work on every call.
  if (found != kept.end() && std::bit_cast<std::uint64_t>(found->second.sim_mult) ==
                                 std::bit_cast<std::uint64_t>(TeamRoster::sim_mult)) {
    return found->second;
  }
  // Only a new key can make the map grow, so an entry with an outdated multiplier is overwritten
  // in place without emptying the rest.
  if (found == kept.end() && kept.size() >= KEPT_LIMIT) kept.clear();
  LevelNumbers& numbers = kept[key];
  numbers.sim_mult = TeamRoster::sim_mult;
  numbers.stats = TeamRoster::stats_at(row.hero_id, level);
  numbers.secondary = TeamRoster::secondary(row.hero_id, level);
  return numbers;
}

}  // namespace

engine::Vec2 BattleDriver::get_slot_position(bool is_player, FormationRow row, FormationLane lane) {
  // A slot for which the formation has no position falls back to a default Vec2.
  return data::Formation::slot_position(data::Formation::DEFAULT_KEY, !is_player, row, lane).value_or(engine::Vec2{});
}

// Ids with a role key take all seven numbers from the roster at this level. The others get fixed
// values that ignore the level, and their critical rate and critical resistance are not touched,
// so the caller sets those two first.
void BattleDriver::apply_secondary_stats(data::HeroData& data, int level) {
  data.base_crit_def = 10.0;
  if (!TeamRoster::role_key(data.hero_id).empty()) {
    take_secondary(data, TeamRoster::secondary(data.hero_id, level));
    return;
  }
  data.base_accuracy = MONSTER_HIT;
  data.base_evasion = 5.0;
  data.base_debuff_acc = 10.0;
  data.base_debuff_resis = 10.0;
}

// Both unit builders call this last: the kit is chosen from the unit itself, and the turn loop
// should receive it with record, visual and bars in place.
void BattleDriver::_register(BattleUnit* unit) {
  unit->set_process(false);  // a unit does nothing per frame: the frame loop skips it
  unit->kit = KitRegistry::for_unit(*unit);
  // A unit with rules of its own reads its row of the action-time table directly.
  if (unit->known() == KnownUnit::other) {
    // The times of actions 1, 2 and 3 are worked out once here and stored beside the unit.
    _action_times.push_back({unit, {action_time(*unit, 1), action_time(*unit, 2), action_time(*unit, 3)}});
  }
  _tm->register_unit(unit);
}

// Builds a hero for either side. The numbers go through base values, level, bonuses and gear in
// that order, and only the finished record is handed to the unit. A name without an identity row
// still works, using the numbers in the request. The returned pointer does not own the unit; the
// driver does, as its parent node.
BattleUnit* BattleDriver::build_hero(const HeroSpec& wanted) {
  const HeroIdentityRow* identity = HeroIdentity::by_display_name(wanted.display_name);
  const RowFacts* facts = identity != nullptr ? &facts_of(*identity) : nullptr;
  data::HeroData data;
  // 1. Identity (the row's display name is the one asked for).
  if (identity != nullptr) {
    data.hero_id = std::string(identity->hero_id);
    data.role = identity->role;
    data.skill_1_name = facts->skill_1;
    data.skill_2_name = facts->skill_2;
    data.skill_2_max_cd = identity->skill_2_cd;
    data.skill_3_name = facts->skill_3;
    data.skill_3_max_cd = identity->skill_3_cd;
    data.hero_name = facts->display_name;
  } else {
    data.hero_name = wanted.display_name;
  }
  // The element comes from the request even when the hero has an identity row.
  data.element = wanted.element;

  // 2. Base values.
  int hp = wanted.hp, atk = wanted.atk, def = wanted.def, spd = wanted.spd;
  double spd_frac = 0.0;
  // Magical defence is carried as a share of physical defence, so that it follows every later
  // change to `def`. A hero with 50 physical and 40 magical defence has 0.8.
  double m_def_ratio = 0.8;
  const bool has_points = facts != nullptr && facts->has_points;
  if (const data::HeroDetails* details = facts != nullptr ? facts->details : nullptr;
      details != nullptr && has_points) {
    hp = details->hp;
    atk = details->atk;
    def = details->def;
    spd = details->spd;
    // The lower bound of 1 avoids dividing by a defence of zero.
    m_def_ratio = details->m_def / static_cast<double>(std::max(1, details->def));
  }

  // 3. Shown level and copy.
  const bool leveled = wanted.player_side || wanted.loadout != nullptr;
  // An opponent without a loadout keeps level 1 on its bar and skips steps 4 and 5, although its
  // secondary statistics may be read at level 10 further down.
  int level = 1;
  const CopyInfo* owned_copy = nullptr;  // the line-up copy the hero fights as
  // The first source that applies wins: the request's loadout, then the lab's level, then the
  // player's line-up copy.
  if (wanted.loadout != nullptr) {
    data.copy_id = wanted.loadout->owner();
    level = wanted.loadout->level;
  } else if (wanted.player_side && _lab) {
    data.copy_id.clear();
    level = _lab_hero_level;
  } else if (wanted.player_side) {
    // The copy chosen for this hero goes before the one whose key is the plain hero id.
    const LineUpCopy* chosen = _copy_of_hero(data.hero_id);
    const LineUpCopy* copy = chosen != nullptr ? chosen : _copy_by_key(data.hero_id);
    // A copy that is not owned counts as no copy: the hero then fights at the stage's recommended
    // level, without a copy id and without that copy's skill-ups.
    if (copy != nullptr && copy->info.owned) {
      owned_copy = &copy->info;
      data.copy_id = copy->key;
      level = copy->info.level;
    } else {
      data.copy_id.clear();
      level = StageDB::recommended_level(stage_id);
    }
  }

  if (leveled) {
    // 4. Level statistics.
    if (has_points) {
      const data::StatBlock& s = level_numbers(*identity, level).stats;
      hp = rounded(s.hp);
      // One attack number is carried from here on, the larger of the two. Step 6 decides whether
      // it also fills the magical attack.
      atk = rounded(std::max(s.p_atk, s.m_atk));
      def = rounded(s.p_def);
      spd = rounded(s.spd);
      // The remainder keeps the exact speed beside the whole one and can be negative: 104.6 is
      // stored as 105 and -0.4, 104.3 as 104 and 0.3.
      spd_frac = s.spd - spd;
      m_def_ratio = s.m_def / std::max(1.0, s.p_def);
    } else {
      // Without a points row one factor scales health, attack and defence; speed stays as
      // requested.
      const double f = TeamRoster::level_factor(level);
      hp = rounded(hp * f);
      atk = rounded(atk * f);
      def = rounded(def * f);
    }
    // 5. Team and guild bonuses.
    hp = rounded(hp * (1.0 + _team_bonus.hp / 100.0));
    atk = rounded(atk * (1.0 + _team_bonus.atk / 100.0));
    // The team bonus is in percent while the guild bonus is a fraction, and each step is rounded
    // before the next. Health 1000 with a team bonus of 10 becomes 1100, and a guild bonus of 0.05
    // then makes it 1155.
    if (_guild_bonus > 0.0) {
      hp = rounded(hp * (1.0 + _guild_bonus));
      atk = rounded(atk * (1.0 + _guild_bonus));
    }
  }

  // 6. The record.
  const bool magic_attack = wanted.ranged || data.hero_id == "orrin";
  data.base_max_hp = hp;
  data.base_p_atk = atk;
  // Physical attack is filled for every hero; the magical one stays 0 unless the hero is ranged or
  // is the one named above.
  data.base_m_atk = magic_attack ? atk : 0;
  data.base_p_def = def;
  // The cast drops the fraction here, unlike the rounding used for the other numbers: 97 * 0.8 =
  // 77.6 gives 77.
  data.base_m_def = static_cast<int>(def * m_def_ratio);
  // Starting values for heroes without a role; a hero with a role has them replaced by the
  // roster's a few lines below.
  data.base_crit = 15.0;
  data.base_crit_resis = 5.0;
  if (facts != nullptr && facts->has_role) {
    data.base_crit_def = 10.0;
    // An opponent that has no level of its own reads its secondary statistics at level 10, not at
    // the 1 its bar shows.
    take_secondary(data, level_numbers(*identity, leveled ? level : 10).secondary);
  } else {
    apply_secondary_stats(data, leveled ? level : 10);
  }
  data.base_spd = spd;
  data.base_spd_frac = spd_frac;
  // Follows the identity's own flag, independently of the ranged test that filled the magical
  // attack.
  data.damage_type = identity != nullptr && identity->magical ? data::DamageType::MAGICAL : data::DamageType::PHYSICAL;

  // 7. Gear.
  if (wanted.loadout != nullptr) {
    // Gear comes after the levels and bonuses, so those percentages do not multiply it, and before
    // setup_unit, which takes the record away. An opponent without a loadout gets no gear.
    data::EquipmentDB::apply_gear(data, wanted.loadout->items);
  } else if (wanted.player_side && !_gear.empty()) {
    data::EquipmentDB::apply_gear(data, _gear);
  }

  // 8. The unit.
  auto made = std::make_unique<BattleUnit>(_ctx, facts != nullptr ? facts->node_name
                                                                   : HeroIdentity::node_name(wanted.display_name));
  // Taken before ownership moves to the tree; the object itself stays where it is, so the pointer
  // remains usable afterwards.
  BattleUnit* unit = made.get();
  unit->is_player_team = wanted.player_side;
  unit->is_ranged = wanted.ranged;
  unit->set_grid_position(wanted.row, wanted.lane);
  unit->position = get_slot_position(wanted.player_side, wanted.row, wanted.lane);
  unit->update_depth();
  add_child(std::move(made));
  // The record is moved into the unit, so later steps read unit->hero_data and not `data`.
  unit->setup_unit(std::move(data));

  // 9. Skill-ups.
  if (wanted.loadout != nullptr) {
    // A loadout's skill-ups go before the owned copy's. With neither, the unit keeps the ones it
    // was set up with.
    unit->skill_up_levels = wanted.loadout->ups;
  } else if (owned_copy != nullptr) {
    unit->skill_up_levels = owned_copy->skill_ups;
  }

  // 10-11. Visual and bars (nothing in headless runs).
  if (identity != nullptr) {
    unit->visual_sprite = _services->attach_visual(*unit, identity->scene, 1.0);
  } else {
    unit->create_placeholder_visual();  // a sample opponent has no visual scene
  }
  // Opponents are mirrored to face the player's side. The pointer is tested because a unit can be
  // left without a visual.
  if (unit->visual_sprite != nullptr && !wanted.player_side) unit->visual_sprite->set_mirrored(true);
  _ctx.fx->bind_overhead(*unit, {identity != nullptr ? HERO_BAR_OFFSET : OTHER_BAR_OFFSET, level, true});

  // 12. The first fall below 35% makes a hero say its "hurt" line.
  if (wanted.player_side && _ctx.fx->shows_words()) {
    // The flag is shared through a pointer, so every copy of the handler sees the same one and the
    // line can be said only once per unit, even if the hero is healed and falls again.
    auto said = std::make_shared<bool>(false);
    unit->hp_changed.connect(this, [this, unit, said](int current, int max) {
      // A blow that takes health straight to 0 says nothing. With a share of 0.35 and a maximum of
      // 1000, 349 triggers the line and 350 does not.
      if (*said || current <= 0 || current >= HURT_LINE_SHARE * max) return;
      *said = true;
      const std::string line = TeamRoster::voice_line(unit->hero_data.hero_id, "hurt");
      // The flag is already set at this point, so a hero without a "hurt" line is not looked up
      // again on later hits.
      if (!line.empty()) _ctx.fx->say(*unit, line, HURT_LINE_SECONDS);
    });
  }

  // 13. Registration.
  _register(unit);
  return unit;
}

namespace {
// Stands in when no wave is set and for the lab dummy, so the preparation code can take a wave by
// reference without a null test.
const PreparedWave NO_WAVE;
}

// Builds by catalogue id for the current wave. A positive lab level replaces the wave's level both
// for the numbers and on the bar. An id without a definition still gives a unit, named after the
// id and without a visual.
BattleUnit* BattleDriver::build_monster(std::string_view monster_id, FormationRow row, FormationLane lane) {
  const PreparedWave& wave = _wave != nullptr ? *_wave : NO_WAVE;
  const PreparedMonster prepared =
      _prepare_record(monster_id, data::MonsterDB::find(monster_id), wave, wave_index, _lab_monster_level);
  return _make_monster(monster_id, prepared.record, prepared.def, _lab_monster_level > 0 ? _lab_monster_level : wave.level,
                       row, lane);
}

// As build_monster, but with the caller's definition instead of a lookup. The definition is used
// by address and has to live until the call returns.
BattleUnit* BattleDriver::build_monster_from(const data::MonsterDef& def, FormationRow row, FormationLane lane) {
  const PreparedWave& wave = _wave != nullptr ? *_wave : NO_WAVE;
  const PreparedMonster prepared = _prepare_record(def.id, &def, wave, wave_index, _lab_monster_level);
  return _make_monster(def.id, prepared.record, &def, _lab_monster_level > 0 ? _lab_monster_level : wave.level, row,
                       lane);
}

BattleUnit* BattleDriver::_build_lab_dummy(bool player_side) {
  // A rift imp at the dummy's level with rule statistics and a share of 1, of the dummy's
  // element, with its basic attack alone named.
  data::MonsterDef dummy = *data::MonsterDB::find(LAB_DUMMY_ID);
  // The changes are made on a local copy of the record, so the catalogue entry keeps its own name,
  // element and skills.
  dummy.name = "Dummy";
  dummy.element = _lab->dummy_element;
  dummy.skill_2 = {};
  dummy.skill_3 = {};
  // A level of at least 1 is needed for more than display: _prepare_record takes 0 or less as "no
  // lab level" and would turn to the wave's level and the stage's rules.
  const int level = std::max(1, _lab->dummy_level);
  const PreparedMonster prepared = _prepare_record(dummy.id, &dummy, NO_WAVE, 0, level);
  BattleUnit* unit = _make_monster(dummy.id, prepared.record, &dummy, level, FormationRow::FRONT, FormationLane::MID,
                                   player_side);
  // Replaces the numbered name that _make_monster gave the node, so the dummy can be found under a
  // fixed one.
  unit->set_name(std::string(LAB_DUMMY_NODE));
  unit->lab_dummy = true;
  return unit;
}

// Uses the wave and index it is given, not the driver's current ones, and makes no unit, so a wave
// can be prepared ahead of its turn. The 0 means no lab level.
PreparedMonster BattleDriver::_prepare_monster(std::string_view monster_id, const PreparedWave& wave, int index) const {
  return _prepare_record(monster_id, data::MonsterDB::find(monster_id), wave, index, 0);
}

// Works out a monster's record without creating a node or changing the driver; _make_monster turns
// the result into a unit. With no definition only the id and name are filled, and the numbers keep
// the record's defaults.
PreparedMonster BattleDriver::_prepare_record(std::string_view monster_id, const data::MonsterDef* def,
                                              const PreparedWave& wave, int index, int lab_level) const {
  PreparedMonster out;
  out.def = def;
  data::HeroData& data = out.record;
  data.hero_id = std::string(monster_id);
  const bool world_boss_fight = _mode == BattleMode::world_boss;
  const int level = lab_level > 0 ? lab_level : wave.level;
  // A lab level always brings the monster rules in. Otherwise a stage must be active and the rules
  // must cover this monster in it. Without a definition they never apply.
  const bool rules_apply =
      def != nullptr && (lab_level > 0 || (_stage_active && data::MonsterRules::applies(stage_id, monster_id)));
  if (def != nullptr) {
    // 1. Identity.
    data.hero_name = data::HeroText::interned(def->name);
    data.role = def->role;
    data.element = def->element;
    if (world_boss_fight && monster_id == WORLD_BOSS_ID) {
      // A missing or unknown element in the mode's settings leaves the catalogue's element in
      // place.
      if (auto e = element_from_key(StageDB::dungeon.element.value_or(""))) data.element = *e;
    }
    // 4. The monster rules give every number where they apply; 2-3. else the catalogue
    // statistics scaled by the stage.
    if (rules_apply) {
      // In the lab the monster counts with a full share of 1. In a stage its numbers also depend
      // on the wave's unit list and its own index in that list, so a wrong index would give it
      // another unit's numbers.
      const data::MonsterRules::UnitStats s =
          lab_level > 0 ? data::MonsterRules::unit_stats_at_share(stage_id, monster_id, level, 1.0)
                        : data::MonsterRules::unit_stats(stage_id, monster_id, wave.wave.units, index, level);
      data.base_max_hp = static_cast<int>(s.hp);
      data.base_p_atk = static_cast<int>(s.p_atk);
      data.base_m_atk = static_cast<int>(s.m_atk);
      data.base_p_def = static_cast<int>(s.p_def);
      data.base_m_def = static_cast<int>(s.m_def);
      data.base_spd = static_cast<int>(s.spd);
      data.base_spd_frac = s.spd_frac;
      take_secondary(data, s);
      // The rules' numbers are final: the record's ATK percent and penetration are not added to
      // them.
      data.base_atk_pct = 0.0;
      data.base_penetration = 0.0;
    } else {
      const data::StageDB::FallbackStats f = StageDB::fallback_stats(stage_id, monster_id);
      // The dungeon settings are shared state, so the multiplier is read only when this stage
      // really is a dungeon.
      const double mode_mult = StageDB::is_dungeon(stage_id) ? StageDB::dungeon.stat_mult.value_or(1.0) : 1.0;
      data.base_max_hp = static_cast<int>(f.hp);
      data.base_p_atk = static_cast<int>(f.atk);
      data.base_m_atk = def->magic ? data.base_p_atk : 0;
      data.base_p_def = static_cast<int>(f.p_def);
      data.base_m_def = static_cast<int>(f.m_def);
      data.base_crit = 15.0;
      data.base_crit_resis = 5.0;
      // Order matters from here: fixed values first, then the record's own numbers over them, and
      // the dungeon multiplier last so that it scales the result of both.
      apply_secondary_stats(data);
      take_record_numbers(data, *def, f.debuff_bonus);
      data.base_spd = def->spd;
      // Health, attack and defence are left out of this step, as are ATK percent and penetration.
      // With a multiplier of 1.2 a speed of 95 becomes 114 and a critical rate of 15 becomes 18.
      if (mode_mult != 1.0) {
        data.base_spd = rounded(data.base_spd * mode_mult);
        for (double* v : {&data.base_crit, &data.base_crit_resis, &data.base_crit_def, &data.base_accuracy,
                          &data.base_evasion, &data.base_debuff_acc, &data.base_debuff_resis}) {
          *v *= mode_mult;
        }
      }
    }
    // 6. Damage type and skills.
    data.damage_type = def->magic ? data::DamageType::MAGICAL : data::DamageType::PHYSICAL;
    data.skill_1_name = data::HeroText::interned(def->skill_1);
    data.skill_2_name = data::HeroText::interned(def->skill_2);
    // The name stays empty for a monster without a third skill.
    data.skill_3_name = def->has_skill_3() ? data::HeroText::interned(def->skill_3) : data::HeroText();
    data.skill_2_max_cd = def->skill_2_cd;
    data.skill_3_max_cd = def->skill_3_cd;
  } else {
    data.hero_name = std::string(monster_id);
  }
  return out;
}

// Turns a prepared record into a unit in the tree. The record is only read, so a prepared wave
// keeps its numbers; what the world boss mode changes goes into a copy. As in build_hero, the
// driver owns the result.
BattleUnit* BattleDriver::_make_monster(std::string_view monster_id, const data::HeroData& data,
                                        const data::MonsterDef* def, int level, FormationRow row, FormationLane lane,
                                        bool player_side) {
  const bool world_boss_fight = _mode == BattleMode::world_boss;
  // 5. The world boss cannot be killed: its health is the mode's, its bleeds count from its own.
  int dot_base = 0;
  std::optional<data::HeroData> boss;  // the record as the world boss fights with it
  if (world_boss_fight) {
    boss.emplace(data);
    // Saved before the next lines replace the health, because damage over time on the boss is
    // based on the catalogue-side value and not on the mode's.
    dot_base = boss->base_max_hp;
    const std::int64_t boss_hp = StageDB::dungeon.boss_hp.value_or(WORLD_BOSS_HP);
    // Health is kept as an int, so the 64-bit setting is limited first: 3000000000 becomes
    // 2147483647, and zero or less becomes 1.
    boss->base_max_hp = static_cast<int>(std::clamp<std::int64_t>(boss_hp, 1, std::numeric_limits<int>::max()));
    // At least 1, even when a small multiplier rounds the attack down to 0.
    boss->base_p_atk = std::max(1, rounded(boss->base_p_atk * StageDB::dungeon.atk_mult.value_or(1.0)));
    if (def != nullptr && def->magic) boss->base_m_atk = boss->base_p_atk;
  }

  // 7. The unit.
  char number[24];
  // The node's number is the size of the enemy squad at this moment: with three enemies already in
  // it the name ends in _3. The buffer has room for the 20 digits of the largest 64-bit count.
  const auto written = std::to_chars(number, number + sizeof number, enemy_squad.size()).ptr;
  std::string name;
  name.reserve(monster_id.size() + 1 + static_cast<std::size_t>(written - number));
  name.append(monster_id).append(1, '_').append(number, written);
  auto made = std::make_unique<BattleUnit>(_ctx, std::move(name));
  BattleUnit* unit = made.get();
  unit->is_player_team = player_side;
  unit->is_ranged = def != nullptr && def->ranged;
  unit->set_grid_position(row, lane);
  unit->position = get_slot_position(player_side, row, lane);
  unit->update_depth();
  add_child(std::move(made));
  unit->setup_unit(boss ? *boss : data);

  // 8. World boss marks.
  if (world_boss_fight) {
    // Set after setup_unit, which receives only the record and knows nothing of this base.
    unit->dot_hp_base = dot_base;
    StatusData immunity;
    immunity.chance = 1.0;
    // A permanent immunity to crowd control at full chance, with no unit as its source.
    unit->apply_status(Kind::CC_IMMUNE, StatusSet::PERMANENT, immunity, nullptr);
  }
  // 9. Skill 3 at start.
  if (def != nullptr) unit->skill_3_current_cd = def->skill_3_start();

  // 10-11. Visual and bars.
  if (def != nullptr) {
    const double boost = world_boss_fight ? StageDB::dungeon.boss_scale.value_or(1.0) : 1.0;
    // The visual has to be attached before the bars are bound, because _monster_bar_offset
    // measures the picture.
    unit->visual_sprite = _services->attach_visual(*unit, def->scene, boost);
    if (unit->visual_sprite != nullptr && !player_side) unit->visual_sprite->set_mirrored(true);
  }
  // The last value is false for the world boss's id alone; other monsters in that mode still get
  // true.
  _ctx.fx->bind_overhead(*unit, {_monster_bar_offset(*unit), level, monster_id != WORLD_BOSS_ID});

  // 12. Registration.
  _register(unit);
  return unit;
}

// Prefers the measured top of the picture, then the catalogue's height, then the general offset.
// The horizontal offset is the heroes' in every case.
engine::Vec2 BattleDriver::_monster_bar_offset(const BattleUnit& monster) {
  if (monster.visual_sprite != nullptr) {
    if (const std::optional<double> top = monster.visual_sprite->painted_top()) {
      // The top is a height above the unit's origin, so the sign is turned: a taller picture gives
      // a more negative y, with the gap added on top.
      return {HERO_BAR_OFFSET.x, static_cast<float>(-(*top + PAINTED_BAR_GAP))};
    }
  }
  // Looks the id up again instead of using the definition the unit was built from, so a definition
  // whose id is not in the catalogue ends with the general offset.
  const data::MonsterDef* def = data::MonsterDB::find(monster.hero_data.hero_id);
  return {HERO_BAR_OFFSET.x, def != nullptr ? static_cast<float>(def->hp_bar_y) : OTHER_BAR_OFFSET.y};
}

}  // namespace torlune::battle
