/*
 * Paints the pieces of a summon screen and styles its buttons. The constructors mostly store their
 * arguments and let the pointer pass; the painting happens in each `_draw`, from the control's
 * current size. Cover, card back logo, card face and ribbon first ask the texture cache for a
 * picture and draw a substitute in code when there is none, while the hero picture tries two
 * sources before falling back to a letter. The cover and the card face share one white glow
 * texture, tinted at each use.
 */
#include "screens/summon/summon_art.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "data/team_roster.hpp"
#include "render/canvas.hpp"
#include "render/image.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "services/ui_fonts.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/style_box_texture.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::summon {

using ui_kit::UIKit;

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr const char* THEME = "lobby/gacha_theme/";

render::TexturePtr art(const std::string& path) { return render::TextureCache::shared().get(path); }

// The clamp is relied on by the card back, where the distance ratio passes 1 near the corners of a
// tall card.
Color mix(Color a, Color b, float t) { return a.lerp(b, std::clamp(t, 0.0f, 1.0f)); }

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. A two-byte
// letter such as é counts once, where `size()` would give 2.
int code_points(const std::string& text) {
  int n = 0;
  for (const char ch : text)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

render::TexturePtr soft_dot() {
  return lobby_draw::radial("summon/soft_dot", 4, {{0.0f, Color::white()}, {1.0f, Color{1, 1, 1, 0}}});
}

render::TexturePtr glow_picture() {
  // The name, size and colour stops are the same as in `SoulOrb::setup`; keep the two in step, as
  // both ask for the texture under one name.
  return lobby_draw::radial("summon/orb_glow", 128, {{0.0f, Color::white()}, {1.0f, Color{1, 1, 1, 0}}});
}

void style_flat_button(ui::Button* b, float radius) {
  // Each call builds a separate box, so the states can be changed one by one. `radius` is captured
  // by value.
  auto box = [radius](Color fill) {
    auto s = ui::StyleBoxFlat::make(fill);
    s->border_color = UIKit::GOLD;
    s->set_border_width_all(2);
    s->set_corner_radius_all(radius);
    s->anti_aliased = true;
    return s;
  };
  const Color normal{0.5f, 0.33f, 0.12f, 1}, hover{0.62f, 0.42f, 0.16f, 1};
  b->add_theme_stylebox_override("normal", box(normal));
  b->add_theme_stylebox_override("hover", box(hover));
  b->add_theme_stylebox_override("pressed", box(hover));
  b->add_theme_stylebox_override("hover_pressed", box(hover));
  // Only the fill fades when disabled; the gold border keeps its full strength.
  b->add_theme_stylebox_override("disabled", box(normal.with_alpha(0.6f)));
  b->add_theme_color_override("font_color", Color::hex(0xFFF3D6));
  b->add_theme_color_override("font_hover_color", Color::white());
  b->add_theme_color_override("font_pressed_color", Color::hex(0xFFF3D6));
  b->add_theme_color_override("font_outline_color", UIKit::INK);
  b->add_theme_constant_override("outline_size", 4);
}

void style_plate_button(ui::Button* b, const render::TexturePtr& plate, float text_drop) {
  auto normal = ui::StyleBoxTexture::make(plate);
  // The top margin pushes the caption down on the plate. It has to be set before the hover box is
  // copied, or the text would jump when the pointer enters.
  if (text_drop > 0) normal->set_content_margin(ui::SIDE_TOP, text_drop);
  auto hover = std::make_shared<ui::StyleBoxTexture>(*normal);
  // A factor above 1 brightens the plate by 18 percent, so no second picture is needed. Hover and
  // both pressed states share this one box, and a later change to it shows in all three.
  hover->modulate = {1.18f, 1.18f, 1.18f, 1};
  b->add_theme_stylebox_override("normal", normal);
  b->add_theme_stylebox_override("hover", hover);
  b->add_theme_stylebox_override("pressed", hover);
  b->add_theme_stylebox_override("hover_pressed", hover);
  b->add_theme_color_override("font_color", Color::hex(0xFFF3D6));
  b->add_theme_color_override("font_outline_color", UIKit::INK);
  b->add_theme_constant_override("outline_size", 5);
}

// ==== cover picture =============================================================================

CoverPicture::CoverPicture(std::string path, std::string name) : Control(std::move(name)), _path(std::move(path)) {
  set_mouse_filter(ui::MouseFilter::Ignore);
}

void CoverPicture::_draw(render::Canvas& c) {
  const Vec2 s = size();
  if (auto pic = art(_path)) {
    const Vec2 ts = pic->size();
    // The larger ratio is taken so that the picture covers the whole control. A 500 by 500 picture
    // in a 1000 by 500 control gets k = 2 and is drawn 1000 by 1000 from y = -250, losing equal
    // parts at top and bottom. The inner `max` prevents a division by zero.
    const float k = std::max(s.x / std::max(1.0f, ts.x), s.y / std::max(1.0f, ts.y));
    const Vec2 d = ts * k;
    c.draw_texture_rect(pic, {(s - d) * 0.5f, d});
    return;
  }
  auto sky = lobby_draw::vertical("summon/night", 256,
                                  {{0.0f, Color::hex(0x0B1636)}, {0.55f, Color::hex(0x1B2C63)}, {1.0f, Color::hex(0x090F24)}});
  c.draw_texture_rect(sky, {{0, 0}, s});
  // A soft altar light in the middle and faint light columns behind it.
  auto glow = glow_picture();
  c.draw_texture_rect(glow, {{s.x * 0.2f, s.y * 0.15f}, {s.x * 0.6f, s.y * 0.95f}}, false, Color{0.45f, 0.55f, 1.0f, 0.22f});
  // Seven columns, centred at 8, 22 and so on up to 92 percent of the width. Each starts above the
  // control and ends below it, so the round glow's faded ends fall outside and it reads as a
  // column.
  for (int i = 0; i < 7; ++i) {
    const float x = s.x * (0.08f + 0.14f * float(i));
    c.draw_texture_rect(glow, {{x - s.x * 0.05f, -s.y * 0.2f}, {s.x * 0.1f, s.y * 1.3f}}, false,
                        Color{0.55f, 0.6f, 1.0f, 0.05f});
  }
  // A starry sprinkle, the same every frame.
  for (int i = 0; i < 60; ++i) {
    // Multiples of the golden ratio's fraction scatter the stars evenly without a random generator
    // or stored positions. Star 1 lands at (0.618, 0.649) and star 2 at (0.236, 0.599). The wrap
    // at 0.7 keeps them out of the lowest 30 percent.
    const float fx = std::fmod(float(i) * 0.6180339f, 1.0f), fy = std::fmod(float(i) * 0.3819660f * 1.7f, 0.7f);
    c.draw_circle({fx * s.x, fy * s.y}, 1.0f + float(i % 3) * 0.5f, Color{0.85f, 0.9f, 1.0f, 0.25f + 0.1f * float(i % 4)});
  }
}

// ==== card back =================================================================================

CardBack::CardBack() : Control("Back") { set_mouse_filter(ui::MouseFilter::Ignore); }

// Computes the card back pixel by pixel once for each size and keeps the result for the rest of
// the run. Nothing is removed from the map, so a card drawn at many different sizes costs one
// painting and one stored texture for each.
render::TexturePtr CardBack::picture(int w, int h) {
  static std::map<std::pair<int, int>, render::TexturePtr> cache;
  const auto key = std::make_pair(w, h);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // A zero or negative size still yields a one pixel image; the loops below then do not run.
  render::Image img(std::max(1, w), std::max(1, h));
  const float fw = float(w), fh = float(h);
  // Radius, border and lattice follow the width alone, so cards of equal width but different
  // height share the same line work. The border never gets thinner than 2 pixels.
  const float radius = 0.075f * fw;
  const float border = std::max(2.0f, 0.028f * fw);
  const float cell = 0.095f * fw;
  const Color mid{0.10f, 0.18f, 0.42f, 1}, rim{0.03f, 0.06f, 0.16f, 1};
  const Color lattice{0.55f, 0.45f, 0.2f, 1}, ring{1.0f, 0.82f, 0.4f, 1};
  const Color gold_dark{0.62f, 0.42f, 0.1f, 1}, gold_light{1.0f, 0.9f, 0.55f, 1}, fine{0.95f, 0.78f, 0.38f, 1};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      // Distance inside the rounded rectangle (negative outside).
      const float qx = std::max(radius - px, px - (fw - radius)), qy = std::max(radius - py, py - (fh - radius));
      float inside;
      // Both values are positive only inside a corner square, where the distance is taken from the
      // arc's centre; elsewhere the nearest straight edge counts. At width 200 the radius is 15,
      // so the point (2.5, 2.5) lies 17.7 from the arc's centre and gets -2.7, outside the card.
      if (qx > 0 && qy > 0) inside = radius - std::sqrt(qx * qx + qy * qy);
      else inside = std::min({px, py, fw - px, fh - py});
      // Smooths the edge over 1.2 pixels: -0.6 gives 0, the edge itself 0.5, and +0.6 gives 1.
      const float alpha = std::clamp(inside / 1.2f + 0.5f, 0.0f, 1.0f);
      if (alpha <= 0) continue;
      const float dx = px - fw / 2, dy = py - fh / 2;
      const float dist = std::sqrt(dx * dx + dy * dy);
      Color col = mix(mid, rim, dist / (0.75f * fw));
      // Diagonal lattice both ways.
      const float a = std::fmod(std::fabs(px + py), cell), b = std::fmod(std::fabs(px - py + fh * 4), cell);
      // Taking the smaller of `a` and `cell - a` measures to the nearest line on either side, so a
      // line keeps its full width where the remainder wraps. The added fh * 4 keeps the second
      // diagonal's value positive.
      if (std::min(a, cell - a) < 0.7f || std::min(b, cell - b) < 0.7f) col = mix(col, lattice, 0.16f);
      if (std::fabs(dist - 0.34f * fw) < 0.9f) col = mix(col, ring, 0.55f);
      const float u = px / fw, v = py / fh;
      // The gold border replaces whatever was mixed before it, so lattice and ring never show
      // through. At width 200 it is 5.6 pixels wide and the fine line sits about 13.4 pixels in.
      if (inside < border) col = mix(gold_dark, gold_light, 0.5f + 0.5f * std::sin(5 * (u + v)));
      else if (std::fabs(inside - 2.4f * border) < 0.7f) col = mix(col, fine, 0.8f);
      img.set_pixel(x, y, render::Rgba8::from(col.with_alpha(alpha)));
    }
  }
  return cache[key] = render::Texture::from_image(std::move(img), "summon/card_back");
}

