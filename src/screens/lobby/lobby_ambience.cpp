/*
 * Keeps pools of small moving records and paints them on layers over the town, under a tint taken
 * from the clock. `setup` builds the layers, the pools and the leaves, and must run before the
 * first frame because `_process` asks those layers to redraw. Each frame `_process` re-reads the
 * settings and steps the records, and about once a second it refreshes the tint. The layers call
 * back into `_draw_life` and `_draw_glow`, which only read that state. Record positions are
 * fractions of `_view` and become pixels when painted.
 */
#include "screens/lobby/lobby_ambience.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "render/cpu_particles_2d.hpp"
#include "render/material.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "screens/lobby/town_view.hpp"
#include "services/game_settings.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float PI = 3.14159265f;
constexpr float DEG = PI / 180;

// A full-size layer whose drawing is its owner's.
class DrawnLayer : public ui::Control {
 public:
  // Ignores the mouse so that a layer covering the whole view does not take clicks meant for the
  // town below.
  DrawnLayer(std::string name, std::function<void(render::Canvas&)> draw) : Control(std::move(name)), _paint(std::move(draw)) {
    set_mouse_filter(ui::MouseFilter::Ignore);
  }

 protected:
  void _draw(render::Canvas& canvas) override { _paint(canvas); }

 private:
  std::function<void(render::Canvas&)> _paint;
};

// The alpha reaches 0 at the rim, so the square the glow is drawn in shows no edge.
render::TexturePtr warm_glow() {
  return lobby_draw::radial("lobby/amb_warm", 128,
                            {{0.0f, {1.0f, 0.95f, 0.78f, 0.9f}}, {0.4f, {1.0f, 0.72f, 0.3f, 0.3f}}, {1.0f, {1.0f, 0.6f, 0.2f, 0}}});
}
render::TexturePtr cold_glow() {
  return lobby_draw::radial("lobby/amb_cold", 128,
                            {{0.0f, {0.9f, 0.96f, 1.0f, 0.95f}}, {0.4f, {0.55f, 0.8f, 1.0f, 0.35f}}, {1.0f, {0.4f, 0.7f, 1.0f, 0}}});
}

// Without a settings service the level is 2. The clamp in `level` matters because the result
// indexes the four-entry count tables such as `DUST_N`.
int setting(const char* key) {
  auto* s = services::GameSettings::instance();
  return LobbyAmbience::level(s ? s->get_int(key) : 2);
}

// Centres a square of side 2r on c. The clamp lets callers add up night and pulse terms without
// keeping the sum below 1.
void disc(render::Canvas& canvas, const render::TexturePtr& tex, Vec2 c, float r, float alpha) {
  canvas.draw_texture_rect(tex, {c - Vec2{r, r}, {2 * r, 2 * r}}, false, Color{1, 1, 1, std::clamp(alpha, 0.0f, 1.0f)});
}

}  // namespace

double LobbyAmbience::hour_at(double unix_seconds) {
  // The second `fmod` keeps times before 1970 in range: -720 gives -720, then 2160, which is hour
  // 18. A time of 4320 leaves 1440, which is hour 12. The result stays below 24.
  const double in_day = std::fmod(std::fmod(unix_seconds, DAY_REAL_SECONDS) + DAY_REAL_SECONDS, DAY_REAL_SECONDS);
  return in_day / DAY_REAL_SECONDS * 24.0;
}

double LobbyAmbience::game_hour() {
  // The test is `>= 0` because 0 is a valid override, midnight.
  if (hour_override >= 0) return hour_override;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return hour_at(std::chrono::duration<double>(now).count());
}

