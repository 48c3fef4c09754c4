// The battlefield: waves of monsters with their slide-in, the heroes' run-in, the background
// picture, the field's placement in the window and the screen shake.
#include <algorithm>

#include "battle/battle_driver.hpp"
#include "battle/squad_placement.hpp"
#include "battle/story_waves.hpp"
#include "battle/turn_manager.hpp"
#include "data/stage_db.hpp"
#include "engine/easing.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::battle {
namespace {

using data::StageDB;

constexpr std::string_view ARENA_BACKGROUNDS[] = {"ArenaBattle.png", "Arena.png"};

}  // namespace

bool BattleDriver::has_next_wave() const { return _stage_active && wave_index + 1 < _wave_total; }

void BattleDriver::spawn_wave(int index, bool slide_in) {
  // 1. A new phase of the round count. A story stage's waves are worked out once; the
  // dungeon's and anything outside a stage each time.
  wave_index = index;
  if (_stage_active && !StageDB::is_dungeon(stage_id)) {
    auto prepare = [this, index](std::string_view id, const PreparedWave& wave) {
      return _prepare_monster(id, wave, index);
    };
    _wave = StoryWaves::get(stage_id, index, prepare);
  } else {
    auto wave = std::make_shared<PreparedWave>();
    wave->wave = StageDB::wave(stage_id, index);
    wave->level = _stage_active ? StageDB::wave_level(stage_id, index) : 1;
    wave->wave_count = StageDB::wave_count(stage_id);
    _wave = std::move(wave);
  }
  const PreparedWave& wave = *_wave;
  _wave_total = wave.wave_count;
  _phase_hero_turns = 0;
  int living = 0;
  for (const BattleUnit* hero : player_squad) living += hero->is_alive ? 1 : 0;
  _phase_heroes = std::max(1, living);
  _view->set_turn_count(1);

  // 2. The monsters, built in order at a provisional front-middle slot.
  const std::vector<std::string>& units = wave.wave.units;
  enemy_squad.clear();
  enemy_squad.reserve(units.size());
  _action_times.reserve(_action_times.size() + units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (i < wave.monsters.size()) {
      const PreparedMonster& kept = wave.monsters[i];
      enemy_squad.push_back(_make_monster(units[i], kept.record, kept.def, wave.level, FormationRow::FRONT,
                                          FormationLane::MID));
    } else {
      enemy_squad.push_back(build_monster(units[i]));
    }
  }

  // 3-4. Music and arrangement.
  _services->play_battle_music(units);
  data::Formation::arrange_opponents(SquadPlacement(enemy_squad).units(), wave.wave.template_name, wave.wave.slots);

  // 5. A world boss may stand off its slot.
  if (_mode == BattleMode::world_boss && StageDB::dungeon.boss_shift) {
    const engine::Vec2 shift{static_cast<float>(StageDB::dungeon.boss_shift->x),
                             static_cast<float>(StageDB::dungeon.boss_shift->y)};
    for (BattleUnit* monster : enemy_squad) {
      monster->position += shift;
      monster->update_depth();
      // The block may not reach above WB_HUD_TOP on the field.
      engine::Vec2 bar = _monster_bar_offset(*monster);
      bar.y = std::max(bar.y, static_cast<float>(WB_HUD_TOP) - monster->position.y);
      _ctx.fx->move_overhead(*monster, bar);
    }
  }

  // 6. The report's enemy health.
  for (const BattleUnit* monster : enemy_squad) _enemy_hp += monster->max_hp;

  // 7. Slide-in from the right (without a display nobody sees it: they stand on their places).
  if (!slide_in || !_services->has_display()) return;
  engine::SceneTree& tree = this->tree();
  for (BattleUnit* monster : enemy_squad) {
    const engine::Vec2 to = monster->position;
    const engine::Vec2 from = to + engine::Vec2{static_cast<float>(SLIDE_IN_FROM), 0.0f};
    monster->position = from;
    UnitVisual* visual = monster->visual_sprite;
    if (visual != nullptr) visual->set_opacity(0.0);
    monster->_play_visual_animation("run");
    auto& move = tree.create_tween(monster);
    move.tween_method<engine::Vec2>([monster](engine::Vec2 p) { monster->position = p; }, from, to, SLIDE_IN_SECONDS)
        .trans(engine::Trans::Quad)
        .ease(engine::Ease::Out);
    move.tween_callback([monster] {
      monster->update_depth();
      monster->_play_visual_animation("idle");
    });
    if (visual != nullptr) {
      tree.create_tween(monster).tween_method<double>([visual](double a) { visual->set_opacity(a); }, 0.0, 1.0,
                                                      SLIDE_IN_FADE);
    }
  }
}

void BattleDriver::_on_wave_cleared() { engine::start(this, _wave_change()); }

