/*
 * Draws the small controls of the window before a battle, using plain shapes where a picture
 * cannot be loaded. A control keeps what it shows from its constructor and looks its pictures up
 * again at draw time, so no texture is held between draws. visual_for measures a picture
 * beforehand, and the side length it returns is what DropPicture expects as its visual size.
 * draw_star and draw_stamina_bolt are free functions because the stage map draws with them too.
 */
#include "screens/adventure/stage_popup_parts.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "data/monster_db.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/drawn_text.hpp"
#include "screens/kit/element_art.hpp"
#include "screens/kit/material_emblem.hpp"
#include "services/ui_fonts.hpp"
#include "ui/style_box_flat.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Rect2;
using engine::Vec2;

namespace {

constexpr float PI = 3.14159265f;
constexpr Color GOLD{1.0f, 0.82f, 0.35f, 1};

// Makes a new box on each call, so a caller may go on changing it, as Capsule does with the
// shadow, without touching another control's box.
std::shared_ptr<ui::StyleBoxFlat> rounded(Color fill, float radius, float border, Color edge) {
  auto b = ui::StyleBoxFlat::make(fill);
  b->set_corner_radius_all(radius);
  b->set_border_width_all(border);
  b->border_color = edge;
  return b;
}

}  // namespace

// Scans the picture for the bounding box of its visible pixels and returns the side length at
// which that box fills the cell. For a picture 128 px wide with a visible box of 96 x 80, a
// material gets 54 * 128 / 96 = 72, while gear uses the mean side 88 and gets about 78.5.
float visual_for(const std::string& path, bool gear) {
  static std::map<std::pair<std::string, bool>, float> cache;
  const auto key = std::make_pair(path, gear);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  float v = 54;
  if (render::TexturePtr tex = render::TextureCache::shared().get(path); tex && tex->has_image()) {
    const render::Image& img = tex->image();
    // The box starts inside out, so the first visible pixel sets both corners. If no pixel passes
    // the test, x1 stays -1, the check after the loops fails and the result remains 54.
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y).a > 0.16f * 255) {
          // Corners are inclusive pixel positions, which is why the width and height below add 1:
          // a single visible pixel gives a box of 1 x 1.
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (x1 >= x0) {
      const float w = float(x1 - x0 + 1), h = float(y1 - y0 + 1);
      const float span = gear ? std::round((w + h) * 0.5f) : std::max(w, h);
      if (span > 0) v = 54.0f * img.width() / span;
    }
  }
  cache.emplace(key, v);
  return v;
}

// ---------------------------------------------------------------------------------------------

MonsterIcon::MonsterIcon(std::string monster_id, int level, bool)
    : Control("MonsterIcon"), _id(std::move(monster_id)), _level(level) {
  set_custom_minimum_size({SIZE, SIZE});
  set_size({SIZE, SIZE});
  set_mouse_filter(ui::MouseFilter::Stop);
  const data::MonsterDef* def = data::MonsterDB::find(_id);
  // An id the database does not know still gives a usable icon: it takes the DARK element, and the
  // tooltip shows the raw id.
  _element = element_key(def ? def->element : data::ElementType::DARK);
  set_tooltip_text(def ? data::MonsterDB::display_name(_id) : _id);
}

// Matches exact ids: red for one, blue for two, and gold for any other id, including unknown ones.
Color MonsterIcon::border() const {
  if (_id == "rift_warden") return {0.9f, 0.3f, 0.28f, 1};
  if (_id == "cursed_gale_hawk" || _id == "cursed_stone_golem") return {0.4f, 0.62f, 0.95f, 1};
  return {0.86f, 0.7f, 0.36f, 1};
}

// Paints from back to front: the frame, the monster inset by 3 px, a thin inner line, then the
// element badge at the top right and the level at the top left. The badge and level come last so
// that the picture cannot cover them.
void MonsterIcon::_draw(render::Canvas& canvas) {
  const Rect2 r{0, 0, SIZE, SIZE};
  rounded({0.06f, 0.09f, 0.19f, 1}, 8, 2, border())->draw(canvas, r);
  if (render::TexturePtr pic = data::TeamRoster::monster_icon(_id)) {
    canvas.set_texture_filter(render::TextureFilter::Linear);
    canvas.draw_texture_rect(pic, Rect2{3, 3, SIZE - 6, SIZE - 6});
  } else {
    // A drawn silhouette in the monster's element colour: body, head and two eyes.
    const Color c = element_color(_element).lerp(Color{0.2f, 0.2f, 0.3f, 1}, 0.35f);
    // The body reaches from about y 21 to 43 and the head from 9 to 29, so the head has to follow
    // the body to overlap it.
    canvas.draw_ellipse({SIZE * 0.5f, SIZE * 0.66f}, {14, 11}, c, true, -1, true);
    canvas.draw_circle({SIZE * 0.5f, SIZE * 0.4f}, 10, c.lerp(Color::white(), 0.15f), true, -1, true);
    canvas.draw_circle({SIZE * 0.44f, SIZE * 0.39f}, 2, {1, 0.95f, 0.6f, 1});
    canvas.draw_circle({SIZE * 0.56f, SIZE * 0.39f}, 2, {1, 0.95f, 0.6f, 1});
  }
  // The half-pixel inset centres the 1-px line on the pixel between 2 and 3, just inside the 2-px
  // border and outside the picture.
  canvas.draw_rect(Rect2{2.5f, 2.5f, SIZE - 5, SIZE - 5}, {0, 0, 0, 0.35f}, false, 1);
  // Both forms of the badge share a centre: the picture starts at 31 and is 15 wide, giving 38.5,
  // the same x as SIZE - 9.5 for the circle.
  if (render::TexturePtr el = element_picture(_element)) canvas.draw_texture_rect(el, Rect2{SIZE - 17, 2, 15, 15});
  else canvas.draw_circle({SIZE - 9.5f, 9.5f}, 5.5f, element_color(_element), true, -1, true);
  draw_text_centred(canvas, std::to_string(_level), {12, 10}, DrawnText{nullptr, 15, Color::white(), 3, {0, 0, 0, 1}});
}

