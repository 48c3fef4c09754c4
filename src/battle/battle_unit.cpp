/*
 * Runs one fighter through a battle: set-up from a hero record, turn start and end, damage,
 * healing, statuses and death. Incoming hits pass through take_damage, which may share them with a
 * guardian, and then through _apply_damage_direct, which rolls the hit and works through
 * reductions, shields and hit points; damage over time and reflections take the shorter path of
 * take_true_damage. A unit finds its allies and enemies among its parent's children, through one
 * roster shared by all units. The context supplies the random numbers, the current actor that
 * healing is credited to, and the sinks for sound and effects. Set-up has to come before the row
 * passives, which need the record.
 */
#include "battle/battle_unit.hpp"

#include "data/skill_up.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "battle/damage_math.hpp"
#include "core/rng.hpp"
#include "core/text_util.hpp"
#include "data/chapter_standard.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::battle {
namespace {

using data::ChapterStandard;

constexpr Rgb SKIP_WORD_COLOR{1.0, 0.9, 0.4};
constexpr Rgb ABSORB_COLOR{0.6, 0.85, 1.0};
constexpr Rgb WAKE_COLOR{1.0, 1.0, 1.0};
constexpr Rgb REFUSED_COLOR{0.8, 0.85, 0.9};
constexpr Rgb RESIST_COLOR{0.75, 0.8, 0.9};
constexpr Rgb CLEANSE_COLOR{0.7, 1.0, 0.8};
constexpr Rgb LOWERING_COLOR{1.0, 0.45, 0.4};
constexpr Rgb RAISING_COLOR{0.5, 1.0, 0.6};

int rounded(double v) { return static_cast<int>(core::round_half_away(v)); }

// An unknown reason comes back unchanged, as a view of the caller's own text, so it lives no
// longer than that text.
std::string_view skip_word(std::string_view reason) {
  if (reason == "stun") return "STUN";
  if (reason == "freeze") return "FREEZE";
  if (reason == "sleep") return "SLEEP";
  if (reason == "fear") return "FEAR";
  return reason;
}

// The tint flashed over the figure and the colour of the popped-up number. Flash parts may exceed
// 1 to brighten the figure.
struct TrueDamageLook {
  Rgb flash;
  Rgb word;
};

TrueDamageLook true_damage_look(std::string_view kind) {
  if (kind == "BLD") return {{2.5, 0.3, 0.3}, {0.95, 0.25, 0.25}};
  if (kind == "PSN") return {{0.6, 2.0, 0.5}, {0.55, 0.9, 0.3}};
  if (kind == "BRN") return {{2.6, 1.3, 0.3}, {1.0, 0.55, 0.15}};
  if (kind == "reflect") return {{1.8, 1.8, 2.4}, {0.95, 0.65, 0.95}};
  return {{2.5, 0.3, 0.3}, {1.0, 0.55, 0.3}};
}

// The sound a newly applied status makes (empty: none).
std::string_view status_sound(Kind kind, bool lowers) {
  switch (kind) {
    case Kind::STUN:
    case Kind::FEAR:
    case Kind::SLEEP: return "st_stun";
    case Kind::FREEZE: return "st_freeze";
    case Kind::SILENCE: return "st_silence";
    case Kind::POISON: return "st_poison";
    case Kind::BLEED: return "st_bleed";
    case Kind::BURN: return "st_burn";
    case Kind::REGEN:
    case Kind::SHIELD:
    case Kind::DAMAGE_REDUCTION:
    case Kind::IMMORTAL:
    case Kind::GUARDIAN: return "st_buff";
    // A stat change that lowers something makes no sound; only a raising one does.
    case Kind::STAT_MOD: return lowers ? std::string_view() : std::string_view("st_buff");
    default: return {};
  }
}

// One row-wide passive. is_pct says how the amount is added, not what it measures: Eldrin's
// regeneration is a share of max HP, yet it is added flat to a stat that is itself a share.
// chapter_scaled amounts are multiplied by the chapter factor when applied.
struct RowPassive {
  KnownUnit hero;
  std::string_view entry_id;
  StatList stats;
  double amount;
  bool is_pct;
  bool chapter_scaled;
};

// By the id the unit was set up with (its `KnownUnit`).
const RowPassive* row_passive_of(KnownUnit hero) {
  static const RowPassive ROWS[] = {
      {KnownUnit::aiden, "row_aura", {Stat::p_def, Stat::m_def}, BattleUnit::ROW_AURA_DEF_PCT, true, false},
      {KnownUnit::lumi, "passive_lumi", {Stat::spd}, BattleUnit::PASSIVE_LUMI_SPD_PCT, true, false},
      {KnownUnit::stella, "passive_stella", {Stat::p_atk, Stat::m_atk}, BattleUnit::PASSIVE_STELLA_ATK_PCT, true, false},
      {KnownUnit::nerissa, "passive_nerissa", {Stat::debuff_acc}, BattleUnit::PASSIVE_NERISSA_DEBUFF_HIT, false, true},
      {KnownUnit::varek, "passive_varek", {Stat::max_hp}, BattleUnit::PASSIVE_VAREK_HP_PCT, true, false},
      {KnownUnit::sylvara, "passive_sylvara", {Stat::crit}, BattleUnit::PASSIVE_SYLVARA_CRIT, false, true},
      {KnownUnit::orrin, "passive_orrin", {Stat::debuff_resis}, BattleUnit::PASSIVE_ORRIN_RESIS, false, true},
      {KnownUnit::raina, "passive_raina", {Stat::heal_received_bonus}, BattleUnit::PASSIVE_RAINA_HEAL_PCT, false, false},
      {KnownUnit::mira, "passive_mira", {Stat::shield_received_bonus}, BattleUnit::PASSIVE_MIRA_SHIELD_PCT, false, false},
      {KnownUnit::eldrin, "passive_eldrin", {Stat::passive_regen_pct}, BattleUnit::PASSIVE_ELDRIN_REGEN_PCT, false, false},
  };
  if (hero == KnownUnit::other) return nullptr;
  for (const RowPassive& r : ROWS) {
    if (r.hero == hero) return &r;
  }
  // Reached by known units without a row passive, such as vesper and the monsters.
  return nullptr;
}

// Null for a null pointer and for stats that do not belong to a BattleUnit, so callers need just
// one check.
BattleUnit* as_unit(CombatStats* s) { return dynamic_cast<BattleUnit*>(s); }

// In the order of `KnownUnit`, after `other`.
constexpr std::string_view KNOWN_UNIT_IDS[] = {
    "aiden",    "lumi",         "stella",           "nerissa",      "varek",
    "eldrin",   "mira",         "vesper",           "sylvara",      "orrin",
    "raina",    "rift_imp",     "cursed_bunny",     "cursed_gale_hawk", "cursed_spore",
    "rift_shieldbearer", "rift_phantom", "cursed_stone_golem", "rift_warden",
};
// Catches an id added to only one of the two lists. It compares the count alone, so two swapped
// ids would pass: keep the order by hand, with rift_warden last.
static_assert(std::size(KNOWN_UNIT_IDS) == static_cast<size_t>(KnownUnit::rift_warden));

}  // namespace

