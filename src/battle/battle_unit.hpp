#pragma once
// One fighter on the battlefield, hero or monster, on either side: its record, current
// statistics, health, active-time bar, cooldowns, statuses, totals and visual; the turn hooks the
// turn loop calls; the lookups the kits use; and the damage, healing and status pipeline.
// Units are children of the battlefield node, beside every other unit of both sides.
#include <array>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <boost/container/small_vector.hpp>

#include "battle/battle_context.hpp"
#include "battle/combat_stats.hpp"
#include "battle/damage_math.hpp"
#include "battle/elemental_system.hpp"
#include "battle/kit_constants.hpp"
#include "battle/rgb.hpp"
#include "battle/status_set.hpp"
#include "battle/unit_kit.hpp"
#include "battle/unit_visual.hpp"
#include "data/hero_data.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "data/formation_grid.hpp"
#include "engine/signal.hpp"
#include "engine/tween.hpp"

namespace torlune::battle {

using data::FormationLane;
using data::FormationRow;

class BattleUnit;
// Hot loops fill unit lists with emplace_back: boost's push_back keeps its room check out of line.
using UnitList = boost::container::small_vector<BattleUnit*, 12>;

// The units whose rules are written for them by id, told apart without comparing ids.
enum class KnownUnit : std::uint8_t {
  other, aiden, lumi, stella, nerissa, varek, eldrin, mira, vesper, sylvara, orrin, raina,
  rift_imp, cursed_bunny, cursed_gale_hawk, cursed_spore, rift_shieldbearer, rift_phantom, cursed_stone_golem,
  rift_warden,
};
// `other` for an id that is none of them.
KnownUnit known_unit(std::string_view unit_id);

class BattleUnit : public engine::Node, public CombatStats, public KitConstants, private StatusSet::Listener {
 public:
  using FormationRow = battle::FormationRow;
  using FormationLane = battle::FormationLane;
  static constexpr double PENETRATION_CAP = DamageMath::PENETRATION_CAP;
  static constexpr double CRIT_DAMAGE = DamageMath::CRIT_DAMAGE;
  static constexpr double AIDEN_AEGIS_SHARE = DamageMath::AIDEN_AEGIS_SHARE;
  static constexpr double VESPER_BLEED_CRIT_PER_STACK = DamageMath::VESPER_BLEED_CRIT_PER_STACK;
  static constexpr int UI_OVERLAY_Z = 1100;
  static constexpr double SKILL_1_RATIO = 1.0;
  static constexpr double SKILL_2_RATIO = 1.5;
  static constexpr double SKILL_3_RATIO = 2.2;
  static constexpr engine::Vec2 BODY_CENTER{0.0f, -45.0f};
  static constexpr Rgb HIT_FLASH{2.5, 0.3, 0.3};
  static constexpr double HIT_FLASH_SECONDS = 0.2;
  static constexpr double DEATH_ANIMATION_DELAY = 0.25;
  static constexpr double DEATH_SOUND_DELAY = 0.3;
  static constexpr double DEATH_FADE_SECONDS = 0.6;

  // Row passives.
  static constexpr double ROW_AURA_DEF_PCT = 0.2;
  static constexpr double PASSIVE_LUMI_SPD_PCT = 0.06;
  static constexpr double PASSIVE_STELLA_ATK_PCT = 0.05;
  static constexpr double PASSIVE_NERISSA_DEBUFF_HIT = 8.0;
  static constexpr double PASSIVE_VAREK_HP_PCT = 0.08;
  static constexpr double PASSIVE_SYLVARA_CRIT = 10.0;
  static constexpr double PASSIVE_ORRIN_RESIS = 15.0;
  static constexpr double PASSIVE_RAINA_HEAL_PCT = 0.1;
  static constexpr double PASSIVE_MIRA_SHIELD_PCT = 0.2;
  static constexpr double PASSIVE_ELDRIN_REGEN_PCT = 0.02;