Color LobbyAmbience::tint_at(double hour) {
  for (size_t i = 0; i + 1 < TINTS.size(); ++i) {
    const TintKey& a = TINTS[i];
    const TintKey& b = TINTS[i + 1];
    // An hour on a shared key matches the earlier pair with weight 1, which gives the same colour
    // as the later pair with weight 0. The first and last keys hold equal tints, so midnight
    // passes without a jump.
    if (a.hour <= hour && hour <= b.hour) {
      const double x = (hour - a.hour) / (b.hour - a.hour);
      // Smoothstep flattens the change near each key. Hour 5.375 lies a quarter of the way from
      // 5.0 to 6.5, so x = 0.25 and w = 0.1875 - 0.03125 = 0.156.
      const float w = float(3 * x * x - 2 * x * x * x);
      return a.tint.lerp(b.tint, w);
    }
  }
  return {1, 1, 1, 1};
}

// The clamp comes before the factor 2.6. White sums to 3 and gives 0; the midnight tint sums to
// 1.94 and gives about 0.28 x 2.6 = 0.73, the highest value the key frames reach. The glow
// formulas are balanced for that range.
float LobbyAmbience::night_of(Color c) { return std::clamp(1.0f - (c.r + c.g + c.b) / 2.7f, 0.0f, 1.0f) * 2.6f; }

const render::ShaderPtr& LobbyAmbience::sway_shader() {
  // The weight w is 1 at the top edge, fades to 0 at 55% of the height, and grows again from 78%
  // to 0.8 at the bottom. The band between stays still, and the sideways shift is at most 0.0033
  // of the picture's width.
  static const render::ShaderPtr shader = render::Shader::create(R"(
void fragment() {
  float w = max(1.0 - smoothstep(0.0, 0.55, UV.y), 0.8 * smoothstep(0.78, 1.0, UV.y));
  float sway = sin(1.3 * TIME + 7.0 * UV.x + 5.0 * UV.y) + 0.5 * sin(2.3 * TIME + 13.0 * UV.x);
  vec2 at = vec2(UV.x + 0.0022 * sway * w, UV.y + 0.0009 * sin(1.7 * TIME + 9.0 * UV.x) * w);
  COLOR = texture(TEXTURE, at) * VERTEX_COLOR;
}
)", {}, "lobby/front_sway");
  return shader;
}

LobbyAmbience::LobbyAmbience() : Control("LobbyAmbience"), _rng(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())) {
  set_mouse_filter(ui::MouseFilter::Ignore);
}

// Start, drift and rise are fractions of the view relative to `MOTE_ORIGIN`; size is in pixels and
// period in seconds.
LobbyAmbience::Mote LobbyAmbience::_fresh_mote() {
  Mote m;
  m.start = {float(_rng.randf_range(-0.055, 0.055)), float(_rng.randf_range(0, 0.1))};
  m.drift = float(_rng.randf_range(-0.03, 0.03));
  m.rise = float(_rng.randf_range(0.04, 0.09));
  m.size = float(_rng.randf_range(1.1, 2.6));
  m.period = float(_rng.randf_range(2.8, 5.5));
  m.life = 0;
  m.phase = float(_rng.randf_range(0, 2 * PI));
  return m;
}

Vec2 LobbyAmbience::_fall_point() {
  // Both waterfalls are equally likely whatever their area, so the smaller one sparkles more
  // densely.
  const engine::Rect2& f = FALLS[_rng.randf() < 0.5 ? 0 : 1];
  return {f.position.x + float(_rng.randf()) * f.size.x, f.position.y + float(_rng.randf()) * f.size.y};
}

