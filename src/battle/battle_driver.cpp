// The start of a fight: seed, command line, lanes, chapter, line-up, bonuses, squads, story,
// interface, passives, speed, arena overlay, practice, meter and entrance wait; and what leaving
// the battle scene puts back.
#include "battle/battle_driver.hpp"

#include "render/canvas_layer.hpp"

#include <algorithm>

#include <boost/container/small_vector.hpp>

#include "backend/backend.hpp"
#include "battle/hero_identity.hpp"
#include "battle/squad_placement.hpp"
#include "battle/turn_manager.hpp"
#include "core/log.hpp"
#include "data/arena_rules.hpp"
#include "data/chapter_standard.hpp"
#include "data/monster_db.hpp"
#include "data/pvp_match.hpp"
#include "data/repeat_run.hpp"
#include "data/stage_db.hpp"
#include "data/team_plan.hpp"
#include "data/team_roster.hpp"
#include "data/tower_db.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::battle {
namespace {

using data::StageDB;

// The command line is applied once per program run; later scene loads use the screens' state.
bool g_args_applied = false;

struct SampleOpponent {
  std::string_view name;
  data::ElementType element;
  int hp, atk, def, spd;
  bool ranged;
};
constexpr SampleOpponent SAMPLE_OPPONENTS[] = {
    {"Pyros (Fire)", data::ElementType::FIRE, 1400, 110, 120, 85, false},
    {"Zephyr (Wind)", data::ElementType::WIND, 900, 130, 70, 110, true},
    {"Umbra (Dark)", data::ElementType::DARK, 850, 175, 50, 120, false},
};

// The members of a copy-list entry (an object) the line-up reads, found in one pass over it.
struct CopyFields {
  const json* id = nullptr;
  const json* hero_id = nullptr;
  const json* level = nullptr;
};
CopyFields copy_fields(const json& entry) {
  CopyFields out;
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    const std::string_view key = it.key();  // lengths are compared before any letter
    if (key == "id") {
      out.id = &*it;
    } else if (key == "hero_id") {
      out.hero_id = &*it;
    } else if (key == "level") {
      out.level = &*it;
    }
  }
  return out;
}

// A text member read where it stands when it holds text; any other form is written out into
// `spare` (as core::text would give it), a missing one gives `def`.
std::string_view text_in_place(const json* value, std::string& spare, std::string_view def = {}) {
  if (value != nullptr && value->is_string()) return value->get_ref<const std::string&>();
  spare = value != nullptr ? core::to_text(*value, def) : std::string(def);
  return spare;
}

}  // namespace

std::string_view battle_mode_name(BattleMode mode) {
  switch (mode) {
    case BattleMode::story: return "story";
    case BattleMode::repeat: return "repeat";
    case BattleMode::practice: return "practice";
    case BattleMode::tower: return "tower";
    case BattleMode::dungeon: return "dungeon";
    case BattleMode::world_boss: return "world_boss";
    case BattleMode::arena: return "arena";
    case BattleMode::sample: return "sample";
    case BattleMode::lab: return "lab";
  }
  return "sample";
}

BattleDriver::BattleDriver(TurnManager& turn_manager, Setup setup)
    : engine::Node("battle_test"),
      _tm(&turn_manager),
      _services(setup.services != nullptr ? setup.services : &BattleServices::defaults()),
      _view(setup.view),
      _ui_node(setup.ui_node),
      _background(setup.background),
      _args(std::move(setup.args)),
      _ctx(_rng) {
  if (_view == nullptr) {
    _null_view = std::make_unique<NullBattleView>();
    _view = _null_view.get();
  }
  _shows_texts = dynamic_cast<const NullBattleView*>(_view) == nullptr;
  if (setup.fx != nullptr) _ctx.fx = setup.fx;
  if (setup.sound != nullptr) _ctx.sound = setup.sound;
  stage_id = StageDB::current_stage_id;
}

BattleDriver::~BattleDriver() = default;

void BattleDriver::reset_run_flags() { g_args_applied = false; }

void BattleDriver::start() { engine::start(this, _start_road()); }

void BattleDriver::_exit_tree() {
  data::ArenaRules::wb_round = 0;
  data::ChapterStandard::current = 1;
  if (engine::SceneTree* tree = tree_or_null()) _services->clear_canvas_offset(*tree);
  data::Formation::reset_lanes();
}

