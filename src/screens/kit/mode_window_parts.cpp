/*
 * Supplies the shared building blocks of the mode windows: dialogs with a scrolling body, text
 * lines, buttons, icon and reward tiles, and the step from a window into battle. The builders add
 * their controls to a parent and return borrowed pointers, while the tile builders return a
 * control the caller has to place. Closing goes through the dialog's visibility: hiding it runs
 * the close callback, which for a scroll window frees the host. Since freed nodes linger until
 * later, rebuilding and text collection both take account of nodes already marked for deletion.
 */
#include "screens/kit/mode_window_parts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "backend/backend.hpp"
#include "data/monster_db.hpp"
#include "data/team_roster.hpp"
#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/material_emblem.hpp"
#include "screens/kit/arena_parts.hpp"
#include "screens/kit/team/arena_team_screen.hpp"
#include "screens/common/panel_center.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/margin_container.hpp"
#include "ui/panel_container.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::modes::mode_parts {

using data::TeamRoster;
using services::Lang;
using ui_kit::UIKit;

namespace {

struct ElementText {
  std::string_view key, en, th;
};
constexpr std::array<ElementText, 6> ELEMENT_TEXTS = {{{"fire", "Fire", "ไฟ"},
                                                       {"water", "Water", "น้ำ"},
                                                       {"wind", "Wind", "ลม"},
                                                       {"earth", "Earth", "ดิน"},
                                                       {"light", "Light", "แสง"},
                                                       {"dark", "Dark", "มืด"}}};

// Accepts only relative paths. The empty test has to come first, since front() needs at least one
// character. Two dots in a row are refused anywhere, even inside a file name such as "a..b.png".
bool plain_path(const std::string& path) {
  return !path.empty() && path.find("..") == std::string::npos && path.front() != '/';
}

// The drawn gem of a reward whose picture does not ship: a faceted stone in the kit's gold.
class RewardGem : public ui::Control {
 public:
  RewardGem() : Control("Gem") { set_mouse_filter(ui::MouseFilter::Ignore); }

 protected:
  void _draw(render::Canvas& canvas) override {
    const Vec2 s = size();
    const Vec2 c = s * 0.5f;
    const float r = std::min(s.x, s.y) * 0.3f;
    // Five corners with the first repeated at the end: the fill below takes the first five, while
    // the polyline uses all six to close the rim. A tile of side 60 gives r = 18 around (30, 30).
    const std::array<Vec2, 6> rim = {Vec2{c.x, c.y - r},          Vec2{c.x + r * 0.87f, c.y - r * 0.35f},
                                     Vec2{c.x + r * 0.6f, c.y + r}, Vec2{c.x - r * 0.6f, c.y + r},
                                     Vec2{c.x - r * 0.87f, c.y - r * 0.35f}, Vec2{c.x, c.y - r}};
    canvas.draw_colored_polygon(std::span<const Vec2>(rim.data(), 5), UIKit::GOLD.with_alpha(0.28f));
    const std::array<Vec2, 3> facet = {Vec2{c.x, c.y - r}, Vec2{c.x + r * 0.87f, c.y - r * 0.35f}, Vec2{c.x, c.y + r * 0.2f}};
    canvas.draw_colored_polygon(facet, UIKit::CREAM.with_alpha(0.22f));
    canvas.draw_polyline(rim, UIKit::GOLD.with_alpha(0.8f), 1.5f, true);
  }
};

class GreenTick : public ui::Control {
 public:
  GreenTick() : Control("Tick") { set_mouse_filter(ui::MouseFilter::Ignore); }