// Turns an id into its enum value. For "mira" the group of length 4 holds lumi (index 1) and mira
// (index 6); the second matches, and 6 + 1 gives the value, because `other` takes the place before
// the first id.
KnownUnit known_unit(std::string_view unit_id) {
  // The ids by length, grouped once: an id is compared only with the few of its own length.
  constexpr std::size_t LONGEST = 24;
  struct Group {
    std::array<std::uint8_t, std::size(KNOWN_UNIT_IDS)> index{};
    std::size_t count = 0;
  };
  // A longer id would index past the end of by_length, so the build stops here until LONGEST is
  // raised.
  static_assert([] {
    for (std::string_view id : KNOWN_UNIT_IDS) {
      if (id.size() > LONGEST) return false;
    }
    return true;
  }());
  static const std::array<Group, LONGEST + 1> by_length = [] {
    std::array<Group, LONGEST + 1> out{};
    for (std::size_t i = 0; i < std::size(KNOWN_UNIT_IDS); ++i) {
      Group& g = out[KNOWN_UNIT_IDS[i].size()];
      g.index[g.count++] = static_cast<std::uint8_t>(i);
    }
    return out;
  }();
  // Has to come before the lookup, since by_length ends at LONGEST.
  if (unit_id.size() > LONGEST) return KnownUnit::other;
  const Group& g = by_length[unit_id.size()];
  for (std::size_t k = 0; k < g.count; ++k) {
    if (KNOWN_UNIT_IDS[g.index[k]] == unit_id) return static_cast<KnownUnit>(g.index[k] + 1);
  }
  return KnownUnit::other;
}

BattleUnit::BattleUnit(BattleContext& context, std::string name)
    : engine::Node(std::move(name)), _ctx(&context) {
  _statuses.emplace(this, context.rng, static_cast<StatusSet::Listener*>(this));
}

// The record is only stored here; the unit gets its numbers when it enters the tree.
BattleUnit::BattleUnit(BattleContext& context, data::HeroData record, std::string name)
    : BattleUnit(context, std::move(name)) {
  _pending_record = std::move(record);
}

BattleUnit::~BattleUnit() {
  if (_statuses) _statuses->detach();
  // A parent that goes takes its children without telling them they left.
  _field_changed();
}

void BattleUnit::_enter_tree() {
  if (_pending_record) {
    // Moved out and cleared before the set-up, so entering the tree a second time does not reset a
    // unit in the middle of a fight.
    data::HeroData record = std::move(*_pending_record);
    _pending_record.reset();
    setup_unit(std::move(record));
  }
}

// A unit on its way out of the battle scene: nothing its statuses do may reach it any more.
// (Leaving the tree alone does not detach: a unit moved to another parent keeps its statuses.)
void BattleUnit::_notification(engine::Notification what) {
  engine::Node::_notification(what);
  switch (what) {
    case engine::Notification::Predelete: _statuses->detach(); break;
    case engine::Notification::Parented:
    case engine::Notification::Unparented:
    case engine::Notification::MovedInParent: _field_changed(); break;
    default: break;
  }
}

