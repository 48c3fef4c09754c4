#pragma once
// The status overlay of one unit: it tints the figure, holds it still while frozen, asleep or
// stunned, trembles it while afraid, wraps it in ice while frozen, and plays a looping picture
// for each shown status; where a picture is missing (or a stronger shell wins) it draws a mark
// of its own (status_marks.cpp). It hangs on the unit's overlay anchor, one layer over the
// figure, and follows the unit's status events by itself once bound.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/math.hpp"
#include "engine/node_ref.hpp"
#include "render/node_2d.hpp"
#include "render/texture.hpp"

namespace torlune::battle {
class BattleUnit;
}

namespace torlune::screens::fx {

using engine::Color;
using engine::Vec2;

// The 14 looping status pictures, assets/effects/status/<key>.png, in creation order.
enum class StatusArtKey : std::uint8_t {
  stun, sleep, poison, burn, bleed, fear, taunt, silence, shield, regen, reflect, immortal, cc_immune, cleansed,
};
inline constexpr int STATUS_ART_KEYS = 14;
std::string_view art_key_name(StatusArtKey key);

// A looping status picture: a strip of square frames cross-faded at 9 frames a second.
class PaintedLoop : public render::Node2D {
 public:
  PaintedLoop(render::TexturePtr picture, double alpha, double phase);
  std::string_view type_name() const override { return "PaintedLoop"; }
  double size = 100;
  double anchor = 0.95;
  double alpha = 0.8;
  double phase = 0;
  double clock = 0;
  const render::TexturePtr& picture() const { return _picture; }
  void draw_loop(render::Canvas& canvas) const;

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override { draw_loop(canvas); }

 private:
  render::TexturePtr _picture;
};

// The additive ice air around a frozen unit, cross-faded at 7 frames a second.
class IceAir : public render::Node2D {
 public:
  explicit IceAir(render::TexturePtr picture);
  std::string_view type_name() const override { return "IceAir"; }
  Vec2 size{220, 160};
  double clock = 0;
  void draw_air(render::Canvas& canvas) const;

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override { draw_air(canvas); }

 private:
  render::TexturePtr _picture;
};

class StatusVisuals : public render::Node2D {
 public:
  enum Mark : std::uint8_t {
    freeze, sleep, stun, hold, fear, silence, taunt, bleed, poison, burn, regen, shield, immortal, reflect,
    cc_immune, cleansed, bark, MARK_COUNT
  };
  enum class Shell : std::uint8_t { none, barrier, bark, shield, reflect, immortal };
  static constexpr std::array<Shell, 5> SHELL_ORDER{Shell::barrier, Shell::bark, Shell::shield, Shell::reflect,
                                                    Shell::immortal};
  static Color shell_color(Shell shell);

  static constexpr Color FROZEN_TINT{0.62f, 0.82f, 1.2f};
  static constexpr Color SLEEP_TINT{0.66f, 0.66f, 0.88f};
  static constexpr Color POISON_TINT{0.88f, 1.08f, 0.84f};
  static constexpr Color BURN_TINT{1.1f, 0.92f, 0.84f};
  static constexpr int MAX_PARTICLES = 2;
  static constexpr float ICE_ALPHA = 0.74f;
  static constexpr const char* ICE_LOOP = "assets/effects/status/ice_loop.png";
  static constexpr const char* ICE_BLOCK = "assets/effects/status/ice_block.png";
  static constexpr const char* BARK_LOOP = "assets/effects/mira_shield_loop.png";
  static constexpr int BARK_FRAMES = 24;
  // The overlay's layer over the figure, and its pictures' layer over the overlay.
  static constexpr int OVERLAY_LAYER = 1;
  static constexpr int LOOP_LAYER = 2;

  StatusVisuals();
  std::string_view type_name() const override { return "StatusVisuals"; }

  // The unit's overlay, made on the unit's overlay anchor and bound (once per unit).
  static StatusVisuals& attach(battle::BattleUnit& unit);
  static StatusVisuals* of(const battle::BattleUnit& unit);
  // Subscribes to the unit's status changes and death, and refreshes once.
  void bind(battle::BattleUnit& bound);

  // --- read back ---
  bool has(Mark m) const { return (_flags >> m) & 1u; }
  bool marks_empty() const { return _flags == 0; }
  Color tint() const { return _tint; }
  Shell picked_shell() const { return _shell; }
  bool shell_on(Shell s) const;
  PaintedLoop* loop(StatusArtKey key) const { return _loops[static_cast<int>(key)]; }
  IceAir* ice_air() const { return _ice_air; }
  battle::BattleUnit* taunter() const;
  double head_y() const { return _head_y; }
  double half_w() const { return _half_w; }
  double time() const { return _time; }
  void set_time(double t) { _time = t; }
  bool was_held() const { return _was_held; }
  // The figure's resting position while it trembles.
  Vec2 shake_base() const { return _shake_base; }

  // The drawn marks of every shown status whose picture is absent (status_marks.cpp).
  void draw_marks(render::Canvas& canvas) const;

  // Loop pictures are looked up once per run (a miss too); tests reset that.
  static void clear_caches();
  static render::TexturePtr loop_picture(StatusArtKey key);

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override { draw_marks(canvas); }

 private:
  void _refresh();
  void _clear();
  void _rebuild_marks();
  void _freeze_transition(bool frozen, bool quiet);
  void _sync_loops();
  void _layout_loops();
  void _measure();
  void _stop_shaking();
  bool _loop_wanted(StatusArtKey key) const;
  bool _unit_alive() const;
  // The node whose own colour the tint sets: the shown sprite, or the visual itself.
  render::CanvasItem* _sprite() const;
  render::Node2D* _visual_node() const;

  // Marks (status_marks.cpp).
  void _ground_ring(render::Canvas& c, double k, Color color, double width) const;
  void _bubble(render::Canvas& c, Color fill, Color line) const;
  void _draw_shield(render::Canvas& c) const;
  void _draw_reflect(render::Canvas& c) const;
  void _draw_taunt(render::Canvas& c) const;
  void _draw_rising(render::Canvas& c, Color color, bool plus) const;
  void _draw_sparkles(render::Canvas& c, Color color) const;
  void _draw_flames(render::Canvas& c) const;
  void _draw_drips(render::Canvas& c) const;
  void _draw_ice(render::Canvas& c) const;
  void _draw_ice_block(render::Canvas& c) const;
  void _draw_sleep(render::Canvas& c) const;
  void _draw_stars(render::Canvas& c) const;
  void _draw_fear(render::Canvas& c) const;
  void _draw_mute(render::Canvas& c) const;

  battle::BattleUnit* _unit = nullptr;
  engine::NodeRef _unit_ref;
  double _time = 0;
  std::uint32_t _flags = 0;
  engine::NodeRef _taunter;
  Shell _shell = Shell::none;
  std::uint8_t _shells_on = 0;
  Color _tint{1, 1, 1, 1};
  bool _was_held = false;
  bool _was_frozen = false;
  Vec2 _shake_base;
  bool _shaking = false;
  double _head_y = -110;
  double _half_w = 26;
  IceAir* _ice_air = nullptr;
  std::array<PaintedLoop*, STATUS_ART_KEYS> _loops{};
};

}  // namespace torlune::screens::fx
