#pragma once
// The hero roster: stat points and their growth with level, the derived statistics, the hero
// catalogue with its texts, and the small rules of a hero copy (stars, level cap, EXP price).
// A static class: constants, pure operations and a few run-long values.
//
// Stat points are six whole numbers in the order STR, AGI, VIT, INT, DEX, LUK. POINTS holds each
// hero's points at level 10, where the level scale is exactly 1.0.
#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/rng.hpp"
#include "data/hero_data.hpp"
#include "data/stat_block.hpp"
#include "data/tr.hpp"

namespace torlune::data {

// Indices into a points list.
enum StatPoint : int { STR = 0, AGI = 1, VIT = 2, INT = 3, DEX = 4, LUK = 5 };

using Points = std::array<int, 6>;

struct PointsRow {
  std::string_view hero_id;
  Points points;  // level-10 points
};

struct RoleKeyRow {
  std::string_view hero_id;
  std::string_view role;  // "tank", "attack", "support", "control"
};

struct LevelScalePoint {
  int level;
  double scale;
};

// Secondary statistics of a hero without a points row, by role key.
struct RoleTemplate {
  std::string_view role;
  double crit, crit_resis, crit_def, hit, debuff_hit, debuff_resis;
};

// The seven secondary statistics the battle copies into a unit.
struct SecondaryStats {
  double crit = 0.0;
  double crit_resis = 0.0;
  double crit_def = 0.0;
  double hit = 0.0;
  double debuff_hit = 0.0;
  double debuff_resis = 0.0;
  double free = 0.0;
  bool operator==(const SecondaryStats&) const = default;
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// One row of HEROES, in display order.
struct HeroEntry {
  std::string_view id;
  std::string_view name;  // the same in both languages
  HeroRole role;
  bool ranged;
  std::string_view frame;  // first pixel idle frame
  PixelRect region;        // the square of that frame used as the pixel portrait
};

struct HeroVoice {
  TextPair obtained, ultimate, win, lose;
  std::span<const TextPair> lobby_tap, lobby_idle, hurt;
};

struct HeroPassive {
  std::string_view name;  // the same in both languages
  TextPair summary;
  TextPair description;
  std::string icon;  // assets/ui/skills/<id>_passive.png
};

// One row of DETAILS. The seven stat columns are rewritten from the stat model when the roster
// is first used; nothing else changes.
struct HeroDetails {
  std::string_view element;  // "Fire", "Water", "Earth", "Wind", "Light", "Dark"
  std::string_view role;     // Thai role label
  bool magic = false;
  std::string_view story;    // Thai
  HeroVoice voice;
  int hp = 0, atk = 0, def = 0, m_def = 0, spd = 0;
  double hit = 0.0, free = 0.0;
  std::array<int, 3> cooldowns{};
  std::array<std::string_view, 3> skills{};
  bool has_passive = false;
  HeroPassive passive;
  std::span<const std::string_view> descriptions;  // Thai, one per skill
};

// English story and skill descriptions of a hero.
struct HeroEnText {
  std::string_view story;
  std::span<const std::string_view> descriptions;
};

// `passive` in the player's language; empty texts for a hero without a passive.
struct PassiveText {
  std::string name, summary, description, icon;
  bool empty() const { return name.empty() && summary.empty() && description.empty() && icon.empty(); }
};

class TeamRoster {
 public:
  // ---- Stat model ----
  static constexpr double ATK_SCALE = 1.2;
  static constexpr double HP_BASE = 300.0;
  static constexpr double HP_PER_VIT = 9.0;
  static constexpr int LEVEL_CAP = 10;
  static constexpr int MAX_LEVEL = 20;

  static const std::span<const PointsRow> POINTS;
  static const std::span<const RoleKeyRow> ROLE_KEYS;
  static const std::span<const LevelScalePoint> LEVEL_SCALE_TABLE;
  static const std::span<const RoleTemplate> ROLE_TEMPLATES;

  // Scales the level-dependent results (1.0; only tuning tools change it).
  static double sim_mult;

  static const Points* points_row(std::string_view hero_id);
  // The role key of a hero, empty when it has none.
  static std::string_view role_key(std::string_view hero_id);
  // The catalogue's magic flag (false for an unknown hero).
  static bool is_magic(std::string_view hero_id);

  static double level_scale(int level);
  // Points at a level (AGI unscaled); empty for a hero without a points row.
  static std::vector<int> points_at(std::string_view hero_id, int level);
  // The derivation; missing entries of `points` count as 0.
  static StatBlock derive_from(std::span<const int> points, bool magic, std::string_view role);
  // From the given points, or the hero's level-10 points when empty (zeros without a row).
  static StatBlock derive_stats(std::string_view hero_id, std::span<const int> points = {});
  static StatBlock stats_at(std::string_view hero_id, int level);
  static SecondaryStats secondary(std::string_view hero_id, int level = 10);
  static double level_factor(int level);

  // ---- Copy rules ----
  // Stars of a copy id, or of a hero id's highest-level copy: 1 + awakening steps, 1..5.
  static int stars(std::string_view id);
  // The highest level the copy may reach now.
  static int hero_cap(std::string_view copy_id);
  // Soul Power needed to go from `level` to the next level.
  static int exp_to_next(int level);

  // ---- Catalogue ----
  static const std::span<const HeroEntry> HEROES;
  static const std::span<const std::string_view> UNRELEASED;
  static constexpr std::string_view TEAM_KEY = "team";

  static const HeroEntry* hero(std::string_view hero_id);
  // Hero id -> details row, stat columns already filled from the stat model.
  static const std::map<std::string_view, HeroDetails, std::less<>>& DETAILS();
  static const HeroDetails* details(std::string_view hero_id);
  static const std::map<std::string_view, HeroEnText, std::less<>>& EN_TEXT();
  static bool is_released(std::string_view hero_id);

  // Texts in the player's language.
  static std::string story_text(std::string_view hero_id);
  static std::string skill_description(std::string_view hero_id, int index);
  static PassiveText passive(std::string_view hero_id);
  static std::string skill_tooltip(std::string_view hero_id, int index);

  // ---- Voice and ownership ----
  static constexpr std::string_view VOICE_LANGUAGE = "th";
  static constexpr int LOBBY_MAX = 10;
  static constexpr std::string_view DEFAULT_LOBBY_HERO = "aiden";
  static constexpr std::string_view LOBBY_FILE = "lobby_heroes.cfg";

  // A spoken line of a kind ("obtained", "ultimate", "win", "lose", "lobby_tap", "lobby_idle",
  // "hurt"), always the Thai text; list kinds pick one line at random.
  static std::string voice_line(std::string_view hero_id, std::string_view kind, core::Rng* rng = nullptr);

  static std::vector<std::string> owned_ids();
  static bool is_owned(std::string_view hero_id);
  static std::vector<std::string> lobby_choice();
  static void lobby_set(const std::vector<std::string>& ids);

  // A hero id handed from the lobby to the hero page (empty when none).
  static std::string picked_hero;

  // Hands the catalogue rules the backend client needs (released heroes, skill-up cleaning) to
  // the process-wide backend. Done on first use of the roster; call again after a backend reset.
  static void register_backend_rules();
};

}  // namespace torlune::data
