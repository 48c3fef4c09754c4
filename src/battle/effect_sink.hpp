#pragma once
// What the battle asks of its on-field presentation: floating numbers and words above units,
// status overlays, unit bars, speech bubbles, screen shake and the skill-effect recipes. It only
// draws: nothing here changes the fight. Headless runs use NullEffectSink.
#include <memory>
#include <string_view>

#include "battle/rgb.hpp"
#include "engine/math.hpp"

namespace torlune::battle {

class BattleUnit;
class Projectile;

// Arguments of a skill-effect recipe; each recipe reads the ones it takes.
struct FxArgs {
  BattleUnit* unit = nullptr;   // caster, or the unit the effect sits on
  BattleUnit* other = nullptr;  // target or ally
  engine::Vec2 from;
  engine::Vec2 to;
  double delay = 0.0;
  double interval = 0.0;
  int count = 0;
  bool flag = false;
  int slot = 0;
  std::string_view element;     // table-driven monster effects
  std::string_view monster_id;
  Rgb color;                    // tints (afterimages)
  double opacity = 1.0;
};

// Where a unit's overhead block (level badge, bars, status badges) stands: its top-left corner
// from the unit's feet, the level it shows, and whether the row of badge and bars shows (the
// world boss keeps only its status badges).
struct OverheadPlacement {
  engine::Vec2 offset{-50.0f, -153.0f};
  int level = 1;
  bool bars_shown = true;
};

class EffectSink {
 public:
  EffectSink() = default;
  virtual ~EffectSink() = default;
  // False for a sink that draws nothing at all (the null sink): callers skip building what would
  // be drawn (a recipe's arguments, a motion's glide, a projectile's flight). Fixed for the sink's
  // life, so a plain field answers it.
  bool draws() const { return _draws; }
  // False when words would never be seen, so callers skip building them.
  virtual bool shows_words() const { return true; }

  // Damage number: large when the unit's last hit was critical, "!" above 1, grey below 1.
  virtual void popup_damage(BattleUnit& unit, int amount, double multiplier) {}
  virtual void popup_heal(BattleUnit& unit, int amount) {}
  virtual void popup_miss(BattleUnit& unit) {}
  // A word above the unit; `jitter` shifts it sideways by up to 10 pixels either way.
  virtual void popup_text(BattleUnit& unit, std::string_view text, Rgb color, bool jitter = false) {}

  // Made once per unit at its first set-up: the status overlay and the overhead bars.
  virtual void bind_status_visuals(BattleUnit& unit) {}
  virtual void bind_overhead(BattleUnit& unit, const OverheadPlacement& placement) {}
  // The block of a bound unit moves (a world boss shifted off its slot).
  virtual void move_overhead(BattleUnit& unit, engine::Vec2 offset) {}
  virtual void say(BattleUnit& unit, std::string_view text, double seconds = 2.3, double height = 168.0) {}
  // Shake of the battle view (the battle_shake group).
  virtual void shake(double strength) {}

  // A skill-effect recipe by name (aegis_cast, regen_tick, starfall_field, ...).
  virtual void skill_fx(std::string_view recipe, const FxArgs& args) {}

  // The skill-effect quality setting (`skill_fx`): 0 skips afterimages and most drawing.
  virtual int skill_fx_quality() const { return 1; }
  // A still ghost of the unit's current sprite frame, tinted, drawn additively at its depth; it
  // fades out in 0.3 s. Only called when the sprite has frames and the quality is at least 1.
  virtual void afterimage(BattleUnit& unit, Rgb tint, double opacity) {}
  // A projectile entered the battlefield; draw it (its `draw_*` answers) until it has arrived.
  virtual void projectile_launched(const std::shared_ptr<const Projectile>& projectile) {}

 protected:
  explicit EffectSink(bool draws) : _draws(draws) {}

 private:
  bool _draws = true;
};

class NullEffectSink final : public EffectSink {
 public:
  NullEffectSink() : EffectSink(false) {}
  bool shows_words() const override { return false; }
  int skill_fx_quality() const override { return 0; }
  static NullEffectSink& instance() {
    static NullEffectSink sink;
    return sink;
  }
};

}  // namespace torlune::battle