  explicit BattleUnit(BattleContext& context, std::string name = "BattleUnit");
  // A unit whose record is known before it is placed: it sets itself up when it enters the tree.
  BattleUnit(BattleContext& context, data::HeroData record, std::string name);
  ~BattleUnit() override;
  // One array for the whole program (an inline variable), so its address tells a unit apart
  // cheaply; string literals need not share an address across files.
  static constexpr char TYPE_NAME_CHARS[] = "BattleUnit";
  static constexpr std::string_view TYPE_NAME{TYPE_NAME_CHARS};
  std::string_view type_name() const final { return TYPE_NAME; }
  // The node as a unit, or null (cheap: no dynamic cast on the per-hit lookups).
  static BattleUnit* from_node(engine::Node* node) {
    return node != nullptr && node->type_name().data() == TYPE_NAME_CHARS ? static_cast<BattleUnit*>(node) : nullptr;
  }

  // --- identity and placement ---------------------------------------------------------------
  data::HeroData hero_data;
  FormationRow formation_row = FormationRow::FRONT;
  FormationLane formation_lane = FormationLane::MID;
  bool is_ranged = false;
  UnitVisual* visual_sprite = nullptr;  // not owned (a child node of the unit, or none)
  std::shared_ptr<UnitKit> kit;         // none: skills resolve to nothing
  engine::Vec2 position;                // on the battlefield
  int draw_depth = 0;

  // --- bar, turn and skills -----------------------------------------------------------------
  int skill_2_current_cd = 0;
  int skill_3_current_cd = 0;
  std::string_view skip_reason;  // "", "stun", "freeze", "sleep" or "fear"
  std::array<int, 3> skill_up_levels{};
  bool last_hit_was_crit = false;
  bool acting = false;  // set by the driver while an action resolves
  bool aiden_ultimate_motion = false;  // cleared at set-up; the attack motions use it
  // Set by Aiden's motions so that the resolution does not restart their animation.
  bool _aiden_ultimate_animation_started = false;
  bool _melee_animation_started = false;
  // The lunge under way: where it returns to.
  engine::Vec2 _lunge_home;
  bool _lunge_active = false;

  // --- events -------------------------------------------------------------------------------
  engine::Signal<int, int> hp_changed;           // current_hp, max_hp
  engine::Signal<double> atb_changed;            // current_atb
  engine::Signal<BattleUnit*> unit_died;
  engine::Signal<int, double> damage_received;   // amount, element multiplier
  engine::Signal<> statuses_changed;

  BattleContext& context() const { return *_ctx; }
  StatusSet& statuses() { return *_statuses; }
  const StatusSet& statuses() const { return *_statuses; }

  // --- set-up and placement -----------------------------------------------------------------
  void setup_unit(const data::HeroData& record);
  void setup_unit(data::HeroData&& record);
  void set_grid_position(FormationRow row, FormationLane lane);
  void update_depth();
  engine::Vec2 get_body_center_global() const;

  // --- turn ---------------------------------------------------------------------------------
  // A living unit's bar grows by its exact speed times the multiplier (the turn loop's tick).
  void advance_atb(double tick_multiplier = 1.0) {
    if (!is_alive) return;
    current_atb += atb_step(tick_multiplier);
    _atb_moved();
  }
  // What one tick of that multiplier adds to the bar.
  double atb_step(double tick_multiplier) const { return (spd + spd_frac) * tick_multiplier; }
  // Tells the bar's listeners its value. The turn loop ticks every bar several times a turn, and
  // mostly nobody listens: an emission with no slot stops at an inline emptiness check.
  void _atb_moved() { atb_changed.emit(current_atb); }
  void on_turn_start();
  void on_turn_end();
  // Asked for every choice and every use, so it is inline.
  bool can_use_skill(int skill_slot) const {
    switch (skill_slot) {
      case 1: return true;
      case 2: return skill_2_current_cd <= 0 && !_statuses->is_silenced();
      case 3: return skill_3_current_cd <= 0 && !hero_data.skill_3_name.empty() && !_statuses->is_silenced();
      default: return false;
    }
  }

  // --- lookups ------------------------------------------------------------------------------
  BattleUnit* get_taunt_target() const;
  BattleUnit* get_aegis_target() const;
  UnitList _get_team_units() const;
  UnitList _get_opponent_units() const;
  UnitList _get_cleave_targets(const BattleUnit& main_target) const;
  bool has_debuff() const { return _statuses->has_debuff(); }
  StatusText cleanse_one_debuff() { return _statuses->cleanse_one(); }

