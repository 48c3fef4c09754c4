/*
 * Replaces the stage backend with answers that are ready at once, unless a test holds the save
 * reload. Server calls pass through _log, which stamps them with the watched tree's time, so tests
 * can check both order and timing. Looking up a stage team and wording an error are not logged.
 */
#pragma once
// A scripted stand-in for the backend's stage calls: records every call with the real time of
// the tree it watches, answers record_stage_clear from a script (the last answer repeats), and
// can hold the save reload open until the test releases it. Installed for the lifetime of the
// object.
#include <deque>
#include <string>
#include <vector>

#include "data/stage_server.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::test {

class FakeStageServer final : public data::StageServer {
 public:
  struct Call {
    std::string name;
    std::string stage;
    // Shape depends on the call: an object for save_team, the bare star count for
    // record_stage_clear, JSON null where there is nothing to pass.
    json args;
    double at = 0;  // real time of the tree when the call was made
  };

  // Without a tree, calls are still recorded, but with time 0. A given tree is not owned and must
  // outlive the calls made here.
  explicit FakeStageServer(engine::SceneTree* tree = nullptr) : _tree(tree) { install(this); }
  // Leaves no server installed rather than bringing back an earlier one, so keep a single fake
  // alive at a time.
  ~FakeStageServer() override { install(nullptr); }
  FakeStageServer(const FakeStageServer&) = delete;
  FakeStageServer& operator=(const FakeStageServer&) = delete;

  // --- script ---
  backend::RpcResult start_answer = backend::RpcResult::success(json::object());
  // With answers A and B queued, three calls get A, B, B. An empty queue answers success with an
  // empty object.
  std::deque<backend::RpcResult> clear_answers;  // front first; the last one repeats
  backend::RpcResult save_team_answer = backend::RpcResult::success(nullptr);
  json stage_teams = json::object();
  bool hold_load_save = false;
  std::string friendly_prefix = "friendly: ";

  static backend::RpcResult ok(json data) { return backend::RpcResult::success(std::move(data)); }
  static backend::RpcResult fail(std::string error) { return backend::RpcResult::failure(std::move(error)); }

  // --- what happened ---
  std::vector<Call> calls;
  std::vector<Call> calls_named(std::string_view name) const {
    std::vector<Call> out;
    for (const auto& c : calls)
      if (c.name == name) out.push_back(c);
    return out;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.name);
    return out;
  }
  // What load_save returns while hold_load_save is set; the test completes it to let the waiting
  // code go on.
  backend::Reply<backend::RpcResult> pending_load;

  // --- StageServer ---
  json stage_team(std::string_view key) override {
    auto it = stage_teams.find(key);
    // An unknown key gives JSON null, which callers can tell apart from a saved but empty team.
    return it == stage_teams.end() ? json(nullptr) : *it;
  }
  backend::Reply<backend::RpcResult> save_team(std::string_view template_key, const json& assignment) override {
    // Only logged: unlike save_stage_team, this does not change what stage_team returns later.
    _log("save_team", "", {{"template", std::string(template_key)}, {"assignment", assignment}});
    return backend::Reply<backend::RpcResult>::ready(save_team_answer);
  }
  void save_stage_team(std::string_view stage_id, const json& assignment) override {
    // Stored under the stage id, so a later stage_team call with that id reads this assignment
    // back.
    stage_teams[std::string(stage_id)] = assignment;
    _log("save_stage_team", stage_id, assignment);
  }
  backend::Reply<backend::RpcResult> start_stage(std::string_view stage_id) override {
    _log("start_stage", stage_id, nullptr);
    return backend::Reply<backend::RpcResult>::ready(start_answer);
  }
  backend::Reply<bool> submit_battle_report(std::string_view stage_id, const json& report) override {
    _log("submit_battle_report", stage_id, report);
    return backend::Reply<bool>::ready(true);
  }
  backend::Reply<backend::RpcResult> record_stage_clear(std::string_view stage_id, int stars) override {
    _log("record_stage_clear", stage_id, stars);
    // The front answer is copied before the pop, which destroys the queue's own element.
    backend::RpcResult answer = clear_answers.empty() ? ok(json::object()) : clear_answers.front();
    if (clear_answers.size() > 1) clear_answers.pop_front();
    return backend::Reply<backend::RpcResult>::ready(std::move(answer));
  }
  backend::Reply<backend::RpcResult> load_save() override {
    // Logged before the hold is checked, so a test can see that the reload was asked for while it
    // is still open.
    _log("load_save", "", nullptr);
    if (hold_load_save) return pending_load;
    return backend::Reply<backend::RpcResult>::ready(ok(json::object()));
  }
  void mark_equipment_stale() override { _log("mark_equipment_stale", "", nullptr); }
  // The prefix lets a test tell a message that went through this wording step from a raw error.
  std::string friendly_error(std::string_view raw) override { return friendly_prefix + std::string(raw); }

 private:
  void _log(std::string name, std::string_view stage, json args) {
    calls.push_back({std::move(name), std::string(stage), std::move(args), _tree ? _tree->real_time() : 0.0});
  }
  engine::SceneTree* _tree;
};

}  // namespace torlune::test
