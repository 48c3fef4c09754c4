/*
 * Builds a stack of layers once and then moves them each frame by one common shift, scaled by
 * depth. _build fills the lists of layers, bobs, glows and mists with plain node pointers and
 * their rest values; _input records the last pointer motion; _process turns both into positions
 * and opacities. make_piece and make_front_strip add nodes owned by the caller to the same layer
 * list. Both measure in _v, which _build takes from the parent area, so they belong after _ready.
 */
#include "screens/start/start_parallax.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/input_event.hpp"
#include "render/canvas_layer.hpp"
#include "screens/start/rift_lightning.hpp"
#include "screens/start/title_art.hpp"
#include "screens/start/title_stand_in.hpp"
#include "ui/gradient_rect.hpp"
#include "ui/texture_rect.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Rect2;
using engine::Vec2;

namespace {

// One flag for all instances; pointer_target reads it each time, so a change takes effect on the
// next frame.
bool g_touch_screen = false;

// Six warm light triangles from the sun point, drawn additively, each with its own opacity.
class SunRays : public ui::Control {
 public:
  // Holds a plain pointer to the landscape that is also its parent, and reads the screen size and
  // ray opacities from it while drawing.
  explicit SunRays(const StartParallax* owner) : Control("SunRays"), _owner(owner) {
    set_mouse_filter(ui::MouseFilter::Ignore);
    set_blend_mode(render::BlendMode::Add);
  }
  std::string_view type_name() const override { return "SunRays"; }

 protected:
  void _draw(render::Canvas& canvas) override {
    const Vec2 v = _owner->visible();
    const Vec2 o{StartParallax::SUN.x * v.x, StartParallax::SUN.y * v.y};
    for (int i = 0; i < 6; ++i) {
      // The rays fan out from 18° for i = 0 to 65.5° for i = 5, which is down and to the right
      // because y grows downwards. The half-width h cycles through 2.6°, 4.0° and 5.4°.
      const double a = (18.0 + 9.5 * i) * std::numbers::pi / 180.0;
      const double h = (2.6 + 1.4 * (i % 3)) * std::numbers::pi / 180.0;
      const float len = v.length() * (0.85f + 0.12f * float(i % 2));
      const Vec2 p[3] = {o, o + Vec2{float(std::cos(a - h)), float(std::sin(a - h))} * len,
                         o + Vec2{float(std::cos(a + h)), float(std::sin(a + h))} * len};
      // The base falls from 0.17 for the first ray to 0.11 for the sixth, before the slow change
      // of ray_opacity is applied. The two outer corners get alpha 0, so each ray fades out along
      // its length.
      const float alpha = (0.17f - 0.012f * float(i)) * _owner->ray_opacity(i);
      const Color warm{1.0f, 0.95f, 0.75f, alpha};
      const Color cols[3] = {warm, warm.with_alpha(0), warm.with_alpha(0)};
      canvas.draw_polygon(p, cols);
    }
  }

 private:
  const StartParallax* _owner;
};

// Expand and Scale together let the picture fill whatever size the caller sets, without keeping
// its proportions. Callers therefore have to set a size that suits the picture.
std::unique_ptr<ui::TextureRect> stretched(render::TexturePtr texture, const std::string& name) {
  auto rect = std::make_unique<ui::TextureRect>(std::move(texture), name);
  rect->set_expand(true);
  rect->set_stretch_mode(ui::StretchMode::Scale);
  rect->set_mouse_filter(ui::MouseFilter::Ignore);
  rect->set_texture_filter(render::ItemTextureFilter::Linear);
  return rect;
}

}  // namespace

void StartParallax::set_touch_screen(bool touch) { g_touch_screen = touch; }
bool StartParallax::touch_screen() { return g_touch_screen; }

StartParallax::StartParallax() : Control("StartParallax") {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
}

void StartParallax::_ready() {
  // Guards against a second set of children and list entries if _ready runs again.
  if (!_built) _build();
}

ui::Control* StartParallax::_layer(float depth, std::string name) {
  auto* layer = make_child<ui::Control>(std::move(name));
  layer->set_mouse_filter(ui::MouseFilter::Ignore);
  const Vec2 rest = _v * -0.03f;
  layer->set_position(rest);
  layer->set_size(_v * OVERSCAN);
  _layers.push_back({layer, rest, depth});
  return layer;
}

ui::Control* StartParallax::_picture(ui::Control* parent, const std::string& file, Vec2 size) {
  auto texture = TitleArt::picture(file);
  if (!texture) return nullptr;
  auto* pic = parent->add_child(stretched(std::move(texture), file));
  pic->set_size(size);
  return pic;
}

