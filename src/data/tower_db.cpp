/*
 * Runs the weekly tower from the floor rules to the recorded result. A floor number is clamped and
 * split into a block and a place within it, and the element, units, gear and shards follow from
 * these. start asks whether a floor may be fought, prepare stores it in current_floor and hands
 * its ModeFight to StageDB, and finish settles a win. Signed in, start and finish go to the server
 * through ModeCalls; signed out, they use a file keyed by week number. An offline finish records
 * current_floor, so prepare must have run for that floor.
 */
#include "data/tower_db.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/clock.hpp"
#include "core/config_file.hpp"
#include "core/text_util.hpp"
#include "core/user_dir.hpp"
#include "data/dungeon_db.hpp"
#include "data/mode_fight.hpp"
#include "data/stage_db.hpp"
#include "data/stage_progress.hpp"
#include "data/tr.hpp"

namespace torlune::data {
namespace {

std::filesystem::path local_path() { return core::user_path(TowerDb::LOCAL_PATH); }

// The whole key must be a number: for "12a" parsing stops before the end and the key is skipped,
// so a stray entry cannot pass for a week.
std::optional<int> week_key(std::string_view key) {
  int value = 0;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
  if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
  return value;
}

std::string with_floor(std::string text, int floor) {
  if (auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(floor));
  return text;
}

}  // namespace

// ---- TowerInfo ---------------------------------------------------------------------------------

int TowerInfo::next_floor() const { return std::clamp(cleared + 1, 1, TowerDb::FLOORS); }

TowerInfo TowerInfo::from_json(const json& j) {
  TowerInfo i;
  i.cleared = std::clamp(ModeCalls::int_field(j, "cleared", 0), 0, TowerDb::FLOORS);
  i.carry = std::clamp(ModeCalls::int_field(j, "carry", 0), 0, TowerDb::FLOORS);
  // A missing carry_claimed counts as claimed and a missing open as not open, so an incomplete
  // answer announces neither a reward to claim nor an open tower.
  i.carry_claimed = core::flag(j, "carry_claimed", true);
  i.floors = ModeCalls::int_field(j, "floors", TowerDb::FLOORS);
  i.open = core::flag(j, "open", false);
  i.resets_in = core::integer(j, "resets_in", 0);
  i.offline = core::flag(j, "offline", false);
  return i;
}

json TowerInfo::to_json() const {
  return {{"cleared", cleared}, {"carry", carry},         {"carry_claimed", carry_claimed}, {"floors", floors},
          {"open", open},       {"resets_in", resets_in}, {"offline", offline}};
}

// ---- floor arithmetic --------------------------------------------------------------------------

int TowerDb::clamp_floor(int floor) { return std::clamp(floor, 1, FLOORS); }

// Subtracting 1 first keeps a boss floor in its own block: floor 10 gives 9 / 10 = 0 and floor 11
// gives 1.
int TowerDb::block_of(int floor) { return (clamp_floor(floor) - 1) / BLOCK; }

int TowerDb::index_in_block(int floor) { return (clamp_floor(floor) - 1) % BLOCK + 1; }

bool TowerDb::is_boss(int floor) { return index_in_block(floor) == BLOCK; }

std::string TowerDb::element_of(int floor) {
  // Blocks take the elements in table order: floors 1-10 the first, floors 11-20 the second.
  return std::string(DungeonDB::ELEMENTS[static_cast<size_t>(block_of(floor)) % DungeonDB::ELEMENTS.size()]);
}

// Floors 1 to 10 all have level 10; from there on the level equals the floor.
int TowerDb::level_of(int floor) { return std::max(MIN_LEVEL, clamp_floor(floor)); }

// Two blocks share a chapter: floor 25 is in block 2, so 2 / 2 + 1 = 2.
int TowerDb::chapter_of_floor(int floor) { return std::clamp(block_of(floor) / 2 + 1, 1, 3); }

int TowerDb::shards_of(int floor) {
  const int b = block_of(floor);
  // Floor 35 is in block 3 and gives 2 + 1 * 3 = 5; its boss floor 40 gives 10 + 2 * 3 = 16.
  return is_boss(floor) ? SHARDS_BOSS + SHARDS_BOSS_STEP * b : SHARDS_FLOOR + SHARDS_FLOOR_STEP * b;
}

std::vector<std::string> TowerDb::units_of(int floor) {
  const DungeonRow* row = DungeonDB::row(element_of(floor));
  const std::string r0(row->regular[0]), r1(row->regular[1]);
  // The boss must come first, since prepare pairs the units with slots 0, 1 and 2 by position.
  if (is_boss(floor)) return {std::string(row->boss), r0, r1};
  const int place = index_in_block(floor);
  if (place <= 3) return {r0, r1, r0};
  if (place <= 6) return {r0, r1, r0, r1};
  return {r0, r1, r0, r1, r0};
}

GearLadder TowerDb::ladder(int floor) {
  const int block = block_of(floor);
  const int place = index_in_block(floor);
  // The steps match the columns of BLOCK_GEAR, and the boss floor shares the last one. Floor 15 is
  // place 5 of block 1, so it gets step 1: "epic" at level 5.
  const int step = place <= 3 ? 0 : (place <= 6 ? 1 : 2);
  const GearStep& gear = BLOCK_GEAR[block][step];
  return {gear.curve, gear.level, BLOCK_MARGIN[block]};
}

// ---- calendar ----------------------------------------------------------------------------------

int TowerDb::day_number() { return ThaiCalendar::day_number(core::unix_time()); }

int TowerDb::week_number(int day) { return ThaiCalendar::week_number(day); }

std::int64_t TowerDb::seconds_to_reset() { return ThaiCalendar::seconds_to_monday(core::unix_time()); }

// ---- offline record ----------------------------------------------------------------------------

TowerInfo TowerDb::_local_info() {
  core::ConfigFile file;
  file.load(local_path());  // missing or unreadable counts as empty; damaged lines are dropped
  const int week = week_number(day_number());
  const std::string key = std::to_string(week);

  // The key's presence marks the week as built, not its value, because a week may rightly start at
  // 0.
  if (!file.has_section_key(WEEKS_SECTION, key)) {
    // The new week is built under the file's lock, on the file as it is then: another game on
    // the same folder may have built it, or won floors, meanwhile.
    core::ConfigFile::update(local_path(), [&](core::ConfigFile& locked) {
      if (locked.has_section_key(WEEKS_SECTION, key)) {
        // Takes over the record found under the lock, so the fields below are read from it;
        // returning false leaves the file unwritten.
        file = locked;
        return false;
      }
      std::optional<int> last;
      for (const auto& k : locked.get_section_keys(WEEKS_SECTION)) {
        // Finds the latest earlier week, not just the previous one, so progress survives skipped
        // weeks: in week 2905, with 2900 and 2903 stored, 2903 is used. Weeks ahead of the current
        // one are ignored.
        if (auto w = week_key(k); w && *w < week && (!last || *w > *last)) last = *w;
      }
      int carry = 0;
      if (last) {
        const int reached =
            std::clamp(ModeCalls::int_value(locked.get_value(WEEKS_SECTION, std::to_string(*last), 0), 0), 0, FLOORS);
        // Integer division keeps completed blocks only: 37 / 10 * 10 = 30, and 9 gives 0.
        carry = reached / BLOCK * BLOCK;
      }
      locked.set_value(WEEKS_SECTION, key, carry);
      locked.set_value(CARRY_SECTION, key, carry);
      // With no floors carried there is nothing to claim, so the week starts as claimed.
      locked.set_value(CLAIMED_SECTION, key, carry == 0);
      // Copied before the return so that this call reports the new week even when the damaged file
      // is left alone.
      file = locked;
      // Reading never writes over a damaged file: what it lost may still be recovered by hand,
      // and the new week is built the same way at every read until a won floor writes it (below).
      return !locked.damaged();
    });
  }

  TowerInfo i;
  i.cleared = std::clamp(ModeCalls::int_value(file.get_value(WEEKS_SECTION, key, 0), 0), 0, FLOORS);
  i.carry = std::clamp(ModeCalls::int_value(file.get_value(CARRY_SECTION, key, 0), 0), 0, FLOORS);
  i.carry_claimed = core::to_flag(file.get_value(CLAIMED_SECTION, key, true), true);
  i.floors = FLOORS;
  i.open = true;
  i.resets_in = seconds_to_reset();
  i.offline = true;
  return i;
}

ModeStart TowerDb::_local_start(int floor) {
  TowerInfo local = _local_info();
  // Cleared floors may be replayed and the next one tried: with 12 cleared, 13 is accepted and 14
  // refused. A refusal leaves info as it was.
  if (floor < 1 || floor > FLOORS || floor > local.cleared + 1) return {false, std::string(BAD_FLOOR)};
  info = std::move(local);
  return {true, {}};
}

void TowerDb::_local_finish() {
  TowerInfo local = _local_info();
  // Only the first uncleared floor raises the record; winning a replayed floor just refreshes
  // info. The record is read anew, so after a week change the floor is judged against the new
  // week.
  if (current_floor == local.cleared + 1 && current_floor <= FLOORS) {
    const std::string key = std::to_string(week_number(day_number()));
    core::ConfigFile::update(local_path(), [&](core::ConfigFile& file) {
      // Another game on the same folder may have gone higher meanwhile: a record only rises.
      const int stored = std::clamp(ModeCalls::int_value(file.get_value(WEEKS_SECTION, key, 0), 0), 0, FLOORS);
      if (file.has_section_key(WEEKS_SECTION, key) && stored >= current_floor) {
        // Brings the higher stored floor into the result, so info does not fall behind the file.
        local.cleared = stored;
        return false;
      }
      file.set_value(WEEKS_SECTION, key, current_floor);
      // The week's carry as the record was built, when the read could not write it.
      if (!file.has_section_key(CARRY_SECTION, key)) file.set_value(CARRY_SECTION, key, local.carry);
      if (!file.has_section_key(CLAIMED_SECTION, key)) file.set_value(CLAIMED_SECTION, key, local.carry_claimed);
      local.cleared = current_floor;
      return true;
    });
  }
  info = std::move(local);
}

bool TowerDb::_too_fast(const std::string& error) {
  // Only the error is lower-cased, so TOO_FAST itself must stay in lower case.
  return core::to_lower_ascii(error).find(TOO_FAST) != std::string::npos;
}

// ---- state and remote calls --------------------------------------------------------------------

bool TowerDb::is_open() { return info.open || StageProgress::stars(UNLOCK_STAGE) >= 1; }

engine::TaskOf<TowerInfo> TowerDb::fetch_info() {
  return ModeCalls::read_info<TowerInfo>("get_tower_info", &info, &_local_info);
}

engine::TaskOf<ModeStart> TowerDb::start(int floor) {
  if (!ModeCalls::signed_in()) co_return _local_start(floor);
  json args = {{"p_floor", floor}};
  co_return co_await ModeCalls::server_start("start_tower", std::move(args), &info);
}

engine::TaskOf<json> TowerDb::finish() {
  if (!ModeCalls::signed_in()) {
    _local_finish();
    co_return json::object();
  }
  // The report is taken once, so each retry sends the same one.
  const json args = {{"p_report", ModeCalls::report()}};
  backend::RpcResult r = co_await ModeCalls::call("finish_tower", args);
  // Any other error ends the loop at once. At worst there are seven calls with 6 * 2 = 12 seconds
  // of waiting between them.
  for (int retries = 0; !r.ok && _too_fast(r.error) && retries < MAX_RETRIES; ++retries) {
    // Real time: at x4 battle speed a game-time wait would spend the retries in a few seconds.
    co_await engine::wait_real(nullptr, RETRY_SECONDS);
    r = co_await ModeCalls::call("finish_tower", args);
  }
  co_return co_await ModeCalls::paid_finish(std::move(r), [](const json& i) { info = TowerInfo::from_json(i); });
}

engine::TaskOf<TowerClaim> TowerDb::claim_carry() {
  if (!ModeCalls::signed_in()) co_return TowerClaim{false, std::string(SIGN_IN_TO_CLAIM), nullptr};
  backend::RpcResult r = co_await ModeCalls::call("claim_tower_carry");
  json answer = co_await ModeCalls::paid_finish(std::move(r), [](const json& i) { info = TowerInfo::from_json(i); });
  // paid_finish returns failures inside the same map as rewards, so the error is looked for before
  // the answer is handed on as data.
  if (std::string err = ModeCalls::map_error(answer); !err.empty()) co_return TowerClaim{false, err, nullptr};
  co_return TowerClaim{true, {}, std::move(answer)};
}

void TowerDb::prepare(int floor) {
  const int f = clamp_floor(floor);
  current_floor = f;
  const DungeonRow* row = DungeonDB::row(element_of(f));

  ModeFight fight;
  fight.name = with_floor(tr("Tower  Floor %d", "หอคอย  ชั้น %d"), f);
  fight.element = element_of(f);
  fight.level = level_of(f);
  fight.bracket = 1;
  fight.bg = std::string(row->bg);
  fight.lane_top = ModeFight::LANE_TOP;
  fight.power = 1.0;
  fight.stat_mult = 1.0;
  fight.tower = true;
  fight.tower_floor = f;
  WaveDef wave{units_of(f), "", {}};
  if (is_boss(f)) {
    wave.template_name = ModeFight::BOSS_TEMPLATE;
    // One slot for each of the three units from units_of. Slots count only when their number
    // matches the units, so the two must change together.
    wave.slots = {0, 1, 2};
  }
  fight.waves.push_back(std::move(wave));
  StageDB::dungeon = std::move(fight);
  StageDB::current_stage_id = std::string(StageDB::DUNGEON_ID);
}

}  // namespace torlune::data
