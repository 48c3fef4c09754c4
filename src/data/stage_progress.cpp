/*
 * Keeps the best star count per stage and answers from it which stages are open. Reads go through
 * `stars`, which picks the save or the file by sign-in state, and `is_unlocked` and the dungeon
 * tier rest on it. A fight awaits `begin` before it starts and `record` after a win. Signed in,
 * `record` sends a pending battle report, then the clear, and raises the stars in the save only
 * once the server has accepted.
 */
#include "data/stage_progress.hpp"

#include <algorithm>
#include <vector>

#include "backend/backend.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/dungeon_db.hpp"
#include "data/level_caps.hpp"
#include "data/stage_db.hpp"
#include "data/stage_server.hpp"

namespace torlune::data {
namespace {

// Clamps in 64 bits before narrowing: a stored 4294967297 becomes 3, where a plain cast to int
// could wrap to 1.
int clamp_stars(std::int64_t stars) {
  return static_cast<int>(std::clamp<std::int64_t>(stars, 0, StageProgress::MAX_STARS));
}

std::filesystem::path file_path() { return core::user_path(StageProgress::PATH); }

// Signed out: keeps the best star count of a stage in the file. A missing file counts as empty;
// an unreadable one too, and is only replaced by a real gain.
void record_offline(std::string_view stage_id, int stars) {
  core::ConfigFile::update(file_path(), [&](core::ConfigFile& file) {
    const int stored = clamp_stars(core::to_int(file.get_value(StageProgress::SECTION, stage_id, 0), 0));
    // An equal count is no gain either: with 2 stored, a new 2 returns false and sets nothing.
    if (stars <= stored) return false;
    file.set_value(StageProgress::SECTION, stage_id, stars);
    return true;
  });
}

// Signed in: raises the save's stars of a stage, never lowers them.
void raise_saved_stars(std::string_view stage_id, int stars) {
  json& save = backend::Backend::instance().save();
  // Text keys can only be set on a JSON object, so a save or `stages` entry of another type is
  // first replaced by an empty one.
  if (!save.is_object()) save = json::object();
  json& stages = save["stages"];
  if (!stages.is_object()) stages = json::object();
  const int stored = clamp_stars(core::integer(stages, stage_id, 0));
  stages[std::string(stage_id)] = std::max(stored, stars);
}

bool names_hero(const json& data) {
  auto it = data.find("hero");
  if (it == data.end() || it->is_null()) return false;
  return !(it->is_string() && it->get_ref<const std::string&>().empty());
}

bool has_gear(const json& data) {
  auto it = data.find("gear");
  return it != data.end() && it->is_array() && !it->empty();
}

// A discarded value is the result of a failed parse. It counts as no report, as do null and an
// empty object.
bool pending_report_present(const json& report) {
  return !report.is_null() && !report.is_discarded() && !(report.is_object() && report.empty());
}

json error_map(std::string text) { return json{{"error", std::move(text)}}; }

// The initialiser of this constant runs the hook installation during static initialisation, so no
// caller has to do it.
[[maybe_unused]] const bool hooks_installed = [] {
  StageProgress::install_hooks();
  return true;
}();

}  // namespace

void StageProgress::apply_user_args(std::span<const std::string> args) {
  // Assigns rather than ors: a later call without the argument switches the unlock off again.
  unlock_all = std::find(args.begin(), args.end(), UNLOCK_ALL_ARG) != args.end();
}

void StageProgress::install_hooks() {
  LevelCaps::set_stars_source(&StageProgress::stars);
  // The star count is looked up each time the tier is asked for, so the first star on 11-12 raises
  // it from 1 to 2 without installing again.
  DungeonDB::tier_source = [] { return stars("11-12") >= 1 ? 2 : 1; };
}

int StageProgress::stars(std::string_view stage_id) {
  const auto& be = backend::Backend::instance();
  if (be.is_signed_in()) return clamp_stars(core::integer(core::object(be.save(), "stages"), stage_id, 0));
  core::ConfigFile file;
  // The file is loaded anew on each call, so an offline record shows in the next read. Every load
  // result but Ok reads as 0 stars.
  if (file.load(file_path()) != core::ConfigFile::LoadResult::Ok) return 0;
  return clamp_stars(core::to_int(file.get_value(SECTION, stage_id, 0), 0));
}

engine::TaskOf<BeginResult> StageProgress::begin(std::string stage_id) {
  if (!backend::Backend::instance().is_signed_in()) co_return BeginResult{true, {}};
  StageServer::RpcResult answer = co_await StageServer::instance().start_stage(stage_id);
  co_return BeginResult{answer.ok, answer.error};
}

engine::TaskOf<BattleRewards> StageProgress::record(std::string stage_id, int new_stars) {
  const int stars = std::clamp(new_stars, 0, MAX_STARS);
  if (!backend::Backend::instance().is_signed_in()) {
    // Zero stars need no test of their own here, since 0 is never above the stored count.
    record_offline(stage_id, stars);
    co_return json::object();
  }
  // Returns before the report is taken, so a pending report stays pending.
  if (stars == 0) co_return json::object();

  StageServer& server = StageServer::instance();
  // The hook may be unset, and calling an empty std::function throws.
  if (take_pending_report) {
    json report = take_pending_report();
    // Goes out before the clear. Its answer is dropped, so a refused report does not stop the
    // clear from being recorded.
    if (pending_report_present(report)) (void)co_await server.submit_battle_report(stage_id, report);
  }

  StageServer::RpcResult answer = co_await server.record_stage_clear(stage_id, stars);
  // The first call plus six repeats make at most seven calls with 12 seconds of waiting between
  // them. Any other error ends the loop at once.
  for (int retries = 0; !answer.ok && answer.error.find(TOO_FAST) != std::string::npos && retries < MAX_RETRIES;
       ++retries) {
    co_await engine::wait_real(nullptr, RETRY_SECONDS);
    answer = co_await StageServer::instance().record_stage_clear(stage_id, stars);
  }

  if (!answer.ok || !answer.data.is_object()) co_return error_map(answer.error);
  // An answer that is ok can still carry an `error` entry; the save's stars then stay as they
  // were.
  if (auto err = answer.data.find("error"); err != answer.data.end()) {
    co_return error_map(StageServer::instance().friendly_error(core::to_text(*err)));
  }
  raise_saved_stars(stage_id, stars);
  // The reload is awaited before the rewards are returned, and its result is dropped, so a failed
  // reload does not cost the caller the reward map.
  if (names_hero(answer.data)) (void)co_await StageServer::instance().load_save();
  if (has_gear(answer.data)) StageServer::instance().mark_equipment_stale();
  co_return std::move(answer.data);
}

std::string StageProgress::previous_stage_id(std::string_view stage_id) {
  const auto dash = stage_id.find('-');
  if (dash == std::string_view::npos || stage_id.find('-', dash + 1) != std::string_view::npos) return {};
  const int chapter = StageDB::chapter_number(stage_id);
  const int number = StageDB::stage_number(stage_id);
  // Inside a chapter the chain counts down: "2-5" gives "2-4".
  if (number > 1) return std::string(stage_id.substr(0, dash)) + "-" + std::to_string(number - 1);
  // Normal and hard chapters alternate: the first hard stage follows stage 12 of the same normal
  // chapter, and the first stage of normal chapter 3 follows stage 12 of hard chapter 2.
  if (StageDB::is_hard_id(stage_id)) return std::to_string(chapter - StageDB::HARD_CHAPTER_OFFSET) + "-12";
  if (chapter > 1) return std::to_string(chapter - 1 + StageDB::HARD_CHAPTER_OFFSET) + "-12";
  return {};
}

bool StageProgress::is_unlocked(std::string_view stage_id) {
  if (unlock_all || UNLOCK_ALL_FOR_TESTING) return true;
  const std::string previous = previous_stage_id(stage_id);
  return previous.empty() || stars(previous) >= 1;
}

}  // namespace torlune::data
