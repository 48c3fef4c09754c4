#pragma once
// The battle driver (the scene's node "battle_test"): builds a fight when the battle scene
// starts, from the static hand-over state the starting screen left in the data classes, and runs
// it with the turn loop. It decides the mode once, builds both squads (its own children, in
// registration order), plays every turn (the player's choice, automatic play or the enemy's
// choice), brings in the waves, routes the end of the fight to its mode, and centres and shakes
// the battlefield.
//
// Split over battle_driver.cpp (start road and modes), battle_driver_units.cpp (construction),
// battle_driver_turns.cpp (turn dispatch), battle_driver_outcome.cpp (the end of the fight) and
// battle_driver_field.cpp (waves, background, placement and shake).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_args.hpp"
#include "battle/battle_context.hpp"
#include "battle/battle_report.hpp"
#include "battle/battle_services.hpp"
#include "battle/battle_unit.hpp"
#include "battle/battle_view.hpp"
#include "battle/team_bonus.hpp"
#include "battle/training_lab.hpp"
#include "core/rng.hpp"
#include "data/formation.hpp"
#include "data/hero_loadout.hpp"
#include "engine/node.hpp"
#include "engine/task.hpp"
#include "engine/tween.hpp"

namespace torlune::data {
struct MonsterDef;
}

namespace torlune::battle {

class TurnManager;
struct PreparedMonster;
struct PreparedWave;

enum class BattleMode : std::uint8_t { story, repeat, practice, tower, dungeon, world_boss, arena, sample, lab };
std::string_view battle_mode_name(BattleMode mode);

class BattleDriver : public engine::Node {
 public:
  // --- construction ---------------------------------------------------------------------------
  static constexpr int MONSTER_HIT = 16;
  static constexpr engine::Vec2 HERO_BAR_OFFSET{-50.0f, -153.0f};
  static constexpr engine::Vec2 OTHER_BAR_OFFSET{-50.0f, -78.0f};
  static constexpr double PAINTED_BAR_GAP = 26.0;
  static constexpr double ENTRANCE_WAIT_LIMIT = 6.0;
  static constexpr double HURT_LINE_SHARE = 0.35;
  static constexpr double HURT_LINE_SECONDS = 2.0;
  static constexpr std::string_view WORLD_BOSS_ID = "world_titan";
  static constexpr std::int64_t WORLD_BOSS_HP = 2'000'000'000;
  // --- turns ----------------------------------------------------------------------------------
  static constexpr double AUTO_DELAY = 0.3;
  static constexpr double ENEMY_DELAY = 0.5;
  static constexpr double DEFAULT_ACTION_TIME = 0.6;
  static constexpr double RAINA_ULT_HP_THRESHOLD = 0.8;
  static constexpr double RAINA_TIDE_HP_THRESHOLD = 0.85;
  static constexpr double ULTIMATE_SHAKE = 1.6;
  static constexpr double ULTIMATE_SHAKE_DELAY = 0.45;
  static constexpr double AIDEN_PAINTED_ULT_HIT = 0.72;
  static constexpr int WORLD_BOSS_ROUNDS = 30;
  // --- field ----------------------------------------------------------------------------------
  static constexpr engine::Vec2 FIELD_SIZE{1152.0f, 648.0f};
  static constexpr double WB_HUD_TOP = 112.0;
  static constexpr double SLIDE_IN_FROM = 320.0;
  static constexpr double SLIDE_IN_SECONDS = 0.7;
  static constexpr double SLIDE_IN_FADE = 0.4;
  static constexpr double RUN_IN_FROM = 340.0;
  static constexpr double RUN_IN_SECONDS = 0.9;
  static constexpr double RUN_IN_STAGGER = 0.12;
  static constexpr double RUN_IN_FADE = 0.15;
  static constexpr double WAVE_FADE = 0.5;
  static constexpr double WAVE_OUT_PAUSE = 0.7;
  static constexpr double WAVE_IN_PAUSE = 1.5;
  static constexpr double SHAKE_STEP = 0.035;
  static constexpr int SHAKE_MOVES = 5;
  static constexpr double SHAKE_RETURN = 0.05;
  static constexpr double METER_TOP = 26.0;
  static constexpr std::string_view SHAKE_GROUP = "battle_shake";
  // --- training lab ---------------------------------------------------------------------------
  static constexpr double LAB_PASSIVE_WAIT = 0.05;
  static constexpr std::string_view LAB_DUMMY_ID = "rift_imp";
  static constexpr std::string_view LAB_DUMMY_NODE = "LabDummy";

