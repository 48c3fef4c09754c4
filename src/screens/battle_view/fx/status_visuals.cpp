/*
 * Turns a unit's status set into flags, a tint and one winning shell, then brings the figure and
 * the overlay's child nodes into line with them. A status change runs _refresh, which rebuilds the
 * flags first because the ice, loops, tint and pause are all derived from them; death runs _clear.
 * Between events _process advances the clock, holds or trembles the figure and measures the unit
 * again. The loop and ice nodes animate on their own clocks, and a loop pointer left null tells
 * draw_marks to draw that status by hand.
 */
#include "screens/battle_view/fx/status_visuals.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "battle/battle_unit.hpp"
#include "battle/status_set.hpp"
#include "render/animated_sprite_2d.hpp"
#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "screens/battle_view/battle_effects.hpp"
#include "screens/kit/fx/skill_fx.hpp"
#include "screens/battle_view/overhead_hud.hpp"
#include "screens/kit/overlay_draw.hpp"
#include "screens/kit/visuals/unit_figure.hpp"

namespace torlune::screens::fx {

namespace {

// The constructor names the node with this and of() searches by it, so attach finds an existing
// overlay only while both use the same text.
constexpr const char* OVERLAY_NAME = "StatusVisuals";
float f(double v) { return static_cast<float>(v); }

struct LoopCache {
  // An empty optional means not looked up yet; one holding a null picture means looked up and
  // missing.
  std::array<std::optional<render::TexturePtr>, STATUS_ART_KEYS> loops;
};
LoopCache& loop_cache() {
  static LoopCache c;
  return c;
}

// Side, anchor, position and alpha of each art key, with tall = -head_y and hw = half width.
struct LoopPlace {
  // side is the edge of the drawn square and anchor the share of it above the position. Poison on
  // a unit 110 high has side 132 and anchor 0.931, so it reaches from about -120.9 to 11.1 around
  // y = 2.
  double alpha, side, anchor;
  Vec2 at;
};
// Most pictures that cover the body scale with the height and stand near the feet, while those at
// the head scale with the half width. Silence keeps a fixed side of 52.
LoopPlace place_of(StatusArtKey key, double head_y, double hw) {
  const double tall = -head_y;
  using A = StatusArtKey;
  switch (key) {
    case A::stun: return {0.95, 3.3 * hw, 0.495, {0, f(head_y + 6)}};
    case A::sleep: return {0.85, 3.2 * hw, 0.35, {f(0.7 * hw), f(head_y + 6)}};
    case A::poison: return {0.8, 1.2 * tall, 0.931, {0, 2}};
    case A::burn: return {0.85, 1.15 * tall, 0.931, {0, 2}};
    case A::bleed: return {0.8, 1.15 * tall, 0.952, {0, 2}};
    case A::fear: return {0.75, 1.15 * tall, 0.953, {0, 2}};
    case A::taunt: return {0.85, 3.13 * hw, 0.942, {0, 2}};
    case A::silence: return {0.9, 52, 0.48, {f(0.75 * hw), f(head_y + 18)}};
    case A::shield: return {0.55, 1.3 * tall, 0.961, {0, 6}};
    case A::regen: return {0.8, 1.1 * tall, 0.953, {0, 2}};
    case A::reflect: return {0.85, 4.2 * hw, 0.75, {0, f(head_y * 0.5)}};
    case A::immortal: return {0.7, 1.25 * tall, 0.956, {0, 4}};
    case A::cc_immune: return {0.7, 3.8 * hw, 0.952, {0, 3}};
    case A::cleansed: return {0.8, 1.2 * tall, 0.958, {0, 2}};
  }
  // Reached only by a value outside the enum.
  return {0.8, 100, 0.95, {0, 0}};
}

// One frame and the next, cross-faded, each with its 1-pixel side edges cut off.
void cross_fade(render::Canvas& c, const render::TexturePtr& tex, double at, double pair_alpha,
                const engine::Rect2& dst) {
  const int h = tex->height();
  if (h <= 0) return;
  // Frames are square, so width over height is their number. A strip narrower than it is high
  // still counts as one frame, which keeps the remainder below from dividing by zero.
  const int count = std::max(1, tex->width() / h);
  // at must not be negative, or the remainder could be a negative frame. With 4 frames and at =
  // 3.25, frame 3 shows at 0.75 of the alpha and frame 0 at 0.25.
  const int first = static_cast<int>(std::floor(at)) % count;
  const int next = (first + 1) % count;
  const double blend = frac(at);
  const float cell = f(h);
  // Frames lie side by side in the strip, and linear filtering at a cell's edge can mix in its
  // neighbour; skipping a pixel on each side avoids that seam.
  c.draw_texture_rect_region(tex, dst, {first * cell + 1, 0, cell - 2, cell},
                             {1, 1, 1, f(std::clamp(pair_alpha * (1 - blend), 0.0, 1.0))});
  // The two weights add up to pair_alpha, so the additive loops keep an even brightness through
  // the fade.
  c.draw_texture_rect_region(tex, dst, {next * cell + 1, 0, cell - 2, cell},
                             {1, 1, 1, f(std::clamp(pair_alpha * blend, 0.0, 1.0))});
}

}  // namespace

std::string_view art_key_name(StatusArtKey key) {
  static constexpr std::array<std::string_view, STATUS_ART_KEYS> NAMES{
      "stun", "sleep", "poison", "burn", "bleed", "fear", "taunt", "silence", "shield", "regen", "reflect",
      "immortal", "cc_immune", "cleansed"};
  // Indexed by the enum's value, so the names must stay in its order. loop_picture also builds the
  // file name from them.
  return NAMES[static_cast<int>(key)];
}

// --- loops ------------------------------------------------------------------------------------

PaintedLoop::PaintedLoop(render::TexturePtr picture, double a, double ph)
    : Node2D("PaintedLoop"), alpha(a), phase(ph), _picture(std::move(picture)) {
  set_z_index(StatusVisuals::LOOP_LAYER);
  // Additive light: black parts of the picture add nothing to what lies behind.
  set_blend_mode(render::BlendMode::Add);
  set_texture_filter(render::ItemTextureFilter::Linear);
}

// The loop keeps its own time, so it is independent of the overlay's clock and of set_time.
void PaintedLoop::_process(double delta) {
  clock += delta;
  queue_redraw();
}

void PaintedLoop::draw_loop(render::Canvas& c) const {
  if (!_picture) return;
  const float s = f(size);
  // phase is in seconds and is added before the frame rate: a phase of 2 starts the loop 18 frames
  // in.
  cross_fade(c, _picture, (clock + phase) * 9.0, alpha, {-s / 2, f(-size * anchor), s, s});
}

IceAir::IceAir(render::TexturePtr picture) : Node2D("IceAir"), _picture(std::move(picture)) {
  set_z_index(StatusVisuals::LOOP_LAYER);
  set_blend_mode(render::BlendMode::Add);
  set_texture_filter(render::ItemTextureFilter::Linear);
}

void IceAir::_process(double delta) {
  clock += delta;
  queue_redraw();
}

void IceAir::draw_air(render::Canvas& c) const {
  if (!_picture) return;
  // The target is wider than it is high, so the square frames are stretched; 0.88 of the height
  // lies above the node's position.
  cross_fade(c, _picture, clock * 7.0, 0.5, {-size.x / 2, -0.88f * size.y, size.x, size.y});
}

// --- the overlay ------------------------------------------------------------------------------

Color StatusVisuals::shell_color(Shell shell) {
  switch (shell) {
    case Shell::barrier: return {1.0f, 0.85f, 0.4f};
    case Shell::bark: return {0.6f, 0.9f, 0.4f};
    case Shell::shield: return {0.6f, 0.85f, 1.0f};
    case Shell::reflect: return {0.9f, 0.93f, 1.0f};
    case Shell::immortal: return {1.0f, 0.88f, 0.4f};
    case Shell::none: break;
  }
  return {1, 1, 1};
}

StatusVisuals::StatusVisuals() : Node2D(OVERLAY_NAME) {}

StatusVisuals& StatusVisuals::attach(battle::BattleUnit& unit) {
  // A second attach returns the first overlay unchanged, so the unit's signals are not connected
  // twice.
  if (StatusVisuals* existing = of(unit)) return *existing;
  auto* overlay = overlay::UnitAnchor::of(unit).make_child<StatusVisuals>();
  overlay->bind(unit);
  return *overlay;
}

// Gives null both when the unit has no anchor yet and when the anchor carries no overlay.
StatusVisuals* StatusVisuals::of(const battle::BattleUnit& unit) {
  engine::Node* anchor = unit.get_node(overlay::UnitAnchor::NAME);
  return anchor != nullptr ? dynamic_cast<StatusVisuals*>(anchor->get_node(OVERLAY_NAME)) : nullptr;
}

void clear_mark_pictures();  // status_marks.cpp

// Forgets hits and misses of both files. Loops already playing hold their picture themselves and
// carry on.
void StatusVisuals::clear_caches() {
  loop_cache() = LoopCache{};
  clear_mark_pictures();
}

render::TexturePtr StatusVisuals::loop_picture(StatusArtKey key) {
  auto& slot = loop_cache().loops[static_cast<int>(key)];
  // Tests the optional, not the picture in it, so a missing file is not searched for again.
  if (!slot) {
    slot = render::TextureCache::shared().get("assets/effects/status/" + std::string(art_key_name(key)) + ".png");
  }
  return *slot;
}

// The raw pointer gives access and the reference tells whether the unit still exists; both must be
// set before _refresh. The refresh at the end picks up statuses the unit already had.
void StatusVisuals::bind(battle::BattleUnit& bound) {
  _unit = &bound;
  _unit_ref = &bound;
  set_z_as_relative(true);
  set_z_index(OVERLAY_LAYER);
  bound.statuses_changed.connect(this, [this] { _refresh(); });
  bound.unit_died.connect(this, [this](battle::BattleUnit*) { _clear(); });
  _refresh();
}

// The order matters: _unit may be read only once the reference says that the node still exists.
bool StatusVisuals::_unit_alive() const { return _unit_ref.alive() && _unit->is_alive; }

battle::BattleUnit* StatusVisuals::taunter() const {
  return _taunter.alive() ? battle::BattleUnit::from_node(_taunter.get()) : nullptr;
}

bool StatusVisuals::shell_on(Shell s) const { return (_shells_on >> static_cast<int>(s)) & 1u; }

// The whole visual, which the trembling moves; tint and pause go to the sprite that _sprite finds.
render::Node2D* StatusVisuals::_visual_node() const {
  if (!_unit_ref.alive() || _unit->visual_sprite == nullptr) return nullptr;
  return dynamic_cast<render::Node2D*>(_unit->visual_sprite);
}

// Prefers the animated sprite inside a UnitFigure and otherwise takes the visual itself. Null if
// the unit is gone or has no visual.
render::CanvasItem* StatusVisuals::_sprite() const {
  if (!_unit_ref.alive() || _unit->visual_sprite == nullptr) return nullptr;
  if (auto* figure = dynamic_cast<visuals::UnitFigure*>(_unit->visual_sprite)) {
    if (figure->animated_sprite() != nullptr) return figure->animated_sprite();
  }
  return dynamic_cast<render::CanvasItem*>(_unit->visual_sprite);
}

// Builds everything anew from the status set, so an ended status needs no removal step. The caller
// must have checked that the unit exists.
void StatusVisuals::_rebuild_marks() {
  using battle::Kind;
  const battle::StatusSet& set = _unit->statuses();
  _flags = 0;
  _tint = {1, 1, 1, 1};
  auto mark = [this](Mark m) { _flags |= 1u << m; };
  if (set.has(Kind::FREEZE)) {
    mark(freeze);
    // Tints multiply, so several statuses blend: frozen and poisoned gives about 0.55, 0.89, 1.01.
    _tint *= FROZEN_TINT;
  }
  if (set.has(Kind::SLEEP)) {
    mark(sleep);
    _tint *= SLEEP_TINT;
  }
  if (set.has(Kind::STUN)) mark(stun);
  // Needs the three flags above to be set already, since has reads _flags.
  if (has(freeze) || has(sleep) || has(stun)) mark(hold);
  if (set.has(Kind::FEAR)) mark(fear);
  if (set.has(Kind::SILENCE)) mark(silence);
  _taunter = nullptr;
  // Taunt is marked only if its target is a BattleUnit, because the arrow needs one to point at.
  if (auto* t = dynamic_cast<battle::BattleUnit*>(set.taunt_target())) {
    mark(taunt);
    _taunter = t;
  }
  if (set.has(Kind::BLEED)) mark(bleed);
  if (set.has(Kind::POISON)) {
    mark(poison);
    _tint *= POISON_TINT;
  }
  if (set.has(Kind::BURN)) {
    mark(burn);
    _tint *= BURN_TINT;
  }
  if (set.has(Kind::REGEN)) mark(regen);
  if (set.has(Kind::SHIELD)) mark(shield);
  if (set.has(Kind::IMMORTAL)) mark(immortal);
  if (set.has(Kind::REFLECT)) mark(reflect);
  if (set.has(Kind::CC_IMMUNE)) mark(cc_immune);
  if (set.has(Kind::DEBUFF_IMMUNE)) mark(cleansed);
  if (set.find(Kind::SHIELD, "bark_ward") != nullptr) mark(bark);
  // The products above also touch alpha; resetting it keeps the tint from making the figure
  // transparent.
  _tint.a = 1;

  // The shells and the one that wins.
  _shells_on = 0;
  auto on = [this](Shell s) { _shells_on |= 1u << static_cast<int>(s); };
  if (SkillFx::barrier_of(*_unit) != nullptr) on(Shell::barrier);
  // Bark and plain shield exclude each other: a shield status carrying bark_ward counts as bark,
  // so one shield does not yield two shells.
  if (has(shield) && has(bark)) on(Shell::bark);
  if (has(shield) && !has(bark)) on(Shell::shield);
  if (has(reflect)) on(Shell::reflect);
  if (has(immortal)) on(Shell::immortal);
  _shell = Shell::none;
  // SHELL_ORDER is the ranking and the first shell present wins: reflect together with immortal
  // picks reflect, and immortal becomes a ground ring.
  for (Shell s : SHELL_ORDER) {
    if (shell_on(s)) {
      _shell = s;
      break;
    }
  }
}

void StatusVisuals::_refresh() {
  if (!_unit_ref.alive()) return;
  _rebuild_marks();
  // Acts only on a change of the freeze flag, so it can run at every refresh.
  _freeze_transition(has(freeze), false);
  _sync_loops();
  if (render::CanvasItem* sprite = _sprite()) sprite->set_self_modulate(_tint);
  auto* animated = dynamic_cast<render::AnimatedSprite2D*>(_sprite());
  if (has(hold)) {
    if (animated != nullptr) animated->pause();
  } else if (_was_held && _unit->is_alive) {
    // Idle is started only on the step from held to free. Doing it at each refresh would cut off
    // whatever animation is playing.
    _unit->_play_visual_animation("idle");
  }
  _was_held = has(hold);
  if (!has(fear)) _stop_shaking();
  _measure();
  queue_redraw();
}

// Quiet, so a dying unit shows no ice-break strip. The flags and the shell are emptied before
// _sync_loops, which then frees every loop.
void StatusVisuals::_clear() {
  _freeze_transition(false, true);
  _flags = 0;
  _shells_on = 0;
  _shell = Shell::none;
  _sync_loops();
  _taunter = nullptr;
  _stop_shaking();
  _tint = {1, 1, 1, 1};
  if (render::CanvasItem* sprite = _sprite()) sprite->set_self_modulate(_tint);
  queue_redraw();
}

void StatusVisuals::_stop_shaking() {
  // _shake_base is valid only while shaking; without this check the figure could be put back to an
  // old position.
  if (!_shaking) return;
  _shaking = false;
  if (render::Node2D* visual = _visual_node()) visual->set_position(_shake_base);
}

void StatusVisuals::_process(double delta) {
  // With no marks the clock stands still and continues from the same value later.
  if (!_unit_ref.alive() || !_unit->is_alive || marks_empty()) return;
  _time += delta;
  _measure();
  if (has(hold)) {
    auto* animated = dynamic_cast<render::AnimatedSprite2D*>(_sprite());
    // Pauses again if the sprite has been set playing since the last refresh.
    if (animated != nullptr && animated->is_playing()) animated->pause();
  }
  if (has(fear)) {
    if (render::Node2D* visual = _visual_node()) {
      if (!_shaking) {
        _shaking = true;
        // Stored once, before the first offset. Reading the position every frame would take the
        // tremble itself as the resting place and let the figure drift.
        _shake_base = visual->position();
      }
      visual->set_position(_shake_base + Vec2{f(1.6 * std::sin(75 * _time)), 0});
    }
  }
  queue_redraw();
}

void StatusVisuals::_measure() {
  if (_unit_ref.alive()) {
    // The head line follows the overhead bar, 27 pixels below its position; without a bar the last
    // value stays.
    if (OverheadHUD* bar = BattleEffects::overhead_of(*_unit)) _head_y = bar->position().y + 27;
  }
  // The half width is guessed from the height: -110 gives 24.2, -50 would give 11 and is raised to
  // 18, -300 would give 66 and is cut to 60.
  _half_w = std::clamp(-0.22 * _head_y, 18.0, 60.0);
  _layout_loops();
  if (_ice_air != nullptr) {
    const double ice_h = -1.12 * _head_y + 16;
    _ice_air->size = {f(1.5 * ice_h), f(1.1 * ice_h)};
    _ice_air->set_position({0, 8});
  }
}

void StatusVisuals::_freeze_transition(bool frozen, bool quiet) {
  // Only a real change goes on, so refreshes during one freeze do not replay the forming strip.
  if (frozen == _was_frozen) return;
  _was_frozen = frozen;
  _measure();
  const double ice_h = -1.12 * _head_y + 16;
  // The strips are spawned on the overlay's parent, not on the overlay.
  engine::Node* parent = get_parent();
  if (frozen) {
    SkillFx::spawn_strip(parent, "status/ice_form", {0, 4}, 1.25 * ice_h, 0.8, 0, true, false, 10, {0, 0}, 0.5);
    if (_ice_air == nullptr) {
      // Without the picture there is no air node, and the next freeze tries again.
      if (render::TexturePtr air = render::TextureCache::shared().get(ICE_LOOP)) {
        _ice_air = make_child<IceAir>(std::move(air));
      }
    }
  } else {
    if (!quiet && _unit_alive()) {
      SkillFx::spawn_strip(parent, "status/ice_break", {0, 4}, 1.35 * ice_h, 0.8, 0, true, false, 10, {0, 0}, 1);
    }
    if (_ice_air != nullptr) {
      _ice_air->queue_free();
      // queue_free defers the deletion, so the pointer is dropped at once to keep _measure from
      // using a node on its way out.
      _ice_air = nullptr;
    }
  }
  // A new air node was made after the _measure call above and still has its default size, so it is
  // set here.
  if (_ice_air != nullptr) {
    _ice_air->size = {f(1.5 * ice_h), f(1.1 * ice_h)};
    _ice_air->set_position({0, 8});
  }
}

bool StatusVisuals::_loop_wanted(StatusArtKey key) const {
  using A = StatusArtKey;
  switch (key) {
    case A::stun: return has(stun);
    case A::sleep: return has(sleep);
    case A::poison: return has(poison);
    case A::burn: return has(burn);
    case A::bleed: return has(bleed);
    case A::fear: return has(fear);
    case A::taunt: return has(taunt);
    case A::silence: return has(silence);
    // The shell pictures play only for the winner. A shield that counts as bark fails this test,
    // and bark is drawn by draw_marks.
    case A::shield: return has(shield) && _shell == Shell::shield;
    case A::regen: return has(regen);
    case A::reflect: return has(reflect) && _shell == Shell::reflect;
    case A::immortal: return has(immortal) && _shell == Shell::immortal;
    case A::cc_immune: return has(cc_immune) && _shell == Shell::none;
    case A::cleansed: return has(cleansed);
  }
  return false;
}

void StatusVisuals::_sync_loops() {
  static std::mt19937 rng{std::random_device{}()};
  const bool alive = _unit_alive();
  for (int i = 0; i < STATUS_ART_KEYS; ++i) {
    const auto key = static_cast<StatusArtKey>(i);
    // For a dead unit nothing is wanted, so the same pass that adds loops also removes them all.
    const bool wanted = alive && _loop_wanted(key);
    // A reference into the array, so the assignments below change the overlay's own entry.
    PaintedLoop*& loop = _loops[i];
    if (wanted && loop == nullptr) {
      render::TexturePtr picture = loop_picture(key);
      if (!picture) continue;  // its drawn mark shows instead
      // A random start keeps units with the same status from playing in step.
      const double phase = std::uniform_real_distribution<double>(0.0, 8.0)(rng);
      loop = make_child<PaintedLoop>(std::move(picture), place_of(key, _head_y, _half_w).alpha, phase);
    } else if (!wanted && loop != nullptr) {
      loop->queue_free();
      loop = nullptr;
    }
  }
  // New loops have only alpha and phase so far; this gives them their size, anchor and position.
  _layout_loops();
}

void StatusVisuals::_layout_loops() {
  for (int i = 0; i < STATUS_ART_KEYS; ++i) {
    PaintedLoop* loop = _loops[i];
    if (loop == nullptr) continue;
    // Alpha is left alone here, as it does not depend on the unit's measurements.
    const LoopPlace place = place_of(static_cast<StatusArtKey>(i), _head_y, _half_w);
    loop->size = place.side;
    loop->anchor = place.anchor;
    loop->set_position(place.at);
  }
}

}  // namespace torlune::screens::fx