 protected:
  void _draw(render::Canvas& canvas) override {
    const Vec2 s = size();
    const float d = std::min(s.x, s.y);
    // Centres a square of side d in the control, so the tick keeps its shape in a wide or tall
    // slot.
    const Vec2 o{(s.x - d) * 0.5f, (s.y - d) * 0.5f};
    const std::array<Vec2, 3> mark = {o + Vec2{d * 0.18f, d * 0.52f}, o + Vec2{d * 0.42f, d * 0.76f}, o + Vec2{d * 0.84f, d * 0.26f}};
    // The wider ink stroke lies under the green one and leaves a border of 0.04 d on each side,
    // about 1 pixel for a side of 24.
    canvas.draw_polyline(mark, UIKit::INK, d * 0.2f, true);
    canvas.draw_polyline(mark, OK_GREEN, d * 0.12f, true);
  }
};

}  // namespace

std::unique_ptr<ui::Control> green_tick(float side) {
  auto t = std::make_unique<GreenTick>();
  t->set_custom_minimum_size({side, side});
  // Keeps the tick at its own height, centred, when the row around it is taller.
  t->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  return t;
}

std::string first_char(const std::string& text) {
  if (text.empty()) return {};
  const unsigned char c = static_cast<unsigned char>(text[0]);
  // The lead byte of a UTF-8 character tells its length: Latin letters take 1 byte, while Thai
  // ones start with 0xE0 and take 3. Cutting after one byte would leave broken text. A byte that
  // is no valid lead counts as 1, and the min() below covers text that ends in mid-character.
  const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return text.substr(0, std::min(n, text.size()));
}

std::string element_name(std::string_view key) {
  for (const ElementText& e : ELEMENT_TEXTS)
    if (e.key == key) return Lang::t(std::string(e.en), std::string(e.th));
  // A key outside the table is shown as it stands.
  return std::string(key);
}

std::string two_digit_minutes(long long seconds) {
  // Gives the minutes within the hour and drops whole hours: 3725 seconds are 62 minutes, which
  // becomes 2 and prints as "02".
  const long long minutes = seconds / 60 % 60;
  return (minutes < 10 ? "0" : "") + std::to_string(minutes);
}

// A null result is a normal outcome that callers test for before choosing a drawn fallback.
render::TexturePtr picture(const std::string& path) {
  if (!plain_path(path)) return nullptr;
  return render::TextureCache::shared().get(path);
}

std::string unknown_shard_art() {
  static const std::string unknown = "assets/items/materials/hero_shard_unknown.png";
  // The second path is returned without being tried. If that picture is absent too, reward_tile
  // still recognizes the path and draws the shard emblem.
  return picture(unknown) ? unknown : std::string("assets/items/materials/hero_shard.png");
}

ui_kit::DialogLayer* open_dialog(ui::Control* host, const std::string& title, float shade, Vec2 size,
                                 std::function<void()> on_hidden) {
  ui_kit::DialogLayer* dialog = UIKit::make_dialog(host, title, shade);
  center_panel(dialog->panel(), size.x, size.y);
  dialog->show();
  // Shared, so every copy of the handler sees the same flag. It is set before the callback runs,
  // so on_hidden fires once at most, even if the dialog is shown and hidden again. The handler is
  // connected after show(), so the opening itself does not reach it.
  auto done = std::make_shared<bool>(false);
  dialog->visibility_changed.connect(host, [dialog, done, on_hidden = std::move(on_hidden)] {
    if (dialog->is_visible() || *done) return;
    *done = true;
    if (on_hidden) on_hidden();
  });
  return dialog;
}

ScrollWindow open_scroll_window(ui::Control* host, const std::string& title, const std::string& name, Vec2 size, int order) {
  host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  host->set_mouse_filter(ui::MouseFilter::Ignore);
  host->set_z_index(order);
  ScrollWindow w{};
  // The host lives as long as its dialog is open: the close button, Escape or any other hide ends
  // in queue_free. The pointers in the returned struct belong to that tree and go with it.
  w.dialog = open_dialog(host, title, 0.7f, size, [host] { host->queue_free(); });
  w.dialog->set_name(name);
  auto* content = w.dialog->content();
  content->set_separation(6);
  constexpr float GAP = 4;
  content->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, GAP});
  std::tie(w.scroll, w.body) = scroll_column(content, "Scroll");
  // The window's close button reaches over the view's top right corner, where the bar starts: the
  // bar's track begins below the button.
  w.scroll->set_v_bar_top_inset(UIKit::close_reach(w.dialog) + 4 - GAP - 6);
  // Added after the view, which takes the spare height, so the message stays at the bottom and
  // does not scroll away with the rows.
  w.message = wrapped(content, "", "Message", 17, ERROR_RED, ui::HAlign::Center);
  return w;
}

