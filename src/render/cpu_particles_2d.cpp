/*
 * Moves a ring of particle slots forward in time and turns the living ones into one triangle list.
 * advance restarts the emitter on its first call, then hands the scaled time to _step, which ages
 * the particles already out and afterwards fills the slots that fall due in the emission cycle.
 * _spawn draws a particle's random values and _integrate moves it, newborns included. _cycle and
 * _emitted_in_cycle together decide which birth comes next, so code that rewinds one has to
 * consider the other. _draw only reads the pool.
 */
#include "render/cpu_particles_2d.hpp"

#include <algorithm>
#include <cmath>

#include "render/texture.hpp"

namespace torlune::render {

namespace {
Color ramp(const std::vector<GradientStop>& stops, float t) {
  if (stops.empty()) return Color::white();
  if (t <= stops.front().offset) return stops.front().color;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].offset) {
      float span = stops[i].offset - stops[i - 1].offset;
      return stops[i - 1].color.lerp(stops[i].color, span > 0 ? (t - stops[i - 1].offset) / span : 1.0f);
    }
  }
  return stops.back().color;
}
constexpr float DEG = engine::PI / 180.0f;
}  // namespace

float Curve::sample(float t) const {
  if (points.empty()) return 1.0f;
  if (t <= points.front().x) return points.front().y;
  for (size_t i = 1; i < points.size(); ++i) {
    if (t <= points[i].x) {
      float span = points[i].x - points[i - 1].x;
      float k = span > 0 ? (t - points[i - 1].x) / span : 1.0f;
      return points[i - 1].y + (points[i].y - points[i - 1].y) * k;
    }
  }
  return points.back().y;
}

void CPUParticles2D::set_emitting(bool on) {
  if (on && !_emitting && one_shot) {
    // A one-shot emitter fires a new burst.
    _cycle = 0;
    _emitted_in_cycle = 0;
  }
  _emitting = on;
}

void CPUParticles2D::set_amount(int n) {
  // At least one slot stays, since _step divides by the count and wraps _next with it. Living
  // particles are dropped.
  _particles.assign(size_t(std::max(n, 1)), Particle{});
  _next = 0;
  _emitted_in_cycle = 0;
}

int CPUParticles2D::active_count() const {
  return int(std::count_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.active; }));
}

void CPUParticles2D::_ready() {
  // The first step starts the emitter, so settings made after adding the node (seed, pre-run)
  // still apply.
  queue_redraw();
}

void CPUParticles2D::restart() {
  _started = true;
  _rng.seed(seed);
  for (Particle& p : _particles) p = Particle{};
  _time = _cycle = 0;
  _next = 0;
  _emitted_in_cycle = 0;
  _emitting = true;
  if (preprocess > 0) {
    // Pre-run in steps of 1/30 s, as if it had been running.
    double left = preprocess;
    while (left > 1e-9) {
      double dt = std::min(left, 1.0 / 30.0);
      _step(dt);
      left -= dt;
    }
  }
  queue_redraw();
}

// The random values are drawn in a fixed order, so moving, adding or removing a draw changes the
// picture a seed gives.
void CPUParticles2D::_spawn(Particle& p) {
  p = Particle{};
  p.active = true;
  p.lifetime = std::max(lifetime * (1.0f - randomness * _rand()), 1e-3f);
  Vec2 offset;
  switch (emission_shape) {
    case EmissionShape::Point: break;
    case EmissionShape::Sphere: {
      // The square root spreads points evenly over the disc: a draw of 0.25 lands at half the
      // radius, which encloses a quarter of the area.
      float a = _rand() * engine::TAU, r = std::sqrt(_rand()) * emission_sphere_radius;
      offset = Vec2::from_angle(a) * r;
      break;
    }
    case EmissionShape::SphereSurface: offset = Vec2::from_angle(_rand() * engine::TAU) * emission_sphere_radius; break;
    case EmissionShape::Box:
      offset = {_range(-emission_rect_extents.x, emission_rect_extents.x),
                _range(-emission_rect_extents.y, emission_rect_extents.y)};
      break;
  }
  float base = direction.length_squared() > 0 ? direction.angle() : 0.0f;
  float a = base + _range(-spread, spread) * DEG;
  Vec2 vel = Vec2::from_angle(a) * _range(initial_velocity_min, initial_velocity_max);
  p.angular_velocity = _range(angular_velocity_min, angular_velocity_max) * DEG;
  p.rotation = _range(angle_min, angle_max) * DEG;
  p.damping = _range(damping_min, damping_max);
  p.scale = _range(scale_amount_min, scale_amount_max);
  p.hue_rand = _rand();
  if (local_coords || !is_inside_tree()) {
    p.position = offset;
    p.velocity = vel;
  } else {
    Transform2D g = get_global_transform();
    p.position = g.xform(offset);
    p.velocity = g.basis_xform(vel);
  }
  p.color = color * ramp(color_ramp, 0);
}

