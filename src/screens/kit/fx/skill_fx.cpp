/*
 * Turns an effect's kind and a few numbers into a tree node that times itself, and holds the
 * easing and wrapping maths for drawing. `spawn` checks the parent and the quality setting, then
 * hands a node from `make` to the parent. On entering the tree the node fixes its layer, blending
 * and wait from its fields, so these must be set earlier. Each frame then uses up the wait,
 * advances `progress` and asks for a redraw, which `draw_kind` routes to one drawing method.
 */
#include "screens/kit/fx/skill_fx.hpp"

#include <algorithm>
#include <cmath>

#include "services/game_settings.hpp"

namespace torlune::screens::fx {

// An exponent of 1 or more starts slowly, one between 0 and 1 ends slowly, and zero or less stays
// linear. For x = 0.5, c = 2 gives 0.25 and c = 0.5 gives 0.75.
double ease(double x, double c) {
  x = std::clamp(x, 0.0, 1.0);
  if (c >= 1.0) return std::pow(x, c);
  if (c > 0.0) return 1.0 - std::pow(1.0 - x, 1.0 / c);
  return x;
}

// Equal edges become a hard step, which avoids dividing by zero. With a above b the curve falls
// instead of rising.
double smoothstep(double a, double b, double x) {
  const double s = b == a ? (x < a ? 0.0 : 1.0) : std::clamp((x - a) / (b - a), 0.0, 1.0);
  return s * s * (3.0 - 2.0 * s);
}

double frac(double x) { return x - std::floor(x); }

// The result takes the sign of m, unlike `std::fmod`: -1 with m = 4 gives 3.
double fposmod(double x, double m) { return m == 0.0 ? 0.0 : x - m * std::floor(x / m); }

using K = SkillFx::Kind;

bool SkillFx::is_additive(Kind k) {
  return k == K::CRESCENT || k == K::NOTES || k == K::GLOWRINGS || k == K::TORNADO || k == K::STRIP;
}

bool SkillFx::is_behind(Kind k) { return k == K::RING || k == K::BARRIER; }

// Level 1 loses only the first group, level 0 both; levels 2 and 3 drop nothing here.
bool SkillFx::dropped_at(Kind k, int level) {
  switch (k) {
    case K::RISE: case K::SWIRL: case K::CONVERGE: case K::DROPS: case K::SPLASH: case K::NOTES:
    case K::GLOWRINGS:
      return level < 2;
    case K::RING: case K::STREAK: case K::WAVE: case K::CRESCENT: case K::TORNADO: case K::STRIP:
      return level < 1;
    default:
      return false;  // BURST, BEAM, CHAIN (and the dome, never spawned here)
  }
}

int SkillFx::quality() {
  const services::GameSettings* settings = services::GameSettings::instance();
  if (settings == nullptr) return 2;
  const auto v = settings->get_value("skill_fx");
  if (!v.is_number()) return 2;
  // The cast truncates, so 1.9 counts as level 1.
  return static_cast<int>(std::clamp(v.get<double>(), 0.0, 3.0));
}

// Indexed by the enum's value, so the names must keep the order of `Kind`.
const char* SkillFx::kind_name(Kind k) {
  static constexpr const char* NAMES[KIND_COUNT] = {"RING",     "CONVERGE", "BURST",  "BEAM",      "STREAK", "RISE",
                                                    "BARRIER",  "SWIRL",    "DROPS",  "SPLASH",    "WAVE",   "CRESCENT",
                                                    "NOTES",    "GLOWRINGS", "TORNADO", "STRIP",   "CHAIN"};
  return NAMES[static_cast<int>(k)];
}

namespace {
bool gone(const engine::Node* parent) { return parent == nullptr || parent->is_queued_for_deletion(); }
}  // namespace

// The parent owns the node; the returned pointer is only borrowed and dangles once the effect has
// freed itself.
SkillFx* SkillFx::spawn(engine::Node* parent, Kind fx_kind, Vec2 local_pos, Color fx_color, double fx_life,
                        double fx_radius, double fx_delay, Vec2 fx_to_pos) {
  if (gone(parent)) return nullptr;
  if (dropped_at(fx_kind, quality())) return nullptr;
  return parent->add_child(make(fx_kind, local_pos, fx_color, fx_life, fx_radius, fx_delay, fx_to_pos));
}

std::unique_ptr<SkillFx> SkillFx::make(Kind fx_kind, Vec2 local_pos, Color fx_color, double fx_life,
                                       double fx_radius, double fx_delay, Vec2 fx_to_pos) {
  auto node = std::make_unique<SkillFx>();
  node->kind = fx_kind;
  node->color = fx_color;
  node->life = fx_life;
  node->radius = fx_radius;
  node->delay = fx_delay;
  node->to_pos = fx_to_pos;
  node->set_position(local_pos);
  return node;
}

SkillFx::SkillFx() : Node2D("SkillFx") {}

Color SkillFx::_faded(double alpha) const {
  return {color.r, color.g, color.b, static_cast<float>(std::clamp(alpha, 0.0, 1.0))};
}

void SkillFx::_enter_tree() {
  // Entering the tree again must not restart the wait or hide a running effect.
  if (_started) return;
  _started = true;
  if (kind == K::BARRIER && barrier_tex) {
    set_z_as_relative(true);
    set_z_index(PICTURED_DOME_Z);
  } else if (is_behind(kind) || draw_behind) {
    set_z_as_relative(true);
    set_z_index(BEHIND_UNIT_Z);
  } else {
    // An absolute layer keeps the effect on top whatever the parent's own layer is.
    set_z_as_relative(false);
    set_z_index(OVERLAY_Z);
  }
  if (is_additive(kind)) {
    set_blend_mode(render::BlendMode::Add);
    set_texture_filter(render::ItemTextureFilter::Linear);
  } else if (kind == K::BARRIER) {
    // Hard pixels for the dome picture. The other normal kinds sample no picture, so they keep
    // the inherited filter and batch with their neighbours.
    set_texture_filter(render::ItemTextureFilter::Nearest);
  }
  _waiting = delay;
  set_visible(delay <= 0);
}

void SkillFx::_process(double delta) {
  // Runs before the wait, so an effect told to fade while still hidden is freed too.
  if (_fading) {
    _fade_left -= delta;
    const double t = std::clamp(_fade_left / FADE_OUT_SECONDS, 0.0, 1.0);
    set_modulate(modulate().with_alpha(static_cast<float>(_fade_from * t)));
    if (_fade_left <= 0) {
      queue_free();
      return;
    }
  }
  double run = delta;
  if (_waiting > 0) {
    _waiting -= delta;
    if (_waiting > 0) return;
    // With a delay of 0.05 and frames of 0.03, the second frame leaves `_waiting` at -0.01, so
    // 0.01 s already counts towards the life.
    run = -_waiting;  // what is left of this frame after the wait
    _waiting = 0;
    show();
  }
  if (progress < 1.0) {
    // A life of zero or less finishes at once instead of dividing by it.
    progress = life > 0 ? std::min(1.0, progress + run / life) : 1.0;
  }
  queue_redraw();
  // During a fade the countdown above does the freeing, so the picture isn't cut off when its life
  // ends.
  if (progress >= 1.0 && kind != K::BARRIER && !_fading) queue_free();
}

void SkillFx::fade_out_and_free() {
  // A second call would otherwise restart the countdown from the already dimmed alpha.
  if (_fading) return;
  _fading = true;
  _fade_left = FADE_OUT_SECONDS;
  _fade_from = modulate().a;
}

void SkillFx::_draw(render::Canvas& canvas) {
  if (!is_visible()) return;
  draw_kind(canvas);
}

// Doesn't check visibility, so a direct call draws even a node that is still waiting.
void SkillFx::draw_kind(render::Canvas& c) const {
  switch (kind) {
    case K::RING: _draw_ring(c); break;
    case K::CONVERGE: _draw_converge(c); break;
    case K::BURST: _draw_burst(c); break;
    case K::BEAM: _draw_beam(c); break;
    case K::STREAK: _draw_streak(c); break;
    case K::RISE: _draw_rise(c); break;
    case K::BARRIER: _draw_barrier(c); break;
    case K::SWIRL: _draw_swirl(c); break;
    case K::DROPS: _draw_drops(c); break;
    case K::SPLASH: _draw_splash(c); break;
    case K::WAVE: _draw_wave(c); break;
    case K::CRESCENT: _draw_crescent(c); break;
    case K::NOTES: _draw_notes(c); break;
    case K::GLOWRINGS: _draw_glowrings(c); break;
    case K::TORNADO: _draw_tornado(c); break;
    case K::STRIP: _draw_strip(c); break;
    case K::CHAIN: _draw_chain(c); break;
  }
}

}  // namespace torlune::screens::fx
