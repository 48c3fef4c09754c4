// The items page's frame, build and leave steps, rebuild, keys, way back, toast and the helper
// functions the extensions share (names, gear and material icons, the enchant bar).
#include "screens/items/items_page.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/text_util.hpp"
#include "data/asset_id.hpp"
#include "data/team_roster.hpp"
#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/item_icon.hpp"
#include "screens/common/page_frame.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/kit/page_parts.hpp"
#include "screens/kit/items_texts.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/color_rect.hpp"
#include "ui/panel.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/art_box.hpp"
#include "ui_kit/art_rect.hpp"
#include "ui_kit/close_button.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/screen_fit.hpp"
#include "ui_kit/ui_kit.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace torlune::screens {

using backend::Backend;
using data::EquipmentDB;
using data::TeamRoster;
using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

namespace {

// Warm text colour of the toast label, set once in _build_frame; the label is hidden and shown
// through its alpha, not this colour.
constexpr Color TOAST_COLOR{1.0f, 0.85f, 0.5f};
constexpr double TOAST_HOLD = 2.4;
constexpr double TOAST_FADE = 0.5;

using heroes::picture;
using heroes::place;

// The page's backdrop: the home picture covering the window with its aspect kept, else a night
// gradient with a band of soft lamp glows.
class ItemsBackdrop : public ui::Control {
 public:
  // The backdrop covers the whole page, so it must ignore the mouse or it could take clicks meant
  // for the controls.
  ItemsBackdrop() : Control("Background") { set_mouse_filter(ui::MouseFilter::Ignore); }

 protected:
  void _draw(render::Canvas& c) override {
    const Vec2 s = size();
    // A picture that does not load falls through to the painted gradient below, so the page never
    // opens on an empty background.
    if (auto art = picture(ItemsPage::BACKGROUND)) {
      const Vec2 ts = art->size();
      // The larger of the two ratios covers the window without gaps. A 1000 by 1000 picture in a
      // 1152 by 648 window gets k = 1.152, is drawn 1152 by 1152 and starts at y = -252, cropped
      // equally above and below. The floor of 1 keeps an empty texture from dividing by zero.
      const float k = std::max(s.x / std::max(1.0f, ts.x), s.y / std::max(1.0f, ts.y));
      c.draw_texture_rect(art, {(s - ts * k) * 0.5f, ts * k});
      return;
    }
    const Vec2 quad[] = {{0, 0}, {s.x, 0}, {s.x, s.y}, {0, s.y}};
    // One colour per corner, in the order of quad: top left, top right, bottom right, bottom left.
    const Color cols[] = {Color::hex(0x233866), Color::hex(0x1A2B52), Color::hex(0x0A1226), Color::hex(0x0D1630)};
    c.draw_polygon(quad, cols);
    for (int i = 0; i < 7; ++i) {
      // Seven lamps from 7% to 94% of the width, each a wide faint circle with a smaller, slightly
      // stronger one on top.
      const float x = s.x * (0.07f + 0.145f * float(i));
      c.draw_circle({x, s.y * 0.3f}, s.y * 0.09f, Color{1.0f, 0.78f, 0.4f, 0.05f});
      c.draw_circle({x, s.y * 0.3f}, s.y * 0.035f, Color{1.0f, 0.85f, 0.5f, 0.08f});
    }
  }
};

}  // namespace

ItemsPage::ItemsPage() : Control("ItemsPage") {}
ItemsPage::~ItemsPage() = default;

void ItemsPage::_ready() {
  // Once a build has finished, a second _ready must not add another frame and toast to the same
  // page.
  if (_built) return;
  engine::start(this, _build());
}

