// The save cache, teams, profile, stage start, check-in and the hero-copy reload.
#include "backend/backend.hpp"

#include <algorithm>

#include "backend/error_texts.hpp"
#include "backend/save_rules.hpp"
#include "services/lang.hpp"
#include "core/clock.hpp"
#include "core/config_file.hpp"
#include "core/log.hpp"
#include "core/text_util.hpp"
#include "core/user_dir.hpp"

namespace torlune::backend {

Reply<RpcResult> Backend::load_save() {
  const std::string user = session.user_id;
  const std::uint64_t team_asked_at = _team_serial;
  RpcResult r = co_await call_rpc("ensure_player");
  if (is_signed_in() && session_key.empty()) co_await _claim_session();
  // A failed load is given back as it came: when the answer itself signed the player out
  // ("banned", "maintenance", "session replaced", "connection lost"), its short key is what the
  // caller must see.
  if (!r.ok) co_return r;
  if (session.user_id != user) {
    // Signed out, or another account signed in, while the save was on its way: it is not theirs.
    co_return RpcResult::failure(ErrorTexts::bad_answer());
  }
  if (r.ok && !r.data.is_object()) {
    // Without a save map there is nothing to play on: a failure, the old save kept.
    core::log_warn("backend: ensure_player answered something that is not a save");
    co_return RpcResult::failure(ErrorTexts::bad_answer(), std::move(r.data));
  }

  _save = r.data;
  // A main team this device sent that the server has not confirmed, or sent after this request
  // left, is newer than the save's: it stays, in the save and in the file.
  if (_team_serial > 0 && _team_user == session.user_id &&
      (_team_confirmed < _team_serial || _team_serial > team_asked_at)) {
    _save["team"] = _team_sent;
  }
  _copy_team_to_local();
  save_updated.emit();

  if (is_signed_in() && session.user_id != _story_user_id) {
    _story_user_id = session.user_id;
    story_seen = co_await fetch_story_seen();
  }
  co_await fetch_hero_copies();
  co_await fetch_stage_teams();
  log_event("save_loaded",
            {{"game_id", core::any(core::object(_save, "player"), "game_id")}, {"guest", session.is_anonymous}},
            "save_loaded");
  co_return r;
}

void Backend::_copy_team_to_local() {
  const auto path = core::user_path(FORMATIONS_FILE);
  const bool written = core::ConfigFile::update(path, [&](core::ConfigFile& cfg) {
    if (cfg.damaged() && cfg.empty()) {
      // Only our own section is ours to rewrite; a broken file is replaced by one that holds it.
      core::log_warn("backend: the formations file could not be read; writing the main team afresh");
    }
    return SaveRules::copy_team(_save, cfg, TEAM_KEY);
  });
  if (!written) core::log_warn("backend: could not write the formations file");
}

Reply<RpcResult> Backend::set_profile(std::string player_name, std::string avatar) {
  json args = {{"p_name", player_name}, {"p_avatar", avatar}};
  co_return co_await call_rpc("set_profile", std::move(args));
}

Reply<RpcResult> Backend::save_team(std::string template_id, json assignment) {
  const std::uint64_t serial = ++_team_serial;
  _team_sent = {{"template", template_id}, {"assignment", assignment}};
  _team_user = session.user_id;
  json args = {{"p_template", template_id}, {"p_assignment", assignment}};
  RpcResult r = co_await call_rpc("save_team", std::move(args));
  if (r.ok) _team_confirmed = std::max(_team_confirmed, serial);
  co_return r;
}

json Backend::unconfirmed_team() const {
  if (_team_confirmed >= _team_serial || _team_user != session.user_id) return nullptr;
  return _team_sent;
}

void Backend::save_stage_team(std::string stage_id, json assignment) {
  if (!is_signed_in()) return;
  stage_teams[stage_id] = assignment;
  const std::uint64_t serial = ++_stage_team_serial;
  _stage_team_written[stage_id] = serial;
  _send_stage_team(std::move(stage_id), std::move(assignment), serial);  // runs on by itself
}

Reply<Done> Backend::_send_stage_team(std::string stage_id, json assignment, std::uint64_t serial) {
  for (int attempt = 1; attempt <= STAGE_TEAM_TRIES; ++attempt) {
    json args = {{"p_stage", stage_id}, {"p_assignment", assignment}};
    const RpcResult r = co_await call_rpc("save_stage_team", std::move(args));
    if (r.ok) co_return Done{};
    // A newer team of this stage is on its way (or nobody is signed in any more): this one is moot.
    const auto it = _stage_team_written.find(stage_id);
    if (!is_signed_in() || it == _stage_team_written.end() || it->second != serial) co_return Done{};
    if (attempt < STAGE_TEAM_TRIES) co_await _after(STAGE_TEAM_RETRY_SECONDS);
  }
  core::log_warn("backend: the team of stage " + stage_id + " could not be saved on the server");
  system_say(services::Lang::t("The team for stage ", "ทีมของด่าน ") + stage_id +
             services::Lang::t(" could not be saved on the server; this device keeps it.",
                               " บันทึกลงเซิร์ฟเวอร์ไม่สำเร็จ เครื่องนี้ยังเก็บทีมไว้"));
  co_return Done{};
}

Reply<Done> Backend::fetch_stage_teams() {
  if (!is_signed_in()) co_return Done{};
  const std::uint64_t asked_at = _stage_team_serial;
  const RpcResult r = co_await call_rpc("get_stage_teams");
  if (!r.ok_map()) co_return Done{};
  json fresh = r.data;
  for (const auto& [key, serial] : _stage_team_written) {
    if (serial > asked_at && stage_teams.contains(key)) fresh[key] = stage_teams[key];
  }
  stage_teams = std::move(fresh);
  co_return Done{};
}

Reply<RpcResult> Backend::start_stage(std::string stage_id) {
  json args = {{"p_stage", stage_id}};
  RpcResult r = co_await call_rpc("start_stage", std::move(args));
  if (r.ok_map() && _save.is_object() && _save.contains("player") && _save["player"].is_object()) {
    json& player = _save["player"];
    if (auto it = r.data.find("stamina"); it != r.data.end() && it->is_number()) player["stamina"] = *it;
    save_updated.emit();
  }
  co_return r;
}

bool Backend::is_premium() const {
  if (!is_signed_in()) return false;
  const json& player = core::object(_save, "player");
  if (auto it = player.find("premium"); it != player.end() && it->is_boolean() && it->get<bool>()) return true;
  return premium_until_unix() > core::unix_time();
}

double Backend::premium_until_unix() const { return SaveRules::premium_until_unix(_save); }

void Backend::_take_checkin(const json& state) {
  if (!SaveRules::is_checkin_state(state)) return;
  checkin = state;
  checkin_changed.emit();
}

Reply<bool> Backend::fetch_checkin() {
  if (!is_signed_in()) {
    checkin = json::object();
    co_return false;
  }
  const RpcResult r = co_await call_rpc("get_checkin");
  if (r.ok) _take_checkin(r.data);
  co_return r.ok;
}

void Backend::checkin_ping() {
  if (!is_signed_in() || _dead) return;
  call_rpc("checkin_ping").then([this](const RpcResult& r) {
    if (r.ok) _take_checkin(r.data);
  });
}

namespace {
struct ClaimRow {
  const char* key;
  const char* en;
  const char* th;
};
const ClaimRow CLAIM_ERRORS[] = {
    {"not enough gold", "Not enough gold.", "ทองไม่พอ"},
    {"not enough gems", "Not enough diamonds.", "เพชรไม่พอ"},
    {"already claimed", "Already claimed.", "รับไปแล้ว"},
    {"not enough time", "Not enough online time yet.", "เวลาออนไลน์ยังไม่พอ"},
    {"not open yet", "This day is not open yet.", "วันนี้ยังไม่เปิดให้รับ"},
};
}  // namespace

Reply<Backend::Answer> Backend::claim_online(int tier) {
  json args = {{"p_tier", tier}};
  co_return co_await _checkin_claim(co_await call_rpc("claim_online", std::move(args)));
}

Reply<Backend::Answer> Backend::claim_checkin(int day) {
  json args = {{"p_day", day}};
  co_return co_await _checkin_claim(co_await call_rpc("claim_checkin", std::move(args)));
}

Reply<Backend::Answer> Backend::_checkin_claim(RpcResult r) {
  if (!r.ok_map()) {
    std::string error = r.ok ? std::string() : r.error;
    const std::string lower = core::to_lower_ascii(error);
    for (const auto& row : CLAIM_ERRORS) {
      if (core::contains(lower, row.key)) {
        error = services::Lang::t(row.en, row.th);
        break;
      }
    }
    co_return json{{"ok", false}, {"error", error}, {"rewards", json::object()}};
  }
  _take_checkin(core::object(r.data, "state"));
  co_await load_save();
  co_return json{{"ok", true}, {"error", ""}, {"rewards", core::object(r.data, "rewards")}};
}

Reply<Done> Backend::fetch_hero_copies() {
  if (!is_signed_in()) co_return Done{};
  const RpcResult copies = co_await call_rpc("get_hero_copies");
  if (copies.ok && copies.data.is_array()) hero_copies = copies.data;
  const RpcResult awakens = co_await call_rpc("get_hero_awakens");
  hero_awakens = awakens.ok_map() ? awakens.data : json::object();
  co_return Done{};
}

}  // namespace torlune::backend
