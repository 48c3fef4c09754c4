#include "screens/battle_view/battle_effects.hpp"

#include <random>

#include "battle/battle_unit.hpp"
#include "screens/battle_view/damage_popup.hpp"
#include "screens/kit/fx/recipe_book.hpp"
#include "screens/kit/fx/skill_fx.hpp"
#include "screens/battle_view/fx/status_visuals.hpp"
#include "screens/battle_view/overhead_hud.hpp"
#include "screens/kit/overlay_draw.hpp"
#include "screens/kit/speech_bubble.hpp"
#include "engine/scene_tree.hpp"
#include "screens/battle_view/battle_ui.hpp"
#include "screens/battle_view/unit_hud.hpp"
#include "ui/control.hpp"

namespace torlune::screens {

namespace {
constexpr const char* OVERHEAD_NAME = "OverheadHUD";
}

DamagePopup& BattleEffects::_new_popup(battle::BattleUnit& unit, engine::Vec2 at) {
  auto* popup = overlay::UnitAnchor::of(unit).make_child<DamagePopup>();
  popup->set_position(at);
  return *popup;
}

void BattleEffects::popup_damage(battle::BattleUnit& unit, int amount, double multiplier) {
  _new_popup(unit, POPUP_AT).popup(amount, multiplier, unit.last_hit_was_crit);
}

void BattleEffects::popup_heal(battle::BattleUnit& unit, int amount) { _new_popup(unit, POPUP_AT).popup_heal(amount); }

void BattleEffects::popup_miss(battle::BattleUnit& unit) { _new_popup(unit, POPUP_AT).popup_miss(); }

void BattleEffects::popup_text(battle::BattleUnit& unit, std::string_view text, battle::Rgb color, bool jitter) {
  engine::Vec2 at = POPUP_AT;
  if (jitter) {
    static std::mt19937 rng{std::random_device{}()};
    at.x = std::uniform_real_distribution<float>(-WORD_JITTER, WORD_JITTER)(rng);
  }
  _new_popup(unit, at).popup_text(
      text, {static_cast<float>(color.r), static_cast<float>(color.g), static_cast<float>(color.b), 1});
}

void BattleEffects::bind_overhead(battle::BattleUnit& unit, const battle::OverheadPlacement& placement) {
  auto* hud = overlay::UnitAnchor::of(unit).make_child<OverheadHUD>();
  hud->set_z_as_relative(false);
  hud->set_z_index(battle::BattleUnit::UI_OVERLAY_Z);
  hud->set_position(placement.offset);
  hud->bind_unit(unit, placement.level);
  if (!placement.bars_shown) hud->bars_row()->hide();
}

void BattleEffects::move_overhead(battle::BattleUnit& unit, engine::Vec2 offset) {
  if (OverheadHUD* hud = overhead_of(unit)) hud->set_position(offset);
}

OverheadHUD* BattleEffects::overhead_of(battle::BattleUnit& unit) {
  auto* anchor = dynamic_cast<overlay::UnitAnchor*>(unit.get_node(overlay::UnitAnchor::NAME));
  return anchor != nullptr ? dynamic_cast<OverheadHUD*>(anchor->get_node(OVERHEAD_NAME)) : nullptr;
}

void BattleEffects::say(battle::BattleUnit& unit, std::string_view text, double seconds, double height) {
  render::Node2D* anchor = &overlay::UnitAnchor::of(unit);
  SpeechBubble* bubble = SpeechBubble::say(anchor, text, seconds, height);
  // The interface's rows of unit cards are drawn over the field: a bubble reaching up under them
  // could not be read, so it is said lower, just under the lowest card it would meet.
  const engine::SceneTree* tree = unit.tree_or_null();
  engine::Node* screen = tree ? tree->current_screen() : nullptr;
  auto* ui = screen ? dynamic_cast<BattleUI*>(screen->get_node("BattleUI")) : nullptr;
  auto* box = bubble ? bubble->get_node<ui::Control>("Box") : nullptr;
  if (!ui || !box) return;
  const engine::Rect2 at = box->global_rect();
  float under = at.position.y;
  for (const auto* rows : {&ui->ally_huds(), &ui->enemy_huds()})
    for (const UnitHUD* card : *rows) {
      if (!card->is_visible_in_tree()) continue;
      const engine::Rect2 r = card->global_rect();
      if (r.intersects(at)) under = std::max(under, r.end().y + 4);
    }
  if (under > at.position.y) {
    const double scale = std::max(1e-3f, std::abs(anchor->get_global_transform().y.y));
    SpeechBubble::say(anchor, text, seconds, std::max(CARD_CLEAR_MIN, height - (under - at.position.y) / scale));
  }
}

void BattleEffects::bind_status_visuals(battle::BattleUnit& unit) { fx::StatusVisuals::attach(unit); }

int BattleEffects::skill_fx_quality() const { return fx::SkillFx::quality(); }

void BattleEffects::skill_fx(std::string_view recipe, const battle::FxArgs& args) {
  if (args.unit == nullptr) return;
  if (recipe == "aegis_barrier") {
    fx::SkillFx::aegis_barrier(*args.unit, args.delay);
    return;
  }
  if (recipe == "aegis_barrier_remove") {
    fx::SkillFx::aegis_barrier_remove(*args.unit);
    return;
  }
  if (_stand_ins && !_stand_ins_lent) {
    // Drawn once, at the first effect of the run rather than at start-up.
    fx::make_recipe_stand_ins();
    _stand_ins_lent = true;
  }
  fx::play_skill_recipe(recipe, args);
}

}  // namespace torlune::screens