void StartParallax::_add_glow(ui::Control* parent, Vec2 centre, float radius, Color inner, Color outer, float base,
                              float swing, float speed, float phase, const std::string& key) {
  auto* glow = parent->make_child<ui::GradientRect>(
      ui::GradientRect::Kind::Radial, std::vector<render::GradientStop>{{0.0f, inner}, {1.0f, outer}}, "Glow");
  glow->set_blend_mode(render::BlendMode::Add);
  glow->set_position(centre - Vec2{radius, radius});
  glow->set_size({2 * radius, 2 * radius});
  // Same formula as in _process at time 0, so the glow does not jump on the first frame.
  glow->set_modulate({1, 1, 1, base + swing * std::sin(phase)});
  _glows.push_back({glow, base, swing, speed, phase});
}

void StartParallax::_add_mist(ui::Control* parent, float y, float height, float alpha, float phase) {
  const Color mist{0.92f, 0.96f, 1.0f, 1};
  // The band is placed in fractions of the parent's size, so the parent must be sized before this
  // call, as _layer does.
  const Vec2 area = parent->size();
  auto* band = parent->make_child<ui::GradientRect>(
      ui::GradientRect::Kind::Vertical,
      std::vector<render::GradientStop>{{0.0f, mist.with_alpha(0)}, {0.5f, mist.with_alpha(1)}, {1.0f, mist.with_alpha(0)}},
      "Mist");
  band->set_modulate({1, 1, 1, alpha});
  // The band is 1.25 areas wide and rests at -0.15625 of the width. Drifting by 0.05 either way,
  // its left edge stays at or below -0.106 and its right edge at or above 1.043, so its ends stay
  // outside the area.
  const float rest_x = -0.125f * 1.25f * area.x;
  band->set_position({rest_x, y * area.y});
  band->set_size({1.25f * area.x, height * area.y});
  _mists.push_back({band, rest_x, 0.05f * area.x, 0.12f + 0.02f * phase, phase});
}

// Shared by the Front layer and the strip of make_front_strip: both copies need the same content
// at the same size to line up.
void StartParallax::_fill_foreground(ui::Control* parent) {
  if (!_picture(parent, "e_front.png", _v * OVERSCAN)) {
    auto* drawn = parent->make_child<TitleStandIn>(TitleStandIn::Kind::Front);
    drawn->set_size(_v * OVERSCAN);
  }
}