std::pair<ui::ScrollContainer*, ui::VBoxContainer*> scroll_column(ui::Control* parent, const std::string& name) {
  auto* scroll = parent->make_child<ui::ScrollContainer>(name);
  scroll->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll, "navy");
  auto* inset = scroll->make_child<ui::MarginContainer>("Inset");
  inset->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  // The right margin reserves the bar's width plus 6, so the rows end before the scrollbar.
  inset->set_margins(0, 0, int(UIKit::SCROLL_WIDTH) + 6, 0);
  auto* column = inset->make_child<ui::VBoxContainer>("Rows");
  column->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  return {scroll, column};
}

ui::VBoxContainer* fresh_column(ui::Control* parent, int separation) {
  // queue_free only marks a node, so the old content is still in the tree when the new column is
  // added. Hiding it first keeps both from showing together. Pointers into the old content must
  // not be kept after this call.
  for (engine::Node* n : parent->get_children()) {
    if (auto* c = dynamic_cast<ui::Control*>(n)) c->set_visible(false);
    n->queue_free();
  }
  auto* col = parent->make_child<ui::VBoxContainer>("Column");
  col->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  col->set_separation(separation);
  return col;
}

// Deletion is marked on the node it was asked for and not on its descendants, so the whole chain
// of parents is checked. A label inside a discarded column is found dead through that column. The
// walk stops before `top`, whose own state is not looked at.
bool live(const engine::Node* node, const engine::Node* top) {
  for (const engine::Node* p = node; p && p != top; p = p->get_parent())
    if (p->is_queued_for_deletion()) return false;
  return true;
}

std::vector<std::string> label_texts(const engine::Node* top, std::initializer_list<std::string_view> skip) {
  std::vector<std::string> out;
  for (engine::Node* n : top->find_children("*")) {
    auto* l = dynamic_cast<ui::Label*>(n);
    // Without the live() test, rows replaced by fresh_column could be collected until they are
    // really freed.
    if (!l || !live(n, top) || !l->is_visible_in_tree()) continue;
    if (std::find(skip.begin(), skip.end(), n->name()) != skip.end()) continue;
    out.push_back(l->text());
  }
  return out;
}

bool hide_on_escape(engine::InputEvent& event, ui_kit::DialogLayer* dialog) {
  auto* key = event.as<engine::KeyEvent>();
  // Echoes are ignored so that holding the key down does not close one window after another.
  if (!key || !key->pressed || key->echo || key->keycode != engine::keys::ESCAPE) return false;
  if (!dialog || !dialog->is_visible()) return false;
  // Accepted before hiding, because hide() can run the close callback and queue the window for
  // deletion. The result is true only when this call did the hiding.
  event.accept();
  dialog->hide();
  return true;
}

void open_team(ui::Control* host, engine::NodeRef& slot, std::string_view team_key, int order) {
  // The slot remembers the open screen, so a second press does not stack another one while it is
  // still there.
  if (slot.get()) return;
  auto* screen = host->add_child(make_arena_team_screen(std::string(team_key)));
  // Five above the window's own order, so the team screen covers the window that opened it.
  screen->set_z_index(order + 5);
  slot = screen;
}

ui::Label* line(ui::Control* parent, const std::string& text, const std::string& name, int size, Color color,
                ui::HAlign align) {
  ui::Label* l = arena_parts::text_line(parent, text, name, size, color, align);
  l->set_outline(2, UIKit::INK.with_alpha(0.85f));
  return l;
}

