#include "data/stage_server.hpp"

namespace torlune::data {
namespace {

// Until the backend client's stage calls are wired in, a signed-in player gets a clear failure
// from every call that needs the server, never a silent success.
class UnwiredServer final : public StageServer {
 public:
  json stage_team(std::string_view) override { return nullptr; }
  void save_team(std::string_view, const json&) override {}
  void save_stage_team(std::string_view, const json&) override {}
  engine::Reply<ServerAnswer> start_stage(std::string_view) override { return failed(); }
  engine::Reply<bool> submit_battle_report(std::string_view, const json&) override {
    return engine::Reply<bool>::resolved(false);
  }
  engine::Reply<ServerAnswer> record_stage_clear(std::string_view, int) override { return failed(); }
  engine::Reply<ServerAnswer> load_save() override { return failed(); }
  void mark_equipment_stale() override {}
  std::string friendly_error(std::string_view raw) override { return std::string(raw); }

 private:
  static engine::Reply<ServerAnswer> failed() {
    return engine::Reply<ServerAnswer>::resolved(ServerAnswer{false, nullptr, "server unavailable"});
  }
};

StageServer* g_installed = nullptr;

}  // namespace

StageServer& StageServer::instance() {
  static UnwiredServer fallback;
  return g_installed ? *g_installed : fallback;
}

void StageServer::install(StageServer* server) { g_installed = server; }

}  // namespace torlune::data
