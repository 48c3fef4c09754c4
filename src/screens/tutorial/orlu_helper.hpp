#pragma once
// OrluHelper: the mascot standing in the lower right corner of the lobby. It breathes, bobs,
// sways, blinks and sparkles; while the first lesson is not finished it wears a red "!" badge and
// invites the player in a speech bubble (3 s after the lobby opens, then 40 s after each bubble
// has gone; never while a lesson's step is on view); a click opens Orlu's guide over the lobby.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/rng.hpp"
#include "render/texture.hpp"
#include "ui/control.hpp"

namespace torlune::ui {
class Label;
}

namespace torlune::screens::tutorial {

class OrluHelper : public ui::Control {
 public:
  static constexpr const char* STILL = "mascot_game/orlu2d.png";
  static constexpr const char* FRAME_DIR = "mascot_game/anim/idle/";
  static constexpr int FRAME_COUNT = 8;
  static constexpr double FRAME_FPS = 8;
  static constexpr engine::Vec2 SOURCE_SIZE{421, 420};
  static constexpr float SIDE = 120;
  static constexpr std::array<engine::Vec2, 2> EYES{{{246, 176}, {296, 167}}};
  static constexpr engine::Vec2 EYE_RADIUS{12, 16};
  static constexpr float EYE_TILT = -0.17f;
  static constexpr engine::Color FUR{0.93f, 0.91f, 0.99f, 1};
  static constexpr engine::Color LASH{0.22f, 0.2f, 0.45f, 1};
  static constexpr double FIRST_BUBBLE = 3.0;
  static constexpr double BUBBLE_SECONDS = 6.5;
  static constexpr double BUBBLE_GAP = 40.0;
  static constexpr double CLICK_GAP = 60.0;
  static constexpr double BADGE_REFRESH = 1.0;
  static constexpr double BLINK_SECONDS = 0.2;

  struct Sparkle {
    double phase = 0, speed = 2;
    engine::Vec2 at;
    float size = 9;
  };

  OrluHelper();
  std::string_view type_name() const override { return "OrluHelper"; }

  // The invitation texts in order (English, Thai).
  static std::string invite(int index);
  // Eyelid closure 0 (open) to 1 (shut) by the time within a blink (negative: between blinks).
  static float eyelid_closure(double blink_time);
  // The figure's drawn width and height for a rectangle, hover and clock.
  static engine::Vec2 figure_size(engine::Vec2 rect, bool hovered, double t);

  // Read back (tests).
  double clock() const { return _t; }
  bool badge() const { return _badge; }
  bool bubble_showing() const { return _bubble_left > 0 && !_bubble_text.empty(); }
  // Showing and not waiting for the open guide.
  bool _bubble_drawn() const;
  const std::string& bubble_text() const { return _bubble_text; }
  double bubble_left() const { return _bubble_left; }
  double next_bubble_in() const { return _next_bubble; }
  int next_invite() const { return _invite; }
  bool has_still() const { return _still != nullptr; }
  bool has_frames() const { return !_frames.empty(); }
  double blink_time() const { return _blink; }
  engine::Rect2 figure_rect() const;
  void _refresh_badge();
  void _step(double dt);
  void _clicked();

  // Set for tests: the hover state the figure is drawn with.
  bool hover_override = false;

 protected:
  void _enter_tree() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;
  void gui_input(engine::InputEvent& event) override;

 private:
  void _draw_eyelids(render::Canvas& canvas, engine::Vec2 fig, float closure);
  void _draw_bubble(render::Canvas& canvas, engine::Rect2 fig);
  void _draw_badge(render::Canvas& canvas, engine::Rect2 fig, engine::Vec2 fig_size);
  bool _hovered() const { return hover_override || is_hovered(); }
  // Whether a lesson's step is on view: Orlu is already speaking there, so the invitation waits.
  static bool _lesson_showing();
  // Where the bubble's box stands (local units, before its bob) for a box of size `box` over the
  // figure `fig`: above the figure, right-aligned with it; lower, or beside the figure, where that
  // would hide what the lobby keeps clear or its texts.
  engine::Vec2 _bubble_spot(engine::Vec2 box, engine::Rect2 fig) const;

  double _t = 0;
  bool _badge = false;
  double _badge_clock = 0;
  double _blink = -1;       // time within the current blink; negative between blinks
  double _next_blink = 2.5;
  std::string _bubble_text;
  double _bubble_left = 0;
  double _next_bubble = FIRST_BUBBLE;
  int _invite = 0;
  std::optional<engine::Vec2> _spot;  // chosen once per bubble, so that it never wanders
  std::array<Sparkle, 8> _sparkles{};
  render::TexturePtr _still;
  std::vector<render::TexturePtr> _frames;
  core::Rng _rng;
  ui::Control* _bubble_box = nullptr;
  ui::Label* _bubble_label = nullptr;
  ui::Label* _badge_label = nullptr;
};

}  // namespace torlune::screens::tutorial