// --- set-up and placement -------------------------------------------------------------------

void BattleUnit::setup_unit(const data::HeroData& record) {
  hero_data = record;
  _setup_from_record();
}

void BattleUnit::setup_unit(data::HeroData&& record) {
  hero_data = std::move(record);
  _setup_from_record();
}

// Every number of the unit from `hero_data`, which the caller has just set.
void BattleUnit::_setup_from_record() {
  const data::HeroData& data = hero_data;
  _has_record = true;
  _known = known_unit(data.hero_id);
  // Wider than _known: a unit whose name contains "Aiden" counts here too, even when its id is
  // another one and it therefore gets no row passive of his.
  _aiden = _known == KnownUnit::aiden || data.hero_name.find("Aiden") != std::string::npos;
  max_hp = data.base_max_hp;
  current_hp = max_hp;
  atk_pct = data.base_atk_pct;
  penetration = std::min(data.base_penetration, PENETRATION_CAP);
  crit_dmg = data.base_crit_dmg;
  // atk_pct is in percent points: a base of 200 with 15 gives 200 x 1.15 = 230. The bonus is
  // worked into the attack values once, here.
  p_atk = rounded(data.base_p_atk * (1.0 + atk_pct / 100.0));
  m_atk = rounded(data.base_m_atk * (1.0 + atk_pct / 100.0));
  p_def = data.base_p_def;
  m_def = data.base_m_def;
  crit = data.base_crit;
  crit_resis = data.base_crit_resis;
  crit_def = data.base_crit_def;
  accuracy = data.base_accuracy;
  debuff_acc = data.base_debuff_acc;
  evasion = data.base_evasion;
  debuff_resis = data.base_debuff_resis;
  spd = data.base_spd;
  spd_frac = data.base_spd_frac;
  def_cap = ChapterStandard::DEFAULT_DEF_CAP;
  dodge_cap = ChapterStandard::DEFAULT_DODGE_CAP;
  debuff_cap = ChapterStandard::DEFAULT_DEBUFF_CAP;
  // A small random head start against the 100 a turn costs, which spreads units of equal speed. It
  // takes a draw from the fight's shared generator, so moving or dropping it shifts the rolls that
  // follow.
  current_atb = _ctx->rng.randf_range(0.0, 0.5);
  // Skills start on full cooldown, but on_turn_start counts down before the unit acts: a cooldown
  // of 3 stands at 2 in the first turn, and a cooldown of 1 is already over.
  skill_2_current_cd = data.skill_2_max_cd;
  skill_3_current_cd = data.skill_3_max_cd;
  is_alive = true;
  _turn_serial = 0;
  aiden_ultimate_motion = false;
  // A fresh set of statuses: the one the unit was made with while it is still untouched.
  if (!_statuses->entries().empty() || _statuses->unit() != this) {
    _statuses->detach();
    _statuses.emplace(this, _ctx->rng, static_cast<StatusSet::Listener*>(this));
  }
  skip_reason = {};
  // Set-up can run again on the same unit; the flag keeps the binding to one call per unit.
  if (!_visuals_bound) {
    _visuals_bound = true;
    _ctx->fx->bind_status_visuals(*this);
  }
}

void BattleUnit::set_grid_position(FormationRow row, FormationLane lane) {
  formation_row = row;
  formation_lane = lane;
}

// Units lower on the screen get the larger depth. The fraction is cut off, so y = 330 gives 82 and
// positions less than 4 apart may share a depth.
void BattleUnit::update_depth() { draw_depth = static_cast<int>(position.y / 4.0f); }

engine::Vec2 BattleUnit::get_body_center_global() const {
  if (visual_sprite != nullptr && visual_sprite->offers_play_animation()) {
    return position + visual_sprite->body_center().value_or(BODY_CENTER);
  }
  return position;
}

// --- turn -----------------------------------------------------------------------------------

void BattleUnit::on_turn_start() {
  // Set before anything heals, because heal() credits the current actor.
  _ctx->current_actor = UnitRef(this);
  ++_turn_serial;
  if (skill_2_current_cd > 0) --skill_2_current_cd;
  if (skill_3_current_cd > 0) --skill_3_current_cd;

  // The stat is a share of max HP: 0.05 of 2000 asks for 100. This needs no status entry, so it
  // runs ahead of the early return below.
  if (is_alive && passive_regen_pct > 0.0) {
    heal(rounded(max_hp * passive_regen_pct));
    _fx("regen_tick");
  }
  // Most units start most turns holding nothing that acts then.
  const bool statuses_act = is_alive && _statuses->acts_at_turn_start();
  // Regeneration comes before damage over time and can save the unit: at 50 HP, a heal of 30 and
  // then a poison tick of 70 leave 10.
  if (statuses_act && _statuses->has(Kind::REGEN)) {
    // Looked up before the tick, so the credit does not depend on the entry outliving it.
    CombatStats* source = _statuses->regen_source();
    const UnitRef source_ref(source);
    const int amount = _statuses->tick_regen();
    if (amount > 0) {
      // The caster stands in as actor for this one heal, so the healing counts for whoever cast
      // it. With the caster gone, the credit stays with this unit.
      const UnitRef saved = _ctx->current_actor;
      if (source_ref) _ctx->current_actor = source_ref;
      heal(amount);
      _ctx->current_actor = saved;
      _fx("regen_tick");
    }
  }
  // Cleared ahead of the early return, or a unit whose statuses have run out would keep the reason
  // from an earlier turn.
  skip_reason = {};
  if (!statuses_act) return;
  if (is_alive) {
    const DotHits hits = _statuses->tick_dots();
    for (const DotHit& hit : hits) {
      const int dealt = take_true_damage(hit.amount, hit.kind);
      // The credit is what got past the shield, not the size of the tick. Once a tick has killed
      // the unit, the remaining ones deal 0.
      if (dot_hp_base > 0) {
        if (CombatStats* source = hit.source.get()) source->damage_dealt_total += dealt;
      }
    }
  }
  // Asked again because the ticks above may have killed the unit; a dead one uses up no skip.
  if (is_alive) {
    skip_reason = _statuses->consume_skip();
    if (!skip_reason.empty()) _word(skip_word(skip_reason), SKIP_WORD_COLOR);
  }
}