// Builds the frame before the first wait, so the window, close button and toast already exist
// while the data loads. Each co_await hands control back to the engine, and the steps after it run
// when the answer is in.
engine::Task ItemsPage::_build() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_theme(UIKit::theme());
  // Must be set before _rebuild, which returns at once on an inactive page.
  _active = true;
  auto& be = Backend::instance();
  if (_is_plain() && tree().has_global("items_equip_for")) {
    // Taking the value is left to the plain page, so an extension leaves it in place. A value that
    // is no string, or names no copy the backend knows, ends as an empty _equip_for: the page then
    // opens without the banner and _back leads to the lobby.
    const json v = tree().take_global("items_equip_for");
    _equip_for = v.is_string() ? v.get<std::string>() : std::string();
    if (!be.is_copy(_equip_for)) _equip_for.clear();
  }
  _build_frame();
  co_await be.fetch_equipment();
  _take_items();
  co_await be.fetch_capacity();
  // Set before the first rebuild, so _built means the data steps are over, not that they
  // succeeded.
  _built = true;
  _rebuild();
  // The bag kept is the one before the failed load (empty on the first): say it may be out of date.
  if (be.is_signed_in() && !be.equipment_loaded)
    _show_toast(Lang::t("Your gear could not be loaded. Try again later.", "โหลดอุปกรณ์ไม่สำเร็จ ลองใหม่ภายหลัง"));
}

// _leave is virtual, so an extension's own leave step runs here too.
void ItemsPage::_exit_tree() { _leave(); }

void ItemsPage::_leave() {
  ui_kit::ScreenFit::fixed(false);
  // From here on _rebuild does nothing, so a late call cannot fill a page that has been left.
  _active = false;
}

void ItemsPage::_take_items() {
  const json& list = Backend::instance().equipment;
  // Anything but an array counts as no gear and empties the list. The selection and the sell marks
  // are kept as ids, so they can be looked up again after the pieces are replaced.
  _items = list.is_array() ? EquipmentDB::normalize(list) : std::vector<GearPiece>{};
}

// Adds the layers from back to front: backdrop, dim, window frame, close button, content, toast.
// Runs once per build; _rebuild later swaps only the content.
void ItemsPage::_build_frame() {
  auto* bg = make_child<ItemsBackdrop>();
  bg->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  auto* dim = make_child<ui::ColorRect>(Color{0.02f, 0.04f, 0.12f, 0.8f}, "Dim");
  dim->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  dim->set_mouse_filter(ui::MouseFilter::Ignore);

  add_page_frame(this, WINDOW, 230, GOLD, Lang::t(_title_en, _title_th));

  auto* close = make_child<ui_kit::CloseButton>("Close");
  // WINDOW ends at x = 24 + 1104 = 1128, so the button sits at x = 1062, y = 38, inside the top
  // right corner.
  place(close, {WINDOW.end().x - 66, WINDOW.position.y + 24}, {ui_kit::CloseButton::SIZE, ui_kit::CloseButton::SIZE});
  close->pressed.connect(this, [this] { _back(); });

  _content = make_child<ui::Control>("Content");
  _content->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  // The content spans the whole page and lies above the close button, which gets its clicks only
  // because this layer ignores the mouse.
  _content->set_mouse_filter(ui::MouseFilter::Ignore);

  _toast = add_child(kit::label("", 20, TOAST_COLOR));
  _toast->set_name("Toast");
  // Above the content, even when that is rebuilt later, and below the dialogs at DIALOG_LEVEL
  // (120).
  _toast->set_z_index(80);
  place(_toast, {WINDOW.position.x, WINDOW.end().y - 84}, {WINDOW.size.x, 32});
  _toast->set_horizontal_alignment(ui::HAlign::Center);
  _toast->set_vertical_alignment(ui::VAlign::Center);
  // Starts fully transparent instead of hidden; _show_toast brings it into view.
  _toast->set_modulate({1, 1, 1, 0});

  ui_kit::ScreenFit::center(this, {bg, dim});
}

// Afterwards _content is the fresh control, so no pointer to a control of the old content may be
// used past this call.
void ItemsPage::_new_content() { _content = fresh_content(this, _content); }

// Draws the whole content again from the page's state; handlers change that state and then call
// this instead of editing single controls.
void ItemsPage::_rebuild() {
  if (!_content || !_active) return;
  // The scroll position has to be read while the old grid still exists. On the materials tab there
  // is no grid, so the last value stays until the equipment tab returns.
  if (auto* g = _grid_ref.get()) _grid_scroll = g->v_scroll();
  _grid_ref = nullptr;
  _new_content();
  const std::vector<GearPiece> bag = _bag();
  const GearPiece chosen = _find(_selected);
  // A selected piece that is gone or now worn gives way to the first piece of the bag, and an
  // empty bag clears the selection. Equipping the selected piece, for example, moves the selection
  // on at the next rebuild.
  if (chosen.id.empty() || !chosen.equipped_hero.empty()) _selected = bag.empty() ? std::string() : bag.front().id;
  _build_tabs();
  if (_tab == "materials") {
    _build_materials();
    return;
  }
  if (!_equip_for.empty()) _build_equip_banner();
  _build_equipment();
}