ui::Label* wrapped(ui::Control* parent, const std::string& text, const std::string& name, int size, Color color,
                   ui::HAlign align) {
  ui::Label* l = line(parent, text, name, size, color, align);
  l->set_clip_text(false);
  // Wrapping needs a width to wrap against, which the expand flag below provides; the text then
  // grows downwards.
  l->set_autowrap_mode(ui::AutowrapMode::Word);
  l->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  return l;
}

ui::Button* button(ui::Control* parent, const std::string& text, const std::string& name, Vec2 size, bool primary,
                   int font_size) {
  ui::Button* b = arena_parts::kit_button(parent, text, name, size, primary, font_size);
  b->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  return b;
}

std::unique_ptr<ui::Control> monster_icon(std::string_view monster_id, float side, bool boss) {
  auto tile = std::make_unique<ui::PanelContainer>("MonsterIcon");
  tile->add_theme_stylebox_override(
      "panel", arena_parts::flat_box({0.1f, 0.08f, 0.12f, 1}, boss ? BOSS_RED : UIKit::GOLD, side * 0.12f, 2, 2));
  tile->set_custom_minimum_size({side, side});
  // The tile itself receives the pointer for its tooltip, so the picture or letter inside is set
  // to ignore it.
  tile->set_mouse_filter(ui::MouseFilter::Pass);
  const std::string name = data::MonsterDB::display_name(monster_id);
  tile->set_tooltip_text(name);
  if (render::TexturePtr icon = TeamRoster::monster_icon(monster_id)) {
    auto* face = tile->make_child<ui::TextureRect>(icon, "Icon");
    face->set_expand(true);
    face->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
    face->set_mouse_filter(ui::MouseFilter::Ignore);
  } else {
    // Without a picture the tile shows the first character of the monster's name, sized to the
    // tile: 23 for a side of 50.
    auto* initial = tile->make_child<ui::Label>(first_char(name), "Initial");
    initial->set_font(services::UIFonts::display());
    initial->set_font_size(int(side * 0.46f));
    initial->set_font_color(boss ? engine::Color{1.0f, 0.6f, 0.55f, 1} : UIKit::GOLD);
    initial->set_outline(3, UIKit::INK);
    initial->set_horizontal_alignment(ui::HAlign::Center);
    initial->set_vertical_alignment(ui::VAlign::Center);
    initial->set_mouse_filter(ui::MouseFilter::Ignore);
  }
  return tile;
}

// Runs as a coroutine. `window` and the variable behind `busy` are used after the wait, so both
// have to outlive it, while `steps` is taken by value and kept with the coroutine. `busy` is set
// here but not tested, so the caller has to check it before starting.
engine::Task start_fight(ui::Control* window, bool& busy, engine::TaskOf<data::ModeStart> start, FightStart steps) {
  busy = true;
  const data::ModeStart r = co_await std::move(start);
  busy = false;
  // The player may have closed the window during the wait; then neither the refusal nor the battle
  // follows.
  if (!window->is_inside_tree()) co_return;
  if (!r.ok) {
    steps.refused(r.error);
    // A refusal can mean the shown state is out of date, so it is reloaded before the rebuild. The
    // window is checked again because this is a second wait.
    co_await steps.reload();
    if (window->is_inside_tree()) steps.rebuild();
    co_return;
  }
  // Comes before the screen change, so whatever it sets up is in place when the battle screen
  // opens.
  steps.prepare();
  window->tree().change_screen(BATTLE_SCENE);
}

