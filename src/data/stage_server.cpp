/*
 * Routes the server calls of the team and stage rules to the installed `StageServer`, or to a
 * stateless forwarder onto the backend client when none is installed. The choice is made on each
 * `instance` call, so a reference fetched before an `install` still points at the earlier server.
 */
#include "data/stage_server.hpp"

#include "backend/backend.hpp"

namespace torlune::data {
namespace {

// The backend client itself.
class BackendStageServer final : public StageServer {
 public:
  static backend::Backend& be() { return backend::Backend::instance(); }

  json stage_team(std::string_view key) override {
    const json& teams = be().stage_teams;
    // A cache that is not an object and a key it lacks both answer null, so callers need one test
    // only.
    if (!teams.is_object()) return nullptr;
    auto it = teams.find(key);
    return it == teams.end() ? json(nullptr) : *it;
  }
  Reply<RpcResult> save_team(std::string_view template_key, const json& assignment) override {
    return be().save_team(std::string(template_key), assignment);
  }
  void save_stage_team(std::string_view stage_id, const json& assignment) override {
    be().save_stage_team(std::string(stage_id), assignment);
  }
  Reply<RpcResult> start_stage(std::string_view stage_id) override { return be().start_stage(std::string(stage_id)); }
  Reply<bool> submit_battle_report(std::string_view stage_id, const json& report) override {
    return be().submit_battle_report(std::string(stage_id), report);
  }
  Reply<RpcResult> record_stage_clear(std::string_view stage_id, int stars) override {
    return be().record_stage_clear(std::string(stage_id), stars);
  }
  Reply<RpcResult> load_save() override { return be().load_save(); }
  void mark_equipment_stale() override { be().mark_equipment_stale(); }
  std::string friendly_error(std::string_view raw) override { return backend::Backend::friendly_error(raw); }
};

// Null selects the forwarder. The pointer is not owned, so an installed server must stay alive
// until it is replaced or reset.
StageServer* g_installed = nullptr;

}  // namespace

StageServer& StageServer::instance() {
  // Built on the first call, which lets static initialisers of other sources use it too.
  static BackendStageServer forward;
  return g_installed ? *g_installed : forward;
}

void StageServer::install(StageServer* server) { g_installed = server; }

}  // namespace torlune::data