void BattleUnit::on_turn_end() {
  // What exceeds 100 carries over into the next turn: 112.5 leaves 12.5. A unit that acted with
  // less is held at 0.
  current_atb = std::max(0.0, current_atb - 100.0);
  _atb_moved();
  _statuses->on_turn_end(_turn_serial);
  // Only reflections count down at an enemy's turn end: the list holds just their bearers.
  if (!StatusSet::any_holds(Kind::REFLECT)) return;
  // Gathered first and counted down after the walk, whose callback may only read. A reflection
  // thus loses a step whenever any one enemy ends a turn, not once per round.
  UnitList reflecting;
  _for_each_unit([&](BattleUnit* u) {
    if (u->is_player_team != is_player_team && u->is_alive && u->statuses().has(Kind::REFLECT)) {
      reflecting.push_back(u);
    }
  });
  for (BattleUnit* u : reflecting) u->statuses().on_enemy_turn_end();
}

// --- lookups --------------------------------------------------------------------------------

namespace {

// The units among the children of one parent, in child order. Hits and skills ask for it all the
// time while units seldom come and go, so it is kept and walked again only after some unit got
// or lost a parent, moved among its siblings or was destroyed (every unit reports that here), or
// when the units of another parent are asked for. Fighters live on the main thread.
struct FieldRoster {
  // Used only for comparing, never followed, so it may outlive the node it points to.
  const engine::Node* parent = nullptr;
  bool stale = true;
  UnitList units;
};

FieldRoster& field_roster() {
  static FieldRoster& roster = *new FieldRoster;  // never destroyed: units may outlive statics
  return roster;
}

[[gnu::noinline]] void walk_field(FieldRoster& roster, const engine::Node* parent) {
  roster.units.clear();
  // A unit without a parent has an empty field, in which not even the unit itself appears.
  if (parent != nullptr) {
    for (const auto& child : parent->children()) {
      if (BattleUnit* u = BattleUnit::from_node(child.get())) roster.units.emplace_back(u);
    }
  }
  roster.parent = parent;
  roster.stale = false;
}

}  // namespace

void BattleUnit::_field_changed() { field_roster().stale = true; }

// Refers to the shared roster, so the answer holds only until the next walk. Code that may add,
// move or destroy units meanwhile should work on a copy, as _get_team_units returns.
const UnitList& BattleUnit::_field_units() const {
  FieldRoster& roster = field_roster();
  if (roster.stale || roster.parent != get_parent()) walk_field(roster, get_parent());
  return roster.units;
}

// `fn` only reads: the list it walks is the kept roster.
template <class F>
void BattleUnit::_for_each_unit(F&& fn) const {
  for (BattleUnit* u : _field_units()) fn(u);
}

BattleUnit* BattleUnit::get_taunt_target() const { return as_unit(_statuses->taunt_target()); }

BattleUnit* BattleUnit::get_aegis_target() const { return as_unit(_statuses->guarded_unit()); }

// Includes the unit itself and the fallen, so callers that want living allies have to check
// is_alive. _get_opponent_units leaves the fallen out.
UnitList BattleUnit::_get_team_units() const {
  UnitList out;
  _for_each_unit([&](BattleUnit* u) {
    if (u->is_player_team == is_player_team) out.emplace_back(u);
  });
  return out;
}

UnitList BattleUnit::_get_opponent_units() const {
  UnitList out;
  _for_each_unit([&](BattleUnit* u) {
    if (u->is_player_team != is_player_team && u->is_alive) out.emplace_back(u);
  });
  return out;
}

// The living front row of the target's side, or the whole living side when no one stands in front.
// A main target in the back row is therefore not in the list while a front unit lives.
UnitList BattleUnit::_get_cleave_targets(const BattleUnit& main_target) const {
  UnitList side;
  UnitList front;
  main_target._for_each_unit([&](BattleUnit* u) {
    if (u->is_player_team != main_target.is_player_team || !u->is_alive) return;
    side.emplace_back(u);
    if (u->formation_row == FormationRow::FRONT) front.emplace_back(u);
  });
  return front.empty() ? side : front;
}


