// libFuzzer target: the mode and record answers of the server (the tower, the daily dungeon, the
// world boss, the arena's state and a reported arena fight). Any bytes that parse as JSON read
// into each record without a crash, alone and as the `data` of a wrapped answer; each record
// writes and reads back the same, and what the windows ask of it holds: the next floor is one
// of the 60, runs and tries left are never below 0, brackets stay within the rewards' range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/json.hpp"
#include "core/log.hpp"
#include "data/arena_db.hpp"
#include "data/dungeon_db.hpp"
#include "data/tower_db.hpp"
#include "data/world_boss_db.hpp"

namespace {

using namespace torlune;

template <typename Record>
Record read_back(const json& answer) {
  const Record r = Record::from_json(answer);
  if (Record::from_json(r.to_json()) != r) std::abort();
  return r;
}

void check(const json& answer) {
  const auto tower = read_back<data::TowerInfo>(answer);
  if (tower.next_floor() < 1 || tower.next_floor() > data::TowerDb::FLOORS) std::abort();
  if (tower.cleared < 0 || tower.carry < 0) std::abort();

  const auto dungeon = read_back<data::DungeonInfo>(answer);
  if (dungeon.runs_left() < 0) std::abort();
  if (dungeon.bracket < 1 || dungeon.bracket > data::DungeonDB::MAX_BRACKET) std::abort();
  if (data::DungeonDB::gold_per_run(dungeon.bracket) < 0 || data::DungeonDB::soul_per_run(dungeon.bracket) < 0) std::abort();

  const auto boss = read_back<data::WorldBossInfo>(answer);
  if (boss.tries_left() < 0) std::abort();
  if (boss.can_fight() && boss.tries_left() == 0) std::abort();

  const auto arena = read_back<data::ArenaState>(answer);
  if (arena.can_fight() != (arena.attempts_left != 0)) std::abort();

  const auto report = read_back<data::ArenaReport>(answer);
  if (report.ok() != report.error.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    core::set_log_quiet(true);
    return true;
  }();
  (void)quiet;
  const json answer = core::parse_json(std::string_view(reinterpret_cast<const char*>(data), size));
  if (answer.is_discarded()) return 0;
  check(answer);
  check(core::any(answer, "data"));
  return 0;
}
