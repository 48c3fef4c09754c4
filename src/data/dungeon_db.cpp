/*
 * Plays the daily element dungeon along two paths that fill one shared state, `info`. Signed in,
 * the start and finish calls go through ModeCalls and bring the server's record; signed out, a
 * config file keyed by day number keeps the count. Offline, `start` only checks that a run is left
 * and `finish` counts it, so a run that is never finished costs nothing. `prepare` stands apart
 * from both: it turns an element's row into a ModeFight and places it in StageDB together with the
 * dungeon's stage id.
 */
#include "data/dungeon_db.hpp"

#include <algorithm>
#include <cstdint>

#include "backend/backend.hpp"
#include "core/clock.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/hero_tables.hpp"
#include "data/level_caps.hpp"
#include "data/stage_db.hpp"
#include "data/team_plan.hpp"
#include "data/team_roster.hpp"

namespace torlune::data {

const std::array<DungeonRow, 6> DungeonDB::DUNGEONS = {{
    {"fire", {"Fire Dungeon", "ดันเจี้ยนไฟ"}, {"cinder_lizard", "ember_kobold"}, "ember_drake", "Dungeon_Fire.png"},
    {"water", {"Water Dungeon", "ดันเจี้ยนน้ำ"}, {"tide_crab", "bubble_jelly"}, "abyss_kraken", "Dungeon_Water.png"},
    {"wind", {"Wind Dungeon", "ดันเจี้ยนลม"}, {"storm_wolf", "gale_owl"}, "cyclone_wyvern", "Dungeon_Wind.png"},
    {"earth", {"Earth Dungeon", "ดันเจี้ยนดิน"}, {"mossback_boar", "thorn_shaman"}, "ancient_treant",
     "Dungeon_Earth.png"},
    {"light", {"Light Dungeon", "ดันเจี้ยนแสง"}, {"halo_sentinel", "light_wisp"}, "radiant_lion", "Dungeon_Light.png"},
    {"dark", {"Dark Dungeon", "ดันเจี้ยนมืด"}, {"dusk_reaver", "gloom_moth"}, "nightmare_stag", "Dungeon_Dark.png"},
}};

namespace {

std::filesystem::path local_path() { return core::user_path(DungeonDB::LOCAL_PATH); }

}  // namespace

// ---- DungeonInfo -------------------------------------------------------------------------------

// In 64 bits: an answer's counts may lie anywhere in the int range, and their difference beyond it.
int DungeonInfo::runs_left() const {
  // The lower bound matters when more runs were used than the limit allows: 3 less 5 gives 0, not
  // -2.
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{runs_limit} - runs_used, 0, INT32_MAX));
}

DungeonInfo DungeonInfo::from_json(const json& j) {
  DungeonInfo i;
  i.day = ModeCalls::int_field(j, "day", 0);
  i.element = core::text(j, "element");
  i.next_element = core::text(j, "next_element");
  i.runs_used = ModeCalls::int_field(j, "runs_used", 0);
  i.runs_limit = ModeCalls::int_field(j, "runs_limit", DungeonDB::FREE_RUNS);
  i.level = ModeCalls::int_field(j, "level", 1);
  // Read after `level`, because a missing bracket is worked out from it. The upper bound keeps
  // `gold_per_run` within an int.
  i.bracket = std::clamp(ModeCalls::int_field(j, "bracket", DungeonDB::bracket_of(i.level)), 1, DungeonDB::MAX_BRACKET);
  i.premium = core::flag(j, "premium", false);
  i.resets_in = core::integer(j, "resets_in", 0);
  i.offline = core::flag(j, "offline", false);
  return i;
}

json DungeonInfo::to_json() const {
  return {{"day", day},           {"element", element}, {"next_element", next_element},
          {"runs_used", runs_used}, {"runs_limit", runs_limit}, {"level", level},
          {"bracket", bracket},   {"premium", premium}, {"resets_in", resets_in},
          {"offline", offline}};
}

// ---- tables and calendar -----------------------------------------------------------------------

const DungeonRow* DungeonDB::row(std::string_view element) {
  for (const auto& r : DUNGEONS) {
    // The row belongs to a constant static table, so the pointer may be kept.
    if (r.element == element) return &r;
  }
  return nullptr;
}

int DungeonDB::day_number() { return ThaiCalendar::day_number(core::unix_time()); }

std::int64_t DungeonDB::seconds_to_reset() { return ThaiCalendar::seconds_to_midnight(core::unix_time()); }

std::string DungeonDB::element_on(int day) { return std::string(ThaiCalendar::element_at(day, ELEMENTS)); }

// ---- rules -------------------------------------------------------------------------------------

int DungeonDB::account_level() {
  const json& player = core::object(backend::Backend::instance().save(), "player");
  return std::max(1, ModeCalls::int_field(player, "level", 1));
}

int DungeonDB::bracket_of(int level) {
  // Ten levels make a bracket: level 10 gives 19 / 10 = 1, level 11 gives 20 / 10 = 2. The sum is
  // taken in 64 bits because adding 9 to a level near the top of int would overflow.
  return static_cast<int>(std::clamp<std::int64_t>((std::int64_t(level) + 9) / 10, 1, MAX_BRACKET));
}

// An answer above 2 still counts as tier 2.
int DungeonDB::tier() { return tier_source && tier_source() >= 2 ? 2 : 1; }

int DungeonDB::hero_count() { return tier() == 2 ? HEROES_TIER2 : HEROES_TIER1; }