// --- skills ---------------------------------------------------------------------------------

void BattleUnit::perform_skill(int skill_slot, BattleUnit* target, Release&& on_release) {
  // With a kit, calling on_release is the kit's task. Without one it is called at once, so a
  // caller waiting for the release is not left hanging.
  if (kit) {
    kit->perform_skill(*this, skill_slot, target, std::move(on_release));
  } else if (on_release) {
    on_release();
  }
}

int BattleUnit::execute_skill(int skill_slot, BattleUnit* target) {
  // Set before the kit runs, because take_damage and try_apply_debuff read the scale from the
  // acting unit. It keeps its value until the next skill is executed.
  skill_up_scale = data::SkillUp::scale(skill_up_levels, skill_slot);
  return kit ? kit->execute_skill(*this, skill_slot, target) : 0;
}

void BattleUnit::_play_visual_animation(std::string_view animation_name) {
  if (visual_sprite == nullptr) return;
  // A painted overlay takes precedence over the figure's own animations.
  if (visual_sprite->has_painted_overlay()) {
    visual_sprite->play_painted(animation_name);
  } else if (visual_sprite->offers_play_animation()) {
    visual_sprite->play_animation(animation_name);
  }
}

// --- damage ---------------------------------------------------------------------------------

int BattleUnit::take_damage(int raw_damage, BattleUnit& attacker) {
  if (!is_alive) return 0;
  // Scaled once, before the split, so the guardian's part and the target's own part both carry the
  // skill level.
  raw_damage = DamageMath::scaled_raw(raw_damage, attacker.skill_up_scale);
  BattleUnit* guardian = nullptr;
  // The count covers all status sets, so the walk can stop as soon as the last holder has been
  // looked at, and is skipped when there is none.
  if (int holders = StatusSet::holders_of(Kind::GUARDIAN); holders > 0) {
    for (BattleUnit* u : _field_units()) {
      const StatusSet& s = u->statuses();
      if (!s.has(Kind::GUARDIAN)) continue;
      // A guardian without allies is linked to itself; leaving that case out keeps it from
      // splitting a hit with itself.
      if (s.guarded_unit() == this && u != this && u->is_player_team == is_player_team && u->is_alive) {
        guardian = u;  // the first in battlefield order
        break;
      }
      if (--holders == 0) break;  // no other set holds a link
    }
  }
  if (guardian == nullptr) return _apply_damage_direct(raw_damage, attacker);
  // The two parts are resolved separately, each with its own rolls and the defences of the unit
  // that takes it: one may miss while the other crits. The answer is the sum of both.
  const auto [guardian_part, own_part] = DamageMath::guardian_split(raw_damage);
  int total = 0;
  if (guardian_part > 0) total += guardian->_apply_damage_direct(guardian_part, attacker);
  if (own_part > 0) total += _apply_damage_direct(own_part, attacker);
  return total;
}

int BattleUnit::_apply_damage_direct(int raw_damage, BattleUnit& attacker) {
  if (!is_alive) return 0;
  const StatusEntry* bleed = _statuses->find(Kind::BLEED);
  const DamageMath::Outcome hit = DamageMath::resolve(
      {attacker, attacker.hero_data.element, attacker.hero_data.damage_type, attacker._is_vesper()},
      {*this, effective_element(), bleed != nullptr ? bleed->data.stacks : 0}, raw_damage, _ctx->rng);
  if (!hit.hit) {
    _sound("miss_whoosh", -8.0);
    _ctx->fx->popup_miss(*this);
    return 0;
  }
  // Remembered on the unit that was struck, not on the attacker.
  last_hit_was_crit = hit.crit;

  // Most hits meet neither a reduction nor a shield: the set is asked only when it holds one.
  StatusSet& held = *_statuses;
  // Reduction comes before the shield, so the shield lasts longer: if 100 is reduced to 70, a
  // shield of 50 lets 20 through, where the other order would have spent it on the full hit.
  const int reduced = held.has(Kind::DAMAGE_REDUCTION) ? held.reduce_damage(hit.amount) : hit.amount;
  const int left = held.has(Kind::SHIELD) ? held.absorb(reduced) : reduced;
  // A fully absorbed hit can still wake the unit, but it counts in no total, sends no signal and
  // is not reflected.
  if (left <= 0) {
    _word("ABSORB", ABSORB_COLOR);
    _wake_check();
    return 0;
  }

  // The totals count the whole hit, including what exceeds the remaining HP: 50 against a unit
  // with 30 left adds 50 to both. _die then puts the HP at 0.
  current_hp -= left;
  damage_taken_total += left;
  attacker.damage_dealt_total += left;
  // Lifted to 1 before the signals and the death check, so listeners never see an immortal unit at
  // zero.
  if (current_hp <= 0 && (_statuses->has(Kind::IMMORTAL) || lab_immortal)) current_hp = 1;

  hp_changed.emit(current_hp, max_hp);
  damage_received.emit(left, hit.element_multiplier);
  play_hit_reaction();
  _sound("hit", hit.crit ? -4.0 : -10.0);
  if (hit.crit) {
    _sound("crit_hit", -7.0);
    _ctx->fx->shake(1.0);
  }
  _ctx->fx->popup_damage(*this, left, hit.element_multiplier);

  if (current_hp <= 0) {
    _die();
  } else {
    _wake_check();
    const double ratio = held.has(Kind::REFLECT) ? held.reflect_ratio() : 0.0;
    // Only a survivor reflects, and from the damage that got through. The answer goes through
    // take_true_damage, which reflects nothing itself, so two reflecting units cannot bounce a hit
    // back and forth. It enters no dealt total.
    if (ratio > 0.0 && &attacker != this && attacker.is_alive) {
      attacker.take_true_damage(DamageMath::reflect_amount(left, ratio), "reflect");
    }
  }
  return left;
}