void StartParallax::_build() {
  _built = true;
  const Vec2 area = parent_area_size();
  // An area without size falls back to BASE_SIZE, which also keeps the divisions by _v in
  // pointer_target away from zero.
  _v = (area.x > 0 && area.y > 0) ? area : BASE_SIZE;
  const float u = unit();
  const Vec2 layer_size = _v * OVERSCAN;
  auto stand_in = [&](ui::Control* parent, TitleStandIn::Kind kind) {
    auto* drawn = parent->make_child<TitleStandIn>(kind);
    drawn->set_size(layer_size);
    return drawn;
  };
  // These stay null where a picture was found; the cover step below works just on the drawn
  // pieces.
  TitleStandIn* drawn_sky = nullptr;
  TitleStandIn* drawn_far = nullptr;
  TitleStandIn* drawn_ground = nullptr;

  _sky = _layer(0.04f, "Sky");
  if (!_picture(_sky, "a_sky.png", layer_size)) drawn_sky = stand_in(_sky, TitleStandIn::Kind::Sky);
  // Glow and lightning both take RIFT_CORE as a fraction of the same layer size, so they share one
  // centre.
  _add_glow(_sky, layer_size * RIFT_CORE, 0.36f * layer_size.x, {0.86f, 0.72f, 1.0f, 0.55f}, {0.5f, 0.2f, 0.9f, 0},
            0.5f, 0.25f, 0.9f, 0.0f, "title/rift_glow");
  rift_lightning = _sky->make_child<RiftLightning>();
  rift_lightning->core_fraction = RIFT_CORE;
  rift_lightning->set_size(layer_size);
  _add_glow(_sky, layer_size * SUN, 0.34f * layer_size.x, {1.0f, 0.93f, 0.7f, 0.75f}, {1.0f, 0.85f, 0.5f, 0}, 0.7f,
            0.2f, 0.4f, 1.0f, "title/sun_glow");

  auto* far = _layer(0.1f, "Far");
  if (!_picture(far, "b_far.png", layer_size)) drawn_far = stand_in(far, TitleStandIn::Kind::Far);
  _add_mist(far, 0.545f, 0.1f, 0.28f, 0.0f);
  _add_mist(far, 0.595f, 0.08f, 0.2f, 2.2f);

  for (const Rock& rock : ROCKS) {
    // The layer is registered before the picture is looked up, so a missing rock leaves an empty
    // layer and the layer list keeps its order.
    auto* layer = _layer(rock.depth, rock.file);
    auto texture = TitleArt::picture(std::string(rock.file) + ".png");
    if (!texture) continue;
    const float w = rock.width * u;
    // The height follows the texture's proportions: a 200 x 100 texture at w = 124 gives 62. A
    // texture of height 0 becomes a square, and the lower bound of 1 avoids dividing by a zero
    // width.
    const float h = texture->height() > 0 ? w * float(texture->height()) / float(std::max(1, texture->width())) : w;
    auto* pic = layer->add_child(stretched(texture, "Rock"));
    pic->set_size({w, h});
    // Centred on the screen point at rest; the layer itself rests at -0.03 V.
    const Vec2 centre = Vec2{rock.x * _v.x, rock.y * _v.y} + _v * 0.03f;
    pic->set_position(centre - Vec2{w, h} * 0.5f);
    // Pivot in the middle, so the tilt in _process turns the rock on the spot.
    pic->set_pivot_offset({w * 0.5f, h * 0.5f});
    // rest_y is read back from the node, so this has to come after set_position.
    _bobs.push_back({pic, pic->position().y, rock.bob * u, rock.speed, rock.phase});
  }

  auto* ground = _layer(0.32f, "Ground");
  const bool ground_art = _picture(ground, "d_ground.png", layer_size) != nullptr;
  const bool mid_art = _picture(ground, "d_mid.png", layer_size) != nullptr;
  // One of the two ground pictures is enough to do without the drawn ground.
  if (!ground_art && !mid_art) drawn_ground = stand_in(ground, TitleStandIn::Kind::Ground);

  heroes_layer = _layer(0.42f, "Heroes");
  _front = _layer(1.0f, "Front");
  _fill_foreground(_front);

  // A drawn piece need not draw what the opaque drawn piece in front of it hides; the line moves
  // by as much as the two layers can shift against each other.
  auto cover = [&](TitleStandIn* back, float back_depth, ui::Control* front_layer, float front_depth) {
    auto* front = front_layer ? dynamic_cast<TitleStandIn*>(front_layer->get_child(0)) : nullptr;
    if (!back || !front) return;
    // For sky and far scenery the extra is 0.54 * 0.7 * 36 * 0.06 + 1, about 1.8 pixels; for
    // ground and foreground it is about 10.3.
    back->set_covered_below(TitleStandIn::opaque_below(front->kind()) * layer_size.y +
                            max_relative_shift(back_depth, front_depth));
  };
  cover(drawn_sky, 0.04f, drawn_far ? far : nullptr, 0.1f);
  cover(drawn_far, 0.1f, drawn_ground ? ground : nullptr, 0.32f);
  cover(drawn_ground, 0.32f, _front, 1.0f);

  // Rays and vignette are direct children and not in the layer list, so they stay still while the
  // layers move.
  _rays = make_child<SunRays>(this);
  _rays->set_size(_v);
  _vignette = make_child<ui::GradientRect>(ui::GradientRect::Kind::Radial,
                                            std::vector<render::GradientStop>{{0.0f, {0.02f, 0.03f, 0.1f, 0}},
                                                                              {0.62f, {0.02f, 0.03f, 0.1f, 0}},
                                                                              {1.0f, {0.02f, 0.03f, 0.1f, 0.42f}}},
                                            "Vignette");
  _vignette->set_size(_v);
}

std::unique_ptr<ui::Control> StartParallax::make_piece(render::TexturePtr texture, Rect2 rect, float depth) {
  auto piece = std::make_unique<ui::Control>("Piece");
  piece->set_mouse_filter(ui::MouseFilter::Ignore);
  const Vec2 pos = rect.position * _v, size = rect.size * _v;
  piece->set_position(pos);
  piece->set_size(size);
  if (texture) piece->add_child(stretched(std::move(texture), "Picture"))->set_size(size);
  // Keeps a plain pointer to a node the caller will own, and _process writes to it each frame: the
  // piece must live as long as this scene is processed. Without a texture the piece is empty but
  // still moves.
  _layers.push_back({piece.get(), pos, depth});
  return piece;
}