  bool is_hero(std::string_view hero_id) const { return _has_record && hero_data.hero_id == hero_id; }
  // Which of the units with rules of their own this is, fixed when the record is set up.
  KnownUnit known() const { return _known; }
  bool _is_aiden() const { return _aiden; }
  bool _is_lumi() const { return _known == KnownUnit::lumi; }
  bool _is_stella() const { return _known == KnownUnit::stella; }
  bool _is_nerissa() const { return _known == KnownUnit::nerissa; }
  bool _is_varek() const { return _known == KnownUnit::varek; }
  bool _is_mira() const { return _known == KnownUnit::mira; }
  bool _is_eldrin() const { return _known == KnownUnit::eldrin; }
  bool _is_raina() const { return _known == KnownUnit::raina; }
  bool _is_vesper() const { return _known == KnownUnit::vesper; }
  bool _is_orrin() const { return _known == KnownUnit::orrin; }
  bool _is_sylvara() const { return _known == KnownUnit::sylvara; }
  bool _is_rift_imp() const { return _known == KnownUnit::rift_imp; }
  bool _is_cursed_bunny() const { return _known == KnownUnit::cursed_bunny; }
  bool _is_cursed_gale_hawk() const { return _known == KnownUnit::cursed_gale_hawk; }
  bool _is_cursed_spore() const { return _known == KnownUnit::cursed_spore; }
  bool _is_rift_shieldbearer() const { return _known == KnownUnit::rift_shieldbearer; }
  bool _is_rift_phantom() const { return _known == KnownUnit::rift_phantom; }
  bool _is_cursed_stone_golem() const { return _known == KnownUnit::cursed_stone_golem; }
  bool _is_rift_warden() const { return _known == KnownUnit::rift_warden; }

  // --- skills (the kit seam) ----------------------------------------------------------------
  void perform_skill(int skill_slot, BattleUnit* target, Release&& on_release);
  // Sets the skill-up scale of the slot, then resolves through the unit's kit.
  int execute_skill(int skill_slot, BattleUnit* target);
  // The generic attack: a projectile at once for a ranged unit, else the melee dash.
  void perform_attack(BattleUnit& target, Release&& on_hit);
  void _play_visual_animation(std::string_view animation_name);

  // --- what the kits share --------------------------------------------------------------------
  // On the battlefield still (not freed, not taken out of the scene).
  static bool exists(const BattleUnit* unit) { return unit != nullptr && unit->get_parent() != nullptr; }
  static BattleUnit* of(const UnitRef& ref) { return dynamic_cast<BattleUnit*>(ref.get()); }
  static bool exists_alive(const BattleUnit* unit) { return exists(unit) && unit->is_alive; }
  // Living opposing units in battlefield order; the front row of them, or all when none is in front.
  UnitList _living_enemies() const { return _get_opponent_units(); }
  UnitList _front_or_all() const;
  UnitList _living_allies() const;
  // The living unit of this side, itself included, with the lowest health ratio; first on ties.
  BattleUnit* _get_lowest_hp_ally() const;
  // Shuffles with the fight's random source.
  void shuffle(UnitList& units) const;
  // The kit's physical or magic attack by the unit's damage type.
  int power() const { return hero_data.damage_type == data::DamageType::MAGICAL ? m_atk : p_atk; }
  // +1 on the player side, -1 on the enemy side (offsets are written for the player side).
  float facing() const { return is_player_team ? 1.0f : -1.0f; }
  engine::Vec2 mirrored(engine::Vec2 offset) const { return {offset.x * facing(), offset.y}; }
  bool painted() const { return visual_sprite != nullptr && visual_sprite->uses_2d(); }