// Skips the guardian, the hit roll, damage reduction, reflection and waking; shields and
// immortality still apply. No attacker is known here, so a caller that wants the damage credited
// has to add the returned amount itself.
int BattleUnit::take_true_damage(int amount, std::string_view kind) {
  if (!is_alive || amount <= 0) return 0;
  const int left = _statuses->absorb(amount);
  if (left <= 0) {
    _word("ABSORB", ABSORB_COLOR);
    return 0;
  }
  current_hp -= left;
  damage_taken_total += left;
  if (current_hp <= 0 && (_statuses->has(Kind::IMMORTAL) || lab_immortal)) current_hp = 1;
  hp_changed.emit(current_hp, max_hp);
  damage_received.emit(left, 1.0);
  const TrueDamageLook look = true_damage_look(kind);
  play_hit_reaction(look.flash);
  if (_ctx->fx->shows_words()) _word(std::to_string(left), look.word, true);
  if (current_hp <= 0) _die();
  return left;
}

void BattleUnit::_wake_check() {
  if (!_statuses->has(Kind::FREEZE) && !_statuses->has(Kind::SLEEP)) return;  // nothing to wake from
  if (_statuses->on_hit()) _word("WAKE", WAKE_COLOR);
}

// is_alive goes first, so the steps after it already treat the unit as dead. The guardian link and
// the passives end before unit_died is emitted, so listeners find the allies' stats without them.
// Both damage paths refuse a dead unit, which keeps this to one run per death.
void BattleUnit::_die() {
  current_hp = 0;
  is_alive = false;
  _statuses->drop_kind(Kind::GUARDIAN);
  _end_passives();
  unit_died.emit(this);
  _death_motion();
}

void BattleUnit::_end_passives() {
  const UnitList side = _get_team_units();
  // All allies lose the passives before any HP is trimmed.
  for (BattleUnit* u : side) u->statuses().drop_passives_of(this);
  for (BattleUnit* u : side) {
    // Losing a max HP passive can leave an ally above its maximum: with 1080 of 1100 and a maximum
    // back at 1000, it is cut to 1000. An ally already below the new maximum keeps its HP.
    if (u->current_hp > u->max_hp) {
      u->current_hp = u->max_hp;
      u->hp_changed.emit(u->current_hp, u->max_hp);
    }
  }
}

void BattleUnit::_death_motion() {
  if (visual_sprite == nullptr) return;
  // The killing hit has just started a flash; it is stopped and the usual tint put back, or the
  // death motion would play in the flash colour.
  _flash_tween.kill();
  if (_base_tint) visual_sprite->set_tint(*_base_tint);
  engine::SceneTree* tree = tree_or_null();
  if (tree == nullptr) return;
  if (visual_sprite->has_animation("death")) {
    tree->add_timer(this, DEATH_ANIMATION_DELAY, engine::Repeat::No, [this] {
      _play_visual_animation("death");
      // This timer starts together with the animation, so the sound comes after both delays added
      // up.
      tree_or_null()->add_timer(this, DEATH_SOUND_DELAY, engine::Repeat::No, [this] { _sound("fall", -8.0); });
    });
  } else {
    // A figure without a death animation fades out instead.
    UnitVisual* visual = visual_sprite;
    tree->create_tween(this).tween_method<double>([visual](double a) { visual->set_opacity(a); }, 1.0, 0.0,
                                                  DEATH_FADE_SECONDS);
  }
}

void BattleUnit::play_hit_reaction(Rgb flash) {
  if (visual_sprite == nullptr) return;
  // Remembered on the first flash only. A hit landing during a running flash would otherwise store
  // the flash colour as the tint to return to.
  if (!_base_tint) _base_tint = visual_sprite->tint();
  _flash_tween.kill();
  visual_sprite->set_tint(flash);
  engine::SceneTree* tree = tree_or_null();
  // Without a tree no tween can run to bring the tint back, so it is restored at once.
  if (tree == nullptr) {
    visual_sprite->set_tint(*_base_tint);
    return;
  }
  UnitVisual* visual = visual_sprite;
  const Rgb to = *_base_tint;
  _flash_tween = tree->create_tween(this).tween_method<double>(
      [visual, flash, to](double t) {
        if (t >= 1.0) {
          visual->set_tint(to);  // exactly the remembered tint, not a rounded blend
          return;
        }
        // A straight blend: going from 2.5 to 1.0, the halfway value is 1.75.
        visual->set_tint({flash.r + (to.r - flash.r) * t, flash.g + (to.g - flash.g) * t,
                          flash.b + (to.b - flash.b) * t});
      },
      0.0, 1.0, HIT_FLASH_SECONDS);
}