void CardBack::_draw(render::Canvas& c) {
  const Vec2 s = size();
  // Rounding lets nearby fractional sizes share one picture: widths 199.6 and 200.3 both use 200.
  // The picture is then stretched to the exact size.
  c.draw_texture_rect(picture(int(std::lround(s.x)), int(std::lround(s.y))), {{0, 0}, s});
  if (auto logo = art("ui/start_layers/h_logo.png")) {
    const float w = 0.76f * s.x;
    const float h = w * logo->size().y / std::max(1.0f, logo->size().x);
    c.draw_texture_rect(logo, {{(s.x - w) / 2, (s.y - h) / 2}, {w, h}});
    return;
  }
  // No logo: a gold eight-pointed star inside the ring.
  const Vec2 m = s * 0.5f;
  const float r = 0.2f * s.x;
  std::array<Vec2, 16> star{};
  // Sixteen points, 22.5 degrees apart, alternate between the full radius and 0.38 of it. The
  // first points straight up, since y grows downwards.
  for (int i = 0; i < 16; ++i) {
    const float a = -PI / 2 + float(i) * PI / 8;
    const float rr = i % 2 == 0 ? r : r * 0.38f;
    star[size_t(i)] = m + Vec2{std::cos(a), std::sin(a)} * rr;
  }
  c.draw_colored_polygon(star, Color{1.0f, 0.82f, 0.4f, 0.85f});
  // The disc has the same colour as the middle of the card back, so it looks like a hole in the
  // star.
  c.draw_circle(m, r * 0.22f, Color{0.10f, 0.18f, 0.42f, 1});
}