// Tabs are 132 wide and step by 142, so they start at x = 48 and 190 with a gap of 10.
void ItemsPage::_build_tabs() {
  struct TabDef {
    const char* id;
    const char* en;
    const char* th;
  };
  constexpr TabDef tabs[] = {{"equipment", "Equipment", "อุปกรณ์"}, {"materials", "Materials", "วัตถุดิบ"}};
  float x = 48;
  for (const auto& t : tabs) {
    // An own string that the click handler copies, as it runs long after this loop has ended.
    const std::string id = t.id;
    auto b = kit::tab_button(Lang::t(t.en, t.th), _tab == id, 132);
    b->set_name(std::string("Tab_") + t.id);
    b->set_custom_minimum_size({132, 50});
    place(b.get(), {x, 84}, {132, 50});
    auto* button = _content->add_child(std::move(b));
    button->pressed.connect(this, [this, id] { _set_tab(id); });
    x += 142;
  }
}

// Any name other than "materials" shows the equipment tab. Sell mode and its marks are left as
// they are.
void ItemsPage::_set_tab(const std::string& tab) {
  _tab = tab;
  _rebuild();
}

// Worn pieces are left out and the order of _items is kept. The result holds copies, so changing
// them does not change the page's list.
std::vector<ItemsPage::GearPiece> ItemsPage::_bag() const {
  std::vector<GearPiece> out;
  for (const auto& p : _items)
    if (p.equipped_hero.empty()) out.push_back(p);
  return out;
}

void ItemsPage::_back() {
  if (!_equip_for.empty()) {
    // The global must be set before the screen changes, as it tells the hero page which copy and
    // tab to open.
    tree().set_global("hero_page_open", json{{"copy", _equip_for}, {"tab", "equip"}});
    tree().change_screen(HERO_PAGE);
    return;
  }
  tree().change_screen(LOBBY_SCENE);
}

void ItemsPage::_unhandled_input(engine::InputEvent& event) {
  // Only a key the page used is accepted; others remain available to whoever handles them next.
  if (_key(event)) event.accept();
}

bool ItemsPage::_key(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Repeats of a held key are ignored; otherwise one long press of Escape could close the chooser
  // and then leave the page as well.
  if (!key || !key->pressed || key->echo || key->keycode != engine::keys::ESCAPE) return false;
  // An open chooser takes the first Escape, and only the next one goes back.
  if (auto* c = _chooser.get(); c && c->is_visible()) {
    c->queue_free();
    // Cleared at once, so the next Escape does not find the chooser that is on its way out.
    _chooser = nullptr;
    return true;
  }
  _back();
  return true;
}

void ItemsPage::_show_toast(const std::string& text) {
  // Before the frame is built there is no label, and the message is dropped.
  if (_toast) show_toast(this, _toast, text, _toast_tween, TOAST_HOLD, TOAST_FADE);
}

// Returns a copy. A piece with an empty id means not found, so callers test id.empty() before
// using the rest.
ItemsPage::GearPiece ItemsPage::_find(const std::string& item_id) const {
  if (item_id.empty()) return {};
  for (const auto& p : _items)
    if (p.id == item_id) return p;
  return {};
}

std::unique_ptr<ui::Button> ItemsPage::_pbtn(const std::string& text, float width, bool primary) const {
  return kit::plate_button(text, {width, 52}, 17, primary);
}

ui::Label* ItemsPage::_put_label(ui::Control* parent, const std::string& text, int size, Color colour, Vec2 at,
                                 int outline) {
  // The parent owns the label; the returned pointer is only valid as long as the parent keeps it.
  auto* l = parent->add_child(kit::label(text, size, colour, outline));
  l->set_position(at);
  return l;
}