void BattleDriver::_detect_mode() {
  const bool arena = data::PvpMatch::active;
  const bool has_stage = StageDB::has_stage(stage_id);
  _stage_active = has_stage && !arena;
  if (arena) {
    _mode = BattleMode::arena;
  } else if (!_stage_active) {
    _mode = BattleMode::sample;
  } else if (data::RepeatRun::active) {
    _mode = BattleMode::repeat;
  } else if (StageDB::is_dungeon(stage_id) && StageDB::dungeon.is_world_boss()) {
    _mode = BattleMode::world_boss;
  } else if (StageDB::is_dungeon(stage_id) && StageDB::dungeon.is_tower()) {
    _mode = BattleMode::tower;
  } else if (StageDB::is_dungeon(stage_id)) {
    _mode = BattleMode::dungeon;
  } else {
    _mode = BattleMode::story;  // the practice is told apart once the tutorial is asked (below)
  }
}

engine::Task BattleDriver::_start_road() {
  engine::SceneTree& tree = this->tree();
  // 1-2. Start time and seed.
  _start_real = tree.real_time();
  const std::optional<std::uint32_t> seed = _args.seed();
  _seed = seed ? *seed : static_cast<std::uint32_t>(core::Rng::fresh_seed());
  _rng.seed(_seed);

  // 3. Shake group and field.
  add_to_group(SHAKE_GROUP);
  place_field();
  // Per frame: the offset back home after a shake, the world boss's think time.
  set_process(_services->has_display());

  // 4. Command line, once per program run.
  if (!g_args_applied) {
    g_args_applied = true;
    if (_args.hard()) StageDB::hard = true;
    if (const std::string id = _args.stage(); !id.empty()) {
      StageDB::current_stage_id = id;
      stage_id = id;
    }
  }

  // 5. Lanes.
  const bool has_stage = StageDB::has_stage(stage_id);
  data::Formation::battle_top_y = has_stage ? StageDB::lane_top(stage_id) : data::Formation::LANE_TOP_DEFAULT;
  data::Formation::battle_bottom_y = has_stage ? StageDB::lane_bottom(stage_id) : data::Formation::LANE_BOTTOM;

  // 6. The gear list.
  _gear = co_await _services->fetch_equipment();

  // 7. Mode; 8. the training lab, when the lab tool left its set-up and its panel can be made.
  _detect_mode();
  if (std::optional<TrainingLabSetup> lab = TrainingLabSetup::from_value(training_lab);
      lab && _services->has_lab_panel()) {
    _lab = std::move(lab);
    _mode = BattleMode::lab;
    _stage_active = false;
    _lab_hero_level = _lab->unit_level;
    _lab_monster_level = _lab->unit_level;
  }
  if (_mode == BattleMode::world_boss) set_process(true);
  const bool arena = _mode == BattleMode::arena;

  // 9. Chapter.
  data::ChapterStandard::current = data::ChapterStandard::chapter_of(stage_id);
  if (_mode == BattleMode::tower) {
    data::ChapterStandard::current = data::TowerDb::chapter_of_floor(StageDB::dungeon.tower_floor.value_or(1));
  }

  // 10-12. Line-up and bonuses.
  std::vector<std::string> fighting;
  if (_lab) {
    // 11. The lab's line-up is empty: its unit fights alone when it is one of the heroes, with
    // no team or guild bonus (12).
    _line_up.clear();
    _copies.clear();
  } else if (!arena) {
    _line_up = _services->battle_assignment(stage_id, _stage_active ? StageDB::guests(stage_id)
                                                                     : std::vector<std::string>{});
    // One pass over the copy list finds every key's entry (the first with its id).
    const backend::Backend& be = backend::Backend::instance();
    struct Wanted {
      const data::TeamAssignment::value_type* noted;
      const json* entry = nullptr;
      CopyFields fields;
    };
    std::vector<Wanted> entries;
    entries.reserve(_line_up.size());
    fighting.reserve(_line_up.size());
    _copies.reserve(_line_up.size());
    for (const auto& noted : _line_up) entries.push_back({&noted});
    std::size_t missing = entries.size();
    std::string spare;
    for (const json& entry : be.copy_list()) {
      if (missing == 0) break;
      if (!entry.is_object()) continue;
      const CopyFields fields = copy_fields(entry);
      const std::string_view id = text_in_place(fields.id, spare);
      for (Wanted& wanted : entries) {
        if (wanted.entry != nullptr || wanted.noted->first != id) continue;
        wanted.entry = &entry;
        wanted.fields = fields;
        --missing;
        break;
      }
    }
    for (const auto& [noted, entry, fields] : entries) {
      const std::string_view key = noted->first;
      std::string hero(key.substr(0, key.find('#')));
      CopyInfo info;
      if (entry != nullptr) {
        info.owned = true;
        info.level = static_cast<int>(fields.level != nullptr ? core::to_int(*fields.level, 1) : 1);
        info.skill_ups = be.entry_skill_ups(*entry);
        hero = text_in_place(fields.hero_id, spare, hero);
      }
      _copies.push_back({std::string(key), hero, info, noted->second});
      fighting.push_back(std::move(hero));
    }
    _team_bonus = TeamBonus::evaluate(fighting);
    _guild_bonus = _services->guild_power_bonus();
  }

  // 13. Heroes in the fixed order; 14. the arena's sides; 15-16. the enemies.
  if (!arena) _build_heroes();
  if (arena) {
    _build_arena();
  } else if (_lab) {
    _build_lab_units();
  } else if (_stage_active) {
    _show_background();
    spawn_wave(0, false);
  } else {
    _build_sample_opponents();
  }

  // 17. Heroes onto their slots; with the formation screen switched on the player may rearrange
  // them, the interface hidden meanwhile.
  if (!arena) _place_heroes();
  if (FORMATION_SCREEN_ENABLED && !arena && !_lab && !player_squad.empty()) {
    auto* ui_layer = dynamic_cast<render::CanvasLayer*>(_ui_node);
    if (ui_layer) ui_layer->set_visible(false);
    co_await _services->run_formation_screen(*this, FORMATION_SECTION);
    if (ui_layer) ui_layer->set_visible(true);
  }

  // 18. Practice.
  _practice = _stage_active && _mode != BattleMode::repeat && _services->has_tutorial() &&
              _services->practice_fight(stage_id);
  if (_practice && _mode == BattleMode::story) _mode = BattleMode::practice;

  // 19. Telemetry.
  if (_stage_active && _services->logs_events()) _services->log_event("battle_start", {{"stage", stage_id}, {"practice", _practice}});

  // 20. Story before the stage (not in a repeat run past its first round).
  if (_stage_active && !_practice && !(_mode == BattleMode::repeat && data::RepeatRun::done_rounds > 0)) {
    co_await _services->run_story(this, _services->scenes_before(stage_id), false);
  }

  // 21-22. The interface.
  _view->setup_battle_squads(player_squad, enemy_squad);
  if (_stage_active) {
    _view->show_wave_banner(_banner_title(), 1, _wave_total);
    _tm->has_next_wave = [this] { return has_next_wave(); };
    _view->setup_stage_buttons(_shows_texts ? StageDB::next_stage_id(stage_id) : std::string());
  }

  // 23. The lab tool's panel takes over: it starts the turns (lab_start_turns).
  if (_lab) {
    _services->create_lab_panel(*this);
    co_return;
  }

  // 24. Turn loop and interface events.
  _connect_signals();

  // 25. Row passives.
  _apply_row_passives();

  // 26. Speed and automatic play.
  if (_mode == BattleMode::repeat) {
    _view->apply_repeat_settings();
  } else {
    _view->apply_saved_settings();
    if (arena) _view->force_auto_off();
  }

  // 27. Arena overlay, background and music.
  if (arena) _show_arena_hud();

  // 28. Practice: a live tutorial fight, played by hand, with every skill ready.
  if (_practice) {
    if (engine::Node* scene = get_parent()) scene->set_meta("tut_live", true);
    _view->force_auto_off();
    for (BattleUnit* hero : player_squad) {
      hero->skill_2_current_cd = 0;
      hero->skill_3_current_cd = 0;
    }
  }

  // 29. Damage meter.
  if (_services->has_display()) {
    _services->create_damage_meter(*this, _ui_node ? _ui_node->get_node("MainControl") : nullptr,
                                   arena ? 0.0 : METER_TOP);
  }

  // 30. Entrance wait (this task dies with the scene, so a left scene never gets further);
  // without a display nobody enters.
  if (_services->has_display()) co_await wait_for_entrances();

  // 31. Go.
  _battle_started = true;
  _tm->start_battle();
}