// ==== card face =================================================================================

CardFace::CardFace(bool hero) : Control("Face"), _hero(hero) { set_mouse_filter(ui::MouseFilter::Ignore); }

void CardFace::_draw(render::Canvas& c) {
  const Vec2 s = size();
  if (auto frame = art(std::string(THEME) + (_hero ? "card_hero.png" : "card_item.png"))) {
    c.draw_texture_rect(frame, {{0, 0}, s});
    return;
  }
  const float r = 0.075f * s.x;
  const Color top = _hero ? Color::hex(0x3B2A6E) : Color::hex(0x1E3A6E);
  const Color bottom = _hero ? Color::hex(0x140C2E) : Color::hex(0x0A1530);
  const Color edge = _hero ? Color{1.0f, 0.84f, 0.45f, 1} : Color{0.75f, 0.68f, 0.5f, 1};
  // The whole card is filled with the edge colour first; the body inset by 3 pixels then leaves a
  // 3 pixel rim.
  lobby_draw::rounded_box(c, {{0, 0}, s}, r, edge);
  const engine::Rect2 body{{3, 3}, s - Vec2{6, 6}};
  const auto outline = lobby_draw::rounded_rect(body, r - 2, 7);
  std::vector<Color> cols;
  cols.reserve(outline.size());
  // Each outline point is coloured by its height, and the polygon blends between them into a
  // vertical gradient. `cols` must hold exactly one colour per outline point.
  for (const Vec2& p : outline) cols.push_back(mix(top, bottom, p.y / s.y));
  c.draw_polygon(outline, cols);
  // The picture area and the name plate.
  const engine::Rect2 inner{{0.06f * s.x, 0.05f * s.y}, {0.88f * s.x, 0.77f * s.y}};
  lobby_draw::rounded_box(c, inner, 6, Color{0, 0, 0, 0.28f}, edge.with_alpha(0.45f), 1.2f);
  // The glow takes 80 percent of the picture area. It is centred across but sits high, with 5
  // percent free above and 15 below.
  c.draw_texture_rect(glow_picture(), {inner.position + Vec2{inner.size.x * 0.1f, inner.size.y * 0.05f}, inner.size * 0.8f},
                      false, (_hero ? Color{0.9f, 0.7f, 1.0f, 0.25f} : Color{0.5f, 0.75f, 1.0f, 0.22f}));
  const engine::Rect2 plate{{0.17f * s.x, 0.825f * s.y}, {0.66f * s.x, 0.1f * s.y}};
  // Half the height as radius makes the ends of the name plate fully round.
  lobby_draw::rounded_box(c, plate, plate.size.y / 2, Color::hex(0x0B1226).with_alpha(0.95f), edge, 1.5f);
}