std::unique_ptr<ui::Button> ItemsPage::_item_icon(const GearPiece& piece, float size, bool chosen) {
  // In sell mode the highlight shows the sell marks and the caller's chosen is ignored, so the
  // selected piece is not mistaken for a marked one.
  const bool drawn_chosen = _sell_mode ? _sell_set.count(piece.id) > 0 : chosen;
  auto icon = ItemIcon::make(piece, size, drawn_chosen);
  icon->set_name("Gear_" + piece.id);
  if (_new_look) {
    const float k = ItemIcon::fit_scale(piece.rarity);
    // Scaling around the centre keeps the icon in the middle of its cell; a 72 pixel icon pivots
    // at 36, 36.
    icon->set_pivot_offset({size / 2, size / 2});
    icon->set_scale({k, k});
  }
  // The handler keeps the id, not the piece, because _items may have been replaced by the time of
  // the click.
  const std::string id = piece.id;
  icon->pressed.connect(this, [this, id] {
    if (_sell_mode) {
      const GearPiece p = _find(id);
      // erase returns 0 when the piece was not marked, and only then is marking tried. Removing
      // comes first, so a mark can be taken off even from a piece that can no longer be sold.
      if (_sell_set.erase(id) == 0) {
        if (!p.id.empty() && EquipmentDB::can_sell(p)) _sell_set.insert(id);
        else _show_toast(Lang::t("Worn or locked pieces cannot be sold.", "ชิ้นที่สวมอยู่หรือล็อกไว้ขายไม่ได้"));
      }
    } else {
      _selected = id;
    }
    _rebuild();
  });
  return icon;
}

std::string ItemsPage::_hero_name(const std::string& hero_id) {
  if (const auto* h = TeamRoster::hero(hero_id)) return std::string(h->name);
  // An id the roster does not know is still shown, as its own text in title case.
  return core::title_case(hero_id);
}

// Searching from position 0 only matches the prefix: "shard_abc" is a shard, "my_shard_abc" is
// not.
bool ItemsPage::_is_shard(const std::string& id) { return id.rfind("shard_", 0) == 0; }

// Cuts the six characters of "shard_", so "shard_abc" gives "abc"; any other id comes back
// unchanged.
std::string ItemsPage::_shard_hero(const std::string& id) { return _is_shard(id) ? id.substr(6) : id; }

std::string ItemsPage::_item_name(const std::string& id) {
  // The page's Thai name of Soul Power also says what it gives.
  if (id == "exp_potion") return Lang::t("Soul Power", "EXP (พลังวิญญาณ)");
  return items::item_name(id);
}

std::string ItemsPage::_material_art(const std::string& id) {
  // All shards share one fixed picture, so their id never becomes part of a path and needs no
  // check. An empty result means no picture, which callers must test.
  if (_is_shard(id)) return SHARD_ART;
  // Ids come from the player's item map: only a plain name may reach a path.
  if (!data::is_safe_asset_id(id)) return {};
  return EquipmentDB::material_art(id);
}

// Finds the bright frame inside a material picture, as fractions of its size, so the selection
// ring can hug it instead of the transparent margin. Each result is kept by id while the program
// runs, the full square of a picture that could not be read included.
Rect2 ItemsPage::_frame_box(const std::string& id) {
  static std::map<std::string, Rect2, std::less<>> boxes;
  if (auto it = boxes.find(id); it != boxes.end()) return it->second;
  Rect2 box{0, 0, 1, 1};
  const auto art = _material_art(id).empty() ? nullptr : picture(_material_art(id));
  if (art && art->has_image() && !art->image().empty()) {
    const auto& img = art->image();
    const int w = img.width(), h = img.height();
    std::vector<int> cols(static_cast<std::size_t>(w), 0), rows(static_cast<std::size_t>(h), 0);
    const auto& d = img.data();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Four bytes per pixel, row after row: red, green, blue, then alpha.
        const std::uint8_t* p = d.data() + (static_cast<std::size_t>(y) * w + x) * 4;
        const float mean = (float(p[0]) + float(p[1]) + float(p[2])) / (3 * 255.0f);
        // Counts only nearly opaque pixels that are not dark. A solid pixel of 90, 60, 60 has a
        // mean of 210 / 765 = 0.27 and a bit, and just passes.
        if (float(p[3]) / 255.0f > 0.78f && mean > 0.27f) {
          ++cols[static_cast<std::size_t>(x)];
          ++rows[static_cast<std::size_t>(y)];
        }
      }
    // -1 means no line found yet; the first match sets both ends and later ones move only the far
    // end. The 40% threshold keeps stray bright pixels from widening the box: a 100 by 100 picture
    // needs 41 in a line.
    int x0 = -1, x1 = -1, y0 = -1, y1 = -1;
    for (int x = 0; x < w; ++x)
      if (float(cols[static_cast<std::size_t>(x)]) > 0.4f * float(w)) {
        if (x0 < 0) x0 = x;
        x1 = x;
      }
    for (int y = 0; y < h; ++y)
      if (float(rows[static_cast<std::size_t>(y)]) > 0.4f * float(h)) {
        if (y0 < 0) y0 = y;
        y1 = y;
      }
    // Both ends belong to the box, hence the + 1: columns 10 to 89 of 100 give a start of 0.1 and
    // a width of 0.8. Without a match on both axes the full square stays.
    if (x0 >= 0 && y0 >= 0)
      box = {float(x0) / float(w), float(y0) / float(h), float(x1 - x0 + 1) / float(w), float(y1 - y0 + 1) / float(h)};
  }
  boxes.emplace(id, box);
  return box;
}