const BattleDriver::LineUpCopy* BattleDriver::_copy_of_hero(std::string_view hero_id) const {
  for (auto it = _copies.rbegin(); it != _copies.rend(); ++it) {
    if (it->hero == hero_id) return &*it;
  }
  return nullptr;
}

const BattleDriver::LineUpCopy* BattleDriver::_copy_by_key(std::string_view key) const {
  for (const LineUpCopy& copy : _copies) {
    if (copy.key == key) return &copy;
  }
  return nullptr;
}

std::string BattleDriver::_banner_title() const {
  return _shows_texts ? StageDB::display_name(stage_id) : std::string();
}

void BattleDriver::_build_heroes() {
  player_squad.reserve(player_squad.size() + _copies.size());
  _action_times.reserve(_action_times.size() + _copies.size());
  for (const HeroIdentityRow& row : HeroIdentity::ROWS) {
    const bool fighting = _lab ? _lab->unit == row.hero_id : _copy_of_hero(row.hero_id) != nullptr;
    if (!fighting) continue;
    HeroSpec wanted;
    wanted.display_name = std::string(row.display_name);
    wanted.element = row.element;
    wanted.ranged = row.ranged;
    player_squad.push_back(build_hero(wanted));
  }
}

void BattleDriver::_build_arena() {
  const std::vector<data::HeroLoadout>* sides[] = {&data::PvpMatch::left, &data::PvpMatch::right};
  for (int side = 0; side < 2; ++side) {
    const std::vector<data::HeroLoadout>& loadouts = *sides[side];
    std::vector<std::string> ids;
    for (const data::HeroLoadout& l : loadouts) ids.push_back(l.hero_id);
    _team_bonus = TeamBonus::evaluate(ids);
    _guild_bonus = side == 0 ? _services->guild_power_bonus() : data::PvpMatch::right_guild_bonus;
    std::vector<BattleUnit*>& squad = side == 0 ? player_squad : enemy_squad;
    std::vector<int> slots;
    data::TeamAssignment by_hero;
    for (const data::HeroLoadout& l : loadouts) {
      const HeroIdentityRow* row = HeroIdentity::find(l.hero_id);
      if (row == nullptr) continue;  // not one of the eleven heroes: skipped
      HeroSpec wanted;
      wanted.display_name = std::string(row->display_name);
      wanted.element = row->element;
      wanted.ranged = row->ranged;
      wanted.player_side = side == 0;
      wanted.loadout = &l;
      squad.push_back(build_hero(wanted));
      slots.push_back(l.slot);
      by_hero[l.hero_id] = l.slot;
    }
    const SquadPlacement placed(squad);
    if (side == 0) {
      data::Formation::apply(placed.units(), data::Formation::DEFAULT_KEY, by_hero);
    } else {
      data::Formation::arrange_opponents(placed.units(), data::Formation::DEFAULT_KEY, slots);
    }
  }
}

