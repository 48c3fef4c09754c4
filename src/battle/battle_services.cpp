#include "battle/battle_services.hpp"

#include "backend/backend.hpp"
#include "data/team_plan.hpp"
#include "render/canvas_layer.hpp"
#include "services/game_settings.hpp"
#include "services/player_profile.hpp"

namespace torlune::battle {

data::TeamAssignment BattleServices::battle_assignment(std::string_view stage_id,
                                                        const std::vector<std::string>& guests) {
  return data::TeamPlan::battle_assignment(stage_id, guests);
}

int BattleServices::screen_shake() {
  const services::GameSettings* settings = services::GameSettings::instance();
  return settings != nullptr ? settings->get_int("screen_shake") : 2;
}

engine::Vec2 BattleServices::visible_size(engine::SceneTree& tree) { return render::canvas_size(tree); }

void BattleServices::set_canvas_offset(engine::SceneTree& tree, engine::Vec2 offset) {
  render::set_canvas_offset(tree, offset);
}

void BattleServices::clear_canvas_offset(engine::SceneTree& tree) { render::set_canvas_offset(tree, {}); }

void BattleServices::log_event(std::string_view name, const json& data) {
  backend::Backend::instance().log_event(std::string(name), data);
}

std::string BattleServices::player_name() {
  const services::PlayerProfile* profile = services::PlayerProfile::instance();
  return profile != nullptr ? profile->player_name() : std::string();
}

// The backend client's cached gear list (its fetch from the server comes with the gear calls).
engine::TaskOf<data::GearList> BattleServices::fetch_equipment() {
  const json& cached = backend::Backend::instance().equipment;
  co_return cached.empty() ? data::GearList{} : data::EquipmentDB::normalize(cached);
}

engine::Task BattleServices::run_story(engine::Node*, std::vector<std::string>) { co_return; }

int BattleServices::stage_stars(std::string_view stage_id) { return data::StageProgress::stars(stage_id); }

engine::TaskOf<data::BeginResult> BattleServices::begin_stage(std::string stage_id) {
  co_return co_await data::StageProgress::begin(std::move(stage_id));
}

engine::TaskOf<json> BattleServices::record_stage(std::string stage_id, int stars) {
  co_return co_await data::StageProgress::record(std::move(stage_id), stars);
}

engine::TaskOf<json> BattleServices::finish_tower(bool, int) { co_return json::object(); }
engine::TaskOf<json> BattleServices::finish_dungeon(bool) { co_return json::object(); }
engine::TaskOf<json> BattleServices::finish_world_boss() { co_return json::object(); }
engine::TaskOf<json> BattleServices::arena_report(bool) { co_return json::object(); }

BattleServices& BattleServices::defaults() {
  static BattleServices services;
  return services;
}

}  // namespace torlune::battle