// --- healing --------------------------------------------------------------------------------

int BattleUnit::heal(int amount) {
  if (!is_alive || amount <= 0) return 0;
  const int healed = DamageMath::heal_amount(amount, _statuses->heal_multiplier(), heal_received_bonus);
  // Bonuses apply before the cut to the missing HP: a heal of 250 on a unit at 900 of 1000
  // restores 100, and only those 100 are credited, shown and returned.
  const int restored = std::min(healed, max_hp - current_hp);
  if (restored <= 0) return 0;
  current_hp += restored;
  // Credit goes to whoever is acting, if on the same side; healing received during an enemy's turn
  // is credited to no one.
  if (CombatStats* actor = _ctx->current_actor.get(); actor != nullptr && actor->is_player_team == is_player_team) {
    actor->heal_done_total += restored;
  }
  hp_changed.emit(current_hp, max_hp);
  _ctx->fx->popup_heal(*this, restored);
  return restored;
}

// --- statuses -------------------------------------------------------------------------------

bool BattleUnit::apply_status(Kind kind, int turns, const StatusData& data, BattleUnit* source, std::string_view id) {
  // Answers true only when the status was really stored. Refusals show a word, while a hidden
  // status takes effect in silence.
  if (!is_alive) return false;
  switch (_statuses->apply(kind, turns, data, source, id)) {
    case ApplyResult::active:
      _word("ACTIVE", REFUSED_COLOR);
      return false;
    case ApplyResult::immune:
    case ApplyResult::cc_immune:
      _word("IMMUNE", REFUSED_COLOR);
      _sound("st_block", -9.0);
      return false;
    case ApplyResult::applied:
      break;
  }
  if (data.hidden) return true;
  // Only a sound and a word follow; a headless run has neither to give.
  const bool words = _ctx->fx->shows_words();
  if (!words && _ctx->sound == &NullSoundSink::instance()) return true;
  bool lowers = false;
  if (kind == Kind::STAT_MOD) {
    // Whether the change lowers a stat is read from the stored entry, not from the request. An
    // empty id is looked up under "STA".
    const StatusEntry* stored = _statuses->find(Kind::STAT_MOD, id.empty() ? std::string_view("STA") : id);
    lowers = stored != nullptr && stored->debuff;
  }
  if (std::string_view sound = status_sound(kind, lowers); !sound.empty()) _sound(sound, -9.0);
  if (words) {
    const Rgb color = kind == Kind::STAT_MOD ? (lowers ? LOWERING_COLOR : RAISING_COLOR) : StatusSet::meta(kind).color;
    _word(StatusSet::label_for(kind, data), color, true);
  }
  return true;
}

bool BattleUnit::try_apply_debuff(Kind kind, int turns, double base_chance, BattleUnit* source,
                                  const StatusData& data, std::string_view id) {
  if (!is_alive) return false;
  // The roll belongs to the source and grows with its skill level. Without a source there is no
  // roll, but apply_status can still refuse the status as active or immune.
  if (source != nullptr && !source->roll_debuff(*this, base_chance * source->skill_up_scale)) {
    _word("RESIST", RESIST_COLOR);
    return false;
  }
  return apply_status(kind, turns, data, source, id);
}

bool BattleUnit::roll_debuff(const BattleUnit& target, double base_chance) const {
  // The debuff lands when the roll is below the chance: 0.3 against 0.45 succeeds, 0.6 does not.
  return _ctx->rng.randf() < DamageMath::debuff_chance(*this, target, base_chance);
}

// Has no source and goes straight to apply_status, so even a lowering change meets no resistance
// roll. apply_def_mod works the same way.
bool BattleUnit::apply_spd_mod(std::string_view mod_id, double pct, int turns) {
  return apply_status(Kind::STAT_MOD, turns, StatusData::stat_change({Stat::spd}, pct), nullptr, mod_id);
}

bool BattleUnit::apply_def_mod(std::string_view mod_id, double pct, int turns) {
  return apply_status(Kind::STAT_MOD, turns, StatusData::stat_change({Stat::p_def, Stat::m_def}, pct), nullptr,
                      mod_id);
}

void BattleUnit::_apply_aegis_guard() {
  // The old link goes first, so the former ward's barrier comes down before a new ward is chosen.
  if (const StatusEntry* old = _statuses->find(Kind::GUARDIAN)) _statuses->remove(old);
  _fx("aegis_barrier_remove");
  apply_status(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::p_def}, 0.3 * skill_up_scale).with_label("AEGIS"),
               this, "aegis_def");
  BattleUnit* ward = nullptr;
  double lowest = 0.0;
  for (BattleUnit* u : _get_team_units()) {
    if (u == this || !u->is_alive) continue;
    // Compares shares, not points: 300 of 1000 (0.3) is chosen over 250 of 500 (0.5). On a tie the
    // first in child order stays.
    const double share = u->max_hp > 0 ? static_cast<double>(u->current_hp) / u->max_hp : 0.0;
    if (ward == nullptr || share < lowest) {
      ward = u;
      lowest = share;
    }
  }
  // With no living ally the unit is linked to itself, which take_damage ignores.
  if (ward == nullptr) ward = this;
  StatusData link;
  link.protected_unit = UnitRef(ward);
  link.hidden = true;
  // Goes to the set directly, so a refused link shows no word and plays no sound.
  _statuses->apply(Kind::GUARDIAN, 2, link, this);
}