  struct Setup {
    BattleServices* services = nullptr;  // null: the defaults
    BattleView* view = nullptr;          // the interface; null: a null one
    engine::Node* ui_node = nullptr;     // "BattleUI" (its child "MainControl" holds overlays)
    engine::Node* background = nullptr;  // "BackgroundLayer/TextureRect"
    EffectSink* fx = nullptr;            // null: nothing is shown
    SoundSink* sound = nullptr;
    BattleArgs args;
  };

  // A hero to build: the sample opponents give their own numbers; catalogue heroes take theirs.
  struct HeroSpec {
    std::string display_name;
    data::ElementType element = data::ElementType::NONE;
    int hp = 1000, atk = 100, def = 50, spd = 100;
    bool player_side = true;
    FormationRow row = FormationRow::FRONT;
    FormationLane lane = FormationLane::MID;
    bool ranged = false;
    const data::HeroLoadout* loadout = nullptr;
  };

  BattleDriver(TurnManager& turn_manager, Setup setup);
  ~BattleDriver() override;
  std::string_view type_name() const override { return "BattleDriver"; }

  // A build switch, off in the game: with it on, the player arranges the placed squad on the
  // formation screen before the fight, and the choice is kept in its own section of the
  // formations file (never in the main team's, whose readers expect copy ids on "3/3").
  static inline bool FORMATION_SCREEN_ENABLED = false;
  static constexpr std::string_view FORMATION_SECTION = "battle_formation";

  // Runs the start road (the battle scene calls it once its nodes are in the tree).
  void start();

  // --- readable state -------------------------------------------------------------------------
  std::string stage_id;
  std::vector<BattleUnit*> player_squad;
  std::vector<BattleUnit*> enemy_squad;
  int wave_index = 0;
  BattleView& battle_ui() const { return *_view; }
  TurnManager& turn_manager() const { return *_tm; }
  BattleContext& context() { return _ctx; }
  BattleMode mode() const { return _mode; }
  bool stage_active() const { return _stage_active; }
  bool practice() const { return _practice; }
  // The training lab's set-up and levels (nothing and 0 outside the lab).
  const std::optional<TrainingLabSetup>& lab() const { return _lab; }
  int lab_hero_level() const { return _lab_hero_level; }
  int lab_monster_level() const { return _lab_monster_level; }
  std::uint32_t seed() const { return _seed; }
  const data::TeamAssignment& line_up() const { return _line_up; }
  const TeamBonusResult& team_bonus() const { return _team_bonus; }
  int turns() const { return _turns; }
  int hero_turns() const { return _hero_turns; }
  int round_number() const;
  std::int64_t enemy_hp_total() const { return _enemy_hp; }
  const json& world_boss_log() const { return _wb_log; }
  // True once the turn loop was started, and once the outcome has run to its end.
  bool battle_started() const { return _battle_started; }
  bool outcome_done() const { return _outcome_done; }
  // The stars and rewards the outcome settled on (0 and an empty map before it).
  int awarded_stars() const { return _stars; }
  const json& rewards() const { return _rewards; }