void BattleDriver::_build_sample_opponents() {
  for (const SampleOpponent& o : SAMPLE_OPPONENTS) {
    HeroSpec wanted;
    wanted.display_name = std::string(o.name);
    wanted.element = o.element;
    wanted.hp = o.hp;
    wanted.atk = o.atk;
    wanted.def = o.def;
    wanted.spd = o.spd;
    wanted.ranged = o.ranged;
    wanted.player_side = false;
    enemy_squad.push_back(build_hero(wanted));
  }
  data::Formation::arrange_opponents(SquadPlacement(enemy_squad).units());
}

void BattleDriver::_build_lab_units() {
  // A monster under test stands front middle against a dummy on the heroes' side; a hero (or an
  // id that is neither) faces a dummy on the enemy side.
  if (data::MonsterDB::has(_lab->unit)) {
    enemy_squad.push_back(build_monster(_lab->unit, FormationRow::FRONT, FormationLane::MID));
    player_squad.push_back(_build_lab_dummy(true));
  } else {
    enemy_squad.push_back(_build_lab_dummy(false));
  }
  // 16. The enemies in the default opponent arrangement.
  data::Formation::arrange_opponents(SquadPlacement(enemy_squad).units());
}

void BattleDriver::_place_heroes() {
  // Every hero takes its copy's slot; one without (the lab's unit) the first slot nobody holds,
  // in the fill order of its kind. The lab's dummy keeps the front-middle slot it was built on.
  if (_lab) {
    std::vector<BattleUnit*> heroes;
    for (BattleUnit* unit : player_squad) {
      if (!unit->lab_dummy) heroes.push_back(unit);
    }
    if (heroes.empty()) return;
    data::TeamAssignment by_hero;
    for (const BattleUnit* hero : heroes) {
      by_hero[hero->hero_data.hero_id] = data::TeamPlan::_free_slot(by_hero, hero->hero_data.hero_id);
    }
    data::Formation::apply(SquadPlacement(heroes).units(), data::Formation::DEFAULT_KEY, by_hero);
    return;
  }
  boost::container::small_vector<int, 6> slots;
  bool all_have_slots = true;
  for (const BattleUnit* hero : player_squad) {
    const LineUpCopy* copy = _copy_of_hero(hero->hero_data.hero_id);
    slots.push_back(copy != nullptr ? copy->slot : -1);
    all_have_slots = all_have_slots && copy != nullptr;
  }
  const SquadPlacement placed(player_squad);
  if (all_have_slots) {
    data::Formation::place(placed.units(), data::Formation::DEFAULT_KEY, {slots.data(), slots.size()});
    return;
  }
  data::TeamAssignment by_hero;
  for (std::size_t i = 0; i < player_squad.size(); ++i) {
    if (slots[i] >= 0) by_hero[player_squad[i]->hero_data.hero_id] = slots[i];
  }
  for (std::size_t i = 0; i < player_squad.size(); ++i) {
    if (slots[i] >= 0) continue;
    const std::string& id = player_squad[i]->hero_data.hero_id;
    by_hero[id] = data::TeamPlan::_free_slot(by_hero, id);
  }
  data::Formation::apply(placed.units(), data::Formation::DEFAULT_KEY, by_hero);
}

