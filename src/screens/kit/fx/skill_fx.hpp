#pragma once
// The skill effect node: one short-lived picture of a skill's cast, hit, heal or buff, drawn anew
// every frame from a handful of numbers (the drawn kinds), played from a frame strip, or standing
// as the aegis dome. An effect hangs on a unit's overlay anchor (it then follows the unit, with
// the feet as origin) or on the battle field. `spawn` thins effects by the player's `skill_fx`
// setting at their creation; the node waits its delay, runs its progress from 0 to 1 over its
// life and frees itself (the dome waits until it is removed).
#include <memory>
#include <string>

#include "engine/math.hpp"
#include "render/node_2d.hpp"
#include "render/texture.hpp"

namespace torlune::battle {
class BattleUnit;
}

namespace torlune::screens::fx {

using engine::Color;
using engine::Vec2;

// The drawing formulas of the effects and status marks.
double ease(double x, double c);
double smoothstep(double a, double b, double x);
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
double frac(double x);
double fposmod(double x, double m);

class SkillFx : public render::Node2D {
 public:
  enum class Kind : std::uint8_t {
    RING, CONVERGE, BURST, BEAM, STREAK, RISE, BARRIER, SWIRL, DROPS, SPLASH, WAVE, CRESCENT, NOTES, GLOWRINGS,
    TORNADO, STRIP, CHAIN,
  };
  static constexpr int KIND_COUNT = 17;

  static constexpr Vec2 BODY_CENTER{0.0f, -45.0f};
  static constexpr int BEHIND_UNIT_Z = -1;
  static constexpr int OVERLAY_Z = 1000;
  // A pictured dome stands over the figure and the status overlay's marks (1), under its loops.
  static constexpr int PICTURED_DOME_Z = 2;
  static constexpr double FADE_OUT_SECONDS = 0.25;

  static constexpr const char* BARRIER_NODE = "AegisBarrier";
  static constexpr const char* FADING_BARRIER_NODE = "AegisBarrierFading";
  static constexpr Color AEGIS_COLOR{1.0f, 0.88f, 0.4f};
  static constexpr int BARRIER_FRAMES = 8;
  static constexpr float BARRIER_LIGHT = 0.8f;
  static constexpr double BARRIER_FADE_IN = 0.35;
  static constexpr const char* BARRIER_PICTURE = "assets/effects/aiden_barrier.png";

  static bool is_additive(Kind kind);
  static bool is_behind(Kind kind);
  // Whether `spawn` drops the kind at quality `level` (0..3).
  static bool dropped_at(Kind kind, int level);
  // The setting `skill_fx`, 0..3 (2 without settings). Read on every call.
  static int quality();
  static const char* kind_name(Kind kind);

  // One drawn effect on `parent`, or none when the parent is gone or the quality drops the kind.
  // Answers the node made (callers may ignore it).
  static SkillFx* spawn(engine::Node* parent, Kind fx_kind, Vec2 local_pos, Color fx_color, double fx_life,
                        double fx_radius = 40, double fx_delay = 0, Vec2 fx_to_pos = {0, 0});

  // A node with the given fields, not yet added anywhere (no quality rule).
  static std::unique_ptr<SkillFx> make(Kind fx_kind, Vec2 local_pos, Color fx_color, double fx_life,
                                       double fx_radius = 40, double fx_delay = 0, Vec2 fx_to_pos = {0, 0});

  // What spawn_strip answers: `stop` tells the recipe to draw no fallback; `node` is the strip
  // made, or null when nothing was made (dropped by the quality, or no picture).
  struct StripAnswer {
    bool stop = false;
    SkillFx* node = nullptr;
    explicit operator bool() const { return stop; }
  };
  static StripAnswer spawn_strip(engine::Node* parent, const std::string& strip, Vec2 local_pos, double size,
                                 double fx_life, double fx_delay = 0, bool foot = false, bool flip = false,
                                 double fps = 10, Vec2 travel = {0, 0}, double alpha = 1);