void CPUParticles2D::_integrate(Particle& p, double dt) {
  p.age += float(dt);
  if (p.age >= p.lifetime) {
    p.active = false;
    return;
  }
  p.velocity += gravity * float(dt);
  if (p.damping > 0) {
    float speed = p.velocity.length();
    // Damping takes off speed without turning the particle: 100 with damping 30 over 0.5 s becomes
    // 85, and the floor of 0 keeps it from going backwards.
    float slower = std::max(speed - p.damping * float(dt), 0.0f);
    p.velocity = speed > 0 ? p.velocity * (slower / speed) : p.velocity;
  }
  p.position += p.velocity * float(dt);
  p.rotation += p.angular_velocity * float(dt);
  p.color = color * ramp(color_ramp, p.age / p.lifetime);
}

void CPUParticles2D::_step(double dt) {
  const int n = int(_particles.size());
  // Particles already out move first; the ones born during this step then live the part of the
  // step after their birth.
  for (Particle& p : _particles)
    if (p.active) _integrate(p, dt);
  // Emission: `n` particles per lifetime; explosiveness pulls them to the cycle's start.
  if (_emitting) {
    // A zero lifetime would never use up the time in the loop below, so the cycle has a minimum
    // length.
    double cycle_len = std::max<double>(lifetime, 1e-3);
    double spread_len = cycle_len * (1.0 - std::clamp<double>(explosiveness, 0, 1));
    double end = _cycle + dt;  // the end of this step, in the current cycle's time
    if (!one_shot && end > 2 * cycle_len) {
      // A long jump (a fast-forwarded headless run): only the last whole cycle can still be alive.
      end = std::fmod(end, cycle_len) + cycle_len;
      // With a cycle of 1 s, an end of 5.3 becomes 1.3: one whole cycle is emitted, then the first
      // 0.3 s of the next.
      _emitted_in_cycle = 0;
    }
    while (true) {
      // Eight particles over 1 s are due 0.125 s apart; explosiveness 0.5 halves the gap, and 1
      // makes them all due at 0.
      double due = spread_len <= 0 ? 0.0 : spread_len * double(_emitted_in_cycle) / double(n);
      if (_emitted_in_cycle < n && due <= end) {
        Particle& p = _particles[size_t(_next)];
        _spawn(p);
        // With end at 0.3, a particle due at 0.25 lives its first 0.05 s here, so births do not
        // bunch up on frame boundaries.
        _integrate(p, std::max(end - due, 0.0));
        _next = (_next + 1) % n;
        ++_emitted_in_cycle;
        continue;
      }
      if (end >= cycle_len) {
        if (one_shot) {
          _emitting = false;
          break;
        }
        end -= cycle_len;
        _emitted_in_cycle = 0;
        continue;
      }
      break;
    }
    _cycle = end;
  }
  _time += dt;
  // Clearing the count makes the signal fire once per burst, as later steps then fail the last
  // test.
  if (one_shot && !_emitting && active_count() == 0 && _emitted_in_cycle > 0) {
    _emitted_in_cycle = 0;
    finished.emit();
  }
}

void CPUParticles2D::advance(double delta) {
  if (!_started) restart();
  if (delta <= 0) return;
  _step(delta * speed_scale);
  queue_redraw();
}

void CPUParticles2D::_draw(Canvas& canvas) {
  // World-space particles are drawn through the inverse of the node's transform.
  if (!local_coords && is_inside_tree()) canvas.draw_set_transform_matrix(get_global_transform().affine_inverse());
  Vec2 size = texture ? texture->size() : Vec2{1, 1};
  std::vector<Vertex> verts;
  std::vector<std::uint32_t> idx;
  verts.reserve(_particles.size() * 4);
  for (const Particle& p : _particles) {
    if (!p.active) continue;
    float s = p.scale * scale_amount_curve.sample(p.age / p.lifetime);
    if (s <= 0) continue;
    Vec2 hx = Vec2::from_angle(p.rotation) * (size.x * 0.5f * s);
    Vec2 hy = Vec2::from_angle(p.rotation + engine::PI / 2) * (size.y * 0.5f * s);
    // Skipped particles add no vertices, so the base comes from the vertex count; the second quad
    // drawn gets 4, 5, 6 and 4, 6, 7.
    std::uint32_t b = std::uint32_t(verts.size());
    verts.push_back({p.position - hx - hy, {0, 0}, p.color});
    verts.push_back({p.position + hx - hy, {1, 0}, p.color});
    verts.push_back({p.position + hx + hy, {1, 1}, p.color});
    verts.push_back({p.position - hx + hy, {0, 1}, p.color});
    idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  if (!verts.empty()) canvas.draw_triangles(std::move(verts), std::move(idx), texture);
}

}  // namespace torlune::render
