#pragma once
// What every skill-effect recipe shares: the palette, the anchor points, and the shape of one
// recipe as a row of data (a sound, a frame strip, drawn kinds), with the runner that plays it:
// sound first, then the effects drawn always, then the strip, and only when the strip cannot be
// shown its drawn kinds, each thinned by the quality rule of `spawn`. The per-skill rows are
// registered by name in the recipe book; the battle reaches them through the effect sink.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "screens/kit/fx/skill_fx.hpp"

namespace torlune::battle {
class BattleUnit;
}

namespace torlune::screens::fx {

// The palette of the recipes (r, g, b, fully opaque).
namespace palette {
inline constexpr Color AEGIS_COLOR{1.0f, 0.88f, 0.4f};
inline constexpr Color GOLD_COLOR{1.0f, 0.85f, 0.35f};
inline constexpr Color HOLY_COLOR{0.75f, 1.0f, 0.85f};
inline constexpr Color WIND_COLOR{0.55f, 1.0f, 0.75f};
inline constexpr Color BREEZE_COLOR{0.75f, 0.95f, 1.0f};
inline constexpr Color SLOW_COLOR{0.6f, 0.7f, 0.85f};
inline constexpr Color WATER_COLOR{0.45f, 0.8f, 1.0f};
inline constexpr Color FOAM_COLOR{0.85f, 0.97f, 1.0f};
inline constexpr Color HEAL_COLOR{0.55f, 1.0f, 0.8f};
inline constexpr Color RIFT_COLOR{0.78f, 0.35f, 1.0f};
inline constexpr Color RIFT_GLOW_COLOR{1.0f, 0.45f, 0.85f};
inline constexpr Color BLOOD_COLOR{0.85f, 0.1f, 0.28f};
inline constexpr Color PETAL_COLOR{1.0f, 0.45f, 0.6f};
inline constexpr Color EMERALD_COLOR{0.35f, 1.0f, 0.55f};
inline constexpr Color STONE_COLOR{0.85f, 0.75f, 0.55f};
inline constexpr Color STAR_COLOR{1.0f, 0.92f, 0.5f};
inline constexpr Color STAR_BLUE{0.55f, 0.8f, 1.0f};
inline constexpr Color BARK_COLOR{0.78f, 0.6f, 0.35f};
inline constexpr Color MOSS_COLOR{0.55f, 0.85f, 0.35f};
inline constexpr Color ICE_COLOR{0.55f, 0.85f, 1.0f};
inline constexpr Color ICE_DEEP{0.2f, 0.5f, 0.9f};
}  // namespace palette

// Anchor points: fixed offsets in the local space of the node an effect hangs on.
namespace anchor {
inline constexpr Vec2 BODY = SkillFx::BODY_CENTER;  // (0, -45)
inline constexpr Vec2 GROUND{0, -2};
inline constexpr Vec2 FOOT{0, 6};
inline constexpr Vec2 GALE_HAWK_CHEST{0, -100};
inline constexpr Vec2 GOLEM_CHEST{0, -90};
inline constexpr Vec2 WARDEN_CHEST{0, -100};
inline constexpr Vec2 HIGH_BODY{0, -60};
}  // namespace anchor

inline constexpr double DEFAULT_SOUND_DB = -8.0;

struct RecipeSound {
  std::string_view name;
  double delay = 0;
  double volume_db = DEFAULT_SOUND_DB;
};

// When a recipe mirrors its strip; strips are drawn for an attack from left to right.
enum class Mirror : std::uint8_t { never, caster_enemy, target_player, leftward };

struct RecipeStrip {
  std::string_view name;
  Vec2 at;
  double size = 100;
  double life = 0.5;
  double delay = 0;
  bool foot = false;
  Mirror mirror = Mirror::never;
  double fps = 10;
  Vec2 travel{0, 0};
  double alpha = 1;
  Color stand_in{1.0f, 0.9f, 0.6f};  // the colour of its generated stand-in, when it has no fallback
};

// One drawn effect of a recipe: kind, anchor, colour, life, radius, delay, end offset.
struct RecipeKind {
  SkillFx::Kind kind;
  Vec2 at;
  Color color;
  double life;
  double radius = 40;
  double delay = 0;
  Vec2 to{0, 0};
  bool always = false;  // drawn even when the strip shows
};

struct Recipe {
  std::string_view name;
  std::optional<RecipeSound> sound;
  std::optional<RecipeStrip> strip;
  std::span<const RecipeKind> kinds;
};

// Where and for whom a recipe plays.
struct RecipeRun {
  engine::Node* parent = nullptr;           // the node the effects hang on
  battle::BattleUnit* sound_from = nullptr;  // whose sounds (none: silent)
  bool caster_enemy = false;                // the caster is not on the player's team
  bool target_player = false;               // the target is on the player's team
  bool leftward = false;                    // the bolt flies leftward
};

// Whether a strip with this rule is mirrored on this run.
bool mirrored(Mirror rule, const RecipeRun& run);

// Plays one recipe: sound, the effects marked always, the strip, else the drawn kinds.
// Answers the strip node made, if any (callers may tint it).
SkillFx* play_recipe(const Recipe& recipe, const RecipeRun& run);

// The recipe book: rows registered by name (the per-skill recipes add theirs).
void register_recipes(std::span<const Recipe> recipes);
const Recipe* find_recipe(std::string_view name);

// A stand-in strip for a recipe whose picture is missing and which has no drawn fallback: a few
// frames of a drawn burst in `color`, registered under the strip's path so the recipe shows it.
render::TexturePtr stand_in_strip(std::string_view name, Color color);

}  // namespace torlune::screens::fx