// ==== glow frame ================================================================================

CardGlow::CardGlow(float card_width) : Control("Glow"), _card_width(card_width) {
  set_mouse_filter(ui::MouseFilter::Ignore);
}

void CardGlow::_draw(render::Canvas& c) {
  const Vec2 s = size();
  auto box = ui::StyleBoxFlat::make(Color{0, 0, 0, 0});
  // With no centre, just the border and its halo are drawn, and what lies behind stays visible.
  box->draw_center = false;
  box->border_color = Color{1.0f, 0.86f, 0.45f, 0.9f};
  box->set_border_width_all(3);
  // Corners and halo follow the card's width given at construction, not this control's own size,
  // so resizing the control does not change them. Width 200 gives a halo of 24; below about 83 the
  // minimum of 10 applies.
  box->set_corner_radius_all(0.08f * _card_width);
  box->shadow_color = Color{1.0f, 0.8f, 0.3f, 0.75f};
  box->shadow_size = std::max(10.0f, 0.12f * _card_width);
  box->draw(c, {{0, 0}, s});
}

// ==== hero picture ==============================================================================

HeroArt::HeroArt(std::string hero_id) : Control("HeroArt"), _hero(std::move(hero_id)) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_clip_contents(true);
}

void HeroArt::_draw(render::Canvas& c) {
  const Vec2 s = size();
  render::TexturePtr pic = data::TeamRoster::art_2d(_hero);
  render::TextureFilter filter = render::TextureFilter::Linear;
  if (!pic) {
    pic = data::TeamRoster::portrait(_hero);
    // The filter is asked for together with the portrait, because it is chosen per hero; the 2D
    // art keeps linear filtering.
    filter = data::TeamRoster::portrait_filter(_hero);
  }
  // The clip must be popped on both branches below, so do not return early before `pop_clip`.
  c.push_clip({{0, 0}, s});
  if (pic) {
    const Vec2 ts = pic->size();
    // The smaller ratio shows the whole picture, the opposite of the cover. A 100 by 100 picture
    // in a 200 by 300 control is drawn 200 by 200, with 50 left free above and below.
    const float k = std::min(s.x / std::max(1.0f, ts.x), s.y / std::max(1.0f, ts.y));
    const Vec2 d = ts * k;
    c.set_texture_filter(filter);
    c.draw_texture_rect(pic, {(s - d) * 0.5f, d});
  } else {
    // No picture at all: the hero's initial on a soft disc.
    c.draw_circle(s * 0.5f, std::min(s.x, s.y) * 0.3f, Color{0.4f, 0.3f, 0.7f, 0.5f});
    // The letter comes from the hero's id, not from a display name. An empty id gives an empty
    // text, not an error.
    lobby_draw::centered_text(c, services::UIFonts::heading(), int(s.x * 0.3f), _hero.substr(0, 1), s * 0.5f,
                              UIKit::GOLD, 4, UIKit::INK);
  }
  c.pop_clip();
}

