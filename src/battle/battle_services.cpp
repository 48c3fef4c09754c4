/*
 * Answers the battle's requests by passing them on to the backend client, the rules of each mode,
 * and the settings, profile and music objects. The class keeps no state of its own; whatever lasts
 * lives behind those calls. Settings, profile and music are reached through pointers that may be
 * null, and each use has a fallback, so a fight can run without them. Answers that may take time
 * are coroutines, and the caller has to await them to get the result.
 */
#include "battle/battle_services.hpp"

#include "backend/backend.hpp"
#include "data/arena_db.hpp"
#include "data/dungeon_db.hpp"
#include "data/pvp_match.hpp"
#include "data/team_plan.hpp"
#include "data/tower_db.hpp"
#include "data/world_boss_db.hpp"
#include "services/music_manager.hpp"
#include "render/canvas_layer.hpp"
#include "services/game_settings.hpp"
#include "services/player_profile.hpp"

namespace torlune::battle {

// Has nothing to wait for, so the fight goes on with the squad as it was placed.
engine::Task BattleServices::run_formation_screen(BattleDriver&, std::string_view) { co_return; }

data::TeamAssignment BattleServices::battle_assignment(std::string_view stage_id,
                                                        const std::vector<std::string>& guests) {
  return data::TeamPlan::battle_assignment(stage_id, guests);
}

// Without a settings object the answer is 2, the strong shake, not 0.
int BattleServices::screen_shake() {
  const services::GameSettings* settings = services::GameSettings::instance();
  return settings != nullptr ? settings->get_int("screen_shake") : 2;
}

engine::Vec2 BattleServices::visible_size(engine::SceneTree& tree) { return render::canvas_size(tree); }

void BattleServices::set_canvas_offset(engine::SceneTree& tree, engine::Vec2 offset) {
  render::set_canvas_offset(tree, offset);
}

void BattleServices::clear_canvas_offset(engine::SceneTree& tree) { render::set_canvas_offset(tree, {}); }

bool BattleServices::logs_events() { return backend::Backend::instance().logs_events(); }

void BattleServices::log_event(std::string_view name, const json& data) {
  backend::Backend::instance().log_event(std::string(name), data);
}

double BattleServices::guild_power_bonus() { return backend::Backend::instance().guild_power_bonus(); }

void BattleServices::system_say(std::string_view text) { backend::Backend::instance().system_say(std::string(text)); }

void BattleServices::system_stage_rewards(std::string_view stage_id, const json& rewards) {
  backend::Backend::instance().system_stage_rewards(stage_id, rewards);
}

void BattleServices::system_dungeon_rewards(const json& rewards) {
  backend::Backend::instance().system_dungeon_rewards(rewards);
}

std::string BattleServices::player_name() {
  const services::PlayerProfile* profile = services::PlayerProfile::instance();
  return profile != nullptr ? profile->player_name() : std::string();
}

// The backend's gear list, fetched once per sign-in (or after something marked it stale).
engine::TaskOf<data::GearList> BattleServices::fetch_equipment() {
  backend::Reply<json> fetch = backend::Backend::instance().fetch_equipment(false);
  const json list = co_await fetch;
  // An empty reply becomes an empty gear list without passing through normalize.
  co_return list.empty() ? data::GearList{} : data::EquipmentDB::normalize(list);
}

// Without a music manager the request is dropped; the other two play calls below do the same.
void BattleServices::play_music(std::string_view track, double fade) {
  if (auto* m = services::MusicManager::instance()) m->play(track, fade);
}

void BattleServices::play_battle_music(const std::vector<std::string>& monster_ids) {
  if (auto* m = services::MusicManager::instance()) m->play_battle(monster_ids);
}

void BattleServices::play_stinger(std::string_view key) {
  if (auto* m = services::MusicManager::instance()) m->play_stinger(key);
}

// With no music manager to ask, only "win" and "lose" count as present.
bool BattleServices::has_stinger(std::string_view key) {
  if (auto* m = services::MusicManager::instance()) return m->has_stinger(key);
  return key == "win" || key == "lose";
}

engine::Task BattleServices::run_story(engine::Node*, data::StoryScenes, bool) { co_return; }

int BattleServices::stage_stars(std::string_view stage_id) { return data::StageProgress::stars(stage_id); }

// The id is taken by value so that the coroutine owns it: a reference or view could dangle once
// the caller has moved on. It is then handed over by move, so it must not be read after this call.
engine::TaskOf<data::BeginResult> BattleServices::begin_stage(std::string stage_id) {
  co_return co_await data::StageProgress::begin(std::move(stage_id));
}

engine::TaskOf<json> BattleServices::record_stage(std::string stage_id, int stars) {
  co_return co_await data::StageProgress::record(std::move(stage_id), stars);
}

// A lost floor or run records nothing.
engine::TaskOf<json> BattleServices::finish_tower(bool won, int) {
  // A loss is settled before the tower rules are called, so finish() is not even started.
  if (!won) co_return json::object();
  auto finish = data::TowerDb::finish();
  co_return co_await std::move(finish);
}

engine::TaskOf<json> BattleServices::finish_dungeon(bool won) {
  if (!won) co_return json::object();
  auto finish = data::DungeonDB::finish();
  co_return co_await std::move(finish);
}

// Takes no won flag, so the caller decides whether this fight is to be finished at all.
engine::TaskOf<json> BattleServices::finish_world_boss() {
  auto finish = data::WorldBossDb::finish();
  co_return co_await std::move(finish);
}

// Unlike the tower and the dungeon, a loss is reported as well: the flag goes along with the call,
// and the typed answer is turned into a map after the await.
engine::TaskOf<json> BattleServices::arena_report(bool won) {
  auto report = data::ArenaDB::report(won);
  const data::ArenaReport r = co_await std::move(report);
  co_return r.to_json();
}

void BattleServices::arena_end_fight() { data::ArenaDB::end_fight(); }

// The opponent the arena page started the fight against (none for a friendly match).
json BattleServices::arena_opponent() {
  // The flag is read at the moment of asking, so it must still describe the running fight then.
  return data::PvpMatch::arena ? data::ArenaDB::opponent.to_json() : json::object();
}

int BattleServices::arena_power(const std::vector<data::HeroLoadout>& loadouts) {
  return data::ArenaDB::power_of(loadouts);
}

// Built on the first call and shared by every later one, so all callers get the same object.
BattleServices& BattleServices::defaults() {
  static BattleServices services;
  return services;
}

}  // namespace torlune::battle