// Stacks the layers in drawing order: plate, picture, head or question mark, then the amount on
// top. The tile is a plain control, so each child is placed by hand from `side`. The picture falls
// back from the texture to the emblem its path names, then to a plain gem.
std::unique_ptr<ui::Control> reward_tile(const std::string& art, const std::string& amount, const std::string& tip,
                                         float side, const std::string& head, float raise) {
  auto tile = std::make_unique<ui::Control>("RewardTile");
  tile->set_custom_minimum_size({side, side});
  tile->set_size({side, side});
  tile->set_tooltip_text(tip);
  tile->set_mouse_filter(ui::MouseFilter::Pass);
  auto* plate = tile->make_child<ui::PanelContainer>("Plate");
  plate->add_theme_stylebox_override("panel", arena_parts::flat_box({0.07f, 0.09f, 0.2f, 0.95f}, UIKit::GOLD.with_alpha(0.55f),
                                                                    side * 0.14f, 2));
  plate->set_rect({{0, 0}, {side, side}});
  plate->set_mouse_filter(ui::MouseFilter::Ignore);
  if (render::TexturePtr pic = picture(art)) {
    auto* a = tile->make_child<ui::TextureRect>(pic, "Art");
    a->set_expand(true);
    a->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
    a->set_rect({{side * 0.08f, side * 0.08f}, {side * 0.84f, side * 0.84f}});
    a->set_mouse_filter(ui::MouseFilter::Ignore);
  } else if (const MaterialKind kind = MaterialEmblem::kind_of_art(art); kind != MaterialKind::Unknown) {
    // Lowered a little so the amount in the top-left corner stays clear of it.
    tile->make_child<MaterialEmblem>(kind)->set_rect({{side * 0.16f, side * 0.22f}, {side * 0.68f, side * 0.68f}});
  } else {
    tile->make_child<RewardGem>()->set_rect({{0, 0}, {side, side}});
  }
  if (head == "?") {
    auto* q = tile->make_child<ui::Label>("?", "Unknown");
    q->set_font(services::UIFonts::display());
    q->set_font_size(std::max(10, int(side * 0.64f)));
    q->set_font_color(UIKit::CREAM);
    q->set_outline(std::max(3, int(side * 0.06f)), UIKit::INK);
    q->set_horizontal_alignment(ui::HAlign::Center);
    q->set_vertical_alignment(ui::VAlign::Center);
    // The mark is centred in a box shortened by twice `raise`, which lifts it by `raise` of the
    // side. With side 80 and raise 0.1 the box is 64 high and the centre moves from 40 to 32.
    q->set_rect({{0, 0}, {side, side * (1.0f - 2.0f * raise)}});
    q->set_mouse_filter(ui::MouseFilter::Ignore);
  } else if (!head.empty()) {
    auto* face = tile->make_child<ui::TextureRect>(TeamRoster::portrait_shard(head), "Head");
    face->set_expand(true);
    face->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
    face->set_material(TeamRoster::shard_head_material());
    // The head uses the filter its portrait asks for, so art meant for nearest sampling is not
    // blurred.
    face->set_texture_filter(TeamRoster::portrait_filter(head) == render::TextureFilter::Nearest
                                 ? render::ItemTextureFilter::Nearest
                                 : render::ItemTextureFilter::Linear);
    // Centred across the tile (0.19 + 0.62 + 0.19 = 1) but above the middle, with its centre at
    // 0.43 of the side.
    face->set_rect({{side * 0.19f, side * 0.12f}, {side * 0.62f, side * 0.62f}});
    face->set_mouse_filter(ui::MouseFilter::Ignore);
  }
  auto* count = tile->make_child<ui::Label>(amount, "Amount");
  count->set_font(services::UIFonts::button());
  // A fifth of the side, but never under 11 so amounts stay readable: side 80 gives 16 and side 40
  // gives 11, not 8.
  count->set_font_size(std::max(11, int(side * 0.2f)));
  count->set_font_color(UIKit::CREAM);
  count->set_outline(3, UIKit::INK);
  count->set_rect({{4, 2}, {side - 6, side * 0.3f + 6}});
  count->set_mouse_filter(ui::MouseFilter::Ignore);
  return tile;
}

}  // namespace torlune::screens::modes::mode_parts