// ==== ribbon ====================================================================================

Ribbon::Ribbon(bool is_new, std::string text) : Control("Ribbon"), _new(is_new), _text(std::move(text)) {
  set_mouse_filter(ui::MouseFilter::Ignore);
}

// Texts of up to four characters get 12 percent of the ribbon's width, longer ones 8.2 percent. At
// width 200 that is 24 or 16, as the fraction is cut off; the result stays within 9 to 30.
int Ribbon::text_size(float ribbon_width, const std::string& text) {
  const float factor = code_points(text) <= 4 ? 0.12f : 0.082f;
  return std::clamp(int(ribbon_width * factor), 9, 30);
}

void Ribbon::_draw(render::Canvas& c) {
  const Vec2 s = size();
  if (auto atlas = art(std::string(THEME) + "badges.png")) {
    // Both ribbons come from one atlas. The rectangles are pixel positions in it, so they must
    // change whenever its layout does.
    const engine::Rect2 region = _new ? engine::Rect2{550, 20, 944, 324} : engine::Rect2{40, 390, 946, 324};
    c.draw_texture_rect_region(atlas, {{0, 0}, s}, region);
  } else {
    // A folded banner: tails behind, the band in front.
    const Color band = _new ? Color{0.85f, 0.2f, 0.22f, 1} : Color{0.25f, 0.42f, 0.72f, 1};
    const Color dark = lobby_draw::shade(band, -0.45f);
    const float top = 0.14f * s.y, bottom = 0.66f * s.y;
    const float tail = 0.12f * s.x;
    // The fifth point lies inside the tail and cuts the notch into its outer end. Both tails hang
    // 12 percent of the height lower than the band, which overlaps their inner part.
    const Vec2 left_tail[] = {{0, top + 0.12f * s.y}, {tail, top + 0.12f * s.y}, {tail, bottom + 0.12f * s.y},
                              {0, bottom + 0.12f * s.y}, {tail * 0.45f, (top + bottom) / 2 + 0.12f * s.y}};
    const Vec2 right_tail[] = {{s.x, top + 0.12f * s.y}, {s.x - tail, top + 0.12f * s.y}, {s.x - tail, bottom + 0.12f * s.y},
                               {s.x, bottom + 0.12f * s.y}, {s.x - tail * 0.45f, (top + bottom) / 2 + 0.12f * s.y}};
    c.draw_colored_polygon(left_tail, dark);
    c.draw_colored_polygon(right_tail, dark);
    const Vec2 front[] = {{tail * 0.6f, top}, {s.x - tail * 0.6f, top}, {s.x - tail * 0.6f, bottom}, {tail * 0.6f, bottom}};
    // One colour per corner in the order of `front`: the two upper ones lighter, the two lower
    // ones plain, giving a soft vertical shade.
    const Color cols[] = {lobby_draw::shade(band, 0.25f), lobby_draw::shade(band, 0.25f), band, band};
    c.draw_polygon(front, cols);
    c.draw_line({tail * 0.6f, top + 2}, {s.x - tail * 0.6f, top + 2}, Color{1.0f, 0.86f, 0.45f, 0.9f}, 1.5f);
    c.draw_line({tail * 0.6f, bottom - 2}, {s.x - tail * 0.6f, bottom - 2}, Color{1.0f, 0.86f, 0.45f, 0.9f}, 1.5f);
  }
  // 0.40 is the middle of the drawn band, which spans 0.14 to 0.66 of the height; move the text if
  // the band moves.
  lobby_draw::centered_text(c, services::UIFonts::heading(), text_size(s.x, _text), _text, {s.x / 2, 0.40f * s.y},
                            Color::white(), 3, UIKit::INK);
}

