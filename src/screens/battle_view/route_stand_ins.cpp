/*
 * Fills the gaps among five route names: a name the tree does not know gets a factory for a simple
 * titled page. Registration builds no page. The page is made when its factory runs, and its
 * _ready() then picks the tab, writes the heading and wires the back button to the lobby.
 */
#include "screens/battle_view/route_stand_ins.hpp"

#include "screens/battle_view/battle_results.hpp"
#include "screens/kit/results/result_rewards.hpp"
#include "screens/kit/plain_backdrop.hpp"
#include "services/lang.hpp"
#include "ui/label.hpp"
#include "ui_kit/back_medallion.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using services::Lang;
using ui_kit::UIKit;

RouteStandIn::RouteStandIn(std::string screen, std::string title)
    : Control("RouteStandIn"), _screen(std::move(screen)), _title(std::move(title)) {}

void RouteStandIn::_ready() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  // The forge reads its opening tab once and removes it.
  if (_screen == result_rewards::FORGE_PAGE) {
    const json tab = tree().take_global("forge_tab");
    // A missing value, a non-string or an unknown word all give "upgrade". The type test comes
    // first so that get<std::string>() runs on strings alone.
    _tab = tab.is_string() && tab.get<std::string>() == "enchant" ? "enchant" : "upgrade";
  }
  add_child(std::make_unique<PlainBackdrop>());
  std::string heading = _title;
  if (_tab == "upgrade") heading += "  -  " + Lang::t("Upgrade", "ตีบวก");
  if (_tab == "enchant") heading += "  -  " + Lang::t("Enchant", "เอนชานต์");
  auto* title = make_child<ui::Label>(heading, "Title");
  title->set_font_role("heading");
  title->set_font_size(30);
  title->set_font_color(UIKit::GOLD);
  title->set_outline(5, UIKit::INK);
  title->set_horizontal_alignment(ui::HAlign::Center);
  title->set_anchors_preset(ui::LayoutPreset::CenterTop);
  // Offsets count from the top centre, so the title box is 600 px wide and spans y 28 to 72.
  title->set_offset(ui::SIDE_LEFT, -300);
  title->set_offset(ui::SIDE_RIGHT, 300);
  title->set_offset(ui::SIDE_TOP, 28);
  title->set_offset(ui::SIDE_BOTTOM, 72);
  auto* back = make_child<ui_kit::BackMedallion>("Back");
  back->set_position({14, 10});
  back->set_tooltip_text(Lang::t("Back", "กลับ"));
  back->pressed.connect(this, [this] { tree().change_screen(BattleResults::LOBBY); });
}

void register_route_stand_ins(engine::SceneTree& tree) {
  struct Route {
    const char* screen;
    const char* en;
    const char* th;
  };
  static constexpr Route ROUTES[] = {
      {BattleResults::STAGE_MAP, "Stage map", "แผนที่ด่าน"},
      {BattleResults::TOWER_PAGE, "Tower", "หอคอย"},
      {BattleResults::ARENA_PAGE, "Arena", "อารีน่า"},
      {result_rewards::HERO_PAGE, "Heroes", "ฮีโร่"},
      {result_rewards::FORGE_PAGE, "Forge", "โรงตีเหล็ก"},
  };
  for (const Route& r : ROUTES) {
    // A name that is already taken keeps its own screen.
    if (tree.has_screen(r.screen)) continue;
    // Captures the route by value. Lang::t runs inside the factory, so the title uses the language
    // at opening, not at registration.
    tree.register_screen(r.screen, [r] { return std::make_unique<RouteStandIn>(r.screen, Lang::t(r.en, r.th)); });
  }
}

}  // namespace torlune::screens
