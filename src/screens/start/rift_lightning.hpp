#pragma once
// RiftLightning: bolts of violet lightning thrown from the rift's core, with a breathing glow at
// the core that swells with every bolt. The first strike comes 1.2 s after creation, each next one
// 1.6-4.4 s after the previous; about one strike in three is doubled 0.1-0.18 s later. Drawn
// additively and redrawn every frame; holds only its live bolts.
#include <memory>
#include <vector>

#include "core/rng.hpp"
#include "ui/control.hpp"

namespace torlune::screens {

class RiftLightning : public ui::Control {
 public:
  static constexpr double FIRST_STRIKE = 1.2;
  static constexpr double GAP_MIN = 1.6, GAP_MAX = 4.4;
  static constexpr double DOUBLE_CHANCE = 0.35;
  static constexpr double DOUBLE_MIN = 0.1, DOUBLE_MAX = 0.18;
  static constexpr int SEGMENTS = 7;

  struct Bolt {
    std::vector<std::vector<engine::Vec2>> paths;
    double angle = 0;
    double length = 0;
    double age = 0;
    double life = 0.4;
    double seed = 0;
  };

  RiftLightning();
  std::string_view type_name() const override { return "RiftLightning"; }

  engine::Vec2 core_fraction{0.795f, 0.147f};

  // Fires one bolt at once.
  void strike();
  const std::vector<Bolt>& bolts() const { return _bolts; }
  double until_next() const { return _next; }
  double seconds() const { return _time; }
  // The largest strength among live bolts (0 when none).
  float flash() const;
  static float strength(const Bolt& bolt);
  float unit() const { return size().y / 648.0f; }
  engine::Vec2 core() const { return size() * core_fraction; }
  // Replaces the random source (tests).
  void set_rng(std::shared_ptr<core::Rng> rng) { _rng = std::move(rng); }
  // Strikes so far (tests count them).
  int strikes() const { return _strikes; }

  // 7 jagged segments from `start`; with depth > 0, one or two branches of 0.3-0.5 the length
  // starting at points 2-6.
  std::vector<std::vector<engine::Vec2>> make_bolt(engine::Vec2 start, double angle, double length, int depth);

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  double _range(double a, double b) { return _rng->randf_range(a, b); }
  std::shared_ptr<core::Rng> _rng;
  std::vector<Bolt> _bolts;
  double _time = 0;
  double _next = FIRST_STRIKE;
  int _strikes = 0;
};

}  // namespace torlune::screens