// Call it once, after this node has its parent: the view size comes from the parent, and without a
// sized one the default 1152 x 648 stays. A second call would add another set of layers and
// records.
void LobbyAmbience::setup(ui::Control* front) {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  if (auto* p = dynamic_cast<ui::Control*>(get_parent()); p && p->size().x > 0 && p->size().y > 0) _view = p->size();
  set_size(_view);
  // Creation order is paint order: the multiplied tint must follow life and glow to darken them,
  // and the leaves come after it to keep their own colours.
  _life_layer = make_child<DrawnLayer>("Life", [this](render::Canvas& c) { _draw_life(c); });
  _glow = make_child<DrawnLayer>("Glow", [this](render::Canvas& c) { _draw_glow(c); });
  _glow->set_blend_mode(render::BlendMode::Add);
  _tint_layer = make_child<DrawnLayer>("Tint", [this](render::Canvas& c) { c.draw_rect({{0, 0}, _view}, _tint); });
  _tint_layer->set_blend_mode(render::BlendMode::Multiply);
  for (ui::Control* layer : {_life_layer, _glow, _tint_layer}) layer->set_size(_view);

  auto* leaves = make_child<render::CPUParticles2D>("Leaves");
  leaves->set_amount(LEAVES);
  leaves->lifetime = 9;
  // Simulates one full lifetime ahead, so leaves are already in the air when the lobby appears.
  leaves->preprocess = 9;
  leaves->emission_shape = render::EmissionShape::Box;
  leaves->emission_rect_extents = {0.07f * _view.x, 10};
  leaves->direction = {-0.6f, 1};
  leaves->spread = 18;
  leaves->initial_velocity_min = 16;
  leaves->initial_velocity_max = 28;
  leaves->gravity = {-4, 6};
  leaves->angular_velocity_min = -80;
  leaves->angular_velocity_max = 80;
  leaves->scale_amount_min = 2.6f;
  leaves->scale_amount_max = 4.2f;
  leaves->color = {0.55f, 0.8f, 0.3f, 1};
  // With a lifetime of 9 s, a leaf fades in over the first 0.9 s and out from 7.65 s.
  leaves->color_ramp = {{0.0f, {1, 1, 1, 0}}, {0.1f, {1, 1, 1, 0.95f}}, {0.85f, {1.1f, 1.05f, 0.8f, 0.8f}}, {1.0f, {1, 1, 1, 0}}};
  leaves->set_position({0.94f * _view.x, 0.06f * _view.y});
  _leaves = leaves;

  // The sway is applied only when the foreground picture loads; `front` may be null.
  if (front && render::TextureCache::shared().get(TownFront::FRONT)) front->set_material(render::Material::create(sway_shader()));

  // The pools are filled for level 3, and the draw methods take the first N records for the
  // current level. A setting can thus change at any time without rebuilding, as long as no table
  // entry exceeds the one at index 3.
  for (int i = 0; i < BUTTERFLY_N[3]; ++i) {
    _butterflies.push_back({{float(_rng.randf_range(0.2, 0.8)), float(_rng.randf_range(0.5, 0.8))},
                            float(_rng.randf_range(0, 2 * PI)), float(_rng.randf_range(0.02, 0.04)),
                            float(_rng.randf_range(0, 2 * PI)), int(_rng.randi_range(0, 2))});
  }
  for (int i = 0; i < DUST_N[3]; ++i) {
    _dust.push_back({{float(_rng.randf()), float(_rng.randf())},
                     {float(_rng.randf_range(0.004, 0.012)), float(_rng.randf_range(-0.012, -0.004))},
                     float(_rng.randf_range(1.0, 2.4)), float(_rng.randf_range(0, 2 * PI))});
  }
  // The random life staggers the flashes. It may exceed the period, in which case the next
  // `_process` restarts the sparkle.
  for (int i = 0; i < SPARKLE_N[3]; ++i) _sparkles.push_back({_fall_point(), float(_rng.randf_range(0, 3)), float(_rng.randf_range(1.6, 3.4))});
  for (int i = 0; i < MOTE_N[3]; ++i) {
    Mote m = _fresh_mote();
    // A random age replaces the zero from `_fresh_mote`, so the motes do not all start together.
    m.life = float(_rng.randf()) * m.period;
    _motes.push_back(m);
  }
  _read_settings();
  _apply_tint();
}

// Glow is not redrawn here; it picks up the new `_night` at its next regular repaint.
void LobbyAmbience::_apply_tint() {
  _tint = tint_at(game_hour());
  _night = night_of(_tint);
  if (_tint_layer) _tint_layer->queue_redraw();
}