void BattleDriver::_connect_signals() {
  _listen_to_turns();
  _tm->battle_ended.connect(this, [this](bool won) { _on_battle_ended(won); });
  _tm->wave_cleared.connect(this, [this] { _on_wave_cleared(); });
}

void BattleDriver::_listen_to_turns() {
  _tm->set_turn_handler(this, [](engine::Node& self, BattleUnit* u) { static_cast<BattleDriver&>(self)._on_turn_started(u); });
  _view->skill_action_selected.connect(this, [this](int slot, BattleUnit* target) { on_skill_selected(slot, target); });
  _view->auto_battle_toggled.connect(this, [this](bool on) { on_auto_toggled(on); });
}

void BattleDriver::lab_start_turns(std::string_view passive) {
  if (!_lab) return;  // only the lab's fight is started this way
  _lab_passive = passive == "player" ? LabSide::player : passive == "enemy" ? LabSide::enemy : LabSide::none;
  if (_lab_turns_started) return;
  _lab_turns_started = true;
  _listen_to_turns();
  _view->force_auto_on();
  _view->refresh_system_buttons();
  _battle_started = true;
  _tm->start_battle();
}

void BattleDriver::_apply_row_passives() {
  const UnitList heroes(player_squad.begin(), player_squad.end());
  for (BattleUnit* hero : player_squad) hero->apply_row_passive(heroes);
  if (_mode == BattleMode::arena) {
    const UnitList foes(enemy_squad.begin(), enemy_squad.end());
    for (BattleUnit* foe : enemy_squad) foe->apply_row_passive(foes);
  }
}

void BattleDriver::_show_arena_hud() {
  const backend::Backend& be = backend::Backend::instance();
  auto hero_or = [](const std::string& id, std::string_view fallback) {
    return HeroIdentity::find(id) != nullptr ? id : std::string(fallback);
  };
  BattleView::ArenaSide left;
  left.units = player_squad;
  left.name = _services->player_name();
  left.power = _services->arena_power(data::PvpMatch::left);
  std::string avatar = be.is_signed_in() ? _services->player_avatar() : std::string("aiden");
  if (HeroIdentity::find(avatar) == nullptr) {
    avatar = data::PvpMatch::left.empty() ? std::string("aiden") : hero_or(data::PvpMatch::left.front().hero_id, "aiden");
  }
  left.avatar = avatar;
  const json opponent = _services->arena_opponent();
  BattleView::ArenaSide right;
  right.units = enemy_squad;
  right.name = core::text(opponent, "name", "?");
  right.power = static_cast<int>(core::integer(opponent, "power", 0));
  right.avatar = hero_or(core::text(opponent, "avatar", "aiden"), "aiden");
  _view->show_arena_hud(left, right);
  _show_background();
  _services->play_music("boss", 1.0);
}

engine::Task BattleDriver::wait_for_entrances() {
  if (!_services->has_display()) co_return;
  co_await engine::next_frame(this);
  for (BattleUnit* enemy : enemy_squad) {
    if (enemy->visual_sprite == nullptr || !enemy->visual_sprite->entering()) continue;
    const double until = tree().game_time() + ENTRANCE_WAIT_LIMIT;
    while (enemy->visual_sprite->entering() && tree().game_time() < until) co_await engine::next_frame(this);
  }
}

}  // namespace torlune::battle