engine::Task BattleDriver::_wave_change() {
  engine::SceneTree& tree = this->tree();
  // 1-2. The cleared wave fades out.
  _view->hide_action_panel();
  const std::vector<BattleUnit*> cleared = enemy_squad;
  for (BattleUnit* monster : cleared) {
    if (UnitVisual* visual = monster->visual_sprite) {
      tree.create_tween(monster).tween_method<double>([visual](double a) { visual->set_opacity(a); }, 1.0, 0.0,
                                                      WAVE_FADE);
    }
  }
  co_await engine::wait(this, WAVE_OUT_PAUSE);

  // 3. Gone for good.
  _tm->unregister_units(cleared);
  std::erase_if(_action_times, [&cleared](const auto& noted) {
    return std::find(cleared.begin(), cleared.end(), noted.first) != cleared.end();
  });
  for (BattleUnit* monster : cleared) monster->queue_free();
  enemy_squad.clear();

  // 4. The next wave.
  spawn_wave(wave_index + 1, true);

  // 5. The living heroes run back in from the left, one after another.
  double delay = 0.0;
  for (BattleUnit* hero : player_squad) {
    if (!hero->is_alive || !_services->has_display()) continue;  // the fallen stay where they lie
    const engine::Vec2 to = hero->position;
    const engine::Vec2 from = to - engine::Vec2{static_cast<float>(RUN_IN_FROM), 0.0f};
    hero->position = from;
    UnitVisual* visual = hero->visual_sprite;
    if (visual != nullptr) visual->set_opacity(0.0);
    auto& run = tree.create_tween(hero);
    if (delay > 0.0) run.tween_interval(delay);
    run.tween_callback([hero] { hero->_play_visual_animation("run"); });
    run.tween_method<engine::Vec2>([hero](engine::Vec2 p) { hero->position = p; }, from, to, RUN_IN_SECONDS)
        .trans(engine::Trans::Sine)
        .ease(engine::Ease::Out);
    run.tween_callback([hero] { hero->_play_visual_animation("idle"); });
    if (visual != nullptr) {
      auto& fade = tree.create_tween(hero);
      if (delay > 0.0) fade.tween_interval(delay);
      fade.tween_method<double>([visual](double a) { visual->set_opacity(a); }, 0.0, 1.0, RUN_IN_FADE);
    }
    delay += RUN_IN_STAGGER;
  }

  // 6. The interface learns the new squad.
  _view->setup_battle_squads(player_squad, enemy_squad);
  _view->show_wave_banner(_banner_title(), wave_index + 1, _wave_total);

  // 7. Fight on.
  co_await engine::wait(this, WAVE_IN_PAUSE);
  _tm->resume_after_wave();
}

void BattleDriver::_show_background() {
  if (_background == nullptr) return;
  auto exists = [this](std::string_view file) { return _services->background_exists(file); };
  if (_mode == BattleMode::arena) {
    for (std::string_view file : ARENA_BACKGROUNDS) {
      if (exists(file)) {
        _services->show_background(*_background, file);
        return;
      }
    }
    return;
  }
  if (const std::optional<std::string> file = StageDB::background_file(stage_id, exists)) {
    _services->show_background(*_background, *file);
  }
}

// --- placement and shake ----------------------------------------------------------------------

void BattleDriver::_set_offset(engine::Vec2 offset) {
  _offset = offset;
  if (engine::SceneTree* tree = tree_or_null()) _services->set_canvas_offset(*tree, offset);
}

void BattleDriver::place_field() {
  engine::SceneTree* tree = tree_or_null();
  const engine::Vec2 visible = tree != nullptr ? _services->visible_size(*tree) : FIELD_SIZE;
  _placed_for = visible;
  _home = {std::max(0.0f, (visible.x - FIELD_SIZE.x) / 2.0f), std::max(0.0f, (visible.y - FIELD_SIZE.y) / 2.0f)};
  if (!shaking()) _set_offset(_home);
}

bool BattleDriver::shaking() const { return _shake_tween.is_valid(); }

void BattleDriver::_process(double delta) {
  if (_mode == BattleMode::world_boss && !_view->is_auto_battle()) {
    if (const BattleUnit* u = _tm->active_unit; u != nullptr && u->is_player_team && !u->acting) {
      add_think_time(delta);
    }
  }
  // The window changed size: the field is centred again (a running shake returns to the new home).
  if (engine::SceneTree* tree = tree_or_null(); tree != nullptr && _services->visible_size(*tree) != _placed_for) {
    place_field();
  }
  if (!shaking() && _offset != _home) _set_offset(_home);
}

void BattleDriver::shake(double strength) {
  const int level = _services->screen_shake();
  if (level <= 0) return;  // no shake and no random numbers for it
  const double amplitude = (level == 1 ? 3.0 : 6.0) * strength;
  _shake_tween.kill();
  // Every offset is drawn now, in order, so the fight's random sequence is the same with or
  // without a display to move.
  std::array<engine::Vec2, SHAKE_MOVES> moves{};
  for (int k = 0; k < SHAKE_MOVES; ++k) {
    const double fade = amplitude * (1.0 - k / static_cast<double>(SHAKE_MOVES));
    const double dx = _rng.randf_range(-1.0, 1.0);
    const double dy = _rng.randf_range(-1.0, 1.0);
    moves[static_cast<size_t>(k)] = _home + engine::Vec2{static_cast<float>(dx * fade), static_cast<float>(dy * fade)};
  }
  if (!_services->has_display() || !is_inside_tree()) return;
  auto& tween = tree().create_tween(this);
  engine::Vec2 from = _offset;
  for (const engine::Vec2& to : moves) {
    tween.tween_method<engine::Vec2>([this](engine::Vec2 p) { _set_offset(p); }, from, to, SHAKE_STEP);
    from = to;
  }
  tween.tween_method<engine::Vec2>([this](engine::Vec2 p) { _set_offset(p); }, from, _home, SHAKE_RETURN);
  _shake_tween = tween;
}

}  // namespace torlune::battle
