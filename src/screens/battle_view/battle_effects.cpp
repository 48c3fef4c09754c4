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
#include "render/canvas_layer.hpp"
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

namespace {

// The screen rectangle of a control, or empty when it is not shown.
// A little room is kept around each, so that a bubble never touches what it keeps clear of.
engine::Rect2 shown_rect(const ui::Control* c) {
  return c && c->is_visible_in_tree() && c->modulate().a > 0.05f ? c->global_rect().grow(3) : engine::Rect2{};
}

}  // namespace

void BattleEffects::say(battle::BattleUnit& unit, std::string_view text, double seconds, double height) {
  render::Node2D* anchor = &overlay::UnitAnchor::of(unit);
  SpeechBubble* bubble = SpeechBubble::say(anchor, text, seconds, height);
  const engine::SceneTree* tree = unit.tree_or_null();
  engine::Node* screen = tree ? tree->current_screen() : nullptr;
  auto* ui = screen ? dynamic_cast<BattleUI*>(screen->get_node("BattleUI")) : nullptr;
  auto* box = bubble ? bubble->get_node<ui::Control>("Box") : nullptr;
  if (!ui || !box) return;

  // What a bubble must not lie under or over: the interface drawn above the field (the rows of
  // unit cards, the damage meter, the action panel and its buttons, the turn and wave lines), the
  // other bubbles, the units' bars and badges, and the screen's edges.
  std::vector<engine::Rect2> interface, bubbles, bars;
  for (const auto* rows : {&ui->ally_huds(), &ui->enemy_huds()})
    for (const UnitHUD* card : *rows) interface.push_back(shown_rect(card));
  const std::vector<const ui::Control*> panels{ui->action_panel(), ui->auto_button(), ui->speed_button(), ui->info_label(),
                                               ui->wave_label(), ui->main_control()->get_node<ui::Control>("BattleMeter")};
  for (const ui::Control* c : panels)
    interface.push_back(shown_rect(c));
  // The field is drawn moved by the canvas offset (centred in a wide window), the interface not.
  const engine::Vec2 offset = render::canvas_offset(*tree);
  auto on_field = [&](engine::Rect2 r) { return r.has_area() ? engine::Rect2{r.position + offset, r.size} : r; };
  for (engine::Node* other : screen->find_children(SpeechBubble::NAME)) {
    if (other == bubble) continue;
    bubbles.push_back(on_field(shown_rect(other->get_node<ui::Control>("Box"))));
  }
  for (engine::Node* hud : screen->find_children(OVERHEAD_NAME)) {
    for (engine::Node* part : hud->get_children())
      if (auto* c = dynamic_cast<ui::Control*>(part)) bars.push_back(on_field(shown_rect(c)));
  }
  const engine::Vec2 view = render::canvas_size(*tree);
  // The bubble's box and its tail under it.
  engine::Rect2 first = on_field(box->global_rect());
  first.size.y += 9 * std::max(1e-3f, std::abs(anchor->get_global_transform().y.y));
  const engine::Transform2D to_screen = anchor->get_global_transform();
  const float kx = std::max(1e-3f, std::abs(to_screen.x.x)), ky = std::max(1e-3f, std::abs(to_screen.y.y));
  auto hidden = [&](const engine::Rect2& r) {
    auto sum = [&](const std::vector<engine::Rect2>& rects) {
      float a = 0;
      for (const engine::Rect2& o : rects) a += r.intersection(o).area();
      return a;
    };
    const float outside = r.area() - r.intersection({{0, 0}, view}).area();
    return 8 * outside + 4 * sum(interface) + 4 * sum(bubbles) + 2 * sum(bars);
  };

  // Where it is said first (centred over the unit at the asked height); else the place nearest to
  // it that hides nothing, moved sideways as far as the tail stays under it, higher by up to
  // BUBBLE_RISE or lower down to just over the head, in steps and snug against what is around;
  // where every place hides something, the one that hides least.
  std::vector<engine::Rect2> around = interface;
  around.insert(around.end(), bubbles.begin(), bubbles.end());
  around.insert(around.end(), bars.begin(), bars.end());
  const float reach = bubble->max_shift();
  const float shifts[] = {0, -0.25f * reach, 0.25f * reach, -0.5f * reach, 0.5f * reach, -0.75f * reach, 0.75f * reach, -reach, reach};
  const float lowest = static_cast<float>(height - CARD_CLEAR_MIN) * ky, highest = static_cast<float>(BUBBLE_RISE) * ky;
  double best_height = height;
  float best_shift = 0, least = hidden(first);
  if (least > 0) {
    float best_cost = -1;
    for (float dx : shifts) {
      const engine::Rect2 base{first.position + engine::Vec2{dx * kx, 0}, first.size};
      // Downward moves on the screen: steps, and those that put the box just under or over a neighbour.
      std::vector<float> moves;
      for (float d = 0; d <= lowest; d += static_cast<float>(BUBBLE_STEP) * ky) moves.push_back(d);
      for (float d = static_cast<float>(BUBBLE_STEP) * ky; d <= highest; d += static_cast<float>(BUBBLE_STEP) * ky) moves.push_back(-d);
      for (const engine::Rect2& o : around) {
        if (!o.has_area() || o.end().x <= base.position.x || o.position.x >= base.end().x) continue;
        moves.push_back(o.end().y - base.position.y);
        moves.push_back(o.position.y - base.end().y);
      }
      for (float dy : moves) {
        if (dy > lowest || dy < -highest) continue;
        const engine::Rect2 r{base.position + engine::Vec2{0, dy}, base.size};
        const float cost = hidden(r) + 0.001f * (std::abs(dx * kx) + std::abs(dy));
        if (best_cost < 0 || cost < best_cost) {
          best_cost = cost;
          least = hidden(r);
          best_height = height - dy / ky;
          best_shift = dx;
        }
      }
    }
  }
  if (best_height != height) bubble = SpeechBubble::say(anchor, text, seconds, best_height);
  if (bubble && best_shift != 0) bubble->shift_box(best_shift);
  // The line stays where it was placed while its hero dashes off and back.
  if (bubble) bubble->hold_in_place();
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
