#include "battle/battle_services.hpp"

#include "data/team_plan.hpp"

namespace torlune::battle {

data::TeamAssignment BattleServices::battle_assignment(std::string_view stage_id,
                                                        const std::vector<std::string>& guests) {
  return data::TeamPlan::battle_assignment(stage_id, guests);
}

engine::TaskOf<data::GearList> BattleServices::fetch_equipment() { co_return data::GearList{}; }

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