std::unique_ptr<ui::Button> ItemsPage::_material_icon(const std::string& id, std::int64_t amount, float size,
                                                      bool chosen) {
  auto b = std::make_unique<ui::Button>("", "Mat_" + id);
  b->set_focus_mode(ui::FocusMode::None);
  b->set_default_cursor_shape(ui::CursorShape::PointingHand);
  b->set_custom_minimum_size({size, size});
  b->set_size({size, size});
  const auto art = _material_art(id).empty() ? nullptr : picture(_material_art(id));
  // Chosen wins over all; otherwise a picture brings its own frame and needs no border, and only
  // the pictureless plate gets a brown one.
  const Color border = chosen ? Color{1.0f, 0.95f, 0.7f} : art ? Color::transparent() : Color{0.5f, 0.38f, 0.22f};
  auto look = kit::box(art ? Color::transparent() : Color{0.2f, 0.15f, 0.1f}, border, std::round(size * 0.2f),
                             chosen ? 3.0f : 2.0f);
  // The same box for every state keeps the theme's own button looks from showing on hover, press
  // or focus.
  for (const char* state : {"normal", "hover", "pressed", "focus", "disabled"}) b->add_theme_stylebox_override(state, look);

  if (art) {
    auto* pic = b->make_child<ui::TextureRect>(art, "Picture");
    pic->set_expand(true);
    pic->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
    pic->set_texture_filter(render::ItemTextureFilter::LinearMipmaps);
    // The picture lies over the button, so it must let the click through.
    pic->set_mouse_filter(ui::MouseFilter::Ignore);
    place(pic, {0, 0}, {size, size});
  } else if (!_is_shard(id)) {
    // No picture: the first two letters of the name (a shard shows only its hero's head).
    const std::string name = _item_name(id);
    std::string letters;
    // i walks bytes and n counts characters. The lead byte gives the length: a Thai character
    // starts with 0xE0 and takes three bytes, so two of them are six bytes, while "EXP" gives
    // "EX". Cutting by bytes would leave broken text.
    for (std::size_t i = 0, n = 0; i < name.size() && n < 2; ++n) {
      // Two letters, whole UTF-8 sequences.
      std::size_t len = 1;
      const auto lead = static_cast<unsigned char>(name[i]);
      if (lead >= 0xF0) len = 4;
      else if (lead >= 0xE0) len = 3;
      else if (lead >= 0xC0) len = 2;
      letters += name.substr(i, len);
      i += len;
    }
    auto* l = _put_label(b.get(), letters, static_cast<int>(size * 0.3f), CREAM, {8, size * 0.28f});
    l->set_name("Letters");
  }
  if (_is_shard(id)) {
    const std::string hero = _shard_hero(id);
    // The hero id comes from the item map: only a catalogue hero reaches the portrait lookup.
    if (kit::hero_info(hero)) {
      if (auto head = TeamRoster::portrait_shard(hero)) {
        auto* pic = b->make_child<ui::TextureRect>(head, "ShardHead");
        pic->set_expand(true);
        pic->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
        pic->set_material(TeamRoster::shard_head_material());
        pic->set_mouse_filter(ui::MouseFilter::Ignore);
        // Centred across (0.19 + 0.62 + 0.19 = 1) and set a little high, which leaves the lower
        // part for the count.
        place(pic, {size * 0.19f, size * 0.14f}, {size * 0.62f, size * 0.62f});
      }
    }
  }
  auto* count = _put_label(b.get(), "x" + std::to_string(amount), static_cast<int>(size * 0.22f), GOLD, {0, 0});
  count->set_name("Count");
  count->set_horizontal_alignment(ui::HAlign::Right);
  count->set_vertical_alignment(ui::VAlign::Center);
  count->set_clip_text(true);
  // The box ends at 83% across and 85% down: at size 100 it spans x 17 to 83 and y 61 to 85, with
  // the text against its right edge.
  place(count, {size * 0.83f - size * 0.66f, size * 0.85f - size * 0.24f}, {size * 0.66f, size * 0.24f});
  UIKit::fit_label(count, size * 0.66f, 1, 9);

  if (chosen) {
    const Rect2 fb = art ? _frame_box(id) : Rect2{0, 0, 1, 1};
    auto* ring = b->make_child<ui::Panel>("Ring");
    ring->add_theme_stylebox_override("panel", ItemIcon::box(Color::transparent(), {1.0f, 0.86f, 0.4f},
                                                             std::round(fb.size.x * size * 0.2f) + 3, 3));
    ring->set_mouse_filter(ui::MouseFilter::Ignore);
    // Three pixels outside the frame on each side: at size 100, a box of 0.1, 0.1, 0.8, 0.8 gives
    // a ring at 7, 7 of 86 by 86.
    place(ring, fb.position * size - Vec2{3, 3}, fb.size * size + Vec2{6, 6});
  }
  b->pressed.connect(this, [this, id] {
    _mat_selected = id;
    _rebuild();
  });
  return b;
}