int DungeonDB::shards_per_run() { return tier() == 2 ? SHARDS_TIER2 : SHARDS_PER_RUN; }

int DungeonDB::monster_level(int /*account*/) {
  tables::ensure_backend_rules();  // the offline copies come from the hero catalogue
  const auto& be = backend::Backend::instance();
  // The starting value is also the answer when the team holds no copies; other keys are passed
  // over.
  int level = TeamRoster::LEVEL_CAP;
  for (const auto& [key, slot] : TeamPlan::for_stage(StageDB::DUNGEON_ID)) {
    if (be.is_copy(key)) level = std::max(level, TeamRoster::hero_cap(key));
  }
  // The upper bound is lifted to at least LEVEL_CAP because std::clamp needs a low bound that
  // isn't above the high one.
  return std::clamp(level, TeamRoster::LEVEL_CAP, std::max(LevelCaps::account_cap(), TeamRoster::LEVEL_CAP));
}

// ---- offline record ----------------------------------------------------------------------------

DungeonInfo DungeonDB::_local_info() {
  core::ConfigFile file;
  file.load(local_path());  // missing or unreadable counts as empty
  // One reading of the day serves both elements and the run count, so they agree even if midnight
  // passes meanwhile.
  const int d = day_number();
  DungeonInfo i;
  i.day = d;
  i.element = element_on(d);
  i.next_element = element_on(d + 1);
  // A new day has no key yet and so starts at 0, without anything having to reset the old count. A
  // negative count is read as 0.
  i.runs_used = std::max(0, ModeCalls::int_value(file.get_value(USAGE_SECTION, std::to_string(d), 0), 0));
  i.runs_limit = FREE_RUNS;
  i.level = account_level();
  i.bracket = bracket_of(i.level);
  i.premium = false;
  i.resets_in = seconds_to_reset();
  i.offline = true;
  return i;
}

ModeStart DungeonDB::_local_start() {
  DungeonInfo local = _local_info();
  // A refusal leaves `info` as it was; nothing is written to the file on either outcome.
  if (local.runs_used >= local.runs_limit) return {false, std::string(NO_RUNS)};
  info = std::move(local);
  return {true, {}};
}

void DungeonDB::_local_finish() {
  // The day is read afresh here, so a run begun before midnight and won after it counts for the
  // new day.
  DungeonInfo local = _local_info();
  // Counted on the file as it is written: runs another game on the same folder finished
  // meanwhile count too.
  core::ConfigFile::update(local_path(), [&](core::ConfigFile& file) {
    const std::string day = std::to_string(local.day);
    local.runs_used = std::max(0, ModeCalls::int_value(file.get_value(USAGE_SECTION, day, 0), 0));
    if (local.runs_used < INT32_MAX) local.runs_used += 1;  // a hand-edited count may stand at the top
    file.set_value(USAGE_SECTION, day, local.runs_used);
    return true;
  });
  // Published last, so that `info` carries the count just raised.
  info = std::move(local);
}

// ---- remote calls ------------------------------------------------------------------------------

engine::TaskOf<DungeonInfo> DungeonDB::fetch_info() {
  return ModeCalls::read_info<DungeonInfo>("get_dungeon_info", &info, &_local_info);
}

engine::TaskOf<ModeStart> DungeonDB::start() {
  if (!ModeCalls::signed_in()) co_return _local_start();
  co_return co_await ModeCalls::server_start("start_dungeon", json::object(), &info);
}

engine::TaskOf<json> DungeonDB::finish() {
  if (!ModeCalls::signed_in()) {
    _local_finish();
    co_return json::object();
  }
  json args = {{"p_report", ModeCalls::report()}};
  backend::RpcResult r = co_await ModeCalls::call("finish_dungeon", std::move(args));
  // The callback replaces the shared state with the record it is handed; `r` is given away and
  // must not be read afterwards.
  co_return co_await ModeCalls::paid_finish(std::move(r), [](const json& i) { info = DungeonInfo::from_json(i); });
}

void DungeonDB::prepare(std::string_view element, int account) {
  const DungeonRow* r = row(element);
  // DUNGEONS needs a row for every key in ELEMENTS, or the lines below would follow a null
  // pointer.
  if (!r) r = row(element_on(day_number()));
  const std::string r0(r->regular[0]), r1(r->regular[1]), boss(r->boss);
  const int level = monster_level(account);

  ModeFight fight;
  fight.name = tr(r->name);
  fight.element = std::string(r->element);
  fight.level = level;
  // The bracket follows the account level while the monsters' level follows the team's caps, so
  // the two can lie far apart.
  fight.bracket = bracket_of(account);
  fight.bg = std::string(r->bg);
  fight.lane_top = ModeFight::LANE_TOP;
  // `difficulty` is used twice, as a factor of the power here and alone as the statistic
  // multiplier below, so changing it moves both.
  fight.power = TeamRoster::level_factor(level) * difficulty;
  fight.stat_mult = difficulty;
  fight.waves = {
      WaveDef{{r0, r1}, "", {}},
      WaveDef{{r0, r1, r0}, "", {}},
      WaveDef{{boss, r0, r1}, ModeFight::BOSS_TEMPLATE, {0, 1, 2}},
  };
  StageDB::dungeon = std::move(fight);
  StageDB::current_stage_id = std::string(StageDB::DUNGEON_ID);
}

}  // namespace torlune::data