std::unique_ptr<ui::Control> StartParallax::make_front_strip(Rect2 rect) {
  auto strip = std::make_unique<ui::Control>("FrontStrip");
  strip->set_mouse_filter(ui::MouseFilter::Ignore);
  strip->set_clip_contents(true);
  const Vec2 pos = rect.position * _v, size = rect.size * _v;
  strip->set_position(pos);
  strip->set_size(size);
  // The same foreground, placed so that its part inside the strip matches the layer's.
  auto* inner = strip->make_child<ui::Control>("Inner");
  inner->set_mouse_filter(ui::MouseFilter::Ignore);
  // Strip and inner positions add up to the Front layer's rest. With the strip at y = 518.4 and
  // _v.y = 648, inner sits at -537.84, which gives -19.44 on screen. Depth 1.0 below then keeps
  // both copies moving together.
  inner->set_position(_v * -0.03f - pos);
  inner->set_size(_v * OVERSCAN);
  _fill_foreground(inner);
  _layers.push_back({strip.get(), pos, 1.0f});
  return strip;
}

float StartParallax::max_relative_shift(float depth_a, float depth_b) {
  // The pointer term stays within ±0.5 and the sway within ±0.04, scaled as in _process.
  return (0.5f + 0.04f) * 0.7f * (MOUSE_RANGE * 2.0f) * std::fabs(depth_b - depth_a) + 1.0f;
}

Vec2 StartParallax::sway() const {
  // The axes run at different speeds, about 27 and 33 seconds per turn, so the path does not close
  // after one round.
  return Vec2{float(std::sin(0.23 * _time)), float(std::cos(0.19 * _time))} * 0.04f;
}

float StartParallax::ray_opacity(int i) const { return float(0.55 + 0.45 * std::sin(0.35 * _time + 1.7 * i)); }

Vec2 StartParallax::pointer_target() const {
  // With a touch screen, a resting finger has zero velocity, so the target returns to the centre;
  // a mouse keeps its last position.
  const bool counts = _pointer_seen && (!g_touch_screen || _velocity.length_squared() > 0);
  if (!counts) return {};
  // On a width of 1152, x = 864 gives 0.25; positions outside the screen are held at ±0.5.
  return {std::clamp(_pointer.x / _v.x - 0.5f, -0.5f, 0.5f), std::clamp(_pointer.y / _v.y - 0.5f, -0.5f, 0.5f)};
}

void StartParallax::_input(engine::InputEvent& event) {
  if (auto* motion = event.as<engine::PointerMotionEvent>()) {
    _pointer = motion->pos;
    _velocity = motion->relative;
    _pointer_seen = true;
    _moved_this_frame = true;
  } else if (auto* drag = event.as<engine::TouchDragEvent>()) {
    _pointer = drag->pos;
    _velocity = drag->relative;
    _pointer_seen = true;
    _moved_this_frame = true;
  }
}

void StartParallax::_process(double delta) {
  _time += delta;
  // The velocity counts as zero after a frame of time without pointer motion.
  if (delta > 0) {
    // A frame with delta 0 leaves flag and velocity alone, so motion that arrives during it still
    // counts in the next one.
    if (!_moved_this_frame) _velocity = {};
    _moved_this_frame = false;
  }
  const Vec2 p = pointer_target();
  // Closes 5 % of the gap per frame at 60 frames a second. The cap at 1 makes a frame of a third
  // of a second or longer land on the target instead of passing it.
  _m += (p - _m) * float(std::min(1.0, 3.0 * delta));
  const Vec2 shift = (_m + sway()) * Vec2{1.0f, 0.7f} * (MOUSE_RANGE * 2.0f);
  // Computed from the rest position each time, so no error adds up. With _m.x at 0.5 and no sway,
  // Front moves 18 pixels to the left and Sky 0.72.
  for (const Layer& l : _layers) l.node->set_position(l.rest - shift * l.depth);
  const float t = float(_time);
  for (const Bob& b : _bobs) {
    b.node->set_position({b.node->position().x, b.rest_y + b.amplitude * std::sin(b.speed * t + b.phase)});
    b.node->set_rotation(0.012f * std::sin(0.7f * b.speed * t + b.phase));
  }
  for (const Glow& g : _glows) g.node->set_modulate({1, 1, 1, g.base + g.swing * std::sin(g.speed * t + g.phase)});
  for (const Mist& m : _mists) {
    m.node->set_position({m.rest_x + m.range * std::sin(m.speed * t + m.phase), m.node->position().y});
  }
  // The rays compute their opacity while drawing, so they need a redraw to change. _rays is set in
  // _build, which must have run before this.
  _rays->queue_redraw();
}

}  // namespace torlune::screens
