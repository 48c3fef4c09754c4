#pragma once
// The backend calls the team and stage rules make while the player is signed in: the saved
// teams, paying for a stage, recording a clear and what follows it. The rules reach them only
// through this interface; the default forwards to the backend client, tests install their own.
#include <string>
#include <string_view>

#include "backend/reply.hpp"
#include "backend/rpc_result.hpp"
#include "core/json.hpp"

namespace torlune::data {

class StageServer {
 public:
  using RpcResult = backend::RpcResult;
  template <typename T>
  using Reply = backend::Reply<T>;

  virtual ~StageServer() = default;

  // The stage-team cache: the stored assignment of a team key, or null.
  virtual json stage_team(std::string_view team_key) = 0;
  // Sends the main team; the answer tells whether the server stored it.
  virtual Reply<RpcResult> save_team(std::string_view template_key, const json& assignment) = 0;
  // Stores a copy in the stage-team cache and sends it; the answer is not used.
  virtual void save_stage_team(std::string_view stage_id, const json& assignment) = 0;

  // Pays for a stage; the returned stamina goes into the save.
  virtual Reply<RpcResult> start_stage(std::string_view stage_id) = 0;
  // True when the report was accepted.
  virtual Reply<bool> submit_battle_report(std::string_view stage_id, const json& report) = 0;
  // Records a clear; on success the gold, rubies, level and experience go into the save.
  virtual Reply<RpcResult> record_stage_clear(std::string_view stage_id, int stars) = 0;
  // Reloads the whole save.
  virtual Reply<RpcResult> load_save() = 0;
  // The next equipment fetch reloads the list from the server.
  virtual void mark_equipment_stale() = 0;
  // The player text for a raw server error.
  virtual std::string friendly_error(std::string_view raw) = 0;

  // The installed server (the backend client unless a test installed another).
  static StageServer& instance();
  // Installs `server` (not owned); null puts the default back.
  static void install(StageServer* server);
};

}  // namespace torlune::data
