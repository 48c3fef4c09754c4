/*
 * Turns rows of recipe data into sounds and SkillFx nodes, and keeps the index that finds a row by
 * name. A run passes through play_recipe, which asks SkillFx for the strip and lets the answer's
 * stop flag decide whether the fallback kinds are drawn. When the strip has no picture and the row
 * has no fallback, a burst is painted in memory, stored under the strip's path, and the strip is
 * asked for once more. The index holds pointers into the registered rows, so those rows must stay
 * in place as long as recipes are played.
 */
#include "screens/kit/fx/fx_recipes.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "battle/battle_unit.hpp"
#include "render/image.hpp"
#include "render/texture.hpp"

namespace torlune::screens::fx {

namespace {

// Being local to the function, the map is built on first use, so rows can be registered during
// static start-up in any order. std::less<> allows lookup by string_view without making a string.
std::map<std::string, const Recipe*, std::less<>>& book() {
  static std::map<std::string, const Recipe*, std::less<>> b;
  return b;
}

void play_sound(const RecipeSound& sound, const RecipeRun& run) {
  battle::BattleUnit* unit = run.sound_from;
  if (unit == nullptr || unit->is_queued_for_deletion() || !unit->is_inside_tree()) return;
  unit->_sound_after(sound.name, sound.delay, sound.volume_db);
}

void draw_kinds(const Recipe& recipe, const RecipeRun& run, bool always) {
  for (const RecipeKind& k : recipe.kinds) {
    if (k.always != always) continue;
    SkillFx::spawn(run.parent, k.kind, k.at, k.color, k.life, k.radius, k.delay, k.to);
  }
}

// Effects marked always do not count, since they have been drawn already and do not replace the
// strip.
bool has_fallback(const Recipe& recipe) {
  return std::any_of(recipe.kinds.begin(), recipe.kinds.end(), [](const RecipeKind& k) { return !k.always; });
}

SkillFx::StripAnswer show_strip(const RecipeStrip& s, const RecipeRun& run) {
  return SkillFx::spawn_strip(run.parent, std::string(s.name), s.at, s.size, s.life, s.delay, s.foot,
                              mirrored(s.mirror, run), s.fps, s.travel, s.alpha);
}

}  // namespace

bool mirrored(Mirror rule, const RecipeRun& run) {
  switch (rule) {
    case Mirror::never: return false;
    case Mirror::caster_enemy: return run.caster_enemy;
    case Mirror::target_player: return run.target_player;
    case Mirror::leftward: return run.leftward;
  }
  return false;
}

SkillFx* play_recipe(const Recipe& recipe, const RecipeRun& run) {
  if (recipe.sound) play_sound(*recipe.sound, run);
  draw_kinds(recipe, run, true);
  if (recipe.strip) {
    SkillFx::StripAnswer shown = show_strip(*recipe.strip, run);
    // stop is false for a missing picture and also for a parent that is gone; the parent is
    // checked here so that no picture is made for the second case.
    if (!shown.stop && !has_fallback(recipe) && run.parent != nullptr && !run.parent->is_queued_for_deletion()) {
      // No drawn fallback: a generated strip stands in, so the skill never plays unseen.
      stand_in_strip(recipe.strip->name, recipe.strip->stand_in);
      shown = show_strip(*recipe.strip, run);
    }
    // The node can be null here: at low quality the strip is skipped yet still counts as handled,
    // so the fallback stays out too.
    if (shown.stop) return shown.node;
  }
  draw_kinds(recipe, run, false);
  return nullptr;
}

void register_recipes(std::span<const Recipe> recipes) {
  // A name registered twice keeps the later row.
  for (const Recipe& r : recipes) book()[std::string(r.name)] = &r;
}

const Recipe* find_recipe(std::string_view name) {
  auto it = book().find(name);
  return it == book().end() ? nullptr : it->second;
}

render::TexturePtr stand_in_strip(std::string_view name, Color color) {
  const std::string path = "assets/effects/" + std::string(name) + ".png";
  if (render::TexturePtr existing = SkillFx::cached_picture(path)) return existing;
  // Six square frames of a burst: a hot core that fades, a ring that widens and thins, and
  // eight rays that reach out and go.
  constexpr int CELL = 64, FRAMES = 6;
  render::Image image(CELL * FRAMES, CELL);
  const float half = CELL / 2.0f;
  for (int k = 0; k < FRAMES; ++k) {
    // Time is taken at the middle of each frame, from 0.083 to 0.917, so neither the first nor the
    // last frame is an empty extreme.
    const float t = (k + 0.5f) / FRAMES;
    const float ring_r = 6 + 22 * std::sqrt(t), ring_w = 5 - 3 * t, core_r = 14 * (1 - t) + 2;
    const float fade = 1 - t * t;
    for (int y = 0; y < CELL; ++y) {
      for (int x = 0; x < CELL; ++x) {
        const float dx = x + 0.5f - half, dy = y + 0.5f - half;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float core = std::clamp(1 - r / core_r, 0.0f, 1.0f);
        const float ring = std::clamp(1 - std::abs(r - ring_r) / ring_w, 0.0f, 1.0f);
        const float angle = std::atan2(dy, dx);
        // The absolute cosine of four times the angle peaks eight times a turn, and the high power
        // narrows each peak to a thin ray.
        const float spoke = std::pow(std::abs(std::cos(4 * angle + 0.4f)), 24.0f);
        const float ray = r > 0.3f * ring_r && r < 1.15f * ring_r + 6 ? spoke * (1 - r / (1.15f * ring_r + 6)) : 0.0f;
        const float a = std::clamp((core + 0.9f * ring + 0.8f * ray) * fade, 0.0f, 1.0f);
        if (a <= 0) continue;
        const float white = std::clamp(core * 0.9f + ring * 0.25f, 0.0f, 1.0f);
        const Color c{color.r + (1 - color.r) * white, color.g + (1 - color.g) * white,
                      color.b + (1 - color.b) * white, a};
        image.set_pixel(k * CELL + x, y, render::Rgba8::from(c));
      }
    }
  }
  render::TexturePtr tex = render::Texture::from_image(std::move(image), path);
  // Storing it replaces the remembered miss, which is why the second show_strip in play_recipe
  // succeeds.
  SkillFx::put_picture(path, tex);
  return tex;
}

}  // namespace torlune::screens::fx
