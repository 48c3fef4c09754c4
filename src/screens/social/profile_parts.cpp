/*
 * Builds the widgets the social windows are assembled from and runs the frame those windows live
 * in. The widget builders add a node under the given parent and return a plain pointer to it,
 * while make_player_row hands back a card that nobody has placed yet. SocialWindow::_open_frame
 * has to run first, because it creates the dialog, the holder and the status line that _fresh_body
 * and _say work on at every rebuild. Closing runs through the dialog's visibility: hiding it calls
 * _on_closed and then frees the window.
 */
#include "screens/social/profile_parts.hpp"

#include <algorithm>

#include "core/text_util.hpp"
#include "data/team_roster.hpp"
#include "render/canvas.hpp"
#include "screens/common/panel_center.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/line_edit.hpp"
#include "ui/margin_container.hpp"
#include "ui/panel_container.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"
#include "ui_kit/virtual_list.hpp"

namespace torlune::screens::social {

using data::TeamRoster;
using engine::Color;
using engine::Vec2;
using ui_kit::UIKit;

namespace {

// The margin comes before the width, so the 2 that portrait passes last is the gap inside the
// border, and its border keeps the default width of 1.
std::shared_ptr<ui::StyleBoxFlat> flat_box(Color fill, Color border, float radius, float margin, int width = 1) {
  auto s = ui::StyleBoxFlat::make(fill);
  s->border_color = border;
  s->set_border_width_all(width);
  s->set_corner_radius_all(radius);
  s->anti_aliased = true;
  s->set_content_margin_all(margin);
  return s;
}

// A flat text button with a line under its text.
class LinkButton : public ui::Button {
 public:
  LinkButton(std::string text, std::string name) : Button(std::move(text), std::move(name)) {}
  std::string_view type_name() const override { return "LinkButton"; }

