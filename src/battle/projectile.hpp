#pragma once
// A ranged attack in flight: a small picture that flies in a straight line at a constant speed to
// an aim point fixed at launch, and calls its release once on arrival. It lives on the battlefield
// (its flight is a timeline owned by the battlefield node, not by the attacker) and draws in one of
// nine styles: from the style's animation strip when that picture exists, else a drawn form.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "battle/inline_function.hpp"
#include "battle/rgb.hpp"
#include "engine/math.hpp"

namespace torlune::engine {
class Node;
}

namespace torlune::battle {

class Projectile : public std::enable_shared_from_this<Projectile> {
 public:
  static constexpr double DEFAULT_SPEED = 900.0;
  static constexpr double ARRIVE_DISTANCE = 5.0;
  static constexpr int OVERLAY_Z = 1000;
  static constexpr Rgb DEFAULT_ORB_COLOR{1.0, 0.8, 0.4};
  static constexpr Rgb WIND_COLOR{0.55, 1.0, 0.75};
  static constexpr Rgb BREEZE_COLOR{0.75, 0.95, 1.0};
  static constexpr Rgb WATER_COLOR{0.45, 0.8, 1.0};
  static constexpr Rgb DEEP_WATER_COLOR{0.15, 0.45, 0.85};
  static constexpr Rgb FEATHER_COLOR{0.55, 0.85, 0.95};
  static constexpr Rgb FEATHER_LIGHT_COLOR{0.92, 0.98, 1.0};
  static constexpr Rgb CURSE_COLOR{0.7, 0.3, 0.95};
  static constexpr Rgb OUTLINE_COLOR{0.1, 0.12, 0.25};

  struct StripRow {
    std::string_view style;
    std::string_view picture;  // under assets/effects/
    int size;                  // drawn size in pixels
    double fps;
  };
  static constexpr std::array<StripRow, 9> STRIPS{{
      {"wind", "lumi_gust_bolt", 140, 12},
      {"bubble", "raina_bubble_bolt", 100, 12},
      {"crystal_arrow", "sylvara_arrow_bolt", 120, 12},
      {"star", "stella_star_bolt", 110, 12},
      {"ice", "nerissa_needle_bolt", 110, 12},
      {"feather", "feather_bolt", 130, 12},
      {"spore", "spore_bolt", 100, 12},
      {"wisp", "wisp_bolt", 120, 12},
      {"orb", "orb_bolt", 100, 12},
  }};
  static const StripRow* strip_row(std::string_view style);

  // A strip picture: one row of square frames (frame size = height).
  struct Strip {
    int width = 0;
    int height = 0;
    int frames() const { return height > 0 ? std::max(1, width / height) : 1; }
  };
  // Answers a picture's size by its path, none when it is missing. Each path is asked at most once
  // per run; the answer (a missing picture too) is kept.
  using StripLoader = std::function<std::optional<Strip>(std::string_view path)>;
  static void set_strip_loader(StripLoader loader);
  static std::optional<Strip> strip_for(std::string_view style);

  // --- set by the launcher --------------------------------------------------------------------
  engine::Vec2 position;
  engine::Vec2 target_pos;
  double speed = DEFAULT_SPEED;
  Release on_hit_callback;
  std::string style;  // empty: the plain picture
  Rgb orb_color = DEFAULT_ORB_COLOR;
  Rgb modulate;       // the launcher's element tint; a styled projectile drops it on entering
  int z_index = OVERLAY_Z;

  // --- state ----------------------------------------------------------------------------------
  double _time = 0.0;
  double rotation = 0.0;
  bool additive = false;  // a strip draws additively...
  bool smooth = false;    // ...with smooth filtering; drawn forms use nearest-neighbour
  bool arrived = false;
  std::optional<Strip> _strip;

  // One primitive of a drawn form, in the projectile's own frame (forward is +x, y down).
  struct Shape {
    enum class Kind : std::uint8_t { CIRCLE, RING, POLYGON, POLYLINE, ARC };
    Kind kind = Kind::CIRCLE;
    std::vector<engine::Vec2> points;  // polygon corners, line points; the centre of a circle
    double radius = 0.0;
    double width = 1.0;                // lines, rings and arcs
    double from_angle = 0.0, to_angle = 0.0;  // arcs
    Rgb color;
    double alpha = 1.0;
  };
  // What a styled projectile without a strip draws now (back to front); empty for the plain
  // picture and for a projectile that draws its strip.
  std::vector<Shape> drawn_form() const;

  // Enters the battlefield: styles drop the tint and take their strip; it turns to face the aim
  // point once (not when the aim point is the origin).
  void enter();
  // One frame: moves toward the aim point without passing it; on arrival (closer than 5 px) calls
  // the callback once and marks itself arrived. True on arrival.
  bool advance(double delta);
  // The strip frame to draw now (floor(time x fps) modulo the frame count); 0 without a strip.
  int strip_frame() const;
  // Seconds of flight from the current position.
  double flight_time() const { return flight_time(position, target_pos, speed); }
  // Seconds of flight from `from` to `to` at `speed` (what a projectile launched so would take).
  static double flight_time(engine::Vec2 from, engine::Vec2 to, double speed);
  // Enters and flies on a timeline owned by `field` (battle game time). `animate` false (nothing
  // draws it) lands it in one step at its arrival time instead of moving it frame by frame.
  static void launch(engine::Node& field, const std::shared_ptr<Projectile>& projectile, bool animate = true);
};

}  // namespace torlune::battle
