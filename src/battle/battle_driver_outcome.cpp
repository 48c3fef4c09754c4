// The end of a fight: stars, the battle report, the finishing call of each mode, the story after
// a stage, music, a hero's last word and the result window with the damage-meter rows.
#include <cmath>

#include "battle/battle_driver.hpp"
#include "battle/battle_prototype.hpp"
#include "battle/turn_manager.hpp"
#include "core/text_util.hpp"
#include "data/pvp_match.hpp"
#include "data/repeat_run.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "data/tr.hpp"
#include "engine/scene_tree.hpp"
#include "services/game_terms.hpp"

namespace torlune::battle {
namespace {

using data::StageDB;

// The pause outlasts the words by 0.3 seconds (2.3 against 2.0), so the line is gone before
// _voice_line returns and the result window opens.
constexpr double VOICE_SECONDS = 2.0;
constexpr double VOICE_WAIT = 2.3;
constexpr double VOICE_HEIGHT_STANDING = 168.0;
constexpr double VOICE_HEIGHT_FALLEN = 70.0;

// Fills "%s" and "%d" markers in order with the given texts.
std::string fill(std::string_view pattern, std::initializer_list<std::string> values) {
  // A marker is replaced only while values remain; later markers stay in the text as written, and
  // surplus values are dropped. Inserted values are not scanned again, so a "%s" inside a value
  // stays as it is. Example: "floor %d: +%d" with "7" and "20" gives "floor 7: +20".
  std::string out;
  auto next = values.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd') &&
        next != values.end()) {
      out += *next++;
      ++i;
    } else {
      out.push_back(pattern[i]);
    }
  }
  return out;
}

// A result that is not an object counts as free of errors, so callers read its fields with
// defaults.
bool has_error(const json& result) { return result.is_object() && result.contains("error"); }

}  // namespace

void BattleDriver::_on_battle_ended(bool player_won) {
  if (_ended) return;  // the first announcement decides
  _ended = true;
  engine::start(this, _outcome(player_won));
}

// Counts the squad as it stands now, so it has to be asked when the fight is over; stars and the
// report both rest on it.
int BattleDriver::_fallen_heroes() const {
  int fallen = 0;
  for (const BattleUnit* hero : player_squad) fallen += hero->is_alive ? 0 : 1;
  return fallen;
}

// Collects the fight's figures into the pending report. The modes that use it call it before they
// await their record or finish call, while squads and counters still show the final state.
void BattleDriver::_fill_report() {
  BattleReportRecord& r = BattleReport::fill_pending();
  r.stage = stage_id;
  r.seed = _seed;
  // Real seconds since the start become rounded milliseconds: 12.3456 seconds are stored as 12346.
  r.wall_ms = static_cast<std::int64_t>(std::llround((tree().real_time() - _start_real) * 1000.0));
  r.turns = _turns;
  r.hero_turns = _hero_turns;
  // Damage and the team list are added onto the record, while the other fields are overwritten.
  for (const BattleUnit* hero : player_squad) r.damage += hero->damage_dealt_total;
  r.enemy_hp = _enemy_hp;
  r.waves = wave_index + 1;
  r.fallen = _fallen_heroes();
  r.hard = StageDB::is_hard_fight(stage_id);
  for (const auto& [key, slot] : _line_up) r.team.push_back(key);
  // Rounds restart with each spawned wave, so this is the count of the last wave and not of the
  // whole fight.
  r.rounds = round_number();
  if (_mode == BattleMode::world_boss) {
    r.wb_log = _wb_log;
    r.boss = StageDB::dungeon.element.value_or("");
    r.boss_level = StageDB::dungeon.level.value_or(0);
  }
}

// The rows are built only for a view that shows results; otherwise the result calls receive an
// empty list.
std::vector<json> BattleDriver::_hero_rows() const {
  return _view->shows_results() ? BattleReport::hero_rows(player_squad) : std::vector<json>{};
}
std::vector<json> BattleDriver::_enemy_rows() const {
  return _view->shows_results() ? BattleReport::enemy_rows(enemy_squad) : std::vector<json>{};
}

