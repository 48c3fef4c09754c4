/*
 * Gives lobby destinations a plain titled page when no screen is registered under their names. A
 * table pairs each screen name with its English and Thai titles, and the registering function adds
 * a factory for every entry the tree doesn't know yet. The title is translated inside the factory,
 * so it follows the language in force when the page is made, not when it was registered. Once
 * shown, the page leads back to the lobby through its medallion.
 */
#include "screens/lobby/stand_in_screen.hpp"

#include <utility>

#include "screens/kit/lobby_draw.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/common/panel_center.hpp"
#include "services/lang.hpp"
#include "ui/label.hpp"
#include "ui_kit/back_medallion.hpp"
#include "ui_kit/close_button.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using services::Lang;
using ui_kit::UIKit;

namespace {

struct Page {
  const char* screen;
  const char* english;
  const char* thai;
};
constexpr Page PAGES[] = {
    {MainLobby::WORLD_MAP, "World Map", "แผนที่โลก"},      {MainLobby::STAGE_MAP, "Stage Map", "แผนที่ด่าน"},
    {MainLobby::GACHA_SCENE, "Summon Heroes", "อัญเชิญฮีโร่"}, {MainLobby::HERO_PAGE, "Heroes", "ฮีโร่"},
    {MainLobby::ITEMS_PAGE, "Items", "ไอเทม"},              {MainLobby::FORGE_PAGE, "Forge", "โรงตีเหล็ก"},
    {MainLobby::CLOVER_SHOP, "Shop", "ร้านค้า"},            {MainLobby::TOWER_PAGE, "Tower", "หอคอย"},
    {MainLobby::ARENA_PAGE, "Arena", "อารีน่า"},            {MainLobby::ITEM_MALL, "Item Mall", "ไอเทมมอล"},
    {MainLobby::MARKET_PAGE, "Market", "ตลาด"},
};

}  // namespace

StandInScreen::StandInScreen(std::string screen, std::string title)
    : Control("StandInScreen"), _screen(std::move(screen)), _title(std::move(title)) {}

void StandInScreen::_ready() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  auto* title = make_child<ui::Label>(_title, "Title");
  title->set_font_role("heading");
  title->set_font_size(40);
  title->set_font_color(UIKit::GOLD);
  title->set_outline(5, UIKit::INK);
  title->set_horizontal_alignment(ui::HAlign::Center);
  title->set_anchors_preset(ui::LayoutPreset::CenterTop);
  // These anchors replace the preset's, so they must come after it. With zero side offsets the
  // label spans the middle 80 % of the page: on a width of 1000 it runs from 100 to 900.
  title->set_anchor(ui::SIDE_LEFT, 0.1f);
  title->set_anchor(ui::SIDE_RIGHT, 0.9f);
  title->set_offset(ui::SIDE_LEFT, 0);
  title->set_offset(ui::SIDE_RIGHT, 0);
  title->set_offset(ui::SIDE_TOP, 30);
  title->set_offset(ui::SIDE_BOTTOM, 90);
  auto* back = make_child<ui_kit::BackMedallion>();
  back->set_position({16, 14});
  back->set_size({ui_kit::Medallion::SIZE, ui_kit::Medallion::SIZE});
  back->pressed.connect(this, [this] { tree().change_screen(MainLobby::SCREEN); });
}

void StandInScreen::_draw(render::Canvas& canvas) {
  const engine::Vec2 s = size();
  auto bg = lobby_draw::vertical("lobby/stand_in_bg", 256,
                                 {{0.0f, Color::hex(0x1B2B52)}, {0.6f, Color::hex(0x24365F)}, {1.0f, Color::hex(0x101A33)}});
  canvas.draw_texture_rect(bg, {{0, 0}, s});
  // A framed panel in the middle where the page's contents will stand.
  const engine::Rect2 panel{s.x * 0.12f, s.y * 0.2f, s.x * 0.76f, s.y * 0.68f};
  lobby_draw::rounded_box(canvas, panel.grow(4), 18, {0, 0, 0, 0.3f});
  lobby_draw::rounded_box(canvas, panel, 16, Color{0.03f, 0.06f, 0.16f, 0.75f}, UIKit::GOLD.with_alpha(0.7f), 1.5f);
  lobby_draw::rounded_box(canvas, panel.grow(-8), 12, {0, 0, 0, 0}, UIKit::GOLD.with_alpha(0.25f), 1.0f);
}

void register_stand_ins(engine::SceneTree& tree) {
  for (const Page& p : PAGES) {
    // A name already taken keeps its screen, so call this after the real screens are registered.
    if (tree.has_screen(p.screen)) continue;
    // Copied into strings and captured by value, so the factory owns its text after this loop has
    // ended.
    const std::string screen = p.screen, english = p.english, thai = p.thai;
    tree.register_screen(screen, [screen, english, thai] {
      return std::make_unique<StandInScreen>(screen, Lang::t(english, thai));
    });
  }
}

}  // namespace torlune::screens
