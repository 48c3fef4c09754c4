#pragma once
// Weekly tower: 60 floors in blocks of ten, the last floor of each block a boss floor. The floor
// rules (element, monsters, level, chapter, gear ladder, shards shown), the Thai week, the state
// last received, the remote calls that open, start and finish a floor and claim the floors carried
// from last week, the offline progress in tower_local.cfg with its week carry, and the floor's
// ModeFight.
//
// Signed in, the server decides progress and pays; signed out, the file keeps the highest floor
// of each week and nothing is paid. The calls are tasks awaited inside a node's task.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "data/gear_ladder.hpp"
#include "data/mode_calls.hpp"
#include "data/thai_calendar.hpp"
#include "engine/task.hpp"

namespace torlune::data {

// The state last received; the server's answer and the offline record have the same fields.
struct TowerInfo {
  int cleared = 0;            // highest floor cleared this week (carried floors included)
  int carry = 0;              // floors carried over from last week, a multiple of 10
  bool carry_claimed = true;  // the carried floors' rewards were claimed
  int floors = 60;
  bool open = false;
  std::int64_t resets_in = 0;
  bool offline = false;

  // The floor the window offers next: cleared + 1, at most 60.
  int next_floor() const;
  static TowerInfo from_json(const json& j);
  json to_json() const;
  bool operator==(const TowerInfo&) const = default;
};

// The answer of the carry claim.
struct TowerClaim {
  bool ok = false;
  std::string error;
  json data;  // the claim's map on success
};

class TowerDb {
 public:
  struct GearStep {
    std::string_view curve;
    int level = 0;
  };

  static constexpr std::int64_t THAI_OFFSET = ThaiCalendar::THAI_OFFSET;
  static constexpr std::int64_t SECONDS_PER_DAY = ThaiCalendar::SECONDS_PER_DAY;

  static constexpr int FLOORS = 60;
  static constexpr int BLOCK = 10;
  static constexpr int HEROES = 5;  // heroes in the tower team
  static constexpr std::string_view UNLOCK_STAGE = "1-12";
  static constexpr int SHARDS_FLOOR = 2;
  static constexpr int SHARDS_FLOOR_STEP = 1;
  static constexpr int SHARDS_BOSS = 10;
  static constexpr int SHARDS_BOSS_STEP = 2;
  static constexpr int HERO_SHARDS_BOSS = 10;
  static constexpr int FRAGMENTS_BOSS = 10;
  static constexpr int MIN_LEVEL = 10;
  static constexpr std::string_view LOCAL_PATH = "tower_local.cfg";
  static constexpr std::string_view WEEKS_SECTION = "weeks";
  static constexpr std::string_view CARRY_SECTION = "carry";
  static constexpr std::string_view CLAIMED_SECTION = "claimed";
  static constexpr std::string_view BAD_FLOOR = "bad floor";
  static constexpr std::string_view SIGN_IN_TO_CLAIM = "sign in to claim";

  // Finishing a floor repeats while the server's error contains this (any letter case)...
  static constexpr std::string_view TOO_FAST = "too fast";
  // ...at most this many times, this many seconds of real time apart (the battle speed does
  // not shorten the wait).
  static constexpr int MAX_RETRIES = 6;
  static constexpr double RETRY_SECONDS = 2.0;

  // Per block: the gear at places 1-3, 4-6 and 7-10 of the block.
  static constexpr std::array<std::array<GearStep, 3>, 6> BLOCK_GEAR = {{
      {{{"rare", 0}, {"rare", 5}, {"rare", 10}}},
      {{{"rare", 10}, {"epic", 5}, {"legendary", 10}}},
      {{{"c2legendary", 10}, {"c2legendary", 15}, {"c2legendary", 20}}},
      {{{"t2rare", 20}, {"t2epic", 10}, {"t2legendary", 10}}},
      {{{"c3legendary", 10}, {"c3legendary", 15}, {"c3legendary", 20}}},
      {{{"t3rare", 20}, {"t3epic", 10}, {"t3legendary", 10}}},
  }};
  static constexpr std::array<double, 6> BLOCK_MARGIN = {1.0, 1.0, 1.2, 1.2, 1.2, 1.2};

  // The state last received, and the floor being prepared or fought.
  static inline TowerInfo info;
  static inline int current_floor = 1;

  // ---- floor arithmetic (floors clamped to 1..60)
  static int clamp_floor(int floor);
  static int block_of(int floor);        // 0..5
  static int index_in_block(int floor);  // 1..10
  static bool is_boss(int floor);        // the last floor of a block
  static std::string element_of(int floor);
  static int level_of(int floor);          // at least 10
  static int chapter_of_floor(int floor);  // 1..3
  static int shards_of(int floor);         // Awaken Shards of a first clear
  static std::vector<std::string> units_of(int floor);
  static GearLadder ladder(int floor);

  // ---- calendar (Thai time)
  static int day_number();
  static int week_number(int day);
  static std::int64_t seconds_to_reset();  // to the next Monday 00:00

  // ---- state and remote calls
  // True when `info` says open, else when the unlock stage has a star.
  static bool is_open();
  static engine::TaskOf<TowerInfo> fetch_info();
  static engine::TaskOf<ModeStart> start(int floor);
  // After a won floor: the reward map, an empty map offline, or {error}.
  static engine::TaskOf<json> finish();
  static engine::TaskOf<TowerClaim> claim_carry();
  // Places the floor's ModeFight and sets the stage id to "dungeon".
  static void prepare(int floor);

  // ---- offline record
  // Builds this week's record from the file, writing the week's carry on its first use.
  static TowerInfo _local_info();
  static ModeStart _local_start(int floor);
  static void _local_finish();
  // Whether a failed finish is worth another try.
  static bool _too_fast(const std::string& error);
};

}  // namespace torlune::data