void LobbyAmbience::_read_settings() {
  _env = setting("env_fx");
  _light = setting("light_fx");
  // The glow layer holds both lamps and beams (`light_fx`) and dust, motes and sparkles
  // (`env_fx`), so it hides only when both are 0.
  _lights = _light > 0 || _env > 0;
  _life = _env > 0;
  if (_glow) _glow->set_visible(_lights);
  if (_life_layer) _life_layer->set_visible(_life);
  if (_leaves) {
    _leaves->set_visible(_life);
    _leaves->set_emitting(_life);
  }
}

void LobbyAmbience::_launch_flock() {
  const float y = float(_rng.randf_range(0.1, 0.22));
  const int n = int(_rng.randi_range(3, 5));
  const float speed = float(_rng.randf_range(0.035, 0.05));
  for (int i = 0; i < n; ++i) {
    // One shared speed keeps the flock's shape. Each bird starts 0.025 further left and odd ones
    // sit lower: bird 1 is at y + 0.008, bird 2 at y - 0.008.
    _birds.push_back({-0.04f - 0.025f * float(i), y + 0.012f * float(i % 2) - 0.004f * float(i), speed, float(_rng.randf_range(0, 2 * PI))});
  }
}

void LobbyAmbience::_process(double delta) {
  const float d = float(delta);
  _t += delta;
  if (_t >= _next_tint) {
    // Flooring skips missed seconds after a long frame: at 7.6 the next refresh is at 8. One real
    // second is 30 game seconds, so the steps are too small to notice.
    _next_tint = std::floor(_t) + 1;
    _apply_tint();
  }
  _read_settings();
  _bird_timer -= delta;
  if (_bird_timer <= 0) {
    // The timer restarts at every level, so raising `env_fx` to 2 waits for the current countdown
    // instead of launching at once.
    _bird_timer = _rng.randf_range(22, 44);
    if (_env >= 2) _launch_flock();
  }
  for (Bird& b : _birds) b.x += b.speed * d;
  std::erase_if(_birds, [](const Bird& b) { return b.x >= 1.15f; });
  for (Butterfly& b : _butterflies) {
    b.heading += float(_rng.randf_range(-2.4, 2.4)) * d;
    const Vec2 next = b.p + Vec2{std::cos(b.heading), 0.6f * std::sin(b.heading)} * (b.speed * d);
    // A step that would leave the meadow box is not taken; the butterfly turns by 126 degrees and
    // tries again next frame.
    if (next.x < 0.12f || next.x > 0.9f || next.y < 0.45f || next.y > 0.86f) b.heading += 0.7f * PI;
    else b.p = next;
    b.flap += 16 * d;
  }
  for (Dust& m : _dust) {
    m.p += m.v * d;
    // Dust drifts only right and up, so just those two edges are checked. It comes back slightly
    // below the bottom edge, out of sight.
    if (m.p.x > 1.02f || m.p.y < -0.02f) m.p = {float(_rng.randf()) * 0.9f, 1 + float(_rng.randf()) * 0.05f};
  }
  for (Sparkle& s : _sparkles) {
    s.life += d;
    if (s.life > s.period) {
      s.p = _fall_point();
      s.life = 0;
    }
  }
  for (Mote& m : _motes) {
    m.life += d;
    if (m.life > m.period) m = _fresh_mote();
  }
  // Records move every frame but the layers repaint every second one, which halves the painting
  // cost: 30 repaints a second at 60 frames.
  if (++_frame % 2 == 0) {
    if (_lights) _glow->queue_redraw();
    if (_life) _life_layer->queue_redraw();
  }
}

