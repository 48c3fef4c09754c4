#pragma once
// Arena: the attack and defence teams as loadouts and their power, the arena state, the defence
// snapshot, opponents (players near the player's power, topped up with bots fitted to it),
// reports, the offline rating in arena_local.cfg (Elo), and starting and ending a fight through
// the match state.
//
// Other players' snapshots come from outside: every one passes through `clean_loadouts`, so a
// hostile snapshot never holds more heroes, levels, skill-ups or gear than a real player can.
// The remote steps are tasks awaited inside a node's task.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "data/formation.hpp"
#include "data/hero_loadout.hpp"
#include "engine/task.hpp"

namespace torlune::core {
class Rng;
}
namespace torlune::engine {
class SceneTree;
}

namespace torlune::data {

struct ArenaState {
  int rating = 1000;
  int wins = 0;
  int losses = 0;
  int rank = 0;            // 0 when unranked
  int attempts_left = -1;  // -1 offline (unlimited practice); 999 or more shown as unlimited
  bool has_defense = false;
  int defense_power = 0;

  bool unlimited() const { return attempts_left < 0 || attempts_left >= 999; }
  bool can_fight() const { return attempts_left != 0; }
  static ArenaState from_json(const json& j);
  json to_json() const;
  bool operator==(const ArenaState&) const = default;
};

struct ArenaSnapshot {
  std::vector<HeroLoadout> heroes;
  std::string name;
  std::optional<double> guild_bonus;  // the opponent's guild power bonus
  bool operator==(const ArenaSnapshot&) const = default;
};

struct ArenaOpponent {
  bool bot = false;
  std::string player_id;  // empty for a bot
  std::string name;
  std::string avatar;  // hero id of the portrait
  int level = 1;
  int rating = 1000;
  int power = 0;
  ArenaSnapshot snapshot;

  // Reads a server entry; the snapshot's heroes are cleaned.
  static ArenaOpponent from_json(const json& j);
  json to_json() const;
  bool operator==(const ArenaOpponent&) const = default;
};

// The answer to a reported fight.
struct ArenaReport {
  int change = 0;
  int rating = 0;
  int attempts_left = -1;
  std::string error;  // the result could not be saved

  bool ok() const { return error.empty(); }
  static ArenaReport from_json(const json& j);
  static ArenaReport failed(std::string error);
  // {change, rating, attempts_left}, or {error}.
  json to_json() const;
  bool operator==(const ArenaReport&) const = default;
};

class ArenaDB {
 public:
  static constexpr std::string_view KEY = "arena";
  static constexpr std::string_view KEY_DEFENSE = "arena_def";
  static constexpr int TEAM_SIZE = 5;
  static constexpr std::array<int, 6> BOT_LEVELS = {1, 5, 10, 15, 20, 30};
  static constexpr std::array<int, 5> BOT_SLOTS = {1, 0, 2, 4, 3};
  static constexpr std::array<std::string_view, 5> BOT_NAMES = {"Bot Aria", "Bot Finn", "Bot Mira", "Bot Odin",
                                                                "Bot Luna"};
  static constexpr int MIN_BOT_POWER = 300;
  static constexpr int MIN_OPPONENTS = 3;
  static constexpr std::array<double, 3> BOT_RATIOS = {0.8, 1.0, 1.2};
  static constexpr double MAX_GUILD_BONUS = 0.05;
  static constexpr int START_RATING = 1000;
  // Ratings are kept within this range wherever they are read or made: far beyond any real one,
  // and far from where sums of them could overflow.
  static constexpr int MAX_RATING = 1'000'000;
  static int clamp_rating(std::int64_t rating);
  static constexpr double ELO_K = 16.0;
  static constexpr int LEADERBOARD_LIMIT = 50;
  static constexpr int SLOT_COUNT = 6;
  static constexpr std::string_view LOCAL_PATH = "arena_local.cfg";
  static constexpr std::string_view LOCAL_SECTION = "arena";
  static constexpr std::string_view BATTLE_SCENE = "BattlePrototype";
  static constexpr std::string_view ARENA_STAGE = "1-1";

  // The state last read (none before the first read) and the opponent being fought.
  static inline std::optional<ArenaState> state;
  static inline ArenaOpponent opponent;

  // ---- teams and loadouts
  static TeamAssignment team_assignment();
  static TeamAssignment defense_assignment();
  static std::vector<HeroLoadout> loadouts_from(const TeamAssignment& assignment);
  static std::vector<HeroLoadout> my_loadouts();
  static std::vector<HeroLoadout> defense_loadouts();
  static int power_of(const std::vector<HeroLoadout>& loadouts);

  // The highest level any hero copy can reach (every awakening step, the highest account cap).
  static int max_hero_level();
  // An outside snapshot made safe: at most the defence team's limit of entries, known heroes once
  // each, unique slots 0..5, levels 1..max_hero_level, skill-ups a copy of that level can hold,
  // gear normalised, fitting the hero and worn by its pseudo copy, rows open only as far as the
  // piece's enchant level opens them.
  static std::vector<HeroLoadout> clean_loadouts(std::vector<HeroLoadout> heroes);
  static std::vector<HeroLoadout> clean_loadouts(const json& heroes);
  // Skill-up counts of a copy at `level`: none below 0, no more than its slots, no skill more
  // than one step ahead of the lowest.
  static std::array<int, 3> bound_skill_ups(std::array<int, 3> ups, int level);

  // ---- remote calls
  static engine::TaskOf<ArenaState> fetch_state();
  // {ok: true} or {error}.
  static engine::TaskOf<json> save_defense();
  static engine::TaskOf<std::vector<ArenaOpponent>> fetch_opponents();
  static engine::TaskOf<std::vector<ArenaOpponent>> fetch_players();
  static engine::TaskOf<json> leaderboard();
  static engine::TaskOf<ArenaReport> report(bool won);

  // ---- fights
  // Fills the match state and the round rules and has `tree` load the battle scene.
  static void start_fight(engine::SceneTree& tree, const ArenaOpponent& target);
  static void end_fight();

  // ---- bots
  // Uses the process-wide random source unless one is given.
  static ArenaOpponent make_bot(int target_power, int index, core::Rng* rng = nullptr);
  static HeroLoadout _bot_loadout(std::string_view hero_id, int slot, int level, int rarity, int plus,
                                  core::Rng& rng);
  static GearList _bot_gear(std::string_view hero_id, int rarity, int plus, core::Rng& rng);
  static std::array<int, 3> _bot_ups(int level);

  // ---- offline rating
  static int local_rating();
  static ArenaState offline_state();
  static ArenaReport _local_elo(int opponent_rating, bool won);

 private:
  static std::vector<ArenaOpponent> _opponents_of(const json& list);
};

}  // namespace torlune::data