void BattleUnit::apply_row_passive(const UnitList& allies) {
  // Units that were never set up have no passive to give.
  const RowPassive* row = _has_record ? row_passive_of(_known) : nullptr;
  if (row == nullptr) return;
  StatusData data;
  data.stats = row->stats;
  const double amount = row->chapter_scaled ? row->amount * ChapterStandard::factor() : row->amount;
  if (row->is_pct) {
    data.pct = amount;
  } else {
    data.flat = amount;
  }
  data.hidden = true;
  data.passive = true;
  for (BattleUnit* ally : allies) {
    // Only living allies in the same formation row get it; this unit is among them if the caller's
    // list includes it.
    if (ally == nullptr || !ally->is_alive || ally->formation_row != formation_row) continue;
    const int before = ally->max_hp;
    // Stored with this unit as source and marked passive, which is what drop_passives_of goes by
    // when the unit dies.
    ally->apply_status(Kind::STAT_MOD, StatusSet::PERMANENT, data, this, row->entry_id);
    if (ally->max_hp > before) {
      // A raised maximum brings the same number of points with it: 600 of 1000 becomes 700 of
      // 1100, so a full unit stays full.
      ally->current_hp += ally->max_hp - before;
      ally->hp_changed.emit(ally->current_hp, ally->max_hp);
    }
  }
}

// A frozen unit counts as water when it is hit. Its own attacks still use the element of its
// record.
ElementType BattleUnit::effective_element() const {
  return _statuses->is_frozen() ? ElementType::WATER : hero_data.element;
}

int BattleUnit::cleanse_all_debuffs(int immunity_turns) {
  const int removed = _statuses->cleanse_all(immunity_turns);
  // The word also appears when nothing was removed but immunity was asked for.
  if (removed > 0 || immunity_turns > 0) _word("CLEANSE", CLEANSE_COLOR);
  return removed;
}

// --- status set events and presentation -----------------------------------------------------

void BattleUnit::on_statuses_changed() { statuses_changed.emit(); }

namespace {

// Aiden's guard stance: its end takes the barrier down. (Kept as a word so that telling it apart
// from the other stat changes is a few whole-word compares.)
bool is_aegis_stance(const StatusEntry& entry) {
  static const StatusText AEGIS_DEF("aegis_def");
  return entry.kind == Kind::STAT_MOD && entry.id == AEGIS_DEF;
}

}  // namespace

// Only the aegis entries end with an effect.
bool BattleUnit::hears_removal_of(const StatusEntry& entry) const {
  // Has to name every kind of entry that on_entry_removed acts on; a new effect at removal needs a
  // change in both.
  return entry.kind == Kind::GUARDIAN || is_aegis_stance(entry);
}

void BattleUnit::on_entry_removed(const StatusEntry& entry) {
  if (is_aegis_stance(entry)) _fx("aegis_barrier_remove");
  if (entry.kind == Kind::GUARDIAN) {
    if (BattleUnit* ward = as_unit(entry.data.protected_unit.get())) {
      FxArgs args;
      args.unit = ward;
      // Called on the sink directly, because _fx would put this unit in place of the ward.
      _ctx->fx->skill_fx("aegis_barrier_remove", args);
    }
  }
}

void BattleUnit::_word(std::string_view text, Rgb color, bool jitter) {
  if (_ctx->fx->shows_words()) _ctx->fx->popup_text(*this, text, color, jitter);
}

void BattleUnit::popup_resist() { _word("RESIST", RESIST_COLOR); }

void BattleUnit::_sound(std::string_view name, double volume_db) { _ctx->sound->play(name, volume_db); }

void BattleUnit::_sound_after(std::string_view name, double delay, double volume_db) {
  if (delay <= 0.0) {
    _sound(name, volume_db);
    return;
  }
  // Headless runs play nothing, so they schedule nothing either.
  if (_ctx->sound == &NullSoundSink::instance()) return;
  // The name is captured as a view, so callers must pass text that outlives the delay, such as a
  // string literal.
  _after(delay, [this, name, volume_db] { _sound(name, volume_db); });
}

void BattleUnit::_fx(std::string_view recipe, BattleUnit* other) {
  if (!_ctx->fx->draws()) return;
  FxArgs args;
  args.other = other;
  _fx_args(recipe, args);
}

void BattleUnit::_fx_args(std::string_view recipe, FxArgs args) {
  if (!_ctx->fx->draws()) return;
  // Overwrites any unit the caller set: effects sent this way belong to this unit.
  args.unit = this;
  _ctx->fx->skill_fx(recipe, args);
}

}  // namespace torlune::battle
