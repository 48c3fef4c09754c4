#pragma once
// The battle's on-field presentation in a windowed run: floating numbers and words, the overhead
// blocks, the speech bubbles, the status overlays and the skill effects, each on its unit's
// overlay anchor.
#include "battle/effect_sink.hpp"
#include "engine/math.hpp"

namespace torlune::screens {

class DamagePopup;
class OverheadHUD;

class BattleEffects : public battle::EffectSink {
 public:
  // Numbers stand 50 px over the feet; words start up to 10 px to either side.
  static constexpr engine::Vec2 POPUP_AT{0.0f, -50.0f};
  static constexpr float WORD_JITTER = 10.0f;
  // The least a bubble lowered under the unit cards keeps over the unit's origin.
  static constexpr double CARD_CLEAR_MIN = 40.0;
  // A voice line that would hide something is tried this much higher or lower at a time, up to
  // BUBBLE_RISE higher.
  static constexpr double BUBBLE_STEP = 12.0;
  static constexpr double BUBBLE_RISE = 150.0;

  void popup_damage(battle::BattleUnit& unit, int amount, double multiplier) override;
  void popup_heal(battle::BattleUnit& unit, int amount) override;
  void popup_miss(battle::BattleUnit& unit) override;
  void popup_text(battle::BattleUnit& unit, std::string_view text, battle::Rgb color, bool jitter = false) override;
  void bind_overhead(battle::BattleUnit& unit, const battle::OverheadPlacement& placement) override;
  void move_overhead(battle::BattleUnit& unit, engine::Vec2 offset) override;
  void say(battle::BattleUnit& unit, std::string_view text, double seconds = 2.3, double height = 168.0) override;
  void bind_status_visuals(battle::BattleUnit& unit) override;
  // The aegis dome's two operations, else a recipe of the recipe book (an unknown name shows
  // nothing).
  void skill_fx(std::string_view recipe, const battle::FxArgs& args) override;
  int skill_fx_quality() const override;
  // Lends every strip a recipe names its drawn stand-in before the first effect plays (the
  // windowed game; tests keep the missing pictures to see the drawn fallbacks).
  void use_strip_stand_ins() { _stand_ins = true; }

  // The unit's overhead block, or null.
  static OverheadHUD* overhead_of(battle::BattleUnit& unit);

 private:
  static DamagePopup& _new_popup(battle::BattleUnit& unit, engine::Vec2 at);
  bool _stand_ins = false;
  bool _stand_ins_lent = false;
};

}  // namespace torlune::screens