// ---------------------------------------------------------------------------------------------

DropPicture::DropPicture(DropKind kind, std::string path, float visual)
    : Control("DropPicture"), _kind(kind), _path(std::move(path)), _visual(visual) {
  // The control stays 54 x 54 whatever the visual size is, so layout does not depend on a
  // picture's transparent margin.
  set_mouse_filter(ui::MouseFilter::Stop);
  set_size({54, 54});
  set_custom_minimum_size({54, 54});
}

void DropPicture::_draw(render::Canvas& canvas) {
  const Vec2 c{27, 27};
  if (render::TexturePtr tex = render::TextureCache::shared().get(_path)) {
    // The rectangle may reach past the cell. With a visual size of 72 it runs from -9 to 63, which
    // pushes the transparent margin outside and leaves the visible part filling the cell.
    canvas.draw_texture_rect(tex, Rect2{c - Vec2{_visual, _visual} * 0.5f, {_visual, _visual}});
    return;
  }
  // The materials look as they do on every other screen; gear draws nothing here.
  MaterialKind kind = MaterialKind::Unknown;
  switch (_kind) {
    case DropKind::Soul: kind = MaterialKind::Potion; break;
    case DropKind::Gold: kind = MaterialKind::GoldPouch; break;
    case DropKind::Divezi: kind = MaterialKind::Stone; break;
    case DropKind::Torlite: kind = MaterialKind::Ore; break;
    case DropKind::Gear: return;
  }
  MaterialEmblem::draw(canvas, kind, Rect2{c - Vec2{17, 17}, {34, 34}});
}

// ---------------------------------------------------------------------------------------------

void draw_star(render::Canvas& canvas, Vec2 centre, float outer, float inner, Color fill, Color outline) {
  std::vector<Vec2> pts;
  for (int k = 0; k < 10; ++k) {
    const float a = -PI / 2 + k * PI / 5;
    const float r = (k % 2 == 0) ? outer : inner;
    pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
  }
  canvas.draw_colored_polygon(pts, fill);
  canvas.draw_polyline(pts, outline, 1.2f, true, true);
}

MiniStars::MiniStars(int count, bool hard) : Control("MiniStars"), _count(count), _hard(hard) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  // Stars are 20 px wide and 22 px apart. Three stars need 22 * 2 + 20 = 64 px, with centres at
  // 10, 32 and 54, matching the positions used when drawing.
  const Vec2 size{22.0f * (count - 1) + 20, 20};
  set_custom_minimum_size(size);
  set_size(size);
}

void MiniStars::_draw(render::Canvas& canvas) {
  auto& cache = render::TextureCache::shared();
  // A hard stage without the red picture takes the ordinary one, so the drawn red star appears
  // only when neither picture loads.
  render::TexturePtr pic = _hard ? cache.get("assets/ui/star_full_red.png") : nullptr;
  if (!pic) pic = cache.get("assets/ui/star_full.png");
  for (int i = 0; i < _count; ++i) {
    const Vec2 c{10.0f + 22.0f * i, 10};
    if (pic) canvas.draw_texture_rect(pic, Rect2{c - Vec2{10, 10}, {20, 20}});
    else draw_star(canvas, c, 9.5f, 4, _hard ? Color{1.0f, 0.42f, 0.3f, 1} : Color{1.0f, 0.82f, 0.25f, 1},
                   {0.2f, 0.1f, 0.02f, 1});
  }
}

// ---------------------------------------------------------------------------------------------

Capsule::Capsule(bool warning, std::string name) : Control(std::move(name)), _warning(warning) {
  set_mouse_filter(ui::MouseFilter::Ignore);
}

