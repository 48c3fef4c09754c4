/*
 * Builds a gear button from the back to the front: frame or flat box, chosen ring, slot picture or
 * drawn glyph, upgrade mark, then padlock. The path helpers prefer a picture of the item's tier
 * and fall back to the common one, and make() then tests whether that path yields a texture. When
 * it does not, make() turns to plain shapes drawn by SlotGlyph and LockMark, so an icon still
 * appears without its art. Whether a frame picture was found also decides how large the slot
 * picture is and where the upgrade mark stands.
 */
#include "screens/common/item_icon.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "data/asset_id.hpp"
#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "ui/label.hpp"
#include "ui/panel.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/art_box.hpp"

namespace torlune::screens {

using data::EquipmentDB;
using engine::Color;
using engine::Rect2;
using engine::Vec2;

namespace {

constexpr Color PALE_GOLD{1.0f, 0.95f, 0.7f};
constexpr Color GLYPH_FILL{1.0f, 0.95f, 0.8f, 0.8f};
constexpr Color GLYPH_LINE{1.0f, 0.95f, 0.8f, 0.9f};

// Asks the same shared cache that later supplies the picture, so a path counts as present only
// when it yields a texture. The empty path of a refused slot id counts as missing.
bool exists(const std::string& path) { return !path.empty() && render::TextureCache::shared().get(path) != nullptr; }

Color rarity_colour(const std::array<data::Colour3, 5>& table, int rarity) {
  // Clamping keeps the table index valid for odd data: rarity 0 reads entry 1, and a rarity above
  // MAX_RARITY reads the entry at MAX_RARITY. Entry 0 is not reached from here. frame_file does
  // not clamp, so such a rarity normally finds no frame picture and ends in the flat box.
  const auto& c = table[static_cast<std::size_t>(std::clamp(rarity, 1, EquipmentDB::MAX_RARITY))];
  return {c.r, c.g, c.b};
}

template <class T>
T* ignore_pointer(T* control) {
  control->set_mouse_filter(ui::MouseFilter::Ignore);
  return control;
}

}  // namespace

std::string ItemIcon::frame_file(int rarity, int tier) {
  const std::string file = "frame_" + std::to_string(rarity) + ".png";
  if (tier > 1) {
    std::string themed = std::string(FRAME_DIR) + "t" + std::to_string(tier) + "/" + file;
    if (exists(themed)) return themed;
  }
  return std::string(FRAME_DIR) + file;
}

std::string ItemIcon::art_name(const data::GearPiece& item) {
  if (item.slot == "weapon") return item.weapon_type == "staff" ? "weapon_staff" : "weapon_sword";
  return item.slot;
}

std::string ItemIcon::slot_file(const data::GearPiece& item) {
  const std::string name = art_name(item);
  // Slots other than "weapon" go into the file name as they came with the item, so the name is
  // checked before any path is built from it. A refused name gives an empty path, which make()
  // answers with a glyph.
  if (!data::is_safe_asset_id(name)) return {};
  if (item.tier > 1) {
    std::string themed = std::string(SLOT_DIR) + "t" + std::to_string(item.tier) + "/" + name + ".png";
    if (exists(themed)) return themed;
  }
  return std::string(SLOT_DIR) + name + ".png";
}

std::unique_ptr<ui::Button> ItemIcon::make(const data::GearPiece& item, float size, bool chosen) {
  auto button = std::make_unique<ui::Button>("", "ItemIcon");
  button->set_custom_minimum_size({size, size});
  button->set_size({size, size});
  button->set_focus_mode(ui::FocusMode::None);
  button->set_default_cursor_shape(ui::CursorShape::PointingHand);

  const std::string frame = frame_file(item.rarity, item.tier);
  const bool framed = exists(frame);
  std::shared_ptr<ui::StyleBox> look;
  if (framed) {
    // With a frame picture the button itself must draw nothing, or its own style would show behind
    // the frame.
    look = std::make_shared<ui::StyleBoxEmpty>();
  } else {
    const bool ring = chosen;
    // Without a frame picture the chosen state needs no extra control: the border of the flat box
    // turns pale gold and grows from 2 to 3.
    look = ui_kit::flat_box(rarity_colour(EquipmentDB::RARITY_FILL, item.rarity), std::round(size * 0.2f),
                            ring ? 3.0f : 2.0f, ring ? PALE_GOLD : rarity_colour(EquipmentDB::RARITY_BORDER, item.rarity));
  }
  // One shared style for all five states, so the square looks the same when hovered, pressed or
  // disabled.
  for (const char* state : {"normal", "hover", "pressed", "focus", "disabled"}) button->add_theme_stylebox_override(state, look);

  if (framed) {
    auto* pic = ignore_pointer(button->make_child<ui::TextureRect>(render::TextureCache::shared().get(frame), "Frame"));
    pic->set_expand(true);
    pic->set_stretch_mode(ui::StretchMode::Scale);
    pic->set_size({size, size});
    if (chosen) {
      auto* ring = ignore_pointer(button->make_child<ui::Panel>("Ring"));
      ring->add_theme_stylebox_override("panel", ui_kit::flat_box(Color{0, 0, 0, 0}, std::round(size * 0.2f) + 3, 3, PALE_GOLD));
      // The ring lies outside the frame by its own border width of 3. At size 64 it starts at -3
      // and is 70 wide, and its corner radius grows by the same 3.
      ring->set_position({-3, -3});
      ring->set_size({size + 6, size + 6});
    }
  }

  // A frame picture takes up room around the edge, so the slot art is smaller inside one. At size
  // 100 it is 52 wide and starts at 24; in a flat box it is 84 wide and starts at 8.
  const float fit = (framed ? 0.52f : 0.84f) * size;
  const Rect2 slot_sq{Vec2{(size - fit) / 2, (size - fit) / 2}, Vec2{fit, fit}};
  const std::string slot_path = slot_file(item);
  if (exists(slot_path)) {
    auto* pic = ignore_pointer(button->make_child<ui::TextureRect>(render::TextureCache::shared().get(slot_path), "Slot"));
    pic->set_expand(true);
    pic->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
    pic->set_position(slot_sq.position);
    pic->set_size(slot_sq.size);
  } else {
    auto* glyph = ignore_pointer(button->make_child<SlotGlyph>(item.slot, item.weapon_type == "staff"));
    glyph->set_position(slot_sq.position);
    glyph->set_size(slot_sq.size);
  }

  if (item.upgrade > 0) {
    // The conversion to int cuts the fraction, and 8 is the smallest font. A framed icon of size
    // 64 gives 10.88 and so 10; one of size 40 gives 6 and is raised to 8.
    const int font = std::max(8, static_cast<int>(size * (framed ? 0.17f : 0.2f)));
    auto* mark = ignore_pointer(button->make_child<ui::Label>("+" + std::to_string(item.upgrade), "Upgrade"));
    mark->set_font_role("button");
    mark->set_font_size(font);
    mark->set_font_color(PALE_GOLD);
    mark->set_outline(4, Color{0.05f, 0.03f, 0.02f});
    mark->set_position(framed ? Vec2{0.18f * size, 0.145f * size - 0.24f * font} : Vec2{5, 3});
  }

  if (item.locked) {
    if (exists(PADLOCK)) {
      auto* pic = ignore_pointer(button->make_child<ui::TextureRect>(render::TextureCache::shared().get(PADLOCK), "Padlock"));
      pic->set_expand(true);
      pic->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
      pic->set_position({0.64f * size, 0.16f * size});
      pic->set_size({0.2f * size, 0.2f * size});
    } else {
      // LockMark ignores the pointer from its constructor, so it needs no ignore_pointer call
      // here.
      auto* lock = button->make_child<LockMark>();
      lock->set_size({0.24f * size, 0.26f * size});
      lock->set_position({size - 5 - 0.24f * size, 5});
    }
  }
  return button;
}

SlotGlyph::SlotGlyph(std::string slot, bool magic) : Control("SlotGlyph"), _slot(std::move(slot)), _magic(magic) {
  set_mouse_filter(ui::MouseFilter::Ignore);
}

void SlotGlyph::_draw(render::Canvas& c) {
  const float s = std::min(size().x, size().y);
  const Vec2 o = (size() - Vec2{s, s}) * 0.5f;
  // Maps the unit square onto the largest centred square of the control, so the shapes keep their
  // proportions. In a 60 by 40 control s is 40 and o is (10, 0), which puts p(0.5, 0.5) at (30,
  // 20).
  auto p = [&](float x, float y) { return o + Vec2{x * s, y * s}; };
  const float w = std::max(1.5f, s * 0.07f);
  if (_slot == "weapon" && _magic) {
    c.draw_line(p(0.3f, 0.86f), p(0.66f, 0.32f), GLYPH_LINE, w * 1.2f, true);
    c.draw_circle(p(0.7f, 0.26f), s * 0.13f, GLYPH_FILL);
    c.draw_circle(p(0.7f, 0.26f), s * 0.13f, GLYPH_LINE, false, w * 0.6f, true);
  } else if (_slot == "weapon") {
    const std::vector<Vec2> blade = {p(0.78f, 0.14f), p(0.86f, 0.22f), p(0.4f, 0.68f), p(0.32f, 0.6f)};
    c.draw_colored_polygon(blade, GLYPH_FILL);
    c.draw_line(p(0.22f, 0.56f), p(0.44f, 0.78f), GLYPH_LINE, w * 1.2f, true);
    c.draw_line(p(0.33f, 0.67f), p(0.18f, 0.82f), GLYPH_LINE, w * 1.2f, true);
  } else if (_slot == "ring" || _slot == "bracelet" || _slot == "earring" || _slot == "necklace") {
    c.draw_circle(p(0.5f, 0.56f), s * 0.26f, GLYPH_LINE, false, w * 1.3f, true);
    c.draw_colored_polygon(std::vector<Vec2>{p(0.5f, 0.14f), p(0.62f, 0.28f), p(0.5f, 0.4f), p(0.38f, 0.28f)},
                           GLYPH_FILL);
  } else {
    // A shield-like piece of armour for helm, armour, trousers, gloves and shoes.
    const std::vector<Vec2> shield = {p(0.2f, 0.18f), p(0.8f, 0.18f), p(0.8f, 0.52f), p(0.5f, 0.86f), p(0.2f, 0.52f)};
    c.draw_colored_polygon(shield, GLYPH_FILL.with_alpha(0.45f));
    c.draw_polyline(shield, GLYPH_LINE, w, true, true);
  }
}

LockMark::LockMark() : Control("LockMark") { set_mouse_filter(ui::MouseFilter::Ignore); }

void LockMark::_draw(render::Canvas& c) {
  const float w = size().x, h = size().y;
  const Color dark{0.35f, 0.2f, 0.02f};
  // The half circle is centred on the top edge of the body, at 0.42 of the height, so the
  // shackle's ends meet it. The body is drawn afterwards and covers the lower part of those ends.
  c.draw_arc({0.5f * w, 0.42f * h}, 0.28f * w, std::numbers::pi_v<float>, 2 * std::numbers::pi_v<float>, 16,
             Color{0.95f, 0.9f, 0.7f}, std::max(2.0f, 0.13f * w), true);
  const Rect2 body{0.12f * w, 0.42f * h, 0.76f * w, 0.54f * h};
  c.draw_rect(body, Color{0.95f, 0.78f, 0.3f});
  c.draw_rect(body, dark, false, 1.2f);
  c.draw_circle({0.5f * w, 0.68f * h}, 0.08f * w, dark);
}

}  // namespace torlune::screens