  // --- construction ---------------------------------------------------------------------------
  BattleUnit* build_hero(const HeroSpec& wanted);
  BattleUnit* build_monster(std::string_view monster_id, FormationRow row = FormationRow::FRONT,
                            FormationLane lane = FormationLane::MID);
  // The same from a record of the catalogue's shape (the lab's dummy is a changed copy of one).
  BattleUnit* build_monster_from(const data::MonsterDef& def, FormationRow row = FormationRow::FRONT,
                                 FormationLane lane = FormationLane::MID);
  // The slot of "3/3" with that row and lane (mirrored for the enemy side); the origin if none.
  static engine::Vec2 get_slot_position(bool is_player, FormationRow row, FormationLane lane);
  // Critical chance, resistance and defence, accuracy, evasion and debuff numbers by level.
  static void apply_secondary_stats(data::HeroData& data, int level = 10);
  // The entrance wait: returns when no enemy is entering (each waited on for at most 6 s).
  engine::Task wait_for_entrances();

  // --- turns ----------------------------------------------------------------------------------
  // The player's skill choice (also the interface's event).
  void on_skill_selected(int skill_slot, BattleUnit* target);
  void on_auto_toggled(bool is_auto);
  // Plays the action; the turn ends when the action time has passed.
  void resolve_action(BattleUnit* unit, int skill_slot, BattleUnit* target);
  // The automatic choice (heroes on automatic play, arena opponents) and the enemy's choice.
  void auto_choose(BattleUnit* unit);
  void enemy_choose(BattleUnit* unit);
  // Seconds the driver waits after starting a unit's action.
  static double action_time(const BattleUnit& unit, int skill_slot);
  // The same from the times noted for a registered unit.
  double _noted_action_time(const BattleUnit& unit, int skill_slot) const;
  // World-boss think time: battle time with the skill panel up and automatic play off.
  void add_think_time(double seconds);

  // --- field ----------------------------------------------------------------------------------
  void shake(double strength = 1.0);
  bool shaking() const;
  // Places the field again (the window changed size).
  void place_field();
  engine::Vec2 home_offset() const { return _home; }
  engine::Vec2 canvas_offset() const { return _offset; }
  void spawn_wave(int index, bool slide_in);
  bool has_next_wave() const;

  // --- training lab ---------------------------------------------------------------------------
  // Called by the lab tool once its panel is up: `passive` ("player" or "enemy") is the side whose
  // turns pass without acting. The first call starts the fight (turn starts, skill choices and the
  // automatic-play toggle are heard, not the battle's end); later calls only change the side.
  void lab_start_turns(std::string_view passive);

  // Forgets that the command line was applied (tests start a new "program run" with it).
  static void reset_run_flags();

 protected:
  void _process(double delta) override;
  void _exit_tree() override;

 private:
  engine::Task _start_road();
  void _detect_mode();
  void _build_heroes();
  void _build_arena();
  void _build_sample_opponents();
  void _build_lab_units();
  BattleUnit* _build_lab_dummy(bool player_side);
  void _place_heroes();
  void _connect_signals();
  void _apply_row_passives();
  void _show_arena_hud();
  void _register(BattleUnit* unit);
  // A monster's record from the catalogue and the stage, for a unit of `wave`.
  PreparedMonster _prepare_monster(std::string_view monster_id, const PreparedWave& wave, int index) const;
  // The same from a given record (nullptr: an id the catalogue does not hold); a lab level above
  // 0 takes the monster rules at that level with a share of 1.
  PreparedMonster _prepare_record(std::string_view monster_id, const data::MonsterDef* def, const PreparedWave& wave,
                                  int index, int lab_level) const;
  // The unit of a prepared record, on a provisional slot, registered with the turn loop; on the
  // enemy side unless `player_side` (the lab's dummy can stand with the heroes).
  BattleUnit* _make_monster(std::string_view monster_id, const data::HeroData& data, const data::MonsterDef* def, int level,
                            FormationRow row, FormationLane lane, bool player_side = false);
  void _listen_to_turns();

  void _on_turn_started(BattleUnit* unit);
  // The lab's passive side lets its turns pass: true when this turn was handed on.
  bool _lab_turn_passes(BattleUnit* unit, int serial);
  bool _time_limit_reached();
  void _end_by_time(bool player_won);
  // After the wait the turn's unit chooses: automatically (true) or as an enemy.
  void _after_turn_wait(double seconds, int serial, bool automatic);
  BattleUnit* _random_living(const std::vector<BattleUnit*>& squad);
  bool _raina_may_use(const BattleUnit& raina, int slot) const;
  std::vector<BattleUnit*>& _squad_of(const BattleUnit& unit);