  // --- motions --------------------------------------------------------------------------------
  engine::Vec2 get_position() const { return position; }
  void set_position(engine::Vec2 p) { position = p; }
  // The dash to the target (Aiden's painted melee when his visual is painted); release at contact.
  void play_attack_animation_and_execute(BattleUnit& target, Release&& on_complete);
  // Aiden's charge at the front row (or all); release at impact, at once without targets.
  void perform_aiden_ultimate(Release&& on_impact);
  // After `wait_before`, moves to `reach` short of the target in `travel`, hits, and comes home.
  void _monster_lunge(BattleUnit* target, double wait_before, double travel, Release&& on_hit,
                      double reach = 40.0);
  // A lunge, or the release at once when the target is gone.
  void _lunge_or_release(BattleUnit* target, double wait_before, double travel, Release&& on_hit,
                         double reach);
  // Calls `fn` (anything a Step is made from) after `seconds` of battle time (at once for 0);
  // skipped when the unit is freed. The step is made where it waits.
  template <class F>
  void _after(double seconds, F&& fn) {
    if (seconds <= 0.0 || !is_inside_tree()) {
      fn();
      return;
    }
    _ctx->steps.after(*this, seconds, std::forward<F>(fn));
  }
  void _draw_in_front_of(const BattleUnit* target);
  void _restore_depth(engine::Vec2 home);
  // Ghosts of the current sprite frame, `count` over `seconds`, drawn additively.
  void _spawn_afterimages(double seconds, int count, Rgb tint, double opacity = 0.55);
  // A projectile from this unit at the target; nothing at all when the target is gone.
  void play_ranged_attack(BattleUnit* target, Release&& on_complete);
  // The colour of a table-driven monster's effects and orb by element.
  static Rgb dungeon_color(data::ElementType element);
  // The element-tinted icon of a unit without a visual scene.
  void create_placeholder_visual();
  UnitVisual* placeholder_visual() const { return _placeholder.get(); }

  // --- presentation helpers of the kits -------------------------------------------------------
  // "RESIST" in the colour of a resisted debuff.
  void popup_resist();
  void _sound(std::string_view name, double volume_db);
  void _sound_after(std::string_view name, double delay, double volume_db);
  void _fx(std::string_view recipe, BattleUnit* other = nullptr);
  void _fx_args(std::string_view recipe, FxArgs args);

  // --- damage, healing and statuses ---------------------------------------------------------
  int take_damage(int raw_damage, BattleUnit& attacker);
  int _apply_damage_direct(int raw_damage, BattleUnit& attacker);
  // kind: BLD, PSN, BRN, "reflect" or empty.
  int take_true_damage(int amount, std::string_view kind = {});
  int heal(int amount);
  bool apply_status(Kind kind, int turns, const StatusData& data = {}, BattleUnit* source = nullptr,
                    std::string_view id = {});
  bool try_apply_debuff(Kind kind, int turns, double base_chance, BattleUnit* source, const StatusData& data = {},
                        std::string_view id = {});
  bool roll_debuff(const BattleUnit& target, double base_chance = 1.0) const;
  bool apply_spd_mod(std::string_view mod_id, double pct, int turns);
  bool apply_def_mod(std::string_view mod_id, double pct, int turns);
  void _apply_aegis_guard();
  void apply_row_passive(const UnitList& allies);
  ElementType effective_element() const;
  int cleanse_all_debuffs(int immunity_turns = StatusSet::IMMUNITY_AFTER_CLEANSE);
  void play_hit_reaction(Rgb flash = HIT_FLASH);

 protected:
  void _enter_tree() override;
  void _notification(engine::Notification what) override;

 private:
  void on_statuses_changed() override;
  void on_entry_removed(const StatusEntry& entry) override;
  bool hears_removal_of(const StatusEntry& entry) const override;
  void _setup_from_record();
  void _die();
  void _end_passives();
  void _wake_check();
  void _death_motion();
  void _word(std::string_view text, Rgb color, bool jitter = false);
  // Every unit among this unit's siblings (itself included), in battlefield order.
  const UnitList& _field_units() const;
  static void _field_changed();
  template <class F>
  void _for_each_unit(F&& fn) const;

  BattleContext* _ctx;
  std::optional<StatusSet> _statuses;  // always held; made anew when a used unit is set up again
  bool _has_record = false;
  KnownUnit _known = KnownUnit::other;  // of the record set up
  bool _aiden = false;                  // by id, or by a name that says Aiden
  bool _visuals_bound = false;
  std::optional<data::HeroData> _pending_record;
  std::optional<Rgb> _base_tint;
  engine::TweenRef _flash_tween;
  std::unique_ptr<UnitVisual> _placeholder;
};

}  // namespace torlune::battle
