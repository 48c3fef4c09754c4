#pragma once
// CPUParticles2D: a fixed pool of `amount` particles emitted over `lifetime` seconds, simulated
// on the CPU and drawn as (textured) quads. Deterministic for a given seed: the same seed and the
// same sequence of frame lengths give the same particles.
#include <cstdint>
#include <vector>

#include "core/rng.hpp"
#include "render/image.hpp"
#include "render/node_2d.hpp"

namespace torlune::render {

enum class EmissionShape : std::uint8_t { Point, Sphere, SphereSurface, Box };

// Piecewise-linear curve over 0..1 (sorted points); empty means constant 1.
struct Curve {
  std::vector<Vec2> points;  // (t, value)
  float sample(float t) const;
};

class CPUParticles2D : public Node2D {
 public:
  struct Particle {
    Vec2 position;  // local or global (see local_coords)
    Vec2 velocity;
    float rotation = 0;        // radians
    float angular_velocity = 0;  // radians per second
    float scale = 1;
    float damping = 0;
    float age = 0;
    float lifetime = 1;
    float hue_rand = 0;
    bool active = false;
    Color color{1, 1, 1, 1};
  };

  CPUParticles2D() = default;
  explicit CPUParticles2D(std::string name) : Node2D(std::move(name)) {}
  std::string_view type_name() const override { return "CPUParticles2D"; }

  // --- emission ---
  void set_emitting(bool on);
  bool is_emitting() const { return _emitting; }
  void set_amount(int n);
  int amount() const { return int(_particles.size()); }
  float lifetime = 1.0f;
  bool one_shot = false;
  float preprocess = 0.0f;    // seconds simulated at start (pre-run)
  float explosiveness = 0.0f; // 0: spread over the lifetime, 1: all at once
  float randomness = 0.0f;    // random share of each particle's lifetime cut (0..1)
  float speed_scale = 1.0f;
  bool local_coords = false;  // false: particles stay where they were emitted when the node moves
  std::uint64_t seed = 1;  // applied when the emitter starts (first frame, or restart())

  EmissionShape emission_shape = EmissionShape::Point;
  float emission_sphere_radius = 1.0f;
  Vec2 emission_rect_extents{1, 1};

  // --- motion ---
  Vec2 direction{1, 0};
  float spread = 45.0f;  // degrees either side of the direction
  Vec2 gravity{0, 980};
  float initial_velocity_min = 0, initial_velocity_max = 0;
  float angular_velocity_min = 0, angular_velocity_max = 0;  // degrees per second
  float angle_min = 0, angle_max = 0;                        // degrees
  float damping_min = 0, damping_max = 0;                    // speed lost per second
  float scale_amount_min = 1, scale_amount_max = 1;
  Curve scale_amount_curve;  // over the particle's life

  // --- look ---
  TexturePtr texture;
  Color color{1, 1, 1, 1};
  std::vector<GradientStop> color_ramp;  // over the particle's life; empty: constant

  // Starts over: every particle gone, the seed re-applied, pre-run simulated.
  void restart();
  // Simulates `delta` seconds (called by _process; tests may call it directly).
  void advance(double delta);
  const std::vector<Particle>& particles() const { return _particles; }
  int active_count() const;

  engine::Signal<> finished;  // a one-shot emitter's last particle died

 protected:
  void _ready() override;
  void _process(double delta) override { advance(delta); }
  void _draw(Canvas& canvas) override;

 private:
  void _spawn(Particle& p);
  void _step(double dt);
  void _integrate(Particle& p, double dt);
  float _rand() { return float(_rng.randf()); }
  float _range(float a, float b) { return a + (b - a) * _rand(); }

  std::vector<Particle> _particles = std::vector<Particle>(8);
  core::Rng _rng{1};
  double _time = 0;        // emission clock
  double _cycle = 0;       // position in the current cycle (0..lifetime)
  int _next = 0;           // next slot to emit
  int _emitted_in_cycle = 0;
  bool _emitting = true;
  bool _started = false;
};

}  // namespace torlune::render