// Runs once per fight, started by _on_battle_ended, and hands over to one ending per mode.
// _outcome_done is set last on both paths, so it turns true only after the awaited ending has
// finished.
engine::Task BattleDriver::_outcome(bool won) {
  if (_mode == BattleMode::arena) {
    data::PvpMatch::left_won = won;
    data::PvpMatch::finished = true;
    // The match flags are set for every fight in this mode, but the report and result window
    // follow only when PvpMatch::arena is set. The early return also keeps arena fights out of the
    // battle_end event.
    if (data::PvpMatch::arena) co_await _arena_end(won);
    _outcome_done = true;
    co_return;
  }
  if (_stage_active && _services->logs_events()) {
    _services->log_event("battle_end", {{"stage", stage_id}, {"won", won}, {"practice", _practice}});
  }
  switch (_mode) {
    case BattleMode::repeat: co_await _repeat_end(won); break;
    case BattleMode::world_boss: co_await _world_boss_end(); break;
    case BattleMode::tower: co_await _tower_end(won); break;
    case BattleMode::dungeon: co_await _dungeon_end(won); break;
    case BattleMode::practice: co_await _practice_end(won); break;
    default: co_await _story_end(won); break;
  }
  _outcome_done = true;
}

// Only a won stage is recorded. After a defeat, or outside a stage, _stars and _rewards go to the
// window with the values they already had.
engine::Task BattleDriver::_story_end(bool won) {
  if (won && _stage_active) {
    _stars = BattleReport::stars(true, _fallen_heroes());
    _fill_report();
    _rewards = co_await _services->record_stage(stage_id, _stars);
    _services->system_stage_rewards(stage_id, _rewards);
    _services->mark_before_seen(stage_id);
    co_await _services->run_story(this, _services->scenes_after(stage_id), true);
  }
  _services->play_stinger(won ? "win" : "lose");
  // Awaited so that the window does not cover the speaking hero; it returns at once when there is
  // nothing to say.
  co_await _voice_line(won);
  _view->show_battle_result(won, _rewards, _stars, _hero_rows(), _enemy_rows());
}

// Ends one round of a repeat run. Either the next round is paid for and the battle screen is
// loaded again, or a stop reason is noted, the summary is shown and the run is reset.
engine::Task BattleDriver::_repeat_end(bool won) {
  using data::RepeatRun;
  if (!won) {
    RepeatRun::stop_reason = "defeat";
  } else {
    _stars = BattleReport::stars(true, _fallen_heroes());
    // Has to be read before record_stage is given the new stars, since afterwards the stage may no
    // longer look uncleared and its story would be skipped.
    const bool first_clear = _services->stage_stars(stage_id) == 0;
    _fill_report();
    _rewards = co_await _services->record_stage(stage_id, _stars);
    _services->system_stage_rewards(stage_id, _rewards);
    _services->mark_before_seen(stage_id);
    if (first_clear) {
      // The story plays at normal speed, whatever speed the fight was running at.
      tree().set_time_scale(1.0);
      co_await _services->run_story(this, _services->scenes_after(stage_id), true);
    }
    // The finished round is booked before remaining() is asked whether another one follows.
    RepeatRun::add(_rewards);
    if (RepeatRun::remaining() > 0) {
      const data::BeginResult paid = co_await _services->begin_stage(stage_id);
      if (paid.ok) {
        tree().set_time_scale(1.0);
        tree().change_screen(BattlePrototype::SCENE_NAME);
        // Leaves without RepeatRun::reset(), because the next battle screen continues the same run
        // and its tally.
        co_return;
      }
      RepeatRun::stop_reason = RepeatRun::stop_reason_for(paid.error);
    }
  }
  // One finished round is enough for the winning sound: three wins followed by a defeat still end
  // with "win".
  _services->play_stinger(RepeatRun::done_rounds > 0 ? "win" : "lose");
  _view->show_repeat_summary(RepeatRun::rewards, RepeatRun::done_rounds, RepeatRun::total_rounds,
                             RepeatRun::stop_reason);
  // Comes after the summary, which is built from the values cleared here.
  RepeatRun::reset();
}

