/*
 * Flies a projectile to a fixed aim point and calls its hit callback on arrival. launch styles and
 * turns it through enter, then lets a timer or a tween on the field node do the moving; both end
 * in the same landing closure, which does nothing once the projectile has arrived. Strip sizes
 * come from one loader and one cache shared by all projectiles, so a new loader serves only those
 * that enter after it is set.
 */
#include "battle/projectile.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/node.hpp"
#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"

namespace torlune::battle {
namespace {

Projectile::StripLoader& loader() {
  static Projectile::StripLoader fn;
  return fn;
}

// The answer for each row of the strip table, once asked (a missing picture too).
std::array<std::optional<std::optional<Projectile::Strip>>, Projectile::STRIPS.size()>& strip_cache() {
  static std::array<std::optional<std::optional<Projectile::Strip>>, Projectile::STRIPS.size()> cache;
  return cache;
}

}  // namespace

const Projectile::StripRow* Projectile::strip_row(std::string_view style) {
  for (const StripRow& row : STRIPS) {
    if (row.style == style) return &row;
  }
  return nullptr;
}

void Projectile::set_strip_loader(StripLoader fn) {
  loader() = std::move(fn);
  strip_cache().fill(std::nullopt);
}

std::optional<Projectile::Strip> Projectile::strip_for(std::string_view style) {
  const StripRow* row = strip_row(style);
  if (row == nullptr) return std::nullopt;
  auto& known = strip_cache()[static_cast<std::size_t>(row - STRIPS.data())];
  if (!known) {
    const std::string path = "assets/effects/" + std::string(row->picture) + ".png";
    // Assigning an empty strip still fills the outer optional, which is how a missing picture
    // counts as asked. The same happens while no loader is set.
    known = loader() ? loader()(path) : std::nullopt;
  }
  return *known;
}

void Projectile::enter() {
  if (!style.empty()) {
    modulate = {};
    _strip = strip_for(style);
    additive = smooth = _strip.has_value();
  }
  if (target_pos.x != 0.0f || target_pos.y != 0.0f) {
    rotation = std::atan2(static_cast<double>(target_pos.y - position.y),
                          static_cast<double>(target_pos.x - position.x));
  }
}

bool Projectile::advance(double delta) {
  if (arrived) return true;
  _time += delta;
  const double dx = target_pos.x - position.x;
  const double dy = target_pos.y - position.y;
  const double dist = std::sqrt(dx * dx + dy * dy);
  // Cut to the remaining distance so a long frame cannot overshoot: 12 px away at 900 px/s, a 1/60
  // s frame would cover 15 px but moves 12 and arrives.
  const double step = std::min(dist, speed * delta);
  if (dist > 0.0) {
    position.x += static_cast<float>(dx / dist * step);
    position.y += static_cast<float>(dy / dist * step);
  }
  const double left = dist - step;
  if (left >= ARRIVE_DISTANCE) return false;
  arrived = true;
  if (on_hit_callback) {
    // Taken out and cleared first, with arrived already set, so a call to advance from inside the
    // callback returns at the top instead of firing it again.
    auto callback = std::move(on_hit_callback);
    on_hit_callback = nullptr;
    callback();
  }
  return true;
}

int Projectile::strip_frame() const {
  if (!_strip) return 0;
  const StripRow* row = strip_row(style);
  const double fps = row != nullptr ? row->fps : 12.0;
  return static_cast<int>(std::floor(_time * fps)) % _strip->frames();
}

double Projectile::flight_time(engine::Vec2 from, engine::Vec2 to, double speed) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double dist = std::sqrt(dx * dx + dy * dy);
  // The flight ends ARRIVE_DISTANCE short of the aim point, as in advance: 905 px at 900 px/s
  // takes 1 second.
  return speed > 0.0 ? std::max(0.0, dist - ARRIVE_DISTANCE) / speed : 0.0;
}

void Projectile::launch(engine::Node& field, const std::shared_ptr<Projectile>& projectile, bool animate) {
  projectile->enter();
  const auto land = [projectile] {
    if (!projectile->arrived) projectile->advance(1.0e9 / std::max(1.0, projectile->speed));
  };
  if (!animate && field.is_inside_tree()) {
    field.tree().add_timer(&field, projectile->flight_time(), engine::Repeat::No, land);
    return;
  }
  // One timeline for the whole flight: each step moves by the time since the last one, so a
  // fast-forwarded fight lands the projectile in a single jump at its arrival time.
  const double flight = projectile->flight_time();
  // Held by pointer because copying a std::function copies its captures: all copies of step must
  // share one last time, or a stretch of flight could be counted twice.
  auto last = std::make_shared<double>(0.0);
  std::function<void(double)> step = [projectile, last](double t) {
    const double delta = t - *last;
    *last = t;
    projectile->advance(delta);
  };
  auto& tween = engine::create_tween(&field);
  tween.tween_method<double>(step, 0.0, flight, flight);
  // Rounding can leave it a hair short: the last step lands it.
  tween.tween_callback(land);
}

}  // namespace torlune::battle
