#pragma once
// The hero roster: stat points and their growth with level, the derived statistics, the hero
// catalogue with its texts, the small rules of a hero copy (stars, level cap, EXP price), hero
// art and portraits, voice lines, owned heroes and the lobby picks.
// A static class: constants, pure operations and a few run-long values (caches, picked_hero).
// Implemented across team_roster.cpp (stats, catalogue), team_roster_texts.cpp (texts, voice,
// ownership) and team_roster_art.cpp (pictures); the tables live in the *_table.cpp files.
//
// Stat points are six whole numbers in the order STR, AGI, VIT, INT, DEX, LUK. POINTS holds each
// hero's points at level 10, where the level scale is exactly 1.0.
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/rng.hpp"
#include "render/image.hpp"
#include "render/material.hpp"
#include "render/texture.hpp"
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

using render::PixelRect;

// A built picture, drawn as a texture; null when there is none.
using Picture = render::TexturePtr;

// A pixel animation: [first frame, last frame, frames per second, loops].
struct AnimSetting {
  int first = 0;
  int last = 0;
  double fps = 0.0;
  bool loops = false;
  bool operator==(const AnimSetting&) const = default;
};

// One owned hero copy as the team screens list it.
struct TeamMember {
  HeroData hero_data;  // hero_id, hero_name, role and copy_id filled
  bool is_ranged = false;
  Picture portrait;
  std::string copy_id;
  int level = 1;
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

  // ---- Art ----
  // Pictures are looked up by path under the asset root (any may be missing), built once and
  // kept for the run; a miss is remembered too. Ids that would reach a path must be plain names
  // (is_safe_asset_id); any other id answers none without touching the file system.
  static constexpr int ART_2D_HEIGHT = 428;
  static constexpr int ANIM2D_FRAME_W = 444;
  static constexpr int ANIM2D_FRAME_H = 444;
  static constexpr double ANIM2D_FEET_X = 214.5;
  static constexpr double ANIM2D_FEET_Y = 429.0;
  static constexpr double ANIM2D_HEIGHT = 419.0;
  static constexpr int HEAD_SIZE = 256;
  static constexpr int BUST_SIZE = 384;
  static constexpr std::array<std::string_view, 3> SKILL_ANIMS{"attack", "special", "ultimate"};

  // Where pictures come from: the file system under an asset root by default; tests and the
  // resource layer (content packs) install their own. Installing a source forgets the caches.
  struct PictureSource {
    std::function<bool(const std::string& path)> exists;
    std::function<std::optional<render::Image>(const std::string& path)> load;
  };
  static void set_picture_source(PictureSource source);
  static void set_asset_root(const std::filesystem::path& root);
  // The square the pixel portrait is cut from when the catalogue's square does not fit the idle
  // frame read (a drawn stand-in figure stands its own way, not where a shipped frame's head is):
  // answers the square for that frame, or nullopt to keep the catalogue's. Installed once by
  // whoever mounts such frames; installing forgets the caches.
  using PortraitCut = std::function<std::optional<PixelRect>(const std::string& frame, const render::Image& image)>;
  static void set_portrait_cut(PortraitCut cut);
  static void clear_art_caches();

  static AnimSetting anim_config(std::string_view hero_id, std::string_view animation);
  static std::vector<Picture> frames(std::string_view hero_id, std::string_view animation);
  static PixelRect idle_bounds(std::string_view hero_id);
  static double anim2d_fps(std::string_view hero_id, std::string_view anim);
  static double anim2d_size(std::string_view hero_id);
  static bool anim2d_loops(std::string_view anim);
  static std::vector<Picture> anim2d_frames(std::string_view hero_id, std::string_view animation, bool small = false);
  static bool has_anim2d(std::string_view hero_id);
  static std::string art_2d_path(std::string_view hero_id);
  static bool has_art_2d(std::string_view hero_id);
  // The full-body picture cut to its visible pixels and scaled to ART_2D_HEIGHT.
  static Picture art_2d(std::string_view hero_id);
  static Picture portrait_2d(std::string_view hero_id);
  static Picture portrait_profile(std::string_view hero_id);
  // Painted portrait, else the pixel portrait cut from the first idle frame.
  static Picture portrait(std::string_view hero_id);
  static render::TextureFilter portrait_filter(std::string_view hero_id);
  static Picture portrait_shard(std::string_view hero_id);
  // The shared material that fades a shard head towards its edges.
  static render::MaterialPtr shard_head_material();
  // The alpha factor of that fade at a point of the picture (u, v in 0..1).
  static double shard_fade(double u, double v);
  static Picture monster_icon(std::string_view monster_id, int out = 128);

  // One entry per owned copy, heroes in display order, each hero's copies highest level first.
  static std::vector<TeamMember> members();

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

  // Hands the rules the backend client needs (catalogue, skill-ups, awakening, gear and forge;
  // see BackendRules) to the process-wide backend. Done on first use of anything that reads
  // hero copies.
  static void register_backend_rules();
};

}  // namespace torlune::data