 protected:
  // The line follows the content box: 3 above its bottom edge and 4 in from both sides, so a
  // content width of 100 gives a line of 92. Its colour is fixed, so on hover the text turns gold
  // and the line stays blue.
  void _draw_extra(render::Canvas& canvas, const engine::Rect2& content) override {
    const float y = content.position.y + content.size.y - 3;
    canvas.draw_line({content.position.x + 4, y}, {content.position.x + content.size.x - 4, y}, BLUE.with_alpha(0.8f), 1.5f);
  }
};

}  // namespace

std::string num(std::int64_t value) { return core::group_thousands(value); }

std::string num_or_dash(const json& value) {
  // A value of 0 is a number and shows as "0"; null, a missing value, a boolean or an object gives
  // the dash, so unknown and zero stay apart.
  if (!value.is_number() && !value.is_string()) return "-";
  return num(core::to_int(value));
}

std::int64_t game_id_of(const json& entry) {
  std::int64_t id = core::integer(entry, "game_id", 0);
  // Zero and negative ids count as missing: game_id 0 with from_game_id 42 gives 42, and two
  // negative ids end as 0 through the max below.
  if (id <= 0) id = core::integer(entry, "from_game_id", 0);
  return std::max<std::int64_t>(id, 0);
}

std::string avatar_of(const json& entry) {
  const std::string hero = core::text(entry, "avatar");
  return !hero.empty() && TeamRoster::hero(hero) ? hero : "aiden";
}

ui::Label* text_line(ui::Control* parent, const std::string& text, const std::string& name, int size, Color color,
                     bool wrap) {
  auto* l = parent->make_child<ui::Label>(text, name);
  l->set_font(services::UIFonts::body());
  l->set_font_size(size);
  l->set_font_color(color);
  l->set_outline(3, UIKit::INK);
  l->set_vertical_alignment(ui::VAlign::Center);
  if (wrap) l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  return l;
}

std::string load_failed_text() { return services::Lang::t("Could not load. Try again later.", "โหลดไม่สำเร็จ ลองใหม่ภายหลัง"); }

ui::Label* load_failed_line(ui::Control* parent) { return text_line(parent, load_failed_text(), "Failed", 16, RED, true); }

ui::Label* heading(ui::Control* parent, const std::string& text, const std::string& name) {
  auto* l = text_line(parent, text, name, 19, UIKit::GOLD);
  // Replaces the body font that text_line has just set; the outline and the colour stay.
  l->set_font(services::UIFonts::heading_soft());
  return l;
}

ui::Button* kit_button(ui::Control* parent, const std::string& text, const std::string& name, bool primary, int font_size) {
  auto* b = parent->make_child<ui::Button>(text, name);
  if (primary) UIKit::style_primary(b, font_size);
  else UIKit::style_secondary_tall(b, font_size);
  // The width is estimated from the characters, not the bytes, because a Thai letter takes three
  // bytes in UTF-8 and would make the button far too wide. Ten characters at size 17 give 10 * 17
  // * 0.55 + 36 = 129.5; four give 73.4, so the minimum of 110 applies.
  b->set_custom_minimum_size({std::max(110.0f, float(core::utf8_length(text)) * font_size * 0.55f + 36), 44});
  b->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  return b;
}

ui::Control* portrait(ui::Control* parent, const std::string& hero_id, float side) {
  auto* tile = parent->make_child<ui::PanelContainer>("Portrait");
  // The corner radius grows with the tile: a side of 54 gives about 7.6, a side of 76 about 10.6.
  tile->add_theme_stylebox_override("panel", flat_box({0.08f, 0.1f, 0.2f, 1}, UIKit::GOLD, side * 0.14f, 2));
  tile->set_custom_minimum_size({side, side});
  tile->set_mouse_filter(ui::MouseFilter::Ignore);
  tile->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  // An unknown hero id is never asked for a picture. An unknown hero and a known one without a
  // texture both take the initial below.
  const render::TexturePtr face = TeamRoster::hero(hero_id) ? TeamRoster::portrait(hero_id) : nullptr;
  if (!face) {
    // The id "aiden" shows "A"; an empty id has no first letter and shows "?".
    auto* initial = tile->make_child<ui::Label>(hero_id.empty() ? "?" : std::string(1, char(std::toupper(hero_id[0]))), "Initial");
    initial->set_font(services::UIFonts::display());
    initial->set_font_size(int(side * 0.5f));
    initial->set_font_color(UIKit::GOLD);
    initial->set_horizontal_alignment(ui::HAlign::Center);
    initial->set_vertical_alignment(ui::VAlign::Center);
    return tile;
  }
  auto* pic = tile->make_child<ui::TextureRect>(face, "Face");
  pic->set_expand(true);
  pic->set_stretch_mode(ui::StretchMode::KeepAspectCovered);
  pic->set_mouse_filter(ui::MouseFilter::Ignore);
  // The filter is chosen per hero, so a portrait meant for hard pixel edges is not smoothed when
  // it is scaled to the tile.
  pic->set_texture_filter(TeamRoster::portrait_filter(hero_id) == render::TextureFilter::Nearest
                              ? render::ItemTextureFilter::Nearest
                              : render::ItemTextureFilter::Linear);
  return tile;
}

ui::HBoxContainer* player_row(ui::Control* parent, const std::string& hero_id, const std::string& title,
                              const std::string& second, std::optional<bool> online, const std::string& name) {
  PlayerRow row = make_player_row(hero_id, title, second, online, name);
  // Moving the card into the tree moves only its ownership, not the control itself, so row.buttons
  // still points at the box inside it.
  parent->add_child(std::move(row.card));
  return row.buttons;
}

PlayerRow make_player_row(const std::string& hero_id, const std::string& title, const std::string& second,
                          std::optional<bool> online, const std::string& name) {
  auto owned = std::make_unique<ui::PanelContainer>(name);
  // The plain pointer is for building; ownership stays in owned until the return, so the card can
  // go to a list's row factory or to player_row.
  ui::PanelContainer* card = owned.get();
  card->add_theme_stylebox_override("panel", flat_box({0.09f, 0.12f, 0.22f, 0.92f}, {0.45f, 0.5f, 0.66f, 0.8f}, 10, 8));
  card->set_mouse_filter(ui::MouseFilter::Pass);
  auto* row = card->make_child<ui::HBoxContainer>("Line");
  row->set_separation(12);
  portrait(row, hero_id, 54);
  auto* text = row->make_child<ui::VBoxContainer>("Text");
  text->set_separation(2);
  text->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  text->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  auto* t = text_line(text, title, "Title", 17, LIGHT_GOLD);
  // Clipping keeps a long player name from widening the text column and pushing the buttons out of
  // the row.
  t->set_clip_text(true);
  text_line(text, second, "Second", 14, BLUE);
  // No value means the state is not known and the row gets no third line; false is a known state
  // and shows "offline".
  if (online) {
    text_line(text, *online ? services::Lang::t("online", "ออนไลน์") : services::Lang::t("offline", "ออฟไลน์"),
              "Online", 13, *online ? GREEN : GREY);
  }
  auto* buttons = row->make_child<ui::HBoxContainer>("Buttons");
  buttons->set_separation(8);
  buttons->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  return {std::move(owned), buttons};
}

ui_kit::VirtualList* row_list(ui::Control* parent, const std::string& name, int count, float row_height,
                              std::function<std::unique_ptr<ui::Control>(int index)> factory) {
  auto* list = parent->make_child<ui_kit::VirtualList>(name);
  list->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  // The list spaces its rows itself, so it takes over the parent's gap. The gap is read once here,
  // so the parent's separation has to be set before this call. A parent that is no box container
  // gives 0.
  const auto* box = dynamic_cast<const ui::BoxContainer*>(parent);
  list->setup(count, row_height, box ? float(box->separation()) : 0.0f, std::move(factory));
  return list;
}

void clear_children(ui::Control* box) {
  for (engine::Node* n : box->get_children()) {
    // The old children stay in the tree until the end of the frame. Renaming them frees their
    // names at once, so a replacement made in the same frame, such as the new "Body" in
    // _fresh_body, can be found by its name.
    n->set_name("Old");
    n->queue_free();
    if (auto* c = dynamic_cast<ui::Control*>(n)) c->set_visible(false);
  }
}

ui::LineEdit* text_field(ui::Control* parent, const std::string& name, const std::string& hint, int max_chars) {
  auto* f = parent->make_child<ui::LineEdit>();
  f->set_name(name);
  f->set_placeholder(hint);
  f->set_max_length(max_chars);
  f->set_custom_minimum_size({0, 44});
  f->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  return f;
}

ui::VBoxContainer* scroll_column(ui::Control* parent, const std::string& name) {
  auto* scroll = parent->make_child<ui::ScrollContainer>(name);
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  scroll->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  UIKit::style_scrollbar(scroll);
  // The right margin keeps the rows' buttons and values clear of the scroll bar.
  auto* margin = scroll->make_child<ui::MarginContainer>("Margin");
  margin->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  margin->add_theme_constant_override("margin_right", 18);
  auto* column = margin->make_child<ui::VBoxContainer>("Column");
  column->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  column->set_separation(6);
  return column;
}

ui::Button* link(ui::Control* parent, const std::string& text, const std::string& name) {
  auto* b = parent->make_child<LinkButton>(text, name);
  b->set_flat(true);
  b->set_font_size(16);
  b->add_theme_color_override("font_color", BLUE);
  b->add_theme_color_override("font_hover_color", LIGHT_GOLD);
  b->add_theme_color_override("font_pressed_color", LIGHT_GOLD);
  // The button shrinks to its text instead of filling the row, which also keeps the drawn line as
  // long as the text.
  b->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  b->set_default_cursor_shape(ui::CursorShape::PointingHand);
  return b;
}

// ---------------------------------------------------------------------------------------------

void SocialWindow::_open_frame(const std::string& title, float shade, Vec2 panel, int order, bool scrolled) {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_z_index(order);
  _dialog = UIKit::make_dialog(this, title, shade);
  _dialog->set_name(std::string(name()) + "Dialog");
  center_panel(_dialog->panel(), panel.x, panel.y);
  auto* content = _dialog->content();
  content->set_separation(6);
  // Room for the dialog's close button in the top right corner.
  _close_room = content->make_child<ui::Control>("CloseRoom");
  _close_room->set_custom_minimum_size({0, CLOSE_ROOM});
  // Without scrolling, _holder, _scroll, _status and _body stay null: _say then does nothing, and
  // _fresh_body must not be called.
  if (scrolled) {
    _holder = scroll_column(content, "Scroll");
    // Climbs from the column over its margin container to the scroll area. This depends on the
    // nesting in scroll_column; one more wrapper there would make the cast give null.
    _scroll = dynamic_cast<ui::ScrollContainer*>(_holder->get_parent()->get_parent());
    _status = text_line(content, "", "Status", 16, GREEN, true);
    _status->set_horizontal_alignment(ui::HAlign::Center);
    // The line keeps its height while empty, so the body does not jump when a message appears.
    _status->set_custom_minimum_size({0, 24});
    _fresh_body();
  }
  _dialog->visibility_changed.connect(this, [this] {
    // Showing the dialog also fires this signal and is ignored. _closed is set before _on_closed,
    // so hiding the dialog again from there does not run the closing twice. A window that sets
    // _closed itself skips _on_closed and has to free itself.
    if (_dialog->is_visible() || _closed) return;
    _closed = true;
    _on_closed();
    queue_free();
  });
  _dialog->show();
}

ui::VBoxContainer* SocialWindow::_fresh_body() {
  // Pointers to widgets of the previous body go stale at the end of this frame, so fetch them
  // again after each rebuild.
  clear_children(_holder);
  _body = _holder->make_child<ui::VBoxContainer>("Body");
  _body->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _body->set_separation(8);
  return _body;
}

void SocialWindow::_say(const std::string& text, Color color) {
  if (!_status) return;
  _status->set_text(text);
  _status->set_font_color(color);
}

}  // namespace torlune::screens::social
