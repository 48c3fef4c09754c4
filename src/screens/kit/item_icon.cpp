/*
 * Builds a gear button out of layers, with a drawn substitute for a missing frame, slot or padlock
 * picture. make gets a path from frame_file and then checks that the picture exists; that answer,
 * `framed`, decides the size or place of the layers that follow, down to the stars. Layers are
 * added from back to front, so their order matters. fit_scale and frame_visible measure frame
 * pictures through opaque_box and keep the results in two static maps until clear_caches is
 * called. LockMark and GearTrim draw in proportion to their own size, so they must be given one.
 */
#include "screens/kit/item_icon.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "data/asset_id.hpp"
#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/hero_controls.hpp"
#include "ui/label.hpp"
#include "ui/panel.hpp"
#include "ui/texture_rect.hpp"

namespace torlune::screens {

using data::EquipmentDB;
using engine::Color;
using engine::Rect2;
using engine::Vec2;

namespace {

constexpr Color PALE_GOLD = ItemIcon::PALE_GOLD;
// SlotGlyph's own defaults are faint (alpha 0.22 and 0.30); make replaces them with these stronger
// ones so the glyph stands out on a coloured box.
constexpr Color GLYPH_FILL{1.0f, 0.95f, 0.8f, 0.8f};
constexpr Color GLYPH_LINE{1.0f, 0.95f, 0.8f, 0.9f};
constexpr Color MARK_INK{0.05f, 0.03f, 0.02f};

// An empty path gives null without asking the cache. slot_file relies on this: its empty result
// for an unsafe id simply counts as a missing picture.
render::TexturePtr picture(const std::string& path) {
  return path.empty() ? nullptr : render::TextureCache::shared().get(path);
}
bool exists(const std::string& path) { return picture(path) != nullptr; }

Color table_colour(const std::array<data::Colour3, 5>& table, int rarity) {
  // Rarities start at 1, so entry 0 is never read. A rarity of 0 gets the colour of 1, and one
  // that is too high gets that of MAX_RARITY.
  const auto& c = table[static_cast<std::size_t>(std::clamp(rarity, 1, EquipmentDB::MAX_RARITY))];
  return {c.r, c.g, c.b};
}

// Hands the same pointer back so that it can wrap make_child in one expression. Without it a child
// picture or label could take the press meant for the button.
template <class T>
T* ignore_pointer(T* control) {
  control->set_mouse_filter(ui::MouseFilter::Ignore);
  return control;
}

// The bounding box, in pixels, of the pixels whose alpha is above `threshold`; empty when none.
std::optional<render::PixelRect> opaque_box(const render::Image& image, float threshold) {
  const int w = image.width(), h = image.height();
  const auto& d = image.data();
  // Turns the fraction into a byte limit: 0.16 gives 40, so alpha 41 and up counts; 0.5 gives 127,
  // so 128 and up counts.
  const int cut = static_cast<int>(std::floor(threshold * 255.0f));
  // The box starts inside out, so the first pixel that counts sets all four edges. x1 still at -1
  // after the scan means that none did.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    // Expects four bytes per pixel with alpha last and no padding between rows. The cast comes
    // first so that the product is computed in size_t.
    const std::uint8_t* row = d.data() + static_cast<std::size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      if (row[x * 4 + 3] <= cut) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return std::nullopt;
  // The edges are inclusive, hence the + 1: columns 3 to 7 make a width of 5.
  return render::PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

std::map<int, float>& ItemIcon::_fit_cache() {
  static std::map<int, float> cache;
  return cache;
}

std::map<std::string, Rect2>& ItemIcon::_visible_cache() {
  static std::map<std::string, Rect2> cache;
  return cache;
}

// Fallback answers are cached as well, so a frame picture that appears after its first lookup goes
// unmeasured until this runs.
void ItemIcon::clear_caches() {
  _fit_cache().clear();
  _visible_cache().clear();
}

Color ItemIcon::rarity_fill(int rarity) { return table_colour(EquipmentDB::RARITY_FILL, rarity); }
Color ItemIcon::rarity_border(int rarity) { return table_colour(EquipmentDB::RARITY_BORDER, rarity); }

std::shared_ptr<ui::StyleBoxFlat> ItemIcon::box(Color fill, Color border, float radius, float width) {
  auto style = std::make_shared<ui::StyleBoxFlat>();
  style->bg_color = fill;
  style->border_color = border;
  style->set_border_width_all(width);
  style->set_corner_radius_all(radius);
  style->anti_aliased = true;
  return style;
}

std::string ItemIcon::frame_file(int rarity, int tier) {
  // The rarity is not clamped here, unlike in the colour lookups. A rarity without a picture
  // yields a path that does not exist, and make then draws the flat box.
  const std::string file = "frame_" + std::to_string(rarity) + ".png";
  if (tier > 1) {
    std::string themed = std::string(FRAME_DIR) + "t" + std::to_string(tier) + "/" + file;
    if (exists(themed)) return themed;
  }
  return std::string(FRAME_DIR) + file;
}

std::string ItemIcon::art_name(const data::GearPiece& item) {
  // Any weapon type other than "staff", an empty one included, gets the sword picture.
  if (item.slot == "weapon") return item.weapon_type == "staff" ? "weapon_staff" : "weapon_sword";
  return item.slot;
}

std::string ItemIcon::slot_file(const data::GearPiece& item) {
  const std::string name = art_name(item);
  // For anything but a weapon the name is the item's own slot text, so it is checked before it
  // becomes part of a path.
  if (!data::is_safe_asset_id(name)) return {};
  if (item.tier > 1) {
    std::string themed = std::string(SLOT_DIR) + "t" + std::to_string(item.tier) + "/" + name + ".png";
    if (exists(themed)) return themed;
  }
  return std::string(SLOT_DIR) + name + ".png";
}

float ItemIcon::fit_scale(int rarity) {
  auto& cache = _fit_cache();
  if (auto it = cache.find(rarity); it != cache.end()) return it->second;
  float scale = 1.0f;
  const auto art = picture(std::string(FRAME_DIR) + "frame_" + std::to_string(rarity) + ".png");
  if (art && art->has_image() && !art->image().empty()) {
    if (auto b = opaque_box(art->image(), 0.16f)) {
      // The mean of the visible width and height, so a frame that is not quite square gets one
      // even factor. A picture 128 px wide with a visible box of 100 by 96 gives 128 / 98, about
      // 1.31. The box is at least 1 by 1, so the span is never zero.
      const float span = (static_cast<float>(b->w) + static_cast<float>(b->h)) / 2.0f;
      scale = static_cast<float>(art->image().width()) / span;
    }
  }
  cache.emplace(rarity, scale);
  return scale;
}

Rect2 ItemIcon::frame_visible(const std::string& path) {
  auto& cache = _visible_cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  // The whole picture is the answer when there is nothing to measure. Otherwise a box at x 8, 112
  // wide, in a 128 px picture gives 0.0625 and 0.875, which make multiplies by the icon size.
  Rect2 visible{0, 0, 1, 1};
  const auto art = picture(path);
  if (art && art->has_image() && !art->image().empty()) {
    const auto& img = art->image();
    if (auto b = opaque_box(img, 0.5f)) {
      const float w = static_cast<float>(img.width()), h = static_cast<float>(img.height());
      visible = {static_cast<float>(b->x) / w, static_cast<float>(b->y) / h, static_cast<float>(b->w) / w,
                 static_cast<float>(b->h) / h};
    }
  }
  cache.emplace(path, visible);
  return visible;
}

std::unique_ptr<ui::Button> ItemIcon::make(const data::GearPiece& item, float size, bool chosen) {
  auto button = std::make_unique<ui::Button>("", "ItemIcon");
  button->set_custom_minimum_size({size, size});
  button->set_size({size, size});
  button->set_focus_mode(ui::FocusMode::None);
  button->set_default_cursor_shape(ui::CursorShape::PointingHand);

  const std::string frame = frame_file(item.rarity, item.tier);
  // Has to be checked again, since frame_file returns the common path without testing it.
  const bool framed = exists(frame);
  std::shared_ptr<ui::StyleBox> look;
  if (framed) {
    // The frame picture replaces the button's plate, so the button itself must paint nothing
    // behind it.
    look = std::make_shared<ui::StyleBoxEmpty>();
  } else {
    look = box(rarity_fill(item.rarity), chosen ? PALE_GOLD : rarity_border(item.rarity), std::round(size * 0.2f),
               chosen ? 3.0f : 2.0f);
  }
  // One shared style for the five states: the box does not change on hover, press or disabling.
  for (const char* state : {"normal", "hover", "pressed", "focus", "disabled"}) button->add_theme_stylebox_override(state, look);

  if (framed) {
    auto* pic = ignore_pointer(button->make_child<ui::TextureRect>(picture(frame), "Frame"));
    pic->set_expand(true);
    pic->set_stretch_mode(ui::StretchMode::Scale);
    pic->set_size({size, size});
    if (chosen) {
      // The ring follows the visible part of the frame, not the transparent margin around it, and
      // stands 3 px outside on each side: hence the offset of -3, the extra 6 in size and the
      // extra 3 in the corner radius.
      const Rect2 v = frame_visible(frame);
      auto* ring = ignore_pointer(button->make_child<ui::Panel>("Ring"));
      ring->add_theme_stylebox_override(
          "panel", box(Color::transparent(), PALE_GOLD, std::round(v.size.x * size * 0.2f) + 3, 3));
      ring->set_position(v.position * size - Vec2{3, 3});
      ring->set_size(v.size * size + Vec2{6, 6});
    }
  } else {
    auto* trim = button->make_child<GearTrim>(item.tier, rarity_border(item.rarity));
    trim->set_size({size, size});
  }

  // A frame takes up the rim, so the slot art shrinks to 52% of the side against 84% on a flat
  // box. At size 96 that is about 50 px, starting 23 px in, against 81 px, starting 8 px in.
  const float fit = (framed ? 0.52f : 0.84f) * size;
  const Rect2 slot_sq{Vec2{(size - fit) / 2, (size - fit) / 2}, Vec2{fit, fit}};
  const std::string slot_path = slot_file(item);
  if (exists(slot_path)) {
    auto* pic = ignore_pointer(button->make_child<ui::TextureRect>(picture(slot_path), "Slot"));
    pic->set_expand(true);
    pic->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
    pic->set_position(slot_sq.position);
    pic->set_size(slot_sq.size);
  } else {
    auto* glyph = ignore_pointer(button->make_child<heroes::SlotGlyph>());
    glyph->kind = item.slot;
    glyph->magic = item.weapon_type == "staff";
    glyph->FILL = GLYPH_FILL;
    glyph->LINE = GLYPH_LINE;
    // The glyph covers the square the slot picture would take.
    glyph->set_position(slot_sq.position);
    glyph->set_size(slot_sq.size);
  }

  if (item.upgrade > 0) {
    // At size 96 this gives 16 framed and 19 flat; small icons stop at 8 so the number stays
    // legible.
    const int font = std::max(8, static_cast<int>(size * (framed ? 0.17f : 0.2f)));
    auto* mark = ignore_pointer(button->make_child<ui::Label>("+" + std::to_string(item.upgrade), "Upgrade"));
    mark->set_font_role("button");
    mark->set_font_size(font);
    mark->set_font_color(PALE_GOLD);
    mark->set_outline(4, MARK_INK);
    // On a frame the mark moves inside the rim, and the share of the font size taken off y lifts
    // it: at size 96 it lands near (17, 10).
    mark->set_position(framed ? Vec2{0.18f * size, 0.145f * size - 0.24f * static_cast<float>(font)} : Vec2{5, 3});
  }

  if (item.locked) {
    if (exists(PADLOCK)) {
      auto* pic = ignore_pointer(button->make_child<ui::TextureRect>(picture(PADLOCK), "Padlock"));
      pic->set_expand(true);
      pic->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
      pic->set_position({0.64f * size, 0.16f * size});
      pic->set_size({0.2f * size, 0.2f * size});
    } else {
      auto* lock = button->make_child<LockMark>();
      lock->set_size({0.24f * size, 0.26f * size});
      // Its width is taken off the right edge, leaving a 5 px margin.
      lock->set_position({size - 5 - 0.24f * size, 5});
    }
  }

  // A piece without stars gets no row at all. The row is given the full side and the framed flag
  // and places its stars itself.
  if (const int stars = EquipmentDB::item_stars(item); stars > 0) {
    auto* row = button->make_child<heroes::IconStars>(stars, size);
    row->inside_frame = framed;
    row->set_position({0, 0});
  }
  return button;
}

LockMark::LockMark() : Control("LockMark") { set_mouse_filter(ui::MouseFilter::Ignore); }

void LockMark::_draw(render::Canvas& c) {
  const float w = size().x, h = size().y;
  const Color dark{0.35f, 0.2f, 0.02f};
  // With y pointing down, pi to 2 pi is the upper half of the circle. The shackle is centred on
  // the body's top edge at 0.42 h and drawn first, so the body covers its ends.
  c.draw_arc({0.5f * w, 0.42f * h}, 0.28f * w, std::numbers::pi_v<float>, 2 * std::numbers::pi_v<float>, 16,
             Color{0.95f, 0.9f, 0.7f}, std::max(2.0f, 0.13f * w), true);
  const Rect2 body{0.12f * w, 0.42f * h, 0.76f * w, 0.54f * h};
  c.draw_rect(body, Color{0.95f, 0.78f, 0.3f});
  c.draw_rect(body, dark, false, 1.2f);
  c.draw_circle({0.5f * w, 0.68f * h}, 0.08f * w, dark);
}

GearTrim::GearTrim(int tier, Color line) : Control("GearTrim"), _tier(std::clamp(tier, 1, 5)), _line(line) {
  set_mouse_filter(ui::MouseFilter::Ignore);
}

void GearTrim::_draw(render::Canvas& c) {
  // The trim is a square of the shorter side from the top left corner, whatever the control's
  // shape.
  const float s = std::min(size().x, size().y);
  // A soft sheen over the upper half, then the tier's inset lines and studs.
  const Vec2 sheen[] = {{s * 0.12f, s * 0.08f}, {s * 0.88f, s * 0.08f}, {s * 0.8f, s * 0.45f}, {s * 0.2f, s * 0.45f}};
  // One colour per corner, in the order of the points: white at 16% along the top edge, fading to
  // nothing at the bottom one.
  const Color sheen_cols[] = {Color{1, 1, 1, 0.16f}, Color{1, 1, 1, 0.16f}, Color{1, 1, 1, 0.0f}, Color{1, 1, 1, 0.0f}};
  c.draw_polygon(sheen, sheen_cols);
  const Color line = _line.lerp(Color::white(), 0.35f).with_alpha(0.75f);
  const float inset = s * 0.09f;
  const Rect2 inner{inset, inset, s - 2 * inset, s - 2 * inset};
  if (_tier >= 2) c.draw_rect(inner, line, false, std::max(1.0f, s * 0.02f));
  // Tiers 4 and 5 get the same studs as tier 3. Each is a diamond centred on a corner of the inset
  // line, reaching 4.5% of the side each way.
  if (_tier >= 3) {
    const float r = s * 0.045f;
    for (const Vec2 p : {inner.position, Vec2{inner.end().x, inner.position.y}, inner.end(),
                         Vec2{inner.position.x, inner.end().y}}) {
      const Vec2 gem[] = {p + Vec2{0, -r}, p + Vec2{r, 0}, p + Vec2{0, r}, p + Vec2{-r, 0}};
      c.draw_colored_polygon(gem, PALE_GOLD);
    }
  }
}

}  // namespace torlune::screens