ui_kit::DialogLayer* ItemsPage::_page_dialog(const std::string& name, const std::string& title, Vec2 size) {
  auto* layer = UIKit::make_dialog(this, title, 0.7f);
  layer->set_name(name);
  layer->set_z_index(DIALOG_LEVEL);
  layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  auto* panel = layer->panel();
  // With all four anchors at the middle, the offsets of half the size keep the panel centred in
  // any window: 600 by 400 gives -300 to 300 and -200 to 200.
  for (int side : {ui::SIDE_LEFT, ui::SIDE_RIGHT, ui::SIDE_TOP, ui::SIDE_BOTTOM}) panel->set_anchor(ui::Side(side), 0.5f);
  panel->set_offset(ui::SIDE_LEFT, -size.x / 2);
  panel->set_offset(ui::SIDE_RIGHT, size.x / 2);
  panel->set_offset(ui::SIDE_TOP, -size.y / 2);
  panel->set_offset(ui::SIDE_BOTTOM, size.y / 2);
  return layer;
}

void ItemsPage::_enchant_bar(ui::Control* parent, Vec2 at, float width, float height, double now,
                             double preview) const {
  auto* bg = parent->make_child<ui::Panel>("EnchantBar");
  bg->add_theme_stylebox_override("panel", kit::box({0.06f, 0.04f, 0.03f}, {0.35f, 0.26f, 0.15f}, 4, 1));
  bg->set_mouse_filter(ui::MouseFilter::Ignore);
  place(bg, at, {width, height});
  // Fills are children of parent, not of the plate, so at is added again. They sit one pixel
  // inside the border: at width 202, a share of 0.5 is 100 pixels. Shares above 1 are cut to a
  // full bar, and tiny ones still show 2 pixels.
  auto fill = [&](double f, Color colour, const char* name) {
    auto* p = parent->make_child<ui::ColorRect>(colour, name);
    p->set_mouse_filter(ui::MouseFilter::Ignore);
    place(p, at + Vec2{1, 1}, {std::max(2.0f, (width - 2) * float(std::clamp(f, 0.0, 1.0))), height - 2});
  };
  // The preview goes in first, so the current value covers its start: with now 0.3 and preview 0.5
  // only the stretch between them stays blue.
  if (preview > now) fill(preview, {0.45f, 0.85f, 0.95f}, "BarPreview");
  if (now > 0) fill(now, {1.0f, 0.78f, 0.25f}, "BarNow");
}

}  // namespace torlune::screens
