#pragma once
// Weekly world boss: a boss that cannot be killed, fought for 30 rounds; the server ranks the
// week's best single fight. The fight's constants, the Thai week and its element, the state last
// received, the remote calls that read the week, spend a try and report the damage, and the
// fight's ModeFight. There is no offline fight: signed out, the week's boss is shown only.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.hpp"
#include "data/mode_calls.hpp"
#include "data/mode_fight.hpp"
#include "data/thai_calendar.hpp"
#include "engine/task.hpp"

namespace torlune::data {

// The state last received (also set by the window when it claims damage-tier rewards).
struct WorldBossInfo {
  std::string element;
  std::string boss;
  int boss_level = 0;
  int rounds = 30;
  std::int64_t resets_in = 0;
  int tries_limit = 0;
  int tries_used = 0;
  std::int64_t attempt = 0;  // id of the fight just started
  bool open = true;
  std::int64_t best = 0;
  int rank = 0;
  int participants = 0;
  bool guest = false;
  json last = json::object();          // last week's result: rank
  json daily = json::object();         // first fight of the day: gold, soul, stone
  bool daily_claimed = false;
  json tiers = json::array();          // {tier, need, rewards}
  int tier_claimed = 0;
  json rank_rewards = json::array();   // {rank_from, rank_to, pct_to, gems, rubies, items}
  std::string error;                   // the info could not be read (player text)
  bool offline = false;

  int tries_left() const;
  // The fight button: tries remain and the fights are open.
  bool can_fight() const { return tries_left() > 0 && open; }
  static WorldBossInfo from_json(const json& j);
  json to_json() const;
  bool operator==(const WorldBossInfo&) const = default;
};

class WorldBossDb {
 public:
  static constexpr std::int64_t THAI_OFFSET = ThaiCalendar::THAI_OFFSET;
  static constexpr std::int64_t SECONDS_PER_DAY = ThaiCalendar::SECONDS_PER_DAY;

  static constexpr int ROUNDS = 30;
  static constexpr int TRIES_FREE = 3;
  static constexpr std::int64_t BOSS_HP = 2000000000;
  static constexpr std::string_view TITAN = "world_titan";
  static constexpr bool USE_TITAN = true;
  static constexpr int DEFAULT_BOSS_LEVEL = 20;
  static constexpr std::string_view SIGN_IN = "sign in";

  static inline double atk_mult = 0.4;
  static inline double stat_mult = 1.0;
  static inline ModeFight::Point boss_shift{10.0, 70.0};
  static inline double boss_scale = 2.0;

  static inline WorldBossInfo info;

  // ---- calendar (Thai time)
  static int week_start_day();  // the day number of this week's Monday
  static std::string element_of_week(int week_day);
  static std::int64_t seconds_to_reset();  // to the next Monday 00:00

  static std::string boss_of(std::string_view element);
  // `boss_level` of `info` when above 0, else 20.
  static int boss_level();

  static engine::TaskOf<WorldBossInfo> fetch_info();
  static engine::TaskOf<ModeStart> start();
  // Once the fight ends: the result map (damage, best, is_best, rank, daily) or {error}.
  static engine::TaskOf<json> finish();
  // Places the fight's ModeFight and sets the stage id to "dungeon". An unknown element gives the
  // week's element.
  static void prepare(std::string_view element);

  static WorldBossInfo _local_info();
};

}  // namespace torlune::data