void LobbyAmbience::_draw_life(render::Canvas& canvas) {
  const float w = _view.x, h = _view.y, t = float(_t);
  const Color ink{0.12f, 0.12f, 0.16f, 0.85f};
  for (const Bird& b : _birds) {
    const Vec2 c{b.x * w, b.y * h + 3 * std::sin(1.5f * t + b.phase)};
    const float beat = 4 * std::sin(9 * t + b.phase);
    // Only the wing tips beat, by up to 4 pixels; the inner joints and the body stay fixed
    // relative to each other.
    const Vec2 gull[5] = {c + Vec2{-8, -beat}, c + Vec2{-4, -1.5f}, c, c + Vec2{4, -1.5f}, c + Vec2{8, -beat}};
    canvas.draw_polyline(gull, ink, 1.4f, true);
  }
  static constexpr Color HUES[3] = {{1.0f, 0.86f, 0.3f, 0.95f}, {1.0f, 0.6f, 0.8f, 0.95f}, {0.6f, 0.85f, 1.0f, 0.95f}};
  for (int i = 0; i < BUTTERFLY_N[size_t(_env)]; ++i) {
    const Butterfly& b = _butterflies[size_t(i)];
    const Vec2 c{b.p.x * w, b.p.y * h};
    // The half-width runs from 0.8 to 5 pixels, which looks like wings folding. The absolute value
    // makes two beats per sine cycle, about five a second at 16 radians a second.
    const float span = 4.2f * std::fabs(std::sin(b.flap)) + 0.8f;
    const Color col = HUES[b.hue];
    const Vec2 left[3] = {c, c + Vec2{-span, -3}, c + Vec2{-span, 2}};
    const Vec2 right[3] = {c, c + Vec2{span, -3}, c + Vec2{span, 2}};
    canvas.draw_colored_polygon(left, col);
    canvas.draw_colored_polygon(right, col);
    canvas.draw_line(c + Vec2{0, -1.5f}, c + Vec2{0, 1.5f}, ink, 1);
  }
}

