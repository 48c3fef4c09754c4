#pragma once
// SkillFace: the drawn face of one skill button of the battle's action panel. A medallion with the
// skill's icon (or the first two letters of its name), a ring in the accent of the hero's element
// (ring art when it ships, else a ring of 48 shaded pieces lit from the upper left), the cooldown
// number over a veil or a silence cross, the key badge, a highlight while hovered and ready, and a
// pulsing glow round the ultimate while it is ready. It covers its button and takes no input.
#include <string>

#include "data/hero_data.hpp"
#include "render/texture.hpp"
#include "ui/control.hpp"

namespace torlune::screens {

class SkillFace : public ui::Control {
 public:
  // Per face kind: normal (skills 1 and 2) and ultimate (skill 3).
  struct Kind {
    float ring_hole;      // the ring picture's inner hole, as a share of its side
    float ring_cover;     // how far the icon reaches under the ring picture (times the inner radius)
    const char* ring_art;
    float ring_width;     // px, drawn ring
    int cooldown_size;    // font size of the cooldown number
  };
  static constexpr Kind NORMAL{0.7738f, 1.1f, "ui/battle/ring_normal.png", 4.5f, 32};
  static constexpr Kind ULTIMATE{0.6374f, 1.17f, "ui/battle/ring_ultimate.png", 6.0f, 36};

  static constexpr engine::Color DEFAULT_ACCENT{0.847f, 0.714f, 0.369f, 1};
  // The accent of an element (the default one for none and unknown values).
  static engine::Color element_accent(data::ElementType element);

  static constexpr engine::Color BODY{0.04f, 0.07f, 0.14f, 1};
  static constexpr engine::Color VEIL{0.02f, 0.04f, 0.08f, 0.66f};
  static constexpr engine::Color CROSS{1.0f, 0.45f, 0.4f, 1};
  static constexpr engine::Color NUMBER{1.0f, 0.95f, 0.8f, 1};
  static constexpr engine::Color NUMBER_OUTLINE{0.02f, 0.03f, 0.08f, 1};
  static constexpr engine::Color INITIALS{1.0f, 0.93f, 0.7f, 1};
  static constexpr float CROSS_WIDTH = 4.0f;
  static constexpr int RING_PIECES = 48;
  static constexpr int ICON_SIDES = 56;
  static constexpr float ICON_UV_RADIUS = 0.48f;

  explicit SkillFace(std::string name = "SkillFace");
  std::string_view type_name() const override { return "SkillFace"; }

  render::TexturePtr icon;
  engine::Color accent = DEFAULT_ACCENT;
  int cooldown = 0;
  bool silenced = false;
  bool blocked = false;
  bool ultimate = false;
  bool hover = false;
  std::string key_text;
  std::string label_text;

  // Usable now: not blocked, no cooldown, not silenced.
  bool ready() const { return !blocked && cooldown <= 0 && !silenced; }
  const Kind& kind() const { return ultimate ? ULTIMATE : NORMAL; }
  double pulse_time() const { return _time; }
  // The medallion's radius: half the smaller side less 3 px.
  float radius() const;
  // The ring picture of a kind, looked up once per run (a miss stays a miss).
  static const render::TexturePtr& ring_art(bool ultimate);
  // The first two letters of a skill's name in upper case.
  static std::string initials(std::string_view label);

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  double _time = 0;
};

}  // namespace torlune::screens
