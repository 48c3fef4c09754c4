/*
 * Chooses the week's world boss and takes a fight against it from the server to StageDB and back.
 * The shared info ties the steps together: fetch_info fills it, start hands it to the server call,
 * prepare takes the boss level from it and finish the attempt number. Signed out, fetch_info
 * builds a record from the Thai calendar alone, and start refuses. Replacing info during a fight
 * would change which attempt finish reports.
 */
#include "data/world_boss_db.hpp"

#include <algorithm>
#include <cstdint>

#include "backend/error_texts.hpp"
#include "core/clock.hpp"
#include "data/dungeon_db.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "data/tr.hpp"

namespace torlune::data {
namespace {

// Gives a copy of the field only if it has the wanted type, else an empty array or object, so
// readers of the record need not test the type again.
json sub(const json& j, std::string_view key, bool list) {
  auto it = j.is_object() ? j.find(key) : j.end();
  if (j.is_object() && it != j.end() && (list ? it->is_array() : it->is_object())) return *it;
  return list ? json::array() : json::object();
}

}  // namespace

// ---- WorldBossInfo -----------------------------------------------------------------------------

// In 64 bits: an answer's counts may lie anywhere in the int range, and their difference beyond it.
int WorldBossInfo::tries_left() const {
  // A limit of 3 with 5 used gives 0, not -2.
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{tries_limit} - tries_used, 0, INT32_MAX));
}

WorldBossInfo WorldBossInfo::from_json(const json& j) {
  WorldBossInfo i;
  i.element = core::text(j, "element");
  i.boss = core::text(j, "boss");
  i.boss_level = ModeCalls::int_field(j, "boss_level", 0);
  i.rounds = ModeCalls::int_field(j, "rounds", WorldBossDb::ROUNDS);
  i.resets_in = core::integer(j, "resets_in", 0);
  i.tries_limit = ModeCalls::int_field(j, "tries_limit", 0);
  i.tries_used = ModeCalls::int_field(j, "tries_used", 0);
  i.attempt = core::integer(j, "attempt", 0);
  // A missing open counts as open here, the opposite of the tower's record.
  i.open = core::flag(j, "open", true);
  i.best = core::integer(j, "best", 0);
  i.rank = ModeCalls::int_field(j, "rank", 0);
  i.participants = ModeCalls::int_field(j, "participants", 0);
  i.guest = core::flag(j, "guest", false);
  i.last = sub(j, "last", false);
  i.daily = sub(j, "daily", false);
  i.daily_claimed = core::flag(j, "daily_claimed", false);
  i.tiers = sub(j, "tiers", true);
  i.tier_claimed = ModeCalls::int_field(j, "tier_claimed", 0);
  i.rank_rewards = sub(j, "rank_rewards", true);
  i.error = core::text(j, "error");
  i.offline = core::flag(j, "offline", false);
  return i;
}

json WorldBossInfo::to_json() const {
  json j = {{"element", element},
            {"boss", boss},
            {"boss_level", boss_level},
            {"rounds", rounds},
            {"resets_in", resets_in},
            {"tries_limit", tries_limit},
            {"tries_used", tries_used},
            {"attempt", attempt},
            {"open", open},
            {"best", best},
            {"rank", rank},
            {"participants", participants},
            {"guest", guest},
            {"last", last},
            {"daily", daily},
            {"daily_claimed", daily_claimed},
            {"tiers", tiers},
            {"tier_claimed", tier_claimed},
            {"rank_rewards", rank_rewards},
            {"offline", offline}};
  // Written only when set, so a record without an error has no such key.
  if (!error.empty()) j["error"] = error;
  return j;
}

// ---- calendar and rules ------------------------------------------------------------------------

int WorldBossDb::week_start_day() { return ThaiCalendar::monday_of(ThaiCalendar::day_number(core::unix_time())); }

std::string WorldBossDb::element_of_week(int week_day) {
  // Rounds down for negative days too: -3 gives -((3 + 6) / 7) = -1, where plain division would
  // give 0. Mondays lie seven days apart, so n grows by one each week: day 4 gives 0, day 11 gives
  // 1.
  const int n = week_day >= 0 ? week_day / 7 : -((-week_day + 6) / 7);
  // Six weeks in a row form one cycle, in which each element comes up once before the order is
  // drawn anew.
  return std::string(ThaiCalendar::element_at(n, DungeonDB::ELEMENTS));
}