void LobbyAmbience::_draw_glow(render::Canvas& canvas) {
  const float w = _view.x, h = _view.y, t = float(_t);
  // Fades the sun rays and dims the dust at night; it is about 0.27 at midnight.
  const float day = 1 - _night;
  const auto warm = warm_glow();
  const auto cold = cold_glow();
  auto at = [&](Vec2 f) { return Vec2{f.x * w, f.y * h}; };
  // A triangle with its tip at `from`; `half` is half the opening angle. The colour blends from c0
  // at the tip to c1 at the far corners.
  auto fan = [&](Vec2 from, float angle, float half, float length, Color c0, Color c1) {
    const Vec2 a = from + Vec2{std::cos(angle - half), std::sin(angle - half)} * length;
    const Vec2 b = from + Vec2{std::cos(angle + half), std::sin(angle + half)} * length;
    const Vec2 pts[3] = {from, a, b};
    const Color cols[3] = {c0, c1, c1};
    canvas.draw_polygon(pts, cols);
  };
  if (_light >= 2) {
    const float diag = std::sqrt(w * w + h * h);
    for (int i = 0; i < 4; ++i) {
      // Later rays are fainter but wider: the first points 22 degrees down with a half-angle of 3,
      // the fourth 55 degrees with 5.4.
      const float alpha = (0.07f - 0.01f * float(i)) * (0.6f + 0.4f * std::sin(0.4f * t + 1.7f * float(i))) * day;
      const Color c{1, 0.97f, 0.85f, alpha};
      fan(at(SUN_ORIGIN), (22 + 11 * float(i)) * DEG, (3 + 0.8f * float(i)) * DEG, 0.9f * diag, c, c.with_alpha(alpha * 0.2f));
    }
  }
  for (int i = 0; i < DUST_N[size_t(_env)]; ++i) {
    const Dust& m = _dust[size_t(i)];
    const float a = (0.35f + 0.35f * std::sin(1.3f * t + m.phase)) * (0.4f + 0.6f * day);
    canvas.draw_circle(at(m.p) + Vec2{6 * std::sin(0.7f * t + m.phase), 0}, m.size, {1, 0.9f, 0.55f, a}, true, -1, true);
  }
  for (int i = 0; i < MOTE_N[size_t(_env)]; ++i) {
    const Mote& m = _motes[size_t(i)];
    const float age = m.life / m.period;
    const Vec2 p = at(MOTE_ORIGIN + m.start + Vec2{m.drift * age, -m.rise * age});
    // The first sine brings a mote in and out over its life, so the jump to a new start when it
    // expires is invisible.
    const float bright = std::sin(PI * age) * (0.65f + 0.35f * std::sin(7 * t + m.phase)) * (0.8f + 0.4f * _night);
    if (bright < 0.04f) continue;
    disc(canvas, cold, p, 4 + 1.6f * m.size, std::min(1.0f, 1.1f * bright));
  }
  for (int i = 0; i < SPARKLE_N[size_t(_env)]; ++i) {
    const Sparkle& s = _sparkles[size_t(i)];
    // Cubing narrows the flash: a quarter into its life the sine is 0.71 but the flash 0.35. The
    // cross below needs more than 0.3, so it shows from about 23% to 77% of the life.
    const float flash = std::pow(std::max(0.0f, std::sin(PI * s.life / s.period)), 3.0f);
    if (flash < 0.04f) continue;
    const Vec2 p = at(s.p);
    canvas.draw_circle(p, 1.6f + 1.2f * flash, {0.75f, 0.9f, 1, 0.85f * flash}, true, -1, true);
    if (flash > 0.3f) {
      canvas.draw_line(p - Vec2{3.5f, 0}, p + Vec2{3.5f, 0}, {1, 1, 1, 0.5f * flash}, 1);
      canvas.draw_line(p - Vec2{0, 3.5f}, p + Vec2{0, 3.5f}, {1, 1, 1, 0.5f * flash}, 1);
    }
  }
  const float pulse = 0.5f + 0.5f * std::sin(1.4f * t);
  if (_light >= 1) {
    for (size_t i = 0; i < LAMPS.size(); ++i) {
      const float fi = float(i);
      // The product of two unrelated sines keeps the flicker irregular, between 0.7 and 1, and the
      // index puts the lamps out of step.
      const float flicker = 0.85f + 0.15f * std::sin(7 * t + 2 * fi) * std::sin(3.1f * t + fi);
      // At noon the radius is 24 and the alpha 0.22; at midnight, with night 0.73, they are about
      // 62 and 0.73 before flicker.
      disc(canvas, warm, at(LAMPS[i]), 24 + 52 * _night, (0.22f + 0.7f * _night) * flicker);
    }
    disc(canvas, cold, at(CRYSTAL_CENTRE), (60 + 24 * pulse + 40 * _night) * 1.25f, (0.16f + 0.07f * pulse + 0.2f * _night) * CRYSTAL_GLOW);
  }
  if (_light >= 2) {
    for (const Vec2& b : BANNERS) disc(canvas, cold, at(b), 56 + 8 * pulse + 14 * _night, (0.6f + 0.1f * pulse + 0.2f * _night) * BANNER_HALO);
    // Seven beams fan out on the right from -40 to 50 degrees, and the left side mirrors them with
    // PI - angle. The side also shifts the sine phases, so the halves do not waver in step.
    for (int side = -1; side <= 1; side += 2) {
      const float s = float(side);
      for (int i = 0; i < 7; ++i) {
        const float fi = float(i);
        const float angle = (-40 + 15 * fi) * DEG;
        const float length = w * (0.16f + 0.015f * fi) * (0.9f + 0.15f * std::sin(0.9f * t + 1.3f * fi + s));
        const float alpha = (0.26f + 0.14f * _night) * BEAM_LIGHT * (0.65f + 0.2f * std::sin(1.1f * t + 1.9f * fi + 0.8f * s));
        const float dir = side > 0 ? angle : PI - angle;
        fan(at(CRYSTAL_TIP), dir, (3.4f + 0.6f * fi) * DEG, length, {0.75f, 0.9f, 1, alpha}, {0.75f, 0.9f, 1, 0});
      }
    }
  }
}

}  // namespace torlune::screens