  void _on_battle_ended(bool player_won);
  engine::Task _outcome(bool won);
  engine::Task _story_end(bool won);
  engine::Task _repeat_end(bool won);
  engine::Task _world_boss_end();
  engine::Task _tower_end(bool won);
  engine::Task _dungeon_end(bool won);
  engine::Task _practice_end(bool won);
  engine::Task _arena_end(bool won);
  engine::Task _voice_line(bool won);
  void _fill_report();
  int _fallen_heroes() const;
  std::vector<json> _hero_rows() const;
  std::vector<json> _enemy_rows() const;

  // The stage's title for the wave banner; empty for the null interface, which shows no text.
  std::string _banner_title() const;

  void _on_wave_cleared();
  engine::Task _wave_change();
  void _show_background();
  void _set_offset(engine::Vec2 offset);
  // Where a monster's overhead block stands: at the catalogue's bar height, or 26 px above a
  // painted figure's top.
  static engine::Vec2 _monster_bar_offset(const BattleUnit& monster);

  TurnManager* _tm;
  BattleServices* _services;
  BattleView* _view;
  std::unique_ptr<NullBattleView> _null_view;
  bool _shows_texts = true;  // false for the null interface
  engine::Node* _ui_node;
  engine::Node* _background;
  BattleArgs _args;
  core::Rng _rng;
  BattleContext _ctx;
  std::uint32_t _seed = 0;
  BattleMode _mode = BattleMode::sample;

  bool _stage_active = false;
  bool _practice = false;
  bool _battle_started = false;
  bool _ended = false;
  bool _outcome_done = false;
  // The training lab (step 8 of the start road), its levels and the side whose turns pass.
  enum class LabSide : std::uint8_t { none, player, enemy };
  std::optional<TrainingLabSetup> _lab;
  int _lab_hero_level = 0;
  int _lab_monster_level = 0;
  LabSide _lab_passive = LabSide::none;
  bool _lab_turns_started = false;
  data::TeamAssignment _line_up;
  // The line-up's copies as the backend knows them, read once per fight, in key order.
  struct CopyInfo {
    bool owned = false;
    int level = 1;
    std::array<int, 3> skill_ups{};
  };
  struct LineUpCopy {
    std::string key;   // the line-up's key (a copy id, or a hero id)
    std::string hero;  // the hero it is
    CopyInfo info;
    int slot = -1;     // its slot in the line-up
  };
  std::vector<LineUpCopy> _copies;
  // The copy a hero fights as: the last in key order that is this hero. nullptr when none.
  const LineUpCopy* _copy_of_hero(std::string_view hero_id) const;
  const LineUpCopy* _copy_by_key(std::string_view key) const;
  // The action times for slots 1 to 3 of each unit without a row of its own (monsters of the
  // dungeon kits and generic units), noted when it is registered.
  std::vector<std::pair<const BattleUnit*, std::array<double, 3>>> _action_times;
  TeamBonusResult _team_bonus;
  double _guild_bonus = 0.0;
  data::GearList _gear;
  // The current wave: its units and their level (1 outside a stage).
  std::shared_ptr<const PreparedWave> _wave;
  int _wave_total = 0;

  double _start_real = 0.0;
  int _turns = 0;
  int _hero_turns = 0;
  int _phase_hero_turns = 0;
  int _phase_heroes = 1;
  int _turn_serial = 0;
  std::int64_t _enemy_hp = 0;
  json _wb_log = json::array();
  double _think_time = 0.0;
  int _stars = 0;
  json _rewards = json::object();

  engine::Vec2 _home;
  engine::Vec2 _offset;
  engine::Vec2 _placed_for;  // the visible size the home offset was computed for
  engine::TweenRef _shake_tween;
};

}  // namespace torlune::battle