// ==== item icon =================================================================================

SummonItemIcon::SummonItemIcon(std::string id, std::string kind)
    : Control("SummonItemIcon"), item_id(std::move(id)), item_kind(kind.empty() ? "material" : std::move(kind)) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_size({SIZE, SIZE});
  set_custom_minimum_size({SIZE, SIZE});
}

// The kind is tested before the id, so anything of kind gold is a coin whatever its id. Unknown
// items fall through to the crystal.
std::string SummonItemIcon::look() const {
  if (item_kind == "gold") return "coin";
  if (item_id == "exp_potion") return "flask";
  return "crystal";
}

void SummonItemIcon::_draw(render::Canvas& c) {
  // The shapes below use fixed pixel offsets from this middle, up to 32 each way. Resizing the
  // control moves the icon's centre but does not scale it.
  const Vec2 m = size() * 0.5f;
  const std::string kind = look();
  if (kind == "coin") {
    c.draw_circle(m, 30, Color{0.55f, 0.38f, 0.08f}, true, -1, true);
    c.draw_circle(m, 26, Color{1.0f, 0.82f, 0.3f}, true, -1, true);
    c.draw_arc(m, 19, 0, 2 * PI, 40, Color{0.8f, 0.58f, 0.12f}, 2, true);
    const Vec2 star[] = {{0, -11}, {3, -3}, {11, -3}, {5, 3}, {7, 11}, {0, 6}, {-7, 11}, {-5, 3}, {-11, -3}, {-3, -3}};
    std::array<Vec2, 10> pts{};
    for (size_t i = 0; i < pts.size(); ++i) pts[i] = m + star[i];
    c.draw_colored_polygon(pts, Color{0.85f, 0.6f, 0.12f});
  } else if (kind == "flask") {
    c.draw_rect({m + Vec2{-6, -30}, {12, 12}}, Color{0.75f, 0.6f, 0.4f});
    const Vec2 body[] = {m + Vec2{-8, -18}, m + Vec2{8, -18}, m + Vec2{24, 22}, m + Vec2{-24, 22}};
    c.draw_colored_polygon(body, Color{0.35f, 0.85f, 0.5f});
    c.draw_arc(m + Vec2{0, 4}, 12, 0.2f, 2.9f, 16, Color{1, 1, 1, 0.5f}, 2, true);
  } else {
    const Vec2 rhombus[] = {m + Vec2{0, -32}, m + Vec2{20, -6}, m + Vec2{0, 32}, m + Vec2{-20, -6}};
    c.draw_colored_polygon(rhombus, Color{0.65f, 0.45f, 0.95f});
    // The light facet reuses the top and right corners of `rhombus`, so the two lists must be
    // changed together. The outline comes last to cover the seams.
    const Vec2 facet[] = {m + Vec2{0, -32}, m + Vec2{20, -6}, m + Vec2{0, -2}};
    c.draw_colored_polygon(facet, Color{0.85f, 0.7f, 1.0f});
    c.draw_polyline(rhombus, Color{0.3f, 0.15f, 0.55f}, 2, true, true);
  }
}

}  // namespace torlune::screens::summon
