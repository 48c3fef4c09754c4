#pragma once
// The ground the world titan stands in: a burning pit (back and front pictures with flames along
// both rims) when the pit pictures ship, else a rubble heap with flames, else a drawn shadow, mist
// and glow. Two drawn node kinds belong here: the looping flame strip and the ground haze.
#include <vector>

#include "engine/math.hpp"
#include "render/material.hpp"
#include "render/node_2d.hpp"
#include "render/sprite_2d.hpp"
#include "render/texture.hpp"

namespace torlune::screens::visuals {

using engine::Color;
using engine::Vec2;

inline constexpr Color BASE_DEFAULT_TINT{0.35f, 0.8f, 1.0f, 1.0f};

// A flame strip that loops forever, cross-fading from cell to cell. `soft` and `picture` are
// read when the node enters the scene (its material is made then).
class LoopStrip : public render::Node2D {
 public:
  LoopStrip() : Node2D("LoopStrip") {}
  std::string_view type_name() const override { return "LoopStrip"; }
  render::TexturePtr picture;
  Vec2 size{500, 250};
  Color tint = BASE_DEFAULT_TINT;
  double ground = 0.885;
  double fps = 9;
  double strength = 0.8;
  double time_offset = 0;
  float soft = 0;
  double time = 0;

  int frames() const;
  // The two cells shown now and the share of the second.
  struct Mix {
    int first = 0, second = 0;
    double blend = 0;
  };
  Mix mix() const;

 protected:
  void _enter_tree() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;
};

// A drawn haze on the ground: a shadow, a mist or (glow) an additive glow with rising motes.
class GroundHaze : public render::Node2D {
 public:
  enum class Mode { Shadow, Mist, Glow };
  static constexpr double COVER = 0.5;
  explicit GroundHaze(Mode mode, double width);
  std::string_view type_name() const override { return "GroundHaze"; }
  Mode mode;
  double width;
  Color tint = BASE_DEFAULT_TINT;
  double time = 0;
  // The shared 128 x 128 blob (white, opaque at the centre, clear at the inscribed circle's edge).
  static const render::TexturePtr& blob();

 protected:
  void _enter_tree() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  void _draw_blob(render::Canvas& c, Vec2 centre, Vec2 size, Color color) const;
  void _draw_glow(render::Canvas& c) const;
};

// The base of one titan figure, built into `figure` around its sprite.
struct TitanBase {
  enum class Variant { Pit, Rubble, Haze };
  struct RimFire {
    Vec2 at;
    double size;
  };
  static constexpr double PIT_SCALE = 0.34;
  static constexpr double PIT_PRE = 0.6;
  static constexpr double PIT_RIM_ROW = 222;
  static constexpr double PIT_RIM_UP = 26;
  static constexpr double RUBBLE_WIDTH = 600;
  static constexpr double HAZE_WIDTH = 1208 * 0.53625;
  static const RimFire BACK_FIRES[4];
  static const RimFire FRONT_FIRES[6];
  static constexpr const char* POSE_DIR = "assets/monsters/world_titan/poses/";

  // Chosen from the pictures that exist.
  static Variant pick();

  Variant variant = Variant::Haze;
  render::MaterialPtr material;  // pit and rubble only
  LoopStrip* flames = nullptr;
  std::vector<LoopStrip*> rim_fires;
  GroundHaze* aura = nullptr;

  // Adds the layers to `figure` from back to front, `sprite` (already a child) among them.
  void build(render::Node2D& figure, engine::Node* sprite, Vec2 base_point);
  void set_tint(Color tint);

 private:
  void _pit_layer(render::Node2D& figure, const char* file, Vec2 base_point);
  void _rim_fire(render::Node2D& figure, Vec2 at, double size, double strength);
};

}  // namespace torlune::screens::visuals