// Takes no won flag: the attempt is measured by damage, so it is reported and given the "win"
// sound however the fight ended.
engine::Task BattleDriver::_world_boss_end() {
  _fill_report();
  const json result = co_await _services->finish_world_boss();
  if (!has_error(result)) {
    const std::int64_t rank = core::integer(result, "rank", 0);
    // A missing rank reads as 0, and 0 is shown as "-".
    const std::string rank_text = rank == 0 ? std::string("-") : std::to_string(rank);
    _services->system_say(fill(data::tr("World Boss: %s damage (best this week %s, rank %s)",
                                        "บอสโลก: ความเสียหาย %s (ดีที่สุดสัปดาห์นี้ %s, อันดับ %s)"),
                               {BattleReport::thousands(core::integer(result, "damage", 0)),
                                BattleReport::thousands(core::integer(result, "best", 0)), rank_text}));
  }
  _services->play_stinger("win");
  // Summed from the heroes themselves, so the window has a total even when the result carries an
  // error.
  std::int64_t total = 0;
  for (const BattleUnit* hero : player_squad) total += hero->damage_dealt_total;
  _view->show_world_boss_result(result, total, _hero_rows(), _enemy_rows());
}

engine::Task BattleDriver::_tower_end(bool won) {
  const int floor = StageDB::dungeon.tower_floor.value_or(1);
  if (won) {
    _fill_report();
    _rewards = co_await _services->finish_tower(true, floor);
    if (core::flag(_rewards, "first", false)) {
      _services->system_say(fill(data::tr("Tower floor %d cleared: +%d %s", "ผ่านหอคอยชั้น %d แล้ว: +%d %s"),
                                 {std::to_string(floor), std::to_string(core::integer(_rewards, "awaken_shard", 0)),
                                  services::item_name("awaken_shard")}));
    }
  }
  _services->play_stinger(won ? "win" : "lose");
  _view->show_tower_result(won, _rewards, floor, _hero_rows(), _enemy_rows());
  // A won floor can still fail to be recorded. The message has to follow show_tower_result, since
  // it is also written into that window.
  if (won && has_error(_rewards)) {
    const std::string line = fill(data::tr("The floor was not recorded: %s", "ชั้นนี้ไม่ได้ถูกบันทึก: %s"),
                                  {core::text(_rewards, "error", "")});
    _services->system_say(line);
    _view->say_in_result(line);
  }
}

engine::Task BattleDriver::_dungeon_end(bool won) {
  if (won) {
    _fill_report();
    _rewards = co_await _services->finish_dungeon(true);
    _services->system_dungeon_rewards(_rewards);
  }
  _services->play_stinger(won ? "win" : "lose");
  // After a defeat the window gets an empty object in place of rewards.
  _view->show_dungeon_result(won, won ? _rewards : json::object(), _hero_rows(), _enemy_rows());
}

engine::Task BattleDriver::_practice_end(bool won) {
  if (won) _services->finish_prologue();
  _services->play_stinger(won ? "win" : "lose");
  _view->show_prologue_result(won);
  // Nothing is awaited here; the co_return makes this a coroutine, so _outcome can await it like
  // the other endings.
  co_return;
}

engine::Task BattleDriver::_arena_end(bool won) {
  const json report = co_await _services->arena_report(won);
  // The arena's own winning sound is used if there is one, otherwise the common "win".
  _services->play_stinger(won && _services->has_stinger("arena_win") ? "arena_win" : won ? "win" : "lose");
  _view->show_arena_result(won, report, BattleReport::hero_rows(player_squad, data::PvpMatch::left),
                           BattleReport::hero_rows(enemy_squad, data::PvpMatch::right));
}

engine::Task BattleDriver::_voice_line(bool won) {
  if (!_ctx.fx->shows_words()) co_return;  // nobody would see it
  // After a win only the living may speak; after a defeat the fallen may too, with the words
  // placed lower. The random draw comes after the check for shown words, so a fight without words
  // draws nothing here.
  std::vector<BattleUnit*> speakers;
  for (BattleUnit* hero : player_squad) {
    if (hero->is_alive || !won) speakers.push_back(hero);
  }
  // Also keeps the draw below from being asked for the range 0 to -1.
  if (speakers.empty()) co_return;
  BattleUnit* hero = speakers[static_cast<size_t>(_rng.randi_range(0, static_cast<int>(speakers.size()) - 1))];
  const std::string line = data::TeamRoster::voice_line(hero->hero_data.hero_id, won ? "win" : "lose");
  if (line.empty()) co_return;
  _ctx.fx->say(*hero, line, VOICE_SECONDS, hero->is_alive ? VOICE_HEIGHT_STANDING : VOICE_HEIGHT_FALLEN);
  co_await engine::wait(this, VOICE_WAIT);
}

}  // namespace torlune::battle
