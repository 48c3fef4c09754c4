#pragma once
// LobbyNpc: a town character standing by its building (the blacksmith, the merchant, the wizard):
// an idle figure with its shadow and name under the feet, a speech bubble that says its lines now
// and then, and a press area that emits `clicked`. The blacksmith's anvil rings every 5 s. While
// the shared flag `window_open` is set (the lobby writes it every 0.15 s) no bubble shows, but the
// bubble's timing runs on. The idle loop plays painted frames (`npcs/<id>/anim2d_lobby`, or the
// `_hd` folder on a window wider than 1152 physical pixels) or else 128-pixel pixel frames
// (`npcs/<id>/anim/idle`); with neither the character is drawn as a small stand-in figure.
//
//   auto* npc = world->make_child<LobbyNpc>();
//   npc->npc_id = "wizard"; npc->lines = {"..."}; npc->display_name = "Ostrevan";
//   npc->set_position(feet);  // then it enters the tree
#include <string>
#include <vector>

#include "core/rng.hpp"
#include "engine/signal.hpp"
#include "render/animated_sprite_2d.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"

namespace torlune::screens {

class LobbyNpc : public ui::Control {
 public:
  static constexpr int FRAME_COUNT = 8;
  static constexpr float PIXEL_SCALE = 0.684f;
  static constexpr float FEET_Y = 122;
  static constexpr float HEAD_Y = 18;
  static constexpr double SHOW_TIME = 3.4;
  static constexpr double FADE_TIME = 0.25;
  static constexpr double ANVIL_EVERY = 5.0;
  static constexpr double ANVIL_DB = -40.0;
  static constexpr float PAINTED_SCALE = 1.0f;
  static constexpr float HD_SCALE = 78.0f / 125.0f;
  static constexpr int HD_FROM_WIDTH = 1153;
  static constexpr engine::Vec2 PAINTED_FEET{54, 102};
  static constexpr engine::Vec2 PAINTED_FEET_HD{85, 160};
  static constexpr float OUTLINE_WIDTH = 1.0f;
  static constexpr float OUTLINE_WIDTH_HD = 1.5f;

  static inline bool window_open = false;

  static float body_center_x(const std::string& id);
  static float painted_slim(const std::string& id);
  // The high-resolution tier is used from 1153 physical pixels on, when its first frame exists.
  static bool use_hd(int window_width_px, bool hd_frame_exists) { return window_width_px >= HD_FROM_WIDTH && hd_frame_exists; }
  // Where the name's centre sits right of the feet, in town units.
  float name_offset() const;

  std::string npc_id;
  std::vector<std::string> lines;
  double fps = 8;
  std::string display_name;
  bool face_left = false;

  engine::Signal<> clicked;

  LobbyNpc();
  // New lines in the same turn (the lobby's language changed): a line that is up, or fading,
  // shows its counterpart at once; the bubble's timing goes on undisturbed.
  void set_lines(std::vector<std::string> new_lines);
  std::string_view type_name() const override { return "LobbyNpc"; }

  bool painted() const { return _painted; }
  bool hd() const { return _hd; }
  // The idle loop's sprite; null while the stand-in figure is drawn instead.
  render::AnimatedSprite2D* sprite() const { return _sprite; }
  // A frame of the character's art: folder "anim2d_lobby", "anim2d_lobby_hd" or "anim/idle".
  static std::string frame_path(const std::string& id, const std::string& folder, int n);
  int frame() const { return _frame; }
  double bubble_wait() const { return _wait; }
  double bubble_left() const { return _left; }
  float bubble_alpha() const { return _alpha; }
  const std::string& bubble_text() const { return _text; }
  bool bubble_shown() const;
  double anvil_wait() const { return _anvil; }
  int anvil_rings() const { return _rings; }
  ui::Button* press_area() const { return _press; }
  ui::Control* bubble_drawer() const { return _bubble; }

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  void _build_sprite();
  void _draw_figure(render::Canvas& canvas);
  void _draw_bubble(render::Canvas& canvas);
  core::Rng _rng;
  bool _painted = false, _hd = false;
  int _frame = 0;
  double _frame_clock = 0;
  double _clock = 0;
  double _wait = 0;
  int _index = 0;
  double _left = 0;
  float _alpha = 0;
  std::string _text;
  double _anvil = 0;
  int _rings = 0;
  ui::Button* _press = nullptr;
  ui::Control* _bubble = nullptr;
  render::AnimatedSprite2D* _sprite = nullptr;
  friend class NpcBubble;
};

}  // namespace torlune::screens
