#pragma once
// Daily dungeon: the six element dungeons (shared with the tower and the world boss), the Thai
// calendar of the day's element, the run rules (runs a day, tier, team size, rewards shown,
// monster level), the state last received, the remote calls that read, start and finish a run,
// the offline run count in dungeon_local.cfg, and the run's ModeFight.
//
// Signed in, the server counts runs and pays; signed out, the file counts won runs and nothing
// is paid. `fetch_info`, `start` and `finish` are tasks awaited inside a node's task.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/json.hpp"
#include "data/mode_calls.hpp"
#include "data/mode_fight.hpp"
#include "data/thai_calendar.hpp"
#include "data/tr.hpp"
#include "engine/task.hpp"

namespace torlune::data {

// One element dungeon.
struct DungeonRow {
  std::string_view element;
  TextPair name;                          // "Fire Dungeon" ...
  std::array<std::string_view, 2> regular;  // two monster ids
  std::string_view boss;
  std::string_view bg;  // picture in the stage background folder
};

// The state last received; the server's answer and the offline record have the same fields.
struct DungeonInfo {
  int day = 0;
  std::string element;
  std::string next_element;
  int runs_used = 0;
  int runs_limit = 3;
  int level = 1;
  int bracket = 1;
  bool premium = false;
  std::int64_t resets_in = 0;
  bool offline = false;

  // Runs left today, at least 0.
  int runs_left() const;
  static DungeonInfo from_json(const json& j);
  json to_json() const;
  bool operator==(const DungeonInfo&) const = default;
};

class DungeonDB {
 public:
  static constexpr std::int64_t THAI_OFFSET = ThaiCalendar::THAI_OFFSET;
  static constexpr std::int64_t SECONDS_PER_DAY = ThaiCalendar::SECONDS_PER_DAY;

  // Element keys in this order (the tower's blocks follow it).
  static constexpr std::array<std::string_view, 6> ELEMENTS = {"fire", "water", "wind", "earth", "light", "dark"};
  // In the order of ELEMENTS.
  static const std::array<DungeonRow, 6> DUNGEONS;

  static constexpr int HEROES_TIER1 = 3;
  static constexpr int HEROES_TIER2 = 4;
  static constexpr int FREE_RUNS = 3;
  static constexpr int PREMIUM_RUNS = 5;
  static constexpr int SHARDS_PER_RUN = 4;
  static constexpr int SHARDS_TIER2 = 5;
  static constexpr int HERO_SHARDS_PER_RUN = 2;
  static constexpr int GOLD_PER_BRACKET = 1000;
  static constexpr int SOUL_PER_BRACKET = 50;
  static constexpr std::string_view TIER2_STAGE = "11-12";
  static constexpr std::string_view LOCAL_PATH = "dungeon_local.cfg";
  static constexpr std::string_view USAGE_SECTION = "usage";
  static constexpr std::string_view NO_RUNS = "no dungeon runs left";

  // Monster power and statistic multiplier of the dungeon.
  static inline double difficulty = 1.2;
  // The state last received.
  static inline DungeonInfo info;

  // Answers the dungeon tier (2 once hard stage 1-12 has a star). Set by whoever owns stage
  // progress; without it every run counts as tier 1.
  static inline std::function<int()> tier_source;

  // ---- tables
  // The row of an element key; null for anything else.
  static const DungeonRow* row(std::string_view element);
  static bool is_element(std::string_view element) { return row(element) != nullptr; }

  // ---- calendar (Thai time)
  static int day_number();
  static std::int64_t seconds_to_reset();  // 1..86400
  static std::string element_on(int day);

  // ---- rules
  static int account_level();  // the save's player level, 1 when there is none
  static int bracket_of(int level);
  static int tier();
  static int hero_count();  // 4 at tier 2, else 3
  static int shards_per_run();
  // The highest bracket whose rewards an int holds; brackets are kept within [1, MAX_BRACKET].
  static constexpr int MAX_BRACKET = INT32_MAX / GOLD_PER_BRACKET;
  static int gold_per_run(int bracket) { return GOLD_PER_BRACKET * std::clamp(bracket, 1, MAX_BRACKET); }
  static int soul_per_run(int bracket) { return SOUL_PER_BRACKET * std::clamp(bracket, 1, MAX_BRACKET); }
  // The level cap of the strongest copy of the dungeon team, 10..max(account cap, 10).
  static int monster_level(int account = 0);

  // ---- remote calls and the offline record
  static engine::TaskOf<DungeonInfo> fetch_info();
  static engine::TaskOf<ModeStart> start();
  // After a won run: the reward map, an empty map offline, or {error}.
  static engine::TaskOf<json> finish();
  // Places the run's ModeFight and sets the stage id to "dungeon". An unknown element gives
  // today's dungeon.
  static void prepare(std::string_view element, int account);

  // Offline steps (also what a signed-in failure falls back to).
  static DungeonInfo _local_info();
  static ModeStart _local_start();
  static void _local_finish();
};

}  // namespace torlune::data