  // The aegis dome of a unit: raised (replacing any) and taken away with a short fade.
  static SkillFx* aegis_barrier(battle::BattleUnit& unit, double fx_delay = 0.2);
  static void aegis_barrier_remove(battle::BattleUnit& unit);
  // 0.4 when the dome picture exists, else 1: the alpha of the aegis cast strip.
  static double _cast_softness();
  // The unit's standing dome, or null.
  static SkillFx* barrier_of(const battle::BattleUnit& unit);

  // The box of the unit's visible figure in the unit's coordinates (feet at the origin); an
  // empty rectangle when the figure cannot be measured.
  static engine::Rect2 figure_box(const battle::BattleUnit& unit);
  // The strip picture's bottom gap (fraction of its height below the art's lowest solid row).
  static double strip_gap(const std::string& path);
  static double bottom_gap_of(const render::Image& image);
  // A strip's picture by name (assets/effects/<name>.png), cached by path; null when missing.
  static render::TexturePtr strip_picture(const std::string& name);
  static render::TexturePtr cached_picture(const std::string& path);
  // Puts a generated picture under `path` (the stand-in strips).
  static void put_picture(const std::string& path, render::TexturePtr picture);
  // Lends a drawn stand-in to this run's strip lookups under `path`, unless a picture ships
  // there; the shared picture cache is left alone, so clear_caches takes it back.
  static void put_stand_in(const std::string& path, render::TexturePtr picture);
  // Forgets the run's caches (tests swap pictures in and out).
  static void clear_caches();

  SkillFx();
  std::string_view type_name() const override { return "SkillFx"; }

  // Fades the node's opacity to 0 over 0.25 s, then frees it.
  void fade_out_and_free();
  bool is_fading() const { return _fading; }
  bool is_waiting() const { return _waiting > 0; }

  // Fields; the creator sets them before the node enters the tree.
  Kind kind = Kind::RING;
  Color color{1, 1, 1, 1};
  double life = 0.5;
  double radius = 40;
  double delay = 0;
  Vec2 to_pos{0, 0};
  double progress = 0;
  bool draw_behind = false;
  Vec2 dome_center{0, -52};
  double dome_rx = 60, dome_ry = 72, ring_y = -2, ring_r = 50;
  render::TexturePtr barrier_tex;
  std::string strip_name;
  bool strip_foot = false;
  double strip_fps = 10;
  double strip_alpha = 1;
  bool strip_flip = false;

  // The effect's colour with alpha `alpha` (clamped to 0..1).
  Color _faded(double alpha) const;
  // The frame a strip shows at its current progress (-1 without a picture).
  int strip_frame() const;

  // The drawing of one kind at the node's progress, for the draw callback and for tests.
  void draw_kind(render::Canvas& canvas) const;

 protected:
  void _enter_tree() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  // The drawn kinds (fx_kinds.cpp) and the pictured ones (fx_strips.cpp).
  void _draw_ring(render::Canvas& c) const;
  void _draw_converge(render::Canvas& c) const;
  void _draw_burst(render::Canvas& c) const;
  void _draw_beam(render::Canvas& c) const;
  void _draw_streak(render::Canvas& c) const;
  void _draw_rise(render::Canvas& c) const;
  void _draw_swirl(render::Canvas& c) const;
  void _draw_drops(render::Canvas& c) const;
  void _draw_splash(render::Canvas& c) const;
  void _draw_wave(render::Canvas& c) const;
  void _draw_crescent(render::Canvas& c) const;
  void _draw_notes(render::Canvas& c) const;
  void _draw_glowrings(render::Canvas& c) const;
  void _draw_tornado(render::Canvas& c) const;
  void _draw_chain(render::Canvas& c) const;
  void _draw_strip(render::Canvas& c) const;
  void _draw_barrier(render::Canvas& c) const;

  double _waiting = 0;  // delay still to wait
  bool _started = false;
  bool _fading = false;
  double _fade_left = 0;
  float _fade_from = 1;
};

}  // namespace torlune::screens::fx