void Capsule::_draw(render::Canvas& canvas) {
  const Rect2 r{{}, size()};
  if (render::TexturePtr art = render::TextureCache::shared().get(ART)) {
    // Scales the art as if it were 46 px tall and turns the screen margins of 34 and 8 px into
    // picture pixels. Art 92 px tall gives k = 0.5 and margins of 68 and 16. The max keeps the
    // divisor at 1 or more.
    const float k = 46.0f / std::max(1, art->height());
    const render::NineSlice margins{34 / k, 8 / k, 34 / k, 8 / k};
    canvas.draw_nine_slice(art, r, Rect2{}, margins, _warning ? Color{1.0f, 0.6f, 0.55f, 1} : Color::white());
    return;
  }
  // A radius of 23 is half of the 46-px height assumed above, so the drawn capsule gets fully
  // round ends at that height.
  auto box = rounded({0.03f, 0.06f, 0.14f, 0.9f}, 23, 2, _warning ? Color{1.0f, 0.45f, 0.4f, 1} : GOLD);
  box->shadow_size = 4;
  box->shadow_color = {0, 0, 0, 0.4f};
  box->draw(canvas, r);
  canvas.draw_rect(Rect2{18, 4, r.size.x - 36, 10}, {1, 1, 1, 0.05f});
}

// ---------------------------------------------------------------------------------------------

BarButton::BarButton(std::string text, Icon icon, std::string name)
    : BaseButton(std::move(name)), _text(std::move(text)), _icon(icon) {
  set_focus_mode(ui::FocusMode::None);
  set_default_cursor_shape(ui::CursorShape::PointingHand);
}

// The redraw is needed because the text's width decides where both the icon and the words are
// placed.
void BarButton::set_text(std::string text) {
  _text = std::move(text);
  queue_redraw();
}

Color BarButton::text_color() const {
  switch (draw_mode()) {
    case ui::DrawMode::Disabled: return {0.6f, 0.6f, 0.65f, 1};
    case ui::DrawMode::Pressed:
    case ui::DrawMode::HoverPressed: return {1.0f, 0.75f, 0.3f, 1};
    case ui::DrawMode::Hover: return Color::white();
    default: return {1.0f, 0.92f, 0.55f, 1};
  }
}

void BarButton::_draw(render::Canvas& canvas) {
  const Rect2 r{{}, size()};
  const ui::DrawMode mode = draw_mode();
  if (mode == ui::DrawMode::Hover || mode == ui::DrawMode::Pressed || mode == ui::DrawMode::HoverPressed)
    rounded({GOLD.r, GOLD.g, GOLD.b, 0.16f}, 20, 0, GOLD)->draw(canvas, Rect2{2, 5, r.size.x - 4, r.size.y - 10});
  const Color col = text_color();
  const DrawnText look{services::UIFonts::button(), 18, col, 3, {0.05f, 0.04f, 0.02f, 1}};
  const float tw = text_width(_text, look);
  const float iw = _icon == Icon::None ? 0 : 18 + 7;
  // Centres icon and text as one group. In a button 200 px wide with a 75-px text and an icon slot
  // of 18 + 7 = 25, x0 is 50, the icon's centre is at 59 and the text's at 112.5.
  const float x0 = (r.size.x - tw - iw) * 0.5f;
  const Vec2 ic{x0 + 9, r.size.y * 0.5f};
  if (_icon == Icon::Repeat) {
    // The arc leaves a gap of 0.7 radians on the right side, and the arrowhead sits at the arc's
    // starting end, angle 0.3. Changing that angle means changing the tip's as well.
    canvas.draw_arc(ic, 7, 0.3f, 2 * PI - 0.4f, 20, col, 2.2f, true);
    const Vec2 tip = ic + Vec2{std::cos(0.3f), std::sin(0.3f)} * 7.0f;
    const Vec2 head[3] = {tip + Vec2{-4, -1}, tip + Vec2{3, -3}, tip + Vec2{1, 4}};
    canvas.draw_colored_polygon(head, col);
  } else if (_icon == Icon::Sweep) {
    for (int k = 0; k < 2; ++k) {
      const float x = ic.x - 6 + k * 6;
      const Vec2 chevron[3] = {{x, ic.y - 6}, {x + 6, ic.y}, {x, ic.y + 6}};
      canvas.draw_polyline(chevron, col, 2.4f, true);
    }
  }
  draw_text_centred(canvas, _text, {x0 + iw + tw * 0.5f, r.size.y * 0.5f}, look);
}

// The points are laid out on a grid of 26 units and scaled by the width alone, so the rectangle
// should be square. A 28-px rectangle gives a scale of about 1.08.
void draw_stamina_bolt(render::Canvas& canvas, Rect2 rect) {
  const Vec2 o = rect.position;
  const float k = rect.size.x / 26.0f;
  const Vec2 bolt[6] = {o + Vec2{15, 1} * k, o + Vec2{5, 15} * k, o + Vec2{12, 15} * k,
                        o + Vec2{9, 25} * k, o + Vec2{21, 9} * k, o + Vec2{14, 9} * k};
  canvas.draw_circle(rect.center(), rect.size.x * 0.5f, {0.1f, 0.35f, 0.2f, 1}, true, -1, true);
  canvas.draw_colored_polygon(bolt, {0.55f, 1.0f, 0.5f, 1});
  canvas.draw_polyline(std::span<const Vec2>(bolt, 6), {0.05f, 0.2f, 0.08f, 1}, 1.2f, true, true);
}

}  // namespace torlune::screens