std::int64_t WorldBossDb::seconds_to_reset() { return ThaiCalendar::seconds_to_monday(core::unix_time()); }

// USE_TITAN overrides the element. Without it the element's own dungeon boss is used, and TITAN
// only for an element that has no row.
std::string WorldBossDb::boss_of(std::string_view element) {
  if (USE_TITAN) return std::string(TITAN);
  const DungeonRow* row = DungeonDB::row(element);
  return row ? std::string(row->boss) : std::string(TITAN);
}

// A level of 0 means that none was received, as in a fresh record or an answer without the field.
int WorldBossDb::boss_level() { return info.boss_level > 0 ? info.boss_level : DEFAULT_BOSS_LEVEL; }

WorldBossInfo WorldBossDb::_local_info() {
  WorldBossInfo i;
  i.offline = true;
  i.element = element_of_week(week_start_day());
  i.boss = boss_of(i.element);
  i.boss_level = DEFAULT_BOSS_LEVEL;
  i.rounds = ROUNDS;
  i.resets_in = seconds_to_reset();
  i.tries_limit = TRIES_FREE;
  i.tries_used = 0;
  return i;
}

// ---- remote calls ------------------------------------------------------------------------------

engine::TaskOf<WorldBossInfo> WorldBossDb::fetch_info() {
  if (!ModeCalls::signed_in()) {
    info = _local_info();
    co_return info;
  }
  backend::RpcResult r = co_await ModeCalls::call("wb_get");
  // Success alone is not enough: an answer that is not a map takes the error branch too, with the
  // bad-answer text, since the call itself reported no failure.
  if (r.ok_map()) {
    info = WorldBossInfo::from_json(r.data);
  } else {
    // No offline stand-in for a signed-in player: the window shows the error instead of the boss.
    info = WorldBossInfo{};
    info.error = ModeCalls::friendly(r.ok ? backend::ErrorTexts::bad_answer() : r.error);
  }
  co_return info;
}

engine::TaskOf<ModeStart> WorldBossDb::start() {
  // Unlike the tower, this mode has no offline fight to fall back on.
  if (!ModeCalls::signed_in()) co_return ModeStart{false, std::string(SIGN_IN)};
  co_return co_await ModeCalls::server_start("wb_start", json::object(), &info);
}

engine::TaskOf<json> WorldBossDb::finish() {
  // Built before the wait, so the attempt sent is the one held when finish was called.
  json args = {{"p_attempt", info.attempt}, {"p_report", ModeCalls::report()}};
  backend::RpcResult r = co_await ModeCalls::call("wb_finish", std::move(args));
  // No handler for a new info is passed, so call fetch_info afterwards to show the new tries and
  // best result.
  co_return co_await ModeCalls::paid_finish(std::move(r), nullptr);
}

void WorldBossDb::prepare(std::string_view element) {
  std::string key(element);
  // An unknown element is replaced by this week's, so the row and boss lookups below work with a
  // valid key.
  if (!DungeonDB::is_element(key)) key = element_of_week(week_start_day());
  const DungeonRow* row = DungeonDB::row(key);
  const std::string boss = boss_of(key);
  const int level = boss_level();

  ModeFight fight;
  fight.name = tr("World Boss", "บอสโลก");
  fight.element = key;
  fight.level = level;
  fight.bracket = 1;
  fight.bg = std::string(row->bg);
  fight.lane_top = ModeFight::LANE_TOP;
  fight.power = TeamRoster::level_factor(level);
  fight.stat_mult = stat_mult;
  fight.world_boss = true;
  fight.boss_hp = BOSS_HP;
  fight.atk_mult = atk_mult;
  fight.boss_scale = boss_scale;
  fight.boss_shift = boss_shift;
  // TITAN does not use the class's scale and shift. They are reset on this fight only, after the
  // copies above, so the class values remain for other bosses.
  if (boss == TITAN) {
    fight.boss_shift.reset();
    fight.boss_scale = 1.0;
  }
  // A single wave with a single unit; the one slot entry matches it, as slots require.
  fight.waves.push_back(WaveDef{{boss}, ModeFight::BOSS_TEMPLATE, {0}});
  StageDB::dungeon = std::move(fight);
  StageDB::current_stage_id = std::string(StageDB::DUNGEON_ID);
}

}  // namespace torlune::data
